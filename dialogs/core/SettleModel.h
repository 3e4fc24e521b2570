// The settle dialog's model: settles an open position at a price, a number of shares and a
// date, into an account, under a fee plan and tax type, showing the cash amount it gives.
//
// Contract: the opener (CQuoDoc::SettlePosition) fills the members marked "given", then Init
// fills the fields; the window calls the handlers; OnOK reads the fields back into the
// members: the settlement price, the settled shares (0 when negative or above the shares held),
// the date parts (each 0 outside its range), the account (also stored as Window\Dialog\History
// Folder), the fee-plan and tax-type indices and the comment cut to its buffer. The tax type
// chosen acts only on the amount shown and the withholding rate it sets; the position keeps
// its own.
#pragma once

#include <string>

#include "data/money/Tax.h"
#include "dialogs/core/FieldCheck.h"
#include "dialogs/core/TaxFeeModel.h"
#include "dialogs/core/TradeKit.h"

class CSettleModel {
public:
    enum : int {
        kName = 1008,
        kKind = 1143,
        kPriceLabel = 2027,
        kPositionPrice = 1005,
        kHeld = 1217,
        kSettlePrice = 1017,
        kPlan = 1148,
        kShares = 1058,
        kTaxType = 1004,
        kYear = 1170,
        kMonth = 1171,
        kDay = 1172,
        kYearSpin = 1139,
        kMonthSpin = 1140,
        kDaySpin = 1141,
        kAccount = 1131,
        kAmount = 1010,
        kComment = 1104,
        kDetails = 1113,
    };

    explicit CSettleModel(ITradeDoc& doc) : doc_(doc) {}

    // ---- Given by the opener ----
    std::string name;       // "code name"
    int kind = 1;           // 1, 2 or 3; fixed while the dialog is open
    int positionPrice = 0;  // buy price for kinds 1 and 2, sell price for kind 3
    int openingPlanIndex = 0;
    CTax opening;  // the position's opening-side snapshot (a copy)
    // ---- Given and returned ----
    int planIndex = -1;     // the settlement snapshot's plan
    int taxTypeIndex = -1;  // the position's tax type + 1
    int accountIndex = -1;
    int settlePrice = 0;
    int settleShares = 0;
    int sharesHeld = 0;
    DateParts date;
    std::string comment;
    CTax settlement;  // the closing-side snapshot (a copy)

    void Init();
    // EN_CHANGE of the settlement price and the shares: the amount again.
    void OnFieldChange() { UpdateAmount(); }
    void OnPlanChange(int index);
    void OnTaxTypeChange(int index);
    // The details dialog's model on the position's buy and sell sides, both sections on; after
    // it closes OnDetailsClosed takes its snapshots back on OK (plans included).
    CTaxFeeModel DetailsModel() const;
    void OnDetailsClosed(const CTaxFeeModel& details, bool ok);
    void OnOK();
    // What OK checks before it runs: the price, at most the shares held, the date, the comment.
    std::vector<FieldCheck> Checks() const;

    CDialogFields& Fields() { return fields_; }
    const CDialogFields& Fields() const { return fields_; }

private:
    void UpdateAmount();
    CTax& BuySide() { return kind == 3 ? settlement : opening; }
    CTax& SellSide() { return kind == 3 ? opening : settlement; }
    const CTax& BuySide() const { return kind == 3 ? settlement : opening; }
    const CTax& SellSide() const { return kind == 3 ? opening : settlement; }

    ITradeDoc& doc_;
    CDialogFields fields_;
};
