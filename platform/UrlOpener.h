// Opening a web page in the desktop's browser.
//
// Only an absolute http or https URL is ever opened: the URLs come from settings, templates and
// pages fetched from the net, and anything else (another scheme, a local path, a text starting
// with '-' that a browser would take as a switch) could run or open something on this machine.
// Programs are started from an argument vector, never through a shell, with the URL as its own
// last argument after any options. The start goes through a launcher seam that tests replace.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Starts a program; argv[0] is the program, looked up in PATH when it has no '/'.
class ILauncher {
public:
    virtual ~ILauncher() = default;
    // True when the program was started (not waited for).
    virtual bool Launch(const std::vector<std::string>& argv) = 0;
};

// The launcher in use: by default one that spawns the program without a shell and reaps it
// when it ends, so no zombie stays. Tests install their own; null puts the default back.
ILauncher& TheLauncher();
void SetLauncher(ILauncher* launcher);

// Spawns argv (posix_spawnp, signal dispositions and mask reset to the defaults, the standard
// input from /dev/null) and leaves a detached waiter that reaps the child. The child's id, or
// nullopt when the program could not be started (not found, not executable, empty argv).
std::optional<pid_t> SpawnDetached(const std::vector<std::string>& argv);

// True for an absolute URL that is safe to hand to a browser: scheme "http" or "https" (either
// case) followed by "//" and a non-empty host, an optional port of digits, and no byte below
// 0x21 (controls, space), no DEL, and otherwise valid UTF-8 without C1 controls.
bool IsOpenableUrl(std::string_view url);

// The desktop's opener: "xdg-open URL", which starts the user's default browser.
inline constexpr const char* kDesktopOpener = "xdg-open";

// Opens url in the default browser. False, and nothing started, when the URL is refused or
// the opener could not be started.
bool OpenUrl(const std::string& url);

// Opens url with a given browser program and its options (each its own argument, such as
// "--new-window"), the URL last. False, and nothing started, when the URL is refused, the
// program is empty, an option is empty, or the program could not be started.
bool OpenUrlWithBrowser(const std::string& program, const std::vector<std::string>& options,
                        const std::string& url);

}  // namespace plat
