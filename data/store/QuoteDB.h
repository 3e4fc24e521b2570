// The quote store: one SQLite database (stock_price/stockquote.db in the data folder) holding
// each stock's last quote record as a BLOB keyed by its code. The document owns the program's
// one store (CDataDoc, data/DataDoc.h); its one connection serves the UI thread and the update
// workers at once (see data/store/SqliteStore.h for the threading mode), and the document closes it
// only after every worker has been joined.
//
// A damaged file is never taken for an empty store. Found when the store opens (the file is
// not a database, or PRAGMA quick_check fails), it is moved aside as stockquote.db.ERR, a
// fresh store is made and the user is told at once. Found later by a load or a store, the
// connection is swapped for a fresh store the same way (once per open: a store that fails
// again only fails); the store that met it goes on (a load finds nothing, a store writes into
// the fresh file), and the message waits for ShowPendingNotice, because loads and stores run
// on workers and under the record lock, where nothing may be shown.
//
// Writes: WriteRecord replaces one record in a transaction of its own, so it syncs the file
// once per record. WriteRecords replaces a batch in one transaction (one sync for the batch):
// the update workers collect the records of the stocks they applied and write them together,
// outside the record lock. The file stays what the sqlite3 program and earlier versions read:
// the same table, one row per code, the record as it was packed.
//
// Invariant: reads and single writes share the connection under a shared lock; open, close,
// the swap and a batch's transaction take it exclusively, so no statement ever runs on a
// connection being closed, no connection stays open on a file that was moved aside, and no
// other statement lands inside (or is rolled back with) a batch's transaction.
#pragma once

#include <sqlite3.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A stock's record in the layout this version writes (data/stock/QuoteRecord.h packs it), with the
// code it is stored under.
constexpr int kQuoteRecordBytes = 88;
using QuoteRecordBytes = std::array<unsigned char, kQuoteRecordBytes>;
using QuoteRecordWrite = std::pair<std::string, QuoteRecordBytes>;

class CQuoteDB {
public:
    CQuoteDB() = default;
    ~CQuoteDB() { Close(); }
    CQuoteDB(const CQuoteDB&) = delete;
    CQuoteDB& operator=(const CQuoteDB&) = delete;

    // Opens or creates the database and its table, creating the file's folder when missing;
    // true at once when already open. A damaged file is replaced as above and the message
    // shown before returning: call it on the UI thread, without the record lock (start-up).
    // A failure leaves the store closed.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return db_.load(std::memory_order_acquire) != nullptr; }

    // Length of the code's record, 0 when there is none or the store is closed; the first
    // min(length, size) bytes go into buffer when one is given.
    int ReadRecord(const char* code, void* buffer, int size);
    // Replaces the code's record; false when closed or on any failure.
    bool WriteRecord(const char* code, const void* data, int size);
    // Replaces the records of a batch in one transaction. One result per record, in order:
    // true for each record when the transaction committed; false for every record when it did
    // not (the store is closed, a statement or the commit failed: nothing of the batch is
    // kept, the rows stay as they were). Damage met on the way is handled as for WriteRecord,
    // and the batch written again into the fresh store.
    std::vector<bool> WriteRecords(const std::vector<QuoteRecordWrite>& records);
    // Reads every record of the store in one statement: visit gets each row's code and bytes
    // (valid during the call only). Rows whose code is not stored as text are skipped: no
    // lookup by code finds them either. False when the store is closed or the read stopped
    // on a failure (the rows visited so far stay visited). visit must not call the store.
    bool ReadAllRecords(const std::function<void(std::string_view code, const unsigned char* data,
                                                 int size)>& visit);

    // Called, on whatever thread found it and possibly under the record lock, when damage found
    // in use left a message waiting; it must only arrange for ShowPendingNotice on the UI
    // thread (the application queues it there). Without one, the message waits for the next
    // ShowPendingNotice or Open.
    void SetNoticeCallback(std::function<void()> callback);
    // Shows the waiting message about a damaged store, once; false when none waits. Call it on
    // the UI thread without the record lock.
    bool ShowPendingNotice();

private:
    enum class Notice { None, Replaced, NotRecreated, NotMoved };

    // Swaps the connection that met damage for a fresh store, unless another thread did so
    // already since `seen`. True when a newer connection is open to retry on.
    bool RecoverFromDamage(uint64_t seen);
    void SetNotice(Notice notice, const std::string& path);

    mutable std::shared_mutex use_;
    std::atomic<sqlite3*> db_{nullptr};
    // Under use_:
    std::string path_;
    uint64_t generation_ = 0;  // counts the connections opened
    bool recoveredInUse_ = false;

    std::mutex noticeMutex_;
    // Under noticeMutex_:
    Notice notice_ = Notice::None;
    std::string noticePath_;
    std::function<void()> noticeCallback_;
};

// stock_price/stockquote.db under the data folder.
std::string QuoteDbPath(const std::string& dataFolder);
