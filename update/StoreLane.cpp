/*
 * Runs posted jobs on background threads, with one mutex over the queue, the running count and the
 * end flag. Posters waiting for room, Drain and the lane's threads share one condition variable,
 * so every change notifies all: waking a single waiter could pick one whose condition is still
 * false.
 */
#include "update/StoreLane.h"

#include <algorithm>
#include <utility>

CStoreLane::CStoreLane(size_t threads) : threadCount_(std::max<size_t>(threads, 1)) {}

CStoreLane::~CStoreLane() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void CStoreLane::Post(std::function<void()> job) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (threads_.size() < threadCount_) threads_.emplace_back([this] { Run(); });
    changed_.wait(lock, [this] { return jobs_.size() < kMaxWaiting; });
    jobs_.push_back(std::move(job));
    lock.unlock();
    changed_.notify_all();
}

void CStoreLane::Drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

bool CStoreLane::Idle() {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.empty() && running_ == 0;
}

void CStoreLane::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !jobs_.empty() || ending_; });
        // What was posted before the end still runs.
        if (jobs_.empty()) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // Raised under the same lock that emptied the slot, so Drain never finds an empty queue
        // and a zero count while this job is still to run.
        ++running_;
        lock.unlock();
        changed_.notify_all();  // room for the worker
        job();
        job = nullptr;  // what the job holds goes before the lane reports it ended
        lock.lock();
        --running_;
        changed_.notify_all();
    }
}
