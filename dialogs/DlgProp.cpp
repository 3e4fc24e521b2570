/*
 * Shows and edits the properties of one quote row through a property model. The constructor builds
 * all group panels at once and the model decides which are visible, so moving to another row swaps
 * panels instead of rebuilding the window. A button or list event copies the controls into the
 * model's fields, lets the model act and copies the fields back; the model reaches the list, the
 * chart and further dialogs through the host methods at the end. Cancelling a close request or
 * pressing Escape stores the position and hides the window, so its state lives on until it is
 * destroyed.
 */
#include "dialogs/DlgProp.h"

#include <wx/statline.h>

#include <optional>

#include "data/settings/RegData.h"
#include "dialogs/DlgTaxFee.h"
#include "doc/QuoDoc.h"
#include "platform/gui/FileChoosers.h"
#include "views/ListView.h"

using namespace prop;

namespace {

constexpr int kDialogId = 528;
// The spin buttons of the date parts (day, month, year in each triple).
constexpr int kStockSpins[] = {1245, 1244, 1243};
constexpr int kBuySpins[] = {1272, 1271, 1270};
constexpr int kSellSpins[] = {1278, 1277, 1276};
constexpr int kHistSpins[] = {1257, 1256, 1255};

}  // namespace

CDlgProp::CDlgProp(CQuoDoc& doc, CRegData& settings, wxWindow* parent)
    : CDlgMeiryo(parent, kDialogId, wxString::FromUTF8("プロパティ")),
      doc_(doc),
      settings_(settings) {
    IPropHost& host = *this;  // a private base: converted here, where it is accessible
    // Must exist before ShowGroups and CopyToControls run at the end of the constructor, as both
    // ask it for their data.
    model_ = std::make_unique<CPropModel>(doc_, host);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxStaticText(this, kTitle, wxString());
    sizer->Add(title, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, Dip96(8));
    sizer->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, Dip96(4));

    // The name sits in a panel of its own so that ShowGroups can show or hide it like the larger
    // groups.
    auto* nameLine = new wxPanel(this);
    auto* nameSizer = new wxBoxSizer(wxHORIZONTAL);
    nameSizer->Add(new wxStaticText(nameLine, kName, wxString()), 1, wxEXPAND);
    nameLine->SetSizer(nameSizer);
    sizer->Add(nameLine, 0, wxEXPAND | wxLEFT | wxRIGHT, Dip96(8));

    auto* stock = new wxPanel(this);
    auto* folio = new wxPanel(this);
    auto* history = new wxPanel(this);
    BuildStockPanel(stock);
    BuildPortfolioPanel(folio);
    BuildHistoryPanel(history);
    // All three panels share the same place in the window: a sizer gives hidden windows no room,
    // so only the visible ones take up space.
    for (wxWindow* panel : {static_cast<wxWindow*>(stock), static_cast<wxWindow*>(folio),
                            static_cast<wxWindow*>(history)})
        sizer->Add(panel, 1, wxEXPAND | wxALL, Dip96(4));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // These four buttons share a panel and so appear and vanish together. Cancel is added outside
    // it and stays visible whichever group is shown.
    auto* common = new wxPanel(this);
    auto* commonSizer = new wxBoxSizer(wxHORIZONTAL);
    const wxSizerFlags gap = wxSizerFlags().Border(wxRIGHT, Dip96(6));
    commonSizer->Add(Button(common, kPrev, "△ 前へ(&P)"), gap);
    commonSizer->Add(Button(common, kNext, "▽ 次へ(&F)"), gap);
    commonSizer->AddStretchSpacer();
    commonSizer->Add(Button(common, kOk, "OK"), gap);
    commonSizer->Add(Button(common, kApply, "適用(&A)"), gap);
    common->SetSizer(commonSizer);
    buttons->Add(common, 1, wxEXPAND);
    buttons->Add(Button(this, kCancel, "キャンセル"), 0);
    sizer->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, Dip96(4));
    sizer->Add(buttons, 0, wxEXPAND | wxALL, Dip96(8));
    SetSizer(sizer);

    // ShowGroups walks this map and dereferences commonButtons_, so both must be filled before its
    // first call below.
    groups_[Group::kCommon] = nameLine;
    groups_[Group::kStock] = stock;
    groups_[Group::kPortfolio] = folio;
    groups_[Group::kHistory] = history;
    commonButtons_ = common;

    // Button events travel up to the dialog, so the handlers are bound here by id although the
    // buttons sit in nested panels. Each goes through Run, which does the copying around the
    // model's handler.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Run(&CPropModel::OnApply); }, kApply);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Run(&CPropModel::OnOkButton); }, kOk);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Run(&CPropModel::OnCancelButton); }, kCancel);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Run(&CPropModel::OnPrev); }, kPrev);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Run(&CPropModel::OnNext); }, kNext);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Run(&CPropModel::OnClearTargets); }, kClearTargets);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Run(&CPropModel::OnResetBase); }, kResetBase);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Run(&CPropModel::OnDetails); }, kDetails);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Run(&CPropModel::OnSettle); }, kSettle);
    Bind(wxEVT_CHOICE, &CDlgProp::OnChoice, this);
    Bind(wxEVT_CHAR_HOOK, &CDlgProp::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // A close that cannot be refused goes on to wx. Any other is vetoed and turned into
        // hiding, which keeps the window and its model for the next time.
        if (!event.CanVeto()) {
            event.Skip();
            return;
        }
        event.Veto();
        HideStoringPosition();
    });

    // The first fill happens while the window is still hidden; Show fits the size again once it
    // appears.
    InitDialog();
    ShowGroups();
    CopyToControls();
}

