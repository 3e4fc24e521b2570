// What the program asks of the desktop beyond wx, in one place: the raise request between two
// instances, the close signals and the browser.
#pragma once

#include <functional>
#include <memory>
#include <string>

// The running instance's side of the raise request: while it lives, a second instance's
// request runs `onRaise` (on a listener thread: post it to the UI thread).
class CRaiseListener {
public:
    CRaiseListener();
    ~CRaiseListener();
    bool Start(std::function<void()> onRaise);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A second instance asks the running one to raise its window; false when none answered.
bool AskRunningInstanceToRaise();

// SIGTERM and SIGHUP run `onSignal` on the UI thread, waking the event loop even when the
// window is idle; the program closes without being refused. Null removes the handlers.
void InstallCloseSignalHandlers(std::function<void()> onSignal);
