// The main window under a display: the panes of each layout, the placement kept between runs,
// the close that an update refuses and a signal does not, and the keys the frame takes first.
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <string>

#include "AppHarness.h"
#include "app/DualFrame.h"
#include "app/Splitter.h"
#include "chart/WinChartBase.h"
#include "chart/WinChartView.h"
#include "doc/CommandIds.h"
#include "doc/QuoDoc.h"
#include "doc/ViewInterfaces.h"
#include "support/NullListView.h"

using frame::Pane;
using guitest::AppHarness;
using guitest::Pump;
using guitest::PumpUntil;

namespace {

// Stands in for the update engine. Only the quote flag can report a running update, since the
// chart query answers false whatever the state. A test sets the flag, registers the object with
// the document and then reads how often a cancel reached it.
class FakeEngine : public IUpdateEngine {
public:
    bool updating = false;
    // Counts calls rather than keeping a flag, so a test can tell a refused close (0) from one
    // that cancelled exactly once (1).
    int cancels = 0;
    bool IsQuoteUpdating() const override { return updating; }
    bool IsChartUpdating() const override { return false; }
    void CancelUpdate() override {
        ++cancels;
        // The update ends at once, so whoever asks after the cancel is told that nothing is
        // running.
        updating = false;
    }
    // There are no workers here: it reports them finished without waiting, whatever the timeout.
    bool WaitForWorkers(std::chrono::milliseconds) override { return true; }
    void UpdateWatchList() override {}
    void UpdateAllStocks() override {}
    void FetchAgain(int) override {}
    int FetchLatestVersion() override { return 0; }
};

// A list view with rows to copy whose focus a test can switch. Registered with the document, it
// lets the Ctrl+C handling be tried with and without list focus.
class FocusedList : public NullListView {
public:
    // Read afresh at each HasFocus call, so a test may flip it after registering the list.
    bool focus = true;
    // Rows to copy: the posted copy passes the command gate.
    ListRowCounts RowCounts() const override { return {3, 0, 0, 0, 0, 0}; }
    bool HasFocus() const override { return focus; }
};

// A null window gives "-", so a pane without a parent fails as a name mismatch instead of crashing
// the test.
std::string NameOf(wxWindow* window) {
    return window ? window->GetName().utf8_string() : "-";
}

}  // namespace

// One process per layout (each its own test): wxGTK's header renderer keeps a GTK widget
// across wx's shut-down, so a second start in one process would paint the list's header
// through a dead widget.
class FrameLayouts : public ::testing::TestWithParam<int> {};

