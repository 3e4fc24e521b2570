// The trading dialogs on a real display, opened by their commands on the running program:
// the settle dialog on an open position (a partial settlement on OK, nothing on Cancel), the
// position dialog and the history dialog with a refused and an accepted entry; the save
// writes what they added.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <wx/choice.h>
#include <wx/popupwin.h>
#include <wx/spinbutt.h>
#include <wx/uiaction.h>

#include "AppHarness.h"
#include "PicturesTestApp.h"
#include "app/core/CommandTable.h"
#include "data/lists/DocFolio.h"
#include "data/lists/DocHist.h"
#include "data/lists/Quote.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "dialogs/DateField.h"
#include "doc/QuoDoc.h"
#include "platform/RecordLock.h"
#include "support/TestEnv.h"

using cmd::kFolioAdd;
using cmd::kHistAdd;
using guitest::AppHarness;
using guitest::Pump;
using picturestest::OnNextModal;
using picturestest::Press;

namespace {

// ProcessEvent runs the handler before it returns, so a command that opens a modal dialog comes
// back only when that dialog has closed. The tests therefore set their OnNextModal callback first.
void SendCommand(CMainFrame* frame, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
}

// An ordinary stock of the generated master, priced at 2600.0 yen.
CStock* PricedStock(CQuoDoc& doc) {
    for (CStock* stock : doc.Universe().Stocks()) {
        if (stock->IsEquity() && stock->market < 16) {
            // The record lock is held while the price is written and is released on return. Prices
            // are kept in tenths of a yen, so 2600.0 is stored as 26000.
            plat::ExclusiveRecordLock lock(doc.Universe().RecordLock());
            stock->price = 26000;
            return stock;
        }
    }
    return nullptr;
}

// A cash buy of 300 shares at 2500.0 yen with a buy commission of 900, shown and current in
// the portfolio's root folder.
CQuote* ShownPosition(CQuoDoc& doc, CStock& stock) {
    // The row must exist before its folder is shown, and the list gets time to fill before the row
    // is selected in it. The pointer returned is the portfolio's own row, which the tests look at
    // again after the dialog has changed it.
    CQuote trade;
    trade.code = stock.code;
    trade.kind = FolioKind::kCashBuy;
    trade.buyPrice = 25000;
    trade.shares = 300;
    trade.buyYear = 2026, trade.buyMonth = 3, trade.buyDay = 2;
    // A fee of 900 on 300 shares divides evenly: 100 shares carry 300 of it and the other 200
    // carry 600, which the settlement test counts on.
    trade.buyTax.fixedFeeFlag = 1;
    trade.buyTax.fixedFee = 900;
    CQuote* row = doc.Portfolio().AddPosition(trade);
    doc.TreeView()->SelectFolder(6, 0);
    Pump(100);
    doc.ListView()->SelectItem(row);
    Pump(50);
    return row;
}

// A missing field fails the test but leaves only this helper, so the calling callback goes on to
// the button that closes the dialog.
void SetText(wxDialog* dialog, int id, const char* text) {
    auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->SetValue(wxString::FromUTF8(text));  // with its change event, as typing
}

void Choose(wxDialog* dialog, int id, int index) {
    auto* choice = dynamic_cast<wxChoice*>(dialog->FindWindow(id));
    ASSERT_NE(choice, nullptr) << id;
    // SetSelection sends no event of its own, so the choice event is built and sent by hand;
    // without it the dialog would not learn of the new selection.
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, id);
    event.SetEventObject(choice);
    event.SetInt(index);
    choice->ProcessWindowEvent(event);
}

// A missing control gives a marker text instead of a null access, so the callback can still run on
// and close the dialog.
std::string Label(wxDialog* dialog, int id) {
    wxWindow* window = dialog->FindWindow(id);
    return window != nullptr ? window->GetLabel().utf8_string() : "<missing>";
}