// Defined here, where CPropModel is a complete type, as deleting it through the unique pointer
// requires.
CDlgProp::~CDlgProp() = default;

// ---- Building ----

// The kit's builders, with the dialog's own argument order.
wxTextCtrl* CDlgProp::Edit(wxWindow* parent, int id, int width96, long style) {
    return tradekit::Edit(parent, id, width96, style);
}

// The id comes last so that plain unit labels can leave it out.
wxStaticText* CDlgProp::Label(wxWindow* parent, const char* text, int id) {
    return tradekit::Label(parent, id, text);
}

wxChoice* CDlgProp::Choice(wxWindow* parent, int id, int width96) {
    return tradekit::Choice(parent, id, width96);
}

wxButton* CDlgProp::Button(wxWindow* parent, int id, const char* text) {
    return tradekit::Button(parent, id, text);
}

// Builds one part of a date: field, spin and unit. Each part has its own range, such as 1 to 12
// for a month. The returned row belongs to nobody until the caller adds it to a sizer.
wxSizer* CDlgProp::DateField(wxWindow* parent, int editId, int spinId, int min, int max,
                             int width96, const char* unit) {
    wxBoxSizer* row = tradekit::SpinEdit(parent, editId, spinId, min, max, width96);
    row->Add(Label(parent, unit), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, Dip96(3));
    return row;
}

