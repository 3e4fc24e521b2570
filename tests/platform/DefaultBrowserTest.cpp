#include "platform/DefaultBrowser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TestEnv.h"

using testenv::ScopedEnv;
using testenv::WriteFileBytes;

namespace {

class DefaultBrowserTest : public testenv::TempHomeTest {
protected:
    DefaultBrowserTest()
        : configDirs_("XDG_CONFIG_DIRS", home_.Path("etc").c_str()),
          dataDirs_("XDG_DATA_DIRS", home_.Path("share").c_str()),
          desktop_("XDG_CURRENT_DESKTOP", "X-Cinnamon:GNOME") {
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            WriteFileBytes(home_.Path("share/applications/") + name + ".desktop",
                           std::string("[Desktop Entry]\nExec=/bin/") + name + " %u\n");
        }
    }

    static std::string Handler(const std::string& ids) {
        return "[Default Applications]\nx-scheme-handler/http=" + ids + "\n";
    }

    ScopedEnv configDirs_, dataDirs_, desktop_;
};

}  // namespace

TEST(BrowserCommand, ProgramIsCutFromItsCommand) {
    ScopedEnv programs("MIREL_TEST_PROGRAMS", "C:\\Program Files");
    ScopedEnv unset("MIREL_TEST_UNSET", nullptr);
    struct Case {
        const char* command;
        const char* program;
    };
    for (Case c : {
             Case{"\"%MIREL_TEST_PROGRAMS%\\Mozilla Firefox\\FIREFOX.EXE\" -osint -url \"%1\"",
                  "C:\\Program Files\\Mozilla Firefox\\FIREFOX.EXE"},
             {"C:\\Web\\browser.Exe --single-argument %1", "C:\\Web\\browser.Exe"},
             {"%MIREL_TEST_UNSET%\\b.exe %1", "%MIREL_TEST_UNSET%\\b.exe"},
             {"100%\\b.exe", "100%\\b.exe"},
             // Without ".exe" the program is the first word, or the quoted path.
             {"/usr/bin/firefox %u", "/usr/bin/firefox"},
             {"\"/opt/web browser/browser\" --new-window %U", "/opt/web browser/browser"},
             {"\"C:\\Web\\browser\" -url %1", "C:\\Web\\browser"},
             {"browser", "browser"},
         }) {
        EXPECT_EQ(plat::BrowserProgramFromCommand(c.command), c.program) << c.command;
    }
}

// Each step adds a list the desktop consults before the ones already there.
TEST_F(DefaultBrowserTest, MimeappsListsAreSearchedInTheDesktopsOrder) {
    EXPECT_EQ(plat::BrowserFromMimeapps(), std::nullopt);
    struct Step {
        const char* file;
        const char* ids;
        const char* program;
    } steps[] = {
        {"share/applications/mimeapps.list", "a.desktop", "/bin/a"},
        {"etc/mimeapps.list", "b.desktop;", "/bin/b"},
        {"etc/gnome-mimeapps.list", "c.desktop", "/bin/c"},
        {"config/mimeapps.list", "missing.desktop; d.desktop", "/bin/d"},
        {"config/x-cinnamon-mimeapps.list", "e.desktop", "/bin/e"},
        // Ids without an entry, or that climb out of the applications folder, give way to
        // the next list.
        {"config/x-cinnamon-mimeapps.list", "missing.desktop;../applications/a.desktop", "/bin/d"},
    };
    for (const auto& s : steps) {
        WriteFileBytes(home_.Path(s.file), Handler(s.ids));
        EXPECT_EQ(plat::BrowserFromMimeapps(), s.program) << s.file << ": " << s.ids;
    }

    // A relative XDG_CONFIG_HOME is ignored: ~/.config, which has no list, comes first.
    ScopedEnv relative("XDG_CONFIG_HOME", "config");
    EXPECT_EQ(plat::BrowserFromMimeapps(), "/bin/c");
}

TEST_F(DefaultBrowserTest, XdgSettingsNamesTheEntry) {
    const std::string bin = home_.Path("bin");
    // Only the fake: a real xdg-settings of the machine must not answer the last case.
    ScopedEnv path("PATH", bin.c_str());
    struct Case {
        const char* script;  // null: no xdg-settings at all
        std::optional<std::string> program;
    } cases[] = {
        {"echo ' b.desktop'", "/bin/b"},
        {"echo b.desktop; exit 1", std::nullopt},
        {"echo missing.desktop", std::nullopt},
        {"echo", std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(bin);
        if (c.script) {
            WriteFileBytes(bin + "/xdg-settings", std::string("#!/bin/sh\n") + c.script + "\n");
            std::filesystem::permissions(bin + "/xdg-settings", std::filesystem::perms::owner_all);
        }
        EXPECT_EQ(plat::BrowserFromXdgSettings(), c.program) << (c.script ? c.script : "none");
    }
}
