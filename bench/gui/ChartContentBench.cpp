// The chart view's 2x2 screen: four 960x600 daily charts painted onto one offscreen
// bitmap, each with the multiple-average fan (line type 2), candles, the value panel and the
// volume pane; against the floor of the same four panes painted as the engine's frame alone
// (NoCandle 1, HistData 0, ChartArea2 1, line type 0: stripes, grids, axis, header, signal
// strip and date labels). Both are timed in each iteration and reported with their ratio (the
// whole chart should stay within 5 times the frame), at the stored term (60 bars) and at the
// longest (120 bars, where the glow of the fan's lines weighs most). Run under a display:
// xvfb-run -a build/bench/mirel_bench_gui --benchmark_filter=ChartContent
#include <benchmark/benchmark.h>
#include <wx/wx.h>

#include <wx/dcgraph.h>
#include <wx/dcmemory.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "../BenchDisk.h"
#include "BenchToolkit.h"
#include "chart/core/Graph.h"
#include "data/DataFolder.h"
#include "data/stock/Stock.h"
#include "gui/CanvasGdi.h"
#include "gui/ChartDC.h"
#include "support/ChartFixture.h"
#include "support/FakeChartOwner.h"
#include "support/TestEnv.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kCodes[4] = {"7203", "6758", "9984", "8306"};

// Four charts loaded under one view's settings.
struct Screen {
    FakeChartOwner owner;
    std::unique_ptr<CGraph> graphs[4];

    void Load(CStock* stocks) {
        for (int i = 0; i < 4; ++i) {
            graphs[i] = std::make_unique<CGraph>(CCanvasGdi::Shared(), &owner.ChartSettings());
            if (!graphs[i]->LoadFromChartDb(1, &stocks[i]) ||
                !graphs[i]->SetPosition(1, &stocks[i], 0, 0, 0, nullptr, nullptr))
                throw std::runtime_error("a chart did not load");
        }
    }
    // As the panes paint: the window background, then each chart copied and drawn at its place.
    void Paint(wxBitmap& bitmap) {
        wxMemoryDC memory(bitmap);
        wxGCDC dc(memory);
        WxChartDC target(dc);
        CCanvasGdi::Shared()->FillRect(target, 0, 0, 1920, 1200, 0xFFFFFFFFu);
        for (int i = 0; i < 4; ++i) {
            graphs[i]->CopyStock();
            graphs[i]->DrawChartFixed(target, 960 * (i % 2), 600 * (i / 2), false);
        }
    }
};

struct ContentBench {
    std::unique_ptr<testenv::TempHome> home;
    CStock stocks[4];
    Screen full, frame;

    ContentBench() {
        benchdisk::UseDiskFolder();
        home = std::make_unique<testenv::TempHome>();
        benchgui::StartToolkitOnce();
        for (int i = 0; i < 4; ++i) {
            testenv::ChartSeriesShape shape;
            shape.count = 400;
            shape.seed = 7 + i;
            shape.startPrice = 1500 + 700 * i;
            shape.splitBack = i == 0 ? 60 : 0;
            shape.zeroVolumeEvery = 23;
            if (!testenv::WriteChartFileIn(TheDataFolder().Path(), 1, kCodes[i],
                                           testenv::GenerateChartBars(shape)))
                throw std::runtime_error("no chart file");
            CStock& s = stocks[i];
            s.code = kCodes[i];
            s.displayName = std::string(kCodes[i]) + " 銘柄";
            s.market = 1;
            s.sector = 17;
            s.price = shape.startPrice * 10;
            s.funda.tradingUnit = 100;
        }
        for (Screen* screen : {&full, &frame}) screen->owner.overlay.Set(ChartKey::kChartEvent, 0);
        full.owner.overlay.Set(ChartKey::kLineType, 2);
        full.owner.overlay.Set(ChartKey::kNoCandle, 0);
        full.owner.overlay.Set(ChartKey::kHistData, 1);
        full.owner.overlay.Set(ChartKey::kChartArea2, 0);
        frame.owner.overlay.Set(ChartKey::kLineType, 0);
        frame.owner.overlay.Set(ChartKey::kNoCandle, 1);
        frame.owner.overlay.Set(ChartKey::kHistData, 0);
        frame.owner.overlay.Set(ChartKey::kChartArea2, 1);
    }
    // Both screens loaded with the term (bars shown) of the benchmark.
    void UseTerm(int bars) {
        if (bars == term) return;
        term = bars;
        for (Screen* screen : {&full, &frame}) {
            screen->owner.overlay.Set(ChartKey::kTermDaily, bars);
            screen->Load(stocks);
        }
    }
    int term = 0;
};

ContentBench& Shared() {
    static ContentBench bench;
    return bench;
}

}  // namespace

static void BM_ChartContentTwoByTwoAgainstTheFrame(benchmark::State& state) {
    ContentBench& b = Shared();
    b.UseTerm(static_cast<int>(state.range(0)));
    wxBitmap bitmap(1920, 1200, 24);
    double frameSeconds = 0, fullSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        b.frame.Paint(bitmap);
        const auto t1 = Clock::now();
        b.full.Paint(bitmap);
        const auto t2 = Clock::now();
        frameSeconds += std::chrono::duration<double>(t1 - t0).count();
        fullSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double runs = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["frame_ms"] = frameSeconds / runs * 1e3;
    state.counters["full_ms"] = fullSeconds / runs * 1e3;
    state.counters["full/frame"] = frameSeconds > 0 ? fullSeconds / frameSeconds : 0;
}
BENCHMARK(BM_ChartContentTwoByTwoAgainstTheFrame)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);
