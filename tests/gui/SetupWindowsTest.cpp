// The installer's windows driven as a user drives them: the wizard's pages and buttons, its
// refusals on the folder page, the copy page running to Finish, which starts the program; the
// uninstall dialog's texts; and the refusal of both while the program holds its lock.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <wx/display.h>
#include <wx/snglinst.h>
#include <wx/timer.h>
#include <wx/wizard.h>

#include "PicturesTestApp.h"
#include "platform/Hive.h"
#include "platform/InstanceSocket.h"
#include "setup/SetupDesktop.h"
#include "setup/SetupDriver.h"
#include "setup/SetupIds.h"
#include "setup/SetupWizard.h"
#include "setup/UninstallDlg.h"
#include "setup/core/SetupPaths.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;
using picturestest::OnNextModal;
using picturestest::Press;

namespace {

const std::string kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\MIREL";

// Runs `act` once `ready` holds, while a modal loop runs; gives up after a few seconds. Polls
// from a timer, so that the window's own timers and queued calls run in between.
class Poll : public wxTimer {
public:
    Poll(std::function<bool()> ready, std::function<void()> act)
        : ready_(std::move(ready)), act_(std::move(act)) {
        Start(10);
    }
    void Notify() override {
        if (done_) return;
        if (ready_()) {
            done_ = true;
            Stop();
            act_();
        } else if (++tries_ > 500) {
            done_ = true;
            Stop();
            ADD_FAILURE() << "the window never got ready";
            // Ends the modal window, so the test ends.
            for (wxWindow* window : wxTopLevelWindows) {
                if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
                    dialog->EndModal(wxID_CANCEL);
            }
        }
    }

private:
    std::function<bool()> ready_;
    std::function<void()> act_;
    int tries_ = 0;
    bool done_ = false;
};

std::string Label(wxWindow* window, int id) {
    wxWindow* w = window->FindWindow(id);
    return w ? w->GetLabel().utf8_string() : "<missing>";
}

bool Enabled(wxWindow* window, int id) {
    wxWindow* w = window->FindWindow(id);
    return w && w->IsShown() && w->IsEnabled();
}

// Whether the window's centre is the screen's, within a few pixels of decoration.
bool Centred(wxWindow* window) {
    const wxRect screen = wxDisplay(window).GetGeometry();
    const wxRect rect = window->GetScreenRect();
    const wxPoint a(rect.x + rect.width / 2, rect.y + rect.height / 2);
    const wxPoint b(screen.x + screen.width / 2, screen.y + screen.height / 2);
    return std::abs(a.x - b.x) <= 40 && std::abs(a.y - b.y) <= 40;
}

// The buttons as a page shows them: "<back>|<next label>:<next>|<cancel>".
std::string Buttons(wxWindow* wizard) {
    auto flag = [&](int id) { return Enabled(wizard, id) ? "on" : "off"; };
    return std::string(flag(wxID_BACKWARD)) + "|" + Label(wizard, wxID_FORWARD) + ":" +
           flag(wxID_FORWARD) + "|" + flag(wxID_CANCEL);
}

// A process of its own that holds the program's single-instance lock while the object lives.
// Its end is collected here: the toolkit's SIGCHLD handler (left by an earlier wxExecute in
// this process) is kept out of it meanwhile.
class LockHolder {
public:
    LockHolder() {
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigaction(SIGCHLD, &byDefault, &saved_);
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            wxSingleInstanceChecker checker;
            const bool held = checker.Create(wxString::FromUTF8(plat::SingleInstanceName())) &&
                              !checker.IsAnotherRunning();
            const char answer = held ? 'y' : 'n';
            if (write(ready[1], &answer, 1) != 1) _exit(1);
            pause();
            _exit(0);
        }
        char answer = 0;
        held_ = pid_ > 0 && read(ready[0], &answer, 1) == 1 && answer == 'y';
        close(ready[0]);
        close(ready[1]);
    }
    ~LockHolder() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        sigaction(SIGCHLD, &saved_, nullptr);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool Held() const { return held_; }

private:
    struct sigaction saved_ {};
    pid_t pid_ = -1;
    bool held_ = false;
};

