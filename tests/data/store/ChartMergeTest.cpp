#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "data/store/ChartDB.h"
#include "data/store/ChartMerge.h"
#include "platform/Clock.h"
#include "support/TestEnv.h"

namespace {

struct ExpectBar {
    int period;
    const char* key;
    int open, high, low, close;
    int64_t volume;
};

class ChartMergeTest : public testenv::TempHomeTest {
protected:
    ~ChartMergeTest() override { plat::SetClockForTest(nullptr); }

    void At(int y, int m, int d, int hh, int mm) {
        clock_.Set(plat::MakeLocalTime(y, m, d, hh, mm));
        plat::SetClockForTest(&clock_);
    }

    static bool ReadBar(const std::string& code, int period, const char* key, ExpectBar& out,
                        int* stamp = nullptr) {
        std::string path;
        if (!GetChartDbPath(period, code, path)) return false;
        CChartDB db;
        if (!db.Open(path)) return false;
        int updateDt = 0;
        bool ok = db.GetBar(key, &out.open, &out.high, &out.low, &out.close, &out.volume, nullptr,
                            nullptr, &updateDt);
        if (stamp) *stamp = updateDt;
        return ok;
    }

    static void Check(const std::string& code, const ExpectBar& e, const std::string& where) {
        ExpectBar got{};
        ASSERT_TRUE(ReadBar(code, e.period, e.key, got))
            << where << " period " << e.period << " " << e.key << " missing";
        EXPECT_EQ(got.open, e.open) << where << " period " << e.period << " open";
        EXPECT_EQ(got.high, e.high) << where << " period " << e.period << " high";
        EXPECT_EQ(got.low, e.low) << where << " period " << e.period << " low";
        EXPECT_EQ(got.close, e.close) << where << " period " << e.period << " close";
        EXPECT_EQ(got.volume, e.volume) << where << " period " << e.period << " volume";
    }

    plat::FixedClock clock_{plat::MakeLocalTime(2026, 1, 1)};
};

ChartMergeQuote Quote(const char* code, const char* time, int open, int high, int low, int price,
                      int64_t volume) {
    ChartMergeQuote q;
    q.code = code;
    q.timeText = time;
    q.open = open;
    q.high = high;
    q.low = low;
    q.price = price;
    q.volume = volume;
    return q;
}

}  // namespace

TEST(ChartMergeRules, SessionCloseAndTradingDate) {
    struct Case {
        const char* text;
        bool closed;
    } closes[] = {{"11/30 15:29", false},
                  {"11/30 15:30", true},
                  {"11/30 16:00", true},
                  {"11/30 09:05", false},
                  {"11/30 終値", true},
                  {"15:45", false},
                  {"", false},
                  // A damaged page's hour: later than any close, and no overflow.
                  {"11/30 99999999:00", true},
                  {"11/30 -99999999:00", false}};
    for (const Case& c : closes) EXPECT_EQ(IsSessionClosedText(c.text), c.closed) << c.text;

    const plat::LocalTime jan5 = plat::MakeLocalTime(2026, 1, 5, 9, 0);
    const plat::LocalTime jun5 = plat::MakeLocalTime(2026, 6, 5, 9, 0);
    struct DateCase {
        const char* text;
        plat::LocalTime today;
        int ymd;
    } dates[] = {
        {"12/30 終値", jan5, 20251230},  // a December quote seen in January: last year
        {"01/02 15:30", jan5, 20260102}, {"06/04 終値", jun5, 20260604},
        {"12/30 終値", jun5, 20261230},   // no year change outside January
        {"13/01 10:00", jun5, 20260605},  // no such month: today
        {"02/30 10:00", jun5, 20260605},  // no such day: today
        {"09:05", jun5, 20260605},       {"1/05 09:00", jun5, 20260605},
    };
    for (const DateCase& c : dates) {
        EXPECT_EQ(QuoteTradingDate(c.text, c.today).Ymd(), c.ymd) << c.text;
    }
}

