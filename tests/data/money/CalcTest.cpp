#include <gtest/gtest.h>

#include <climits>

#include "data/money/Calc.h"
#include "data/money/Fees.h"
#include "data/money/Tax.h"

namespace {

// Default snapshots on the built-in plan: consumption tax 10 %, transaction tax 0, JotoZei
// 1.05 %, JotoZei2 10 %.
class TradeArithmetic : public ::testing::Test {
protected:
    CTax buy_, sell_;
};

}  // namespace

TEST_F(TradeArithmetic, RoundTripOnTheBuiltInPlan) {
    // 1 000 shares bought at 1 000.0 yen and sold at 1 100.0 yen.
    EXPECT_EQ(CCalc::Amount(10000, 1000), 1000000);
    EXPECT_EQ(CCalc::CommissionOf(1000000, &buy_), 11500);
    EXPECT_EQ(CCalc::SyohiZeiOf(11500, &buy_), 1150);
    EXPECT_EQ(CCalc::AmountWithFee(10000, 1000, &buy_), 1012650);
    EXPECT_EQ(CCalc::CommissionOf(1100000, &sell_), 12400);
    EXPECT_EQ(CCalc::SyohiZeiOf(12400, &sell_), 1240);
    EXPECT_EQ(CCalc::JotoZeiOf(1100000, &sell_), 11550);

    struct Case {
        int taxType;
        int64_t netProceeds, profit;
    } cases[] = {
        {9, 1086360, 73710}, {2, 1078989, 66339},  // gains tax 7 371 withheld on the profit
        {0, 1074810, 62160},                       // deemed tax 11 550 on the sell amount
        {1, 1086360, 73710}, {8, 1078989, 66339},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CCalc::ProfitLoss(10000, 11000, 1000, c.taxType, &sell_), c.netProceeds)
            << c.taxType;
        EXPECT_EQ(CCalc::ProfitLoss2(10000, 11000, 1000, c.taxType, &buy_, &sell_), c.profit)
            << c.taxType;
    }
}

TEST_F(TradeArithmetic, TaxesOnLossesAndWithoutSnapshots) {
    // A loss pays no withheld tax, but the deemed tax is due on the sell amount regardless.
    const int64_t plainLoss = CCalc::ProfitLoss2(10000, 9000, 1000, 9, &buy_, &sell_);
    EXPECT_LT(plainLoss, 0);
    EXPECT_EQ(CCalc::ProfitLoss2(10000, 9000, 1000, 2, &buy_, &sell_), plainLoss);
    EXPECT_EQ(CCalc::ProfitLoss2(10000, 9000, 1000, 0, &buy_, &sell_), plainLoss - 9450);

    EXPECT_EQ(CCalc::AmountWithFee(10000, 1000, nullptr), 1000000);
    EXPECT_EQ(CCalc::ProfitLoss(10000, 11000, 1000, 2, nullptr), 1100000);
    EXPECT_EQ(CCalc::ProfitLoss2(10000, 11000, 1000, 0, nullptr, nullptr), 100000);
    EXPECT_EQ(CCalc::CommissionOf(1000000, nullptr), 0);
    EXPECT_EQ(CCalc::JotoZei2Of(1000, nullptr), 0);

    CTax fixed;
    fixed.fixedFeeFlag = 1;
    fixed.fixedFee = 99;
    EXPECT_EQ(CCalc::AmountWithFee(10000, 1000, &fixed), 1000000 + 99 + 9);
}

TEST_F(TradeArithmetic, AmountsRoundAndDoNotWrap) {
    EXPECT_EQ(CCalc::Amount(15, 1), 2);  // 1.5 yen rounds away from zero
    EXPECT_EQ(CCalc::Amount(14, 1), 1);
    EXPECT_EQ(CCalc::Amount(-15, 1), -2);
    // 3 000 000.0 yen x 1 000 shares is 3 billion yen, beyond 32 bits.
    EXPECT_EQ(CCalc::Amount(30000000, 1000), 3000000000LL);
    EXPECT_EQ(CCalc::AmountWithFee(30000000, 1000, &buy_), 3000000000LL + 272500 + 27250);
    EXPECT_EQ(CCalc::ProfitLoss2(30000000, 33000000, 1000, 9, &buy_, &sell_),
              300000000LL - 2 * (272500 + 27250));
    EXPECT_EQ(CCalc::ProfitLoss2(30000000, 33000000, 1000, 2, &buy_, &sell_),
              (300000000LL - 2 * (272500 + 27250)) * 9 / 10);
    EXPECT_EQ(CCalc::Amount(INT_MAX, INT_MAX), (int64_t{INT_MAX} * INT_MAX + 5) / 10);
}

