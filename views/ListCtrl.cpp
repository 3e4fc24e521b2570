/*
 * Keeps the rows of a small report list, each with its own selected flag, beside one focused row
 * and one anchor from which Shift extends. Keys and most clicks go through MoveTo, which changes
 * selection and focus, scrolls and repaints, and then reports a new focus to the owner by a
 * command event. Painting changes no state: PlanRow computes positions, colours and cut texts, and
 * the painter draws that plan. Changes in the number of rows_ are passed on with SetRowCount, so
 * that the base panel and the rows agree.
 */
#include "views/ListCtrl.h"

#include <algorithm>

#include "doc/AppFlags.h"
#include "gui/UiFont.h"
#include "views/ListImages.h"

wxDEFINE_EVENT(EVT_LISTCTRL_FOCUSED, wxCommandEvent);
wxDEFINE_EVENT(EVT_LISTCTRL_ACTIVATED, wxCommandEvent);
wxDEFINE_EVENT(EVT_LISTCTRL_COLUMN_CLICK, wxCommandEvent);
wxDEFINE_EVENT(EVT_LISTCTRL_BEGIN_DRAG, wxCommandEvent);

namespace {

// ARGB with full alpha; the painter lays the window colour under a fill whose alpha is not 0xFF.
constexpr uint32_t kStripeOdd = 0xFFE9EFFA, kStripeEven = 0xFFFFFFFF, kStripeSelected = 0xFFBFD0F8;

}  // namespace

CWinListCtrl::CWinListCtrl(wxWindow* parent, wxWindowID id) : CListPanel(parent, id) {
    // The body's font is set before the measurer copies it, since the row height below comes from
    // the measured line.
    if (TheAppFlags().Has(appflag::kSystem6)) Body()->SetFont(TheUiFont());
    measurer_.SetFont(Body()->GetFont());
    draw_.Bind(Body());
    // The taller of text and image decides: a line of 15 and an image of 16 give max(20, 19) = 20
    // pixels.
    SetRowHeight(std::max(measurer_.LineHeight() + 5, imageSize_ + 3));
}

void CWinListCtrl::LoadImageList() {
    imageSize_ = ListRowImageSize(TheAppFlags().Get());
    images_ = CListRowImages(imageSize_);
    SetRowHeight(std::max(measurer_.LineHeight() + 5, imageSize_ + 3));
}

void CWinListCtrl::SetColumnsOf(const std::vector<ListPanelColumn>& columns) {
    SetColumns(columns);
}

void CWinListCtrl::DeleteAllItems() {
    rows_.clear();
    focus_ = anchor_ = -1;
    SetRowCount(0);
}

int CWinListCtrl::AddRow(ListCtrlRow row) {
    rows_.push_back(std::move(row));
    SetRowCount(GetItemCount());
    return GetItemCount() - 1;
}

// Focus and anchor start over, but selected flags that the new rows carry are kept as given.
void CWinListCtrl::SetRows(std::vector<ListCtrlRow> rows) {
    rows_ = std::move(rows);
    focus_ = anchor_ = -1;
    SetRowCount(GetItemCount());
    Body()->Refresh(false);
}

void CWinListCtrl::SetRow(int index, ListCtrlRow row) {
    if (index < 0 || index >= GetItemCount()) return;
    // The selection belongs to the place in the list, so the flag in the new row is overwritten by
    // the old one.
    row.selected = rows_[static_cast<size_t>(index)].selected;
    rows_[static_cast<size_t>(index)] = std::move(row);
    RefreshRow(index);
}

std::vector<int> CWinListCtrl::SelectedRows() const {
    std::vector<int> out;
    for (int i = 0; i < GetItemCount(); ++i)
        if (rows_[static_cast<size_t>(i)].selected) out.push_back(i);
    return out;
}

// Sends no event, so an owner that selects a row by code is not told of it. The anchor moves too,
// and a later Shift step extends from here.
void CWinListCtrl::Select(int row, bool only) {
    if (row < 0 || row >= GetItemCount()) return;
    if (only)
        for (ListCtrlRow& r : rows_) r.selected = false;
    rows_[static_cast<size_t>(row)].selected = true;
    focus_ = anchor_ = row;
    EnsureVisible(row);
    Body()->Refresh(false);
}

void CWinListCtrl::SelectNone() {
    for (ListCtrlRow& r : rows_) r.selected = false;
    Body()->Refresh(false);
}

