// Shared plumbing of the SQLite stores: how a store file is opened, how a damaged one is told
// apart and moved aside, and a prepared statement that finalizes itself.
//
// Threading mode: every store connection is opened serialized (SQLITE_OPEN_FULLMUTEX). The
// quote store is one connection shared by the UI thread and the update workers, and serialized
// mode makes SQLite hold the connection's mutex for every call, so two threads may prepare,
// step and finalize on it at once. The chart files get a connection per use, but two of them
// may point at one file (a quote merge and a history import of the same stock) from different
// threads; the file locks serialise those, and the busy timeout makes a writer wait for a
// short lock instead of failing at once.
//
// Damage: a file whose bytes SQLite cannot read as a database (SQLITE_CORRUPT, SQLITE_NOTADB,
// or faults found by PRAGMA quick_check) is damaged; an empty or missing file is not, and
// neither is a file that is busy, locked, read-only or on a full disk. Only a damaged file is
// ever moved aside, as PATH.ERR, so that the store can start again from an empty file.
#pragma once

#include <sqlite3.h>

#include <string>

namespace sqlstore {

// How long a connection waits for another connection's lock before it gives up.
constexpr int kBusyTimeoutMs = 5000;

// Whether a result code says the file's bytes are not a sound database.
bool IsDamage(int rc);

// Opens or creates the file read-write in serialized mode with the busy timeout, creating
// its parent folder when missing. nullptr on failure (nothing stays open), with SQLite's
// result in *rc when given.
sqlite3* OpenFile(const std::string& path, int* rc = nullptr);

// Closes a connection, rolling back a transaction left open by a failed writer.
void CloseFile(sqlite3* db);

// Runs statements without results; SQLite's result code, or SQLITE_MISUSE without a
// connection.
int ExecResult(sqlite3* db, const char* sql);
// The same; true on success.
bool Exec(sqlite3* db, const char* sql);

enum class Health { Sound, Damaged, Unknown };
// PRAGMA quick_check on the connection's file: Sound when it answers only "ok", Damaged when
// it reports a fault or the file is not a database, Unknown when it could not run (busy, I/O,
// memory).
Health QuickCheck(sqlite3* db);

enum class MoveResult {
    Moved,   // the file was damaged and is now PATH.ERR
    Absent,  // there is no file (another connection moved it already)
    Kept,    // the file is sound, or could not be checked, and stays
    Failed,  // the file is damaged but could not be moved
};
// Moves a damaged file aside, for the stores' recovery from damage: opens the file at path
// afresh, without creating it, and only when it is damaged right now renames it to PATH.ERR
// (replacing an older one) with its journal, write-ahead log and shared-memory files as
// PATH.ERR-journal, -wal and -shm, so that the copy stays readable and nothing of it is
// rolled into a fresh file at PATH; an older copy's side files are removed. Checking first
// means that of two connections that met one damaged file, the second never moves the fresh
// file the first made. The caller must have closed its own connection to the file.
MoveResult MoveAsideIfDamaged(const std::string& path);

enum class Repair { None, MovedAside, NotMoved };
// Opens the file (see OpenFile) and runs the statement that creates its table. A damaged file
// is moved aside and a fresh one made in its place, once; *repair tells what was done to a
// damaged file. With check set, a file that opens is also run through PRAGMA quick_check,
// which finds damage no statement has touched yet. connectionSql, when given, runs on the
// connection before anything else (the settings that must hold from its first write on).
// nullptr when no sound store could be opened.
sqlite3* OpenStore(const std::string& path, const char* createSql, bool check,
                   Repair* repair = nullptr, const char* connectionSql = nullptr);

// A statement on the store's table that the caller prepares first anyway: when it prepares,
// the table is there and its creation is skipped (parsing the creation is most of an open).
struct Probe {
    const char* sql = nullptr;
    sqlite3_stmt** stmt = nullptr;  // receives the prepared statement; the caller finalizes it
};
// OpenStore that prepares the probe instead of running createSql on a file that has its table.
sqlite3* OpenStore(const std::string& path, const char* createSql, bool check, Repair* repair,
                   const char* connectionSql, const Probe& probe);

// The name of the file a damaged store is moved to.
std::string ErrorCopyPath(const std::string& path);

class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    // SQLite's result of preparing: reading the schema is where a damaged file often shows.
    int PrepareResult() const { return prepareRc_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int prepareRc_ = SQLITE_MISUSE;
};

}  // namespace sqlstore
