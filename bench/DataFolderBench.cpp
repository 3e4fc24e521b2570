/*
 * Times two jobs on the data folder, importing a chart CSV and copying newer memo files, each
 * beside a plain yardstick that does similar work by hand. The import and its yardstick read the
 * same generated CSV, but the yardstick parses it before its timed loop and so measures the
 * inserts alone. The memo benchmarks each build their own pair of folders, and file times alone
 * decide whether a sync has anything to copy.
 */
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/core/ChartCsvImport.h"
#include "data/store/ChartDB.h"
#include "doc/DataFolderSync.h"
#include "platform/Clock.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// 8,000 daily lines, newest first, with a header.
std::string CsvOf8000Days() {
    std::string text = "Date,Open,High,Low,Close,Volume,Adj Close\r\n";
    // Counts down so that the latest date comes first. The price offsets repeat every 50 rows and
    // keep low < open < close < high: for i = 8000 the row holds 1000, 1060, 990, 1030 and volume
    // 108000.
    for (int i = 8000; i > 0; --i) {
        int y = 1990, m = 1, d = 1;
        plat::AddDays(y, m, d, i);
        text += std::to_string(y) + "/" + std::to_string(m) + "/" + std::to_string(d) + "," +
                std::to_string(1000 + i % 50) + "," + std::to_string(1060 + i % 50) + "," +
                std::to_string(990 + i % 50) + "," + std::to_string(1030 + i % 50) + "," +
                std::to_string(100000 + i) + "," + std::to_string(1030 + i % 50) + "\r\n";
    }
    return text;
}

// Sets both the access and the modification time to a whole second, so that files given the same
// value compare as equally old.
void SetTime(const std::string& path, time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace

// The whole CSV import of 8,000 bars: read, adjust, and the four chart files rebuilt.
static void BM_ChartCsvImport8000(benchmark::State& state) {
    testenv::TempHome home;
    const std::string data = home.Path("data"), csv = home.Path("7203.csv");
    fs::create_directories(data);
    testenv::WriteFileBytes(csv, CsvOf8000Days());
    for (auto _ : state) {
        std::vector<ChartBar> bars;
        ReadChartCsv(csv, 1, bars);
        if (StoreChartBars(data, "7203", bars) != 4) state.SkipWithError("not stored");
    }
}
BENCHMARK(BM_ChartCsvImport8000)->Unit(benchmark::kMillisecond);

// The yardstick: the same 8,000 rows upserted into four fresh files, one transaction each.
static void BM_Insert8000IntoFourFreshDatabases(benchmark::State& state) {
    testenv::TempHome home;
    const std::string csv = home.Path("7203.csv");
    testenv::WriteFileBytes(csv, CsvOf8000Days());
    std::vector<ChartBar> bars;
    ReadChartCsv(csv, 1, bars);
    // Numbers the files by iteration, fresh0-1.db to fresh0-4.db and then fresh1-1.db, so that an
    // upsert never meets rows from an earlier round.
    int round = 0;
    for (auto _ : state) {
        for (int period = 1; period <= 4; ++period) {
            const std::string path =
                home.Path("fresh" + std::to_string(round) + "-" + std::to_string(period) + ".db");
            CChartDB db;
            db.Open(path);
            // Without the transaction SQLite would commit each of the 8,000 rows on its own, and
            // the commits would swamp the cost of the inserts.
            db.BeginTransaction();
            for (const ChartBar& b : bars)
                db.UpsertBar(b.date.c_str(), b.open, b.high, b.low, b.close, b.volume, 0, 100);
            db.Commit();
        }
        ++round;
    }
}
BENCHMARK(BM_Insert8000IntoFourFreshDatabases)->Unit(benchmark::kMillisecond);

namespace {

// An outside folder and a data folder, each with a memo folder of 4,000 files.
struct MemoFolders {
    testenv::TempHome home;
    // These initialisers call home, so home must stay declared above them.
    std::string outside = home.Path("outside"), data = home.Path("data");
    std::vector<std::string> names;
    MemoFolders() {
        fs::create_directories(outside + "/memo");
        fs::create_directories(data + "/memo");
        for (int i = 0; i < 4000; ++i) {
            const std::string name = "m" + std::to_string(1300 + i) + ".txt";
            names.push_back(name);
            testenv::WriteFileBytes(outside + "/memo/" + name, std::string(200, 'x'));
            testenv::WriteFileBytes(data + "/memo/" + name, std::string(200, 'x'));
            // Both sides get the same time, so at the start no outside file is newer than its
            // copy.
            SetTime(outside + "/memo/" + name, 1000000);
            SetTime(data + "/memo/" + name, 1000000);
        }
    }
    void MakeOutsideNewer(time_t when) {
        for (const std::string& n : names) SetTime(outside + "/memo/" + n, when);
    }
};

}  // namespace

static void BM_SyncMemo4000NothingNewer(benchmark::State& state) {
    MemoFolders f;
    for (auto _ : state) CopyNewerMemoFiles(f.outside, f.data);
}
BENCHMARK(BM_SyncMemo4000NothingNewer)->Unit(benchmark::kMillisecond);

static void BM_SyncMemo4000AllNewer(benchmark::State& state) {
    MemoFolders f;
    // Starts above the 1000000 set by MemoFolders and grows by a second each round, so the outside
    // files are also newer than copies that carry the previous round's time.
    time_t when = 2000000;
    for (auto _ : state) {
        // Restamping the 4,000 files is set-up, so the clock is stopped for it.
        state.PauseTiming();
        f.MakeOutsideNewer(when++);
        state.ResumeTiming();
        CopyNewerMemoFiles(f.outside, f.data);
    }
}
BENCHMARK(BM_SyncMemo4000AllNewer)->Unit(benchmark::kMillisecond);

// The yardstick: read, write a temp file, fsync, rename, for the same 4,000 files.
static void BM_PlainCopyLoop4000(benchmark::State& state) {
    MemoFolders f;
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state) {
        for (const std::string& n : f.names) {
            const std::string from = f.outside + "/memo/" + n, to = f.data + "/memo/" + n;
            // The temp file lies in the target's own folder, so the rename stays within one file
            // system and replaces the old file in one step.
            const std::string temp = to + ".tmp";
            const int in = open(from.c_str(), O_RDONLY);
            const int out = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            ssize_t r;
            // A memo is 200 bytes, so the first read takes it whole and the second returns 0 and
            // ends the loop.
            while ((r = read(in, buffer.data(), buffer.size())) > 0) {
                if (write(out, buffer.data(), static_cast<size_t>(r)) != r) break;
            }
            // Synced before the rename, so that the new name does not reach the disk ahead of the
            // bytes it stands for.
            fsync(out);
            close(out);
            close(in);
            rename(temp.c_str(), to.c_str());
        }
    }
}
BENCHMARK(BM_PlainCopyLoop4000)->Unit(benchmark::kMillisecond);
