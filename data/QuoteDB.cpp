/*
 * Keeps quote records as blobs in an SQLite table, one row per code. Open publishes the connection
 * in an atomic pointer, which reads and writes load once per call; a null pointer means closed,
 * and they then return 0 or false.
 */
#include "data/QuoteDB.h"

#include <cstring>

#include "data/SqliteStore.h"
#include "platform/Folders.h"

CQuoteDB g_quoteDB;

namespace {

// The file format other versions and tools rely on: keep these statements as they are.
const char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS stock_quote (  code TEXT PRIMARY KEY NOT NULL,  data BLOB NOT "
    "NULL);";
const char kSelect[] = "SELECT data FROM stock_quote WHERE code = ?;";
const char kReplace[] = "INSERT OR REPLACE INTO stock_quote (code, data) VALUES (?, ?);";

}  // namespace

std::string QuoteDbPath(const std::string& dataFolder) {
    return plat::JoinPath(plat::JoinPath(dataFolder, "stock_price"), "stockquote.db");
}

bool CQuoteDB::Open(const std::string& path) {
    if (IsOpen()) return true;
    sqlite3* db = sqlstore::OpenFile(path);
    if (!db) return false;
    if (!sqlstore::Exec(db, kCreateTable)) {
        sqlstore::CloseFile(db);
        return false;
    }
    // Published last, after the table exists, so that a thread seeing the pointer can query at
    // once.
    db_.store(db, std::memory_order_release);
    return true;
}

void CQuoteDB::Close() {
    // The exchange hands the connection to one caller, so a second Close gets null, which
    // CloseFile ignores.
    sqlstore::CloseFile(db_.exchange(nullptr, std::memory_order_acq_rel));
}

int CQuoteDB::ReadRecord(const char* code, void* buffer, int size) {
    sqlite3* db = db_.load(std::memory_order_acquire);
    if (!db || !code) return 0;
    sqlstore::Statement st(db, kSelect);
    if (!st) return 0;
    sqlite3_bind_text(st.get(), 1, code, -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st.get()) != SQLITE_ROW) return 0;
    const void* blob = sqlite3_column_blob(st.get(), 0);
    int length = sqlite3_column_bytes(st.get(), 0);
    if (buffer && size > 0 && blob && length > 0) {
        std::memcpy(buffer, blob, static_cast<size_t>(length < size ? length : size));
    }
    // The full length is returned even when the copy was cut: a 300-byte record read with size 200
    // copies 200 bytes and returns 300.
    return length;
}

bool CQuoteDB::WriteRecord(const char* code, const void* data, int size) {
    sqlite3* db = db_.load(std::memory_order_acquire);
    if (!db || !code || !data || size <= 0) return false;
    sqlstore::Statement st(db, kReplace);
    if (!st) return false;
    sqlite3_bind_text(st.get(), 1, code, -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(st.get(), 2, data, size, SQLITE_TRANSIENT);
    return sqlite3_step(st.get()) == SQLITE_DONE;
}