TEST_F(TradeArithmetic, BreakEvenPrices) {
    struct Case {
        int price;
        int shares;
        int up, down;
    } cases[] = {
        {10000, 1000, 10260, 9750},
        {2000, 1000, 2060, 1940},
        {30000, 100, 30800, 29250},  // 5-yen ticks above 3 000 yen, 1-yen ticks below
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CCalc::BreakEvenUp(c.price, c.shares, 9, &buy_, &sell_), c.up) << c.price;
        EXPECT_EQ(CCalc::BreakEvenDown(c.price, c.shares, 9, &buy_, &sell_), c.down) << c.price;
    }
    // No shares, or no price: no break-even, and the search ends.
    for (int shares : {0, -100}) {
        EXPECT_EQ(CCalc::BreakEvenUp(10000, shares, 9, &buy_, &sell_), 0);
        EXPECT_EQ(CCalc::BreakEvenDown(10000, shares, 9, &buy_, &sell_), 0);
    }
    EXPECT_EQ(CCalc::BreakEvenUp(0, 100, 9, &buy_, &sell_), 0);
    // One share at 1 yen cannot pay the 2 500 yen minimum before the price reaches 0.
    EXPECT_EQ(CCalc::BreakEvenDown(10, 1, 9, &buy_, &sell_), 0);
    // Near the top of the price range the search stops instead of wrapping.
    EXPECT_EQ(CCalc::BreakEvenUp(INT_MAX - 5, 1, 9, &buy_, &sell_), 0);
}

TEST(TradeTables, TickSizes) {
    struct Case {
        int price;
        bool below;
        int tick;
    } cases[] = {
        {3000, false, 5},
        {3000, true, 1},
        {2999, false, 1},
        {-5, false, 1},
        {0, true, 1},
        {5000, false, 10},
        {5000, true, 5},
        {30000, false, 50},
        {50000, false, 100},
        {300000, false, 500},
        {500000, false, 1000},
        {3000000, false, 5000},
        {5000000, false, 10000},
        {30000000, false, 50000},
        {49999999, false, 50000},
        {50000000, false, 100000},
        {50000000, true, 50000},
        {INT_MIN, true, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CCalc::TickSize(c.price, c.below), c.tick) << c.price << " " << c.below;
    }
}

TEST(TradeTables, PriceLimits) {
    struct Case {
        int prevClose;
        bool expanded;
        int width;
    } cases[] = {
        {0, false, 0},
        {-100, true, 0},
        {1, false, 30},
        {99, false, 30},
        {99, true, 120},
        {100, false, 50},
        {300, false, 80},
        {1000, false, 300},
        {69999, false, 10000},
        {70000, false, 15000},
        {99999, false, 15000},
        {100000, false, 30000},
        {49999999, false, 7000000},
        {50000000, false, 10000000},
        {50000000, true, 40000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CCalc::PriceLimit(c.prevClose, c.expanded), c.width) << c.prevClose;
    }
}

// A plan whose brackets leave a gap: the commission there is unknown. It is reported as such
// (the caller shows "---") and counts as 0 in everything built on it, never as -1 yen.
TEST_F(TradeArithmetic, AmountWithoutBracket) {
    CFees gappy;
    gappy.AddBracket(0, 100, 1000000, 0);
    CTax tax;
    tax.Set(&gappy, 1);
    EXPECT_EQ(CCalc::CommissionOf(2000000, &tax), CCalc::kNoFee);
    EXPECT_EQ(CCalc::SyohiZeiOf(CCalc::kNoFee, &tax), 0);
    EXPECT_EQ(CCalc::AmountWithFee(10000, 2000, &tax), 2000000);
    EXPECT_EQ(CCalc::ProfitLoss(10000, 200000, 100, 9, &tax), 2000000);
    // Bought for 100 000 + 110, sold for 2 000 000 without a known commission.
    EXPECT_EQ(CCalc::ProfitLoss2(10000, 200000, 100, 9, &tax, &tax), 2000000 - 100110);
    EXPECT_EQ(CCalc::ProfitLoss2(200000, 10000, 100, 9, &tax, &tax), 100000 - 110 - 2000000);
    // Withheld tax: the buy side enters only its base, here a loss, so no tax.
    EXPECT_EQ(CCalc::ProfitLoss(200000, 1000, 100, 9, &tax), 10000 - 110);
    EXPECT_EQ(CCalc::ProfitLoss(200000, 1000, 100, 2, &tax), 10000 - 110);
    // The deemed tax on the sell amount is still charged.
    EXPECT_EQ(CCalc::ProfitLoss(10000, 200000, 100, 0, &tax), 2000000 - 21000);
    // Priced trades on the same plan are unaffected.
    EXPECT_EQ(CCalc::AmountWithFee(10000, 100, &tax), 100000 + 110);
    // The first tick above 999 900 yen of buy amount sells without a known commission.
    EXPECT_EQ(CCalc::BreakEvenUp(99990, 100, 9, &tax, &tax), 100090);
    EXPECT_EQ(CCalc::BreakEvenUp(10000, 100, 9, &tax, &tax), 10030);
}
