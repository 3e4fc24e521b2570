// A save as the user goes of a 4,000-row portfolio: the change noted, the file formatted on the
// UI thread and rewritten safely by the writer (work file synced, backup name, rename, folder
// synced), against the floor of writing and syncing the same bytes once into a file of the
// same folder. Prints the ratios of the whole and of the writer's part, and the part the UI
// thread pays (formatting the changed rows, walking the others), as min, median and max over
// five runs, with the machine's load. On the disk of the temporary folder, refused on tmpfs:
// the sync is what the user waits for.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "doc/QuoDoc.h"
#include "platform/Cp932.h"
#include "support/FakeUiThread.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"

namespace {

constexpr int kRows = 4000;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The floor: the bytes written and synced once, nothing else.
void WriteAndSyncOnce(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        ::close(fd);
        return;
    }
    ::fsync(fd);
    ::close(fd);
}

bool OnTmpfs(const std::string& folder) {
    struct statfs fs {};
    return ::statfs(folder.c_str(), &fs) == 0 && fs.f_type == TMPFS_MAGIC;
}

// The one-minute load average, so that a figure can be read beside what else ran.
double LoadAverage() {
    std::ifstream in("/proc/loadavg");
    double load = 0;
    in >> load;
    return load;
}

double MinOf(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}
double MaxOf(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

}  // namespace

static void BM_AutoSavePortfolio4000(benchmark::State& state) {
    testenv::TempHome home;
    CQuoDoc doc;
    const std::string folder = doc.Data().DataFolder().Path();
    std::filesystem::create_directories(folder);
    if (OnTmpfs(folder)) {
        state.SkipWithError("the temporary folder is on tmpfs: set TMPDIR to a folder on disk");
        return;
    }
    testenv::WriteGeneratedMaster(folder, 1000);
    std::string plist;
    {
        CDataDoc probe;
        probe.Universe().LoadMaster();
        std::vector<std::string> codes;
        for (const auto& s : probe.Universe().Stocks())
            if (s->code.size() == 4) codes.push_back(s->code);
        for (int i = 0; i < kRows; ++i) {
            const int kind = 1 + i % 4;
            plist += codes[i % codes.size()] + "\t" + std::to_string(i % 5) + "\t" +
                     std::to_string(kind) +
                     "\t12345\t13000\t100\t10\t9\t10000\t1050\t0\t旧手数料\t0\t0\t10000\t0\t0\t" +
                     (kind <= 2 ? "未定" : "旧手数料") +
                     "\t0\t0\t2024\t3\t1\t2024\t3\t8\t0\t0\t売買メモ " + std::to_string(i) + "\r\n";
        }
    }
    testenv::WriteFileBytes(folder + "/PLIST.DAT", plat::Utf8ToCp932(plist));
    if (!doc.OnNewDocument()) {
        state.SkipWithError("no start");
        return;
    }
    doc.LoadHistoryAndPortfolio();
    testenv::FakeUiThread ui;
    doc.EnableAutoSave(ui.Poster());
    if (doc.Portfolio().Rows().size() != kRows) {
        state.SkipWithError("portfolio not loaded");
        return;
    }
    CQuote& first = *doc.Portfolio().Rows().front();
    const std::string floorPath = folder + "/FLOOR.DAT";
    double saveTotal = 0, uiTotal = 0, floorTotal = 0;
    int flip = 0;
    for (auto _ : state) {
        first.shares = 100 + (++flip % 2);  // a change the file shows, confirmed
        const auto start = Clock::now();
        doc.Portfolio().SetDirty();
        ui.RunPosted();
        const auto formatted = Clock::now();
        doc.FlushAutoSave();
        const auto saved = Clock::now();
        saveTotal += Seconds(saved - start);
        uiTotal += Seconds(formatted - start);

        const std::string bytes = testenv::ReadFileBytes(folder + "/PLIST.DAT");
        const auto floorStart = Clock::now();
        WriteAndSyncOnce(floorPath, bytes);
        floorTotal += Seconds(Clock::now() - floorStart);
        state.SetIterationTime(Seconds(saved - start));
    }
    const double it = static_cast<double>(state.iterations());
    state.counters["save_ms"] = saveTotal / it * 1e3;
    state.counters["ui_ms"] = uiTotal / it * 1e3;
    state.counters["floor_ms"] = floorTotal / it * 1e3;
    // The disk's part (the safe rewrite) and the whole against the floor.
    state.counters["ratio_disk"] = floorTotal > 0 ? (saveTotal - uiTotal) / floorTotal : 0;
    state.counters["ratio"] = floorTotal > 0 ? saveTotal / floorTotal : 0;
    state.counters["load1"] = LoadAverage();
}
BENCHMARK(BM_AutoSavePortfolio4000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", MinOf)
    ->ComputeStatistics("max", MaxOf);
