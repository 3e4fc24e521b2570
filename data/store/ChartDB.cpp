#include "data/store/ChartDB.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "data/DataFolder.h"
#include "data/store/SqliteStore.h"
#include "platform/FileCopy.h"
#include "platform/Folders.h"
#include "platform/SqliteSetup.h"
#include "platform/StockCode.h"

namespace {

// The statements below are the file format other versions and tools rely on: keep them
// exactly as they are.
const char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS chart (  dt      TEXT    PRIMARY KEY NOT NULL,  open    INTEGER "
    "NOT NULL DEFAULT 0,  high    INTEGER NOT NULL DEFAULT 0,  low     INTEGER NOT NULL DEFAULT "
    "0,  close   INTEGER NOT NULL DEFAULT 0,  volume  INTEGER NOT NULL DEFAULT 0,  divide  "
    "INTEGER NOT NULL DEFAULT 0,  divrate   INTEGER NOT NULL DEFAULT 0,  update_dt INTEGER NOT "
    "NULL DEFAULT 0);";

// Nothing waits for the disk: a program that dies mid-write still leaves its journal to roll
// back, and a file that a system crash leaves damaged is moved aside and its bars fetched again,
// as with any damaged chart file. The journal is emptied at a commit, not unlinked: an update
// writes some 16,000 files, and creating and unlinking a journal for each cost more than the
// write (the empty journal beside a file is not hot and never rolls anything back). The page
// size stays SQLite's 4 KB: 1 KB pages made a fresh file 3 KB instead of 12 KB but no faster
// to write. Set before the first write, the table's creation included.
const char kConnectionSettings[] = "PRAGMA synchronous=OFF; PRAGMA journal_mode=TRUNCATE;";

const char kCount[] = "SELECT COUNT(*) FROM chart;";

const char kGetBar[] =
    "SELECT open,high,low,close,volume,divide,divrate,update_dt FROM chart WHERE dt=?;";

const char kUpsertBar[] =
    "INSERT INTO chart (dt,open,high,low,close,volume,divide,divrate) VALUES (?,?,?,?,?,?,?,?) "
    "ON CONFLICT(dt) DO UPDATE SET   high    = CASE WHEN excluded.high > high THEN "
    "excluded.high ELSE high END,  low     = CASE WHEN low=0 THEN excluded.low                 "
    " WHEN excluded.low=0 THEN low                  WHEN excluded.low < low THEN excluded.low "
    "ELSE low END,  close   = excluded.close,  volume  = excluded.volume,  divide  = "
    "excluded.divide,  divrate = excluded.divrate;";

// The merge's write, split by what its look-up found: each connection writes one bar, and
// preparing one of these short statements costs less than the upsert that does both. The
// parameters are numbered as the upsert's (?2, the open, is left out of the update).
const char kInsertMergeBar[] =
    "INSERT INTO chart (dt,open,high,low,close,volume,divide,divrate,update_dt) VALUES "
    "(?1,?2,?3,?4,?5,?6,?7,?8,?9);";
const char kUpdateMergeBar[] =
    "UPDATE chart SET high = CASE WHEN ?3 > high THEN ?3 ELSE high END, low = CASE WHEN low=0 "
    "THEN ?4 WHEN ?4=0 THEN low WHEN ?4 < low THEN ?4 ELSE low END, close = ?5, volume = ?6, "
    "divide = ?7, divrate = ?8, update_dt = ?9 WHERE dt = ?1;";

const char kReadBeforeWeekdays[] =
    "SELECT dt, open, high, low, close, volume, divide, divrate FROM chart WHERE dt < ? AND "
    "strftime('%w', replace(dt, '/', '-')) NOT IN ('0', '6') ORDER BY dt DESC LIMIT ?;";
const char kReadBefore[] =
    "SELECT dt, open, high, low, close, volume, divide, divrate FROM chart WHERE dt < ? ORDER "
    "BY dt DESC LIMIT ?;";
const char kReadWeekdays[] =
    "SELECT dt, open, high, low, close, volume, divide, divrate FROM chart WHERE strftime('%w', "
    "replace(dt, '/', '-')) NOT IN ('0', '6') ORDER BY dt DESC LIMIT ?;";
const char kReadAll[] =
    "SELECT dt, open, high, low, close, volume, divide, divrate FROM chart ORDER BY dt DESC "
    "LIMIT ?;";

const char* const kStatements[] = {
    kGetBar,     kUpsertBar,    kInsertMergeBar, kUpdateMergeBar, kReadBeforeWeekdays,
    kReadBefore, kReadWeekdays, kReadAll,        kCount};

// Binds the eight bar columns shared by both upserts, in their statements' order.
void BindBar(sqlite3_stmt* s, const char* date, int open, int high, int low, int close,
             int64_t volume, int divide, int divrate) {
    sqlite3_bind_text(s, 1, date, -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, open);
    sqlite3_bind_int(s, 3, high);
    sqlite3_bind_int(s, 4, low);
    sqlite3_bind_int(s, 5, close);
    sqlite3_bind_int64(s, 6, volume);
    sqlite3_bind_int(s, 7, divide);
    sqlite3_bind_int(s, 8, divrate);
}

// This thread's in-memory chart database (SQLite's memdb), from which new chart files are
// written whole: its table is made once by the files' own statement; for each new file one bar
// is inserted, the database's image taken, and the bar deleted again. secure_delete zeroes the
// deleted bar, so no byte of one stock's bar stays in the next stock's file.
class ChartImage {
public:
    static ChartImage& ThisThread() {
        thread_local ChartImage image;
        return image;
    }
    ~ChartImage() { Drop(); }

    // The image of the database holding the bar alone, valid until Clear; null on failure.
    const unsigned char* Fill(const ChartMergeBar& bar, size_t* size) {
        if (!Ready()) return nullptr;
        BindBar(insert_, bar.date, bar.open, bar.high, bar.low, bar.close, bar.volume, bar.divide,
                bar.divrate);
        sqlite3_bind_int(insert_, 9, bar.updateDt);
        const int rc = sqlite3_step(insert_);
        sqlite3_reset(insert_);
        sqlite3_clear_bindings(insert_);
        if (rc != SQLITE_DONE) {
            Drop();
            return nullptr;
        }
        filled_ = true;
        sqlite3_int64 bytes = 0;
        const unsigned char* image =
            sqlite3_serialize(db_, "main", &bytes, SQLITE_SERIALIZE_NOCOPY);
        *size = static_cast<size_t>(bytes);
        grown_ = bytes != emptyBytes_;
        return image;
    }

    // Deletes the bar Fill inserted. A database that cannot be emptied is dropped, and made
    // again at the next Fill: no file may get two stocks' bars. So is one that grew for a bar
    // too long for its pages: the pages freed would stay in every later file as a free list.
    void Clear() {
        if (!filled_) return;
        filled_ = false;
        const bool emptied = sqlite3_step(erase_) == SQLITE_DONE && sqlite3_changes(db_) == 1;
        sqlite3_reset(erase_);
        if (!emptied || grown_) Drop();
    }

private:
    bool Ready() {
        if (db_) return true;
        plat::SetUpSqlite();
        // A name without a leading slash: a memdb database of this connection alone.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2("chart", &db_, flags, "memdb") != SQLITE_OK ||
            !sqlstore::Exec(db_, "PRAGMA secure_delete=ON;") ||
            !sqlstore::Exec(db_, kCreateTable) ||
            sqlite3_prepare_v2(db_, kInsertMergeBar, -1, &insert_, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db_, "DELETE FROM chart;", -1, &erase_, nullptr) != SQLITE_OK ||
            !sqlite3_serialize(db_, "main", &emptyBytes_, SQLITE_SERIALIZE_NOCOPY)) {
            Drop();
            return false;
        }
        return true;
    }
    void Drop() {
        sqlite3_finalize(insert_);
        sqlite3_finalize(erase_);
        sqlite3_close_v2(db_);
        insert_ = erase_ = nullptr;
        db_ = nullptr;
        filled_ = false;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_int64 emptyBytes_ = 0;  // the size of the database with its table alone
    bool filled_ = false;
    bool grown_ = false;
};

bool NothingAt(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() ==
           std::filesystem::file_type::not_found;
}

struct PeriodFiles {
    const char* folder;
    const char* suffix;
};
const PeriodFiles kPeriods[] = {
    {"daily", "d.db"}, {"weekly", "w.db"}, {"monthly", "m.db"}, {"yearly", "y.db"}};

}  // namespace

std::string ChartDbPathIn(const std::string& dataFolder, int period, std::string_view code) {
    if (period < kChartDaily || period > kChartYearly || dataFolder.empty()) return {};
    // Codes come from files and pages: only a checked code may name a file.
    if (!plat::IsCodeSafeForPath(code)) return {};
    const PeriodFiles& p = kPeriods[period - 1];
    return plat::JoinPath(plat::JoinPath(plat::JoinPath(dataFolder, "stock_chart"), p.folder),
                          std::string(code) + p.suffix);
}

NewChartFile MakeChartFileWithBar(const std::string& path, const ChartMergeBar& bar) {
    if (path.empty() || !bar.date) return NewChartFile::kFailed;
    // A journal or a write-ahead log without its file (another program's, the file deleted) is
    // left to SQLite: it deletes one beside an empty file, where a whole file would have the
    // journal rolled back or the log played into itself.
    if (!NothingAt(path) || !NothingAt(path + "-journal") || !NothingAt(path + "-wal"))
        return NewChartFile::kExists;
    ChartImage& image = ChartImage::ThisThread();
    size_t size = 0;
    const unsigned char* bytes = image.Fill(bar, &size);
    // SQLite's own permissions for the files it creates.
    constexpr unsigned kFileMode = 0644;
    const plat::NewFileResult made =
        bytes ? plat::MakeWholeNewFile(path, bytes, size, kFileMode) : plat::NewFileResult::kFailed;
    image.Clear();
    switch (made) {
        case plat::NewFileResult::kMade:
            return NewChartFile::kMade;
        case plat::NewFileResult::kExists:
            return NewChartFile::kExists;
        case plat::NewFileResult::kNoFolder:
            return NewChartFile::kNoFolder;
        case plat::NewFileResult::kFailed:
            break;
    }
    return NewChartFile::kFailed;
}

// One use of a connection's prepared statement: prepared at the first use, reset and its
// bindings cleared when the use ends, so that no read stays open into the next statement.
class CChartDB::Use {
public:
    Use(CChartDB& db, Stmt which) {
        sqlite3_stmt*& slot = db.stmts_[which];
        if (!slot) rc_ = sqlite3_prepare_v2(db.db_, kStatements[which], -1, &slot, nullptr);
        if (rc_ != SQLITE_OK) {
            sqlite3_finalize(slot);
            slot = nullptr;
        }
        stmt_ = slot;
    }
    ~Use() {
        if (!stmt_) return;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    int PrepareResult() const { return rc_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

bool CChartDB::Open(const std::string& path) {
    return OpenStore(path, false);
}

bool CChartDB::OpenStore(const std::string& path, bool check) {
    if (db_) return true;
    const sqlstore::Probe probe{kStatements[kGetBarStmt], &stmts_[kGetBarStmt]};
    db_ = sqlstore::OpenStore(path, kCreateTable, check, nullptr, kConnectionSettings, probe);
    if (db_) path_ = path;
    return db_ != nullptr;
}

void CChartDB::DropIfDamaged(int rc) {
    if (!db_ || !sqlstore::IsDamage(rc)) return;
    Close();
    sqlstore::MoveAsideIfDamaged(path_);
}

void CChartDB::Close() {
    for (sqlite3_stmt*& st : stmts_) {
        sqlite3_finalize(st);
        st = nullptr;
    }
    if (!db_) return;
    sqlstore::CloseFile(db_);
    db_ = nullptr;
}

bool CChartDB::BeginTransaction() {
    const int rc = sqlstore::ExecResult(db_, "BEGIN TRANSACTION;");
    DropIfDamaged(rc);
    return rc == SQLITE_OK;
}

bool CChartDB::BeginImmediateTransaction() {
    const int rc = sqlstore::ExecResult(db_, "BEGIN IMMEDIATE TRANSACTION;");
    DropIfDamaged(rc);
    return rc == SQLITE_OK;
}

bool CChartDB::Commit() {
    const int rc = sqlstore::ExecResult(db_, "COMMIT;");
    DropIfDamaged(rc);
    return rc == SQLITE_OK;
}

bool CChartDB::GetBar(const char* date, int* open, int* high, int* low, int* close, int64_t* volume,
                      int* divide, int* divrate, int* updateDt) {
    if (!db_ || !date) return false;
    int rc;
    {
        Use st(*this, kGetBarStmt);
        rc = st.PrepareResult();
        if (st) {
            sqlite3_stmt* s = st.get();
            sqlite3_bind_text(s, 1, date, -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(s);
            if (rc == SQLITE_ROW) {
                if (open) *open = sqlite3_column_int(s, 0);
                if (high) *high = sqlite3_column_int(s, 1);
                if (low) *low = sqlite3_column_int(s, 2);
                if (close) *close = sqlite3_column_int(s, 3);
                if (volume) *volume = sqlite3_column_int64(s, 4);
                if (divide) *divide = sqlite3_column_int(s, 5);
                if (divrate) *divrate = sqlite3_column_int(s, 6);
                if (updateDt) *updateDt = sqlite3_column_int(s, 7);
                return true;
            }
        }
    }
    DropIfDamaged(rc);
    return false;
}

CChartDB::Lookup CChartDB::LookupBar(const char* date, int64_t* volume, int* updateDt) {
    if (!db_ || !date) return Lookup::Failed;
    int rc;
    {
        Use st(*this, kGetBarStmt);
        rc = st.PrepareResult();
        if (st) {
            sqlite3_bind_text(st.get(), 1, date, -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(st.get());
            if (rc == SQLITE_ROW) {
                if (volume) *volume = sqlite3_column_int64(st.get(), 4);
                if (updateDt) *updateDt = sqlite3_column_int(st.get(), 7);
                return Lookup::Found;
            }
            if (rc == SQLITE_DONE) return Lookup::Missing;
        }
    }
    DropIfDamaged(rc);
    return Lookup::Failed;
}

bool CChartDB::UpsertBar(const char* date, int open, int high, int low, int close, int64_t volume,
                         int divide, int divrate) {
    if (!db_ || !date) return false;
    int rc;
    {
        Use st(*this, kUpsertStmt);
        rc = st.PrepareResult();
        if (st) {
            BindBar(st.get(), date, open, high, low, close, volume, divide, divrate);
            rc = sqlite3_step(st.get());
        }
    }
    DropIfDamaged(rc);
    return rc == SQLITE_DONE;
}

bool CChartDB::WriteMergeBar(Lookup found, const char* date, int open, int high, int low, int close,
                             int64_t volume, int divide, int divrate, int updateDt) {
    if (!db_ || !date || found == Lookup::Failed) return false;
    const bool update = found == Lookup::Found;
    int rc;
    {
        Use st(*this, update ? kUpdateMergeStmt : kInsertMergeStmt);
        rc = st.PrepareResult();
        if (st) {
            BindBar(st.get(), date, open, high, low, close, volume, divide, divrate);
            sqlite3_bind_int(st.get(), 9, updateDt);
            rc = sqlite3_step(st.get());
        }
    }
    DropIfDamaged(rc);
    // An update that met no bar wrote nothing: the look-up was not of this transaction.
    return rc == SQLITE_DONE && (!update || sqlite3_changes(db_) == 1);
}

int CChartDB::ReadBars(char (*dates)[kChartDateSize], int* opens, int* highs, int* lows,
                       int* closes, int64_t* volumes, int* divides, int* divrates, int count,
                       const char* beforeDate, bool weekdaysOnly) {
    if (!db_ || !dates || count <= 0) return 0;
    const bool before = beforeDate && beforeDate[0] != '\0';
    const Stmt which = before ? (weekdaysOnly ? kReadBeforeWeekdaysStmt : kReadBeforeStmt)
                              : (weekdaysOnly ? kReadWeekdaysStmt : kReadAllStmt);
    struct Row {
        char date[kChartDateSize];
        int open, high, low, close;
        int64_t volume;
        int divide, divrate;
    };
    // Rows arrive newest first and are handed out oldest first.
    Row rows[kChartMaxReadBars];
    const int limit = std::min(count, kChartMaxReadBars);
    int n = 0;
    int rc;
    {
        Use st(*this, which);
        rc = st.PrepareResult();
        if (st) {
            sqlite3_stmt* s = st.get();
            int param = 1;
            if (before) sqlite3_bind_text(s, param++, beforeDate, -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(s, param, count);
            while (n < limit && (rc = sqlite3_step(s)) == SQLITE_ROW) {
                Row& r = rows[n++];
                const unsigned char* dt = sqlite3_column_text(s, 0);
                int len = dt ? sqlite3_column_bytes(s, 0) : 0;
                len = std::min(len, kChartDateSize - 1);
                if (len > 0) std::memcpy(r.date, dt, static_cast<size_t>(len));
                r.date[len] = '\0';
                r.open = sqlite3_column_int(s, 1);
                r.high = sqlite3_column_int(s, 2);
                r.low = sqlite3_column_int(s, 3);
                r.close = sqlite3_column_int(s, 4);
                r.volume = sqlite3_column_int64(s, 5);
                r.divide = sqlite3_column_int(s, 6);
                r.divrate = sqlite3_column_int(s, 7);
            }
        }
    }
    // A damaged file counts as missing, however many rows came before the damage.
    if (sqlstore::IsDamage(rc)) {
        DropIfDamaged(rc);
        return 0;
    }
    for (int i = 0; i < n; ++i) {
        const Row& r = rows[n - 1 - i];
        std::memcpy(dates[i], r.date, kChartDateSize);
        if (opens) opens[i] = r.open;
        if (highs) highs[i] = r.high;
        if (lows) lows[i] = r.low;
        if (closes) closes[i] = r.close;
        if (volumes) volumes[i] = r.volume;
        if (divides) divides[i] = r.divide;
        if (divrates) divrates[i] = r.divrate;
    }
    return n;
}

bool GetChartDbPath(int period, std::string_view code, std::string& path) {
    std::string built = ChartDbPathIn(TheDataFolder().Path(), period, code);
    if (built.empty()) return false;
    // stock_chart and the period's folder; the data folder itself must exist already.
    std::filesystem::path dir = std::filesystem::path(built).parent_path();
    std::error_code ec;
    std::filesystem::create_directory(dir.parent_path(), ec);
    std::filesystem::create_directory(dir, ec);
    path = std::move(built);
    return true;
}

bool GetChartDbPath(int period, const char* code, char* buffer, int size) {
    if (!code || !buffer || size <= 0) return false;
    std::string path;
    if (!GetChartDbPath(period, std::string_view(code), path)) return false;
    if (path.size() + 1 > static_cast<size_t>(size)) return false;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return true;
}

bool ChartDbExists(int period, const char* code) {
    std::string path;
    if (!code || !GetChartDbPath(period, std::string_view(code), path)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool ChartDownloadWanted(int mode, int period, const char* code) {
    if (!code || period < 1 || period > 4) return false;
    const int file = period == kChartYearly ? kChartMonthly : period;
    switch (mode) {
        case kChartAlwaysDownload:
            return true;
        case kChartDownloadWhenThin:
            return !ChartDbExists(file, code) || CountChartDbRows(file, code) < kChartThinRows;
        default:
            return false;
    }
}

int CountChartDbRows(int period, const char* code) {
    std::string path;
    if (!code || !GetChartDbPath(period, std::string_view(code), path)) return 0;
    CChartDB db;
    // The count decides whether the history is fetched again, so the whole file is checked.
    if (!db.OpenStore(path, true)) return 0;
    int rows = 0;
    int rc;
    {
        CChartDB::Use st(db, CChartDB::kCountStmt);
        rc = st.PrepareResult();
        if (st) {
            rc = sqlite3_step(st.get());
            if (rc == SQLITE_ROW) rows = sqlite3_column_int(st.get(), 0);
        }
    }
    db.DropIfDamaged(rc);
    return rows;
}
