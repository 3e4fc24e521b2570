/*
 * Edits the tax and fee values of two snapshots as texts and check states, leaving the snapshots
 * alone until every field has passed. Init builds the list of checks and fills the fields, the two
 * toggles switch the fixed fees on and off, and OnOK runs the checks before it writes. Init
 * therefore has to run before OnOK.
 */
#include "dialogs/core/TaxFeeModel.h"

#include <limits>

namespace {

// A negative value shows as a large number, -1 as 4294967295, which lies above the upper bound of
// each check.
std::string Unsigned(int value) {
    return std::to_string(static_cast<unsigned>(value));
}

}  // namespace

void CTaxFeeModel::Init() {
    const int feeMax = std::numeric_limits<int>::max();
    // OnOK stops at the first failure, so this order decides which field is reported when several
    // are wrong.
    checks_ = {FieldCheck::Integer(kBuySyohiZei, 0, kMaxRate),
               FieldCheck::Integer(kBuyFixedFee, 0, feeMax),
               FieldCheck::Integer(kSellSyohiZei, 0, kMaxRate),
               FieldCheck::Integer(kJotoZei, 0, kMaxRate),
               FieldCheck::Integer(kJotoZei2, 0, kMaxRate),
               FieldCheck::Integer(kTorihikiZei, 0, kMaxRate),
               FieldCheck::Integer(kSellFixedFee, 0, feeMax)};

    fields_.SetText(kBuySyohiZei, Unsigned(buy.SyohiZei));
    fields_.SetText(kBuyFixedFee, Unsigned(buy.fixedFee));
    fields_.SetState(kBuyFixedFlag, buy.fixedFeeFlag != 0 ? 1 : 0);
    fields_.SetText(kSellSyohiZei, Unsigned(sell.SyohiZei));
    fields_.SetText(kJotoZei, Unsigned(sell.JotoZei));
    fields_.SetText(kJotoZei2, Unsigned(sell.JotoZei2));
    fields_.SetText(kTorihikiZei, Unsigned(sell.TorihikiZei));
    fields_.SetText(kSellFixedFee, Unsigned(sell.fixedFee));
    fields_.SetState(kSellFixedFlag, sell.fixedFeeFlag != 0 ? 1 : 0);

    fields_.Enable({kBuySyohiZeiLabel, kBuySyohiZei, kBuySyohiZeiUnit}, buySection);
    fields_.Enable({kSellSyohiZeiLabel, kSellSyohiZei, kSellSyohiZeiUnit, kJotoZeiLabel, kJotoZei,
                    kJotoZeiUnit, kJotoZei2Label, kJotoZei2, kJotoZei2Unit, kTorihikiZeiLabel,
                    kTorihikiZei, kTorihikiZeiUnit},
                   sellSection);
    // Reads the two flag states, so it has to follow the SetState calls above.
    ShowFixedFees();
}

void CTaxFeeModel::ShowFixedFees() {
    const bool buyFixed = fields_.State(kBuyFixedFlag) != 0;
    const bool sellFixed = fields_.State(kSellFixedFlag) != 0;
    fields_.Enable({kBuyFixedFee, kBuyFixedFeeUnit}, buyFixed);
    fields_.Enable({kSellFixedFee, kSellFixedFeeUnit}, sellFixed);
}

void CTaxFeeModel::OnBuyFixedFee() {
    // The model flips the state itself, so one call per click is expected; a second call would
    // undo the first.
    fields_.SetState(kBuyFixedFlag, fields_.State(kBuyFixedFlag) != 0 ? 0 : 1);
    ShowFixedFees();
}

void CTaxFeeModel::OnSellFixedFee() {
    fields_.SetState(kSellFixedFlag, fields_.State(kSellFixedFlag) != 0 ? 0 : 1);
    ShowFixedFees();
}

std::optional<CTaxFeeModel::Problem> CTaxFeeModel::OnOK() {
    for (const FieldCheck& check : checks_) {
        if (auto message = CheckField(check, fields_.Text(check.id)))
            return Problem{check.id, *message};
    }
    // Dereferences the parse result unchecked, which relies on the loop above having passed the
    // same texts; the ranges also keep the cast within int.
    auto value = [this](int id) { return static_cast<int>(*ParseInteger(fields_.Text(id))); };
    buy.SyohiZei = value(kBuySyohiZei);
    buy.fixedFeeFlag = fields_.State(kBuyFixedFlag) != 0 ? 1 : 0;
    // The fee is stored even with its flag off, so the number is still there when the flag is set
    // again.
    buy.fixedFee = value(kBuyFixedFee);
    sell.SyohiZei = value(kSellSyohiZei);
    sell.JotoZei = value(kJotoZei);
    sell.JotoZei2 = value(kJotoZei2);
    sell.TorihikiZei = value(kTorihikiZei);
    sell.fixedFeeFlag = fields_.State(kSellFixedFlag) != 0 ? 1 : 0;
    sell.fixedFee = value(kSellFixedFee);
    return std::nullopt;
}
