#include "app/PlatformGlue.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <memory>
#include <thread>

#include <wx/app.h>

#include "platform/InstanceSocket.h"

namespace {

std::function<void()>& CloseHandler() {
    static std::function<void()> handler;
    return handler;
}

// A close signal reaches the UI thread through a pipe: the handler only writes a byte into it
// (async-signal-safe), and a watcher thread that waits on the pipe posts the close, which wakes
// the event loop however idle it is. wx's own signal hook runs only once the loop wakes for
// something else (a mouse move), so an idle window outlived the signal.
constexpr char kSignalled = 1;
constexpr char kStopWatching = 0;

std::atomic<int> g_signalFd{-1};  // the pipe's write end, for the handler

void OnCloseSignal(int) {
    const int savedErrno = errno;
    const int fd = g_signalFd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const ssize_t written = write(fd, &kSignalled, 1);  // a full pipe holds a close already
        (void)written;
    }
    errno = savedErrno;
}

class CloseSignalWatch {
public:
    CloseSignalWatch() {
        if (pipe2(fds_, O_CLOEXEC) != 0) return;
        fcntl(fds_[1], F_SETFL, fcntl(fds_[1], F_GETFL) | O_NONBLOCK);
        watcher_ = std::thread([fd = fds_[0]] {
            for (;;) {
                char what = kStopWatching;
                const ssize_t n = read(fd, &what, 1);
                if (n < 0 && errno == EINTR) continue;
                if (n != 1 || what == kStopWatching) return;
                if (wxTheApp) {
                    wxTheApp->CallAfter([] {
                        if (CloseHandler()) CloseHandler()();
                    });
                }
            }
        });
        g_signalFd.store(fds_[1], std::memory_order_relaxed);
        struct sigaction action {};
        action.sa_handler = OnCloseSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGHUP, &action, nullptr);
    }
    ~CloseSignalWatch() {
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
        g_signalFd.store(-1, std::memory_order_relaxed);
        if (watcher_.joinable()) {
            // Blocking now: the stop must get through even behind a full pipe.
            fcntl(fds_[1], F_SETFL, fcntl(fds_[1], F_GETFL) & ~O_NONBLOCK);
            const ssize_t written = write(fds_[1], &kStopWatching, 1);
            (void)written;
            watcher_.join();
        }
        for (int fd : fds_) {
            if (fd >= 0) close(fd);
        }
    }
    CloseSignalWatch(const CloseSignalWatch&) = delete;
    CloseSignalWatch& operator=(const CloseSignalWatch&) = delete;

private:
    int fds_[2] = {-1, -1};
    std::thread watcher_;
};

std::unique_ptr<CloseSignalWatch>& TheCloseSignalWatch() {
    static std::unique_ptr<CloseSignalWatch> watch;
    return watch;
}

}  // namespace

void InstallCloseSignalHandlers(std::function<void()> onSignal) {
    CloseHandler() = std::move(onSignal);
    if (!CloseHandler()) {
        TheCloseSignalWatch().reset();
    } else if (!TheCloseSignalWatch()) {
        TheCloseSignalWatch() = std::make_unique<CloseSignalWatch>();
    }
}

struct CRaiseListener::Impl {
    std::unique_ptr<plat::InstanceSocket> socket;
};

CRaiseListener::CRaiseListener() : impl_(std::make_unique<Impl>()) {}

CRaiseListener::~CRaiseListener() = default;

bool CRaiseListener::Start(std::function<void()> onRaise) {
    impl_->socket = std::make_unique<plat::InstanceSocket>(std::move(onRaise));
    return impl_->socket->Listening();
}

bool AskRunningInstanceToRaise() {
    return plat::SendRaiseRequest();
}
