/*
 * Shows the stocks held by the extract model in a modeless list window that is hidden rather than
 * destroyed when the user closes it. Update and Refill let the model work out its rows, and
 * FillList then copies them to the list and the status text. List rows and model rows share their
 * numbering, which is how selection, focus and dragging get from a row back to its stock. The
 * check and reset buttons store the window's position and send menu commands to the parent frame.
 */
#include "dialogs/DlgExtract.h"

#include <wx/dnd.h>

#include <set>

#include "data/lists/ListColumn.h"
#include "data/settings/RegData.h"
#include "data/universe/DocCom.h"
#include "doc/CommandIds.h"
#include "doc/QuoDoc.h"
#include "gui/ImageCache.h"
#include "gui/Sound.h"
#include "views/ListCtrl.h"
#include "views/ListDrag.h"
#include "views/TreeView.h"

namespace {

constexpr const char* kCaption = "通知銘柄";

// The list's fonts measure the column samples.
class PanelMeasurer : public ITextMeasurer {
public:
    explicit PanelMeasurer(wxWindow* window) : window_(window) {}
    int TextWidth(std::string_view utf8) const override {
        // The length is passed along because a string_view need not end in a null character.
        return window_->GetTextExtent(wxString::FromUTF8(utf8.data(), utf8.size())).x;
    }

private:
    wxWindow* window_;
};

}  // namespace

CDlgExtract::CDlgExtract(wxWindow* parent, CQuoDoc& doc, CRegData& settings)
    : CDlgMeiryo(parent, wxID_ANY, wxString::FromUTF8(kCaption)),
      doc_(doc),
      settings_(settings),
      model_(settings, doc.Universe().RecordLock()) {
    model_.LoadSettings();

    list_ = new CWinListCtrl(this, extract::kList);
    once_ = new wxCheckBox(this, extract::kDisplayOnce,
                           wxString::FromUTF8("同じ銘柄を２回表示しない(&N)"));
    status_ = new wxStaticText(this, extract::kStatus, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    auto* options = new wxButton(this, extract::kAlarmOptions, wxString::FromUTF8("通知の設定..."));
    auto* checkWatch = new wxButton(this, extract::kCheckWatch, wxString::FromUTF8("注目チェック"));
    auto* checkAll = new wxButton(this, extract::kCheckAll, wxString::FromUTF8("全銘柄チェック"));
    auto* reset = new wxButton(this, extract::kReset, wxString::FromUTF8("リセット"));
    auto* close = new wxButton(this, wxID_OK, wxString::FromUTF8("閉じる"));

    const int gap = Dip96(6);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(once_, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(status_, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(options, 0, wxRIGHT, gap);
    buttons->Add(checkWatch, 0, wxRIGHT, gap);
    buttons->Add(checkAll, 0, wxRIGHT, gap);
    buttons->Add(reset, 0);
    buttons->AddStretchSpacer();
    buttons->Add(close, 0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);
    sizer->Add(top, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, gap);
    SetSizer(sizer);
    SetSize96(wxSize(620, 380));

    once_->Bind(wxEVT_CHECKBOX, &CDlgExtract::OnDisplayOnce, this);
    options->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SendToFrame(cmd::kOptionAlarm); });
    checkWatch->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStoredCommand(cmd::kCheckWatch); });
    checkAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStoredCommand(cmd::kCheckAll); });
    reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStoredCommand(cmd::kResetSignals); });
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(true); });
    // Esc and the close box: hidden and marked, the position not stored.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Close(false); }, wxID_CANCEL);
    // A close that can be vetoed only hides the window, so the same object can be shown again.
    // Close here is this class's own method; the wxWindow one would raise this event again.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto()) {
            event.Veto();
            Close(false);
        } else {
            event.Skip();  // the frame destroys its children
        }
    });
    SetEscapeId(wxID_CANCEL);
    list_->Bind(EVT_LISTCTRL_COLUMN_CLICK, &CDlgExtract::OnColumnClick, this);
    list_->Bind(EVT_LISTCTRL_FOCUSED, &CDlgExtract::OnFocused, this);
    list_->Bind(EVT_LISTCTRL_BEGIN_DRAG, &CDlgExtract::OnBeginDrag, this);

    once_->SetValue(model_.DisplayOnce());
    InitDialog();
    close->SetDefault();
    CWinListDraw& painter = list_->Painter();
    painter.SetBackStyle(1);
    painter.SetColorSet(settings_.GetColorSet());
    painter.SetBold((settings_.GetListDisp(ListDisp::kDefault) & ListDisp::kBold) != 0);
    list_->LoadImageList();
    list_->Body()->SetBackgroundColour(*wxWHITE);
    SetIcon(TheImageCache().TitleIcon(false));
}

// Called before each fill, but the flag lets only the first call through. Each panel column i is
// looked up through extract::Columns() in the shared column table for its title and alignment,
// while its width comes from the settings and the measured text.
void CDlgExtract::InsertColumns() {
    if (columnsInserted_) return;
    columnsInserted_ = true;
    PanelMeasurer measurer(list_->Body());
    std::vector<ListPanelColumn> columns;
    for (int i = 0; i < extract::kColumnCount; ++i) {
        const ListColumn& c = kListColumns[extract::Columns()[static_cast<size_t>(i)]];
        columns.push_back({c.title, extract::ColumnWidth(settings_, i, measurer), c.align == 1});
    }
    list_->SetColumnsOf(columns);
}

