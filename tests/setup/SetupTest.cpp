/*
 * Runs setup from start to end against a temporary home: a small dist folder is installed by the
 * scripted wizard, and the files, links and registry values it leaves are compared. Each run makes
 * a new CSetup, so one run knows of an earlier one only through the disk and the hive. The
 * scripted shell and UI record what setup asked of them, and messages are captured and answered
 * from a preset. Some tests call the steps one by one instead, in the order LocateSelf, ReadInf
 * and then the folder page or the removal.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/settings/RegMain.h"
#include "platform/Clock.h"
#include "platform/Hive.h"
#include "setup/SetupDriver.h"
#include "setup/core/Setup.h"
#include "setup/core/SetupPaths.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;
using testenv::ReadFileBytes;
using testenv::WriteFileBytes;

namespace {

// Both keys are relative to the machine root. The uninstall key is written and removed by setup
// itself.
const std::string kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\MIREL";
// The same key as the Reg entry of DistInf, through which the uninstall is told to remove it.
const std::string kAppPath = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\mirel";

// A dist folder as the build makes it, a temporary home to install into, and the driver.
class SetupTest : public testenv::TempHomeTest {
protected:
    // The paths are resolved first because setup reports resolved paths and the tests compare
    // whole strings. The folder Desktop has to exist for a desktop link to have a place.
    SetupTest() {
        dist_ = setup::ResolvePath(home_.Path("dist"), true);
        home = setup::ResolvePath(home_.Path("home"), true);
        installed = home + ".local/opt/MIREL/";
        setuptest::WriteDist(dist_);
        fs::create_directories(home + "Desktop");
        plat::SetClockForTest(&clock_);
    }
    // The clock is global and points at clock_, so it has to be let go before that member is
    // destroyed.
    ~SetupTest() override { plat::SetClockForTest(nullptr); }

    // Returns a new string on each call. Tests that change the text call it twice, once for the
    // string and once to find the position, which holds for both as they are equal.
    static std::string kInfShipped() { return setuptest::DistInf(); }
    // Changes the INF of the dist folder only. The installed copy stays as it was until the next
    // install.
    void WriteInf(const std::string& text) { WriteFileBytes(dist_ + "setup.inf", text); }

    // One run of setup from path with the command line, as the program runs it.
    int Run(const std::string& command, const std::string& path = {}) {
        // A new object for each run, but the same shell and ui: their lists and counters add up
        // over the runs of a test.
        CSetup setup(shell);
        return setup.Run(ui, path.empty() ? dist_ + "setup" : path, command);
    }

    // Gives nothing when the value is missing, so a comparison with text fails for a missing value
    // and an empty one alike. The bytes are taken as they are stored.
    std::optional<std::string> Text(plat::HiveRoot root, const std::string& key,
                                    const std::string& name) {
        auto v = plat::Hive::Get(root).QueryValue(key, name);
        if (!v) return std::nullopt;
        return std::string(v->data.begin(), v->data.end());
    }
    // Looks at the entry itself and does not follow a link. Gives 0 when there is nothing at the
    // path.
    static unsigned Mode(const std::string& path) {
        struct stat st {};
        return lstat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    }
    // The messages in the order shown, gathered over all runs since shown was last cleared.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& m : messages_.shown) out.push_back(m.text);
        return out;
    }

    // All three end in '/', so names are appended without a separator.
    std::string dist_, home, installed;
    plat::FixedClock clock_{plat::MakeLocalTime(2026, 4, 1)};
    // Yes is the answer unless a test sets another, and an uninstall goes ahead on it too. A test
    // has to set Cancel or No to see the other way.
    testenv::CaptureMessages messages_{plat::kIdYes};
    setuptest::ScriptedShell shell;
    setuptest::ScriptedUi ui;
};

}  // namespace

TEST_F(SetupTest, InstallCopiesLinksRegistersAndStartsTheProgram) {
    ASSERT_EQ(Run(""), 0);
    EXPECT_TRUE(Texts().empty()) << Texts().front();
    EXPECT_EQ(ui.proposedFolder, installed);
    // One step for each of the five INF entries and four more. The count includes the last call,
    // the one that reports the end.
    EXPECT_EQ(ui.steps, 5 + 4);

    // The files, with their modes: the program and setup executable, the rest not.
    for (const char* name : {"setup", "setup.inf", "mirel", "MARKET.CSV", "SLIST.DAT",
                             "fee/SBI証券.fee", "resources/images/101.svg"})
        EXPECT_EQ(ReadFileBytes(installed + name), ReadFileBytes(dist_ + name)) << name;
    EXPECT_EQ(Mode(installed + "mirel"), 0755u);
    EXPECT_EQ(Mode(installed + "setup"), 0755u);
    EXPECT_EQ(Mode(installed + "MARKET.CSV"), 0644u);
    // The copy keeps the time of the shipped file and not the time of the install.
    EXPECT_EQ(fs::last_write_time(installed + "MARKET.CSV"),
              fs::last_write_time(dist_ + "MARKET.CSV"));

    // The menu entry; no desktop link by default.
    const std::string entry = ReadFileBytes(home_.Path("data/applications/mirel-ミレル.desktop"));
    // Compared whole, so a change in the order of lines fails too. The last line names the install
    // folder; the uninstall knows its own links by it.
    EXPECT_EQ(entry, "[Desktop Entry]\nType=Application\nName=ミレル\nExec=\"" + installed +
                         "mirel\"\nPath=" + installed + "\nIcon=" + installed +
                         "resources/images/101.svg\nTerminal=false\nCategories=Office;Finance;\n"
                         "X-Mirel-Install=" +
                         installed + "\n");
    EXPECT_FALSE(fs::exists(home + "Desktop/mirel-ミレル.desktop"));

    // The uninstall entry, and the program finds its install folder through it.
    using plat::HiveRoot;
    EXPECT_EQ(Text(HiveRoot::Machine, kUninstall, "DisplayName"), "ミレル");
    // The path is quoted because it may hold spaces. The switch is the one the uninstall tests
    // below pass to Run.
    EXPECT_EQ(Text(HiveRoot::Machine, kUninstall, "UninstallString"),
              "\"" + installed + "setup\" /r");
    EXPECT_EQ(Text(HiveRoot::Machine, kUninstall, "SetupDate"), "20260401");
    // The INF's 1010 is shown with a point after the first digit.
    EXPECT_EQ(Text(HiveRoot::Machine, kUninstall, "DisplayVersion"), "1.010");
    EXPECT_EQ(Text(HiveRoot::Machine, kUninstall, "Publisher"), "vantrel soft");
    CRegMain reg;
    std::string folder;
    // Read back through the program's own settings class, so setup and program have to agree on
    // key and value. The folder is stored without the trailing '/', hence the one added below.
    ASSERT_EQ(reg.GetInstallFolder(folder, 260), 1);
    EXPECT_EQ(folder + "/", installed);

    // The empty name is the default value of the key. After a first install Start and New hold the
    // same version; the next test shows them part.
    EXPECT_EQ(Text(HiveRoot::Machine, kAppPath, ""), installed + "mirel");
    EXPECT_EQ(Text(HiveRoot::Machine, kAppPath, "Path"), installed);
    EXPECT_EQ(Text(HiveRoot::Machine, kAppPath, "Start"), "1010");
    EXPECT_EQ(Text(HiveRoot::Machine, kAppPath, "New"), "1010");
    EXPECT_EQ(fs::read_symlink(home + ".local/bin/mirel"), installed + "mirel");

    // Finish started the program from the install folder.
    ASSERT_EQ(shell.started.size(), 1u);
    // Only the program's path, with no arguments.
    EXPECT_EQ(shell.started[0], (std::vector<std::string>{installed + "mirel"}));
    EXPECT_EQ(shell.startFolder, installed);
}

TEST_F(SetupTest, ASecondInstallKeepsTheUsersFilesAndTheFirstDates) {
    ui.desktop = true;
    ui.startMenu = false;
    ASSERT_EQ(Run(""), 0);
    // The desktop link is executable, unlike the data files, as many desktops refuse to start one
    // that is not.
    EXPECT_EQ(Mode(home + "Desktop/mirel-ミレル.desktop"), 0755u);
    // Both shipped files change in the dist as well. MARKET.CSV is replaced by the newer one,
    // while SLIST.DAT keeps what the user wrote.
    WriteFileBytes(installed + "SLIST.DAT", "the user's list");
    WriteFileBytes(dist_ + "MARKET.CSV", "newer market");
    WriteFileBytes(dist_ + "SLIST.DAT", "newer list");
    // A version later, from a dist elsewhere, into the folder the first install used.
    plat::Hive::Get(plat::HiveRoot::Machine).SetString(kAppPath, "New", "1009");
    clock_.Set(plat::MakeLocalTime(2026, 5, 2));
    // Changes the first "1010", which is the Version line, to 1011.
    WriteInf(kInfShipped().replace(kInfShipped().find("1010"), 4, "1011"));

    // A fresh UI with nothing preset, so what it records is what setup proposes by itself.
    setuptest::ScriptedUi second;
    CSetup setup(shell);
    ASSERT_EQ(setup.Run(second, dist_ + "setup", ""), 0);
    EXPECT_EQ(second.proposedFolder, installed);
    // The proposals follow the choices of the first install, no menu entry and a desktop link, and
    // so are the reverse of the defaults seen in the test above.
    EXPECT_FALSE(second.proposedStartMenu);
    EXPECT_TRUE(second.proposedDesktop);
    EXPECT_EQ(ReadFileBytes(installed + "SLIST.DAT"), "the user's list");
    EXPECT_EQ(ReadFileBytes(installed + "MARKET.CSV"), "newer market");
    using plat::HiveRoot;
    // The clock says 2 May by now. SetupDate and Start belong to the first install and stay;
    // DisplayVersion and New move on to 1011.
    EXPECT_EQ(Text(HiveRoot::Machine, kUninstall, "SetupDate"), "20260401");
    EXPECT_EQ(Text(HiveRoot::Machine, kUninstall, "DisplayVersion"), "1.011");
    EXPECT_EQ(Text(HiveRoot::Machine, kAppPath, "Start"), "1010");
    EXPECT_EQ(Text(HiveRoot::Machine, kAppPath, "New"), "1011");
}

// The first dates are kept even when they cannot be read (the store busy past its timeout).
TEST_F(SetupTest, AnInstallThatCannotReadTheFirstDatesKeepsThem) {
    ASSERT_EQ(Run(""), 0);
    clock_.Set(plat::MakeLocalTime(2026, 5, 2));
    WriteInf(kInfShipped().replace(kInfShipped().find("1010"), 4, "1011"));
    {
        // Lives only in this block, so that the values can be read again for the checks below.
        testenv::HiveReadFaults faults(1 << 30);
        setuptest::ScriptedUi second;
        CSetup setup(shell);
        ASSERT_EQ(setup.Run(second, dist_ + "setup", ""), 0);
    }
    using plat::HiveRoot;
    // Were a failed read taken for "no earlier install", this would be 20260502 and Start would be
    // 1011.
    EXPECT_EQ(Text(HiveRoot::Machine, kUninstall, "SetupDate"), "20260401");
    EXPECT_EQ(Text(HiveRoot::Machine, kAppPath, "Start"), "1010");
    EXPECT_EQ(Text(HiveRoot::Machine, kAppPath, "New"), "1011");
}

TEST_F(SetupTest, FolderPageRefusesAndKeepsThePage) {
    // Ends in '/', but the message names the folder without it, which is why the expected text
    // cuts the last character.
    const std::string mine = home + "Documents/";
    WriteFileBytes(mine + "letter.txt", "mine");
    WriteFileBytes(home + "afile", "x");
    struct Case {
        std::string typed;
        std::string message;  // empty: accepted
    } cases[] = {
        {"/", "ルートディレクトリにはインストールできません。"},
        {"relative/MIREL", "「~/.local/opt/MIREL」のように、正しいフルパス名を指定してください。"},
        {"~", "「~/.local/opt/MIREL」のように、正しいフルパス名を指定してください。"},
        {"/usr/local/MIREL",
         "「~/.local/opt/MIREL」のように、正しいフルパス名を指定してください。"},
        {"~/a\"b", "「~/.local/opt/MIREL」のように、正しいフルパス名を指定してください。"},
        {"~/Documents",
         mine.substr(0, mine.size() - 1) +
             " は空のフォルダではありません。空のフォルダか新しいフォルダを指定してください。"},
        {"~/afile/MIREL",
         home + "afile - 同じ名前のファイルが既に存在するのでフォルダが作成できません。"},
        {"~/apps/MIREL", ""},
    };
    ASSERT_EQ(Run("", dist_ + "setup"), 0);  // reads the INF; the wizard installs as proposed
    for (const auto& c : cases) {
        // Each row gets its own object, so an accepted folder cannot carry over to the next.
        // LocateSelf comes first because ReadInf has to know where setup lies, and InstallFolder
        // has its proposal only after both.
        CSetup setup(shell);
        ASSERT_TRUE(setup.LocateSelf(dist_ + "setup", ""));
        ASSERT_TRUE(setup.ReadInf());
        // Leaves just the messages of the folder check for the comparison.
        messages_.shown.clear();
        const std::string before = setup.InstallFolder();
        const bool accepted = setup.AcceptInstallFolder(c.typed);
        EXPECT_EQ(accepted, c.message.empty()) << c.typed;
        EXPECT_EQ(Texts(), c.message.empty() ? std::vector<std::string>{}
                                             : std::vector<std::string>{c.message})
            << c.typed;
        // A refusal leaves the folder as it was. The accepted row shows what is stored: "~"
        // replaced by the home and a '/' added at the end.
        EXPECT_EQ(setup.InstallFolder(), accepted ? home + "apps/MIREL/" : before) << c.typed;
    }
    // The probe removed the new folder again; its parent stays.
    EXPECT_FALSE(fs::exists(home + "apps/MIREL"));
    // Accepting a folder tries whether it can be made, so it touches the disk before the install
    // starts.
    EXPECT_TRUE(fs::is_directory(home + "apps"));
}

TEST_F(SetupTest, LowFreeSpaceAsksWithTheMegabytes) {
    CSetup setup(shell);
    ASSERT_TRUE(setup.LocateSelf(dist_ + "setup", ""));
    ASSERT_TRUE(setup.ReadInf());
    // The shell gives a tenth of the bytes: 52,428,800 / 10 = 5,242,880. The message turns it back
    // into 50 MB.
    shell.freeTenth = uint64_t{50} * 1024 * 1024 / 10;  // 50 MB free
    // No counts as a refusal and the page stays.
    messages_.answer = plat::kIdNo;
    EXPECT_FALSE(setup.AcceptInstallFolder("~/MIREL"));
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(
        messages_.shown[0].text,
        "指定されたドライブの残り容量が 50MBしかありません。かまわずにインストールしますか？");
    EXPECT_EQ(messages_.shown[0].caption, "ミレル");
    // The same folder and the same space; only the answer differs.
    messages_.answer = plat::kIdYes;
    EXPECT_TRUE(setup.AcceptInstallFolder("~/MIREL"));
    // 0xA00000 is 10,485,760 tenths, or 100 MB. The question comes only below that.
    shell.freeTenth = uint64_t{0xA00000};  // exactly the bound: no question
    messages_.shown.clear();
    EXPECT_TRUE(setup.AcceptInstallFolder("~/MIREL"));
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(SetupTest, BrokenInfOrNoHomeEndsTheRunWithItsMessage) {
    // Folder is missing, so the read of the INF fails and the wizard is never reached.
    WriteInf("[Install]\nTitle=ミレル\nVersion=1010\n");
    EXPECT_EQ(Run(""), 1);
    EXPECT_EQ(Texts(),
              std::vector<std::string>{"設定ファイルが壊れているか、または見つかりません。"});
    EXPECT_EQ(ui.wizards, 0);

    messages_.shown.clear();
    WriteInf(kInfShipped());
    {
        // A home that is not absolute gives no folder to propose. The variable is set back at the
        // end of the block, so the next run fails for its INF alone.
        testenv::ScopedEnv noHome("HOME", "relative/home");
        EXPECT_EQ(Run(""), 1);
    }
    // This INF is complete and reads well. The run ends later, when "../x" would leave the folder
    // it is joined to, and so has the other message.
    WriteInf("[Install]\nTitle=ミレル\nVersion=1010\nFolder=../x\n");
    EXPECT_EQ(Run(""), 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"インストール用フォルダが見つかりません。",
                                                 "インストール用フォルダが見つかりません。"}));
    EXPECT_EQ(ui.wizards, 0);
}

TEST_F(SetupTest, RefusedAndFailedEntriesAreReportedAndTheInstallGoesOn) {
    // A folder inside the dist that leads out of it. Entry 4 tries to copy through it.
    fs::create_directories(home_.Path("outside"));
    fs::create_directory_symlink(home_.Path("outside"), dist_ + "linked");
    WriteFileBytes(home_.Path("outside/secret"), "secret");
    WriteInf(
        "[Install]\nTitle=ミレル\nVersion=1010\nFolder=MIREL\n1=mirel\n2=missing.csv\n"
        "3=../setup.inf\n4=linked/secret\n5=MARKET.CSV,../../escaped\n6=gdiplus.dll\n"
        "7=MARKET.CSV,data/MARKET.CSV\n");
    // An earlier install left the graphics library Windows once needed.
    WriteFileBytes(installed + "gdiplus.dll", "old library");
    // Without its INF the folder would count as someone else's, since it holds the old library,
    // and the wizard would not get past the folder page.
    WriteFileBytes(installed + "setup.inf", kInfShipped());
    ASSERT_EQ(Run(""), 0);
    // One message for each failed entry, in INF order and naming the source before the comma. For
    // entry 5 the source is fine and the target is refused. Entry 6 has no file in the dist either
    // but brings no message.
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "missing.csv のコピーに失敗しました。",
                           "../setup.inf のコピーに失敗しました。",
                           "linked/secret のコピーに失敗しました。",
                           "MARKET.CSV のコピーに失敗しました。",
                       }));
    EXPECT_FALSE(fs::exists(installed + "secret"));
    EXPECT_FALSE(fs::exists(home_.Path("escaped")));
    // The entry gdiplus.dll is not copied; the copy left from before is removed instead.
    EXPECT_FALSE(fs::exists(installed + "gdiplus.dll"));
    // The part after the comma is the target below the install folder, and its folder data/ is
    // made on the way.
    EXPECT_EQ(ReadFileBytes(installed + "data/MARKET.CSV"), "shipped market");
    // Failed entries do not undo the install: it is still registered and can be uninstalled.
    EXPECT_TRUE(plat::Hive::Get(plat::HiveRoot::Machine).KeyExists(kUninstall));
}

TEST_F(SetupTest, GroupLinksMakeASubmenuAndOpenIsOpened) {
    // The Open line has to go before "1=mirel" to be in [Install]. The [Group] section can follow
    // [Reg], as the order of sections does not matter.
    WriteInf(
        std::string(kInfShipped())
            .insert(kInfShipped().find("1=mirel"), "Open=https://www.vantrel.example/mirel/\n") +
        "[Group]\n1=ミレル,mirel,--reset \"two words\"\n2=料金表,fee\\SBI証券.fee\n"
        "3=a/b,mirel\n4=..,mirel\n");
    ASSERT_EQ(Run(""), 0);
    const std::string apps = home_.Path("data/applications/");
    // The quoted words stay one argument, and each argument has its own quotes in the entry.
    EXPECT_NE(ReadFileBytes(apps + "mirel-ミレル.desktop")
                  .find("Exec=\"" + installed + "mirel\" \"--reset\" \"two words\"\n"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(apps + "mirel-料金表.desktop"));
    // Two files for four group entries: "a/b" and ".." cannot be part of a file name and make no
    // link.
    EXPECT_EQ(std::distance(fs::directory_iterator(apps), fs::directory_iterator()), 2);
    EXPECT_EQ(ReadFileBytes(home_.Path("data/desktop-directories/mirel-ミレル.directory")),
              "[Desktop Entry]\nType=Directory\nName=ミレル\nX-Mirel-Install=" + installed + "\n");
    const std::string menu =
        ReadFileBytes(home_.Path("config/menus/applications-merged/mirel-ミレル.menu"));
    // The menu lists the links in the order of the INF.
    EXPECT_NE(menu.find("<Filename>mirel-ミレル.desktop</Filename>\n"
                        "      <Filename>mirel-料金表.desktop</Filename>"),
              std::string::npos);
    // A web address goes to OpenUrl; the next test has a file, which goes to OpenDocument.
    EXPECT_EQ(shell.urls, std::vector<std::string>{"https://www.vantrel.example/mirel/"});

    // Uninstalled: every link file goes.
    ASSERT_EQ(Run("/r", installed + "setup"), 0);
    // The folder itself stays, as the iterator would throw if it were gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(apps), fs::directory_iterator()), 0);
    EXPECT_FALSE(fs::exists(home_.Path("data/desktop-directories/mirel-ミレル.directory")));
    EXPECT_FALSE(fs::exists(home_.Path("config/menus/applications-merged/mirel-ミレル.menu")));
}

TEST_F(SetupTest, OpenADocumentOfTheInstallFolder) {
    WriteInf(std::string(kInfShipped())
                 .insert(kInfShipped().find("1=mirel"), "Open=fee\\SBI証券.fee\n"));
    ASSERT_EQ(Run(""), 0);
    // The entry is taken below the install folder and its backslash turned into '/'.
    EXPECT_EQ(shell.documents, std::vector<std::string>{installed + "fee/SBI証券.fee"});
    EXPECT_TRUE(shell.urls.empty());
}

TEST_F(SetupTest, UninstallRemovesEverythingSetupWroteAndNothingElse) {
    ui.desktop = true;
    ASSERT_EQ(Run(""), 0);
    // What the program and the user add: settings, a data folder, a folder and a link inside
    // the install folder that points out of it, and a desktop link of the user's.
    plat::Hive& user = plat::Hive::Get(plat::HiveRoot::User);
    // A value in the user's part of the hive, as the program would write it. It has to outlive the
    // uninstall.
    user.SetDword("SoftWare\\vantrel soft\\MIREL\\System", "Accept", 1);
    WriteFileBytes(home_.Path("data/vantrel soft/mirel/SLIST.DAT"), "data");
    WriteFileBytes(installed + "mine/notes.txt", "notes");
    fs::create_directories(home_.Path("outside"));
    WriteFileBytes(home_.Path("outside/keep.txt"), "keep");
    // The removal has to delete this link without going through it. Otherwise keep.txt outside
    // would be lost.
    fs::create_directory_symlink(home_.Path("outside"), installed + "mine/link");
    // Has the prefix of setup's links but no line naming an install folder, so it is the user's.
    WriteFileBytes(home + "Desktop/mirel-mine.desktop", "[Desktop Entry]\nName=mine\n");

    // Saying no is not a failure: the run still returns 0.
    messages_.answer = plat::kIdCancel;
    ASSERT_EQ(Run("/r", installed + "setup"), 0);
    EXPECT_EQ(ui.uninstalls, 0);  // Cancel: nothing goes
    EXPECT_TRUE(fs::exists(installed + "mirel"));

    messages_.answer = plat::kIdOk;
    messages_.shown.clear();
    ASSERT_EQ(Run("/r", installed + "setup"), 0);
    // The question is the only message, so each removal went through.
    EXPECT_EQ(Texts(), std::vector<std::string>{"ミレルをアンインストールします。"});
    // Holds no value until the uninstall has run, so this also shows that it did.
    EXPECT_EQ(ui.removed, true);
    EXPECT_FALSE(fs::exists(installed));
    // Only the install folder goes. The folder above it stays, although setup may have made it.
    EXPECT_TRUE(fs::exists(home + ".local/opt"));
    EXPECT_EQ(ReadFileBytes(home_.Path("outside/keep.txt")), "keep");
    // Asks for the link itself. Its target is gone by now, and a plain exists() would follow it
    // and be false even with the link still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(home + ".local/bin/mirel")));
    EXPECT_FALSE(fs::exists(home_.Path("data/applications/mirel-ミレル.desktop")));
    EXPECT_FALSE(fs::exists(home + "Desktop/mirel-ミレル.desktop"));
    EXPECT_TRUE(fs::exists(home + "Desktop/mirel-mine.desktop"));
    plat::Hive& machine = plat::Hive::Get(plat::HiveRoot::Machine);
    EXPECT_FALSE(machine.KeyExists(kUninstall));
    EXPECT_FALSE(machine.KeyExists(kAppPath));
    // The user's settings and data stay: the INF names no user key.
    EXPECT_TRUE(user.KeyExists("SoftWare\\vantrel soft\\MIREL\\System"));
    EXPECT_EQ(ReadFileBytes(home_.Path("data/vantrel soft/mirel/SLIST.DAT")), "data");
}

TEST_F(SetupTest, ACopiedOrForeignSetupRemovesNothing) {
    ASSERT_EQ(Run(""), 0);
    // A folder with setup and its INF but not the one recorded at the install.
    const std::string copy = setup::ResolvePath(home_.Path("copy"), true);
    for (const char* name : {"setup", "setup.inf"})
        WriteFileBytes(copy + name, ReadFileBytes(installed + name));
    const std::string ask = "ミレルをアンインストールします。";
    const std::string failed =
        "アンインストール用プログラムの起動に失敗しました。手動で削除してください。";
    EXPECT_EQ(Run("/r", copy + "setup"), 1);                    // a copy elsewhere, asked
    EXPECT_EQ(Run("x " + copy + "setup", dist_ + "setup"), 1);  // and run
    EXPECT_EQ(Run("/r", dist_ + "setup"), 1);                   // the setup it was installed from
    // In pairs: the copy asks and then fails, the run with x fails without asking, and the dist
    // setup asks and fails. The check thus comes after the question and is made again for x.
    EXPECT_EQ(Texts(), (std::vector<std::string>{ask, failed, failed, ask, failed}));
    EXPECT_EQ(ui.uninstalls, 0);
    EXPECT_TRUE(fs::exists(installed + "mirel"));
    EXPECT_TRUE(fs::exists(dist_ + "mirel"));
    // The entry stays as well, so the real install can still be removed.
    EXPECT_TRUE(plat::Hive::Get(plat::HiveRoot::Machine).KeyExists(kUninstall));
}

TEST_F(SetupTest, XRunsTheUninstallUnaskedFromThePathsFolder) {
    ASSERT_EQ(Run(""), 0);
    // The program's own path is an unrelated file on purpose: the install folder has to come from
    // the path after x.
    ASSERT_EQ(Run("x " + installed + "setup", "/usr/bin/true"), 0);
    // No question with x, unlike the switch /r.
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(ui.removed, true);
    EXPECT_FALSE(fs::exists(installed));
}

TEST_F(SetupTest, ARunningProgramStopsSetupBeforeAnythingIsReadOrRemoved) {
    ASSERT_EQ(Run(""), 0);
    ui.running = true;
    fs::remove(dist_ + "setup.inf");  // would be a message of its own if it were read
    EXPECT_EQ(Run(""), 1);
    EXPECT_EQ(Run("/r", installed + "setup"), 1);
    // The same message for install and uninstall, and none about the missing INF or the removal,
    // so the check for a running program comes first.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"起動している【ミレル】を終了してください。",
                                                 "起動している【ミレル】を終了してください。"}));
    // Once for each refused run.
    EXPECT_EQ(ui.raised, 2);
    // The one wizard is that of the first install.
    EXPECT_EQ(ui.wizards, 1);
    EXPECT_EQ(ui.uninstalls, 0);
    EXPECT_TRUE(fs::exists(installed + "mirel"));
}

TEST_F(SetupTest, AFileThatCannotGoIsReportedAndTheRemovalGoesOn) {
    ASSERT_EQ(Run(""), 0);
    // A folder where the fee file was: it cannot be deleted as a file (root neither).
    fs::remove(installed + "fee/SBI証券.fee");
    // Writing the inner file makes a folder with the name of the fee file.
    WriteFileBytes(installed + "fee/SBI証券.fee/inner", "x");
    CSetup setup(shell);
    // Called step by step, so that the messages can be cleared between the check and the removal.
    // The switch is given here without the slash that Run takes.
    ASSERT_TRUE(setup.LocateSelf(installed + "setup", "r"));
    ASSERT_TRUE(setup.ReadInf());
    ASSERT_TRUE(setup.MayUninstall());
    messages_.shown.clear();
    // False although nothing is left in the end: one failed entry is enough for it.
    EXPECT_FALSE(setup.RemoveInstallation());
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           installed + "fee/SBI証券.fee" +
                           "の削除に失敗しました。このファイルをスキップして処理を続行します。"});
    // The folder walk removed it with the rest; the entry and the links went too.
    EXPECT_FALSE(fs::exists(installed));
    EXPECT_FALSE(plat::Hive::Get(plat::HiveRoot::Machine).KeyExists(kUninstall));
    EXPECT_FALSE(fs::exists(home_.Path("data/applications/mirel-ミレル.desktop")));
}

TEST_F(SetupTest, RemovalStopsWhenTheProgramCannotBeDeleted) {
    ASSERT_EQ(Run(""), 0);
    fs::remove(installed + "mirel");
    // The same trick for the program itself, which is the one entry the removal does not pass
    // over.
    WriteFileBytes(installed + "mirel/inner", "x");
    CSetup setup(shell);
    ASSERT_TRUE(setup.LocateSelf(installed + "setup", "r"));
    ASSERT_TRUE(setup.ReadInf());
    ASSERT_TRUE(setup.MayUninstall());
    messages_.shown.clear();
    EXPECT_FALSE(setup.RemoveInstallation());
    // The program fails twice: first as an entry like the others, which is skipped, and then as
    // the reason to stop, after the remaining entries have been tried.
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{
                  installed + "mirel" +
                      "の削除に失敗しました。このファイルをスキップして処理を続行します。",
                  installed + "mirel の削除に失敗しました。" +
                      "ミレルを終了して、もう一度アンインストールをやり直してください。"}));
    // The later entries went; setup, the INF, the folder, the entry and the links stay.
    EXPECT_FALSE(fs::exists(installed + "MARKET.CSV"));
    // The message asks the user to uninstall again, and that needs setup, its INF and the
    // uninstall entry.
    EXPECT_TRUE(fs::exists(installed + "setup"));
    EXPECT_TRUE(fs::exists(installed + "setup.inf"));
    EXPECT_TRUE(plat::Hive::Get(plat::HiveRoot::Machine).KeyExists(kUninstall));
    EXPECT_TRUE(fs::exists(home_.Path("data/applications/mirel-ミレル.desktop")));
}

TEST_F(SetupTest, RegEntriesByRootAndOnlyTheProductsKeys) {
    plat::Hive& user = plat::Hive::Get(plat::HiveRoot::User);
    plat::Hive& machine = plat::Hive::Get(plat::HiveRoot::Machine);
    // Lies below the product's key and has to go with it. The three keys after it stand beside or
    // above what may be removed and have to stay.
    user.SetDword("SoftWare\\vantrel soft\\MIREL\\Window", "Left", 1);
    user.SetDword("SoftWare\\vantrel soft\\OTHER", "Keep", 1);
    user.SetDword("SoftWare\\Keep", "Keep", 1);
    machine.SetDword("SOFTWARE\\Keep", "Keep", 1);
    // The shipped text ends inside [Reg], so these lines carry on its numbering from 1.
    WriteInf(kInfShipped() +
             "2=HKEY_USERS\\S-1-5\\x\n"
             "3=HKEY_CURRENT_USER\\SoftWare\\vantrel soft\\MIREL\n"
             "4=HKEY_CURRENT_USER\\SoftWare\n"
             "5=HKEY_CURRENT_USER\n"
             "6=HKEY_LOCAL_MACHINE\\\n"
             "7=HKEY_LOCAL_MACHINE\\SOFTWARE\n"
             "8=HKEY_CLASSES_ROOT\\mirel.document\n"
             "9=hkey_current_user\\SoftWare\\vantrel soft\\MIREL\n");
    ASSERT_EQ(Run(""), 0);
    ASSERT_EQ(Run("/r", installed + "setup"), 0);
    // Two of the nine entries bring a message; the others pass silently, whether or not they
    // remove something. Neither kind stops the uninstall, as the folder and the entry are gone
    // below.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"ミレルをアンインストールします。",
                                                 "Regセクションがおかしいです。",
                                                 "Regセクションがおかしいです。"}));
    // Named by the INF here, so the user's settings go, unlike in the test of the plain uninstall.
    EXPECT_FALSE(user.KeyExists("SoftWare\\vantrel soft\\MIREL"));
    EXPECT_TRUE(user.KeyExists("SoftWare\\vantrel soft\\OTHER"));
    // Entry 4 names the whole SoftWare key, yet a key directly below it is still there.
    EXPECT_TRUE(user.KeyExists("SoftWare\\Keep"));
    EXPECT_TRUE(machine.KeyExists("SOFTWARE\\Keep"));
    EXPECT_FALSE(machine.KeyExists(kAppPath));
    EXPECT_FALSE(machine.KeyExists(kUninstall));
    EXPECT_FALSE(fs::exists(installed));
}

TEST_F(SetupTest, TheBinLinkIsMadeOnlyWhereNothingOrOurOwnStands) {
    // A plain file and not a link. The install goes through and leaves it alone.
    WriteFileBytes(home + ".local/bin/mirel", "another mirel");
    ASSERT_EQ(Run(""), 0);
    EXPECT_EQ(ReadFileBytes(home + ".local/bin/mirel"), "another mirel");
    ASSERT_EQ(Run("/r", installed + "setup"), 0);
    // The uninstall as well removes only a link to its own program.
    EXPECT_EQ(ReadFileBytes(home + ".local/bin/mirel"), "another mirel");

    fs::remove(home + ".local/bin/mirel");
    // Now a link, but one that leads to another program. Its target need not exist, as only the
    // path in the link is compared.
    fs::create_symlink("/usr/bin/mirel", home + ".local/bin/mirel");
    ASSERT_EQ(Run(""), 0);
    EXPECT_EQ(fs::read_symlink(home + ".local/bin/mirel"), "/usr/bin/mirel");
}
