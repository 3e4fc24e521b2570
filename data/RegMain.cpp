/*
 * Reads and writes settings under one root key of the per-user hive, and finds the folders and the
 * browser program that the system provides. Open sets root_; the value getters and setters then
 * build their key with KeyOf and pass it through OpenSubkey, which fails while closed and creates
 * a missing key. Text getters measure a text in CP932 bytes plus a terminator against the caller's
 * size. The browser look-ups leave the hive alone: they get a desktop entry's id from
 * mimeapps.list files or from xdg-settings, and share the steps that turn it into a program.
 */
#include "data/RegMain.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/Cp932.h"
#include "platform/Folders.h"
#include "platform/Hive.h"
#include "platform/Secret.h"

extern char** environ;

namespace {

constexpr const char* kRootPrefix = "SoftWare\\vantrel soft\\";

plat::Hive& UserHive() {
    return plat::Hive::Get(plat::HiveRoot::User);
}

// The size counts the terminator of the caller's buffer, so "abc" needs 4 and an empty text 1.
// That is why a stored empty text can be told from a failure, which is 0.
size_t TextBytes(std::string_view text) {
    return plat::Cp932Length(text) + 1;
}

// A variable that is set but empty counts as unset and gives the fallback.
std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

std::string HomeFolder() {
    return EnvOr("HOME", "");
}

// Empty parts are dropped: "a::b" gives "a" and "b", and an empty text gives no parts.
std::vector<std::string> SplitList(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(sep, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

// The value of key in [group] of a desktop-entry style file (mimeapps.list, *.desktop).
std::optional<std::string> IniValue(const std::string& path, std::string_view group,
                                    std::string_view key) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line)) {
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        if (t[0] == '[') {
            // Each header line decides anew, so leaving the wanted group turns matching off again.
            // The brackets are stripped before comparing: "[Desktop Entry]" matches the group
            // "Desktop Entry".
            inGroup = t.size() >= 2 && t.back() == ']' &&
                      std::string_view(t).substr(1, t.size() - 2) == group;
            continue;
        }
        if (!inGroup) continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos) continue;
        // The first match wins. The line was split at its first '=', so a value holding further
        // '=' signs comes back whole.
        if (Trim(std::string_view(t).substr(0, eq)) == key) return Trim(t.substr(eq + 1));
    }
    return std::nullopt;
}

std::string ConfigHome() {
    return EnvOr("XDG_CONFIG_HOME", HomeFolder() + "/.config");
}
std::string DataHome() {
    return EnvOr("XDG_DATA_HOME", HomeFolder() + "/.local/share");
}

