// The profit-and-loss calculator (508, "損益計算"): amounts, fees, taxes and the profit or loss
// of a round trip of shares at a buy and a sell price (tenths of a yen), under the buy and sell
// snapshots and a tax type; the break-even price. It starts from the list's current row: a
// portfolio row gives its snapshots, tax type, shares and prices; any other row its stock's
// price; a row of the asset folder the average prices and shares of the sheet the list
// remembers for that folder.
#pragma once

#include <string>
#include <vector>

#include "dialogs/core/CalcBase.h"

namespace calcid {
constexpr int kBuyPrice = 1005, kSellPrice = 1006, kShares = 1007;
constexpr int kBuyPlan = 1146, kSellPlan = 1148, kTaxClass = 1004;
constexpr int kBreakEven = 1012, kDetails = 1113;
// Buy column.
constexpr int kBuyAmount = 1010, kBuyFee = 1013, kBuyFeeTax = 1014, kBuyTotal = 1057;
// Sell column.
constexpr int kSellAmount = 1149, kSellFee = 1120, kSellFeeTax = 1116, kGainsTax = 1019;
constexpr int kProceeds = 1009;
// Both.
constexpr int kProfit = 1063, kProfitRatio = 1064;
}  // namespace calcid

class CCalcSoneki : public CCalcBase {
public:
    std::vector<FieldCheck> Checks() const override;
    using CCalcBase::CCalcBase;
    void Init(const calc::Start& start, plat::RecordLock& lock);

    // The fee-plan boxes list the plan set in its order, the tax-class box the 11 classes
    // (Fields().Entries); their selections are their states.

    // "分岐点(&P)": with a buy price the sell price becomes the break-even price above it,
    // else the buy price the one below the sell price; a price that none gives leaves the
    // field as it is.
    void BreakEven();
    // "詳細(&D)...": the fee-and-tax dialog's edited copies of both snapshots.
    void ApplyDetails(const CTax& buy, const CTax& sell);

    int BuyPrice() const { return buyPrice_; }

private:
    void OnChange(int id) override;
    bool CanCompute() const { return shares_ != 0 && (buyPrice_ != 0 || sellPrice_ != 0); }
    void RecomputeIfReady() {
        if (CanCompute()) UpdateResults();
    }
    void UpdateResults();

    int buyPrice_ = 0, sellPrice_ = 0, shares_ = 0;
};
