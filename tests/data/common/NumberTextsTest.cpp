/*
 * Checks how a whole number is turned into text under a form, which settles the decimals,
 * separators, rounding or cutting, suffix, sign rule and the text for zero. The first test takes a
 * table of values through the named forms, using a second value for the sign where a row gives
 * one. The others go to the limits of int64, where the magnitude no longer fits the signed type,
 * and tie the default form to the plain helper texts, so that the two ways of writing a number
 * can't drift apart.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "data/common/Helpers.h"
#include "data/common/NumberTexts.h"

// Every text of the stock records, the fundamentals, the notifications and the list rows that
// has a sign rule, a suffix or a zero text, in the form its caller uses: signs, zero, small
// values that round or cut to zero, decimals, thousands separators and the limits.
TEST(NumberForms, EveryFormOfTheRecordTexts) {
    constexpr std::optional<int64_t> kOwn;  // the sign goes by the value itself
    // Rows that look alike differ in one rule of their form. 12345 is "1234.5%" under
    // kTenthsPercent and "1,234.5%" under kGroupedTenthsPercent. When a form is changed, its rows
    // for zero, for a small fall and for a limit are the ones that show what else has moved.
    struct Case {
        // Names the figure and the situation, and is printed when the row fails, as several rows
        // share a form or a value.
        const char* name;
        // The value counts the smallest unit, and the form puts the point: 1234 is "12.34%" with
        // two decimals. Forms that show fewer digits either round or cut. At INT_MIN,
        // kRatioOneDecimal rounds 2147483648 to "-21474836.5%", while kMultipleRate cuts it to
        // "-21474836.4%".
        int64_t value;
        // When set, this number decides the sign and the value gives only its magnitude: -999999
        // with a sign of 1 reads "+9,999.99%". A sign of 0 stands for no change, so 1234 under
        // kProfitRatio is then "12.34" without a plus.
        std::optional<int64_t> signOf;
        // The forms part ways most at zero: kSignedRatio gives "0.00%", kRatioFromZero "+0.00%",
        // kGrowth "-0.0%", kYield "0%" and kGain "---". kDeduction turns the sign around, so a fee
        // of 1234 reads "-1,234" and a refund of -56 reads "+56".
        NumberForm form;
        // The sign is chosen from the number before digits are dropped, so it stays when they come
        // out as zero: -4 under kRatioOneDecimal is "-0.0%", and -50 under kPerShareYen is "-0".
        const char* text;
    } const cases[] = {
        {"chart count, rise", 12, kOwn, NumberForms::kSignedCount, "+12"},
        {"chart count, fall", -3, kOwn, NumberForms::kSignedCount, "-3"},
        {"chart count, none", 0, kOwn, NumberForms::kSignedCount, "0"},
        {"chart count, int limit", INT_MIN, kOwn, NumberForms::kSignedCount, "-2147483648"},
        {"correlation", 15, kOwn, NumberForms::kTenthsPercent, "1.5%"},
        {"correlation below one tenth", -5, kOwn, NumberForms::kTenthsPercent, "-0.5%"},
        {"correlation, no separator", 12345, kOwn, NumberForms::kTenthsPercent, "1234.5%"},
        {"correlation, int limit", INT_MIN, kOwn, NumberForms::kTenthsPercent, "-214748364.8%"},
        {"discount rate", -667, kOwn, NumberForms::kTenthsPercent, "-66.7%"},
        {"range ratio", 1234, kOwn, NumberForms::kRatio, "12.34%"},
        {"range ratio, hundredth below zero", -5, kOwn, NumberForms::kRatio, "-0.05%"},
        {"range ratio, zero", 0, kOwn, NumberForms::kRatio, "0.00%"},
        {"range ratio, separators", 123456789, kOwn, NumberForms::kRatio, "1,234,567.89%"},
        {"range ratio, int limit", INT_MIN, kOwn, NumberForms::kRatio, "-21,474,836.48%"},
        {"turnover ratio", 345, kOwn, NumberForms::kRatio, "3.45%"},
        {"change ratio, rise", 5, kOwn, NumberForms::kSignedRatio, "+0.05%"},
        {"change ratio, fall", -1234, kOwn, NumberForms::kSignedRatio, "-12.34%"},
        {"change ratio, none", 0, kOwn, NumberForms::kSignedRatio, "0.00%"},
        {"change ratio, int limit", INT_MAX, kOwn, NumberForms::kSignedRatio, "+21,474,836.47%"},
        {"profit ratio of a loss", 1234, -1, NumberForms::kSignedRatio, "-12.34%"},
        {"profit ratio of a gain at the clamp", -999999, 1, NumberForms::kSignedRatio,
         "+9,999.99%"},
        {"ROE none", 0, kOwn, NumberForms::kRatioFromZero, "+0.00%"},
        {"ROE loss", -5, kOwn, NumberForms::kRatioFromZero, "-0.05%"},
        {"payout ratio", 123456, kOwn, NumberForms::kRatioFromZero, "+1,234.56%"},
        {"month rate none", 0, kOwn, NumberForms::kMonthRate, "0%"},
        {"month rate rise", 1, kOwn, NumberForms::kMonthRate, "+0.01%"},
        {"month rate fall", -250, kOwn, NumberForms::kMonthRate, "-2.50%"},
        {"yield none", 0, kOwn, NumberForms::kYield, "0%"},
        {"yield", 345, kOwn, NumberForms::kYield, "3.45%"},
        {"candle rate", 5, kOwn, NumberForms::kPlainRatio, "0.05%"},
        {"candle rate, no separator", 123456, kOwn, NumberForms::kPlainRatio, "1234.56%"},
        {"bankruptcy probability", 10000, kOwn, NumberForms::kPlainRatio, "100.00%"},
        {"row profit ratio without profit", 1234, 0, NumberForms::kProfitRatio, "12.34"},
        {"row profit ratio of a loss", 1234, -1, NumberForms::kProfitRatio, "-12.34"},
        {"row profit ratio of a gain", -1234, 1, NumberForms::kProfitRatio, "+12.34"},
        {"rate below half a tenth", 4, kOwn, NumberForms::kRatioOneDecimal, "0.0%"},
        {"rate of half a tenth rounds up", 5, kOwn, NumberForms::kRatioOneDecimal, "0.1%"},
        {"small fall keeps its sign", -4, kOwn, NumberForms::kRatioOneDecimal, "-0.0%"},
        {"fall rounds away from zero", -15, kOwn, NumberForms::kRatioOneDecimal, "-0.2%"},
        {"rate at the int limit", INT_MIN, kOwn, NumberForms::kRatioOneDecimal, "-21474836.5%"},
        {"theory rate, small rise", 4, kOwn, NumberForms::kSignedRatioOneDecimal, "+0.0%"},
        {"theory rate, small fall", -4, kOwn, NumberForms::kSignedRatioOneDecimal, "-0.0%"},
        {"theory rate, none", 0, kOwn, NumberForms::kSignedRatioOneDecimal, "0.0%"},
        {"theory rate, rise", 12345, kOwn, NumberForms::kSignedRatioOneDecimal, "+123.5%"},
        {"multiple rate, small fall", -5, kOwn, NumberForms::kMultipleRate, "-0.0%"},
        {"multiple rate, none", 0, kOwn, NumberForms::kMultipleRate, "0.0%"},
        {"multiple rate cuts", 19, kOwn, NumberForms::kMultipleRate, "+0.1%"},
        {"multiple rate below 100 %", 9999, kOwn, NumberForms::kMultipleRate, "+99.9%"},
        {"multiple rate, fall", -12345, kOwn, NumberForms::kMultipleRate, "-123.4%"},
        {"multiple rate, int limit", INT_MIN, kOwn, NumberForms::kMultipleRate, "-21474836.4%"},
        {"multiple", 25, kOwn, NumberForms::kMultiple, "2.5倍"},
        {"multiple below zero", -7, kOwn, NumberForms::kMultiple, "-0.7倍"},
        {"business ratio", 12345, kOwn, NumberForms::kGroupedTenthsPercent, "1,234.5%"},
        {"business ratio, small fall", -5, kOwn, NumberForms::kGroupedTenthsPercent, "-0.5%"},
        {"business ratio, none", 0, kOwn, NumberForms::kGroupedTenthsPercent, "0.0%"},
        {"equity ratio shown as zero", 0, kOwn, NumberForms::kEquityRatio, "-0.0%"},
        {"equity ratio", 455, kOwn, NumberForms::kEquityRatio, "45.5%"},
        {"equity ratio below zero", -3, kOwn, NumberForms::kEquityRatio, "-0.3%"},
        {"growth", 15, kOwn, NumberForms::kGrowth, "+1.5%"},
        {"growth, small fall", -5, kOwn, NumberForms::kGrowth, "-0.5%"},
        {"growth, none", 0, kOwn, NumberForms::kGrowth, "-0.0%"},
        {"growth, fall", -123, kOwn, NumberForms::kGrowth, "-12.3%"},
        {"growth, no separator", 12345, kOwn, NumberForms::kGrowth, "+1234.5%"},
        {"alpha, none", 0, kOwn, NumberForms::kSignedTenthsPercent, "0.0%"},
        {"alpha", 7, kOwn, NumberForms::kSignedTenthsPercent, "+0.7%"},
        {"alpha, no separator", -12345, kOwn, NumberForms::kSignedTenthsPercent, "-1234.5%"},
        {"distance below the reference", 15, -1, NumberForms::kSignedTenthsPercent, "-1.5%"},
        {"distance rounded to none", 0, 0, NumberForms::kSignedTenthsPercent, "0.0%"},
        {"upper alpha", 12345, kOwn, NumberForms::kSignedGroupedTenthsPercent, "+1,234.5%"},
        {"upper alpha, none", 0, kOwn, NumberForms::kSignedGroupedTenthsPercent, "0.0%"},
        {"BPS shown as zero", 0, kOwn, NumberForms::kBps, "-0.00"},
        {"BPS", 12345, kOwn, NumberForms::kBps, "123.45"},
        {"BPS below zero", -1, kOwn, NumberForms::kBps, "-0.01"},
        {"EPS none", 0, kOwn, NumberForms::kSignedHundredths, "+0.00"},
        {"EPS loss", -1234567, kOwn, NumberForms::kSignedHundredths, "-12,345.67"},
        {"PER takes the EPS's sign", 500, -1, NumberForms::kSignedHundredths, "-5.00"},
        {"assets per share, none", 0, kOwn, NumberForms::kPerShareYen, "---"},
        {"assets per share cuts the cents", 12399, kOwn, NumberForms::kPerShareYen, "123"},
        {"liabilities per share below one yen", -50, kOwn, NumberForms::kPerShareYen, "-0"},
        {"assets per share, separators", 123456789, kOwn, NumberForms::kPerShareYen, "1,234,567"},
        {"change, none", 0, kOwn, NumberForms::kChangeTenths, "---"},
        {"change, rise", 15, kOwn, NumberForms::kChangeTenths, "+1.5"},
        {"change, fall", -12345, kOwn, NumberForms::kChangeTenths, "-1,234.5"},
        {"index change, rise", 5, kOwn, NumberForms::kChangeHundredths, "+0.05"},
        {"index change, fall", -100000, kOwn, NumberForms::kChangeHundredths, "-1,000.00"},
        {"profit none", 0, kOwn, NumberForms::kGain, "---"},
        {"profit", 1234, kOwn, NumberForms::kGain, "+1,234"},
        {"loss", -5, kOwn, NumberForms::kGain, "-5"},
        {"profit at the int64 limit", INT64_MAX, kOwn, NumberForms::kGain,
         "+9,223,372,036,854,775,807"},
        {"loss at the int64 limit", INT64_MIN, kOwn, NumberForms::kGain,
         "-9,223,372,036,854,775,808"},
        {"fee none", 0, kOwn, NumberForms::kDeduction, "---"},
        {"fee", 1234, kOwn, NumberForms::kDeduction, "-1,234"},
        {"refund", -56, kOwn, NumberForms::kDeduction, "+56"},
        {"cost at the int64 limit", INT64_MAX, kOwn, NumberForms::kDeduction,
         "-9,223,372,036,854,775,807"},
        {"gap none", 0, kOwn, NumberForms::kGap, "+0"},
        {"gap below", -5, kOwn, NumberForms::kGap, "-5"},
        {"gap above", 1234, kOwn, NumberForms::kGap, "+1,234"},
    };
    // The separate sign is used only in rows that carry one. The others call the form with two
    // arguments, so that its own choice of sign is tested and not one handed in by the test.
    for (const Case& c : cases) {
        const std::string text =
            c.signOf ? NumberText(c.value, c.form, *c.signOf) : NumberText(c.value, c.form);
        EXPECT_EQ(text, c.text) << c.name;
    }
}

TEST(NumberText, DigitsOfEveryInt64) {
    // The magnitude of the most negative value is formed without overflow: a refund at the
    // limit reads as the positive amount.
    EXPECT_EQ(NumberText(INT64_MIN, NumberForms::kDeduction), "+9,223,372,036,854,775,808");
    EXPECT_EQ(NumberText(INT_MIN, NumberForms::kGrowth), "-214748364.8%");
    // The magnitude here is 9223372036854775808, one more than an int64 can hold, and the last
    // digit goes behind the point.
    EXPECT_EQ(NumberText(INT64_MIN, NumberForms::kGrowth), "-922337203685477580.8%");
    // Dropped digits round on the magnitude: no carry is lost at the top.
    const NumberForm rounded{.dropped = 1, .round = true, .grouped = false};
    // The dropped 7 rounds the rest up from ...580 to ...581. Adding 5 to the value as an int64
    // before dividing would overflow.
    EXPECT_EQ(NumberText(INT64_MAX, rounded), "922337203685477581");
    // The magnitude ends in 8 here and in 7 above, and both round to the same digits.
    EXPECT_EQ(NumberText(INT64_MIN, rounded), "-922337203685477581");
    // A half goes away from zero: the magnitude 5 becomes 1, and the sign is put back in front.
    EXPECT_EQ(NumberText(-5, rounded), "-1");
    // The magnitude 4 rounds to 0, but the number was below zero, so the minus stays.
    EXPECT_EQ(NumberText(-4, rounded), "-0");
}

TEST(NumberText, PlainFormsAreTheHelpersTexts) {
    // A form without sign rule, suffix or zero text writes what FixedPointText and
    // SignedThousandsText write, so plain texts keep using those.
    for (int64_t v : {int64_t{0}, int64_t{7}, int64_t{-7}, int64_t{1234567}, int64_t{-1234567},
                      INT64_MAX, INT64_MIN}) {
        // This holds the defaults of NumberForm in place: no decimals, nothing dropped, separators
        // on, a minus only below zero. A changed default would alter each form that leaves that
        // field out, and would fail here.
        EXPECT_EQ(NumberText(v, NumberForm{}), SignedThousandsText(v)) << v;
        // Only the number of decimals is set, so 7 has to read "0.07" and -7 "-0.07", with the
        // zeros filled in as FixedPointText does.
        EXPECT_EQ(NumberText(v, NumberForm{.decimals = 2}), FixedPointText(v, 2)) << v;
    }
}