// Looks up each named window through the frame and compares its parent's name with the table. Only
// the nesting is checked, not which side of a splitter a pane is on.
TEST_P(FrameLayouts, EachLayoutPutsThePanesInItsSplitters) {
    // Parent of each pane and splitter; "dual" is the second window of layout 3.
    struct Case {
        int layout;
        // Child name to expected parent name. Only the children listed are checked: layout 3 has
        // no entries for splitters B and C, and splitter A's own parent is not looked at in any
        // layout.
        std::map<std::string, std::string> parents;
    };
    const std::vector<Case> cases = {
        {0,
         {{"tree tabs", "splitter A"},
          {"splitter B", "splitter A"},
          {"splitter C", "splitter B"},
          {"form tabs", "splitter B"},
          {"list container", "splitter C"},
          {"chart container", "splitter C"}}},
        {1,
         {{"tree tabs", "splitter A"},
          {"splitter B", "splitter A"},
          {"list container", "splitter B"},
          {"splitter C", "splitter B"},
          {"chart container", "splitter C"},
          {"form tabs", "splitter C"}}},
        {2,
         {{"splitter B", "splitter A"},
          {"splitter C", "splitter A"},
          {"tree tabs", "splitter B"},
          {"list container", "splitter B"},
          {"form tabs", "splitter C"},
          {"chart container", "splitter C"}}},
        {3,
         {{"tree tabs", "splitter A"},
          {"list container", "splitter A"},
          {"chart container", "splitter D"},
          {"form tabs", "splitter D"},
          {"splitter D", "VelmarDualFrame"}}},
        {4,
         {{"splitter B", "splitter A"},
          {"chart container", "splitter A"},
          {"tree tabs", "splitter B"},
          {"splitter C", "splitter B"},
          {"list container", "splitter C"},
          {"form tabs", "splitter C"}}},
    };
    for (const Case& c : cases) {
        // One row runs per parameter. A parameter without a row would pass with nothing checked,
        // and a row without a parameter would not run, so a new layout needs both a row here and a
        // value in the instantiation below.
        if (c.layout != GetParam()) continue;
        AppHarness harness;
        // Stored before the start because a running window keeps the layout it was created with.
        harness.SetDword("Window", "Layout", c.layout);
        ASSERT_TRUE(harness.Start());
        CMainFrame* frame = harness.Frame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetTitle().utf8_string(), "【ミレルv10.10】");
        EXPECT_TRUE(frame->IsShown());
        for (auto& [child, parent] : c.parents) {
            // Stays null when the name belongs to no pane or splitter, so a misspelt table entry
            // stops the test at the assertion after the two searches.
            wxWindow* window = nullptr;
            for (Pane pane :
                 {Pane::kTreeTabs, Pane::kListContainer, Pane::kFormTabs, Pane::kChartContainer})
                if (child == frame::PaneName(pane)) window = frame->PaneWindow(pane);
            for (auto id : {frame::SplitterId::kA, frame::SplitterId::kB, frame::SplitterId::kC,
                            frame::SplitterId::kD})
                if (child == frame::SplitterName(id)) window = frame->SplitterWindow(id);
            ASSERT_NE(window, nullptr) << child;
            // The window's own name must agree with the name it was looked up by, because the
            // parent check that follows relies on windows' own names alone.
            EXPECT_EQ(NameOf(window), child);
            EXPECT_EQ(NameOf(window->GetParent()), parent) << child;
        }
        // The chart host holds the chart view, which the document calls.
        EXPECT_NE(dynamic_cast<CWinChartBase*>(frame->PaneWindow(Pane::kChartContainer)), nullptr);
        ASSERT_NE(frame->ChartView(), nullptr);
        EXPECT_EQ(harness.App().Document()->ChartView(), &frame->ChartView()->Model());
        // Checked in both directions: layout 3 must have the second window and the other layouts
        // must not.
        EXPECT_EQ(frame->DualFrame() != nullptr, c.layout == 3);
        if (frame->DualFrame()) {
            EXPECT_TRUE(frame->DualFrame()->IsShown());
        }
        EXPECT_TRUE(frame->TimerRunning(1));  // the automatic update is armed from creation
    }
}

INSTANTIATE_TEST_SUITE_P(Layout, FrameLayouts, ::testing::Values(0, 1, 2, 3, 4));

// The rectangle is stored as edges, not as a size: 840 - 40 gives the width 800 and 630 - 30 the
// height 600. Closing while minimised must write the same four edges back, and a Show value of 1.
TEST(FramePlacement, RoundTripKeepsTheNormalRectangleAndStoresMinimisedAsNormal) {
    AppHarness harness;
    harness.SetDword("Window", "Left", 40);
    harness.SetDword("Window", "Top", 30);
    harness.SetDword("Window", "Right", 840);
    harness.SetDword("Window", "Bottom", 630);
    harness.SetDword("Window\\ListView", "Height", 210);
    ASSERT_TRUE(harness.Start());
    CMainFrame* frame = harness.Frame();
    EXPECT_EQ(frame->GetSize(), wxSize(800, 600));
    // Minimised before the close, so the values read afterwards show that neither the iconised
    // state nor its geometry was stored.
    frame->Iconize(true);
    Pump(100);
    harness.CloseForced();

    EXPECT_EQ(harness.Dword("Window", "Show"), 1u);
    EXPECT_EQ(harness.Dword("Window", "Left"), 40u);
    EXPECT_EQ(harness.Dword("Window", "Top"), 30u);
    EXPECT_EQ(harness.Dword("Window", "Right"), 840u);
    EXPECT_EQ(harness.Dword("Window", "Bottom"), 630u);
    EXPECT_EQ(harness.Dword("Window\\StatusBar", "Show"), 0x10000000u);
    EXPECT_EQ(harness.Dword("Window\\TreeView", "Width"), 185u);
    EXPECT_EQ(harness.Dword("Window\\FormView", "Width"), 185u);  // B's kept width
    // The list's pane as laid out (the splitter's minimum and the frame's height decide it).
    EXPECT_GT(harness.Dword("Window\\ListView", "Height").value_or(0), 0u);
}

TEST(FramePlacement, AnEmptyStoredRectangleShowsTheDefaultSize) {
    AppHarness harness;
    harness.SetDword("Window", "Right", 100);  // Right == Left
    ASSERT_TRUE(harness.Start());
    CMainFrame* frame = harness.Frame();
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetSize(), wxSize(960, 750));  // the frame's own default size
    harness.CloseForced();
    // The close replaces the empty rectangle with a real one. If neither value were stored, the
    // two lookups would compare equal and this would fail too.
    EXPECT_NE(harness.Dword("Window", "Right"), harness.Dword("Window", "Left"));
}

