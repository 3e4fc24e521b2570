// The channel by which a second start of the program asks the running one to come to the front.
//
// The running instance listens on a Unix socket in a private folder of the user's: the folder
// "mirel" under $XDG_RUNTIME_DIR, else "/tmp/mirel-UID". The folder must be a real folder (not
// a link) owned by this user with mode 0700, else nothing listens there and nothing is sent.
// A connection counts only when its peer runs as the accepted user (SO_PEERCRED) and sends
// exactly kRaiseRequest; then onRaise is called and "ok\n" answered. Anything else is closed
// unanswered. A socket file that no one listens on (left by a crash) is replaced.
// Invariant: while an InstanceSocket is listening, its thread is the only reader of the
// socket; the destructor stops the thread, then removes the socket file if it is still its own.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace plat {

inline constexpr const char* kRaiseRequest = "raise\n";
inline constexpr const char* kInstanceSocketName = "instance";

// The name of the program's single-instance lock, per user ("VelmarMutexHandle-" + login
// name): the program holds it while it runs, and the setup program refuses to run while it is
// held.
std::string SingleInstanceName();

// The private folder, created when missing. Empty, with error filled when given, when it
// cannot be made or is not a folder owned by this user with mode 0700.
std::string InstanceSocketFolder(std::string* error = nullptr);

// Checks (and creates when missing, mode 0700) a private folder at path: a real folder owned
// by the effective user with no access for others. False with error filled otherwise.
bool EnsurePrivateFolder(const std::string& path, std::string* error = nullptr);

class InstanceSocket {
public:
    // Listens in InstanceSocketFolder(). onRaise is called on the listener's thread and must
    // not wait for the thread that destroys this object (the GUI posts to its own thread).
    explicit InstanceSocket(std::function<void()> onRaise);
    // Listens in folder (checked as a private folder), accepting peers running as acceptedUid;
    // tests pass another user's id to see refusal.
    InstanceSocket(const std::string& folder, std::function<void()> onRaise, uid_t acceptedUid);
    ~InstanceSocket();
    InstanceSocket(const InstanceSocket&) = delete;
    InstanceSocket& operator=(const InstanceSocket&) = delete;

    // False when the folder was refused, another instance is listening, or the socket could
    // not be made; Error() tells which.
    bool Listening() const;
    const std::string& Error() const;
    const std::string& SocketPath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// How long a raise request may take in all: connecting, sending and the answer.
inline constexpr std::chrono::milliseconds kRaiseRequestTimeout{2000};

// Asks the running instance to come to the front. True when it answered that it will; false
// when the folder is refused, no one listens, or no answer came in time.
bool SendRaiseRequest();
bool SendRaiseRequest(const std::string& folder,
                      std::chrono::milliseconds timeout = kRaiseRequestTimeout);

}  // namespace plat
