/*
 * Connects a list model to a scrolling, painted panel. Calls from the document, keys, clicks and
 * update messages change the model first; the panel is then given the new row count or asked to
 * repaint, and the surrounding windows hear of a moved focus. The panel keeps its own copy of the
 * row count and the columns, so SyncRows must follow a change in the number of rows and
 * ApplyHeader a change of header. Handlers that can move the focus read the old focused row before
 * touching the model, because FocusMoved compares against it. Column widths go back to the model
 * by column, not by position.
 */
#include "views/ListView.h"

#include <algorithm>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "app/core/CommandTable.h"
#include "data/lists/Quote.h"
#include "data/settings/RegData.h"
#include "doc/AppFlags.h"
#include "doc/CommandIds.h"
#include "doc/QuoDoc.h"
#include "gui/ContextMenu.h"
#include "gui/UiFont.h"
#include "views/ListDrag.h"
#include "views/ListImages.h"
#include "views/ListPeers.h"
#include "views/core/ListTabs.h"

namespace {

IListPeers& NoPeers() {
    static IListPeers none;
    return none;
}

}  // namespace

// The order of the steps matters: the measurer needs the body's font before the row height and the
// default widths are worked out, and the model needs its colour set before ApplyDisplayStyles
// hands it to the painter. Registering with the document comes last, when the list is ready to be
// called.
CWinListView::CWinListView(wxWindow* parent, CQuoDoc& doc, CListSheets& sheets, IListPeers* peers)
    : CListPanel(parent),
      doc_(doc),
      settings_(TheRegData()),
      sheets_(sheets),
      peers_(peers ? peers : &NoPeers()),
      model_(doc.DataForWiring().Universe()) {
    model_.SetListener(this);
    const unsigned flags = TheAppFlags().Get();
    if (flags & appflag::kSystem6) {
        SetFont(TheUiFont());
        Body()->SetFont(TheUiFont());
    }
    measurer_.SetFont(Body()->GetFont());
    imageSize_ = ListRowImageSize(flags);
    images_ = CListRowImages(imageSize_);
    // The taller of text and image decides, each with its own spare pixels. A line height of 15
    // and an image of 16 give max(20, 19), so 20.
    SetRowHeight(std::max(measurer_.LineHeight() + 5, imageSize_ + 3));

    // Widths and masks as stored; the missing widths are the measured defaults.
    model_.Masks().Load(settings_);
    // The measurer supplies widths for columns without a stored one, so its font has to be set by
    // now.
    model_.Widths().Load(settings_, measurer_);
    model_.SetColorSet(settings_.GetColorSet());
    draw_.Bind(Body());
    ApplyDisplayStyles();
    autoSizeTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { AutoSizeColumns(); });

    doc_.SetListView(this);
}

// Unregisters first, so the document no longer reaches a list that is going away. The panel's
// widths are copied into the model before the model's widths are saved; the other way round, the
// last ones would be lost.
CWinListView::~CWinListView() {
    doc_.SetListView(nullptr);
    SaveColumnWidths();
    model_.Widths().Save(settings_);
    model_.Masks().Save(settings_);
    model_.SetListener(nullptr);
}

void CWinListView::SetPeers(IListPeers* peers) {
    peers_ = peers ? peers : &NoPeers();
}

// Only remembers the pair; nothing on screen changes until the next ResetList.
void CWinListView::SetShownFolder(int kind, int folder) {
    shownKind_ = kind;
    shownFolder_ = folder;
}

// ---- Header and rows ----

void CWinListView::ApplyHeader() {
    // The header lists column ids in display order. An id indexes both kListColumns and the stored
    // widths, while the panel knows its columns only by position.
    const ListHeader& header = model_.Header();
    std::vector<ListPanelColumn> columns;
    columns.reserve(header.columns.size());
    for (int c : header.columns) {
        ListPanelColumn pc;
        pc.title = kListColumns[c].title;
        pc.width = model_.Widths().Get(c);
        pc.alignRight = kListColumns[c].align == 1;
        columns.push_back(std::move(pc));
    }
    SetColumns(columns);
}

// The panel holds just a count and asks for row contents while painting, so a count left behind
// would paint rows that are gone or leave out new ones.
void CWinListView::SyncRows() {
    SetRowCount(model_.RowCount());
}