// In this layout the form sits in the second window and the list shares splitter A with the tree.
// The stored list height 123 must therefore come through the close untouched, and the form width
// 170 must come from the second window.
TEST(FramePlacement, TheDualLayoutWritesNeitherListHeightNorFormWidthFromTheMainWindow) {
    AppHarness harness;
    harness.SetDword("Window", "Layout", 3);
    harness.SetDword("Window\\ListView", "Height", 123);
    harness.SetDword("Window\\FormView", "Width", 170);
    harness.SetDword("Window", "Left2", 200);
    harness.SetDword("Window", "Top2", 150);
    harness.SetDword("Window", "Right2", 900);
    harness.SetDword("Window", "Bottom2", 650);
    ASSERT_TRUE(harness.Start());
    CWinDualFrame* dual = harness.Frame()->DualFrame();
    ASSERT_NE(dual, nullptr);
    // From the stored edges: 900 - 200 = 700 wide and 650 - 150 = 500 high.
    EXPECT_EQ(dual->GetSize(), wxSize(700, 500));
    // Its close box only puts it away.
    dual->Close();
    Pump(50);
    // The object has to outlive its close box, since its placement is still stored when the main
    // window closes, with Show2 at 1 although it was put away.
    EXPECT_NE(harness.Frame()->DualFrame(), nullptr);
    harness.CloseForced();
    EXPECT_EQ(harness.Dword("Window\\ListView", "Height"), 123u);
    EXPECT_EQ(harness.Dword("Window\\FormView", "Width"), 170u);  // the dual window's kept width
    EXPECT_EQ(harness.Dword("Window", "Show2"), 1u);
    EXPECT_EQ(harness.Dword("Window", "Left2"), 200u);
    EXPECT_EQ(harness.Dword("Window", "Right2"), 900u);
}

TEST(FrameClose, AnUpdateRefusesTheCloseButASignalDoesNot) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    FakeEngine engine;
    engine.updating = true;
    harness.App().Document()->SetUpdateEngine(&engine);

    harness.Frame()->Close();
    // wx destroys a top-level window later, from the event loop. Without running the loop, a close
    // wrongly accepted would still show a live frame here.
    Pump(50);
    ASSERT_NE(harness.Frame(), nullptr);
    ASSERT_EQ(harness.messages.shown.size(), 1u);
    EXPECT_EQ(harness.messages.shown[0].text, "更新中は【ミレル】を終了できません");
    EXPECT_EQ(engine.cancels, 0);

    // SIGTERM reaches the frame through the event loop and closes it all the same.
    std::raise(SIGTERM);
    EXPECT_TRUE(PumpUntil([&] { return harness.Frame() == nullptr; }));
    EXPECT_EQ(engine.cancels, 1);  // the document stopped the update before it saved
    // Still the one message from the refused close: the signal's path asks and tells the user
    // nothing.
    EXPECT_EQ(harness.messages.shown.size(), 1u);
    EXPECT_EQ(harness.Dword("Window", "Show"), 1u);  // and the placement was stored
}

TEST(FrameKeys, EscStopsOnlyARunningUpdateAndCtrlCCopiesFromTheList) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    CMainFrame* frame = harness.Frame();
    FakeEngine engine;
    FocusedList list;
    harness.App().Document()->SetUpdateEngine(&engine);
    // Posts counted by command id. Looking up an id that was not posted yields 0, so the cases
    // expecting no command need no special check.
    std::map<int, int> posted;
    for (int id : {cmd::kCancelUpdate, cmd::kCopyList})
        frame->Bind(
            wxEVT_MENU, [&posted](wxCommandEvent& e) { ++posted[e.GetId()]; }, id);

    auto press = [&](int key, bool ctrl, bool shift) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = key;
        event.SetControlDown(ctrl);
        event.SetShiftDown(shift);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        // The key only posts its command, so the loop has to run before the counts are read.
        Pump(20);
        return !event.GetSkipped();  // swallowed
    };
    struct Case {
        const char* name;
        bool updating;
        int key;
        bool ctrl, shift;
        // Serves two checks: 1 means that the key is swallowed and one cancel is posted, 0 that it
        // passes on and none is.
        int stops;
    };
    const std::vector<Case> cases = {
        {"Esc while idle passes on", false, WXK_ESCAPE, false, false, 0},
        {"Esc while updating stops", true, WXK_ESCAPE, false, false, 1},
        {"Ctrl+Esc while updating passes on", true, WXK_ESCAPE, true, false, 0},
        {"Shift+Esc while updating passes on", true, WXK_ESCAPE, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        posted.clear();
        engine.updating = c.updating;
        EXPECT_EQ(press(c.key, c.ctrl, c.shift), c.stops == 1);
        EXPECT_EQ(posted[cmd::kCancelUpdate], c.stops);
    }
    engine.updating = false;

    posted.clear();
    EXPECT_FALSE(press('C', true, false));  // no list registered
    harness.App().Document()->SetListView(&list);
    EXPECT_TRUE(press('C', true, false));
    EXPECT_EQ(posted[cmd::kCopyList], 1);
    list.focus = false;
    // With the list still registered but unfocused, the key goes on to whichever control has the
    // focus, and the count stays at 1.
    EXPECT_FALSE(press('C', true, false));
    EXPECT_EQ(posted[cmd::kCopyList], 1);
    // The engine and the list are declared after the harness and so destroyed before it. The
    // document must let go of both while it is still alive.
    harness.App().Document()->SetListView(nullptr);
    harness.App().Document()->SetUpdateEngine(nullptr);
}