// A trading week through the equity merge of an ordinary stock (prices in tenths of a yen,
// bars in whole yen): every session's volume enters each bar once, whenever and however
// often its closing quote is merged, and each bar is keyed by the quote's trading date.
TEST_F(ChartMergeTest, ATradingWeekThroughTheEquityMerge) {
    struct Step {
        const char* what;
        plat::LocalTime at;  // the wall clock at the merge
        ChartMergeQuote quote;
        std::vector<ExpectBar> bars;
        std::vector<std::pair<int, const char*>> absent;
    };
    const char* code = "7203";
    const std::vector<Step> steps = {
        {"Monday, session open",
         plat::MakeLocalTime(2026, 11, 30, 10, 0),
         Quote(code, "11/30 10:00", 10000, 10200, 9900, 10100, 3000),
         {{1, "2026/11/30", 1000, 1020, 990, 1010, 1},
          {2, "2026/11/30", 1000, 1020, 990, 1010, 1},
          {3, "2026/11/01", 1000, 1020, 990, 1010, 1},
          {4, "2026/01/01", 1000, 1020, 990, 1010, 1}},
         {}},
        {"Monday close replaces the open-session placeholder",
         plat::MakeLocalTime(2026, 11, 30, 15, 40),
         Quote(code, "11/30 15:30", 10000, 10300, 9800, 10200, 8000),
         {{1, "2026/11/30", 1000, 1030, 980, 1020, 8000},
          {2, "2026/11/30", 1000, 1030, 980, 1020, 8000},
          {3, "2026/11/01", 1000, 1030, 980, 1020, 8000},
          {4, "2026/01/01", 1000, 1030, 980, 1020, 8000}},
         {}},
        {"the same close merged again",
         plat::MakeLocalTime(2026, 11, 30, 17, 0),
         Quote(code, "11/30 15:30", 10000, 10300, 9800, 10200, 8000),
         {{1, "2026/11/30", 1000, 1030, 980, 1020, 8000},
          {2, "2026/11/30", 1000, 1030, 980, 1020, 8000},
          {3, "2026/11/01", 1000, 1030, 980, 1020, 8000},
          {4, "2026/01/01", 1000, 1030, 980, 1020, 8000}},
         {}},
        {"Tuesday morning, the page still shows Monday's close",
         plat::MakeLocalTime(2026, 12, 1, 8, 30),
         Quote(code, "11/30 終値", 10000, 10300, 9800, 10200, 8000),
         {{2, "2026/11/30", 1000, 1030, 980, 1020, 8000},
          {3, "2026/11/01", 1000, 1030, 980, 1020, 8000},
          {4, "2026/01/01", 1000, 1030, 980, 1020, 8000}},
         {{1, "2026/12/01"}, {3, "2026/12/01"}}},
        {"Tuesday, session open",
         plat::MakeLocalTime(2026, 12, 1, 10, 0),
         Quote(code, "12/01 10:00", 10200, 10400, 10100, 10300, 2000),
         {{1, "2026/12/01", 1020, 1040, 1010, 1030, 1},
          {2, "2026/11/30", 1000, 1040, 980, 1030, 8000},
          {3, "2026/12/01", 1020, 1040, 1010, 1030, 1},
          {3, "2026/11/01", 1000, 1030, 980, 1020, 8000},
          {4, "2026/01/01", 1000, 1040, 980, 1030, 8000}},
         {}},
        {"Tuesday close adds to the week and the year",
         plat::MakeLocalTime(2026, 12, 1, 15, 35),
         Quote(code, "12/01 終値", 10200, 10500, 10000, 10400, 6000),
         {{1, "2026/12/01", 1020, 1050, 1000, 1040, 6000},
          {2, "2026/11/30", 1000, 1050, 980, 1040, 14000},
          {3, "2026/12/01", 1020, 1050, 1000, 1040, 6000},
          {4, "2026/01/01", 1000, 1050, 980, 1040, 14000}},
         {}},
        {"Friday close",
         plat::MakeLocalTime(2026, 12, 4, 15, 45),
         Quote(code, "12/04 終値", 10400, 10600, 10300, 10500, 5000),
         {{1, "2026/12/04", 1040, 1060, 1030, 1050, 5000},
          {2, "2026/11/30", 1000, 1060, 980, 1050, 19000},
          {3, "2026/12/01", 1020, 1060, 1000, 1050, 11000},
          {4, "2026/01/01", 1000, 1060, 980, 1050, 19000}},
         {}},
        {"Saturday, Friday's close merged again",
         plat::MakeLocalTime(2026, 12, 5, 11, 0),
         Quote(code, "12/04 終値", 10400, 10600, 10300, 10500, 5000),
         {{1, "2026/12/04", 1040, 1060, 1030, 1050, 5000},
          {2, "2026/11/30", 1000, 1060, 980, 1050, 19000},
          {3, "2026/12/01", 1020, 1060, 1000, 1050, 11000},
          {4, "2026/01/01", 1000, 1060, 980, 1050, 19000}},
         {{1, "2026/12/05"}}},
        {"next Monday before the open, still Friday's close",
         plat::MakeLocalTime(2026, 12, 7, 8, 0),
         Quote(code, "12/04 終値", 10400, 10600, 10300, 10500, 5000),
         {{2, "2026/11/30", 1000, 1060, 980, 1050, 19000},
          {4, "2026/01/01", 1000, 1060, 980, 1050, 19000}},
         {{1, "2026/12/07"}, {2, "2026/12/07"}}},
        {"next Monday, session open starts a new week",
         plat::MakeLocalTime(2026, 12, 7, 9, 30),
         Quote(code, "12/07 09:30", 10600, 10700, 10550, 10650, 1500),
         {{1, "2026/12/07", 1060, 1070, 1055, 1065, 1},
          {2, "2026/12/07", 1060, 1070, 1055, 1065, 1},
          {2, "2026/11/30", 1000, 1060, 980, 1050, 19000},
          {3, "2026/12/01", 1020, 1070, 1000, 1065, 11000},
          {4, "2026/01/01", 1000, 1070, 980, 1065, 19000}},
         {}},
    };

    for (const Step& s : steps) {
        clock_.Set(s.at);
        plat::SetClockForTest(&clock_);
        EXPECT_EQ(MergeQuoteValuesIntoCharts(s.quote, true), 4) << s.what;
        for (const ExpectBar& e : s.bars) Check(code, e, s.what);
        for (const auto& [period, key] : s.absent) {
            ExpectBar got{};
            EXPECT_FALSE(ReadBar(code, period, key, got)) << s.what << ": " << key;
        }
    }
    EXPECT_EQ(CountChartDbRows(1, code), 4);
    EXPECT_EQ(CountChartDbRows(2, code), 2);
    EXPECT_EQ(CountChartDbRows(3, code), 2);
    EXPECT_EQ(CountChartDbRows(4, code), 1);
}

