/*
 * Lets a second start of the program reach the running one over a Unix socket. The listening side
 * checks its folder, binds the socket and starts one thread that polls the socket and a wake pipe,
 * serving one peer at a time. The sending side checks the same folder without making it, connects,
 * sends the request and waits for the answer. Both sides share the folder check, the address
 * building and the line reader. The fields the thread uses are set before it starts and left alone
 * until the destructor has woken and joined it, so they need no lock.
 */
#include "platform/InstanceSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace plat {

std::string SingleInstanceName() {
    // The login name as the toolkit's user id gives it; the user id when it has no name.
    const passwd* pw = getpwuid(getuid());
    const std::string user = pw && pw->pw_name ? pw->pw_name : std::to_string(getuid());
    return "VelmarMutexHandle-" + user;
}

namespace {

using Clock = std::chrono::steady_clock;

// How long the listener waits for one peer's request before dropping it, so a peer that
// connects and stays silent cannot hold the channel.
constexpr std::chrono::milliseconds kPeerTimeout{1000};
constexpr const char* kRaiseAnswer = "ok\n";

// Owns one descriptor, -1 meaning none, and closes it once: a move takes the number out of the
// source through Release, so only the target closes it.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& o) noexcept : fd_(o.Release()) {}
    UniqueFd& operator=(UniqueFd&& o) noexcept {
        if (this != &o) {
            Reset();
            fd_ = o.Release();
        }
        return *this;
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// Reads errno, so it must be called before any other call that may change it.
std::string ErrnoText(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Checks the folder at path; creates it first when create is set.
bool CheckPrivateFolder(const std::string& path, bool create, std::string* error) {
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    if (path.empty() || path[0] != '/') return fail("not an absolute folder: " + path);
    // A folder that is already there passes here and is judged by the checks below like a new one.
    // Only the last level is made; a missing parent is an error.
    if (create && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        return fail(ErrnoText("cannot make the folder", path));
    }
    struct stat st {};
    // lstat does not follow a link, so a link to a good folder fails the S_ISDIR test.
    if (::lstat(path.c_str(), &st) != 0) return fail(ErrnoText("cannot read the folder", path));
    if (!S_ISDIR(st.st_mode)) return fail("not a folder: " + path);
    if (st.st_uid != ::geteuid()) return fail("the folder belongs to another user: " + path);
    // The mask takes in the set-id and sticky bits too, so 0750, 0500 and 01700 are all refused.
    if ((st.st_mode & 07777) != 0700) return fail("the folder is open to others: " + path);
    return true;
}

bool MakeAddress(const std::string& path, sockaddr_un& addr) {
    addr = {};
    addr.sun_family = AF_UNIX;
    // The terminator must fit as well: with the 108 bytes Linux gives sun_path, 107 characters
    // pass and 108 do not.
    if (path.size() >= sizeof(addr.sun_path)) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::string SocketPathIn(const std::string& folder) {
    return folder + "/" + kInstanceSocketName;
}

int MillisecondsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // A passed deadline gives 0, which makes poll return at once; a negative number would make it
    // wait without end.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Connects to the socket at path, retrying while its queue is full, until the deadline.
UniqueFd ConnectBefore(const sockaddr_un& addr, Clock::time_point deadline) {
    for (;;) {
        UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (!fd) return {};
        if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0) {
            return fd;
        }
        // EAGAIN is how a non-blocking Unix connect reports a full queue; any other error, such as
        // no listener, ends the attempt at once. The deadline is looked at after a try, so there
        // is at least one even with no time left.
        if (errno != EAGAIN || Clock::now() >= deadline) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Reads from fd until a line end, `limit` bytes, the end of the stream or the deadline; the
// wake fd, when readable, ends the wait early. False on a time-out, a wake or an error.
bool ReadLine(int fd, int wakeFd, size_t limit, Clock::time_point deadline, std::string& out) {
    out.clear();
    while (out.size() < limit) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int n = ::poll(fds, wakeFd >= 0 ? 2 : 1, MillisecondsLeft(deadline));
        if (n < 0 && errno == EINTR) continue;
        // A wake wins over data that came at the same time.
        if (n <= 0 || (wakeFd >= 0 && fds[1].revents != 0)) return false;
        char buf[64];
        const ssize_t got = ::recv(fd, buf, std::min(sizeof(buf), limit - out.size()), 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // The end of the stream counts as success with whatever has come, perhaps nothing; the
        // callers compare the text and so reject a short one.
        if (got <= 0) return got == 0;
        out.append(buf, static_cast<size_t>(got));
        if (out.find('\n') != std::string::npos) return true;
    }
    return true;
}

}  // namespace

bool EnsurePrivateFolder(const std::string& path, std::string* error) {
    return CheckPrivateFolder(path, true, error);
}

namespace {

// Only works the path out and makes nothing, so a sender can use it without creating the folder.
// With XDG_RUNTIME_DIR at /run/user/1000 it gives /run/user/1000/mirel; when that is unset,
// relative or not a folder, user 1000 gets /tmp/mirel-1000.
std::string InstanceFolderPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (runtime && runtime[0] == '/' && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) {
        return std::string(runtime) + "/mirel";
    }
    return "/tmp/mirel-" + std::to_string(::geteuid());
}

}  // namespace

std::string InstanceSocketFolder(std::string* error) {
    std::string folder = InstanceFolderPath();
    return EnsurePrivateFolder(folder, error) ? folder : std::string();
}

struct InstanceSocket::Impl {
    std::function<void()> onRaise;
    uid_t acceptedUid = 0;
    std::string path;
    std::string error;
    UniqueFd listenFd, wakeRead, wakeWrite;
    // Device and inode of the bound socket file, by which the destructor tells it from one that a
    // later instance made under the same name.
    dev_t dev = 0;
    ino_t ino = 0;
    std::thread thread;

    bool Listen(const std::string& folder);
    void Run();
    void Serve(int client);
};

bool InstanceSocket::Impl::Listen(const std::string& folder) {
    if (!EnsurePrivateFolder(folder, &error)) return false;
    path = SocketPathIn(folder);
    sockaddr_un addr;
    if (!MakeAddress(path, addr)) {
        error = "the socket path is too long: " + path;
        return false;
    }
    listenFd = UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!listenFd) {
        error = ErrnoText("cannot make a socket for", path);
        return false;
    }
    const auto* sa = reinterpret_cast<const sockaddr*>(&addr);
    if (::bind(listenFd.get(), sa, sizeof(addr)) != 0) {
        if (errno != EADDRINUSE) {
            error = ErrnoText("cannot bind", path);
            return false;
        }
        // A live instance takes a connection (or has its queue full); a file left by a crash
        // refuses it.
        UniqueFd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (probe && (::connect(probe.get(), sa, sizeof(addr)) == 0 || errno == EAGAIN)) {
            error = "another instance is listening on " + path;
            return false;
        }
        // A bind fails while the name exists, even when no one listens, so the old file must go
        // before the second try. ENOENT is accepted because the file is then already gone.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            error = ErrnoText("cannot remove the stale socket", path);
            return false;
        }
        if (::bind(listenFd.get(), sa, sizeof(addr)) != 0) {
            error = ErrnoText("cannot bind", path);
            return false;
        }
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        dev = st.st_dev;
        ino = st.st_ino;
    }
    int pipeFds[2];
    if (::listen(listenFd.get(), 8) != 0 || ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        // The text is built before unlink can change errno. The file is removed here because the
        // destructor does nothing when no thread was started.
        error = ErrnoText("cannot listen on", path);
        ::unlink(path.c_str());
        return false;
    }
    wakeRead = UniqueFd(pipeFds[0]);
    wakeWrite = UniqueFd(pipeFds[1]);
    return true;
}

void InstanceSocket::Impl::Run() {
    for (;;) {
        pollfd fds[2] = {{listenFd.get(), POLLIN, 0}, {wakeRead.get(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // The wake byte is never read, so the pipe stays readable: a stop that first ends ReadLine
        // inside Serve is seen again here and ends the loop.
        if (fds[1].revents != 0) return;
        if (fds[0].revents == 0) continue;
        UniqueFd client(::accept4(listenFd.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (client) Serve(client.get());
    }
}

void InstanceSocket::Impl::Serve(int client) {
    ucred cred{};
    socklen_t len = sizeof(cred);
    // The kernel supplies the peer's user id, so the check does not rest on anything the peer
    // sends.
    if (::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred) ||
        cred.uid != acceptedUid) {
        return;
    }
    const std::string_view request = kRaiseRequest;
    std::string got;
    // One byte more than the request, so a request with more after it is seen as different.
    if (!ReadLine(client, wakeRead.get(), request.size() + 1, Clock::now() + kPeerTimeout, got) ||
        got != request) {
        return;
    }
    // The answer goes out only after onRaise has returned, so the time it takes counts against the
    // sender's timeout.
    if (onRaise) onRaise();
    ::send(client, kRaiseAnswer, std::strlen(kRaiseAnswer), MSG_NOSIGNAL);
}

InstanceSocket::InstanceSocket(std::function<void()> onRaise) : impl_(std::make_unique<Impl>()) {
    impl_->onRaise = std::move(onRaise);
    impl_->acceptedUid = ::geteuid();
    std::string folder = InstanceSocketFolder(&impl_->error);
    if (!folder.empty() && impl_->Listen(folder)) {
        // The thread holds a plain pointer to the Impl; the destructor joins it before impl_ is
        // freed.
        impl_->thread = std::thread([impl = impl_.get()] { impl->Run(); });
    }
}

InstanceSocket::InstanceSocket(const std::string& folder, std::function<void()> onRaise,
                               uid_t acceptedUid)
    : impl_(std::make_unique<Impl>()) {
    impl_->onRaise = std::move(onRaise);
    impl_->acceptedUid = acceptedUid;
    if (impl_->Listen(folder)) {
        impl_->thread = std::thread([impl = impl_.get()] { impl->Run(); });
    }
}

InstanceSocket::~InstanceSocket() {
    // No thread means Listen failed: there is no wake pipe to write to, and a file at the path may
    // belong to another instance.
    if (!impl_->thread.joinable()) return;
    const char stop = 1;
    while (::write(impl_->wakeWrite.get(), &stop, 1) < 0 && errno == EINTR) {
    }
    // The join comes before the close, since the thread polls listenFd until it ends.
    impl_->thread.join();
    impl_->listenFd.Reset();
    // Removed only while it is still the file this instance bound: a later instance that
    // took the name over keeps its own.
    struct stat st {};
    if (::lstat(impl_->path.c_str(), &st) == 0 && st.st_dev == impl_->dev &&
        st.st_ino == impl_->ino) {
        ::unlink(impl_->path.c_str());
    }
}

bool InstanceSocket::Listening() const {
    return impl_->thread.joinable();
}
const std::string& InstanceSocket::Error() const {
    return impl_->error;
}
const std::string& InstanceSocket::SocketPath() const {
    return impl_->path;
}

bool SendRaiseRequest() {
    return SendRaiseRequest(InstanceFolderPath(), kRaiseRequestTimeout);
}

bool SendRaiseRequest(const std::string& folder, std::chrono::milliseconds timeout) {
    // The request goes only into a folder that is ours alone, so no one else can pose as the
    // running instance.
    if (!CheckPrivateFolder(folder, false, nullptr)) return false;
    sockaddr_un addr;
    if (!MakeAddress(SocketPathIn(folder), addr)) return false;
    // One deadline covers all steps: if connecting takes 1500 of 2000 ms, sending and the answer
    // share the remaining 500.
    const auto deadline = Clock::now() + timeout;
    UniqueFd fd = ConnectBefore(addr, deadline);
    if (!fd) return false;
    const std::string_view request = kRaiseRequest;
    size_t sent = 0;
    while (sent < request.size()) {
        pollfd p{fd.get(), POLLOUT, 0};
        const int n = ::poll(&p, 1, MillisecondsLeft(deadline));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        const ssize_t w =
            ::send(fd.get(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (w < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (w <= 0) return false;
        sent += static_cast<size_t>(w);
    }
    std::string answer;
    return ReadLine(fd.get(), -1, std::strlen(kRaiseAnswer), deadline, answer) &&
           answer == kRaiseAnswer;
}

}  // namespace plat
