/*
 * Draws a strip of push-button tabs by hand and keeps it under a stack of views that share one
 * area. The strip holds its tabs and their rectangles in two vectors with matching indices; a
 * change of tabs or of size step rebuilds the rectangles, which hit testing and painting then
 * read. Mouse and key input end in one user selection path that raises the change event, while
 * selection from code raises none. The pane sizes the views and the strip from one row height, and
 * its strip must be made before its layout code runs.
 */
#include "gui/TabCtrl.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/tooltip.h>

#include "data/settings/RegData.h"
#include "doc/AppFlags.h"
#include "gui/ChartDC.h"
#include "gui/DcText.h"
#include "gui/UiFont.h"

wxDEFINE_EVENT(EVT_WINTAB_CHANGED, wxCommandEvent);

namespace {

constexpr int kLeftMargin = 2;  // before the first tab
constexpr int kGap = 3;         // between button tabs
constexpr int kTop = 1;         // above the tabs

}  // namespace

// The size step is applied last because it calls the picture loader, sets the fonts and makes the
// first layout. wxWANTS_CHARS lets the arrow keys reach OnKey instead of moving the focus within
// the parent.
CWinTabCtrl::CWinTabCtrl(wxWindow* parent, wxWindowID id, int step,
                         std::function<std::vector<wxBitmap>(int)> load)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxWANTS_CHARS),
      load_(std::move(load)) {
    // wxAutoBufferedPaintDC requires this style; since nothing is erased beforehand, PaintTo must
    // fill the whole client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    measurer_.SetFont(TheUiFont());
    Bind(wxEVT_PAINT, &CWinTabCtrl::OnPaint, this);
    for (const auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MOTION, wxEVT_LEAVE_WINDOW})
        Bind(type, &CWinTabCtrl::OnMouse, this);
    // wxWidgets requires a window that captures the mouse to handle this event. The capture is
    // already gone here, so the press is dropped without a release and without selecting anything.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        pressed_ = hover_ = -1;
        Refresh(false);
    });
    Bind(wxEVT_KEY_DOWN, &CWinTabCtrl::OnKey, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        Refresh(false);
        e.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        Refresh(false);
        e.Skip();
    });
    SetTabSize(step);
}

// The indices are reset together with the tabs, as any of them could otherwise point past the
// emptied vectors. No change event is raised.
void CWinTabCtrl::DeleteAllItems() {
    tabs_.clear();
    selected_ = pressed_ = hover_ = toolTipTab_ = -1;
    Relayout();
}

// Appending leaves earlier indices valid, so the selection stands; a first tab is not selected by
// being added.
void CWinTabCtrl::InsertItem(const ListTab& tab) {
    tabs_.push_back(tab);
    Relayout();
}

// An index out of range clears the selection (-1) rather than being ignored.
void CWinTabCtrl::SetCurSel(int index) {
    if (index < -1 || index >= GetItemCount()) index = -1;
    if (index == selected_) return;
    selected_ = index;
    Refresh(false);
}

// Gives -1 in the margin, in the gaps between tabs and past the last one.
int CWinTabCtrl::HitTest(const wxPoint& point) const {
    for (size_t i = 0; i < rects_.size(); ++i)
        if (rects_[i].Contains(point)) return static_cast<int>(i);
    return -1;
}

wxRect CWinTabCtrl::ItemRect(int index) const {
    return index >= 0 && index < GetItemCount() ? rects_[static_cast<size_t>(index)] : wxRect();
}

// A step outside 1 to 5 falls back to 1. The geometry comes first, since the font and picture
// sizes are taken from it, and the measurer must have the new font before Relayout measures the
// captions.
void CWinTabCtrl::SetTabSize(int step) {
    step_ = step >= 1 && step <= 5 ? step : 1;
    const unsigned flags = TheAppFlags().Get();
    geometry_ = TabGeometry(step_, flags);
    // The UI font at 10 points measured at the step's DPI, in pixels.
    const wxFont font = FontOfLineHeight(TheUiFont(), geometry_.fontPixels, &lineHeight_);
    measurer_.SetFont(font);
    SetFont(font);
    // An empty loader would throw if called; with no pictures, DrawTab shows captions alone.
    images_ = load_ ? load_(geometry_.iconSize) : std::vector<wxBitmap>();
    Relayout();
    InvalidateBestSize();
}

