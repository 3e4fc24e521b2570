/*
 * Keeps posted functions in a mutex-guarded queue that RunPosted empties on the caller's thread,
 * while WaitForPosted sleeps until Post has filled it far enough.
 */
#include "FakeUiThread.h"

namespace testenv {

void FakeUiThread::Post(std::function<void()> f) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(f));
    }
    posted_.notify_all();
}

bool FakeUiThread::WaitForPosted(size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return posted_.wait_for(lock, timeout, [&] { return queue_.size() >= count; });
}

size_t FakeUiThread::RunPosted() {
    size_t ran = 0;
    for (;;) {
        std::function<void()> f;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (queue_.empty()) return ran;
            f = std::move(queue_.front());
            queue_.pop_front();
        }
        // Called with the mutex released, so the function may itself call Post, which would
        // otherwise deadlock.
        f();
        ++ran;
    }
}

size_t FakeUiThread::Queued() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

}  // namespace testenv
