// The stock list's model over 4,000 stocks: filling the rows, and sorting them by each kind of
// column key (each iteration one header click on rows filled in a shuffled order, untimed).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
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

// The stocks vector holds plain pointers to the records of doc, and each position points at one of
// those stocks. Declared in this order, the positions are destroyed first, then doc, then the
// home.
struct Universe {
    testenv::TempHome home;
    CDocCom doc;
    std::vector<CStock*> stocks;  // every record with a four-character code, indices too
    std::vector<std::unique_ptr<CQuote>> positions;

    Universe() {
        std::string folder;
        // The folder is asked for once home exists. The master goes there before LoadMaster runs,
        // and the quotes are filled in after it, since they need the loaded stocks.
        TheRegData().GetSaveFolder(folder, 260);
        testenv::WriteGeneratedMaster(folder, kStocks);
        doc.LoadMaster();
        testenv::FillGeneratedQuotes(doc);
        int n = 0;
        for (CStock* s : doc.Stocks()) {
            if (s->code.size() != 4) continue;
            stocks.push_back(s);
            // Ranks run from 1 to 200 and start again, so the stock with n = 200 shares rank 1
            // with the first. A sort by rank therefore meets many equal keys.
            s->SetRankPosition(1 + n % 200);
            // Memos on two stocks of three, in Japanese, some without.
            if (n % 3 != 0) s->SetMemoLine("決算メモ " + std::to_string((n * 7919) % 1000));
            // Counts only the stocks kept, because the continue above skips this line. Ranks and
            // memos thus follow the position in stocks, not in doc.
            ++n;
        }
        // A portfolio of one position per stock, dates partly starred, and the six totals.
        for (size_t i = 0; i < stocks.size(); ++i) {
            auto r = std::make_unique<CQuote>();
            r->stock = stocks[i];
            r->code = stocks[i]->code;
            r->flags = 0x40;
            r->kind = 1 + static_cast<int>(i % 4);
            // The multiplication and remainder scatter the values between -1000000 and 1000000, so
            // they do not follow the row order: i = 1 gives -895271, i = 19 gives 989851 and i =
            // 20 gives -905421.
            r->netProfit = static_cast<int64_t>((i * 104729) % 2000001) - 1000000;
            char date[16];
            // For i = 5 this writes "*2024/06/16": the star for a multiple of five, month 1 + 5,
            // day 1 + 155 % 28. The longest result is 11 characters and its terminator, which fits
            // the buffer.
            std::snprintf(date, sizeof date, "%s2024/%02d/%02d", i % 5 == 0 ? "*" : "",
                          1 + static_cast<int>(i % 12), 1 + static_cast<int>((i * 31) % 28));
            r->MutableTexts().buyDateText = date;
            positions.push_back(std::move(r));
        }
        // These six rows carry one flag bit each and are given no stock, code or date, so a
        // portfolio has six rows more than there are stocks.
        for (uint32_t bit : {0x100u, 0x200u, 0x400u, 0x1000u, 0x2000u, 0x4000u}) {
            auto r = std::make_unique<CQuote>();
            r->flags = bit;
            positions.push_back(std::move(r));
        }
    }
};

// Built once, on the first call, ahead of the timed loops. The benchmarks share its records, but
// each makes a list model of its own.
Universe& Shared() {
    static Universe u;
    return u;
}

// The rows in the universe's order, or shuffled when random is given.
void FillStocks(CListModel& m, Universe& u, int kind, int folder, uint32_t sheet,
                std::mt19937* random = nullptr) {
    // A copy, so that shuffling leaves the shared order as it was for the next fill.
    std::vector<CStock*> stocks = u.stocks;
    if (random) std::shuffle(stocks.begin(), stocks.end(), *random);
    // The order of calls is the view first, then the reset with the number of rows to come, then
    // the rows.
    m.SetView(kind, folder, sheet);
    m.ResetList(static_cast<int>(stocks.size()));
    for (CStock* s : stocks) m.AddStock(s);
}

void FillPortfolio(CListModel& m, Universe& u, uint32_t sheet, std::mt19937* random = nullptr) {
    // Borrowed pointers: the positions stay owned by the universe, which outlives the models.
    std::vector<CQuote*> rows;
    for (auto& r : u.positions) rows.push_back(r.get());
    if (random) std::shuffle(rows.begin(), rows.end(), *random);
    m.SetView(6, 0, sheet);
    m.ResetList(static_cast<int>(rows.size()));
    for (CQuote* r : rows) m.AddItem(r);
}

