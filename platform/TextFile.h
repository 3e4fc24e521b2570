// Reading and safely rewriting the program's text data files.
//
// Readers take CRLF or LF, are bounded per line, and report malformed lines (too long, or not
// decodable) instead of stopping. Writers go through one safe-rewrite helper:
//   1. NAME.TMP is created anew, never through a link (a stale one is removed, the creation is
//      exclusive), and every write, the sync and the close are checked;
//   2. NAME.BAK becomes a second name of the current file (a hard link, else a synced copy)
//      while the previous backup waits as NAME.OLD; the current file is not moved;
//   3. NAME.TMP is renamed over the current file, which replaces it in one step;
//   4. NAME.OLD is dropped and the folder synced.
// Invariant: once NAME exists, there is no moment without it, whatever stops the program. A
// failure at any step leaves NAME and NAME.BAK as they were and is reported to the caller.
// A file left without NAME but with its NAME.TMP (a save of an earlier version that stopped
// between its renames) is restored at its next load by ReadSavedTextFile.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class FileEncoding { Cp932, Utf8 };

struct TextLine {
    size_t number = 0;  // 1-based line number in the file
    std::string text;   // UTF-8, without the line end
};

struct TextFileContent {
    bool opened = false;            // false when the file is missing or unreadable
    std::vector<TextLine> lines;    // the good lines in file order
    std::vector<size_t> malformed;  // line numbers skipped: over-long or not decodable
    bool endsInLineEnd = true;      // false when the last line has no line end (a cut file)
};

// Reads a whole file. A line longer than maxLineBytes (in the file's bytes) is malformed. A
// last line without a line end is a line; a UTF-8 file may begin with a byte-order mark.
TextFileContent ReadTextFile(const std::string& path, FileEncoding enc,
                             size_t maxLineBytes = 64 * 1024);

// The whole file's bytes as they are now, read with one open and no conversion into bytes
// (replaced). False when the file cannot be opened or read (missing, a folder); bytes is then
// empty.
bool ReadFileBytes(const std::string& path, std::string& bytes);

// A small file's bytes into the room at buffer, read until its end or the room is full, with no
// size asked first (a local file's first read usually gives all, the next one says the end; a
// network file system may give less per read). The byte count; room when the file may hold more
// (read it whole with ReadFileBytes); -1 when it cannot be opened or read (missing, a folder).
// The room is at most kSmallFileRoom.
constexpr size_t kSmallFileRoom = size_t{1} << 30;
ptrdiff_t ReadSmallFile(const std::string& path, char* buffer, size_t room);

// The path with the file name's extension replaced ("/d/SLIST.DAT", "BAK" -> "/d/SLIST.BAK");
// the safe rewrite names its work files so, and NAME.ERR is named so too.
std::string WithExtension(const std::string& path, std::string_view ext);

// Writes content through the safe-rewrite helper (or hands it to the thread's deferred saver,
// platform/DeferredSave.h, which writes it so later). Each line gets CRLF. Returns false and
// fills error (when given) on any failure; the old file and its .BAK are then untouched.
bool WriteTextFileSafely(const std::string& path, const std::vector<std::string>& linesUtf8,
                         FileEncoding enc, std::string* error = nullptr);

// The same for raw bytes already in their file encoding, in the steps above. The error text
// names the step and the file that failed.
bool WriteFileSafely(const std::string& path, std::string_view bytes, std::string* error = nullptr);
// The same for bytes the caller gives up: a deferred saver takes them without a copy.
bool WriteFileSafelyMove(const std::string& path, std::string&& bytes,
                         std::string* error = nullptr);

// What a load of a file rewritten by WriteFileSafely read.
struct SavedFileContent {
    TextFileContent content;
    std::string readFrom;   // the file read: path, or its NAME.TMP or NAME.BAK when restored
    bool restored = false;  // a save had stopped between its renames; see ReadSavedTextFile
};

// Reads a file rewritten by WriteFileSafely. When the file is missing but its NAME.TMP is
// there, a save stopped between its renames: the NAME.TMP is read when it is whole (every line
// decodes, the last ends in a line end, and lineOk, when given, takes every non-empty line),
// else NAME.BAK, else the NAME.TMP as it reads. The file read is then put back in place under
// the file's name (a hard link or a synced copy); NAME.TMP and NAME.BAK stay until the next
// save. A NAME.BAK without NAME.TMP is not a crashed save (the data reset leaves it so on
// purpose): the file counts as missing.
SavedFileContent ReadSavedTextFile(const std::string& path, FileEncoding enc, size_t maxLineBytes,
                                   const std::function<bool(std::string_view)>& lineOk = {});

// Keeps the file as it was read (readFrom, else path itself) beside path as NAME.ERR, after a
// load that skipped lines. NAME.ERR is made anew like NAME.TMP, never through a link. False
// when the copy could not be made.
bool KeepErrorCopy(const std::string& path, const std::string& readFrom = {});

// Test hooks. The steps of a safe rewrite in order; the fault makes the next rewrites fail at
// that step as an I/O error would (None: off; a fault at SyncFolder changes nothing, the data
// being in place). The step hook, when set, is called as each step is reached, before it runs.
enum class SafeWriteFault {
    None,
    Open,
    Write,
    Sync,
    Close,
    SetBackupAside,
    Backup,
    RenameTmp,
    SyncFolder
};
void SetSafeWriteFaultForTest(SafeWriteFault fault);
void SetSafeWriteStepHookForTest(void (*hook)(SafeWriteFault step));
// Test hook: behave as on a file system without hard links (the second names become copies).
void SetHardLinksForTest(bool available);

}  // namespace plat
