// The data folder: the root of every data file and store of the program (the master and list
// files, the mark files, the per-stock memo, report and financial files, the chart and quote
// stores). Every path into it is built from one of these objects: nothing else turns the
// configured SaveFolder into a path.
//
// Rules of the folder in use, checked on every use:
//   1. The folder found first is cached for the run; while it exists, it is the folder.
//   2. With nothing cached, the configured SaveFolder is the folder when it exists, and is
//      cached.
//   3. Otherwise (nothing configured, the configured folder missing, the cached folder gone)
//      the program's application-data folder stands in, and is cached when nothing was. A
//      cached folder that has gone keeps its place: it is the folder again once it is back.
//   4. When the application-data folder does not exist either there is no folder: callers
//      fail the operation that needed a path (an empty path), never use a relative one.
// A SaveFolder changed during the run therefore takes effect at the next start (the next
// object, or Forget).
//
// Threads: every member is safe to call from any thread at once (the update workers build
// paths too); the cache is guarded by a mutex, which is held only for the look-up itself and
// takes no other lock, so it may be taken under the record lock.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

class CRegData;

// A data or install folder whose CP932 form has this many bytes or more is not used.
constexpr size_t kFolderPathLimit = 130;
// Whether the folder's path is too long to be used as a data or install folder.
bool IsFolderPathTooLong(std::string_view folder);

class CDataFolder {
public:
    // The size of the buffers the folder was read into; a longer configured text is not read.
    static constexpr size_t kPathBytes = 260;

    // A data folder that reads the configured folder from the settings store, which outlives it.
    explicit CDataFolder(CRegData& settings) : settings_(settings) {}
    // A folder that is always the given one (no stand-in, never cached): the base folder the
    // documents take while they write into or read from a chosen folder (export, import).
    CDataFolder(CRegData& settings, std::string fixedFolder)
        : settings_(settings), fixed_(std::move(fixedFolder)) {}
    CDataFolder(const CDataFolder&) = delete;
    CDataFolder& operator=(const CDataFolder&) = delete;

    // The folder in use into out: its CP932 byte count plus one when it is the configured (or
    // cached) folder, 1 when it is the application-data folder, 0 when none exists (out then
    // holds the application-data folder that is missing).
    int Get(std::string& out, size_t size = kPathBytes) const;
    // The folder in use; empty when none exists.
    std::string Path() const;
    // A file or folder of the folder in use (a relative name, '/' separated); empty when there
    // is no folder.
    std::string FilePath(std::string_view name) const;
    // Forgets the cached folder: the next use finds it anew (the settings store reopened).
    void Forget();

private:
    CRegData& settings_;
    mutable std::mutex mutex_;
    mutable std::string cached_;  // under mutex_; fewer than two characters counts as empty
    const std::string fixed_;     // the one folder, when given
};

// The data folder of the running document; while none is registered, the settings store's
// own (TheRegData().DataFolder()). The per-stock files and the chart and financial-statement
// stores, whose callers hold no document, build their paths from it.
CDataFolder& TheDataFolder();
// Registers the running document's folder; it must stay alive (and registered) until every
// thread that may build a path has ended. Unregister passes the same folder: a folder
// registered since by another document stays.
void RegisterDataFolder(CDataFolder* folder);
void UnregisterDataFolder(CDataFolder* folder);
