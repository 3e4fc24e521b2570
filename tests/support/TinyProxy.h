// A real HTTP proxy for tests: tinyproxy with basic authentication, run as a child process
// from a configuration of its own in a temporary folder (never the packaged service), on a
// free port of 127.0.0.1, and ended by its process id.
#pragma once

#include <sys/types.h>
#include <string>

namespace testenv {

class TinyProxy {
public:
    TinyProxy() = default;
    ~TinyProxy();
    TinyProxy(const TinyProxy&) = delete;
    TinyProxy& operator=(const TinyProxy&) = delete;

    // Starts the proxy demanding `user`:`password`; false (with the reason in Error()) when
    // tinyproxy is missing or does not come up within a few seconds.
    bool Start(const std::string& user, const std::string& password);
    void Stop();

    int Port() const { return port_; }
    const std::string& Error() const { return error_; }
    // The folder holding the configuration and the log.
    const std::string& Folder() const { return folder_; }
    // The proxy's log so far.
    std::string Log() const;
    // Requests the proxy received (each "Request" line of its log).
    int Requests() const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string folder_;
    std::string error_;
};

}  // namespace testenv
