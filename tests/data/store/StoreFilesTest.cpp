// The store files stay readable by other tools: the sqlite3 command-line program reads what
// the chart store and the quote store wrote.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "data/stock/QuoteRecord.h"
#include "data/store/ChartDB.h"
#include "data/store/ChartMerge.h"
#include "data/store/QuoteDB.h"
#include "platform/Clock.h"
#include "support/TestEnv.h"

namespace {

// Single quotes keep the shell from expanding anything in a path. A quote inside closes the
// string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The arguments reach the shell as they are, so callers quote paths and SQL themselves. Error text
// joins the output, but a nonzero exit drops it all and gives nullopt; a statement that prints
// nothing gives an empty string.
std::optional<std::string> RunSqlite(const std::string& args) {
    FILE* p = popen(("sqlite3 -batch " + args + " 2>&1").c_str(), "r");
    if (!p) return std::nullopt;
    std::string out;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    if (pclose(p) != 0) return std::nullopt;
    return out;
}

class StoreFilesTest : public testenv::TempHomeTest {
protected:
    void SetUp() override {
        if (!RunSqlite("-version")) GTEST_SKIP() << "the sqlite3 program is not installed";
    }
    // Runs also when an ASSERT leaves the test early, so the pointer to the test's local clock
    // does not stay set for later tests.
    ~StoreFilesTest() override { plat::SetClockForTest(nullptr); }
};

}  // namespace

TEST_F(StoreFilesTest, TheSqlite3ProgramReadsTheChartAndQuoteFiles) {
    plat::FixedClock clock(plat::MakeLocalTime(2026, 12, 14, 15, 45));
    plat::SetClockForTest(&clock);
    ChartMergeQuote q;
    q.code = "7203";
    q.timeText = "12/14 終値";
    q.open = 25000;
    q.high = 25500;
    q.low = 24800;
    q.price = 25300;
    q.volume = 1234567;
    ASSERT_EQ(MergeQuoteValuesIntoCharts(q, true), 4);

    std::string daily, weekly;
    ASSERT_TRUE(GetChartDbPath(kChartDaily, "7203", daily));
    ASSERT_TRUE(GetChartDbPath(kChartWeekly, "7203", weekly));
    auto out = RunSqlite("-readonly " + ShellQuote(daily) +
                         " 'SELECT dt,open,high,low,close,volume,divide,divrate,update_dt FROM "
                         "chart; PRAGMA integrity_check;'");
    ASSERT_TRUE(out);
    // Prices go in as tenths and are stored in whole yen: 25300 becomes 2530.
    EXPECT_EQ(*out, "2026/12/14|2500|2550|2480|2530|1234567|2530|100|20261214\nok\n");
    out = RunSqlite("-readonly " + ShellQuote(weekly) + " 'SELECT dt, volume FROM chart;'");
    ASSERT_TRUE(out);
    // December 14, 2026 is a Monday, so the week's row has the same date as the day's.
    EXPECT_EQ(*out, "2026/12/14|1234567\n");

    CQuoteDB db;
    const std::string quotePath = QuoteDbPath(home_.Path("data"));
    ASSERT_TRUE(db.Open(quotePath));
    CStockQuoteRecord rec;
    rec.price = 25300;
    rec.timeText = "12/14 終値";
    unsigned char bytes[CStockQuoteRecord::kSize];
    PackQuoteRecord(rec, bytes);
    ASSERT_TRUE(db.WriteRecord("7203", bytes, sizeof bytes));
    db.Close();
    out = RunSqlite("-readonly " + ShellQuote(quotePath) +
                    " 'SELECT code, length(data), hex(substr(data, 1, 4)), "
                    "hex(substr(data, 69, 10)) FROM stock_quote;'");
    ASSERT_TRUE(out);
    // The price 25300 is 0x62D4, stored low byte first. substr counts from 1, so 69 is byte offset
    // 68, where the time text stands in CP932: "12/14 ", then two bytes for each kanji.
    EXPECT_EQ(*out,
              "7203|88|D4620000|31322F313420"
              "8F49926C\n");

    // And the other way: a record written by the tool is read by the store.
    ASSERT_TRUE(RunSqlite(ShellQuote(quotePath) +
                          " \"INSERT INTO stock_quote VALUES ('6758', zeroblob(64));\""));
    ASSERT_TRUE(db.Open(quotePath));
    // With no buffer the call still returns the stored length, here shorter than the 88 bytes the
    // store wrote.
    EXPECT_EQ(db.ReadRecord("6758", nullptr, 0), 64);
}
