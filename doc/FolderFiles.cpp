#include "doc/FolderFiles.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "data/common/MessageBox.h"
#include "data/lists/ListRecords.h"
#include "platform/Cp932.h"
#include "platform/TextFile.h"

namespace {

constexpr const char* kWriteFailed = "ファイルの書き込みに失敗しました";

// The white space that ends a word of the file (C's isspace in the C locale). No CP932 trail
// byte falls in this range, so splitting the bytes never splits a character.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The word in UTF-8; the bytes that do not decode become "?", one each.
std::string DecodeWord(std::string_view bytes, bool& undecodable) {
    if (auto text = plat::Cp932ToUtf8(bytes)) return *text;
    undecodable = true;
    std::string out;
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t len =
            IsLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
        if (auto ch = plat::Cp932ToUtf8(bytes.substr(i, len))) {
            out += *ch;
            i += len;
        } else {
            out += '?';
            ++i;
        }
    }
    return out;
}

// C's %i after a word: skips white space, then reads an optional sign and a hex (0x), octal
// (leading 0) or decimal number. Returns whether a number was read and whether it is zero; pos
// moves past the number only when one was read (past the white space in any case, which the
// next word would skip too).
std::optional<bool> ReadNumberIsZero(std::string_view s, size_t& pos) {
    while (pos < s.size() && IsSpace(s[pos])) ++pos;
    size_t p = pos;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) ++p;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto isHex = [&](char c) {
        return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    if (p >= s.size() || !isDigit(s[p])) return std::nullopt;
    bool zero = true;
    if (s[p] == '0' && p + 2 < s.size() && (s[p + 1] == 'x' || s[p + 1] == 'X') &&
        isHex(s[p + 2])) {
        p += 2;
        for (; p < s.size() && isHex(s[p]); ++p) zero = zero && s[p] == '0';
    } else if (s[p] == '0') {
        for (; p < s.size() && s[p] >= '0' && s[p] <= '7'; ++p) zero = zero && s[p] == '0';
    } else {
        for (; p < s.size() && isDigit(s[p]); ++p) zero = false;
    }
    // An overflowing number saturates in C, which is never zero.
    pos = p;
    return zero;
}

std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The whole file as it is on disk; nothing when it cannot be read.
std::optional<std::string> ReadBytes(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return std::nullopt;
    std::string bytes;
    char buf[16 * 1024];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f.get())) > 0) bytes.append(buf, got);
    if (std::ferror(f.get())) return std::nullopt;
    return bytes;
}

}  // namespace

std::string FolderNameOf(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size() && IsSpace(text[begin])) ++begin;
    size_t end = begin;
    while (end < text.size() && !IsSpace(text[end])) ++end;
    return plat::Cp932Cut(text.substr(begin, end - begin), kFolderNameBytes);
}

FolderFileWords ParseFolderFileBytes(std::string_view bytes) {
    FolderFileWords out;
    size_t pos = 0;
    while (true) {
        while (pos < bytes.size() && IsSpace(bytes[pos])) ++pos;
        if (pos >= bytes.size()) break;
        const size_t start = pos;
        while (pos < bytes.size() && !IsSpace(bytes[pos])) ++pos;
        const std::string_view word = bytes.substr(start, pos - start);
        const std::optional<bool> zero = ReadNumberIsZero(bytes, pos);
        if (zero.value_or(false)) {
            out.names.push_back(FolderNameOf(DecodeWord(word, out.undecodable)));
        }
    }
    return out;
}

std::string FormatFolderFile(const std::vector<std::string>& names) {
    std::string bytes;
    for (const std::string& name : names) {
        const std::string word = FolderNameOf(name);
        // Never an empty line: it would read as no folder and shift every later folder.
        bytes += word.empty() ? std::string(1, '?') : plat::Utf8ToCp932(word);
        bytes += "\t0\r\n";
    }
    return bytes;
}

FolderFileContent ReadFolderFile(const std::string& path) {
    FolderFileContent content;
    if (path.empty()) return content;
    // The safe reader puts back a file whose save stopped halfway; the words are then read from
    // the file it chose, as bytes, since a word that does not decode still makes its folder.
    const plat::SavedFileContent saved = listfile::ReadSavedFile(path, 1024 * 1024, {});
    if (!saved.content.opened) return content;
    const std::optional<std::string> bytes = ReadBytes(saved.readFrom);
    if (!bytes) return content;
    FolderFileWords words = ParseFolderFileBytes(*bytes);
    content.opened = true;
    content.names = std::move(words.names);
    if (words.undecodable) {
        const std::string err = FileName(plat::WithExtension(path, "ERR"));
        std::string text = FileName(path) + " の読み込めない文字を \"?\" に置き換えました。\n";
        text += plat::KeepErrorCopy(path, saved.readFrom)
                    ? "読み込んだときのファイルを " + err + " に残しました。"
                    : err + " を作成できませんでした。";
        MessageBoxOk(text);
    }
    return content;
}

bool WriteFolderFile(const std::string& path, const std::vector<std::string>& names) {
    if (!path.empty() && plat::WriteFileSafely(path, FormatFolderFile(names))) return true;
    MessageBoxOk(kWriteFailed);
    return false;
}
