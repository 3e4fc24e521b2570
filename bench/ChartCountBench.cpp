// Counting a chart file's rows, which decides whether its history is fetched: the store's
// count checks the whole file first (so that a damaged file counts as missing), against the
// bare SELECT COUNT(*) on an open connection, for a file of a few years of daily bars.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchDisk.h"
#include "data/store/ChartDB.h"
#include "support/TestEnv.h"

namespace {

std::string MakeDailyFile(int bars) {
    std::string path;
    GetChartDbPath(kChartDaily, "7203", path);
    CChartDB db;
    db.Open(path);
    db.BeginTransaction();
    for (int i = 0; i < bars; ++i) {
        char date[kChartDateSize];
        std::snprintf(date, sizeof date, "%04d/%02d/%02d", 2000 + i / 336, 1 + i / 28 % 12,
                      1 + i % 28);
        db.UpsertBar(date, 2500 + i % 50, 2550 + i % 50, 2480 + i % 50, 2530 + i % 50, 1234567 + i,
                     2530 + i % 50, 100);
    }
    db.Commit();
    return path;
}

}  // namespace

static void BM_CountChartDbRowsChecked(benchmark::State& state) {
    benchdisk::UseDiskFolder();
    testenv::TempHome home;
    MakeDailyFile(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(CountChartDbRows(kChartDaily, "7203"));
}
BENCHMARK(BM_CountChartDbRowsChecked)->Arg(250)->Arg(5000)->Unit(benchmark::kMicrosecond);

static void BM_CountChartRowsBare(benchmark::State& state) {
    benchdisk::UseDiskFolder();
    testenv::TempHome home;
    const std::string path = MakeDailyFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM chart;", -1, &st, nullptr);
        sqlite3_step(st);
        benchmark::DoNotOptimize(sqlite3_column_int(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_CountChartRowsBare)->Arg(250)->Arg(5000)->Unit(benchmark::kMicrosecond);
