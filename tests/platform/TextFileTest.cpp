#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Folders.h"
#include "platform/TextFile.h"
#include "support/TestEnv.h"

using testenv::ReadFileBytes;
using testenv::WriteFileBytes;

namespace {

class TextFileTest : public testenv::TempHomeTest {
protected:
    std::string File(const std::string& name) { return home_.Path(name); }

    static std::vector<std::string> Texts(const plat::TextFileContent& c) {
        std::vector<std::string> out;
        for (const auto& l : c.lines) out.push_back(std::to_string(l.number) + ":" + l.text);
        return out;
    }
};

}  // namespace

TEST(WithExtension, ReplacesTheExtensionOfTheFileName) {
    EXPECT_EQ(plat::WithExtension("/d/SLIST.DAT", "BAK"), "/d/SLIST.BAK");
    EXPECT_EQ(plat::WithExtension("/d/MEMO.TXT", "TMP"), "/d/MEMO.TMP");
    EXPECT_EQ(plat::WithExtension("/d/a.b/NOEXT", "BAK"), "/d/a.b/NOEXT.BAK");
    EXPECT_EQ(plat::WithExtension("/d/.hidden", "BAK"), "/d/.hidden.BAK");
    EXPECT_EQ(plat::WithExtension("e7203.csv", "ERR"), "e7203.ERR");
}

TEST_F(TextFileTest, ReadsLinesWithEitherLineEnd) {
    // CRLF and LF mixed, an empty line, a final line without line end, CP932 text.
    WriteFileBytes(File("a.txt"), "7203\t\x83\x67\x83\x88\x83\x5E\r\n\r\nsecond\nlast");
    const auto c = plat::ReadTextFile(File("a.txt"), plat::FileEncoding::Cp932);
    EXPECT_TRUE(c.opened);
    EXPECT_EQ(Texts(c), (std::vector<std::string>{"1:7203\tトヨタ", "2:", "3:second", "4:last"}));
    EXPECT_TRUE(c.malformed.empty());

    WriteFileBytes(File("b.txt"), "one\r\n");
    EXPECT_EQ(Texts(plat::ReadTextFile(File("b.txt"), plat::FileEncoding::Cp932)),
              (std::vector<std::string>{"1:one"}));

    WriteFileBytes(File("empty.txt"), "");
    const auto e = plat::ReadTextFile(File("empty.txt"), plat::FileEncoding::Cp932);
    EXPECT_TRUE(e.opened);
    EXPECT_TRUE(e.lines.empty());
}

TEST_F(TextFileTest, MissingFileOrFolderIsNotOpened) {
    EXPECT_FALSE(plat::ReadTextFile(File("none.txt"), plat::FileEncoding::Cp932).opened);
    EXPECT_FALSE(plat::ReadTextFile(home_.Root(), plat::FileEncoding::Cp932).opened);
}

TEST_F(TextFileTest, MalformedLinesAreReportedAndTheOthersKept) {
    // Line 2 is not CP932 (a lead byte without trail), line 4 is one byte too long.
    WriteFileBytes(File("m.txt"), "good\r\nbad\x83\r\n12345\r\n123456\r\n\x8A\x94\n");
    const auto c = plat::ReadTextFile(File("m.txt"), plat::FileEncoding::Cp932, 5);
    EXPECT_TRUE(c.opened);
    EXPECT_EQ(Texts(c), (std::vector<std::string>{"1:good", "3:12345", "5:株"}));
    EXPECT_EQ(c.malformed, (std::vector<size_t>{2, 4}));

    // UTF-8 files: invalid bytes are malformed, a byte-order mark is dropped.
    WriteFileBytes(File("u.txt"), "\xEF\xBB\xBF名前\n\xC3(\nok");
    const auto u = plat::ReadTextFile(File("u.txt"), plat::FileEncoding::Utf8);
    EXPECT_EQ(Texts(u), (std::vector<std::string>{"1:名前", "3:ok"}));
    EXPECT_EQ(u.malformed, (std::vector<size_t>{2}));
}

TEST_F(TextFileTest, LineBoundHoldsAcrossReadBuffersAndAtTheEnd) {
    // Lines far longer than the reader's buffer, and a bound that falls right at a CR.
    const std::string huge(200 * 1024, 'x');
    const std::string exact(100 * 1024, 'y');
    WriteFileBytes(File("h.txt"), "a\r\n" + huge + "\r\n" + exact + "\r\nb\r\n" + huge);
    const auto c = plat::ReadTextFile(File("h.txt"), plat::FileEncoding::Cp932, exact.size());
    ASSERT_EQ(c.lines.size(), 3u);
    EXPECT_EQ(c.lines[0].text, "a");
    EXPECT_EQ(c.lines[1].text, exact);
    EXPECT_EQ(c.lines[1].number, 3u);
    EXPECT_EQ(c.lines[2].text, "b");
    EXPECT_EQ(c.malformed, (std::vector<size_t>{2, 5}));

    WriteFileBytes(File("t.txt"), "abc\r");
    EXPECT_EQ(Texts(plat::ReadTextFile(File("t.txt"), plat::FileEncoding::Cp932, 3)),
              (std::vector<std::string>{"1:abc"}));
}

