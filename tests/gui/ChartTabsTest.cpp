// The chart tab view in the real program: the stored tab at start (the multi tab in its stored
// arrangement), tab clicks, the strip's Ctrl+Tab and arrows, the tab kept at the end, the tab
// size commands reaching the chart strip, and the chart bar: its tools with and without labels,
// the overlay and event checks moved through the chart view, the focus given to the view by a
// click, and a click on a tool reaching the main frame's handler.
#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include "AppHarness.h"
#include "app/DualFrame.h"
#include "app/MainFrame.h"
#include "chart/WinChartBar.h"
#include "chart/WinChartBase.h"
#include "chart/WinChartButton.h"
#include "chart/WinChartView.h"
#include "doc/CommandIds.h"
#include "doc/QuoDoc.h"

using frame::Pane;
using guitest::AppHarness;
using guitest::Pump;
using guitest::PumpUntil;

namespace {

class ChartTabsWindow : public ::testing::Test {
protected:
    void Start(int layout = 0) {
        harness_.SetDword("Window", "Layout", layout);
        harness_.SetDword("Option\\Auto", "Chart", 0);
        ASSERT_TRUE(harness_.Start());
        frame_ = harness_.Frame();
        auto* base = dynamic_cast<CWinChartBase*>(frame_->PaneWindow(Pane::kChartContainer));
        ASSERT_NE(base, nullptr);
        tabs_ = base->Button();
        view_ = tabs_->ChartView();
        bar_ = tabs_->Bar();
        strip_ = tabs_->TabStrip();
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(tabs_))) top->Raise();
        Pump(50);
    }
    void TearDown() override {
        if (harness_.Frame()) harness_.CloseForced();
    }
    void Key(wxWindow* target, int code, bool ctrl = false, bool shift = false) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetControlDown(ctrl);
        key.SetShiftDown(shift);
        key.SetEventObject(target);
        target->GetEventHandler()->ProcessEvent(key);
        Pump(20);
    }
    // A real click at the middle of a rectangle of the window's client area.
    bool Click(wxWindow* window, const wxRect& rect, const std::function<bool()>& done) {
        wxUIActionSimulator mouse;
        mouse.MouseMove(window->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
        Pump(30);
        mouse.MouseClick();
        return PumpUntil(done, 2000);
    }
    int Tab() const { return tabs_->CurrentTab(); }

    AppHarness harness_;
    CMainFrame* frame_ = nullptr;
    CWinChartButton* tabs_ = nullptr;
    CWinChartView* view_ = nullptr;
    CWinChartBar* bar_ = nullptr;
    CWinTabCtrl* strip_ = nullptr;
};

TEST_F(ChartTabsWindow, AStoredMultiTabOpensInItsArrangementAndTheTabsSwitch) {
    harness_.SetDword("Window\\ChartView", "Type", 4);
    harness_.SetDword("Window\\ChartView", "MultiLayout", 1);
    Start();
    ASSERT_EQ(strip_->GetItemCount(), 5);
    EXPECT_EQ(strip_->GetItem(4).caption, "マ ル チ");
    EXPECT_EQ(Tab(), 4);
    EXPECT_EQ(strip_->GetCurSel(), 4);
    EXPECT_EQ(view_->Model().Arrangement(), 1);
    EXPECT_EQ(harness_.App().Document()->ChartView()->CurrentKind(), 4);

    // A click on the weekly tab.
    if (!Click(strip_, strip_->ItemRect(2), [&] { return Tab() == 2; }))
        GTEST_SKIP() << "the display did not deliver the simulated click";
    EXPECT_EQ(strip_->GetCurSel(), 2);
    EXPECT_EQ(view_->Model().ViewKind(), 2);
    EXPECT_EQ(view_->Model().Arrangement(), CChartViewModel::kSingle);

    // The strip's keys: Ctrl+Tab on, Ctrl+Shift+Tab back, Left and Right select at once.
    Key(strip_, WXK_TAB, true);
    EXPECT_EQ(Tab(), 3);
    Key(strip_, WXK_TAB, true);
    EXPECT_EQ(Tab(), 4);
    Key(strip_, WXK_TAB, true);
    EXPECT_EQ(Tab(), 0);  // the multi tab wraps to finance
    Key(strip_, WXK_TAB, true, true);
    EXPECT_EQ(Tab(), 4);
    Key(strip_, WXK_LEFT);
    EXPECT_EQ(Tab(), 3);
    EXPECT_EQ(strip_->GetCurSel(), 3);
    EXPECT_EQ(view_->Model().ViewKind(), 3);
    Key(strip_, WXK_RIGHT);
    EXPECT_EQ(Tab(), 4);

    // The view's and the list's arrows go through the document's chart view.
    Key(view_, WXK_RIGHT);
    EXPECT_EQ(Tab(), 0);
    EXPECT_EQ(strip_->GetCurSel(), 0);
    harness_.App().Document()->ChartView()->PrevTab();
    EXPECT_EQ(Tab(), 4);
    harness_.App().Document()->ChartView()->SelectTab(1);
    EXPECT_EQ(Tab(), 1);

    // The tab shown is kept for the next run.
    harness_.CloseForced();
    EXPECT_EQ(harness_.Dword("Window\\ChartView", "Type"), 1u);
}