// With a first tab 50 wide, it covers x 2 to 51 and the next starts at 2 + 50 + 3 = 55.
void CWinTabCtrl::Relayout() {
    rects_.clear();
    int x = kLeftMargin;
    for (const ListTab& tab : tabs_) {
        const int width = TabWidth(tab, geometry_, measurer_);
        rects_.emplace_back(x, kTop, width, geometry_.height);
        x += width + kGap;
    }
    Refresh(false);
}

wxSize CWinTabCtrl::DoGetBestSize() const {
    // GetRight() is the last column inside the rectangle: a single tab 50 wide ends at 51, giving
    // a width of 54.
    const int width = rects_.empty() ? 0 : rects_.back().GetRight() + kGap;
    return wxSize(width, RowHeight());
}

// A cancelled click arrives as -1 and stops here, as does choosing the selected tab again. The
// selection changes before the event, which is handled synchronously, so handlers already see the
// new index.
void CWinTabCtrl::SelectByUser(int index) {
    if (index < 0 || index >= GetItemCount() || index == selected_) return;
    SetCurSel(index);
    wxCommandEvent changed(EVT_WINTAB_CHANGED, GetId());
    changed.SetEventObject(this);
    changed.SetInt(index);
    ProcessWindowEvent(changed);
}

void CWinTabCtrl::OnMouse(wxMouseEvent& event) {
    const wxEventType type = event.GetEventType();
    const int under = HitTest(event.GetPosition());
    if (type == wxEVT_LEFT_DOWN) {
        SetFocus();
        pressed_ = hover_ = under;
        // The capture brings the release here even when the pointer has left the strip.
        if (under >= 0 && !HasCapture()) CaptureMouse();
        Refresh(false);
    } else if (type == wxEVT_LEFT_UP) {
        // A click counts only if it is released on the tab where it began; this is worked out
        // before the press is cleared.
        const int target = pressed_ >= 0 && under == pressed_ ? under : -1;
        if (HasCapture()) ReleaseMouse();
        pressed_ = hover_ = -1;
        Refresh(false);
        // Comes last, so that handlers run with the capture released and no tab held down.
        SelectByUser(target);
    } else if (type == wxEVT_MOTION) {
        // Sliding off the held tab raises it and sliding back sinks it again, because pressed_
        // stays while hover_ follows the pointer.
        if (pressed_ >= 0 && under != hover_) {
            hover_ = under;
            Refresh(false);
        }
        // The tip is set only when the pointer reaches another tab, not on every movement.
        if (under != toolTipTab_) {
            toolTipTab_ = under;
            if (under >= 0 && !tabs_[static_cast<size_t>(under)].toolTip.empty())
                SetToolTip(wxString::FromUTF8(tabs_[static_cast<size_t>(under)].toolTip));
            else
                UnsetToolTip();
        }
    } else if (type == wxEVT_LEAVE_WINDOW) {
        if (pressed_ >= 0) {
            hover_ = -1;
            Refresh(false);
        }
    }
    // The press is consumed, its focus change having been made above; the other events go on to
    // default handling.
    event.Skip(type != wxEVT_LEFT_DOWN);
}

void CWinTabCtrl::OnKey(wxKeyEvent& event) {
    // The hook sees each key first, and returning true keeps the strip from acting on it.
    if (keyHook_ && keyHook_(event)) return;
    const int count = GetItemCount();
    switch (event.GetKeyCode()) {
        case WXK_LEFT:
            // The neighbour is selected at once, not only focused.
            if (count > 0) SelectByUser(selected_ <= 0 ? 0 : selected_ - 1);
            return;
        case WXK_RIGHT:
            // With nothing selected (-1) this picks tab 0; on the last tab the index stays and
            // SelectByUser does nothing.
            if (count > 0) SelectByUser(std::min(count - 1, selected_ + 1));
            return;
        case WXK_HOME:
            SelectByUser(0);
            return;
        case WXK_END:
            SelectByUser(count - 1);
            return;
        default:
            event.Skip();
    }
}

