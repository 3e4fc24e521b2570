// Fakes of the views, the frame and the update engine that the document calls, each writing
// its calls into one shared log, so that a test sees their order across all of them; and the
// fixture of the document's tests.
#pragma once

#include <sys/time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/lists/Quote.h"
#include "data/settings/RegMain.h"
#include "data/stock/Alarm.h"
#include "data/universe/UserMarks.h"
#include "doc/FrameInterface.h"
#include "doc/IUpdateEngine.h"
#include "doc/QuoDoc.h"
#include "doc/ViewInterfaces.h"
#include "platform/Cp932.h"
#include "platform/Hive.h"
#include "support/TestEnv.h"

namespace quodoctest {

using CallLog = std::vector<std::string>;

// A null row logs as "null", so a call with no row can be told from one whose row has an empty
// code: that one leaves the call's name and a trailing space, as in "list.AddItem ".
inline std::string RowName(const CQuote* row) {
    return row == nullptr ? std::string("null") : row->code;
}

// Answers the document's questions about the current folder from plain fields. A test sets kind
// and number directly to place the user in a folder without leaving a line in the log.
class FakeTree : public ITreeView {
public:
    explicit FakeTree(CallLog& log) : log_(log) {}
    int CurrentKind() const override { return kind; }
    int CurrentFolderNumber() const override { return number; }
    // The selection takes effect at once, so a CurrentKind or CurrentFolderNumber asked afterwards
    // gives the new folder.
    void SelectFolder(int k, int n) override {
        log_.push_back("tree.SelectFolder " + std::to_string(k) + " " + std::to_string(n));
        kind = k;
        number = n;
    }
    bool SaveTree(bool force) override {
        log_.push_back(force ? "tree.SaveTree force" : "tree.SaveTree");
        // Runs after the call is logged and before saveOk is read, so a callback finds the save
        // already in the log and can still decide its result. An empty std::function throws when
        // called, hence the test.
        if (onSave) onSave();
        return saveOk;
    }
    bool HasFocus() const override { return false; }

    int kind = -1;
    int number = -1;
    bool saveOk = true;
    std::function<void()> onSave;

private:
    CallLog& log_;
};

// Records a fill in two ways: row and display calls go to the shared log as text, while stocks and
// holdings are kept as pointers, so a test can check which object was passed. Questions are
// answered from fields or with fixed empty values, and leave no log line.
class FakeList : public IListView {
public:
    CStock* FindStockByCode(const char*) const override { return nullptr; }
    // Not logged: a fill by stocks shows in the log only as the calls around it, and its content
    // is in `stocks`. No row is made, so the caller gets null.
    CQuote* AddStock(CStock* s) override {
        stocks.push_back(s);
        return nullptr;
    }
    int SelectStock(CStock*) override { return 0; }
    explicit FakeList(CallLog& log) : log_(log) {}
    CQuote* AddHolding(CStock* s) override {
        holdings.push_back(s);
        return nullptr;
    }
    CQuote* GetCurrentItem() const override { return current; }
    void RebuildColumns(bool redraw) override {
        Add(redraw ? "RebuildColumns redraw" : "RebuildColumns");
    }
    // The same sheet for whatever kind is asked; a test sets it before the document shows a
    // folder.
    uint32_t RememberedSheet(int) const override { return sheet; }
    void FillTabs(int kind, int folder) override {
        Add("FillTabs " + std::to_string(kind) + " " + std::to_string(folder));
    }
    void SuspendDrawing() override { Add("Suspend"); }
    void ResumeDrawing() override { Add("Resume"); }
    void ResetList(int rows) override { Add("ResetList " + std::to_string(rows)); }
    void ResetListSort() override { Add("ResetListSort"); }
    bool AddItem(CQuote* row) override {
        Add("AddItem " + RowName(row));
        return true;
    }
    // A refused insert is logged too, so with insertOk false the attempt can still be seen.
    bool InsertItem(CQuote* row) override {
        Add("InsertItem " + RowName(row));
        return insertOk;
    }
    void DeleteItem(CQuote* row) override { Add("DeleteItem " + RowName(row)); }
    void SortItems() override { Add("SortItems"); }
    void SelectItem(CQuote* row) override { Add("SelectItem " + RowName(row)); }
    void ClearSelection() override { Add("ClearSelection"); }
    void RefreshItem(CQuote* row) override { Add("RefreshItem " + RowName(row)); }
    void RefreshAllRows(bool redraw) override {
        Add(redraw ? "RefreshAllRows redraw" : "RefreshAllRows");
    }
    void RefreshSummaryRows() override { Add("RefreshSummaryRows"); }
    void UpdateRowCounts() override { Add("UpdateRowCounts"); }
    ListRowCounts RowCounts() const override { return {}; }
    int GetSelectedCount() const override { return 0; }
    CStock* GetCurrentStock() const override { return nullptr; }
    void AutoSizeColumns() override { Add("AutoSizeColumns"); }
    void TakeFocus() override { Add("TakeFocus"); }
    bool HasFocus() const override { return false; }

