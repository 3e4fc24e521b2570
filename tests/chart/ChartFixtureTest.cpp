// The generated chart files the chart tests, the screenshots and the sample profile stand on:
// the dates of each period, the split columns and the days without trades, read back through
// the chart store.
#include <gtest/gtest.h>

#include <string>

#include "data/DataFolder.h"
#include "data/store/ChartDB.h"
#include "platform/Clock.h"
#include "support/ChartFixture.h"
#include "support/TestEnv.h"

namespace {

class ChartFixtureTest : public testenv::TempHomeTest {};

TEST_F(ChartFixtureTest, FilesReadBackWithTheirPeriodsDatesAndSplitColumns) {
    struct Case {
        int period;
        const char* end;
        const char* newest;
    } const cases[] = {
        {1, "2026/12/13", "2026/12/11"},  // a Sunday moves back to Friday
        {2, "2026/12/17", "2026/12/14"},  // the week's Monday
        {3, "2026/12/17", "2026/12/01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        testenv::ChartSeriesShape shape;
        shape.period = c.period;
        shape.count = 40;
        shape.end = c.end;
        shape.splitBack = 10;
        shape.zeroVolumeEvery = 6;
        ASSERT_TRUE(testenv::WriteChartFileIn(TheDataFolder().Path(), c.period, "7203",
                                              testenv::GenerateChartBars(shape)));
        std::string path;
        ASSERT_TRUE(GetChartDbPath(c.period, "7203", path));
        CChartDB db;
        ASSERT_TRUE(db.Open(path));
        char dates[kChartMaxReadBars][kChartDateSize];
        int opens[kChartMaxReadBars], closes[kChartMaxReadBars], divides[kChartMaxReadBars],
            rates[kChartMaxReadBars];
        int64_t volumes[kChartMaxReadBars];
        const int n = db.ReadBars(dates, opens, nullptr, nullptr, closes, volumes, divides, rates,
                                  kChartMaxReadBars, nullptr, false);
        ASSERT_EQ(n, 40);
        EXPECT_STREQ(dates[n - 1], c.newest);
        for (int i = 0; i < n; ++i) {
            int y = 0, m = 0, d = 0;
            ASSERT_EQ(std::sscanf(dates[i], "%d/%d/%d", &y, &m, &d), 3);
            const int w = plat::Weekday(y, m, d);
            const bool dated = c.period == 1 ? w >= 1 && w <= 5 : c.period == 2 ? w == 1 : d == 1;
            EXPECT_TRUE(dated) << dates[i];
            EXPECT_GT(closes[i], 0);
            // Before the split: the old scale beside its adjusted close.
            EXPECT_EQ(rates[i], i < n - 10 ? 200 : 100) << i;
            EXPECT_EQ(divides[i] * rates[i] / 100, closes[i]) << i;
            if (i > 0 && i % 6 == 0) {
                EXPECT_EQ(volumes[i], 0) << i;
                EXPECT_EQ(opens[i], closes[i]) << i;
            } else {
                EXPECT_GT(volumes[i], 0) << i;
            }
        }
    }
}

}  // namespace
