/*
 * Turns a price, a share count and a fee and tax snapshot into yen figures, keeping nothing
 * between calls. The traded amount comes first, because commission and taxes are worked out from
 * it; CostOf then joins the commission with its consumption tax for the profit methods.
 * ProfitLoss2 combines these steps, and both break-even searches call it once per tick until the
 * result turns positive. Tick sizes and daily limits come from the two band tables alone.
 */
#include "data/money/Calc.h"

#include <climits>

#include "data/common/Helpers.h"
#include "data/money/Fees.h"
#include "data/money/Tax.h"

namespace {

constexpr int64_t kRateUnit = 100000;  // tax rates are in 1/100 000

// rate x base / 100 000 truncated toward zero, without an intermediate overflow (a result
// beyond any real trade saturates).
int64_t ApplyRate(int64_t base, int rate) {
    // Zero has to leave here, because magnitude is a divisor below.
    if (rate == 0) return 0;
    const int64_t q = base / kRateUnit, r = base % kRateUnit;
    // Widened before the sign change, so that even INT_MIN has a positive counterpart.
    const int64_t magnitude = rate < 0 ? -int64_t{rate} : rate;
    if (q > INT64_MAX / 2 / magnitude || q < -(INT64_MAX / 2 / magnitude)) {
        return ((q < 0) != (rate < 0)) ? INT64_MIN / 2 : INT64_MAX / 2;
    }
    // For base 250000 and rate 20315, q is 2 and r is 50000, giving 40630 + 10157 = 50787.
    return q * rate + r * rate / kRateUnit;  // same signs: the truncations add up exactly
}

// Commission with its consumption tax; an unknown commission counts as 0.
int64_t CostOf(int64_t amount, const CTax* tax) {
    const int fee = CCalc::CommissionOf(amount, tax);
    if (fee == CCalc::kNoFee) return 0;
    return int64_t{fee} + CCalc::SyohiZeiOf(fee, tax);
}

// Tables of these are scanned from the top and the first match wins, so their rows must stay in
// ascending order of below.
struct PriceBand {
    int below;  // prices below this
    int value;
};

constexpr PriceBand kTicks[] = {
    {3000, 1},     {5000, 5},       {30000, 10},     {50000, 50},       {300000, 100},
    {500000, 500}, {3000000, 1000}, {5000000, 5000}, {30000000, 10000}, {50000000, 50000},
};

constexpr PriceBand kLimits[] = {
    {100, 30},           {200, 50},           {500, 80},           {700, 100},
    {1000, 150},         {1500, 300},         {2000, 400},         {3000, 500},
    {5000, 700},         {7000, 1000},        {10000, 1500},       {15000, 3000},
    {20000, 4000},       {30000, 5000},       {50000, 7000},       {70000, 10000},
    {100000, 15000},     {150000, 30000},     {200000, 40000},     {300000, 50000},
    {500000, 70000},     {700000, 100000},    {1000000, 150000},   {1500000, 300000},
    {2000000, 400000},   {3000000, 500000},   {5000000, 700000},   {7000000, 1000000},
    {10000000, 1500000}, {15000000, 3000000}, {20000000, 4000000}, {30000000, 5000000},
    {50000000, 7000000},
};

}  // namespace

int CCalc::TickSize(int price, bool below) {
    // At a band edge the tick depends on the direction: from 3000 the step up is 5, while the step
    // down looks up 2999 and gets 1.
    if (below && price != INT_MIN) --price;
    for (const PriceBand& band : kTicks) {
        if (price < band.below) return band.value;
    }
    return 100000;
}

int CCalc::PriceLimit(int prevClose, bool expanded) {
    if (prevClose <= 0) return 0;
    // Kept for closes of 50000000 and more, which lie past the last band.
    int width = 10000000;
    for (const PriceBand& band : kLimits) {
        if (prevClose < band.below) {
            width = band.value;
            break;
        }
    }
    return expanded ? width * 4 : width;
}

int64_t CCalc::Amount(int price, int shares) {
    // Widened before multiplying, since price times shares can pass the int range. A price of
    // 12345 and 1 share make 1234.5 yen, which becomes 1235.
    return DivRound64(int64_t{price} * shares, 10, true);
}

int CCalc::CommissionOf(int64_t amount, const CTax* tax) {
    if (tax == nullptr) return 0;
    if (tax->fixedFeeFlag != 0) return tax->fixedFee;
    if (tax->fees == nullptr) return 0;
    // This call may read the plan's file. The value GetFee returns for an uncovered amount must
    // stay equal to kNoFee of this class, or CostOf would count it as a fee.
    return tax->fees->GetFee(amount);
}

