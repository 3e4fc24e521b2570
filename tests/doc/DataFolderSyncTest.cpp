// The data reset at start and the synchronisation with the outside folder, over temp folders
// and the real document: what is moved, deleted, copied and kept, in which direction, and what
// is never written through or read through a link.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "doc/DataFolderSync.h"
#include "doc/QuoDoc.h"
#include "platform/FileCopy.h"
#include "tests/doc/QuoDocFakes.h"

namespace fs = std::filesystem;
using namespace quodoctest;
using testenv::ReadFileBytes;
using testenv::WriteFileBytes;

namespace {

// Answers the questions in turn (No once the list is used up) and records every message in
// the fixture's capture.
class ScriptedAnswers : public plat::IMessageSink {
public:
    ScriptedAnswers(testenv::CaptureMessages& log, std::deque<int> answers)
        : log_(log), answers_(std::move(answers)) {
        plat::SetMessageSink(this);
    }
    ~ScriptedAnswers() override { plat::SetMessageSink(&log_); }
    int Show(const std::string& text, const std::string& caption, plat::MessageButtons buttons,
             plat::MessageIcon) override {
        log_.shown.push_back({text, caption, buttons});
        if (buttons != plat::MessageButtons::YesNo) return plat::kIdOk;
        if (answers_.empty()) return plat::kIdNo;
        const int a = answers_.front();
        answers_.pop_front();
        return a;
    }

private:
    testenv::CaptureMessages& log_;
    std::deque<int> answers_;
};

// Every file under a folder with its bytes, relative names as keys.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file())
            out[fs::relative(e.path(), folder).string()] = ReadFileBytes(e.path().string());
    }
    return out;
}

