#include "dialogs/DlgContract.h"

#include "dialogs/DlgAccept.h"

CDlgContract::CDlgContract(wxWindow* parent)
    : CDlgMeiryo(parent, wxID_ANY, wxString::FromUTF8("使用許諾契約書")) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(CreateTermsBox(this), 1, wxEXPAND | wxALL, Dip96(12));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* agreed = new wxButton(this, wxID_OK, wxString::FromUTF8("同意済み(&A)"));
    auto* decline = new wxButton(this, wxID_CANCEL, wxString::FromUTF8("同意しない(&N)"));
    // Shown for the look of the first-start dialog; agreeing cannot be taken back here.
    decline->Disable();
    buttons->Add(agreed, 0, wxRIGHT, Dip96(8));
    buttons->Add(decline, 0);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, Dip96(12));
    SetSizer(sizer);
    SetSize96(wxSize(520, 400));
    SetAffirmativeId(wxID_OK);
    // Esc still closes the viewer although its cancel button is disabled.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE) {
            EndModal(wxID_CANCEL);
            return;
        }
        event.Skip();
    });
    InitDialog();
    agreed->SetDefault();
    agreed->SetFocus();
    CentreOnParent();
}
