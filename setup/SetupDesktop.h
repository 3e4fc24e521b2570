// What setup's engine reaches on the desktop: programs started from an argument vector,
// documents and pages opened with the desktop's default applications, message boxes whose
// buttons read Japanese whatever the locale, the program's single-instance lock, and the
// wizard and uninstall windows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "setup/core/Setup.h"

class CWxSetupShell : public ISetupShell {
public:
    bool StartProgram(const std::vector<std::string>& argv, const std::string& folder) override;
    bool OpenDocument(const std::string& path) override;
    bool OpenUrl(const std::string& url) override;
    // The process id of the program started last, or 0.
    long LastProgramId() const { return lastProgram_; }

private:
    long lastProgram_ = 0;
};

// Message boxes over the active setup window. A message without a caption takes the one the
// caption source gives (the product's Title once the INF is read).
class CSetupMessageSink : public plat::IMessageSink {
public:
    explicit CSetupMessageSink(std::function<std::string()> defaultCaption);
    int Show(const std::string& text, const std::string& caption, plat::MessageButtons buttons,
             plat::MessageIcon icon) override;

private:
    std::function<std::string()> defaultCaption_;
};

class CWxSetupUi : public ISetupUi {
public:
    bool IsProgramRunning() override;
    void RaiseProgram() override;
    bool RunInstallWizard(CSetup& setup) override;
    void RunUninstall(CSetup& setup) override;
};
