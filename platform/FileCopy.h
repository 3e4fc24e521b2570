// Copying one file into place: the one copy helper of the program (the shipped files copied
// into the data folder, the outside-folder sync, the data export and import); and making a new
// file whole where none stands (MakeWholeNewFile).
//
// Folders on the other side of a copy may be shared or removable, so names in them are not
// trusted:
//   1. Only a regular file is copied: a symbolic link or a special file (a folder, a pipe, a
//      device) is skipped as a source, and a target that is a folder or a special file is left
//      alone. Neither name is ever followed.
//   2. The copy is written to a new temporary file in the target's folder (created exclusively,
//      never through a link); every write, the sync and the close are checked.
//   3. The temporary file gets the source's modification time and is renamed over the target,
//      which replaces the target (or a link standing in its place) in one step. A copy made
//      only because the target was missing keeps a target that appeared meanwhile (renameat2
//      with RENAME_NOREPLACE, or a hard link where the file system lacks it).
// Invariant: a copy that fails at any step leaves the target as it was and no temporary file.
//
// Threads: any thread; nothing is shared but the test hook.
#pragma once

#include <cstddef>
#include <string>

namespace plat {

// Copies source over target as above. False when the source is not a regular file, the target
// is a folder or special file, or a step failed (error, when given, names the step and why).
// How a finished file is put at its target name.
enum class PlaceMode {
    kReplace,       // over whatever stands there
    kKeepExisting,  // only where nothing stands: an existing name is kept (EEXIST)
};

// Whether the rename is made durable at once (the target's folder synced), or by the caller
// once for a batch of copies into one folder (SyncFolder).
enum class FolderSync { kNow, kByCaller };

bool CopyFileSafely(const std::string& source, const std::string& target,
                    std::string* error = nullptr, PlaceMode mode = PlaceMode::kReplace,
                    FolderSync sync = FolderSync::kNow);

// Copies source over target when the source is a regular file and the target is missing (or
// a link) or its modification time is earlier than the source's. True only when a copy was
// made.
bool CopyIfNewer(const std::string& source, const std::string& target);

// Creates a new empty file beside target (in its folder) under a name no one else uses,
// exclusively and never through a link; its path, or empty on failure (errno tells why). For
// a copy the caller writes itself (a database backup) before PlaceFile.
std::string CreateFileBeside(const std::string& target);

// Renames the finished file `from` to `to` by the mode, then syncs the folder. False when it
// could not (with kKeepExisting also when `to` exists; errno EEXIST); `from` then stays.
bool PlaceFile(const std::string& from, const std::string& to, PlaceMode mode,
               FolderSync sync = FolderSync::kNow);

// Makes a new file at path holding size bytes of data, only where no name stands there: the
// bytes go into an unnamed file in path's folder (O_TMPFILE), which is linked under the name
// once complete. So the name never shows part of the file, an existing name (a link included)
// is kept, and a process killed on the way leaves nothing behind. A file system without unnamed
// files gets a temporary file beside path, created exclusively and renamed without replacing
// (what a killed process leaves there is a hidden ".NAME.*.tmp", never part of a file at path).
// No descriptor that can hold locks is open on the file once its name stands: closing one would
// drop the POSIX locks a SQLite connection of this process may already have taken on it.
// Nothing is synced: for files whose durability is the caller's. mode as for open (the umask
// applies).
enum class NewFileResult { kMade, kExists, kNoFolder, kFailed };
NewFileResult MakeWholeNewFile(const std::string& path, const void* data, size_t size,
                               unsigned mode);

// Syncs a finished file's data to the disk before it is placed (never through a link); false
// when it could not.
bool SyncFile(const std::string& path);

// Syncs a folder, so that the renames made in it last (errors ignored: nothing is left to undo).
void SyncFolder(const std::string& folder);

// Test hook: the step at which the next copies fail as an I/O error would (None: off).
enum class CopyFault { None, CreateTemp, Write, Sync, SetTime, Close, Rename };
void SetCopyFaultForTest(CopyFault fault);
// Test hook: MakeWholeNewFile acts as on a file system without unnamed files.
void SetUnnamedFilesForTest(bool available);
// Test hook: called by MakeWholeNewFile with the path as soon as an unnamed file is linked
// there, before it returns (null: off).
void SetLinkedHookForTest(void (*hook)(const std::string& path));

}  // namespace plat
