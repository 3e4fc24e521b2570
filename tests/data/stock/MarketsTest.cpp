#include <gtest/gtest.h>

#include <set>

#include "data/stock/Markets.h"

// Each predicate over every market number the master may hold, and one on either side.
TEST(Markets, PredicatesOverEveryMarketNumber) {
    struct Case {
        const char* name;
        bool (*predicate)(int);
        std::set<int> markets;  // the numbers from -1 to 18 it holds for
    } const cases[] = {
        {"delisted", IsDelisted, {16, 17}},
        {"US", IsUsMarket, {13, 14}},
        {"traded", IsTradedMarket, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"domestic", IsDomesticMarket, {-1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 18}},
        {"main", IsMainMarket, {1, 3, 6}},
    };
    for (const Case& c : cases)
        for (int m = -1; m <= 18; ++m)
            EXPECT_EQ(c.predicate(m), c.markets.count(m) == 1) << c.name << " " << m;
}
