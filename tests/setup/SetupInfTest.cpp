/*
 * Checks how INF text becomes the fields and lists of a parsed INF. Most tests build a short text
 * in memory, give it to ParseSetupInf and compare the result, which is empty when the read fails.
 * ReadSetupInf takes the same text from a file, and InfNameFor picks that file's name from the
 * name of the setup program. The last test reads the INF in the source tree and holds it against
 * the files under resources/, so the two have to change together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Cp932.h"
#include "setup/core/SetupInf.h"
#include "support/TestEnv.h"

namespace {

// The three keys a read cannot do without. It ends in a newline and stays in [Install], so a test
// can append numbered entries directly.
const std::string kHead = "[Install]\nTitle=ミレル\nVersion=1010\nFolder=MIREL\n";

}  // namespace

TEST(SetupInf, MissingOrEmptyKeysFailTheRead) {
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"no Title", "[Install]\nVersion=1010\nFolder=MIREL\n"},
        {"empty Version", "[Install]\nTitle=ミレル\nVersion=\nFolder=MIREL\n"},
        {"Folder in another section", "[Install]\nTitle=ミレル\nVersion=1010\n[Other]\nFolder=M\n"},
        {"keys before any section", "Title=ミレル\nVersion=1010\nFolder=MIREL\n"},
        {"commented Folder", "[Install]\nTitle=ミレル\nVersion=1010\n;Folder=MIREL\n"},
        {"Title naming no file", "[Install]\nTitle=..\nVersion=1010\nFolder=MIREL\n"},
        {"Title with a slash", "[Install]\nTitle=a/b\nVersion=1010\nFolder=MIREL\n"},
        {"not text at all", "\x83"},
    };
    for (const auto& c : cases) EXPECT_FALSE(ParseSetupInf(c.text)) << c.name;
    // The head alone parses with no entries at all, so each row above fails for what it changes
    // and not for lack of entries.
    EXPECT_TRUE(ParseSetupInf(kHead));
    EXPECT_FALSE(ReadSetupInf("/nonexistent/setup.inf"));
}

TEST(SetupInf, ProfileRulesCaseTrimQuotesCommentsFirstWins) {
    const auto inf = ParseSetupInf(
        "; shipped with the program\r\n"
        "[install]\r\n"
        "  TITLE =  \"ミレル\"  \r\n"
        "version=1010\r\n"
        "Version=9999\r\n"  // the first key wins
        "FOLDER=MIREL\r\n"
        "Open=\"\"\r\n"
        "1=mirel\r\n"
        "2 = \"MARKET.CSV\"\r\n"
        "[INSTALL]\r\n"
        "3=late\r\n");  // a second section of the name adds what the first lacks
    ASSERT_TRUE(inf);
    EXPECT_EQ(inf->title, "ミレル");
    EXPECT_EQ(inf->version, "1010");
    EXPECT_EQ(inf->folder, "MIREL");
    // An empty Open is accepted, unlike the empty Version in the test above.
    EXPECT_EQ(inf->open, "");
    // Numbering runs on across the two sections: 1 and 2 come from [install], 3 from [INSTALL].
    EXPECT_EQ(inf->install, (std::vector<std::string>{"mirel", "MARKET.CSV", "late"}));
}

TEST(SetupInf, EntriesAreCountedAsTheInstallerCountsThem) {
    // Each list ends at its first unusable number, and later ones are not picked up. Install stops
    // at the empty 3, so 4 is lost. Group stops at 3, which has no comma, so 4 is lost although it
    // has one. Reg has no 2, so 3 is never reached.
    const auto inf = ParseSetupInf(kHead +
                                   "1=mirel\n2=MARKET.CSV\n3=\n4=after the gap\n"
                                   "[Group]\n1=ミレル,mirel\n2=ヘルプ,help.html,--x\n3=no comma\n"
                                   "4=ミレル2,mirel\n"
                                   "[Reg]\n1=HKEY_CURRENT_USER\\SoftWare\\vantrel soft\\MIREL\n"
                                   "3=after the gap\n");
    ASSERT_TRUE(inf);
    // Install: non-empty keys from 1; Group: keys with a comma; Reg: up to the first missing.
    EXPECT_EQ(inf->install, (std::vector<std::string>{"mirel", "MARKET.CSV"}));
    EXPECT_EQ(inf->group, (std::vector<std::string>{"ミレル,mirel", "ヘルプ,help.html,--x"}));
    EXPECT_EQ(inf->reg.size(), 1u);
}

TEST(SetupInf, EncodingsAndByteCuts) {
    // CP932 bytes that are not UTF-8 read as CP932; a UTF-8 byte-order mark is dropped.
    const std::string cp932 = plat::Utf8ToCp932(kHead + "1=表示,ソース\n");
    const auto fromCp932 = ParseSetupInf(cp932);
    ASSERT_TRUE(fromCp932);
    EXPECT_EQ(fromCp932->title, "ミレル");
    // The second CP932 byte of both 表 and ソ is 0x5C, the code of a backslash. The entry comes back
    // whole only if those bytes are read as parts of characters.
    EXPECT_EQ(fromCp932->install, (std::vector<std::string>{"表示,ソース"}));
    // The mark stands directly before "[Install]". If it were kept, that line would not open the
    // section and the keys after it would not count, so the read would fail.
    const auto withBom = ParseSetupInf("\xEF\xBB\xBF" + kHead);
    ASSERT_TRUE(withBom);
    EXPECT_EQ(withBom->title, "ミレル");

    // Limits in CP932 bytes, cut on whole characters: Title 99, Version 9, Folder 99, entries
    // 259.
    const std::string fifty(50, 'a');
    // The character takes two bytes in CP932 but three in UTF-8, which tells the two ways of
    // counting apart. A limit of 99 UTF-8 bytes would leave 33 characters, or 66 CP932 bytes, and
    // not the 98 expected below.
    std::string wide;
    for (int i = 0; i < 60; ++i) wide += "株";  // 120 bytes
    const auto cut =
        ParseSetupInf("[Install]\nTitle=" + wide + "\nVersion=12345678901\nFolder=" + fifty +
                      fifty + "\n1=" + std::string(300, 'x') + "\n");
    ASSERT_TRUE(cut);
    EXPECT_EQ(plat::Cp932Length(cut->title), 98u);  // 49 characters: the 50th would need 100
    EXPECT_EQ(cut->version, "123456789");
    // Two runs of fifty make 100 bytes, one over the limit, so exactly one character is cut.
    EXPECT_EQ(cut->folder.size(), 99u);
    EXPECT_EQ(cut->install.at(0).size(), 259u);
}

TEST(SetupInf, SplitAtTheFirstComma) {
    struct Case {
        const char* entry;
        const char* first;
        const char* rest;
        bool comma;
    } cases[] = {
        {"mirel", "mirel", "", false},
        {"src/a.fee,fee/a.fee", "src/a.fee", "fee/a.fee", true},
        {"ヘルプ,help.html,--x", "ヘルプ", "help.html,--x", true},
        {"ソ,表", "ソ", "表", true},  // CP932 trail bytes are never a comma
        {",x", "", "x", true},
    };
    for (const auto& c : cases) {
        // Only the first comma cuts, so the rest keeps later commas for a further split. Without a
        // comma the whole entry is in first and rest is empty.
        const InfSplit s = SplitAtComma(c.entry);
        EXPECT_EQ(s.first, c.first) << c.entry;
        EXPECT_EQ(s.rest, c.rest) << c.entry;
        EXPECT_EQ(s.hasComma, c.comma) << c.entry;
    }
}

class SetupInfFileTest : public testenv::TempHomeTest {};

TEST_F(SetupInfFileTest, InfNameIsTheStemWithInfLowerOrUpper) {
    const std::string dir = home_.Root();
    // Neither file exists yet: the lower-case ending is the answer when nothing is found. The
    // extension of "setup.bin" is replaced, not added to.
    EXPECT_EQ(InfNameFor(dir, "setup"), "setup.inf");
    EXPECT_EQ(InfNameFor(dir, "setup.bin"), "setup.inf");
    testenv::WriteFileBytes(home_.Path("SETUP.INF"), kHead);
    // The stem keeps its case. With only SETUP.INF there the upper-case ending is taken; once
    // SETUP.inf exists beside it, the lower-case one wins.
    EXPECT_EQ(InfNameFor(dir, "SETUP"), "SETUP.INF");
    testenv::WriteFileBytes(home_.Path("SETUP.inf"), kHead);
    EXPECT_EQ(InfNameFor(dir, "SETUP"), "SETUP.inf");
    testenv::WriteFileBytes(home_.Path("setup.inf"), kHead);
    EXPECT_TRUE(ReadSetupInf(home_.Path("setup.inf")));
}

// The INF that ships: the program first, every master and fee file of resources/ and the
// icon, and the app-path key for the uninstall to remove.
TEST(ShippedSetupInf, ListsWhatTheProgramNeeds) {
    // MIREL_SOURCE_DIR is a string literal joined to the path at compile time, so this reads the
    // INF of the source tree and not an installed copy.
    const auto inf = ReadSetupInf(MIREL_SOURCE_DIR "/setup/setup.inf");
    ASSERT_TRUE(inf);
    EXPECT_EQ(inf->title, "ミレル");
    EXPECT_EQ(inf->version, "1010");
    EXPECT_EQ(inf->folder, "MIREL");
    // Must stop the test here, since install[0] below may not be read from an empty list.
    ASSERT_FALSE(inf->install.empty());
    EXPECT_EQ(inf->install[0], "mirel");
    std::vector<std::string> expected = {"MARKET.CSV", "YUTAI.CSV", "EVENT.CSV",
                                         "resources\\images\\101.svg"};
    // The fee names come from the folder itself, so a .fee file added there without an INF entry
    // fails the test. The INF writes its paths with backslashes, hence the "fee\\" prefix.
    for (const auto& entry :
         std::filesystem::directory_iterator(MIREL_SOURCE_DIR "/resources/fee")) {
        if (entry.path().extension() == ".fee")
            expected.push_back("fee\\" + entry.path().filename().string());
    }
    for (const std::string& name : expected) {
        EXPECT_NE(std::find(inf->install.begin(), inf->install.end(), name), inf->install.end())
            << name;
    }
    // The loop finds missing names; the count finds surplus ones, such as an entry for a deleted
    // fee file or a name listed twice. The one added is the program, checked above and not in
    // expected.
    EXPECT_EQ(inf->install.size(), expected.size() + 1);
    EXPECT_EQ(inf->reg,
              std::vector<std::string>{"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\"
                                       "CurrentVersion\\App Paths\\mirel"});
    EXPECT_TRUE(inf->group.empty());
}
