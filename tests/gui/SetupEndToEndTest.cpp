// The whole round: a dist folder made from the built programs as the dist target makes it, the
// wizard clicked through into a fresh home, Finish starting the installed mirel, which shows
// its window and takes its master file from the install folder; then mirel ended and the
// install removed, leaving the user's data and settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>

#include <wx/timer.h>
#include <wx/utils.h>

#include "PicturesTestApp.h"
#include "platform/Hive.h"
#include "setup/SetupDesktop.h"
#include "setup/SetupIds.h"
#include "setup/SetupWizard.h"
#include "setup/UninstallDlg.h"
#include "setup/core/SetupPaths.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;
using picturestest::OnNextModal;
using picturestest::Press;

namespace {

// Runs the dialog's steps from a timer while its modal loop runs: each step is tried every
// 10 ms until it returns true; after the last the timer stops. A step that never succeeds
// ends the dialog after the time given.
class Steps : public wxTimer {
public:
    Steps(std::vector<std::function<bool()>> steps, int timeoutMs)
        : steps_(std::move(steps)), triesLeft_(timeoutMs / 10) {
        Start(10);
    }
    void Notify() override {
        if (next_ >= steps_.size()) return;
        if (steps_[next_]()) {
            if (++next_ == steps_.size()) Stop();
        } else if (--triesLeft_ <= 0) {
            Stop();
            ADD_FAILURE() << "step " << next_ << " never succeeded";
            if (wxDialog* dialog = picturestest::ActiveModal()) dialog->EndModal(wxID_CANCEL);
        }
    }

private:
    std::vector<std::function<bool()>> steps_;
    size_t next_ = 0;
    int triesLeft_;
};

// Runs a program to its end; its exit code.
int RunProgram(const std::vector<std::string>& argv) {
    std::vector<const char*> args;
    for (const std::string& a : argv) args.push_back(a.c_str());
    args.push_back(nullptr);
    return static_cast<int>(wxExecute(args.data(), wxEXEC_SYNC));
}

// The top-level window names the X server knows (xwininfo, of x11-utils).
std::string WindowNames() {
    wxArrayString out;
    wxExecute(wxString::FromUTF8("xwininfo -root -tree"), out, wxEXEC_SYNC);
    std::string names;
    for (const wxString& line : out) names += line.utf8_string() + "\n";
    return names;
}

// Pumps the event loop until `done` or the time is out.
bool PumpUntil(const std::function<bool()>& done, int ms) {
    for (int waited = 0; waited < ms; waited += 20) {
        if (done()) return true;
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(20);
    }
    return done();
}

// Whether the process has ended: gone, or a zombie the toolkit has yet to reap.
bool Ended(long pid) {
    const std::string stat = testenv::ReadFileBytes("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close == std::string::npos || stat.compare(close, 3, ") Z") == 0;
}

class SetupEndToEnd : public picturestest::WxSuite {
protected:
    testenv::TempHome home_;
    testenv::CaptureMessages messages_{plat::kIdOk};
};

}  // namespace

