#include "platform/Hive.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/Folders.h"
#include "platform/SqliteSetup.h"

namespace plat {
namespace {

// Keys are stored by their full path in folded form ("software\vantrel soft\mirel"), with the
// folded path of the parent for listing and the original spelling of the last level for
// display. Values hang off the folded key path. The root itself is the empty path and has no
// row of its own.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS keys("
    "  folded TEXT PRIMARY KEY,"
    "  parent TEXT NOT NULL,"
    "  name TEXT NOT NULL"
    ") WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS keys_parent ON keys(parent, folded);"
    "CREATE TABLE IF NOT EXISTS vals("
    "  key TEXT NOT NULL,"
    "  folded TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  data BLOB NOT NULL,"
    "  UNIQUE(key, folded)"
    ");"
    "PRAGMA user_version = 1;";

// Another process (the setup program, a second instance) may hold the write lock briefly.
constexpr int kBusyTimeoutMs = 5000;

std::string FoldAscii(std::string_view s) {
    std::string r(s);
    for (char& c : r) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return r;
}

// A key path split into its levels; empty levels (a leading, trailing or doubled '\') are
// ignored, so "A\B", "\A\B" and "A\B\" name the same key.
std::vector<std::string_view> SplitKey(std::string_view key) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= key.size()) {
        size_t end = key.find('\\', start);
        if (end == std::string_view::npos) end = key.size();
        if (end > start) parts.push_back(key.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string FoldedKey(std::string_view key) {
    // SplitKey's levels, folded and joined by single '\\', in one pass: every read of a value
    // folds its key.
    std::string r;
    r.reserve(key.size());
    bool pending = false;  // a '\\' is due before the next character
    for (const char c : key) {
        if (c == '\\') {
            pending = !r.empty();
            continue;
        }
        if (pending) r += '\\';
        pending = false;
        r += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return r;
}

bool ValidType(HiveType t) {
    return t == HiveType::Sz || t == HiveType::Binary || t == HiveType::Dword;
}

bool MakePrivateFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::path p(folder);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    if (::mkdir(folder.c_str(), 0700) == 0) return true;
    return errno == EEXIST && std::filesystem::is_directory(p, ec);
}

struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
};

// Binds texts for the duration of one step sequence and resets the statement afterwards.
class Use {
public:
    explicit Use(sqlite3_stmt* s) : s_(s) {}
    ~Use() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Use& Text(int i, std::string_view v) {
        // An empty view may have no data pointer, which would bind NULL instead of "".
        ok_ = ok_ && sqlite3_bind_text(s_, i, v.empty() ? "" : v.data(), static_cast<int>(v.size()),
                                       SQLITE_STATIC) == SQLITE_OK;
        return *this;
    }
    Use& Int(int i, int64_t v) {
        ok_ = ok_ && sqlite3_bind_int64(s_, i, v) == SQLITE_OK;
        return *this;
    }
    Use& Blob(int i, const std::vector<uint8_t>& v) {
        // A zero-length blob still has to be a blob, not NULL.
        ok_ = ok_ && (v.empty() ? sqlite3_bind_zeroblob(s_, i, 0)
                                : sqlite3_bind_blob(s_, i, v.data(), static_cast<int>(v.size()),
                                                    SQLITE_STATIC)) == SQLITE_OK;
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return ok_ ? sqlite3_step(s_) : SQLITE_ERROR; }
    bool Done() { return Step() == SQLITE_DONE; }
    sqlite3_stmt* get() const { return s_; }

private:
    sqlite3_stmt* s_;
    bool ok_ = true;
};

std::string ColumnText(sqlite3_stmt* s, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

// The first copy of the log's index header in the shared memory of a WAL database; the second
// follows it. Every commit, by any connection of any process, writes a new header (a counter of
// transactions, the last frame and its checksum), and SQLite's own readers tell by it whether
// their cached pages still hold.
constexpr size_t kWalIndexHeaderBytes = std::tuple_size_v<decltype(Hive::Mark::header)>;
constexpr int kWalIndexRegionBytes = 32768;
using WalStamp = std::array<unsigned char, kWalIndexHeaderBytes>;

// Values read since the last commit, so that a settings read that nothing changed since costs
// no query. The stamp is the index header read before the first of them was queried: while the
// header still reads the same, nothing was committed since and every value is current.
struct ReadCache {
    static constexpr size_t kMaxValues = 4096;
    std::map<std::pair<std::string, std::string>, std::optional<HiveValue>> values;
    std::optional<WalStamp> stamp;

    void Clear() {
        values.clear();
        stamp.reset();
    }
};

// Value reads still to fail (FailHiveValueReadsForTest).
std::atomic<int> g_readFaultsDue{0};

bool TakeReadFault() {
    int due = g_readFaultsDue.load(std::memory_order_relaxed);
    while (due > 0 && !g_readFaultsDue.compare_exchange_weak(due, due - 1)) {
    }
    return due > 0;
}

}  // namespace

struct Hive::Impl {
    std::mutex mutex;  // the prepared statements are shared, so one call runs at a time
    std::string path;
    sqlite3* db = nullptr;
    bool wal = false;          // the file is in WAL mode: its index header stamps the read cache
    ReadCache cache;           // under mutex
    uint64_t connections = 0;  // files opened, the current one's number
    uint64_t writes = 0;       // writes begun through this hive
    uint64_t failedReads = 0;  // value reads that failed
    sqlite3_file* dbFile = nullptr;  // the main file's handle, while db is open
    bool parked = false;             // the file went away; the connection is closed for good
    bool damaged = false;            // the last open met a damaged file
    bool movedAside = false;         // a damaged file was moved aside in this run (once only)
    std::optional<std::string> damageNotice;  // where it went, until taken
    Stmt begin, commit, rollback, insKey, keyExists, delKeys, delKeyVals, subKeys, setVal, getVal,
        delVal, valNames;

    explicit Impl(std::string p) : path(std::move(p)) {}
    ~Impl() { Close(); }

    void Close() {
        cache.Clear();
        wal = false;
        dbFile = nullptr;
        for (Stmt* s : {&begin, &commit, &rollback, &insKey, &keyExists, &delKeys, &delKeyVals,
                        &subKeys, &setVal, &getVal, &delVal, &valNames}) {
            sqlite3_finalize(s->s);
            s->s = nullptr;
        }
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    bool Prepare(Stmt& st, const char* sql) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st.s, nullptr) ==
               SQLITE_OK;
    }

    bool Exec(const char* sql) {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // Opens the file on first use (and again after a failed attempt). A file that is not a
    // sound database (damaged, or not a database at all) is moved aside as NAME.ERR, once, and
    // a fresh one made: a damaged store read as empty would start the program as new without a
    // word, and write over what may still be saved from it.
    bool Ready() {
        if (db) return true;
        if (parked) return false;
        if (Open()) return true;
        if (!damaged || movedAside) return false;
        movedAside = true;
        const std::string kept = path + ".ERR";
        std::error_code ec;
        std::filesystem::rename(path, kept, ec);
        if (ec) return false;
        for (const char* side : {"-wal", "-shm"}) {
            std::filesystem::remove(kept + side, ec);
            std::filesystem::rename(path + side, kept + side, ec);
        }
        damageNotice = kept;
        damaged = false;
        return Open();
    }

    bool Open() {
        std::filesystem::path p(path);
        if (!MakePrivateFolder(p.parent_path().string())) return false;
        // Serialized mode: the connection itself is safe to share between threads; the mutex
        // above additionally keeps the bind-step-reset of one call together.
        plat::SetUpSqlite();
        ++connections;
        if (sqlite3_open_v2(path.c_str(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            Close();
            return false;
        }
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        if (!Sound()) {
            damaged = true;
            Close();
            return false;
        }
        // WAL: a committed transaction has been written to the log file before the call
        // returns, so a crash of the process cannot lose it, and readers never block the
        // writer. synchronous=NORMAL syncs the log only at checkpoints: the file stays
        // consistent even on power loss, but the last commits before an OS crash may be
        // lost. FULL would close that gap at the cost of an fsync per write, which a first
        // start writing some 500 defaults cannot afford; a settings hive does not need it.
        // secure_delete: a value that is rewritten or deleted (the proxy password of an
        // earlier version, kept in clear) leaves no copy in the freed space of the file. Some
        // builds of SQLite (Debian's) do so by default; SQLite's own does not.
        bool ok = Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=NORMAL") &&
                  Exec("PRAGMA secure_delete=ON") && Exec("BEGIN IMMEDIATE");
        if (ok) {
            ok = Exec(kSchema);
            ok = Exec(ok ? "COMMIT" : "ROLLBACK") && ok;
        }
        ok =
            ok && Prepare(begin, "BEGIN IMMEDIATE") && Prepare(commit, "COMMIT") &&
            Prepare(rollback, "ROLLBACK") &&
            Prepare(insKey,
                    "INSERT OR IGNORE INTO keys(folded, parent, name) VALUES(?1, ?2, ?3)") &&
            Prepare(keyExists, "SELECT 1 FROM keys WHERE folded = ?1") &&
            // The range takes every key below ?1: '\' (0x5C) is followed by ']' (0x5D).
            Prepare(delKeys,
                    "DELETE FROM keys WHERE folded = ?1 OR "
                    "(folded >= ?1 || '\\' AND folded < ?1 || ']')") &&
            Prepare(delKeyVals,
                    "DELETE FROM vals WHERE key = ?1 OR (key >= ?1 || '\\' AND key < ?1 || ']')") &&
            Prepare(subKeys, "SELECT name FROM keys WHERE parent = ?1 ORDER BY folded") &&
            // A value written again keeps the spelling of its name, as the registry does.
            Prepare(setVal,
                    "INSERT INTO vals(key, folded, name, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
                    "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, "
                    "data = excluded.data") &&
            Prepare(getVal, "SELECT type, data FROM vals WHERE key = ?1 AND folded = ?2") &&
            Prepare(delVal, "DELETE FROM vals WHERE key = ?1 AND folded = ?2") &&
            Prepare(valNames, "SELECT name FROM vals WHERE key = ?1 ORDER BY rowid");
        if (!ok) {
            damaged = IsDamage(sqlite3_errcode(db));
            Close();
            return false;
        }
        wal = JournalMode() == "wal";
        // The main file's handle lives as long as the connection.
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &dbFile) != SQLITE_OK)
            dbFile = nullptr;
        return true;
    }

    std::string JournalMode() {
        sqlite3_stmt* st = nullptr;
        std::string mode;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            mode = ColumnText(st, 0);
        sqlite3_finalize(st);
        return mode;
    }

    // The log's index header as the database's shared memory holds it now, read as SQLite's
    // readers read it: the first copy, a barrier, then the second, which a writer wrote first.
    // Nothing while a writer is between the two copies, or when the file is not in WAL mode.
    std::optional<WalStamp> ReadWalStamp() {
        if (!wal) return std::nullopt;
        sqlite3_file* const file = dbFile;
        if (!file || !file->pMethods || file->pMethods->iVersion < 2 || !file->pMethods->xShmMap ||
            !file->pMethods->xShmBarrier)
            return std::nullopt;
        void volatile* region = nullptr;
        if (file->pMethods->xShmMap(file, 0, kWalIndexRegionBytes, 0, &region) != SQLITE_OK ||
            !region)
            return std::nullopt;
        // Copied as SQLite copies it, volatile cast away; the barriers keep the order.
        const auto* header =
            const_cast<const unsigned char*>(static_cast<const volatile unsigned char*>(region));
        WalStamp first, second;
        std::memcpy(first.data(), header, first.size());
        file->pMethods->xShmBarrier(file);
        std::memcpy(second.data(), header + kWalIndexHeaderBytes, second.size());
        file->pMethods->xShmBarrier(file);
        if (first != second) return std::nullopt;
        return first;
    }

    static bool IsDamage(int rc) {
        const int primary = rc & 0xff;
        return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    }

    // The quick check of SQLite: a file whose pages do not hold together is damaged.
    bool Sound() {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return !IsDamage(sqlite3_errcode(db));
        }
        int rc = sqlite3_step(st);
        const bool ok = rc == SQLITE_ROW ? ColumnText(st, 0) == "ok" : !IsDamage(rc);
        sqlite3_finalize(st);
        return ok;
    }

    bool Begin() { return Use(begin.s).Done(); }
    bool Commit() { return Use(commit.s).Done(); }
    void Rollback() {
        if (!sqlite3_get_autocommit(db)) Use(rollback.s).Done();
    }

    // Inserts every level of the key that is missing; inside a transaction.
    bool InsertKeyPath(std::string_view key) {
        std::string folded, parent;
        for (std::string_view part : SplitKey(key)) {
            parent = folded;
            if (!folded.empty()) folded += '\\';
            folded += FoldAscii(part);
            if (!Use(insKey.s).Text(1, folded).Text(2, parent).Text(3, part).Done()) return false;
        }
        return true;
    }

    bool KeyRowExists(const std::string& folded) {
        if (folded.empty()) return true;
        Use u(keyExists.s);
        return u.Text(1, folded).Step() == SQLITE_ROW;
    }

    // Runs `body` in one write transaction; rolls back when it or the commit fails.
    template <class F>
    bool InTransaction(F body) {
        if (!Begin()) {
            Rollback();
            return false;
        }
        if (body() && Commit()) return true;
        Rollback();
        return false;
    }
};

Hive::Hive(std::string path) : impl_(new Impl(path)), path_(std::move(path)) {}

Hive::~Hive() {
    delete impl_;
}

std::optional<std::string> Hive::TakeDamageNotice() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->Ready();
    return std::exchange(impl_->damageNotice, std::nullopt);
}