TEST(FrameCommands, SizeCommandsStoreTheirSizeAndLayoutCommandsAskForARestart) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    CMainFrame* frame = harness.Frame();
    // Handled synchronously, so the stored value can be read straight after, without running the
    // loop.
    auto send = [&](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->ProcessWindowEvent(event);
    };
    // Asks the frame as a menu would before drawing its item. The check mark stays false unless a
    // handler sets it.
    auto checked = [&](int id) {
        wxUpdateUIEvent event(id);
        frame->ProcessWindowEvent(event);
        return event.GetChecked();
    };
    EXPECT_TRUE(checked(cmd::kToolBarAuto));
    // Offset 3 from the automatic entry is stored as 4, while hiding stores 0. The tab sizes below
    // follow the same offset.
    send(cmd::kToolBarAuto + 3);
    EXPECT_EQ(harness.Dword("Window\\ToolBar", "Disp"), 4u);
    EXPECT_TRUE(checked(cmd::kToolBarAuto + 3));
    EXPECT_FALSE(checked(cmd::kToolBarAuto));
    send(cmd::kToolBarHidden);
    EXPECT_EQ(harness.Dword("Window\\ToolBar", "Disp"), 0u);
    EXPECT_FALSE(frame->Aui().GetPane(wxString::FromUTF8("toolbar")).IsShown());
    send(cmd::kTabAuto + 3);
    EXPECT_EQ(harness.Dword("Window\\TabCtrl", "Disp"), 4u);
    EXPECT_TRUE(checked(cmd::kTabAuto + 3));

    EXPECT_TRUE(checked(cmd::kLayoutWide));
    send(cmd::kLayoutWide);  // already layout 0: nothing
    EXPECT_TRUE(harness.messages.shown.empty());
    send(cmd::kLayoutDual);
    EXPECT_EQ(harness.Dword("Window", "Layout"), 3u);
    ASSERT_EQ(harness.messages.shown.size(), 1u);
    EXPECT_EQ(harness.messages.shown[0].text, "設定を反映するために【ミレル】を再起動してください");
    EXPECT_EQ(frame->LayoutNumber(), 0);  // the running window keeps its layout

    EXPECT_TRUE(checked(cmd::kStatusBar));
    // The bar was checked as shown, so the command hides it. Its state is read after the close.
    send(cmd::kStatusBar);
    harness.CloseForced();
    EXPECT_EQ(harness.Dword("Window\\StatusBar", "Show"), 0u);
}

TEST(FrameFullChart, TheChartTakesTheWholeWindowAndGoesBack) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    CMainFrame* frame = harness.Frame();
    wxWindow* chart = frame->PaneWindow(Pane::kChartContainer);
    // Kept from before the switch, to show that leaving the mode returns the chart to the same
    // splitter.
    wxWindow* parent = chart->GetParent();
    frame->SetFullChartMode(true);
    Pump(50);
    EXPECT_TRUE(frame->FullChartMode());
    EXPECT_FALSE(frame->SplitterWindow(frame::SplitterId::kA)->IsShown());
    // The parent is asked for again rather than taken from the saved one, so the check holds
    // whichever window carries the chart in this mode.
    EXPECT_EQ(chart->GetSize(), chart->GetParent()->GetClientSize());
    frame->SetFullChartMode(false);
    Pump(50);
    EXPECT_EQ(chart->GetParent(), parent);
    EXPECT_TRUE(frame->SplitterWindow(frame::SplitterId::kA)->IsShown());
}
