// The chart copy's picture of four panes: the 1920x1200 bitmap of the 2x2 base-size copy, the
// background filled and each pane drawn into its quarter (the composition, without the
// clipboard), against the floor of the same four panes each drawn into a 960x600 bitmap of its
// own. Both are timed in each iteration, in turns, and reported with their ratio (the
// composition should stay within 1.2 times the floor). Run under a display:
// xvfb-run -a build/bench/mirel_bench_gui --benchmark_filter=ChartCopy
#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/wx.h>

#include <array>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "../BenchDisk.h"
#include "BenchToolkit.h"
#include "chart/ChartCopy.h"
#include "chart/WinChart.h"
#include "data/DataFolder.h"
#include "data/stock/Stock.h"
#include "support/ChartFixture.h"
#include "support/FakeChartOwner.h"
#include "support/TestEnv.h"

namespace {

using Clock = std::chrono::steady_clock;

// Four panes of the multi-stock screen, each showing its own stock's daily chart.
struct CopyBench {
    std::unique_ptr<testenv::TempHome> home;
    FakeChartOwner owner;
    std::array<CStock, 4> stocks;
    wxFrame* frame = nullptr;
    std::array<CWinChart*, 4> panes{};

    CopyBench() {
        benchdisk::UseDiskFolder();
        home = std::make_unique<testenv::TempHome>();
        benchgui::StartToolkitOnce();
        owner.multi = true;
        owner.fit = true;
        owner.copying = true;
        owner.overlay.Set(ChartKey::kTermDaily, 120);
        frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("bench"), wxDefaultPosition,
                            wxSize(1000, 660));
        const char* codes[4] = {"7203", "6758", "9984", "8306"};
        for (int i = 0; i < 4; ++i) {
            testenv::ChartSeriesShape shape;
            shape.count = 400;
            shape.startPrice = 1500 + 900 * i;
            shape.seed = 7 + i;
            if (!testenv::WriteChartFileIn(TheDataFolder().Path(), 1, codes[i],
                                           testenv::GenerateChartBars(shape)))
                throw std::runtime_error("no chart file");
            CStock& s = stocks[i];
            s.code = codes[i];
            s.displayName = std::string(codes[i]) + " 銘柄";
            s.market = 1;
            s.price = shape.startPrice * 10;
            s.funda.tradingUnit = 100;
            panes[i] = new CWinChart(owner);
            panes[i]->CreatePane(frame, i);
            panes[i]->SetSize(0, 0, 960, 600);
            if (!panes[i]->LoadFromChartDb(1, &s, 0, 0, 0, nullptr, nullptr))
                throw std::runtime_error("the chart did not load");
        }
    }
};

CopyBench& Shared() {
    static CopyBench bench;
    return bench;
}

}  // namespace

static void BM_ChartCopyOfFourPanesAgainstEachPaneAlone(benchmark::State& state) {
    CopyBench& b = Shared();
    ChartCopyPlan plan;
    plan.width = 1920;
    plan.height = 1200;
    const auto rects = CChartViewModel::LayoutRects(4, 0, 0, 1920, 1200);
    for (int i = 0; i < 4; ++i) plan.panes.push_back({i, rects[i]});
    const ChartCopyDraw draw = [&b](wxDC& dc, const ChartCopyPlan::Pane& p) {
        b.panes[p.pane]->DrawTo(&dc, p.rect.x, p.rect.y, p.rect.w, p.rect.h);
    };
    double floorSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (CWinChart* pane : b.panes) {
            wxBitmap own(960, 600, 24);
            wxMemoryDC dc(own);
            pane->DrawTo(&dc, 0, 0, 960, 600);
            dc.SelectObject(wxNullBitmap);
            benchmark::DoNotOptimize(own);
        }
        const auto t1 = Clock::now();
        wxBitmap copy = ComposeChartCopy(plan, draw, 0);
        benchmark::DoNotOptimize(copy);
        const auto t2 = Clock::now();
        if (!copy.IsOk()) {
            state.SkipWithError("no picture");
            break;
        }
        floorSeconds += std::chrono::duration<double>(t1 - t0).count();
        copySeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double runs = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["floor_ms"] = floorSeconds / runs * 1e3;
    state.counters["copy_ms"] = copySeconds / runs * 1e3;
    state.counters["copy/floor"] = floorSeconds > 0 ? copySeconds / floorSeconds : 0;
}
BENCHMARK(BM_ChartCopyOfFourPanesAgainstEachPaneAlone)->Unit(benchmark::kMillisecond);