std::string Hive::HiveFolder() {
    // Without a home folder the store lives below the current folder rather than nowhere.
    return JoinPath(XdgConfigHome().value_or("./.config"), "vantrel soft");
}

Hive& Hive::Get(HiveRoot root) {
    std::string path = HiveFolder() + (root == HiveRoot::User ? "/user.db" : "/machine.db");
    static std::mutex cacheMutex;
    static std::map<std::string, std::unique_ptr<Hive>> cache;
    std::lock_guard<std::mutex> lock(cacheMutex);
    auto it = cache.find(path);
    if (it != cache.end()) return *it->second;
    // A new file in use (a test moved XDG_CONFIG_HOME): hives whose file has been removed
    // meanwhile give up their connection, so that descriptors do not pile up. Their objects
    // stay, as callers may still hold references.
    for (auto& [p, hive] : cache) {
        std::lock_guard<std::mutex> hl(hive->impl_->mutex);
        std::error_code ec;
        if (hive->impl_->db && !std::filesystem::exists(p, ec)) {
            hive->impl_->Close();
            hive->impl_->parked = true;
        }
    }
    auto hive = std::unique_ptr<Hive>(new Hive(path));
    Hive& ref = *hive;
    cache.emplace(path, std::move(hive));
    return ref;
}

bool Hive::CreateKey(std::string_view key) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->Ready()) return false;
    std::string folded = FoldedKey(key);
    if (impl_->KeyRowExists(folded)) return true;
    return impl_->InTransaction([&] { return impl_->InsertKeyPath(key); });
}

