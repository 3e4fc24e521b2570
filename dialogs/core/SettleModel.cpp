/*
 * Carries a settlement between members and control texts: the members fill the fields, a change of
 * price, shares, plan, tax type or details recomputes the amount shown, and OK reads the texts
 * back. The opening and closing snapshots act as buy and sell side, swapped for kind 3, which is
 * closed by buying. The plan, tax-type and details handlers write the snapshots at once, so OK has
 * only the plain members left to fill.
 */
#include "dialogs/core/SettleModel.h"

#include "data/common/Helpers.h"
#include "data/lists/Quote.h"
#include "data/money/Calc.h"
#include "data/money/DocSec.h"
#include "data/settings/RegData.h"
#include "dialogs/core/TaxTypes.h"

namespace {

std::string Unsigned(int value) {
    return std::to_string(static_cast<unsigned>(value));
}

}  // namespace

void CSettleModel::Init() {
    fields_.SetEntries(kAccount, doc_.FolderNames(7));
    accountIndex = EntryIndexWithin(doc_.Settings().GetFolder(), fields_.Entries(kAccount).size());
    fields_.SetState(kAccount, accountIndex);

    fields_.SetEntries(kPlan, PlanNames(doc_.FeePlans()));
    fields_.SetState(kPlan, planIndex);
    std::vector<std::string> taxTypes;
    for (int i = 0; i < kTaxTypeCount; ++i) taxTypes.push_back(TaxTypeListText(i));
    fields_.SetEntries(kTaxType, std::move(taxTypes));
    fields_.SetState(kTaxType, taxTypeIndex);

    fields_.SetText(kName, name);
    fields_.SetText(kKind, FolioKindText(kind));
    fields_.SetText(kPriceLabel, kind == 3 ? "売値:" : "買値:");
    fields_.SetText(kPositionPrice, TenthsText(positionPrice));
    fields_.SetText(kSettlePrice, Unsigned(settlePrice));
    fields_.SetText(kShares, Unsigned(settleShares));
    fields_.SetText(kHeld, ThousandsText(static_cast<unsigned>(sharesHeld)));
    fields_.SetText(kYear, Unsigned(date.year));
    fields_.SetText(kMonth, Unsigned(date.month));
    fields_.SetText(kDay, Unsigned(date.day));
    fields_.SetText(kComment, comment);
    // Must come last: the amount is computed from the price and share texts set above, not from
    // the members.
    UpdateAmount();
}

void CSettleModel::UpdateAmount() {
    const uint32_t price = FieldUnsigned(fields_.Text(kSettlePrice));
    const uint32_t shares = FieldUnsigned(fields_.Text(kShares));
    int64_t amount = 0;
    // Prices and share counts beyond int cannot be held by a position: no amount for them.
    if (price != 0 && shares != 0 && price <= INT32_MAX && shares <= INT32_MAX) {
        const int p = static_cast<int>(price);
        const int n = static_cast<int>(shares);
        // Kind 3 pays to close, so its amount is the cost with fee, negated; the other kinds show
        // the profit or loss against the position price.
        amount = kind == 3 ? -CCalc::AmountWithFee(p, n, &settlement)
                           : CCalc::ProfitLoss(positionPrice, p, n,
                                               TaxTypeOfListIndex(taxTypeIndex), &settlement);
    }
    fields_.SetText(kAmount, AmountText(amount));
}

void CSettleModel::OnPlanChange(int index) {
    planIndex = index;
    fields_.SetState(kPlan, index);
    settlement.fees = doc_.FeePlans().GetFees(index);
    settlement.ownPlan = 1;
    // The list changes the closing side's plan only; the opening side is set again to the plan at
    // its own index.
    opening.fees = doc_.FeePlans().GetFees(openingPlanIndex);
    UpdateAmount();
}

void CSettleModel::OnTaxTypeChange(int index) {
    taxTypeIndex = index;
    fields_.SetState(kTaxType, index);
    // Entries without a rate leave JotoZei2 as it was: entry 3 sets 20000, and moving on to entry
    // 7 keeps 20000.
    if (const std::optional<int> rate = WithholdingRate(index)) settlement.JotoZei2 = *rate;
    UpdateAmount();
}

CTaxFeeModel CSettleModel::DetailsModel() const {
    CTaxFeeModel details;
    details.buySection = true;
    details.sellSection = true;
    details.buy = BuySide();
    details.sell = SellSide();
    return details;
}

void CSettleModel::OnDetailsClosed(const CTaxFeeModel& details, bool ok) {
    if (ok) {
        BuySide() = details.buy;
        SellSide() = details.sell;
    }
    UpdateAmount();
}

std::vector<FieldCheck> CSettleModel::Checks() const {
    // The upper bound is at least 1, so the range is never empty; with 0 held, an entered 1 passes
    // here and OnOK turns it into 0.
    return {FieldCheck::Optional(kSettlePrice, 0, kFieldMax),
            FieldCheck::Integer(kShares, 1, std::max(1, sharesHeld)),
            FieldCheck::Date(kYear, kMonth, kDay), FieldCheck::Text(kComment, kCommentBytes)};
}

void CSettleModel::OnOK() {
    settlePrice = static_cast<int>(FieldUnsigned(fields_.Text(kSettlePrice)));
    if (settlePrice < 0) settlePrice = 0;  // past int: no price
    settleShares = FieldSigned(fields_.Text(kShares));
    // Too many shares become 0, not the number held: 500 entered with 300 held gives 0.
    if (settleShares < 0 || settleShares > sharesHeld) settleShares = 0;
    date = ReadDateFields(fields_.Text(kYear), fields_.Text(kMonth), fields_.Text(kDay));
    accountIndex = fields_.State(kAccount);
    doc_.Settings().SetFolder(accountIndex);
    comment = CutComment(fields_.Text(kComment));
    planIndex = fields_.State(kPlan);
    taxTypeIndex = fields_.State(kTaxType);
}
