// Loading a chart: bars from a real chart file, the end of a chosen calendar month, weekdays,
// short loads, the period marks, date lookups, the monthly report ratios, events, the cursor.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/core/Graph.h"
#include "data/DataFolder.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/store/ChartDB.h"
#include "doc/QuoDoc.h"
#include "support/ChartFixture.h"
#include "support/RecordingCanvas.h"
#include "support/TestEnv.h"
#include "tests/chart/ChartTestSettings.h"

namespace {

// Each test starts with an open registry, settings built on it, a recording canvas and one stock.
// Chart files are written into the test's data folder with Write and read back by a graph from
// Graph(). The graphs take raw pointers to canvas_ and settings_, so a graph must not be used
// after the fixture is gone.
class GraphLoadTest : public testenv::TempHomeTest {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no test runs
        // with a null settings_.
        ASSERT_EQ(reg_.Open(kProductKey), 1);
        settings_ = std::make_unique<TestChartSettings>(reg_);
        testenv::SetChartTestStock(stock_, 25000);
        stock_.funda.tradingUnit = 100;
    }
    // Tests ask for a new graph after changing a file, a setting or the document, so bars and
    // marks of an earlier load cannot satisfy a later check.
    std::unique_ptr<CGraph> Graph() { return std::make_unique<CGraph>(&canvas_, settings_.get()); }
    // The ASSERT returns from this helper only. The calling test goes on with the failure
    // recorded, and its next load check then fails as well.
    void Write(int period, const std::vector<testenv::ChartFileBar>& bars) {
        ASSERT_TRUE(testenv::WriteChartFileIn(TheDataFolder().Path(), period, "7203", bars));
    }
    // The rows run from oldest to newest, with end as the date of the last one, so bars.back() is
    // the newest bar.
    static std::vector<testenv::ChartFileBar> Bars(int period, int count, const char* end,
                                                   int splitBack = 0) {
        testenv::ChartSeriesShape shape;
        shape.period = period;
        shape.count = count;
        shape.end = end;
        shape.splitBack = splitBack;
        return testenv::GenerateChartBars(shape);
    }

    // Declared before settings_, which is built on it: members are destroyed in reverse order, so
    // the settings go first.
    CRegData reg_;
    std::unique_ptr<TestChartSettings> settings_;
    RecordingCanvas canvas_;
    FakeChartDC dc_;
    CStock stock_;
};

TEST_F(GraphLoadTest, FileLoadsFillTheNewestSlotsOfTheTerm) {
    struct Case {
        const char* name;
        // With term 60, 200 rows fill every slot and the oldest 140 are left out, while 3 rows
        // fill slots 57 to 59 only.
        int term, rows;
    } const cases[] = {{"a full term", 60, 200}, {"a short file", 60, 3}, {"term 120", 120, 130}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings_->Set(ChartKey::kTermDaily, c.term);
        // Each case starts without the chart files of the case before, so the row count is its
        // own.
        std::filesystem::remove_all(TheDataFolder().FilePath("stock_chart"));
        const auto bars = Bars(1, c.rows, "2026/12/15");
        Write(1, bars);
        auto g = Graph();
        ASSERT_EQ(g->LoadFromChartDb(1, &stock_), 1);
        const int n = std::min(c.rows, c.term);
        EXPECT_EQ(g->barCount, c.term);
        EXPECT_EQ(g->loadedBars, n);
        EXPECT_EQ(g->cursorIndex, c.term - 1);
        EXPECT_EQ(g->lastBarDate, "2026/12/15");
        EXPECT_EQ(g->barDate[c.term - 1], bars.back().date);
        // The oldest bar loaded stands in slot term - n. In the short file that is slot 57 with
        // bars[0]; in the full term it is slot 0 with bars[140].
        EXPECT_EQ(g->barClose[c.term - n], bars[bars.size() - n].close);
        if (n < c.term) {
            EXPECT_TRUE(g->barDate[c.term - n - 1].empty());
            EXPECT_EQ(g->barClose[c.term - n - 1], 0);
        }
    }
}

TEST_F(GraphLoadTest, LoadsWithoutBarsOrStockGiveNothing) {
    auto g = Graph();
    EXPECT_EQ(g->LoadFromChartDb(1, nullptr), 0);
    EXPECT_EQ(g->LoadFromChartDb(1, &stock_), 0);  // no file: an empty one is made, no bars
    // SetPosition needs loaded bars. After the two loads that gave nothing it returns 0 as well.
    EXPECT_EQ(g->SetPosition(1, &stock_, 0, 0, 0, nullptr, nullptr), 0);
    // A code that would lead out of the chart folder loads nothing.
    stock_.code = "../x";
    EXPECT_EQ(g->LoadFromChartDb(1, &stock_), 0);
}

