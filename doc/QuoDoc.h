// The program's document: the data (CDataDoc) with the calculator, the views registered with
// it, the update engine behind its seam, and the document's start, save and close. Views,
// dialogs and the update code reach one another through it. It runs headless: the windows
// register through the interfaces of ViewInterfaces.h and FrameInterface.h.
//
// Start (OnNewDocument): refuse a data folder on an SMB/CIFS share; the data folder, the data
// reset when asked for and the copy-in of newer shipped files (ResetDataFiles); the copy-in
// from the outside folder; the data's start (on a worker while the caller builds its windows,
// BeginNewDocument and FinishNewDocument). Close (OnCloseDocument): stop and wait for the
// workers, then SaveDataFiles (folder files first, through the tree), then the copy-out to the
// outside folder; only then may the views and the frame go.
//
// Threads: UI thread only, except what the members document (the data's records are read by
// the update workers under the record lock, and the data's start may run on a worker: the
// data's accessors wait for it).
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/DataDoc.h"
#include "data/money/Calc.h"
#include "doc/BusyScope.h"
#include "doc/CalendarDateHolder.h"
#include "doc/FrameInterface.h"
#include "doc/IUpdateEngine.h"
#include "doc/ViewInterfaces.h"
#include "platform/DeferredSave.h"
#include "platform/Messages.h"

class CQuote;
class CStock;
class CTax;
class ITradeDialogs;

// How long a close waits for the update workers before it gives up on them.
constexpr std::chrono::milliseconds kWorkerJoinBound{10000};

// Start-up refuses a data folder on a Windows network share.
constexpr const char* kNetworkDriveRefusal =
    "ネットワークドライブからは、【ミレル】を起動できません";
// The shipped files copied into the data folder when the install folder's copy is newer, in
// this order.
constexpr const char* kShippedFiles[] = {"MARKET.CSV", "YUTAI.CSV", "EVENT.CSV",
                                         "SLIST.DAT",  "PLIST.DAT", "HLIST.DAT",
                                         "STREE.DAT",  "PTREE.DAT", "HTREE.DAT"};

// A settlement whose account-history amount does not fit one entry (an int of yen).
constexpr const char* kHistoryAmountTooLarge =
    "金額が大きすぎるため、1件の取引履歴として記録できません。";
// A file that a save as the user goes could not write.
constexpr const char* kAutoSaveFailed = "ファイルの書き込みに失敗しました";

// The row a trading dialog starts with: the given one, or null for a summary row (the
// portfolio dialog also for a row of a stock not in the universe), where the dialog's own
// default applies.
CQuote* FolioDialogPreselection(CQuote* row);
CQuote* HistDialogPreselection(CQuote* row);

class CQuoDoc {
public:
    explicit CQuoDoc(CRegData& settings = TheRegData());
    ~CQuoDoc();
    CQuoDoc(const CQuoDoc&) = delete;
    CQuoDoc& operator=(const CQuoDoc&) = delete;

    // ---- Start and close ----
    // False ends the start-up (the user has been told why, or start-up shows its message):
    // a data folder on a network share, or a stock master that could not be loaded.
    bool OnNewDocument();
    // OnNewDocument in two halves, for a caller with other work meanwhile (the main window's
    // construction). Begin does on the calling thread what may ask the user (the share
    // refusal, the data reset, the copy-ins), then starts the data's start (CDataDoc::Start)
    // on a worker, whose messages are held. Finish waits for it, shows what it held in order
    // and returns what OnNewDocument would (an exception of the start is rethrown here).
    // Meanwhile the worker writes the records without the record lock, as a start does: the
    // data's accessors below wait for it to end (on the thread that began it; another thread
    // must not reach the data then). Each Begin is followed by one Finish; the destructor
    // waits for a start still running.
    void BeginNewDocument();
    bool FinishNewDocument();
    // The tree's initial update: the history, then the portfolio, with their folder files.
    void LoadHistoryAndPortfolio();
    enum class CloseResult {
        kClosed,        // saved and closed; the views and the frame may go
        kWorkersStuck,  // a worker did not end: saved under the record lock; do not free the
                        // document, end the process
    };
    // Stops the update (a worker's waiting question is answered No), waits for the workers at
    // most kWorkerJoinBound, saves what changed, then closes the quote store. When a worker
    // did not end, the save runs under the exclusive record lock (its messages are shown after
    // the lock is let go) and the store stays open: the caller ends the process without
    // destroying the document.
    CloseResult OnCloseDocument();
    // What changed of the folder files (through the tree), the portfolio, the history, the
    // watch list and the user marks, in that order; force writes all. False when a file could
    // not be written (the user has been told). The save command shares it. A close whose
    // worker is stuck runs it under the exclusive record lock: SaveTree must not take it.
    bool SaveDataFiles(bool force = false);

