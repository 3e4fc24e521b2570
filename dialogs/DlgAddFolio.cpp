/*
 * Lays out the dialog for adding a position and passes its events to CAddFolioModel, which makes
 * the decisions. The window ids are the model's field ids, so windows_ can carry values between
 * controls and model by id. Most events run through Handle: edits go into the model, one model
 * method reacts, and the model's state is shown again. The constructor just builds and binds;
 * Prepare fills the controls and has to run before the dialog is used, which ShowModal sees to.
 */
#include "dialogs/DlgAddFolio.h"

#include "data/common/MessageBox.h"
#include "dialogs/DlgTaxFee.h"

using namespace tradekit;
using F = CAddFolioModel;

namespace {

// Puts the windows side by side, centred on one line. The gap follows each window, the last one
// too, so a row with a single field passes 0 to get no margin.
wxBoxSizer* Row(std::initializer_list<wxWindow*> windows, int gap) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (wxWindow* window : windows) row->Add(window, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    return row;
}

// Builds year, month and day fields, each with its own edit id and spin id. The ranges are
// independent of each other: the day gets 1 to 31 whatever the month is, so this row alone does
// not rule out a day such as 31 in a 30-day month.
wxBoxSizer* DateRow(wxWindow* parent, int year, int month, int day, int yearSpin, int monthSpin,
                    int daySpin, int gap) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(SpinEdit(parent, year, yearSpin, 1900, 2099, 56), 0, wxALIGN_CENTER_VERTICAL);
    row->Add(Label(parent, wxID_ANY, "年"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, gap);
    row->Add(SpinEdit(parent, month, monthSpin, 1, 12, 40), 0, wxALIGN_CENTER_VERTICAL);
    row->Add(Label(parent, wxID_ANY, "月"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, gap);
    row->Add(SpinEdit(parent, day, daySpin, 1, 31, 40), 0, wxALIGN_CENTER_VERTICAL);
    row->Add(Label(parent, wxID_ANY, "日"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    return row;
}

}  // namespace

CDlgAddFolio::CDlgAddFolio(CQuoDoc* document, wxWindow* parent, ITradeDoc& access)
    : CDlgBase(document, parent, wxID_ANY, wxString::FromUTF8("ポートフォリオの追加")),
      model_(access) {
    const int gap = Dip96(6);
    auto* grid = new wxFlexGridSizer(2, gap, gap * 2);
    // Adds one line of the two-column grid. The grid fills its cells in order, so each line must
    // put in exactly two items.
    auto add = [&](wxWindow* label, wxSizer* field) {
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(field, 0, wxALIGN_CENTER_VERTICAL);
    };
    add(Label(this, wxID_ANY, "銘柄(&C):"), Row({Edit(this, F::kCode, 220)}, 0));
    // An empty label cell, so that the result list lands under the code field. Without it the list
    // would take the label column and push each later label into the field column.
    grid->AddSpacer(0);
    grid->Add(ResultList(this, F::kResults, wxSize(220, 72)), 0);
    add(Label(this, wxID_ANY, "取引(&E):"), Row({Choice(this, F::kKind, 150)}, 0));
    add(Label(this, wxID_ANY, "フォルダ(&L):"), Row({Choice(this, F::kFolder, 200)}, 0));
    add(Label(this, wxID_ANY, "取引履歴(&H):"), Row({Choice(this, F::kAccount, 200)}, 0));
    add(Label(this, wxID_ANY, "取引額:"),
        Row({new wxStaticText(this, F::kAmount, wxString(), wxDefaultPosition,
                              wxSize(Dip96(110), -1)),
             Label(this, wxID_ANY, "円")},
            gap));
    add(Label(this, F::kBuyLabel, "買値(&B):"),
        Row({Edit(this, F::kBuyPrice, 90, wxTE_RIGHT), Label(this, F::kBuyUnit, "円 (0.1円)"),
             Choice(this, F::kBuyPlan, 150)},
            gap));
    add(Label(this, F::kSellLabel, "売値(&S):"),
        Row({Edit(this, F::kSellPrice, 90, wxTE_RIGHT), Label(this, F::kSellUnit, "円 (0.1円)"),
             Choice(this, F::kSellPlan, 150)},
            gap));
    add(Label(this, wxID_ANY, "株数(&N):"),
        Row({Edit(this, F::kShares, 90, wxTE_RIGHT), Label(this, wxID_ANY, "株")}, gap));
    add(Label(this, wxID_ANY, "税区分(&T):"), Row({Choice(this, F::kTaxClass, 150)}, 0));
    add(Label(this, F::kBuyDateLabel, "買付日(&Y)"),
        DateRow(this, F::kBuyYear, F::kBuyMonth, F::kBuyDay, F::kBuyYearSpin, F::kBuyMonthSpin,
                F::kBuyDaySpin, gap));
    add(Label(this, F::kSellDateLabel, "売予定(&M)"),
        DateRow(this, F::kSellYear, F::kSellMonth, F::kSellDay, F::kSellYearSpin, F::kSellMonthSpin,
                F::kSellDaySpin, gap));
    add(Label(this, wxID_ANY, "利食い(&A):"),
        Row({Edit(this, F::kTakeProfit, 90, wxTE_RIGHT), Label(this, wxID_ANY, "円 (0.1円)"),
             Label(this, wxID_ANY, "損切り(&U):"), Edit(this, F::kStopLoss, 90, wxTE_RIGHT),
             Label(this, wxID_ANY, "円 (0.1円)")},
            gap));
    add(Label(this, wxID_ANY, "コメント(&M):"), Row({Edit(this, F::kComment, 340)}, 0));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* addButton = Button(this, F::kAdd, "追加(&A)");
    buttons->Add(addButton, 0, wxRIGHT, gap);
    buttons->Add(Button(this, F::kDetails, "詳細(&D)..."), 0, wxRIGHT, gap);
    buttons->Add(Button(this, F::kClose, "終了"), 0);
    addButton->SetDefault();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxALL, Dip96(12));
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, Dip96(12));
    SetSizer(sizer);

    Bind(wxEVT_BUTTON, &CDlgAddFolio::OnAdd, this, F::kAdd);
    Bind(wxEVT_BUTTON, &CDlgAddFolio::OnDetails, this, F::kDetails);
    // Ends with wxID_OK, just as an add that closes does, so the return code does not tell the
    // caller whether a position was added.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); }, F::kClose);
    SetEscapeId(wxID_CANCEL);
    Bind(
        wxEVT_TEXT,
        [this](wxCommandEvent&) {
            wxBusyCursor busy;  // the search runs over every stock
            Handle([this] { model_.OnCodeChange(); });
        },
        F::kCode);
    Bind(
        wxEVT_TEXT, [this](wxCommandEvent&) { Handle([this] { model_.OnBuyPriceChange(); }); },
        F::kBuyPrice);
    Bind(
        wxEVT_TEXT, [this](wxCommandEvent&) { Handle([this] { model_.OnSellPriceChange(); }); },
        F::kSellPrice);
    Bind(
        wxEVT_TEXT, [this](wxCommandEvent&) { Handle([this] { model_.OnSharesChange(); }); },
        F::kShares);
    Bind(
        wxEVT_LISTBOX,
        [this](wxCommandEvent& e) {
            // Capturing the event by reference works because Handle calls the lambda before this
            // handler returns.
            Handle([this, &e] { model_.OnResultClick(e.GetSelection()); });
        },
        F::kResults);
    Bind(
        wxEVT_CHOICE,
        [this](wxCommandEvent& e) {
            Handle([this, &e] { model_.OnKindChange(e.GetSelection()); });
        },
        F::kKind);
    Bind(
        wxEVT_CHOICE,
        [this](wxCommandEvent& e) {
            Handle([this, &e] { model_.OnBuyPlanChange(e.GetSelection()); });
        },
        F::kBuyPlan);
    Bind(
        wxEVT_CHOICE,
        [this](wxCommandEvent& e) {
            Handle([this, &e] { model_.OnSellPlanChange(e.GetSelection()); });
        },
        F::kSellPlan);
    Bind(
        wxEVT_CHOICE,
        [this](wxCommandEvent& e) {
            Handle([this, &e] { model_.OnTaxClassChange(e.GetSelection()); });
        },
        F::kTaxClass);
    // A change of folder or account is just stored: no model method reacts and nothing is shown
    // again. The id is captured by value because the loop variable is gone when the event arrives.
    // The casts give the braced list one element type.
    for (int id : {static_cast<int>(F::kFolder), static_cast<int>(F::kAccount)}) {
        Bind(
            wxEVT_CHOICE,
            [this, id](wxCommandEvent& e) { model_.Fields().SetState(id, e.GetSelection()); }, id);
    }
    InitDialog();
}

// The order matters: Init sets the model's values, ToControls shows them, Fit then measures the
// filled controls, and centring needs the final size.
void CDlgAddFolio::Prepare() {
    model_.Init();
    windows_.ToControls(model_.Fields());
    Fit();
    CentreOnParent();
}

int CDlgAddFolio::ShowModal() {
    Prepare();
    return CDlgBase::ShowModal();
}

// The checks look at the controls first; if one fails, the edits are not copied and nothing is
// added. Afterwards the model's state is shown before the result is acted on, so a refusal message
// appears over controls that already match the model.
void CDlgAddFolio::OnAdd(wxCommandEvent&) {
    if (!tradekit::FieldsPass(this, model_.Checks())) return;
    windows_.FromControls(model_.Fields());
    const CAddFolioModel::Added added = model_.OnAdd();
    windows_.ToControls(model_.Fields());
    switch (added.result) {
        case F::AddResult::kRefused:
            MessageBoxOk(added.message);
            break;
        case F::AddResult::kAddedClose:
            EndModal(wxID_OK);
            break;
        case F::AddResult::kAddedStay:
            // The dialog stays open for another position, so typing can go on at the stock code.
            if (wxWindow* code = FindWindow(F::kCode)) code->SetFocus();
            break;
    }
}

// The edits are copied in before DetailsModel is asked, so that the details start from what the
// controls show now. OnDetailsClosed is called after a cancel too, with ok false, and leaves it to
// the model what to take over; Handle then shows the outcome.
void CDlgAddFolio::OnDetails(wxCommandEvent&) {
    windows_.FromControls(model_.Fields());
    CDlgTaxFee details(this);
    details.Model() = model_.DetailsModel();
    const bool ok = details.ShowModal() == wxID_OK;
    Handle([&] { model_.OnDetailsClosed(details.Model(), ok); });
}
