/*
 * Checks three lookup functions at both ends of their tables, comparing the text they return
 * inside a range and expecting null just outside it.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/stock/StockNames.h"

// The tables outside pages are addressed by: every index outside a table gives null, so no
// caller reads past one.
TEST(WebTables, MarketSuffixesByMarket) {
    // The position is the market number: market 3 gives ".o". An empty string is a valid entry,
    // distinct from the null for a number outside 0 to 17.
    const char* expected[] = {"",   ".t", ".t", ".o", ".o", ".t", ".n", ".n", ".t",
                              ".j", ".t", ".f", ".s", "",   "",   "",   "",   ""};
    for (int m = 0; m < 18; ++m) {
        // Must stop the test on null, since building a std::string from a null pointer is
        // undefined.
        ASSERT_NE(MarketWebSuffix(m), nullptr) << m;
        EXPECT_EQ(std::string(MarketWebSuffix(m)), expected[m]) << m;
    }
    EXPECT_EQ(MarketWebSuffix(-1), nullptr);
    EXPECT_EQ(MarketWebSuffix(18), nullptr);
}

TEST(WebTables, PeriodLettersAndForeignSymbolRanges) {
    EXPECT_STREQ(PeriodLetter(0), "t");
    EXPECT_STREQ(PeriodLetter(4), "y");
    EXPECT_EQ(PeriodLetter(-1), nullptr);
    EXPECT_EQ(PeriodLetter(5), nullptr);

    // Codes sit on both sides of the range edges: 1199 gives null, 1200 "AAPL", 1299 "ZM" and 1300
    // null again.
    struct Case {
        int code;
        const char* symbol;  // null: none
    } cases[] = {
        {1049, nullptr}, {1050, "^DJI"}, {1062, "000001.SS"}, {1094, "^FTSE"}, {1095, nullptr},
        {1099, nullptr}, {1100, "AA"},   {1143, "GME"},       {1144, nullptr}, {1199, nullptr},
        {1200, "AAPL"},  {1299, "ZM"},   {1300, nullptr},     {0, nullptr},    {-5, nullptr},
    };
    for (const auto& c : cases) {
        const char* s = WebSymbolOf(c.code);
        if (c.symbol == nullptr) {
            EXPECT_EQ(s, nullptr) << c.code;
        } else {
            ASSERT_NE(s, nullptr) << c.code;
            EXPECT_STREQ(s, c.symbol) << c.code;
        }
    }
}
