// The calculators' models (profit and loss, financial ratios, stop prices): their controls'
// texts, states and list entries by control id (the trading dialogs' CDialogFields), the tax
// type and the two fee-and-tax snapshots every calculator starts from, and the stock heading.
// A calculator computes on what the user types and on the stock of the list's current row; it
// writes no setting and no record.
//
// Contract: a control's text is "" until something sets it, except the result texts a
// calculator starts at "---". A field's change arrives as Change(id, text), a box's as
// ChangeState(id, state); each stores the value and runs the control's handler, and the window
// copies Fields() back to its controls. Texts are UTF-8.
//
// Threads: UI thread. Reading the row's stock takes the universe's record lock shared.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "data/money/Tax.h"
#include "dialogs/core/FieldCheck.h"
#include "dialogs/core/TradeKit.h"

class CDocSec;
class CQuote;
class CRegData;
class CStock;
namespace plat {
class RecordLock;
}

namespace calc {
constexpr int kEnd = 1003;      // "終了"
constexpr int kHeading = 1008;  // "code name (market)"
constexpr int kSector = 1153;   // "【sector】"

// What a calculator starts from: the list's current row (null for none) and, for the
// profit-and-loss calculator, the sheet the list remembers for the asset folder.
struct Start {
    const CQuote* row = nullptr;
    uint32_t assetSheet = 0;
};

// An unsigned field (FieldUnsigned) held in an int: a value past int reads 0 as junk does.
int ReadUnsigned(std::string_view text);
// The percent of a ratio in 1/10 000 with two decimals and its thousands: "20.00%", "-0.50%".
std::string PercentText(int64_t permyriad);
}  // namespace calc

class CCalcBase {
public:
    CCalcBase(CRegData& settings, CDocSec& plans);
    virtual ~CCalcBase() = default;
    CCalcBase(const CCalcBase&) = delete;
    CCalcBase& operator=(const CCalcBase&) = delete;

    const std::string& Text(int id) const { return fields_.Text(id); }
    int State(int id) const { return fields_.State(id); }
    const CDialogFields& Fields() const { return fields_; }
    // The user changed an edit's text, or a box's state (check 0/1, list selection).
    void Change(int id, std::string_view text);
    void ChangeState(int id, int state);

    // What "終了" checks before the calculator closes (its number fields).
    virtual std::vector<FieldCheck> Checks() const = 0;

    int TaxType() const { return taxType_; }
    const CTax& BuySnapshot() const { return buy_; }
    const CTax& SellSnapshot() const { return sell_; }

protected:
    // Tax type from Option\Calc TaxType (default 9); both snapshots loaded with the plan that
    // Option\Calc Fee names, own-plan flag 1.
    void InitBase();
    // 1008 and 1153 for a stock with an ordinary code.
    void SetHeading(const CStock& stock);
    void SetText(int id, std::string text) { fields_.SetText(id, std::move(text)); }
    // Result texts before anything is computed.
    void SetDashes(std::initializer_list<int> ids) {
        for (int id : ids) fields_.SetText(id, "---");
    }
    // A control's handler; its text or state is already stored.
    virtual void OnChange(int id) = 0;

    CDialogFields fields_;

    CRegData& settings_;
    CDocSec& plans_;
    int taxType_ = 9;
    CTax buy_, sell_;
};
