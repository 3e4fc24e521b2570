#include <gtest/gtest.h>

#include <thread>

#include "platform/Clock.h"
#include "platform/StockCode.h"

TEST(StockCode, OnlyFourDigitsOrCapitalsEnterAPath) {
    struct Case {
        const char* code;
        bool ok;
    } cases[] = {{"7203", true}, {"9Y9Y", true},   {"12A0", true},  {"0000", true},
                 {"720", false}, {"72030", false}, {"../x", false}, {"72a3", false},
                 {"", false},    {"72/3", false},  {"7 03", false}};
    for (const auto& c : cases) EXPECT_EQ(plat::IsCodeSafeForPath(c.code), c.ok) << c.code;
}

TEST(Clock, WeekdaysIncludingBefore1970) {
    EXPECT_EQ(plat::Weekday(2026, 12, 17), 4);  // Thursday
    EXPECT_EQ(plat::Weekday(1970, 1, 1), 4);
    EXPECT_EQ(plat::Weekday(1964, 10, 10), 6);  // Saturday
    EXPECT_EQ(plat::Weekday(2000, 2, 29), 2);
    EXPECT_EQ(plat::Weekday(1900, 3, 1), 4);
}

TEST(Clock, AddDaysRollsOverMonthsYearsAndLeapDays) {
    struct Case {
        int y, m, d, days, ey, em, ed;
    } const cases[] = {
        {2024, 2, 28, 1, 2024, 2, 29},  {1900, 2, 28, 1, 1900, 3, 1},
        {2000, 3, 1, -1, 2000, 2, 29},  {2026, 12, 31, 1, 2027, 1, 1},
        {2027, 1, 2, -6, 2026, 12, 27}, {2026, 4, 30, 0, 2026, 4, 30},
        {2026, 1, 31, 31, 2026, 3, 3},
    };
    for (const Case& c : cases) {
        int y = c.y, m = c.m, d = c.d;
        plat::AddDays(y, m, d, c.days);
        EXPECT_EQ(y * 10000 + m * 100 + d, c.ey * 10000 + c.em * 100 + c.ed)
            << c.y << "/" << c.m << "/" << c.d << " " << c.days;
    }
}

TEST(Clock, FixedClockReplacesTheSystemClock) {
    plat::FixedClock fixed(plat::MakeLocalTime(2026, 12, 19, 10, 15));
    plat::SetClockForTest(&fixed);
    EXPECT_EQ(plat::Clock().Now().Ymd(), 20261219);
    EXPECT_EQ(plat::Clock().Now().weekday, 6);
    plat::SetClockForTest(nullptr);
    EXPECT_GT(plat::Clock().Now().year, 2000);
}

// A snapshot holds the moment it was made for its own thread, while the clock moves on; an
// inner scope keeps the outer moment, and the clock answers again when the last one ends. Another thread (run under the
// ThreadSanitizer build with the rest of the core tests) reads the clock itself all along.
TEST(Clock, SnapshotHoldsItsMomentOnItsOwnThread) {
    plat::FixedClock clock(plat::MakeLocalTime(2026, 12, 18, 9, 0));
    plat::SetClockForTest(&clock);
    {
        plat::ScopedClockSnapshot outer;
        clock.Set(plat::MakeLocalTime(2026, 12, 18, 15, 0));
        EXPECT_EQ(plat::Clock().Now().hour, 9);
        int otherThreadHour = -1;
        std::thread([&otherThreadHour] { otherThreadHour = plat::Clock().Now().hour; }).join();
        EXPECT_EQ(otherThreadHour, 15);
        {
            // An inner scope takes the moment in force: the outer one's.
            plat::ScopedClockSnapshot inner;
            clock.Set(plat::MakeLocalTime(2026, 12, 19, 10, 0));
            EXPECT_EQ(plat::Clock().Now().hour, 9);
        }
        EXPECT_EQ(plat::Clock().Now().hour, 9);
    }
    EXPECT_EQ(plat::Clock().Now().Ymd(), 20261219);
    plat::SetClockForTest(nullptr);
}