// Lays out three blocks: the price, the downloaded figures beside the user's own, and the targets
// with their base date, base price and memo.
void CDlgProp::BuildStockPanel(wxWindow* panel) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const wxSizerFlags centre = wxSizerFlags().CenterVertical();
    auto* grid = new wxFlexGridSizer(3, Dip96(4), Dip96(6));
    grid->Add(Label(panel, "株価(&T):", 2001), centre);
    grid->Add(Edit(panel, kPrice, 90), centre);
    grid->Add(Label(panel, "円 (0.1円)", 3001), centre);
    sizer->Add(grid, 0, wxALL, Dip96(4));

    auto* box =
        new wxStaticBoxSizer(wxVERTICAL, panel, wxString::FromUTF8("財務情報のユーザー設定"));
    // The controls of the box are children of the static box itself, not of the panel, which is
    // the parent wx recommends for them.
    wxWindow* boxParent = box->GetStaticBox();
    // Five columns, matching the five Add calls in the loop below. A further cell per row needs
    // both changed, or the later rows slip sideways.
    auto* funda = new wxFlexGridSizer(5, Dip96(4), Dip96(6));
    struct Row {
        const char* label;
        int labelId, downloaded, user;
        const char* downloadedUnit;
        const char* userUnit;
    };
    const Row rows[] = {
        {"１株純資(&K):", 2011, kBpsDownloaded, kBpsUser, "円", "円 (0.01円)"},
        {"資本比率(&R):", 2007, kEquityDownloaded, kEquityUser, "％", "％ (0.1％)"},
        {"１株利益(&E):", 2009, kEpsDownloaded, kEpsUser, "円", "円 (0.01円)"},
        {"１株配当(&V):", 2013, kDividendDownloaded, kDividendUser, "円", "円 (0.01円)"},
    };
    for (const Row& r : rows) {
        funda->Add(Label(boxParent, r.label, r.labelId), centre);
        // The fixed width and wxST_NO_AUTORESIZE keep the column steady when the text changes;
        // otherwise the label would shrink to its text and the right alignment would be lost.
        auto* value = new wxStaticText(boxParent, r.downloaded, wxString(), wxDefaultPosition,
                                       wxSize(Dip96(70), -1), wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
        funda->Add(value, centre);
        funda->Add(Label(boxParent, r.downloadedUnit), centre);
        funda->Add(Edit(boxParent, r.user, 80), centre);
        funda->Add(Label(boxParent, r.userUnit), centre);
    }
    box->Add(funda, 0, wxALL, Dip96(4));
    sizer->Add(box, 0, wxEXPAND | wxALL, Dip96(4));

    // Labels in one column, each row's controls packed after them.
    auto* alarm = new wxFlexGridSizer(2, Dip96(4), Dip96(6));
    // Adds a label and a line of controls as one grid row, and returns the line so that the caller
    // can append more to it, as the lower target does with its two buttons.
    auto row = [&](int labelId, const char* label, std::initializer_list<wxWindow*> windows) {
        alarm->Add(Label(panel, label, labelId), centre);
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        for (wxWindow* w : windows) line->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, Dip96(4));
        alarm->Add(line, centre);
        return line;
    };
    row(kUpperLabel,
        "上値目標(&S):", {Edit(panel, kUpperTarget, 90), Label(panel, "円以上", kUpperUnit)});
    wxBoxSizer* lower =
        row(kLowerLabel,
            "下値目標(&B):", {Edit(panel, kLowerTarget, 90), Label(panel, "円以下", kLowerUnit)});
    lower->AddSpacer(Dip96(12));
    lower->Add(Button(panel, kClearTargets, "クリア(&L)"), 0, wxRIGHT, Dip96(4));
    lower->Add(Button(panel, kResetBase, "再設定(&N)"), 0);
    // Starts with an empty line because the date parts are sizers, which the window list of the
    // helper cannot hold.
    wxBoxSizer* date = row(kBaseDateLabel, "基準日(&D):", {});
    // The spin triples run day, month, year while the fields run year, month, day, hence the
    // indexes 2, 1, 0.
    date->Add(DateField(panel, kBaseYear, kStockSpins[2], 1900, 2099, 56, "年"));
    date->Add(DateField(panel, kBaseMonth, kStockSpins[1], 1, 12, 36, "月"));
    date->Add(DateField(panel, kBaseDay, kStockSpins[0], 1, 31, 36, "日"));
    row(kBasePriceLabel, "基準株価(&Y):", {Edit(panel, kBasePrice, 90), Label(panel, "円")});
    row(kStockMemoLabel, "コメント(&C):", {Edit(panel, kStockMemo, 300)});
    sizer->Add(alarm, 0, wxALL, Dip96(4));
    panel->SetSizer(sizer);
}

