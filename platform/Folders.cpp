/*
 * Works out the user's home, config, data, cache, documents and desktop folders and the program's
 * resource folder, and offers the path helpers they share. The base folders come from the
 * environment through AbsoluteEnv, which drops relative values and trailing slashes, so callers
 * get absolute paths or nothing. UserDirFolder builds on them to read user-dirs.dirs, and
 * AppDataFolder to place the program's data. Nothing is cached: each call reads the environment
 * again, so a changed variable counts from the next call. Of the folder lookups, only
 * AppDataFolder creates what it returns.
 */
#include "platform/Folders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/TextFile.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace plat {

namespace {

// Stops at one character so that the root survives: "///" becomes "/", and "/a//" becomes "/a".
std::string TrimTrailingSlashes(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool IsAbsolute(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

// An environment variable holding an absolute path.
std::optional<std::string> AbsoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !IsAbsolute(v)) return std::nullopt;
    return TrimTrailingSlashes(v);
}

// The XDG home folder named by `name`, else `fallback` under the home folder.
std::optional<std::string> XdgHome(const char* name, std::string_view fallback) {
    // The variable is tried first, so a valid one works even when HOME is unset.
    if (auto folder = AbsoluteEnv(name)) return folder;
    if (auto home = HomeFolder()) return JoinPath(*home, fallback);
    return std::nullopt;
}

// The absolute entries of a ':'-separated folder list, else the defaults.
std::vector<std::string> XdgDirs(const char* name, std::vector<std::string> defaults) {
    std::vector<std::string> dirs;
    const char* v = std::getenv(name);
    // A string_view must not be built from a null pointer, so an unset variable becomes an empty
    // list.
    std::string_view rest = v ? v : "";
    while (!rest.empty()) {
        const size_t end = rest.find(':');
        const std::string_view entry = rest.substr(0, end);
        // Empty and relative entries are dropped one by one: "/a/::b:/c" yields "/a" and "/c".
        if (IsAbsolute(entry)) dirs.push_back(TrimTrailingSlashes(std::string(entry)));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return dirs.empty() ? defaults : dirs;
}

// The value of one "XDG_..._DIR=" line of user-dirs.dirs: "$HOME/..." or an absolute path,
// in double quotes with backslash escapes as the shell writes them.
std::optional<std::string> ParseUserDir(std::string_view value, const std::string& home) {
    std::string text;
    if (!value.empty() && value.front() == '"') {
        size_t i = 1;
        bool closed = false;
        for (; i < value.size(); ++i) {
            char c = value[i];
            // The escaped character is copied as it stands, so \" does not end the value. A
            // backslash with nothing after it is kept as text, but the quote is then unclosed and
            // the value is refused.
            if (c == '\\' && i + 1 < value.size()) {
                text += value[++i];
            } else if (c == '"') {
                closed = true;
                break;
            } else {
                text += c;
            }
        }
        if (!closed) return std::nullopt;
    } else {
        // Unquoted, the value ends at the first blank or '#'; with neither, end is npos and substr
        // takes it all.
        const size_t end = value.find_first_of(" \t#");
        text = std::string(value.substr(0, end));
    }
    // The name must end right after "$HOME", so "$HOMEWORK/x" is not taken for it. With home
    // "/home/u", "$HOME/Docs" gives "/home/u/Docs" and "$HOME" alone gives "/home/u".
    if (text.rfind("$HOME", 0) == 0 && (text.size() == 5 || text[5] == '/')) {
        return TrimTrailingSlashes(home + text.substr(5));
    }
    if (!text.empty() && text.front() == '/') return TrimTrailingSlashes(text);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> HomeFolder() {
    return AbsoluteEnv("HOME");
}

std::optional<std::string> XdgConfigHome() {
    return XdgHome("XDG_CONFIG_HOME", ".config");
}

std::optional<std::string> XdgDataHome() {
    return XdgHome("XDG_DATA_HOME", ".local/share");
}

std::optional<std::string> XdgCacheHome() {
    return XdgHome("XDG_CACHE_HOME", ".cache");
}

std::vector<std::string> XdgDataDirs() {
    return XdgDirs("XDG_DATA_DIRS", {"/usr/local/share", "/usr/share"});
}

std::vector<std::string> XdgConfigDirs() {
    return XdgDirs("XDG_CONFIG_DIRS", {"/etc/xdg"});
}

bool PathExists(const std::string& path) {
#ifdef _WIN32
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
#else
    // What fs::exists answers (a link followed; any error is "no"), without building a path
    // object: the data folder is checked so on every use.
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
#endif
}

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool MakeDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories also returns false when the folder already exists, so the answer comes
    // from looking at the result.
    return IsDirectory(path);
}

std::string JoinPath(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    std::string out(a);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    while (!b.empty() && b.front() == '/') b.remove_prefix(1);
    // Only a root still ends in '/' here: "/" and "b" give "/b", while "/a//" and "//b" give
    // "/a/b".
    if (out.back() != '/') out += '/';
    out += b;
    return out;
}

std::string FromStoredPath(std::string_view stored) {
    std::string out(stored);
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

std::string AppDataFolder() {
    if (const auto base = XdgDataHome()) {
        const std::string folder = JoinPath(JoinPath(*base, "vantrel soft"), "mirel");
        if (MakeDirectories(folder)) return folder;
    }
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    return ec ? std::string(".") : cwd.string();
}

std::optional<std::string> UserDirFolder(std::string_view name, std::string_view fallback) {
    const auto home = HomeFolder();
    if (!home) return std::nullopt;
    // With a home folder there is always a config folder.
    const auto config = XdgConfigHome();
    const auto dirs = ReadTextFile(JoinPath(*config, "user-dirs.dirs"), FileEncoding::Utf8);
    const std::string key = "XDG_" + std::string(name) + "_DIR=";
    std::optional<std::string> found;
    for (const auto& line : dirs.lines) {
        std::string_view s = line.text;
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        // A line shorter than the key gives a shorter view and simply compares unequal. The '=' in
        // the key keeps longer variable names from matching.
        if (s.substr(0, key.size()) != key) continue;
        // As the shell reads the file, the last assignment wins.
        if (auto dir = ParseUserDir(s.substr(key.size()), *home)) {
            // Set only when the value parses, so a malformed later line leaves the earlier folder
            // in place.
            found = dir;
        }
    }
    if (found) return found;
    return JoinPath(*home, fallback);
}

std::optional<std::string> DocumentsFolder() {
    return UserDirFolder("DOCUMENTS", "Documents");
}

std::optional<std::string> DesktopFolder() {
    return UserDirFolder("DESKTOP", "Desktop");
}

std::string ExecutableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().string();
}

std::string DefaultResourceFolderFor(const std::string& exeFolder) {
    // With a trailing slash, "/usr/bin/" would have an empty filename and miss the "bin" test.
    // Trimmed, it leads to "/usr/share/mirel".
    const fs::path folder = TrimTrailingSlashes(exeFolder);
    if (folder.filename() == "bin") {
        const std::string installed = (folder.parent_path() / "share" / "mirel").string();
        if (IsDirectory(installed)) return installed;
    }
    return JoinPath(MIREL_SOURCE_DIR, "resources");
}

std::string DefaultResourceFolder() {
    // An unknown program folder is empty, fails the "bin" test and so ends at the source tree's
    // resources.
    return DefaultResourceFolderFor(ExecutableFolder());
}

}  // namespace plat