void BM_ListFill4000(benchmark::State& state) {
    Universe& u = Shared();
    CListModel m(u.doc);
    for (auto _ : state) {
        // The whole fill is timed, including the copy of the pointer vector and the setting of the
        // view.
        FillStocks(m, u, 0, 1, 0x1);
        benchmark::DoNotOptimize(m.RowCount());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(u.stocks.size()));
}
BENCHMARK(BM_ListFill4000)->Unit(benchmark::kMillisecond);

// Sorts the list by clicking the column's header, each time on rows that `fill` put in a new
// shuffled order (a sorted or reversed order would flatter the sort).
void SortBench(benchmark::State& state, CListModel& m, int column,
               const std::function<void(std::mt19937*)>& fill) {
    // A fixed seed gives every run the same series of shuffles, so results can be compared between
    // runs.
    std::mt19937 random(42);
    // This first fill sets the view, which has to be done before the column's place in the header
    // is looked up.
    fill(&random);
    // HeaderClick takes a position in the header, not a column number. A negative entry means the
    // current sheet does not show the column, so each caller has to pass a sheet that does.
    const int position = m.Header().index[static_cast<size_t>(column)];
    if (position < 0) {
        state.SkipWithError("column not shown");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        fill(&random);
        // Drops the sort left by the previous iteration, so that each timed click is a first click
        // and not a second one on the same header.
        m.ResetListSort();
        state.ResumeTiming();
        m.HeaderClick(position);
        benchmark::DoNotOptimize(m.Row(0).record);
    }
    // Counts the rows really in the list, which for the portfolio includes the six totals.
    state.SetItemsProcessed(state.iterations() * m.RowCount());
}

void BM_ListSortCode(benchmark::State& state) {
    Universe& u = Shared();
    CListModel m(u.doc);
    SortBench(state, m, ListCol::Name,
              [&](std::mt19937* random) { FillStocks(m, u, 0, 1, 0x1, random); });
}
BENCHMARK(BM_ListSortCode)->Unit(benchmark::kMillisecond);

void BM_ListSortRank(benchmark::State& state) {
    Universe& u = Shared();
    CListModel m(u.doc);
    // Ranks are shown in a view of another kind, with a folder number made by RankingFolder.
    SortBench(state, m, ListCol::Rank, [&](std::mt19937* random) {
        FillStocks(m, u, 3, RankingFolder::Number(0, 0), 0x1, random);
    });
}
BENCHMARK(BM_ListSortRank)->Unit(benchmark::kMillisecond);

void BM_ListSortPriceWithIndices(benchmark::State& state) {
    Universe& u = Shared();
    CListModel m(u.doc);
    // The indices are among the rows because stocks were chosen by the length of their code alone.
    SortBench(state, m, ListCol::Trade,
              [&](std::mt19937* random) { FillStocks(m, u, 0, 1, 0x1, random); });
}
BENCHMARK(BM_ListSortPriceWithIndices)->Unit(benchmark::kMillisecond);

void BM_ListSortShares64(benchmark::State& state) {
    Universe& u = Shared();
    CListModel m(u.doc);
    SortBench(state, m, ListCol::AllStocks,
              [&](std::mt19937* random) { FillStocks(m, u, 0, 1, 0x2, random); });
}
BENCHMARK(BM_ListSortShares64)->Unit(benchmark::kMillisecond);

void BM_ListSortMemoCp932(benchmark::State& state) {
    Universe& u = Shared();
    CListModel m(u.doc);
    // A third of the stocks have no memo, so the sort meets empty texts as well as Japanese ones.
    SortBench(state, m, ListCol::Comment,
              [&](std::mt19937* random) { FillStocks(m, u, 0, 1, 0x8, random); });
}
BENCHMARK(BM_ListSortMemoCp932)->Unit(benchmark::kMillisecond);

void BM_ListSortStarredDate(benchmark::State& state) {
    Universe& u = Shared();
    CListModel m(u.doc);
    // One position in five has a star before its date, and the totals have no date set.
    SortBench(state, m, ListCol::BuyDate,
              [&](std::mt19937* random) { FillPortfolio(m, u, 0x4000, random); });
}
BENCHMARK(BM_ListSortStarredDate)->Unit(benchmark::kMillisecond);

void BM_ListSortPortfolioWithSummaries(benchmark::State& state) {
    Universe& u = Shared();
    CListModel m(u.doc);
    // The totals are shuffled in among the positions, so the sort has to place them from any
    // starting row.
    SortBench(state, m, ListCol::Soneki,
              [&](std::mt19937* random) { FillPortfolio(m, u, 0x4000, random); });
}
BENCHMARK(BM_ListSortPortfolioWithSummaries)->Unit(benchmark::kMillisecond);

}  // namespace
