/*
 * Turns the bytes of an INF into a checked CSetupInf. ReadSetupInf loads the file and hands its
 * bytes to ParseSetupInf, which brings them to UTF-8 and lets CProfile flatten the text into a
 * list of section, key and value entries. The fields are then looked up by name and cut to their
 * byte limits before they are checked, so the checks see the text that is kept. A failed read,
 * decoding or check gives nullopt, not a partly filled result.
 */
#include "setup/core/SetupInf.h"

#include <fstream>
#include <iterator>

#include "platform/Cp932.h"
#include "platform/Folders.h"

namespace {

// An INF is a few lines; anything larger is not one.
constexpr size_t kMaxInfBytes = 1 << 20;

// These count CP932 bytes, not the UTF-8 bytes held in memory. A Title of 50 two-byte characters
// is 100 bytes, so 49 characters (98 bytes) stay.
constexpr size_t kTitleBytes = 99;
constexpr size_t kVersionBytes = 9;
constexpr size_t kFolderBytes = 99;
constexpr size_t kEntryBytes = 259;

// Folds ASCII letters alone and ignores the locale. Bytes of multi-byte UTF-8 characters lie
// outside 'A' to 'Z' and pass unchanged.
std::string Fold(std::string_view s) {
    std::string r(s);
    for (char& c : r) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return r;
}

// The result points into the caller's text, which must outlive it. '\r' is dropped at the end of a
// line alone, for files with CRLF line ends.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

CProfile::CProfile(std::string_view text) {
    std::string section;
    bool inSection = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // A last line without '\n' is still parsed: find gives npos, substr takes all that is
        // left, and the emptied text ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            if (close == std::string_view::npos) continue;
            section = Fold(Trim(line.substr(1, close - 1)));
            inSection = true;
            continue;
        }
        // The split is at the first '=', so a value may hold more of them: "1=a=b" gives key "1"
        // and value "a=b". Keys ahead of the first section are dropped.
        const size_t eq = line.find('=');
        if (!inSection || eq == std::string_view::npos) continue;
        std::string_view value = Trim(line.substr(eq + 1));
        // The size test keeps a lone '"' from counting as both ends. Blanks inside the quotes
        // survive, since trimming came first.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Equal keys are all stored in file order; Get relies on that order to let the first one
        // win.
        entries_.push_back({section, Fold(Trim(line.substr(0, eq))), std::string(value)});
    }
}

std::optional<std::string> CProfile::Get(std::string_view section, std::string_view key) const {
    const std::string s = Fold(section);
    const std::string k = Fold(key);
    // The first section of the name holds the keys looked up; a later one of the same name is
    // read only for keys the first lacks, as the profile functions merge them.
    for (const Entry& e : entries_) {
        if (e.section == s && e.key == k) return e.value;
    }
    return std::nullopt;
}

// Only the first comma splits, and blanks around it stay: "a,b,c" gives "a" and "b,c".
InfSplit SplitAtComma(std::string_view entry) {
    // A comma is one byte in UTF-8 and never part of a longer character, so the first one is
    // the first whole-character comma.
    const size_t comma = entry.find(',');
    if (comma == std::string_view::npos) return {std::string(entry), std::string(), false};
    return {std::string(entry.substr(0, comma)), std::string(entry.substr(comma + 1)), true};
}

bool IsLinkName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// Only the last extension goes: "setup.v2.bin" becomes "setup.v2.inf", and a name whose only dot
// leads it is kept whole. The lower-case name is also the answer when neither file exists, so the
// result does not prove that there is a file.
std::string InfNameFor(const std::string& folder, std::string_view programName) {
    const size_t dot = programName.rfind('.');
    const std::string stem(dot == std::string_view::npos || dot == 0 ? programName
                                                                     : programName.substr(0, dot));
    const std::string lower = stem + ".inf";
    const std::string upper = stem + ".INF";
    if (!plat::PathExists(plat::JoinPath(folder, lower)) &&
        plat::PathExists(plat::JoinPath(folder, upper)))
        return upper;
    return lower;
}

std::optional<CSetupInf> ParseSetupInf(std::string_view bytes) {
    // Left in place, the mark would stand before the '[' of a first-line section, and that line
    // would not be seen as a section.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::string text;
    // UTF-8 is tried first because it is the stricter test; plain ASCII passes it and needs no
    // conversion.
    if (plat::IsValidUtf8(bytes)) {
        text = std::string(bytes);
    } else {
        auto decoded = plat::Cp932ToUtf8(bytes);
        if (!decoded) return std::nullopt;
        text = std::move(*decoded);
    }
    const CProfile profile(text);
    // A missing key and an empty value both come out as an empty string, which is what ends the
    // numbered loops below.
    auto value = [&](std::string_view section, std::string_view key, size_t bytesMax) {
        return plat::Cp932Cut(profile.Get(section, key).value_or(std::string()), bytesMax);
    };

    CSetupInf inf;
    inf.title = value("Install", "Title", kTitleBytes);
    inf.version = value("Install", "Version", kVersionBytes);
    inf.folder = value("Install", "Folder", kFolderBytes);
    if (inf.title.empty() || inf.version.empty() || inf.folder.empty()) return std::nullopt;
    // The Title names link files and a menu folder.
    if (!IsLinkName(inf.title)) return std::nullopt;
    inf.open = value("Install", "Open", kEntryBytes);
    // The numbering must have no gap: with keys 1, 2 and 4, the fourth is not read.
    for (int n = 1;; ++n) {
        std::string entry = value("Install", std::to_string(n), kEntryBytes);
        if (entry.empty()) break;
        inf.install.push_back(std::move(entry));
    }
    for (int n = 1;; ++n) {
        std::string entry = value("Group", std::to_string(n), kEntryBytes);
        // The test sees the cut value, so a comma beyond the 259 bytes does not count. A missing
        // key has no comma either and ends the loop.
        if (!SplitAtComma(entry).hasComma) break;
        inf.group.push_back(std::move(entry));
    }
    for (int n = 1;; ++n) {
        std::string entry = value("Reg", std::to_string(n), kEntryBytes);
        if (entry.empty()) break;
        inf.reg.push_back(std::move(entry));
    }
    return inf;
}

std::optional<CSetupInf> ReadSetupInf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    // One byte of room above the limit tells a file of exactly 1048576 bytes, which is accepted,
    // from a larger one.
    bytes.resize(kMaxInfBytes + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const auto got = static_cast<size_t>(in.gcount());
    // A file shorter than the buffer sets the fail and end-of-file bits, so only bad() marks a
    // real read error here.
    if (got > kMaxInfBytes || in.bad()) return std::nullopt;
    bytes.resize(got);
    return ParseSetupInf(bytes);
}
