/*
 * Pins the exact results of the helpers that parse, divide, round and format numbers, dates and
 * texts. Many tests walk a table of inputs with worked results and print the input of a row that
 * fails. Where a table can't cover enough, a second way to the same answer serves as reference:
 * sscanf for date fields, 128-bit arithmetic for divisions and ratios, snprintf for digits. Those
 * references are compared on chosen edge values and on random ones, and the generators have fixed
 * seeds, so a failure comes back with the same inputs on the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/common/Helpers.h"

// Hundredths are whole numbers: separators are skipped and missing decimals count as zeros, so
// "1,234.5" becomes 123450. An empty text reads as 0 and isn't an error.
TEST(NumberTexts, ParsersReadPageAndFileNumbers) {
    EXPECT_EQ(ParseHundredths("1,234"), 123400);
    EXPECT_EQ(ParseHundredths("1,234.5"), 123450);
    EXPECT_EQ(ParseHundredths("12.34"), 1234);
    EXPECT_EQ(ParseHundredths("-5.5"), -550);
    EXPECT_EQ(ParseHundredths(""), 0);
    EXPECT_EQ(ParseHundredths("1,234円"), 123400);  // the scan stops at the first other byte
    // Digits past the second decimal are dropped, not rounded: 1.239 gives 123, not 124.
    EXPECT_EQ(ParseHundredthsCut("0.125"), 12);
    EXPECT_EQ(ParseHundredthsCut("1.239"), 123);
    EXPECT_EQ(ParseRounded("1.45"), 2);  // 14.5 -> 15, then 1.5 -> 2
    EXPECT_EQ(ParseRounded("2,000.4"), 2000);
    // Halves go away from zero on the negative side too, so -2.5 becomes -3 and not -2.
    EXPECT_EQ(ParseRounded("-2.5"), -3);
    EXPECT_EQ(ParseIntegerPart64("12,345.67"), 12345);
    EXPECT_EQ(ParseDigits64("abc"), 0u);
    // Digits are collected across whatever stands between them, and the minus is skipped like any
    // other byte rather than read as a sign.
    EXPECT_EQ(ParseDigits64("a1b2-3"), 123u);
}

// Date texts as sscanf's "%d/%d/%d" reads them, the chart file's forms and any other: blanks,
// signs, missing and extra fields, numbers too long for an int, random texts of those bytes.
TEST(NumberTexts, DateFieldsAreReadAsScanfReadsThem) {
    // The fields start at 0 because sscanf leaves a field alone once the scan has failed.
    // ReadDateFields must therefore return 0 for the failed field and those after it: "2026//15"
    // gives 2026, 0, 0, not 15 as the day.
    const auto check = [](const std::string& text) {
        int year = 0, month = 0, day = 0;
        std::sscanf(text.c_str(), "%d/%d/%d", &year, &month, &day);
        const DateFields f = ReadDateFields(text);
        EXPECT_EQ(f.year, year) << '"' << text << '"';
        EXPECT_EQ(f.month, month) << '"' << text << '"';
        EXPECT_EQ(f.day, day) << '"' << text << '"';
    };
    // A blank is accepted in front of a number, since %d skips it, but not in front of a slash.
    // "2026/ 5/7" reads in full, while "2026 /05" stops after the year.
    for (const char* text : {"2026/12/15",
                             "2026/12",
                             "2026",
                             "",
                             "/12/15",
                             "2026//15",
                             "2026/ 5/7",
                             " 2026/5/7",
                             "+2026/-5/+7",
                             "2026/05/07 extra",
                             "2026/1/2/3",
                             "2026-05-07",
                             "2026 /05",
                             "a2026",
                             "999999999/1/1",
                             "1234567890/1/1",
                             "99999999999/1/1",
                             "0000000002026/01/02",
                             "2026/0000000000012/1",
                             "2026/12/-",
                             "-/1/1",
                             "2026/\t12/1"})
        check(text);
    // The length is passed because a plain literal would be cut at the null byte. sscanf sees only
    // "2026" here, so ReadDateFields has to stop at the null as well, although the string goes on
    // with "/12/15".
    check(std::string("2026\0/12/15", 11));
    check(std::string("2026/\0", 6));
    std::mt19937 random(12);
    // The slash stands four times among the 19 bytes, so that it is drawn often enough for random
    // texts to get as far as a second or third field.
    const char bytes[] = "0123456789//// +-a\t";
    for (int i = 0; i < 20000; ++i) {
        std::string text(random() % 16, ' ');
        // The 1 taken off leaves out the literal's closing null, so the random texts hold none.
        for (char& c : text) c = bytes[random() % (sizeof bytes - 1)];
        check(text);
    }
}

// 99,999,999,999 in hundredths is 9,999,999,999,900, far above INT_MAX, so the result is held at
// the limit on the side of its sign.
TEST(NumberTexts, OverlongNumbersSaturateInsteadOfOverflowing) {
    EXPECT_EQ(ParseHundredths("99,999,999,999"), INT_MAX);
    EXPECT_EQ(ParseHundredths("-99,999,999,999"), INT_MIN);
}

TEST(Saturation, ProductsHoldAtTheLimits) {
    struct Case {
        int64_t a, b, product;
    } const cases[] = {
        {3037000499, 3037000499, 9223372030926249001},  // the largest square that fits
        {3037000500, 3037000500, INT64_MAX},
        {INT64_MAX, -1, -INT64_MAX},
        {INT64_MIN, -1, INT64_MAX},
        {INT64_MIN, 1, INT64_MIN},
        {-4611686018427387904, 2, INT64_MIN},  // exactly the limit
        {4611686018427387904, -3, INT64_MIN},
        {INT_MAX, INT64_MAX, INT64_MAX},
        {0, INT64_MIN, 0},
    };
    // Each pair is multiplied in both orders, because a check for overflow that divides by one
    // operand can treat the two differently. INT64_MIN x -1 would be 2^63, one more than
    // INT64_MAX, and is held there.
    for (const Case& c : cases) {
        EXPECT_EQ(SaturatingMul(c.a, c.b), c.product) << c.a << " x " << c.b;
        EXPECT_EQ(SaturatingMul(c.b, c.a), c.product) << c.b << " x " << c.a;
    }
}

// The prefix picks the base as in C source: 0x for hexadecimal, a leading 0 for octal, otherwise
// decimal. So "017" is 15, and "08" is 0 with the scan stopped at the 8, which is no octal digit.
// An x counts as part of the number only when a hexadecimal digit follows it.
TEST(NumberTexts, CIntegerScanReadsEveryBaseAndStopsAtTheFirstOtherByte) {
    struct Case {
        const char* text;
        bool ok;
        int64_t value;
        size_t end;  // where the scan stops
    } const cases[] = {
        {"42,", true, 42, 2},
        {"-17", true, -17, 3},
        {"+0x1F ", true, 31, 5},
        {"0X", true, 0, 1},  // "0" then a stray X
        {"0xg", true, 0, 1},
        {"017", true, 15, 3},
        {"08", true, 0, 1},
        {"-", false, 0, 0},
        {"", false, 0, 0},
        {" 5", false, 0, 0},  // white space is the caller's
        {"-2147483648", true, INT_MIN, 11},
    };
    for (const Case& c : cases) {
        size_t pos = 0;
        int64_t value = 0;
        EXPECT_EQ(ScanCInteger(c.text, pos, value), c.ok) << c.text;
        // After a failed scan neither the value nor the position is checked, so the 0s in those
        // rows carry no promise.
        if (!c.ok) continue;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(pos, c.end) << c.text;
    }
    // Far past the int range the value stays beyond it, whatever the digits.
    size_t pos = 0;
    // The digits are consumed to the end even when the value has long passed the range, so the
    // caller goes on after the whole number and not in its middle.
    int64_t value = 0;
    ASSERT_TRUE(ScanCInteger("99999999999999999999999", pos, value));
    EXPECT_GT(value, INT_MAX);
    EXPECT_EQ(pos, 23u);
    // The first scan has left pos at 23, and the next text has to be read from its start.
    pos = 0;
    ASSERT_TRUE(ScanCInteger("-0xFFFFFFFFFFFFFFFFFFFF", pos, value));
    EXPECT_LT(value, INT_MIN);
}

// With round set, a remainder of at least half the divisor moves the quotient one step away from
// zero: 5 / 3 is 1 with 2 left, and 2 x 2 >= 3, so 2. Without it the quotient is cut: 7 / 2 is 3.
// A divisor of 0 gives 0 instead of a trap.
TEST(RoundingDivision, RoundsHalfAwayFromZero) {
    struct Case {
        int a, b;
        bool round;
        int want;
    } cases[] = {{5, 10, true, 1},
                 {-5, 10, true, -1},
                 {-4, 10, true, 0},
                 {7, 2, false, 3},
                 {7, 2, true, 4},
                 {-7, 2, true, -4},
                 {-4, 3, true, -1},
                 {5, 3, true, 2},
                 {-5, 3, true, -2},
                 {-2, 3, true, -1},
                 {7, 0, true, 0},
                 {7, -2, true, -4},
                 {INT_MIN, -1, true, INT_MAX}};
    for (const auto& c : cases) {
        EXPECT_EQ(DivRoundInt(c.a, c.b, c.round), c.want) << c.a << "/" << c.b;
        // INT_MIN / -1 is 2147483648, which fits in 64 bits but not in an int. The int form holds
        // it at INT_MAX and the 64-bit form gives it in full, so that row has a different expected
        // value here.
        EXPECT_EQ(DivRound64(c.a, c.b, c.round), c.a == INT_MIN ? 2147483648LL : c.want);
    }
    // DivRound keeps the low half of a 64-bit quotient.
    EXPECT_EQ(DivRound((int64_t{1} << 33) + 10, 2, false), 5);
    // The quotient is 1 with 1 left, far below half the divisor, so it stays 1. Adding half the
    // divisor to the dividend before dividing would overflow at this size.
    EXPECT_EQ(DivRound64(INT64_MAX, INT64_MAX - 1, true), 1);
    EXPECT_EQ(DivRound64(INT64_MIN, -1, false), INT64_MAX);
}

// Every pair of the operands at the edges of 32 and 64 bits, and random ones of every size, as
// the exact quotient rounds: truncated, or half away from zero, INT64_MIN / -1 held at INT64_MAX.
TEST(RoundingDivision, QuotientsAtEveryWidthAreTheExactOnesRounded) {
    // The reference works in 128 bits, so neither the negated INT64_MIN nor the doubled remainder
    // can overflow.
    const auto exact = [](int64_t a, int64_t b, bool round) -> int64_t {
        if (b == 0) return 0;
        const __int128 wide = a, by = b;
        __int128 q = wide / by;
        const __int128 r = wide % by;
        // The remainder takes the dividend's sign, so magnitudes are compared and the step's
        // direction comes from both signs. For -5 / 3 the quotient is -1 and the remainder -2; 4
        // >= 3 and the signs differ, so the result is -2.
        if (round && r != 0 && 2 * (r < 0 ? -r : r) >= (by < 0 ? -by : by))
            q += (r < 0) != (by < 0) ? -1 : 1;
        // Only the upper side needs holding: INT64_MIN / -1 is the one quotient that leaves the
        // range, while INT64_MIN / 1 still fits.
        return q > INT64_MAX ? INT64_MAX : static_cast<int64_t>(q);
    };
    const auto check = [&](int64_t a, int64_t b) {
        for (const bool round : {false, true}) {
            const int64_t want = exact(a, b, round);
            // A failed ASSERT leaves only this lambda, so the loops below go on with the next
            // pair.
            ASSERT_EQ(DivRound64(a, b, round), want) << a << " / " << b << " round " << round;
            // DivRound returns the low 32 bits of the quotient, not a held value: 4294967301,
            // which is 2^32 + 5, comes out as 5. Going through uint32_t makes the same cut here.
            ASSERT_EQ(DivRound(a, b, round), static_cast<int>(static_cast<uint32_t>(want)))
                << a << " / " << b << " round " << round;
        }
    };
    // The list steps over each limit of 32 bits by one on both sides, so that a shortcut for
    // narrow operands is met just inside and just outside its range. The 0 makes every dividend
    // meet a zero divisor.
    const int64_t edges[] = {INT64_MIN,
                             INT64_MIN + 1,
                             int64_t{INT32_MIN} - 1,
                             INT32_MIN,
                             int64_t{INT32_MIN} + 1,
                             -1000000007,
                             -10,
                             -7,
                             -5,
                             -3,
                             -2,
                             -1,
                             0,
                             1,
                             2,
                             3,
                             5,
                             7,
                             10,
                             1000000007,
                             int64_t{INT32_MAX} - 1,
                             INT32_MAX,
                             int64_t{INT32_MAX} + 1,
                             int64_t{UINT32_MAX},
                             INT64_MAX - 1,
                             INT64_MAX};
    for (const int64_t a : edges)
        for (const int64_t b : edges) check(a, b);
    std::mt19937_64 random(34);
    for (int i = 0; i < 200000; ++i) {
        // Random widths, so that both sides of 32 bits are met often.
        const int64_t a = static_cast<int64_t>(random()) >> (random() % 64);
        // A shift by 63 leaves only 0 or -1, so zero divisors turn up among the random pairs as
        // well.
        const int64_t b = static_cast<int64_t>(random()) >> (random() % 64);
        check(a, b);
    }
}

// The ratio is in ten-thousandths: 123 x 10000 / 4567 is 269 with 1477 left, less than half of
// 4567, so 269. A divisor of 0 gives 0.
TEST(Ratios, PermyriadRoundsAndClamps) {
    EXPECT_EQ(RatioPermyriad(123, 4567), 269);
    EXPECT_EQ(RatioPermyriad(-123, 4567), -269);
    EXPECT_EQ(RatioPermyriad(1, 0), 0);
    // Nothing left over: a divisor of 1 adds nothing.
    EXPECT_EQ(RatioPermyriad(5, 1), 50000);
    EXPECT_EQ(RatioPermyriad(-5, 1), -50000);
    EXPECT_EQ(RatioPermyriad(0, 1), 0);
    // The 64-bit form has its own limit, far inside the int range: 1000 / 1 would be 10000000 and
    // is held at 999999. The division leaves no remainder, so no rounding step follows.
    EXPECT_EQ(RatioPermyriad64(1000, 1), 999999);
    EXPECT_EQ(RatioPermyriad64(-1000, 1), -999999);
    EXPECT_EQ(RatioPermyriad64(3001, 3), 1000000);  // clamped, then the rounding adds one
    EXPECT_EQ(RatioPermyriad64(-3001, 3), -1000000);
    // 55000000 / 124000 is 443 with 68000 left, which is more than half the divisor, so 444.
    EXPECT_EQ(RatioPermyriad64(int64_t{5500}, 124000), 444);
}

// The int ratio, worked in 64 bits, against the same rule worked in 128 bits: the quotient, the
// remainder's part, rounding half away from zero by the dividend's sign, held at the int range.
TEST(Ratios, PermyriadOfIntsEqualsTheWideRule) {
    // The whole quotient and the remainder are scaled by 10000 apart and then added, which gives
    // the same number as scaling the dividend first.
    const auto wide = [](int a, int b) -> int {
        if (b == 0) return 0;
        const __int128 q = __int128{a} / b, r = __int128{a} % b;
        __int128 result = q * 10000 + r * 10000 / b;
        const __int128 r2 = r * 10000 % b, half = b / 2;
        if (r2 != 0 && (a < 0 ? r2 <= -half : r2 >= half)) result += a < 0 ? -1 : 1;
        // The limit is applied last, after the rounding step, so a result on the limit can't be
        // pushed past it.
        return static_cast<int>(std::clamp<__int128>(result, INT_MIN, INT_MAX));
    };
    // 214748 over 1 gives 2147480000, the last whole number whose ratio still fits in an int;
    // 214749 would already be held at INT_MAX.
    const int edges[] = {0,       1,           -1,          2,       -2,        3,      7,
                         -7,      9999,        10000,       -10000,  65536,     214748, INT_MAX,
                         INT_MIN, INT_MAX - 1, INT_MIN + 1, 1 << 30, -(1 << 30)};
    for (int a : edges)
        for (int b : edges) EXPECT_EQ(RatioPermyriad(a, b), wide(a, b)) << a << " / " << b;
    std::mt19937 random(7);
    for (int i = 0; i < 100000; ++i) {
        // The random shift spreads the operands over all sizes. Unshifted ones would nearly always
        // be huge, and small divisors or 0 would hardly be met.
        const int a = static_cast<int>(random()) >> (random() % 32);
        const int b = static_cast<int>(random()) >> (random() % 32);
        ASSERT_EQ(RatioPermyriad(a, b), wide(a, b)) << a << " / " << b;
    }
}

// The step grows with the price: 2 at 21, 10 at 101, 100 at 1234, 1000 at 10001. A price already
// on a step stays as it is both ways, as 1000 does. Above INT_MAX's lower step, 2140000000, the
// next one would be 2150000000, which no int holds, so rounding up gives INT_MAX.
TEST(Steps, RoundToThe125Series) {
    struct Case {
        int price, down, up;
    } cases[] = {{20, 20, 20},
                 {21, 20, 22},
                 {37, 36, 38},
                 {101, 100, 110},
                 {1234, 1200, 1300},
                 {1000, 1000, 1000},
                 {10001, 10000, 11000},
                 {100000000, 100000000, 100000000},
                 {100000001, 100000000, 110000000},
                 {INT_MAX, 2140000000, INT_MAX}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoundDownToStep(c.price), c.down) << c.price;
        EXPECT_EQ(RoundUpToStep(c.price), c.up) << c.price;
    }
}

// The three marks are 500, 1000 and 2000. Level 5 is the band around the middle mark: 900 and 1099
// are in it, 899 and 1100 are not. A scale of 2 puts 450 on the same level as an unscaled 900, and
// a scale of 0 leaves the value as it is.
TEST(Valuation, LevelsAgainstTheMarks) {
    struct Case {
        int value, sign, scale, level;
    } cases[] = {{0, 0, 0, 0},    {100, -1, 0, 1}, {900, 0, 0, 5},  {1099, 0, 0, 5},
                 {1100, 0, 0, 6}, {1300, 0, 0, 7}, {2000, 0, 0, 8}, {4000, 0, 0, 9},
                 {899, 0, 0, 4},  {700, 0, 0, 3},  {500, 0, 0, 3},  {499, 0, 0, 2},
                 {450, 0, 2, 5},  {-100, -1, 0, 0}};
    for (const auto& c : cases) {
        // No row expects -1, so a call that leaves the level unset fails.
        int level = -1;
        ValuationLevel(c.value, 500, 1000, 2000, c.sign, &level, c.scale);
        EXPECT_EQ(level, c.level) << c.value;
    }
}

TEST(TheoreticalPrice, AssetAndBusinessValues) {
    // Amounts are passed in hundredths of a yen and the equity ratio in tenths of a percent, so
    // 1,000 yen is 100000 and 50 % is 500. Assets per share are then 100000 / 0.5 = 200000, and
    // the asset value is 70 % of the BPS.
    int aps, av, bv, ubv;
    // BPS 1,000 yen, equity 50 %, EPS 100 yen: leverage 120 %, ROA 5 %.
    TheoreticalPriceSingle(100000, 500, 10000, &aps, &av, &bv, &ubv, false);
    EXPECT_EQ(aps, 200000);
    EXPECT_EQ(av, 70000);
    EXPECT_EQ(bv, 90000);
    EXPECT_EQ(ubv, 180000);

    // A loss: assets only.
    TheoreticalPriceSingle(100000, 500, -1, &aps, &av, &bv, &ubv, true);
    EXPECT_EQ(aps, 200000);
    EXPECT_EQ(av, 70000);
    EXPECT_EQ(bv, 0);
    EXPECT_EQ(ubv, 0);

    // No book value: everything 0.
    TheoreticalPriceSingle(0, 500, 10000, &aps, &av, &bv, &ubv, true);
    EXPECT_EQ(aps + av + bv + ubv, 0);

    // A tiny asset value caps the business value, not the upper one.
    TheoreticalPriceSingle(1000, 800, 500, &aps, &av, &bv, &ubv, true);
    EXPECT_EQ(av, 800);
    EXPECT_EQ(bv, 800);
    EXPECT_EQ(ubv, 45000);
    TheoreticalPriceSingle(1000, 800, 500, &aps, &av, &bv, &ubv, false);
    // The last argument switches the cap. With false the business value is 22500, half the upper
    // value as in the first case; with true it is held at the asset value, 800.
    EXPECT_EQ(bv, 22500);
}

// Figures a damaged record can hold: the intermediate products go past int64 and the equity
// ratio past int, and the values come out held at the limits, the same on every build.
TEST(TheoreticalPrice, ExtremeFiguresHeldAtTheLimits) {
    struct Case {
        int bps, equity, eps, aps, av, bv, ubv;
    } cases[] = {
        {INT_MAX, 2000000000, INT_MAX, 1074, 1717986918, INT_MIN, INT_MIN},
        {2000000000, INT_MAX, 1000000000, 931, 1600000000, INT_MIN, INT_MIN},
        {100000, INT_MAX, 10000, 0, 80000, 0, 0},
    };
    // The asset value is 80 % of the BPS in these rows, rounded: 0.8 x 2147483647 is 1717986917.6,
    // so 1717986918.
    for (const auto& c : cases) {
        int aps, av, bv, ubv;
        TheoreticalPriceSingle(c.bps, c.equity, c.eps, &aps, &av, &bv, &ubv, false);
        EXPECT_EQ(aps, c.aps) << c.bps << " " << c.equity;
        EXPECT_EQ(av, c.av) << c.bps << " " << c.equity;
        EXPECT_EQ(bv, c.bv) << c.bps << " " << c.equity;
        EXPECT_EQ(ubv, c.ubv) << c.bps << " " << c.equity;
    }
    int rate = 0, a = 3000, b = 1001;
    // A level below the table takes the lowest rate, 5 in 1000: 3000 becomes 15, and 1001 becomes
    // 5.005, rounded to 5.
    ScaleByLevelRate(INT_MIN, &rate, &a, &b);
    EXPECT_EQ(rate, 5 - 1000);
    EXPECT_EQ(a, 15);
    EXPECT_EQ(b, 5);
}

TEST(TheoreticalPrice, LevelRates) {
    struct Case {
        int level, rate;
    } cases[] = {{0, 5},    {1, 5},    {3, 25},   {4, 50},   {9, 100},   {20, 250},
                 {21, 333}, {33, 500}, {40, 667}, {49, 800}, {50, 1000}, {99, 1000}};
    for (const auto& c : cases) {
        int rate = 0, a = 3000, b = 1001;
        ScaleByLevelRate(c.level, &rate, &a, &b);
        // The rate is handed back as its distance from 1000, so the full rate reads as 0 and level
        // 40, at 667, as -333.
        EXPECT_EQ(rate, c.rate - 1000) << c.level;
        EXPECT_EQ(a, (3000 * c.rate + 500) / 1000) << c.level;
        // Both amounts are scaled in place, and the 500 rounds to the nearest: 1001 x 667 is
        // 667667, which gives 668.
        EXPECT_EQ(b, (1001 * c.rate + 500) / 1000) << c.level;
    }
}

TEST(Texts, UrlEncoding) {
    std::string out = "q=";
    // The text is appended, so "q=" stays in front. A blank becomes a plus, and a character beyond
    // ASCII is written as one %XX for each of its UTF-8 bytes, three for "ア".
    UrlEncodeUtf8(out, "a b-._'()*~ア");
    EXPECT_EQ(out, "q=a+b-._'()*%7E%E3%82%A2");
}

TEST(Texts, FullWidthLetters) {
    std::string out = "old";
    // Unlike the URL encoder this one replaces what the string held: "old" is gone. Only the
    // letters A to Z and a to z change; digits, blanks and kana pass through.
    ToFullWidthLetters(out, "Ab1 トヨタz");
    EXPECT_EQ(out, "Ａｂ1 トヨタｚ");
}

TEST(Texts, CaseInsensitiveSearchOnWholeCharacters) {
    const char* text = "Toyota トヨタ ＴＯＹＯＴＡ";
    EXPECT_EQ(FindTextNoCase(text, "YOT"), text + 2);
    EXPECT_EQ(FindTextNoCase(text, "ヨタ"), text + std::strlen("Toyota ト"));
    // Case is ignored within full-width letters too, but width is not: "ｔｏｙ" passes over the ASCII
    // "Toyota" and finds "ＴＯＹ".
    EXPECT_EQ(FindTextNoCase(text, "ｔｏｙ"), text + std::strlen("Toyota トヨタ "));
    // An empty search text is found at the start, while a null text to search in gives null.
    EXPECT_EQ(FindTextNoCase(text, ""), text);
    EXPECT_EQ(FindTextNoCase(text, "Nissan"), nullptr);
    // The bytes of the middle of a character never match: "ア" is E3 82 A2.
    EXPECT_EQ(FindTextNoCase("ア", "\x82\xA2"), nullptr);
    EXPECT_EQ(FindTextNoCase(nullptr, "a"), nullptr);
}

TEST(Texts, IntegerAndThousandsFormatting) {
    char buf[40];
    // The return value is the number of characters without the closing null, so "-123" gives 4.
    EXPECT_EQ(FormatInt64(buf, 0), 1);
    EXPECT_STREQ(buf, "0");
    EXPECT_EQ(FormatInt64(buf, -123), 4);
    EXPECT_STREQ(buf, "-123");
    EXPECT_EQ(FormatInt64(buf, INT64_MIN), 20);
    EXPECT_STREQ(buf, "-9223372036854775808");

    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"123", "123"},
                 {"1000", "1,000"},
                 {"123456", "123,456"},
                 {"1234567", "1,234,567"},
                 {"9223372036854775807", "9,223,372,036,854,775,807"}};
    for (const auto& c : cases) {
        std::strcpy(buf, c.in);
        // The separators are put in within the same buffer, which needs room for them: 19 digits
        // become 25 characters and a null.
        FormatThousands(buf, std::strlen(buf));
        EXPECT_STREQ(buf, c.out);
    }
    EXPECT_EQ(FixedPointText(-123456, 2), "-1,234.56");
    EXPECT_EQ(FixedPointText(5, 1), "0.5");
    EXPECT_EQ(SignedThousandsText(-1234), "-1,234");
}

// A date reads as printf's "%.4d/%.2d/%.2d" for any numbers, odd ones included.
TEST(Helpers, DateTextReadsAsPrintfDoes) {
    // A precision counts digits only and leaves the sign out, so -12 is "-12" as a month but
    // "-0012" as a year.
    const int values[] = {0,    1,    9,     10, 99,  100,   999,     1000,
                          2024, 9999, 12345, -1, -12, -2024, INT_MAX, INT_MIN};
    for (int y : values) {
        for (int m : values) {
            char expected[64];
            std::snprintf(expected, sizeof expected, "%.4d/%.2d/%.2d", y, m, 7);
            EXPECT_EQ(DateText(y, m, 7), expected);
            // The same odd value now goes through the day, which the first text holds at 7.
            std::snprintf(expected, sizeof expected, "%.4d/%.2d/%.2d", 2024, 12, m);
            EXPECT_EQ(DateText(2024, 12, m), expected);
        }
    }
}

// The plain number texts at their edges: zero, leading zeros of the decimals, separators at
// every third digit, and the limits of the types.
TEST(Helpers, PlainNumberTextsAtTheirEdges) {
    struct Case {
        const char* name;
        std::string text, expected;
    } const cases[] = {
        {"zero", ThousandsText(0), "0"},
        {"three digits", ThousandsText(999), "999"},
        {"four digits", ThousandsText(1000), "1,000"},
        {"largest unsigned", ThousandsText(UINT64_MAX), "18,446,744,073,709,551,615"},
        {"signed zero", SignedThousandsText(0), "0"},
        {"smallest signed", SignedThousandsText(INT64_MIN), "-9,223,372,036,854,775,808"},
        {"largest signed", SignedThousandsText(INT64_MAX), "9,223,372,036,854,775,807"},
        {"no decimals", FixedPointText(-5, 0), "-5"},
        {"zero with decimals", FixedPointText(0, 2), "0.00"},
        {"leading zeros of the decimals", FixedPointText(7, 3), "0.007"},
        {"below one, negative", FixedPointText(-5, 2), "-0.05"},
        {"smallest signed, two decimals", FixedPointText(INT64_MIN, 2),
         "-92,233,720,368,547,758.08"},
        {"eighteen decimals", FixedPointText(INT64_MAX, 18), "9.223372036854775807"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected) << c.name;
}

// The digit writer against printf's digits with the point and separators put in by hand:
// every count of decimals, grouped and not, for the values where digits and groups turn over
// (each power of ten and its neighbours) and for random values of every length.
TEST(Helpers, FixedPointDigitsEqualPrintfsDigits) {
    const auto reference = [](uint64_t m, int decimals, bool grouped) {
        // Padding to decimals + 1 digits leaves at least one digit before the point: 5 with 2
        // decimals is "005", split into "0" and "05".
        char digits[32];
        std::snprintf(digits, sizeof digits, "%0*llu", decimals + 1,
                      static_cast<unsigned long long>(m));
        const std::string all = digits;
        const std::string whole = all.substr(0, all.size() - static_cast<size_t>(decimals));
        std::string text;
        for (size_t i = 0; i < whole.size(); ++i) {
            // A separator goes in where the digits still to come are a multiple of three, and
            // never in front of the first: in 1234 it comes before the 2.
            if (grouped && i > 0 && (whole.size() - i) % 3 == 0) text += ',';
            text += whole[i];
        }
        if (decimals > 0) text += "." + all.substr(whole.size());
        return text;
    };
    std::vector<uint64_t> values = {0, UINT64_MAX, UINT64_MAX - 1};
    // The bound is tested before the multiplication, so p can't wrap around to a small number and
    // keep the loop going. The last power used is 10^18.
    for (uint64_t p = 1; p <= UINT64_MAX / 10; p *= 10)
        values.insert(values.end(), {p - 1, p, p + 1});
    std::mt19937_64 random(1234);
    for (int i = 0; i < 2000; ++i) values.push_back(random() >> (random() % 64));
    int wrong = 0;
    for (uint64_t m : values) {
        for (int decimals = 0; decimals <= 18; ++decimals) {
            for (bool grouped : {false, true}) {
                // The writer fills the buffer backwards from its end and returns where the text
                // starts. The text is the range from there to end, so no closing null is needed.
                char buf[kFixedPointRoom];
                char* const end = buf + sizeof buf;
                const std::string text(WriteFixedPoint(end, m, decimals, grouped), end);
                // Every mismatch is counted but only the first five are printed, since one error
                // in the writer could otherwise fill the log with tens of thousands of lines.
                if (text != reference(m, decimals, grouped) && ++wrong <= 5)
                    ADD_FAILURE() << m << " / " << decimals << " / " << grouped << ": " << text;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}
