#include "platform/CloseSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace plat {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};
constexpr unsigned char kStopByte = 0;  // from the destructor; signals write their number

// One pipe for the life of the process, never closed: a handler that runs on another thread
// while the watcher is torn down still writes to this pipe and never to a reused descriptor.
int g_pipe[2] = {-1, -1};
std::once_flag g_pipeOnce;
std::atomic<bool> g_installed{false};

bool OpenPipe() {
    std::call_once(g_pipeOnce, [] {
        if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_pipe[0] = g_pipe[1] = -1;
    });
    return g_pipe[0] >= 0;
}

extern "C" void OnCloseSignal(int signo) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signo);
    // A full pipe already holds signals the watcher has yet to read: dropping this is fine.
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

struct CloseSignals::Impl {
    std::function<void(int)> onClose;
    std::string error;
    std::thread watcher;
    struct sigaction previous[std::size(kSignals)] = {};
    bool installed = false;

    void Watch() {
        for (;;) {
            pollfd p{g_pipe[0], POLLIN, 0};
            if (::poll(&p, 1, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            unsigned char buf[32];
            const ssize_t n = ::read(g_pipe[0], buf, sizeof(buf));
            for (ssize_t i = 0; i < n; ++i) {
                if (buf[i] == kStopByte) return;
                if (onClose) onClose(buf[i]);
            }
        }
    }
};

CloseSignals::CloseSignals(std::function<void(int signo)> onClose)
    : impl_(std::make_unique<Impl>()) {
    impl_->onClose = std::move(onClose);
    if (g_installed.exchange(true)) {
        impl_->error = "the close signals are already taken";
        return;
    }
    if (!OpenPipe()) {
        impl_->error = std::string("cannot make the signal pipe: ") + std::strerror(errno);
        g_installed = false;
        return;
    }
    // Bytes left by an earlier watcher's last moments are not this one's signals.
    unsigned char drain[64];
    while (::read(g_pipe[0], drain, sizeof(drain)) > 0) {
    }
    try {
        impl_->watcher = std::thread([impl = impl_.get()] { impl->Watch(); });
    } catch (const std::system_error& e) {
        impl_->error = std::string("cannot start the signal watcher: ") + e.what();
        g_installed = false;
        return;
    }
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) sigaddset(&action.sa_mask, s);
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        if (::sigaction(kSignals[i], &action, &impl_->previous[i]) != 0) {
            impl_->error = std::string("cannot handle a close signal: ") + std::strerror(errno);
            for (size_t k = 0; k < i; ++k) ::sigaction(kSignals[k], &impl_->previous[k], nullptr);
            const unsigned char stop = kStopByte;
            [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &stop, 1);
            impl_->watcher.join();
            g_installed = false;
            return;
        }
    }
    impl_->installed = true;
}

CloseSignals::~CloseSignals() {
    if (!impl_->installed) return;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], &impl_->previous[i], nullptr);
    }
    const unsigned char stop = kStopByte;
    while (::write(g_pipe[1], &stop, 1) < 0 && errno == EINTR) {
    }
    impl_->watcher.join();
    g_installed = false;
}

bool CloseSignals::Installed() const {
    return impl_->installed;
}
const std::string& CloseSignals::Error() const {
    return impl_->error;
}

}  // namespace plat