bool Hive::KeyExists(std::string_view key) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->Ready()) return false;
    return impl_->KeyRowExists(FoldedKey(key));
}

bool Hive::DeleteKey(std::string_view key) {
    std::string folded = FoldedKey(key);
    if (folded.empty()) return false;  // the root itself stays
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->cache.Clear();  // its own commit changes the stamp too; this needs no WAL
    ++impl_->writes;
    if (!impl_->Ready()) return false;
    bool existed = false;
    bool ok = impl_->InTransaction([&] {
        existed = impl_->KeyRowExists(folded);
        return existed && Use(impl_->delKeyVals.s).Text(1, folded).Done() &&
               Use(impl_->delKeys.s).Text(1, folded).Done();
    });
    return ok && existed;
}

bool Hive::SetValue(std::string_view key, std::string_view name, const HiveValue& value) {
    if (!ValidType(value.type)) return false;
    if (value.type == HiveType::Dword && value.data.size() != 4) return false;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->cache.Clear();  // its own commit changes the stamp too; this needs no WAL
    ++impl_->writes;
    if (!impl_->Ready()) return false;
    std::string folded = FoldedKey(key);
    std::string foldedName = FoldAscii(name);
    // The key and its value are written together, so that a value never exists without its
    // key even when another process deletes the key at the same moment.
    return impl_->InTransaction([&] {
        return impl_->InsertKeyPath(key) && Use(impl_->setVal.s)
                                                .Text(1, folded)
                                                .Text(2, foldedName)
                                                .Text(3, name)
                                                .Int(4, static_cast<int64_t>(value.type))
                                                .Blob(5, value.data)
                                                .Done();
    });
}

