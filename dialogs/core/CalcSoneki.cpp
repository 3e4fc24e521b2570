/*
 * Computes amounts, commissions, taxes and profit for a buy and a sell price over one share count.
 * Init fills the prices, shares, tax type and two fee snapshots from the row and the settings,
 * OnChange updates the same members from the user's edits, and UpdateResults writes the result
 * texts from them. A price of 0 means that side is not given, and its results show dashes.
 * BreakEven supplies one price from the other.
 */
#include "dialogs/core/CalcSoneki.h"

#include "data/common/Helpers.h"
#include "data/common/NumberTexts.h"
#include "data/lists/Quote.h"
#include "data/money/Calc.h"
#include "data/money/DocSec.h"
#include "data/stock/Stock.h"
#include "dialogs/core/TaxTypes.h"
#include "platform/RecordLock.h"

using namespace calcid;

namespace {

constexpr uint32_t kNotPortfolio = 0x17782;  // stock, history and summary rows
constexpr uint32_t kStockOrHistory = RowFlag::kStockRow | RowFlag::kHistory;
constexpr uint32_t kHoldingSheet = 0x10000;  // 持株損益
constexpr uint32_t kTotalSheet = 0x20000;    // 通算損益

// A commission no bracket covers shows "---", and so does its consumption tax.
std::string FeeText(int fee, int64_t shown) {
    // The marker is looked for in the raw commission, since the number shown may be its negative
    // or the consumption tax on it.
    return fee == CCalc::kNoFee ? std::string("---") : SignedThousandsText(shown);
}

}  // namespace

void CCalcSoneki::Init(const calc::Start& start, plat::RecordLock& lock) {
    InitBase();
    SetDashes({kBuyAmount, kBuyFee, kBuyFeeTax, kBuyTotal, kSellAmount, kSellFee, kSellFeeTax,
               kGainsTax, kProceeds, kProfit, kProfitRatio});
    const CQuote* row = start.row;
    const bool portfolio = row != nullptr && (row->flags & kNotPortfolio) == 0;
    if (portfolio) {
        // A portfolio row's own snapshots replace the ones InitBase took from the settings, so its
        // result follows the terms stored with it.
        buy_ = row->buyTax;
        sell_ = row->sellTax;
    }
    // Which position totals of the row's stock the asset folder's sheet gives.
    const PositionTotals* totals = nullptr;
    {
        // Held through the whole block, because totals points into the stock's record and is read
        // again when the prices are filled.
        plat::SharedRecordLock shared(lock);
        const CStock* stock = row != nullptr ? row->stock : nullptr;
        if (row != nullptr && !row->IsSummary()) {
            // A portfolio row supplies its own tax type and shares. A stock or history row can
            // take its shares from the stock's position totals, if the asset sheet names a set
            // that the stock has.
            if ((row->flags & kStockOrHistory) == 0) {
                taxType_ = row->taxType;
                shares_ = row->shares;
            } else if (stock != nullptr && row->HasFlag(RowFlag::kHoldOpen | RowFlag::kHoldAll)) {
                if (start.assetSheet == kHoldingSheet && stock->HasOpenPosition())
                    totals = &stock->Positions().openTotals;
                else if (start.assetSheet == kTotalSheet && stock->HasPositionTotal())
                    totals = &stock->Positions().allTotals;
                if (totals != nullptr) shares_ = totals->shares;
            }
        }
        fields_.SetEntries(kBuyPlan, PlanNames(plans_));
        fields_.SetEntries(kSellPlan, PlanNames(plans_));
        // The boxes show the plans of the snapshots, so this follows the row's replacement of
        // them.
        fields_.SetState(kBuyPlan, PlanIndexOf(plans_, buy_.fees));
        fields_.SetState(kSellPlan, PlanIndexOf(plans_, sell_.fees));
        std::vector<std::string> classes;
        for (int i = 0; i < kTaxTypeCount; ++i) classes.push_back(TaxTypeListText(i));
        fields_.SetEntries(kTaxClass, std::move(classes));
        // The box holds a list index, not the tax type, and OnChange converts it back. Setting the
        // state directly does not run OnChange, which could overwrite the withholding rate that
        // came with the row.
        fields_.SetState(kTaxClass, ListIndexOfTaxType(taxType_));

        if (row != nullptr && !row->IsSummary() && stock != nullptr && stock->IsEquity()) {
            SetHeading(*stock);
            // With no count from the row or the totals, one trading unit is assumed.
            if (shares_ == 0) shares_ = stock->funda.tradingUnit;
            if (portfolio) {
                buyPrice_ = row->buyPrice;
                sellPrice_ = row->sellPrice;
            } else {
                buyPrice_ = stock->price;
                // Position averages take the place of the current price, and they alone give a
                // sell price here; an avgBuy of 123456 becomes 12346.
                if (totals != nullptr) {
                    // Averages are ten times finer than the price.
                    buyPrice_ = DivRoundInt(totals->avgBuy, 10, true);
                    sellPrice_ = DivRoundInt(totals->avgSell, 10, true);
                }
            }
            if (buyPrice_ != 0) SetText(kBuyPrice, std::to_string(buyPrice_));
            if (sellPrice_ != 0) SetText(kSellPrice, std::to_string(sellPrice_));
        } else {
            buyPrice_ = sellPrice_ = 0;
            SetText(kBuyPrice, "");
            SetText(kSellPrice, "");
        }
    }
    if (shares_ != 0) SetText(kShares, std::to_string(shares_));
    RecomputeIfReady();
}

