// The chart view in the real program: the host in the chart area, a list selection reaching
// the panes, rows shown side by side while the selection is extended, the view's keys, the
// update's messages, and in layout 3 the view's commands reaching the main frame's handlers.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "AppHarness.h"
#include "app/DualFrame.h"
#include "app/MainFrame.h"
#include "chart/WinChart.h"
#include "chart/WinChartBase.h"
#include "chart/WinChartView.h"
#include "data/universe/DocCom.h"
#include "doc/CommandIds.h"
#include "doc/QuoDoc.h"
#include "doc/UiBridge.h"
#include "platform/KeyState.h"
#include "support/ChartFixture.h"
#include "views/ListView.h"
#include "views/TreeView.h"

using frame::Pane;
using guitest::AppHarness;
using guitest::Pump;
using guitest::PumpUntil;

namespace {

class ChartViewWindow : public ::testing::Test {
protected:
    void Start(int layout) {
        harness_.SetDword("Window", "Layout", layout);
        harness_.SetDword("Option\\Auto", "Chart", 0);      // no chart update from a selection
        harness_.SetDword("Window\\ChartView", "Type", 1);  // the daily tab: pane 1
        ASSERT_TRUE(harness_.Start());
        frame_ = harness_.Frame();
        doc_ = harness_.App().Document();
        view_ = frame_->ChartView();
        list_ = dynamic_cast<CWinListView*>(doc_->ListView());
        ASSERT_NE(view_, nullptr);
        ASSERT_NE(list_, nullptr);
        Pump(50);
    }
    void TearDown() override { harness_.CloseForced(); }

    // The stocks of the first rows of a market folder that lists at least n.
    std::vector<CStock*> ListStocks(int n) {
        auto* tree = dynamic_cast<CWinTreeView*>(doc_->TreeView());
        for (int number = 0; tree && number < 64 && list_->Model().GetRowCount() < n; ++number) {
            tree->SelectFolder(FolderKind::kMarket, number);
            Pump(20);
        }
        std::vector<CStock*> out;
        for (int i = 0; i < list_->Model().GetRowCount() && static_cast<int>(out.size()) < n; ++i)
            if (CQuote* row = list_->Model().Row(i).record; row && row->stock)
                out.push_back(row->stock);
        // Their daily charts, so that the panes show them.
        testenv::ChartSeriesShape shape;
        shape.count = 60;
        for (CStock* s : out)
            EXPECT_TRUE(testenv::WriteChartFileIn(doc_->Data().DataFolder().Path(), 1, s->code,
                                                  testenv::GenerateChartBars(shape)));
        return out;
    }
    void Press(int key, bool shift = false, bool ctrl = false) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = key;
        event.SetShiftDown(shift);
        event.SetControlDown(ctrl);
        event.SetEventObject(view_);
        view_->ProcessWindowEvent(event);
        Pump(30);
    }

    AppHarness harness_;
    CMainFrame* frame_ = nullptr;
    CQuoDoc* doc_ = nullptr;
    CWinChartView* view_ = nullptr;
    CWinListView* list_ = nullptr;
};

TEST_F(ChartViewWindow, TheListSelectionReachesThePanes) {
    Start(0);
    EXPECT_EQ(doc_->ChartView(), &view_->Model());
    EXPECT_EQ(frame_->PaneWindow(Pane::kChartContainer)->GetName().utf8_string(),
              "chart container");
    std::vector<CStock*> stocks = ListStocks(3);
    ASSERT_GE(stocks.size(), 3u) << "the start folder lists stocks";

    list_->ClearSelection();
    ASSERT_GE(list_->SelectStock(stocks[0]), 0);
    Pump(50);
    // The single daily chart: pane 1 alone, over the view.
    EXPECT_EQ(view_->Pane(1)->Stock(), stocks[0]);
    EXPECT_TRUE(view_->Pane(1)->IsShown());
    EXPECT_FALSE(view_->Pane(0)->IsShown());
    EXPECT_TRUE(stocks[0]->HasFlag(StockFlag::kChartMark));
    const wxSize client = view_->GetClientSize();
    EXPECT_EQ(view_->Pane(1)->GetSize(), wxSize(client.x - 4, client.y - 4));

    // Rows taken while Ctrl is held lie side by side.
    plat::FixedKeyState ctrl({false, true, false});
    plat::ScopedKeyState scope(ctrl);
    std::vector<CQuote*> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(list_->Model().Row(i).record);
    view_->Model().ShowStocks(0, rows);
    Pump(30);
    EXPECT_EQ(view_->Model().StockCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(view_->Pane(i)->IsShown()) << i;
        EXPECT_EQ(view_->Pane(i)->Kind(), 1) << i;
    }
    // MultiLayout 4: 2x2 with the fourth pane empty.
    EXPECT_TRUE(view_->Pane(3)->IsShown());
    EXPECT_EQ(view_->Pane(3)->Stock(), nullptr);
    EXPECT_EQ(view_->Pane(1)->GetPosition().x, view_->Pane(0)->GetPosition().x);

    // Fitted to the window there is no scroll bar: the wheel is passed on.
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.SetEventObject(view_);
    view_->ProcessWindowEvent(wheel);
    EXPECT_TRUE(wheel.GetSkipped());
    EXPECT_EQ(view_->GetViewStart(), wxPoint(0, 0));

    // The quote update's end reloads every pane.
    view_->OnUpdateMessage({UpdateMsg::kChartsRedraw});
    EXPECT_EQ(view_->Pane(2)->Stock(), rows[2]->stock);
}

