/*
 * Stacks a column header over a scrolling body and keeps one scroll state for both: a pixel offset
 * sideways and a top row index down. Changes of columns, rows and sizes end in UpdateScrollbars,
 * which clamps both offsets before it sets the bars; scroll and wheel events come back through
 * ScrollToRow and ScrollToX, which also shift the header. The body window forwards its events to
 * the panel, whose derived class paints the rows and handles keys and clicks. While painting is
 * suspended a new row count is only stored, and the last resume settles the bars and repaints.
 */
#include "views/ListPanel.h"

#include <algorithm>
#include <cstdlib>

#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "gui/KeptAttributes.h"

// The header over our own column records (no reordering, no hiding).
class CListPanel::HeaderWindow : public CKeptAttributes<wxHeaderCtrl> {
public:
    explicit HeaderWindow(CListPanel* owner)
        : CKeptAttributes(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0), owner_(owner) {}

    // Copies the owner's columns first and announces the count last, because the control then asks
    // GetColumn for the new columns and cols_ must already hold them.
    void Rebuild() {
        cols_.clear();
        for (const ListPanelColumn& c : owner_->columns_) {
            cols_.emplace_back(wxString::FromUTF8(c.title), c.width,
                               c.alignRight ? wxALIGN_RIGHT : wxALIGN_LEFT, wxCOL_RESIZABLE);
        }
        SetColumnCount(static_cast<unsigned>(cols_.size()));
    }
    // The copy in cols_ changes before UpdateColumn, which makes the control read the column again
    // through GetColumn. A position past the end is ignored.
    void SetWidth(unsigned position, int width) {
        if (position >= cols_.size()) return;
        cols_[position].SetWidth(width);
        UpdateColumn(position);
    }

protected:
    // No range check: the control asks only for indices below the count set in Rebuild, which is
    // the size of cols_.
    const wxHeaderColumn& GetColumn(unsigned int idx) const override { return cols_[idx]; }

private:
    CListPanel* owner_;
    std::vector<wxHeaderColumnSimple> cols_;
};

class CListPanel::BodyWindow : public wxWindow {
public:
    explicit BodyWindow(CListPanel* owner)
        : wxWindow(owner, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                   wxWANTS_CHARS | wxVSCROLL | wxHSCROLL | wxBORDER_NONE),
          owner_(owner) {
        // Required by the buffered paint DC in OnBodyPaint; it also stops the background being
        // erased before each paint, which would flicker.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) { owner_->OnBodyPaint(); });
        // A new size changes the page and the furthest offsets, so the bars come first. The whole
        // body is repainted because the row fills reach to its right edge.
        Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            owner_->UpdateScrollbars();
            Refresh(false);
            e.Skip();
        });
        // A body shown after its rows or columns changed (a page or pane brought forward) sets
        // its bars at the first idle time or paint, whichever comes first.
        Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
            // UpdateScrollbars clears the flag once the body is on the screen, so later idle
            // events cost one test.
            if (owner_->scrollbarsStale_ && IsShownOnScreen()) owner_->UpdateScrollbars();
            e.Skip();
        });
        Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { owner_->OnBodyKey(e); });
        Bind(wxEVT_CHAR, [this](wxKeyEvent& e) { owner_->OnBodyChar(e); });
        for (const auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN,
                                wxEVT_RIGHT_UP, wxEVT_MOTION, wxEVT_LEAVE_WINDOW})
            Bind(type, [this](wxMouseEvent& e) { owner_->OnBodyMouse(e); });
        Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) { owner_->OnWheel(e); });
        // A capture taken on a press may be lost to another window; the next press starts over.
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
        Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& e) {
            Refresh(false);
            e.Skip();
        });
        Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
            owner_->OnBodyFocus(true);
            e.Skip();
        });
        Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            owner_->OnBodyFocus(false);
            e.Skip();
        });
        Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) { owner_->OnBodyContextMenu(e); });
        for (const auto type :
             {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
              wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
              wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
            Bind(type, [this](wxScrollWinEvent& e) { owner_->OnScroll(e); });
    }
    bool AcceptsFocus() const override { return true; }

private:
    CListPanel* owner_;
};

