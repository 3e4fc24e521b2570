// Loading and saving the user's lists: 1,000 rows each of the watch list, the portfolio and the
// account history, over a universe of 1,000 stocks.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataDoc.h"
#include "data/money/Fees.h"
#include "data/stock/Stock.h"
#include "platform/Cp932.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"

namespace {

constexpr int kRows = 1000;

// Members initialise in declaration order, and that order matters: home comes before doc, so that
// the document starts inside the temporary home, and folder and the references are taken from doc.
// Destruction runs backwards, so doc is gone before home.
struct Lists {
    testenv::TempHome home;
    CDataDoc doc;
    std::string folder = doc.DataFolder().Path();
    CDocCom& universe = doc.Universe();
    CDocSelect& select = doc.WatchList();
    CDocHist& hist = doc.History();
    CDocFolio& folio = doc.Portfolio();

    Lists() {
        // The master file has to be in the folder before LoadMaster reads it, and the codes for
        // the rows below come from the loaded stocks.
        testenv::WriteGeneratedMaster(folder, kRows);
        universe.LoadMaster();
        doc.FeePlans().LoadFromFolder("");

        std::vector<std::string> codes;
        for (const auto& s : universe.Stocks()) {
            // Codes of another length are left out, so the rows name only four-character ones.
            if (s->code.size() == 4) codes.push_back(s->code);
        }
        std::string slist, plist, hlist;
        for (int i = 0; i < kRows; ++i) {
            // With fewer codes than rows the list starts again from the front, so a code may
            // appear in several rows. The remainder needs at least one code.
            const std::string& code = codes[i % codes.size()];
            const std::string n = std::to_string(i);
            // Fields are separated by tabs and rows end in CR LF. The second field cycles through
            // 0 to 7: row 10 gets 2.
            slist += code + "\t" + std::to_string(i % 8) + "\t900\t1500\t-1\t-1\t-1\t2024\t1\t5\t" +
                     n + "\t注目メモ " + n + "\r\n";
            // Kinds run 1, 2, 3, 4 and repeat. Row 2 has kind 3 and so takes the second of the two
            // fee plan names below, while row 4 is back at kind 1 and takes the first.
            const int kind = 1 + i % 4;
            plist += code + "\t" + std::to_string(i % 5) + "\t" + std::to_string(kind) +
                     "\t12345\t13000\t100\t10\t9\t10000\t1050\t0\t旧手数料\t0\t0\t10000\t0\t0\t" +
                     (kind <= 2 ? "未定" : "旧手数料") +
                     "\t0\t0\t2024\t3\t1\t2024\t3\t8\t0\t0\t売買メモ " + n + "\r\n";
            // Every third row has "0" in place of a stock code, and its second field is then 1;
            // the other rows get 2 or 3. Days stop at 28, so each is valid in any month. The
            // amounts rise from -50000 in row 0 through zero in row 500 to 49900 in row 999.
            hlist += (i % 3 == 0 ? std::string("0") : code) + "\t" + std::to_string(1 + i % 3) +
                     "\t2024\t" + std::to_string(1 + i % 12) + "\t" + std::to_string(1 + i % 28) +
                     "\t" + std::to_string(1 + i % 8) + "\t" + std::to_string(i * 100 - 50000) +
                     "\t100\t入出金 " + n + "\r\n";
        }
        // The text is built in UTF-8 and converted to CP932 just before writing, one whole file at
        // a time.
        testenv::WriteFileBytes(folder + "/SLIST.DAT", plat::Utf8ToCp932(slist));
        testenv::WriteFileBytes(folder + "/PLIST.DAT", plat::Utf8ToCp932(plist));
        testenv::WriteFileBytes(folder + "/HLIST.DAT", plat::Utf8ToCp932(hlist));
    }
};

// Built on the first call and kept until the program ends. Each benchmark calls it before its
// loop, so the setup is not timed, but the documents and their files are shared between them.
Lists& Shared() {
    static Lists lists;
    return lists;
}

void BM_LoadWatchList(benchmark::State& state) {
    Lists& l = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(l.select.Load(true));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LoadWatchList)->Unit(benchmark::kMillisecond);

void BM_SaveWatchList(benchmark::State& state) {
    Lists& l = Shared();
    // Loading first gives the save its rows even when a filter runs this benchmark alone.
    l.select.Load(true);
    for (auto _ : state) benchmark::DoNotOptimize(l.select.Save(true));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SaveWatchList)->Unit(benchmark::kMillisecond);

void BM_LoadPortfolio(benchmark::State& state) {
    Lists& l = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(l.folio.Load(true));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LoadPortfolio)->Unit(benchmark::kMillisecond);

void BM_SavePortfolio(benchmark::State& state) {
    Lists& l = Shared();
    l.folio.Load(true);
    for (auto _ : state) benchmark::DoNotOptimize(l.folio.Save(true));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SavePortfolio)->Unit(benchmark::kMillisecond);

void BM_RecalcPortfolio(benchmark::State& state) {
    Lists& l = Shared();
    l.folio.Load(true);
    // The rows are not reloaded between iterations, so from the second one on this works on rows
    // already recalculated.
    for (auto _ : state) l.folio.Recalc();
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RecalcPortfolio)->Unit(benchmark::kMillisecond);

void BM_LoadHistory(benchmark::State& state) {
    Lists& l = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(l.hist.Load(true));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LoadHistory)->Unit(benchmark::kMillisecond);

void BM_SaveHistory(benchmark::State& state) {
    Lists& l = Shared();
    l.hist.Load(true);
    for (auto _ : state) benchmark::DoNotOptimize(l.hist.Save(true));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SaveHistory)->Unit(benchmark::kMillisecond);

}  // namespace
