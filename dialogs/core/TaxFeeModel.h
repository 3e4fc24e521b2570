// The tax-and-fee dialog's model: the nine tax and fixed-fee values of a trade's buy and sell
// snapshots, edited in place of the snapshots until OK.
//
// Contract: the opener sets the two sections and the snapshots, then Init fills the fields;
// OnOK checks every rate field (0 to 100000, disabled ones too) and the fixed fees (a whole
// number within int), and only when all pass copies the nine values into the snapshots. The
// plans and own-plan flags of the snapshots are never touched. A disabled section greys its
// tax rates only; its fixed-fee box stays usable.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/money/Tax.h"
#include "dialogs/core/FieldCheck.h"
#include "dialogs/core/TradeKit.h"

class CTaxFeeModel {
public:
    // Control ids.
    enum : int {
        kBuySyohiZei = 1014,
        kBuyFixedFlag = 1115,
        kBuyFixedFee = 1013,
        kSellSyohiZei = 1116,
        kJotoZei = 1117,
        kJotoZei2 = 1197,
        kTorihikiZei = 1118,
        kSellFixedFlag = 1119,
        kSellFixedFee = 1120,
        // Labels and units that follow their fields.
        kBuySyohiZeiLabel = 2017,
        kBuySyohiZeiUnit = 3012,
        kBuyFixedFeeUnit = 3013,
        kSellSyohiZeiLabel = 2018,
        kSellSyohiZeiUnit = 3014,
        kJotoZeiLabel = 2019,
        kJotoZeiUnit = 3015,
        kJotoZei2Label = 2032,
        kJotoZei2Unit = 3026,
        kTorihikiZeiLabel = 2020,
        kTorihikiZeiUnit = 3016,
        kSellFixedFeeUnit = 3017,
    };
    static constexpr int kMaxRate = 100000;  // 1/100 000

    // Set by the opener before Init.
    bool buySection = true;
    bool sellSection = true;
    CTax buy;
    CTax sell;

    void Init();
    void OnBuyFixedFee();
    void OnSellFixedFee();
    // The first failing field and its message; nothing (and the snapshots written) when all
    // pass.
    struct Problem {
        int id;
        std::string message;
    };
    std::optional<Problem> OnOK();

    CDialogFields& Fields() { return fields_; }
    const CDialogFields& Fields() const { return fields_; }

private:
    void ShowFixedFees();

    CDialogFields fields_;
    std::vector<FieldCheck> checks_;
};
