// The frame of the owner-drawn report lists: a column header (wxHeaderCtrl: resize and click,
// no reordering) kept in step with a body that scrolls by pixels sideways and by whole rows
// down and paints only the rows it shows. What a row is, how it paints and what keys and clicks
// do belong to the list on top (the stock list CWinListView, the small CWinListCtrl); this class
// owns the geometry: column widths, row height, scroll position, hit tests across the full
// width (a click right of the last column hits the row at that height).
#pragma once

#include <string>
#include <vector>

#include <wx/headerctrl.h>
#include <wx/panel.h>

class wxDC;

struct ListPanelColumn {
    std::string title;  // UTF-8
    int width = 80;
    bool alignRight = false;
};

class CListPanel : public wxPanel {
public:
    CListPanel(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~CListPanel() override;

    // ---- Columns ----
    void SetColumns(const std::vector<ListPanelColumn>& columns);
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    const ListPanelColumn& Column(int position) const;
    std::vector<int> ColumnWidths() const;
    void SetColumnWidth(int position, int width);
    // The sum of the column widths: the scrolled width.
    int ContentWidth() const;

    // ---- Rows ----
    // Call when the number of rows changed; the scroll ranges follow.
    void SetRowCount(int rows);
    int RowCountShown() const { return rows_; }
    void SetRowHeight(int height);
    int RowHeight() const { return rowHeight_; }
    int TopRow() const { return topRow_; }
    // Rows that fit the body wholly (at least 1).
    int RowsPerPage() const;
    // Scrolls so that the row is wholly visible.
    void EnsureVisible(int row);
    void ScrollToRow(int top);
    void ScrollToX(int x);
    int ScrollX() const { return scrollX_; }
    // The row at a body y, -1 below the last row or above the first.
    int RowAtY(int y) const;
    void RefreshRow(int row);
    void RefreshRows(const std::vector<int>& rows);
    // Drawing suspended between these (they nest); the last resume repaints.
    void SuspendPaint() { ++suspended_; }
    void ResumePaint();
    bool PaintSuspended() const { return suspended_ > 0; }

    wxWindow* Body() const;
    wxHeaderCtrl* Header() const;
    bool BodyHasFocus() const;
    // Whether the pointer moved from `from` to `to` (body coordinates) far enough to start a
    // drag: beyond the system's drag distance, and at least 3 pixels, either way.
    bool PastDragDistance(const wxPoint& from, const wxPoint& to) const;

    // Paints the rows from TopRow that fit `size` into dc (for offscreen renders and benches),
    // the body's background below them.
    void PaintBodyTo(wxDC& dc, const wxSize& size);

protected:
    // One row into dc, from top, rowHeight high, the body clientWidth wide.
    virtual void PaintRow(wxDC& dc, int row, int top, int clientWidth) = 0;
    // The user dragged a column's edge (the width is already set).
    virtual void OnColumnResized(int /*position*/, int /*width*/) {}
    virtual void OnColumnClick(int /*position*/) {}
    virtual void OnColumnSeparatorDClick(int /*position*/) {}
    // Input of the body; the default skips.
    virtual void OnBodyKey(wxKeyEvent& event) { event.Skip(); }
    virtual void OnBodyChar(wxKeyEvent& event) { event.Skip(); }
    virtual void OnBodyMouse(wxMouseEvent& event) { event.Skip(); }
    virtual void OnBodyFocus(bool /*gained*/) {}
    virtual void OnBodyContextMenu(wxContextMenuEvent& event) { event.Skip(); }

private:
    class HeaderWindow;
    class BodyWindow;
    friend class BodyWindow;

    void UpdateScrollbars();
    void OnBodyPaint();
    void OnScroll(wxScrollWinEvent& event);
    void OnWheel(wxMouseEvent& event);

    HeaderWindow* header_ = nullptr;
    BodyWindow* body_ = nullptr;
    std::vector<ListPanelColumn> columns_;
    int rows_ = 0;
    int rowHeight_ = 20;
    int topRow_ = 0;
    int scrollX_ = 0;
    int suspended_ = 0;
    bool scrollbarsStale_ = false;  // the bars were not set while the body was hidden
};
