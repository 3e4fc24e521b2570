// The stock universe: the one owner of every stock record, the market events and the sector
// groups that the folder tree shows; the master and side files it loads; the user-mark files
// it saves; and the queries behind the tree's folders (data/universe/DocComQueries.cpp).
//
// Threads: the records live for the whole run and never move, so the lists, views and workers
// keep plain pointers to them. One reader-writer lock (RecordLock, platform/RecordLock.h)
// guards their values: a worker holds it exclusively (plat::ExclusiveRecordLock) while it
// applies one stock's quote, never across network or disk I/O; the UI holds it shared
// (plat::SharedRecordLock) while it reads for a paint, a sort or a query. The queries take no
// lock themselves, so that a caller holding it shared can run them, and under the shared lock
// nothing may write a record (debug builds assert it in the record writers). Loading, saving
// and the list order belong to the UI thread alone.
//
// Stored quotes: the document's start loads every record's stored quote at once
// (LoadStoredQuotes, after the fee plans, the notification settings and the user marks, before
// the watch list), so that afterwards a query only reads. Queries never load a stored quote nor
// write a value of a record, and run under the shared lock; all they touch are atomic marks:
// the result mark they clear (kFound), the rank a ranking gives its stocks, and the memo mark
// of a stock whose memo file has gone. Their refresh arguments (kRefresh) ask for records with
// their stored quotes, which the start has loaded.
//
// Refresh, and FindStock and FindStockByName with kRefresh, still load a record not looked up
// yet: one added after the start (the list loaders refresh the records they add once they are
// set up). That writes the record: do it on the UI thread before any worker has started, or
// under the exclusive lock. A record already looked up is only read, so after the start these
// lookups are safe under the shared lock too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/common/Bill.h"
#include "data/universe/KabuEvent.h"
#include "data/universe/Screening.h"
#include "platform/RecordLock.h"

class CDataFolder;
class CQuoteDB;
class CStock;

// One sector group of a market group list (its id is its position when it was added).
class CGroup : public CBill {
public:
    CGroup(int id, std::string name) : id(id), name(std::move(name)) {}
    int id = 0;
    std::string name;
};

// Folder kinds of the tree that the queries serve.
namespace FolderKind {
constexpr int kWatch = 0;
constexpr int kSignal = 1;   // 通知銘柄
constexpr int kMarket = 2;   // マーケット
constexpr int kRanking = 3;  // ランキング
constexpr int kMemo = 4;     // 銘柄メモ
constexpr int kFusen = 8;    // ふせん銘柄
constexpr int kFound = 9;    // 検索結果
}  // namespace FolderKind

using StockList = std::vector<CStock*>;

// The refresh arguments of the lookups and queries.
inline constexpr int kNoRefresh = 0;
inline constexpr int kRefresh = 1;

class CDocCom : public CBill {
public:
    static constexpr int kGroupLists = 12;
    static constexpr int kSectorGroups = 38;
    static constexpr uint32_t kDefaultMarketSelection = 0x801373DF;
    static constexpr size_t kRankingCap = 200;
    static constexpr size_t kListCap = 9999;

    CDocCom();
    ~CDocCom() override;
    CDocCom(const CDocCom&) = delete;
    CDocCom& operator=(const CDocCom&) = delete;

    // The data folder of the master, side and mark files (the document's); unset, the running
    // one (TheDataFolder). The files are never looked for anywhere else.
    void SetDataFolder(const CDataFolder* folder) { dataFolder_ = folder; }
    const CDataFolder& DataFolder() const;
    // A file of the data folder; empty when there is no data folder.
    std::string FilePath(std::string_view name) const;

    // ---- Loading and saving ----
    // MARKET.CSV, then YUTAI.CSV and EVENT.CSV, then the sector groups. 1 on success; 0 after
    // a message when the master is missing or faulty (the file is then removed, so that the
    // shipped one is copied in again at the next start).
    int LoadMaster();
    // Reads an event file into the event list; 0 when it cannot be opened or lacks the header.
    int LoadEventFile(const std::string& fileName);
    // MEMO.TXT, FUSEN.TXT and FUNDA.TXT. With force, every mark file is rewritten at the next
    // save (import).
    void LoadUserMarks(int force);
    // Rewrites the mark files whose marks changed, or all four with force (export). Returns 0
    // when a file could not be written (the old file stays; the user has been told).
    int SaveUserMarks(int force);

    // The quote store the stored quotes are read from (the document's); unset, or closed, it
    // reads as an empty store.
    void SetQuoteStore(CQuoteDB* store) { quoteStore_ = store; }
    CQuoteDB* QuoteStore() const { return quoteStore_; }

