// The store half of a quote worker: the worker hands over what one applied stock needs written
// (its quote record, the fold into its chart files) and goes on with its next page while the
// lane's own thread writes it, so the page's wait and the disk's work overlap.
//
// Invariant: jobs run one at a time on the lane's thread, in the order they were posted; when
// Drain returns, every job posted before it has run. At most kMaxWaiting jobs wait: Post blocks
// the worker until there is room, so the worker is never more than that far ahead of the disk.
// The destructor runs what is still waiting and joins the thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class CStoreLane {
public:
    static constexpr size_t kMaxWaiting = 8;

    CStoreLane() = default;
    ~CStoreLane();
    CStoreLane(const CStoreLane&) = delete;
    CStoreLane& operator=(const CStoreLane&) = delete;

    // Queues the job; the thread starts with the first one.
    void Post(std::function<void()> job);
    // Waits until every job posted so far has run.
    void Drain();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;  // a job was queued or finished, or the lane ends
    std::deque<std::function<void()>> jobs_;
    bool running_ = false;  // a job taken from the queue is running
    bool ending_ = false;
    std::thread thread_;  // started by the first Post, under mutex_
};