TEST_F(ChartMergeTest, ThePlainMergeAddsToItsPlaceholderAndNeverScales) {
    // An index in hundredths: an open-session quote leaves volume 0 and stamp 0, the close
    // adds the day's volume to it.
    At(2026, 12, 14, 10, 0);
    EXPECT_EQ(MergeQuoteValuesIntoCharts(
                  Quote("1001", "12/14 10:00", 3800000, 3810000, 3790000, 3805000, 700), false),
              4);
    Check("1001", {2, "2026/12/14", 3800000, 3810000, 3790000, 3805000, 0}, "open");
    At(2026, 12, 14, 15, 31);
    MergeQuoteValuesIntoCharts(
        Quote("1001", "12/14 15:30", 3800000, 3820000, 3780000, 3815000, 900), false);
    Check("1001", {2, "2026/12/14", 3800000, 3820000, 3780000, 3815000, 900}, "close");
    Check("1001", {1, "2026/12/14", 3800000, 3820000, 3780000, 3815000, 900}, "close");
    int stamp = 0;
    ExpectBar got{};
    ASSERT_TRUE(ReadBar("1001", 2, "2026/12/14", got, &stamp));
    EXPECT_EQ(stamp, 20261214);

    // A weekly bar with stored volume from earlier days: the plain merge adds to it where the
    // equity merge would replace a stamp-0 bar's volume.
    At(2026, 12, 15, 15, 40);
    MergeQuoteValuesIntoCharts(Quote("1001", "12/15 終値", 1, 2, 1, 2, 100), false);
    Check("1001", {2, "2026/12/14", 3800000, 3820000, 1, 2, 1000}, "next close");

    // The plain merge keeps an ordinary stock's tenths; the equity merge leaves other codes
    // (a US stock) unscaled.
    MergeQuoteValuesIntoCharts(Quote("7203", "12/15 終値", 12345, 12345, 12345, 12345, 10), false);
    Check("7203", {1, "2026/12/15", 12345, 12345, 12345, 12345, 10}, "plain ordinary");
    MergeQuoteValuesIntoCharts(Quote("1101", "12/15 終値", 12345, 12345, 12345, 12345, 10), true);
    Check("1101", {1, "2026/12/15", 12345, 12345, 12345, 12345, 10}, "equity US");
}

