/*
 * Builds the form for closing a position and keeps its controls in step with a CSettleModel passed
 * in by reference. The control ids are the model's field ids, so CFieldWindows can copy both ways
 * without a table. A change handler copies the edits into the model, lets the model react and
 * shows the fields again. Prepare has to run before the user sees the dialog, since the
 * constructor leaves values empty. Texts copied into the model stay there after a cancel; the
 * result of ShowModal tells the two endings apart.
 */
#include "dialogs/DlgSettle.h"

#include "dialogs/DlgTaxFee.h"

using namespace tradekit;
using S = CSettleModel;

namespace {

// The width is in pixels already scaled, as callers pass Dip96(...). The tradekit Edit, Choice and
// SpinEdit scale for themselves and take plain 96-dpi numbers.
wxStaticText* Text(wxWindow* parent, int id, int width) {
    return new wxStaticText(parent, id, wxString(), wxDefaultPosition, wxSize(width, -1));
}

// The gap follows each window, the last one included. A braced list is evaluated left to right, so
// the controls in it are created, and tabbed through, in reading order.
wxBoxSizer* Row(std::initializer_list<wxWindow*> windows, int gap) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (wxWindow* window : windows) row->Add(window, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    return row;
}

}  // namespace

CDlgSettle::CDlgSettle(CQuoDoc* document, wxWindow* parent, CSettleModel& model)
    : CDlgBase(document, parent, wxID_ANY, wxString::FromUTF8("ポートフォリオの反対売買")),
      model_(model) {
    const int gap = Dip96(6);
    auto* grid = new wxFlexGridSizer(2, gap, gap * 2);
    // The grid has two columns, so each call must add exactly two items; one more or fewer would
    // shift the rows below.
    auto add = [&](wxWindow* label, wxSizer* field) {
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(field, 0, wxALIGN_CENTER_VERTICAL);
    };
    add(Label(this, wxID_ANY, "銘柄:"), Row({Text(this, S::kName, Dip96(260))}, 0));
    add(Label(this, wxID_ANY, "取引:"), Row({Text(this, S::kKind, Dip96(120))}, 0));
    add(Label(this, S::kPriceLabel, "買値:"),
        Row({Text(this, S::kPositionPrice, Dip96(90)), Label(this, wxID_ANY, "円  保有数:"),
             Text(this, S::kHeld, Dip96(80)), Label(this, wxID_ANY, "株")},
            gap));
    add(Label(this, wxID_ANY, "決済値(&V):"),
        Row({Edit(this, S::kSettlePrice, 90, wxTE_RIGHT), Label(this, wxID_ANY, "円 (0.1円)"),
             Choice(this, S::kPlan, 150)},
            gap));
    add(Label(this, wxID_ANY, "決済数(&N):"),
        Row({Edit(this, S::kShares, 90, wxTE_RIGHT), Label(this, wxID_ANY, "株")}, gap));
    add(Label(this, wxID_ANY, "税区分(&T):"), Row({Choice(this, S::kTaxType, 150)}, 0));
    auto* date = new wxBoxSizer(wxHORIZONTAL);
    // The ranges bound the arrows, not what is typed. The day runs to 31 whatever the month, so
    // the arrows can reach day 31 in month 2.
    date->Add(SpinEdit(this, S::kYear, S::kYearSpin, 1900, 2099, 56), 0, wxALIGN_CENTER_VERTICAL);
    date->Add(Label(this, wxID_ANY, "年"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, gap);
    date->Add(SpinEdit(this, S::kMonth, S::kMonthSpin, 1, 12, 40), 0, wxALIGN_CENTER_VERTICAL);
    date->Add(Label(this, wxID_ANY, "月"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, gap);
    date->Add(SpinEdit(this, S::kDay, S::kDaySpin, 1, 31, 40), 0, wxALIGN_CENTER_VERTICAL);
    date->Add(Label(this, wxID_ANY, "日"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    add(Label(this, wxID_ANY, "決済日(&D):"), date);
    add(Label(this, wxID_ANY, "取引履歴(&H):"), Row({Choice(this, S::kAccount, 200)}, 0));
    add(Label(this, wxID_ANY, "取引額:"),
        Row({Text(this, S::kAmount, Dip96(110)), Label(this, wxID_ANY, "円")}, gap));
    add(Label(this, wxID_ANY, "コメント(&M):"), Row({Edit(this, S::kComment, 300)}, 0));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, wxString::FromUTF8("OK")), 0, wxRIGHT, gap);
    buttons->Add(Button(this, S::kDetails, "詳細(&D)..."), 0, wxRIGHT, gap);
    buttons->Add(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("キャンセル")), 0);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxALL, Dip96(12));
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, Dip96(12));
    SetSizer(sizer);

    Bind(wxEVT_BUTTON, &CDlgSettle::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CDlgSettle::OnDetails, this, S::kDetails);
    Bind(
        wxEVT_CHOICE,
        [this](wxCommandEvent& event) {
            // FromControls reads edits only, so the new selection travels as an argument. The copy
            // goes first so that the model works from what is typed now.
            windows_.FromControls(model_.Fields());
            model_.OnPlanChange(event.GetSelection());
            Refresh();
        },
        S::kPlan);
    Bind(
        wxEVT_CHOICE,
        [this](wxCommandEvent& event) {
            windows_.FromControls(model_.Fields());
            model_.OnTaxTypeChange(event.GetSelection());
            Refresh();
        },
        S::kTaxType);
    Bind(
        wxEVT_CHOICE,
        [this](wxCommandEvent& event) {
            // Stored directly because FromControls does not read choices.
            model_.Fields().SetState(S::kAccount, event.GetSelection());
        },
        S::kAccount);
    for (int id : {static_cast<int>(S::kSettlePrice), static_cast<int>(S::kShares)}) {
        Bind(
            wxEVT_TEXT,
            [this](wxCommandEvent&) {
                // Refresh changes edits with ChangeValue, which sends no text event, so this
                // handler does not trigger itself.
                windows_.FromControls(model_.Fields());
                model_.OnFieldChange();
                Refresh();
            },
            id);
    }
    InitDialog();
}

void CDlgSettle::Prepare() {
    model_.Init();
    Refresh();
    // Fit follows Refresh because the filled texts and entries can change the sizes the controls
    // ask for.
    Fit();
    CentreOnParent();
}

int CDlgSettle::ShowModal() {
    Prepare();
    return CDlgBase::ShowModal();
}

void CDlgSettle::OnDetails(wxCommandEvent&) {
    windows_.FromControls(model_.Fields());
    CDlgTaxFee details(nullptr);
    // The assignment must precede ShowModal, which runs Init on the model it finds in the dialog.
    // OnDetailsClosed is called after a cancel too, with ok false.
    details.Model() = model_.DetailsModel();
    const bool ok = details.ShowModal() == wxID_OK;
    model_.OnDetailsClosed(details.Model(), ok);
    Refresh();
}

void CDlgSettle::OnOK(wxCommandEvent&) {
    // The checks read the controls themselves, so a refused entry is reported before anything is
    // copied to the model, and the dialog stays open.
    if (!tradekit::FieldsPass(this, model_.Checks())) return;
    windows_.FromControls(model_.Fields());
    model_.OnOK();
    EndModal(wxID_OK);
}
