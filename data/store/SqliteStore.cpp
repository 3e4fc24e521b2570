#include "data/store/SqliteStore.h"

#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/SqliteSetup.h"

namespace sqlstore {
namespace {

namespace fs = std::filesystem;

// The files SQLite keeps beside a database; they belong to it and move with it.
const char* const kSideSuffixes[] = {"-journal", "-wal", "-shm"};

// One move at a time in the process: the check and the rename of one file must not interleave
// with another connection's check and rename of the same file.
std::mutex& MoveMutex() {
    static std::mutex m;
    return m;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// A connection to an existing file that is neither created nor its folder made, for checking
// it. A hot journal is rolled back on the first read, as any writer's connection would.
sqlite3* OpenExisting(const std::string& path) {
    plat::SetUpSqlite();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

// Runs an integrity pragma that answers "ok" alone for a sound file.
Health RunCheck(sqlite3* db, const char* pragma) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, pragma, -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        return IsDamage(rc) ? Health::Damaged : Health::Unknown;
    }
    Health health = Health::Unknown;
    int rows = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        health = ++rows == 1 && text && std::strcmp(reinterpret_cast<const char*>(text), "ok") == 0
                     ? Health::Sound
                     : Health::Damaged;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return IsDamage(rc) ? Health::Damaged : Health::Unknown;
    return health;
}

}  // namespace

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

sqlite3* OpenFile(const std::string& path, int* rc) {
    if (rc) *rc = SQLITE_CANTOPEN;
    if (path.empty()) return nullptr;
    const auto open = [&path](sqlite3** db) {
        return sqlite3_open_v2(path.c_str(), db,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                               nullptr);
    };
    plat::SetUpSqlite();
    sqlite3* db = nullptr;
    int result = open(&db);
    if (result == SQLITE_CANTOPEN) {
        // The parent folder is made here so that a store opens on a fresh data folder; a
        // failure shows up as a failed open below.
        sqlite3_close_v2(db);  // a handle comes back even on failure
        db = nullptr;
        std::error_code ec;
        fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) fs::create_directory(parent, ec);
        result = open(&db);
    }
    if (rc) *rc = result;
    if (result != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

void CloseFile(sqlite3* db) {
    if (!db) return;
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
}

int ExecResult(sqlite3* db, const char* sql) {
    return db ? sqlite3_exec(db, sql, nullptr, nullptr, nullptr) : SQLITE_MISUSE;
}

bool Exec(sqlite3* db, const char* sql) {
    return ExecResult(db, sql) == SQLITE_OK;
}

Health QuickCheck(sqlite3* db) {
    return db ? RunCheck(db, "PRAGMA quick_check(1);") : Health::Unknown;
}

std::string ErrorCopyPath(const std::string& path) {
    return path + ".ERR";
}

MoveResult MoveAsideIfDamaged(const std::string& path) {
    std::lock_guard<std::mutex> lock(MoveMutex());
    if (!Exists(path)) return MoveResult::Absent;
    {
        // The full check: a statement may have met damage (an index entry without its row)
        // that the quick check does not look for.
        sqlite3* db = OpenExisting(path);
        Health health = db ? RunCheck(db, "PRAGMA integrity_check(1);") : Health::Unknown;
        sqlite3_close_v2(db);
        if (health != Health::Damaged) return MoveResult::Kept;
    }
    const std::string target = ErrorCopyPath(path);
    std::error_code ec;
    // A rename replaces whatever sits at the target, a link included, and follows none.
    fs::rename(path, target, ec);
    if (ec) return MoveResult::Failed;
    for (const char* suffix : kSideSuffixes) {
        const std::string side = path + suffix;
        const std::string sideTarget = target + suffix;
        // An older copy's side file must not be paired with this copy.
        if (Exists(side)) {
            fs::rename(side, sideTarget, ec);
            if (ec) fs::remove(side, ec);
        } else {
            fs::remove(sideTarget, ec);
        }
    }
    return MoveResult::Moved;
}

sqlite3* OpenStore(const std::string& path, const char* createSql, bool check, Repair* repair,
                   const char* connectionSql) {
    return OpenStore(path, createSql, check, repair, connectionSql, Probe{});
}

namespace {

// The probe prepared, or the table created and the probe prepared after it.
int PrepareOrCreate(sqlite3* db, const char* createSql, const Probe& probe) {
    if (!probe.sql || !probe.stmt) return ExecResult(db, createSql);
    *probe.stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, probe.sql, -1, probe.stmt, nullptr);
    // A missing table is a plain error; damage and a busy file are told by their own codes.
    if (rc != SQLITE_ERROR) return rc;
    sqlite3_finalize(*probe.stmt);
    *probe.stmt = nullptr;
    rc = ExecResult(db, createSql);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, probe.sql, -1, probe.stmt, nullptr);
    return rc;
}

}  // namespace

sqlite3* OpenStore(const std::string& path, const char* createSql, bool check, Repair* repair,
                   const char* connectionSql, const Probe& probe) {
    if (repair) *repair = Repair::None;
    for (int attempt = 0; attempt < 2; ++attempt) {
        int rc = SQLITE_OK;
        sqlite3* db = OpenFile(path, &rc);
        if (db) {
            if (connectionSql) rc = ExecResult(db, connectionSql);
            if (rc == SQLITE_OK) rc = PrepareOrCreate(db, createSql, probe);
            if (rc == SQLITE_OK && check && QuickCheck(db) == Health::Damaged) rc = SQLITE_CORRUPT;
            if (rc == SQLITE_OK) return db;
            if (probe.stmt) {
                sqlite3_finalize(*probe.stmt);
                *probe.stmt = nullptr;
            }
            CloseFile(db);
        }
        // One fresh start at most: a file that fails again is not this file's damage.
        if (attempt > 0 || !IsDamage(rc)) return nullptr;
        switch (MoveAsideIfDamaged(path)) {
            case MoveResult::Moved:
                if (repair) *repair = Repair::MovedAside;
                break;
            case MoveResult::Absent:
                break;  // another connection moved it already
            case MoveResult::Failed:
                if (repair) *repair = Repair::NotMoved;
                return nullptr;
            case MoveResult::Kept:
                return nullptr;
        }
    }
    return nullptr;
}

Statement::Statement(sqlite3* db, const char* sql) {
    if (!db) return;
    prepareRc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    if (prepareRc_ != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

}  // namespace sqlstore