CListPanel::CListPanel(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE) {
    header_ = new HeaderWindow(this);
    body_ = new BodyWindow(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The header keeps its own height (proportion 0) and the body takes all the height that is
    // left.
    sizer->Add(header_, 0, wxEXPAND);
    sizer->Add(body_, 1, wxEXPAND);
    SetSizer(sizer);

    // Both the drag and its end store the width before telling the derived class, so
    // OnColumnResized finds the column already changed. SetColumnWidth does nothing for a repeated
    // width, but the hook is still called.
    header_->Bind(wxEVT_HEADER_RESIZING, [this](wxHeaderCtrlEvent& e) {
        SetColumnWidth(e.GetColumn(), e.GetWidth());
        OnColumnResized(e.GetColumn(), e.GetWidth());
    });
    header_->Bind(wxEVT_HEADER_END_RESIZE, [this](wxHeaderCtrlEvent& e) {
        SetColumnWidth(e.GetColumn(), e.GetWidth());
        OnColumnResized(e.GetColumn(), e.GetWidth());
    });
    header_->Bind(wxEVT_HEADER_CLICK,
                  [this](wxHeaderCtrlEvent& e) { OnColumnClick(e.GetColumn()); });
    header_->Bind(wxEVT_HEADER_SEPARATOR_DCLICK,
                  [this](wxHeaderCtrlEvent& e) { OnColumnSeparatorDClick(e.GetColumn()); });
    // The header never takes the focus away from the rows.
    header_->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { body_->SetFocus(); });
}

CListPanel::~CListPanel() = default;

void CListPanel::SetColumns(const std::vector<ListPanelColumn>& columns) {
    columns_ = columns;
    header_->Rebuild();
    // New columns start unscrolled. The header was shifted left by scrollX_ pixels, so it moves
    // right by the same amount before the offset is cleared; otherwise titles and cells would
    // stand apart.
    if (scrollX_ > 0) {
        header_->ScrollWindow(scrollX_, 0);
        scrollX_ = 0;
    }
    UpdateScrollbars();
    body_->Refresh(false);
}

// A position out of range gives a shared default column without a title, so callers need no check.
// A reference to a real column lasts only until SetColumns replaces the vector.
const ListPanelColumn& CListPanel::Column(int position) const {
    static const ListPanelColumn kNone;
    return position >= 0 && position < ColumnCount() ? columns_[static_cast<size_t>(position)]
                                                     : kNone;
}

std::vector<int> CListPanel::ColumnWidths() const {
    std::vector<int> widths;
    widths.reserve(columns_.size());
    for (const ListPanelColumn& c : columns_) widths.push_back(c.width);
    return widths;
}

// Updates the record, then the header's copy, then the scroll range, which depends on the sum of
// the widths. A negative width counts as 0.
void CListPanel::SetColumnWidth(int position, int width) {
    if (position < 0 || position >= ColumnCount()) return;
    width = std::max(0, width);
    if (columns_[static_cast<size_t>(position)].width == width) return;
    columns_[static_cast<size_t>(position)].width = width;
    header_->SetWidth(static_cast<unsigned>(position), width);
    UpdateScrollbars();
    if (!PaintSuspended()) body_->Refresh(false);
}

int CListPanel::ContentWidth() const {
    int sum = 0;
    for (const ListPanelColumn& c : columns_) sum += c.width;
    return sum;
}

void CListPanel::SetRowCount(int rows) {
    rows_ = std::max(0, rows);
    // A fill adds its rows one by one while painting is suspended: the scroll bars (a trip
    // through the toolkit) follow once, when painting resumes.
    if (PaintSuspended()) return;
    // With fewer rows the old top may lie too far down: at 20 rows a page, a top of 80 falls to 30
    // when the count drops from 100 to 50. After a suspended fill UpdateScrollbars makes the same
    // correction.
    const int maxTop = std::max(0, rows_ - RowsPerPage());
    if (topRow_ > maxTop) topRow_ = maxTop;
    UpdateScrollbars();
    if (!PaintSuspended()) body_->Refresh(false);
}

void CListPanel::SetRowHeight(int height) {
    // Kept at 1 or more because page, hit test and paint code divide by it.
    rowHeight_ = std::max(1, height);
    UpdateScrollbars();
    body_->Refresh(false);
}

int CListPanel::RowsPerPage() const {
    // The division drops a partly visible row: a body 310 pixels high with rows of 20 gives 15. A
    // body lower than one row still counts as one, so paging always moves.
    return std::max(1, body_->GetClientSize().GetHeight() / rowHeight_);
}