std::vector<std::string> DataDirs() {
    std::vector<std::string> dirs{DataHome()};
    for (auto& d : SplitList(EnvOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share"), ':'))
        dirs.push_back(d);
    return dirs;
}

// The mimeapps.list files in the order the desktop consults them: the user's before the
// system's, a desktop's own list before the common one.
std::vector<std::string> MimeappsFiles() {
    std::vector<std::string> desktops;
    for (auto& d : SplitList(EnvOr("XDG_CURRENT_DESKTOP", ""), ':')) {
        // The list files are looked up under lower-case desktop names: "GNOME" leads to
        // "gnome-mimeapps.list".
        std::string lower;
        for (char c : d) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        desktops.push_back(lower);
    }
    std::vector<std::string> folders{ConfigHome()};
    for (auto& d : SplitList(EnvOr("XDG_CONFIG_DIRS", "/etc/xdg"), ':')) folders.push_back(d);
    for (auto& d : DataDirs()) folders.push_back(d + "/applications");

    std::vector<std::string> files;
    for (auto& folder : folders) {
        for (auto& desk : desktops) files.push_back(folder + "/" + desk + "-mimeapps.list");
        files.push_back(folder + "/mimeapps.list");
    }
    return files;
}

// Desktop-entry strings escape blanks and backslashes.
std::string UnescapeDesktopString(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is. Before a letter
        // not listed here the backslash is dropped and the letter kept, which also turns a doubled
        // backslash into one.
        if (s[i] == '\\' && i + 1 < s.size()) {
            char c = s[++i];
            switch (c) {
                case 's':
                    out += ' ';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                default:
                    out += c;
                    break;
            }
        } else {
            out += s[i];
        }
    }
    return out;
}

// The program of the desktop entry with this id, or nullopt when no such entry has one.
std::optional<std::string> ProgramOfDesktopEntry(const std::string& id) {
    // An id names a file in an applications folder; it never climbs out of one.
    if (id.empty() || id.find('/') != std::string::npos || id == "." || id == "..")
        return std::nullopt;
    for (auto& dir : DataDirs()) {
        std::string path = dir + "/applications/" + id;
        if (!plat::PathExists(path)) continue;
        auto exec = IniValue(path, "Desktop Entry", "Exec");
        // An entry without a usable Exec does not end the search; the same id may have one in a
        // later folder.
        if (!exec) continue;
        std::string program = BrowserProgramFromCommand(UnescapeDesktopString(*exec));
        if (!program.empty()) return program;
    }
    return std::nullopt;
}

// Returns 1, not a byte count, and leaves out untouched when the text is empty or too long.
int PutIfFits(const std::string& text, std::string& out, size_t size) {
    if (text.empty() || TextBytes(text) > size) return 0;
    out = text;
    return 1;
}

// The standard output of a program started with an argument vector (no shell), or nullopt.
std::optional<std::string> OutputOf(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child runs these actions in the order added: the write end must become its standard
    // output before the original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // argv points into args, which has to stay unchanged until the spawn returns.
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its own write end: while it is open, the read loop below would never
    // see the end of the output.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return std::nullopt;
    }
    std::string output;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)) {
        // Reading goes on past the limit and discards the rest, so that a talkative child does not
        // block on a full pipe. The limit is tested before the append, so the text may end
        // slightly above 4096 bytes.
        if (n > 0 && output.size() < 4096) output.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    // Waiting also reaps the child; an interrupted wait is repeated so that status is filled in
    // before it is tested.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return output;
}

}  // namespace

CRegMain::~CRegMain() {
    Close();
}

int CRegMain::Open(const char* name) {
    // Cleared first, so a failed reopening leaves the object closed instead of still on the
    // earlier root.
    root_.clear();
    if (!name || !*name) return 0;
    std::string root = std::string(kRootPrefix) + name;
    if (UserHive().CreateKey(root)) root_ = root;
    return IsOpen() ? 1 : 0;
}

void CRegMain::Close() {
    root_.clear();
}

// An empty subkey names the root key itself; otherwise root "R" and subkey "System" give
// "R\System".
std::string CRegMain::KeyOf(std::string_view subkey) const {
    std::string key = root_;
    if (!subkey.empty()) {
        key += '\\';
        key += subkey;
    }
    return key;
}

bool CRegMain::OpenSubkey(const std::string& key) {
    if (!IsOpen()) return false;
    auto& hive = UserHive();
    return hive.KeyExists(key) || hive.CreateKey(key);
}

// A value that is missing or cannot be read as a number is replaced in the hive by def, so reading
// can write. On 0, out is left as it was.
int CRegMain::GetDword(std::string_view subkey, std::string_view name, int& out, int def) {
    std::string key = KeyOf(subkey);
    if (!OpenSubkey(key)) return 0;
    auto& hive = UserHive();
    auto value = hive.QueryValue(key, name);
    // Any four bytes read as the number, whatever their type, as the registry's reader takes
    // them. A text never does: it is kept without the registry's terminator, and its
    // characters are no number anyway.
    if (value && value->type != plat::HiveType::Sz && value->data.size() == 4) {
        const auto& d = value->data;
        // The lowest byte comes first: 0x10 0x27 0x00 0x00 is 0x2710, that is 10000. The cast to
        // int gives back the negative numbers that SetDword stored as unsigned.
        uint32_t v =
            uint32_t(d[0]) | uint32_t(d[1]) << 8 | uint32_t(d[2]) << 16 | uint32_t(d[3]) << 24;
        out = static_cast<int>(v);
        return 1;
    }
    if (!hive.SetDword(key, name, static_cast<uint32_t>(def))) return 0;
    out = def;
    return 1;
}

