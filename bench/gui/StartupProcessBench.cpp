// Start-up to a usable window, as whole processes on a generated 4,000-stock profile on the
// disk (terms accepted, first-start wizard done, no splash): the program until its list has
// painted and the main loop is idle (mirel_start_probe), against the floor of a process that
// reads every file of the same profile and shows an empty frame (mirel_start_floor). Runs are
// paired, probe then floor, after one untimed warm-up pair; prints the ratios of the wall times
// and of the CPU times (user and system) of the medians. Run under a display:
// xvfb-run -a build/bench/mirel_bench_gui --benchmark_filter=Startup
// The benchmark keeps a client of the display open while it runs, as a desktop session does:
// an X server with no client left resets and forgets what the toolkit stored on its root window
// (GTK's choice of visual, which costs each GTK process a GL probe of ~40 ms when it is missing),
// so without one every process would pay a set-up no start on a user's desktop pays.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../BenchDisk.h"
#include "BenchToolkit.h"
#include "data/DataDoc.h"
#include "data/store/QuoteDB.h"
#include "platform/Hive.h"
#include "support/TestEnv.h"
#include "support/TestSite.h"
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

// Runs `path` to its end; with `out`, what it prints goes there (a file).
Run RunProcess(const char* path, const std::string& out = {}) {
    Run run;
    char* argv[] = {const_cast<char*>(path), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!out.empty())
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
    run.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The generated 4,000-stock profile in `home`: master, quote store, terms accepted, wizard done,
// no splash.
void WriteProfile(testenv::TempHome& home) {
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
}

// The toolkit's variable as the benchmark's process found it, before any fixture started the
// toolkit (which sets it for its own file names).
const std::optional<std::string> kFilenameEncoding = [] {
    const char* value = std::getenv("G_FILENAME_ENCODING");
    return value ? std::optional<std::string>(value) : std::nullopt;
}();

// Keeps a client of the display open for the rest of the process (the desktop session's
// stand-in); the processes spawned inherit the environment as the benchmark found it.
void KeepDesktopSession() {
    benchgui::StartToolkitOnce();
    if (kFilenameEncoding)
        setenv("G_FILENAME_ENCODING", kFilenameEncoding->c_str(), 1);
    else
        unsetenv("G_FILENAME_ENCODING");
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_StartupProcessToUsableWindow(benchmark::State& state) {
    KeepDesktopSession();
    benchdisk::UseDiskFolder();
    testenv::TempHome home;
    WriteProfile(home);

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

// The resident memory of the whole program after a full update from the local test site and one
// scroll through the largest market folder (mirel_memory_probe), against its resident memory at
// a usable start, both read in the same process; 5 runs after one warm-up, each run's ratio.
// The goal: within 1.15.
void BM_MemoryAfterUpdateAndScroll(benchmark::State& state) {
    KeepDesktopSession();
    benchdisk::UseDiskFolder();
    testenv::TempHome home;
    testenv::ScopedEnv noProxy("http_proxy", nullptr);
    WriteProfile(home);
    const std::string root = "SoftWare\\vantrel soft\\MIREL";
    plat::Hive& hive = plat::Hive::Get(plat::HiveRoot::User);
    hive.SetDword(root + "\\Option\\Stock", "Sleep", 0);  // the work, not the courtesy pause
    hive.SetDword(root + "\\Option\\Update", "Sound", 0);
    testsite::TestSite site;
    if (!site.Start()) {
        state.SkipWithError("the local site did not start");
        return;
    }
    testenv::ScopedEnv base("MIREL_SITE_BASE", site.Base().c_str());
    const std::string out = home.Path("memory-probe.txt");
    std::vector<double> startMb, afterMb, ratio;
    int rows = 0;
    size_t pages = 0;
    for (auto _ : state) {
        for (int i = 0; i <= kPairs; ++i) {
            site.ClearLog();
            const Run run = RunProcess(MIREL_MEMORY_PROBE, out);
            long startKb = 0, afterKb = 0;
            std::ifstream in(out);
            if (!run.ok || !(in >> startKb >> afterKb >> rows) || startKb <= 0) {
                state.SkipWithError("the memory probe did not end as it should");
                return;
            }
            pages = site.Log().size();
            if (i == 0) continue;  // warm-up: the first run also makes every chart file
            startMb.push_back(startKb / 1024.0), afterMb.push_back(afterKb / 1024.0);
            ratio.push_back(static_cast<double>(afterKb) / static_cast<double>(startKb));
        }
    }
    std::sort(ratio.begin(), ratio.end());
    state.counters["rows"] = rows;
    state.counters["pages"] = static_cast<double>(pages);  // the update's requests to the site
    state.counters["start_mb"] = Median(startMb);
    state.counters["after_mb"] = Median(afterMb);
    state.counters["x_start_min"] = ratio.front();
    state.counters["x_start"] = Median(ratio);  // the goal: within 1.15
    state.counters["x_start_max"] = ratio.back();
}
BENCHMARK(BM_MemoryAfterUpdateAndScroll)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
