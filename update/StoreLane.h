// The store half of a quote worker: the worker hands over what one applied stock needs written
// (the fold into its chart files, a batch of quote records) and goes on with its next page while
// the lane's own threads write it, so the page's wait and the disk's work overlap.
//
// Invariant: jobs start in the order they were posted, each on one of the lane's threads, at
// most `threads` at once (with one thread they also end in that order); when Drain returns,
// every job posted before it has ended. At most kMaxWaiting jobs wait: Post blocks the worker
// until there is room, so the worker is never more than that far ahead of the disk. The
// destructor runs what is still waiting and joins the threads.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CStoreLane {
public:
    static constexpr size_t kMaxWaiting = 8;

    explicit CStoreLane(size_t threads = 1);
    ~CStoreLane();
    CStoreLane(const CStoreLane&) = delete;
    CStoreLane& operator=(const CStoreLane&) = delete;

    // Queues the job; the threads start with the first one.
    void Post(std::function<void()> job);
    // Waits until every job posted so far has ended.
    void Drain();
    // No job waits and none runs.
    bool Idle();

private:
    void Run();

    const size_t threadCount_;
    std::mutex mutex_;
    std::condition_variable changed_;  // a job was queued or ended, or the lane ends
    std::deque<std::function<void()>> jobs_;
    size_t running_ = 0;  // jobs taken from the queue and not yet ended
    bool ending_ = false;
    std::vector<std::thread> threads_;  // started by the first Post, under mutex_
};
