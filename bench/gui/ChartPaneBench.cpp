// A chart pane's whole work for one chart: loading a daily chart from a 5,000-row chart file on
// the disk (newest 120 bars, weekdays only), the series, the layout and the paint into an
// offscreen 960x600 bitmap, per line type; against the floor of the same load and paint less
// the chart: opening that file and reading the same bars, then filling the bitmap with one
// colour. Both are timed in each iteration and reported with their ratio (the pane should stay
// within 8 times the floor). Beside the pane's wall time, the process's CPU time over it (every
// thread: the line masks are made on several).
//
// The pane's paint on the screen: a loaded 960x600 pane shown in a frame, repainted whole
// (Refresh, Update, and the X server's work waited for), per line type; against the floor of
// the same repaint of a plain window of that size that fills itself with one colour.
//
// Run under a display with room for both frames side by side:
// xvfb-run -a -s "-screen 0 2560x1440x24" build/bench/mirel_bench_gui
#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/wx.h>

#include <dlfcn.h>
#include <time.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "../BenchDisk.h"
#include "BenchToolkit.h"
#include "chart/WinChart.h"
#include "data/DataFolder.h"
#include "data/stock/Stock.h"
#include "data/store/ChartDB.h"
#include "support/ChartFixture.h"
#include "support/FakeChartOwner.h"
#include "support/TestEnv.h"

namespace {

using Clock = std::chrono::steady_clock;

// The CPU time of the whole process, every thread, in seconds.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

struct PaneBench {
    std::unique_ptr<testenv::TempHome> home;
    FakeChartOwner owner;
    CStock stock;
    wxFrame* frame = nullptr;
    CWinChart* pane = nullptr;
    std::string path;

    PaneBench() {
        benchdisk::UseDiskFolder();
        home = std::make_unique<testenv::TempHome>();
        benchgui::StartToolkitOnce();
        testenv::ChartSeriesShape shape;
        shape.count = 5000;
        shape.splitBack = 300;
        shape.zeroVolumeEvery = 50;
        if (!testenv::WriteChartFileIn(TheDataFolder().Path(), 1, "7203",
                                       testenv::GenerateChartBars(shape)) ||
            !GetChartDbPath(1, "7203", path))
            throw std::runtime_error("no chart file");
        testenv::SetChartTestStock(stock, 25000);
        stock.funda.tradingUnit = 100;
        owner.overlay.Set(ChartKey::kTermDaily, 120);
        frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("bench"), wxDefaultPosition,
                            wxSize(1000, 660));
        pane = new CWinChart(owner);
        pane->CreatePane(frame, 1);
        pane->SetSize(0, 0, 960, 600);
    }
};

PaneBench& Shared() {
    static PaneBench bench;
    return bench;
}

// Waits until the X server has done what was sent to it (GDK reached through the symbols wx
// has loaded: the build has no GTK headers).
void SyncDisplay() {
    using Default = void* (*)();
    using Sync = void (*)(void*);
    static const auto display =
        reinterpret_cast<Default>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
    static const auto sync = reinterpret_cast<Sync>(dlsym(RTLD_DEFAULT, "gdk_display_sync"));
    if (!display || !sync) throw std::runtime_error("no GDK display");
    sync(display());
}

// Runs the toolkit's pending events until the window is shown on the screen.
void ShowAndSettle(wxWindow* frame) {
    frame->Show();
    for (int i = 0; i < 50; ++i) {
        wxTheApp->Yield(true);
        SyncDisplay();
        wxMilliSleep(10);
    }
}

// The on-screen pane and, in a frame beside it, the floor's plain window.
struct ScreenBench {
    wxFrame* frame = nullptr;
    CWinChart* pane = nullptr;
    wxFrame* floorFrame = nullptr;
    wxWindow* plain = nullptr;
    int panePaints = 0;

    ScreenBench() {
        PaneBench& b = Shared();
        frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("pane"), wxPoint(0, 0),
                            wxSize(1000, 660));
        pane = new CWinChart(b.owner);
        pane->CreatePane(frame, 1);
        pane->SetSize(0, 0, 960, 600);
        // Counts the paints, then lets the pane's own handler paint.
        pane->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++panePaints;
            event.Skip();
        });
        floorFrame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("floor"), wxPoint(1100, 0),
                                 wxSize(1000, 660));
        plain = new wxWindow(floorFrame, wxID_ANY, wxPoint(0, 0), wxSize(960, 600));
        plain->SetBackgroundStyle(wxBG_STYLE_PAINT);
        plain->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(plain);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
        });
        ShowAndSettle(frame);
        ShowAndSettle(floorFrame);
    }
};

