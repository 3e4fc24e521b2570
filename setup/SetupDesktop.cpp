#include "setup/SetupDesktop.h"

#include <wx/msgdlg.h>
#include <wx/snglinst.h>
#include <wx/utils.h>

#include "platform/InstanceSocket.h"
#include "setup/SetupWizard.h"
#include "setup/UninstallDlg.h"

bool CWxSetupShell::StartProgram(const std::vector<std::string>& argv, const std::string& folder) {
    if (argv.empty()) return false;
    std::vector<const char*> args;
    for (const std::string& arg : argv) args.push_back(arg.c_str());
    args.push_back(nullptr);
    wxExecuteEnv env;
    env.cwd = wxString::FromUTF8(folder);
    // Inherits the environment; never through a shell.
    if (!wxGetEnvMap(&env.env)) env.env.clear();
    lastProgram_ = wxExecute(args.data(), wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER, nullptr, &env);
    return lastProgram_ > 0;
}

bool CWxSetupShell::OpenDocument(const std::string& path) {
    return wxLaunchDefaultApplication(wxString::FromUTF8(path));
}

bool CWxSetupShell::OpenUrl(const std::string& url) {
    return wxLaunchDefaultBrowser(wxString::FromUTF8(url));
}

CSetupMessageSink::CSetupMessageSink(std::function<std::string()> defaultCaption)
    : defaultCaption_(std::move(defaultCaption)) {}

int CSetupMessageSink::Show(const std::string& text, const std::string& caption,
                            plat::MessageButtons buttons, plat::MessageIcon icon) {
    long style = 0;
    switch (buttons) {
        case plat::MessageButtons::Ok:
            style = wxOK;
            break;
        case plat::MessageButtons::YesNo:
            style = wxYES_NO;
            break;
        case plat::MessageButtons::OkCancel:
            style = wxOK | wxCANCEL;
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
    // Over the setup window the user works in, when one is shown.
    wxWindow* parent = wxGetActiveWindow();
    if (parent) parent = wxGetTopLevelParent(parent);
    const std::string shown = caption.empty() && defaultCaption_ ? defaultCaption_() : caption;
    wxMessageDialog dialog(parent, wxString::FromUTF8(text), wxString::FromUTF8(shown),
                           style | wxCENTRE);
    dialog.SetYesNoLabels(wxString::FromUTF8("はい(&Y)"), wxString::FromUTF8("いいえ(&N)"));
    dialog.SetOKCancelLabels(wxString::FromUTF8("OK"), wxString::FromUTF8("キャンセル"));
    const int answer = dialog.ShowModal();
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

bool CWxSetupUi::IsProgramRunning() {
    // Checked and let go at once: setup must not keep the program it starts from starting.
    wxSingleInstanceChecker checker;
    return checker.Create(wxString::FromUTF8(plat::SingleInstanceName())) &&
           checker.IsAnotherRunning();
}

void CWxSetupUi::RaiseProgram() {
    plat::SendRaiseRequest();
}

bool CWxSetupUi::RunInstallWizard(CSetup& setup) {
    CSetupWizard wizard(nullptr, setup);
    return wizard.Run();
}

void CWxSetupUi::RunUninstall(CSetup& setup) {
    CUninstallDlg dialog(nullptr, setup);
    dialog.ShowModal();
}