void CCalcSoneki::OnChange(int id) {
    switch (id) {
        case kBuyPrice:
            buyPrice_ = calc::ReadUnsigned(Text(id));
            break;
        case kSellPrice:
            sellPrice_ = calc::ReadUnsigned(Text(id));
            break;
        case kShares:
            shares_ = calc::ReadUnsigned(Text(id));
            break;
        case kBuyPlan:
            // A new plan is loaded with the snapshot's existing own-plan flag, so choosing from
            // the list does not change that flag.
            buy_.Set(plans_.GetFees(State(id)), buy_.ownPlan);
            break;
        case kSellPlan:
            sell_.Set(plans_.GetFees(State(id)), sell_.ownPlan);
            break;
        case kTaxClass: {
            const int index = State(id);
            taxType_ = TaxTypeOfListIndex(index);
            // A tax class without a withholding rate leaves the rate in sell_ as it was.
            if (const auto rate = WithholdingRate(index)) sell_.JotoZei2 = *rate;
            break;
        }
        default:
            // Controls that feed no input return here and skip the recomputation.
            return;
    }
    RecomputeIfReady();
}

void CCalcSoneki::UpdateResults() {
    const int b = buyPrice_, s = sellPrice_, n = shares_, t = taxType_;
    int64_t g = 0;
    // The buy side must come first: g, the purchase total with its costs, is the cost in the
    // withholding profit and the divisor of the profit ratio.
    if (b != 0) {
        const int64_t a = CCalc::Amount(b, n);
        const int f = CCalc::CommissionOf(a, &buy_);
        g = CCalc::AmountWithFee(b, n, &buy_);
        SetText(kBuyAmount, SignedThousandsText(a));
        SetText(kBuyFee, FeeText(f, f));
        SetText(kBuyFeeTax, FeeText(f, CCalc::SyohiZeiOf(f, &buy_)));
        SetText(kBuyTotal, SignedThousandsText(g));
    } else {
        SetDashes({kBuyAmount, kBuyFee, kBuyFeeTax, kBuyTotal});
    }
    if (s != 0) {
        const int64_t e = CCalc::Amount(s, n);
        const int h = CCalc::CommissionOf(e, &sell_);
        const int k = CCalc::SyohiZeiOf(h, &sell_);
        const int64_t x = CCalc::TorihikiZeiOf(e, &sell_);
        SetText(kSellAmount, SignedThousandsText(e));
        // Selling costs are shown negative because they reduce the proceeds.
        SetText(kSellFee, FeeText(h, -int64_t{h}));
        SetText(kSellFeeTax, FeeText(h, -int64_t{k}));
        int64_t gains = 0;
        // Tax type 0 is taxed on the sale amount, withholding types on the profit; for other types
        // the tax stays 0.
        if (t == 0) {
            gains = CCalc::JotoZeiOf(e, &sell_);
        } else if (CCalc::IsWithholding(t)) {
            // kNoFee is a marker rather than a sum, so it must count as 0 in the subtraction.
            const int64_t fee = h == CCalc::kNoFee ? 0 : h;
            // Example: a sale of 1100000 with x = 0, k = 100, a fee of 1000 and a purchase total
            // of 1001100 leaves 97800 to tax. A loss is not taxed.
            const int64_t p = e - x - k - fee - g;
            gains = p > 0 ? CCalc::JotoZei2Of(p, &sell_) : 0;
        }
        SetText(kGainsTax, SignedThousandsText(-gains));
        SetText(kProceeds, SignedThousandsText(CCalc::ProfitLoss(b, s, n, t, &sell_)));
    } else {
        SetDashes({kSellAmount, kSellFee, kSellFeeTax, kGainsTax, kProceeds});
    }
    if (b != 0 && s != 0) {
        const int64_t p = CCalc::ProfitLoss2(b, s, n, t, &buy_, &sell_);
        SetText(kProfit, SignedThousandsText(p));
        // The profit is set against the purchase total, so 50000 on 1000000 is 500, or five
        // percent. A total of 0 would divide by zero.
        SetText(kProfitRatio,
                g == 0 ? std::string("---")
                       : NumberText(RatioPermyriad64(p, g), NumberForms::kSignedRatio, p));
    } else {
        SetDashes({kProfit, kProfitRatio});
    }
}

void CCalcSoneki::BreakEven() {
    if (!CanCompute()) return;
    // The buy price takes precedence: when it is given, a sell price already entered is replaced.
    if (buyPrice_ != 0) {
        const int price = CCalc::BreakEvenUp(buyPrice_, shares_, taxType_, &buy_, &sell_);
        // A price of 0 from the solver counts as no answer, and the fields and results stay as
        // they are.
        if (price == 0) return;
        // SetText does not run OnChange, so the member is set alongside the text and the results
        // are updated once at the end.
        sellPrice_ = price;
        SetText(kSellPrice, std::to_string(price));
    } else {
        const int price = CCalc::BreakEvenDown(sellPrice_, shares_, taxType_, &buy_, &sell_);
        if (price == 0) return;
        buyPrice_ = price;
        SetText(kBuyPrice, std::to_string(price));
    }
    UpdateResults();
}

void CCalcSoneki::ApplyDetails(const CTax& buy, const CTax& sell) {
    // Both snapshots are replaced before recomputing, so no result mixes an old side with a new
    // one.
    buy_ = buy;
    sell_ = sell;
    RecomputeIfReady();
}

std::vector<FieldCheck> CCalcSoneki::Checks() const {
    return {FieldCheck::Optional(calcid::kBuyPrice, 0, kFieldMax),
            FieldCheck::Optional(calcid::kSellPrice, 0, kFieldMax),
            FieldCheck::Optional(calcid::kShares, 0, kFieldMax)};
}