void CWinListView::PaintRow(wxDC& dc, int row, int top, int clientWidth) {
    ListRowGeometry g;
    g.widths = ColumnWidths();
    g.scrollX = ScrollX();
    g.clientWidth = clientWidth;
    g.imageSize = imageSize_;
    // The plan settles what the row shows from the model, the style and the keyboard focus; the
    // painter then only draws it. The geometry comes from the panel, so scrolling and current
    // widths are taken into account at each paint.
    const ListRowPlan plan = PlanListRow(model_, row, g, draw_.Style(), BodyHasFocus(), measurer_);
    draw_.DrawRow(dc, plan, top, RowHeight(), clientWidth, images_, measurer_);
}

void CWinListView::OnColumnResized(int position, int width) {
    // Translates the position to a column id, so the width stays with the column when another
    // header puts it elsewhere.
    model_.Widths().Set(model_.Header().ColumnAt(position), width);
}

void CWinListView::OnColumnClick(int position) {
    // A click the model does not act on needs no repaint.
    if (!model_.HeaderClick(position)) return;
    Body()->Refresh(false);
}

void CWinListView::OnColumnSeparatorDClick(int position) {
    const int width = ColumnFitWidth(position);
    SetColumnWidth(position, width);
    // Stores the fitted width in the model as a drag of the separator would, so the next
    // ApplyHeader keeps it.
    OnColumnResized(position, width);
}

// ---- IListView ----

void CWinListView::SuspendDrawing() {
    SuspendPaint();
}

void CWinListView::ResumeDrawing() {
    // Rows may have changed while painting was suspended, so the count is brought up to date
    // before painting starts again.
    SyncRows();
    ResumePaint();
}

void CWinListView::ResetList(int rows) {
    // The tree's current folder wins. The pair from SetShownFolder is used when there is no tree,
    // or when the tree's current kind is negative.
    int kind = shownKind_, folder = shownFolder_;
    if (ITreeView* tree = doc_.TreeView(); tree && tree->CurrentKind() >= 0) {
        kind = tree->CurrentKind();
        folder = tree->CurrentFolderNumber();
    }
    model_.SetAssetSheet(sheets_.RememberedSheet(5));
    // The view and its sheet must be set before the model resets, and ApplyHeader reads the
    // model's header only after both.
    model_.SetView(kind, folder, sheets_.RememberedSheet(kind));
    model_.ResetList(rows);
    ApplyHeader();
    ScrollToRow(0);
    SyncRows();
}

void CWinListView::ResetListSort() {
    model_.ResetListSort();
}

bool CWinListView::AddItem(CQuote* row) {
    // A row the model refuses leaves the panel's count as it is.
    if (!model_.AddItem(row)) return false;
    SyncRows();
    return true;
}

bool CWinListView::InsertItem(CQuote* row) {
    // No position is taken: the row goes wherever AddItem puts it.
    return AddItem(row);
}

CQuote* CWinListView::AddStock(CStock* stock) {
    CQuote* row = model_.AddStock(stock);
    if (row) SyncRows();
    return row;
}

uint32_t CWinListView::RememberedSheet(int kind) const {
    return sheets_.RememberedSheet(kind);
}

CQuote* CWinListView::AddHolding(CStock* stock) {
    CQuote* row = model_.AddHolding(stock);
    if (row) SyncRows();
    return row;
}

void CWinListView::DeleteItem(CQuote* row) {
    if (!model_.DeleteItem(row)) return;
    SyncRows();
    Body()->Refresh(false);
}

void CWinListView::SortItems() {
    model_.SortItems();
    // While painting is suspended, as during a fill, a sort asks for no repaint of its own.
    if (!PaintSuspended()) Body()->Refresh(false);
}

void CWinListView::SelectItem(CQuote* row) {
    const int old = model_.FocusedRow();
    const int selected = model_.GetSelectedCount();
    if (model_.SelectItem(row) >= 0) EnsureVisible(model_.FocusedRow());
    Body()->Refresh(false);
    // The focused row selected again after the selection changed tells the views too: a
    // selection narrowed to that row leaves the chart showing its stock alone.
    if (model_.FocusedRow() >= 0 && model_.GetSelectedCount() != selected)
        NotifyFocus();
    else
        FocusMoved(old);
}

int CWinListView::SelectStock(CStock* stock) {
    const int old = model_.FocusedRow();
    const int found = model_.SelectStock(stock);
    if (found) EnsureVisible(model_.FocusedRow());
    Body()->Refresh(false);
    FocusMoved(old);
    return found;
}

