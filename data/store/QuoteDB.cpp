/*
 * Reads and writes per-code BLOBs in a SQLite table over a connection that threads share, and
 * swaps in a fresh file when a statement reports damage. Open publishes the connection and raises
 * the generation number; reads and writes note that number beside the connection they take. On a
 * damage result they release the lock and pass the number to RecoverFromDamage, which replaces the
 * connection unless it has already changed. Single and batch writes then try once more, while
 * reads give up. What happened is left as a notice, which ShowPendingNotice takes and shows
 * outside the locks.
 */
#include "data/store/QuoteDB.h"

#include <cstring>
#include <filesystem>
#include <utility>

#include "data/common/MessageBox.h"
#include "data/store/SqliteStore.h"
#include "platform/Folders.h"

namespace {

// The file format other versions and tools rely on: keep these statements as they are.
const char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS stock_quote (  code TEXT PRIMARY KEY NOT NULL,  data BLOB NOT "
    "NULL);";
const char kSelect[] = "SELECT data FROM stock_quote WHERE code = ?;";
const char kReplace[] = "INSERT OR REPLACE INTO stock_quote (code, data) VALUES (?, ?);";
const char kSelectAll[] = "SELECT code, data FROM stock_quote;";

// One transaction for the batch; SQLITE_OK once it committed. On any failure the transaction
// is rolled back, so the batch leaves nothing behind and the connection no transaction open.
int WriteBatch(sqlite3* db, const std::vector<QuoteRecordWrite>& records) {
    // Takes the write lock up front, so a busy file fails here, with no transaction open to roll
    // back.
    int rc = sqlstore::ExecResult(db, "BEGIN IMMEDIATE;");
    if (rc != SQLITE_OK) return rc;
    {
        // The inner scope ends the statement's life before COMMIT or ROLLBACK runs.
        sqlstore::Statement st(db, kReplace);
        rc = st.PrepareResult();
        for (size_t i = 0; st && rc == SQLITE_OK && i < records.size(); ++i) {
            const auto& [code, bytes] = records[i];
            // SQLITE_STATIC makes no copy: records outlives every step, and both parameters are
            // bound anew before the next one.
            sqlite3_bind_text(st.get(), 1, code.data(), static_cast<int>(code.size()),
                              SQLITE_STATIC);
            sqlite3_bind_blob(st.get(), 2, bytes.data(), static_cast<int>(bytes.size()),
                              SQLITE_STATIC);
            rc = sqlite3_step(st.get());
            sqlite3_reset(st.get());
            // A finished insert reports SQLITE_DONE; mapping it to SQLITE_OK keeps the loop going,
            // while any other result stops it and skips the COMMIT.
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
    }
    if (rc == SQLITE_OK) rc = sqlstore::ExecResult(db, "COMMIT;");
    // SQLite ends the transaction itself on some errors, such as a full disk, and a ROLLBACK would
    // then fail. rc keeps the first failure, which the caller tests for damage.
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) sqlstore::Exec(db, "ROLLBACK;");
    return rc;
}

}  // namespace

std::string QuoteDbPath(const std::string& dataFolder) {
    return plat::JoinPath(plat::JoinPath(dataFolder, "stock_price"), "stockquote.db");
}

bool CQuoteDB::Open(const std::string& path) {
    {
        std::unique_lock<std::shared_mutex> lock(use_);
        // An open store stays on its present file, even when another path is passed.
        if (db_.load(std::memory_order_relaxed)) return true;
        sqlstore::Repair repair = sqlstore::Repair::None;
        sqlite3* db = sqlstore::OpenStore(path, kCreateTable, true, &repair);
        path_ = path;
        // Counts a failed open too, so a number noted earlier can't match the new state.
        ++generation_;
        recoveredInUse_ = false;
        db_.store(db, std::memory_order_release);
        if (repair == sqlstore::Repair::MovedAside) {
            SetNotice(db ? Notice::Replaced : Notice::NotRecreated, path_);
        } else if (repair == sqlstore::Repair::NotMoved) {
            SetNotice(Notice::NotMoved, path_);
        }
    }
    // Start-up: the record lock is not held here.
    ShowPendingNotice();
    return IsOpen();
}

void CQuoteDB::Close() {
    std::unique_lock<std::shared_mutex> lock(use_);
    sqlstore::CloseFile(db_.exchange(nullptr, std::memory_order_acq_rel));
}

// The result is the stored length, not the bytes copied: an 88-byte record read with size 40
// copies 40 and returns 88. An empty BLOB returns 0, just like a missing row.
int CQuoteDB::ReadRecord(const char* code, void* buffer, int size) {
    if (!code) return 0;
    uint64_t seen = 0;
    int rc = SQLITE_OK;
    {
        std::shared_lock<std::shared_mutex> lock(use_);
        sqlite3* db = db_.load(std::memory_order_acquire);
        if (!db) return 0;
        // Read under the same lock as the connection, so the number belongs to the connection that
        // may fail below.
        seen = generation_;
        sqlstore::Statement st(db, kSelect);
        rc = st.PrepareResult();
        if (st) {
            sqlite3_bind_text(st.get(), 1, code, -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(st.get());
            if (rc == SQLITE_ROW) {
                const void* blob = sqlite3_column_blob(st.get(), 0);
                int length = sqlite3_column_bytes(st.get(), 0);
                if (buffer && size > 0 && blob && length > 0) {
                    std::memcpy(buffer, blob, static_cast<size_t>(length < size ? length : size));
                }
                return length;
            }
        }
    }
    // The fresh store holds no record of the code: nothing to read again.
    if (sqlstore::IsDamage(rc)) RecoverFromDamage(seen);
    return 0;
}

bool CQuoteDB::WriteRecord(const char* code, const void* data, int size) {
    if (!code || !data || size <= 0) return false;
    // A second attempt only after a fresh store replaced a damaged one, so the record is kept.
    for (int attempt = 0; attempt < 2; ++attempt) {
        uint64_t seen = 0;
        int rc = SQLITE_OK;
        {
            // Held for this block only: RecoverFromDamage locks use_ exclusively, and calling it
            // with the shared lock still held would deadlock.
            std::shared_lock<std::shared_mutex> lock(use_);
            sqlite3* db = db_.load(std::memory_order_acquire);
            if (!db) return false;
            seen = generation_;
            sqlstore::Statement st(db, kReplace);
            rc = st.PrepareResult();
            if (st) {
                sqlite3_bind_text(st.get(), 1, code, -1, SQLITE_TRANSIENT);
                sqlite3_bind_blob(st.get(), 2, data, size, SQLITE_TRANSIENT);
                rc = sqlite3_step(st.get());
                if (rc == SQLITE_DONE) return true;
            }
        }
        if (!sqlstore::IsDamage(rc) || !RecoverFromDamage(seen)) return false;
    }
    return false;
}

std::vector<bool> CQuoteDB::WriteRecords(const std::vector<QuoteRecordWrite>& records) {
    // Serves as the answer for every failure; an empty batch gives an empty result without
    // touching the store.
    std::vector<bool> written(records.size(), false);
    if (records.empty()) return written;
    // A second attempt only after a fresh store replaced a damaged one, so the batch is kept.
    for (int attempt = 0; attempt < 2; ++attempt) {
        uint64_t seen = 0;
        int rc = SQLITE_OK;
        {
            // Exclusive: the transaction belongs to the connection, not to this thread, so no
            // other statement may run on it until the batch has committed or rolled back.
            std::unique_lock<std::shared_mutex> lock(use_);
            sqlite3* db = db_.load(std::memory_order_relaxed);
            if (!db) return written;
            seen = generation_;
            rc = WriteBatch(db, records);
            if (rc == SQLITE_OK) {
                return std::vector<bool>(records.size(), true);
            }
        }
        if (!sqlstore::IsDamage(rc) || !RecoverFromDamage(seen)) return written;
    }
    return written;
}

bool CQuoteDB::ReadAllRecords(
    const std::function<void(std::string_view, const unsigned char*, int)>& visit) {
    uint64_t seen = 0;
    int rc = SQLITE_OK;
    {
        std::shared_lock<std::shared_mutex> lock(use_);
        sqlite3* db = db_.load(std::memory_order_acquire);
        if (!db) return false;
        seen = generation_;
        sqlstore::Statement st(db, kSelectAll);
        rc = st.PrepareResult();
        if (st) {
            while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
                // A lookup binds the code as text, which never equals a number or a BLOB.
                if (sqlite3_column_type(st.get(), 0) != SQLITE_TEXT) continue;
                // The text is fetched before its byte count, so the count is that of the UTF-8
                // form returned here.
                const auto* code = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
                const int codeBytes = sqlite3_column_bytes(st.get(), 0);
                const auto* data =
                    static_cast<const unsigned char*>(sqlite3_column_blob(st.get(), 1));
                const int size = sqlite3_column_bytes(st.get(), 1);
                // SQLite returns a null pointer for a zero-length BLOB, so visit must accept null
                // data with size 0. It runs under the shared lock.
                visit(std::string_view(code, static_cast<size_t>(codeBytes)), data,
                      data ? size : 0);
            }
            if (rc == SQLITE_DONE) return true;
        }
    }
    if (sqlstore::IsDamage(rc)) RecoverFromDamage(seen);
    return false;
}

// Example: two reads fail on generation 1. The first swaps the store and makes it 2; the second
// finds 2 instead of 1 and returns true, leaving the fresh file alone.
bool CQuoteDB::RecoverFromDamage(uint64_t seen) {
    Notice notice = Notice::None;
    bool reopened = false;
    {
        std::unique_lock<std::shared_mutex> lock(use_);
        if (generation_ != seen) return db_.load(std::memory_order_relaxed) != nullptr;
        // Also ends here when Close came in between, since Close leaves the generation as it was.
        if (recoveredInUse_ || !db_.load(std::memory_order_relaxed)) return false;
        // Set before the attempt, so a failed recovery uses up the one try as well; only Open
        // clears it.
        recoveredInUse_ = true;
        // Closed first: nothing may go on writing into the file once it is moved.
        sqlstore::CloseFile(db_.exchange(nullptr, std::memory_order_acq_rel));
        const sqlstore::MoveResult moved = sqlstore::MoveAsideIfDamaged(path_);
        sqlstore::Repair repair = sqlstore::Repair::None;
        sqlite3* db = sqlstore::OpenStore(path_, kCreateTable, false, &repair);
        ++generation_;
        db_.store(db, std::memory_order_release);
        reopened = db != nullptr;
        // The damaged file may be moved by either step, the explicit move or the reopening, so
        // both results are checked.
        if (moved == sqlstore::MoveResult::Moved || repair == sqlstore::Repair::MovedAside) {
            notice = db ? Notice::Replaced : Notice::NotRecreated;
        } else if (moved == sqlstore::MoveResult::Failed || repair == sqlstore::Repair::NotMoved) {
            notice = Notice::NotMoved;
        }
        if (notice != Notice::None) SetNotice(notice, path_);
    }
    if (notice != Notice::None) {
        std::function<void()> callback;
        {
            std::lock_guard<std::mutex> lock(noticeMutex_);
            // Copied so that it runs with neither mutex held: a callback that calls
            // ShowPendingNotice or SetNoticeCallback would otherwise lock noticeMutex_ twice.
            callback = noticeCallback_;
        }
        if (callback) callback();
    }
    return reopened;
}

// Keeps one notice: a newer one replaces a message not yet shown. Callers may hold use_, so use_
// must not be locked while noticeMutex_ is held.
void CQuoteDB::SetNotice(Notice notice, const std::string& path) {
    std::lock_guard<std::mutex> lock(noticeMutex_);
    notice_ = notice;
    noticePath_ = path;
}

void CQuoteDB::SetNoticeCallback(std::function<void()> callback) {
    std::lock_guard<std::mutex> lock(noticeMutex_);
    noticeCallback_ = std::move(callback);
}

bool CQuoteDB::ShowPendingNotice() {
    Notice notice;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(noticeMutex_);
        // Taking and clearing in one locked step lets only one of several callers show the
        // message; the box opens after the mutex is released.
        notice = std::exchange(notice_, Notice::None);
        path = noticePath_;
    }
    if (notice == Notice::None) return false;
    const std::string name = std::filesystem::path(path).filename().string();
    const std::string moved =
        std::filesystem::path(sqlstore::ErrorCopyPath(path)).filename().string();
    std::string text = "株価データベース " + name;
    switch (notice) {
        case Notice::Replaced:
            text += " が壊れていたため " + moved + " に移し、新しく作り直しました";
            break;
        case Notice::NotRecreated:
            text += " が壊れていたため " + moved + " に移しましたが、新しく作れませんでした";
            break;
        case Notice::NotMoved:
        // None has already returned above and is listed only to complete the switch.
        case Notice::None:
            text += " が壊れていますが、" + moved + " に移せませんでした";
            break;
    }
    MessageBoxOk(text);
    return true;
}
