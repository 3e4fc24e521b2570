/*
 * Turns the caller's buttons and icon into wx style flags, shows the dialog modally and turns wx's
 * answer back into the plat numbers.
 */
#include "gui/MessageBoxWx.h"

#include <wx/msgdlg.h>

int ShowMessageBoxWx(wxWindow* parent, const std::string& text, const std::string& caption,
                     plat::MessageButtons buttons, plat::MessageIcon icon) {
    long style = wxCENTRE;
    switch (buttons) {
        case plat::MessageButtons::Ok:
            style |= wxOK;
            break;
        case plat::MessageButtons::YesNo:
            style |= wxYES_NO;
            break;
        case plat::MessageButtons::OkCancel:
            style |= wxOK | wxCANCEL;
            break;
    }
    switch (icon) {
        case plat::MessageIcon::Info:
            style |= wxICON_INFORMATION;
            break;
        case plat::MessageIcon::Warning:
            style |= wxICON_WARNING;
            break;
        case plat::MessageIcon::Error:
            style |= wxICON_ERROR;
            break;
        case plat::MessageIcon::Question:
            style |= wxICON_QUESTION;
            break;
    }
    wxMessageDialog dialog(parent, wxString::FromUTF8(text), wxString::FromUTF8(caption), style);
    // Both label sets are given whatever the buttons are, and before ShowModal, so that the dialog
    // opens with them.
    dialog.SetYesNoLabels(wxString::FromUTF8("はい(&Y)"), wxString::FromUTF8("いいえ(&N)"));
    dialog.SetOKCancelLabels(wxString::FromUTF8("OK"), wxString::FromUTF8("キャンセル"));
    const int answer = dialog.ShowModal();
    // The answer is read by the buttons asked for: anything but a plain yes counts as no, and
    // anything but OK as cancel. A box with OK alone returns kIdOk however it was closed.
    switch (buttons) {
        case plat::MessageButtons::YesNo:
            return answer == wxID_YES ? plat::kIdYes : plat::kIdNo;
        case plat::MessageButtons::OkCancel:
            return answer == wxID_OK ? plat::kIdOk : plat::kIdCancel;
        case plat::MessageButtons::Ok:
            break;
    }
    return plat::kIdOk;
}
