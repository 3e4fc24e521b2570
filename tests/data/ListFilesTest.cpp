// The three list files as files: byte-exact round trips, saves that fail at any step, and
// lines that cannot be read.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ListDocsFixture.h"

namespace {

// One list file with its backup, its copy for unreadable input and four rows of content. The
// position in kFiles is the number that Load and Save take: 0 for select_, 1 for folio_, 2 for
// hist_.
struct ListFile {
    const char* name;
    const char* bak;
    const char* err;
    std::string content;  // UTF-8, LF
};

// Files as this program writes them: every value in the form it is written, the rows of the
// history in date order, the open positions valued at the current price (the universe of the
// fixture has none, so 0).
const ListFile kFiles[] = {
    {"SLIST.DAT", "SLIST.BAK", "SLIST.ERR",
     "7203\t1\t900\t1500\t-1\t-1\t-1\t2024\t1\t5\t1000\t決算待ち\n"
     "6758\t0\t0\t0\t-1\t-1\t-1\t2023\t12\t1\t2500\tなし\n"
     "9984\t2\t5000\t0\t-1\t-1\t-1\t2024\t3\t15\t7000\t①髙～\n"
     "ABCD\t2\t0\t0\t-1\t-1\t-1\t2024\t2\t2\t10\tなし\n"},
    {"PLIST.DAT", "PLIST.BAK", "PLIST.ERR",
     "7203\t0\t1\t12345\t0\t100\t10\t9\t10000\t1050\t0\t旧手数料\t0\t0\t10000\t0\t0\t未定\t0\t0\t"
     "2024\t3\t1\t0\t0\t0\t13000\t11000\tなし\n"
     "6758\t2\t4\t20000\t21000\t200\t10\t8\t10000\t1050\t0\tネット 証券\t1\t500\t10000\t20315\t0\t"
     "ネット 証券\t0\t0\t2024\t1\t10\t2024\t2\t20\t0\t0\t利確 済み\n"
     "9984\t0\t3\t0\t80000\t100\t10\t0\t10000\t1050\t0\t未定\t0\t0\t10000\t1050\t0\t旧手数料\t0\t0"
     "\t"
     "0\t0\t0\t2024\t3\t14\t0\t0\t空売り\n"
     "1111\t1\t4\t5000\t5500\t1000\t10\t9\t10000\t1050\t0\t旧手数料\t0\t0\t10000\t0\t0\t旧手数料\t"
     "0\t0\t2023\t5\t1\t2023\t6\t1\t0\t0\t上場廃止\n"},
    {"HLIST.DAT", "HLIST.BAK", "HLIST.ERR",
     "0\t1\t2024\t2\t1\t3\t500000\t0\tなし\n"
     "0\t1\t2024\t3\t1\t3\t1000000\t0\t入金\n"
     "7203\t1\t2024\t3\t5\t2\t-300000\t300\tトヨタ 300株\n"
     "9984\t2\t2024\t3\t20\t7\t1500\t0\tなし\n"},
};

class ListFilesTest : public ListDocsTest {
protected:
    // Gives the number of rows read, which the tests compare with 4, 2 or 0.
    int Load(int which, bool clear) {
        switch (which) {
            case 0:
                return select_.Load(clear);
            case 1:
                return folio_.Load(clear);
            // Takes 2 and anything else, so a fourth entry in kFiles would go to hist_ unless a
            // case is added.
            default:
                return hist_.Load(clear);
        }
    }
    bool Save(int which, bool force) {
        switch (which) {
            case 0:
                return select_.Save(force);
            case 1:
                return folio_.Save(force);
            default:
                return hist_.Save(force);
        }
    }
};

}  // namespace

// Loading and saving an unchanged list must reproduce the file exactly, and the file replaced by
// the save becomes the backup, so both hold the same bytes.
TEST_F(ListFilesTest, EachFileRoundTripsByteForByte) {
    for (int i = 0; i < 3; ++i) {
        const ListFile& f = kFiles[i];
        WriteCp932(f.name, f.content);
        // Read from disk, since f.content is UTF-8 and the file CP932.
        const std::string bytes = testenv::ReadFileBytes(Path(f.name));
        ASSERT_EQ(Load(i, false), 4) << f.name;
        ASSERT_TRUE(Save(i, true)) << f.name;
        EXPECT_EQ(testenv::ReadFileBytes(Path(f.name)), bytes) << f.name;
        EXPECT_EQ(testenv::ReadFileBytes(Path(f.bak)), bytes) << f.name;
    }
    EXPECT_TRUE(messages_.shown.empty());
}