// Returns the byte count with terminator: 4 for a stored "abc". A value of another type is treated
// like a missing one and replaced by def; with a null def nothing is written and the result is 0.
int CRegMain::GetString(std::string_view subkey, std::string_view name, std::string& out,
                        size_t size, const char* def) {
    std::string key = KeyOf(subkey);
    if (!OpenSubkey(key)) return 0;
    auto& hive = UserHive();
    auto value = hive.QueryValue(key, name);
    if (value && value->type == plat::HiveType::Sz) {
        std::string text(value->data.begin(), value->data.end());
        size_t bytes = TextBytes(text);
        // A text that does not fit is left as stored: the caller gets nothing.
        if (bytes > size) return 0;
        out = std::move(text);
        return static_cast<int>(bytes);
    }
    if (!def) return 0;
    // The default is stored before its size is checked, so one too long for the caller is in the
    // hive although the call returns 0.
    if (!hive.SetString(key, name, def)) return 0;
    size_t bytes = TextBytes(def);
    if (bytes > size) return 0;
    out = def;
    return static_cast<int>(bytes);
}

int CRegMain::SetDword(std::string_view subkey, std::string_view name, int value) {
    std::string key = KeyOf(subkey);
    if (!OpenSubkey(key)) return 0;
    return UserHive().SetDword(key, name, static_cast<uint32_t>(value)) ? 1 : 0;
}

int CRegMain::SetString(std::string_view subkey, std::string_view name, std::string_view text) {
    std::string key = KeyOf(subkey);
    if (!OpenSubkey(key)) return 0;
    return UserHive().SetString(key, name, text) ? 1 : 0;
}

// An empty password is a success with the result 1; 0 means that the key, the stored form, the
// unprotecting or the size failed, and out is then unchanged.
int CRegMain::GetProtected(std::string_view subkey, std::string_view name, std::string& out,
                           size_t size) {
    std::string key = KeyOf(subkey);
    if (!OpenSubkey(key)) return 0;
    auto& hive = UserHive();
    auto value = hive.QueryValue(key, name);
    std::string text;
    if (!value) {
        // No password: stored as empty data, which holds nothing to protect.
        if (!hive.SetBinary(key, name, {})) return 0;
    } else if (value->type == plat::HiveType::Binary) {
        if (!value->data.empty()) {
            auto plain = plat::UnprotectSecret(value->data);
            // The stored data stays in place when it cannot be unprotected, so a later call can
            // try again.
            if (!plain) return 0;
            text = std::move(*plain);
        }
    } else if (value->type == plat::HiveType::Sz) {
        // Kept in clear by an earlier version; replaced by the protected form when next saved.
        text.assign(value->data.begin(), value->data.end());
    } else {
        return 0;
    }
    size_t bytes = TextBytes(text);
    if (bytes > size) return 0;
    out = std::move(text);
    return static_cast<int>(bytes);
}

// An empty text skips the protection and is stored as empty binary data, the form GetProtected
// reads as no password.
int CRegMain::SetProtected(std::string_view subkey, std::string_view name, std::string_view text) {
    std::string key = KeyOf(subkey);
    if (!OpenSubkey(key)) return 0;
    std::vector<uint8_t> data;
    if (!text.empty()) {
        data = plat::ProtectSecret(text);
        // Without protection nothing is written: the password is never stored in clear.
        if (data.empty()) return 0;
    }
    auto& hive = UserHive();
    if (!hive.SetBinary(key, name, data)) return 0;
    // The value it replaced may be the clear text of an earlier version: it stays in the log
    // until a checkpoint. Should another process keep the checkpoint from finishing, the next
    // one (at the latest when the hive is closed) removes it; the new value is stored either way.
    hive.Checkpoint();
    return 1;
}

int CRegMain::GetAppDataFolder(std::string& out, size_t /*size*/) {
    out = plat::AppDataFolder();
    return 1;
}

int CRegMain::GetDocumentFolder(std::string& out, size_t /*size*/) {
    auto folder = plat::DocumentsFolder();
    if (!folder || folder->empty()) return 0;
    out = *folder;
    return 1;
}

