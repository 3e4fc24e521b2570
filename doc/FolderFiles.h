// The folder files of the user's folders: STREE.DAT (watch list), PTREE.DAT (portfolio, which
// also names the asset folders) and HTREE.DAT (accounts). CP932 text, one folder a line in
// number order, the root left out: "name\t0" with CRLF.
//
// Reading takes the file as words, each followed by an optional integer read as C's %i reads
// it (sign, 0x hex, 0 octal, decimal; white space of any kind between), and makes a folder of
// a word only when its number is 0: "name\t1" and a word without a number make none. A word
// is cut as a name is (FolderNameOf). A word that is not CP932 still makes its folder, its
// bad bytes shown as "?", so that the folders after it keep their numbers (the rows refer to
// folders by number); the file is then kept as NAME.ERR and the user told once.
//
// Invariant: a name written reads back as itself. Names never hold white space (it would split
// the file's pairs), are never empty (an empty line reads as no folder and would shift every
// later folder's rows), and hold at most kFolderNameBytes CP932 bytes cut on a whole character.
// Every path is given by the caller: nothing depends on the current directory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The longest folder name, in CP932 bytes.
constexpr size_t kFolderNameBytes = 31;

// A text as a folder name: leading white space dropped, cut at the first white space left
// (blank, tab, line break), then to kFolderNameBytes on a whole character. Empty when nothing
// is left, which no folder may be named.
std::string FolderNameOf(std::string_view text);

struct FolderFileWords {
    std::vector<std::string> names;  // UTF-8, one per folder, in file order
    bool undecodable = false;        // a word was not CP932 (its bad bytes became "?")
};

// The folders of a folder file's bytes.
FolderFileWords ParseFolderFileBytes(std::string_view bytes);

// The bytes of a folder file for these names (each through FolderNameOf).
std::string FormatFolderFile(const std::vector<std::string>& names);

struct FolderFileContent {
    bool opened = false;  // false for a missing or unreadable file: no user folders, no message
    std::vector<std::string> names;
};

// Reads a folder file, restoring it when a save had stopped between its renames (the user is
// told). Undecodable words: see the top.
FolderFileContent ReadFolderFile(const std::string& path);

// Rewrites a folder file safely. On failure the old file and its .BAK stay as they were, the
// user is shown "ファイルの書き込みに失敗しました" and the result is false.
bool WriteFolderFile(const std::string& path, const std::vector<std::string>& names);
