/*
 * Checks how a dated event finds its bar on a chart and how events are read from a file. SetDate
 * turns a date text into day, week and month keys, and MatchBar compares the key of the chart's
 * period with the date of a bar, with the rank deciding on coarser charts. ReadKabuEventFile
 * builds such records from CP932 lines and reports the ones it skipped.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/universe/KabuEvent.h"
#include "platform/Cp932.h"
#include "support/TestEnv.h"

TEST(KabuEvent, DatesGiveDayWeekAndMonthKeys) {
    struct Case {
        const char* text;
        const char* day;
        const char* week;
        const char* month;
    } cases[] = {
        {"2024/1/5", "2024/01/05", "2024/01/01", "2024/01"},  // Friday, one-digit parts
        {"2024/01/5", "2024/01/05", "2024/01/01", "2024/01"},
        {"2024/1/05", "2024/01/05", "2024/01/01", "2024/01"},
        {"2024/01/05", "2024/01/05", "2024/01/01", "2024/01"},
        {"2024/08/31", "2024/09/02", "2024/09/02", "2024/08"},  // Saturday into next month
        {"2023/12/31", "2024/01/01", "2024/01/01", "2023/12"},  // Sunday into next year
        {"2024/05/01", "2024/05/01", "2024/04/29", "2024/05"},  // Wednesday back a month
        {"2025/01/01", "2025/01/01", "2024/12/30", "2025/01"},  // back into last year
        {"2024/02/29", "2024/02/29", "2024/02/26", "2024/02"},  // leap day, Thursday
        {"2100/02/27", "2100/03/01", "2100/03/01", "2100/02"},  // 2100 is no leap year
        {"1964/10/10", "1964/10/12", "1964/10/12", "1964/10"},  // Saturday before 1970
        {"1949/05/18", "1949/05/18", "1949/05/16", "1949/05"},  // Wednesday before 1970
        {"1900/01/01", "1900/01/01", "1900/01/01", "1900/01"},  // a Monday
        {"2024/04/31", "2024/04/31", "2024/04/31", "2024/04"},  // no such day: no real bar
    };
    // A weekend date moves to the next Monday for the day key, and the week key is the Monday of
    // that day's week; the month key keeps the original month. Saturday 2024/08/31 thus gives
    // 2024/09/02 twice, but 2024/08. A day that does not exist, such as 2024/04/31, keeps its text
    // as day and week key.
    for (const auto& c : cases) {
        CKabuEvent e;
        ASSERT_EQ(e.SetDate(c.text), 1) << c.text;
        EXPECT_EQ(e.DayKey(), c.day) << c.text;
        EXPECT_EQ(e.WeekKey(), c.week) << c.text;
        EXPECT_EQ(e.MonthKey(), c.month) << c.text;
    }
}

TEST(KabuEvent, BadDatesAreRefusedAndLeaveTheRecord) {
    // Years run from 1900 to 2100, and month and day take one or two digits. A valid date is set
    // first, so a refused text that changed any part would show in DayKey.
    for (const char* text : {"2024-01-05", "24/01/05", "2024/13/01", "2101/01/01", "1899/12/31",
                             "2024/00/10", "2024/01/00", "2024/01/32", "2024/1/", "2024/01/05x",
                             "2024/ 1/05", "2024/123/4", "", "20240105"}) {
        CKabuEvent e;
        ASSERT_EQ(e.SetDate("2024/03/01"), 1);
        EXPECT_EQ(e.SetDate(text), 0) << text;
        EXPECT_EQ(e.DayKey(), "2024/03/01") << text;
    }
}

TEST(KabuEvent, RankAndTextLimits) {
    CKabuEvent e;
    EXPECT_EQ(e.SetRank(3), 1);
    EXPECT_EQ(e.SetRank(4), 0);
    EXPECT_EQ(e.SetRank(-1), 0);
    EXPECT_EQ(e.Rank(), 3);

    // 40 bytes keep their first 30; 31 bytes stay whole; a cut never splits a character.
    e.SetText(std::string(40, 'a'));
    EXPECT_EQ(e.Text(), std::string(30, 'a'));
    e.SetText(std::string(31, 'b'));
    EXPECT_EQ(e.Text(), std::string(31, 'b'));
    // The text has 35 bytes. The letter and 14 characters make 1 + 28 = 29; a fifteenth would
    // reach 31, past the 30 bytes that a cut may keep.
    e.SetText("a" + std::string("日経平均株価指数が大きく下落した日"));  // 1 + 17 x 2 bytes
    EXPECT_EQ(plat::Cp932Length(e.Text()), 29u);
}

TEST(KabuEvent, MatchBarByPeriodAndRank) {
    CKabuEvent e;
    // A Saturday, so the daily and weekly bars are those of 2024/09/02, while the monthly bar is
    // still the one of August.
    ASSERT_EQ(e.SetDate("2024/08/31"), 1);
    e.SetRank(0);
    EXPECT_EQ(e.MatchBar("2024/09/02", 1, 0), 1);
    EXPECT_EQ(e.MatchBar("2024/08/30", 1, 0), 0);
    EXPECT_EQ(e.MatchBar("2024/09/02", 2, 0), 1);
    EXPECT_EQ(e.MatchBar("2024/08/01", 3, 2), 1);
    EXPECT_EQ(e.MatchBar("2024/08/01", 3, 3), 0);  // rank 0 off dense monthly charts
    EXPECT_EQ(e.MatchBar("2024/01/01", 4, 0), 0);  // and off yearly bars
    EXPECT_EQ(e.MatchBar("2024/09/02", 5, 0), 0);
    e.SetRank(1);
    EXPECT_EQ(e.MatchBar("2024/08/01", 3, 3), 1);
    EXPECT_EQ(e.MatchBar("2024/01/01", 4, 9), 1);
    EXPECT_EQ(e.MatchBar("2023/01/01", 4, 9), 0);
}

class KabuEventFileTest : public testenv::TempHomeTest {
protected:
    std::string Write(const std::string& utf8) {
        std::string path = home_.Path("EVENT.CSV");
        testenv::WriteFileBytes(path, plat::Utf8ToCp932(utf8));
        return path;
    }
};

TEST_F(KabuEventFileTest, ReadsLinesAndSkipsTheBadOnes) {
    std::string path = Write(
        "日付,ランク,出来事\r\n"
        "2024/08/05, 3, 日経平均急落 以下は読まない\r\n"
        "2024/13/01,1,月が不正\r\n"    // refused date
        "2024/03/19,4,ランク不正\r\n"  // refused rank
        "garbage line\r\n"             // not three fields
        "\r\n"
        "1964/10/10,1,東京五輪\n");
    KabuEventFile f = ReadKabuEventFile(path);
    ASSERT_TRUE(f.opened);
    ASSERT_TRUE(f.headerOk);
    ASSERT_EQ(f.events.size(), 2u);
    EXPECT_EQ(f.events[0].Text(), "日経平均急落");
    EXPECT_EQ(f.events[0].Rank(), 3);
    EXPECT_EQ(f.events[1].DayKey(), "1964/10/12");
    EXPECT_EQ(f.skipped, (std::vector<size_t>{3, 4, 5}));
}

TEST_F(KabuEventFileTest, HeaderIsRequired) {
    KabuEventFile f = ReadKabuEventFile(Write("date,rank,text\r\n2024/08/05,3,x\r\n"));
    EXPECT_TRUE(f.opened);
    EXPECT_FALSE(f.headerOk);
    EXPECT_TRUE(f.events.empty());

    // An empty file has no wrong header, so it counts as good and differs from a missing one in
    // opened alone.
    f = ReadKabuEventFile(Write(""));
    EXPECT_TRUE(f.opened);
    EXPECT_TRUE(f.headerOk);

    f = ReadKabuEventFile(home_.Path("missing.csv"));
    EXPECT_FALSE(f.opened);
}
