// The tool bar and the status bar in a frame of their own, under a display.
#include <gtest/gtest.h>
#include <wx/wx.h>

#include <memory>
#include <vector>

#include "app/BarsPreview.h"
#include "app/StatusBar.h"
#include "app/ToolBar.h"
#include "data/settings/RegData.h"
#include "doc/AppFlags.h"
#include "doc/CommandIds.h"
#include "doc/QuoDoc.h"
#include "gui/ImageCache.h"
#include "gui/UiFont.h"
#include "support/TestEnv.h"

namespace {

// wx runs once per process for these tests; a plain application object will do.
void EnsureWx() {
    if (wxTheApp) return;
    wxApp::SetInstance(new wxApp);
    static int argc = 1;
    static char arg0[] = "mirel";
    static char* argv[] = {arg0, nullptr};
    ASSERT_TRUE(wxEntryStart(argc, argv));
    ASSERT_TRUE(wxTheApp->CallOnInit());
}

void Settle() {
    for (int i = 0; i < 5; ++i) {
        wxYield();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxMilliSleep(10);
    }
}

// Past the status bar's next progress refresh.
void WaitForRefresh() {
    const wxLongLong until = wxGetLocalTimeMillis() + 4 * CWinStatusBar::kRefreshMs;
    while (wxGetLocalTimeMillis() < until) Settle();
}

class BarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureWx();
        ASSERT_EQ(store_.Open(kProductKey), 1);
        RegisterRegData(&store_);
        flags_ = TheAppFlags().Get();
    }
    void TearDown() override {
        for (auto* f : frames_) f->Destroy();
        Settle();
        RegisterRegData(nullptr);
        TheAppFlags().Clear(~0u);
        TheAppFlags().Set(flags_);
    }
    CBarsPreviewFrame* Frame() {
        frames_.push_back(new CBarsPreviewFrame(store_));
        Settle();
        return frames_.back();
    }
    void Close(CBarsPreviewFrame* frame) {
        frames_.erase(std::find(frames_.begin(), frames_.end(), frame));
        frame->Destroy();
        Settle();
    }

    testenv::TempHome home_;
    CRegData store_;
    std::vector<CBarsPreviewFrame*> frames_;
    unsigned flags_ = 0;
};

wxPoint Centre(CWinToolBar& bar, int command) {
    wxRect r = bar.GetToolRect(command);
    return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
}

class FakeTree : public ITreeView {
public:
    int kind = 0;
    bool focus = false;
    int CurrentKind() const override { return kind; }
    int CurrentFolderNumber() const override { return 0; }
    void SelectFolder(int, int) override {}
    bool SaveTree(bool) override { return true; }
    bool HasFocus() const override { return focus; }
};

}  // namespace

using BarsToolBar = BarsTest;
using BarsStatusBar = BarsTest;

TEST_F(BarsToolBar, EachSizeStepGivesItsRowsButtonSize) {
    TheAppFlags().SetDpi(96);
    CWinToolBar& bar = Frame()->ToolBar();
    EXPECT_EQ(bar.Row().dpi, 96);  // automatic at creation
    for (int step = 2; step <= 5; ++step) {
        SCOPED_TRACE(step);
        bar.SetSize(step);
        const toolbar::SizeRow& row = toolbar::SizeRows()[step - 2];
        EXPECT_EQ(bar.Row().step, step);
        EXPECT_EQ(bar.GetToolRect(cmd::kUpdateFolder).GetSize(),
                  wxSize(row.buttonWidth, row.buttonHeight));
        EXPECT_EQ(bar.GetToolRect(cmd::kLinkBoard).GetHeight(), row.buttonHeight);
        // A long text widens its button instead of being cut.
        if (step == 2) {
            EXPECT_GT(bar.GetToolRect(cmd::kLinkNews).GetWidth(), row.buttonWidth);
        }
        // 9 points at the row's density: the row's character height at the screen's.
        EXPECT_NEAR(bar.GetFont().GetFractionalPointSize() * wxScreenDC().GetPPI().y / 72.0,
                    -row.fontHeight, 0.01);
    }
    bar.SetSize(6);  // a hand-written step changes nothing
    EXPECT_EQ(bar.Row().step, 5);
    TheAppFlags().SetDpi(144);
    bar.SetSize(1);
    EXPECT_EQ(bar.Row().dpi, 144);
    bar.ApplySizes(100);
    EXPECT_EQ(bar.Row().dpi, 96);
}