TEST_F(GraphLoadTest, DailyChartsSkipWeekendRowsAndACalendarDayEndsTheMonth) {
    auto bars = Bars(1, 80, "2026/12/15");
    // The Saturday is the newest row in the file, so a load that kept it would end at 12/19 and
    // not at Tuesday 12/15.
    bars.push_back({"2026/12/19", 100, 110, 90, 105, 1000, 105, 100});  // a Saturday row
    Write(1, bars);
    auto g = Graph();
    ASSERT_EQ(g->LoadFromChartDb(1, &stock_), 1);
    EXPECT_EQ(g->lastBarDate, "2026/12/15");

    CQuoDoc doc(reg_);
    // Only the year and month of the calendar day show in the result: the 7th still gives a chart
    // ending on Friday 10/30, since the 31st is a Saturday. The 80 weekday rows reach back to late
    // August, so October is covered.
    doc.CalendarDay().Set(2026, 10, 7);
    g = Graph();
    g->SetDocument(&doc);
    ASSERT_EQ(g->LoadFromChartDb(1, &stock_), 1);
    EXPECT_EQ(g->lastBarDate, "2026/10/30");  // the last weekday of October
    doc.CalendarDay().Set(2025, 12, 7);       // December: up to January of the next year
    g = Graph();
    g->SetDocument(&doc);
    EXPECT_EQ(g->LoadFromChartDb(1, &stock_), 0);  // nothing that old
}