// Makes the save fail at one step after another; after each failure the list file and the older
// backup must both be as they were, with one message shown.
TEST_F(ListFilesTest, AFailedSaveLosesNothingAndSaysSo) {
    using plat::SafeWriteFault;
    const SafeWriteFault faults[] = {SafeWriteFault::Open,           SafeWriteFault::Write,
                                     SafeWriteFault::Sync,           SafeWriteFault::Close,
                                     SafeWriteFault::SetBackupAside, SafeWriteFault::Backup,
                                     SafeWriteFault::RenameTmp};
    for (int i = 0; i < 3; ++i) {
        const ListFile& f = kFiles[i];
        WriteCp932(f.name, f.content);
        // Differs from the list file, so a backup touched by a failed save shows up.
        testenv::WriteFileBytes(Path(f.bak), "older backup\r\n");
        const std::string current = testenv::ReadFileBytes(Path(f.name));
        ASSERT_EQ(Load(i, true), 4);
        for (SafeWriteFault fault : faults) {
            messages_.shown.clear();
            plat::SetSafeWriteFaultForTest(fault);
            EXPECT_FALSE(Save(i, true)) << f.name << " " << static_cast<int>(fault);
            // The fault is set outside the fixture. It is reset before the next ASSERT, which
            // could leave the test and let the fault strike later saves.
            plat::SetSafeWriteFaultForTest(SafeWriteFault::None);
            ASSERT_EQ(messages_.shown.size(), 1u);
            EXPECT_EQ(messages_.shown[0].text, "ファイルの書き込みに失敗しました");
            EXPECT_EQ(testenv::ReadFileBytes(Path(f.name)), current) << f.name;
            EXPECT_EQ(testenv::ReadFileBytes(Path(f.bak)), "older backup\r\n") << f.name;
        }
        // The next save succeeds and keeps the old file as the backup.
        ASSERT_TRUE(Save(i, false));
        // That save was not forced, yet the backup has to change from the older bytes to the
        // current ones, so the failed saves must have left the list still due for writing.
        EXPECT_EQ(testenv::ReadFileBytes(Path(f.name)), current);
        EXPECT_EQ(testenv::ReadFileBytes(Path(f.bak)), current);
    }
}

// Each file gets four lines, of which the first and last are readable: Load must give 2, and one
// message must name the list file, the 2 skipped lines and the .ERR file.
TEST_F(ListFilesTest, UnreadableLinesAreSkippedReportedAndKept) {
    const std::string longMemo(5000, 'x');
    struct Case {
        int which;
        std::string good1, bad, good2;
    } cases[] = {
        {0, "7203\t1\t0\t0\t-1\t-1\t-1\t2024\t1\t5\t1000\tなし",
         "720\t1\t0\t0\t-1\t-1\t-1\t2024\t1\t5\t1000\tなし",  // a code of three characters
         "9984\t2\t0\t0\t-1\t-1\t-1\t2024\t1\t5\t1000\tなし"},
        {1,
         "7203\t0\t4\t1000\t2000\t100\t10\t9\t10000\t1050\t0\t旧手数料\t0\t0\t10000\t0\t0\t旧手数料"
         "\t"
         "0\t0\t2024\t3\t1\t2024\t3\t2\t0\t0\tなし",
         "6758\t0\t4\t1000\t2000",  // too few fields
         "9984\t0\t4\t1000\t2000\t100\t10\t9\t10000\t1050\t0\t旧手数料\t0\t0\t10000\t0\t0\t旧手数料"
         "\t"
         "0\t0\t2024\t3\t1\t2024\t3\t2\t0\t0\tなし"},
        {2, "0\t1\t2024\t2\t1\t3\t500000\t0\tなし",
         "0\t1\t2024\t2\t2\t3\t500000\t0\t" + longMemo,  // far too long for a record
         "0\t1\t2024\t2\t3\t3\t700000\t0\tなし"},
    };
    for (const auto& c : cases) {
        const ListFile& f = kFiles[c.which];
        messages_.shown.clear();
        // A line of bytes that are not CP932 at all goes the same way.
        const std::string bytes = plat::Utf8ToCp932(c.good1 + "\r\n" + c.bad + "\r\n") +
                                  "\x81\x20\x85\r\n" + plat::Utf8ToCp932(c.good2 + "\r\n");
        // Written raw, as the third line is not valid text: 0x81 and 0x85 start two-byte
        // characters in CP932, and neither 0x20 nor 0x0D may be the second byte.
        testenv::WriteFileBytes(Path(f.name), bytes);
        ASSERT_EQ(Load(c.which, true), 2) << f.name;
        ASSERT_EQ(messages_.shown.size(), 1u) << f.name;
        EXPECT_NE(messages_.shown[0].text.find(std::string(f.name) + " の読み込めない行 (2 行)"),
                  std::string::npos)
            << messages_.shown[0].text;
        EXPECT_NE(messages_.shown[0].text.find(f.err), std::string::npos);
        // The .ERR file is a copy of the whole input, readable lines included.
        EXPECT_EQ(testenv::ReadFileBytes(Path(f.err)), bytes);
        ASSERT_TRUE(Save(c.which, true));
        // The list file now has just the two rows that were loaded; the skipped lines live on in
        // the .ERR copy.
        EXPECT_EQ(ReadUtf8(f.name), c.good1 + "\r\n" + c.good2 + "\r\n") << f.name;
    }
}

TEST_F(ListFilesTest, MissingFilesGiveEmptyListsQuietly) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Load(i, false), 0);
    EXPECT_TRUE(messages_.shown.empty());
    // A missing file counts as a successful load of nothing, not as a failure.
    EXPECT_TRUE(folio_.IsLoaded());
}
