/*
 * Hosts the chart panes in a scrolling window and carries out what the chart view model decides.
 * Sizes, wheel turns, tab keys and update messages go into the model; it answers through the
 * IChartViewWindow methods, which show, move and reload panes, and asks about the folder and sheet
 * through the IChartViewPeers ones. Copies run the other way: the model supplies a plan, or sets
 * up a variant around a callback, and the panes draw themselves into a bitmap. The constructor
 * makes the panes before it starts the model, and registers with the document and the bridge last.
 */
#include "chart/WinChartView.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "chart/ChartCopy.h"
#include "chart/WinChart.h"
#include "chart/core/Graph.h"
#include "doc/CommandIds.h"
#include "doc/IUpdateEngine.h"
#include "doc/QuoDoc.h"
#include "gui/ContextMenu.h"

namespace {

// The view's context menu: menu 201 of the command table.
constexpr int kContextMenu = 201;

// Takes red, green and blue from 0xAARRGGBB and drops the alpha: 0xFF102030 becomes (16, 32, 48).
wxColour Argb(uint32_t c) {
    return wxColour((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

// Keypad Enter counts as Enter, but the other keypad codes, such as WXK_NUMPAD_UP, come out as
// kOther.
ChartViewKey KeyOf(int code) {
    switch (code) {
        case WXK_TAB:
            return ChartViewKey::kTab;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            return ChartViewKey::kEnter;
        case WXK_SPACE:
            return ChartViewKey::kSpace;
        case WXK_PAGEUP:
            return ChartViewKey::kPageUp;
        case WXK_PAGEDOWN:
            return ChartViewKey::kPageDown;
        case WXK_END:
            return ChartViewKey::kEnd;
        case WXK_HOME:
            return ChartViewKey::kHome;
        case WXK_UP:
            return ChartViewKey::kUp;
        case WXK_DOWN:
            return ChartViewKey::kDown;
        case WXK_LEFT:
            return ChartViewKey::kLeft;
        case WXK_RIGHT:
            return ChartViewKey::kRight;
        default:
            return ChartViewKey::kOther;
    }
}

}  // namespace

// Members are initialised in the order the class declares them: overlay_ needs store_, and model_
// receives this window while panes_ is not yet filled. The model's own start therefore waits for
// model_.Create() below.
CWinChartView::CWinChartView(wxWindow* parent, CQuoDoc* doc, CRegData& settings, CUiBridge* bridge)
    : doc_(doc),
      settings_(settings),
      bridge_(bridge),
      store_(settings),
      overlay_(store_),
      model_(*this, *this, settings,
             doc ? &doc->DataForWiring().Universe().RecordLock() : nullptr) {
    // Set before the window is created. With this style nothing erases the background, so OnPaint
    // has to cover the whole client area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // wxWANTS_CHARS lets Tab, Enter and the arrows reach OnKeyDown; the full repaint keeps the
    // frame lines at the edges right after a resize.
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
           wxWANTS_CHARS | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE,
           wxString::FromUTF8("VelmarChartView"));
    for (int i = 0; i < CChartViewModel::kPanes; ++i) {
        panes_[i] = new CWinChart(*this);
        panes_[i]->CreatePane(this, i);
        panes_[i]->Hide();
        // A click on a pane gives the view the keys; a right click also opens the menu over it
        // (its wxEVT_CONTEXT_MENU rises to the view), whose items then act on this view.
        for (auto type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN}) {
            panes_[i]->Bind(type, [this](wxMouseEvent& e) {
                SetFocus();
                e.Skip();
            });
        }
        // wx does not pass mouse events up to the parent, so each pane forwards the wheel itself.
        panes_[i]->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) { OnWheel(e); });
    }
    model_.Create();
    for (int i = 0; i < CChartViewModel::kPanes; ++i) panes_[i]->ResetPane(i <= 3 ? i : i);
    // The panes scroll with the view; the view paints only its frame around them.
    EnableScrolling(true, true);
    // Otherwise wxScrolled would scroll on the arrow and paging keys itself, and OnKeyDown decides
    // what those do.
    DisableKeyboardScrolling();
    Bind(wxEVT_SIZE, &CWinChartView::OnSize, this);
    Bind(wxEVT_PAINT, &CWinChartView::OnPaint, this);
    Bind(wxEVT_SET_FOCUS, &CWinChartView::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CWinChartView::OnFocus, this);
    Bind(wxEVT_MOUSEWHEEL, &CWinChartView::OnWheel, this);
    Bind(wxEVT_KEY_DOWN, &CWinChartView::OnKeyDown, this);
    Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) {
        SetFocus();
        e.Skip();
    });
    Bind(wxEVT_CONTEXT_MENU, &CWinChartView::OnContextMenu, this);
    // From here on the document and the bridge can call in, so the panes and the handlers have to
    // be ready.
    if (doc_) doc_->SetChartView(&model_);
    if (bridge_) bridge_->SetReceiver(CUiBridge::Target::kChart, this);
}