// Uses two grids: four columns for prices, shares and tax, and two columns for dates, limits and
// memo, so that the wide date rows do not stretch the columns of the first.
void CDlgProp::BuildPortfolioPanel(wxWindow* panel) {
    const wxSizerFlags centre = wxSizerFlags().CenterVertical();
    auto* grid = new wxFlexGridSizer(4, Dip96(4), Dip96(6));
    grid->Add(Label(panel, "取引種類:", 2038), centre);
    grid->Add(Label(panel, "", kTradeKind), centre);
    grid->Add(Label(panel, "損益:", 2043), centre);
    // The amount and its unit are packed into one sizer because the grid has a single cell left in
    // this row.
    auto* profit = new wxBoxSizer(wxHORIZONTAL);
    profit->Add(Label(panel, "", kProfit), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, Dip96(3));
    profit->Add(Label(panel, "円"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(profit, centre);

    grid->Add(Label(panel, "買値(&B):", kBuyPriceLabel), centre);
    grid->Add(Edit(panel, kBuyPrice, 90), centre);
    grid->Add(Label(panel, "円 (0.1円)", kBuyPriceUnit), centre);
    grid->Add(Choice(panel, kBuyPlan, 150), centre);
    grid->Add(Label(panel, "売値(&S):", kSellPriceLabel), centre);
    grid->Add(Edit(panel, kSellPrice, 90), centre);
    grid->Add(Label(panel, "円 (0.1円)", kSellPriceUnit), centre);
    grid->Add(Choice(panel, kSellPlan, 150), centre);
    grid->Add(Label(panel, "株数(&N):", 2026), centre);
    grid->Add(Edit(panel, kShares, 90), centre);
    grid->Add(Label(panel, "株"), centre);
    // A grid sizer fills its cells in order, so empty ones need a spacer. Without it the tax label
    // would land in the fourth column of the shares row.
    grid->AddSpacer(0);
    grid->Add(Label(panel, "税区分(&X):", 2044), centre);
    grid->Add(Choice(panel, kTaxType, 130), centre);
    // Two spacers complete the row of four: label, list, empty, empty.
    grid->AddSpacer(0);
    grid->AddSpacer(0);

    auto* dates = new wxFlexGridSizer(2, Dip96(4), Dip96(6));
    dates->Add(Label(panel, "買付日(&Y)", kBuyDateLabel), centre);
    auto* buy = new wxBoxSizer(wxHORIZONTAL);
    buy->Add(DateField(panel, kBuyYear, kBuySpins[2], 1900, 2099, 56, "年"));
    buy->Add(DateField(panel, kBuyMonth, kBuySpins[1], 1, 12, 36, "月"));
    buy->Add(DateField(panel, kBuyDay, kBuySpins[0], 1, 31, 36, "日"));
    dates->Add(buy, centre);
    dates->Add(Label(panel, "売付日(&M)", kSellDateLabel), centre);
    auto* sell = new wxBoxSizer(wxHORIZONTAL);
    sell->Add(DateField(panel, kSellYear, kSellSpins[2], 1900, 2099, 56, "年"));
    sell->Add(DateField(panel, kSellMonth, kSellSpins[1], 1, 12, 36, "月"));
    sell->Add(DateField(panel, kSellDay, kSellSpins[0], 1, 31, 36, "日"));
    dates->Add(sell, centre);
    dates->Add(Label(panel, "利食い(&E):", 2045), centre);
    auto* take = new wxBoxSizer(wxHORIZONTAL);
    take->Add(Edit(panel, kTakeProfit, 90), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, Dip96(3));
    take->Add(Label(panel, "円 (0.1円)"), 0, wxALIGN_CENTER_VERTICAL);
    dates->Add(take, centre);
    dates->Add(Label(panel, "損切り(&U):", 2046), centre);
    auto* stop = new wxBoxSizer(wxHORIZONTAL);
    stop->Add(Edit(panel, kStopLoss, 90), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, Dip96(3));
    stop->Add(Label(panel, "円 (0.1円)"), 0, wxALIGN_CENTER_VERTICAL);
    dates->Add(stop, centre);
    dates->Add(Label(panel, "コメント(&C):", 2047), centre);
    dates->Add(Edit(panel, kFolioMemo, 300), centre);

    auto* actions = new wxBoxSizer(wxHORIZONTAL);
    actions->Add(Button(panel, kDetails, "詳細(&D)..."), 0, wxRIGHT, Dip96(6));
    actions->Add(Button(panel, kSettle, "反対売買(&T)..."), 0);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxALL, Dip96(4));
    sizer->Add(dates, 0, wxALL, Dip96(4));
    sizer->Add(actions, 0, wxALL, Dip96(4));
    panel->SetSizer(sizer);
}

// Kind and account are plain labels that the model fills; only the date, the amount and the memo
// can be edited here.
void CDlgProp::BuildHistoryPanel(wxWindow* panel) {
    const wxSizerFlags centre = wxSizerFlags().CenterVertical();
    auto* grid = new wxFlexGridSizer(2, Dip96(6), Dip96(6));
    grid->Add(Label(panel, "取引種類:", 2048), centre);
    grid->Add(Label(panel, "", kHistKind), centre);
    grid->Add(Label(panel, "口座名:", 2039), centre);
    grid->Add(Label(panel, "", kAccount), centre);
    grid->Add(Label(panel, "取引日(&D):", 2040), centre);
    auto* date = new wxBoxSizer(wxHORIZONTAL);
    date->Add(DateField(panel, kHistYear, kHistSpins[2], 1900, 2099, 56, "年"));
    date->Add(DateField(panel, kHistMonth, kHistSpins[1], 1, 12, 36, "月"));
    date->Add(DateField(panel, kHistDay, kHistSpins[0], 1, 31, 36, "日"));
    grid->Add(date, centre);
    grid->Add(Label(panel, "取引金額(&B):", 2037), centre);
    auto* amount = new wxBoxSizer(wxHORIZONTAL);
    amount->Add(Edit(panel, kAmount, 110), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, Dip96(3));
    amount->Add(Label(panel, "円"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(amount, centre);
    grid->Add(Label(panel, "コメント(&C):", 2041), centre);
    grid->Add(Edit(panel, kHistMemo, 300), centre);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxALL, Dip96(4));
    panel->SetSizer(sizer);
}

// ---- Model and controls ----

void CDlgProp::CopyFromControls() {
    // Run and OnChoice call this before the model acts, so that a handler works on what has just
    // been typed.
    windows_.FromControls(model_->Fields());
}

void CDlgProp::CopyToControls() {
    // Replaces what the controls show, so text that was not copied to the model beforehand is
    // lost.
    windows_.ToControls(model_->Fields());
}

// Applies the model's choice of groups and fits the window only if a panel really changed. Moving
// between rows with the same groups therefore leaves the window size alone.
void CDlgProp::ShowGroups() {
    bool changed = false;
    for (auto& [group, panel] : groups_) {
        const bool show = model_->GroupShown(group);
        // IsShown tells the panel's own flag, not whether it can be seen on screen, so the
        // comparison also works while the dialog is hidden.
        if (panel->IsShown() != show) {
            panel->Show(show);
            changed = true;
        }
    }
    // The common buttons follow the name line.
    const bool common = model_->GroupShown(Group::kCommon);
    // Kept outside groups_, which holds one panel per group, and this group already has the name
    // line there.
    if (commonButtons_->IsShown() != common) {
        commonButtons_->Show(common);
        changed = true;
    }
    if (changed) FitToPage();
}

// Fits on every showing, even if the window was already visible, because a fit deferred while it
// was hidden has been skipped. The result is still that of the base class.
bool CDlgProp::Show(bool show) {
    const bool changed = CDlgMeiryo::Show(show);
    if (show) FitToPage();
    return changed;
}

// Fits twice: at once, and again when the event loop next runs.
void CDlgProp::FitToPage() {
    FitNow();
    // Edits of a page never shown before learn their height once GTK has styled them.
    CallAfter([this] {
        // The window may have been hidden in the meantime; the next Show then does the fitting.
        if (IsShown()) FitNow();
    });
}

void CDlgProp::FitNow() {
    // The bounds of the page shown before (an empty one is a small frame) must not hold the
    // window: the size hints start again from what the page now needs.
    SetMinSize(wxDefaultSize);
    SetMaxSize(wxDefaultSize);
    // Each window caches its best size, so the caches are cleared through the whole tree; a single
    // stale one would feed an old size into the sizer. Child dialogs are left out, as they have a
    // layout of their own.
    std::vector<wxWindow*> stack{this};
    while (!stack.empty()) {
        wxWindow* window = stack.back();
        stack.pop_back();
        window->InvalidateBestSize();
        for (wxWindow* child : window->GetChildren())
            if (!child->IsTopLevel()) stack.push_back(child);
    }
    // Resizes the window to the sizer's minimum and also makes that its lower bound, which is why
    // the bounds are reset at the top of the next call.
    GetSizer()->SetSizeHints(this);
    Layout();
}

// The common path of all button handlers: fields in, model acts, groups and fields out, then the
// focus. The order matters, since copying out first would wipe the user's typing before the
// handler saw it.
void CDlgProp::Run(void (CPropModel::*handler)()) {
    CopyFromControls();
    (model_.get()->*handler)();
    // The handler may have closed the window or shown another row through the list.
    ShowGroups();
    CopyToControls();
    // A refused apply leaves its field to be corrected.
    if (const int field = model_->TakeFocusField()) {
        // Comes after the copying, because writing new text into the field would drop the
        // selection. An id that belongs to no text field is passed over.
        if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(field))) {
            edit->SetFocus();
            edit->SelectAll();
        }
    }
}

