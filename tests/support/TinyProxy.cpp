/*
 * Runs tinyproxy as a child process on a loopback port and reads its log to count requests. Start
 * picks a port, writes the configuration, spawns the program and polls until the port accepts a
 * connection, trying again with another port if that fails. Stop ends and reaps the child but
 * leaves the folder, so the log stays readable until the next Start or the destructor.
 */
#include "TinyProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "TestEnv.h"

namespace testenv {
namespace {

// A port that was free a moment ago: bound to 0, read back, released.
int FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    // Binding to port 0 lets the kernel choose; getsockname tells which port it took. On failure
    // the result stays 0, which Start treats as an error.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        port = ntohs(addr.sin_port);
    }
    ::close(fd);
    return port;
}

bool Accepts(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

// The child is ended before its folder is removed. The error_code form keeps remove_all from
// throwing filesystem errors out of a destructor.
TinyProxy::~TinyProxy() {
    Stop();
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
}

bool TinyProxy::Start(const std::string& user, const std::string& password) {
    Stop();
    if (folder_.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "mirel-proxy-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs the string's own buffer. The
        // folder is made once and reused by later starts.
        if (!mkdtemp(tmpl.data())) {
            error_ = "no temporary folder";
            return false;
        }
        folder_ = tmpl;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = FreePort();
        if (port_ == 0) {
            error_ = "no free port";
            return false;
        }
        std::string conf = folder_ + "/tinyproxy.conf";
        std::string log = folder_ + "/tinyproxy.log";
        std::error_code ec;
        // A log from an earlier run would be counted by Requests().
        std::filesystem::remove(log, ec);
        // Written before the spawn, because the proxy reads it at startup. Log() and Requests()
        // depend on the log file named here.
        WriteFileBytes(conf, "Port " + std::to_string(port_) +
                                 "\nListen 127.0.0.1\nTimeout 30\nLogFile \"" + log +
                                 "\"\nLogLevel Connect\nMaxClients 16\nAllow 127.0.0.1\n"
                                 "DisableViaHeader Yes\nBasicAuth " +
                                 user + " " + password + "\n");
        // Spawned, not forked: this process runs threads (the test site's).
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // With -d the proxy stays in the foreground, so the spawned process id is the proxy's own,
        // as waitpid and kill need. argv takes writable char pointers, hence the strings.
        std::string program = "tinyproxy", foreground = "-d", confFlag = "-c";
        char* argv[] = {program.data(), foreground.data(), confFlag.data(), conf.data(), nullptr};
        pid_t pid = -1;
        int rc = ::posix_spawnp(&pid, "tinyproxy", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // No child exists in this case and another port wouldn't help, so there is no further
        // attempt.
        if (rc != 0) {
            error_ = "tinyproxy is not installed (scripts/bootstrap installs it)";
            return false;
        }
        pid_ = pid;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // WNOHANG makes this a poll. A child that has ended is reaped by it, so pid_ is
            // cleared at once and Stop can't signal an id the system may have reused.
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                error_ = "tinyproxy ended at start";
                break;
            }
            if (Accepts(port_)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Stop();
        // The port may have been taken meanwhile: another one.
    }
    if (error_.empty()) error_ = "tinyproxy did not come up";
    return false;
}

void TinyProxy::Stop() {
    // This guard matters: kill with -1 or 0 would signal many processes instead of one.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // Zero means still running. After 3 seconds SIGKILL follows, and a blocking waitpid reaps the
    // child so that no zombie remains.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
}

std::string TinyProxy::Log() const {
    return folder_.empty() ? std::string() : ReadFileBytes(folder_ + "/tinyproxy.log");
}

int TinyProxy::Requests() const {
    std::string log = Log();
    int n = 0;
    // Counts each place where the text occurs, searching on from one character past the last
    // match.
    for (size_t at = log.find("Request ("); at != std::string::npos;
         at = log.find("Request (", at + 1))
        ++n;
    return n;
}

}  // namespace testenv
