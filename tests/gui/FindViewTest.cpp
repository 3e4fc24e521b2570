// The find pane in the running program: Ctrl+F on a summary row opens it with the focus inside;
// its searches fill the real list; its controls hold what the form is made of; the record is
// written when the pane goes.
#include <gtest/gtest.h>

#include <climits>

#include <dlfcn.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "AppHarness.h"
#include "app/CommandHandlers.h"
#include "app/core/CommandTable.h"
#include "data/lists/Quote.h"
#include "data/stock/Stock.h"
#include "dialogs/DlgProp.h"
#include "doc/QuoDoc.h"
#include "gui/UiFont.h"
#include "views/FindView.h"
#include "views/ListView.h"
#include "views/TreeButton.h"
#include "views/TreeView.h"

using guitest::AppHarness;
using guitest::Pump;
using guitest::PumpUntil;

namespace {

CWinTreeButton* TreePane(AppHarness& harness) {
    return dynamic_cast<CWinTreeButton*>(harness.Frame()->PaneWindow(frame::Pane::kTreeTabs));
}

CWinListView* List(AppHarness& harness) {
    return dynamic_cast<CWinListView*>(harness.App().Document()->ListView());
}

// Sends a command as an accelerator does: the frame is its event object.
void SendAsAccelerator(CMainFrame* frame, int command) {
    wxCommandEvent event(wxEVT_MENU, CCommandHandlers::MenuIdOf(command));
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
}

bool Inside(const wxWindow* window, const wxWindow* container) {
    for (; window != nullptr; window = window->GetParent())
        if (window == container) return true;
    return false;
}

}  // namespace

// The assets root lists only summary rows without positions: Ctrl+F there hands no stock, so
// the focus goes into the find view.
TEST(FindViewWindow, CtrlFOnASummaryRowFocusesTheFindView) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    CWinTreeButton* pane = TreePane(harness);
    CWinListView* list = List(harness);
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(list, nullptr);
    pane->TreeView()->SelectFolder(5, 0);
    Pump();
    ASSERT_GT(list->Model().RowCount(), 0);
    list->Model().SetFocusedRow(0);
    CQuote* row = list->GetCurrentItem();
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->HasFlag(RowFlag::kSummaryMask));
    list->TakeFocus();
    Pump();

    SendAsAccelerator(harness.Frame(), cmd::kFind);
    EXPECT_TRUE(pane->IsFindShown());
    EXPECT_TRUE(pane->FindView()->IsShown());
    EXPECT_EQ(pane->FindView()->ReferenceStock(), nullptr);
    EXPECT_TRUE(PumpUntil([&] { return Inside(wxWindow::FindFocus(), pane->FindView()); }));
    EXPECT_EQ(wxWindow::FindFocus(), pane->FindView()->TextField());
    harness.CloseForced();
}