void CWinListView::RefreshItem(CQuote* row) {
    // The model answers with the rows the change touched, and only those are repainted.
    RefreshRows(model_.RefreshItem(row).rows);
}

void CWinListView::RefreshStock(CStock* stock) {
    RefreshRows(model_.RefreshStock(stock).rows);
}

void CWinListView::RefreshAllRows(bool redraw) {
    model_.RefreshAllRows();
    if (redraw) Body()->Refresh(false);
}

void CWinListView::RefreshSummaryRows() {
    RefreshRows(model_.RefreshSummaryRows().rows);
}

void CWinListView::UpdateRowCounts() {
    model_.UpdateRowCounts();
}

ListRowCounts CWinListView::RowCounts() const {
    ListRowCounts counts = model_.RowCounts();
    // The selected count is read from the selection at each call, so it is current even when
    // UpdateRowCounts has not run since the last click.
    counts.selected = model_.GetSelectedCount();
    return counts;
}

int CWinListView::GetSelectedCount() const {
    return model_.GetSelectedCount();
}

CStock* CWinListView::GetCurrentStock() const {
    return model_.GetCurrentStock();
}

// Gives the larger of the title's width plus 16 and the widest text plus 8; the first column adds
// room for its image. A title of 40 pixels and a widest text of 90 give max(56, 98) = 98. With a
// 16-pixel image and no DPI flag, the first column becomes 98 + 4 + 16 + 16 = 134. An unknown
// position gives 0.
int CWinListView::ColumnFitWidth(int position) const {
    const int column = model_.Header().ColumnAt(position);
    if (column < 0) return 0;
    // The text area is the cell less 3 pixels on the left and 2 on the right; a few more keep
    // the bold second pass inside.
    int width = measurer_.TextWidth(kListColumns[column].title) + 16;
    // The widest text: quick widths (sums of character widths) of all, the widest few
    // measured exactly, the rest taken at their quick width, which is within a pixel or two
    // and well inside the cell's margin. Each distinct text is measured once.
    const int rows = model_.RowCount();
    std::vector<std::pair<int, int>> quick;  // quick width, row
    quick.reserve(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row)
        quick.emplace_back(measurer_.QuickWidth(model_.CellText(row, position)), row);
    constexpr size_t kMeasured = 16;
    // With 16 rows or fewer, head equals the row count and every text is measured exactly.
    const size_t head = std::min(kMeasured, quick.size());
    std::partial_sort(quick.begin(), quick.begin() + static_cast<std::ptrdiff_t>(head), quick.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    int text = 0;
    for (size_t i = 0; i < head; ++i)
        text = std::max(text, measurer_.TextWidth(model_.CellText(quick[i].second, position)));
    if (quick.size() > head) text = std::max(text, quick[head].first);
    width = std::max(width, text + 8);
    if (position == 0) {
        const unsigned flags = TheAppFlags().Get();
        // The 192 flag is tested first, so it decides if several DPI flags are set.
        const int extra = (flags & appflag::kDpi192)                        ? 32
                          : (flags & (appflag::kDpi144 | appflag::kDpi120)) ? 20
                                                                            : 16;
        width += 4 + imageSize_ + extra;
    }
    return width;
}

void CWinListView::SizeColumnsToContents() {
    // Each distinct text is measured once (the measurer keeps the widths).
    for (int position = 0; position < ColumnCount(); ++position) {
        const int width = ColumnFitWidth(position);
        SetColumnWidth(position, width);
        OnColumnResized(position, width);
    }
    Body()->Refresh(false);
}

void CWinListView::AutoSizeColumns() {
    // The timer comes through here as well, so switching the setting off during the delay still
    // stops the sizing.
    if (settings_.GetAdjustColumn(1) == 0) return;
    SizeColumnsToContents();
}

void CWinListView::AutoSizeColumnsSoon() {
    // A running timer is left alone, not restarted. Messages that keep coming therefore cannot put
    // the sizing off: it runs about 400 ms after the first of them, and a later message starts a
    // new wait.
    if (settings_.GetAdjustColumn(1) != 0 && !autoSizeTimer_.IsRunning())
        autoSizeTimer_.StartOnce(kAutoSizeDelayMs);
}

void CWinListView::TakeFocus() {
    Body()->SetFocus();
}

bool CWinListView::HasFocus() const {
    return BodyHasFocus();
}

// ---- More operations ----

void CWinListView::RebuildColumns(bool redraw) {
    wxBusyCursor busy;
    // Must come before the model changes its header, because the panel's positions are matched to
    // columns through the old one. ApplyHeader then takes these widths back from the model.
    SaveColumnWidths();
    if (redraw) SuspendPaint();
    // The header of the sheet the pane remembers for the kind now.
    model_.SetAssetSheet(sheets_.RememberedSheet(5));
    // Kind and folder stay as they are; only the remembered sheet is read afresh.
    model_.SetView(model_.Kind(), model_.Folder(), sheets_.RememberedSheet(model_.Kind()));
    model_.RebuildColumns();
    ApplyHeader();
    if (redraw) ResumePaint();
}

void CWinListView::RefreshColors() {
    model_.RefreshColors(settings_.GetColorSet());
    // The painter keeps its own colour set, so it is passed on after the model has taken the new
    // one.
    draw_.SetColorSet(model_.ColorSet());
    Body()->Refresh(false);
}

void CWinListView::ApplyDisplayStyles() {
    const ListMasks& m = model_.Masks();
    draw_.SetBackStyle(m.BackStyle());
    draw_.SetBold(m.disp & ListDisp::kBold);
    draw_.SetInverted(m.disp & ListDisp::kInverted);
    draw_.SetColorSet(model_.ColorSet());
}

void CWinListView::ClearSelection() {
    model_.ClearSelection();
    Body()->Refresh(false);
}

void CWinListView::SelectNextItem() {
    const ListStep step = model_.SelectNextItem();
    if (step.action == ListStep::kSelectRow) {
        MoveTo(step.row, false, false);
    } else if (step.action == ListStep::kNextFolder) {
        peers_->TreeSelectNextFolder();
        // The row count is read after the peer's call, so it is that of the folder shown by then.
        // An empty folder leaves nothing to select.
        if (model_.RowCount() > 0) MoveTo(0, false, false);
    }
}

void CWinListView::SelectPrevItem() {
    const ListStep step = model_.SelectPrevItem();
    if (step.action == ListStep::kSelectRow) {
        MoveTo(step.row, false, false);
    } else if (step.action == ListStep::kPrevFolder) {
        peers_->TreeSelectPrevFolder();
        if (model_.RowCount() > 0) MoveTo(model_.RowCount() - 1, false, false);
    }
}

void CWinListView::SaveColumnWidths() {
    const ListHeader& header = model_.Header();
    // Stops at the shorter of the two, since the panel has no columns from the header until
    // ApplyHeader has run.
    for (int position = 0; position < header.Count() && position < ColumnCount(); ++position)
        model_.Widths().Set(header.ColumnAt(position), Column(position).width);
}

// ---- Focus, selection and the windows around ----

void CWinListView::RowsCleared() {
    doc_.CloseProperties();
    peers_->SetPropertiesItem(nullptr);
    // Focus -1 with no rows empties the chart, so the surrounding windows do not go on showing
    // stocks from the cleared list.
    peers_->ShowChartStocks(-1, {});
    peers_->ShowFormStock(nullptr);
}

void CWinListView::RowDeleted(CQuote* record) {
    // The properties dialog never keeps a row that goes.
    doc_.CloseProperties();
    peers_->SetPropertiesItem(nullptr);
    (void)record;
}

void CWinListView::NotifyFocus() {
    const int focus = model_.FocusedRow();
    // A row without a record has nothing to show, so the windows around keep what they have.
    if (focus < 0 || !model_.Row(focus).record) return;
    const ListChartRows chart = model_.ChartRows();
    peers_->ShowChartStocks(chart.focused, chart.rows);
    CQuote* record = model_.Row(focus).record;
    peers_->SetPropertiesItem(record);
    peers_->ShowFormStock(record->stock);
    doc_.NotifyImportDialogStock(record->stock);
    peers_->ShowFindStock(record->stock);
}

// Compares row numbers, not records. The caller must read oldFocus before it changes the model;
// read afterwards, the two would be equal and nobody would be told.
void CWinListView::FocusMoved(int oldFocus) {
    if (model_.FocusedRow() != oldFocus) NotifyFocus();
}

void CWinListView::MoveTo(int row, bool shift, bool ctrl) {
    if (model_.RowCount() == 0) return;
    // Callers may pass a row outside the list. With 25 rows, Page Down from row 20 at 10 rows a
    // page asks for 29 and lands on 24.
    row = std::clamp(row, 0, model_.RowCount() - 1);
    const int old = model_.FocusedRow();
    if (shift) {
        model_.SelectRangeTo(row, ctrl);
    } else if (ctrl) {
        // With Ctrl alone only the focus moves. The anchor is put back afterwards, so a later
        // Shift range still starts from where it did.
        const int anchor = model_.AnchorRow();
        model_.SetFocusedRow(row);
        model_.SetAnchorRow(anchor);
    } else {
        model_.SelectOnly(row);
    }
    EnsureVisible(row);
    Body()->Refresh(false);
    FocusMoved(old);
}

void CWinListView::SendCommand(int id) {
    wxWindow* top = wxGetTopLevelParent(this);
    if (!top) return;
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(this);
    // The handler runs before this returns and may change the rows, so the callers here send a
    // command as their last step.
    top->GetEventHandler()->ProcessEvent(command);
}

// A case that returns has used up the key; one that breaks reaches Skip, and the key goes on to
// accelerators and default handling. Some combinations are used up without doing anything, such as
// Ctrl+Enter or Shift+Delete.
void CWinListView::OnBodyKey(wxKeyEvent& event) {
    const bool ctrl = event.ControlDown(), shift = event.ShiftDown(), alt = event.AltDown();
    // Without a focused row the model's current row is the starting point. If that is negative
    // too, the arrow and page keys go to row 0.
    const int focus = model_.FocusedRow() >= 0 ? model_.FocusedRow() : model_.CurrentRow();
    const int last = model_.RowCount() - 1;
    switch (event.GetKeyCode()) {
        case WXK_TAB:
            if (shift)
                peers_->FocusTreeOrFind();
            else
                peers_->FocusPropertiesOrChart();
            return;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            if (alt) break;  // Alt+Enter: the frame's properties accelerator
            if (!ctrl) SendCommand(cmd::kUpdateSelected);
            return;
        case WXK_SPACE:
            if (!alt && !shift) SendCommand(cmd::kFullChart);
            return;
        case WXK_PAGEUP:
            if (!ctrl && !shift && peers_->TreeShown()) {
                peers_->TreePageUp();
                // Posted, so it runs after this key event is finished and works on the rows the
                // list holds then.
                CallAfter([this] { MoveTo(0, false, false); });
                return;
            }
            // Moves one row less than a page, so one row stays in view as a link: at 10 rows a
            // page, row 20 goes to row 11.
            MoveTo(focus < 0 ? 0 : focus - (RowsPerPage() - 1), shift, ctrl);
            return;
        case WXK_PAGEDOWN:
            if (!ctrl && !shift && peers_->TreeShown()) {
                peers_->TreePageDown();
                CallAfter([this] { MoveTo(0, false, false); });
                return;
            }
            MoveTo(focus < 0 ? 0 : focus + (RowsPerPage() - 1), shift, ctrl);
            return;
        case WXK_LEFT:
            if (ctrl) {
                if (sheetStep_) sheetStep_(-1);
            } else {
                peers_->ChartPrevTab();
            }
            return;
        case WXK_RIGHT:
            if (ctrl) {
                if (sheetStep_) sheetStep_(1);
            } else {
                peers_->ChartNextTab();
            }
            return;
        case WXK_UP:
            if (!ctrl && !shift && model_.UpAsksPrevFolder()) {
                peers_->TreeSelectPrevFolder();
                // Moving up out of a folder continues at the end of the previous one. The row
                // count is read when the posted call runs, not now.
                CallAfter([this] { MoveTo(model_.RowCount() - 1, false, false); });
                return;
            }
            MoveTo(focus < 0 ? 0 : focus - 1, shift, ctrl);
            return;
        case WXK_DOWN:
            if (!ctrl && !shift && model_.DownAsksNextFolder()) {
                peers_->TreeSelectNextFolder();
                return;
            }
            MoveTo(focus < 0 ? 0 : focus + 1, shift, ctrl);
            return;
        case WXK_HOME:
            MoveTo(0, shift, ctrl);
            return;
        case WXK_END:
            // For an empty list last is -1, but MoveTo returns before using it.
            MoveTo(last, shift, ctrl);
            return;
        case WXK_DELETE:
            if (!ctrl && !shift) SendCommand(cmd::kDelete);
            return;
        case 'A':
            if (ctrl && !shift && !alt) {
                model_.SelectAll();
                Body()->Refresh(false);
                return;
            }
            break;
        case WXK_MENU:
            ShowContextMenuAtFocus();
            return;
        case WXK_F10:
            if (shift) {
                ShowContextMenuAtFocus();
                return;
            }
            break;
        default:
            break;
    }
    event.Skip();
}

// A press changes the selection and may arm a drag, a motion past the drag distance starts it, and
// a release finishes a plain click. pressRow_ and pendingOnly_ carry the state between them and
// are reset at each press, drag start and release.
void CWinListView::OnBodyMouse(wxMouseEvent& event) {
    const wxEventType type = event.GetEventType();
    const int row = RowAtY(event.GetPosition().y);
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN) {
        Body()->SetFocus();
        pressRow_ = -1;
        pendingOnly_ = -1;
        const int old = model_.FocusedRow();
        if (row < 0) {
            // A plain press below the rows clears the selection; with Ctrl or Shift held it is
            // kept. pressRow_ stays -1, so no drag can start from there.
            if (!event.ControlDown() && !event.ShiftDown()) model_.ClearSelection();
        } else if (type == wxEVT_RIGHT_DOWN) {
            // A right click keeps a selection it falls into (the menu acts on it).
            if (!model_.IsSelected(row)) model_.SelectOnly(row);
            model_.SetFocusedRow(row);
        } else if (event.ShiftDown()) {
            model_.SelectRangeTo(row, event.ControlDown());
        } else if (event.ControlDown()) {
            model_.SetSelected(row, !model_.IsSelected(row));
            model_.SetFocusedRow(row);
        } else if (model_.IsSelected(row) && model_.GetSelectedCount() > 1) {
            // Maybe the start of a drag of the whole selection: alone only on release.
            model_.SetFocusedRow(row);
            pendingOnly_ = row;
        } else {
            model_.SelectOnly(row);
        }
        if (type == wxEVT_LEFT_DOWN && row >= 0) {
            pressRow_ = row;
            pressAt_ = event.GetPosition();
        }
        Body()->Refresh(false);
        FocusMoved(old);
        // The capture brings the button's release here even when the pointer has left the body, so
        // the press state does not linger.
        if (type == wxEVT_LEFT_DOWN && Body()->HasCapture() == false) Body()->CaptureMouse();
        // wxGTK raises the context-menu event from a right press that was skipped.
        if (type == wxEVT_RIGHT_DOWN) event.Skip();
        return;
    }
    if (type == wxEVT_MOTION) {
        if (pressRow_ >= 0 && event.LeftIsDown()) {
            if (PastDragDistance(pressAt_, event.GetPosition())) {
                // The press state and the capture are given up before the drag runs, so further
                // motion cannot start a second drag and the release does not narrow the selection.
                pressRow_ = -1;
                pendingOnly_ = -1;
                if (Body()->HasCapture()) Body()->ReleaseMouse();
                const std::vector<CQuote*> rows = model_.GetSelectedItems(true);
                // Possible after a Ctrl+click that took the only selected row out of the
                // selection: the press still armed a drag.
                if (rows.empty()) return;
                RunListDrag(Body(), rows);
            }
        }
        return;
    }
    if (type == wxEVT_LEFT_UP) {
        if (Body()->HasCapture()) Body()->ReleaseMouse();
        if (pendingOnly_ >= 0) {
            // No drag followed, so the click now counts as a plain one. The focus already moved to
            // this row at the press.
            model_.SelectOnly(pendingOnly_);
            Body()->Refresh(false);
        }
        pressRow_ = -1;
        pendingOnly_ = -1;
        return;
    }
    if (type == wxEVT_LEFT_DCLICK) {
        if (row < 0) return;
        if (peers_->IsDualLayout()) {
            peers_->RaiseDualFrame();
            return;
        }
        // A row already focused and selected is left alone, which keeps a selection of several
        // rows.
        if (!model_.IsSelected(row) || model_.FocusedRow() != row) {
            const int old = model_.FocusedRow();
            model_.SelectOnly(row);
            Body()->Refresh(false);
            FocusMoved(old);
        }
        if (model_.Row(row).record) SendCommand(cmd::kProperties);
        return;
    }
    event.Skip();
}

