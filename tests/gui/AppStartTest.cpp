// The program starts on a fresh profile: the settings store is opened under the product key,
// the main window shows the program's title, and the start-up's quiet ends exit with 0.
#include <gtest/gtest.h>
#include <wx/uilocale.h>
#include <wx/wx.h>

#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "doc/QuoDoc.h"
#include "platform/Folders.h"
#include "platform/Hive.h"
#include "support/TestEnv.h"

using guitest::AppHarness;
using guitest::PumpUntil;

TEST(AppStart, OpensTheSettingsStoreAndShowsTheTitledWindow) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    CMainFrame* frame = harness.Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(wxTheApp->GetTopWindow(), frame);
    EXPECT_EQ(frame->GetTitle().utf8_string(), "【ミレルv10.10】");  // project(mirel VERSION 10.10)
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(plat::Hive::Get(plat::HiveRoot::User).KeyExists("SoftWare\\vantrel soft\\MIREL"));
    EXPECT_EQ(TheRegData().GetSplash(), 1);
    EXPECT_TRUE(harness.App().Document() != nullptr);
    EXPECT_FALSE(CVelmarApp::QuietEnd());
}

TEST(AppStart, DecliningTheTermsEndsQuietlyWithAcceptStillZero) {
    AppHarness harness;
    EXPECT_FALSE(harness.Start(false));
    EXPECT_TRUE(CVelmarApp::QuietEnd());
    EXPECT_TRUE(PumpUntil([&] { return harness.Frame() == nullptr; }));
    EXPECT_EQ(harness.Dword("System", "Accept").value_or(0), 0u);
    EXPECT_EQ(harness.App().Document(), nullptr);
}

// The data loads while the window is built: what the load had to say is told once the window
// is built, and the start goes on. A quote store that cannot be opened: told, and the program
// runs with the master loaded and the store closed.
TEST(AppStart, AQuoteStoreThatCannotOpenIsToldAndTheStartGoesOn) {
    AppHarness harness;
    testenv::WriteFileBytes(harness.home.Path("data/vantrel soft/mirel/stock_price"), "file");
    ASSERT_TRUE(harness.Start());
    ASSERT_EQ(harness.messages.shown.size(), 1u);
    EXPECT_EQ(harness.messages.shown[0].text, "初期化に失敗しました");
    CQuoDoc* doc = harness.App().Document();
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->Data().QuoteStore().IsOpen());
    EXPECT_GT(doc->Universe().Stocks().size(), 40u);
    EXPECT_TRUE(harness.Frame()->IsShown());
}

// A master that cannot be loaded (its version record is not one): the load's message, then the
// start's failure, in that order; no window is left.
TEST(AppStart, AMasterThatCannotLoadIsToldThenTheStartEnds) {
    AppHarness harness;
    // Newer than any shipped copy, so it is the one read.
    testenv::WriteFileBytes(harness.home.Path("data/vantrel soft/mirel/MARKET.CSV"),
                            "1301,1,1,x,0,x\r\n");
    EXPECT_FALSE(harness.Start());
    std::vector<std::string> texts;
    for (const auto& m : harness.messages.shown) texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"銘柄データファイルのバージョンが違います",
                                               "初期化に失敗しました"}));
    EXPECT_TRUE(PumpUntil([&] { return harness.Frame() == nullptr; }));
    EXPECT_EQ(harness.App().Document(), nullptr);
}

namespace {

// Runs the built program with the test's profile; its exit code, or -1.
int RunProgram(int timeoutMs) {
    const std::string program = plat::ExecutableFolder() + "/../mirel";
    if (access(program.c_str(), X_OK) != 0) return -2;
    pid_t pid = fork();
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    const bool ended = PumpUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeoutMs);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(AppStart, ASecondProcessEndsWithZeroWhileTheFirstRuns) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    EXPECT_EQ(RunProgram(20000), 0);
    ASSERT_NE(harness.Frame(), nullptr);  // the first goes on
}

// Needs the single-instance raise socket of the platform layer (a stand-in answers nothing).
TEST(AppStart, ASecondProcessRaisesTheFirst) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    harness.Frame()->Iconize(true);
    EXPECT_EQ(RunProgram(20000), 0);
    EXPECT_TRUE(PumpUntil([&] { return harness.Frame()->RaiseCount() == 1; }));
}

// A damaged settings store: the program starts on a fresh one and says once where the old one
// is, instead of starting as new without a word.
TEST(AppStart, ADamagedSettingsStoreIsKeptAsideAndTold) {
    AppHarness harness;
    const std::string file = plat::Hive::HiveFolder() + "/user.db";
    std::filesystem::create_directories(plat::Hive::HiveFolder());
    testenv::WriteFileBytes(file, std::string(8192, '\x5a'));
    ASSERT_TRUE(harness.Start());
    ASSERT_NE(harness.Frame(), nullptr);
    ASSERT_EQ(harness.messages.shown.size(), 1u);
    EXPECT_EQ(harness.messages.shown[0].text, SettingsDamagedText(file, file + ".ERR"));
    EXPECT_EQ(testenv::ReadFileBytes(file + ".ERR"), std::string(8192, '\x5a'));
    EXPECT_TRUE(plat::Hive::Get(plat::HiveRoot::User).KeyExists("SoftWare\\vantrel soft\\MIREL"));
}

// Whatever the locale the tests run under (C here), the toolkit's own texts are Japanese: the
// stock buttons, the month and weekday names of the calendars and the date picker's date; the
// locale is the one wx's locale object gives Japanese, and the windows' layout direction the
// one wx's table of languages gives it.
TEST(AppStart, TheToolkitsOwnTextsAreJapanese) {
    guitest::AppHarness harness;
    ASSERT_TRUE(harness.Start());
    EXPECT_EQ(wxGetStockLabel(wxID_CANCEL, wxSTOCK_NOFLAGS).utf8_string(), "キャンセル");
    EXPECT_EQ(wxGetTranslation(wxS("&OK")).utf8_string(), "OK (&O)");
    if (!wxLocale::IsAvailable(wxLANGUAGE_JAPANESE))
        GTEST_SKIP() << "no Japanese locale here (scripts/bootstrap makes one)";
    EXPECT_EQ(wxDateTime::GetMonthName(wxDateTime::Dec).utf8_string(), "12月");
    EXPECT_EQ(wxDateTime::GetWeekDayName(wxDateTime::Thu, wxDateTime::Name_Abbr).utf8_string(),
              "木");
    EXPECT_EQ(wxDateTime(17, wxDateTime::Dec, 2026).Format(wxS("%x")).utf8_string(),
              "2026年12月17日");
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    const wxString uiLocale = wxUILocale::GetCurrent().GetName();
    const wxString shortDate = wxUILocale::GetCurrent().GetInfo(wxLOCALE_SHORT_DATE_FMT);
    EXPECT_EQ(wxTheApp->GetLayoutDirection(), wxUILocale::GetCurrent().GetLayoutDirection());
    harness.CloseForced();
    // What wx's locale object sets for Japanese.
    wxLocale japanese;
    ASSERT_TRUE(japanese.Init(wxLANGUAGE_JAPANESE, wxLOCALE_DONT_LOAD_DEFAULT));
    EXPECT_EQ(locale, std::setlocale(LC_ALL, nullptr));
    EXPECT_EQ(uiLocale, wxUILocale::GetCurrent().GetName());
    EXPECT_EQ(shortDate, wxUILocale::GetCurrent().GetInfo(wxLOCALE_SHORT_DATE_FMT));
}
