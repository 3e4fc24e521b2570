// Finishing a chart's series (split adjustment, averages of every length, bands, oscillators,
// extremes, texts, axes) for one 120-bar chart, per line type, against the floor of the same
// load: opening that chart file and reading its 120 bars. Both are timed in each iteration and
// reported with their ratio; the series should cost no more than the read (ratio <= 1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "chart/core/Graph.h"
#include "data/stock/Stock.h"
#include "data/store/ChartDB.h"
#include "support/TestEnv.h"

namespace {

std::string MakeDailyFile() {
    std::string path;
    GetChartDbPath(kChartDaily, "7203", path);
    CChartDB db;
    db.Open(path);
    db.BeginTransaction();
    int close = 2500;
    for (int i = 0; i < 400; ++i) {
        char date[kChartDateSize];
        std::snprintf(date, sizeof date, "%04d/%02d/%02d", 2020 + i / 336, 1 + i / 28 % 12,
                      1 + i % 28);
        close += (i * 7919) % 61 - 30;
        // A split in the middle of the chart: earlier bars carry the adjusted close.
        const bool before = i < 330;
        db.UpsertBar(date, close - 5, close + 20, close - 25, close, 1234567 + i * 13,
                     before ? close / 2 : close, before ? 50 : 100);
    }
    db.Commit();
    return path;
}

using Clock = std::chrono::steady_clock;

}  // namespace

static void BM_FinishSeriesAgainstReadingTheChart(benchmark::State& state) {
    testenv::TempHome home;
    const std::string path = MakeDailyFile();
    CStock stock;
    stock.code = "7203";
    stock.market = 1;
    stock.funda.tradingUnit = 100;
    auto g = std::make_unique<CGraph>(nullptr);
    static char dates[kGraphSlots][kChartDateSize];
    double floorSeconds = 0, seriesSeconds = 0;
    for (auto _ : state) {
        g->ResetSeries();
        g->barCount = kGraphSlots;
        g->lineType = static_cast<int>(state.range(0));
        g->stock = &stock;
        const auto t0 = Clock::now();
        CChartDB db;
        db.Open(path);
        const int n =
            db.ReadBars(dates, g->barOpen, g->barHigh, g->barLow, g->barClose, g->barVolume,
                        g->barDivide, g->barDivRate, kGraphSlots, nullptr, false);
        db.Close();
        const auto t1 = Clock::now();
        g->loadedBars = n;
        g->cursorIndex = kGraphSlots - 1;
        g->posBuyIndex = 0;
        g->posBuyPrice = g->barOpen[0];
        g->posSellIndex = kGraphSlots - 1;
        g->posSellPrice = g->barClose[kGraphSlots - 1];
        const auto t2 = Clock::now();
        g->FinishSeries();
        const auto t3 = Clock::now();
        benchmark::DoNotOptimize(g->priceAxisMax);
        floorSeconds += std::chrono::duration<double>(t1 - t0).count();
        seriesSeconds += std::chrono::duration<double>(t3 - t2).count();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["read_us"] = floorSeconds / runs * 1e6;
    state.counters["series_us"] = seriesSeconds / runs * 1e6;
    state.counters["series/read"] = floorSeconds > 0 ? seriesSeconds / floorSeconds : 0;
}
BENCHMARK(BM_FinishSeriesAgainstReadingTheChart)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);