// Scrolls as little as needed: a row above the view becomes the top one, a row below it the last
// whole one. With top 0 and 15 rows a page, row 20 gives top 6, which shows rows 6 to 20.
void CListPanel::EnsureVisible(int row) {
    if (row < 0 || row >= rows_) return;
    if (row < topRow_)
        ScrollToRow(row);
    else if (row >= topRow_ + RowsPerPage())
        ScrollToRow(row - RowsPerPage() + 1);
}

void CListPanel::ScrollToRow(int top) {
    // Callers may pass any value; the clamp keeps the last page full, and a list shorter than a
    // page stays at 0.
    top = std::clamp(top, 0, std::max(0, rows_ - RowsPerPage()));
    if (top == topRow_) return;
    topRow_ = top;
    UpdateScrollbars();
    body_->Refresh(false);
}

void CListPanel::ScrollToX(int x) {
    const int maxX = std::max(0, ContentWidth() - body_->GetClientSize().GetWidth());
    x = std::clamp(x, 0, maxX);
    if (x == scrollX_) return;
    // The header moves by old minus new offset: going from 0 to 48 shifts it 48 pixels left, as
    // the cells move. This must happen before scrollX_ is overwritten.
    header_->ScrollWindow(scrollX_ - x, 0);
    scrollX_ = x;
    UpdateScrollbars();
    body_->Refresh(false);
}

int CListPanel::RowAtY(int y) const {
    // Tested before the division, which rounds toward zero: at row height 20, a y of -5 would
    // otherwise hit the top row.
    if (y < 0) return -1;
    const int row = topRow_ + y / rowHeight_;
    return row < rows_ ? row : -1;
}

void CListPanel::RefreshRow(int row) {
    // The slack below the page lets the partly visible bottom row through. With top 0 and 15 whole
    // rows, row 15 may be cut off at the edge and still needs its repaint.
    if (PaintSuspended() || row < topRow_ || row > topRow_ + RowsPerPage() + 1) return;
    // The whole width: the row's fill continues right of the last column.
    body_->RefreshRect(
        wxRect(0, (row - topRow_) * rowHeight_, body_->GetClientSize().GetWidth(), rowHeight_),
        false);
}

void CListPanel::RefreshRows(const std::vector<int>& rows) {
    if (rows.empty() || PaintSuspended()) return;
    // One look at the window's size for them all: the rows come once per stock of an update.
    const wxSize client = body_->GetClientSize();
    // The same limit as in RefreshRow, worked out once from the client size.
    const int last = topRow_ + std::max(1, client.GetHeight() / rowHeight_) + 1;
    for (int r : rows) {
        if (r < topRow_ || r > last) continue;
        body_->RefreshRect(wxRect(0, (r - topRow_) * rowHeight_, client.GetWidth(), rowHeight_),
                           false);
    }
}

void CListPanel::ResumePaint() {
    // Only the step from 1 to 0 repaints; an inner resume just lowers the count, and a resume
    // without a suspend is ignored.
    if (suspended_ > 0 && --suspended_ == 0) {
        UpdateScrollbars();
        body_->Refresh(false);
    }
}

bool CListPanel::PastDragDistance(const wxPoint& from, const wxPoint& to) const {
    const int dx = wxSystemSettings::GetMetric(wxSYS_DRAG_X, Body());
    const int dy = wxSystemSettings::GetMetric(wxSYS_DRAG_Y, Body());
    const wxPoint d = to - from;
    // The floor of 3 also covers a metric the platform does not know, reported as -1. The
    // comparison is strict: with a system distance of 3 or less, a move of 3 pixels is no drag
    // yet, 4 is.
    return std::abs(d.x) > std::max(dx, 3) || std::abs(d.y) > std::max(dy, 3);
}

bool CListPanel::BodyHasFocus() const {
    return wxWindow::FindFocus() == body_;
}

