// The properties window and the watch-list entry dialogs in the running program: opened by
// their commands on a fixture document, driven by button events, compared on the documents.
#include <gtest/gtest.h>
#include <optional>

#include <string>
#include <vector>

#include "AppHarness.h"
#include "PicturesTestApp.h"
#include "app/core/CommandTable.h"
#include "data/lists/DocSelect.h"
#include "data/lists/Quote.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "dialogs/DlgProp.h"
#include "dialogs/core/AddSelectModel.h"
#include "doc/QuoDoc.h"
#include "views/ListView.h"

using guitest::AppHarness;
using guitest::Pump;
using picturestest::OnNextModal;
using picturestest::Press;

namespace {

// Runs the command's handler before returning. For a command that opens a modal dialog, this
// returns only after the dialog has ended, so whatever acts on the dialog must be queued first.
void SendCommand(CMainFrame* frame, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
}

// Unlike Press, this does not check that the button exists or is enabled. The event goes straight
// to the window's own handlers and skips any bound on the button itself.
void Click(wxWindow* window, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(window->FindWindow(id));
    window->ProcessWindowEvent(click);
}

// ChangeValue sets the text without sending wxEVT_TEXT, so a window that reacts to typing needs
// that event sent separately. A failed assertion leaves only this helper, and the calling test
// goes on.
void Type(wxWindow* window, int id, const char* text) {
    auto* edit = dynamic_cast<wxTextCtrl*>(window->FindWindow(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->ChangeValue(wxString::FromUTF8(text));
}

// The started program with a watched stock focused in the list.
class Properties : public ::testing::Test {
protected:
    // The steps depend on each other: the document exists once the harness has started, and the
    // list has a row to select only after the entry is added. A fatal failure here makes gtest
    // skip the test body.
    void SetUp() override {
        ASSERT_TRUE(harness_.Start());
        doc_ = harness_.App().Document();
        for (CStock* s : doc_->Universe().Stocks())
            if (s->IsEquity()) {
                stock_ = s;
                break;
            }
        ASSERT_NE(stock_, nullptr);
        doc_->AddWatchEntry(0, stock_->code.c_str(), 0, 0, "");
        Pump();
        list_ = dynamic_cast<CWinListView*>(doc_->ListView());
        ASSERT_NE(list_, nullptr);
        std::vector<CQuote*> rows;
        doc_->WatchList().GetRows(0, rows);
        // Exactly one row means rows[0] must be the entry just added. The duplicate test later
        // expects this same count.
        ASSERT_EQ(rows.size(), 1u);
        list_->SelectItem(rows[0]);
        prop_ = harness_.Frame()->Properties();
        ASSERT_NE(prop_, nullptr);
    }

    // Declared first, so it is destroyed last. The raw pointers below are borrowed from the
    // program it started and are not deleted here.
    AppHarness harness_;
    CQuoDoc* doc_ = nullptr;
    CStock* stock_ = nullptr;
    CWinListView* list_ = nullptr;
    CDlgProp* prop_ = nullptr;
};

}  // namespace

// One window object serves all four showings. Each edit uses a different price, so the value left
// in the stock tells which button wrote it: 12345 by Apply, 13000 by OK, while 14000 and 15000
// must never arrive.
TEST_F(Properties, AltEnterShowsTheRowApplyAndOkWriteCancelAndEscWriteNothing) {
    EXPECT_FALSE(prop_->IsShown());
    SendCommand(harness_.Frame(), cmd::kProperties);
    Pump();
    ASSERT_TRUE(prop_->IsShown());
    EXPECT_EQ(prop_->Model().Page(), prop::Page::kStock);
    EXPECT_TRUE(prop_->GroupPanel(prop::Group::kStock)->IsShown());
    EXPECT_FALSE(prop_->GroupPanel(prop::Group::kPortfolio)->IsShown());
    auto* name = dynamic_cast<wxStaticText*>(prop_->FindWindow(prop::kName));
    ASSERT_NE(name, nullptr);
    // rfind with position 0 can match only at the start, so this is a prefix test: the label may
    // carry more text after the stock's name.
    EXPECT_EQ(name->GetLabel().utf8_string().rfind(stock_->displayName, 0), 0u);

    Type(prop_, prop::kPrice, "12345");
    Type(prop_, prop::kLowerTarget, "900");
    Click(prop_, prop::kApply);
    EXPECT_EQ(stock_->price, 12345);
    EXPECT_EQ(stock_->alarm.LowerTarget(), 900);
    EXPECT_TRUE(prop_->IsShown());

    Type(prop_, prop::kPrice, "13000");
    Click(prop_, prop::kOk);
    EXPECT_EQ(stock_->price, 13000);
    EXPECT_FALSE(prop_->IsShown());
    // Only the presence of the saved position is checked, since its value depends on where the
    // window was placed.
    EXPECT_TRUE(harness_.Dword("Window\\Prop", "Left").has_value());

    SendCommand(harness_.Frame(), cmd::kProperties);
    Pump();
    ASSERT_TRUE(prop_->IsShown());
    Type(prop_, prop::kPrice, "14000");
    Click(prop_, prop::kCancel);
    EXPECT_EQ(stock_->price, 13000);
    EXPECT_FALSE(prop_->IsShown());

    SendCommand(harness_.Frame(), cmd::kProperties);
    Pump();
    Type(prop_, prop::kPrice, "15000");
    // wx offers a key press to a window as wxEVT_CHAR_HOOK before normal key handling, so Esc is
    // simulated at that stage, whichever field has the focus.
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    prop_->ProcessWindowEvent(escape);
    EXPECT_FALSE(prop_->IsShown());
    EXPECT_EQ(stock_->price, 13000);
}

TEST_F(Properties, ClearingTheListHandsTheWindowNoRow) {
    SendCommand(harness_.Frame(), cmd::kProperties);
    Pump();
    ASSERT_EQ(prop_->Model().Page(), prop::Page::kStock);
    std::vector<CQuote*> rows;
    doc_->WatchList().GetRows(0, rows);
    // Nothing is pumped between the deletion and the checks, so the window must let go of the row
    // during this call and not in a later event.
    list_->DeleteItem(rows[0]);
    EXPECT_EQ(prop_->Model().Item(), nullptr);
    EXPECT_EQ(prop_->Model().Page(), prop::Page::kNone);
    EXPECT_FALSE(prop_->GroupPanel(prop::Group::kStock)->IsShown());
}

TEST_F(Properties, WatchAddCommandAddsAnEntryWithItsTargets) {
    CStock* other = nullptr;
    // The watched stock is skipped because its code is already in folder 0 and would be turned
    // down as a duplicate.
    for (CStock* s : doc_->Universe().Stocks())
        if (s->IsEquity() && s != stock_) {
            other = s;
            break;
        }
    ASSERT_NE(other, nullptr);
    const std::string code = other->code;
    // Queued before the command, which blocks while the dialog is open. That also keeps the locals
    // captured by reference alive while the callback runs.
    OnNextModal([&](wxDialog* dialog) {
        Type(dialog, addselect::kCode, code.c_str());
        // Type sets the code silently, so the change event is sent by hand for the dialog to
        // notice it.
        wxCommandEvent changed(wxEVT_TEXT, addselect::kCode);
        changed.SetEventObject(dialog->FindWindow(addselect::kCode));
        dialog->FindWindow(addselect::kCode)->ProcessWindowEvent(changed);
        Type(dialog, addselect::kLowerTarget, "800");
        Type(dialog, addselect::kUpperTarget, "1500");
        Type(dialog, addselect::kMemo, "メモ");
        Press(dialog, addselect::kAdd);
        auto* status = dynamic_cast<wxStaticText*>(dialog->FindWindow(addselect::kStatus));
        EXPECT_EQ(status->GetLabel().utf8_string(), addselect::kAdded);
        // Ends the modal loop, which lets the SendCommand call below return.
        Press(dialog, addselect::kEnd);
    });
    SendCommand(harness_.Frame(), cmd::kWatchAdd);
    EXPECT_TRUE(other->Flags() & StockFlag::kWatch);
    EXPECT_EQ(other->alarm.LowerTarget(), 800);
    EXPECT_EQ(other->alarm.UpperTarget(), 1500);
    EXPECT_EQ(other->memo, "メモ");
}

// Alt+Enter on an empty folder shows only the window's frame; Esc; Alt+Enter on a row must show
// the whole stock page, however small the window was before.
TEST_F(Properties, TheWindowFitsTheShownPageEveryTimeItIsShown) {
    doc_->TreeView()->SelectFolder(7, 0);  // the empty account history
    Pump(100);
    // The case needs no current row; otherwise the window would open on a stock page and never be
    // small.
    ASSERT_EQ(doc_->ListView()->GetCurrentItem(), nullptr);
    SendCommand(harness_.Frame(), cmd::kProperties);
    Pump(100);
    ASSERT_TRUE(prop_->IsShown());
    EXPECT_EQ(prop_->Model().Page(), prop::Page::kNone);
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    prop_->ProcessWindowEvent(escape);
    Pump(100);
    ASSERT_FALSE(prop_->IsShown());

    doc_->TreeView()->SelectFolder(0, 0);
    Pump(100);
    std::vector<CQuote*> rows;
    doc_->WatchList().GetRows(0, rows);
    list_->SelectItem(rows[0]);
    SendCommand(harness_.Frame(), cmd::kProperties);
    Pump(200);
    ASSERT_TRUE(prop_->IsShown());
    ASSERT_EQ(prop_->Model().Page(), prop::Page::kStock);
    // CalcMin works out the minimum afresh from the items now shown, so it measures the stock page
    // and not the empty one shown before.
    const wxSize needed = prop_->GetSizer()->CalcMin();
    const wxSize client = prop_->GetClientSize();
    EXPECT_GE(client.y, needed.y);
    EXPECT_GE(client.x, needed.x);
    // The last rows of the page lie inside the window.
    for (int id : {prop::kStockMemo, prop::kBasePrice}) {
        wxWindow* field = prop_->FindWindow(id);
        ASSERT_NE(field, nullptr) << id;
        // A field's own position is relative to its parent panel, so it is converted through
        // screen coordinates. GetBottom is the last pixel row inside: a field at y 300 with height
        // 24 gives 323.
        const wxRect inWindow(prop_->ScreenToClient(field->GetScreenPosition()), field->GetSize());
        EXPECT_LE(inWindow.GetBottom(), client.y) << id;
    }
}

// "12x" in a target is refused with the framework's message, the field focused and the dialog
// open; a code already in the folder says so in the status text and adds nothing.
TEST_F(Properties, WatchAddRefusesAPartNumberAndSaysWhyADuplicateIsNotAdded) {
    const std::string code = stock_->code;  // already in watch folder 0
    bool stayed = false;
    std::string status;
    // The id, not the window: the window is gone once the dialog ends.
    std::optional<int> focusedId;
    OnNextModal([&](wxDialog* dialog) {
        auto* codeEdit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(addselect::kCode));
        // SetValue sends wxEVT_TEXT itself, so no separate event is needed here.
        codeEdit->SetValue(wxString::FromUTF8(code));  // with its change event, as typing
        Type(dialog, addselect::kUpperTarget, "12x");
        Press(dialog, addselect::kAdd);
        stayed = dialog->IsModal();
        if (wxWindow* focused = wxWindow::FindFocus()) focusedId = focused->GetId();
        // A valid number gets the second attempt past the target check, so that the duplicate code
        // is what stops it.
        Type(dialog, addselect::kUpperTarget, "1500");
        Press(dialog, addselect::kAdd);
        status = dynamic_cast<wxStaticText*>(dialog->FindWindow(addselect::kStatus))
                     ->GetLabel()
                     .utf8_string();
        Press(dialog, addselect::kEnd);
    });
    SendCommand(harness_.Frame(), cmd::kWatchAdd);
    EXPECT_TRUE(stayed);
    // One message for two refusals: the bad number raises a message, while the duplicate is
    // reported only in the status text.
    ASSERT_EQ(harness_.messages.shown.size(), 1u);
    EXPECT_EQ(harness_.messages.shown[0].text, "整数を入力してください。");
    // FindFocus can return null when no window of the program has the focus, and the check is then
    // skipped.
    if (focusedId) {
        EXPECT_EQ(*focusedId, addselect::kUpperTarget);
    }
    EXPECT_EQ(status, addselect::kAlreadyThere);
    std::vector<CQuote*> rows;
    doc_->WatchList().GetRows(0, rows);
    EXPECT_EQ(rows.size(), 1u);
    // The second attempt carried a valid 1500, yet a refused duplicate must leave the existing
    // stock's target unchanged.
    EXPECT_EQ(stock_->alarm.UpperTarget(), 0);
}