// A typed text fills the list with what it finds, no row selected, and "閉じる" brings the tree
// back; the filter button lists stocks of the chosen market by market value.
TEST(FindViewWindow, TheFindPaneFillsTheListOnASearch) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    CWinTreeButton* pane = TreePane(harness);
    CWinListView* list = List(harness);
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(list, nullptr);
    pane->ShowFind();
    Pump();
    CWinFindView* find = pane->FindView();
    // Taller than the pane: it scrolls to its last control.
    EXPECT_GT(find->GetVirtualSize().GetHeight(), find->GetClientSize().GetHeight());
    find->Scroll(0, find->GetVirtualSize().GetHeight());
    Pump();
    EXPECT_GT(find->GetViewStart().y, 0);
    wxWindow* closeButton = find->FindWindow(CWinFindView::kIdClose);
    ASSERT_NE(closeButton, nullptr);
    EXPECT_LT(closeButton->GetPosition().y, find->GetClientSize().GetHeight());

    find->TextField()->SetValue(wxString::FromUTF8("1"));  // one byte: nothing
    EXPECT_TRUE(find->Search().TextResults().empty());
    find->TextField()->SetValue(wxString::FromUTF8("13"));
    const size_t found = find->Search().TextResults().size();
    ASSERT_GT(found, 0u);
    EXPECT_EQ(list->Model().RowCount(), static_cast<int>(found));
    EXPECT_EQ(list->GetCurrentItem(), nullptr);
    for (CStock* s : find->Search().TextResults()) EXPECT_TRUE(s->HasFlag(StockFlag::kFound));
    // The columns fit the found stocks' texts, as after a folder change.
    const std::vector<int> shown = list->ColumnWidths();
    list->SizeColumnsToContents();
    EXPECT_EQ(list->ColumnWidths(), shown);

    // The filter: a list change before the first run leaves the list as it is.
    find->FilterList(kFindMarket)->SetSelection(1);
    wxCommandEvent changed(wxEVT_CHOICE, find->FilterList(kFindMarket)->GetId());
    changed.SetEventObject(find->FilterList(kFindMarket));
    changed.SetInt(1);
    find->FilterList(kFindMarket)->GetEventHandler()->ProcessEvent(changed);
    EXPECT_EQ(list->Model().RowCount(), static_cast<int>(found));
    wxCommandEvent click(wxEVT_BUTTON, CWinFindView::kIdFilter);
    auto* filter = dynamic_cast<wxButton*>(find->FindWindow(CWinFindView::kIdFilter));
    ASSERT_NE(filter, nullptr);
    click.SetEventObject(filter);
    filter->GetEventHandler()->ProcessEvent(click);
    const StockList& prime = find->Search().FilterResults();
    ASSERT_FALSE(prime.empty());
    EXPECT_EQ(list->Model().RowCount(), static_cast<int>(prime.size()));
    for (CStock* s : prime) EXPECT_EQ(s->market, 1);

    auto* close = dynamic_cast<wxButton*>(find->FindWindow(CWinFindView::kIdClose));
    ASSERT_NE(close, nullptr);
    wxCommandEvent closing(wxEVT_BUTTON, CWinFindView::kIdClose);
    closing.SetEventObject(close);
    close->GetEventHandler()->ProcessEvent(closing);
    EXPECT_FALSE(pane->IsFindShown());
    EXPECT_TRUE(pane->TreeView()->IsShown());
    harness.CloseForced();
}

// The form is the record's: the stored preset shows at start, a preset puts its switches and
// bounds on the form, bound fields keep digits only, and a screening reads the form.
TEST(FindViewWindow, PresetsAndBoundsOnTheForm) {
    AppHarness harness;
    harness.SetDword("Window\\FindView", "Type", 7);
    harness.SetDword("Window\\FindView", "TradeL", 250);
    ASSERT_TRUE(harness.Start());
    CWinFindView* find = TreePane(harness)->FindView();
    EXPECT_EQ(find->PresetList()->GetSelection(), kUserPreset);
    EXPECT_EQ(find->LowerBound(kScreenPrice)->GetValue().utf8_string(), "250");
    EXPECT_EQ(find->FilterList(kFindVolume)->GetCount(), 17u);
    EXPECT_EQ(find->FilterList(kFindVolume)->GetSelection(), 0);
    EXPECT_EQ(find->Switch(kScreenRoe)->GetFont(), TheUiFont());
    EXPECT_EQ(find->FilterList(kFindMarket)->GetFont(), TheUiFont());

    find->PresetList()->SetSelection(3);
    wxCommandEvent chosen(wxEVT_CHOICE, CWinFindView::kIdPreset);
    chosen.SetEventObject(find->PresetList());
    chosen.SetInt(3);
    find->PresetList()->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(find->LowerBound(kScreenPrice)->GetValue().utf8_string(), "100");
    EXPECT_TRUE(find->Switch(kScreenRoa)->GetValue());
    EXPECT_FALSE(find->Switch(kScreenPer)->GetValue());

    // Pasted text keeps its digits; a huge bound reads as the int maximum.
    find->UpperBound(kScreenPrice)->SetValue(wxString::FromUTF8("9９x99999999999"));
    EXPECT_EQ(find->UpperBound(kScreenPrice)->GetValue().utf8_string(), "9999999999999");
    EXPECT_EQ(find->ReadRanges().upper[kScreenPrice], INT_MAX);

    auto* screen = dynamic_cast<wxButton*>(find->FindWindow(CWinFindView::kIdScreen));
    ASSERT_NE(screen, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, CWinFindView::kIdScreen);
    click.SetEventObject(screen);
    screen->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(find->Search().Record().current.upper[kScreenPrice], INT_MAX);
    EXPECT_EQ(find->Search().Record().current.enabled[kScreenRoa], 1);
    EXPECT_EQ(List(harness)->Model().RowCount(),
              static_cast<int>(find->Search().ScreenResults().size()));

    harness.CloseForced();
    // The pane went with the window: the record holds the preset it ended on.
    EXPECT_EQ(harness.Dword("Window\\FindView", "Type"), 3u);
    EXPECT_EQ(harness.Dword("Window\\FindView", "TradeL"), 250u);
}

