/*
 * Times loading, ranking and searching a generated master of 4,000 stocks. Each benchmark makes a
 * TempHome, has the master written to the save folder named by the settings, and then loads it
 * into a CDocCom. Only the first times the load; the other two load once and fill in quotes before
 * their loops, so they measure repeated passes over one document.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "data/universe/FolderNumbers.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"

namespace {

// The settings supply the folder, so the callers create their TempHome before calling this.
std::string PrepareFolder(size_t stocks) {
    std::string folder;
    TheRegData().GetSaveFolder(folder, 260);
    testenv::WriteGeneratedMaster(folder, stocks);
    return folder;
}

}  // namespace

// Reading the master of 4,000 stocks into the universe, with the sector groups.
static void BM_LoadUniverse4000(benchmark::State& state) {
    testenv::TempHome home;
    const std::string folder = PrepareFolder(4000);
    for (auto _ : state) {
        // A new document per pass makes each load start empty; its destruction is timed as well.
        CDocCom doc;
        if (!doc.LoadMaster()) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(doc.Stocks().size());
    }
}
BENCHMARK(BM_LoadUniverse4000)->Unit(benchmark::kMillisecond);

// Every ranking of every scope (52 folders) over the 4,000 stocks.
static void BM_AllRankings4000(benchmark::State& state) {
    testenv::TempHome home;
    const std::string folder = PrepareFolder(4000);
    CDocCom doc;
    if (!doc.LoadMaster()) state.SkipWithError("load failed");
    testenv::FillGeneratedQuotes(doc);
    for (auto _ : state) {
        size_t total = 0;
        for (int folderNumber = RankingFolder::kFirst; folderNumber <= RankingFolder::kLast;
             ++folderNumber) {
            // A new list per folder keeps one ranking's stocks out of the next.
            StockList list;
            total += static_cast<size_t>(doc.GetRanking(folderNumber, list));
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_AllRankings4000)->Unit(benchmark::kMillisecond);

// A name search and a code search over the 4,000 stocks.
static void BM_Searches4000(benchmark::State& state) {
    testenv::TempHome home;
    const std::string folder = PrepareFolder(4000);
    CDocCom doc;
    if (!doc.LoadMaster()) state.SkipWithError("load failed");
    testenv::FillGeneratedQuotes(doc);
    for (auto _ : state) {
        StockList byName, byCode;
        doc.SearchStocks("工業", &byName, kNoRefresh);
        doc.SearchStocks("*03", &byCode, kNoRefresh);
        benchmark::DoNotOptimize(byName.size() + byCode.size());
    }
}
BENCHMARK(BM_Searches4000)->Unit(benchmark::kMillisecond);
