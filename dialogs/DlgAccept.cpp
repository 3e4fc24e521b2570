/*
 * Asks for agreement to the terms of use and remembers a yes in the settings. AskTermsOfUse
 * returns true at once when the stored flag is nonzero; otherwise it runs CDlgAccept modally,
 * whose agree button stores 1 and ends the dialog with wxID_OK. After any other ending the flag
 * keeps its 0, the refusal is shown and the caller gets false, so the next call asks again. The
 * text and its box are built by free functions, so another dialog can show the same terms.
 */
#include "dialogs/DlgAccept.h"

#include "data/common/MessageBox.h"
#include "data/settings/RegData.h"
#include "gui/EmbeddedResources.h"

namespace {
constexpr const char* kRefusal = "使用条件に同意できない場合は、【ミレル】を使用できません";
}  // namespace

wxString TermsOfUseText() {
    // The length goes along with the pointer, as a string_view need not end in a zero byte.
    const std::string_view text = embedded::Find("terms/terms.txt");
    wxString terms = wxString::FromUTF8(text.data(), text.size());
    // The text control wants one kind of line end on every platform.
    terms.Replace(wxASCII_STR("\r\n"), wxASCII_STR("\n"));
    return terms;
}

wxTextCtrl* CreateTermsBox(wxWindow* parent) {
    auto* box = new wxTextCtrl(parent, dlgid::kTermsText, TermsOfUseText(), wxDefaultPosition,
                               wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);
    // GTK leaves a new box scrolled to the end; show the start once the dialog is up.
    box->CallAfter([box] {
        box->SetInsertionPoint(0);
        box->ShowPosition(0);
    });
    return box;
}

CDlgAccept::CDlgAccept(wxWindow* parent, CRegData& settings)
    : CDlgMeiryo(parent, wxID_ANY, wxString::FromUTF8("使用許諾契約書")), settings_(settings) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* lead = new wxStaticText(
        this, wxID_ANY,
        wxString::FromUTF8("以下の使用条件をよくお読みください。\n"
                           "すべての条件に同意する場合のみ、「同意する」を押してください。"));
    sizer->Add(lead, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, Dip96(12));
    // Proportion 1 gives the terms all the spare height; the lead text and the buttons keep their
    // own.
    sizer->Add(CreateTermsBox(this), 1, wxEXPAND | wxALL, Dip96(12));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* agree = new wxButton(this, dlgid::kAgree, wxString::FromUTF8("同意する(&A)"));
    auto* decline = new wxButton(this, wxID_CANCEL, wxString::FromUTF8("同意しない(&N)"));
    buttons->Add(agree, 0, wxRIGHT, Dip96(8));
    buttons->Add(decline, 0);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, Dip96(12));
    SetSizer(sizer);
    SetSize96(wxSize(520, 420));
    agree->Bind(wxEVT_BUTTON, &CDlgAccept::OnAgree, this);
    InitDialog();
    CentreOnParent();
}

void CDlgAccept::OnAgree(wxCommandEvent&) {
    // Stored before the dialog ends, so the setting already holds when ShowModal returns wxID_OK.
    settings_.SetAccept(1);
    EndModal(wxID_OK);
}

bool AskTermsOfUse(CRegData& settings) {
    if (settings.GetAccept(0) != 0) return true;
    // Without an application object or a top window the dialog runs with a null parent.
    wxWindow* parent = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    CDlgAccept dialog(parent, settings);
    if (dialog.ShowModal() == wxID_OK) return true;
    MessageBoxOk(kRefusal);
    return false;
}