int CRegMain::GetInstallFolder(std::string& out, size_t /*size*/) {
    auto value =
        plat::Hive::Get(plat::HiveRoot::Machine).QueryValue(kUninstallKey, "UninstallString");
    if (value && value->type == plat::HiveType::Sz && !value->data.empty()) {
        // The stored data is raw bytes without a terminator, so the length has to be passed along.
        std::string folder = InstallFolderFromUninstallString(std::string_view(
            reinterpret_cast<const char*>(value->data.data()), value->data.size()));
        if (!folder.empty()) {
            out = folder;
            return 1;
        }
    }
    // Not installed by the setup program: the shipped files beside the running program.
    std::string folder = plat::DefaultResourceFolder();
    if (folder.empty()) return 0;
    out = folder;
    return 1;
}

int CRegMain::GetBrowserPath(std::string& out, size_t size) {
    for (auto& file : MimeappsFiles()) {
        auto ids = IniValue(file, "Default Applications", "x-scheme-handler/http");
        if (!ids) continue;
        for (auto& id : SplitList(*ids, ';')) {
            if (auto program = ProgramOfDesktopEntry(Trim(id)))
                return PutIfFits(*program, out, size);
        }
    }
    return 0;
}

int CRegMain::GetBrowserPathByClass(std::string& out, size_t size) {
    auto id = OutputOf({"xdg-settings", "get", "default-web-browser"});
    if (!id) return 0;
    // Trimming removes the newline that ends the command's output, which would otherwise become
    // part of the file name.
    auto program = ProgramOfDesktopEntry(Trim(*id));
    if (!program) return 0;
    return PutIfFits(*program, out, size);
}

std::string InstallFolderFromUninstallString(std::string_view text) {
    bool quoted = !text.empty() && text[0] == '"';
    size_t cut = text.rfind('\\');
    if (cut == std::string_view::npos) {
        std::string_view program = text;
        if (quoted) {
            // Arguments are cut off before the slash is searched, since they may hold slashes
            // themselves. The program is a prefix of text, so the position found in it is valid in
            // text too.
            program = text.substr(0, text.find('"', 1));
        } else {
            program = text.substr(0, text.find(' '));
        }
        cut = program.rfind('/');
    }
    std::string_view folder = cut == std::string_view::npos ? text : text.substr(0, cut);
    if (!folder.empty() && folder[0] == '"') folder.remove_prefix(1);
    return std::string(folder);
}

// Replaces %NAME% by the variable's value, which is not scanned again. An unset name and a "%%"
// stay as written.
std::string ExpandEnvironmentText(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '%') {
            size_t close = text.find('%', i + 1);
            if (close != std::string_view::npos && close > i + 1) {
                std::string name(text.substr(i + 1, close - i - 1));
                if (const char* value = std::getenv(name.c_str())) {
                    out += value;
                    i = close + 1;
                    continue;
                }
            }
        }
        // Just one character is copied, so the closing '%' of an unset name can open the next one:
        // with A unset and B set, "%A%B%" gives "%A" followed by the value of B.
        out += text[i++];
    }
    return out;
}

std::string BrowserProgramFromCommand(std::string_view command) {
    std::string s = ExpandEnvironmentText(command);
    bool quoted = !s.empty() && s[0] == '"';
    if (quoted) s.erase(0, 1);
    // The search for ".exe" comes before the cut at a blank, so an unquoted path with blanks
    // survives: C:\My Apps\b.exe -x gives C:\My Apps\b.exe.
    for (size_t i = 0; i + 4 <= s.size(); ++i) {
        if (s[i] == '.' && std::tolower(static_cast<unsigned char>(s[i + 1])) == 'e' &&
            std::tolower(static_cast<unsigned char>(s[i + 2])) == 'x' &&
            std::tolower(static_cast<unsigned char>(s[i + 3])) == 'e') {
            s.resize(i + 4);
            return s;
        }
    }
    // Other commands end at the closing quote or the first blank: /usr/bin/web %u gives
    // /usr/bin/web. If there is neither, the whole text is the program.
    size_t end = quoted ? s.find('"') : s.find_first_of(" \t");
    if (end != std::string::npos) s.resize(end);
    return s;
}
