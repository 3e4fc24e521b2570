// The worker path of a quote update for a universe-sized set of stocks: reading the page texts
// into values without the lock, and the part done under the exclusive lock (apply, notification
// check, fundamentals, the quote record to store), which is what the UI may wait for.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/stock/QuoteRecord.h"
#include "data/stock/Stock.h"
#include "data/stock/StockQuote.h"
#include "platform/RecordLock.h"

namespace {

constexpr int kStocks = 4000;

std::vector<std::unique_ptr<CStock>> MakeStocks() {
    std::vector<std::unique_ptr<CStock>> stocks;
    for (int i = 0; i < kStocks; ++i) {
        auto s = std::make_unique<CStock>();
        char code[8];
        std::snprintf(code, sizeof code, "%04d", 1300 + i * 2);
        s->code = code;
        s->market = 1;
        s->funda.SetTradingUnit(100);
        s->funda.SetShares(100000000);
        stocks.push_back(std::move(s));
    }
    return stocks;
}

// A full quote page of one stock.
CStockQuote ReadPage(const std::string& code, int i) {
    const int base = 1000 + i * 37 % 90000;
    CStockQuote q(code);
    q.ParsePrice(std::to_string(base) + ".5");
    q.ParseChange(std::to_string(i % 50 - 25));
    q.ParseTime("14:25");
    q.ParseOpen(std::to_string(base - 3));
    q.ParseHigh(std::to_string(base + 9));
    q.ParseLow(std::to_string(base - 7));
    q.ParseVolume(std::to_string(1000 + i * 113));
    q.ParseDividend("25.00");
    return q;
}

void BM_ReadQuotePagesWithoutLock(benchmark::State& state) {
    auto stocks = MakeStocks();
    for (auto _ : state) {
        for (int i = 0; i < kStocks; ++i) {
            CStockQuote q = ReadPage(stocks[i]->code, i);
            benchmark::DoNotOptimize(q);
        }
    }
    state.SetItemsProcessed(state.iterations() * kStocks);
}
BENCHMARK(BM_ReadQuotePagesWithoutLock)->Unit(benchmark::kMillisecond);

void BM_ApplyQuotesUnderExclusiveLock(benchmark::State& state) {
    auto stocks = MakeStocks();
    std::vector<CStockQuote> pages;
    for (int i = 0; i < kStocks; ++i) pages.push_back(ReadPage(stocks[i]->code, i));
    plat::RecordLock lock;
    for (auto _ : state) {
        for (int i = 0; i < kStocks; ++i) {
            PendingQuoteRecord record;
            {
                plat::ExclusiveRecordLock writing(lock);
                stocks[i]->ApplyQuote(pages[i]);
                stocks[i]->CheckAlarm(0);
                stocks[i]->funda.Recalc();
                record = BuildQuoteRecord(*stocks[i]);
            }
            benchmark::DoNotOptimize(record);
        }
    }
    state.SetItemsProcessed(state.iterations() * kStocks);
}
BENCHMARK(BM_ApplyQuotesUnderExclusiveLock)->Unit(benchmark::kMillisecond);

}  // namespace
