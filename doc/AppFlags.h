// The application's word of start-up flags, read everywhere without a lock: screen density,
// the desktop facts the program once asked the system for, developer mode and whether this
// run has checked for a new version. Written on the UI thread (start-up, DPI changes) and by
// the first quote worker (kVersionChecked), so the word is atomic.
#pragma once

#include <atomic>

namespace appflag {
constexpr unsigned kVersionChecked = 0x40;  // the new-version check has run in this run
constexpr unsigned kDpi120 = 0x100;         // screen DPI 120 or more
constexpr unsigned kDpi144 = 0x200;         // 144 or more (kDpi120 set too)
constexpr unsigned kDpi192 = 0x400;         // 192 or more (both others set too)
constexpr unsigned kDpiMask = kDpi120 | kDpi144 | kDpi192;
constexpr unsigned kTheme = 0x1000;      // gradient backgrounds of bars and tab strips
constexpr unsigned kSystem6 = 0x2000;    // UI font on the status bar, list and tree
constexpr unsigned kDeveloper = 0x4000;  // no splash, error counts in titles, more downloads
constexpr unsigned kSystem10 = 0x8000;   // default of the font choice
// What the desktop gives on every Linux system we run on: a theme, and the facilities the
// program once tested the system version for.
constexpr unsigned kDesktopFlags = kTheme | kSystem6 | kSystem10;
// Window\UseHash holding this value turns developer mode on.
constexpr int kDeveloperAccessCode = 7526;
}  // namespace appflag

// The DPI bits of a horizontal screen density (192, 144 and 120 the thresholds).
unsigned DpiFlags(int dpi);

class CAppFlags {
public:
    unsigned Get() const { return bits_.load(std::memory_order_relaxed); }
    bool Has(unsigned bits) const { return (Get() & bits) != 0; }
    void Set(unsigned bits) { bits_.fetch_or(bits, std::memory_order_relaxed); }
    void Clear(unsigned bits) { bits_.fetch_and(~bits, std::memory_order_relaxed); }
    // Replaces the three DPI bits by those of a new density (a DPI change of the main window).
    void SetDpi(int dpi);
    // At start-up: the desktop flags, the DPI bits of the screen's density and, with the
    // developer access code, developer mode.
    void InitAtStart(int dpi, int useHash);

private:
    std::atomic<unsigned> bits_{0};
};

// The running program's flags (the application object's word); tests may reset it.
CAppFlags& TheAppFlags();