// The offsets are clamped even when the body is hidden; only the native bars wait.
void CListPanel::UpdateScrollbars() {
    const wxSize client = body_->GetClientSize();
    const int page = std::max(1, client.GetHeight() / rowHeight_);
    topRow_ = std::clamp(topRow_, 0, std::max(0, rows_ - page));
    const int content = ContentWidth();
    const int maxX = std::max(0, content - client.GetWidth());
    // Happens when the body widens or columns shrink. With 900 pixels of columns in a body of 600
    // the furthest offset is 300, so an offset of 400 drops to 300 and the header moves 100 back
    // to the right.
    if (scrollX_ > maxX) {
        header_->ScrollWindow(scrollX_ - maxX, 0);
        scrollX_ = maxX;
    }
    // GTK restyles a scroll bar that is not on the screen at each change (the panels are set up
    // column by column before the window shows): a hidden body's bars are set when it shows.
    scrollbarsStale_ = !body_->IsShownOnScreen();
    if (scrollbarsStale_) return;
    // The vertical bar counts in rows and the horizontal one in pixels, the units OnScroll gets
    // back as thumb positions.
    body_->SetScrollbar(wxVERTICAL, topRow_, page, rows_);
    body_->SetScrollbar(wxHORIZONTAL, scrollX_, std::max(1, client.GetWidth()), content);
}

// Turns each event into a target in the bar's own unit. The target may lie outside the range, as
// the row count does for the bottom, since ScrollToRow and ScrollToX clamp it.
void CListPanel::OnScroll(wxScrollWinEvent& event) {
    const bool vertical = event.GetOrientation() == wxVERTICAL;
    const wxEventType type = event.GetEventType();
    const int page = vertical ? RowsPerPage() : std::max(1, body_->GetClientSize().GetWidth());
    const int line = vertical ? 1 : 16;
    int pos = vertical ? topRow_ : scrollX_;
    if (type == wxEVT_SCROLLWIN_TOP)
        pos = 0;
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        pos = vertical ? rows_ : ContentWidth();
    else if (type == wxEVT_SCROLLWIN_LINEUP)
        pos -= line;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        pos += line;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        pos -= page;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        pos += page;
    else
        pos = event.GetPosition();
    if (vertical)
        ScrollToRow(pos);
    else
        ScrollToX(pos);
}

void CListPanel::OnWheel(wxMouseEvent& event) {
    // Positive rotation means up on the vertical axis and right on the horizontal one, hence the
    // minus for rows and the plus for pixels. One notch with three lines per action moves the rows
    // by 3.
    const int lines = event.GetWheelRotation() / std::max(1, event.GetWheelDelta());
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL || event.ShiftDown())
        ScrollToX(scrollX_ + lines * 48);
    else
        ScrollToRow(topRow_ - lines * std::max(1, event.GetLinesPerAction()));
}

void CListPanel::PaintBodyTo(wxDC& dc, const wxSize& size) {
    const int width = size.GetWidth();
    int y = 0;
    // Rows are drawn while their top lies inside size, so the last may be cut at the lower edge.
    // What remains below the last row gets the window colour.
    for (int row = topRow_; row < rows_ && y < size.GetHeight(); ++row, y += rowHeight_)
        PaintRow(dc, row, y, width);
    if (y < size.GetHeight()) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
        dc.DrawRectangle(0, y, width, size.GetHeight() - y);
    }
}

void CListPanel::OnBodyPaint() {
    // Must precede the row arithmetic, because it can change topRow_ and scrollX_.
    if (scrollbarsStale_) UpdateScrollbars();
    wxAutoBufferedPaintDC dc(body_);
    const wxSize client = body_->GetClientSize();
    // Only rows touching the box around the damaged area are painted. With row height 20 and top
    // row 10, damage from y 45 to 84 gives rows 12 to 14, starting at y 40.
    const wxRect update = body_->GetUpdateRegion().GetBox();
    const int first = topRow_ + std::max(0, update.GetTop()) / rowHeight_;
    const int last = topRow_ + std::max(0, update.GetBottom()) / rowHeight_;
    int y = (first - topRow_) * rowHeight_;
    for (int row = first; row <= last && row < rows_; ++row, y += rowHeight_)
        PaintRow(dc, row, y, client.GetWidth());
    // True when the rows ended above the lower edge of the damage. The buffered DC starts without
    // the old picture, so this area has to be filled as well.
    if (y <= update.GetBottom()) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
        dc.DrawRectangle(0, y, client.GetWidth(), client.GetHeight() - y);
    }
}

wxWindow* CListPanel::Body() const {
    return body_;
}

wxHeaderCtrl* CListPanel::Header() const {
    return header_;
}
