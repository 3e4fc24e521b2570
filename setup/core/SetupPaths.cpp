/*
 * Resolves the installer's folders, joins INF entries to them and judges whether a folder can take
 * an install. A typed folder goes through ExpandHome and ResolvePath before CheckFolderForm, which
 * compares plain text and so needs the resolved form. GuardedPath likewise builds on a resolved
 * base and checks the levels below it one by one. Nothing is cached: answers that depend on the
 * disk hold for the moment of the call. Failures come back as an empty string, nullopt or 0.
 */
#include "setup/core/SetupPaths.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <system_error>

#include "data/DataFolder.h"
#include "platform/Folders.h"

namespace fs = std::filesystem;

namespace setup {

namespace {

std::string WithSlash(std::string s) {
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

// The size test keeps "/" itself from becoming empty.
std::string WithoutSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

std::string ResolvePath(std::string_view path, bool folder) {
    if (path.empty() || path.front() != '/') return {};
    std::error_code ec;
    // weakly_canonical: the real path of the deepest existing level, the rest made normal.
    const fs::path resolved = fs::weakly_canonical(fs::path(std::string(path)), ec);
    if (ec) return {};
    // Slashes are stripped first and one is added on request, so the form does not depend on how
    // the path was typed: "/a/x/../b//" gives "/a/b/" as a folder, if no level is a link.
    std::string out = WithoutSlash(resolved.string());
    return folder ? WithSlash(out) : out;
}

// Walks the entry name by name and grows the path as it goes. With base "/a/" and entry
// "b\.\c.txt", it checks "/a/b", skips the ".", then checks and returns "/a/b/c.txt".
std::optional<std::string> GuardedPath(const std::string& base, std::string_view entry) {
    std::string rel(entry);
    for (char& c : rel) {
        if (c == '\\') c = '/';
    }
    if (rel.empty() || rel.front() == '/') return std::nullopt;
    std::string path = WithSlash(base);
    size_t start = 0;
    // The "<=" lets a trailing separator yield one more, empty name, so "b/" is refused.
    while (start <= rel.size()) {
        size_t end = rel.find('/', start);
        if (end == std::string::npos) end = rel.size();
        const std::string_view name(rel.data() + start, end - start);
        if (name.empty() || name == "..") return std::nullopt;
        if (name != ".") {
            if (path.back() != '/') path += '/';
            path += name;
            struct stat st {};
            // lstat looks at the link itself, where stat would follow it. A level that does not
            // exist yet passes, as a target may still have to be created.
            if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return std::nullopt;
        }
        start = end + 1;
    }
    if (path == WithSlash(base)) return std::nullopt;  // "." names no file
    return path;
}

// Only the user's own "~" is expanded; "~name" stays as typed. So does "~/x" when no home folder
// is known, and ResolvePath then gives an empty string for it.
std::string ExpandHome(std::string_view text) {
    if (text == "~" || text.substr(0, 2) == "~/") {
        if (auto home = plat::HomeFolder()) return *home + std::string(text.substr(1));
    }
    return std::string(text);
}

bool IsSystemFolder(std::string_view path) {
    const std::string p = WithoutSlash(std::string(path));
    // The parents of users' folders: refused themselves, while a folder below them is fine.
    for (const char* exact : {"/", "/home", "/media", "/mnt", "/tmp"}) {
        if (p == exact) return true;
    }
    // The system's own trees, refused with all they hold.
    for (const char* tree : {"/bin", "/boot", "/dev", "/etc", "/opt", "/proc", "/run", "/sbin",
                             "/srv", "/sys", "/usr", "/var"}) {
        const std::string_view t(tree);
        // The '/' after the tree's name has to match too: "/usr/local" is refused, "/usrdata" is
        // not.
        if (p == t || (p.size() > t.size() && p.compare(0, t.size(), t) == 0 && p[t.size()] == '/'))
            return true;
    }
    // /lib, /lib32, /lib64, /libx32 and what they hold.
    return p.compare(0, 4, "/lib") == 0;
}

FolderRefusal CheckFolderForm(const std::string& folder) {
    if (folder.empty() || folder.front() != '/') return FolderRefusal::PathForm;
    const std::string bare = WithoutSlash(folder);
    // This comes before IsSystemFolder, which also matches "/" and would turn the answer into
    // PathForm.
    if (bare == "/") return FolderRefusal::Root;
    if (const auto home = plat::HomeFolder()) {
        // The home folder is resolved like the folder under test, so a home reached through a link
        // still compares equal.
        if (bare == WithoutSlash(ResolvePath(*home, true))) return FolderRefusal::PathForm;
    }
    if (IsSystemFolder(bare)) return FolderRefusal::PathForm;
    // The uninstall entry's text is cut at a '"' and at a '\', so neither may be in the path.
    if (bare.find_first_of("\"\\") != std::string::npos) return FolderRefusal::PathForm;
    // The program does not use an install folder this long; the trailing '/' is not counted.
    if (IsFolderPathTooLong(bare)) return FolderRefusal::PathForm;
    return FolderRefusal::None;
}

bool IsForeignNonEmptyFolder(const std::string& folder, const std::string& infName) {
    std::error_code ec;
    const fs::path dir(WithoutSlash(folder));
    // symlink_status does not follow links, so a link to a folder ends here just as a missing
    // folder does.
    if (!fs::is_directory(fs::symlink_status(dir, ec))) return false;
    fs::directory_iterator it(dir, ec);
    if (ec || it == fs::directory_iterator()) return false;
    return !fs::exists(fs::symlink_status(dir / infName, ec));
}

uint64_t GetFreeSpaceTenth(const std::string& folder) {
    fs::path level(WithoutSlash(folder));
    std::error_code ec;
    // Climbs to a level that exists, since the install folder may not be there yet. The root is
    // its own parent, so without the break the climb could repeat forever.
    while (!level.empty() && !fs::exists(level, ec)) {
        if (level == level.root_path()) break;
        level = level.parent_path();
    }
    struct statvfs vfs {};
    if (level.empty() || statvfs(level.c_str(), &vfs) != 0) return 0;
    // f_bavail counts the blocks open to ordinary users. The cast makes the product 64 bits wide:
    // 1000000 blocks of 4096 bytes give 409600000.
    return static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize / 10;
}

// A bare name such as "setup" has no folder part and gives an empty string, not "./".
std::string FolderOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// A path ending in '/' gives an empty name.
std::string FileNameOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace setup