    // ---- Saving as the user goes ----
    // A confirmed change (a dialog's OK, a drop, a delete, a rename, a settle) must not wait
    // for the next save to reach the disk. Once enabled, every change of the data files made
    // on this (the UI) thread posts one save (a burst of changes posts one); that save formats
    // what changed on the UI thread and hands the files to a writer thread (plat::
    // DeferredSaver), which writes each changed file once and never a file whose content it
    // wrote last. Changes made by the update workers wait for the next save. A write that
    // fails is told to the user through post. The save command and the close wait for the
    // writer, then save as before. Off until enabled (headless tools and most tests).
    using PostToUi = std::function<void(std::function<void()>)>;
    void EnableAutoSave(PostToUi post);
    // Waits until every file handed to the writer is written (or has failed).
    void FlushAutoSave();
    // While one lives no save runs as the user goes (export and import point the documents at
    // another folder); a save asked for meanwhile runs when the last goes.
    class AutoSaveHold {
    public:
        explicit AutoSaveHold(CQuoDoc& doc);
        ~AutoSaveHold();
        AutoSaveHold(const AutoSaveHold&) = delete;
        AutoSaveHold& operator=(const AutoSaveHold&) = delete;

    private:
        CQuoDoc& doc_;
    };
    // Files the writer wrote since autosave was enabled (tests).
    size_t AutoSaveWrites() const;

    // ---- Data ----
    // The data: reached between BeginNewDocument and FinishNewDocument, it waits for the
    // data's start to end.
    CDataDoc& Data() { return ReadyData(); }
    CDocCom& Universe() { return ReadyData().Universe(); }
    CDocSelect& WatchList() { return ReadyData().WatchList(); }
    CDocFolio& Portfolio() { return ReadyData().Portfolio(); }
    CDocHist& History() { return ReadyData().History(); }
    CDocSec& FeePlans() { return ReadyData().FeePlans(); }
    // The data's objects without the wait: for a window built while the start may run, to
    // keep their addresses (a model, a lock), never to read or write them then.
    CDataDoc& DataForWiring() { return data_; }
    CCalc& Calc() { return calc_; }
    // The day selected in the stock form's calendar (the form writes it on the UI thread; the
    // update engine's chart fetchers and the charts read it on theirs). Empty without a form.
    CalendarDateHolder& CalendarDay() { return calendarDay_; }

    // ---- Registration (UI thread; null unregisters) ----
    enum class TabPane { kTree, kList, kForm, kChart };
    void SetTreeView(ITreeView* view) { tree_ = view; }
    void SetListView(IListView* view) { list_ = view; }
    void SetChartView(IChartView* view) { chart_ = view; }
    void SetFormView(IFormView* view) { form_ = view; }
    void SetTabPane(TabPane pane, ITabPane* view);
    void SetFrame(IMainFrame* frame) { frame_ = frame; }
    void SetImportDialog(IImportDialog* dialog) { importDialog_ = dialog; }
    // The engine outlives the document's use of it; null sets the null engine.
    void SetUpdateEngine(IUpdateEngine* engine);

