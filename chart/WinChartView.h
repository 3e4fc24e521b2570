// The chart view: the scrolling window that holds the six chart panes (CWinChart, child ids
// 0-5). What shows where is decided by its model (chart/core/ChartViewModel.h); the window
// hands the model its panes, forwards sizes, the wheel, keys and the update's messages, paints
// its frame and is each pane's owner. It registers its model with the document as the chart
// view and itself with the UI bridge for the chart messages, and unregisters both before it
// goes.
//
// Threads: UI thread only; the chart workers read the copy the engine takes of the model.
#pragma once

#include <array>
#include <functional>

#include <wx/scrolwin.h>

#include "chart/core/ChartPaneOwner.h"
#include "chart/core/ChartSettings.h"
#include "chart/core/ChartViewModel.h"
#include "doc/UiBridge.h"

class CQuoDoc;
class CWinChart;

class CWinChartView : public wxScrolled<wxWindow>,
                      private IChartViewWindow,
                      private IChartViewPeers,
                      public IChartPaneOwner,
                      public IUpdateReceiver {
public:
    CWinChartView(wxWindow* parent, CQuoDoc* doc, CRegData& settings, CUiBridge* bridge);
    ~CWinChartView() override;

    // The windows around the view that its keys reach; the frame sets them.
    struct Neighbours {
        std::function<void()> focusList;
        std::function<void()> focusForm;
        // A command to the main window, this view as the event object.
        std::function<void(int id, wxWindow* sender)> sendCommand;
        // Paging and arrow keys go on to the stock list.
        std::function<void(int keyCode)> keyToList;
        std::function<void(int step)> stepSheet;
    };
    void SetNeighbours(const Neighbours& n) { neighbours_ = n; }

    CChartViewModel& Model() { return model_; }
    CWinChart* Pane(int i) const { return panes_[i]; }
    // The scroll view's first update: no scrolling area yet.
    void InitialUpdate();
    // The document goes: the view stops asking it.
    void DetachDocument();

    // ---- Copies: what the view shows, to the clipboard as one bitmap ----
    // The plain copy (32800): nothing happens when there is nothing to copy.
    void CopyChart();
    // The seven variants of menu 202.
    void CopyChartBaseSize() { CopyVariant(ChartCopyVariant::kBaseSize); }
    void CopyChartInstagram() { CopyVariant(ChartCopyVariant::kInstagram); }
    void CopyChartTwitter() { CopyVariant(ChartCopyVariant::kTwitter); }
    void CopyChartYouTube() { CopyVariant(ChartCopyVariant::kYouTube); }
    void CopyChartPlain() { CopyVariant(ChartCopyVariant::kPlain); }
    void CopyChartPublishPrice() { CopyVariant(ChartCopyVariant::kPublishPrice); }
    void CopyChartPublishTheory() { CopyVariant(ChartCopyVariant::kPublishTheory); }
    void CopyVariant(ChartCopyVariant variant);
    // The picture the plain copy puts on the clipboard now (tests, screenshots); invalid when
    // there is nothing to copy.
    wxBitmap ComposeCopy() const;
    // The picture of a variant, made under its temporary state (screenshots, tests).
    wxBitmap ComposeCopy(ChartCopyVariant variant);

    // ---- IChartPaneOwner ----
    bool IsMultiScreen() const override { return model_.IsMultiScreen(); }
    bool IsFitToWindow() const override { return model_.IsFitToWindow(); }
    bool IsCopying() const override { return model_.IsCopying(); }
    bool HasFocus(int paneId) const override;
    int HeldChartBackColor() const override { return model_.BackColor(); }
    const IChartSettings& ChartSettings() const override { return overlay_; }
    CQuoDoc* Document() const override { return doc_; }

    // ---- IUpdateReceiver: new bars of a period (+3), a quote update ended (+10) ----
    void OnUpdateMessage(const UpdateMessage& message) override;

private:
    // IChartViewWindow
    void ResetPane(int pane, int kind) override;
    void ShowStock(int pane, int kind, CStock* stock, const ShownPosition& p) override;
    void LoadStock(int pane, int kind, CStock* stock, const ShownPosition& p) override;
    void ShowPane(int pane, bool show) override;
    void MovePane(int pane, const PaneRect& rect) override;
    int BaseWidth(int pane) const override;
    int BaseHeight(int pane) const override;
    void InvalidatePane(int pane) override;
    void ApplyColorScheme(int pane) override;
    void ApplyColorSchemeOf(int pane, int kind) override;
    void RecalculateSeries(int pane, int kind) override;
    int EventCount(int pane) const override;
    void SetScrollArea(int width, int height) override;
    void ScrollToOrigin() override;
    PaneRect PaneClient(int pane) const override;
    void SetRedraw(bool on) override;
    // IChartViewPeers
    int FolderKind() const override;
    uint32_t RememberedSheet(int kind) const override;
    void StartChartUpdate() override;

    // The plan's panes drawn on the chart background.
    wxBitmap Compose(const ChartCopyPlan& plan) const;

    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    // Menu 201 at a point of the view; its command goes to the main window once it closes.
    void ShowContextMenu(const wxPoint& client);
    bool FocusInside() const;

    CQuoDoc* doc_;
    CRegData& settings_;
    CUiBridge* bridge_;
    CChartSettingsStore store_;
    CChartSettingsOverlay overlay_;
    CChartViewModel model_;
    std::array<CWinChart*, CChartViewModel::kPanes> panes_{};
    Neighbours neighbours_;
};
