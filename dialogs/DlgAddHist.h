// The trade-history dialog over CAddHistModel: the stock finder, the account tree, the kind,
// the amount, the date picker and the comment; "追加(&A)" adds and closes or clears for the
// next entry, "終了" closes.
#pragma once

#include <wx/treectrl.h>

#include "dialogs/DateField.h"
#include "dialogs/DlgBase.h"
#include "dialogs/DlgTradeKit.h"
#include "dialogs/core/AddHistModel.h"

class CDlgAddHist : public CDlgBase {
public:
    CDlgAddHist(CQuoDoc* document, wxWindow* parent, ITradeDoc& access);
    CAddHistModel& Model() { return model_; }
    // Fills the controls from the model (ShowModal does it first).
    void Prepare();
    int ShowModal() override;

private:
    template <typename Handler>
    void Handle(Handler handler) {
        FromControls();
        handler();
        ToControls();
    }
    void FromControls();
    void ToControls();
    void FillFolderTree();
    void OnAdd(wxCommandEvent& event);

    CAddHistModel model_;
    CFieldWindows windows_{this};
    wxTreeCtrl* tree_ = nullptr;
    CDateField* date_ = nullptr;
};
