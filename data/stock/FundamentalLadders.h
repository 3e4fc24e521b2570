// The threshold ladders of the fundamental ratings: each maps one value (in the unit of
// data/stock/Fundamental.h) to a grade, a level or a rating.
//
// A ladder is read from its lowest rung: the first rung whose bound the value lies below gives
// the grade; a value at or above every bound takes the top grade. Bounds ascend strictly,
// which MakeLadder checks when the ladder is built (at compile time for the ladders here).
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>

struct Rung {
    int below;  // values below this bound, and not below an earlier one, take the grade
    int grade;
};

template <size_t N>
struct Ladder {
    std::array<Rung, N> rungs;  // bounds ascending
    int top;                    // the grade at or above the last bound
};

template <size_t N>
constexpr Ladder<N> MakeLadder(const Rung (&rungs)[N], int top) {
    Ladder<N> ladder{};
    for (size_t i = 0; i < N; ++i) {
        if (i > 0 && rungs[i].below <= rungs[i - 1].below)
            throw std::logic_error("ladder bounds must ascend");
        ladder.rungs[i] = rungs[i];
    }
    ladder.top = top;
    return ladder;
}

template <size_t N>
constexpr int Grade(const Ladder<N>& ladder, int value) {
    for (const Rung& r : ladder.rungs)
        if (value < r.below) return r.grade;
    return ladder.top;
}