TEST_F(GraphLoadTest, PeriodMarks) {
    // Monthly: fiscal quarters by the closing month (March without one).
    Write(3, Bars(3, 24, "2026/12/01"));
    // A closing month of 0 must give the same marks as 3. The fiscal year then starts in April,
    // which puts April in quarter 1 and December in quarter 3. Closing in December makes them
    // quarters 2 and 4.
    for (int closing : {0, 3, 12}) {
        stock_.funda.closingMonth = closing;
        auto g = Graph();
        ASSERT_EQ(g->LoadFromChartDb(3, &stock_), 1);
        ASSERT_EQ(g->SetPosition(3, &stock_, 0, 0, 0, nullptr, nullptr), 1);
        const int last = g->barCount - 1;  // December
        EXPECT_EQ(g->periodMark[last], closing == 12 ? 4 : 3) << closing;
        EXPECT_EQ(g->periodMark[last - 8], closing == 12 ? 2 : 1) << closing;  // April
        EXPECT_EQ(g->periodMark[0], 0);                                        // empty slot
    }
    // Weekly: alternating months, shifted by an even closing month.
    Write(2, Bars(2, 10, "2026/12/15"));
    // An odd closing month leaves the alternation unshifted, so the expected mark follows from the
    // calendar month alone.
    stock_.funda.closingMonth = 3;
    auto g = Graph();
    ASSERT_EQ(g->LoadFromChartDb(2, &stock_), 1);
    ASSERT_EQ(g->SetPosition(2, &stock_, 0, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(g->periodMark[g->barCount - 1], 1);  // December: 12 % 2 + 1
    // Daily: the mark flips at each new week.
    Write(1, Bars(1, 12, "2026/12/15"));  // Tue 12/01 .. Tue 12/15
    g = Graph();
    ASSERT_EQ(g->LoadFromChartDb(1, &stock_), 1);
    ASSERT_EQ(g->SetPosition(1, &stock_, 0, 0, 0, nullptr, nullptr), 1);
    const int first = g->barCount - 12;
    // Twelve weekdays counted back from Tuesday 12/15 end at Monday 11/30. The bars therefore
    // cover three weeks, of five, five and two days, and the expected marks change after the fifth
    // and the tenth bar.
    EXPECT_EQ(g->barDate[first], "2026/11/30");
    const int expected[] = {2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 2, 2};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(g->periodMark[first + i], expected[i]) << i;
    EXPECT_EQ(g->periodMark[first - 1], 0);
}

TEST_F(GraphLoadTest, DateToIndex) {
    Write(1, Bars(1, 60, "2026/12/15"));
    auto g = Graph();
    ASSERT_EQ(g->LoadFromChartDb(1, &stock_), 1);
    const int last = g->barCount - 1;
    // The kind must match the loaded chart: kind 2 on a daily chart gives slot 0, as do a null,
    // empty or "-" text. "*" means the newest bar. Dates outside the loaded range are clamped to
    // the first or last slot.
    struct Case {
        int kind;
        const char* text;
        int slot;
    } const cases[] = {
        {1, nullptr, 0},
        {1, "", 0},
        {1, "-", 0},
        {2, "2026/12/01", 0},
        {1, "*", last},
        {1, "2026/12/15", last},
        {1, "2026/12/14", last - 1},
        {1, "2026/12/13", last - 1},  // a Sunday: the next bar
        {1, "2000/01/01", 0},
        {1, "2030/01/01", last},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g->DateToIndex(c.kind, c.text), c.slot) << (c.text ? c.text : "null");

    Write(2, Bars(2, 10, "2026/12/15"));  // Mondays up to 12/14
    g = Graph();
    ASSERT_EQ(g->LoadFromChartDb(2, &stock_), 1);
    EXPECT_EQ(g->DateToIndex(2, "2026/12/07"), last - 1);  // equal
    // Weekly lookups go back to the bar whose week holds the date: Wednesday 12/09 gives Monday
    // 12/07. The daily lookup above goes forward instead, from Sunday 12/13 to 12/14.
    EXPECT_EQ(g->DateToIndex(2, "2026/12/09"), last - 1);  // inside the week before the next
    Write(3, Bars(3, 10, "2026/12/01"));
    g = Graph();
    ASSERT_EQ(g->LoadFromChartDb(3, &stock_), 1);
    // The monthly bar is dated the first, yet 11/20 finds November's bar, because the day is left
    // out of the comparison.
    EXPECT_EQ(g->DateToIndex(3, "2026/11/20"), last - 1);  // by year and month
}

TEST_F(GraphLoadTest, MonthlyReportRatiosStayInsideTheTablesAtAnyTerm) {
    auto bars = Bars(3, 60, "2026/12/01");
    // Closes that rise by 10 a month keep each ratio above 1000, so a written entry cannot be
    // mistaken for the 0 the tables are cleared to.
    for (size_t i = 0; i < bars.size(); ++i) {
        bars[i].close = bars[i].divide = 1000 + static_cast<int>(i) * 10;
        bars[i].divrate = 100;
    }
    Write(3, bars);
    for (int term : {20, 60}) {
        // Months 1 and 12 are the two ends of the year, where counting months on has to wrap:
        // three after December is March.
        for (int month : {1, 12}) {
            SCOPED_TRACE(std::to_string(term) + " " + std::to_string(month));
            settings_->Set(ChartKey::kTermMonthly, term);
            stock_.MutableReport().latestReportMonth = month;
            for (auto& table : stock_.MutableReport().reportMonthly)
                std::fill(std::begin(table), std::end(table), 0);
            auto g = Graph();
            ASSERT_EQ(g->LoadFromChartDb(3, &stock_), 1);
            ASSERT_EQ(g->SetPosition(3, &stock_, 0, 0, 0, nullptr, nullptr), 1);
            // No report values: the months run three on, the newest from twelve bars back.
            const int n = g->barCount;
            // Thousandths, rounded to nearest by adding half the divisor. Closes of 1470 and 1350
            // give (1,470,000 + 675) / 1350 = 1089. The product is widened to 64 bits before it
            // can overflow an int.
            const auto ratio = [&](int current, int older) {
                return static_cast<int>(
                    (int64_t{g->barClose[current]} * 1000 + g->barClose[older] / 2) /
                    g->barClose[older]);
            };
            // h0 belongs to slot n - 13 and h1 to slot n - 2, eleven months later. For report
            // month 12 they are 3 and 2, for month 1 they are 4 and 3. The - 1 and + 1 keep the
            // result within 1 to 12.
            const int h0 = (month + 3 - 1) % 12 + 1;
            const int h1 = (month + 2 - 1) % 12 + 1;
            if (term == 20) {
                // Twelve bars before slot n - 13 lie outside the term: that month stays.
                EXPECT_EQ(stock_.Report().reportMonthly[5][h0 - 1], 0);
                EXPECT_EQ(stock_.Report().reportMonthly[5][h1 - 1], ratio(n - 2, n - 14));
                // Table 6 compares over 24 bars where table 5 uses 12. With 20 slots even slot 18
                // would need slot -6, so the whole table keeps its zeros.
                for (int v : stock_.Report().reportMonthly[6]) EXPECT_EQ(v, 0);
            } else {
                EXPECT_EQ(stock_.Report().reportMonthly[5][h0 - 1], ratio(n - 13, n - 25));
                EXPECT_EQ(stock_.Report().reportMonthly[6][h0 - 1], ratio(n - 13, n - 37));
                EXPECT_EQ(stock_.Report().reportMonthly[6][h1 - 1], ratio(n - 2, n - 26));
            }
            for (int table = 0; table < 5; ++table)
                for (int v : stock_.Report().reportMonthly[table]) EXPECT_EQ(v, 0);
        }
    }
    // Not monthly, or no report month: nothing written.
    stock_.MutableReport().latestReportMonth = 0;
    // The term is still 60 from the last pass of the loop, so the zeros expected below come from
    // the missing report month and not from too few bars.
    for (auto& table : stock_.MutableReport().reportMonthly)
        std::fill(std::begin(table), std::end(table), 0);
    auto g = Graph();
    ASSERT_EQ(g->LoadFromChartDb(3, &stock_), 1);
    ASSERT_EQ(g->SetPosition(3, &stock_, 0, 0, 0, nullptr, nullptr), 1);
    for (int v : stock_.Report().reportMonthly[5]) EXPECT_EQ(v, 0);
}

TEST_F(GraphLoadTest, EventFileSkipsAMalformedLineBetweenGoodOnes) {
    Write(1, Bars(1, 20, "2026/12/15"));
    // Four lines give two events. The second has no fields, the third has a 4 in its second field
    // and is dropped too, and the last keeps its text only up to the space.
    ASSERT_TRUE(testenv::WriteEventFileIn(
        TheDataFolder().Path(), "7203",
        {"2026/12/01,1,決算", "not an event", "2026/12/08,4,x", "2026/12/10,3,配当落ち 余分"}));
    auto g = Graph();
    ASSERT_EQ(g->LoadFromChartDb(1, &stock_), 1);
    // Loading the bars has read the event file too, as LoadEventFile has not been called yet.
    ASSERT_TRUE(g->events);
    ASSERT_EQ(g->events->size(), 2u);
    EXPECT_EQ((*g->events)[0].Text(), "決算");
    EXPECT_EQ((*g->events)[1].Text(), "配当落ち");

    ASSERT_TRUE(
        testenv::WriteEventFileIn(TheDataFolder().Path(), "7203", {"2026/12/01,1,x"}, false));
    // A file with a wrong header still counts as read: the result is 1 with an empty list. A
    // missing file gives 0 and leaves events null, so callers must test the pointer before using
    // the list.
    ASSERT_EQ(g->LoadEventFile(), 1);
    EXPECT_TRUE(g->events->empty());  // a wrong header: no events
    std::filesystem::remove(TheDataFolder().FilePath("event/e7203.csv"));
    EXPECT_EQ(g->LoadEventFile(), 0);
    EXPECT_FALSE(g->events);
}

TEST_F(GraphLoadTest, TheCursorFollowsTheMouseOverTheBarsOnly) {
    Write(1, Bars(1, 30, "2026/12/15"));
    auto g = Graph();
    ASSERT_EQ(g->LoadFromChartDb(1, &stock_), 1);
    ASSERT_EQ(g->SetPosition(1, &stock_, 0, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(g->TrackCursor(nullptr, 100, 100, false), 0);  // never drawn: no geometry
    // Drawing sets the header height, plot origin and bar pitch that the mouse positions below are
    // computed from, so it has to come first.
    g->DrawChart(dc_, 0, 0, 960, 600, false, false);
    const int last = g->barCount - 1;
    const int inBars = g->headerHeight + 50;
    // One pixel inside the slot's column, clear of its left edge. The 30 bars fill the newest
    // slots, so slot 45 holds a bar and slot 5 is empty.
    const int slot45 = g->plotX + 45 * g->barPitch + 1;
    struct Case {
        const char* name;
        int x, y, slot;
    } const cases[] = {
        {"over slot 45", slot45, inBars, 45},
        {"over the header", slot45, g->headerHeight, last},
        {"below the bars", slot45, g->plotH + 1, last},
        {"over an empty slot", g->plotX + 5 * g->barPitch + 1, inBars, last},
        {"left of the bars", g->plotX, inBars, last},
        {"right of the bars", g->plotX + 200 * g->barPitch, inBars, last},
    };
    for (const Case& c : cases) EXPECT_EQ(g->CursorSlotAt(c.x, c.y), c.slot) << c.name;

    // Returns 1 only when the cursor moves to another slot. The load left it on the newest bar, so
    // slot 45 is a change and the same position again is not.
    EXPECT_EQ(g->TrackCursor(&dc_, slot45, inBars, false), 1);
    EXPECT_EQ(g->cursorIndex, 45);
    EXPECT_EQ(g->TrackCursor(&dc_, slot45, inBars, false), 0);  // unchanged
    // Cleared so that the calls checked below come only from the move back to the newest bar.
    canvas_.Clear();
    EXPECT_EQ(g->TrackCursor(&dc_, 0, 0, false), 1);
    EXPECT_EQ(g->cursorIndex, last);
    // The header is cleared and drawn again with the newest bar's date.
    ASSERT_FALSE(canvas_.calls.empty());
    // rfind from position 0 can match only at the start, so this is a prefix test that leaves the
    // height and colour open.
    EXPECT_EQ(canvas_.calls.front().rfind("FillRect 0,0,960,", 0), 0u) << canvas_.calls.front();
    bool dated = false;
    for (const std::string& call : canvas_.Of("DrawText"))
        dated = dated || call.find("[日足]2026/12/15") != std::string::npos;
    EXPECT_TRUE(dated);
}

}  // namespace
