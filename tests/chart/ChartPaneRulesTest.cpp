// The pane's choices apart from its window: the download rule (the same for the update engine's
// chart workers and for the pane), the roads of a reload, and the caption of an empty pane.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "chart/core/ChartTexts.h"
#include "data/DataFolder.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/store/ChartDB.h"
#include "support/ChartFixture.h"
#include "support/TestEnv.h"
#include "update/UpdateEngine.h"

namespace {

// Supplies the temporary home whose data folder holds the chart files, so creating and deleting
// them touches no real profile.
class ChartPaneRulesTest : public testenv::TempHomeTest {
protected:
    // A daily chart file of 7203 with `rows` bars; -1 leaves it missing.
    void DailyFile(int rows) {
        // Nothing is deleted here: a file from an earlier call would remain, so the caller must
        // clear the folder first.
        if (rows < 0) return;
        testenv::ChartSeriesShape shape;
        shape.count = rows;
        ASSERT_TRUE(testenv::WriteChartFileIn(TheDataFolder().Path(), 1, "7203",
                                              testenv::GenerateChartBars(shape)));
    }
};

// Sets up the same situation for both callers and expects one answer. Mode 0 never downloads, 1
// downloads when the file is missing or has fewer than 5 rows, 2 downloads even with a full file,
// and an unknown mode counts as no.
TEST_F(ChartPaneRulesTest, DownloadRuleIsTheSameForTheEngineAndThePane) {
    struct Case {
        const char* name;
        int mode, rows;  // rows -1: no file
        bool wanted;
    };
    const Case cases[] = {
        {"never, missing file", 0, -1, false},    {"never, thin file", 0, 4, false},
        {"when thin, missing file", 1, -1, true}, {"when thin, 4 rows", 1, 4, true},
        {"when thin, 5 rows", 1, 5, false},       {"always, full file", 2, 120, true},
        {"unknown mode", 7, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the missing-file row of mode 1 would still find the 4 bars written for the
        // row before it.
        std::filesystem::remove_all(TheDataFolder().FilePath("stock_chart"));
        DailyFile(c.rows);
        CRegData& settings = TheRegData();
        // The engine's rule reads the mode from the settings, while the pane's reads it from its
        // snapshot, so the same mode goes into both.
        ASSERT_TRUE(settings.SetDailyMode(c.mode));
        CStock stock;
        stock.code = "7203";
        ChartViewSnapshot view;
        // The array counts from zero, so entry 0 belongs to period 1, the daily chart.
        view.periodModes[0] = c.mode;
        EXPECT_EQ(IsChartDownloadWanted(1, "7203", settings), c.wanted);
        EXPECT_EQ(view.NeedChartDownload(1, stock), c.wanted);
        // Asking never makes a missing file.
        if (c.rows < 0) {
            EXPECT_FALSE(ChartDbExists(1, "7203"));
        }
    }
    // Periods run from 1 to 4, so 0 and 5 are the nearest values outside. A null code must be
    // answered with false as well.
    EXPECT_FALSE(IsChartDownloadWanted(0, "7203", TheRegData()));
    EXPECT_FALSE(IsChartDownloadWanted(5, "7203", TheRegData()));
    EXPECT_FALSE(IsChartDownloadWanted(1, nullptr, TheRegData()));
}

// Period 4 has neither a mode nor a file of its own here. Twelve monthly bars are enough for mode
// 1, so periods 3 and 4 both answer no, and switching the monthly mode to 2 turns the yearly
// answer to yes.
TEST_F(ChartPaneRulesTest, MonthlyModeServesTheYearlyPeriodOnTheMonthlyFile) {
    CRegData& settings = TheRegData();
    ASSERT_TRUE(settings.SetMonthlyMode(1));
    testenv::ChartSeriesShape shape;
    shape.period = 3;
    shape.count = 12;
    ASSERT_TRUE(testenv::WriteChartFileIn(TheDataFolder().Path(), 3, "7203",
                                          testenv::GenerateChartBars(shape)));
    EXPECT_FALSE(IsChartDownloadWanted(3, "7203", settings));
    EXPECT_FALSE(IsChartDownloadWanted(4, "7203", settings));
    ASSERT_TRUE(settings.SetMonthlyMode(2));
    EXPECT_TRUE(IsChartDownloadWanted(4, "7203", settings));
}

// Code and market decide together. Among the indexes of market 0, 1001 and 1003 reload from the
// chart store but 1002 does not; market 15 does and 16 does not.
TEST(ChartPaneRules, ReloadRoads) {
    struct Case {
        const char* code;
        int market;
        bool chartDb;
    } const cases[] = {
        {"1300", 1, true},   {"9Y9Y", 1, true},  {"7203", 1, true},  {"1001", 0, true},
        {"1003", 0, true},   {"1002", 0, false}, {"1299", 13, true}, {"1050", 15, true},
        {"1250", 16, false}, {"A000", 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReloadsFromChartDb(c.code, c.market), c.chartDb) << c.code << " " << c.market;
}

TEST(ChartPaneRules, EmptyPaneCaptions) {
    // Today is passed in as a fixed date, so the calendar rows do not depend on the day the test
    // runs.
    const CalendarDate today{2026, 12, 17};
    struct Case {
        const char* name;
        int kind, lineType;
        std::optional<CalendarDate> calendar;
        const char* caption;
    } const cases[] = {
        {"daily, moving averages", 1, 1, std::nullopt, "日足チャート [移動平均線]"},
        {"a stored line type above 6 reads as 1", 2, 9, std::nullopt, "週足チャート [移動平均線]"},
        {"envelope 2", 3, 6, std::nullopt, "月足チャート [エンベロープ2]"},
        {"finance chart: name alone", 0, 1, std::nullopt, "財務チャート"},
        {"calendar in another month", 1, 1, CalendarDate{2023, 7, 14}, "日足チャート[2023/07]"},
        {"calendar in another year, same month", 2, 1, CalendarDate{2025, 12, 1},
         "週足チャート[2025/12]"},
        {"calendar in this month", 1, 0, CalendarDate{2026, 12, 1}, "日足チャート [表示線なし]"},
        {"a hand-edited kind 4", 4, 1, std::nullopt, ""},
        {"a negative line type", 1, -1, std::nullopt, "日足チャート"},
    };
    // A calendar date replaces the overlay name with its year and month only when that month is
    // not today's. Both parts are compared: 2025/12 is shown although the month matches, while
    // 2026/12/01 counts as the current month and the overlay name stays.
    for (const Case& c : cases)
        EXPECT_EQ(EmptyPaneCaption(c.kind, c.lineType, c.calendar, today), c.caption) << c.name;
}

}  // namespace