void CWinListView::OnBodyFocus(bool) {
    // The row's paint plan depends on whether the body has the keyboard focus, so the focused row
    // is redrawn on both gain and loss.
    RefreshRow(model_.FocusedRow());
}

void CWinListView::OnBodyContextMenu(wxContextMenuEvent& event) {
    const wxPoint at = event.GetPosition();
    // The default position marks a menu asked for from the keyboard; otherwise the point is in
    // screen coordinates.
    if (at == wxDefaultPosition) {
        ShowContextMenuAtFocus();
        return;
    }
    ShowContextMenu(Body()->ScreenToClient(at));
}

void CWinListView::ShowContextMenuAtFocus() {
    // From the keyboard: below the focused row's text, or at the top of an empty list.
    wxPoint at(FromDIP(8), FromDIP(8));
    const int focus = model_.FocusedRow();
    if (focus >= 0) {
        // Has to come first, as it may scroll and change TopRow. With top row 10, focus 12 and
        // rows 20 high, the menu opens at 3 * 20 = 60, the focused row's lower edge.
        EnsureVisible(focus);
        at = wxPoint(FromDIP(16), (focus - TopRow() + 1) * RowHeight());
    }
    ShowContextMenu(at);
}

void CWinListView::ShowContextMenu(const wxPoint& client) {
    RunContextMenu(Body(), 203, client);
}

