/*
 * Lays out the tax rates and fixed fees of a purchase and a sale and runs them as a modal dialog.
 * CreateTaxFeeControls makes only controls and a sizer, without handlers, so another window can
 * host the same fields and react in its own way. In the dialog, ShowModal has the model initialise
 * itself and then shows its fields. Ticking a box or pressing OK copies the edits into the model
 * first; the model then changes its fields or returns a problem to report.
 */
#include "dialogs/DlgTaxFee.h"

#include <wx/statbox.h>

using namespace tradekit;
using M = CTaxFeeModel;

namespace {

// One unit is 0.001%, so 5000 means 5% and the upper end, 100000, means 100%. This is label text
// only and does not limit the edit.
constexpr const char* kRateUnit = "0.001%単位 (0～100000)";

// One "label, field, unit" row of the grid.
void AddRow(wxWindow* parent, wxFlexGridSizer* grid, int labelId, const char* label, int fieldId,
            int unitId, const char* unit) {
    // The label and the unit have ids of their own so that CFieldWindows can reach them as it does
    // the field, for example to grey the whole row.
    grid->Add(Label(parent, labelId, label), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(Edit(parent, fieldId, 90, wxTE_RIGHT), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(Label(parent, unitId, unit), 0, wxALIGN_CENTER_VERTICAL);
}

// The check box stands in the label column, so the row still fills three cells and lines up with
// those of AddRow.
void AddFixedFeeRow(wxWindow* parent, wxFlexGridSizer* grid, int checkId, const char* label,
                    int fieldId, int unitId) {
    grid->Add(new wxCheckBox(parent, checkId, wxString::FromUTF8(label)), 0,
              wxALIGN_CENTER_VERTICAL);
    grid->Add(Edit(parent, fieldId, 90, wxTE_RIGHT), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(Label(parent, unitId, "円"), 0, wxALIGN_CENTER_VERTICAL);
}

// Works on a plain wxWindow, because the parent given to CreateTaxFeeControls need not be a dialog
// with Dip96.
int Dip(const wxWindow* window, int value) {
    return ScaleDpi(value, CDlgMeiryo::WindowDpi(window));
}

}  // namespace

wxBoxSizer* CreateTaxFeeControls(wxWindow* parent) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const int gap = Dip(parent, 6);

    auto* buyBox = new wxStaticBoxSizer(wxVERTICAL, parent, wxString::FromUTF8("購入時の設定(&B)"));
    auto* buyGrid = new wxFlexGridSizer(3, gap, gap * 2);
    // The controls are children of the static box, not of parent. They are still found by id,
    // since FindWindow searches nested children and FromControls walks the whole tree.
    AddRow(buyBox->GetStaticBox(), buyGrid, M::kBuySyohiZeiLabel, "消費税(&Y):", M::kBuySyohiZei,
           M::kBuySyohiZeiUnit, kRateUnit);
    AddFixedFeeRow(buyBox->GetStaticBox(), buyGrid, M::kBuyFixedFlag,
                   "手数料の自由設定(&M):", M::kBuyFixedFee, M::kBuyFixedFeeUnit);
    buyBox->Add(buyGrid, 0, wxALL, gap);
    sizer->Add(buyBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, Dip(parent, 12));

    auto* sellBox =
        new wxStaticBoxSizer(wxVERTICAL, parent, wxString::FromUTF8("売却時の設定(&S)"));
    wxWindow* sell = sellBox->GetStaticBox();
    auto* sellGrid = new wxFlexGridSizer(3, gap, gap * 2);
    AddRow(sell, sellGrid, M::kSellSyohiZeiLabel, "消費税(&H):", M::kSellSyohiZei,
           M::kSellSyohiZeiUnit, kRateUnit);
    AddRow(sell, sellGrid, M::kJotoZeiLabel, "みなし譲渡税(&M):", M::kJotoZei, M::kJotoZeiUnit,
           kRateUnit);
    AddRow(sell, sellGrid, M::kJotoZei2Label, "譲渡税(&J):", M::kJotoZei2, M::kJotoZei2Unit,
           kRateUnit);
    AddRow(sell, sellGrid, M::kTorihikiZeiLabel, "取引税(&T):", M::kTorihikiZei,
           M::kTorihikiZeiUnit, kRateUnit);
    AddFixedFeeRow(sell, sellGrid, M::kSellFixedFlag, "手数料の自由設定(&G):", M::kSellFixedFee,
                   M::kSellFixedFeeUnit);
    sellBox->Add(sellGrid, 0, wxALL, gap);
    sizer->Add(sellBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, Dip(parent, 12));

    // Not attached to a window yet: the caller must set it or nest it in another sizer.
    return sizer;
}

CDlgTaxFee::CDlgTaxFee(wxWindow* parent)
    : CDlgMeiryo(parent, wxID_ANY, wxString::FromUTF8("税金・手数料の設定")) {
    auto* sizer = CreateTaxFeeControls(this);
    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(new wxButton(this, wxID_OK, wxString::FromUTF8("OK")));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("キャンセル")));
    // Realize puts the buttons in the platform's order, so it has to come after the last
    // AddButton.
    buttons->Realize();
    sizer->Add(buttons, 0, wxEXPAND | wxALL, Dip96(12));
    SetSizer(sizer);

    Bind(wxEVT_BUTTON, &CDlgTaxFee::OnOK, this, wxID_OK);
    Bind(
        wxEVT_CHECKBOX,
        [this](wxCommandEvent&) {
            // FromControls does not read check boxes and the handler is given no state. ToControls
            // afterwards sets the box to what the model holds.
            windows_.FromControls(model_.Fields());
            model_.OnBuyFixedFee();
            windows_.ToControls(model_.Fields());
        },
        M::kBuyFixedFlag);
    Bind(
        wxEVT_CHECKBOX,
        [this](wxCommandEvent&) {
            windows_.FromControls(model_.Fields());
            model_.OnSellFixedFee();
            windows_.ToControls(model_.Fields());
        },
        M::kSellFixedFlag);
    InitDialog();
}

void CDlgTaxFee::Prepare() {
    // Init works on the sections and snapshots already in the model, so the opener must set them
    // before ShowModal.
    model_.Init();
    windows_.ToControls(model_.Fields());
    Fit();
    CentreOnParent();
}

int CDlgTaxFee::ShowModal() {
    Prepare();
    return CDlgMeiryo::ShowModal();
}

void CDlgTaxFee::OnOK(wxCommandEvent&) {
    // The model checks its own fields, so the edits are copied before OnOK is asked. After a
    // problem the dialog stays open and the copied texts remain in the model.
    windows_.FromControls(model_.Fields());
    if (const auto problem = model_.OnOK()) {
        ShowFieldProblem(this, problem->id, problem->message);
        return;
    }
    EndModal(wxID_OK);
}