ScreenBench& Screen() {
    static ScreenBench bench;
    return bench;
}

// One whole repaint of a window on the screen, to the X server's last pixel.
void RepaintOnScreen(wxWindow* window) {
    window->Refresh(false);
    window->Update();
    SyncDisplay();
}

}  // namespace

static void BM_ChartPaneLoadAndPaintAgainstReadAndFill(benchmark::State& state) {
    PaneBench& b = Shared();
    b.owner.overlay.Set(ChartKey::kLineType, static_cast<int>(state.range(0)));
    wxBitmap bitmap(960, 600, 24);
    static char dates[kChartMaxReadBars][kChartDateSize];
    static int opens[kChartMaxReadBars], highs[kChartMaxReadBars], lows[kChartMaxReadBars],
        closes[kChartMaxReadBars], divides[kChartMaxReadBars], rates[kChartMaxReadBars];
    static int64_t volumes[kChartMaxReadBars];
    double floorSeconds = 0, paneSeconds = 0, loadSeconds = 0, paneCpuSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            CChartDB db;
            db.Open(b.path);
            const int n = db.ReadBars(dates, opens, highs, lows, closes, volumes, divides, rates,
                                      kChartMaxReadBars, nullptr, true);
            benchmark::DoNotOptimize(n);
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
        }
        const auto floorEnd = Clock::now();
        // The CPU clock is read outside both timed spans (a system call each).
        const double cpu0 = ProcessCpuSeconds();
        const auto t1 = Clock::now();
        if (!b.pane->LoadFromChartDb(1, &b.stock, 0, 0, 0, nullptr, nullptr)) {
            state.SkipWithError("the chart did not load");
            break;
        }
        const auto loaded = Clock::now();
        {
            wxMemoryDC dc(bitmap);
            b.pane->PaintTo(dc);
        }
        const auto t2 = Clock::now();
        paneCpuSeconds += ProcessCpuSeconds() - cpu0;
        floorSeconds += std::chrono::duration<double>(floorEnd - t0).count();
        paneSeconds += std::chrono::duration<double>(t2 - t1).count();
        loadSeconds += std::chrono::duration<double>(loaded - t1).count();
    }
    const double runs = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["floor_us"] = floorSeconds / runs * 1e6;
    state.counters["pane_us"] = paneSeconds / runs * 1e6;
    state.counters["load_us"] = loadSeconds / runs * 1e6;
    state.counters["pane_cpu_us"] = paneCpuSeconds / runs * 1e6;
    state.counters["pane/floor"] = floorSeconds > 0 ? paneSeconds / floorSeconds : 0;
}
BENCHMARK(BM_ChartPaneLoadAndPaintAgainstReadAndFill)
    ->DenseRange(0, 6)
    ->Unit(benchmark::kMillisecond);

static void BM_ChartPaneScreenPaintAgainstPlainWindow(benchmark::State& state) {
    PaneBench& b = Shared();
    ScreenBench& s = Screen();
    b.owner.overlay.Set(ChartKey::kLineType, static_cast<int>(state.range(0)));
    if (!s.pane->LoadFromChartDb(1, &b.stock, 0, 0, 0, nullptr, nullptr)) {
        state.SkipWithError("the chart did not load");
        return;
    }
    RepaintOnScreen(s.pane);
    s.panePaints = 0;
    double floorSeconds = 0, screenSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        RepaintOnScreen(s.plain);
        const auto t1 = Clock::now();
        RepaintOnScreen(s.pane);
        const auto t2 = Clock::now();
        floorSeconds += std::chrono::duration<double>(t1 - t0).count();
        screenSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double runs = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    // A repaint that never reached the pane's handler timed nothing.
    if (s.panePaints < state.iterations()) state.SkipWithError("the pane was not painted");
    state.counters["floor_us"] = floorSeconds / runs * 1e6;
    state.counters["screen_us"] = screenSeconds / runs * 1e6;
    state.counters["screen/floor"] = floorSeconds > 0 ? screenSeconds / floorSeconds : 0;
}
BENCHMARK(BM_ChartPaneScreenPaintAgainstPlainWindow)
    ->DenseRange(0, 6)
    ->Unit(benchmark::kMillisecond);
