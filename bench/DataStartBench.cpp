// The data side of the program's start (CDataDoc::Start: the master, the fee plans, the
// notification settings, the user marks, every stored quote, the watch list) on the generated
// 4,000-stock profile, against its floor: the same master and quote store read as files and
// as one query, with no record built.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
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

// The master's bytes and every stored quote's bytes read, nothing built: the floor.
size_t ReadProfileBytes(const std::string& folder) {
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
    return bytes;
}

}  // namespace

// Each iteration runs the start and then its floor on the same profile; prints both and their
// ratio.
static void BM_DataStartAgainstRead4000(benchmark::State& state) {
    benchdisk::UseDiskFolder();
    testenv::TempHome home;
    const std::string folder = WriteProfile();
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point from) {
        return std::chrono::duration<double>(Clock::now() - from).count();
    };
    double start = 0, floor = 0;
    for (auto _ : state) {
        auto from = Clock::now();
        {
            CDataDoc data;
            if (!data.Start()) state.SkipWithError("start failed");
            benchmark::DoNotOptimize(data.Universe().Stocks().size());
        }
        start += seconds(from);
        from = Clock::now();
        benchmark::DoNotOptimize(ReadProfileBytes(folder));
        floor += seconds(from);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["start_ms"] = 1e3 * start / runs;
    state.counters["floor_ms"] = 1e3 * floor / runs;
    state.counters["x_floor"] = floor > 0 ? start / floor : 0;
}
BENCHMARK(BM_DataStartAgainstRead4000)->Unit(benchmark::kMillisecond);
