/*
 * Covers the path rules setup relies on before it writes or deletes, and the desktop link files it
 * leaves behind. A path is first resolved to an absolute one without links, and the guard and the
 * folder checks then work on such resolved text, where folders end in '/'. The link tests build
 * the text of desktop entries and menus, write them to a temporary folder and check that removal
 * goes by the install folder named inside each file. Nearly every test works in the temporary home
 * of the fixture.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "setup/core/DesktopLinks.h"
#include "setup/core/SetupPaths.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

class SetupPathsTest : public testenv::TempHomeTest {
protected:
    // The expected paths have to start from the resolved root, because the temporary folder may
    // itself lie behind a link and ResolvePath would then return another spelling. Passing true
    // gives a trailing '/', so names can be appended directly.
    std::string Base() { return setup::ResolvePath(home_.Root(), true); }
};

}  // namespace

TEST_F(SetupPathsTest, ResolveFollowsExistingLevelsAndKeepsTheRest) {
    fs::create_directories(home_.Path("real/sub"));
    fs::create_directory_symlink(home_.Path("real"), home_.Path("link"));
    const std::string base = Base();
    // Traced: link becomes real, sub exists below it, new does not exist and is kept as written,
    // "." is dropped, x and ".." cancel out, and y stays. Missing levels are no error, since an
    // install folder is usually not there yet.
    EXPECT_EQ(setup::ResolvePath(home_.Path("link/sub/new/./x/../y"), true),
              base + "real/sub/new/y/");
    // With false there is no trailing '/', and a link in the last place is followed too.
    EXPECT_EQ(setup::ResolvePath(home_.Path("link"), false), base + "real");
    // An empty string is the sign of failure, so callers have to test for it before they append a
    // name.
    EXPECT_EQ(setup::ResolvePath("relative/path", true), "");
}

TEST_F(SetupPathsTest, GuardKeepsEntriesBelowTheirFolder) {
    const std::string base = Base();
    fs::create_directories(home_.Path("fee"));
    fs::create_directories(home_.Path("outside"));
    fs::create_directory_symlink(home_.Path("outside"), home_.Path("linked"));
    fs::create_symlink("/etc/passwd", home_.Path("MARKET.CSV"));
    struct Case {
        const char* entry;
        const char* expected;  // below base, or null when refused
    } cases[] = {
        {"mirel", "mirel"},
        {"fee\\SBI.fee", "fee/SBI.fee"},
        {"fee/./a.fee", "fee/a.fee"},
        {"new/deeper/file", "new/deeper/file"},
        {"", nullptr},
        {"/etc/passwd", nullptr},
        {"\\etc\\passwd", nullptr},
        {"../escape", nullptr},
        {"fee/../../escape", nullptr},
        {"fee//a.fee", nullptr},
        {"fee/", nullptr},
        {".", nullptr},
        {"linked/file", nullptr},  // a level below the folder is a link
        {"MARKET.CSV", nullptr},   // the file itself is a link
    };
    for (const auto& c : cases) {
        // The result is base plus the cleaned entry, so base has to be resolved already and end in
        // '/'. Backslashes count as separators, which is why "\\etc\\passwd" is refused as
        // absolute just like "/etc/passwd". Levels that do not exist yet are allowed.
        const auto got = setup::GuardedPath(base, c.entry);
        if (c.expected)
            EXPECT_EQ(got, base + c.expected) << c.entry;
        else
            EXPECT_FALSE(got) << c.entry << " -> " << got.value_or("");
    }
}

TEST_F(SetupPathsTest, FolderFormRefusals) {
    const std::string home = setup::ResolvePath(home_.Path("home"), true);
    fs::create_directories(home);
    using R = setup::FolderRefusal;
    // Several refused rows have an accepted neighbour: /tmp/ but not /tmp/mirel-install/, the home
    // itself but not a folder below it. /usrlocal/ passes although it begins like /usr/, so names
    // are compared by whole levels and not as text prefixes.
    struct Case {
        std::string folder;
        R expected;
    } cases[] = {
        {"/", R::Root},
        {"", R::PathForm},
        {"relative/", R::PathForm},
        {home, R::PathForm},
        {"/home/", R::PathForm},
        {"/tmp/", R::PathForm},
        {"/mnt/", R::PathForm},
        {"/usr/", R::PathForm},
        {"/usr/local/mirel/", R::PathForm},
        {"/var/tmp/mirel/", R::PathForm},
        {"/etc/x/", R::PathForm},
        {"/lib64/x/", R::PathForm},
        {"/opt/MIREL/", R::PathForm},
        {home + "a\"b/", R::PathForm},
        {home + "a\\b/", R::PathForm},
        {home + ".local/opt/MIREL/", R::None},
        {"/tmp/mirel-install/", R::None},
        {"/home/other/MIREL/", R::None},
        {"/usrlocal/", R::None},
    };
    for (const auto& c : cases) EXPECT_EQ(setup::CheckFolderForm(c.folder), c.expected) << c.folder;

    // 130 CP932 bytes or more, not counting the trailing '/', are too long for the program.
    const std::string prefix = "/srvx/";
    // The prefix has 6 characters, so 123 times 'a' brings the path to 129 bytes, the longest
    // accepted. One more 'a' below makes 130 and is refused.
    const std::string at129 = prefix + std::string(129 - prefix.size(), 'a');
    EXPECT_EQ(setup::CheckFolderForm(at129 + "/"), R::None);
    EXPECT_EQ(setup::CheckFolderForm(at129 + "a/"), R::PathForm);
}

TEST_F(SetupPathsTest, ANonEmptyFolderIsForeignUnlessItHoldsTheInf) {
    const std::string dir = home_.Path("target");
    EXPECT_FALSE(setup::IsForeignNonEmptyFolder(dir + "/", "setup.inf"));  // missing
    fs::create_directories(dir);
    EXPECT_FALSE(setup::IsForeignNonEmptyFolder(dir + "/", "setup.inf"));  // empty
    testenv::WriteFileBytes(dir + "/notes.txt", "mine");
    EXPECT_TRUE(setup::IsForeignNonEmptyFolder(dir + "/", "setup.inf"));
    // The presence of the INF is enough, whatever it says: this text lacks the keys a parse needs,
    // and notes.txt is still there.
    testenv::WriteFileBytes(dir + "/setup.inf", "[Install]");
    EXPECT_FALSE(setup::IsForeignNonEmptyFolder(dir + "/", "setup.inf"));
}

TEST_F(SetupPathsTest, FreeSpaceOfTheDeepestExistingLevel) {
    // A folder not made yet is measured where it will be made (the figure itself moves as
    // others write to the disk).
    EXPECT_GT(setup::GetFreeSpaceTenth(home_.Path("not/yet/made/")), 0u);
    // A path that cannot be measured gives 0, the same figure as a full disk.
    EXPECT_EQ(setup::GetFreeSpaceTenth("relative/"), 0u);
}

TEST(DesktopLinks, ExecQuotesEveryArgumentAndEscapes) {
    struct Case {
        const char* arguments;
        const char* exec;
    } cases[] = {
        {"", R"("/opt/M/mirel")"},
        {"--reset", R"("/opt/M/mirel" "--reset")"},
        {"  a   b ", R"("/opt/M/mirel" "a" "b")"},
        {"\"two words\" x", R"("/opt/M/mirel" "two words" "x")"},
        {"100%", R"("/opt/M/mirel" "100%%")"},
        {"$HOME `id`", R"("/opt/M/mirel" "\\$HOME" "\\`id\\`")"},
        {"a\\b", R"("/opt/M/mirel" "a\\\\b")"},
    };
    for (const auto& c : cases) {
        // The expected values are raw strings, so they show the bytes of the file. A desktop file
        // unescapes twice, first as a string value and then as a quoted argument: $ needs one
        // backslash for the quoting, and that one is doubled for the string, giving \\$. A
        // backslash therefore becomes four. A percent sign is doubled because a single one starts
        // a field code.
        EXPECT_EQ(setup::ExecValue("/opt/M/mirel", setup::SplitArguments(c.arguments)), c.exec)
            << c.arguments;
    }
    // The program path goes through the same escaping as the arguments.
    EXPECT_EQ(setup::ExecValue("/a b/$x\"y", {}), R"("/a b/\\$x\\"y")");
}

TEST_F(SetupPathsTest, OnlyLinksOfTheInstallAreRemoved) {
    const std::string dir = home_.Path("apps");
    fs::create_directories(dir);
    const std::string ours = "/home/u/.local/opt/MIREL/";
    const setup::LinkSpec link{"ミレル", ours + "mirel", "", "", ""};
    ASSERT_TRUE(setup::WriteLinkFile(dir + "/mirel-ミレル.desktop",
                                     setup::DesktopEntryText(link, ours), 0644));
    // Both entries come from the same LinkSpec and start the same program; only the install folder
    // recorded in them differs. Removal must go by that record and not by the program.
    ASSERT_TRUE(setup::WriteLinkFile(dir + "/mirel-other.desktop",
                                     setup::DesktopEntryText(link, "/elsewhere/"), 0644));
    ASSERT_TRUE(setup::WriteLinkFile(dir + "/mirel-ミレル.menu",
                                     setup::MenuText("ミレル", {"mirel-a.desktop"}, ours), 0644));
    testenv::WriteFileBytes(dir + "/mirel-user.desktop", "[Desktop Entry]\nName=mine\n");
    // This file names our folder but lacks the "mirel-" prefix, and the one before has the prefix
    // but names no folder. A file needs both to be removed.
    testenv::WriteFileBytes(dir + "/firefox.desktop", "X-Mirel-Install=" + ours + "\n");
    EXPECT_EQ(fs::status(dir + "/mirel-ミレル.desktop").permissions() & fs::perms::all,
              fs::perms(0644));

    EXPECT_EQ(setup::LinkOwner(dir + "/mirel-ミレル.menu"), ours);
    EXPECT_TRUE(setup::RemoveOwnedLinks(dir, ours));
    EXPECT_FALSE(fs::exists(dir + "/mirel-ミレル.desktop"));
    EXPECT_FALSE(fs::exists(dir + "/mirel-ミレル.menu"));
    EXPECT_TRUE(fs::exists(dir + "/mirel-other.desktop"));
    EXPECT_TRUE(fs::exists(dir + "/mirel-user.desktop"));
    EXPECT_TRUE(fs::exists(dir + "/firefox.desktop"));
    // A folder that does not exist counts as success, as there is nothing to remove.
    EXPECT_TRUE(setup::RemoveOwnedLinks(home_.Path("no such folder"), ours));
}
