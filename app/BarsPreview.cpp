/*
 * Builds a frame with both bars around a blank white pane, and offers functions that put it into
 * fixed states. Each function creates a frame, which shows itself in its constructor, then drives
 * the bars through their own calls and returns the frame.
 */
#include "app/BarsPreview.h"

#include "app/StatusBar.h"
#include "app/ToolBar.h"
#include "doc/ViewInterfaces.h"

CBarsPreviewFrame::CBarsPreviewFrame(CRegData& settings, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("【ミレル】"), wxDefaultPosition, size) {
    // The manager needs its window before panes are added; Update below then applies the layout.
    manager_.SetManagedWindow(this);
    toolBar_ = new CWinToolBar(this, manager_, settings);
    auto* client = new wxPanel(this);
    client->SetBackgroundColour(*wxWHITE);
    manager_.AddPane(client, wxAuiPaneInfo().Name(wxString::FromUTF8("client")).CenterPane());
    statusBar_ = new CWinStatusBar(this);
    SetStatusBar(statusBar_);
    manager_.Update();
    Show();
}

CBarsPreviewFrame::~CBarsPreviewFrame() {
    // Must run while the frame still exists, since the manager has hooked itself into the frame's
    // event handling.
    manager_.UnInit();
}

CBarsPreviewFrame* ShowToolBarPreview(CRegData& settings, int step) {
    auto* frame = new CBarsPreviewFrame(settings);
    frame->ToolBar().DockAt(0);
    frame->ToolBar().SetSize(step);
    frame->StatusBar().SetMessage(wxString::FromUTF8("準備完了"));
    return frame;
}

CBarsPreviewFrame* ShowToolBarDockedLeftPreview(CRegData& settings) {
    auto* frame = new CBarsPreviewFrame(settings, wxSize(700, 1020));
    frame->ToolBar().DockAt(2);
    return frame;
}

CBarsPreviewFrame* ShowProgressPreview(CRegData& settings) {
    auto* frame = new CBarsPreviewFrame(settings);
    CWinStatusBar& bar = frame->StatusBar();
    ListRowCounts counts;
    // The four kinds of row add up to the total: 1520 + 1790 + 402 + 100 = 3812.
    counts.total = 3812;
    counts.selected = 1;
    counts.rising = 1520;
    counts.falling = 1790;
    counts.unchanged = 402;
    counts.noTrade = 100;
    bar.ShowCounts(&counts, 2);
    bar.StartQuoteProgress(1);
    bar.SetQuoteProgress(1240, 3812);
    bar.StartChartProgress();
    bar.SetChartProgress(3, 10);
    return frame;
}
