// The position dialog over CAddFolioModel: the stock finder, the trade kind, folder, account,
// prices with their fee plans, shares, tax class, dates, targets and comment; "追加(&A)" adds
// and closes or clears for the next position, "詳細(&D)..." edits the taxes and fees,
// "終了" closes.
#pragma once

#include "dialogs/DlgBase.h"
#include "dialogs/DlgTradeKit.h"
#include "dialogs/core/AddFolioModel.h"

class CDlgAddFolio : public CDlgBase {
public:
    CDlgAddFolio(CQuoDoc* document, wxWindow* parent, ITradeDoc& access);
    CAddFolioModel& Model() { return model_; }
    // Fills the controls from the model (ShowModal does it first).
    void Prepare();
    int ShowModal() override;

private:
    // Copies the edits in, runs the handler, shows the model again.
    template <typename Handler>
    void Handle(Handler handler) {
        windows_.FromControls(model_.Fields());
        handler();
        windows_.ToControls(model_.Fields());
    }
    void OnAdd(wxCommandEvent& event);
    void OnDetails(wxCommandEvent& event);

    CAddFolioModel model_;
    CFieldWindows windows_{this};
};
