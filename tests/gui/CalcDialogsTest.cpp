// The calculators opened by their commands in the running program: typed fields recompute the
// results on screen, the boxes and buttons act, "終了" ends each, and nothing is written.
#include <gtest/gtest.h>

#include <functional>

#include "AppHarness.h"
#include "PicturesTestApp.h"
#include "app/core/CommandTable.h"
#include "data/lists/DocFolio.h"
#include "dialogs/DlgCalc.h"
#include "dialogs/DlgTaxFee.h"
#include "dialogs/core/CalcRange.h"
#include "dialogs/core/CalcSoneki.h"
#include "dialogs/core/CalcZaimu.h"
#include "dialogs/core/TaxFeeModel.h"
#include "doc/QuoDoc.h"

using guitest::AppHarness;
using picturestest::OnNextModal;
using picturestest::Press;

namespace {

// The ASSERT returns from this helper alone: a missing field records a fatal failure, but the
// caller's later steps still run.
void Type(wxWindow* dialog, int id, const char* text) {
    auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->SetValue(wxString::FromUTF8(text));  // sends the change as typing does
}

// SetSelection changes the choice without sending an event, so the event is built and sent by
// hand. ProcessWindowEvent runs the handlers before it returns, so a label read right afterwards
// shows their result.
void Choose(wxWindow* dialog, int id, int index) {
    auto* choice = dynamic_cast<wxChoice*>(dialog->FindWindow(id));
    ASSERT_NE(choice, nullptr) << id;
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, id);
    event.SetEventObject(choice);
    event.SetInt(index);
    choice->ProcessWindowEvent(event);
}

// A missing control gives a text instead of a null dereference, so a comparison with an expected
// value fails and shows why.
std::string Label(wxWindow* dialog, int id) {
    wxWindow* w = dialog->FindWindow(id);
    return w ? w->GetLabel().utf8_string() : "<missing>";
}

// Acts on the fee-and-tax dialog once it runs modally over a calculator.
void OnTaxFeeDialog(std::function<void(wxDialog*)> act, int tries = 200) {
    // CallAfter only queues the work, so this must be called before the press that opens the
    // dialog; the dialog's own modal loop then runs it. The lambda is mutable so that `act` can be
    // moved on into the next try.
    wxTheApp->CallAfter([act = std::move(act), tries]() mutable {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<CDlgTaxFee*>(window); dialog && dialog->IsModal()) {
                act(dialog);
                return;
            }
        // The countdown bounds the wait: 200 further tries with 5 ms of sleep each, about a
        // second, then the chain ends without calling `act`.
        if (tries > 0) {
            wxMilliSleep(5);
            OnTaxFeeDialog(std::move(act), tries - 1);
        }
    });
}

// Runs the command; `act` drives the calculator while it is modal. The dialog's result.
void RunCommand(AppHarness& harness, int command, std::function<void(wxDialog*)> act,
                std::string& caption) {
    // Set up before the command is sent, because ProcessEvent below does not return while the
    // modal calculator is open.
    OnNextModal([&caption, act = std::move(act)](wxDialog* dialog) {
        caption = dialog->GetTitle().utf8_string();
        act(dialog);
        // Ends the calculator after `act`, which lets ProcessEvent return and the test go on to
        // its expectations.
        Press(dialog, calc::kEnd);
    });
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(harness.Frame());
    harness.Frame()->GetEventHandler()->ProcessEvent(event);
}

}  // namespace

TEST(CalcDialogs, StopPrices) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    // Labels are copied out while the dialog is open and compared only after it has closed.
    std::string caption, width, high, low, nextHigh, change;
    RunCommand(
        harness, cmd::kCalcStop,
        [&](wxDialog* d) {
            Type(d, calcid::kPrevClose, "2998");
            Type(d, calcid::kPrice, "2998");
            // Read before the box is ticked, so this is the high at the ordinary width.
            high = Label(d, calcid::kHigh);
            change = Label(d, calcid::kChange);
            auto* box = dynamic_cast<wxCheckBox*>(d->FindWindow(calcid::kFourfoldToday));
            // SetValue sends no event for a check box either, hence the event made by hand; its
            // int of 1 means checked.
            box->SetValue(true);
            wxCommandEvent checked(wxEVT_CHECKBOX, calcid::kFourfoldToday);
            checked.SetEventObject(box);
            checked.SetInt(1);
            box->ProcessWindowEvent(checked);
            width = Label(d, calcid::kWidth);
            low = Label(d, calcid::kLow);
            nextHigh = Label(d, calcid::kNextHigh);
        },
        caption);
    EXPECT_EQ(caption, "ストップ値の計算");
    EXPECT_EQ(high, "3,500");
    EXPECT_EQ(change, "---");
    // Four times an ordinary width of 500. The low follows from it: 2998 - 2000 = 998.
    EXPECT_EQ(width, "2,000");
    EXPECT_EQ(low, "998");
    EXPECT_EQ(nextHigh, "3,500");  // the next day's box is its own
    harness.CloseForced();
}

