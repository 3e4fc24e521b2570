// The settle dialog over CSettleModel: the document fills the model, the dialog shows it,
// forwards the changes, runs the tax-and-fee details and, on OK, leaves what was entered in
// the model for the document to settle.
#pragma once

#include "dialogs/DlgBase.h"
#include "dialogs/DlgTradeKit.h"
#include "dialogs/core/SettleModel.h"

class CDlgSettle : public CDlgBase {
public:
    CDlgSettle(CQuoDoc* document, wxWindow* parent, CSettleModel& model);
    // Fills the controls from the model (ShowModal does it first).
    void Prepare();
    int ShowModal() override;

private:
    void Refresh() { windows_.ToControls(model_.Fields()); }
    void OnDetails(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    CSettleModel& model_;
    CFieldWindows windows_{this};
};
