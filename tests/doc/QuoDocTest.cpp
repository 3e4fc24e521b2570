// The document's start (the refusal of a network share, the shipped files copied in, the data
// loaded from the data folder) and its close (stop, wait, save in order, close the store; a
// worker that never ends).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/common/MessageBox.h"
#include "data/stock/Stock.h"
#include "doc/QuoDoc.h"
#include "platform/MessageDispatcher.h"
#include "platform/RecordLock.h"
#include "support/FakeUiThread.h"
#include "tests/doc/QuoDocFakes.h"

namespace fs = std::filesystem;
using namespace quodoctest;
using testenv::ReadFileBytes;
using testenv::WriteFileBytes;

namespace {

class QuoDocTest : public QuoDocFixture {
protected:
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& m : messages_.shown) out.push_back(m.text);
        return out;
    }
};

// A folder path whose CP932 form has exactly `bytes` bytes: base, then two-byte characters
// (three in UTF-8) and an ASCII letter to make up the count.
std::string FolderOfCp932Bytes(const std::string& base, size_t bytes) {
    std::string path = base + "/";
    size_t have = plat::Cp932Length(path);
    EXPECT_LT(have + 2, bytes);
    if ((bytes - have) % 2 != 0) path += "a", ++have;
    while (have < bytes) path += "デ", have += 2;
    EXPECT_EQ(plat::Cp932Length(path), bytes);
    return path;
}

}  // namespace

// The shipped files newer than the data folder's are copied in before anything is loaded:
// the master and the list files are read from their copies. Files the data folder holds newer
// stay; what the install folder lacks or the list does not name is not copied.
TEST_F(QuoDocTest, StartCopiesNewerShippedFilesInThenLoads) {
    const std::string data = AppData();
    SetTime(install_ + "/MARKET.CSV", 2000000);
    WriteCp932(install_ + "/YUTAI.CSV", "shipped yutai\r\n");
    SetTime(install_ + "/YUTAI.CSV", 2000000);
    WriteCp932(data + "/YUTAI.CSV", "user's yutai\r\n");
    SetTime(data + "/YUTAI.CSV", 3000000);
    WriteCp932(install_ + "/SLIST.DAT", "6758\t0\t2500\t0\t-1\t-1\t-1\t2024\t3\t1\t2800\tなし\r\n");
    SetTime(install_ + "/SLIST.DAT", 2000000);
    WriteCp932(data + "/SLIST.DAT", "7203\t0\t0\t0\t-1\t-1\t-1\t2024\t3\t1\t0\tなし\r\n");
    SetTime(data + "/SLIST.DAT", 1000000);
    WriteCp932(install_ + "/STREE.DAT", "folder file\r\n");
    WriteCp932(install_ + "/NEWS.TXT", "not one of ours\r\n");

    CQuoDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(messages_.shown.empty()) << Texts()[0];

    EXPECT_EQ(ReadFileBytes(data + "/MARKET.CSV"), plat::Utf8ToCp932(kMaster));
    EXPECT_EQ(ReadFileBytes(data + "/YUTAI.CSV"), "user's yutai\r\n");
    EXPECT_EQ(ReadFileBytes(data + "/STREE.DAT"), "folder file\r\n");
    EXPECT_FALSE(fs::exists(data + "/NEWS.TXT"));
    EXPECT_FALSE(fs::exists(data + "/EVENT.CSV"));
    EXPECT_FALSE(fs::exists(data + "/HLIST.DAT"));

    EXPECT_EQ(doc.Universe().Stocks().size(), 6u) << "the master and the blank record";
    ASSERT_EQ(doc.WatchList().Rows().size(), 1u);
    EXPECT_EQ(doc.WatchList().Rows()[0]->code, "6758") << "the list read from the new copy";
    EXPECT_TRUE(doc.Data().QuoteStore().IsOpen());
    EXPECT_TRUE(fs::is_regular_file(data + "/stock_price/stockquote.db"));
}

