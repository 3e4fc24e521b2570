#include "update/StoreLane.h"

#include <utility>

CStoreLane::~CStoreLane() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void CStoreLane::Post(std::function<void()> job) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    changed_.wait(lock, [this] { return jobs_.size() < kMaxWaiting; });
    jobs_.push_back(std::move(job));
    lock.unlock();
    changed_.notify_all();
}

void CStoreLane::Drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !running_; });
}

void CStoreLane::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !jobs_.empty() || ending_; });
        // What was posted before the end still runs.
        if (jobs_.empty()) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        lock.unlock();
        changed_.notify_all();  // room for the worker
        job();
        job = nullptr;  // what the job holds goes before the lane reports it done
        lock.lock();
        running_ = false;
        changed_.notify_all();
    }
}
