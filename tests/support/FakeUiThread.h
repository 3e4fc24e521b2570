// The UI thread of a test: functions posted from any thread (as wxWidgets' CallAfter would)
// wait in a queue until the test's own thread runs them, so a test decides when the "UI"
// answers a worker.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/MessageDispatcher.h"

namespace testenv {

class FakeUiThread {
public:
    // The poster to give plat::MessageDispatcher.
    plat::MessageDispatcher::PostToUi Poster() {
        return [this](std::function<void()> f) { Post(std::move(f)); };
    }
    void Post(std::function<void()> f);
    // Waits until at least `count` functions wait in the queue; false after the timeout.
    bool WaitForPosted(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Runs the queued functions in posting order, also those they post; returns how many ran.
    size_t RunPosted();
    size_t Queued() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace testenv
