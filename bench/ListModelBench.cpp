// The stock list's model over 4,000 stocks: filling the rows, and sorting them by each kind of
// column key (each iteration is one header click, which reverses the previous order).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "data/lists/Quote.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "data/universe/FolderNumbers.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"
#include "views/core/ListModel.h"

namespace {

constexpr size_t kStocks = 4000;

struct Universe {
    testenv::TempHome home;
    CDocCom doc;
    std::vector<CStock*> stocks;  // every record with a four-character code, indices too
    std::vector<std::unique_ptr<CQuote>> positions;

    Universe() {
        std::string folder;
        TheRegData().GetSaveFolder(folder, 260);
        testenv::WriteGeneratedMaster(folder, kStocks);
        doc.LoadMaster();
        testenv::FillGeneratedQuotes(doc);
        int n = 0;
        for (CStock* s : doc.Stocks()) {
            if (s->code.size() != 4) continue;
            stocks.push_back(s);
            s->SetRankPosition(1 + n % 200);
            // Memos on two stocks of three, in Japanese, some without.
            if (n % 3 != 0) s->SetMemoLine("決算メモ " + std::to_string((n * 7919) % 1000));
            ++n;
        }
        // A portfolio of one position per stock, dates partly starred, and the six totals.
        for (size_t i = 0; i < stocks.size(); ++i) {
            auto r = std::make_unique<CQuote>();
            r->stock = stocks[i];
            r->code = stocks[i]->code;
            r->flags = 0x40;
            r->kind = 1 + static_cast<int>(i % 4);
            r->netProfit = static_cast<int64_t>((i * 104729) % 2000001) - 1000000;
            char date[16];
            std::snprintf(date, sizeof date, "%s2024/%02d/%02d", i % 5 == 0 ? "*" : "",
                          1 + static_cast<int>(i % 12), 1 + static_cast<int>((i * 31) % 28));
            r->buyDateText = date;
            positions.push_back(std::move(r));
        }
        for (uint32_t bit : {0x100u, 0x200u, 0x400u, 0x1000u, 0x2000u, 0x4000u}) {
            auto r = std::make_unique<CQuote>();
            r->flags = bit;
            positions.push_back(std::move(r));
        }
    }
};

Universe& Shared() {
    static Universe u;
    return u;
}

void FillStocks(CListModel& m, Universe& u, int kind, int folder, uint32_t sheet) {
    m.SetView(kind, folder, sheet);
    m.ResetList(static_cast<int>(u.stocks.size()));
    for (CStock* s : u.stocks) m.AddStock(s);
}

void FillPortfolio(CListModel& m, Universe& u, uint32_t sheet) {
    m.SetView(6, 0, sheet);
    m.ResetList(static_cast<int>(u.positions.size()));
    for (auto& r : u.positions) m.AddItem(r.get());
}

void BM_ListFill4000(benchmark::State& state) {
    Universe& u = Shared();
    CListModel m(u.doc);
    for (auto _ : state) {
        FillStocks(m, u, 0, 1, 0x1);
        benchmark::DoNotOptimize(m.RowCount());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(u.stocks.size()));
}
BENCHMARK(BM_ListFill4000)->Unit(benchmark::kMillisecond);

// Sorts the filled list by clicking the column's header each iteration.
void SortBench(benchmark::State& state, CListModel& m, int column) {
    const int position = m.Header().index[static_cast<size_t>(column)];
    if (position < 0) {
        state.SkipWithError("column not shown");
        return;
    }
    for (auto _ : state) {
        m.HeaderClick(position);
        benchmark::DoNotOptimize(m.Row(0).record);
    }
    state.SetItemsProcessed(state.iterations() * m.RowCount());
}

void BM_ListSortCode(benchmark::State& state) {
    Universe& u = Shared();
    CListModel m(u.doc);
    FillStocks(m, u, 0, 1, 0x1);
    SortBench(state, m, ListCol::Name);
}
BENCHMARK(BM_ListSortCode)->Unit(benchmark::kMillisecond);

void BM_ListSortRank(benchmark::State& state) {
    Universe& u = Shared();
    CListModel m(u.doc);
    FillStocks(m, u, 3, RankingFolder::Number(0, 0), 0x1);
    SortBench(state, m, ListCol::Rank);
}
BENCHMARK(BM_ListSortRank)->Unit(benchmark::kMillisecond);

void BM_ListSortPriceWithIndices(benchmark::State& state) {
    Universe& u = Shared();
    CListModel m(u.doc);
    FillStocks(m, u, 0, 1, 0x1);
    SortBench(state, m, ListCol::Trade);
}
BENCHMARK(BM_ListSortPriceWithIndices)->Unit(benchmark::kMillisecond);

void BM_ListSortShares64(benchmark::State& state) {
    Universe& u = Shared();
    CListModel m(u.doc);
    FillStocks(m, u, 0, 1, 0x2);
    SortBench(state, m, ListCol::AllStocks);
}
BENCHMARK(BM_ListSortShares64)->Unit(benchmark::kMillisecond);

void BM_ListSortMemoCp932(benchmark::State& state) {
    Universe& u = Shared();
    CListModel m(u.doc);
    FillStocks(m, u, 0, 1, 0x8);
    SortBench(state, m, ListCol::Comment);
}
BENCHMARK(BM_ListSortMemoCp932)->Unit(benchmark::kMillisecond);

void BM_ListSortStarredDate(benchmark::State& state) {
    Universe& u = Shared();
    CListModel m(u.doc);
    FillPortfolio(m, u, 0x4000);
    SortBench(state, m, ListCol::BuyDate);
}
BENCHMARK(BM_ListSortStarredDate)->Unit(benchmark::kMillisecond);

void BM_ListSortPortfolioWithSummaries(benchmark::State& state) {
    Universe& u = Shared();
    CListModel m(u.doc);
    FillPortfolio(m, u, 0x4000);
    SortBench(state, m, ListCol::Soneki);
}
BENCHMARK(BM_ListSortPortfolioWithSummaries)->Unit(benchmark::kMillisecond);

}  // namespace
