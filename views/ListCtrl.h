// CWinListCtrl: a small owner-drawn report list for the stock form's information list and the
// notified-stocks window, with the stock list's body (views/ListPanel.h) and cell painter
// (views/ListDraw.h): striped rows, plus and minus texts in their colours, texts cut with
// "..." on whole characters, a row image. Its rows are plain texts the owner sets.
//
// Selection: a click selects one row (Ctrl toggles, Shift extends), the arrows, Page and
// Home/End move it; EVT_LISTCTRL_FOCUSED tells the owner the focused row, and
// EVT_LISTCTRL_ACTIVATED a double click or Enter on a row. EVT_LISTCTRL_COLUMN_CLICK gives the
// header position clicked, EVT_LISTCTRL_BEGIN_DRAG the row a drag of the selection starts on
// (the owner runs the drag; the mouse is released first).
#pragma once

#include <string>
#include <vector>

#include "views/ListDraw.h"
#include "views/ListPanel.h"

wxDECLARE_EVENT(EVT_LISTCTRL_FOCUSED, wxCommandEvent);
wxDECLARE_EVENT(EVT_LISTCTRL_ACTIVATED, wxCommandEvent);
wxDECLARE_EVENT(EVT_LISTCTRL_COLUMN_CLICK, wxCommandEvent);
wxDECLARE_EVENT(EVT_LISTCTRL_BEGIN_DRAG, wxCommandEvent);

struct ListCtrlRow {
    std::vector<std::string> texts;  // one per column, UTF-8
    int image = -1;
    bool selected = false;
    bool bold = false;  // drawn bold while the painter's bold style is on
};

class CWinListCtrl : public CListPanel {
public:
    CWinListCtrl(wxWindow* parent, wxWindowID id = wxID_ANY);

    // The row images by the DPI flags (the stock list's pictures).
    void LoadImageList();
    CWinListDraw& Painter() { return draw_; }

    void SetColumnsOf(const std::vector<ListPanelColumn>& columns);
    void DeleteAllItems();
    int AddRow(ListCtrlRow row);
    // Every row at once (focus and selection start over).
    void SetRows(std::vector<ListCtrlRow> rows);
    void SetRow(int index, ListCtrlRow row);
    int GetItemCount() const { return static_cast<int>(rows_.size()); }
    const ListCtrlRow& GetRow(int index) const { return rows_[static_cast<size_t>(index)]; }
    int FocusedRow() const { return focus_; }
    std::vector<int> SelectedRows() const;
    void Select(int row, bool only = true);
    // Deselects every row (the focus stays).
    void SelectNone();

    // The paint plan of a row (what PaintRow executes).
    ListRowPlan PlanRow(int row, int clientWidth) const;

protected:
    void PaintRow(wxDC& dc, int row, int top, int clientWidth) override;
    void OnBodyKey(wxKeyEvent& event) override;
    void OnBodyMouse(wxMouseEvent& event) override;
    void OnBodyFocus(bool gained) override;
    void OnColumnClick(int position) override;

private:
    void MoveTo(int row, bool shift, bool ctrl);
    void Send(wxEventType type, int row);

    std::vector<ListCtrlRow> rows_;
    int focus_ = -1;
    int anchor_ = -1;
    int pressRow_ = -1;  // a left press on a row that may start a drag
    wxPoint pressAt_;
    CWinListDraw draw_;
    CListTextMeasurer measurer_;
    CListRowImages images_;
    int imageSize_ = 16;
};