// A date part as its arrows leave it: the text after a real click on "−", then after one on
// "+". GTK 3 lays the two side by side ("−" left); elsewhere they stand one above the other.
struct ArrowSteps {
    std::string before, afterDown, afterUp;
};
ArrowSteps ClickArrows(wxDialog* dialog, int editId, int spinId) {
    auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(editId));
    auto* spin = dynamic_cast<wxSpinButton*>(dialog->FindWindow(spinId));
    ArrowSteps steps;
    if (edit == nullptr || spin == nullptr) return {"<missing>", "", ""};
    steps.before = edit->GetValue().utf8_string();
    const wxRect rect = spin->GetScreenRect();
    wxUIActionSimulator mouse;
    // The control's shape tells the layout: wider than high means the arrows lie side by side.
    const bool sideBySide = rect.width > rect.height;
    for (const bool up : {false, true}) {
        // Each click lands in the middle of its half. Side by side in a control 60 wide, "−" is
        // hit 15 pixels in and "+" 45 pixels in; stacked in one 40 high, "+" is hit 10 pixels down
        // and "−" 30 pixels down.
        const wxPoint at =
            sideBySide ? wxPoint(rect.x + rect.width * (up ? 3 : 1) / 4, rect.y + rect.height / 2)
                       : wxPoint(rect.x + rect.width / 2, rect.y + rect.height * (up ? 1 : 3) / 4);
        mouse.MouseMove(at);
        // The move is handled before the click is sent, and the longer wait after the click lets
        // the new number reach the edit field before it is read.
        guitest::Pump(30);
        mouse.MouseClick();
        guitest::Pump(80);
        (up ? steps.afterUp : steps.afterDown) = edit->GetValue().utf8_string();
    }
    return steps;
}

// Each date part's arrows step from the number shown: "−" then "+" come back to it.
void ExpectArrowsStepFromTheDateShown(wxDialog* dialog, std::initializer_list<int> editSpinPairs) {
    // The ids come flat, an edit field followed by its arrows, so the loop goes two at a time.
    const std::vector<int> ids(editSpinPairs);
    for (size_t i = 0; i + 1 < ids.size(); i += 2) {
        auto* spin = dynamic_cast<wxSpinButton*>(dialog->FindWindow(ids[i + 1]));
        ASSERT_NE(spin, nullptr) << ids[i + 1];
        const ArrowSteps steps = ClickArrows(dialog, ids[i], ids[i + 1]);
        const int shown = std::stoi(steps.before);
        // The expected numbers stop at the range's ends and do not wrap. From 15 they are 14, then
        // 15; from a minimum of 1 they are 1, then 2, so there the two clicks do not return to the
        // start.
        const int down = std::max(shown - 1, spin->GetMin());
        EXPECT_EQ(steps.afterDown, std::to_string(down)) << ids[i] << " from " << shown;
        EXPECT_EQ(steps.afterUp, std::to_string(std::min(down + 1, spin->GetMax())))
            << ids[i] << " from " << shown;
    }
}

}  // namespace

