// The signed and percent texts of the stock records, the fundamentals, the notifications and the
// list rows: one formatter, NumberText, and the forms those texts take.
//
// A value is an integer count of the form's unit: a ratio in 1/10 000 shown as a percent with
// two decimals counts hundredths of the shown number; shown with one decimal, its last digit is
// dropped (cut or rounded half away from zero). The form's sign rule picks the sign from the
// value as it was before any digit was dropped, so -0.04 % with one decimal reads "-0.0%".
// Every int64 value has a text: the magnitude is formed without overflow.
//
// Plain texts (a '-' for a negative value, no suffix) are FixedPointText and SignedThousandsText
// of data/common/Helpers.h; the forms here are the texts with a sign rule, a suffix or a zero text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The sign written in front of the digits, by the sign of the value (or of the value given as
// the sign's source).
struct SignRule {
    std::string_view negative;
    std::string_view zero;
    std::string_view positive;
};

namespace Signs {
inline constexpr SignRule kMinus{"-", "", ""};              // "-1.5", "0", "1.5"
inline constexpr SignRule kPlusMinus{"-", "", "+"};         // "-1.5", "0", "+1.5"
inline constexpr SignRule kPlusFromZero{"-", "+", "+"};     // "-1.5", "+0", "+1.5"
inline constexpr SignRule kMinusToZero{"-", "-", ""};       // "-1.5", "-0", "1.5"
inline constexpr SignRule kPlusMinusToZero{"-", "-", "+"};  // "-1.5", "-0", "+1.5"
inline constexpr SignRule kDeduction{"+", "", "-"};         // a cost reads "-", a refund "+"
}  // namespace Signs

struct NumberForm {
    int decimals = 0;     // digits written after the point
    int dropped = 0;      // the value's last digits, below the last decimal, not written
    bool round = false;   // dropped digits round half away from zero; else they are cut
    bool grouped = true;  // ',' every three digits of the whole part
    SignRule sign = Signs::kMinus;
    std::string_view suffix = "";
    const char* zero = nullptr;  // the whole text of a value of 0, when set
};

// The text of value in the form: the sign, the whole part, '.' and the decimals, the suffix.
std::string NumberText(int64_t value, const NumberForm& form);
// The same, with the sign the rule gives signOf: a ratio that shows the sign of its profit.
// The zero text still goes by the value.
std::string NumberText(int64_t value, const NumberForm& form, int64_t signOf);

namespace NumberForms {

// ---- Ratios in 1/10 000 as percents with two decimals ----
// Change ratios, turnover ratio, position profit ratio.
inline constexpr NumberForm kRatio{.decimals = 2, .suffix = "%"};
inline constexpr NumberForm kSignedRatio{.decimals = 2, .sign = Signs::kPlusMinus, .suffix = "%"};
// ROE, ROA and the payout ratio: "+" unless negative.
inline constexpr NumberForm kRatioFromZero{
    .decimals = 2, .sign = Signs::kPlusFromZero, .suffix = "%"};
// Month-on-month rates and the dividend yield: a rate of 0 reads "0%".
inline constexpr NumberForm kMonthRate{
    .decimals = 2, .sign = Signs::kPlusMinus, .suffix = "%", .zero = "0%"};
inline constexpr NumberForm kYield{.decimals = 2, .suffix = "%", .zero = "0%"};
// Candle rates and the bankruptcy probability: no thousands separator.
inline constexpr NumberForm kPlainRatio{.decimals = 2, .grouped = false, .suffix = "%"};
// A list row's profit ratio: the digits without '%', the sign of the profit.
inline constexpr NumberForm kProfitRatio{.decimals = 2, .sign = Signs::kPlusMinus};

// ---- Ratios in 1/10 000 with one decimal ----
// The chart statistics' rates: the second decimal rounded.
inline constexpr NumberForm kRatioOneDecimal{
    .decimals = 1, .dropped = 1, .round = true, .grouped = false, .suffix = "%"};
inline constexpr NumberForm kSignedRatioOneDecimal{.decimals = 1,
                                                   .dropped = 1,
                                                   .round = true,
                                                   .grouped = false,
                                                   .sign = Signs::kPlusMinus,
                                                   .suffix = "%"};
// The rate of a price or theoretical multiple: the second decimal cut.
inline constexpr NumberForm kMultipleRate{
    .decimals = 1, .dropped = 1, .grouped = false, .sign = Signs::kPlusMinus, .suffix = "%"};
// A multiple in tenths: "12.3倍".
inline constexpr NumberForm kMultiple{.decimals = 1, .grouped = false, .suffix = "倍"};

// ---- Values in 1/1 000 as percents with one decimal ----
// Correlations, alphas and sign rates of the charts; the discount rate.
inline constexpr NumberForm kTenthsPercent{.decimals = 1, .grouped = false, .suffix = "%"};
// The business ratio and a user's equity ratio.
inline constexpr NumberForm kGroupedTenthsPercent{.decimals = 1, .suffix = "%"};
// The downloaded equity ratio, also when it is shown as 0: "-0.0%".
inline constexpr NumberForm kEquityRatio{.decimals = 1, .sign = Signs::kMinusToZero, .suffix = "%"};
// Sales and profit growth and the progress: 0 and small falls read "-0.x%".
inline constexpr NumberForm kGrowth{
    .decimals = 1, .grouped = false, .sign = Signs::kPlusMinusToZero, .suffix = "%"};
// Alphas and the notifications' distances to a target.
inline constexpr NumberForm kSignedTenthsPercent{
    .decimals = 1, .grouped = false, .sign = Signs::kPlusMinus, .suffix = "%"};
inline constexpr NumberForm kSignedGroupedTenthsPercent{
    .decimals = 1, .sign = Signs::kPlusMinus, .suffix = "%"};

// ---- Amounts in hundredths ----
// The downloaded BPS, also when it is shown as 0: "-0.00".
inline constexpr NumberForm kBps{.decimals = 2, .sign = Signs::kMinusToZero};
// EPS and PER: "+" unless negative.
inline constexpr NumberForm kSignedHundredths{.decimals = 2, .sign = Signs::kPlusFromZero};
// Assets and liabilities per share: whole yen, the cents cut.
inline constexpr NumberForm kPerShareYen{.dropped = 2, .zero = "---"};

// ---- Price changes in the price unit ----
inline constexpr NumberForm kChangeTenths{.decimals = 1, .sign = Signs::kPlusMinus, .zero = "---"};
inline constexpr NumberForm kChangeHundredths{
    .decimals = 2, .sign = Signs::kPlusMinus, .zero = "---"};

// ---- Whole numbers ----
// Counts of the charts: "+3", "-2", "0".
inline constexpr NumberForm kSignedCount{.grouped = false, .sign = Signs::kPlusMinus};
// Profits: "+1,234", "-56".
inline constexpr NumberForm kGain{.sign = Signs::kPlusMinus, .zero = "---"};
// Fees and taxes: a cost "-1,234", a refund "+56".
inline constexpr NumberForm kDeduction{.sign = Signs::kDeduction, .zero = "---"};
// Price gaps to the theoretical prices: "+0" for none.
inline constexpr NumberForm kGap{.sign = Signs::kPlusFromZero};

}  // namespace NumberForms