// ---- Copies ----

bool CWinListView::PutOnClipboard(const std::string& text) {
    // Holds the clipboard open until the function returns. The clipboard takes ownership of the
    // data object, so it is not deleted here.
    wxClipboardLocker lock;
    if (!lock) return false;
    return wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
}

bool CWinListView::CopyAllAsText() {
    wxBusyCursor busy;
    return PutOnClipboard(::CopyAsText(model_, false));
}

bool CWinListView::CopySelectedAsText() {
    wxBusyCursor busy;
    return PutOnClipboard(::CopyAsText(model_, true));
}

bool CWinListView::CopyAllAsHtml() {
    wxBusyCursor busy;
    return PutOnClipboard(
        ::CopyAsHtml(model_, false, model_.ColorSet(), TheAppFlags().Has(appflag::kDeveloper)));
}

bool CWinListView::CopySelectedAsHtml() {
    wxBusyCursor busy;
    return PutOnClipboard(
        ::CopyAsHtml(model_, true, model_.ColorSet(), TheAppFlags().Has(appflag::kDeveloper)));
}

bool CWinListView::CopyCodes() {
    wxBusyCursor busy;
    return PutOnClipboard(::CopyCodes(model_));
}

bool CWinListView::CopyList(bool shiftHeld) {
    // Shift goes before the stored copy type, which then is not looked at.
    if (shiftHeld) return CopyCodes();
    return settings_.GetCopyType() != 0 ? CopyAllAsHtml() : CopyAllAsText();
}

