/*
 * Times one alarm pass over a synthetic set of stocks. The stocks are built once, outside the
 * timed loop, and each iteration calls CheckAlarm on all of them and counts those notified. The
 * clock and the alarm settings are replaced through global setters before the loop and have to be
 * put back after it, or they would carry over into whatever runs next in the process.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "data/stock/Alarm.h"
#include "data/stock/Stock.h"
#include "platform/Clock.h"

namespace {

constexpr int kStocks = 4000;

// A universe-sized set of quoted stocks: every tenth on the watch list with targets and a
// base price, prices spread over the tick and limit bands.
std::vector<std::unique_ptr<CStock>> MakeStocks() {
    std::vector<std::unique_ptr<CStock>> stocks;
    stocks.reserve(kStocks);
    for (int i = 0; i < kStocks; ++i) {
        auto s = std::make_unique<CStock>();
        char code[8];
        std::snprintf(code, sizeof code, "%04d", 1300 + i);
        s->code = code;
        s->market = 1 + i % 3;
        // Previous prices run from 100 to 20099, and the current price lies up to 15 percent
        // either side in steps of 5. Stock 0 has prev 100 and price 100 - 3 * 100 / 20 = 85, below
        // its lower target of 90.
        const int prev = 100 + (i * 37) % 20000;  // whole yen
        const int price = prev + (i % 7 - 3) * prev / 20;
        s->SetPrice(price * 10);
        s->SetChange((price - prev) * 10);
        s->SetOpen(prev * 10);
        // High and low sit 10 units beyond the outer of price and open, so both stay inside the
        // day's range: stock 0 gets high 1010 and low 840.
        s->SetHigh((price > prev ? price : prev) * 10 + 10);
        s->SetLow((price < prev ? price : prev) * 10 - 10);
        s->funda.equityRatio = 300;
        s->funda.turnoverValue = i % 50;
        s->funda.signalGrade = i % 6;
        if (i % 10 == 0) {
            s->SetWatchListed(true, 0);
            s->alarm.SetLowerTarget(prev * 9 / 10);
            s->alarm.SetUpperTarget(prev * 11 / 10);
            s->alarm.SetBasePrice(prev);
        }
        stocks.push_back(std::move(s));
    }
    return stocks;
}

}  // namespace

static void BM_CheckAlarm4000Stocks(benchmark::State& state) {
    plat::FixedClock clock(plat::MakeLocalTime(2026, 12, 17, 10, 30));
    plat::SetClockForTest(&clock);
    AlarmSettings settings;
    settings.lower = settings.upper = settings.basisEnable = 1;
    settings.replace = 0;  // keep the targets so every round checks the same work
    SetAlarmSettings(settings);
    auto stocks = MakeStocks();
    int notified = 0;
    for (auto _ : state) {
        // Reset each round, so the reported counter is the count of the last pass and not a sum
        // over iterations.
        notified = 0;
        for (auto& s : stocks) {
            s->CheckAlarm(1);
            notified += s->alarm.IsNotified();
        }
        benchmark::DoNotOptimize(notified);
    }
    state.counters["notified"] = notified;
    state.SetItemsProcessed(state.iterations() * kStocks);
    // The clock is a local object, so the pointer to it must be withdrawn before the function
    // returns.
    plat::SetClockForTest(nullptr);
    SetAlarmSettings(AlarmSettings());
}
BENCHMARK(BM_CheckAlarm4000Stocks)->Unit(benchmark::kMicrosecond);