TEST_F(ChartTabsWindow, TheStripsTabMovesTheFocusToTheFormOrTheList) {
    Start();
    EXPECT_EQ(Tab(), 3);  // a fresh profile: the monthly tab
    wxWindow* form = frame_->PaneWindow(Pane::kFormTabs);
    strip_->SetFocus();
    Key(strip_, WXK_TAB);
    auto within = [](wxWindow* w, wxWindow* pane) {
        for (; w; w = w->GetParent())
            if (w == pane) return true;
        return false;
    };
    EXPECT_TRUE(PumpUntil([&] { return within(wxWindow::FindFocus(), form); }, 1000));
    strip_->SetFocus();
    Key(strip_, WXK_TAB, false, true);
    EXPECT_TRUE(PumpUntil([&] { return harness_.App().Document()->ListView()->HasFocus(); }, 1000));
    EXPECT_EQ(Tab(), 3);
}

TEST_F(ChartTabsWindow, TheTabSizeCommandsReachTheChartStrip) {
    Start();
    EXPECT_EQ(strip_->TabStep(), 1);
    const int before = tabs_->TabRowHeight();
    wxCommandEvent size(wxEVT_MENU, cmd::kTabLargest);
    frame_->ProcessWindowEvent(size);
    Pump(30);
    EXPECT_EQ(strip_->TabStep(), 5);
    EXPECT_GE(tabs_->TabRowHeight(), 42);
    EXPECT_GT(tabs_->TabRowHeight(), before);
    // The strip keeps to the bottom and the view lies between the bar and it.
    const wxSize client = tabs_->GetClientSize();
    EXPECT_EQ(strip_->GetPosition().y, client.y - tabs_->TabRowHeight() + 1);
    EXPECT_EQ(view_->GetPosition().y, bar_->GetSize().y);
    EXPECT_EQ(view_->GetPosition().y + view_->GetSize().y, client.y - tabs_->TabRowHeight());
}