void CWinTabCtrl::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    PaintTo(dc);
}

void CWinTabCtrl::PaintTo(wxDC& dc) {
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
    for (int i = 0; i < GetItemCount(); ++i) DrawTab(dc, i);
}

void CWinTabCtrl::DrawTab(wxDC& dc, int index) const {
    const ListTab& tab = tabs_[static_cast<size_t>(index)];
    const wxRect r = rects_[static_cast<size_t>(index)];
    // The selected tab looks sunk at all times, another tab only while held with the pointer over
    // it.
    const bool pressed = index == selected_ || (pressed_ == index && hover_ == index);

    if (TheAppFlags().Has(appflag::kTheme)) {
        WxChartDC target(dc);
        if (pressed)
            graph_.FillGradientV(target, r.x, r.y, r.width, r.height, 0xFFEDF3FE, 0xFFC8D8F0, 1);
        else
            graph_.FillGradientV(target, r.x, r.y, r.width, r.height, 0xFFF0F0F8, 0xFFD0D0D8, 3);
    } else {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(pressed ? wxColour(0xE8, 0xEC, 0xF8)
                                    : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
        dc.DrawRectangle(r);
    }
    // The button's edge: sunk when pressed, raised otherwise.
    const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    const wxColour dark = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    dc.SetPen(wxPen(pressed ? dark : light));
    dc.DrawLine(r.GetLeft(), r.GetBottom(), r.GetLeft(), r.GetTop());
    dc.DrawLine(r.GetLeft(), r.GetTop(), r.GetRight(), r.GetTop());
    dc.SetPen(wxPen(pressed ? light : dark));
    dc.DrawLine(r.GetRight(), r.GetTop(), r.GetRight(), r.GetBottom());
    // DrawLine leaves out its end point, so the line runs to one column left of the tab to cover
    // the corner pixel.
    dc.DrawLine(r.GetRight(), r.GetBottom(), r.GetLeft() - 1, r.GetBottom());

    const int shift = pressed ? 1 : 0;
    int iconWidth = 0;
    // An index of -1, one past the loaded pictures or an invalid bitmap leaves iconWidth at 0,
    // which centres the caption.
    if (tab.image >= 0 && static_cast<size_t>(tab.image) < images_.size() &&
        images_[static_cast<size_t>(tab.image)].IsOk()) {
        const wxBitmap& icon = images_[static_cast<size_t>(tab.image)];
        iconWidth = geometry_.iconSize;
        const int x = tab.caption.empty() ? r.x + (r.width - icon.GetWidth()) / 2 : r.x + 4;
        dc.DrawBitmap(icon, x + shift, r.y + (r.height - icon.GetHeight()) / 2 + shift, true);
    }
    if (!tab.caption.empty()) {
        // Up to 63 characters, one line, vertically centred.
        wxString text = wxString::FromUTF8(tab.caption).Left(63);
        dc.SetFont(measurer_.Font());
        // The theme's gradients and the pressed face are light whatever the desktop's colours:
        // on them a dark desktop's light button text would not be read.
        wxColour ink = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
        if ((pressed || TheAppFlags().Has(appflag::kTheme)) && ink.GetLuminance() > 0.5)
            ink = *wxBLACK;
        dc.SetTextForeground(ink);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        // Centred by the width the tab was sized by and the font's line height.
        const int width = measurer_.TextWidth(text.utf8_string());
        // Beside a picture the caption starts 2 pixels after it: with a 16 pixel icon at r.x + 4,
        // the text begins at r.x + 22.
        const int x = iconWidth > 0 ? r.x + iconWidth + 6 : r.x + (r.width - width) / 2;
        DrawTextUnmeasured(dc, text, x + shift, r.y + (r.height - lineHeight_) / 2 + shift);
    }
    if (index == selected_ && HasFocus()) {
        wxRect focus = r;
        focus.Deflate(3);
        dc.SetPen(wxPen(dark, 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(focus);
    }
}

namespace {

// The least height of the tab row of a size step (step 1 by the DPI flags).
int LeastTabRow(int step) {
    switch (step) {
        case 2:
            return 21;
        case 3:
            return 27;
        case 4:
            return 31;
        case 5:
            return 42;
        default: {
            // The flags are tested from the largest down, so the highest DPI wins if several are
            // set.
            const unsigned flags = TheAppFlags().Get();
            if (flags & appflag::kDpi192) return 42;
            if (flags & appflag::kDpi144) return 31;
            if (flags & appflag::kDpi120) return 27;
            return 21;
        }
    }
}

}  // namespace

// ---- The pane ----

CTabPane::CTabPane(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

void CTabPane::MakeTabStrip(std::vector<wxWindow*> views,
                            std::function<std::vector<wxBitmap>(int size)> images) {
    views_ = std::move(views);
    // Made at the stored step: its font and pictures are set up once, at the size shown.
    tabSize_ = std::clamp(TheRegData().GetTabCtrlDisp(1), 1, 5);
    tabs_ = new CWinTabCtrl(this, 1, tabSize_, std::move(images));
    // Bound only once tabs_ is set, since both handlers reach it through TabRowHeight(). The views
    // are first laid out by the next size event or AddView().
    Bind(wxEVT_SIZE, &CTabPane::OnSize, this);
    Bind(wxEVT_PAINT, &CTabPane::OnPaint, this);
}

void CTabPane::AddView(wxWindow* view) {
    views_.push_back(view);
    // Puts the view ahead of the strip in keyboard traversal; wxWidgets requires the two to be
    // siblings.
    if (tabs_) view->MoveBeforeInTabOrder(tabs_);
    const wxSize client = GetClientSize();
    LayoutBody(client.GetWidth(), std::max(0, client.GetHeight() - TabRowHeight()));
}

// Every view gets the same rectangle, whether shown or not; null entries are skipped.
void CTabPane::LayoutBody(int width, int height) {
    for (wxWindow* view : views_)
        if (view) view->SetSize(0, 0, width, height);
}

void CTabPane::SetTabSize(int step) {
    tabSize_ = std::clamp(step, 1, 5);
    tabs_->SetTabSize(tabSize_);
    // The pane's own size has not changed, so no size event would come; OnSize is called directly
    // to fit the new row height.
    wxSizeEvent size(GetClientSize());
    size.SetEventObject(this);
    OnSize(size);
}

// A strip row of 30 at step 2 gives max(27, 21) = 27, while one of 22 is held at 21.
int CTabPane::TabRowHeight() const {
    return std::max(tabs_->RowHeight() - 3, LeastTabRow(tabSize_));
}

void CTabPane::OnSize(wxSizeEvent&) {
    // The strip's last pixel row falls below the pane, as the views' bottom edge shows.
    const wxSize client = GetClientSize();
    const int height = TabRowHeight();
    LayoutBody(client.GetWidth(), std::max(0, client.GetHeight() - height));
    // In a pane 300 high with a row of 27, the views take rows 0 to 272 and the strip starts at
    // 274, leaving row 273 for the line OnPaint draws.
    tabs_->SetSize(0, client.GetHeight() - height + 1, client.GetWidth(), height);
    Refresh(false);
}

void CTabPane::OnPaint(wxPaintEvent&) {
    // The shadow line above the strip; the children paint the rest.
    wxPaintDC dc(this);
    const wxSize client = GetClientSize();
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    // Must agree with OnSize, or the line would be hidden under a view or the strip.
    const int y = client.GetHeight() - TabRowHeight();
    dc.DrawLine(0, y, client.GetWidth(), y);
}