TEST_F(SetupEndToEnd, InstallStartRemove) {
    // dist/ as the build makes it, with a master file marked as this dist's own: one record
    // fewer than the source tree's, which mirel takes when it is not installed.
    const std::string dist = setup::ResolvePath(home_.Path("dist"), true);
    ASSERT_EQ(RunProgram({"cmake", "-DSOURCE=" MIREL_SOURCE_DIR, "-DDIST=" + dist,
                          "-DSETUP=" MIREL_SETUP_PROGRAM, "-DPROGRAM=" MIREL_PROGRAM, "-P",
                          MIREL_SOURCE_DIR "/cmake/Dist.cmake"}),
              0);
    std::string market = testenv::ReadFileBytes(dist + "MARKET.CSV");
    ASSERT_GT(market.size(), 100u);
    market.erase(market.rfind('\n', market.size() - 2) + 1);
    testenv::WriteFileBytes(dist + "MARKET.CSV", market);

    // The terms accepted and the first-start wizard done, so mirel shows its window at once.
    const std::string system = "SoftWare\\vantrel soft\\MIREL\\System";
    plat::Hive::Get(plat::HiveRoot::User).SetDword(system, "Accept", 1);
    plat::Hive::Get(plat::HiveRoot::User).SetDword(system, "Wizard", 1);

    const std::string installed =
        setup::ResolvePath(home_.Path("home"), true) + ".local/opt/MIREL/";
    CWxSetupShell shell;
    CWxSetupUi ui;
    std::unique_ptr<Steps> steps;
    OnNextModal([&](wxDialog* dialog) {
        auto* wizard = static_cast<CSetupWizard*>(dialog);
        steps = std::make_unique<Steps>(
            std::vector<std::function<bool()>>{
                [=] {
                    Press(dialog, wxID_FORWARD);  // the proposed folder
                    return true;
                },
                [=] {
                    Press(dialog, wxID_FORWARD);  // the menu entry, no desktop link
                    return true;
                },
                [=] {
                    if (!wizard->Installed()) return false;
                    Press(dialog, wxID_FORWARD);  // Finish
                    return true;
                }},
            30000);
    });
    {
        CSetup setup(shell);
        ASSERT_EQ(setup.Run(ui, dist + "setup", ""), 0);
    }
    for (const auto& m : messages_.shown) ADD_FAILURE() << m.text;
    ASSERT_TRUE(fs::exists(installed + "mirel"));
    EXPECT_TRUE(fs::exists(installed + "fee/楽天証券超割.fee"));
    EXPECT_TRUE(fs::exists(home_.Path("data/applications/mirel-ミレル.desktop")));

    // The installed mirel shows its window and has the install folder's master file.
    const long mirel = shell.LastProgramId();
    ASSERT_GT(mirel, 0);
    const std::string data = home_.Path("data/vantrel soft/mirel/");
    EXPECT_TRUE(PumpUntil(
        [] { return WindowNames().find("【ミレルv10.10】") != std::string::npos; }, 30000))
        << WindowNames();
    EXPECT_EQ(testenv::ReadFileBytes(data + "MARKET.CSV"), market);
    kill(static_cast<pid_t>(mirel), SIGTERM);
    EXPECT_TRUE(PumpUntil([mirel] { return Ended(mirel); }, 15000));
    // A helper mirel started (the browser lookup) may hold its lock a little longer: it
    // inherits the lock's file.
    EXPECT_TRUE(PumpUntil([&ui] { return !ui.IsProgramRunning(); }, 15000));

    // Removed again.
    OnNextModal([&](wxDialog* dialog) {
        auto* uninstall = static_cast<CUninstallDlg*>(dialog);
        steps = std::make_unique<Steps>(std::vector<std::function<bool()>>{[=] {
                                            if (!uninstall->Done()) return false;
                                            Press(dialog, wxID_CANCEL);
                                            return true;
                                        }},
                                        15000);
    });
    {
        CSetup setup(shell);
        ASSERT_EQ(setup.Run(ui, installed + "setup", "/r"), 0);
    }
    EXPECT_EQ(messages_.shown.size(), 1u);  // the question
    EXPECT_FALSE(fs::exists(installed));
    EXPECT_FALSE(fs::exists(home_.Path("data/applications/mirel-ミレル.desktop")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(home_.Path("home/.local/bin/mirel"))));
    plat::Hive& machine = plat::Hive::Get(plat::HiveRoot::Machine);
    EXPECT_FALSE(
        machine.KeyExists("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\MIREL"));
    EXPECT_FALSE(
        machine.KeyExists("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\mirel"));
    // mirel's data and settings stay.
    EXPECT_EQ(testenv::ReadFileBytes(data + "MARKET.CSV"), market);
    EXPECT_TRUE(fs::exists(home_.Path("config/vantrel soft/user.db")));
    EXPECT_TRUE(plat::Hive::Get(plat::HiveRoot::User).KeyExists(system));
}