    // Loads the stored quote of every record not looked up yet, exactly as Refresh would
    // (flag kQuoteLooked, the stored values, CFundamental::Recalc, CAlarm::Evaluate), from one
    // read of the whole quote store. Called once by the document's start; takes the record
    // lock exclusively itself while it fills the records, so call it without the lock. The
    // store is read before the lock is taken; a record looked up meanwhile (a worker fetched
    // its quote) is left as it is. A closed store is read as an empty one: every record is
    // marked looked up, as a lookup on a closed store would. Returns the number of records
    // filled from the store.
    int LoadStoredQuotes();

    // ---- Records ----
    // A record for a code that a user list names but the master does not hold, appended at
    // the end ("%s ERR" for a four-character code, "---- " otherwise). Its stored quote is not
    // looked up: the list that adds it refreshes it once the row has set it up.
    CStock* AddStock(std::string_view code);
    // The first record with exactly this code; with kRefresh a record not looked up yet gets
    // its stored quote (see Refresh).
    CStock* FindStock(std::string_view code, int refresh);
    // The first record whose name matches, refreshed as FindStock with kRefresh.
    CStock* FindStockByName(std::string_view text);
    const std::vector<std::unique_ptr<CGroup>>& Groups(int groupList) const;
    // Every record in list order: the blank record, the master's in code order, then the
    // records added later.
    const std::vector<CStock*>& Stocks() const { return stocks_; }
    const std::vector<CKabuEvent>& Events() const { return events_; }
    int Loaded() const { return loaded_; }
    plat::RecordLock& RecordLock() const { return recordLock_; }

    // Reloads the notification settings and recomputes every record read from the store.
    void RefreshAlarms();
    // Reloads the notification settings and clears the notifications and the seen mark.
    void ResetSignals();
    int CountErrorStocks() const;

    // ---- Folder queries (append to the list; see DocComQueries.cpp) ----
    int GetSignalRanking(int listNumber, StockList& list);
    int GetGroupStocks(int folder, StockList& list);
    int GetRanking(int folder, StockList& list);
    int GetMemoStocks(int period, StockList& list);
    int GetFusenStocks(int color, StockList& list);
    int GetMarkedStocks(StockList& list);

    // ---- Other queries ----
    int GetAllStocks(StockList& list, int refresh);
    int GetErrorStocks(StockList& list);
    // The stocks with any notification bit, for the notified-stocks window.
    int GetSignalStocks(StockList& list);
    int GetDomesticStocks(StockList* list, int all);
    int SearchStocks(const char* text, StockList* list, int refresh);
    int SearchCodes(StockList& list, std::string_view text, int refresh);
    int Screen(const ScreeningRanges& criteria, StockList& list);
    int GetSimilarStocks(CStock* stock, StockList& list);

    // Loads a record's stored quote once and recomputes what depends on it; nothing for a
    // record looked up already. Writes the record when it loads: see the top of this header.
    void Refresh(CStock* stock);
    // Recomputes what a record's stored quote decides (CFundamental::Recalc, CAlarm::Evaluate)
    // after something else it depends on was set, such as its watch-list targets: a record not
    // looked up yet is refreshed; one looked up is recomputed when the store holds its record,
    // whose values are not read again (those in the record are as fresh, or fresher). Writes
    // the record, as Refresh does.
    void Recompute(CStock* stock);

private:
    int LoadMarketFile();
    void LoadBenefitFile();
    void BuildSectorGroups();
    void ClearGroups();
    CStock* NewRecord();  // owned by the universe, not yet in the list
    CStock* NewStock();   // appended to the list
    void DeleteAllStocks();
    void RemoveFile(std::string_view name) const;

    std::vector<std::unique_ptr<CGroup>> groups_[kGroupLists];
    // Records are built in blocks: one allocation for many records keeps the load of a
    // master of thousands of stocks cheap. The list holds them in list order.
    struct StockBlock {
        explicit StockBlock(size_t capacity);
        ~StockBlock();
        StockBlock(const StockBlock&) = delete;
        StockBlock& operator=(const StockBlock&) = delete;
        CStock* records;
        size_t used = 0, capacity;
    };
    std::vector<std::unique_ptr<StockBlock>> blocks_;
    std::vector<CStock*> stocks_;
    size_t sortedEnd_ = 0;  // records [1, sortedEnd_) are the master's, in code order
    std::vector<CKabuEvent> events_;
    int loaded_ = 0;
    uint32_t marketSelection_ = kDefaultMarketSelection;
    const CDataFolder* dataFolder_ = nullptr;
    CQuoteDB* quoteStore_ = nullptr;
    mutable plat::RecordLock recordLock_;
};

// True for a code of exactly four characters; every query and file writer skips the others.
bool IsFourCharCode(std::string_view code);
// The name of a record: its display name without the code and blank in front of it.
std::string_view StockNameOf(const CStock& stock);
