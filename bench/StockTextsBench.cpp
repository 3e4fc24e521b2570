// The cost of filling every display text of a universe-sized set of stocks, as a quote update
// of all stocks and a chart pass do, and of reading every column text as a list repaint does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "data/lists/ListColumn.h"
#include "data/stock/Stock.h"

namespace {

constexpr int kStocks = 4000;

std::vector<std::unique_ptr<CStock>> MakeStocks() {
    std::vector<std::unique_ptr<CStock>> stocks;
    stocks.reserve(kStocks);
    for (int i = 0; i < kStocks; ++i) {
        auto s = std::make_unique<CStock>();
        char code[8];
        std::snprintf(code, sizeof code, "%04d", 1300 + i * 2);
        s->code = code;
        s->displayName = s->code + " 銘柄";
        s->SetFlags(StockFlag::kPortfolio);
        stocks.push_back(std::move(s));
    }
    return stocks;
}

// Every text a stock shows: the quote with its ratios, special quotes, the page time, the
// chart statistics and the position totals.
void FillTexts(CStock& s, int i) {
    const int base = 1000 + i * 37 % 90000;
    s.SetPrice(base * 10 + 5);
    s.SetOpen(base * 10 - 40);
    s.SetHigh(base * 10 + 90);
    s.SetLow(base * 10 - 70);
    s.SetChange((i % 7 - 3) * 25);
    s.SetVolume(1000 + i * 113);
    s.SetAskQuote(base * 10 + 10);
    s.SetBidQuote(base * 10);
    s.ParseTime("15:00");
    s.MutableChart().score10y = i % 31 - 15;
    s.MutableChart().priceMultipleBase = 100;
    s.MutableChart().priceMultipleCurrent = 100 + i % 300;
    s.MutableChart().priceMultipleRate = (i % 300) * 100 - 5000;
    s.MutableChart().correlation = i % 2000 - 1000;
    s.MutableChart().averageAlpha = i % 200 - 100;
    s.MutableChart().upCandleRate = i % 10000;
    s.MutableChart().circulatingShares = 1000000 + i * 1000LL;
    s.FormatRatios();
    s.ClearPositionTotals();
    s.AddPositionRow(
        {1, 100, base * 100LL, base * 101LL, base * 105LL, base * 4LL, base * 3LL, 500, 200});
}

void BM_FillAllTextsOf4000Stocks(benchmark::State& state) {
    auto stocks = MakeStocks();
    for (auto _ : state) {
        for (int i = 0; i < kStocks; ++i) FillTexts(*stocks[i], i);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kStocks);
}
BENCHMARK(BM_FillAllTextsOf4000Stocks)->Unit(benchmark::kMillisecond);

void BM_ReadAllColumnTextsOf4000Stocks(benchmark::State& state) {
    auto stocks = MakeStocks();
    for (int i = 0; i < kStocks; ++i) FillTexts(*stocks[i], i);
    for (auto _ : state) {
        size_t bytes = 0;
        for (const auto& s : stocks) {
            for (int c = 0; c < kListColumnCount; ++c) bytes += s->GetColumnText(c)[0] != '\0';
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kStocks * kListColumnCount);
}
BENCHMARK(BM_ReadAllColumnTextsOf4000Stocks)->Unit(benchmark::kMillisecond);

}  // namespace
