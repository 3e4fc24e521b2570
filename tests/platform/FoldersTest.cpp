/*
 * Checks how the program picks its folders from the environment, from user-dirs.dirs and from
 * where it is installed, and the path helpers beneath that. Most cases set variables or write a
 * file under a temporary home, then call the platform function and compare the whole path. The
 * functions must look at the environment and the files anew on each call, since one test often
 * changes them between calls. Invalid settings must lead to the same answer as missing ones.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Folders.h"
#include "support/TestEnv.h"

using testenv::ScopedEnv;
using testenv::WriteFileBytes;

namespace {

// The tests count on HOME being "home", XDG_CONFIG_HOME "config" and XDG_DATA_HOME "data" below
// the temporary root when they start.
class FoldersTest : public testenv::TempHomeTest {};

}  // namespace

// JoinPath leaves one slash at the seam however many either side brings, and adds none when a side
// is empty, so "" and "x" give the relative "x".
TEST(Paths, JoinAndStoredPatterns) {
    struct Case {
        const char *a, *b, *joined;
    } cases[] = {
        {"/d", "x", "/d/x"}, {"/d/", "x", "/d/x"}, {"/d", "/x", "/d/x"}, {"/d//", "//x", "/d/x"},
        {"/", "x", "/x"},    {"", "x", "x"},       {"/d", "", "/d"},     {"/d", "a/b", "/d/a/b"},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::JoinPath(c.a, c.b), c.joined) << c.a << "|" << c.b;

    // Only the separators change: a "%s" stays for later formatting, and a leading backslash
    // becomes a leading slash, which JoinPath then absorbs at the seam.
    EXPECT_EQ(plat::FromStoredPath("\\event\\e%s.csv"), "/event/e%s.csv");
    EXPECT_EQ(plat::FromStoredPath("stock_price\\stockquote.db"), "stock_price/stockquote.db");
    EXPECT_EQ(plat::JoinPath("/data", plat::FromStoredPath("\\memo\\m7203.txt")),
              "/data/memo/m7203.txt");
}

// A relative path in an XDG variable is invalid and ignored, like an empty or unset one.
TEST_F(FoldersTest, XdgHomeFoldersTakeAbsoluteValuesOnly) {
    // The table keeps c_str() pointers into these two strings, so they must outlive it and stay
    // unchanged. The homeSlash row shows that a trailing slash in HOME gives no doubled slash.
    const std::string home = home_.Path("home"), homeSlash = home + "/";
    const std::optional<std::string> none;
    struct Case {
        const char* xdg;   // XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_CACHE_HOME; null: unset
        const char* home;  // HOME; null: unset
        // An absolute XDG value is enough without HOME; nullopt is expected only when neither
        // variable holds an absolute path.
        std::optional<std::string> config, data, cache;
    } cases[] = {
        {"/x/cfg", home.c_str(), "/x/cfg", "/x/cfg", "/x/cfg"},
        {"/x/cfg//", home.c_str(), "/x/cfg", "/x/cfg", "/x/cfg"},
        {"/", home.c_str(), "/", "/", "/"},
        {"/x/cfg", nullptr, "/x/cfg", "/x/cfg", "/x/cfg"},
        {nullptr, home.c_str(), home + "/.config", home + "/.local/share", home + "/.cache"},
        {"", home.c_str(), home + "/.config", home + "/.local/share", home + "/.cache"},
        {"relative/cfg", home.c_str(), home + "/.config", home + "/.local/share", home + "/.cache"},
        {"~/cfg", home.c_str(), home + "/.config", home + "/.local/share", home + "/.cache"},
        {nullptr, homeSlash.c_str(), home + "/.config", home + "/.local/share", home + "/.cache"},
        {nullptr, nullptr, none, none, none},
        {"relative/cfg", "relative/home", none, none, none},
        {"", "", none, none, none},
    };
    for (const auto& c : cases) {
        // Named objects keep the four variables set until the row ends; unnamed temporaries would
        // be gone before the checks below.
        ScopedEnv config("XDG_CONFIG_HOME", c.xdg), data("XDG_DATA_HOME", c.xdg),
            cache("XDG_CACHE_HOME", c.xdg), h("HOME", c.home);
        const std::string label =
            std::string(c.xdg ? c.xdg : "(unset)") + " | " + (c.home ? c.home : "(unset)");
        EXPECT_EQ(plat::XdgConfigHome(), c.config) << label;
        EXPECT_EQ(plat::XdgDataHome(), c.data) << label;
        EXPECT_EQ(plat::XdgCacheHome(), c.cache) << label;
        // The null test must come first. An empty HOME then yields '\0' as its first character, so
        // it counts as no home, as "relative/home" does.
        EXPECT_EQ(plat::HomeFolder().has_value(), c.home && c.home[0] == '/') << label;
    }
}

TEST(Folders, XdgFolderListsKeepTheirAbsoluteEntries) {
    using List = std::vector<std::string>;
    // The defaults are compared in order, as the position in these lists is the search precedence.
    const List dataDefault{"/usr/local/share", "/usr/share"}, configDefault{"/etc/xdg"};
    struct Case {
        const char* value;  // both lists; null: unset
        // "rel:/a::./b:/c" splits into rel, /a, an empty entry, ./b and /c; only /a and /c are
        // absolute, and they keep their order. "/a:/b/" also shows the trailing slash dropped.
        List data, config;
    } cases[] = {
        {nullptr, dataDefault, configDefault},
        {"", dataDefault, configDefault},
        {":", dataDefault, configDefault},
        {"/a:/b/", {"/a", "/b"}, {"/a", "/b"}},
        {"rel:/a::./b:/c", {"/a", "/c"}, {"/a", "/c"}},
        // Nothing valid is the same as nothing set.
        {"rel:other", dataDefault, configDefault},
    };
    for (const auto& c : cases) {
        ScopedEnv data("XDG_DATA_DIRS", c.value), config("XDG_CONFIG_DIRS", c.value);
        EXPECT_EQ(plat::XdgDataDirs(), c.data) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(plat::XdgConfigDirs(), c.config) << (c.value ? c.value : "(unset)");
    }
}

// Asking for the folder also creates it, missing parents included, which is why it is a directory
// right after the call.
TEST_F(FoldersTest, AppDataFolderIsCreatedUnderXdgDataHomeOrHome) {
    const std::string expected = home_.Path("data/vantrel soft/mirel");
    EXPECT_EQ(plat::AppDataFolder(), expected);
    EXPECT_TRUE(plat::IsDirectory(expected));

    // Without XDG_DATA_HOME (or with a relative one, which the XDG rules ignore): ~/.local/share.
    for (const char* value : {static_cast<const char*>(nullptr), "relative/data"}) {
        // setenv needs a real string, so the null row has to go through unsetenv.
        if (value) {
            setenv("XDG_DATA_HOME", value, 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        EXPECT_EQ(plat::AppDataFolder(), home_.Path("home/.local/share/vantrel soft/mirel"));
    }
}

TEST_F(FoldersTest, AppDataFolderFallsBackToTheCurrentFolder) {
    // A file where the folder should be: it cannot be created.
    WriteFileBytes(home_.Path("data/vantrel soft"), "not a folder");
    // No folder can be made below a regular file, whatever the user's permissions, so this failure
    // also happens for root.
    EXPECT_EQ(plat::AppDataFolder(), std::filesystem::current_path().string());
}

TEST_F(FoldersTest, DocumentsFolderFromUserDirsOrHome) {
    const std::string home = home_.Path("home");
    const std::string dirs = home_.Path("config/user-dirs.dirs");
    EXPECT_EQ(plat::DocumentsFolder(), home + "/Documents");  // no user-dirs.dirs

    // The value must be quoted and closed, and absolute once a leading $HOME is replaced. $HOMEX
    // is another name and is not expanded, so that row falls back to Documents. Leading blanks and
    // a CR at the line end are tolerated, and \" inside the quotes becomes a plain quote.
    struct Case {
        const char* content;
        std::string expected;
    } cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/ドキュメント\"\n",
         home + "/ドキュメント"},
        {"XDG_DOCUMENTS_DIR=\"/srv/docs/\"\r\n", "/srv/docs"},
        {"  XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n", home + "/My \"Docs\""},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", home},  // disabled: the home folder itself
        {"XDG_DOCUMENTS_DIR=\"$HOMEX/a\"\n", home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"relative/a\"\n", home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/unclosed\n", home + "/Documents"},
        {"#XDG_DOCUMENTS_DIR=\"/commented\"\n", home + "/Documents"},
    };
    for (const auto& c : cases) {
        // Every row uses the same path, so an answer remembered from an earlier row would fail the
        // next one.
        WriteFileBytes(dirs, c.content);
        EXPECT_EQ(plat::DocumentsFolder(), c.expected) << c.content;
    }

    // The file is still found through XDG_CONFIG_HOME, but its last content is only a commented
    // line, and without HOME there is no Documents fallback to build.
    unsetenv("HOME");
    EXPECT_EQ(plat::DocumentsFolder(), std::nullopt);
}

// Both entries share one file, so each lookup must match its own key and not take the first quoted
// path it meets.
TEST_F(FoldersTest, DesktopFolderReadsItsOwnLine) {
    const std::string home = home_.Path("home");
    EXPECT_EQ(plat::DesktopFolder(), home + "/Desktop");
    WriteFileBytes(home_.Path("config/user-dirs.dirs"),
                   "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
    EXPECT_EQ(plat::DesktopFolder(), home + "/デスクトップ");
    EXPECT_EQ(plat::DocumentsFolder(), home + "/Docs");
}

// The file itself is looked for in ~/.config when XDG_CONFIG_HOME is unset, the same fallback as
// XdgConfigHome.
TEST_F(FoldersTest, DocumentsFolderWithoutXdgConfigHomeReadsDotConfig) {
    unsetenv("XDG_CONFIG_HOME");
    WriteFileBytes(home_.Path("home/.config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
    EXPECT_EQ(plat::DocumentsFolder(), home_.Path("home/Docs"));
}

TEST(Folders, ExecutableAndResourceFolders) {
    const std::string exe = plat::ExecutableFolder();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(plat::IsDirectory(exe));
    // The test program runs from the build tree, so the shipped files are the source tree's.
    EXPECT_EQ(plat::DefaultResourceFolder(), std::string(MIREL_SOURCE_DIR) + "/resources");
}

// The shared folder is chosen only if the program's folder is called bin and share/mirel stands
// beside it; otherwise the source tree's resources are used.
TEST_F(FoldersTest, InstalledProgramFindsItsSharedFiles) {
    const std::string prefix = home_.Path("usr");
    const std::string source = std::string(MIREL_SOURCE_DIR) + "/resources";
    plat::MakeDirectories(prefix + "/bin");
    // <prefix>/bin without <prefix>/share/mirel, and a folder that is not bin.
    EXPECT_EQ(plat::DefaultResourceFolderFor(prefix + "/bin"), source);
    // Made only now, so the same bin folder gives the source tree before this line and the
    // installed files after it.
    plat::MakeDirectories(prefix + "/share/mirel");
    EXPECT_EQ(plat::DefaultResourceFolderFor(prefix + "/bin"), prefix + "/share/mirel");
    EXPECT_EQ(plat::DefaultResourceFolderFor(prefix + "/bin/"), prefix + "/share/mirel");
    // share/mirel does exist below this prefix, but the folder passed in is not bin, so it must
    // not be picked up.
    EXPECT_EQ(plat::DefaultResourceFolderFor(prefix), source);
    EXPECT_EQ(plat::DefaultResourceFolderFor(""), source);
}

TEST_F(FoldersTest, ExistenceAndMakingFolders) {
    const std::string deep = home_.Path("a/b/c");
    EXPECT_FALSE(plat::PathExists(deep));
    EXPECT_TRUE(plat::MakeDirectories(deep));
    EXPECT_TRUE(plat::MakeDirectories(deep));  // already there
    EXPECT_TRUE(plat::IsDirectory(deep));
    // The folder "a" exists by now because MakeDirectories made every level of a/b/c.
    WriteFileBytes(home_.Path("a/f"), "x");
    EXPECT_TRUE(plat::PathExists(home_.Path("a/f")));
    EXPECT_FALSE(plat::IsDirectory(home_.Path("a/f")));
    // A regular file in the middle of the path makes the call fail, and an empty path is a failure
    // too, not the current folder.
    EXPECT_FALSE(plat::MakeDirectories(home_.Path("a/f/g")));
    EXPECT_FALSE(plat::MakeDirectories(""));
    EXPECT_FALSE(plat::PathExists(""));
}