TEST_F(BarsToolBar, DockedLeftComesBackLeft) {
    CBarsPreviewFrame* frame = Frame();
    frame->ToolBar().DockAt(2);
    Settle();
    frame->ToolBar().SaveState(store_);
    EXPECT_EQ(store_.GetAlign(-1), 2);
    EXPECT_EQ(store_.GetFloating(-1), 0);
    Close(frame);

    CWinToolBar& bar = Frame()->ToolBar();
    const wxAuiPaneInfo& pane = Frame()->Manager().GetPane(&bar);
    (void)pane;
    CBarsPreviewFrame* again = frames_.back();
    const wxAuiPaneInfo& restored = again->Manager().GetPane(&again->ToolBar());
    EXPECT_EQ(restored.dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_FALSE(restored.IsFloating());
    EXPECT_TRUE(again->ToolBar().DockedSideways());
    // The buttons run down the bar.
    const wxRect first = again->ToolBar().GetToolRect(cmd::kUpdateFolder);
    const wxRect second = again->ToolBar().GetToolRect(cmd::kUpdateWatch);
    EXPECT_EQ(first.x, second.x);
    EXPECT_GT(second.y, first.y);
}

TEST_F(BarsToolBar, TurnsWhenTheUserDocksItAtASide) {
    CBarsPreviewFrame* frame = Frame();
    CWinToolBar& bar = frame->ToolBar();
    // What a drag onto the right edge does to the pane.
    frame->Manager().GetPane(&bar).Right();
    frame->Manager().Update();
    Settle();
    EXPECT_TRUE(bar.DockedSideways());
    EXPECT_LT(bar.GetSize().x, 100);
    EXPECT_GT(bar.GetToolRect(cmd::kUpdateWatch).y, bar.GetToolRect(cmd::kUpdateFolder).y);
    bar.SaveState(store_);
    EXPECT_EQ(store_.GetAlign(-1), 3);
}

TEST_F(BarsToolBar, FloatingRoundTripWritesItsWindowPlace) {
    store_.SetAlign(3);
    CBarsPreviewFrame* frame = Frame();
    frame->ToolBar().FloatAt(wxPoint(150, 120));
    Settle();
    const wxAuiPaneInfo& pane = frame->Manager().GetPane(&frame->ToolBar());
    ASSERT_TRUE(pane.IsFloating());
    ASSERT_NE(pane.frame, nullptr);
    // A new size fits the floating window to the bar.
    frame->ToolBar().SetSize(5);
    Settle();
    EXPECT_GE(pane.frame->GetClientSize().y, toolbar::SizeRows()[3].buttonHeight);
    EXPECT_GE(pane.frame->GetClientSize().x, frame->ToolBar().GetBestSize().x);
    const wxPoint at = pane.frame->GetPosition();
    frame->ToolBar().SaveState(store_);
    EXPECT_EQ(store_.GetFloating(-1), 1);
    EXPECT_EQ(store_.GetAlign(-1), 0);
    EXPECT_EQ(store_.GetToolBarLeft(-1), at.x);
    EXPECT_EQ(store_.GetToolBarTop(-1), at.y);
    Close(frame);

    CBarsPreviewFrame* again = Frame();
    const wxAuiPaneInfo& restored = again->Manager().GetPane(&again->ToolBar());
    EXPECT_TRUE(restored.IsFloating());
    EXPECT_EQ(restored.floating_pos, at);
    EXPECT_FALSE(again->ToolBar().DockedSideways());
    // Docked again, it stores the side and Floating 0.
    again->ToolBar().DockAt(1);
    again->ToolBar().SaveState(store_);
    EXPECT_EQ(store_.GetFloating(-1), 0);
    EXPECT_EQ(store_.GetAlign(-1), 1);
}

TEST_F(BarsToolBar, RightClicksDoNothing) {
    CWinToolBar& bar = Frame()->ToolBar();
    int rightClicks = 0;
    bar.Bind(wxEVT_AUITOOLBAR_RIGHT_CLICK, [&](wxAuiToolBarEvent&) { ++rightClicks; });
    const wxPoint at = Centre(bar, cmd::kWatchAdd);
    for (wxEventType type : {wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP}) {
        wxMouseEvent e(type);
        e.SetPosition(at);
        e.SetEventObject(&bar);
        bar.GetEventHandler()->ProcessEvent(e);
    }
    EXPECT_EQ(rightClicks, 0);
}

TEST_F(BarsToolBar, DropPressesTheHitButtonAndSendsOnlyDropCommands) {
    CQuoDoc doc(store_);
    FakeTree tree;
    doc.SetTreeView(&tree);
    SetActiveQuoDoc(&doc);
    CBarsPreviewFrame* frame = Frame();
    CWinToolBar& bar = frame->ToolBar();
    CWinToolDrop& drop = bar.DropTarget();
    std::vector<int> sent;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent& e) {
        sent.push_back(e.GetId());
        EXPECT_EQ(e.GetEventObject(), nullptr);  // posted: passes the enable rule
    });

    // 値幅 takes stocks and shows pressed, but the drop sends nothing.
    EXPECT_EQ(drop.Over(Centre(bar, cmd::kCalcStop).x, Centre(bar, cmd::kCalcStop).y, true),
              wxDragCopy);
    EXPECT_EQ(drop.Pressed(), cmd::kCalcStop);
    EXPECT_TRUE(bar.GetToolSticky(cmd::kCalcStop));
    EXPECT_EQ(drop.Drop(), 0);
    EXPECT_FALSE(bar.GetToolSticky(cmd::kCalcStop));
    EXPECT_EQ(drop.Pressed(), 0);

    // Moving from 注目 to 削除 in the watch list: one pressed at a time, the drop sends 削除.
    EXPECT_EQ(drop.Over(Centre(bar, cmd::kWatchAdd).x, Centre(bar, cmd::kWatchAdd).y, true),
              wxDragCopy);
    EXPECT_EQ(drop.Over(Centre(bar, cmd::kDelete).x, Centre(bar, cmd::kDelete).y, true),
              wxDragMove);
    EXPECT_FALSE(bar.GetToolSticky(cmd::kWatchAdd));
    EXPECT_TRUE(bar.GetToolSticky(cmd::kDelete));
    EXPECT_EQ(drop.Drop(), cmd::kDelete);

    // Another format, or a folder over 注目: nothing pressed, no effect.
    EXPECT_EQ(drop.Over(Centre(bar, cmd::kWatchAdd).x, Centre(bar, cmd::kWatchAdd).y, false),
              wxDragNone);
    EXPECT_EQ(drop.Pressed(), 0);
    tree.focus = true;
    EXPECT_EQ(drop.Over(Centre(bar, cmd::kWatchAdd).x, Centre(bar, cmd::kWatchAdd).y, true),
              wxDragNone);
    tree.kind = 2;  // a market folder: 削除 takes no folder either
    EXPECT_EQ(drop.Over(Centre(bar, cmd::kDelete).x, Centre(bar, cmd::kDelete).y, true),
              wxDragNone);
    tree.kind = 6;
    EXPECT_EQ(drop.Over(Centre(bar, cmd::kDelete).x, Centre(bar, cmd::kDelete).y, true),
              wxDragMove);
    drop.Leave();
    EXPECT_FALSE(bar.GetToolSticky(cmd::kDelete));
    EXPECT_EQ(drop.Drop(), 0);  // left: nothing pressed, nothing sent

    // The wx entry points never report an effect to the source.
    EXPECT_FALSE(drop.OnDrop(0, 0));
    EXPECT_EQ(drop.OnData(0, 0, wxDragCopy), wxDragNone);

    // Without a document no button takes anything.
    SetActiveQuoDoc(nullptr);
    tree.focus = false;
    EXPECT_EQ(drop.Over(Centre(bar, cmd::kWatchAdd).x, Centre(bar, cmd::kWatchAdd).y, true),
              wxDragNone);

    Settle();
    EXPECT_EQ(sent, (std::vector<int>{cmd::kDelete}));
}

