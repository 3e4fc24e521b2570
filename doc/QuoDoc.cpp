#include "doc/QuoDoc.h"

#include "doc/TradeDialogs.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <filesystem>
#include <system_error>

#include "data/DataFolder.h"
#include "data/common/DataChanges.h"
#include "data/common/Helpers.h"
#include "data/common/MessageBox.h"
#include "data/lists/Quote.h"
#include "data/stock/Stock.h"
#include "doc/DataFolderSync.h"
#include "doc/FolderQuery.h"
#include "doc/FolderTree.h"
#include "doc/TradeDialogs.h"
#include "platform/Cp932.h"
#include "platform/FileCopy.h"
#include "platform/FileSystemKind.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/RecordLock.h"

namespace {

std::atomic<CQuoDoc*> g_activeDoc{nullptr};

// Notification bits a new watch entry starts without: the notified ones and "seen".
constexpr int kFreshAlarmMask = AlarmBit::kNotifyMask | AlarmBit::kSeen;

// Suspends the list's drawing for its lifetime (no list: nothing).
class DrawingSuspended {
public:
    explicit DrawingSuspended(IListView* list) : list_(list) {
        if (list_) list_->SuspendDrawing();
    }
    ~DrawingSuspended() {
        if (list_) list_->ResumeDrawing();
    }
    DrawingSuspended(const DrawingSuspended&) = delete;
    DrawingSuspended& operator=(const DrawingSuspended&) = delete;

private:
    IListView* list_;
};

bool IsMarketKind(int kind) {
    return kind >= 1 && kind <= 4;
}

// The rows of a drop that belong to a list of the given row flag; a summary row never moves.
std::vector<CQuote*> RowsOf(const std::vector<CQuote*>& rows, uint32_t flag) {
    std::vector<CQuote*> out;
    for (CQuote* r : rows) {
        if (r != nullptr && r->HasFlag(flag) && !r->IsSummary()) out.push_back(r);
    }
    return out;
}

}  // namespace

CQuote* FolioDialogPreselection(CQuote* row) {
    if (row == nullptr || row->HasFlag(RowFlag::kSummaryMask | RowFlag::kPlaceholder))
        return nullptr;
    return row;
}

CQuote* HistDialogPreselection(CQuote* row) {
    if (row == nullptr || row->HasFlag(RowFlag::kSummaryMask)) return nullptr;
    return row;
}

CQuoDoc* GetActiveQuoDoc() {
    return g_activeDoc.load(std::memory_order_acquire);
}

void SetActiveQuoDoc(CQuoDoc* doc) {
    g_activeDoc.store(doc, std::memory_order_release);
}

CQuoDoc::CQuoDoc(CRegData& settings)
    : settings_(settings), shareTest_(&plat::IsSmbOrCifs), data_(settings) {}