HiveRead Hive::ReadValue(std::string_view key, std::string_view name) {
    std::pair<std::string, std::string> id(FoldedKey(key), FoldAscii(name));
    std::lock_guard<std::mutex> lock(impl_->mutex);
    HiveRead read;
    // Counted, so that a reader keeping values under the mark reads them again.
    const auto failed = [&] {
        ++impl_->failedReads;
        read.failed = true;
        return read;
    };
    if (!impl_->Ready()) return failed();
    ReadCache& cache = impl_->cache;
    // Taken before the query: a commit after it changes the header, so a value read after a
    // commit that the stamp does not show is dropped at the next read, never kept as current.
    const std::optional<WalStamp> stamp = impl_->ReadWalStamp();
    if (stamp && cache.stamp == stamp) {
        if (const auto found = cache.values.find(id); found != cache.values.end()) {
            read.value = found->second;
            return read;
        }
    } else {
        cache.Clear();
    }
    {
        Use u(impl_->getVal.s);
        u.Text(1, id.first).Text(2, id.second);
        const int rc = TakeReadFault() ? SQLITE_BUSY : u.Step();
        if (rc == SQLITE_ROW) {
            const auto type = static_cast<HiveType>(sqlite3_column_int64(u.get(), 0));
            if (ValidType(type)) {
                HiveValue& value = read.value.emplace();
                value.type = type;
                const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(u.get(), 1));
                const int n = sqlite3_column_bytes(u.get(), 1);
                if (p && n > 0) value.data.assign(p, p + n);
            }
        } else if (rc != SQLITE_DONE) {
            return failed();  // and not kept
        }
    }
    if (stamp && cache.values.size() < ReadCache::kMaxValues) {
        cache.stamp = stamp;
        cache.values.emplace(std::move(id), read.value);
    }
    return read;
}