CWinChartView::~CWinChartView() {
    if (bridge_) bridge_->SetReceiver(CUiBridge::Target::kChart, nullptr);
    DetachDocument();
}

// Clears the document's chart view only while it is still this model, so another view registered
// since stays in place. With doc_ null, the peer queries fall back to -1 and 0, and a second call
// does nothing.
void CWinChartView::DetachDocument() {
    if (doc_ && doc_->ChartView() == &model_) doc_->SetChartView(nullptr);
    doc_ = nullptr;
}

void CWinChartView::InitialUpdate() {
    SetScrollArea(0, 0);
    model_.ReloadPanes();
}

// ---- Panes ----

void CWinChartView::ResetPane(int pane, int kind) {
    panes_[pane]->ResetPane(kind);
}

void CWinChartView::ShowStock(int pane, int kind, CStock* stock, const ShownPosition& p) {
    panes_[pane]->ShowStock(kind, stock, p.shares, p.buyPrice, p.sellPrice, p.buyDate.c_str(),
                            p.sellDate.c_str());
}

void CWinChartView::LoadStock(int pane, int kind, CStock* stock, const ShownPosition& p) {
    panes_[pane]->LoadStock(kind, stock, p.shares, p.buyPrice, p.sellPrice, p.buyDate.c_str(),
                            p.sellDate.c_str());
}

void CWinChartView::ShowPane(int pane, bool show) {
    panes_[pane]->Show(show);
}

// The model places panes in the whole scroll area, while SetSize wants window coordinates.
// Scrolled down by 100, a pane at y 250 is put at 150.
void CWinChartView::MovePane(int pane, const PaneRect& r) {
    const wxPoint at = CalcScrolledPosition(wxPoint(r.x, r.y));
    panes_[pane]->SetSize(at.x, at.y, std::max(0, r.w), std::max(0, r.h));
    panes_[pane]->Refresh(false);
}

int CWinChartView::BaseWidth(int pane) const {
    return panes_[pane]->GetContentWidth();
}
int CWinChartView::BaseHeight(int pane) const {
    return panes_[pane]->GetContentHeight();
}
void CWinChartView::InvalidatePane(int pane) {
    panes_[pane]->Refresh(false);
}
void CWinChartView::ApplyColorScheme(int pane) {
    panes_[pane]->ApplyColorScheme();
}
void CWinChartView::ApplyColorSchemeOf(int pane, int kind) {
    panes_[pane]->ApplyColorSchemeOf(kind);
}
void CWinChartView::RecalculateSeries(int pane, int kind) {
    panes_[pane]->RecalculateSeries(kind);
}

int CWinChartView::EventCount(int pane) const {
    const CGraph* graph = panes_[pane]->Graph();
    return graph && graph->events ? static_cast<int>(graph->events->size()) : 0;
}

// One scroll step is an eighth of the area: 1600 x 1200 scrolls by 200 and 150. The lower limit of
// 1 matters below 8 pixels, where the division gives 0 and a rate of 0 turns scrolling off. An
// empty area turns it off on purpose.
void CWinChartView::SetScrollArea(int width, int height) {
    if (width <= 0 || height <= 0) {
        SetScrollRate(0, 0);
        SetVirtualSize(0, 0);
        return;
    }
    SetScrollRate(std::max(1, width / 8), std::max(1, height / 8));
    SetVirtualSize(width, height);
}

