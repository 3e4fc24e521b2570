/*
 * Tests the alarm object held by a stock: daily price limits, candle and ratio patterns, target
 * and band notifications, and the shared alarm settings. A typical test fills a CStock with a
 * quote, calls Evaluate or CheckAlarm, and then reads signal bits, numbers or display texts back
 * from its alarm member. Two inputs come from outside the stock: the settings set by
 * SetAlarmSettings and the clock, which the fixture replaces with a fixed one. Both must be in
 * place before the evaluation, because the same quote gives different bits under other settings or
 * at another hour. The last two tests work on the settings store itself, without the fixture.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "data/settings/RegData.h"
#include "data/stock/Alarm.h"
#include "data/stock/Stock.h"
#include "platform/Clock.h"
#include "support/TestEnv.h"

namespace {

// A quote in whole yen; the record keeps tenths.
struct Quote {
    int prev, open, high, low, price;
};

// The previous close is not stored directly but follows as price minus change. For prev 1000 and
// price 990 the record gets price 9900 and change -100, which leads back to 10000 tenths. The
// function only fills the record, so the caller still has to run Evaluate or CheckAlarm before
// reading signals.
void SetQuote(CStock& s, const Quote& q) {
    s.SetPrice(q.price * 10);
    s.SetChange((q.price - q.prev) * 10);
    s.SetOpen(q.open * 10);
    s.SetHigh(q.high * 10);
    s.SetLow(q.low * 10);
}

// An ordinary stock with enough trading and sound enough figures for the candle and ratio
// patterns to apply to it.
void MakeTradedStock(CStock& s, const char* code = "7203") {
    s.code = code;
    s.market = 1;
    // Tests lower these two values to switch patterns off: the stop price table sets both to 0,
    // and the quiet stock in the pattern test keeps the equity ratio but has a turnover of 1.
    s.funda.equityRatio = 500;
    s.funda.turnoverValue = 100;
}

// Gives each test default settings and a fixed clock, so results depend neither on the real time
// nor on the test that ran before.
class AlarmTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings are shared by the whole process, so they are reset both here and in
        // TearDown; values left by one test would change the notifications expected in the next.
        SetAlarmSettings(AlarmSettings());
        plat::SetClockForTest(&clock_);
    }
    void TearDown() override {
        // The installed pointer refers to a member of this fixture, so it must be withdrawn before
        // the fixture object is destroyed.
        plat::SetClockForTest(nullptr);
        SetAlarmSettings(AlarmSettings());
    }
    // Thursday 2026-12-17 at the given time.
    void At(int hour, int minute, int day = 17) {
        clock_.Set(plat::MakeLocalTime(2026, 12, day, hour, minute));
    }
    // Starts at 15:30, after the close, for tests that never call At or set the clock themselves.
    plat::FixedClock clock_{plat::MakeLocalTime(2026, 12, 17, 15, 30)};
};

}  // namespace

// Checks the numbers and their texts together. Widths and stop prices are in tenths of a yen,
// while the texts show whole yen: a previous close of 300 yen gives width 800 and text "80", hence
// stop prices of 380 and 220 yen. A value of 0 is shown as "---".
TEST_F(AlarmTest, LimitWidthAndStopPrices) {
    struct Case {
        const char* code;
        int prev, price;  // whole yen (index: the unit of its quote)
        int width, stopHigh, stopLow;
        const char *widthText, *highText, *lowText;
    } cases[] = {
        {"7203", 0, 0, 0, 0, 0, "---", "---", "---"},        // no quote
        {"1001", 2000, 2100, 0, 0, 0, "---", "---", "---"},  // an index has no limit
        {"7203", 300, 310, 800, 3800, 2200, "80", "380", "220"},
        {"7203", 1000, 990, 3000, 13000, 7000, "300", "1,300", "700"},
        // 2 999 + 500 = 3 499 is off the 5-yen grid above 3 000 yen: raised to 3 500.
        {"7203", 2999, 3000, 5000, 35000, 24990, "500", "3,500", "2,499"},
        {"7203", 60, 60, 300, 900, 300, "30", "90", "30"},
        {"7203", 20, 20, 300, 500, 0, "30", "50", "---"},  // the stop low cannot go below 0
    };
    for (const Case& c : cases) {
        CStock s;
        s.code = c.code;
        // A price of 0 stands for a stock without a quote, so the record is left as constructed.
        // Otherwise open, high and low all equal the price, since only the previous close matters
        // to the limits.
        if (c.price != 0) SetQuote(s, {c.prev, c.price, c.price, c.price, c.price});
        s.alarm.Evaluate();
        const CAlarm& a = s.alarm;
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.prev));
        EXPECT_EQ(a.LimitWidth(), c.width);
        EXPECT_EQ(a.StopHigh(), c.stopHigh);
        EXPECT_EQ(a.StopLow(), c.stopLow);
        EXPECT_EQ(a.GetText(CAlarm::kTextLimitWidth), c.widthText);
        EXPECT_EQ(a.GetText(CAlarm::kTextStopHigh), c.highText);
        EXPECT_EQ(a.GetText(CAlarm::kTextStopLow), c.lowText);
    }
}

// Covers clamping at both ends. INT_MAX minus -1 is one more than an int can hold, yet the stop
// low, 100000000 below it, fits again and is expected exactly. With a change of INT_MIN the
// previous close is 4294967295, so even the stop low lies above INT_MAX and both stops are held
// there. A negative previous close gives no limits at all, hence the zeros.
TEST_F(AlarmTest, PreviousCloseBeyondTheIntRange) {
    // A stored record can hold any price and change; their difference needs 64 bits.
    struct Case {
        int price, change;
        int width, stopHigh, stopLow;
    } cases[] = {
        {INT_MAX, -1, 100000000, INT_MAX, INT_MAX - 100000000 + 1},
        {INT_MAX, INT_MIN, 100000000, INT_MAX, INT_MAX},
        {INT_MIN, 1, 0, 0, 0},
        {INT_MIN, INT_MAX, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CStock s;
        s.code = "7203";
        // The fields are written directly because SetQuote multiplies by 10, which would overflow
        // with these values.
        s.price = c.price;
        s.change = c.change;
        s.alarm.Evaluate();
        SCOPED_TRACE(std::to_string(c.price) + " " + std::to_string(c.change));
        EXPECT_EQ(s.alarm.LimitWidth(), c.width);
        EXPECT_EQ(s.alarm.StopHigh(), c.stopHigh);
        EXPECT_EQ(s.alarm.StopLow(), c.stopLow);
    }
}

// The previous close is 1000 yen in each row, so the stops are 1300 and 700. During the session it
// is enough that the high or low touched the stop; outside it the last price must stand there.
// That is why a high of 1300 with a price of 1250 signals at 10:00 on Thursday but not at 15:00,
// nor on Saturday the 19th at 10:00. At 8:00 the session has not begun, so a touched low does not
// count either.
TEST_F(AlarmTest, StopHighAndLowBySessionClock) {
    struct Case {
        const char* what;
        int hour, day;
        Quote q;
        int bits;
    } cases[] = {
        {"closed at the stop high, after the close",
         15,
         17,
         {1000, 1100, 1300, 1100, 1300},
         AlarmBit::kStopHigh},
        {"touched the stop high, closed lower", 15, 17, {1000, 1100, 1300, 1100, 1250}, 0},
        {"touched the stop high, in the session",
         10,
         17,
         {1000, 1100, 1300, 1100, 1250},
         AlarmBit::kStopHigh},
        {"touched, on a Saturday morning", 10, 19, {1000, 1100, 1300, 1100, 1250}, 0},
        {"closed at the stop low", 16, 17, {1000, 800, 800, 700, 700}, AlarmBit::kStopLow},
        {"touched the stop low in the session",
         9,
         17,
         {1000, 800, 800, 700, 750},
         AlarmBit::kStopLow},
        {"touched the stop low, closed higher", 8, 17, {1000, 800, 800, 700, 750}, 0},
    };
    for (const Case& c : cases) {
        // The clock has to be set before Evaluate, which decides between the touched and the
        // closing rule by the time.
        At(c.hour, 0, c.day);
        CStock s;
        MakeTradedStock(s);
        s.funda.equityRatio = 0;  // leave the candle patterns out of this table
        s.funda.turnoverValue = 0;
        SetQuote(s, c.q);
        s.alarm.Evaluate();
        EXPECT_EQ(s.alarm.Signal() & (AlarmBit::kStopHigh | AlarmBit::kStopLow), c.bits) << c.what;
    }
}

// Each row is built to isolate one rule. A high of 1160 on a previous close of 1000 is +16 %,
// while the day's range there is just 10 yen, or 1 %, so the range pattern stays out. In the last
// row the high and low are 8 % away on either side, so neither single ratio applies, but their 160
// yen span makes 16 %; open and price are both 1000, which leaves a long shadow on each side.
TEST_F(AlarmTest, CandleAndRatioPatterns) {
    struct Case {
        const char* what;
        bool watched;
        Quote q;
        int bits;
    } cases[] = {
        {"long white candle", false, {1000, 1000, 1100, 1000, 1100}, AlarmBit::kLongWhite},
        {"long black candle", false, {1000, 1100, 1100, 1000, 1000}, AlarmBit::kLongBlack},
        {"long lower shadow", false, {1000, 1000, 1000, 900, 1000}, AlarmBit::kLongLowerShadow},
        {"long upper shadow", false, {1000, 1000, 1100, 1000, 1000}, AlarmBit::kLongUpperShadow},
        {"white body with long shadows is no long candle", false, {1000, 1000, 1100, 960, 1060}, 0},
        // Ratios against the previous close: 15 % for other stocks, 10 % on the watch list.
        {"high +16 %", false, {1000, 1150, 1160, 1150, 1155}, AlarmBit::kPatternHighRatio},
        {"high +12 %, other stock", false, {1000, 1115, 1120, 1115, 1118}, 0},
        {"high +12 %, watched", true, {1000, 1115, 1120, 1115, 1118}, AlarmBit::kPatternHighRatio},
        {"low -16 %", false, {1000, 845, 845, 840, 842}, AlarmBit::kPatternLowRatio},
        {"range 16 %",
         false,
         {1000, 1000, 1080, 920, 1000},
         AlarmBit::kPatternRangeRatio | AlarmBit::kLongLowerShadow | AlarmBit::kLongUpperShadow},
    };
    for (const Case& c : cases) {
        At(20, 0);
        CStock s;
        MakeTradedStock(s);
        // Membership must be set before Evaluate because it selects the ratio threshold.
        if (c.watched) s.SetWatchListed(true, 0);
        SetQuote(s, c.q);
        s.alarm.Evaluate();
        // The stop bits belong to the pattern mask too, so they are removed here to leave the
        // candle and ratio bits alone in the comparison.
        EXPECT_EQ(
            s.alarm.Signal() & AlarmBit::kPatternMask & ~(AlarmBit::kStopHigh | AlarmBit::kStopLow),
            c.bits)
            << c.what;
    }
    // Too little trading: no ratio patterns, the candles stay.
    CStock quiet;
    MakeTradedStock(quiet);
    // The high of 1200 is 20 % above the previous close and so is the range, so both ratio
    // patterns would qualify if the turnover were not too small. The stop high of 1300 is not
    // reached, which is why the full mask can be compared below.
    quiet.funda.turnoverValue = 1;
    SetQuote(quiet, {1000, 1000, 1200, 1000, 1200});
    quiet.alarm.Evaluate();
    EXPECT_EQ(quiet.alarm.Signal() & AlarmBit::kPatternMask, AlarmBit::kLongWhite);
}

// Prices are in tenths of a yen, but targets of a stock are in whole yen, and distances are in
// tenths of a percent relative to the target. For 1123 yen and a base of 1000 this is 123 / 1000,
// stored as 123 and shown as "+12.3%". Setting a target refreshes its texts at once; after a price
// change the test calls Evaluate first.
TEST_F(AlarmTest, TargetTextsAndDistances) {
    CStock s;
    s.code = "7203";
    s.SetPrice(11230);  // 1 123 yen
    s.alarm.SetBasePrice(1000);
    EXPECT_EQ(s.alarm.GetText(CAlarm::kTextBasePrice), "1,000");
    EXPECT_EQ(s.alarm.BaseDistance(), 123);
    EXPECT_EQ(s.alarm.GetText(CAlarm::kTextBaseDistance), "+12.3%");
    s.alarm.SetUpperTarget(1250);
    EXPECT_EQ(s.alarm.GetText(CAlarm::kTextUpperDistance), "-10.2%");
    s.alarm.SetLowerTarget(1122);  // 0.09 % away rounds to 0.1 %
    EXPECT_EQ(s.alarm.GetText(CAlarm::kTextLowerDistance), "+0.1%");
    // The price is now 11224.5 yen, so against the target of 1250 the distance is 9974.5 / 1250,
    // or 797.96 %, rounded to 798.0.
    s.SetPrice(112245);
    s.alarm.Evaluate();
    EXPECT_EQ(s.alarm.GetText(CAlarm::kTextUpperDistance), "+798.0%");

    CStock far;
    far.code = "7203";
    far.SetPrice(100040);  // 10 004 yen: 0.04 % above the target
    far.alarm.SetLowerTarget(10000);
    // A distance that rounds to 0 is shown without a sign, and must not be confused with a missing
    // target, which gives "---".
    EXPECT_EQ(far.alarm.LowerDistance(), 0);
    EXPECT_EQ(far.alarm.GetText(CAlarm::kTextLowerDistance), "0.0%");
    far.alarm.SetUpperTarget(0);
    EXPECT_EQ(far.alarm.GetText(CAlarm::kTextUpperTarget), "---");
    EXPECT_EQ(far.alarm.GetText(CAlarm::kTextUpperDistance), "---");

    // Targets of other codes are in hundredths; a target without a price has no distance.
    CStock index;
    index.code = "1001";
    index.alarm.SetUpperTarget(123456);
    EXPECT_EQ(index.alarm.GetText(CAlarm::kTextUpperTarget), "1,234.56");
    EXPECT_EQ(index.alarm.GetText(CAlarm::kTextUpperDistance), "---");
    // An index quote uses the same hundredths as its target, so equal numbers mean a distance of
    // zero, without the factor of 10 used for stocks.
    index.SetPrice(123456);
    index.alarm.Evaluate();
    EXPECT_EQ(index.alarm.GetText(CAlarm::kTextUpperDistance), "0.0%");

    // A target far beyond any price still gives a distance.
    s.alarm.SetUpperTarget(2000000000);
    EXPECT_EQ(s.alarm.GetText(CAlarm::kTextUpperDistance), "-100.0%");
}

// A date with a year, month or day out of range is replaced by the current day of the clock, in
// the text as well as in the numeric parts. The years 1899 and 2100 are both rejected. The valid
// date set first shows that the fallback overwrites an earlier value rather than keeping it.
TEST_F(AlarmTest, BaseDate) {
    clock_.Set(plat::MakeLocalTime(2026, 12, 17, 9, 0));
    CAlarm a;
    a.SetBaseDate(2025, 3, 9);
    EXPECT_EQ(a.GetText(CAlarm::kTextBaseDate), "2025/03/09");
    struct Case {
        int y, m, d;
    } missing[] = {{0, 0, 0},     {1899, 5, 5},  {2100, 5, 5},
                   {2025, 13, 5}, {2025, 5, 32}, {2025, 0, 1}};
    for (const Case& c : missing) {
        a.SetBaseDate(c.y, c.m, c.d);
        EXPECT_EQ(a.GetText(CAlarm::kTextBaseDate), "2026/12/17") << c.y << c.m << c.d;
        EXPECT_EQ(a.BaseYear() * 10000 + a.BaseMonth() * 100 + a.BaseDay(), 20261217);
    }
}

// The texts are compared along with the values they come from, so a copy must be complete without
// another evaluation. The owner is copied as a pointer: the copy refers to the same stock, not to
// a new one.
TEST_F(AlarmTest, ACopyTakesEveryValueTextAndSignalBit) {
    CStock owner;
    CAlarm a(&owner);
    a.SetLowerTarget(900);
    a.SetUpperTarget(1200);
    a.SetBaseDate(2025, 3, 9);
    a.SetSignal(AlarmBit::kStopHigh | AlarmBit::kSeen);
    CAlarm assigned;
    assigned = a;
    // Runs the same checks on a copy-constructed and an assigned object, as the two operations
    // could differ in what they carry over.
    for (const CAlarm& c : {CAlarm(a), assigned}) {
        EXPECT_EQ(c.Owner(), &owner);
        EXPECT_EQ(c.LowerTarget(), 900);
        EXPECT_EQ(c.UpperTarget(), 1200);
        EXPECT_EQ(c.BaseYear() * 10000 + c.BaseMonth() * 100 + c.BaseDay(), 20250309);
        // Walks the enumeration up to kTextCount, so a text added before that end marker is
        // covered without changing the test.
        for (int t = 0; t < CAlarm::kTextCount; ++t) {
            const auto text = static_cast<CAlarm::Text>(t);
            EXPECT_EQ(c.GetText(text), a.GetText(text)) << t;
        }
        EXPECT_EQ(c.Signal(), AlarmBit::kStopHigh | AlarmBit::kSeen);
    }
    // The copy's bits are its own.
    assigned.ClearSignal(AlarmBit::kSeen);
    EXPECT_EQ(a.Signal(), AlarmBit::kStopHigh | AlarmBit::kSeen);
}

// Asset value and theoretical price are raised together, by half each time, until the theoretical
// price exceeds the share price. For 1234 yen, 500 and 700 become 750 and 1050, then 1125 and
// 1575; the expected targets are the rounder 1100 below and 1600 above. For 1000 yen with 500 and
// 550, the theory first becomes 600, and two raises give 1125 and 1350. The lower target is then
// held at the price, 1000, and the upper becomes 1400.
TEST_F(AlarmTest, AutomaticTargets) {
    struct Case {
        int price, asset, theory;  // whole yen
        int lower, upper;
    } cases[] = {
        {1000, 800, 1500, 800, 1500},
        {1000, 1600, 1200, 800, 1200},   // asset above the price: three quarters, two thirds
        {5000, 1000, 1500, 3200, 5500},  // raised by halves until above the price
        {1000, 0, 0, 1000, 1000},        // no fundamentals: the price itself
        {1234, 500, 700, 1100, 1600},    // both raised by halves twice
        {1000, 500, 550, 1000, 1400},    // theory raised to 6/5 of the asset value first
        {0, 500, 700, 0, 700},           // no price
    };
    for (const Case& c : cases) {
        CStock s;
        s.code = "7203";
        if (c.price != 0) s.SetPrice(c.price * 10);
        // The fundamentals are in hundredths of a yen, unlike the price in tenths and the targets
        // in whole yen.
        s.funda.assetValueUser = c.asset * 100;
        s.funda.theoreticalPriceUser = c.theory * 100;
        EXPECT_EQ(s.alarm.AutoLowerTarget(), c.lower) << c.price << " " << c.asset;
        EXPECT_EQ(s.alarm.AutoUpperTarget(), c.upper) << c.price << " " << c.asset;
    }
}

// The notification bits of CheckAlarm on a table of stocks and settings.
TEST_F(AlarmTest, NotificationTable) {
    // One row: how to prepare the stock, how to change the default settings, the expected
    // notification bits and return value, and an optional check of the stock afterwards.
    struct Case {
        const char* what;
        std::function<void(CStock&)> stock;
        std::function<void(AlarmSettings&)> settings;
        int bits, result;
        std::function<void(const CStock&)> after;
    };
    auto watched = [](CStock& s) { s.SetWatchListed(true, 0); };
    auto quote = [](Quote q) { return [q](CStock& s) { SetQuote(s, q); }; };
    // Captures its two arguments by value, because the returned function runs after they have gone
    // out of scope.
    auto both = [](std::function<void(CStock&)> a, std::function<void(CStock&)> b) {
        return [a, b](CStock& s) {
            a(s);
            b(s);
        };
    };
    auto none = [](AlarmSettings&) {};
    const Quote calm{1000, 1000, 1010, 990, 1005};
    const Quote jump{1000, 1150, 1160, 1150, 1155};  // high +16 %, range 1 %
    // The targets are compared with the day's extremes, and equality counts: with a low of 990, a
    // target of 990 is reached and 989 is not, although the price is 1005. A reached target gives
    // a return value of 1 even when it is kept, while ratio, volume and band notifications give 0.
    // The replace setting decides what happens to the target: 0 keeps it, 1 clears it, and the
    // default puts an automatic one in its place.
    const Case cases[] = {
        {"calm stock", quote(calm), none, 0, 0, nullptr},
        {"high ratio, other stock", quote(jump), none, AlarmBit::kHighRatio, 0, nullptr},
        {"high ratio, switched off", quote(jump), [](AlarmSettings& a) { a.ratioEnable2 = 0; }, 0,
         0, nullptr},
        {"high ratio, watched, other switch off", both(watched, quote(jump)),
         [](AlarmSettings& a) { a.ratioEnable2 = 0; }, AlarmBit::kHighRatio, 0, nullptr},
        {"delisted",
         [&](CStock& s) {
             quote(jump)(s);
             s.market = 16;
         },
         none, 0, 0, nullptr},
        {"grade A, other stock", [](CStock& s) { s.funda.signalGrade = 5; }, none,
         AlarmBit::kVolume, 0, nullptr},
        {"grade C, other stock", [](CStock& s) { s.funda.signalGrade = 3; }, none, 0, 0, nullptr},
        {"grade C, watched",
         [&](CStock& s) {
             watched(s);
             s.funda.signalGrade = 3;
         },
         none, AlarmBit::kVolume, 0, nullptr},
        {"grade E, watched, switched on",
         [&](CStock& s) {
             watched(s);
             s.funda.signalGrade = 1;
         },
         [](AlarmSettings& a) { a.signal[4] = 1; }, AlarmBit::kVolume, 0, nullptr},
        {"lower target reached, replaced",
         [&](CStock& s) {
             watched(s);
             quote(calm)(s);
             s.alarm.SetLowerTarget(995);
         },
         [](AlarmSettings& a) { a.lower = 1; }, AlarmBit::kLowerTarget, 1,
         [](const CStock& s) { EXPECT_EQ(s.alarm.LowerTarget(), 1000); }},
        {"lower target reached, cleared",
         [&](CStock& s) {
             watched(s);
             quote(calm)(s);
             s.alarm.SetLowerTarget(990);
         },
         [](AlarmSettings& a) { a.lower = a.replace = 1; }, AlarmBit::kLowerTarget, 1,
         [](const CStock& s) { EXPECT_EQ(s.alarm.LowerTarget(), 0); }},
        {"lower target reached, kept",
         [&](CStock& s) {
             watched(s);
             quote(calm)(s);
             s.alarm.SetLowerTarget(990);
         },
         [](AlarmSettings& a) {
             a.lower = 1;
             a.replace = 0;
         },
         AlarmBit::kLowerTarget, 1, [](const CStock& s) { EXPECT_EQ(s.alarm.LowerTarget(), 990); }},
        {"lower target not reached",
         [&](CStock& s) {
             watched(s);
             quote(calm)(s);
             s.alarm.SetLowerTarget(989);
         },
         [](AlarmSettings& a) { a.lower = 1; }, 0, 0, nullptr},
        {"lower target reached, notification off",
         [&](CStock& s) {
             watched(s);
             quote(calm)(s);
             s.alarm.SetLowerTarget(995);
         },
         none, 0, 0, nullptr},
        {"upper target reached, replaced at or above the price",
         [&](CStock& s) {
             watched(s);
             quote(calm)(s);
             s.alarm.SetUpperTarget(1010);
             s.funda.theoreticalPriceUser = 1500 * 100;
         },
         [](AlarmSettings& a) { a.upper = 1; }, AlarmBit::kUpperTarget, 1,
         [](const CStock& s) { EXPECT_EQ(s.alarm.UpperTarget(), 1500); }},
        {"upper target reached, no fundamentals",
         [&](CStock& s) {
             watched(s);
             quote(calm)(s);
             s.alarm.SetUpperTarget(1000);
         },
         [](AlarmSettings& a) { a.upper = 1; }, AlarmBit::kUpperTarget, 1,
         [](const CStock& s) { EXPECT_GE(s.alarm.UpperTarget() * 10, s.price); }},
        {"targets off the watch list",
         [&](CStock& s) {
             quote(calm)(s);
             s.alarm.SetUpperTarget(1000);
             s.alarm.SetLowerTarget(1000);
             s.alarm.SetBasePrice(500);
         },
         [](AlarmSettings& a) { a.upper = a.lower = a.basisEnable = 1; }, 0, 0,
         [](const CStock& s) { EXPECT_EQ(s.alarm.UpperTarget(), 1000); }},
        {"band left upward",
         [&](CStock& s) {
             watched(s);
             quote(jump)(s);
             s.alarm.SetBasePrice(1000);
         },
         [](AlarmSettings& a) {
             a.basisEnable = 1;
             a.basis = 15;
             // The jump quote also qualifies for the high ratio on the watch list, so that
             // notification is switched off to leave the band bit alone. The band edge is 1000
             // plus 15 %, or 1150, and the price of 1155 lies beyond it.
             a.ratioEnable = 0;
         },
         AlarmBit::kBand, 0, [](const CStock& s) { EXPECT_EQ(s.alarm.BandUpper(), 1150); }},
        {"band left downward",
         [&](CStock& s) {
             watched(s);
             quote(calm)(s);
             s.alarm.SetBasePrice(1100);
         },
         [](AlarmSettings& a) {
             a.basisEnable = 1;
             // The lower edge is 1100 less 10 %, or 990. The day's low equals it while the price
             // is 1005, so touching the edge with the low is enough.
             a.basis = 10;
         },
         AlarmBit::kBand, 0, [](const CStock& s) { EXPECT_EQ(s.alarm.BandLower(), 990); }},
        {"inside the band",
         [&](CStock& s) {
             watched(s);
             quote(calm)(s);
             s.alarm.SetBasePrice(1000);
         },
         [](AlarmSettings& a) {
             a.basisEnable = 1;
             // The band runs from 980 to 1020 yen and holds the whole day's range of 990 to 1010.
             a.basis = 2;
         },
         0, 0, nullptr},
        {"band of 0 %",
         [&](CStock& s) {
             watched(s);
             quote(jump)(s);
             s.alarm.SetBasePrice(1000);
         },
         [](AlarmSettings& a) {
             a.basisEnable = 1;
             // A width of 0 means no band rather than one without room; otherwise this quote would
             // count as having left it.
             a.basis = 0;
             a.ratioEnable = 0;
         },
         0, 0, [](const CStock& s) { EXPECT_EQ(s.alarm.BandUpper(), 0); }},
    };
    for (const Case& c : cases) {
        At(20, 0);
        AlarmSettings set;
        c.settings(set);
        SetAlarmSettings(set);
        CStock s;
        MakeTradedStock(s);
        c.stock(s);
        // Plants a notification bit on the delisted stock. CheckAlarm must leave such a stock
        // alone, so the bit is expected to survive and nothing may be added; on other rows the
        // value is 0 and changes nothing.
        s.alarm.SetSignal(s.alarm.Signal() | (s.market >= 16 ? AlarmBit::kRangeRatio : 0));
        const int result = s.CheckAlarm(0);
        const int expectBits = s.market >= 16 ? AlarmBit::kRangeRatio : c.bits;
        // The mask drops the pattern bits, which share the same signal word and are set by these
        // quotes as well.
        EXPECT_EQ(s.alarm.Signal() & AlarmBit::kNotifyMask, expectBits) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        if (c.after) c.after(s);
    }
}

// The argument of CheckAlarm decides about the seen mark: 0 keeps it while the notification still
// stands, 1 removes it so the alarm counts as new.
TEST_F(AlarmTest, SeenMarkAndRecheck) {
    CStock s;
    MakeTradedStock(s);
    SetQuote(s, {1000, 1150, 1160, 1150, 1155});
    s.CheckAlarm(0);
    EXPECT_TRUE(s.alarm.IsNotified());
    s.alarm.AddSignal(AlarmBit::kSeen);
    s.CheckAlarm(0);
    EXPECT_TRUE(s.alarm.Signal() & AlarmBit::kSeen);
    s.CheckAlarm(1);
    EXPECT_FALSE(s.alarm.Signal() & AlarmBit::kSeen);
    // A quote that no longer qualifies clears the notification at the next check.
    SetQuote(s, {1000, 1000, 1010, 990, 1005});
    s.CheckAlarm(0);
    EXPECT_FALSE(s.alarm.IsNotified());
}

// Ratio, replace and the last grade switch are written to the stored options first and must arrive
// in the loaded settings. Ratio2 and basis are not written, so they show the defaults of 15 and
// 50.
TEST(AlarmSettingsStore, LoadReadsOptionAlarm) {
    // Declared first so that the options are read and written in a temporary home, not in the
    // user's own.
    testenv::TempHome home;
    TheRegData().SetRatio(20);
    TheRegData().SetReplace(1);
    TheRegData().SetSignalE2(1);
    LoadAlarmSettings();
    const AlarmSettings s = GetAlarmSettings();
    EXPECT_EQ(s.ratio, 20);
    EXPECT_EQ(s.replace, 1);
    EXPECT_EQ(s.signal2[4], 1);
    EXPECT_EQ(s.ratio2, 15);
    EXPECT_EQ(s.basis, 50);
    // The argument is the fallback for a missing value; passing 0 and getting 50 proves that the
    // load wrote the default back.
    EXPECT_EQ(TheRegData().GetBasis(0), 50) << "the default is stored on first read";
    // There is no fixture here to restore the shared settings, so the test does it itself.
    SetAlarmSettings(AlarmSettings());
}

TEST(AlarmSettingsStore, ReadersSeeWholeSettingsWhileTheyAreReplaced) {
    // Two settings that differ in every value: a reader must get one or the other whole.
    AlarmSettings a, b;
    a.ratioEnable = a.ratioEnable2 = a.basisEnable = a.lower = a.upper = 0;
    b.ratioEnable = b.ratioEnable2 = b.basisEnable = b.lower = b.upper = 1;
    a.ratio = a.ratio2 = a.basis = a.replace = 1;
    b.ratio = b.ratio2 = b.basis = b.replace = 2;
    for (int i = 0; i < 5; ++i) {
        a.signal[i] = a.signal2[i] = 0;
        b.signal[i] = b.signal2[i] = 1;
    }
    auto whole = [](const AlarmSettings& s, const AlarmSettings& t) {
        for (int i = 0; i < 5; ++i) {
            if (s.signal[i] != t.signal[i] || s.signal2[i] != t.signal2[i]) return false;
        }
        return s.ratioEnable == t.ratioEnable && s.ratio == t.ratio &&
               s.ratioEnable2 == t.ratioEnable2 && s.ratio2 == t.ratio2 &&
               s.basisEnable == t.basisEnable && s.basis == t.basis && s.lower == t.lower &&
               s.upper == t.upper && s.replace == t.replace;
    };
    // One of the two known settings must be in place before the readers start, or they would count
    // the defaults as a mixture.
    SetAlarmSettings(a);
    std::atomic<bool> done{false};
    std::atomic<int> mixed{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        // Each reader takes its own snapshot and compares that, so both comparisons see the same
        // values even if the settings change in between. Failures are counted in an atomic and
        // checked once on the main thread.
        readers.emplace_back([&] {
            while (!done.load()) {
                const AlarmSettings s = GetAlarmSettings();
                if (!whole(s, a) && !whole(s, b)) ++mixed;
            }
        });
    }
    for (int i = 0; i < 20000; ++i) SetAlarmSettings(i % 2 ? a : b);
    done = true;
    // The threads use local variables by reference, so they must have ended before the function
    // returns, and before the final count is read.
    for (auto& t : readers) t.join();
    EXPECT_EQ(mixed.load(), 0);
    SetAlarmSettings(AlarmSettings());
}