// A merge reads a bar and writes it in one transaction: a writer that holds the file when the
// merge comes finishes first, and the merge adds to what that writer left.
TEST_F(ChartMergeTest, AMergeWaitsForAnotherWriterAndAddsToWhatItLeft) {
    At(2026, 12, 15, 15, 40);
    std::string path;
    ASSERT_TRUE(GetChartDbPath(kChartWeekly, "1001", path));
    CChartDB other;
    ASSERT_TRUE(other.Open(path));
    ASSERT_TRUE(other.BeginImmediateTransaction());
    // The week so far, from earlier days.
    ASSERT_TRUE(other.WriteMergeBar(CChartDB::Lookup::Missing, "2026/12/14", 10, 20, 5, 15, 1000,
                                    15, 100, 20261214));
    std::thread merge(
        [] { MergeQuoteValuesIntoCharts(Quote("1001", "12/15 終値", 1, 2, 1, 2, 100), false); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the merge waits by now
    ASSERT_TRUE(other.Commit());
    merge.join();
    Check("1001", {2, "2026/12/14", 10, 20, 1, 2, 1100}, "after the other writer");
}

TEST_F(ChartMergeTest, ADecemberQuoteMergedInJanuaryGoesIntoLastYearsBars) {
    At(2026, 1, 5, 9, 0);
    ASSERT_EQ(
        MergeQuoteValuesIntoCharts(Quote("7203", "12/30 終値", 1000, 1000, 1000, 1000, 50), true),
        4);
    Check("7203", {1, "2025/12/30", 100, 100, 100, 100, 50}, "daily");
    Check("7203", {2, "2025/12/29", 100, 100, 100, 100, 50}, "weekly");
    Check("7203", {3, "2025/12/01", 100, 100, 100, 100, 50}, "monthly");
    Check("7203", {4, "2025/01/01", 100, 100, 100, 100, 50}, "yearly");
}

TEST_F(ChartMergeTest, NothingIsMergedWithoutAPriceATradeOrASafeCode) {
    At(2026, 12, 14, 10, 0);
    EXPECT_EQ(MergeQuoteValuesIntoCharts(Quote("7203", "12/14 10:00", 1, 1, 1, 0, 5), true), 0);
    EXPECT_EQ(MergeQuoteValuesIntoCharts(Quote("7203", "--:--", 1, 1, 1, 100, 5), true), 0);
    EXPECT_EQ(MergeQuoteValuesIntoCharts(Quote("7203", "", 1, 1, 1, 100, 5), true), 0);
    EXPECT_EQ(MergeQuoteValuesIntoCharts(Quote("../7", "12/14 10:00", 1, 1, 1, 100, 5), true), 0);
    for (int period = 1; period <= 4; ++period) EXPECT_FALSE(ChartDbExists(period, "7203"));
}

// Merges of one new stock on many threads at once: each file is made once, by one of them, and
// the others merge into it, so every bar holds the day's volume once.
TEST_F(ChartMergeTest, MergesOfANewStockOnManyThreadsMakeEachFileOnce) {
    At(2026, 12, 14, 15, 45);
    const ChartMergeQuote quote = Quote("7203", "12/14 終値", 25000, 25500, 24800, 25300, 4000);
    std::vector<int> written(8);
    std::vector<std::thread> threads;
    for (int& w : written) {
        threads.emplace_back([&w, &quote] { w = MergeQuoteValuesIntoCharts(quote, true); });
    }
    for (std::thread& t : threads) t.join();
    for (int w : written) EXPECT_EQ(w, 4);
    Check("7203", {1, "2026/12/14", 2500, 2550, 2480, 2530, 4000}, "daily");
    Check("7203", {2, "2026/12/14", 2500, 2550, 2480, 2530, 4000}, "weekly");
    Check("7203", {3, "2026/12/01", 2500, 2550, 2480, 2530, 4000}, "monthly");
    Check("7203", {4, "2026/01/01", 2500, 2550, 2480, 2530, 4000}, "yearly");
    for (int period = 1; period <= 4; ++period) EXPECT_EQ(CountChartDbRows(period, "7203"), 1);
}

// An update on a new data folder killed at any moment: each chart file there is whole and
// holds its stock's bar, and nothing else was left in the chart folders.
TEST_F(ChartMergeTest, CrashOfAnUpdateOnANewFolderLeavesOnlyWholeChartFiles) {
    At(2026, 12, 14, 15, 45);
    constexpr int kStocks = 3000;
    const auto code = [](int i) {
        char text[12];
        std::snprintf(text, sizeof text, "%04d", 1300 + i);
        return std::string(text);
    };
    std::string daily;
    ASSERT_TRUE(GetChartDbPath(kChartDaily, "1300", daily));
    const std::filesystem::path folder = std::filesystem::path(daily).parent_path();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int i = 0; i < kStocks; ++i) {
            MergeQuoteValuesIntoCharts(
                Quote(code(i).c_str(), "12/14 終値", 1000 + i, 1000 + i, 1000 + i, 1000 + i, i + 1),
                false);
        }
        _exit(0);
    }
    // Killed once a good part of the files is there, in the middle of the stream.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    const auto files = [&folder] {
        std::error_code ec;
        auto it = std::filesystem::directory_iterator(folder, ec);
        return ec ? 0 : std::distance(it, std::filesystem::directory_iterator{});
    };
    while (files() < 200 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    int whole = 0;
    for (int period = 1; period <= 4; ++period) {
        std::string path;
        ASSERT_TRUE(GetChartDbPath(period, "1300", path));
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
            const std::string name = entry.path().filename().string();
            SCOPED_TRACE(name);
            // A file system without unnamed files may leave a hidden temporary: no chart file.
            if (name[0] == '.') continue;
            const std::string suffix = std::string(1, "dwmy"[period - 1]) + ".db";
            ASSERT_EQ(name.size(), 4 + suffix.size());
            ASSERT_EQ(name.substr(4), suffix);
            const int i = std::stoi(name.substr(0, 4)) - 1300;
            ExpectBar got{};
            const char* key = period == 1   ? "2026/12/14"
                              : period == 2 ? "2026/12/14"
                              : period == 3 ? "2026/12/01"
                                            : "2026/01/01";
            ASSERT_TRUE(ReadBar(name.substr(0, 4), period, key, got));
            EXPECT_EQ(got.close, 1000 + i);
            EXPECT_EQ(got.volume, i + 1);
            EXPECT_EQ(CountChartDbRows(period, name.substr(0, 4).c_str()), 1);
            ++whole;
        }
    }
    EXPECT_GE(whole, 200);
    EXPECT_LT(whole, 4 * kStocks);  // killed in the middle
}