void CWinChartView::ScrollToOrigin() {
    Scroll(0, 0);
}

PaneRect CWinChartView::PaneClient(int pane) const {
    const wxSize size = panes_[pane]->GetClientSize();
    return {0, 0, size.x, size.y};
}

// Freeze calls nest, so each off needs its own on. An on without an off is ignored, because wx
// does not allow Thaw on a window that is not frozen.
void CWinChartView::SetRedraw(bool on) {
    if (!on)
        Freeze();
    else if (IsFrozen())
        Thaw();
}

// ---- Copies ----

wxBitmap CWinChartView::ComposeCopy() const {
    return Compose(model_.CopyPlan());
}

// A plan entry whose pane number is outside the panes is skipped; its place keeps the background.
wxBitmap CWinChartView::Compose(const ChartCopyPlan& plan) const {
    const auto draw = [this](wxDC& dc, const ChartCopyPlan::Pane& p) {
        if (p.pane >= 0 && p.pane < CChartViewModel::kPanes)
            panes_[p.pane]->DrawTo(&dc, p.rect.x, p.rect.y, p.rect.w, p.rect.h);
    };
    return ComposeChartCopy(plan, draw, overlay_.ChartBackColor());
}

// The bitmap is composed inside the callback, while the variant's temporary state holds; it stays
// invalid if the callback never runs.
wxBitmap CWinChartView::ComposeCopy(ChartCopyVariant variant) {
    wxBitmap bitmap;
    model_.CopyVariant(variant, overlay_, [&] { bitmap = ComposeCopy(); });
    return bitmap;
}

void CWinChartView::CopyChart() {
    // Shift is read once: the size and the layout come from the same reading.
    const ChartCopyPlan plan = model_.CopyPlan();
    // An empty plan leaves before the clipboard is touched, so its earlier content survives.
    if (plan.IsEmpty()) return;
    wxBusyCursor wait;
    PutChartCopyOnClipboard(Compose(plan));
}

// CopyChart asks for its plan inside the callback, so the plan is made under the variant's state.
void CWinChartView::CopyVariant(ChartCopyVariant variant) {
    model_.CopyVariant(variant, overlay_, [this] { CopyChart(); });
}

// ---- Peers ----

int CWinChartView::FolderKind() const {
    ITreeView* tree = doc_ ? doc_->TreeView() : nullptr;
    return tree ? tree->CurrentKind() : -1;
}

uint32_t CWinChartView::RememberedSheet(int kind) const {
    IListView* list = doc_ ? doc_->ListView() : nullptr;
    return list ? list->RememberedSheet(kind) : 0;
}

void CWinChartView::StartChartUpdate() {
    if (doc_) doc_->UpdateEngine().UpdateChartViewCharts();
}

// ---- Window ----

bool CWinChartView::FocusInside() const {
    for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
        if (w == this) return true;
    return false;
}

// The pane number is ignored: the panes share the view's focus and all get the same answer.
bool CWinChartView::HasFocus(int /*paneId*/) const {
    return FocusInside();
}

// New bars reload just the period and stock the message names, a redraw message reloads the panes,
// and other messages are ignored.
void CWinChartView::OnUpdateMessage(const UpdateMessage& message) {
    if (message.msg == UpdateMsg::kChartPeriod)
        model_.ReloadPeriod(message.period, message.stock);
    else if (message.msg == UpdateMsg::kChartsRedraw)
        model_.ReloadPanes();
}

void CWinChartView::OnSize(wxSizeEvent& event) {
    // The client size leaves out the scroll bars, which the event's size would include.
    const wxSize size = GetClientSize();
    model_.OnSize(size.x, size.y);
    Refresh(false);
    event.Skip();
}