// A configured data folder is the base folder of everything: the copy-in, the loads, the
// quote store. The application-data folder is left alone.
TEST_F(QuoDocTest, TheConfiguredDataFolderIsTheBaseFolder) {
    const std::string data = home_.Path("my data");
    fs::create_directories(data);
    ASSERT_EQ(TheRegData().SetSaveFolder(data), 1);

    CQuoDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(fs::is_regular_file(data + "/MARKET.CSV"));
    EXPECT_TRUE(fs::is_regular_file(data + "/stock_price/stockquote.db"));
    EXPECT_FALSE(fs::exists(AppData() + "/MARKET.CSV"));
    EXPECT_FALSE(fs::exists(AppData() + "/stock_price"));
    EXPECT_NE(doc.Universe().FindStock("7203", kNoRefresh), nullptr);
}

// A data or install folder of 130 CP932 bytes or more is shown alone and nothing is copied;
// 129 bytes is still used. Characters of two CP932 bytes count two.
TEST_F(QuoDocTest, AFolderOf130BytesOrMoreIsShownAndNotUsed) {
    struct Case {
        const char* name;
        size_t dataBytes;     // 0: the application-data folder
        size_t installBytes;  // 0: the fixture's install folder
        bool usable;          // ResetDataFiles' answer
        bool copied;
        bool shownData, shownInstall;
    } cases[] = {
        {"data folder of 129 bytes", 129, 0, true, true, false, false},
        {"data folder of 130 bytes", 130, 0, false, false, true, false},
        {"data folder of 131 bytes", 131, 0, false, false, true, false},
        {"install folder of 129 bytes", 0, 129, true, true, false, false},
        {"install folder of 130 bytes", 0, 130, true, false, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = home_.Path("case" + std::to_string(n++));
        std::string data = AppData();
        if (c.dataBytes) {
            data = FolderOfCp932Bytes(base, c.dataBytes);
            fs::create_directories(data);
        }
        ASSERT_EQ(TheRegData().SetSaveFolder(c.dataBytes ? data : ""), 1);
        std::string install = install_;
        if (c.installBytes) {
            install = FolderOfCp932Bytes(base + "i", c.installBytes);
            fs::create_directories(install);
            WriteCp932(install + "/MARKET.CSV", kMaster);
        }
        SetInstallFolder(install);
        fs::remove(AppData() + "/MARKET.CSV");
        messages_.shown.clear();

        CQuoDoc doc;
        EXPECT_EQ(doc.ResetDataFiles(), c.usable);
        EXPECT_EQ(fs::exists(data + "/MARKET.CSV"), c.copied);
        std::vector<std::string> expected;
        if (c.shownData) expected.push_back(data);
        if (c.shownInstall) expected.push_back(install);
        EXPECT_EQ(Texts(), expected);
    }
}

// Without an install folder that exists nothing is copied and nothing is said; the start goes
// on with what the data folder holds.
TEST_F(QuoDocTest, AMissingInstallFolderCopiesNothing) {
    WriteCp932(AppData() + "/MARKET.CSV", kMaster);
    SetInstallFolder(home_.Path("gone"));
    CQuoDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(doc.Universe().Stocks().size(), 6u);
}

// A data folder on a Windows share refuses the start before anything is copied or opened; the
// test is asked about the data folder in use. A local folder (the real test) starts.
TEST_F(QuoDocTest, ADataFolderOnAShareRefusesTheStart) {
    std::string asked;
    {
        CQuoDoc doc;
        doc.SetShareTest([&](const std::string& folder) {
            asked = folder;
            return true;
        });
        EXPECT_FALSE(doc.OnNewDocument());
        EXPECT_EQ(Texts(), std::vector<std::string>{kNetworkDriveRefusal});
        EXPECT_FALSE(doc.Data().QuoteStore().IsOpen());
    }
    EXPECT_EQ(asked, AppData());
    EXPECT_FALSE(fs::exists(AppData() + "/MARKET.CSV"));
    EXPECT_FALSE(fs::exists(AppData() + "/stock_price"));

    messages_.shown.clear();
    CQuoDoc local;
    EXPECT_TRUE(local.OnNewDocument());
    EXPECT_TRUE(messages_.shown.empty());
}

// Without a master the start fails (the data layer has told the user).
TEST_F(QuoDocTest, AStartWithoutMasterFails) {
    fs::remove(install_ + "/MARKET.CSV");
    CQuoDoc doc;
    EXPECT_FALSE(doc.OnNewDocument());
    EXPECT_EQ(messages_.shown.size(), 1u);
}

// A start begun on a worker while the caller builds its windows: reading the settings meanwhile
// is sound (the window does), reaching the data waits for the start, and what the start had to
// say is shown by Finish, in order, on the caller's thread. Under ThreadSanitizer a reach that
// did not wait, or a message shown from the worker, is a race.
TEST_F(QuoDocTest, AStartOnAWorkerIsWaitedForByTheDataAndToldByTheFinish) {
    // Records which thread showed each message.
    struct ThreadSink : plat::IMessageSink {
        std::vector<std::pair<std::string, std::thread::id>> shown;
        int Show(const std::string& text, const std::string&, plat::MessageButtons,
                 plat::MessageIcon) override {
            shown.emplace_back(text, std::this_thread::get_id());
            return plat::kIdOk;
        }
    };
    struct Case {
        const char* name;
        bool master;
        bool storeBlocked;  // a file where the quote store's folder belongs
        bool finishes;      // false: the document goes without Finish
        bool ok;
        std::vector<std::string> told;
    };
    const std::string storeFailed = "初期化に失敗しました";
    const std::string noMaster = "銘柄データファイルが見つかりません";
    const Case cases[] = {
        {"loads", true, false, true, true, {}},
        {"no master", false, false, true, false, {noMaster}},
        {"no store, no master", false, true, true, false, {storeFailed, noMaster}},
        {"destroyed unfinished", true, false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(AppData());
        fs::create_directories(AppData());
        if (c.master)
            WriteCp932(install_ + "/MARKET.CSV", kMaster);
        else
            fs::remove(install_ + "/MARKET.CSV");
        if (c.storeBlocked) WriteFileBytes(AppData() + "/stock_price", "not a folder");
        ThreadSink sink;
        plat::SetMessageSink(&sink);
        bool ok = false;
        {
            CQuoDoc doc;
            doc.BeginNewDocument();
            // What the window's construction reads meanwhile.
            TheRegData().GetTreeViewWidth(185);
            TheRegData().GetColorSet();
            CDocCom* wired = &doc.DataForWiring().Universe();
            if (c.finishes) {
                EXPECT_EQ(&doc.Universe(), wired);
                if (c.master) {
                    EXPECT_EQ(doc.Universe().Stocks().size(), 6u)
                        << "the data reached during the start is the loaded data";
                }
                ok = doc.FinishNewDocument();
                if (c.master) {
                    EXPECT_NE(doc.Universe().FindStock("7203", kNoRefresh), nullptr);
                }
            }
        }
        plat::SetMessageSink(&messages_);
        EXPECT_EQ(ok, c.ok);
        std::vector<std::string> told;
        for (const auto& [text, thread] : sink.shown) {
            told.push_back(text);
            EXPECT_EQ(thread, std::this_thread::get_id()) << text;
        }
        if (c.finishes) {
            EXPECT_EQ(told.size(), c.told.size());
            for (size_t i = 0; i < told.size() && i < c.told.size(); ++i)
                EXPECT_EQ(told[i].rfind(c.told[i], 0), 0u) << told[i];
        } else {
            EXPECT_TRUE(told.empty()) << "an unfinished start tells no one";
        }
    }
}

// ---- Close ----

// Nothing runs: no stop, the wait returns at once, the folder files are saved before the list
// files, then the store closes. A change made before is on disk.
TEST_F(QuoDocTest, CloseSavesTheFolderFilesFirstThenTheData) {
    auto doc = StartedDoc();
    ThreadEngine engine(log_);
    doc->SetUpdateEngine(&engine);
    tree_.kind = 2;
    doc->AddWatchEntry(1, "7203", 0, 0, nullptr);
    const std::string slist = AppData() + "/SLIST.DAT";
    bool listSavedBeforeTree = true;
    tree_.onSave = [&] { listSavedBeforeTree = fs::exists(slist); };
    log_.clear();

    EXPECT_EQ(doc->OnCloseDocument(), CQuoDoc::CloseResult::kClosed);
    EXPECT_EQ(log_, (CallLog{"engine.WaitForWorkers", "tree.SaveTree"}));
    EXPECT_EQ(engine.boundGiven, kWorkerJoinBound);
    EXPECT_FALSE(listSavedBeforeTree);
    EXPECT_NE(ReadFileBytes(slist).find("7203"), std::string::npos);
    EXPECT_FALSE(doc->Data().QuoteStore().IsOpen());
    EXPECT_TRUE(messages_.shown.empty());
}

// Workers run, each first waiting for the UI thread to answer a question: the close stops the
// update, answers their questions No, joins them, and only then saves and closes.
TEST_F(QuoDocTest, CloseStopsAndJoinsTheWorkersBeforeSaving) {
    auto doc = StartedDoc();
    testenv::FakeUiThread ui;
    plat::MessageDispatcher dispatcher(messages_, ui.Poster());
    plat::SetMessageSink(&dispatcher);
    ThreadEngine engine(log_);
    doc->SetUpdateEngine(&engine);
    std::atomic<int> answeredNo{0};
    engine.Start(3, false, [&] {
        if (MessageBoxYesNo("上書きしますか？") == plat::kIdNo) ++answeredNo;
    });
    ASSERT_TRUE(ui.WaitForPosted(3));
    tree_.kind = 2;
    doc->AddWatchEntry(1, "7203", 0, 0, nullptr);
    bool endedBeforeSave = false;
    plat::RecordLockMode lockAtSave = plat::RecordLockMode::Exclusive;
    tree_.onSave = [&] {
        endedBeforeSave = engine.AllEnded();
        lockAtSave = plat::HeldRecordLock();
    };
    log_.clear();

    EXPECT_EQ(doc->OnCloseDocument(), CQuoDoc::CloseResult::kClosed);
    EXPECT_EQ(log_, (CallLog{"engine.CancelUpdate", "engine.WaitForWorkers", "tree.SaveTree"}));
    EXPECT_TRUE(endedBeforeSave);
    EXPECT_EQ(lockAtSave, plat::RecordLockMode::None);
    EXPECT_EQ(answeredNo.load(), 3);
    EXPECT_NE(ReadFileBytes(AppData() + "/SLIST.DAT").find("7203"), std::string::npos);
    EXPECT_FALSE(doc->Data().QuoteStore().IsOpen());
    ui.RunPosted();
    EXPECT_TRUE(messages_.shown.empty()) << "an answered question is not shown afterwards";
    plat::SetMessageSink(&messages_);
}

// A worker that never ends: the close gives up after the bound, saves under the exclusive
// record lock and leaves the store open. A message of that save is shown once the lock is
// gone (a debug build asserts on one shown under it).
TEST_F(QuoDocTest, AStuckWorkerLeavesTheStoreOpenAfterASaveUnderTheLock) {
    auto doc = StartedDoc();
    ThreadEngine engine(log_);  // destroyed first: lets its worker end and joins it
    engine.waitCap = std::chrono::milliseconds(50);
    doc->SetUpdateEngine(&engine);
    engine.Start(1, true);
    tree_.kind = 2;
    doc->AddWatchEntry(1, "7203", 0, 0, nullptr);
    plat::RecordLockMode lockAtSave = plat::RecordLockMode::None;
    tree_.saveOk = false;
    tree_.onSave = [&] {
        lockAtSave = plat::HeldRecordLock();
        MessageBoxOk("STREE.DAT を保存できませんでした");
        EXPECT_TRUE(messages_.shown.empty()) << "shown under the lock";
    };
    log_.clear();

    EXPECT_EQ(doc->OnCloseDocument(), CQuoDoc::CloseResult::kWorkersStuck);
    EXPECT_EQ(log_, (CallLog{"engine.CancelUpdate", "engine.WaitForWorkers", "tree.SaveTree"}));
    EXPECT_EQ(lockAtSave, plat::RecordLockMode::Exclusive);
    EXPECT_EQ(plat::HeldRecordLock(), plat::RecordLockMode::None);
    EXPECT_EQ(Texts(), std::vector<std::string>{"STREE.DAT を保存できませんでした"});
    EXPECT_NE(ReadFileBytes(AppData() + "/SLIST.DAT").find("7203"), std::string::npos);
    EXPECT_TRUE(doc->Data().QuoteStore().IsOpen());
    EXPECT_FALSE(engine.AllEnded());
}

// The active document is the one registered; a document that goes unregisters itself.
TEST_F(QuoDocTest, TheActiveDocumentIsTheRegisteredOne) {
    EXPECT_EQ(GetActiveQuoDoc(), nullptr);
    {
        CQuoDoc doc;
        SetActiveQuoDoc(&doc);
        EXPECT_EQ(GetActiveQuoDoc(), &doc);
        CQuoDoc other;  // another document's end leaves the active one
    }
    EXPECT_EQ(GetActiveQuoDoc(), nullptr);
}
