// Folding one quote into a stock's four chart files and the quote store, against raw inserts
// of the same five rows: once with connections kept open (the floor SQLite sets), once
// opening and closing each file as the merge does.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/stock/QuoteRecord.h"
#include "data/store/ChartDB.h"
#include "data/store/ChartMerge.h"
#include "data/store/QuoteDB.h"
#include "platform/Clock.h"
#include "support/TestEnv.h"

namespace {

ChartMergeQuote ClosingQuote() {
    ChartMergeQuote q;
    q.code = "7203";
    q.timeText = "12/14 終値";
    q.open = 25000;
    q.high = 25500;
    q.low = 24800;
    q.price = 25300;
    q.volume = 1234567;
    return q;
}

const char kRawChartInsert[] =
    "INSERT OR REPLACE INTO chart (dt,open,high,low,close,volume,divide,divrate,update_dt) "
    "VALUES (?,?,?,?,?,?,?,?,?);";
const char kRawQuoteInsert[] = "INSERT OR REPLACE INTO stock_quote (code, data) VALUES (?, ?);";

struct Files {
    std::vector<std::string> charts;
    std::string quote;
};

// The files go to memory when it can hold them: the disk's sync times would otherwise swamp
// what the comparison is about, the work each side does per row.
void UseMemoryFolder() {
    static const bool once = [] {
        std::error_code ec;
        if (std::filesystem::is_directory("/dev/shm", ec)) setenv("TMPDIR", "/dev/shm", 1);
        return true;
    }();
    (void)once;
}

// Creates the four chart files (with their table) and the quote store in a temporary home.
Files MakeFiles(testenv::TempHome& home) {
    Files f;
    for (int period = kChartDaily; period <= kChartYearly; ++period) {
        std::string path;
        GetChartDbPath(period, "7203", path);
        CChartDB db;
        db.Open(path);
        f.charts.push_back(path);
    }
    f.quote = QuoteDbPath(home.Path("data"));
    CQuoteDB q;
    q.Open(f.quote);
    return f;
}

void InsertRaw(sqlite3* db, const char* key, const ChartMergeQuote& q) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kRawChartInsert, -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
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
}

void InsertRawQuote(sqlite3* db, const unsigned char* rec) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kRawQuoteInsert, -1, &st, nullptr);
    sqlite3_bind_text(st, 1, "7203", -1, SQLITE_STATIC);
    sqlite3_bind_blob(st, 2, rec, CStockQuoteRecord::kSize, SQLITE_STATIC);
    sqlite3_step(st);
    sqlite3_finalize(st);
}

const char* const kKeys[] = {"2026/12/14", "2026/12/14", "2026/12/01", "2026/01/01"};

}  // namespace

static void BM_MergeQuoteIntoFourChartsAndQuoteStore(benchmark::State& state) {
    UseMemoryFolder();
    testenv::TempHome home;
    plat::FixedClock clock(plat::MakeLocalTime(2026, 12, 14, 15, 45));
    plat::SetClockForTest(&clock);
    Files f = MakeFiles(home);
    CQuoteDB quotes;
    quotes.Open(f.quote);
    const ChartMergeQuote q = ClosingQuote();
    CStockQuoteRecord rec;
    rec.price = q.price;
    rec.timeText = q.timeText;
    unsigned char bytes[CStockQuoteRecord::kSize];
    for (auto _ : state) {
        benchmark::DoNotOptimize(MergeQuoteValuesIntoCharts(q, true));
        PackQuoteRecord(rec, bytes);
        quotes.WriteRecord("7203", bytes, sizeof bytes);
    }
    plat::SetClockForTest(nullptr);
}
BENCHMARK(BM_MergeQuoteIntoFourChartsAndQuoteStore)->Unit(benchmark::kMicrosecond);

static void BM_RawInsertsOpenConnections(benchmark::State& state) {
    UseMemoryFolder();
    testenv::TempHome home;
    Files f = MakeFiles(home);
    std::vector<sqlite3*> dbs;
    for (const std::string& p : f.charts) {
        sqlite3* db = nullptr;
        sqlite3_open(p.c_str(), &db);
        dbs.push_back(db);
    }
    sqlite3* qdb = nullptr;
    sqlite3_open(f.quote.c_str(), &qdb);
    const ChartMergeQuote q = ClosingQuote();
    unsigned char bytes[CStockQuoteRecord::kSize] = {};
    for (auto _ : state) {
        for (size_t i = 0; i < dbs.size(); ++i) InsertRaw(dbs[i], kKeys[i], q);
        InsertRawQuote(qdb, bytes);
    }
    for (sqlite3* db : dbs) sqlite3_close(db);
    sqlite3_close(qdb);
}
BENCHMARK(BM_RawInsertsOpenConnections)->Unit(benchmark::kMicrosecond);

static void BM_RawInsertsOpeningEachFile(benchmark::State& state) {
    UseMemoryFolder();
    testenv::TempHome home;
    Files f = MakeFiles(home);
    sqlite3* qdb = nullptr;
    sqlite3_open(f.quote.c_str(), &qdb);
    const ChartMergeQuote q = ClosingQuote();
    unsigned char bytes[CStockQuoteRecord::kSize] = {};
    for (auto _ : state) {
        for (size_t i = 0; i < f.charts.size(); ++i) {
            sqlite3* db = nullptr;
            sqlite3_open(f.charts[i].c_str(), &db);
            InsertRaw(db, kKeys[i], q);
            sqlite3_close(db);
        }
        InsertRawQuote(qdb, bytes);
    }
    sqlite3_close(qdb);
}
BENCHMARK(BM_RawInsertsOpeningEachFile)->Unit(benchmark::kMicrosecond);