TEST(CalcDialogs, ProfitAndLossWithBreakEven) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    CQuoDoc& doc = *GetActiveQuoDoc();
    // Counted before the calculator opens, to show at the end that its trades leave the portfolio
    // alone.
    const size_t positions = doc.Portfolio().Rows().size();
    std::string caption, amount, tax, detailsTax, sell, profit;
    RunCommand(
        harness, cmd::kCalcProfit,
        [&](wxDialog* d) {
            // Prices are typed in tenths: 10000 is 1,000.0, and times 100 shares gives the amount
            // of 100,000.
            Type(d, calcid::kBuyPrice, "10000");
            Type(d, calcid::kShares, "100");
            amount = Label(d, calcid::kBuyAmount);
            Type(d, calcid::kSellPrice, "12000");
            Choose(d, calcid::kTaxClass, 3);
            tax = Label(d, calcid::kGainsTax);
            // "詳細(&D)...": the fee-and-tax dialog on copies; OK gives the new rate back.
            OnTaxFeeDialog([](wxDialog* taxes) {
                Type(taxes, CTaxFeeModel::kJotoZei2, "30000");
                Press(taxes, wxID_OK);
            });
            // Returns only once the fee-and-tax dialog has closed, so the next label already
            // carries the new rate.
            Press(d, calcid::kDetails);
            detailsTax = Label(d, calcid::kGainsTax);
            // Emptied first, so that a sell price found afterwards can only come from the
            // break-even button.
            Type(d, calcid::kSellPrice, "");
            Type(d, calcid::kShares, "1000");
            Press(d, calcid::kBreakEven);
            // Reads the field's contents with GetValue, since Label() would return the control's
            // label and not its text.
            sell = dynamic_cast<wxTextCtrl*>(d->FindWindow(calcid::kSellPrice))
                       ->GetValue()
                       .utf8_string();
            profit = Label(d, calcid::kProfit);
        },
        caption);
    EXPECT_EQ(caption, "損益計算");
    EXPECT_EQ(amount, "100,000");
    EXPECT_EQ(tax, "-2,900");
    // The same gain taxed at one and a half times the former rate: 2,900 x 1.5 = 4,350.
    EXPECT_EQ(detailsTax, "-4,350");
    EXPECT_FALSE(sell.empty());
    EXPECT_NE(profit, "---");
    // The break-even price is not pinned to a number; it only has to leave a profit that is not
    // negative.
    EXPECT_EQ(profit.front() == '-', false);
    EXPECT_EQ(doc.Portfolio().Rows().size(), positions);
    harness.CloseForced();
}

TEST(CalcDialogs, FinancialRatios) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    std::string caption, roe, roa;
    RunCommand(
        harness, cmd::kCalcRatios,
        [&](wxDialog* d) {
            // The ratios follow from these entries: ROE is EPS over BPS, 10000 / 100000 = 10%, and
            // ROA is ROE times the equity ratio, where 500 means 50.0%, giving 5%.
            Type(d, calcid::kPrice, "20000");
            Type(d, calcid::kBps, "100000");
            Type(d, calcid::kEquityRatio, "500");
            Type(d, calcid::kEps, "10000");
            roe = Label(d, calcid::kRoe);
            roa = Label(d, calcid::kRoa);
        },
        caption);
    EXPECT_EQ(caption, "財務指標の計算");
    EXPECT_EQ(roe, "10.00%");
    EXPECT_EQ(roa, "5.00%");
    harness.CloseForced();
}
