// Folding one quote into each stock's four chart files, for many stocks, on the disk: the
// store's merge against the floor of the same bars written by plain SQLite (open, create the
// table, one INSERT, close; SQLite's defaults but for the store's own durability, no sync),
// timed in the same run over other stocks' files.
// Once into fresh files (an update on a new data folder) and once into files that have their
// bar (any later day's update). Prints "x_floor", the merge's time over the floor's.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchDisk.h"
#include "data/store/ChartDB.h"
#include "data/store/ChartMerge.h"
#include "platform/Clock.h"
#include "support/TestEnv.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kStocks = 500;

ChartMergeQuote ClosingQuote(int i) {
    ChartMergeQuote q;
    char code[8];
    std::snprintf(code, sizeof code, "%04d", 1300 + i);
    q.code = code;
    q.timeText = "12/14 終値";
    q.open = 25000;
    q.high = 25500;
    q.low = 24800;
    q.price = 25300;
    q.volume = 1234567;
    return q;
}

const char kCreate[] =
    "CREATE TABLE IF NOT EXISTS chart (  dt      TEXT    PRIMARY KEY NOT NULL,  open    INTEGER "
    "NOT NULL DEFAULT 0,  high    INTEGER NOT NULL DEFAULT 0,  low     INTEGER NOT NULL DEFAULT "
    "0,  close   INTEGER NOT NULL DEFAULT 0,  volume  INTEGER NOT NULL DEFAULT 0,  divide  "
    "INTEGER NOT NULL DEFAULT 0,  divrate   INTEGER NOT NULL DEFAULT 0,  update_dt INTEGER NOT "
    "NULL DEFAULT 0);";
const char kRawChartInsert[] =
    "INSERT OR REPLACE INTO chart (dt,open,high,low,close,volume,divide,divrate,update_dt) "
    "VALUES (?,?,?,?,?,?,?,?,?);";
const char* const kKeys[] = {"2026/12/14", "2026/12/14", "2026/12/01", "2026/01/01"};

// The floor: the bar of each period written with SQLite's defaults, not waiting for the disk.
void WriteRaw(const ChartMergeQuote& q) {
    for (int period = kChartDaily; period <= kChartYearly; ++period) {
        std::string path;
        GetChartDbPath(period, q.code, path);
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
        sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kRawChartInsert, -1, &st, nullptr);
        sqlite3_bind_text(st, 1, kKeys[period - 1], -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 2, q.open / 10);
        sqlite3_bind_int(st, 3, q.high / 10);
        sqlite3_bind_int(st, 4, q.low / 10);
        sqlite3_bind_int(st, 5, q.price / 10);
        sqlite3_bind_int64(st, 6, q.volume);
        sqlite3_bind_int(st, 7, q.price / 10);
        sqlite3_bind_int(st, 8, 100);
        sqlite3_bind_int(st, 9, 20261214);
        sqlite3_step(st);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// arg 0: fresh files; arg 1: files that hold the bar already.
void BM_MergeQuotesIntoChartFiles(benchmark::State& state) {
    const bool existing = state.range(0) != 0;
    benchdisk::UseDiskFolder();
    testenv::TempHome home;
    plat::FixedClock clock(plat::MakeLocalTime(2026, 12, 14, 15, 45));
    plat::SetClockForTest(&clock);
    // Stocks 0..n-1 are merged, n..2n-1 written raw: neither side meets the other's cache.
    std::vector<ChartMergeQuote> merged, raw;
    for (int i = 0; i < kStocks; ++i) {
        merged.push_back(ClosingQuote(i));
        raw.push_back(ClosingQuote(kStocks + i));
    }
    double mergeSeconds = 0, floorSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        std::filesystem::remove_all(home.Path("data/vantrel soft/mirel/stock_chart"), ec);
        std::filesystem::create_directories(home.Path("data/vantrel soft/mirel"), ec);
        if (existing) {
            for (const auto& q : merged) MergeQuoteValuesIntoCharts(q, true);
            for (const auto& q : raw) WriteRaw(q);
        }
        state.ResumeTiming();
        auto start = Clock::now();
        for (const auto& q : merged) benchmark::DoNotOptimize(MergeQuoteValuesIntoCharts(q, true));
        mergeSeconds += SecondsSince(start);
        state.PauseTiming();
        start = Clock::now();
        for (const auto& q : raw) WriteRaw(q);
        floorSeconds += SecondsSince(start);
        state.ResumeTiming();
    }
    plat::SetClockForTest(nullptr);
    const double runs = static_cast<double>(state.iterations());
    state.counters["merge_us/stock"] = 1e6 * mergeSeconds / runs / kStocks;
    state.counters["floor_us/stock"] = 1e6 * floorSeconds / runs / kStocks;
    state.counters["x_floor"] = mergeSeconds / floorSeconds;
}
BENCHMARK(BM_MergeQuotesIntoChartFiles)
    ->ArgName("existing")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