class SetupWindows : public picturestest::WxSuite {
protected:
    SetupWindows() {
        dist_ = setup::ResolvePath(home_.Path("dist"), true);
        installed_ = setup::ResolvePath(home_.Path("home"), true) + ".local/opt/MIREL/";
        setuptest::WriteDist(dist_);
    }

    testenv::TempHome home_;
    testenv::CaptureMessages messages_{plat::kIdYes};
    setuptest::ScriptedShell shell_;
    CWxSetupUi ui_;
    std::unique_ptr<Poll> poll_;
    std::string dist_, installed_;
};

}  // namespace

TEST_F(SetupWindows, WizardPagesButtonsAndFinishStartsTheProgram) {
    std::string caption, folderText, proposed, onFolder, onLinks, duringCopy, atEnd, copyText;
    std::string refused;
    bool centred = false, stayed = false, startMenu = false, desktop = true;
    OnNextModal([&](wxDialog* dialog) {
        auto* wizard = static_cast<CSetupWizard*>(dialog);
        caption = wizard->GetTitle().utf8_string();
        centred = Centred(wizard);
        folderText = Label(wizard, setupid::kFolderText);
        auto* edit = dynamic_cast<wxTextCtrl*>(wizard->FindWindow(setupid::kFolderEdit));
        proposed = edit->GetValue().utf8_string();
        onFolder = Buttons(wizard);
        // A system folder is refused and the page stays.
        edit->SetValue(wxString::FromUTF8("/usr/local/MIREL"));
        Press(dialog, wxID_FORWARD);
        stayed = wizard->GetCurrentPage() == wizard->FolderPage();
        refused = messages_.shown.empty() ? "" : messages_.shown.back().text;
        edit->SetValue(wxString::FromUTF8(proposed));
        Press(dialog, wxID_FORWARD);
        onLinks = Buttons(wizard);
        auto* menu = dynamic_cast<wxCheckBox*>(wizard->FindWindow(setupid::kStartMenu));
        auto* link = dynamic_cast<wxCheckBox*>(wizard->FindWindow(setupid::kDesktop));
        startMenu = menu->GetValue();
        desktop = link->GetValue();
        Press(dialog, wxID_FORWARD);
        duringCopy = Buttons(wizard);
        poll_ = std::make_unique<Poll>([wizard] { return wizard->Installed(); },
                                       [&, wizard] {
                                           atEnd = Buttons(wizard);
                                           copyText = Label(wizard, setupid::kCopyText);
                                           Press(wizard, wxID_FORWARD);
                                       });
    });
    CSetup setup(shell_);
    ASSERT_EQ(setup.Run(ui_, dist_ + "setup", ""), 0);

    EXPECT_EQ(caption, "ミレルのインストール");
    EXPECT_TRUE(centred);
    EXPECT_EQ(folderText, "ミレルのインストール先を指定してください");
    EXPECT_EQ(proposed, installed_);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(refused, "「~/.local/opt/MIREL」のように、正しいフルパス名を指定してください。");
    EXPECT_EQ(onFolder, "off|次へ(&N) >:on|on");
    EXPECT_EQ(onLinks, "off|次へ(&N) >:on|on");
    EXPECT_TRUE(startMenu);
    EXPECT_FALSE(desktop);
    EXPECT_EQ(duringCopy, "off|完了:off|off");
    EXPECT_EQ(atEnd, "off|完了:on|off");
    EXPECT_EQ(copyText, "インストールが完了しました。「完了」を押すと起動します。");
    EXPECT_EQ(testenv::ReadFileBytes(installed_ + "mirel"), "the program");
    ASSERT_EQ(shell_.started.size(), 1u);
    EXPECT_EQ(shell_.started[0], std::vector<std::string>{installed_ + "mirel"});
    EXPECT_EQ(shell_.startFolder, installed_);
}