// A start makes none of the windows the user has not asked for: the find view, the properties
// window and the notified-stocks window are made at their first use, the find view laid out
// where the tree is and keeping the stock the list handed it before it was made.
TEST(FindViewWindow, AStartMakesTheFindPropertiesAndNotifiedWindowsAtTheirFirstUse) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    CMainFrame* frame = harness.Frame();
    CWinTreeButton* pane = TreePane(harness);
    ASSERT_NE(pane, nullptr);
    auto findViews = [pane] {
        int n = 0;
        for (wxWindow* child : pane->GetChildren()) n += dynamic_cast<CWinFindView*>(child) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(findViews(), 0);
    EXPECT_EQ(frame->PropertiesIfMade(), nullptr);

    CStock* stock = nullptr;
    for (CStock* s : GetActiveQuoDoc()->Universe().Stocks())
        if (!stock && s->IsEquity()) stock = s;
    ASSERT_NE(stock, nullptr);
    CTreeListPeers peers(*GetActiveQuoDoc());
    peers.SetTreePane(pane);
    peers.ShowFindStock(stock);
    EXPECT_EQ(findViews(), 0);
    CWinFindView* find = pane->FindView();
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(findViews(), 1);
    EXPECT_FALSE(find->IsShown());
    EXPECT_EQ(find->ReferenceStock(), stock);
    EXPECT_EQ(find->GetRect(), pane->TreeView()->GetRect());

    SendAsAccelerator(frame, cmd::kProperties);
    ASSERT_NE(frame->PropertiesIfMade(), nullptr);
    EXPECT_TRUE(frame->PropertiesIfMade()->IsShown());
    harness.CloseForced();
}

// A real wheel turn over a filter list (X button 5 through XTest) scrolls the pane and leaves
// the list's value as it was.
TEST(FindViewWindow, TheWheelOverAFilterListScrollsThePaneNotTheList) {
    using Display = void* (*)();
    using FakeButton = int (*)(void*, unsigned, int, unsigned long);
    using Flush = int (*)(void*);
    auto display = reinterpret_cast<Display>(dlsym(RTLD_DEFAULT, "gdk_x11_get_default_xdisplay"));
    auto button = reinterpret_cast<FakeButton>(dlsym(RTLD_DEFAULT, "XTestFakeButtonEvent"));
    auto flush = reinterpret_cast<Flush>(dlsym(RTLD_DEFAULT, "XFlush"));
    if (!display || !button || !flush) GTEST_SKIP() << "no XTest here";
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    CWinTreeButton* pane = TreePane(harness);
    ASSERT_NE(pane, nullptr);
    pane->ShowFind();
    harness.Frame()->Raise();
    Pump(200);
    CWinFindView* find = pane->FindView();
    wxChoice* market = find->FilterList(kFindMarket);
    ASSERT_EQ(market->GetSelection(), 0);
    const wxRect rect = market->GetScreenRect();
    wxUIActionSimulator().MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
    Pump(100);
    void* x = display();
    for (int turn = 0; turn < 3; ++turn) {
        button(x, 5, 1, 0);  // wheel down
        button(x, 5, 0, 0);
    }
    flush(x);
    Pump(300);
    EXPECT_EQ(market->GetSelection(), 0);
    harness.CloseForced();
}
