// The chart windows' bars stored into the chart files (SaveGraphBars): only the new bars, in one
// transaction, yearly bars keyed by their month.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "chart/core/GraphBars.h"
#include "data/store/ChartDB.h"
#include "support/TestEnv.h"

namespace {

// An in-memory IGraphBars with its bars oldest first. The new-bar count is a field of its own, not
// derived from the vector, so a test can make the two disagree, as with -3 or 50.
class Graph : public IGraphBars {
public:
    std::vector<GraphBar> bars;
    int fresh = 0;
    int BarCount() const override { return static_cast<int>(bars.size()); }
    int NewBarCount() const override { return fresh; }
    // at() throws on an index outside the vector, so a read past the held bars fails the test
    // instead of reading stray memory.
    const GraphBar& Bar(int index) const override { return bars.at(static_cast<size_t>(index)); }
};

// Derives the prices from close by different offsets so that a swapped column shows: close 130
// gives open 125, high 140 and low 120.
GraphBar MakeBar(const std::string& date, int close) {
    GraphBar b;
    b.date = date;
    b.open = close - 5;
    b.high = close + 10;
    b.low = close - 10;
    b.close = close;
    b.volume = 5000000000LL + close;  // beyond 32 bits
    b.divide = 2;
    b.divrate = 100;
    return b;
}

// Every bar of the file, oldest first: date and close.
std::vector<std::pair<std::string, int>> Stored(int period, const char* code) {
    // Stays empty when the path cannot be built or the file is absent or does not open, so an
    // empty result does not tell these cases apart.
    std::vector<std::pair<std::string, int>> out;
    std::string path;
    if (!GetChartDbPath(period, code, path) || !ChartDbExists(period, code)) return out;
    CChartDB db;
    if (!db.Open(path)) return out;
    char dates[kChartMaxReadBars][kChartDateSize];
    int closes[kChartMaxReadBars];
    const int n = db.ReadBars(dates, nullptr, nullptr, nullptr, closes, nullptr, nullptr, nullptr,
                              kChartMaxReadBars, nullptr, false);
    for (int i = 0; i < n; ++i) out.emplace_back(dates[i], closes[i]);
    return out;
}

using Rows = std::vector<std::pair<std::string, int>>;

// The cases share code 7203, and one expects its daily file not to exist yet, so no case may see
// files stored by another.
class GraphBarsTest : public testenv::TempHomeTest {};

TEST_F(GraphBarsTest, OnlyTheNewBarsAreStoredOldestFirstWithEveryColumn) {
    Graph g;
    g.bars = {MakeBar("2024/03/11", 100), MakeBar("2024/03/12", 110), MakeBar("", 999),
              MakeBar("2024/03/14", 130)};
    // Three new bars out of four means index 1 to 3. Index 2 has no date and is skipped, yet it
    // still counts towards the three.
    g.fresh = 3;  // the first bar came from the file, not the download
    ASSERT_TRUE(SaveGraphBars(kChartDaily, "7203", &g));
    EXPECT_EQ(Stored(kChartDaily, "7203"), (Rows{{"2024/03/12", 110}, {"2024/03/14", 130}}));

    std::string path;
    ASSERT_TRUE(GetChartDbPath(kChartDaily, "7203", path));
    CChartDB db;
    ASSERT_TRUE(db.Open(path));
    int open = 0, high = 0, low = 0, close = 0, divide = 0, divrate = 0;
    int64_t volume = 0;
    ASSERT_TRUE(
        db.GetBar("2024/03/14", &open, &high, &low, &close, &volume, &divide, &divrate, nullptr));
    EXPECT_EQ(open, 125);
    EXPECT_EQ(high, 140);
    EXPECT_EQ(low, 120);
    EXPECT_EQ(close, 130);
    EXPECT_EQ(volume, 5000000130LL);
    EXPECT_EQ(divide, 2);
    EXPECT_EQ(divrate, 100);
}

TEST_F(GraphBarsTest, YearlyBarsAreKeyedByTheFirstOfTheirMonth) {
    struct Case {
        int period;
        const char* date;
        const char* key;
    };
    // For period 4 a date of the form yyyy/mm, with or without a day, gets the day 01. A date
    // without slashes stays as it is, and so do the dates of periods 1 and 3.
    for (const Case& c : {Case{4, "2023/12/29", "2023/12/01"}, Case{4, "2024/01", "2024/01/01"},
                          Case{4, "20240105", "20240105"}, Case{4, "2024", "2024"},
                          Case{3, "2023/12/29", "2023/12/29"}, Case{1, "2023/12/29", "2023/12/29"}})
        EXPECT_EQ(GraphBarKey(c.period, c.date), c.key) << c.period << " " << c.date;

    Graph g;
    g.bars = {MakeBar("2022/12/30", 300), MakeBar("2023/12/29", 400)};
    g.fresh = 2;
    ASSERT_TRUE(SaveGraphBars(kChartYearly, "7203", &g));
    EXPECT_EQ(Stored(kChartYearly, "7203"), (Rows{{"2022/12/01", 300}, {"2023/12/01", 400}}));
}

TEST_F(GraphBarsTest, NothingIsStoredWithoutACodeAGraphNewBarsOrAUsableFile) {
    Graph g;
    g.bars = {MakeBar("2024/03/11", 100)};
    g.fresh = 1;
    Graph none = g;
    none.fresh = 0;
    Graph negative = g;
    negative.fresh = -3;
    EXPECT_FALSE(SaveGraphBars(kChartDaily, nullptr, &g));
    EXPECT_FALSE(SaveGraphBars(kChartDaily, "7203", nullptr));
    EXPECT_FALSE(SaveGraphBars(kChartDaily, "7203", &none));
    EXPECT_FALSE(SaveGraphBars(kChartDaily, "7203", &negative));
    EXPECT_FALSE(SaveGraphBars(0, "7203", &g));
    EXPECT_FALSE(SaveGraphBars(5, "7203", &g));
    EXPECT_FALSE(SaveGraphBars(kChartDaily, "../x", &g));
    // Has to run before the store below, which creates this file: a refused call may not leave
    // even an empty one behind.
    EXPECT_FALSE(ChartDbExists(kChartDaily, "7203"));

    // More new bars than bars held: what is held is stored.
    Graph over = g;
    over.fresh = 50;
    EXPECT_TRUE(SaveGraphBars(kChartDaily, "7203", &over));
    EXPECT_EQ(Stored(kChartDaily, "7203"), (Rows{{"2024/03/11", 100}}));
}

TEST_F(GraphBarsTest, AFailedWriteStoresNoneOfTheBarsAndSaysSo) {
    Graph g;
    g.bars = {MakeBar("2024/03/11", 100), MakeBar("2024/03/12", 110)};
    g.fresh = 2;
    ASSERT_TRUE(SaveGraphBars(kChartDaily, "7203", &g));
    std::string path;
    ASSERT_TRUE(GetChartDbPath(kChartDaily, "7203", path));
    {
        // The file refuses one date, as a full disk would refuse a page.
        sqlite3* db = nullptr;
        // The trigger is saved in the file, so it also acts on the connection used by the later
        // store. ABORT undoes just the failing statement and leaves the transaction open, so bars
        // written before it vanish only if the transaction is not committed.
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TRIGGER refuse BEFORE INSERT ON chart WHEN "
                               "NEW.dt = '2024/03/13' BEGIN SELECT RAISE(ABORT, 'full'); END;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // The bar of 03/12 passes the trigger and 03/13 then fails, so the stored close of 03/12 must
    // still be 110, not 999.
    g.bars = {MakeBar("2024/03/12", 999), MakeBar("2024/03/13", 120)};
    EXPECT_FALSE(SaveGraphBars(kChartDaily, "7203", &g));
    EXPECT_EQ(Stored(kChartDaily, "7203"), (Rows{{"2024/03/11", 100}, {"2024/03/12", 110}}));
}

}  // namespace