// Returns early for the row already shown, so selecting it again keeps unsaved typing. For another
// row the controls are not copied first, and what was typed but not applied is dropped.
void CDlgProp::SetItem(CQuote* row) {
    if (row == model_->Item()) return;
    model_->SetItem(row);
    ShowGroups();
    CopyToControls();
}

// Reloads the same row, which SetItem would skip. Typed text that has not reached the model is
// replaced here too.
void CDlgProp::RefreshItem() {
    model_->Refresh();
    ShowGroups();
    CopyToControls();
}

void CDlgProp::OnChoice(wxCommandEvent& event) {
    // Saves the typed text into the model first, since CopyToControls below writes every field
    // back. The groups are not looked at again, unlike in Run.
    CopyFromControls();
    const int index = event.GetSelection();
    // The handler is bound to the dialog without an id, so the list that sent the event is told
    // apart here.
    switch (event.GetId()) {
        case kBuyPlan:
            model_->OnBuyPlanChange(index);
            break;
        case kSellPlan:
            model_->OnSellPlanChange(index);
            break;
        case kTaxType:
            model_->OnTaxTypeChange(index);
            break;
        default:
            return;
    }
    CopyToControls();
}

void CDlgProp::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE) {
        // The event is not skipped, so wx does not handle Escape a second time.
        HideStoringPosition();
        return;
    }
    // Enter does not close the window (no default button); everything else goes on.
    event.Skip();
}

