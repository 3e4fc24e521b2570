// Runs setup headless with scripted answers: a shell that records what it was asked to start
// and open, a free-space figure, and a UI whose wizard takes a folder and the link choices and
// presses Next and Finish as a user would, and whose uninstall dialog removes at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "setup/core/Setup.h"
#include "support/TestEnv.h"

namespace setuptest {

class ScriptedShell : public ISetupShell {
public:
    bool StartProgram(const std::vector<std::string>& argv, const std::string& folder) override {
        started.push_back(argv);
        startFolder = folder;
        return true;
    }
    bool OpenDocument(const std::string& path) override {
        documents.push_back(path);
        return true;
    }
    bool OpenUrl(const std::string& url) override {
        urls.push_back(url);
        return true;
    }
    uint64_t FreeSpaceTenth(const std::string& folder) override {
        return freeTenth ? *freeTenth : ISetupShell::FreeSpaceTenth(folder);
    }

    std::vector<std::vector<std::string>> started;
    std::string startFolder;
    std::vector<std::string> documents, urls;
    std::optional<uint64_t> freeTenth = uint64_t{1} << 40;  // plenty, unless a test says less
};

class ScriptedUi : public ISetupUi {
public:
    bool IsProgramRunning() override { return running; }
    void RaiseProgram() override { ++raised; }
    // The folder page's Next with each folder in turn until one is accepted, the link page, all
    // steps of the copy page, then Finish.
    bool RunInstallWizard(CSetup& setup) override {
        ++wizards;
        proposedFolder = setup.InstallFolder();
        proposedStartMenu = setup.startMenu;
        proposedDesktop = setup.desktop;
        bool accepted = false;
        for (const std::string& folder : folders) {
            if (setup.AcceptInstallFolder(folder)) {
                accepted = true;
                break;
            }
        }
        if (!accepted && !folders.empty()) return false;  // the user cancels on page 1
        if (folders.empty() && !setup.AcceptInstallFolder(setup.InstallFolder())) return false;
        if (startMenu) setup.startMenu = *startMenu;
        if (desktop) setup.desktop = *desktop;
        while (!setup.InstallStep()) ++steps;
        ++steps;
        setup.Finish();
        return true;
    }
    void RunUninstall(CSetup& setup) override {
        ++uninstalls;
        removed = setup.RemoveInstallation();
    }

    bool running = false;
    std::vector<std::string> folders;  // typed on the folder page; empty: the proposed one
    std::optional<bool> startMenu, desktop;
    int raised = 0, wizards = 0, uninstalls = 0, steps = 0;
    std::optional<bool> removed;
    std::string proposedFolder;
    bool proposedStartMenu = false, proposedDesktop = false;
};

// The INF of the small dist that WriteDist makes.
inline std::string DistInf() {
    return "[Install]\nTitle=ミレル\nVersion=1010\nFolder=MIREL\n1=mirel\n2=MARKET.CSV\n"
           "3=SLIST.DAT\n4=fee\\SBI証券.fee\n5=resources/images/101.svg\n"
           "[Reg]\n1=HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\"
           "App Paths\\mirel\n";
}

// A dist folder as the build makes one, small: setup, its INF, the program and a few
// shipped files. folder ends in '/'.
inline void WriteDist(const std::string& folder) {
    testenv::WriteFileBytes(folder + "setup", "setup program");
    testenv::WriteFileBytes(folder + "setup.inf", DistInf());
    testenv::WriteFileBytes(folder + "mirel", "the program");
    testenv::WriteFileBytes(folder + "MARKET.CSV", "shipped market");
    testenv::WriteFileBytes(folder + "SLIST.DAT", "shipped list");
    testenv::WriteFileBytes(folder + "fee/SBI証券.fee", "fee plan");
    testenv::WriteFileBytes(folder + "resources/images/101.svg", "<svg/>");
}

}  // namespace setuptest
