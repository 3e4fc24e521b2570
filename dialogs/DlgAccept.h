// The terms of use at first start: "同意する" sets System Accept; declining ends the program.
#pragma once

#include "dialogs/DlgBase.h"

class CRegData;

namespace dlgid {
constexpr int kTermsText = 1078;  // the read-only box with the terms
constexpr int kAgree = 1077;      // "同意する(&A)"
}  // namespace dlgid

class CDlgAccept : public CDlgMeiryo {
public:
    CDlgAccept(wxWindow* parent, CRegData& settings);

private:
    void OnAgree(wxCommandEvent& event);
    CRegData& settings_;
};

// Runs the terms dialog when System Accept is 0. False when the user declined (the refusal
// message has been shown and Accept stays 0): the program ends.
bool AskTermsOfUse(CRegData& settings);

// The terms of use as both terms dialogs show them (built into the program).
wxString TermsOfUseText();
// The terms box of both dialogs, filled with the terms.
wxTextCtrl* CreateTermsBox(wxWindow* parent);
