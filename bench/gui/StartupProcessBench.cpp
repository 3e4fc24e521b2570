// Start-up to a usable window, as whole processes on a generated 4,000-stock profile on the
// disk (terms accepted, first-start wizard done, no splash): the program until its list has
// painted and the main loop is idle (mirel_start_probe), against the floor of a process that
// reads every file of the same profile and shows an empty frame (mirel_start_floor). Runs are
// paired, probe then floor, after one untimed warm-up pair; prints the ratios of the wall times
// and of the CPU times (user and system) of the medians. Run under a display:
// xvfb-run -a build/bench/mirel_bench_gui --benchmark_filter=Startup
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "../BenchDisk.h"
#include "data/DataDoc.h"
#include "data/store/QuoteDB.h"
#include "platform/Hive.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"

extern char** environ;

namespace {

constexpr size_t kStocks = 4000;
constexpr int kPairs = 5;

struct Run {
    double wall = 0;  // seconds
    double cpu = 0;   // user and system seconds of the process
    bool ok = false;
};

Run RunProcess(const char* path) {
    Run run;
    char* argv[] = {const_cast<char*>(path), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, path, nullptr, nullptr, argv, environ) != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
    run.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_StartupProcessToUsableWindow(benchmark::State& state) {
    benchdisk::UseDiskFolder();
    testenv::TempHome home;
    const std::string folder = home.Path("data/vantrel soft/mirel");
    testenv::WriteGeneratedMaster(folder, kStocks);
    {
        CDataDoc data;
        data.Universe().LoadMaster();
        testenv::WriteGeneratedQuoteStore(QuoteDbPath(folder), data.Universe());
    }
    const std::string root = "SoftWare\\vantrel soft\\MIREL";
    plat::Hive& hive = plat::Hive::Get(plat::HiveRoot::User);
    hive.SetDword(root + "\\System", "Accept", 1);
    hive.SetDword(root + "\\System", "Wizard", 1);
    hive.SetDword(root + "\\Window", "Splash", 0);

    std::vector<double> wall, cpu, floorWall, floorCpu;
    for (auto _ : state) {
        wall.clear(), cpu.clear(), floorWall.clear(), floorCpu.clear();
        RunProcess(MIREL_START_PROBE);  // warm-up: the caches the user's second start finds
        RunProcess(MIREL_START_FLOOR);
        for (int i = 0; i < kPairs; ++i) {
            const Run probe = RunProcess(MIREL_START_PROBE);
            const Run floor = RunProcess(MIREL_START_FLOOR);
            if (!probe.ok || !floor.ok) {
                state.SkipWithError("a process did not end as it should");
                return;
            }
            wall.push_back(probe.wall), cpu.push_back(probe.cpu);
            floorWall.push_back(floor.wall), floorCpu.push_back(floor.cpu);
        }
        state.SetIterationTime(Median(wall));
    }
    state.counters["wall_ms"] = 1e3 * Median(wall);
    state.counters["cpu_ms"] = 1e3 * Median(cpu);
    state.counters["floor_wall_ms"] = 1e3 * Median(floorWall);
    state.counters["floor_cpu_ms"] = 1e3 * Median(floorCpu);
    // The goal: within 2.5 on both.
    state.counters["wall_x_floor"] = Median(wall) / Median(floorWall);
    state.counters["cpu_x_floor"] = Median(cpu) / Median(floorCpu);
}
BENCHMARK(BM_StartupProcessToUsableWindow)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