    ITreeView* TreeView() const { return tree_; }
    IListView* ListView() const { return list_; }
    IChartView* ChartView() const { return chart_; }
    IFormView* FormView() const { return form_; }
    IMainFrame* Frame() const { return frame_; }
    IImportDialog* ImportDialog() const { return importDialog_; }
    IUpdateEngine& UpdateEngine() const { return *engine_; }

    // ---- Row operations ----
    // Each adds a row to its list (an unknown code is refused with a message there, a null
    // one does nothing) and shows it: in the list when the tree shows its folder, else by
    // selecting its folder and row (a watch entry shown in a market, alert or search list
    // only refreshes there; a buy or sell entry made elsewhere leaves the tree as it is).
    // Targets are in yen; the memo becomes the stock's one-line memo.
    void AddWatchEntry(int folder, const char* code, int lower, int upper, const char* memo);
    void AddFolioEntry(int folder, const char* code, const CQuote& position);
    void AddHistoryEntry(int folder, const char* code, int year, int month, int day, int kind,
                         int amount, int shares, const char* memo);
    // The position and history dialogs for a folder, the row preselected unless it is a
    // summary row (FolioDialogPreselection, HistDialogPreselection); nothing without dialogs.
    void DoAddFolioDialog(int folder, CQuote* row);
    void DoAddHistDialog(int folder, CQuote* row);
    // Settles an open position (app/core/Settlement.cpp) through the settle dialog: in full,
    // or in part with the rest split off into a new position, the opening commission divided
    // between the two as fixed fees; one account-history entry for the trade. Nothing for a
    // null or summary row, a row that is no position or is settled, a cancelled dialog, 0
    // shares, or a date with a 0 part.
    void SettlePosition(CQuote* row);
    // kFolioAdd: nothing while the accounts are shown; settles the current row of the
    // portfolio shown when it is an open position; else the position dialog. kHistAdd: the
    // history dialog.
    void OnFolioAddCommand();
    void OnHistAddCommand();
    // The window layer's trading dialogs (not owned; null: none).
    void SetTradeDialogs(ITradeDialogs* dialogs) { tradeDialogs_ = dialogs; }
    ITradeDialogs* TradeDialogs() const { return tradeDialogs_; }
    // A drop of list rows on a folder of their kind: only rows of that list move (summary
    // rows never), and the moved rows leave the list shown (the accounts' root keeps them).
    void MoveWatchRows(int folder, const std::vector<CQuote*>& rows);
    void MoveFolioRows(int folder, const std::vector<CQuote*>& rows);
    void MoveHistoryRows(int folder, const std::vector<CQuote*>& rows);
    // The stocks of the rows (summary rows skipped) join the watch folder; the list follows.
    void AddItemsToWatchFolder(int folder, const std::vector<CQuote*>& rows);

    // ---- Folder display ----
    // The list shows the folder (the tree's selection): tabs rebuilt for kinds 1 and 3, the
    // sort state forgotten, the rows or stocks of the kind collected and added with drawing
    // suspended, then sorted, sized (when automatic widths are on) and counted. A kind
    // outside 0-9 empties the list. Under the busy cursor.
    void ShowFolder(int kind, int number);
    // The list again for the shown folder on the sheet just chosen: the rows of the asset,
    // portfolio and account kinds (in the documents' order, the focused portfolio row kept),
    // else only the header; then sized and counted.
    void ShowSheet();
    // The list holds these stocks (the find view and the stock form); the shown folder stays.
    void ShowStockList(const std::vector<CStock*>& stocks);
    // The busy cursor around the long fills (the windows pass wxBeginBusyCursor and its end).
    void SetBusyHook(BusyHook hook) { busy_ = std::move(hook); }

    void CloseProperties();
    bool IsPropertiesVisible() const;
    void SetTabButtonSize(int step);
    void NotifyImportDialogStock(CStock* stock);

