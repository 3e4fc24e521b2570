/*
 * Finds the program that opens http links by going from a handler's desktop entry id to the Exec
 * line of that entry. One lookup takes its ids from the mimeapps.list files, the other takes a
 * single id from the output of a child process. Both end in ProgramOfDesktopEntry, which unescapes
 * the Exec text and has BrowserProgramFromCommand cut it down to the program. Nothing is cached:
 * files and environment are read again at each call, and a lookup that finds nothing gives
 * nullopt.
 */
#include "platform/DefaultBrowser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/Folders.h"

extern char** environ;

namespace plat {
namespace {

std::vector<std::string> SplitList(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty parts are dropped: "a;;b;" split at ';' gives a and b. After the last part start is
    // one past the size, which ends the loop.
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
            // A header without its closing bracket matches no group, so the keys under it are
            // skipped until a matching header comes.
            inGroup = t.size() >= 2 && t.back() == ']' &&
                      std::string_view(t).substr(1, t.size() - 2) == group;
            continue;
        }
        if (!inGroup) continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos) continue;
        // The first match wins, and only the first '=' divides the line: "Exec=env A=b app" gives
        // "env A=b app". A key with nothing after the '=' gives an empty string, not nullopt.
        if (Trim(std::string_view(t).substr(0, eq)) == key) return Trim(t.substr(eq + 1));
    }
    return std::nullopt;
}

// The data folders in the order entries are looked up: the user's before the system's.
std::vector<std::string> DataFolders() {
    std::vector<std::string> dirs;
    if (auto home = XdgDataHome()) dirs.push_back(*home);
    for (auto& d : XdgDataDirs()) dirs.push_back(d);
    return dirs;
}

// The mimeapps.list files in the order the desktop consults them: the user's before the
// system's, a desktop's own list before the common one.
std::vector<std::string> MimeappsFiles() {
    std::vector<std::string> desktops;
    const char* current = std::getenv("XDG_CURRENT_DESKTOP");
    // With "ubuntu:GNOME" each folder is asked for ubuntu-mimeapps.list, then gnome-mimeapps.list,
    // then mimeapps.list; unset, only for the last.
    for (auto& d : SplitList(current ? current : "", ':')) {
        std::string lower;
        for (char c : d) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        desktops.push_back(lower);
    }
    std::vector<std::string> folders;
    if (auto home = XdgConfigHome()) folders.push_back(*home);
    for (auto& d : XdgConfigDirs()) folders.push_back(d);
    for (auto& d : DataFolders()) folders.push_back(JoinPath(d, "applications"));

    std::vector<std::string> files;
    // Folders are the outer loop, so the common list of an earlier folder still comes before a
    // desktop's own list in a later one.
    for (auto& folder : folders) {
        for (auto& desk : desktops) files.push_back(JoinPath(folder, desk + "-mimeapps.list"));
        files.push_back(JoinPath(folder, "mimeapps.list"));
    }
    return files;
}

// Desktop-entry strings escape blanks and backslashes.
std::string UnescapeDesktopString(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is copied as it is.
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
    for (auto& dir : DataFolders()) {
        std::string path = JoinPath(dir, "applications/" + id);
        if (!PathExists(path)) continue;
        auto exec = IniValue(path, "Desktop Entry", "Exec");
        // An entry without a usable Exec does not end the search; the same id may have one in a
        // later folder.
        if (!exec) continue;
        // Unescaping comes first, because the cut looks for quotes and blanks in the plain text.
        std::string program = BrowserProgramFromCommand(UnescapeDesktopString(*exec));
        if (!program.empty()) return program;
    }
    return std::nullopt;
}

// The standard output of a program started with an argument vector (no shell), or nullopt.
std::optional<std::string> OutputOf(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries these actions out in the order added: the pipe must become its standard
    // output before both original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // The pointers borrow the strings of args, which must stay alive and unchanged until the spawn
    // call returns.
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go, or the read loop below would never see the end
    // of the output.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return std::nullopt;
    }
    std::string output;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)) {
        // Past the limit the output is still read but dropped, so that the child cannot block on a
        // full pipe. The size is checked before appending, so up to 4095 + 512 = 4607 bytes can be
        // kept.
        if (n > 0 && output.size() < 4096) output.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    // Waiting also reaps the child, so no zombie is left; a wait broken by a signal is repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return output;
}

}  // namespace

std::optional<std::string> BrowserFromMimeapps() {
    for (auto& file : MimeappsFiles()) {
        auto ids = IniValue(file, "Default Applications", "x-scheme-handler/http");
        if (!ids) continue;
        for (auto& id : SplitList(*ids, ';')) {
            // Handlers are tried in listed order; when none of them yields a program, the next
            // file is asked.
            if (auto program = ProgramOfDesktopEntry(Trim(id))) return program;
        }
    }
    return std::nullopt;
}

std::optional<std::string> BrowserFromXdgSettings() {
    auto id = OutputOf({"xdg-settings", "get", "default-web-browser"});
    if (!id) return std::nullopt;
    // Trimming takes off the newline after the printed id, which would otherwise become part of
    // the file name.
    return ProgramOfDesktopEntry(Trim(*id));
}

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
                    // Scanning goes on after the closing '%', so a value that itself holds %NAME%
                    // is not expanded again.
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only one character is copied, so the closing '%' of an unset name can open the next:
        // with A unset and B set to x, "%A%B%" gives "%Ax".
        out += text[i++];
    }
    return out;
}

std::string BrowserProgramFromCommand(std::string_view command) {
    std::string s = ExpandEnvironmentText(command);
    bool quoted = !s.empty() && s[0] == '"';
    if (quoted) s.erase(0, 1);
    // Written as i + 4 <= size because size - 4 would wrap around for a shorter text.
    for (size_t i = 0; i + 4 <= s.size(); ++i) {
        if (s[i] == '.' && std::tolower(static_cast<unsigned char>(s[i + 1])) == 'e' &&
            std::tolower(static_cast<unsigned char>(s[i + 2])) == 'x' &&
            std::tolower(static_cast<unsigned char>(s[i + 3])) == 'e') {
            s.resize(i + 4);
            return s;
        }
    }
    // With the opening quote gone, the next one closes the program, so blanks inside it are kept:
    // "/opt/my app/b" %u gives /opt/my app/b. Without a closing quote the whole text stays.
    size_t end = quoted ? s.find('"') : s.find_first_of(" \t");
    if (end != std::string::npos) s.resize(end);
    return s;
}

}  // namespace plat
