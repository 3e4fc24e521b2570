// The quote store: one SQLite database (stock_price/stockquote.db in the data folder) holding
// each stock's last quote record as a BLOB keyed by its code. One program-wide connection,
// g_quoteDB, serves the UI thread and the update workers at once (see data/SqliteStore.h for
// the threading mode); it is closed only after every worker has been joined.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <string>

class CQuoteDB {
public:
    CQuoteDB() = default;
    ~CQuoteDB() { Close(); }
    CQuoteDB(const CQuoteDB&) = delete;
    CQuoteDB& operator=(const CQuoteDB&) = delete;

    // Opens or creates the database and its table, creating the file's folder when missing;
    // true at once when already open. A failure leaves the store closed.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return db_.load(std::memory_order_acquire) != nullptr; }

    // Length of the code's record, 0 when there is none or the store is closed; the first
    // min(length, size) bytes go into buffer when one is given.
    int ReadRecord(const char* code, void* buffer, int size);
    // Replaces the code's record; false when closed or on any failure.
    bool WriteRecord(const char* code, const void* data, int size);

private:
    std::atomic<sqlite3*> db_{nullptr};
};

// The program-wide quote store; its destruction at exit closes the connection.
extern CQuoteDB g_quoteDB;

// stock_price/stockquote.db under the data folder.
std::string QuoteDbPath(const std::string& dataFolder);
