// The chart store: one SQLite file of bars per stock and period under the data folder,
// stock_chart/daily|weekly|monthly|yearly/<code><d|w|m|y>.db, each with one table `chart`.
// No file stays open: a CChartDB is made on the stack, opened, used and closed. Within one
// CChartDB each statement is prepared once, at its first use, and the table's creation is
// skipped for a file that has it. An empty `<file>-journal` stays beside a file once written
// (the journal is emptied at a commit, not unlinked); whoever deletes a chart file deletes it too.
//
// The files hold what the history downloads can fetch again, so a damaged one (not a
// database, or SQLITE_CORRUPT from any statement) is moved aside as <file>.ERR and counts as
// missing: Open makes a fresh file in its place, an operation that meets the damage fails and
// leaves the object closed, and the next chart update fetches the history again. Rows are
// counted only after PRAGMA quick_check, since the count decides whether to fetch.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Periods of the chart files.
constexpr int kChartDaily = 1;
constexpr int kChartWeekly = 2;
constexpr int kChartMonthly = 3;
constexpr int kChartYearly = 4;

// Bars handed out by one CChartDB::ReadBars call at most, and the size of a date slot.
constexpr int kChartMaxReadBars = 120;
constexpr int kChartDateSize = 20;

// The path of the chart file of (period 1-4, code) under the given data folder, or an empty
// text for another period or a code that may not enter a path. Creates no folder.
std::string ChartDbPathIn(const std::string& dataFolder, int period, std::string_view code);

// The path of the chart file in the data folder of the settings store; creates the folders
// stock_chart and the period's folder. False for a period outside 1-4, a code that is not four
// characters of 0-9 and A-Z, or when the data folder is unknown.
bool GetChartDbPath(int period, std::string_view code, std::string& path);
// The same into a caller's buffer; false too when the path does not fit (it is never cut).
bool GetChartDbPath(int period, const char* code, char* buffer, int size);

// Whether the chart file exists (the folders are created on the way, the file is not).
bool ChartDbExists(int period, const char* code);

// Rows of the chart file, creating the file and its table when missing; 0 on any failure. A
// damaged file is moved aside first and counts as an empty one.
int CountChartDbRows(int period, const char* code);

// Download modes of a chart period (DailyMode, WeeklyMode, MonthlyMode of Option\Chart).
constexpr int kChartNeverDownload = 0;
constexpr int kChartDownloadWhenThin = 1;
constexpr int kChartAlwaysDownload = 2;
// A chart file with fewer rows than this is fetched again under kChartDownloadWhenThin.
constexpr int kChartThinRows = 5;

// The download rule of a chart period (1-4; the yearly period reads the monthly file, the
// charts drawing none of their own): whether its history should be fetched under the mode.
// The rule asks whether the file exists before it counts, since a count creates a missing
// file. False for a null code or another period.
bool ChartDownloadWanted(int mode, int period, const char* code);

// One bar as a merge writes it.
struct ChartMergeBar {
    const char* date;
    int open, high, low, close;
    int64_t volume;
    int divide, divrate, updateDt;
};

// Makes the chart file at path holding this one bar, where neither the file nor a journal or
// write-ahead log of it stands: the file CChartDB's Open and an inserting WriteMergeBar would leave
// (the same table statement, page size and bytes; only the header's change counter differs), built
// on this thread's in-memory database and linked under its name whole, so no reader and no killed
// process ever sees part of it. kExists and kFailed leave the writing to CChartDB (kFailed: a full
// disk, a failed write or link); kNoFolder: the period's folder is missing.
enum class NewChartFile { kMade, kExists, kNoFolder, kFailed };
NewChartFile MakeChartFileWithBar(const std::string& path, const ChartMergeBar& bar);

class CChartDB {
public:
    CChartDB() = default;
    ~CChartDB() { Close(); }
    CChartDB(const CChartDB&) = delete;
    CChartDB& operator=(const CChartDB&) = delete;

    // Opens or creates the file and its table; true at once when already open. A damaged file
    // is moved aside and a fresh one made.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    bool BeginTransaction();
    // Takes the file's write lock at once, so that what is read inside the transaction is still
    // what is there when its writes commit.
    bool BeginImmediateTransaction();
    bool Commit();

    // The bar of a date key; each out value is written only when its pointer is given.
    bool GetBar(const char* date, int* open, int* high, int* low, int* close, int64_t* volume,
                int* divide, int* divrate, int* updateDt);

    // The volume and update_dt of a date key, telling a missing bar from a failed read (a
    // file locked past the busy timeout), which a merge must not take for an empty bar.
    enum class Lookup { Found, Missing, Failed };
    Lookup LookupBar(const char* date, int64_t* volume, int* updateDt);

    // Inserts the bar, or keeps the stored bar's open, takes the larger high and the smaller
    // non-zero low, and replaces close, volume, divide and divrate. update_dt stays.
    bool UpsertBar(const char* date, int open, int high, int low, int close, int64_t volume,
                   int divide, int divrate);
    // The same, writing update_dt too, for a merge that looked the bar up in this transaction:
    // found (Found or Missing) chooses an update of the stored bar or an insert. Failed writes
    // nothing, and so does an update that finds no bar.
    bool WriteMergeBar(Lookup found, const char* date, int open, int high, int low, int close,
                       int64_t volume, int divide, int divrate, int updateDt);

    // Reads the newest bars (at most count, never more than 120) whose date sorts before
    // beforeDate when that is a non-empty text, skipping Saturdays and Sundays when asked,
    // and returns them oldest first (index 0 the oldest). Any array but dates may be null.
    int ReadBars(char (*dates)[kChartDateSize], int* opens, int* highs, int* lows, int* closes,
                 int64_t* volumes, int* divides, int* divrates, int count, const char* beforeDate,
                 bool weekdaysOnly);

private:
    friend int CountChartDbRows(int period, const char* code);
    enum Stmt {
        kGetBarStmt,  // prepared by Open: it tells whether the table is there
        kUpsertStmt,
        kInsertMergeStmt,
        kUpdateMergeStmt,
        kReadBeforeWeekdaysStmt,
        kReadBeforeStmt,
        kReadWeekdaysStmt,
        kReadAllStmt,
        kCountStmt,
        kStmtCount
    };
    class Use;

    bool OpenStore(const std::string& path, bool check);
    // After a failed statement: when its result says the file is damaged, closes the
    // connection and moves the file aside.
    void DropIfDamaged(int rc);

    sqlite3* db_ = nullptr;
    std::string path_;
    sqlite3_stmt* stmts_[kStmtCount] = {};  // prepared on first use, finalized by Close
};