TEST(TradeDialogs, SettlingPartOfAPositionSplitsItAndTheSaveWritesIt) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    CQuoDoc& doc = *harness.App().Document();
    CStock* stock = PricedStock(doc);
    ASSERT_NE(stock, nullptr);
    CQuote* row = ShownPosition(doc, *stock);
    // The command chooses its dialog by the current row: this open position brings up the
    // settlement, while an empty portfolio brings up the position dialog.
    ASSERT_EQ(doc.ListView()->GetCurrentItem(), row);

    // What the dialog shows is copied out while it is open, as its controls can't be counted on
    // once the command has returned.
    std::string caption, held, amount;
    OnNextModal([&](wxDialog* dialog) {
        caption = dialog->GetTitle().utf8_string();
        held = Label(dialog, 1217);
        SetText(dialog, 1058, "100");
        // Read after the share count is typed, since the amount is worked out from it.
        amount = Label(dialog, 1010);
        Press(dialog, wxID_OK);
    });
    SendCommand(harness.Frame(), kFolioAdd);
    Pump(50);
    EXPECT_EQ(caption, "ポートフォリオの反対売買");
    EXPECT_EQ(held, "300");
    EXPECT_NE(amount, "---");

    // The existing row becomes the settled part, with 100 shares and 300 of the fee; the remaining
    // 200 shares and 600 go into a new row at the end.
    ASSERT_EQ(doc.Portfolio().Rows().size(), 2u);
    EXPECT_EQ(row->kind, FolioKind::kSettled);
    EXPECT_EQ(row->shares, 100);
    EXPECT_EQ(row->buyTax.fixedFee, 300);
    EXPECT_EQ(doc.Portfolio().Rows().back()->shares, 200);
    EXPECT_EQ(doc.Portfolio().Rows().back()->buyTax.fixedFee, 600);
    // The only history entry is the sale: adding the position directly to the portfolio recorded
    // no purchase.
    ASSERT_EQ(doc.History().Rows().size(), 1u);
    EXPECT_EQ(doc.History().Rows().front()->kind, HistKind::kSale);

    ASSERT_TRUE(doc.SaveDataFiles());
    std::string folder;
    doc.Data().DataFolder().Get(folder);
    const std::string plist = testenv::ReadFileBytes(folder + "/PLIST.DAT");
    EXPECT_NE(plist.find(stock->code), std::string::npos);
    EXPECT_FALSE(testenv::ReadFileBytes(folder + "/HLIST.DAT").empty());
}

TEST(TradeDialogs, CancellingTheSettlementChangesNothing) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    CQuoDoc& doc = *harness.App().Document();
    CStock* stock = PricedStock(doc);
    ASSERT_NE(stock, nullptr);
    CQuote* row = ShownPosition(doc, *stock);
    bool opened = false;
    OnNextModal([&](wxDialog* dialog) {
        opened = true;
        // A count is typed before Cancel, so the test shows that an entry already made is dropped.
        SetText(dialog, 1058, "100");
        Press(dialog, wxID_CANCEL);
    });
    SendCommand(harness.Frame(), kFolioAdd);
    Pump(50);
    // Without this check the test would also pass if no dialog had opened at all.
    EXPECT_TRUE(opened);
    EXPECT_EQ(doc.Portfolio().Rows().size(), 1u);
    EXPECT_EQ(row->kind, FolioKind::kCashBuy);
    EXPECT_EQ(row->shares, 300);
    EXPECT_TRUE(doc.History().Rows().empty());
}

TEST(TradeDialogs, ThePositionDialogAddsAPositionAndItsPurchase) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    CQuoDoc& doc = *harness.App().Document();
    CStock* stock = PricedStock(doc);
    ASSERT_NE(stock, nullptr);
    doc.TreeView()->SelectFolder(6, 0);  // an empty portfolio: no row to settle
    Pump(100);

    std::string caption, price, takeProfit;
    bool closed = false;
    OnNextModal([&](wxDialog* dialog) {
        caption = dialog->GetTitle().utf8_string();
        SetText(dialog, 1001, stock->code.c_str());
        // Both prices are read before anything but the code is typed, so they are what the dialog
        // filled in itself: the stock's price, and 26000 * 1.15 = 29900 to take profit at.
        price = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(1005))->GetValue().utf8_string();
        takeProfit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(1181))->GetValue().utf8_string();
        SetText(dialog, 1058, "100");
        Press(dialog, 1002);
        if (dialog->IsModal()) Press(dialog, 1003);  // the entry loop stays open
        closed = !dialog->IsModal();
    });
    SendCommand(harness.Frame(), kFolioAdd);
    Pump(50);
    EXPECT_EQ(caption, "ポートフォリオの追加");
    EXPECT_EQ(price, "26000");
    EXPECT_EQ(takeProfit, "29900");
    EXPECT_TRUE(closed);
    ASSERT_EQ(doc.Portfolio().Rows().size(), 1u);
    const CQuote& p = *doc.Portfolio().Rows().front();
    EXPECT_EQ(p.code, stock->code);
    EXPECT_EQ(p.shares, 100);
    EXPECT_EQ(p.buyPrice, 26000);
    ASSERT_EQ(doc.History().Rows().size(), 1u);
    EXPECT_EQ(doc.History().Rows().front()->kind, HistKind::kPurchase);
    // 100 shares at 2600.0 yen cost 260000, negative as money paid out; the amount lies strictly
    // below that because costs come on top.
    EXPECT_LT(doc.History().Rows().front()->amount, -260000);
    EXPECT_TRUE(harness.messages.shown.empty());
}

