// The chart commands in the real program: the view's context menu opened as a user opens it (a
// right click on a pane, Shift+F10), its items greyed by their rules and chosen by their
// mnemonics, reaching the main frame also from the dual layout's second window; the Chart
// menu's signal and event items showing what the view holds; the chart bar's checks after the
// overlay, label and event commands.
#include <gtest/gtest.h>

#include <wx/menu.h>
#include <wx/uiaction.h>

#include <map>
#include <vector>

#include "AppHarness.h"
#include "MenuRecorder.h"
#include "app/CommandHandlers.h"
#include "app/DualFrame.h"
#include "app/MainFrame.h"
#include "app/core/CommandTable.h"
#include "chart/WinChart.h"
#include "chart/WinChartBar.h"
#include "chart/WinChartBase.h"
#include "chart/WinChartButton.h"
#include "chart/WinChartView.h"
#include "chart/core/Graph.h"
#include "data/lists/Quote.h"
#include "doc/CommandIds.h"
#include "doc/FolderTree.h"
#include "doc/QuoDoc.h"
#include "support/ChartFixture.h"
#include "views/ListView.h"
#include "views/TreeView.h"

using guitest::AppHarness;
using guitest::Pump;
using guitest::PumpUntil;

namespace {

class ChartMenu : public ::testing::Test {
protected:
    void Start(int layout) {
        harness_.SetDword("Window", "Layout", layout);
        harness_.SetDword("Option\\Auto", "Chart", 0);      // no chart update from a selection
        harness_.SetDword("Window\\ChartView", "Type", 1);  // the daily tab: pane 1
        ASSERT_TRUE(harness_.Start());
        frame_ = harness_.Frame();
        doc_ = harness_.App().Document();
        view_ = frame_->ChartView();
        ASSERT_NE(view_, nullptr);
        wxTopLevelWindow* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(view_));
        ASSERT_NE(top, nullptr);
        top->Raise();
        Pump(100);
        menu_.Listen(*view_);
    }
    void TearDown() override { harness_.CloseForced(); }

    // A right click in the middle of the shown pane.
    bool RightClickThePane() {
        wxWindow* pane = view_->Pane(1);
        if (!pane->IsShown()) return false;
        wxUIActionSimulator mouse;
        mouse.MouseMove(pane->ClientToScreen(
            wxPoint(pane->GetClientSize().x / 2, pane->GetClientSize().y / 2)));
        Pump(50);
        mouse.MouseClick(wxMOUSE_BTN_RIGHT);
        return true;
    }
    void SendCommand(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame_);
        frame_->GetEventHandler()->ProcessEvent(event);
        Pump(30);
    }
    // The Chart menu's item as it shows once its popup has asked the rules.
    bool MenuChecked(int id) {
        frame_->Commands()->MakeMenus();
        wxMenuBar* bar = frame_->GetMenuBar();
        Pump(30);  // a new idle: the menus gather again
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            bar->GetMenu(i)->UpdateUI(frame_->GetEventHandler());
        return bar->IsChecked(CCommandHandlers::MenuIdOf(id));
    }

    AppHarness harness_;
    CMainFrame* frame_ = nullptr;
    CQuoDoc* doc_ = nullptr;
    CWinChartView* view_ = nullptr;
    guitest::MenuRecorder menu_;
};

}  // namespace

TEST_F(ChartMenu, ARightClickOnTheChartOpensMenu201WhoseMnemonicChoosesTheItem) {
    Start(0);
    menu_.key = 'Z';  // 全面チャート表示(&Z)...
    ASSERT_TRUE(RightClickThePane());
    PumpUntil([&] { return frame_->FullChartMode(); }, 2000);
    if (menu_.opened == 0) GTEST_SKIP() << "the display did not deliver the simulated click";
    EXPECT_EQ(menu_.opened, 1);
    ASSERT_EQ(menu_.shown.size(), cmd::ContextMenu(201).size());
    for (const cmd::ContextItem& item : cmd::ContextMenu(201))
        EXPECT_EQ(menu_.shown.count(item.id), 1u) << item.id;
    // The click gave the view the focus: the copy is there; no row is selected, so neither
    // update of the selected chart is.
    EXPECT_TRUE(menu_.shown[cmd::kCopyChart].enabled);
    EXPECT_FALSE(menu_.shown[cmd::kUpdateSelectedChart].enabled);
    EXPECT_FALSE(menu_.shown[cmd::kResetSelectedChart].enabled);
    EXPECT_FALSE(menu_.shown[cmd::kFullChart].checked);
    EXPECT_TRUE(frame_->FullChartMode());
}

