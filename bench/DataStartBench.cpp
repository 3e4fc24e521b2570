// The data side of the program's start (CDataDoc::Start: the master, the fee plans, the
// notification settings, the user marks, every stored quote, the watch list) on the generated
// 4,000-stock profile, against its floor: the same master and quote store read as files and
// as one query, with no record built.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <string>

#include "BenchDisk.h"
#include "data/DataDoc.h"
#include "data/store/QuoteDB.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"

namespace {

constexpr size_t kStocks = 4000;

std::string WriteProfile() {
    std::string folder;
    TheRegData().GetSaveFolder(folder, 260);
    testenv::WriteGeneratedMaster(folder, kStocks);
    CDataDoc data;
    data.Universe().LoadMaster();
    testenv::WriteGeneratedQuoteStore(QuoteDbPath(folder), data.Universe());
    return folder;
}

}  // namespace

static void BM_DataStart4000(benchmark::State& state) {
    benchdisk::UseDiskFolder();
    testenv::TempHome home;
    WriteProfile();
    for (auto _ : state) {
        CDataDoc data;
        if (!data.Start()) state.SkipWithError("start failed");
        benchmark::DoNotOptimize(data.Universe().Stocks().size());
    }
}
BENCHMARK(BM_DataStart4000)->Unit(benchmark::kMillisecond);

// The floor: the master's bytes and every stored quote's bytes read, nothing built.
static void BM_DataStartFloor4000(benchmark::State& state) {
    benchdisk::UseDiskFolder();
    testenv::TempHome home;
    const std::string folder = WriteProfile();
    for (auto _ : state) {
        std::ifstream in(folder + "/MARKET.CSV", std::ios::binary);
        std::string master((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        sqlite3* db = nullptr;
        size_t bytes = master.size();
        if (sqlite3_open_v2(QuoteDbPath(folder).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT code, data FROM stock_quote", -1, &st, nullptr) ==
                SQLITE_OK) {
                while (sqlite3_step(st) == SQLITE_ROW) bytes += sqlite3_column_bytes(st, 1);
                sqlite3_finalize(st);
            }
        }
        sqlite3_close(db);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_DataStartFloor4000)->Unit(benchmark::kMillisecond);