TEST(TradeDialogs, TheHistoryDialogRefusesADepositBelowZeroThenAddsIt) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    CQuoDoc& doc = *harness.App().Document();
    std::string status;
    OnNextModal([&](wxDialog* dialog) {
        Choose(dialog, 1143, 2);  // 入金
        // The refused entry must leave the dialog open, as the corrected amount is typed into the
        // same one. Hence one message and one history row in the end.
        SetText(dialog, 1138, "-5000");
        Press(dialog, 1002);
        SetText(dialog, 1138, "5000");
        Press(dialog, 1002);
        status = Label(dialog, 1108);
        Press(dialog, 1003);
    });
    SendCommand(harness.Frame(), kHistAdd);
    Pump(50);
    ASSERT_EQ(harness.messages.shown.size(), 1u);
    EXPECT_EQ(harness.messages.shown[0].text, "取引額をプラス値で入力してください");
    EXPECT_EQ(status, "取引履歴を追加しました。");
    ASSERT_EQ(doc.History().Rows().size(), 1u);
    EXPECT_EQ(doc.History().Rows().front()->kind, HistKind::kDeposit);
    EXPECT_EQ(doc.History().Rows().front()->amount, 5000);
}

TEST(TradeDialogs, EveryDateArrowStepsFromTheDateShown) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    CQuoDoc& doc = *harness.App().Document();
    CStock* stock = PricedStock(doc);
    ASSERT_NE(stock, nullptr);
    doc.TreeView()->SelectFolder(0, 0);  // the position dialog, not the settlement
    Pump(100);
    bool opened = false;
    OnNextModal([&](wxDialog* dialog) {
        opened = true;
        // Simulated clicks go to whatever window lies under the pointer, so the dialog has to be
        // on top first.
        dialog->Raise();
        Pump(100);
        ExpectArrowsStepFromTheDateShown(dialog, {1170, 1139, 1171, 1140, 1172, 1141,  // buy
                                                  1175, 1178, 1176, 1179, 1177, 1180});
        Press(dialog, 1003);
    });
    SendCommand(harness.Frame(), kFolioAdd);
    Pump(50);
    ASSERT_TRUE(opened);

    // With a position current, the same command now opens the settlement, which has only the first
    // three of the date parts tried above.
    ShownPosition(doc, *stock);
    // Reset, or the first dialog would satisfy the second check.
    opened = false;
    OnNextModal([&](wxDialog* dialog) {
        opened = true;
        dialog->Raise();
        Pump(100);
        ExpectArrowsStepFromTheDateShown(dialog, {1170, 1139, 1171, 1140, 1172, 1141});
        Press(dialog, wxID_CANCEL);
    });
    SendCommand(harness.Frame(), kFolioAdd);
    Pump(50);
    ASSERT_TRUE(opened);
}