ino_t Inode(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

time_t MTime(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

std::string FolderOfCp932Bytes(const std::string& base, size_t bytes) {
    std::string path = base + "/";
    size_t have = plat::Cp932Length(path);
    if ((bytes - have) % 2 != 0) path += "a", ++have;
    while (have < bytes) path += "デ", have += 2;
    return path;
}

std::string RunSqlite(const std::string& db, const std::string& sql) {
    const std::string command = "sqlite3 '" + db + "' '" + sql + "' 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return "<no sqlite3>";
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

class DataFolderSyncTest : public QuoDocFixture {
protected:
    void SetUp() override {
        QuoDocFixture::SetUp();
        data_ = AppData();
        fs::create_directories(data_);
        outside_ = home_.Path("outside");
        fs::create_directories(outside_);
    }
    // The outside folder configured, both directions on.
    void ConfigureOutside(const std::string& folder, bool read = true, bool write = true) {
        ASSERT_TRUE(TheRegData().SetOutsideFolder(folder));
        ASSERT_TRUE(TheRegData().SetOutsideRead(read ? 1 : 0));
        ASSERT_TRUE(TheRegData().SetOutsideWrite(write ? 1 : 0));
    }
    void Put(const std::string& path, const std::string& bytes, time_t when) {
        fs::create_directories(fs::path(path).parent_path());
        WriteFileBytes(path, bytes);
        SetTime(path, when);
    }

    std::string data_, outside_;
};

}  // namespace

// Two yes answers: the four files go, the nine become their .BAK (an older .BAK replaced),
// FUSEN.TXT stays, and the list files come back from the install folder. One No (at either
// question) leaves every file; Ctrl held asks like --reset does.
TEST_F(DataFolderSyncTest, ResetMovesTheExactSetOnlyAfterTwoYes) {
    struct Case {
        const char* name;
        bool resetFlag, ctrlHeld;
        std::deque<int> answers;
        size_t questions;
        bool reset;
    } cases[] = {
        {"--reset, yes yes", true, false, {plat::kIdYes, plat::kIdYes}, 2, true},
        {"Ctrl held, yes yes", false, true, {plat::kIdYes, plat::kIdYes}, 2, true},
        {"--reset, no", true, false, {plat::kIdNo}, 1, false},
        {"--reset, yes no", true, false, {plat::kIdYes, plat::kIdNo}, 2, false},
        {"neither", false, false, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data_);
        fs::create_directories(data_);
        messages_.shown.clear();
        const time_t old = 1000000;
        for (const char* name : kResetDeletedFiles) Put(data_ + "/" + name, name, old);
        for (const char* name : kResetBackedUpFiles) Put(data_ + "/" + name, name, old);
        Put(data_ + "/MEMO.BAK", "older backup", old);
        Put(data_ + "/FUSEN.TXT", "sticky", old);
        // The master must load after the reset: the install folder's is newer than the data's.
        SetTime(install_ + "/MARKET.CSV", old - 10);
        Put(install_ + "/SLIST.DAT", "", old - 10);
        const auto before = Snapshot(data_);

        ScriptedAnswers answers(messages_, c.answers);
        CQuoDoc doc;
        doc.SetResetRequested(c.resetFlag);
        doc.SetCtrlHeldTest([&] { return c.ctrlHeld; });
        doc.ResetDataFiles();

        ASSERT_EQ(messages_.shown.size(), c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(messages_.shown[0].text, kResetQuestion);
        }
        if (c.questions > 1) {
            EXPECT_EQ(messages_.shown[1].text, kResetConfirmation);
        }
        const auto after = Snapshot(data_);
        if (!c.reset) {
            EXPECT_EQ(after, before);
            continue;
        }
        std::map<std::string, std::string> expected = {
            {"MARKET.CSV", plat::Utf8ToCp932(kMaster)},  // from the install folder
            {"SLIST.DAT", ""},                           // from the install folder
            {"FUSEN.TXT", "sticky"},
        };
        for (const char* name : kResetBackedUpFiles) {
            std::string bak = name;
            bak = bak.substr(0, bak.rfind('.')) + ".BAK";
            expected[bak] = name;
        }
        EXPECT_EQ(after, expected);
    }
}

// OutsideRead off, no folder or an empty one: nothing copied and nothing shown.
TEST_F(DataFolderSyncTest, NothingWithoutTheFlagOrAFolder) {
    Put(outside_ + "/SLIST.DAT", "outside", 2000000);
    struct Case {
        const char* name;
        bool empty;
        bool read;
    } cases[] = {{"flag off", false, false}, {"empty folder", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigureOutside(c.empty ? "" : outside_, c.read);
        CQuoDoc doc;
        doc.SyncInFromOutsideFolder();
        EXPECT_FALSE(fs::exists(data_ + "/SLIST.DAT"));
        EXPECT_TRUE(messages_.shown.empty());
    }
}

// A path of 130 CP932 bytes is shown alone and nothing is copied; 129 is used, and a folder
// without a trailing '/' gets one.
TEST_F(DataFolderSyncTest, TheOutsideFolderIsShownAloneFrom130Bytes) {
    for (size_t bytes : {size_t{129}, size_t{130}}) {
        SCOPED_TRACE(bytes);
        fs::remove(data_ + "/SLIST.DAT");
        messages_.shown.clear();
        const std::string folder =
            FolderOfCp932Bytes(home_.Path("o" + std::to_string(bytes)), bytes);
        ASSERT_EQ(plat::Cp932Length(folder), bytes);
        Put(folder + "/SLIST.DAT", "outside", 2000000);
        ConfigureOutside(folder);  // no trailing '/'
        CQuoDoc doc;
        doc.SyncInFromOutsideFolder();
        if (bytes == 129) {
            EXPECT_EQ(ReadFileBytes(data_ + "/SLIST.DAT"), "outside");
            EXPECT_TRUE(messages_.shown.empty());
        } else {
            EXPECT_FALSE(fs::exists(data_ + "/SLIST.DAT"));
            ASSERT_EQ(messages_.shown.size(), 1u);
            EXPECT_EQ(messages_.shown[0].text, folder);
        }
    }
}

// The newer file wins either way; the copy keeps its source's time, so a second pass either
// way copies nothing. The memo folder follows only a copied MEMO.TXT; getuji, event and haishi
// always go; zaimu by its own files' times. Names of other case and other patterns stay.
TEST_F(DataFolderSyncTest, NewerWinsBothWaysAndASecondPassCopiesNothing) {
    ConfigureOutside(outside_ + "/");
    const time_t older = 1000000, newer = 2000000;
    Put(outside_ + "/SLIST.DAT", "outside list", newer);
    Put(data_ + "/SLIST.DAT", "data list", older);
    Put(outside_ + "/PLIST.DAT", "outside folio", older);
    Put(data_ + "/PLIST.DAT", "data folio", newer);
    Put(outside_ + "/MEMO.TXT", "memo marks", older);
    Put(data_ + "/MEMO.TXT", "memo marks", newer);
    Put(outside_ + "/memo/m7203.txt", "outside memo", newer);  // MEMO.TXT not copied in
    Put(outside_ + "/ZAIMU.TXT", "", older);
    Put(data_ + "/ZAIMU.TXT", "", newer);
    Put(outside_ + "/zaimu/7203.CSV", "zaimu", newer);  // by its own time, any case
    Put(outside_ + "/getuji/g.csv", "getuji", newer);
    Put(outside_ + "/getuji/notes.doc", "other pattern", newer);
    Put(outside_ + "/event/e7203.csv", "event", newer);
    Put(outside_ + "/haishi/h.csv", "haishi", newer);
    Put(outside_ + "/slist.dat", "other case", newer);
    Put(outside_ + "/FUNDA.TXT", "funda", newer);

    CQuoDoc doc;
    doc.SyncInFromOutsideFolder();
    EXPECT_EQ(ReadFileBytes(data_ + "/SLIST.DAT"), "outside list");
    EXPECT_EQ(MTime(data_ + "/SLIST.DAT"), newer);
    EXPECT_EQ(ReadFileBytes(data_ + "/PLIST.DAT"), "data folio");
    EXPECT_FALSE(fs::exists(data_ + "/memo"));
    EXPECT_EQ(ReadFileBytes(data_ + "/zaimu/7203.CSV"), "zaimu");
    EXPECT_EQ(ReadFileBytes(data_ + "/getuji/g.csv"), "getuji");
    EXPECT_FALSE(fs::exists(data_ + "/getuji/notes.doc"));
    EXPECT_EQ(ReadFileBytes(data_ + "/event/e7203.csv"), "event");
    EXPECT_EQ(ReadFileBytes(data_ + "/haishi/h.csv"), "haishi");
    EXPECT_FALSE(fs::exists(data_ + "/slist.dat"));
    EXPECT_EQ(ReadFileBytes(data_ + "/FUNDA.TXT"), "funda");
    EXPECT_TRUE(messages_.shown.empty());

    doc.SyncOutToOutsideFolder();
    EXPECT_EQ(ReadFileBytes(outside_ + "/PLIST.DAT"), "data folio");
    EXPECT_EQ(ReadFileBytes(outside_ + "/MEMO.TXT"), "memo marks");
    EXPECT_EQ(MTime(outside_ + "/MEMO.TXT"), newer);

    // Now MEMO.TXT is newer outside: the memo folder follows it in.
    Put(outside_ + "/MEMO.TXT", "memo marks 2", newer + 10);
    doc.SyncInFromOutsideFolder();
    EXPECT_EQ(ReadFileBytes(data_ + "/memo/m7203.txt"), "outside memo");

    std::map<std::string, ino_t> inodes;
    for (const auto& [name, bytes] : Snapshot(data_)) inodes[name] = Inode(data_ + "/" + name);
    for (const auto& [name, bytes] : Snapshot(outside_))
        inodes["outside/" + name] = Inode(outside_ + "/" + name);
    doc.SyncOutToOutsideFolder();
    doc.SyncInFromOutsideFolder();
    for (const auto& [name, inode] : inodes) {
        const std::string path =
            name.rfind("outside/", 0) == 0 ? outside_ + "/" + name.substr(8) : data_ + "/" + name;
        EXPECT_EQ(Inode(path), inode) << name << " was copied again";
    }
}

// Links are never written through nor read: a linked SLIST.DAT outside is replaced by a file
// on the way out (the file it named unchanged), and not read on the way in; a linked
// subfolder outside gets nothing.
TEST_F(DataFolderSyncTest, LinksAreNeitherWrittenThroughNorRead) {
    ConfigureOutside(outside_);
    const std::string victim = home_.Path("victim.txt"), victimDir = home_.Path("victimdir");
    Put(victim, "precious", 3000000);
    fs::create_directories(victimDir);
    Put(data_ + "/SLIST.DAT", "data list", 2000000);
    Put(data_ + "/getuji/g.csv", "getuji", 2000000);
    fs::create_symlink(victim, outside_ + "/SLIST.DAT");
    fs::create_symlink(victimDir, outside_ + "/getuji");

    CQuoDoc doc;
    doc.SyncOutToOutsideFolder();
    EXPECT_EQ(ReadFileBytes(victim), "precious");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(outside_ + "/SLIST.DAT")));
    EXPECT_EQ(ReadFileBytes(outside_ + "/SLIST.DAT"), "data list");
    EXPECT_TRUE(fs::is_empty(victimDir));
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, kCreateFolderFailed);

    // In: a linked source is not read.
    fs::remove(outside_ + "/SLIST.DAT");
    fs::create_symlink(victim, outside_ + "/SLIST.DAT");
    doc.SyncInFromOutsideFolder();
    EXPECT_EQ(ReadFileBytes(data_ + "/SLIST.DAT"), "data list");
}