TEST_F(ChartMenu, ShiftF10OpensItFromTheKeyboardAndEscChoosesNothing) {
    Start(0);
    view_->SetFocus();
    Pump(50);
    menu_.key = WXK_ESCAPE;
    int chosen = 0;
    frame_->Bind(wxEVT_MENU, [&chosen](wxCommandEvent& e) {
        ++chosen;
        e.Skip();
    });
    wxUIActionSimulator().Char(WXK_F10, wxMOD_SHIFT);
    PumpUntil([&] { return menu_.opened > 0; }, 2000);
    if (menu_.opened == 0) GTEST_SKIP() << "the display did not deliver the simulated key";
    Pump(200);
    EXPECT_EQ(menu_.opened, 1);
    EXPECT_EQ(menu_.shown.size(), cmd::ContextMenu(201).size());
    EXPECT_EQ(chosen, 0);
    EXPECT_FALSE(frame_->FullChartMode());
}

TEST_F(ChartMenu, InTheDualLayoutItsItemReachesTheMainFrame) {
    Start(3);
    ASSERT_EQ(wxGetTopLevelParent(view_), frame_->DualFrame());
    menu_.key = 'Z';
    ASSERT_TRUE(RightClickThePane());
    PumpUntil([&] { return frame_->FullChartMode(); }, 2000);
    if (menu_.opened == 0) GTEST_SKIP() << "the display did not deliver the simulated click";
    EXPECT_TRUE(frame_->FullChartMode());
    // The full chart fills the second window.
    EXPECT_EQ(frame_->PaneWindow(frame::Pane::kChartContainer)->GetParent(), frame_->DualFrame());
    frame_->SetFullChartMode(false);
    Pump(30);
}

TEST_F(ChartMenu, TheSignalAndEventItemsShowWhatTheViewHolds) {
    Start(0);
    CChartViewModel& model = view_->Model();
    // A fresh profile shows both.
    ASSERT_EQ(model.SignalMode(), 1);
    ASSERT_EQ(model.EventMode(), 1);
    EXPECT_TRUE(MenuChecked(cmd::kChartSignal));
    EXPECT_TRUE(MenuChecked(cmd::kChartEvent));

    SendCommand(cmd::kChartSignal);
    EXPECT_EQ(model.SignalMode(), 0);
    EXPECT_EQ(harness_.Dword("Window\\ChartView", "ChartSignal"), 0u);
    EXPECT_FALSE(MenuChecked(cmd::kChartSignal));
    SendCommand(cmd::kChartSignal);
    EXPECT_EQ(model.SignalMode(), 1);
    EXPECT_TRUE(MenuChecked(cmd::kChartSignal));

    // No stock with events shown: the marks go off and on.
    SendCommand(cmd::kChartEvent);
    EXPECT_EQ(model.EventMode(), 0);
    EXPECT_EQ(harness_.Dword("Window\\ChartView", "ChartEvent"), 0u);
    EXPECT_FALSE(MenuChecked(cmd::kChartEvent));
    SendCommand(cmd::kChartEvent);
    EXPECT_EQ(model.EventMode(), 1);
    EXPECT_TRUE(MenuChecked(cmd::kChartEvent));
}

namespace {

// The chart bar as the chart commands leave it: its checks after the command and after the idle
// update, which asks the frame's rules.
class ChartBarCommands : public ChartMenu {
protected:
    void StartWithBar(int layout = 0) {
        Start(layout);
        auto* base = dynamic_cast<CWinChartBase*>(frame_->PaneWindow(frame::Pane::kChartContainer));
        ASSERT_NE(base, nullptr);
        bar_ = base->Button()->Bar();
        ASSERT_NE(bar_, nullptr);
    }
    // A stock of the first market folder with rows, with a daily chart, shown in pane 1.
    CStock* ShowAStock() {
        auto* list = dynamic_cast<CWinListView*>(doc_->ListView());
        auto* tree = dynamic_cast<CWinTreeView*>(doc_->TreeView());
        if (!list || !tree) return nullptr;
        for (int number = 0; number < 64 && list->Model().GetRowCount() < 1; ++number) {
            tree->SelectFolder(FolderKind::kMarket, number);
            Pump(20);
        }
        CQuote* row = list->Model().GetRowCount() > 0 ? list->Model().Row(0).record : nullptr;
        if (!row || !row->stock) return nullptr;
        testenv::ChartSeriesShape shape;
        shape.count = 60;
        EXPECT_TRUE(testenv::WriteChartFileIn(doc_->Data().DataFolder().Path(), 1, row->stock->code,
                                              testenv::GenerateChartBars(shape)));
        list->SelectStock(row->stock);
        Pump(50);
        return row->stock;
    }
    // Only the overlay button of the line type is pressed.
    void ExpectOverlayChecked(int type) {
        for (int t = 0; t < 7; ++t)
            EXPECT_EQ(bar_->GetToolToggled(cmd::kLineTypes[t]), t == type) << "line type " << t;
    }

