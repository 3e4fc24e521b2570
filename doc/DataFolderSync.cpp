#include "doc/DataFolderSync.h"

#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <initializer_list>
#include <vector>

#include "data/DataDoc.h"
#include "data/DataFolder.h"
#include "data/common/MessageBox.h"
#include "data/settings/RegData.h"
#include "platform/Cp932.h"
#include "platform/FileCopy.h"
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/SqliteSetup.h"

namespace {

// Whether the name ends in the extension (".csv"), without regard to case.
bool HasExtension(std::string_view name, std::string_view ext) {
    if (name.size() <= ext.size()) return false;
    return std::equal(ext.begin(), ext.end(), name.end() - static_cast<ptrdiff_t>(ext.size()),
                      [](char a, char b) {
                          auto lower = [](char c) {
                              return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
                          };
                          return lower(a) == lower(b);
                      });
}

// A real folder at the path (a link to one is not).
bool IsRealFolder(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An open directory stream, closed when it goes.
class DirStream {
public:
    explicit DirStream(const std::string& path) : dir_(opendir(path.c_str())) {}
    ~DirStream() {
        if (dir_) closedir(dir_);
    }
    DirStream(const DirStream&) = delete;
    DirStream& operator=(const DirStream&) = delete;
    DIR* get() const { return dir_; }

private:
    DIR* dir_;
};

// A regular file of a folder, with what lstat says of it.
struct FolderFile {
    std::string name;
    struct stat st;
};

// The regular files of a folder with the extension, in name order (so that a stopped pass
// stopped at a predictable file).
std::vector<FolderFile> RegularFiles(const std::string& folder, std::string_view ext) {
    std::vector<FolderFile> files;
    DirStream dir(folder);
    if (!dir.get()) return files;
    while (const dirent* e = readdir(dir.get())) {
        const std::string_view name = e->d_name;
        if (!HasExtension(name, ext)) continue;
        FolderFile f{std::string(name), {}};
        if (fstatat(dirfd(dir.get()), e->d_name, &f.st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(f.st.st_mode)) files.push_back(std::move(f));
    }
    std::sort(files.begin(), files.end(),
              [](const FolderFile& a, const FolderFile& b) { return a.name < b.name; });
    return files;
}

bool Newer(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

enum class Copy { kAll, kNewer };

// The shared body of the folder copies (see the header). The renames are made durable once,
// after the pass.
int CopyFolder(const std::string& from, const std::string& to, std::string_view subfolder,
               std::initializer_list<std::string_view> extensions, Copy mode) {
    if (from.empty() || to.empty()) return 0;
    const std::string source = plat::JoinPath(from, subfolder);
    if (!IsRealFolder(source)) return 1;
    const std::string target = plat::JoinPath(to, subfolder);
    // One folder under two names ("/x/data/" and "/x/data", or a link to it): nothing to copy,
    // and a copy onto itself must not run.
    std::error_code same;
    if (std::filesystem::equivalent(from, to, same) ||
        std::filesystem::equivalent(source, target, same))
        return 1;
    if (!IsRealFolder(target)) {
        // mkdir makes no link's target; a name that is anything but a folder stays as it is.
        if (mkdir(target.c_str(), 0777) != 0 || !IsRealFolder(target)) {
            MessageBoxOk(kCreateFolderFailed);
            return 1;
        }
    }
    DirStream targetDir(target);
    bool copied = false;
    std::vector<std::string> failed;
    for (std::string_view ext : extensions) {
        for (const FolderFile& f : RegularFiles(source, ext)) {
            plat::PlaceMode place = plat::PlaceMode::kReplace;
            if (mode == Copy::kNewer) {
                struct stat there {};
                const bool exists =
                    targetDir.get() && fstatat(dirfd(targetDir.get()), f.name.c_str(), &there,
                                               AT_SYMLINK_NOFOLLOW) == 0;
                if (exists && S_ISREG(there.st_mode) && !Newer(f.st.st_mtim, there.st_mtim))
                    continue;
                if (exists && !S_ISREG(there.st_mode) && !S_ISLNK(there.st_mode)) continue;
                // Copied because nothing stood there: one that appeared since is kept.
                if (!exists) place = plat::PlaceMode::kKeepExisting;
            }
            const bool ok =
                plat::CopyFileSafely(plat::JoinPath(source, f.name), plat::JoinPath(target, f.name),
                                     nullptr, place, plat::FolderSync::kByCaller);
            copied |= ok;
            if (!ok) failed.push_back(plat::JoinPath(subfolder, f.name));
        }
    }
    if (copied) plat::SyncFolder(target);
    if (!failed.empty()) {
        std::string text = kCopyFailed;
        for (const std::string& name : failed) text += "\n" + name;
        MessageBoxOk(text);
    }
    return 1;
}

// ---- SQLite helpers ----

class Connection {
public:
    Connection(const std::string& path, int flags) {
        plat::SetUpSqlite();
        if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOFOLLOW, nullptr) !=
            SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
        if (db_) sqlite3_busy_timeout(db_, 5000);
    }
    ~Connection() {
        if (db_) sqlite3_close(db_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* get() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// A file (and the journal SQLite may leave beside it) removed unless kept.
class TempDatabase {
public:
    explicit TempDatabase(std::string path) : path_(std::move(path)) {}
    ~TempDatabase() {
        if (path_.empty()) return;
        unlink(path_.c_str());
        unlink((path_ + "-journal").c_str());
    }
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;
    const std::string& Path() const { return path_; }
    void Keep() { path_.clear(); }

private:
    std::string path_;
};

// A journal beside the target belongs to the old file: a connection opened on it rolls a hot
// one back into that file. False when a journal still stands there (a writer is at work).
bool SettleJournal(const std::string& database) {
    const std::string journal = database + "-journal";
    struct stat st {};
    if (lstat(journal.c_str(), &st) != 0) return true;
    {
        Connection db(database, SQLITE_OPEN_READWRITE);
        if (db.get())
            sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    return lstat(journal.c_str(), &st) != 0 || st.st_size == 0;
}

}  // namespace

// ---- Reset ----

bool AskDataReset() {
    return MessageBoxYesNo(kResetQuestion) == plat::kIdYes &&
           MessageBoxYesNo(kResetConfirmation) == plat::kIdYes;
}

void ResetDataFolderFiles(const std::string& folder) {
    for (const char* name : kResetDeletedFiles) unlink(plat::JoinPath(folder, name).c_str());
    for (const char* name : kResetBackedUpFiles) {
        const std::string file = plat::JoinPath(folder, name);
        std::string backup = file.substr(0, file.rfind('.')) + ".BAK";
        // rename replaces the old backup in one step; with no file to move, it stays.
        rename(file.c_str(), backup.c_str());
    }
}

// ---- Folder copies ----

int CopyGetujiFiles(const std::string& from, const std::string& to) {
    return CopyFolder(from, to, "getuji", {".csv"}, Copy::kAll);
}
int CopyHaishiFiles(const std::string& from, const std::string& to) {
    return CopyFolder(from, to, "haishi", {".csv"}, Copy::kAll);
}
int CopyZaimuFiles(const std::string& from, const std::string& to) {
    return CopyFolder(from, to, "zaimu", {".csv"}, Copy::kAll);
}
int CopyNewerGetujiFiles(const std::string& from, const std::string& to) {
    return CopyFolder(from, to, "getuji", {".csv"}, Copy::kNewer);
}
int CopyNewerHaishiFiles(const std::string& from, const std::string& to) {
    return CopyFolder(from, to, "haishi", {".csv"}, Copy::kNewer);
}
int CopyNewerZaimuFiles(const std::string& from, const std::string& to) {
    return CopyFolder(from, to, "zaimu", {".csv"}, Copy::kNewer);
}
int CopyEventFiles(const std::string& from, const std::string& to) {
    return CopyFolder(from, to, "event", {".csv"}, Copy::kAll);
}
int CopyMemoFiles(const std::string& from, const std::string& to) {
    return CopyFolder(from, to, "memo", {".txt", ".csv"}, Copy::kAll);
}
int CopyNewerEventFiles(const std::string& from, const std::string& to) {
    return CopyFolder(from, to, "event", {".csv"}, Copy::kNewer);
}
int CopyNewerMemoFiles(const std::string& from, const std::string& to) {
    return CopyFolder(from, to, "memo", {".txt", ".csv"}, Copy::kNewer);
}

// ---- The quote store ----

bool CopyQuoteStoreIfNewer(const std::string& source, const std::string& target) {
    struct stat from {
    }, to{};
    if (lstat(source.c_str(), &from) != 0 || !S_ISREG(from.st_mode)) return false;
    const bool targetThere = lstat(target.c_str(), &to) == 0;
    if (targetThere) {
        if (S_ISREG(to.st_mode) && !Newer(from.st_mtim, to.st_mtim)) return false;
        if (!S_ISREG(to.st_mode) && !S_ISLNK(to.st_mode)) return false;
    }
    TempDatabase temp(plat::CreateFileBeside(target));
    if (temp.Path().empty()) return false;
    {
        // Read-only: a source with a hot journal cannot be read consistently and is not copied.
        Connection in(source, SQLITE_OPEN_READONLY);
        Connection out(temp.Path(), SQLITE_OPEN_READWRITE);
        if (!in.get() || !out.get()) return false;
        sqlite3_backup* backup = sqlite3_backup_init(out.get(), "main", in.get(), "main");
        if (!backup) return false;
        int rc;
        int waits = 0;
        // A writer committing holds the file for a moment; a backup restarts itself when
        // another connection changed the source meanwhile.
        while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED ||
               rc == SQLITE_OK) {
            if (rc != SQLITE_OK && ++waits > 200) break;
            sqlite3_sleep(25);
        }
        if (sqlite3_backup_finish(backup) != SQLITE_OK || rc != SQLITE_DONE) return false;
    }
    if (!plat::SyncFile(temp.Path())) return false;
    const timespec times[2] = {from.st_atim, from.st_mtim};
    if (utimensat(AT_FDCWD, temp.Path().c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (targetThere && S_ISREG(to.st_mode) && !SettleJournal(target)) return false;
    if (!plat::PlaceFile(temp.Path(), target,
                         targetThere ? plat::PlaceMode::kReplace : plat::PlaceMode::kKeepExisting))
        return false;
    temp.Keep();
    return true;
}

// ---- Outside folder ----

void SyncWithOutsideFolder(CRegData& settings, CDataDoc& data, SyncDirection direction) {
    const bool in = direction == SyncDirection::kIn;
    if ((in ? settings.GetOutsideRead() : settings.GetOutsideWrite()) == 0) return;

    std::string folder;
    if (data.DataFolder().Get(folder) <= 0) return;
    if (IsFolderPathTooLong(folder)) {
        MessageBoxOk(folder);
        return;
    }
    std::string outside;
    if (settings.GetOutsideFolder(outside, CDataFolder::kPathBytes) == 0) return;
    if (IsFolderPathTooLong(outside)) {
        MessageBoxOk(outside);
        return;
    }
    if (outside.empty()) return;
    if (outside.back() != '/') outside += '/';
    // The data folder named another way (a trailing '/', a link) is no outside folder.
    std::error_code ec;
    if (std::filesystem::equivalent(folder, outside, ec)) return;

    const std::string& from = in ? outside : folder;
    const std::string& to = in ? folder : outside;
    auto copy = [&](const char* name) {
        return plat::CopyIfNewer(plat::JoinPath(from, name), plat::JoinPath(to, name));
    };
    for (const char* name : kSyncFiles) {
        const bool copied = copy(name);
        if (std::string_view(name) == "MEMO.TXT" && copied) CopyNewerMemoFiles(from, to);
    }
    // Nothing writes ZAIMU.TXT, so its folder goes by its own files' times.
    CopyNewerZaimuFiles(from, to);
    CopyNewerGetujiFiles(from, to);
    CopyNewerEventFiles(from, to);
    CopyNewerHaishiFiles(from, to);
    copy("FUNDA.TXT");

    const std::string targetStore = QuoteDbPath(to);
    const std::string storeFolder = plat::JoinPath(to, "stock_price");
    if (!IsRealFolder(storeFolder) &&
        (mkdir(storeFolder.c_str(), 0777) != 0 || !IsRealFolder(storeFolder)))
        return;
    CQuoteDB& store = data.QuoteStore();
    const bool reopen = in && store.IsOpen();
    if (reopen) store.Close();
    CopyQuoteStoreIfNewer(QuoteDbPath(from), targetStore);
    if (reopen) data.OpenQuoteStore();
}
