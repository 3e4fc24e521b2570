/*
 * Checks the grading ladders, tables that turn an int into a grade by comparing it with ascending
 * bounds. One table lists the expected steps of the ladders, and a single loop walks a row's
 * bounds from the lowest up, carrying along the grade expected just below the next one. Ladders of
 * different lengths are different types, so Of wraps them into functions of one signature before
 * they enter the table. A second test covers MakeLadder, which rejects bounds that do not rise and
 * can otherwise run at compile time. A bound or grade changed in a ladder has to be changed in its
 * row here as well.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "data/stock/FundamentalLadders.h"

namespace {

// The ladder is captured by reference, without a copy, so it has to outlive the returned function.
// A temporary ladder would bind to the parameter too and leave the function with a dangling
// reference.
template <size_t N>
std::function<int(int)> Of(const Ladder<N>& ladder) {
    return [&ladder](int value) { return Grade(ladder, value); };
}

}  // namespace

// Each ladder of the ratings from the lowest int up: the grade below the first bound, then at
// each bound the grade from there on, checked on both sides of the bound and at the int limits.
// The syuueki and payout-risk ladders are read here for stocks with earnings; without, their
// callers give 6 and 5 below the lowest bound.
TEST(FundamentalLadders, GradesOnBothSidesOfEveryBound) {
    // Grades need not run in one direction: kRiskPbr falls from 5 to 0 at 51 and climbs again from
    // 200 on. That is why a row spells out its steps one by one.
    struct Case {
        const char* name;
        std::function<int(int)> grade;
        // The grade for values below the first bound, down to INT_MIN. For kPbrLevel a value of 4
        // gives this 5, and 5 already gives 4.
        int lowest;
        // The pairs must stand in ascending order, because the loop expects the grade of one pair
        // to hold right up to the bound of the next.
        std::vector<std::pair<int, int>> fromBound;  // bound, grade from it on
    } const cases[] = {
        {"kSizeRank",
         Of(FundaLadder::kSizeRank),
         0,
         {{1, 8},
          {5000, 7},
          {10000, 6},
          {20000, 5},
          {50000, 4},
          {200000, 3},
          {500000, 2},
          {2000000, 1}}},
        {"kPbrLevel", Of(FundaLadder::kPbrLevel), 5, {{5, 4}, {10, 3}, {20, 2}, {30, 1}, {40, 0}}},
        {"kEquityLevelFinancial",
         Of(FundaLadder::kEquityLevelFinancial),
         5,
         {{5, 4}, {10, 3}, {20, 2}, {30, 1}, {40, 0}}},
        {"kEquityLevelSpecial",
         Of(FundaLadder::kEquityLevelSpecial),
         5,
         {{10, 4}, {25, 3}, {50, 2}, {75, 1}, {100, 0}}},
        {"kEquityLevel",
         Of(FundaLadder::kEquityLevel),
         5,
         {{20, 4}, {50, 3}, {100, 2}, {150, 1}, {200, 0}}},
        {"kPriceLevel",
         Of(FundaLadder::kPriceLevel),
         5,
         {{100, 4}, {200, 3}, {300, 2}, {500, 1}, {1000, 0}}},
        {"kNetAssetsLevel",
         Of(FundaLadder::kNetAssetsLevel),
         5,
         {{-200, 4}, {0, 3}, {200, 2}, {500, 1}, {1000, 0}}},
        {"kMarketValueLevel",
         Of(FundaLadder::kMarketValueLevel),
         6,
         {{1, 5}, {200, 4}, {500, 3}, {1000, 2}, {1500, 1}, {2000, 0}}},
        {"kProfitLevelFinancialWarned",
         Of(FundaLadder::kProfitLevelFinancialWarned),
         5,
         {{-10000, 4}, {-2000, 3}, {-500, 2}, {0, 1}, {100, 0}}},
        {"kProfitLevelFinancial",
         Of(FundaLadder::kProfitLevelFinancial),
         3,
         {{-10000, 2}, {-2000, 1}, {-500, 0}}},
        {"kProfitLevelSpecialWarned",
         Of(FundaLadder::kProfitLevelSpecialWarned),
         5,
         {{-2500, 4}, {-500, 3}, {-125, 2}, {0, 1}, {25, 0}}},
        {"kProfitLevelSpecial",
         Of(FundaLadder::kProfitLevelSpecial),
         3,
         {{-2500, 2}, {-500, 1}, {-125, 0}}},
        {"kProfitLevelWarned",
         Of(FundaLadder::kProfitLevelWarned),
         5,
         {{-5000, 4}, {-1000, 3}, {-250, 2}, {0, 1}, {50, 0}}},
        {"kProfitLevel", Of(FundaLadder::kProfitLevel), 3, {{-5000, 2}, {-1000, 1}, {-250, 0}}},
        {"kBankruptcyGrade",
         Of(FundaLadder::kBankruptcyGrade),
         0,
         {{5, 1}, {10, 2}, {50, 3}, {100, 4}, {500, 5}, {1000, 6}}},
        {"kWariyasu",
         Of(FundaLadder::kWariyasu),
         0,
         {{-900, 1}, {-500, 2}, {0, 3}, {500, 4}, {1000, 5}}},
        {"kSyuueki(eps>0)", Of(FundaLadder::kSyuueki), 1, {{200, 2}, {400, 3}, {600, 4}, {800, 5}}},
        {"kSeichoSmall", Of(FundaLadder::kSeichoSmall), 1, {{800, 2}, {1200, 3}}},
        {"kSeicho", Of(FundaLadder::kSeicho), 1, {{400, 2}, {800, 3}, {1200, 4}, {1600, 5}}},
        {"kScoreGrade",
         Of(FundaLadder::kScoreGrade),
         0,
         {{1, 1}, {11, 2}, {21, 3}, {31, 4}, {41, 5}}},
        {"kRiskSize",
         Of(FundaLadder::kRiskSize),
         0,
         {{1, 5}, {1000, 4}, {2000, 3}, {5000, 2}, {10000, 1}, {20000, 0}}},
        {"kRiskSizeFloor",
         Of(FundaLadder::kRiskSizeFloor),
         5,
         {{500, 4}, {1000, 3}, {2000, 2}, {5000, 0}}},
        {"kRiskPbr",
         Of(FundaLadder::kRiskPbr),
         5,
         {{11, 4},
          {21, 3},
          {31, 2},
          {41, 1},
          {51, 0},
          {200, 1},
          {300, 2},
          {400, 3},
          {500, 4},
          {1000, 5}}},
        {"kRiskEquityFinancial",
         Of(FundaLadder::kRiskEquityFinancial),
         5,
         {{10, 4}, {20, 3}, {40, 2}, {60, 1}, {80, 0}}},
        {"kRiskEquitySpecial",
         Of(FundaLadder::kRiskEquitySpecial),
         5,
         {{25, 4}, {50, 3}, {100, 2}, {150, 1}, {200, 0}}},
        {"kRiskEquity",
         Of(FundaLadder::kRiskEquity),
         5,
         {{50, 4}, {100, 3}, {200, 2}, {300, 1}, {400, 0}}},
        {"kRiskPayout(eps>0)",
         Of(FundaLadder::kRiskPayout),
         0,
         {{6000, 1}, {7000, 2}, {8000, 3}, {9000, 4}, {10000, 5}}},
        {"kRiskPayoutFloor(d>=600)",
         Of(FundaLadder::kRiskPayoutFloor),
         1,
         {{800, 2}, {1000, 3}, {1500, 4}, {2000, 5}}},
        {"kRiskProfitFinancial",
         Of(FundaLadder::kRiskProfitFinancial),
         5,
         {{-500, 4}, {0, 3}, {200, 2}, {500, 1}, {1000, 0}}},
        {"kRiskProfitSpecial",
         Of(FundaLadder::kRiskProfitSpecial),
         5,
         {{-100, 4}, {0, 3}, {50, 2}, {100, 1}, {250, 0}}},
        {"kRiskProfit",
         Of(FundaLadder::kRiskProfit),
         5,
         {{-200, 4}, {0, 3}, {100, 2}, {200, 1}, {500, 0}}},
        {"kYieldGrade",
         Of(FundaLadder::kYieldGrade),
         0,
         {{1, 1}, {100, 2}, {200, 3}, {300, 4}, {400, 5}, {500, 6}}},
        {"kDividendIncreaseGrade",
         Of(FundaLadder::kDividendIncreaseGrade),
         0,
         {{1, 1}, {2, 2}, {4, 3}, {8, 4}, {12, 5}, {16, 6}}},
        {"kSignal[0]",
         Of(FundaLadder::kSignal[0]),
         0,
         {{600, 1}, {800, 2}, {1200, 3}, {2000, 4}, {4000, 5}}},
        {"kSignal[1]",
         Of(FundaLadder::kSignal[1]),
         0,
         {{300, 1}, {400, 2}, {600, 3}, {1000, 4}, {2000, 5}}},
        {"kSignal[2]",
         Of(FundaLadder::kSignal[2]),
         0,
         {{150, 1}, {200, 2}, {300, 3}, {500, 4}, {1000, 5}}},
        {"kSignal[3]",
         Of(FundaLadder::kSignal[3]),
         0,
         {{75, 1}, {100, 2}, {150, 3}, {250, 4}, {500, 5}}},
        {"kSignal[4]",
         Of(FundaLadder::kSignal[4]),
         0,
         {{60, 1}, {80, 2}, {120, 3}, {200, 4}, {400, 5}}},
        {"kAnzen[0][0]", Of(FundaLadder::kAnzen[0][0]), 1, {{33, 2}, {50, 3}, {67, 4}, {90, 5}}},
        {"kAnzen[0][1]", Of(FundaLadder::kAnzen[0][1]), 1, {{40, 2}, {60, 3}, {80, 4}, {100, 5}}},
        {"kAnzen[1][0]", Of(FundaLadder::kAnzen[1][0]), 1, {{50, 2}, {100, 3}, {333, 4}, {500, 5}}},
        {"kAnzen[1][1]",
         Of(FundaLadder::kAnzen[1][1]),
         1,
         {{100, 2}, {200, 3}, {400, 4}, {600, 5}}},
        {"kAnzen[2][0]",
         Of(FundaLadder::kAnzen[2][0]),
         1,
         {{100, 2}, {333, 3}, {500, 4}, {667, 5}}},
        {"kAnzen[2][1]",
         Of(FundaLadder::kAnzen[2][1]),
         1,
         {{200, 2}, {400, 3}, {600, 4}, {800, 5}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.grade(INT_MIN), c.lowest) << c.name;
        // Holds the grade of the step just left, so that bound - 1 can be checked without listing
        // it. For kPbrLevel it is 5 before bound 5, then 4 before bound 10, and so on.
        int below = c.lowest;
        for (const auto& [bound, grade] : c.fromBound) {
            // Where two bounds are neighbours, as 1 and 2 in kDividendIncreaseGrade, bound - 1 is
            // the previous bound itself, and the step between them is one value wide.
            EXPECT_EQ(c.grade(bound - 1), below) << c.name << " below " << bound;
            EXPECT_EQ(c.grade(bound), grade) << c.name << " at " << bound;
            below = grade;
        }
        // After the loop this is the grade of the last bound, which has to hold up to the largest
        // int.
        EXPECT_EQ(c.grade(INT_MAX), below) << c.name;
    }
}

TEST(FundamentalLadders, BoundsMustAscend) {
    // Equal bounds are refused as well as falling ones: the second step would cover no value, so
    // its grade could not be reached.
    EXPECT_THROW(MakeLadder({{5, 1}, {5, 2}}, 0), std::logic_error);
    EXPECT_THROW(MakeLadder({{5, 1}, {3, 2}}, 0), std::logic_error);
    // The pairs here read the other way round from the table above: a pair holds a bound and the
    // grade below it, and the last argument is the grade from the final bound on. Being constexpr,
    // the ladder is built by the compiler, where a throw for bad bounds would be a compile error.
    constexpr auto ladder = MakeLadder({{5, 1}, {6, 2}}, 3);
    // 4 lies below bound 5 and gives 1. 5 is no longer below it but is below 6, which gives 2. 6
    // is past both bounds and gets the final 3.
    static_assert(Grade(ladder, 4) == 1 && Grade(ladder, 5) == 2 && Grade(ladder, 6) == 3);
}