// Row i of the list is always row i of the model. Any change to the model's rows has to be
// followed by this call, or StockOf would return the wrong stock for a selected row.
void CDlgExtract::FillList() {
    std::vector<ListCtrlRow> rows;
    rows.reserve(static_cast<size_t>(model_.RowCount()));
    for (int i = 0; i < model_.RowCount(); ++i) {
        const ExtractRow& r = model_.Row(i);
        ListCtrlRow row;
        row.texts.assign(r.texts.begin(), r.texts.end());
        row.image = r.icon;
        row.bold = r.bold;
        rows.push_back(std::move(row));
    }
    list_->SetRows(std::move(rows));
    status_->SetLabel(wxString::FromUTF8(model_.StatusText()));
}

void CDlgExtract::Update(const std::vector<CStock*>& stocks, int mode) {
    InsertColumns();
    const CExtractModel::UpdateResult result = model_.Update(stocks, mode);
    FillList();
    // The sound does not depend on the window being shown: an update may play it and still return
    // below, leaving the window hidden or visible as it was.
    if (result.playSound) TheSoundPlayer().PlayBuiltIn();
    if (!result.show) return;
    // The stored position is applied each time the window is brought up, so a place it was dragged
    // to is lost unless StorePosition ran first.
    Move(settings_.GetExtractLeft(0), settings_.GetExtractTop(0));
    Show();
    Raise();
}

void CDlgExtract::LoadSettings() {
    model_.LoadSettings();
    once_->SetValue(model_.DisplayOnce());
}

int CDlgExtract::Refill(bool skipSeen) {
    InsertColumns();
    const int count = model_.Refill(skipSeen);
    FillList();
    return count;
}

// Takes over a changed colour set and rebuilds the rows, with the display-once setting deciding
// whether stocks already seen are skipped. The result is the count that the model's Refill
// returns.
int CDlgExtract::Redraw() {
    list_->Painter().SetColorSet(settings_.GetColorSet());
    list_->Painter().Redraw();
    return Refill(model_.DisplayOnce());
}

int CDlgExtract::SetBold(bool bold) {
    list_->Painter().SetBold(bold);
    return Refill(model_.DisplayOnce());
}

// Rows for which the model has no stock are left out, so the result can be shorter than the
// selection and holds no null pointers.
std::vector<CStock*> CDlgExtract::SelectedStocks() const {
    std::vector<CStock*> stocks;
    for (int row : list_->SelectedRows())
        if (CStock* stock = model_.StockOf(row)) stocks.push_back(stock);
    return stocks;
}

// The event is processed before this returns, not queued, so callers can rely on the frame's
// handler having finished. Without a parent nothing is sent.
void CDlgExtract::SendToFrame(int command) {
    wxWindow* frame = GetParent();
    if (frame == nullptr) return;
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(this);
    frame->ProcessWindowEvent(event);
}

void CDlgExtract::StorePosition() {
    const wxPoint at = GetPosition();
    settings_.SetExtractLeft(at.x);
    settings_.SetExtractTop(at.y);
}

void CDlgExtract::OnStoredCommand(int command) {
    // The Update that the command runs shows the window where it is now.
    StorePosition();
    SendToFrame(command);
    // Goes out only after the reset's handler has returned, and with the position already stored.
    if (command == cmd::kResetSignals) SendToFrame(cmd::kShowExtract);
}

// Hides the window and does not destroy it; the argument says whether to store the position, not
// whether to force the close. MarkShown runs in both cases.
void CDlgExtract::Close(bool storePosition) {
    Hide();
    if (storePosition) StorePosition();
    model_.MarkShown();
}

void CDlgExtract::OnDisplayOnce(wxCommandEvent&) {
    model_.SetDisplayOnce(once_->GetValue());
    FillList();
}

// Stocks are remembered by pointer before the sort, because row numbers mean something else
// afterwards.
void CDlgExtract::OnColumnClick(wxCommandEvent& event) {
    // The selection stays on its stocks while they move.
    const std::vector<CStock*> selected = SelectedStocks();
    const CStock* focused = model_.StockOf(list_->FocusedRow());
    model_.ColumnClick(event.GetInt());
    FillList();
    const std::set<const CStock*> keep(selected.begin(), selected.end());
    int focusRow = -1;
    for (int i = 0; i < model_.RowCount(); ++i) {
        if (model_.StockOf(i) == focused) focusRow = i;
    }
    bool first = true;
    // The focused stock is selected last, and only the first call passes true. If the selected
    // stocks end up in rows 0, 2 and 5 with the focus on row 2, the calls are Select(0, true),
    // Select(5, false) and Select(2, false).
    for (int i = 0; i < model_.RowCount(); ++i)
        if (keep.count(model_.StockOf(i)) && i != focusRow) {
            list_->Select(i, first);
            first = false;
        }
    if (focusRow >= 0 && keep.count(focused)) list_->Select(focusRow, first);
}

// Makes the tree follow the list's focus. A row without a stock, or a document without such a tree
// view, changes nothing.
void CDlgExtract::OnFocused(wxCommandEvent& event) {
    CStock* stock = model_.StockOf(event.GetInt());
    if (stock == nullptr) return;
    if (auto* tree = dynamic_cast<CWinTreeView*>(doc_.TreeView())) tree->ShowStock(stock);
}

void CDlgExtract::OnBeginDrag(wxCommandEvent&) {
    std::vector<CStock*> stocks = SelectedStocks();
    if (stocks.empty()) return;
    // The drag object is declared before the drop source and so outlives it, as the source only
    // refers to the data. DoDragDrop returns once the drag has ended, so both can live on the
    // stack.
    CWinListDrag drag(std::move(stocks));
    wxDropSource source(drag.Data(), list_->Body());
    source.DoDragDrop(wxDrag_CopyOnly);
}
