/*
 * Checks which codes count as equities and that a stock gives a text for column numbers inside and
 * outside the list.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/ListColumn.h"
#include "data/Stock.h"

TEST(StockCode, OrdinaryCodesLieBetween1300And9Y9Y) {
    struct Case {
        const char* code;
        bool equity;
    } cases[] = {{"1300", true},  {"9Y9Y", true},  {"7203", true}, {"12A0", false},
                 {"1299", false}, {"9Z00", false}, {"130", false}, {"13000", false},
                 {"", false},     {"1001", false}};
    for (const auto& c : cases) EXPECT_EQ(IsEquityCode(c.code), c.equity) << c.code;
}

TEST(StockColumns, EveryColumnGivesAText) {
    CStock s;
    s.code = "7203";
    // Starts below 0 and ends on kListColumnCount itself, so a column number at either edge must
    // give a text too, not null.
    for (int i = -1; i <= kListColumnCount; ++i) {
        const char* t = s.GetColumnText(i);
        ASSERT_NE(t, nullptr) << i;
    }
    EXPECT_STREQ(s.GetColumnText(ListCol::Dummy), "---");
    EXPECT_STREQ(s.GetColumnText(-1), "---");
    EXPECT_STREQ(s.GetColumnText(161), "---");
}