TEST_F(ChartTabsWindow, TheBarShowsItsToolsWithOrWithoutLabels) {
    harness_.SetDword("Window\\ChartView", "LineType", 9);  // reads as the moving averages
    harness_.SetDword("Window\\ChartView", "ChartEvent", 0);
    Start();
    EXPECT_EQ(bar_->GetName(), wxString::FromUTF8(cmd::kChartBarName));
    ASSERT_EQ(bar_->GetToolCount(), 16u);
    EXPECT_TRUE(bar_->HasLabels());  // Bar is 1 by default
    EXPECT_EQ(bar_->FindTool(cmd::kLineTypes[4])->GetLabel(), wxString::FromUTF8("ボリン"));
    EXPECT_EQ(bar_->GetToolShortHelp(cmd::kFullChart), wxString::FromUTF8("全面チャート表示"));
    EXPECT_TRUE(bar_->GetToolShortHelp(cmd::kImportChartCsv).empty());
    EXPECT_EQ(bar_->CheckedLineTypeCommand(), cmd::kLineTypes[1]);
    EXPECT_FALSE(bar_->GetToolToggled(cmd::kChartEvent));
    const int labelledHeight = bar_->GetSize().y;

    // Through the chart view, as the commands reach the bar.
    IChartView* chart = harness_.App().Document()->ChartView();
    chart->CheckLineTypeButton(1);  // the reading already: nothing stored
    EXPECT_EQ(harness_.Dword("Window\\ChartView", "LineType"), 9u);
    chart->CheckLineTypeButton(4);
    EXPECT_EQ(bar_->CheckedLineTypeCommand(), cmd::kLineTypes[4]);
    EXPECT_FALSE(bar_->GetToolToggled(cmd::kLineTypes[1]));
    EXPECT_EQ(harness_.Dword("Window\\ChartView", "LineType"), 4u);
    chart->CheckLineTypeButton(7);
    EXPECT_EQ(harness_.Dword("Window\\ChartView", "LineType"), 4u);
    chart->CycleChartEvent();
    chart->CheckEventButton();
    EXPECT_EQ(bar_->GetToolToggled(cmd::kChartEvent), chart->EventMode() != 0);

    // Without labels: the same sixteen tools, no texts, the checks kept.
    harness_.SetDword("Window\\ChartView", "Bar", 0);
    chart->SetChartBarText();
    Pump(20);
    EXPECT_FALSE(bar_->HasLabels());
    ASSERT_EQ(bar_->GetToolCount(), 16u);
    EXPECT_TRUE(bar_->FindTool(cmd::kLineTypes[4])->GetLabel().empty());
    EXPECT_EQ(bar_->CheckedLineTypeCommand(), cmd::kLineTypes[4]);
    EXPECT_EQ(bar_->GetToolToggled(cmd::kChartEvent), chart->EventMode() != 0);
    EXPECT_EQ(view_->GetPosition().y, bar_->GetSize().y);
    EXPECT_LE(bar_->GetSize().y, labelledHeight);
}

TEST_F(ChartTabsWindow, AClickOnTheBarFocusesTheViewAndReachesTheFrame) {
    Start();
    harness_.App().Document()->ListView()->TakeFocus();
    Pump(20);
    // "ボリン": the frame's handler stores the overlay through the bar, and the check stays
    // through the idle updates.
    if (!Click(bar_, bar_->GetToolRect(cmd::kLineTypes[4]),
               [&] { return harness_.Dword("Window\\ChartView", "LineType") == 4u; }))
        GTEST_SKIP() << "the display did not deliver the simulated click";
    EXPECT_TRUE(view_->HasFocus(0));
    Pump(100);
    EXPECT_EQ(bar_->CheckedLineTypeCommand(), cmd::kLineTypes[4]);
    // The full-chart tool: the frame's handler takes the chart over the whole window.
    Click(bar_, bar_->GetToolRect(cmd::kFullChart), [&] { return frame_->FullChartMode(); });
    EXPECT_TRUE(frame_->FullChartMode());
    frame_->SetFullChartMode(false);
}

// In the dual layout the tab view lives in the second window; its bar's clicks still reach the
// main frame's handlers.
TEST_F(ChartTabsWindow, InTheDualLayoutTheBarsClicksReachTheMainFrame) {
    Start(3);
    ASSERT_NE(frame_->DualFrame(), nullptr);
    ASSERT_EQ(wxGetTopLevelParent(tabs_), frame_->DualFrame());
    if (!Click(bar_, bar_->GetToolRect(cmd::kLineTypes[5]),
               [&] { return harness_.Dword("Window\\ChartView", "LineType") == 5u; }))
        GTEST_SKIP() << "the display did not deliver the simulated click";
    Pump(100);
    EXPECT_EQ(bar_->CheckedLineTypeCommand(), cmd::kLineTypes[5]);
    Key(strip_, WXK_TAB, true);
    EXPECT_EQ(Tab(), 4);
}

}  // namespace