    CWinChartBar* bar_ = nullptr;
};

}  // namespace

// An overlay command stores its line type through the bar, the panes draw it, and the idle
// update keeps the one check.
TEST_F(ChartBarCommands, AnOverlayCommandIsStoredDrawnAndKeptChecked) {
    StartWithBar();
    ASSERT_NE(ShowAStock(), nullptr);
    ASSERT_NE(view_->Pane(1)->Graph(), nullptr);
    ExpectOverlayChecked(0);  // a fresh profile: no overlay
    for (int type : {4, 6, 0}) {
        SCOPED_TRACE(type);
        SendCommand(cmd::kLineTypes[type]);
        Pump(100);  // idle updates of the bar
        EXPECT_EQ(harness_.Dword("Window\\ChartView", "LineType"), static_cast<uint32_t>(type));
        EXPECT_EQ(view_->Pane(1)->Graph()->lineType, type);
        ExpectOverlayChecked(type);
    }
}

// 32939 flips Bar and rebuilds the bar with or without labels; the overlay and event checks
// survive the rebuild and the idle update after it, and the menu item follows.
TEST_F(ChartBarCommands, RelabellingKeepsTheOverlayAndEventChecks) {
    harness_.SetDword("Window\\ChartView", "LineType", 5);
    StartWithBar();
    ASSERT_TRUE(bar_->HasLabels());
    EXPECT_TRUE(MenuChecked(cmd::kChartBarText));
    for (bool labels : {false, true}) {
        SCOPED_TRACE(labels);
        SendCommand(cmd::kChartBarText);
        Pump(100);
        EXPECT_EQ(harness_.Dword("Window\\ChartView", "Bar"), labels ? 1u : 0u);
        EXPECT_EQ(bar_->HasLabels(), labels);
        EXPECT_EQ(bar_->GetToolCount(), 16u);
        EXPECT_EQ(MenuChecked(cmd::kChartBarText), labels);
        ExpectOverlayChecked(5);
        EXPECT_TRUE(bar_->GetToolToggled(cmd::kChartEvent));
    }
}

// The event button shows the view's event marks after the command and after the idle update.
TEST_F(ChartBarCommands, TheEventButtonShowsTheViewsEventMarks) {
    StartWithBar();
    const CChartViewModel& model = view_->Model();
    ASSERT_EQ(model.EventMode(), 1);
    Pump(100);
    EXPECT_TRUE(bar_->GetToolToggled(cmd::kChartEvent));
    for (int expected : {0, 1}) {
        SendCommand(cmd::kChartEvent);
        EXPECT_EQ(model.EventMode(), expected);
        EXPECT_EQ(bar_->GetToolToggled(cmd::kChartEvent), expected != 0);
        Pump(100);
        EXPECT_EQ(bar_->GetToolToggled(cmd::kChartEvent), expected != 0);
    }
}

// In the dual layout the bar lives in the second window: its click reaches the main frame's
// handler with the bar still its event object, so the gate lets it pass as a bar's, and the
// bar's idle update rises to the frame as well.
TEST_F(ChartBarCommands, InTheDualLayoutABarClickReachesTheFrameFromTheBar) {
    StartWithBar(3);
    ASSERT_EQ(wxGetTopLevelParent(bar_), frame_->DualFrame());
    std::vector<wxObject*> senders;
    frame_->Bind(
        wxEVT_MENU,
        [&senders](wxCommandEvent& e) {
            senders.push_back(e.GetEventObject());
            e.Skip();
        },
        cmd::kLineTypes[2]);
    const int dropped = frame_->Commands()->DroppedCount();
    const wxRect rect = bar_->GetToolRect(cmd::kLineTypes[2]);
    wxUIActionSimulator mouse;
    mouse.MouseMove(bar_->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
    Pump(30);
    mouse.MouseClick();
    if (!PumpUntil([&] { return !senders.empty(); }, 2000))
        GTEST_SKIP() << "the display did not deliver the simulated click";
    EXPECT_EQ(senders, std::vector<wxObject*>{bar_});
    EXPECT_EQ(frame_->Commands()->DroppedCount(), dropped);
    EXPECT_EQ(harness_.Dword("Window\\ChartView", "LineType"), 2u);
    Pump(100);
    ExpectOverlayChecked(2);
}