void CDlgProp::HideStoringPosition() {
    // Read before hiding, while the window still has its place on the screen.
    SavePosition();
    Hide();
}

// The counterpart of SavePosition. Both use the dialog's top-left corner in screen coordinates,
// with no dpi scaling, so the stored numbers go back unchanged.
void CDlgProp::RestorePosition() {
    Move(settings_.GetPropLeft(0), settings_.GetPropTop(0));
}

void CDlgProp::SavePosition() {
    const wxPoint at = GetPosition();
    settings_.SetPropLeft(at.x);
    settings_.SetPropTop(at.y);
}

wxWindow* CDlgProp::GroupPanel(Group group) const {
    // Looks up with find, so an unknown group gives null and leaves the map as it is.
    auto it = groups_.find(group);
    return it == groups_.end() ? nullptr : it->second;
}

// ---- What the model reaches ----

void CDlgProp::SelectPrevItem() {
    // Does nothing if the document has no list view or one of another type, as the cast then gives
    // null.
    if (auto* list = dynamic_cast<CWinListView*>(doc_.ListView())) list->SelectPrevItem();
}

void CDlgProp::SelectNextItem() {
    if (auto* list = dynamic_cast<CWinListView*>(doc_.ListView())) list->SelectNextItem();
}

void CDlgProp::RefreshChart() {
    // Without an open chart there is nothing to redraw, and the call ends quietly.
    if (IChartView* chart = doc_.ChartView()) chart->RedrawAll();
}

void CDlgProp::SetBusy(bool busy) {
    SetBusyCursorWx(busy);
}

// The two taxes go in and out by reference, but the dialog edits copies held in its model. The
// copies and the flags for the two sections have to be set before ShowModal, which returns only
// when the dialog is closed.
void CDlgProp::RunTaxFee(CTax& buy, CTax& sell, bool buyEnabled, bool sellEnabled) {
    CDlgTaxFee dialog(this);
    CTaxFeeModel& model = dialog.Model();
    model.buySection = buyEnabled;
    model.sellSection = sellEnabled;
    model.buy = buy;
    model.sell = sell;
    // OK has written the nine values into the model's copies; Cancel leaves the working ones.
    if (dialog.ShowModal() != wxID_OK) return;
    buy = model.buy;
    sell = model.sell;
}

void CDlgProp::SettlePosition(CQuote* row) {
    doc_.SettlePosition(row);
}