// The copy-in replaces the quote store with the store closed around it and opened again: the
// outside store's record reads at once. The copy-out is a consistent copy even while a writer
// holds a transaction on the store, and takes the live file's time, so the next start copies
// nothing back.
TEST_F(DataFolderSyncTest, TheQuoteStoreIsCopiedSafelyBothWays) {
    ConfigureOutside(outside_);
    {
        CQuoteDB store;
        ASSERT_TRUE(store.Open(QuoteDbPath(outside_)));
        const unsigned char record[kQuoteRecordBytes] = {7};
        ASSERT_TRUE(store.WriteRecord("7203", record, kQuoteRecordBytes));
        store.Close();
        SetTime(QuoteDbPath(outside_), time(nullptr) + 100);
    }
    CQuoDoc doc;
    ASSERT_TRUE(doc.Data().OpenQuoteStore());
    doc.SyncInFromOutsideFolder();
    ASSERT_TRUE(doc.Data().QuoteStore().IsOpen());
    unsigned char got[kQuoteRecordBytes] = {};
    EXPECT_EQ(doc.Data().QuoteStore().ReadRecord("7203", got, kQuoteRecordBytes),
              kQuoteRecordBytes);
    EXPECT_EQ(got[0], 7);

    // A writer holds a transaction with many rows when the copy-out runs.
    const std::string live = QuoteDbPath(data_);
    SetTime(live, time(nullptr) + 200);
    const time_t liveTime = MTime(live);
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(live.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int i = 0; i < 2000; ++i) {
        const std::string sql = "INSERT OR REPLACE INTO " + std::string("stock_quote") +
                                " VALUES('" + std::to_string(10000 + i) + "', randomblob(88))";
        sqlite3_exec(writer, sql.c_str(), nullptr, nullptr, nullptr);
    }
    doc.SyncOutToOutsideFolder();
    const std::string copy = QuoteDbPath(outside_);
    EXPECT_EQ(RunSqlite(copy, "PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(MTime(copy), liveTime);
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);

    const ino_t inode = Inode(live);
    doc.Data().QuoteStore().Close();
    doc.SyncInFromOutsideFolder();
    EXPECT_EQ(Inode(live), inode) << "the copy-out's copy came back in";
}

// One file stops no other: twelve memo files, one with a 240-byte name (longer than a
// temporary name may add to it), all copied by the export's copy and by the sync's; a file
// that cannot be copied (a folder stands at its name in the target) is named after the pass
// and the rest are copied.
TEST_F(DataFolderSyncTest, EveryFileIsCopiedAndTheOnesThatFailAreNamed) {
    const std::string from = home_.Path("from"), out = home_.Path("out"), sync = home_.Path("sync");
    for (const std::string& f : {from + "/memo", out, sync}) fs::create_directories(f);
    const std::string longName = std::string(236, 'm') + ".txt";
    ASSERT_EQ(longName.size(), 240u);
    std::vector<std::string> names = {longName};
    for (int i = 0; i < 11; ++i) names.push_back("m" + std::to_string(1300 + i) + ".txt");
    for (const std::string& n : names) WriteFileBytes(from + "/memo/" + n, "memo " + n);

    ASSERT_EQ(CopyMemoFiles(from, out), 1);
    ASSERT_EQ(CopyNewerMemoFiles(from, sync), 1);
    EXPECT_TRUE(messages_.shown.empty());
    for (const std::string& n : names) {
        EXPECT_EQ(ReadFileBytes(out + "/memo/" + n), "memo " + n) << n.substr(0, 8);
        EXPECT_EQ(ReadFileBytes(sync + "/memo/" + n), "memo " + n) << n.substr(0, 8);
    }

    const std::string blocked = home_.Path("blocked");
    fs::create_directories(blocked + "/memo/m1305.txt");
    ASSERT_EQ(CopyMemoFiles(from, blocked), 1);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, std::string(kCopyFailed) + "\nmemo/m1305.txt");
    for (const std::string& n : names) {
        if (n != "m1305.txt") {
            EXPECT_EQ(ReadFileBytes(blocked + "/memo/" + n), "memo " + n);
        }
    }
}