TEST_F(TextFileTest, WriteEndsLinesInCrlfAndRotatesTheBackup) {
    const std::string path = File("SLIST.DAT");
    std::string err;
    ASSERT_TRUE(
        plat::WriteTextFileSafely(path, {"7203\tトヨタ～", "😀"}, plat::FileEncoding::Cp932, &err))
        << err;
    EXPECT_EQ(ReadFileBytes(path), "7203\t\x83\x67\x83\x88\x83\x5E\x81\x60\r\n?\r\n");
    EXPECT_FALSE(plat::PathExists(File("SLIST.BAK")));

    ASSERT_TRUE(plat::WriteTextFileSafely(path, {"second"}, plat::FileEncoding::Utf8, &err));
    EXPECT_EQ(ReadFileBytes(File("SLIST.BAK")), "7203\t\x83\x67\x83\x88\x83\x5E\x81\x60\r\n?\r\n");
    ASSERT_TRUE(plat::WriteTextFileSafely(path, {"third"}, plat::FileEncoding::Utf8, &err));
    EXPECT_EQ(ReadFileBytes(path), "third\r\n");
    EXPECT_EQ(ReadFileBytes(File("SLIST.BAK")), "second\r\n");
    for (const char* left : {"SLIST.TMP", "SLIST.OLD"}) EXPECT_FALSE(plat::PathExists(File(left)));

    // A backup without a current file is left alone; an empty content makes an empty file.
    std::filesystem::remove(path);
    ASSERT_TRUE(plat::WriteFileSafely(path, "", &err));
    EXPECT_EQ(ReadFileBytes(path), "");
    EXPECT_EQ(ReadFileBytes(File("SLIST.BAK")), "second\r\n");
}

TEST_F(TextFileTest, EveryFailedStepLeavesTheOldFilesAsTheyWere) {
    using F = plat::SafeWriteFault;
    struct Case {
        F fault;
        const char* says;
    } cases[] = {
        {F::Open, "cannot create"},      {F::Write, "cannot write"},
        {F::Flush, "cannot flush"},      {F::Sync, "cannot sync"},
        {F::Close, "cannot close"},      {F::RenameToBak, "cannot rename"},
        {F::RenameTmp, "cannot rename"},
    };
    const std::string path = File("PLIST.DAT");
    for (const auto& c : cases) {
        WriteFileBytes(path, "old\r\n");
        WriteFileBytes(File("PLIST.BAK"), "older\r\n");
        plat::SetSafeWriteFaultForTest(c.fault);
        std::string err;
        const bool ok = plat::WriteTextFileSafely(path, {"new"}, plat::FileEncoding::Cp932, &err);
        plat::SetSafeWriteFaultForTest(F::None);
        SCOPED_TRACE(static_cast<int>(c.fault));
        EXPECT_FALSE(ok);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_NE(err.find("PLIST"), std::string::npos) << err;
        EXPECT_EQ(ReadFileBytes(path), "old\r\n");
        EXPECT_EQ(ReadFileBytes(File("PLIST.BAK")), "older\r\n");
        EXPECT_FALSE(plat::PathExists(File("PLIST.TMP")));
        EXPECT_FALSE(plat::PathExists(File("PLIST.OLD")));
    }
    // Without a current file, a failed rename into place leaves nothing behind either.
    std::filesystem::remove(path);
    plat::SetSafeWriteFaultForTest(F::RenameTmp);
    EXPECT_FALSE(plat::WriteFileSafely(path, "new"));
    plat::SetSafeWriteFaultForTest(F::None);
    EXPECT_FALSE(plat::PathExists(path));
    EXPECT_FALSE(plat::PathExists(File("PLIST.TMP")));
    EXPECT_EQ(ReadFileBytes(File("PLIST.BAK")), "older\r\n");
}

TEST_F(TextFileTest, RealFailuresAreReported) {
    std::string err;
    // The folder does not exist.
    EXPECT_FALSE(plat::WriteFileSafely(File("nofolder/X.DAT"), "x", &err));
    EXPECT_NE(err.find("X.TMP"), std::string::npos) << err;
    // The backup name is taken by a folder: the current file cannot become the backup.
    WriteFileBytes(File("H.DAT"), "old");
    std::filesystem::create_directories(File("H.BAK/inside"));
    EXPECT_FALSE(plat::WriteFileSafely(File("H.DAT"), "new", &err));
    EXPECT_EQ(ReadFileBytes(File("H.DAT")), "old");
    EXPECT_TRUE(plat::IsDirectory(File("H.BAK/inside")));
    EXPECT_FALSE(plat::PathExists(File("H.TMP")));
    // A folder in the file's place is not moved away.
    std::filesystem::create_directories(File("D.DAT/inside"));
    EXPECT_FALSE(plat::WriteFileSafely(File("D.DAT"), "new", &err));
    EXPECT_TRUE(plat::IsDirectory(File("D.DAT/inside")));
    EXPECT_FALSE(plat::PathExists(File("D.BAK")));
    // A file whose work file would be itself is refused rather than truncated.
    WriteFileBytes(File("W.TMP"), "keep");
    EXPECT_FALSE(plat::WriteFileSafely(File("W.TMP"), "new", &err));
    EXPECT_EQ(ReadFileBytes(File("W.TMP")), "keep");
}

TEST_F(TextFileTest, ErrorCopyKeepsTheFileAsRead) {
    WriteFileBytes(File("MEMO.TXT"), "a\r\nbad\x83\r\n");
    WriteFileBytes(File("MEMO.ERR"), "earlier");
    EXPECT_TRUE(plat::KeepErrorCopy(File("MEMO.TXT")));
    EXPECT_EQ(ReadFileBytes(File("MEMO.ERR")), "a\r\nbad\x83\r\n");
    EXPECT_FALSE(plat::KeepErrorCopy(File("NONE.TXT")));
}
