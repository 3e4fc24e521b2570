// Reading a stock's monthly-report file at a chart load, as the user pays for it (finding the
// file where the settings put it, reading it, scanning it): ten years of monthly rows put on a
// 120-slot daily chart. The floor is reading the same file's bytes (fopen, fread, fclose of its
// path); the load should stay within 4x of it: load/read. find_us times the path lookup alone,
// and load/(find+read) the load against the lookup and the read together. All are timed in
// each iteration, with the page cache warm on both sides.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "BenchDisk.h"
#include "chart/core/Graph.h"
#include "data/DataFolder.h"
#include "data/stock/Stock.h"
#include "platform/Cp932.h"
#include "support/TestEnv.h"

namespace {

using Clock = std::chrono::steady_clock;

// Ten years of rows, 2017/01 to 2026/12, in the change mode.
std::string MakeReportFile(const std::string& path) {
    std::string text =
        "月次売上高,トヨタ自動車,連結,2026,前年同月比\r\n"
        " 年, 月, 回, 売上高, 受注高\r\n"
        "0, 0, 0, 0, 前年同月比\r\n"
        " year, month, n, sales, orders\r\n";
    for (int i = 0; i < 120; ++i) {
        char row[96];
        std::snprintf(row, sizeof row, "%d, %d, %d, %+.1f%%, %+.1f%%\r\n", 2017 + i / 12,
                      i % 12 + 1, i + 1, (i * 37 % 251) / 10.0 - 12.5, (i * 53 % 199) / 10.0 - 9.9);
        text += row;
    }
    const std::string bytes = plat::Utf8ToCp932(text);
    testenv::WriteFileBytes(path, bytes);
    return bytes;
}

// The newest 120 weekdays up to 2026/12/30 (whole weeks of five days, four weeks a month).
void FillDailyChart(CGraph& g) {
    g.barCount = kGraphSlots;
    for (int i = 0; i < kGraphSlots; ++i) {
        const int monthsBack = (kGraphSlots - 1 - i) / 20;
        const int day = 1 + (i % 20) + (i % 20) / 5 * 2;
        char date[16];
        std::snprintf(date, sizeof date, "2026/%02d/%02d", 12 - monthsBack, day);
        g.barDate[i] = date;
        g.barClose[i] = 2500 + i;
    }
    g.loadedBars = kGraphSlots;
}

}  // namespace

static void BM_LoadMonthlyReportAgainstReadingTheFile(benchmark::State& state) {
    benchdisk::UseDiskFolder();
    testenv::TempHome home;
    // The data folder of this home, not the one an earlier run of the benchmark cached and
    // removed (a gone folder makes every look-up fall back to the application-data folder).
    TheDataFolder().Forget();
    CStock stock;
    stock.code = "7203";
    stock.market = 1;
    stock.sector = 17;
    const std::string path = stock.GetujiFilePath();
    const size_t size = MakeReportFile(path).size();
    auto g = std::make_unique<CGraph>(nullptr);
    g->stock = &stock;
    g->CopyStock();
    FillDailyChart(*g);
    std::string bytes(size, '\0');
    double readSeconds = 0, findSeconds = 0, loadSeconds = 0;
    for (auto _ : state) {
        // The floor: finding the stock's file where the settings put it, and reading its bytes.
        const auto t0 = Clock::now();
        const std::string found = stock.GetujiFilePath();
        const auto t1 = Clock::now();
        if (std::FILE* f = std::fopen(found.c_str(), "rb")) {
            benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), f));
            std::fclose(f);
        }
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(g->LoadMonthlyReportFile());
        const auto t3 = Clock::now();
        benchmark::DoNotOptimize(g->reportValues[0][kGraphSlots - 1]);
        findSeconds += std::chrono::duration<double>(t1 - t0).count();
        readSeconds += std::chrono::duration<double>(t2 - t1).count();
        loadSeconds += std::chrono::duration<double>(t3 - t2).count();
    }
    if (g->reportValues[0][kGraphSlots - 1] == -10000) state.SkipWithError("no figure was read");
    const double runs = static_cast<double>(state.iterations());
    state.counters["find_us"] = findSeconds / runs * 1e6;
    state.counters["read_us"] = readSeconds / runs * 1e6;
    state.counters["load_us"] = loadSeconds / runs * 1e6;
    state.counters["load/read"] = readSeconds > 0 ? loadSeconds / readSeconds : 0;
    state.counters["load/(find+read)"] =
        findSeconds + readSeconds > 0 ? loadSeconds / (findSeconds + readSeconds) : 0;
}
BENCHMARK(BM_LoadMonthlyReportAgainstReadingTheFile)->Unit(benchmark::kMicrosecond);