// ---- The stock form's folders (event, memo) copied whole or newer only ----

namespace {

class FormFolderCopyTest : public testenv::TempHomeTest {
protected:
    void SetUp() override {
        from_ = home_.Path("from");
        to_ = home_.Path("to");
        fs::create_directories(from_);
        fs::create_directories(to_);
    }
    void Put(const std::string& path, const std::string& bytes, time_t when) {
        fs::create_directories(fs::path(path).parent_path());
        WriteFileBytes(path, bytes);
        const timespec times[2] = {{when, 0}, {when, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
    static time_t MTime(const std::string& path) {
        struct stat st {};
        return lstat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& m : messages_.shown) out.push_back(m.text);
        return out;
    }

    std::string from_, to_;
    testenv::CaptureMessages messages_;
};

}  // namespace

TEST_F(FormFolderCopyTest, ExportCopiesEveryMatchingRegularFileWithItsTime) {
    Put(from_ + "/event/e7203.csv", "events", 1000000);
    Put(from_ + "/event/E6758.CSV", "upper case", 1000000);
    Put(from_ + "/event/notes.doc", "other", 1000000);
    Put(from_ + "/memo/m7203.txt", "memo", 1000000);
    Put(from_ + "/memo/m6758.csv", "memo csv", 1000000);
    Put(home_.Path("secret"), "secret", 1000000);
    fs::create_symlink(home_.Path("secret"), from_ + "/event/e9999.csv");
    Put(to_ + "/event/e7203.csv", "newer but replaced", 2000000);

    EXPECT_EQ(CopyEventFiles(from_, to_), 1);
    EXPECT_EQ(CopyMemoFiles(from_, to_), 1);
    EXPECT_EQ(ReadFileBytes(to_ + "/event/e7203.csv"), "events");
    EXPECT_EQ(MTime(to_ + "/event/e7203.csv"), 1000000);
    EXPECT_EQ(ReadFileBytes(to_ + "/event/E6758.CSV"), "upper case");
    EXPECT_FALSE(fs::exists(to_ + "/event/notes.doc"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(to_ + "/event/e9999.csv")));
    EXPECT_EQ(ReadFileBytes(to_ + "/memo/m7203.txt"), "memo");
    EXPECT_EQ(ReadFileBytes(to_ + "/memo/m6758.csv"), "memo csv");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(CopyEventFiles("", to_), 0);
}

TEST_F(FormFolderCopyTest, MissingSourceCopiesNothingAndAnUnmadeTargetIsShown) {
    EXPECT_EQ(CopyEventFiles(from_, to_), 1);
    EXPECT_FALSE(fs::exists(to_ + "/event"));
    EXPECT_TRUE(Messages().empty());

    Put(from_ + "/memo/m7203.txt", "memo", 1000000);
    Put(to_ + "/memo", "a file where the folder goes", 1000000);
    EXPECT_EQ(CopyMemoFiles(from_, to_), 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{kCreateFolderFailed});
}

TEST_F(FormFolderCopyTest, SyncCopiesNewerFilesOnlyAndKeepsTheirTimes) {
    Put(from_ + "/event/e1.csv", "newer here", 2000000);
    Put(to_ + "/event/e1.csv", "older there", 1000000);
    Put(from_ + "/event/e2.csv", "older here", 1000000);
    Put(to_ + "/event/e2.csv", "newer there", 2000000);
    Put(from_ + "/event/e3.csv", "only here", 1500000);
    EXPECT_EQ(CopyNewerEventFiles(from_, to_), 1);
    EXPECT_EQ(ReadFileBytes(to_ + "/event/e1.csv"), "newer here");
    EXPECT_EQ(MTime(to_ + "/event/e1.csv"), 2000000);
    EXPECT_EQ(ReadFileBytes(to_ + "/event/e2.csv"), "newer there");
    EXPECT_EQ(ReadFileBytes(to_ + "/event/e3.csv"), "only here");
    // Back the other way nothing is newer: nothing moves.
    EXPECT_EQ(CopyNewerEventFiles(to_, from_), 1);
    EXPECT_EQ(ReadFileBytes(from_ + "/event/e1.csv"), "newer here");
    EXPECT_EQ(ReadFileBytes(from_ + "/event/e2.csv"), "newer there");
}

// The same folder under another name (a trailing slash, a link) is refused: nothing is copied
// onto itself.
TEST_F(FormFolderCopyTest, AFolderEquivalentToTheOtherIsRefused) {
    Put(from_ + "/memo/m7203.txt", "memo", 1000000);
    fs::create_symlink(from_, home_.Path("alias"));
    plat::SetCopyFaultForTest(plat::CopyFault::CreateTemp);  // any copy would be shown
    EXPECT_EQ(CopyMemoFiles(from_, from_ + "/"), 1);
    EXPECT_EQ(CopyMemoFiles(home_.Path("alias"), from_), 1);
    plat::SetCopyFaultForTest(plat::CopyFault::None);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(ReadFileBytes(from_ + "/memo/m7203.txt"), "memo");
}