// A journal or a write-ahead log of a chart file deleted while another program had it open
// (the sqlite3 program keeps a log in WAL mode) belongs to the file that is gone: the new file
// gets the stock's new bar alone, never the old file's bars played back into it.
TEST_F(ChartMergeTest, ANewFileTakesNothingFromTheSideFilesOfADeletedOne) {
    At(2026, 12, 14, 15, 45);
    std::string path;
    ASSERT_TRUE(GetChartDbPath(kChartDaily, "7203", path));
    for (const char* mode : {"WAL", "PERSIST"}) {
        SCOPED_TRACE(mode);
        // A program that dies with its log or its hot journal beside the file.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            // An open transaction larger than the cache: its pages reach the file, so its
            // journal is hot.
            const std::string sql = std::string("PRAGMA journal_mode=") + mode +
                                    "; PRAGMA cache_size=2;"
                                    "CREATE TABLE chart (dt TEXT PRIMARY KEY, close INTEGER);"
                                    "INSERT INTO chart VALUES ('2020/01/06', 777); BEGIN;"
                                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM "
                                    "n WHERE i < 500) INSERT INTO chart SELECT printf('%0100d', "
                                    "i), i FROM n;";
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(std::filesystem::exists(path + (mode[0] == 'W' ? "-wal" : "-journal")));
        std::filesystem::remove(path);
        std::filesystem::remove(path + "-shm");

        EXPECT_EQ(MergeQuoteValuesIntoCharts(Quote("7203", "12/14 終値", 1, 2, 1, 2, 5), false), 4);
        Check("7203", {kChartDaily, "2026/12/14", 1, 2, 1, 2, 5}, mode);
        EXPECT_EQ(CountChartDbRows(kChartDaily, "7203"), 1);
        for (const char* side : {"-journal", "-wal", "-shm"}) {
            std::filesystem::remove(path + side);
        }
        for (int period = 1; period <= 4; ++period) {
            std::string file;
            ASSERT_TRUE(GetChartDbPath(period, "7203", file));
            std::filesystem::remove(file);
        }
    }
}