TEST_F(ChartViewWindow, KeysReachTheFrameTheListAndTheForm) {
    Start(0);
    std::vector<CStock*> stocks = ListStocks(1);
    ASSERT_FALSE(stocks.empty());
    ASSERT_GE(list_->SelectStock(stocks[0]), 0);
    Pump(30);
    std::map<int, int> posted;
    frame_->Bind(
        wxEVT_MENU,
        [&posted](wxCommandEvent& e) {
            ++posted[e.GetId()];
            e.Skip();
        },
        cmd::kUpdateSelected);
    view_->SetFocus();
    Pump(30);
    Press(WXK_RETURN);
    EXPECT_EQ(posted[cmd::kUpdateSelected], 1);
    Press(WXK_RETURN, false, true);  // Ctrl+Enter does nothing
    EXPECT_EQ(posted[cmd::kUpdateSelected], 1);

    Press(WXK_SPACE);
    EXPECT_TRUE(PumpUntil([&] { return frame_->FullChartMode(); }, 1000));
    Press(WXK_SPACE);
    EXPECT_TRUE(PumpUntil([&] { return !frame_->FullChartMode(); }, 1000));

    // The arrow keys move the list's selection, which the chart follows.
    const int row = list_->Model().FocusedRow();
    Press(WXK_DOWN);
    EXPECT_TRUE(PumpUntil([&] { return list_->Model().FocusedRow() == row + 1; }, 1000));
    EXPECT_TRUE(PumpUntil(
        [&] { return view_->Model().SlotStock(0) == list_->Model().Row(row + 1).record->stock; },
        1000));
    Press(WXK_DOWN, true);  // Shift+Down is the view's own
    Pump(50);
    EXPECT_EQ(list_->Model().FocusedRow(), row + 1);

    // Ctrl+Right and Ctrl+Left step the list's sheets; Left and Right alone do not.
    ITreeView* tree = doc_->TreeView();
    const int kind = tree->CurrentKind();
    const uint32_t sheet = list_->RememberedSheet(kind);
    Press(WXK_RIGHT);
    EXPECT_EQ(list_->RememberedSheet(kind), sheet);
    Press(WXK_RIGHT, false, true);
    EXPECT_TRUE(PumpUntil([&] { return list_->RememberedSheet(kind) != sheet; }, 1000));
    Press(WXK_LEFT, false, true);
    EXPECT_TRUE(PumpUntil([&] { return list_->RememberedSheet(kind) == sheet; }, 1000));

    Press(WXK_TAB, true);  // Shift+Tab: the list
    EXPECT_TRUE(PumpUntil([&] { return list_->HasFocus(); }, 1000));
    view_->SetFocus();
    Pump(30);
    Press(WXK_TAB);  // Tab: the form
    EXPECT_TRUE(PumpUntil(
        [&] {
            for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
                if (w == frame_->PaneWindow(Pane::kFormTabs)) return true;
            return false;
        },
        1000));
}