std::optional<Hive::Mark> Hive::CommitMark() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->Ready()) return std::nullopt;
    const std::optional<WalStamp> stamp = impl_->ReadWalStamp();
    if (!stamp) return std::nullopt;
    Mark mark;
    mark.header = *stamp;
    mark.connection = impl_->connections;
    mark.writes = impl_->writes;
    mark.failedReads = impl_->failedReads;
    return mark;
}

bool Hive::DeleteValue(std::string_view key, std::string_view name) {
    std::string folded = FoldedKey(key);
    std::string foldedName = FoldAscii(name);
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->cache.Clear();  // its own commit changes the stamp too; this needs no WAL
    ++impl_->writes;
    if (!impl_->Ready()) return false;
    if (!Use(impl_->delVal.s).Text(1, folded).Text(2, foldedName).Done()) return false;
    return sqlite3_changes(impl_->db) > 0;
}

bool Hive::SetDword(std::string_view key, std::string_view name, uint32_t v) {
    HiveValue hv;
    hv.type = HiveType::Dword;
    hv.data = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
               static_cast<uint8_t>(v >> 24)};
    return SetValue(key, name, hv);
}

bool Hive::SetString(std::string_view key, std::string_view name, std::string_view utf8) {
    HiveValue hv;
    hv.type = HiveType::Sz;
    hv.data.assign(utf8.begin(), utf8.end());
    return SetValue(key, name, hv);
}

bool Hive::SetBinary(std::string_view key, std::string_view name,
                     const std::vector<uint8_t>& data) {
    return SetValue(key, name, HiveValue{HiveType::Binary, data});
}

std::vector<std::string> Hive::SubKeys(std::string_view key) {
    std::string folded = FoldedKey(key);
    std::vector<std::string> r;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->Ready()) return r;
    Use u(impl_->subKeys.s);
    u.Text(1, folded);
    while (u.Step() == SQLITE_ROW) r.push_back(ColumnText(u.get(), 0));
    return r;
}

std::vector<std::string> Hive::ValueNames(std::string_view key) {
    std::string folded = FoldedKey(key);
    std::vector<std::string> r;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->Ready()) return r;
    Use u(impl_->valNames.s);
    u.Text(1, folded);
    while (u.Step() == SQLITE_ROW) r.push_back(ColumnText(u.get(), 0));
    return r;
}

bool Hive::Checkpoint() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (!impl_->Ready()) return false;
    // TRUNCATE waits (through the busy timeout) for readers of the log and then cuts the log
    // file to nothing, so the old frames are gone from the folder, not merely marked reusable.
    int logFrames = -1, copied = -1;
    const int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE,
                                             &logFrames, &copied);
    return rc == SQLITE_OK && logFrames == 0;
}

void FailHiveValueReadsForTest(int count) {
    g_readFaultsDue.store(count > 0 ? count : 0);
}

}  // namespace plat
