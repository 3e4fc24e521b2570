// Reading and safely rewriting the program's text data files.
//
// Readers take CRLF or LF, are bounded per line, and report malformed lines (too long, or not
// decodable) instead of stopping. Writers go through one safe-rewrite helper: NAME.TMP is
// written and every write, flush, sync and close is checked; only then is NAME.BAK dropped,
// the current file renamed to NAME.BAK and NAME.TMP renamed into place. A failure leaves the
// old files as they were.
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
};

// Reads a whole file. A line longer than maxLineBytes (in the file's bytes) is malformed. A
// last line without a line end is a line; a UTF-8 file may begin with a byte-order mark.
TextFileContent ReadTextFile(const std::string& path, FileEncoding enc,
                             size_t maxLineBytes = 64 * 1024);

// The path with the file name's extension replaced ("/d/SLIST.DAT", "BAK" -> "/d/SLIST.BAK");
// the safe rewrite names its work files so, and NAME.ERR is named so too.
std::string WithExtension(const std::string& path, std::string_view ext);

// Writes content through the safe-rewrite helper. Each line gets CRLF. Returns false and
// fills error (when given) on any failure; the old file and its .BAK are then untouched.
bool WriteTextFileSafely(const std::string& path, const std::vector<std::string>& linesUtf8,
                         FileEncoding enc, std::string* error = nullptr);

// The same for raw bytes already in their file encoding. The error text names the step and
// the file that failed. While the new file is put in place the previous NAME.BAK waits as
// NAME.OLD, so that a failed rename can restore both files.
bool WriteFileSafely(const std::string& path, std::string_view bytes,
                     std::string* error = nullptr);

// Keeps the file as it was read beside it as NAME.ERR (after a load that skipped lines).
bool KeepErrorCopy(const std::string& path);

// Test hook: makes the next safe rewrites fail at one step. Off when set to None.
enum class SafeWriteFault { None, Open, Write, Flush, Sync, Close, RenameToBak, RenameTmp };
void SetSafeWriteFaultForTest(SafeWriteFault fault);

}  // namespace plat
