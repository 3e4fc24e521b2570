// The three list files as files: byte-exact round trips, saves that fail at any step, and
// lines that cannot be read.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ListDocsFixture.h"

namespace {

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
    int Load(int which, bool clear) {
        switch (which) {
            case 0:
                return select_.Load(clear);
            case 1:
                return folio_.Load(clear);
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

TEST_F(ListFilesTest, EachFileRoundTripsByteForByte) {
    for (int i = 0; i < 3; ++i) {
        const ListFile& f = kFiles[i];
        WriteCp932(f.name, f.content);
        const std::string bytes = testenv::ReadFileBytes(Path(f.name));
        ASSERT_EQ(Load(i, false), 4) << f.name;
        ASSERT_TRUE(Save(i, true)) << f.name;
        EXPECT_EQ(testenv::ReadFileBytes(Path(f.name)), bytes) << f.name;
        EXPECT_EQ(testenv::ReadFileBytes(Path(f.bak)), bytes) << f.name;
    }
    EXPECT_TRUE(messages_.shown.empty());
}

// A save formats only the rows whose record changed and reuses the kept lines of the others:
// after every kind of edit (each field of a row, texts in CP932, data the line takes from
// outside the row, rows added, removed and moved) the file must be what a save that formats
// every row writes.
TEST_F(ListFilesTest, ASaveThatReusesLinesWritesWhatAFullFormattingWrites) {
    using Edit = std::function<void()>;
    struct Case {
        int which;
        const char* name;
        Edit edit;
    };
    const auto folioRow = [this](size_t i) -> CQuote& { return *folio_.Rows()[i]; };
    const auto histRow = [this](size_t i) -> CQuote& { return *hist_.Rows()[i]; };
    const auto watched = [this](size_t i) -> CStock& { return *select_.Rows()[i]->stock; };
    // Applied one after another, each on top of the ones before.
    const Case cases[] = {
        {1, "shares", [&]() { folioRow(0).shares = 300; }},
        {1, "folder", [&]() { folioRow(1).folder = 1; }},
        {1, "kind", [&]() { folioRow(0).kind = 2; }},
        {1, "buy price", [&]() { folioRow(0).buyPrice = 12346; }},
        {1, "sell price", [&]() { folioRow(1).sellPrice = 21010; }},
        {1, "tax type", [&]() { folioRow(3).taxType = 0; }},
        {1, "buy consumption tax", [&]() { folioRow(0).buyTax.SyohiZei = 8000; }},
        {1, "buy deemed tax", [&]() { folioRow(0).buyTax.JotoZei = 1000; }},
        {1, "buy transaction tax", [&]() { folioRow(0).buyTax.TorihikiZei = 1; }},
        {1, "buy fixed fee",
         [&]() {
             folioRow(0).buyTax.fixedFeeFlag = 1;
             folioRow(0).buyTax.fixedFee = 250;
         }},
        {1, "sell consumption tax", [&]() { folioRow(1).sellTax.SyohiZei = 8000; }},
        {1, "sell gains rate", [&]() { folioRow(1).sellTax.JotoZei2 = 20420; }},
        {1, "sell transaction tax", [&]() { folioRow(1).sellTax.TorihikiZei = 3; }},
        {1, "sell fixed fee", [&]() { folioRow(1).sellTax.fixedFee = 99; }},
        {1, "buy date", [&]() { folioRow(0).buyDay = 2; }},
        {1, "sell date", [&]() { folioRow(3).sellYear = 2025; }},
        {1, "take profit", [&]() { folioRow(0).takeProfit = 14000; }},
        {1, "stop loss", [&]() { folioRow(3).stopLoss = 4000; }},
        {1, "memo in CP932", [&]() { folioRow(2).SetMemo("髙島屋①～\t返済"); }},
        {1, "memo removed", [&]() { folioRow(1).SetMemo(""); }},
        // The plan's name is not the row's: a line must follow it all the same.
        {1, "plan name", [&]() { folioRow(1).sellTax.KeepMissingPlanName("消えた 手数料"); }},
        {1, "plan followed",
         [&]() {
             folioRow(2).buyTax.ownPlan = 1;  // the margin sell's own plan, no longer 未定
         }},
        {1, "two rows at once",
         [&]() {
             folioRow(0).shares = 400;
             folioRow(3).shares = 2000;
         }},
        {1, "position added",
         [&]() {
             CQuote trade = folioRow(1);
             trade.code = "1301";
             trade.SetMemo("追加①");
             ASSERT_NE(folio_.AddPosition(trade), nullptr);
         }},
        {1, "first row removed", [&]() { ASSERT_TRUE(folio_.RemoveRows({&folioRow(0)})); }},
        {1, "folder moved", [&]() { folio_.MoveFolder(0, 2); }},
        {1, "folder deleted", [&]() { folio_.DeleteFolder(1); }},

        {2, "amount", [&]() { histRow(1).amount = 1200000; }},
        {2, "date", [&]() { histRow(2).buyMonth = 4; }},
        {2, "kind", [&]() { histRow(3).kind = 6; }},
        {2, "shares", [&]() { histRow(2).shares = 200; }},
        {2, "account", [&]() { histRow(0).folder = 2; }},
        {2, "memo in CP932", [&]() { histRow(0).SetMemo("配当金 ①髙～"); }},
        {2, "entry added",
         [&]() {
             ASSERT_NE(hist_.AddEntry(1, "6758", 2024, 3, 10, 2, -50000, 10, "買付 ソニー"),
                       nullptr);
         }},
        {2, "entry removed", [&]() { ASSERT_TRUE(hist_.RemoveRows({&histRow(1)})); }},

        {0, "lower target", [&]() { watched(0).alarm.SetLowerTarget(950); }},
        {0, "base date", [&]() { watched(1).alarm.SetBaseDate(2024, 3, 1); }},
        {0, "stock memo", [&]() { watched(2).memo = "決算 ①髙～"; }},
        {0, "folder", [&]() { select_.Rows()[3]->folder = 1; }},
    };
    for (int i = 0; i < 3; ++i) {
        WriteCp932(kFiles[i].name, kFiles[i].content);
        ASSERT_EQ(Load(i, false), 4);
        ASSERT_TRUE(Save(i, true));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kFiles[c.which].name) + ": " + c.name);
        const std::string path = Path(kFiles[c.which].name);
        const std::string before = testenv::ReadFileBytes(path);
        c.edit();
        ASSERT_TRUE(Save(c.which, true));
        const std::string reused = testenv::ReadFileBytes(path);
        EXPECT_NE(reused, before) << "the edit does not show in the file";
        switch (c.which) {
            case 0:
                select_.ForgetSavedLines();
                break;
            case 1:
                folio_.ForgetSavedLines();
                break;
            default:
                hist_.ForgetSavedLines();
        }
        ASSERT_TRUE(Save(c.which, true));
        EXPECT_EQ(reused, testenv::ReadFileBytes(path));
    }
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(ListFilesTest, AFailedSaveLosesNothingAndSaysSo) {
    using plat::SafeWriteFault;
    const SafeWriteFault faults[] = {SafeWriteFault::Open,           SafeWriteFault::Write,
                                     SafeWriteFault::Sync,           SafeWriteFault::Close,
                                     SafeWriteFault::SetBackupAside, SafeWriteFault::Backup,
                                     SafeWriteFault::RenameTmp};
    for (int i = 0; i < 3; ++i) {
        const ListFile& f = kFiles[i];
        WriteCp932(f.name, f.content);
        testenv::WriteFileBytes(Path(f.bak), "older backup\r\n");
        const std::string current = testenv::ReadFileBytes(Path(f.name));
        ASSERT_EQ(Load(i, true), 4);
        for (SafeWriteFault fault : faults) {
            messages_.shown.clear();
            plat::SetSafeWriteFaultForTest(fault);
            EXPECT_FALSE(Save(i, true)) << f.name << " " << static_cast<int>(fault);
            plat::SetSafeWriteFaultForTest(SafeWriteFault::None);
            ASSERT_EQ(messages_.shown.size(), 1u);
            EXPECT_EQ(messages_.shown[0].text, "ファイルの書き込みに失敗しました");
            EXPECT_EQ(testenv::ReadFileBytes(Path(f.name)), current) << f.name;
            EXPECT_EQ(testenv::ReadFileBytes(Path(f.bak)), "older backup\r\n") << f.name;
        }
        // The next save succeeds and keeps the old file as the backup.
        ASSERT_TRUE(Save(i, false));
        EXPECT_EQ(testenv::ReadFileBytes(Path(f.name)), current);
        EXPECT_EQ(testenv::ReadFileBytes(Path(f.bak)), current);
    }
}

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
        testenv::WriteFileBytes(Path(f.name), bytes);
        ASSERT_EQ(Load(c.which, true), 2) << f.name;
        ASSERT_EQ(messages_.shown.size(), 1u) << f.name;
        EXPECT_NE(messages_.shown[0].text.find(std::string(f.name) + " の読み込めない行 (2 行)"),
                  std::string::npos)
            << messages_.shown[0].text;
        EXPECT_NE(messages_.shown[0].text.find(f.err), std::string::npos);
        EXPECT_EQ(testenv::ReadFileBytes(Path(f.err)), bytes);
        ASSERT_TRUE(Save(c.which, true));
        EXPECT_EQ(ReadUtf8(f.name), c.good1 + "\r\n" + c.good2 + "\r\n") << f.name;
    }
}

