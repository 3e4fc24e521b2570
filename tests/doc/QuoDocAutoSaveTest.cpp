// Saving as the user goes: a confirmed change reaches its file without a save command or an
// exit, a burst writes each file once, an unchanged file is not written again, nothing is saved
// while export or import hold the documents elsewhere, and a position added in a process killed
// with SIGKILL is there at the next start.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "data/common/DataChanges.h"
#include "data/lists/DocSelect.h"
#include "data/stock/Stock.h"
#include "doc/QuoDoc.h"
#include "support/FakeUiThread.h"
#include "tests/doc/QuoDocFakes.h"

namespace fs = std::filesystem;
using namespace quodoctest;
using testenv::ReadFileBytes;

namespace {

class QuoDocAutoSaveTest : public QuoDocFixture {
protected:
    CQuote Position(int shares) {
        CQuote trade;
        trade.kind = FolioKind::kCashBuy;
        trade.buyPrice = 250000;
        trade.shares = shares;
        trade.buyYear = 2026, trade.buyMonth = 3, trade.buyDay = 2;
        return trade;
    }
    std::string File(const char* name) { return AppData() + "/" + name; }
    // The "UI thread" runs what was posted; the writer finishes.
    void Settle(CQuoDoc& doc) {
        ui_.RunPosted();
        doc.FlushAutoSave();
    }
    testenv::FakeUiThread ui_;
};

}  // namespace

// Each list's confirmed change is on disk once the UI thread had its turn, each file once for
// a burst of changes, and a later change of one list writes that list's file only.
TEST_F(QuoDocAutoSaveTest, AConfirmedChangeIsWrittenWithoutASave) {
    auto doc = StartedDoc();
    doc->EnableAutoSave(ui_.Poster());
    tree_.kind = 2;

    doc->AddFolioEntry(1, "7203", Position(100));
    doc->AddFolioEntry(1, "6758", Position(200));
    doc->AddFolioEntry(1, "9984", Position(300));
    EXPECT_EQ(ui_.Queued(), 1u) << "one save for the burst";
    EXPECT_FALSE(fs::exists(File("PLIST.DAT"))) << "not before the handler returned";
    Settle(*doc);
    const std::string plist = ReadFileBytes(File("PLIST.DAT"));
    EXPECT_EQ(std::count(plist.begin(), plist.end(), '\n'), 3) << plist;
    EXPECT_NE(plist.find("9984\t1\t"), std::string::npos);
    EXPECT_EQ(doc->AutoSaveWrites(), 1u);
    EXPECT_NE(std::find(log_.begin(), log_.end(), "tree.SaveTree"), log_.end())
        << "the folder files are saved too";

    doc->AddWatchEntry(0, "1301", 0, 0, nullptr);
    Settle(*doc);
    EXPECT_NE(ReadFileBytes(File("SLIST.DAT")).find("1301\t0\t"), std::string::npos);
    EXPECT_EQ(doc->AutoSaveWrites(), 2u) << "the portfolio, unchanged, is not written again";
    EXPECT_FALSE(fs::exists(File("PLIST.BAK")));

    doc->AddHistoryEntry(0, "0", 2026, 3, 1, 3, 1000000, 0, "入金");
    Settle(*doc);
    EXPECT_NE(ReadFileBytes(File("HLIST.DAT")).find("1000000"), std::string::npos);
    EXPECT_EQ(doc->AutoSaveWrites(), 3u);

    std::vector<CQuote*> gone = {doc->Portfolio().Rows().front().get()};
    doc->Portfolio().RemoveRows(gone);
    Settle(*doc);
    EXPECT_EQ(ReadFileBytes(File("PLIST.BAK")), plist) << "a delete is a rewrite like any";
    EXPECT_EQ(doc->AutoSaveWrites(), 4u);
    EXPECT_TRUE(messages_.shown.empty());
}

// Export and import hold the documents on another folder: a change then posts no save, and the
// save due runs once the hold ends. A change made on a worker waits for the next save.
TEST_F(QuoDocAutoSaveTest, HeldWhileElsewhereAndDeafToWorkers) {
    auto doc = StartedDoc();
    doc->EnableAutoSave(ui_.Poster());
    tree_.kind = 2;
    {
        CQuoDoc::AutoSaveHold hold(*doc);
        doc->AddFolioEntry(1, "7203", Position(100));
        EXPECT_EQ(ui_.Queued(), 0u);
    }
    EXPECT_EQ(ui_.Queued(), 1u);
    Settle(*doc);
    EXPECT_TRUE(fs::exists(File("PLIST.DAT")));

    std::thread worker([] { SetWatchListDirty(); });
    worker.join();
    EXPECT_EQ(ui_.Queued(), 0u);
}

// A write that fails is told to the user with the file's name, and the close writes it again.
TEST_F(QuoDocAutoSaveTest, AFailedWriteIsToldAndTheCloseWritesAgain) {
    auto doc = StartedDoc();
    doc->EnableAutoSave(ui_.Poster());
    tree_.kind = 2;
    fs::create_directory(File("PLIST.TMP"));  // the work file cannot be made
    doc->AddFolioEntry(1, "7203", Position(100));
    Settle(*doc);
    ui_.RunPosted();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text.rfind(kAutoSaveFailed, 0), 0u) << messages_.shown[0].text;
    EXPECT_NE(messages_.shown[0].text.find("PLIST.DAT"), std::string::npos);

    fs::remove(File("PLIST.TMP"));
    EXPECT_EQ(doc->OnCloseDocument(), CQuoDoc::CloseResult::kClosed);
    EXPECT_NE(ReadFileBytes(File("PLIST.DAT")).find("7203\t1\t"), std::string::npos);
}

// A real process adds a position and goes on running; killed with SIGKILL once the position
// reached the disk (it never saves, never exits), the next start has it.
TEST_F(QuoDocAutoSaveTest, APositionSurvivesAKillAfterItsAdd) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        auto doc = StartedDoc();
        testenv::FakeUiThread ui;
        doc->EnableAutoSave(ui.Poster());
        tree_.kind = 2;
        doc->AddFolioEntry(1, "7203", Position(700));
        const char added = 'a';
        if (write(ready[1], &added, 1) != 1) _exit(2);
        for (;;) {  // the event loop, until the kill
            ui.RunPosted();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    close(ready[1]);
    char added = 0;
    ASSERT_EQ(read(ready[0], &added, 1), 1);
    close(ready[0]);
    // What a user who kills the program a moment after the OK may expect.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ReadFileBytes(File("PLIST.DAT")).find("7203\t1\t") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));

    auto doc = StartedDoc();
    ASSERT_EQ(doc->Portfolio().Rows().size(), 1u);
    EXPECT_EQ(doc->Portfolio().Rows()[0]->code, "7203");
    EXPECT_EQ(doc->Portfolio().Rows()[0]->shares, 700);
}
