/*
 * Carries the setup engine's requests to wxWidgets, turning UTF-8 strings into wxString on the
 * way. The shell part keeps the id of the program it started last, and the message part picks
 * parent window and caption at the moment a message is shown. The UI part builds its windows on
 * the stack and runs them modally, so a call returns when the user is through.
 */
#include "setup/SetupDesktop.h"

#include <wx/snglinst.h>
#include <wx/utils.h>

#include "gui/MessageBoxWx.h"
#include "platform/InstanceSocket.h"
#include "setup/SetupWizard.h"
#include "setup/UninstallDlg.h"

bool CWxSetupShell::StartProgram(const std::vector<std::string>& argv, const std::string& folder) {
    if (argv.empty()) return false;
    std::vector<const char*> args;
    for (const std::string& arg : argv) args.push_back(arg.c_str());
    // wxExecute's argv form finds the end of the arguments by this null; the pointers borrow from
    // argv, which outlives the call.
    args.push_back(nullptr);
    wxExecuteEnv env;
    env.cwd = wxString::FromUTF8(folder);
    // Inherits the environment; never through a shell.
    if (!wxGetEnvMap(&env.env)) env.env.clear();
    lastProgram_ = wxExecute(args.data(), wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER, nullptr, &env);
    // An asynchronous wxExecute gives the process id, or 0 when the start failed.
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
    // Over the setup window the user works in, when one is shown.
    wxWindow* parent = wxGetActiveWindow();
    if (parent) parent = wxGetTopLevelParent(parent);
    // The source is called only now, so it can give a title read since construction; the test also
    // keeps an empty std::function from being called, which would throw.
    const std::string shown = caption.empty() && defaultCaption_ ? defaultCaption_() : caption;
    return ShowMessageBoxWx(parent, text, shown, buttons, icon);
}

bool CWxSetupUi::IsProgramRunning() {
    // Checked and let go at once: setup must not keep the program it starts from starting.
    wxSingleInstanceChecker checker;
    // A checker that cannot be created counts as no program running, so setup goes on.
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