TEST_F(BarsStatusBar, GaugesFollowTheProgress) {
    CWinStatusBar& bar = Frame()->StatusBar();
    EXPECT_FALSE(bar.QuoteGauge().IsShown());
    EXPECT_FALSE(bar.ChartGauge().IsShown());

    bar.StartQuoteProgress(1);
    EXPECT_EQ(bar.GetStatusText(0).utf8_string(), "更新の準備をしています...");
    EXPECT_TRUE(bar.QuoteGauge().IsShown());
    EXPECT_TRUE(bar.ChartGauge().IsShown());
    // Counts come once per stock: the pane and the gauge take the latest at the next refresh.
    for (int done = 1; done <= 5; ++done) bar.SetQuoteProgress(done, 20);
    EXPECT_EQ(bar.GetStatusText(0).utf8_string(), "更新の準備をしています...");
    EXPECT_EQ(bar.QuoteGauge().GetValue(), 0);
    WaitForRefresh();
    EXPECT_EQ(bar.GetStatusText(0).utf8_string(), "データを更新しています... 5/20");
    EXPECT_EQ(bar.QuoteGauge().GetRange(), 20);
    EXPECT_EQ(bar.QuoteGauge().GetValue(), 5);

    // The gauges sit left of the first count pane, chart gauge rightmost.
    wxRect pane1;
    ASSERT_TRUE(bar.GetFieldRect(1, pane1));
    const GaugePlacement want = PlaceGauges(pane1.x);
    EXPECT_EQ(bar.ChartGauge().GetRect(),
              wxRect(want.chart.left, pane1.y, want.chart.width(), pane1.height));
    EXPECT_EQ(bar.QuoteGauge().GetRect(),
              wxRect(want.quote.left, pane1.y, want.quote.width(), pane1.height));

    // A message meanwhile stays when the chart run starts under the quote run.
    bar.StartChartProgress();
    EXPECT_EQ(bar.GetStatusText(0).utf8_string(), "データを更新しています... 5/20");
    bar.EndQuoteProgress();
    EXPECT_TRUE(bar.ChartGauge().IsShown());
    EXPECT_EQ(bar.QuoteGauge().GetValue(), 0);
    bar.SetChartProgress(2, 7);
    WaitForRefresh();
    EXPECT_EQ(bar.GetStatusText(0).utf8_string(), "チャートを更新しています... 2/7");
    // A count still waiting for the refresh when the run ends is shown no later than the end.
    bar.SetChartProgress(3, 7);
    bar.EndChartProgress();
    EXPECT_EQ(bar.GetStatusText(0).utf8_string(), "");
    EXPECT_FALSE(bar.QuoteGauge().IsShown());
    EXPECT_FALSE(bar.ChartGauge().IsShown());
}

