// Shared plumbing of the SQLite stores: how a store file is opened, and a prepared statement
// that finalizes itself.
//
// Threading mode: every store connection is opened serialized (SQLITE_OPEN_FULLMUTEX). The
// quote store is one connection shared by the UI thread and the update workers with no lock
// of ours around it, and serialized mode makes SQLite hold the connection's mutex for every
// call, so two threads may prepare, step and finalize on it at once. The chart files get a
// connection per use, but two of them may point at one file (a quote merge and a history
// import of the same stock) from different threads; the file locks serialise those, and the
// busy timeout makes a writer wait for a short lock instead of failing at once.
#pragma once

#include <sqlite3.h>

#include <string>

namespace sqlstore {

// How long a connection waits for another connection's lock before it gives up.
constexpr int kBusyTimeoutMs = 5000;

// Opens or creates the file read-write in serialized mode with the busy timeout, creating
// its parent folder when missing. nullptr on failure (nothing stays open).
sqlite3* OpenFile(const std::string& path);

// Closes a connection, rolling back a transaction left open by a failed writer.
void CloseFile(sqlite3* db);

// Runs one statement without results; true on success.
bool Exec(sqlite3* db, const char* sql);

class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace sqlstore
