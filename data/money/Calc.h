// Trade arithmetic: tick sizes and daily price limits, traded amounts, commissions and taxes
// under a snapshot, the net value of a sale, the profit of a round trip and break-even prices.
//
// Prices are in tenths of a yen (TickSize and PriceLimit work in whole yen); amounts, taxes
// and results are yen, 64-bit wherever prices and shares multiply.
//
// A commission that no bracket of the plan covers is unknown (CCalc::kNoFee): CommissionOf
// says so, and a view shows "---" for it and its consumption tax. Everything built on it
// (the amount with fee, the net value, the round-trip profit, the break-even prices) counts
// it as 0, so that the position keeps its figures and stays in every total.
#pragma once

#include <cstdint>

class CTax;

class CCalc {
public:
    static constexpr int kNoFee = -1;

    virtual ~CCalc() = default;

    // Tick size in whole yen; with below set, the tick to step down by from the price.
    static int TickSize(int price, bool below);
    // Daily limit width in whole yen for a previous close in whole yen; expanded: x4.
    static int PriceLimit(int prevClose, bool expanded);

    // price x shares / 10, rounded half away from zero: the traded amount in yen.
    static int64_t Amount(int price, int shares);

    // amount plus commission plus its consumption tax (amount alone without a snapshot).
    static int64_t AmountWithFee(int price, int shares, const CTax* tax);
    // The fixed fee, else the plan's commission (kNoFee when no bracket covers the amount);
    // 0 without a snapshot or plan.
    static int CommissionOf(int64_t amount, const CTax* tax);
    // 0 for an unknown commission.
    static int SyohiZeiOf(int commission, const CTax* tax);
    static int64_t TorihikiZeiOf(int64_t amount, const CTax* tax);
    static int64_t JotoZeiOf(int64_t amount, const CTax* tax);
    static int64_t JotoZei2Of(int64_t profit, const CTax* tax);

    // Net value of the sale under one snapshot: the sell amount less the sell commission with
    // its consumption tax, the transaction tax and the gains tax of the tax type (the buy side
    // enters only the gains-tax base).
    static int64_t ProfitLoss(int buyPrice, int sellPrice, int shares, int taxType,
                              const CTax* tax);
    // Profit or loss of the round trip after all costs and taxes.
    static int64_t ProfitLoss2(int buyPrice, int sellPrice, int shares, int taxType,
                               const CTax* buy, const CTax* sell);

    // Lowest sell price on the tick grid above the buy price that gives a profit; 0 when none
    // exists within the price range or the shares are not positive.
    static int BreakEvenUp(int buyPrice, int shares, int taxType, const CTax* buy,
                           const CTax* sell);
    // Highest buy-back price on the tick grid below the sell price that gives a profit; 0 when
    // none exists above 0 or the shares are not positive.
    static int BreakEvenDown(int sellPrice, int shares, int taxType, const CTax* buy,
                             const CTax* sell);

    // Tax types whose gains tax is withheld on the profit.
    static bool IsWithholding(int taxType) {
        return taxType == 2 || taxType == 3 || taxType == 4 || taxType == 5 || taxType == 8;
    }
};