TEST_F(ChartViewWindow, InTheDualLayoutTheViewsCommandsReachTheMainFrame) {
    Start(3);
    ASSERT_NE(frame_->DualFrame(), nullptr);
    EXPECT_EQ(wxGetTopLevelParent(view_), frame_->DualFrame());
    view_->SetFocus();
    Pump(30);
    Press(WXK_SPACE);
    EXPECT_TRUE(PumpUntil([&] { return frame_->FullChartMode(); }, 1000));
    // The whole host fills the second window.
    wxWindow* host = frame_->PaneWindow(Pane::kChartContainer);
    EXPECT_EQ(host->GetParent(), frame_->DualFrame());
    Press(WXK_SPACE);
    EXPECT_TRUE(PumpUntil([&] { return !frame_->FullChartMode(); }, 1000));
    // A command and an update-UI rising from the chart area reach the main frame's handlers,
    // the view staying their sender.
    std::vector<wxObject*> senders;
    frame_->Bind(
        wxEVT_MENU,
        [&senders](wxCommandEvent& e) {
            senders.push_back(e.GetEventObject());
            e.Skip();
        },
        cmd::kFullChart);
    frame_->Bind(
        wxEVT_UPDATE_UI,
        [&senders](wxUpdateUIEvent& e) {
            senders.push_back(e.GetEventObject());
            e.Skip();
        },
        cmd::kFullChart);
    wxCommandEvent command(wxEVT_MENU, cmd::kFullChart);
    command.SetEventObject(view_);
    view_->ProcessWindowEvent(command);
    wxUpdateUIEvent state(cmd::kFullChart);
    state.SetEventObject(view_);
    view_->ProcessWindowEvent(state);
    EXPECT_EQ(senders, (std::vector<wxObject*>{view_, view_}));
    EXPECT_TRUE(frame_->FullChartMode());
    frame_->SetFullChartMode(false);
    Pump(30);

    // The list's Tab reaches the chart in the second window.
    frame_->DualFrame()->Iconize(true);
    Pump(30);
    list_->TakeFocus();
    Pump(30);
    wxKeyEvent tab(wxEVT_KEY_DOWN);
    tab.m_keyCode = WXK_TAB;
    list_->Body()->ProcessWindowEvent(tab);
    EXPECT_TRUE(PumpUntil([&] { return view_->HasFocus(0); }, 1000));
}

}  // namespace

namespace {

TEST_F(ChartViewWindow, TheDualWindowKeepsTheFormColumnAndOnlyMinimisesOnClose) {
    Start(3);
    CWinDualFrame* dual = frame_->DualFrame();
    ASSERT_NE(dual, nullptr);
    // No stored place: the normal rectangle (100, 100)-(1060, 850).
    EXPECT_EQ(dual->GetSize(), wxSize(960, 750));
    wxWindow* host = frame_->PaneWindow(Pane::kChartContainer);
    wxWindow* form = frame_->PaneWindow(Pane::kFormTabs);
    const int hostWidth = host->GetSize().x, formWidth = form->GetSize().x;
    dual->SetSize(dual->GetSize() + wxSize(200, 0));
    EXPECT_TRUE(PumpUntil([&] { return host->GetSize().x == hostWidth + 200; }, 2000));
    EXPECT_EQ(form->GetSize().x, formWidth);

    // Its close box only minimises it: the chart keeps following the list.
    dual->Close();
    Pump(50);
    EXPECT_EQ(frame_->DualFrame(), dual);
    std::vector<CStock*> stocks = ListStocks(2);
    ASSERT_GE(stocks.size(), 2u);
    list_->ClearSelection();
    ASSERT_GE(list_->SelectStock(stocks[1]), 0);
    Pump(50);
    EXPECT_EQ(view_->Model().SlotStock(0), stocks[1]);
    EXPECT_EQ(view_->Pane(1)->Stock(), stocks[1]);
    // A double click on a list row brings the second window back (hidden here: without a
    // window manager nothing is minimised).
    dual->Hide();
    Pump(30);
    wxMouseEvent click(wxEVT_LEFT_DCLICK);
    click.SetPosition(wxPoint(40, 3));
    click.SetEventObject(list_->Body());
    list_->Body()->ProcessWindowEvent(click);
    EXPECT_TRUE(PumpUntil([&] { return dual->IsShown() && !dual->IsIconized(); }, 1000));

    // Full-chart mode there keeps the focus rule: the view in the moved host takes the keys.
    frame_->SetFullChartMode(true);
    Pump(50);
    view_->SetFocus();
    EXPECT_TRUE(PumpUntil([&] { return view_->HasFocus(1); }, 1000));
    frame_->SetFullChartMode(false);
    Pump(30);
}

}  // namespace