    bool insertOk = true;
    // The folder display: the stocks and holdings added, the focused row, the sheet.
    std::vector<CStock*> stocks;
    std::vector<CStock*> holdings;
    CQuote* current = nullptr;
    uint32_t sheet = 0;

private:
    // Adds the view's prefix, so that "SortItems" reads "list.SortItems" among the calls of the
    // other fakes.
    void Add(const std::string& call) { log_.push_back("list." + call); }
    CallLog& log_;
};

// Only hiding the properties is logged. The update, timer and status bar calls do nothing, so they
// don't disturb a test that compares the whole log.
class FakeFrame : public IMainFrame {
public:
    explicit FakeFrame(CallLog& log) : log_(log) {}
    void ShowUpdateStarted(int) override {}
    void ShowUpdateProgress(int, int, int) override {}
    void ShowUpdateFinished(int) override {}
    void ArmFetchTimer(int) override {}
    void KillFetchTimer(int) override {}
    void ArmAutoUpdateTimer() override {}
    void ShowExtract(const std::vector<CStock*>&, int) override {}
    bool IsPropertiesVisible() const override { return propertiesVisible; }
    // Clears the flag as well, so the document sees the window gone when it asks again.
    void HideProperties() override {
        log_.push_back("frame.HideProperties");
        propertiesVisible = false;
    }
    void UpdateStatusBar() override {}

    bool propertiesVisible = false;

private:
    CallLog& log_;
};

class FakeTabs : public ITabPane {
public:
    void SetTabSize(int s) override { step = s; }
    int step = 0;
};

class FakeImportDialog : public IImportDialog {
public:
    // The count tells a call with null from no call at all, since `stock` is null in both cases.
    void SetStock(CStock* s) override {
        stock = s;
        ++calls;
    }
    CStock* stock = nullptr;
    int calls = 0;
};

// An update engine whose workers are real threads. Each worker runs `work` once (it may wait
// for an answer to a question), then loops until it is cancelled; a stuck worker ignores the
// cancel and runs until Release. WaitForWorkers waits at most `waitCap` (tests do not wait
// the real bound) and joins what ended.
class ThreadEngine : public IUpdateEngine {
public:
    explicit ThreadEngine(CallLog& log) : log_(log) {}
    // Release must come first: a worker that is stuck or was never cancelled would keep join
    // waiting forever, and destroying a thread that is still joinable ends the process.
    ~ThreadEngine() override {
        Release();
        for (auto& t : threads_) {
            if (t.joinable()) t.join();
        }
    }

    void Start(int workers, bool stuck, std::function<void()> work = {}) {
        // Set before the first thread exists, so `work` already sees an update running.
        updating_ = true;
        for (int i = 0; i < workers; ++i) {
            threads_.emplace_back([this, stuck, work] {
                // Runs without the mutex, so a cancel or a wait can go on while `work` is blocked.
                // Neither cancel nor Release interrupts it; `work` has to return by itself.
                if (work) work();
                std::unique_lock<std::mutex> lock(mutex_);
                // The condition is checked before sleeping, so a cancel that came during `work` is
                // not missed. With stuck set, cancelled_ alone leaves it false and only released_
                // ends the wait. Both flags stay set, so workers started later end as soon as
                // their work returns.
                changed_.wait(lock, [&] { return released_ || (!stuck && cancelled_); });
                ++ended_;
                changed_.notify_all();
            });
        }
    }
    // Lets a stuck worker end (the test's teardown).
    void Release() {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    bool AllEnded() {
        std::lock_guard<std::mutex> lock(mutex_);
        return ended_ == static_cast<int>(threads_.size());
    }

    bool IsQuoteUpdating() const override { return updating_; }
    bool IsChartUpdating() const override { return false; }
    void CancelUpdate() override {
        log_.push_back("engine.CancelUpdate");
        std::lock_guard<std::mutex> lock(mutex_);
        cancelled_ = true;
        changed_.notify_all();
    }
    bool WaitForWorkers(std::chrono::milliseconds bound) override {
        log_.push_back("engine.WaitForWorkers");
        // Keeps the bound as asked for, before the cap, so a test can check the document's real
        // value without waiting for it.
        boundGiven = bound;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // With the default cap, a bound of 20000 ms waits at most 5000 and one of 200 waits
            // 200. With no workers the condition holds at once. On a timeout the threads and
            // updating_ stay as they are, so the engine still reports an update and a later call
            // can wait again.
            if (!changed_.wait_for(lock, std::min(bound, waitCap),
                                   [&] { return ended_ == static_cast<int>(threads_.size()); }))
                return false;
        }
        // Every worker has counted itself out by now, so join waits only for the threads to exit.
        // The count goes back to 0 together with the list, since the two are compared.
        for (auto& t : threads_) t.join();
        threads_.clear();
        ended_ = 0;
        updating_ = false;
        return true;
    }
    void UpdateWatchList() override {}
    void UpdateAllStocks() override {}
    void FetchAgain(int) override {}
    int FetchLatestVersion() override { return 0; }