TEST_F(ListFilesTest, MissingFilesGiveEmptyListsQuietly) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Load(i, false), 0);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_TRUE(folio_.IsLoaded());
}

namespace {

// The step at which the save of a child process is killed.
plat::SafeWriteFault g_killAt = plat::SafeWriteFault::None;

void KillAtStep(plat::SafeWriteFault step) {
    if (step == g_killAt) std::raise(SIGKILL);
}

std::string Crlf(const std::string& lf) {
    std::string out;
    for (char c : lf) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The first n lines of a file's content.
std::string FirstLines(const std::string& content, int n) {
    size_t end = 0;
    for (int i = 0; i < n; ++i) end = content.find('\n', end) + 1;
    return content.substr(0, end);
}

}  // namespace

TEST_F(ListFilesTest, ASaveKilledAtAnyStepLosesNoRow) {
    using F = plat::SafeWriteFault;
    // Every step of the save, and whether the new file is in place when it is reached.
    const struct {
        F step;
        bool newInPlace;
    } steps[] = {
        {F::Open, false},      {F::Write, false},          {F::Sync, false},
        {F::Close, false},     {F::SetBackupAside, false}, {F::Backup, false},
        {F::RenameTmp, false}, {F::SyncFolder, true},
    };
    for (int i = 0; i < 3; ++i) {
        const ListFile& f = kFiles[i];
        for (const auto& s : steps) {
            SCOPED_TRACE(std::string(f.name) + " killed at step " +
                         std::to_string(static_cast<int>(s.step)));
            // The lists in memory hold four rows; the file on disk, from an earlier save, two.
            WriteCp932(f.name, f.content);
            ASSERT_EQ(Load(i, true), 4);
            WriteCp932(f.name, FirstLines(f.content, 2));
            WriteCp932(f.bak, FirstLines(f.content, 1));

            g_killAt = s.step;
            EXPECT_EXIT(
                {
                    plat::SetSafeWriteStepHookForTest(&KillAtStep);
                    Save(i, true);
                    std::_Exit(0);
                },
                ::testing::KilledBySignal(SIGKILL), "");

            // The restart finds the file, old or new, whole; never an empty list.
            const std::string expected = Crlf(s.newInPlace ? f.content : FirstLines(f.content, 2));
            EXPECT_EQ(Load(i, true), s.newInPlace ? 4 : 2);
            EXPECT_TRUE(messages_.shown.empty());
            EXPECT_EQ(ReadUtf8(f.name), expected);
            // The next save puts everything in order.
            ASSERT_TRUE(Save(i, true));
            EXPECT_EQ(ReadUtf8(f.name), expected);
            for (const char* ext : {"TMP", "OLD"})
                EXPECT_FALSE(plat::PathExists(plat::WithExtension(Path(f.name), ext)));
        }
    }
}

TEST_F(ListFilesTest, ASaveStoppedBetweenItsRenamesIsRestoredAndSaidOnce) {
    // What an earlier version left when it stopped between its two renames: the list as it
    // was in NAME.BAK, the new list in NAME.TMP, no NAME.DAT.
    const struct {
        const char* name;
        bool tmpReadable;  // else it holds a line the loader refuses
        const char* from;  // the file restored from
        int rows;
    } cases[] = {
        {"a whole work file", true, "TMP", 4},
        {"a work file with a line that does not read", false, "BAK", 1},
    };
    for (int i = 0; i < 3; ++i) {
        const ListFile& f = kFiles[i];
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(f.name) + ": " + c.name);
            for (const char* ext : {"DAT", "TMP", "BAK", "ERR"})
                std::filesystem::remove(plat::WithExtension(Path(f.name), ext));
            const std::string tmp = plat::WithExtension(f.name, "TMP");
            WriteCp932(tmp, c.tmpReadable ? f.content : f.content + "x\tnot a row\n");
            WriteCp932(f.bak, FirstLines(f.content, 1));
            const std::string tmpBytes = testenv::ReadFileBytes(Path(tmp));
            messages_.shown.clear();

            ASSERT_EQ(Load(i, true), c.rows);
            ASSERT_EQ(messages_.shown.size(), 1u);
            EXPECT_EQ(messages_.shown[0].text, std::string("前回の保存が完了していなかったため、") +
                                                   plat::WithExtension(f.name, c.from) +
                                                   " から復元しました");
            // Both stay until the next save; the restored file is back in place, so the next
            // start says nothing more.
            EXPECT_EQ(testenv::ReadFileBytes(Path(tmp)), tmpBytes);
            EXPECT_EQ(ReadUtf8(f.bak), Crlf(FirstLines(f.content, 1)));
            messages_.shown.clear();
            ASSERT_EQ(Load(i, true), c.rows);
            EXPECT_TRUE(messages_.shown.empty());

            ASSERT_TRUE(Save(i, true));
            EXPECT_FALSE(plat::PathExists(Path(tmp)));
            EXPECT_EQ(ReadUtf8(f.name), Crlf(FirstLines(f.content, c.rows)));
            EXPECT_EQ(ReadUtf8(f.bak), Crlf(FirstLines(f.content, c.rows)));
        }
    }
}

TEST_F(ListFilesTest, ABackupAloneIsAResetAndGivesAnEmptyList) {
    for (int i = 0; i < 3; ++i) {
        const ListFile& f = kFiles[i];
        WriteCp932(f.bak, f.content);
        EXPECT_EQ(Load(i, true), 0) << f.name;
        EXPECT_FALSE(plat::PathExists(Path(f.name))) << f.name;
    }
    EXPECT_TRUE(messages_.shown.empty());
}
