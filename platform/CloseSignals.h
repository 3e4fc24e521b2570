// SIGTERM and SIGHUP (a log-out, a shut-down, `kill`) as a request to close that cannot be
// refused.
//
// The handlers only write the signal's number to a pipe (all a handler may safely do); a
// watcher thread reads it and calls onClose with the signal's number once per signal received,
// on that thread (the GUI posts it to its own thread; onClose must not wait for the thread
// that destroys this object). Only one CloseSignals exists at a time.
// Invariant: while a CloseSignals lives, both signals go to its pipe; its destructor puts back
// the actions that were there before and then stops the watcher.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace plat {

class CloseSignals {
public:
    explicit CloseSignals(std::function<void(int signo)> onClose);
    ~CloseSignals();
    CloseSignals(const CloseSignals&) = delete;
    CloseSignals& operator=(const CloseSignals&) = delete;

    // False when the pipe, the thread or a handler could not be set up (or another
    // CloseSignals is installed); nothing is then changed.
    bool Installed() const;
    const std::string& Error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
