// The folder files: the reader's words and numbers, the writer's names, and the files on disk
// through the safe rewrite.
#include "doc/FolderFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Cp932.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"
#include "support/TestEnv.h"

using Names = std::vector<std::string>;

namespace {

// Turns this source's UTF-8 literals into CP932, the encoding the folder files have on disk, so
// inputs and expected bytes stay readable.
std::string Sjis(const std::string& utf8) {
    return plat::Utf8ToCp932(utf8);
}

}  // namespace

// A name is kept only when the next thing read is a number equal to 0. When no number follows, the
// name is dropped and reading goes on with the next word: "alone" is lost because "next" is not a
// number, yet "next" itself still counts.
TEST(FolderFileReader, WordsEachWithAnOptionalNumber) {
    const std::string longAscii(40, 'a');
    // 20 double-byte characters: 40 bytes, cut to 15 characters (31 would split one).
    std::string longKanji;
    // Each character is 3 bytes in UTF-8 but 2 in CP932. The limit of 31 applies to the CP932
    // bytes, so 15 characters (30 bytes) survive, and the expected name takes 15 * 3 bytes of this
    // string.
    for (int i = 0; i < 20; ++i) longKanji += "株";
    // In the %i case a leading 0 means octal and 0x means hexadecimal: 08 stops before the 8 and
    // gives 0, so e stays, while 0x10 is 16 and 010 is 8, so f and g go.
    const struct {
        const char* name;
        std::string bytes;
        Names names;
        bool undecodable;
    } cases[] = {
        {"name and 0", Sjis("監視\t0\r\n"), {"監視"}, false},
        {"name and 1 adds nothing", Sjis("監視\t1\r\n次\t0\r\n"), {"次"}, false},
        {"a name with a blank: the first word has no number", "abc def\t0\r\n", {"def"}, false},
        {"a word without a number", "alone\r\nnext\t0\r\nlast", {"next"}, false},
        {"LF ends and the number on the next line", "a\t0\nb\n0\n", {"a", "b"}, false},
        {"zero as %i reads it",
         "a\t00 b\t0x0 c\t-0 d\t+0 e\t08 f\t0x10 g\t010 h\t0abc",
         {"a", "b", "c", "d", "e", "h"},
         false},
        {"not a number", "a\t- b\tx0 c\t0", {"c"}, false},
        {"over-long words are cut on a whole character",
         longAscii + "\t0\r\n" + Sjis(longKanji) + "\t0\r\n",
         {std::string(31, 'a'), longKanji.substr(0, 15 * 3)},
         false},
        {"undecodable bytes become ?",
         "ab\x83\t0\r\n\x8A\x94\xFF\t0\r\nok\t0\r\n",
         {"ab?", "株?", "ok"},
         true},
        {"empty file", "", {}, false},
        {"only white space", " \r\n\t\r\n", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FolderFileWords words = ParseFolderFileBytes(c.bytes);
        EXPECT_EQ(words.names, c.names);
        EXPECT_EQ(words.undecodable, c.undecodable);
    }
}

// The writer has to cut names at white space because the reader splits there: "abc def" written
// whole would come back as "def".
TEST(FolderFileWriter, NamesWithoutWhiteSpaceAndCrlf) {
    EXPECT_EQ(FormatFolderFile({"監視", "abc def", "  lead", "tab\tcut", "line\nbreak"}),
              Sjis("監視\t0\r\nabc\t0\r\nlead\t0\r\ntab\t0\r\nline\t0\r\n"));
    EXPECT_EQ(FormatFolderFile({}), "");
    // Whatever is written reads back as the same names.
    const Names names = {"新しいフォルダ", "😀", std::string(31, 'z'), "0", "1"};
    // The emoji has no CP932 form, so it is written as "?" and comes back that way. The names "0"
    // and "1" check that a word in name position is not taken for a number.
    const FolderFileWords back = ParseFolderFileBytes(FormatFolderFile(names));
    EXPECT_EQ(back.names, (Names{"新しいフォルダ", "?", std::string(31, 'z'), "0", "1"}));
}

TEST(FolderFileWriter, FolderNameRules) {
    EXPECT_EQ(FolderNameOf("  \t名前 残り"), "名前");
    EXPECT_EQ(FolderNameOf("a\r\nb"), "a");
    EXPECT_EQ(FolderNameOf("   "), "");
    EXPECT_EQ(FolderNameOf(""), "");
    EXPECT_EQ(FolderNameOf(std::string(32, 'x')), std::string(31, 'x'));
}

class FolderFileTest : public testenv::TempHomeTest {
protected:
    // The fault is set outside the fixture and stays on until replaced, so one left behind would
    // make writes in later tests fail.
    void TearDown() override { plat::SetSafeWriteFaultForTest(plat::SafeWriteFault::None); }
    std::string Path(const std::string& name) { return home_.Path(name); }
    testenv::CaptureMessages messages_;
};

TEST_F(FolderFileTest, MissingFileGivesNoFoldersAndNoMessage) {
    const FolderFileContent c = ReadFolderFile(Path("STREE.DAT"));
    EXPECT_FALSE(c.opened);
    EXPECT_TRUE(c.names.empty());
    // An empty path is treated like a missing file.
    EXPECT_FALSE(ReadFolderFile("").opened);
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(FolderFileTest, UndecodableWordKeepsItsFolderAndTheFileAsErr) {
    // 0xFF is not a CP932 character. The word becomes "?" instead of vanishing, because rows refer
    // to folders by position: without it, c would move from folder 3 to folder 2.
    const std::string bytes = "a\t0\r\n\xFF\t0\r\nc\t0\r\n";
    testenv::WriteFileBytes(Path("STREE.DAT"), bytes);
    const FolderFileContent c = ReadFolderFile(Path("STREE.DAT"));
    EXPECT_TRUE(c.opened);
    EXPECT_EQ(c.names, (Names{"a", "?", "c"}));
    // The original bytes are kept here because the names in memory now hold "?" and can no longer
    // reproduce them.
    EXPECT_EQ(testenv::ReadFileBytes(Path("STREE.ERR")), bytes);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_NE(messages_.shown[0].text.find("STREE.ERR"), std::string::npos);
}

TEST_F(FolderFileTest, WriteIsSafeAndAFailureKeepsTheOldFiles) {
    const std::string path = Path("HTREE.DAT");
    ASSERT_TRUE(WriteFolderFile(path, {"証券A", "証券 B"}));
    EXPECT_EQ(testenv::ReadFileBytes(path), Sjis("証券A\t0\r\n証券\t0\r\n"));
    // The second write turns the first one's content into the backup.
    ASSERT_TRUE(WriteFolderFile(path, {"x"}));
    EXPECT_EQ(testenv::ReadFileBytes(Path("HTREE.BAK")), Sjis("証券A\t0\r\n証券\t0\r\n"));
    EXPECT_TRUE(messages_.shown.empty());

    // Fails the last step, where the work file would take the place of the data file. The backup
    // must then still hold the content from before "x", so a failed write does not use up a backup
    // generation.
    plat::SetSafeWriteFaultForTest(plat::SafeWriteFault::RenameTmp);
    EXPECT_FALSE(WriteFolderFile(path, {"y"}));
    EXPECT_EQ(testenv::ReadFileBytes(path), "x\t0\r\n");
    EXPECT_EQ(testenv::ReadFileBytes(Path("HTREE.BAK")), Sjis("証券A\t0\r\n証券\t0\r\n"));
    EXPECT_FALSE(plat::PathExists(Path("HTREE.TMP")));
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "ファイルの書き込みに失敗しました");
}

TEST_F(FolderFileTest, ASaveStoppedBetweenItsRenamesIsRestored) {
    // A first save that stopped before its rename: only the work file is there.
    testenv::WriteFileBytes(Path("PTREE.TMP"), "p1\t0\r\np2\t0\r\n");
    // Reading the .DAT name is enough to trigger the restore: the work file's content is returned
    // and also put in place on disk, with one message.
    const FolderFileContent c = ReadFolderFile(Path("PTREE.DAT"));
    EXPECT_EQ(c.names, (Names{"p1", "p2"}));
    EXPECT_EQ(testenv::ReadFileBytes(Path("PTREE.DAT")), "p1\t0\r\np2\t0\r\n");
    EXPECT_EQ(messages_.shown.size(), 1u);
}