bool CWinListView::CopySelected() {
    return settings_.GetCopyType() != 0 ? CopySelectedAsHtml() : CopySelectedAsText();
}

// ---- Update messages ----

void CWinListView::OnUpdateMessage(const UpdateMessage& message) {
    switch (message.msg) {
        case UpdateMsg::kRowIcons:
            // Icons do not change the texts, so the columns are not sized again.
            RefreshRows(model_.OnUpdateState());
            break;
        case UpdateMsg::kRowsUpdated:
            // The stock whose quote (period 0) or chart (period 1-4) was just stored; the row
            // is refilled and repainted.
            if (message.stock) {
                const bool quote = message.period == 0;
                // Exactly one of the two flags is set: period 0 passes true, false and period 3
                // passes false, true.
                RefreshRows(model_.OnStockStored(message.stock, quote, !quote));
            } else {
                // Without a stock there is no telling which row changed, so all are refilled.
                RefreshAllRows(true);
            }
            AutoSizeColumnsSoon();
            break;
        case UpdateMsg::kRefreshAll:
            RefreshAllRows(true);
            AutoSizeColumnsSoon();
            break;
        case UpdateMsg::kSummaryRows:
            RefreshSummaryRows();
            break;
        case UpdateMsg::kRowCounts:
            UpdateRowCounts();
            break;
        case UpdateMsg::kSort:
            SortItems();
            break;
        default:
            break;
    }
}
