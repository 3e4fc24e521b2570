/*
 * Turns a screen density into flag bits and merges these into the shared atomic word, leaving its
 * other bits alone.
 */
#include "doc/AppFlags.h"

unsigned DpiFlags(int dpi) {
    if (dpi >= 192) return appflag::kDpi192 | appflag::kDpi144 | appflag::kDpi120;
    if (dpi >= 144) return appflag::kDpi144 | appflag::kDpi120;
    if (dpi >= 120) return appflag::kDpi120;
    return 0;
}

void CAppFlags::SetDpi(int dpi) {
    unsigned old = bits_.load(std::memory_order_relaxed);
    unsigned next;
    // A failed exchange reloads old, so next is rebuilt and a bit another thread set meanwhile
    // survives.
    do {
        next = (old & ~appflag::kDpiMask) | DpiFlags(dpi);
    } while (!bits_.compare_exchange_weak(old, next, std::memory_order_relaxed));
}

void CAppFlags::InitAtStart(int dpi, int useHash) {
    Set(appflag::kDesktopFlags);
    SetDpi(dpi);
    if (useHash == appflag::kDeveloperAccessCode) Set(appflag::kDeveloper);
}

CAppFlags& TheAppFlags() {
    static CAppFlags flags;
    return flags;
}
