#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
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

TEST_F(TextFileTest, ReadFileBytesTakesTheWholeFileAsItIs) {
    struct Case {
        const char* name;
        std::string bytes;
    } const cases[] = {
        {"empty", ""},
        {"CP932 with CR, LF and NUL", std::string("\x83\x67\r\n\0x\n", 7)},
        {"larger than a first read", std::string(70000, 'a') + "end"},
    };
    std::string bytes = "left over";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(File("f.bin"), c.bytes);
        EXPECT_TRUE(plat::ReadFileBytes(File("f.bin"), bytes));
        EXPECT_EQ(bytes, c.bytes);
    }
    // A missing file and a folder read nothing and leave nothing.
    for (const std::string& path : {File("none.bin"), home_.Root()}) {
        bytes = "left over";
        EXPECT_FALSE(plat::ReadFileBytes(path, bytes)) << path;
        EXPECT_EQ(bytes, "");
    }
}

TEST_F(TextFileTest, ReadSmallFileReadsAFileThatFitsAndSaysWhenItMayNot) {
    constexpr size_t kRoom = 8;
    struct Case {
        const char* name;
        std::string bytes;
        ptrdiff_t count;  // room: the file may hold more
    } const cases[] = {
        {"empty", "", 0},
        {"CP932 with CR, LF and NUL", std::string("\x83\x67\r\n\0x\n", 7), 7},
        {"exactly the room", "12345678", 8},
        {"more than the room", "123456789", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(File("f.bin"), c.bytes);
        std::string buffer(kRoom + 1, '#');
        EXPECT_EQ(plat::ReadSmallFile(File("f.bin"), buffer.data(), kRoom), c.count);
        const size_t n = static_cast<size_t>(c.count);
        EXPECT_EQ(buffer.substr(0, n), c.bytes.substr(0, n));
        EXPECT_EQ(buffer.substr(n), std::string(kRoom + 1 - n, '#')) << "nothing past the count";
    }
    char buffer[kRoom];
    EXPECT_EQ(plat::ReadSmallFile(File("none.bin"), buffer, kRoom), -1);
    EXPECT_EQ(plat::ReadSmallFile(home_.Root(), buffer, kRoom), -1);
}

// A file whose reads give part of it at a time (a network file system may) is read to its end.
TEST_F(TextFileTest, ReadSmallFileReadsOnWhenAReadGivesPartOfTheFile) {
    const std::string path = File("parts.fifo");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    std::thread writer([&] {
        const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(write(fd, "2023,", 5), 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(write(fd, "4\n", 2), 2);
        close(fd);
    });
    char buffer[16] = {};
    EXPECT_EQ(plat::ReadSmallFile(path, buffer, sizeof buffer), 7);
    writer.join();
    EXPECT_EQ(std::string(buffer, 7), "2023,4\n");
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

// A line read in two pieces (one read ends inside it) reads as one read whole does: the split
// falls at every byte around 64 KiB, inside a CP932 pair, between CR and LF, and after a first
// piece that is only the CR.
TEST_F(TextFileTest, LinesAcrossReadBoundariesReadAsWholeLines) {
    const std::string line = "7203,\x83\x67\x83\x88\x83\x5E\r\n";  // "7203,トヨタ"
    for (size_t at = 64 * 1024 - line.size(); at <= 64 * 1024 + 1; ++at) {
        // Filler lines of 99 bytes and one shorter, so that the tested line starts at at.
        std::string bytes;
        while (bytes.size() + 100 <= at) bytes += std::string(98, 'f') + "\r\n";
        bytes += std::string(at - bytes.size() - 2, 'g') + "\r\n";
        const size_t fillers = std::count(bytes.begin(), bytes.end(), '\n');
        bytes += line + line + "last";
        WriteFileBytes(File("s.txt"), bytes);
        const auto c = plat::ReadTextFile(File("s.txt"), plat::FileEncoding::Cp932, 200);
        ASSERT_EQ(c.lines.size(), fillers + 3) << at;
        EXPECT_TRUE(c.malformed.empty()) << at;
        EXPECT_EQ(c.lines[fillers].text, "7203,トヨタ") << at;
        EXPECT_EQ(c.lines[fillers + 1].text, "7203,トヨタ") << at;
        EXPECT_EQ(c.lines[fillers + 2].text, "last") << at;
        EXPECT_EQ(c.lines[fillers + 2].number, fillers + 3) << at;
    }
}

TEST_F(TextFileTest, WriteEndsLinesInCrlfAndRotatesTheBackup) {
    // With hard links, and as on a file system without them (the backup is then a copy).
    for (bool links : {true, false}) {
        SCOPED_TRACE(links ? "hard links" : "copies");
        plat::SetHardLinksForTest(links);
        for (const char* name : {"SLIST.DAT", "SLIST.BAK"}) std::filesystem::remove(File(name));
        const std::string path = File("SLIST.DAT");
        std::string err;
        ASSERT_TRUE(plat::WriteTextFileSafely(path, {"7203\tトヨタ～", "😀"},
                                              plat::FileEncoding::Cp932, &err))
            << err;
        EXPECT_EQ(ReadFileBytes(path), "7203\t\x83\x67\x83\x88\x83\x5E\x81\x60\r\n?\r\n");
        EXPECT_FALSE(plat::PathExists(File("SLIST.BAK")));

        ASSERT_TRUE(plat::WriteTextFileSafely(path, {"second"}, plat::FileEncoding::Utf8, &err));
        EXPECT_EQ(ReadFileBytes(File("SLIST.BAK")),
                  "7203\t\x83\x67\x83\x88\x83\x5E\x81\x60\r\n?\r\n");
        ASSERT_TRUE(plat::WriteTextFileSafely(path, {"third"}, plat::FileEncoding::Utf8, &err));
        EXPECT_EQ(ReadFileBytes(path), "third\r\n");
        EXPECT_EQ(ReadFileBytes(File("SLIST.BAK")), "second\r\n");
        for (const char* left : {"SLIST.TMP", "SLIST.OLD"})
            EXPECT_FALSE(plat::PathExists(File(left)));

        // A backup without a current file is left alone; an empty content makes an empty file.
        std::filesystem::remove(path);
        ASSERT_TRUE(plat::WriteFileSafely(path, "", &err));
        EXPECT_EQ(ReadFileBytes(path), "");
        EXPECT_EQ(ReadFileBytes(File("SLIST.BAK")), "second\r\n");
    }
    plat::SetHardLinksForTest(true);
}

TEST_F(TextFileTest, EveryFailedStepLeavesTheOldFilesAsTheyWere) {
    using F = plat::SafeWriteFault;
    struct Case {
        F fault;
        const char* says;
    } cases[] = {
        {F::Open, "cannot create"},         {F::Write, "cannot write"},
        {F::Sync, "cannot sync"},           {F::Close, "cannot close"},
        {F::SetBackupAside, "cannot move"}, {F::Backup, "cannot make the backup"},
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
    // The file read may be another (a restored work file); the copy is named after the file.
    WriteFileBytes(File("MEMO.TMP"), "from the work file");
    EXPECT_TRUE(plat::KeepErrorCopy(File("MEMO.TXT"), File("MEMO.TMP")));
    EXPECT_EQ(ReadFileBytes(File("MEMO.ERR")), "from the work file");
    // A folder at the copy's name is left alone, and the copy reported as not made.
    std::filesystem::remove(File("MEMO.ERR"));
    std::filesystem::create_directories(File("MEMO.ERR/inside"));
    EXPECT_FALSE(plat::KeepErrorCopy(File("MEMO.TXT")));
    EXPECT_TRUE(plat::IsDirectory(File("MEMO.ERR/inside")));
}

TEST_F(TextFileTest, PlantedLinksAreNeverFollowed) {
    namespace fs = std::filesystem;
    // A link at a work file's name, to a file outside or to a name that does not exist yet:
    // neither the saves nor the error copy write through it.
    struct Case {
        const char* planted;
        bool dangling;
    } cases[] = {
        {"L.TMP", false}, {"L.TMP", true},  {"L.ERR", false}, {"L.ERR", true},
        {"L.BAK", false}, {"L.OLD", false}, {"L.DAT", false},
    };
    const std::string outside = home_.Path("home/outside.txt");
    const std::string nowhere = home_.Path("home/nowhere.txt");
    for (int k = 0; k < 2 * static_cast<int>(std::size(cases)); ++k) {
        const Case& c = cases[k / 2];
        // With hard links, and as on a file system without them.
        plat::SetHardLinksForTest(k % 2 == 0);
        SCOPED_TRACE(std::string(c.planted) + (c.dangling ? " dangling" : "") +
                     (k % 2 == 0 ? ", hard links" : ", copies"));
        for (const char* name : {"L.DAT", "L.TMP", "L.BAK", "L.OLD", "L.ERR"})
            fs::remove(File(name));
        WriteFileBytes(outside, "outside\r\n");
        if (std::string(c.planted) != "L.DAT") WriteFileBytes(File("L.DAT"), "current\r\n");
        fs::create_symlink(c.dangling ? nowhere : outside, File(c.planted));

        std::string err;
        ASSERT_TRUE(plat::WriteFileSafely(File("L.DAT"), "new\r\n", &err)) << err;
        ASSERT_TRUE(plat::KeepErrorCopy(File("L.DAT")));
        EXPECT_EQ(ReadFileBytes(outside), "outside\r\n");
        EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
        EXPECT_EQ(ReadFileBytes(File("L.DAT")), "new\r\n");
        EXPECT_FALSE(fs::is_symlink(File("L.DAT")));
        EXPECT_EQ(ReadFileBytes(File("L.ERR")), "new\r\n");
        EXPECT_FALSE(fs::is_symlink(File("L.ERR")));
        EXPECT_FALSE(fs::exists(fs::symlink_status(File("L.TMP"))));
        EXPECT_FALSE(fs::exists(fs::symlink_status(File("L.OLD"))));
        // The backup holds what was current: a link at the file's own name stays a link.
        if (std::string(c.planted) == "L.DAT") {
            EXPECT_TRUE(fs::is_symlink(File("L.BAK")));
        } else {
            EXPECT_EQ(ReadFileBytes(File("L.BAK")), "current\r\n");
        }
    }
    plat::SetHardLinksForTest(true);
    fs::remove(File("L.TMP"));
    // A folder at the work file's name is not removed; the save says so.
    fs::create_directories(File("L.TMP/inside"));
    std::string err;
    EXPECT_FALSE(plat::WriteFileSafely(File("L.DAT"), "newer\r\n", &err));
    EXPECT_NE(err.find("cannot create"), std::string::npos) << err;
    EXPECT_TRUE(plat::IsDirectory(File("L.TMP/inside")));
    EXPECT_EQ(ReadFileBytes(File("L.DAT")), "new\r\n");
}

TEST_F(TextFileTest, ALoadRestoresASaveThatStoppedBetweenItsRenames) {
    namespace fs = std::filesystem;
    const auto lineOk = [](std::string_view line) { return line != "refused"; };
    struct Case {
        const char* name;
        const char* dat;  // nullptr: no such file
        const char* tmp;
        const char* bak;
        const char* readFrom;  // "" when nothing is read
        std::vector<std::string> lines;
    } cases[] = {
        {"the file itself wins", "cur\r\n", "tmp\r\n", "bak\r\n", "M.DAT", {"1:cur"}},
        {"a whole work file", nullptr, "a\r\nb\r\n", "bak\r\n", "M.TMP", {"1:a", "2:b"}},
        {"an empty work file is an empty list", nullptr, "", "bak\r\n", "M.TMP", {}},
        {"a work file cut in a line", nullptr, "a\r\nb", "bak\r\n", "M.BAK", {"1:bak"}},
        {"a line that does not decode", nullptr, "a\r\n\x83\r\n", "bak\r\n", "M.BAK", {"1:bak"}},
        {"a line the caller refuses", nullptr, "a\r\nrefused\r\n", "bak\r\n", "M.BAK", {"1:bak"}},
        {"no backup: the work file as it reads",
         nullptr,
         "a\r\n\x83\r\nb",
         nullptr,
         "M.TMP",
         {"1:a", "3:b"}},
        {"a backup alone is a reset, not a crash", nullptr, nullptr, "bak\r\n", "", {}},
        {"nothing at all", nullptr, nullptr, nullptr, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"M.DAT", "M.TMP", "M.BAK"}) fs::remove(File(name));
        if (c.dat) WriteFileBytes(File("M.DAT"), c.dat);
        if (c.tmp) WriteFileBytes(File("M.TMP"), c.tmp);
        if (c.bak) WriteFileBytes(File("M.BAK"), c.bak);

        const auto saved =
            plat::ReadSavedTextFile(File("M.DAT"), plat::FileEncoding::Cp932, 100, lineOk);
        const std::string readFrom = c.readFrom;
        EXPECT_EQ(saved.content.opened, !readFrom.empty());
        EXPECT_EQ(Texts(saved.content), c.lines);
        EXPECT_EQ(saved.restored, !c.dat && !readFrom.empty());
        if (readFrom.empty()) {
            EXPECT_FALSE(plat::PathExists(File("M.DAT")));  // a reset stays a reset
            continue;
        }
        EXPECT_EQ(saved.readFrom, File(readFrom));
        // The file read is back in place; the work file and the backup stay as they were.
        EXPECT_EQ(ReadFileBytes(File("M.DAT")), ReadFileBytes(File(readFrom)));
        if (c.tmp) {
            EXPECT_EQ(ReadFileBytes(File("M.TMP")), c.tmp);
        }
        if (c.bak) {
            EXPECT_EQ(ReadFileBytes(File("M.BAK")), c.bak);
        }
    }

    // A link at the work file's name is no save's work file: it is not read.
    for (const char* name : {"M.DAT", "M.TMP", "M.BAK"}) fs::remove(File(name));
    WriteFileBytes(home_.Path("home/outside.txt"), "outside\r\n");
    fs::create_symlink(home_.Path("home/outside.txt"), File("M.TMP"));
    EXPECT_FALSE(
        plat::ReadSavedTextFile(File("M.DAT"), plat::FileEncoding::Cp932, 100).content.opened);
    EXPECT_FALSE(plat::PathExists(File("M.DAT")));
}