ListRowPlan CWinListCtrl::PlanRow(int index, int clientWidth) const {
    ListRowPlan plan;
    if (index < 0 || index >= GetItemCount()) return plan;
    const ListCtrlRow& row = rows_[static_cast<size_t>(index)];
    const ListPaintStyle& style = draw_.Style();
    // Stripes (the colour scale belongs to the stock list; other styles paint nothing).
    if (style.backStyle != 0 && style.backStyle != 1) return plan;
    uint32_t back = index % 2 == 1 ? kStripeOdd : kStripeEven;
    // In style 0 a selected row keeps its stripe colour.
    if (row.selected && style.backStyle == 1) back = kStripeSelected;
    int x = -ScrollX();
    for (int i = 0; i < ColumnCount(); ++i) {
        int left = x;
        // With no scrolling, a first column of 100 and an image of 16, the image sits at 2 and the
        // cell runs from 20 to 100. Its text then has 23 to 98, which is 75 pixels.
        const int right = x + Column(i).width;
        x = right;
        if (i == 0 && imageSize_ > 0 && !images_.empty()) {
            plan.image = row.image;
            plan.imageX = left + 2;
            left += 2 + imageSize_ + 2;
        }
        // A column without width, or one used up by the image, gets no cell. x has already moved
        // on, so the columns after it keep their places.
        if (right - left <= 0) continue;
        ListCellPlan cell;
        cell.x = left;
        cell.width = right - left;
        cell.back = ListColorPair{back, back};
        cell.rightLine = right - 1;
        if (i == 0) {
            plan.fill = cell.back;
            plan.fillLeft = right;
            plan.fillRight = clientWidth;
        }
        // A row may hold fewer texts than there are columns; the rest are drawn empty.
        const std::string text =
            i < static_cast<int>(row.texts.size()) ? row.texts[static_cast<size_t>(i)] : "";
        // The margins take 3 and 2 pixels, so 6 is the least width that leaves room for text.
        if (cell.width >= 6 && !text.empty()) {
            cell.hasText = true;
            cell.textLeft = left + 3;
            cell.textRight = right - 2;
            cell.text = FitListText(text, cell.textRight - cell.textLeft, measurer_);
            cell.alignRight = Column(i).alignRight;
            // Right alignment measures the text after it was cut: one 30 wide that ends at 98
            // starts at 68.
            cell.textX =
                cell.alignRight ? cell.textRight - measurer_.TextWidth(cell.text) : cell.textLeft;
            cell.textColor = ListTextColor(ClassifyListText(text), style.colorSet);
            // Bold is a second drawing one pixel aside, to the left for right-aligned text so that
            // it stays within its margin.
            if (style.bold && row.bold) cell.boldOffset = cell.alignRight ? -1 : 1;
        }
        plan.cells.push_back(std::move(cell));
    }
    plan.focusFrame = BodyHasFocus() && focus_ == index;
    return plan;
}

void CWinListCtrl::PaintRow(wxDC& dc, int row, int top, int clientWidth) {
    draw_.DrawRow(dc, PlanRow(row, clientWidth), top, RowHeight(), clientWidth, images_, measurer_);
}

void CWinListCtrl::Send(wxEventType type, int row) {
    // The handlers run before Send returns. Command events also travel up to parent windows, where
    // the id and object tell which list sent them.
    wxCommandEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetInt(row);
    ProcessWindowEvent(event);
}

// Plain moves select one row, Ctrl moves only the focus, Shift selects from the anchor to the row,
// and both together add that range to the selection. With the anchor at 2, Shift to 5 selects 2-5,
// and Shift back to 4 leaves 2-4.
void CWinListCtrl::MoveTo(int row, bool shift, bool ctrl) {
    if (rows_.empty()) return;
    // Lets the key handler pass rows before the first or past the last.
    row = std::clamp(row, 0, GetItemCount() - 1);
    // Read before Select changes focus_, so that the event is sent only for a real change.
    const int old = focus_;
    if (shift) {
        if (!ctrl)
            for (ListCtrlRow& r : rows_) r.selected = false;
        const int from = anchor_ >= 0 ? anchor_ : row;
        for (int i = std::min(from, row); i <= std::max(from, row); ++i)
            rows_[static_cast<size_t>(i)].selected = true;
        focus_ = row;
        if (anchor_ < 0) anchor_ = row;
    } else if (ctrl) {
        focus_ = row;
    } else {
        Select(row, true);
    }
    EnsureVisible(row);
    Body()->Refresh(false);
    if (focus_ != old) Send(EVT_LISTCTRL_FOCUSED, focus_);
}