void CWinChartView::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(Argb(CGraph::BackgroundColour(model_.BackColor()))));
    dc.DrawRectangle(0, 0, size.x, size.y);
    const bool focused = FocusInside();
    // At a fixed size the shown panes draw the focus frame themselves, and the view draws no edge
    // of its own.
    if (model_.IsFixedSize()) {
        for (CWinChart* pane : panes_)
            if (pane->IsShown()) pane->DrawFocusFrame(nullptr, 0, 0, 0, 0, focused);
        return;
    }
    // The view frame: a sunken edge, and inside it the focus line.
    const int w = size.x, h = size.y;
    // DrawLine leaves out its end point, so a line to w ends on pixel w - 1. At a width of 400 the
    // edge lies on columns 0 and 399, the focus rectangle on 1 and 398.
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawLine(0, 0, w, 0);
    dc.DrawLine(0, 0, 0, h);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawLine(w - 1, 0, w - 1, h);
    dc.DrawLine(0, h - 1, w, h - 1);
    dc.SetPen(wxPen(focused ? wxColour(127, 157, 185) : *wxWHITE));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(1, 1, w - 2, h - 2);
}

void CWinChartView::OnFocus(wxFocusEvent& event) {
    Refresh(false);
    event.Skip();
}

// Works in pixels for the model and in scroll steps for wx. With a step of 150, an answer of 320
// is cut to step 2, which is pixel 300; the -1 leaves the horizontal position alone. Without a
// vertical scroll bar the event is passed on, which also avoids dividing by a zero rate.
void CWinChartView::OnWheel(wxMouseEvent& event) {
    int rateX = 0, rateY = 0;
    GetScrollPixelsPerUnit(&rateX, &rateY);
    if (!HasScrollbar(wxVERTICAL) || rateY <= 0) {
        event.Skip();
        return;
    }
    const int pos = GetViewStart().y * rateY;
    const int page = GetClientSize().y;
    const int next = model_.WheelPosition(pos, page, 0, event.GetWheelRotation());
    Scroll(-1, next / rateY);
}

void CWinChartView::OnContextMenu(wxContextMenuEvent& event) {
    // From the keyboard wx gives no point: the menu opens at the mouse cursor.
    const wxPoint at =
        event.GetPosition() == wxDefaultPosition ? wxGetMousePosition() : event.GetPosition();
    ShowContextMenu(ScreenToClient(at));
}

void CWinChartView::ShowContextMenu(const wxPoint& client) {
    RunContextMenu(this, kContextMenu, client);
}

void CWinChartView::OnKeyDown(wxKeyEvent& event) {
    // The menu key and Shift+F10, which GTK does not turn into a context-menu event here.
    const int code = event.GetKeyCode();
    // F10 needs Shift and no other modifier; Ctrl+Shift+F10 goes on to the key table below.
    if (code == WXK_MENU || code == WXK_WINDOWS_MENU ||
        (code == WXK_F10 && event.GetModifiers() == wxMOD_SHIFT)) {
        ShowContextMenu(ScreenToClient(wxGetMousePosition()));
        return;
    }
    plat::KeysHeld held;
    held.shift = event.ShiftDown();
    held.ctrl = event.ControlDown();
    held.alt = event.AltDown();
    // A key with an action ends here even when the neighbour's function is unset. Only kNone
    // reaches Skip, which leaves the key to further handling.
    switch (ChartViewKeyAction(KeyOf(event.GetKeyCode()), held)) {
        case ChartKeyAction::kFocusList:
            if (neighbours_.focusList) neighbours_.focusList();
            return;
        case ChartKeyAction::kFocusForm:
            if (neighbours_.focusForm) neighbours_.focusForm();
            return;
        case ChartKeyAction::kUpdateSelected:
            if (neighbours_.sendCommand) neighbours_.sendCommand(cmd::kUpdateSelected, this);
            return;
        case ChartKeyAction::kFullChart:
            if (neighbours_.sendCommand) neighbours_.sendCommand(cmd::kFullChart, this);
            return;
        case ChartKeyAction::kToList:
            if (neighbours_.keyToList) neighbours_.keyToList(event.GetKeyCode());
            return;
        case ChartKeyAction::kPrevSheet:
            if (neighbours_.stepSheet) neighbours_.stepSheet(-1);
            return;
        case ChartKeyAction::kNextSheet:
            if (neighbours_.stepSheet) neighbours_.stepSheet(1);
            return;
        case ChartKeyAction::kPrevTab:
            model_.PrevTab();
            return;
        case ChartKeyAction::kNextTab:
            model_.NextTab();
            return;
        case ChartKeyAction::kNone:
            break;
    }
    event.Skip();
}