// The history dialog shows its date as 「2026年12月17日 (木)」 whatever the locale; a day picked
// in the dropped calendar is the date added.
TEST(TradeDialogs, TheHistoryDialogShowsItsDateInJapaneseWithTheWeekday) {
    struct Case {
        int year, month, day;
        const char* shown;
    };
    // Besides weekdays and both weekend days, the cases hold a leap day and a one-digit month and
    // day, which are shown without a leading zero.
    const Case cases[] = {
        {2026, 12, 17, "2026年12月17日 (木)"}, {1900, 1, 1, "1900年1月1日 (月)"},
        {2099, 12, 31, "2099年12月31日 (木)"}, {2024, 2, 29, "2024年2月29日 (木)"},
        {2026, 12, 13, "2026年12月13日 (日)"}, {2026, 12, 19, "2026年12月19日 (土)"},
    };
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    CQuoDoc& doc = *harness.App().Document();
    std::vector<std::string> shown;
    std::string today;
    bool dropped = false;
    bool stillOpen = false;
    std::string afterEsc;
    OnNextModal([&](wxDialog* dialog) {
        auto* field = dynamic_cast<CDateField*>(dialog->FindWindow(1325));
        ASSERT_NE(field, nullptr);
        today = field->GetShownText().utf8_string();
        for (const Case& c : cases) {
            // wxDateTime counts months from 0, so December, 12 here, is passed as 11.
            field->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(c.day),
                                       static_cast<wxDateTime::Month>(c.month - 1), c.year));
            shown.push_back(field->GetShownText().utf8_string());
        }
        field->SetValue(wxDateTime(1, wxDateTime::Jan, 1899));  // outside: kept as it was
        shown.push_back(field->GetShownText().utf8_string());
        // A real click on the drop button shows the calendar; Down then Enter picks the day
        // a week later.
        field->SetValue(wxDateTime(17, wxDateTime::Dec, 2026));
        wxUIActionSimulator mouse;
        mouse.MouseMove(field->DropButton()->GetScreenRect().GetPosition() + wxPoint(4, 4));
        mouse.MouseClick();
        Pump(300);
        // The calendar counts as dropped when the focus lies in a transient popup; with no focus
        // at all it counts as not dropped.
        dropped = dynamic_cast<wxPopupTransientWindow*>(
                      wxWindow::FindFocus() != nullptr ? wxGetTopLevelParent(wxWindow::FindFocus())
                                                       : nullptr) != nullptr;
        mouse.Char(WXK_DOWN);
        Pump(100);
        mouse.Char(WXK_RETURN);
        Pump(300);
        shown.push_back(field->GetShownText().utf8_string());
        // Dropped again, Esc closes the calendar with the date it dropped with, not the dialog.
        mouse.MouseMove(field->DropButton()->GetScreenRect().GetPosition() + wxPoint(4, 4));
        mouse.MouseClick();
        Pump(300);
        // Down moves the calendar on to the 31st, so Esc has a change to undo and the field must
        // still show the 24th.
        mouse.Char(WXK_DOWN);
        Pump(100);
        mouse.Char(WXK_ESCAPE);
        Pump(300);
        stillOpen = dialog->IsShown();
        afterEsc = field->GetShownText().utf8_string();
        Choose(dialog, 1143, 2);  // 入金
        SetText(dialog, 1138, "5000");
        Press(dialog, 1002);
        Press(dialog, 1003);
    });
    SendCommand(harness.Frame(), kHistAdd);
    Pump(50);
    EXPECT_EQ(today, FormatJapaneseDate(wxDateTime::Today()));
    // Eight texts: six cases at 0 to 5, the refused year 1899 at 6, which must repeat case 5, and
    // the picked day at 7. The size is asserted before they are indexed.
    ASSERT_EQ(shown.size(), std::size(cases) + 2);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(shown[i], cases[i].shown);
    EXPECT_EQ(shown[std::size(cases)], cases[std::size(cases) - 1].shown);
    // The checks above need no mouse and have already run; the ones below depend on the simulated
    // click.
    if (!dropped) GTEST_SKIP() << "the display did not deliver the simulated click";
    EXPECT_EQ(shown.back(), "2026年12月24日 (木)");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(afterEsc, "2026年12月24日 (木)");
    ASSERT_EQ(doc.History().Rows().size(), 1u);
    const auto& row = *doc.History().Rows().front();
    // The date is packed into one number: 2026 * 10000 + 12 * 100 + 24 = 20261224.
    EXPECT_EQ(row.buyYear * 10000 + row.buyMonth * 100 + row.buyDay, 20261224);
}
