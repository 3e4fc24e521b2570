// The tax-and-fee dialog: the taxes and fixed fees of a trade's buy and sell snapshots over
// CTaxFeeModel. The opener sets the sections and the snapshots in Model(), runs it modally,
// and on wxID_OK takes the snapshots back.
#pragma once

#include "dialogs/DlgBase.h"
#include "dialogs/DlgTradeKit.h"
#include "dialogs/core/TaxFeeModel.h"

// The two sections' controls under their ids, for this dialog and for a window that embeds
// them (the properties dialog); the caller adds OK and Cancel where it has them.
wxBoxSizer* CreateTaxFeeControls(wxWindow* parent);

class CDlgTaxFee : public CDlgMeiryo {
public:
    explicit CDlgTaxFee(wxWindow* parent);
    CTaxFeeModel& Model() { return model_; }
    // Fills the controls from the model (ShowModal does it first).
    void Prepare();
    int ShowModal() override;

private:
    void OnOK(wxCommandEvent& event);

    CTaxFeeModel model_;
    CFieldWindows windows_{this};
};