TEST_F(BarsStatusBar, CountsBlankWithoutAList) {
    CWinStatusBar& bar = Frame()->StatusBar();
    EXPECT_EQ(bar.GetFieldsCount(), CWinStatusBar::kPanes);
    ListRowCounts counts;
    counts.total = 12;
    counts.selected = 2;
    counts.rising = 5;
    counts.falling = 4;
    counts.unchanged = 2;
    counts.noTrade = 1;
    bar.ShowCounts(&counts, 2);
    const char* want[] = {"合計: 12", "選択: 2", "5", "4", "2", "1"};
    for (int i = 1; i < CWinStatusBar::kPanes; ++i)
        EXPECT_EQ(bar.GetStatusText(i).utf8_string(), want[i - 1]) << i;
    for (int kind : {5, 6, 7}) {
        bar.ShowCounts(&counts, kind);
        EXPECT_EQ(bar.GetStatusText(6).utf8_string(), "---") << kind;
    }
    bar.ShowCounts(nullptr, 0);
    for (int i = 1; i < CWinStatusBar::kPanes; ++i) EXPECT_TRUE(bar.GetStatusText(i).empty()) << i;
    // Every count pane is wide enough for its sample text, the message pane takes the rest.
    wxRect pane0, pane6;
    ASSERT_TRUE(bar.GetFieldRect(0, pane0));
    ASSERT_TRUE(bar.GetFieldRect(6, pane6));
    EXPECT_GT(pane0.width, pane6.width);
    EXPECT_GE(pane6.width, bar.GetTextExtent(wxString::FromUTF8("不出 9999")).x);
}