    std::chrono::milliseconds waitCap{5000};
    std::chrono::milliseconds boundGiven{0};

private:
    CallLog& log_;
    // Atomic because `work` may ask for it on a worker thread while the test's thread changes it.
    std::atomic<bool> updating_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool cancelled_ = false;
    bool released_ = false;
    int ended_ = 0;
    std::vector<std::thread> threads_;
};

// ---- The fixture ----

// A small master: an index (not an ordinary stock code) and four stocks.
inline const char* kMaster =
    "-3,0,0,v,20260101,x\r\n"
    "1001,1,38,日経平均株価,0,x\r\n"
    "1301,1,1,極洋,0,x\r\n"
    "6758,1,16,ソニーグループ,0,x\r\n"
    "7203,1,17,トヨタ自動車,0,x\r\n"
    "9984,1,31,ソフトバンクグループ,0,x\r\n";

// Every test has its own home with an install folder holding the master; the document's data
// folder is the application-data folder unless a test configures one.
class QuoDocFixture : public testenv::TempHomeTest {
protected:
    void SetUp() override {
        // The dirty marks live outside the fixture, so marks left by an earlier test in the same
        // process would otherwise count as changes in this one.
        ResetUserMarksDirtyForTest();
        ClearWatchListDirty();
        install_ = home_.Path("install");
        std::filesystem::create_directories(install_);
        SetInstallFolder(install_);
        WriteCp932(install_ + "/MARKET.CSV", kMaster);
    }
    void TearDown() override {
        // The alarm settings and the active document also outlive the fixture; putting them back
        // keeps them from the next test.
        SetAlarmSettings(AlarmSettings{});
        SetActiveQuoDoc(nullptr);
    }

    // The setup program's uninstall entry names the install folder.
    static void SetInstallFolder(const std::string& folder) {
        // For the folder /tmp/in the entry reads "/tmp/in/setup" /r, quotes included, which keep a
        // path with spaces in one piece.
        ASSERT_TRUE(
            plat::Hive::Get(plat::HiveRoot::Machine)
                .SetString(kUninstallKey, "UninstallString", "\"" + folder + "/setup\" /r"));
    }
    std::string AppData() const { return home_.Path("data/vantrel soft/mirel"); }

    static void WriteCp932(const std::string& path, const std::string& utf8) {
        testenv::WriteFileBytes(path, plat::Utf8ToCp932(utf8));
    }
    static void SetTime(const std::string& path, time_t seconds) {
        // The first entry is the access time, the second the modification time; both get the same
        // whole second.
        const struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(utimes(path.c_str(), times), 0);
    }

    // A started document (history and portfolio loaded) with the fakes registered.
    std::unique_ptr<CQuoDoc> StartedDoc() {
        // The fakes are registered after the loading, so the log holds nothing from it. The
        // document keeps pointers to the fixture's members and must not be used after they are
        // gone. EXPECT is used because ASSERT can't return from a function that has a result.
        auto doc = std::make_unique<CQuoDoc>();
        EXPECT_TRUE(doc->OnNewDocument());
        doc->LoadHistoryAndPortfolio();
        doc->SetTreeView(&tree_);
        doc->SetListView(&list_);
        doc->SetFrame(&frame_);
        return doc;
    }

    std::string install_;
    // Declared before the fakes, which hold references to it: members are destroyed in reverse
    // order, so the log outlives them.
    CallLog log_;
    FakeTree tree_{log_};
    FakeList list_{log_};
    FakeFrame frame_{log_};
    testenv::CaptureMessages messages_{plat::kIdYes};
};

}  // namespace quodoctest