namespace FundaLadder {

// Size rank 1 (largest) to 8 by the market value in millions of yen; 0 without one.
inline constexpr auto kSizeRank = MakeLadder(
    {{1, 0}, {5000, 8}, {10000, 7}, {20000, 6}, {50000, 5}, {200000, 4}, {500000, 3}, {2000000, 2}},
    1);

// Volume-anomaly grade 1 (E) to 5 (A) by the turnover ratio, per size class 1 to 5.
inline constexpr auto kSignal = std::array{
    MakeLadder({{600, 0}, {800, 1}, {1200, 2}, {2000, 3}, {4000, 4}}, 5),
    MakeLadder({{300, 0}, {400, 1}, {600, 2}, {1000, 3}, {2000, 4}}, 5),
    MakeLadder({{150, 0}, {200, 1}, {300, 2}, {500, 3}, {1000, 4}}, 5),
    MakeLadder({{75, 0}, {100, 1}, {150, 2}, {250, 3}, {500, 4}}, 5),
    MakeLadder({{60, 0}, {80, 1}, {120, 2}, {200, 3}, {400, 4}}, 5),
};

// ---- Bankruptcy levels: 5 the worst, 0 none ----
inline constexpr auto kPbrLevel = MakeLadder({{5, 5}, {10, 4}, {20, 3}, {30, 2}, {40, 1}}, 0);
// By the equity ratio: financial sectors, special large codes, other stocks.
inline constexpr auto kEquityLevelFinancial =
    MakeLadder({{5, 5}, {10, 4}, {20, 3}, {30, 2}, {40, 1}}, 0);
inline constexpr auto kEquityLevelSpecial =
    MakeLadder({{10, 5}, {25, 4}, {50, 3}, {75, 2}, {100, 1}}, 0);
inline constexpr auto kEquityLevel =
    MakeLadder({{20, 5}, {50, 4}, {100, 3}, {150, 2}, {200, 1}}, 0);
// By the price in tenths of a yen.
inline constexpr auto kPriceLevel =
    MakeLadder({{100, 5}, {200, 4}, {300, 3}, {500, 2}, {1000, 1}}, 0);
inline constexpr auto kNetAssetsLevel =
    MakeLadder({{-200, 5}, {0, 4}, {200, 3}, {500, 2}, {1000, 1}}, 0);
// 6 for no market value.
inline constexpr auto kMarketValueLevel =
    MakeLadder({{1, 6}, {200, 5}, {500, 4}, {1000, 3}, {1500, 2}, {2000, 1}}, 0);
// By the ROE (financial sectors) or the ROA, with another warning level set ("Warned") or
// alone.
inline constexpr auto kProfitLevelFinancialWarned =
    MakeLadder({{-10000, 5}, {-2000, 4}, {-500, 3}, {0, 2}, {100, 1}}, 0);
inline constexpr auto kProfitLevelFinancial = MakeLadder({{-10000, 3}, {-2000, 2}, {-500, 1}}, 0);
inline constexpr auto kProfitLevelSpecialWarned =
    MakeLadder({{-2500, 5}, {-500, 4}, {-125, 3}, {0, 2}, {25, 1}}, 0);
inline constexpr auto kProfitLevelSpecial = MakeLadder({{-2500, 3}, {-500, 2}, {-125, 1}}, 0);
inline constexpr auto kProfitLevelWarned =
    MakeLadder({{-5000, 5}, {-1000, 4}, {-250, 3}, {0, 2}, {50, 1}}, 0);
inline constexpr auto kProfitLevel = MakeLadder({{-5000, 3}, {-1000, 2}, {-250, 1}}, 0);
// The grade of the bankruptcy probability in 1/10 000.
inline constexpr auto kBankruptcyGrade =
    MakeLadder({{5, 0}, {10, 1}, {50, 2}, {100, 3}, {500, 4}, {1000, 5}}, 6);

// ---- Ratings 1 (E) to 5 (A) ----
// Cheapness by the alpha in 1/1 000.
inline constexpr auto kWariyasu =
    MakeLadder({{-900, 0}, {-500, 1}, {0, 2}, {500, 3}, {1000, 4}}, 5);
// Safety by the equity ratio: [financial, special large, other stocks][main markets, others].
inline constexpr auto kAnzen = std::array{
    std::array{MakeLadder({{33, 1}, {50, 2}, {67, 3}, {90, 4}}, 5),
               MakeLadder({{40, 1}, {60, 2}, {80, 3}, {100, 4}}, 5)},
    std::array{MakeLadder({{50, 1}, {100, 2}, {333, 3}, {500, 4}}, 5),
               MakeLadder({{100, 1}, {200, 2}, {400, 3}, {600, 4}}, 5)},
    std::array{MakeLadder({{100, 1}, {333, 2}, {500, 3}, {667, 4}}, 5),
               MakeLadder({{200, 1}, {400, 2}, {600, 3}, {800, 4}}, 5)},
};
// Earning power by the business ratio in 1/1 000.
inline constexpr auto kSyuueki = MakeLadder({{200, 1}, {400, 2}, {600, 3}, {800, 4}}, 5);
// Growth by the ROE: below 2 000 million of market value, and from there.
inline constexpr auto kSeichoSmall = MakeLadder({{800, 1}, {1200, 2}}, 3);
inline constexpr auto kSeicho = MakeLadder({{400, 1}, {800, 2}, {1200, 3}, {1600, 4}}, 5);
// The score's grade by its points.
inline constexpr auto kScoreGrade = MakeLadder({{1, 0}, {11, 1}, {21, 2}, {31, 3}, {41, 4}}, 5);

// ---- Risk flags: 5 the highest risk, 0 none ----
// By the market value; 0 without one.
inline constexpr auto kRiskSize =
    MakeLadder({{1, 0}, {1000, 5}, {2000, 4}, {5000, 3}, {10000, 2}, {20000, 1}}, 0);
// The least size risk of the net assets.
inline constexpr auto kRiskSizeFloor = MakeLadder({{500, 5}, {1000, 4}, {2000, 3}, {5000, 2}}, 0);
// Very low and very high PBRs are both risky.
inline constexpr auto kRiskPbr = MakeLadder({{11, 5},
                                             {21, 4},
                                             {31, 3},
                                             {41, 2},
                                             {51, 1},
                                             {200, 0},
                                             {300, 1},
                                             {400, 2},
                                             {500, 3},
                                             {1000, 4}},
                                            5);
inline constexpr auto kRiskEquityFinancial =
    MakeLadder({{10, 5}, {20, 4}, {40, 3}, {60, 2}, {80, 1}}, 0);
inline constexpr auto kRiskEquitySpecial =
    MakeLadder({{25, 5}, {50, 4}, {100, 3}, {150, 2}, {200, 1}}, 0);
inline constexpr auto kRiskEquity =
    MakeLadder({{50, 5}, {100, 4}, {200, 3}, {300, 2}, {400, 1}}, 0);
// By the payout ratio in 1/10 000, and the least risk of a dividend of 6 % of the BPS or more.
inline constexpr auto kRiskPayout =
    MakeLadder({{6000, 0}, {7000, 1}, {8000, 2}, {9000, 3}, {10000, 4}}, 5);
inline constexpr auto kRiskPayoutFloor = MakeLadder({{800, 1}, {1000, 2}, {1500, 3}, {2000, 4}}, 5);
// By the ROE (financial sectors) or the ROA.
inline constexpr auto kRiskProfitFinancial =
    MakeLadder({{-500, 5}, {0, 4}, {200, 3}, {500, 2}, {1000, 1}}, 0);
inline constexpr auto kRiskProfitSpecial =
    MakeLadder({{-100, 5}, {0, 4}, {50, 3}, {100, 2}, {250, 1}}, 0);
inline constexpr auto kRiskProfit =
    MakeLadder({{-200, 5}, {0, 4}, {100, 3}, {200, 2}, {500, 1}}, 0);

// ---- Dividend grades ----
// By the dividend yield in 1/10 000 of the price.
inline constexpr auto kYieldGrade =
    MakeLadder({{1, 0}, {100, 1}, {200, 2}, {300, 3}, {400, 4}, {500, 5}}, 6);
// By the dividend increases less decreases of the charts.
inline constexpr auto kDividendIncreaseGrade =
    MakeLadder({{1, 0}, {2, 1}, {4, 2}, {8, 3}, {12, 4}, {16, 5}}, 6);

}  // namespace FundaLadder