int CCalc::SyohiZeiOf(int commission, const CTax* tax) {
    if (tax == nullptr || commission == kNoFee) return 0;
    return static_cast<int>(ApplyRate(commission, tax->SyohiZei));
}

int64_t CCalc::TorihikiZeiOf(int64_t amount, const CTax* tax) {
    return tax == nullptr ? 0 : ApplyRate(amount, tax->TorihikiZei);
}

int64_t CCalc::JotoZeiOf(int64_t amount, const CTax* tax) {
    return tax == nullptr ? 0 : ApplyRate(amount, tax->JotoZei);
}

int64_t CCalc::JotoZei2Of(int64_t profit, const CTax* tax) {
    return tax == nullptr ? 0 : ApplyRate(profit, tax->JotoZei2);
}

int64_t CCalc::AmountWithFee(int price, int shares, const CTax* tax) {
    const int64_t amount = Amount(price, shares);
    return tax == nullptr ? amount : amount + CostOf(amount, tax);
}

int64_t CCalc::ProfitLoss(int buyPrice, int sellPrice, int shares, int taxType, const CTax* tax) {
    const int64_t sell = Amount(sellPrice, shares);
    const int64_t sellCost = CostOf(sell, tax);
    const int64_t transaction = TorihikiZeiOf(sell, tax);
    int64_t gains = 0;
    // Type 0 taxes the whole sell amount, even on a losing trade; the withholding types tax only a
    // positive profit. With prices 10000 and 12000, 100 shares, JotoZei2 at 20315 and no other
    // costs, the profit is 20000, the tax 4063 and the result 115937.
    if (taxType == 0) {
        gains = JotoZeiOf(sell, tax);
    } else if (IsWithholding(taxType)) {
        const int64_t buy = Amount(buyPrice, shares);
        const int64_t buyCost = CostOf(buy, tax);
        const int64_t profit = sell - transaction - sellCost - buyCost - buy;
        if (profit > 0) gains = JotoZei2Of(profit, tax);
    }
    // Each tax is held within half the range; with rates of opposite signs the result can
    // still leave it, and is then held at the limit.
    return SaturatingAdd(sell - transaction, -(gains + sellCost));
}

// Each side is priced with its own snapshot, and the purchase with its costs is subtracted, so the
// trade traced in ProfitLoss gives 15937 here.
int64_t CCalc::ProfitLoss2(int buyPrice, int sellPrice, int shares, int taxType, const CTax* buy,
                           const CTax* sell) {
    const int64_t buyAmount = Amount(buyPrice, shares);
    const int64_t buyCost = CostOf(buyAmount, buy);
    const int64_t sellAmount = Amount(sellPrice, shares);
    const int64_t sellCost = CostOf(sellAmount, sell);
    const int64_t transaction = TorihikiZeiOf(sellAmount, sell);
    const int64_t profit = sellAmount - transaction - sellCost - (buyAmount + buyCost);
    int64_t gains = 0;
    if (taxType == 0) {
        gains = JotoZeiOf(sellAmount, sell);
    } else if (IsWithholding(taxType) && profit > 0) {
        gains = JotoZei2Of(profit, sell);
    }
    return SaturatingSub(profit, gains);
}

int CCalc::BreakEvenUp(int buyPrice, int shares, int taxType, const CTax* buy, const CTax* sell) {
    if (shares <= 0 || buyPrice <= 0) return 0;
    int price = buyPrice;
    for (;;) {
        // Looked up again at each step because the tick changes at band edges: 29990 moves by 10
        // to 30000, then by 50 to 30050.
        const int step = 10 * TickSize(DivRoundInt(price, 10, true), false);
        // The next tick would leave the range of prices a record can hold.
        if (price > INT_MAX - step) return 0;
        price += step;
        if (ProfitLoss2(buyPrice, price, shares, taxType, buy, sell) > 0) return price;
    }
}

int CCalc::BreakEvenDown(int sellPrice, int shares, int taxType, const CTax* buy,
                         const CTax* sell) {
    if (shares <= 0 || sellPrice <= 0) return 0;
    int price = sellPrice;
    for (;;) {
        // The sell price stays fixed while the buy price falls. The downward tick keeps the step
        // right at an edge: 30000 moves by 10 to 29990, not by 50.
        const int step = 10 * TickSize(DivRoundInt(price, 10, true), true);
        // A buy-back price must stay above 0.
        if (price - step <= 0) return 0;
        price -= step;
        if (ProfitLoss2(price, sellPrice, shares, taxType, buy, sell) > 0) return price;
    }
}
