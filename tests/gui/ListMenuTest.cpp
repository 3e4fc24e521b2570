// The stock list's context menu in the running program, opened as a user opens it: a right
// click on a row and Shift+F10 on the focused row, its items checked and greyed by their rules,
// an item chosen by its mnemonic key.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <map>
#include <vector>

#include "AppHarness.h"
#include "MenuRecorder.h"
#include "app/core/CommandTable.h"
#include "data/lists/Quote.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "doc/QuoDoc.h"
#include "views/ListView.h"

using guitest::AppHarness;
using guitest::Pump;
using guitest::PumpUntil;

namespace {

class ListMenu : public ::testing::Test {
protected:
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
        ASSERT_EQ(rows.size(), 1u);
        row_ = rows[0];
        harness_.Frame()->Raise();
        Pump(100);
        menu_.Listen(*list_->Body());
    }

    // The screen point of the middle of the list's first row.
    wxPoint FirstRowOnScreen() {
        wxWindow* body = list_->Body();
        return body->ClientToScreen(wxPoint(body->GetClientSize().x / 3, list_->RowHeight() / 2));
    }

    AppHarness harness_;
    CQuoDoc* doc_ = nullptr;
    CStock* stock_ = nullptr;
    CQuote* row_ = nullptr;
    CWinListView* list_ = nullptr;
    guitest::MenuRecorder menu_;
};

}  // namespace

TEST_F(ListMenu, ARightClickOnARowOpensTheMenuWhoseMnemonicChoosesTheItem) {
    ASSERT_EQ(stock_->FusenColor(), 0);
    menu_.key = '1';  // ふせん赤(&1)
    wxUIActionSimulator mouse;
    mouse.MouseMove(FirstRowOnScreen());
    Pump(50);
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    PumpUntil([&] { return stock_->FusenColor() != 0; }, 2000);
    if (menu_.opened == 0 && list_->Model().FocusedRow() < 0)
        GTEST_SKIP() << "the display did not deliver the simulated click";
    ASSERT_EQ(menu_.opened, 1);
    EXPECT_EQ(list_->Model().FocusedRow(), 0);
    ASSERT_EQ(menu_.shown.size(), cmd::ContextMenu(203).size());
    // The rules of the row under the pointer: no note yet, the properties window closed.
    EXPECT_TRUE(menu_.shown[cmd::kFusenNone].checked);
    EXPECT_FALSE(menu_.shown[cmd::kFusenRed].checked);
    EXPECT_TRUE(menu_.shown[cmd::kFusenRed].enabled);
    EXPECT_TRUE(menu_.shown[cmd::kProperties].enabled);
    EXPECT_TRUE(menu_.shown[cmd::kWatchRemove].enabled);
    EXPECT_EQ(stock_->FusenColor(), 1);
}

TEST_F(ListMenu, ShiftF10OpensTheMenuOnTheFocusedRowAndEscClosesIt) {
    list_->SelectItem(row_);
    stock_->CycleFusen(false);
    stock_->CycleFusen(false);
    list_->Body()->SetFocus();
    Pump(50);
    menu_.key = WXK_ESCAPE;
    wxUIActionSimulator keys;
    keys.Char(WXK_F10, wxMOD_SHIFT);
    PumpUntil([&] { return menu_.opened > 0; }, 2000);
    if (menu_.opened == 0) GTEST_SKIP() << "the display did not deliver the simulated key";
    Pump(200);
    EXPECT_TRUE(menu_.shown[cmd::kFusenGreen].checked);
    EXPECT_FALSE(menu_.shown[cmd::kFusenNone].checked);
    EXPECT_EQ(stock_->FusenColor(), 2);  // Esc chose nothing
    EXPECT_EQ(menu_.opened, 1);
}