TEST_F(SetupWindows, CancelOnTheFolderPageInstallsNothing) {
    OnNextModal([](wxDialog* dialog) { Press(dialog, wxID_CANCEL); });
    CSetup setup(shell_);
    EXPECT_EQ(setup.Run(ui_, dist_ + "setup", ""), 0);
    EXPECT_FALSE(fs::exists(installed_));
    EXPECT_TRUE(shell_.started.empty());
}

TEST_F(SetupWindows, UninstallDialogTextsAndItsEndButton) {
    // Installed headless first.
    {
        setuptest::ScriptedUi scripted;
        CSetup setup(shell_);
        ASSERT_EQ(setup.Run(scripted, dist_ + "setup", ""), 0);
    }
    std::string caption, first, result;
    bool endAtFirst = true, centred = false, endAtLast = false;
    messages_.answer = plat::kIdOk;
    OnNextModal([&](wxDialog* dialog) {
        auto* uninstall = static_cast<CUninstallDlg*>(dialog);
        caption = dialog->GetTitle().utf8_string();
        first = Label(dialog, setupid::kUninstallText);
        endAtFirst = Enabled(dialog, wxID_CANCEL);
        centred = Centred(dialog);
        poll_ = std::make_unique<Poll>([uninstall] { return uninstall->Done(); },
                                       [&, dialog] {
                                           result = Label(dialog, setupid::kUninstallText);
                                           endAtLast = Enabled(dialog, wxID_CANCEL);
                                           Press(dialog, wxID_CANCEL);
                                       });
    });
    CSetup setup(shell_);
    ASSERT_EQ(setup.Run(ui_, installed_ + "setup", "/r"), 0);
    EXPECT_EQ(messages_.shown.at(0).text, "ミレルをアンインストールします。");
    EXPECT_EQ(caption, "ミレルの削除");
    EXPECT_EQ(first, "削除しています...");
    EXPECT_FALSE(endAtFirst);
    EXPECT_TRUE(centred);
    EXPECT_EQ(result, "ミレルは正常に削除されました。");
    EXPECT_TRUE(endAtLast);
    EXPECT_FALSE(fs::exists(installed_));
}

TEST_F(SetupWindows, AHeldProgramLockRefusesInstallAndUninstall) {
    {
        setuptest::ScriptedUi scripted;
        CSetup setup(shell_);
        ASSERT_EQ(setup.Run(scripted, dist_ + "setup", ""), 0);
    }
    messages_.shown.clear();
    // The program holds its lock in a process of its own, as it runs.
    LockHolder program;
    ASSERT_TRUE(program.Held());
    // Should the check fail, the wizard would wait for a user: it is cancelled then (and
    // only during this test).
    auto during = std::make_shared<bool>(true);
    OnNextModal([during](wxDialog* dialog) {
        if (*during) dialog->EndModal(wxID_CANCEL);
    });
    for (const auto& [path, command] : {std::pair{dist_ + "setup", std::string()},
                                        std::pair{installed_ + "setup", std::string("/r")}}) {
        CSetup setup(shell_);
        EXPECT_EQ(setup.Run(ui_, path, command), 1) << command;
        // Refused before the INF was read.
        EXPECT_TRUE(setup.Inf().title.empty()) << command;
    }
    *during = false;
    EXPECT_EQ(messages_.shown.size(), 2u);
    for (const auto& m : messages_.shown)
        EXPECT_EQ(m.text, "起動している【ミレル】を終了してください。");
    EXPECT_TRUE(fs::exists(installed_ + "mirel"));
    EXPECT_TRUE(plat::Hive::Get(plat::HiveRoot::Machine).KeyExists(kUninstall));
}