void CWinListCtrl::OnBodyKey(wxKeyEvent& event) {
    const bool shift = event.ShiftDown(), ctrl = event.ControlDown();
    const int focus = focus_ < 0 ? 0 : focus_;
    switch (event.GetKeyCode()) {
        case WXK_UP:
            // Without a focused row the first Up or Down lands on row 0.
            MoveTo(focus_ < 0 ? 0 : focus - 1, shift, ctrl);
            return;
        case WXK_DOWN:
            MoveTo(focus_ < 0 ? 0 : focus + 1, shift, ctrl);
            return;
        case WXK_PAGEUP:
            // A page step keeps one row in common: with 10 rows a page, Page Down goes from 20 to
            // 29.
            MoveTo(focus - (RowsPerPage() - 1), shift, ctrl);
            return;
        case WXK_PAGEDOWN:
            MoveTo(focus + (RowsPerPage() - 1), shift, ctrl);
            return;
        case WXK_HOME:
            MoveTo(0, shift, ctrl);
            return;
        case WXK_END:
            MoveTo(GetItemCount() - 1, shift, ctrl);
            return;
        case WXK_SPACE:
            if (ctrl && focus_ >= 0) {
                rows_[static_cast<size_t>(focus_)].selected ^= true;
                RefreshRow(focus_);
                return;
            }
            break;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            if (focus_ >= 0) {
                Send(EVT_LISTCTRL_ACTIVATED, focus_);
                return;
            }
            break;
        default:
            break;
    }
    event.Skip();
}

void CWinListCtrl::OnBodyMouse(wxMouseEvent& event) {
    const int row = RowAtY(event.GetPosition().y);
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN) {
        // A left press is not passed on to the default handling, so the focus is taken here.
        Body()->SetFocus();
        if (row < 0) {
            if (!event.ControlDown() && !event.ShiftDown()) {
                for (ListCtrlRow& r : rows_) r.selected = false;
                Body()->Refresh(false);
            }
        } else if (type == wxEVT_LEFT_DOWN && event.ControlDown() && !event.ShiftDown()) {
            // Handled apart from MoveTo, where Ctrl alone would move the focus without toggling
            // the row.
            rows_[static_cast<size_t>(row)].selected ^= true;
            const int old = focus_;
            focus_ = anchor_ = row;
            Body()->Refresh(false);
            if (old != focus_) Send(EVT_LISTCTRL_FOCUSED, focus_);
        } else if (type == wxEVT_RIGHT_DOWN && rows_[static_cast<size_t>(row)].selected) {
            // The whole selection is kept, so a context menu can apply to several rows.
            focus_ = row;
            Body()->Refresh(false);
        } else {
            // Ctrl counts only together with Shift here, so a Ctrl right click on an unselected
            // row still selects it.
            MoveTo(row, event.ShiftDown(), event.ControlDown() && event.ShiftDown());
        }
        // Only a left press on a row can start a drag; -1 rules it out.
        pressRow_ = type == wxEVT_LEFT_DOWN ? row : -1;
        pressAt_ = event.GetPosition();
        event.Skip(type == wxEVT_RIGHT_DOWN);  // the context menu follows a right click
        return;
    }
    if (type == wxEVT_MOTION) {
        if (pressRow_ >= 0 && event.LeftIsDown()) {
            if (PastDragDistance(pressAt_, event.GetPosition())) {
                const int from = pressRow_;
                // Cleared before the event, so further motion in the same press starts no second
                // drag.
                pressRow_ = -1;
                if (Body()->HasCapture()) Body()->ReleaseMouse();
                Send(EVT_LISTCTRL_BEGIN_DRAG, from);
                return;
            }
        }
        event.Skip();
        return;
    }
    if (type == wxEVT_LEFT_UP) pressRow_ = -1;
    if (type == wxEVT_LEFT_DCLICK && row >= 0) {
        Send(EVT_LISTCTRL_ACTIVATED, row);
        return;
    }
    event.Skip();
}

void CWinListCtrl::OnColumnClick(int position) {
    Send(EVT_LISTCTRL_COLUMN_CLICK, position);
}

void CWinListCtrl::OnBodyFocus(bool) {
    // PlanRow shows the focus frame only while the body has the focus, so gaining or losing it
    // changes this row.
    RefreshRow(focus_);
}