// Each count pane is its sample text's width in the bar's DC and a margin; the last also holds
// the size grip, a square of the bar's best height: with the desktop's font and with the UI
// font the System 6 look sets.
TEST_F(BarsStatusBar, PanesHoldTheirSamplesAndTheGrip) {
    const char* samples[] = {"銘柄: 99999", "選択: 9999", "上昇 9999",
                             "下落 9999",   "同値 9999",  "不出 9999"};
    for (bool system6 : {false, true}) {
        SCOPED_TRACE(system6 ? "System 6" : "desktop's font");
        if (system6) TheAppFlags().Set(appflag::kSystem6);
        CWinStatusBar& bar = Frame()->StatusBar();
        wxClientDC dc(&bar);
        dc.SetFont(bar.GetFont());
        for (int i = 1; i < CWinStatusBar::kPanes; ++i) {
            int want = dc.GetTextExtent(wxString::FromUTF8(samples[i - 1])).x + 10;
            if (i == CWinStatusBar::kPanes - 1) want += bar.GetBestSize().y;
            EXPECT_EQ(bar.GetStatusWidth(i), want) << samples[i - 1];
        }
        EXPECT_EQ(bar.GetStatusWidth(0), -1);
    }
}

TEST_F(BarsStatusBar, IconsFollowTheColourSet) {
    CWinStatusBar& bar = Frame()->StatusBar();
    EXPECT_EQ(bar.IconPosition(3), 7);
    EXPECT_EQ(bar.IconPosition(4), 14);
    store_.SetColorSet(1);
    bar.UpdateColorIcons();
    EXPECT_EQ(bar.IconPosition(3), 21);
    EXPECT_EQ(bar.IconPosition(4), 28);
    EXPECT_EQ(bar.IconPosition(5), 2);
    EXPECT_EQ(bar.IconPosition(6), 3);
    EXPECT_EQ(bar.IconPosition(1), -1);
}

namespace {

// The frame as the screen shows it, for looking at by eye.
void SaveScreen(wxWindow* frame, const char* path) {
    frame->Raise();
    frame->Refresh();
    for (int i = 0; i < 30; ++i) Settle();
    const wxRect r(frame->GetSize());
    wxBitmap shot(r.width, r.height);
    wxMemoryDC mem(shot);
    wxWindowDC screen(frame);
    mem.Blit(0, 0, r.width, r.height, &screen, 0, 0);
    mem.SelectObject(wxNullBitmap);
    // Frames open at the same place: the next one must not be covered.
    wxGetTopLevelParent(frame)->Destroy();
    Settle();
    shot.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    // A closer look at the top-left corner.
    wxImage corner = shot.ConvertToImage().GetSubImage(
        wxRect(0, 0, std::min(r.width, 300), std::min(r.height, 90)));
    corner.Rescale(corner.GetWidth() * 3, corner.GetHeight() * 3, wxIMAGE_QUALITY_NEAREST);
    corner.SaveFile(wxString::FromUTF8(std::string(path) + ".zoom.png"), wxBITMAP_TYPE_PNG);
}

}  // namespace

TEST_F(BarsToolBar, DISABLED_RenderForTheEye) {
    TheAppFlags().Set(appflag::kDesktopFlags);
    CreateUiFont(0);
    TheImageCache().Load();
    wxInitAllImageHandlers();
    for (int step = 2; step <= 5; ++step) {
        auto* frame = ShowToolBarPreview(store_, step);
        CWinToolBar& bar = frame->ToolBar();
        std::printf("step %d font %s px %d extent %d x %d\n", step,
                    bar.GetFont().GetNativeFontInfoDesc().utf8_string().c_str(),
                    bar.GetFont().GetPixelSize().y,
                    bar.GetTextExtent(wxString::FromUTF8("ニュース")).x,
                    bar.GetTextExtent(wxString::FromUTF8("更新")).y);
        if (step == 3) bar.PressButton(cmd::kWatchAdd, true);  // the drag look
        Settle();
        std::printf("tool %d x %d bar %d x %d\n", bar.GetToolRect(cmd::kUpdateFolder).width,
                    bar.GetToolRect(cmd::kUpdateFolder).height, bar.GetSize().x, bar.GetSize().y);
        SaveScreen(frame, ("/tmp/bars_toolbar_" + std::to_string(step) + ".png").c_str());
    }
    SaveScreen(ShowToolBarDockedLeftPreview(store_), "/tmp/bars_toolbar_left.png");
    SaveScreen(&ShowProgressPreview(store_)->StatusBar(), "/tmp/bars_progress.png");
}
