#include "platform/UrlOpener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>

extern char** environ;

namespace plat {
namespace {

// posix_spawn's attribute and file-action objects, released on every path.
class SpawnAttr {
public:
    SpawnAttr() { ok_ = posix_spawnattr_init(&attr_) == 0; }
    ~SpawnAttr() {
        if (ok_) posix_spawnattr_destroy(&attr_);
    }
    SpawnAttr(const SpawnAttr&) = delete;
    SpawnAttr& operator=(const SpawnAttr&) = delete;
    bool ok() const { return ok_; }
    posix_spawnattr_t* get() { return &attr_; }

private:
    posix_spawnattr_t attr_;
    bool ok_ = false;
};

class SpawnActions {
public:
    SpawnActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
    ~SpawnActions() {
        if (ok_) posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    bool ok() const { return ok_; }
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
    bool ok_ = false;
};

class SpawnLauncher : public ILauncher {
public:
    bool Launch(const std::vector<std::string>& argv) override {
        return SpawnDetached(argv).has_value();
    }
};

SpawnLauncher g_spawnLauncher;
std::atomic<ILauncher*> g_launcher{nullptr};

bool AsciiEqualFolded(std::string_view a, std::string_view lowerB) {
    if (a.size() != lowerB.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerB[i]) return false;
    }
    return true;
}

// No byte below 0x21, no DEL, and valid UTF-8 above 0x7F without the C1 controls (U+0080 to
// U+009F), which some terminals and programs act on.
bool HasOnlyVisibleCharacters(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            if (b <= 0x20 || b == 0x7F) return false;
            ++i;
            continue;
        }
        size_t len = 0;
        char32_t cp = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        // Over-long forms, surrogates and values past U+10FFFF.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        if (cp >= 0x80 && cp <= 0x9F) return false;
        i += len;
    }
    return true;
}

// The authority ("user@host:port") must name a host; a port, when given, is digits.
bool HasHost(std::string_view authority) {
    const size_t at = authority.rfind('@');
    std::string_view hostPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
    std::string_view port;
    if (!hostPort.empty() && hostPort[0] == '[') {
        const size_t close = hostPort.find(']');
        if (close == std::string_view::npos || close == 1) return false;
        std::string_view rest = hostPort.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') return false;
            port = rest.substr(1);
        }
    } else {
        const size_t colon = hostPort.find(':');
        if (colon == 0 || hostPort.empty()) return false;
        if (colon != std::string_view::npos) port = hostPort.substr(colon + 1);
    }
    for (char c : port) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

ILauncher& TheLauncher() {
    ILauncher* l = g_launcher.load();
    return l ? *l : g_spawnLauncher;
}

void SetLauncher(ILauncher* launcher) {
    g_launcher.store(launcher);
}

std::optional<pid_t> SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return std::nullopt;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    SpawnAttr attr;
    SpawnActions actions;
    if (!attr.ok() || !actions.ok()) return std::nullopt;
    // The child starts with every signal at its default and none blocked, whatever this
    // process ignores or blocks (a GUI may ignore SIGPIPE, a test may block signals).
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    if (posix_spawnattr_setsigdefault(attr.get(), &all) != 0 ||
        posix_spawnattr_setsigmask(attr.get(), &none) != 0 ||
        posix_spawnattr_setflags(attr.get(), POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) != 0 ||
        posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0) != 0) {
        return std::nullopt;
    }
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], actions.get(), attr.get(), args.data(), environ) != 0) {
        return std::nullopt;
    }
    // The child is reaped by a waiter of its own, which waits on this child only, so a GUI
    // toolkit's own child handling is not disturbed.
    try {
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child runs on and stays a zombie until this process ends.
    }
    return pid;
}

bool IsOpenableUrl(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view scheme = url.substr(0, colon);
    if (!AsciiEqualFolded(scheme, "http") && !AsciiEqualFolded(scheme, "https")) return false;
    const std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return false;
    if (!HasOnlyVisibleCharacters(url)) return false;
    const std::string_view afterSlashes = rest.substr(2);
    return HasHost(afterSlashes.substr(0, afterSlashes.find_first_of("/?#")));
}

bool OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) return false;
    return TheLauncher().Launch({kDesktopOpener, url});
}

bool OpenUrlWithBrowser(const std::string& program, const std::vector<std::string>& options,
                        const std::string& url) {
    if (program.empty() || !IsOpenableUrl(url)) return false;
    std::vector<std::string> argv{program};
    for (const auto& option : options) {
        if (option.empty()) return false;
        argv.push_back(option);
    }
    argv.push_back(url);
    return TheLauncher().Launch(argv);
}

}  // namespace plat