    // ---- Data folder ----
    // The data folder in use, the base folder of every document; the data reset (when asked
    // for, after two yes answers); the copy-in of newer shipped files from the install folder.
    // False when the data folder cannot be used.
    bool ResetDataFiles();
    // The start's reset is asked for: `--reset` on the command line, or Ctrl held at that
    // moment (the key test is a seam: the GUI passes wxGetKeyState, headless it is never held).
    void SetResetRequested(bool requested) { resetRequested_ = requested; }
    using KeyHeldTest = std::function<bool()>;
    void SetCtrlHeldTest(KeyHeldTest test) { ctrlHeld_ = std::move(test); }
    // The synchronisation with the outside folder (DataFolderSync.h): in at start, out after
    // every save of the data files (close and the save command).
    void SyncInFromOutsideFolder();
    void SyncOutToOutsideFolder();
    CRegData& Settings() { return settings_; }

    // The test of a network share that start-up refuses (plat::IsSmbOrCifs); tests put a fake.
    using ShareTest = std::function<bool(const std::string& folder)>;
    void SetShareTest(ShareTest test) { shareTest_ = std::move(test); }
    bool IsOnNetworkShare(const std::string& folder) const {
        return shareTest_ && shareTest_(folder);
    }

private:
    // The data, once its start has ended: a thread that reaches it while the start runs on its
    // worker waits for the start (the records are written without the record lock then).
    CDataDoc& ReadyData() {
        if (dataStarting_.load(std::memory_order_acquire)) WaitForDataStart();
        return data_;
    }
    void WaitForDataStart();
    // The share refusal, the data folder's reset and copy-ins: false when refused.
    bool PrepareDataFolder();

    void RequestAutoSave();
    void RunAutoSave();

    // A new row of the folder the list shows: inserted with drawing suspended and, when it
    // was, the summary rows (when asked), the sort, the selection and the counts follow.
    void InsertShownRow(CQuote* row, bool refreshSummaries);
    // A new row of another folder: the tree selects its folder (which fills the list), then
    // the list the row.
    void SelectFolderAndRow(int kind, int folder, CQuote* row);
    // The holding fill of portfolio folder `number` on the sheet.
    void FillHoldings(int number, uint32_t sheet);
    // Resets the list for the rows and adds them (row records), drawing suspended.
    void FillRows(const std::vector<CQuote*>& rows);
    int ShownKind() const { return tree_ ? tree_->CurrentKind() : -1; }
    int ShownFolder() const { return tree_ ? tree_->CurrentFolderNumber() : -1; }

    CRegData& settings_;
    ShareTest shareTest_;
    bool resetRequested_ = false;
    KeyHeldTest ctrlHeld_;
    BusyHook busy_;
    CDataDoc data_;
    // The data's start on its worker: what it returned and the messages it held.
    struct DataStart {
        bool ok = false;
        std::vector<plat::HeldMessage> messages;
    };
    std::future<DataStart> dataStart_;
    std::atomic<bool> dataStarting_{false};
    std::thread::id dataStartCaller_;
    CCalc calc_;
    CalendarDateHolder calendarDay_;
    ITreeView* tree_ = nullptr;
    IListView* list_ = nullptr;
    IChartView* chart_ = nullptr;
    IFormView* form_ = nullptr;
    ITabPane* tabs_[4] = {};
    IMainFrame* frame_ = nullptr;
    IImportDialog* importDialog_ = nullptr;
    ITradeDialogs* tradeDialogs_ = nullptr;
    CNullUpdateEngine nullEngine_;
    IUpdateEngine* engine_ = &nullEngine_;
    // Saving as the user goes: the poster, the UI thread, whether a save is posted, the holds.
    PostToUi post_;
    std::thread::id uiThread_;
    bool autoSavePosted_ = false;
    bool autoSaveDue_ = false;  // asked for while held
    bool closing_ = false;
    int autoSaveHolds_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // posted saves check it
    std::function<void()> previousListener_;
    std::unique_ptr<plat::DeferredSaver> saver_;  // last: its thread ends first
};

// The running program's document, or null before it exists and after it is gone.
CQuoDoc* GetActiveQuoDoc();
void SetActiveQuoDoc(CQuoDoc* doc);