CQuoDoc::~CQuoDoc() {
    // A start begun and never finished (the caller failed meanwhile) ends first: its worker
    // writes the data this destroys. One that found no thread has not run and does not now.
    if (dataStart_.valid() &&
        dataStart_.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
        dataStart_.wait();
    *alive_ = false;
    if (saver_) SetDataChangeListener(std::move(previousListener_));
    // A document that goes stops being the active one; one registered since stays.
    CQuoDoc* self = this;
    g_activeDoc.compare_exchange_strong(self, nullptr);
}

// ---- Start and close ----

bool CQuoDoc::OnNewDocument() {
    BeginNewDocument();
    return FinishNewDocument();
}

bool CQuoDoc::PrepareDataFolder() {
    // The data folder, not the current directory, is where the files live: that is what must
    // not be a Windows share.
    const std::string folder = data_.DataFolder().Path();
    if (!folder.empty() && shareTest_ && shareTest_(folder)) {
        MessageBoxOk(kNetworkDriveRefusal);
        return false;
    }
    // A data folder that cannot be used is no reason to stop here: the master's load reports
    // what is missing.
    ResetDataFiles();
    // Before anything is loaded, so that the loaders read the copies.
    SyncInFromOutsideFolder();
    return true;
}

void CQuoDoc::BeginNewDocument() {
    assert(!dataStart_.valid() && "a data start is already running");
    if (!PrepareDataFolder()) return;
    auto start = [this] {
        // Its messages wait for the caller's thread: a worker shows none itself.
        plat::HoldMessages held;
        DataStart result;
        result.ok = data_.Start();
        result.messages = held.Take();
        return result;
    };
    dataStartCaller_ = std::this_thread::get_id();
    dataStarting_.store(true, std::memory_order_release);
    try {
        dataStart_ = std::async(std::launch::async, start);
    } catch (const std::system_error&) {
        // No thread to be had: the start runs in FinishNewDocument instead.
        dataStart_ = std::async(std::launch::deferred, start);
    }
}

void CQuoDoc::WaitForDataStart() {
    assert(std::this_thread::get_id() == dataStartCaller_ &&
           "the data is reached from another thread while its start runs");
    dataStart_.wait();  // the wait orders the worker's writes before what follows
    dataStarting_.store(false, std::memory_order_release);
}

bool CQuoDoc::FinishNewDocument() {
    if (!dataStart_.valid()) return false;  // refused: the user has been told
    DataStart result;
    {
        struct Done {
            std::atomic<bool>& flag;
            ~Done() { flag.store(false, std::memory_order_release); }
        } done{dataStarting_};
        result = dataStart_.get();
    }
    plat::ShowHeld(result.messages);
    return result.ok;
}

void CQuoDoc::LoadHistoryAndPortfolio() {
    data_.LoadHistoryAndPortfolio();
}

bool CQuoDoc::ResetDataFiles() {
    // Every file of the documents is opened by its path in the data folder in use (the base
    // folder of each), so nothing changes the current directory.
    std::string folder;
    if (data_.DataFolder().Get(folder) <= 0) return false;
    if (IsFolderPathTooLong(folder)) {
        MessageBoxOk(folder);
        return false;
    }
    // Before the shipped files are copied in, which then replace what the reset removed.
    if ((resetRequested_ || (ctrlHeld_ && ctrlHeld_())) && AskDataReset())
        ResetDataFolderFiles(folder);

    std::string install;
    if (settings_.GetInstallFolder(install, CDataFolder::kPathBytes) == 0 || install.empty())
        return true;
    if (IsFolderPathTooLong(install)) {
        MessageBoxOk(install);
        return true;
    }
    // A shipped file newer than the data folder's replaces it; failures leave the old file.
    for (const char* name : kShippedFiles)
        plat::CopyIfNewer(plat::JoinPath(install, name), plat::JoinPath(folder, name));
    return true;
}

bool CQuoDoc::SaveDataFiles(bool force) {
    // The folder files first: the list files' folder numbers refer to them.
    bool ok = tree_ == nullptr || tree_->SaveTree(force);
    ok = data_.Save(force) && ok;
    return ok;
}

CQuoDoc::CloseResult CQuoDoc::OnCloseDocument() {
    // What the writer holds goes to disk before the close writes the files again.
    closing_ = true;
    FlushAutoSave();
    if (engine_->IsUpdating()) engine_->CancelUpdate();
    // A worker waiting for an answer on the UI thread would never see its stop.
    plat::CancelWaitingMessages();
    if (!engine_->WaitForWorkers(kWorkerJoinBound)) {
        // A worker still runs and may write records: save what can be saved while it cannot,
        // and leave it everything it may hold (the store too).
        plat::HoldMessages held;
        {
            plat::ExclusiveRecordLock lock(Universe().RecordLock());
            SaveDataFiles(false);
        }
        held.Show();
        // Every file is written whole (renamed into place) and the store is read through its
        // backup, so the copy-out is sound beside the worker.
        SyncOutToOutsideFolder();
        return CloseResult::kWorkersStuck;
    }
    SaveDataFiles(false);
    // After every file is saved, so the outside folder gets what was saved.
    SyncOutToOutsideFolder();
    data_.Close();
    return CloseResult::kClosed;
}

// ---- Saving as the user goes ----

void CQuoDoc::EnableAutoSave(PostToUi post) {
    if (saver_ || !post) return;
    post_ = std::move(post);
    uiThread_ = std::this_thread::get_id();
    std::weak_ptr<bool> alive = alive_;
    PostToUi poster = post_;
    // On the writer thread: the user hears of it on the UI thread, unless the document is gone.
    saver_ = std::make_unique<plat::DeferredSaver>(
        [alive, poster](const std::string& path, const std::string& error) {
            poster([alive, path, error] {
                if (alive.expired()) return;
                const std::string name = std::filesystem::path(path).filename().string();
                MessageBoxOk(std::string(kAutoSaveFailed) + "\n" + name + "\n" + error);
            });
        });
    previousListener_ = SetDataChangeListener([this] {
        // A worker's change waits for the next save; a half-made change on the UI thread is
        // saved once its handler has returned.
        if (std::this_thread::get_id() == uiThread_) RequestAutoSave();
    });
}

void CQuoDoc::FlushAutoSave() {
    if (saver_) saver_->Flush();
}

size_t CQuoDoc::AutoSaveWrites() const {
    return saver_ ? saver_->WriteCount() : 0;
}

void CQuoDoc::RequestAutoSave() {
    if (closing_) return;
    if (autoSaveHolds_ > 0) {
        autoSaveDue_ = true;
        return;
    }
    if (autoSavePosted_) return;
    autoSavePosted_ = true;
    std::weak_ptr<bool> alive = alive_;
    post_([this, alive] {
        if (!alive.expired()) RunAutoSave();
    });
}

void CQuoDoc::RunAutoSave() {
    autoSavePosted_ = false;
    if (closing_) return;
    if (autoSaveHolds_ > 0) {
        autoSaveDue_ = true;
        return;
    }
    // The workers write records under the exclusive lock while an update runs: the lists are
    // formatted under the shared one. Nothing may be shown under it; a failure to format (no
    // data folder) is shown after.
    plat::HoldMessages held;
    {
        plat::SharedRecordLock lock(Universe().RecordLock());
        plat::DeferredSaveScope deferred(*saver_);
        SaveDataFiles(false);
    }
    held.Show();
}

CQuoDoc::AutoSaveHold::AutoSaveHold(CQuoDoc& doc) : doc_(doc) {
    ++doc_.autoSaveHolds_;
}

CQuoDoc::AutoSaveHold::~AutoSaveHold() {
    if (--doc_.autoSaveHolds_ == 0 && doc_.autoSaveDue_ && doc_.saver_) {
        doc_.autoSaveDue_ = false;
        doc_.RequestAutoSave();
    }
}

void CQuoDoc::SyncInFromOutsideFolder() {
    SyncWithOutsideFolder(settings_, data_, SyncDirection::kIn);
}

void CQuoDoc::SyncOutToOutsideFolder() {
    SyncWithOutsideFolder(settings_, data_, SyncDirection::kOut);
}

// ---- Registration ----

void CQuoDoc::SetTabPane(TabPane pane, ITabPane* view) {
    tabs_[static_cast<int>(pane)] = view;
}

void CQuoDoc::SetUpdateEngine(IUpdateEngine* engine) {
    engine_ = engine != nullptr ? engine : &nullEngine_;
}

// ---- Row operations ----

void CQuoDoc::InsertShownRow(CQuote* row, bool refreshSummaries) {
    if (list_ == nullptr) return;
    bool inserted;
    {
        DrawingSuspended suspended(list_);
        inserted = list_->InsertItem(row);
    }
    if (!inserted) return;
    if (refreshSummaries) list_->RefreshSummaryRows();
    list_->SortItems();
    list_->SelectItem(row);
    list_->UpdateRowCounts();
}

void CQuoDoc::SelectFolderAndRow(int kind, int folder, CQuote* row) {
    if (tree_ == nullptr) return;
    tree_->SelectFolder(kind, folder);
    if (list_ != nullptr) list_->SelectItem(row);
}

void CQuoDoc::AddWatchEntry(int folder, const char* code, int lower, int upper, const char* memo) {
    if (code == nullptr) return;
    CQuote* row = WatchList().AddCode(folder, code);
    if (row == nullptr || row->stock == nullptr) return;
    CStock& stock = *row->stock;
    {
        // Workers may be applying quotes to the same record.
        plat::ExclusiveRecordLock lock(Universe().RecordLock());
        if (memo != nullptr) stock.SetMemoLine(memo);
        // Targets come in yen; codes other than ordinary stocks keep them in hundredths.
        const int64_t scale = stock.IsEquity() ? 1 : 100;
        if (upper != 0) stock.alarm.SetUpperTarget(ClampToInt(upper * scale));
        if (lower != 0) stock.alarm.SetLowerTarget(ClampToInt(lower * scale));
        if (stock.alarm.BasePrice() == 0) {
            // Notification prices of ordinary stocks are whole yen; the price is in tenths.
            stock.alarm.SetBasePrice(stock.IsEquity() ? DivRound(stock.price, 10, true)
                                                      : stock.price);
            stock.alarm.SetBaseDate(0, 0, 0);  // today
        }
        stock.alarm.ClearSignal(kFreshAlarmMask);
        stock.alarm.Evaluate();
    }
    SetWatchListDirty();

    const int kind = ShownKind();
    if (IsMarketKind(kind) || kind == 8 || kind == 9) {
        if (list_ != nullptr) list_->RefreshItem(row);
    } else if (kind == 0 && ShownFolder() == folder) {
        InsertShownRow(row, false);
    } else {
        SelectFolderAndRow(0, folder, row);
    }
}

void CQuoDoc::AddFolioEntry(int folder, const char* code, const CQuote& position) {
    if (code == nullptr) return;
    CQuote trade = position;
    trade.folder = folder;
    trade.code = code;
    CQuote* row = Portfolio().AddPosition(trade);
    if (row == nullptr) return;
    if (ShownKind() == 6 && ShownFolder() == folder) {
        InsertShownRow(row, true);
    } else {
        SelectFolderAndRow(6, folder, row);
    }
}

void CQuoDoc::AddHistoryEntry(int folder, const char* code, int year, int month, int day, int kind,
                              int amount, int shares, const char* memo) {
    if (code == nullptr) return;
    CQuote* row = History().AddEntry(folder, code, year, month, day, kind, amount, shares, memo);
    if (row == nullptr) return;
    const int shown = ShownKind();
    if (shown == 7) {
        // The root shows every account's entries.
        const int current = ShownFolder();
        if (current == 0 || current == folder) {
            InsertShownRow(row, true);
        } else {
            SelectFolderAndRow(7, folder, row);
        }
        return;
    }
    // A trade booked from elsewhere (the portfolio's settlement) leaves the tree where it is.
    if (kind == HistKind::kSale || kind == HistKind::kPurchase) return;
    SelectFolderAndRow(7, folder, row);
}

void CQuoDoc::DoAddFolioDialog(int folder, CQuote* row) {
    if (tradeDialogs_ != nullptr) tradeDialogs_->RunAddFolio(folder, FolioDialogPreselection(row));
}

void CQuoDoc::DoAddHistDialog(int folder, CQuote* row) {
    if (tradeDialogs_ != nullptr) tradeDialogs_->RunAddHist(folder, HistDialogPreselection(row));
}

void CQuoDoc::MoveWatchRows(int folder, const std::vector<CQuote*>& rows) {
    std::vector<CQuote*> moving;
    for (CQuote* r : RowsOf(rows, RowFlag::kWatch)) {
        if (r->folder != folder) moving.push_back(r);
    }
    if (moving.empty() || !WatchList().MoveRows(folder, moving)) return;
    if (ShownKind() != 0 || list_ == nullptr) return;
    DrawingSuspended suspended(list_);
    for (CQuote* r : moving) {
        if (r->folder == folder) list_->DeleteItem(r);
    }
}

void CQuoDoc::MoveFolioRows(int folder, const std::vector<CQuote*>& rows) {
    if (ShownKind() != 6) return;
    const std::vector<CQuote*> moving = RowsOf(rows, RowFlag::kPosition);
    if (moving.empty() || !Portfolio().MoveRows(folder, moving)) return;
    if (list_ == nullptr) return;
    {
        DrawingSuspended suspended(list_);
        for (CQuote* r : moving) list_->DeleteItem(r);
    }
    list_->RefreshSummaryRows();
}

void CQuoDoc::MoveHistoryRows(int folder, const std::vector<CQuote*>& rows) {
    if (ShownKind() != 7) return;
    const std::vector<CQuote*> moving = RowsOf(rows, RowFlag::kHistory);
    if (moving.empty() || !History().MoveRows(folder, moving)) return;
    if (list_ == nullptr) return;
    {
        DrawingSuspended suspended(list_);
        if (ShownFolder() != 0) {
            for (CQuote* r : moving) list_->DeleteItem(r);
        } else {
            // The root keeps showing them: only their account texts change.
            list_->RefreshAllRows(true);
        }
    }
    list_->RefreshSummaryRows();
}

void CQuoDoc::AddItemsToWatchFolder(int folder, const std::vector<CQuote*>& rows) {
    std::vector<CStock*> stocks;
    for (CQuote* r : rows) {
        if (r != nullptr && !r->IsSummary() && r->stock != nullptr) stocks.push_back(r->stock);
    }
    if (stocks.empty() || !WatchList().AddStocks(folder, stocks)) return;
    if (list_ == nullptr) return;
    const int kind = ShownKind();
    if (IsMarketKind(kind)) {
        // The market lists show the watch mark of their stocks.
        list_->RefreshAllRows(true);
    } else if (kind == 0 && ShownFolder() == folder) {
        std::vector<CQuote*> shown;
        WatchList().GetRows(folder, shown);
        list_->ResetListSort();
        list_->ResetList(static_cast<int>(shown.size()));
        {
            DrawingSuspended suspended(list_);
            for (CQuote* r : shown) list_->AddItem(r);
        }
        list_->SortItems();
    }
    list_->UpdateRowCounts();
}

void CQuoDoc::CloseProperties() {
    if (frame_ == nullptr || !frame_->IsPropertiesVisible()) return;
    frame_->HideProperties();
    if (list_ != nullptr) list_->TakeFocus();
}

bool CQuoDoc::IsPropertiesVisible() const {
    return frame_ != nullptr && frame_->IsPropertiesVisible();
}

void CQuoDoc::SetTabButtonSize(int step) {
    for (ITabPane* pane : tabs_) {
        if (pane != nullptr) pane->SetTabSize(step);
    }
}

void CQuoDoc::NotifyImportDialogStock(CStock* stock) {
    if (importDialog_ != nullptr) importDialog_->SetStock(stock);
}

// ---- Folder display ----

void CQuoDoc::FillRows(const std::vector<CQuote*>& rows) {
    list_->ResetList(static_cast<int>(rows.size()));
    DrawingSuspended suspended(list_);
    for (CQuote* r : rows) list_->AddItem(r);
}

void CQuoDoc::FillHoldings(int number, uint32_t sheet) {
    CDocFolio& folio = Portfolio();
    folio.SetTotalsFolder(number);
    std::vector<CQuote*> positions;
    folio.GetPositionStocks(positions);
    const std::vector<CDocFolio::SummaryRecord> summaries = HoldingSummaries(sheet, number == 0);
    list_->ResetList(static_cast<int>(positions.size() + summaries.size()));
    DrawingSuspended suspended(list_);
    for (CQuote* p : positions)
        if (p->stock != nullptr && ShowsHolding(sheet, p->stock->HasOpenPosition() != 0))
            list_->AddHolding(p->stock);
    for (CDocFolio::SummaryRecord which : summaries) list_->AddHolding(&folio.SummaryStock(which));
}

void CQuoDoc::ShowFolder(int kind, int number) {
    if (list_ == nullptr) return;
    BusyScope busy(busy_);
    if (kind == FolderKind::kSignal || kind == FolderKind::kRanking) list_->FillTabs(kind, number);
    list_->ResetListSort();
    const uint32_t sheet =
        kind >= 0 && kind < FolderKind::kCount ? list_->RememberedSheet(kind) : 0;
    std::vector<CQuote*> rows;
    switch (FolderFillOf(kind, sheet)) {
        case FolderFill::kNone:
            list_->ResetList(0);
            return;
        case FolderFill::kStocks: {
            StockList stocks;
            CollectFolderStocks(Universe(), kind, number, stocks);
            list_->ResetList(static_cast<int>(stocks.size()));
            DrawingSuspended suspended(list_);
            for (CStock* s : stocks) list_->AddStock(s);
            break;
        }
        case FolderFill::kWatchRows:
            WatchList().GetRows(number, rows);
            FillRows(rows);
            break;
        case FolderFill::kHoldings:
            FillHoldings(number, sheet);
            break;
        case FolderFill::kFolioRows:
            Portfolio().SetCurrentFolder(number);
            Portfolio().GetRows(rows, sheet);
            FillRows(rows);
            break;
        case FolderFill::kHistoryRows:
            History().SetCurrentFolder(number);
            History().GetRows(rows, sheet);
            FillRows(rows);
            break;
    }
    list_->SortItems();
    list_->AutoSizeColumns();  // the list sizes only when automatic widths are on
    list_->UpdateRowCounts();
}

void CQuoDoc::ShowSheet() {
    if (list_ == nullptr) return;
    const int kind = ShownKind();
    const int number = std::max(0, ShownFolder());
    const uint32_t sheet =
        kind >= 0 && kind < FolderKind::kCount ? list_->RememberedSheet(kind) : 0;
    std::vector<CQuote*> rows;
    switch (FolderFillOf(kind, sheet)) {
        case FolderFill::kHoldings:
            FillHoldings(number, sheet);
            break;
        case FolderFill::kFolioRows: {
            // The focused position stays focused when the new sheet shows it.
            CQuote* current = list_->GetCurrentItem();
            Portfolio().SetCurrentFolder(number);
            Portfolio().GetRows(rows, sheet);
            FillRows(rows);
            if (current != nullptr && std::find(rows.begin(), rows.end(), current) != rows.end())
                list_->SelectItem(current);
            break;
        }
        case FolderFill::kHistoryRows:
            History().SetCurrentFolder(number);
            History().GetRows(rows, sheet);
            FillRows(rows);
            break;
        default:
            list_->RebuildColumns(true);
            break;
    }
    list_->AutoSizeColumns();
    list_->UpdateRowCounts();
}

void CQuoDoc::ShowStockList(const std::vector<CStock*>& stocks) {
    if (list_ == nullptr) return;
    BusyScope busy(busy_);
    list_->ResetListSort();
    list_->ResetList(static_cast<int>(stocks.size()));
    {
        DrawingSuspended suspended(list_);
        for (CStock* s : stocks) list_->AddStock(s);
    }
    list_->SortItems();
    list_->UpdateRowCounts();
}
