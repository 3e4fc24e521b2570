// CWinListView: the stock list of the main window. A custom report list (views/ListPanel.h)
// over the list model (views/core/ListModel.h), which decides everything: the header, the cell
// texts, the selection, focus and anchor, the sort, the paint plan and the copies. This window
// turns keys and clicks into model calls, paints the visible rows through its cell painter,
// tells the windows around it (through the document and IListPeers) when the focused row
// changes, and takes the update workers' messages (the document's IListView and the UI
// bridge's list receiver).
//
// Lifetime: registers with the document as its list view when created and unregisters when
// destroyed; reads the column widths and masks at creation and writes them back at the end.
// UI thread only.
#pragma once

#include <functional>
#include <vector>

#include <wx/timer.h>

#include "doc/UiBridge.h"
#include "doc/ViewInterfaces.h"
#include "views/ListDraw.h"
#include "views/ListPanel.h"
#include "views/core/ListModel.h"

class CListSheets;
class CQuoDoc;
class CRegData;
class IListPeers;

class CWinListView : public CListPanel,
                     public IListView,
                     public IUpdateReceiver,
                     private IListModelListener {
public:
    // sheets: the pane's remembered sheets (the header follows the kind's sheet); peers: may
    // be null (nothing around the list is told).
    CWinListView(wxWindow* parent, CQuoDoc& doc, CListSheets& sheets, IListPeers* peers);
    ~CWinListView() override;

    CListModel& Model() { return model_; }
    const CListModel& Model() const { return model_; }
    CWinListDraw& Painter() { return draw_; }
    void SetPeers(IListPeers* peers);
    // Ctrl+Left/Right: the pane's previous (-1) or next (+1) sheet.
    void SetSheetStepper(std::function<void(int)> step) { sheetStep_ = std::move(step); }
    // The kind and folder the next ResetList shows when no tree is registered.
    void SetShownFolder(int kind, int folder);

    // ---- IListView ----
    void SuspendDrawing() override;
    void ResumeDrawing() override;
    void ResetList(int rows) override;
    void ResetListSort() override;
    bool AddItem(CQuote* row) override;
    bool InsertItem(CQuote* row) override;
    void DeleteItem(CQuote* row) override;
    void SortItems() override;
    void SelectItem(CQuote* row) override;
    void ClearSelection() override;
    void RefreshItem(CQuote* row) override;
    void RefreshAllRows(bool redraw) override;
    void RefreshSummaryRows() override;
    void UpdateRowCounts() override;
    ListRowCounts RowCounts() const override;
    int GetSelectedCount() const override;
    CStock* GetCurrentStock() const override;
    void AutoSizeColumns() override;
    void TakeFocus() override;
    bool HasFocus() const override;

    // ---- More of the list's operations ----
    CQuote* AddStock(CStock* stock) override;
    CStock* FindStockByCode(const char* code) const override {
        return model_.FindStockByCode(code);
    }
    CQuote* AddHolding(CStock* stock) override;
    CQuote* GetCurrentItem() const override { return model_.GetCurrentItem(); }
    void RefreshStock(CStock* stock);
    void RebuildColumns(bool redraw) override;
    uint32_t RememberedSheet(int kind) const override;
    // The pane's tabs (the pane sets the filler; without one nothing).
    void FillTabs(int kind, int folder) override {
        if (tabFiller_) tabFiller_(kind, folder);
    }
    void SetTabFiller(std::function<void(int, int)> fill) { tabFiller_ = std::move(fill); }
    // The colour set changed (Window\ListView ColorSet read again).
    void RefreshColors();
    // A display-style or mask toggle changed: the painter's styles and the header follow.
    void ApplyDisplayStyles();
    int SelectStock(CStock* stock) override;
    void SelectNextItem();
    void SelectPrevItem();
    void SaveColumnWidths();
    // Columns sized to their texts regardless of Window\ListView AdjustColumn.
    void SizeColumnsToContents();
    // How long after an update's refilled rows the columns are sized.
    static constexpr int kAutoSizeDelayMs = 400;
    // The measured widths and text pictures are dropped (benchmarks of a first fill).
    void ForgetMeasuredTexts() { measurer_.SetFont(measurer_.Font()); }

    // ---- Copies (UTF-8 text on the clipboard, under the busy cursor); false when the
    // clipboard could not be opened ----
    bool CopyAllAsText();
    bool CopySelectedAsText();
    bool CopyAllAsHtml();
    bool CopySelectedAsHtml();
    bool CopyCodes();
    // The list-copy command: the codes with Shift held, else all rows by CopyType.
    bool CopyList(bool shiftHeld);
    // The selected rows by CopyType.
    bool CopySelected();

    // ---- IUpdateReceiver: messages 1, 2, 4-7 ----
    void OnUpdateMessage(const UpdateMessage& message) override;

    // The row under a body point, the full width counting (-1 below the rows).
    int HitTestRow(const wxPoint& bodyPoint) const { return RowAtY(bodyPoint.y); }
    // Paints the rows that fit size into dc: offscreen renders and the benchmark.
    void RenderRows(wxDC& dc, const wxSize& size) { PaintBodyTo(dc, size); }

protected:
    void PaintRow(wxDC& dc, int row, int top, int clientWidth) override;
    void OnColumnResized(int position, int width) override;
    void OnColumnClick(int position) override;
    void OnColumnSeparatorDClick(int position) override;
    void OnBodyKey(wxKeyEvent& event) override;
    void OnBodyMouse(wxMouseEvent& event) override;
    void OnBodyFocus(bool gained) override;
    void OnBodyContextMenu(wxContextMenuEvent& event) override;

private:
    // IListModelListener
    void RowsCleared() override;
    void RowDeleted(CQuote* record) override;

    void ApplyHeader();
    void SyncRows();
    // Sends a command to the main frame (the top-level window) at once.
    void SendCommand(int id);
    // Focus and selection moved by a key or click to `row` (shift: range, ctrl: focus only or
    // toggled); the windows around are told when the focus moved.
    void MoveTo(int row, bool shift, bool ctrl);
    void FocusMoved(int oldFocus);
    void NotifyFocus();
    // Menu 203 at a body point; from the keyboard below the focused row.
    void ShowContextMenu(const wxPoint& client);
    void ShowContextMenuAtFocus();
    bool PutOnClipboard(const std::string& text);
    int ColumnFitWidth(int position) const;
    // AutoSizeColumns within kAutoSizeDelayMs, once for the messages that come meanwhile.
    void AutoSizeColumnsSoon();

    CQuoDoc& doc_;
    CRegData& settings_;
    CListSheets& sheets_;
    IListPeers* peers_;
    CListModel model_;
    CWinListDraw draw_;
    CListTextMeasurer measurer_;
    CListRowImages images_;
    int imageSize_ = 16;
    int shownKind_ = 0, shownFolder_ = 0;
    std::function<void(int)> sheetStep_;
    std::function<void(int, int)> tabFiller_;
    // Mouse state between down and up: the row pressed, where, and a plain click on a row of a
    // several-row selection, which selects that row alone only when no drag follows.
    int pressRow_ = -1;
    wxPoint pressAt_;
    int pendingOnly_ = -1;
    // Rows refilled by an update size the columns once the messages pause, not per stock.
    wxTimer autoSizeTimer_;
};
