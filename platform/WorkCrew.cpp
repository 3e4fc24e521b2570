#include "platform/WorkCrew.h"

#include <sched.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace plat {

namespace {

// Runs f(i) with the crew's lock released, giving back what it threw (nothing when it returned).
std::exception_ptr CallUnlocked(std::unique_lock<std::mutex>& lock,
                                const std::function<void(int)>& f, int i) {
    lock.unlock();
    std::exception_ptr error;
    try {
        f(i);
    } catch (...) {
        error = std::current_exception();
    }
    lock.lock();
    return error;
}

}  // namespace

WorkCrew::WorkCrew(int maxHelpers) : maxHelpers_(std::max(0, maxHelpers)) {}

WorkCrew::~WorkCrew() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int WorkCrew::HelpersForCores(int most) {
    // The cores the calling thread may run on: a process held to fewer than the machine has
    // (taskset, a container's cpuset) gains nothing from threads beyond them.
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        const int count = CPU_COUNT(&allowed);
        cores = cores > 0 ? std::min(cores, count) : count;
    }
    return std::clamp(cores - 1, 0, std::max(0, most));
}

int WorkCrew::started() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(threads_.size());
}

void WorkCrew::Fail(std::exception_ptr error) {
    if (!failed_) error_ = std::move(error);
    failed_ = true;
    done_.notify_one();
    if (windowWaits_ > 0) work_.notify_all();
}

void WorkCrew::MakeOne(std::unique_lock<std::mutex>& lock) {
    const int i = next_++;
    std::exception_ptr error = CallUnlocked(lock, *make_, i);
    made_[i] = 1;
    if (error) {
        Fail(std::move(error));
    } else if (awaited_ == i) {
        done_.notify_one();
    }
}

void WorkCrew::Work(std::unique_lock<std::mutex>& lock) {
    while (open_ && !failed_ && next_ < count_) {
        if (Claimable()) {
            MakeOne(lock);
            continue;
        }
        // Every job the window lets start has started: wait until the caller uses one.
        ++windowWaits_;
        work_.wait(lock);
        --windowWaits_;
    }
}

void WorkCrew::Helper() {
    std::unique_lock<std::mutex> lock(mutex_);
    uint64_t seen = 0;
    for (;;) {
        work_.wait(lock, [&] {
            return stopping_ || (open_ && batch_ != seen && joined_ < wanted_ && Claimable());
        });
        if (stopping_) return;
        seen = batch_;
        ++joined_, ++inside_;
        Work(lock);
        if (--inside_ == 0) done_.notify_one();
    }
}

void WorkCrew::Run(int count, int window, int helpers, const std::function<void(int)>& make,
                   const std::function<void(int)>& use) {
    if (count <= 0) return;
    std::unique_lock<std::mutex> lock(mutex_);
    if (running_) throw std::logic_error("WorkCrew::Run called inside a batch");
    made_.assign(count, 0);
    running_ = true;
    make_ = &make;
    count_ = count, window_ = std::max(1, window);
    next_ = used_ = 0;
    failed_ = false;
    error_ = nullptr;
    ++batch_;
    // No more helpers than jobs besides the caller's first, nor than the window lets work.
    wanted_ = std::clamp(std::min({helpers, count - 1, window_ - 1}), 0, maxHelpers_);
    joined_ = 0;
    open_ = true;
    while (static_cast<int>(threads_.size()) < wanted_) {
        try {
            threads_.emplace_back([this] { Helper(); });
        } catch (const std::system_error&) {
            break;  // fewer helpers: the caller makes what they do not
        }
    }
    if (wanted_ > 0) work_.notify_all();

    for (int u = 0; u < count && !failed_; ++u) {
        while (!made_[u] && !failed_) {
            if (Claimable()) {
                MakeOne(lock);
                continue;
            }
            awaited_ = u;  // a helper is making it
            done_.wait(lock);
            awaited_ = -1;
        }
        if (failed_) break;
        if (std::exception_ptr error = CallUnlocked(lock, use, u)) {
            Fail(std::move(error));
            break;
        }
        used_ = u + 1;
        // Helpers held by the window are woken once half of it is free, not at every use: a
        // wake-up costs the caller a system call, and a helper takes long to come.
        if (windowWaits_ > 0 && used_ + window_ - next_ >= (window_ + 1) / 2) work_.notify_all();
    }

    // Closed to late helpers; the ones inside leave once no job is left them to start.
    open_ = false;
    if (windowWaits_ > 0) work_.notify_all();
    done_.wait(lock, [&] { return inside_ == 0; });
    make_ = nullptr;
    running_ = false;
    if (failed_) {
        std::exception_ptr error = std::move(error_);
        error_ = nullptr;
        std::rethrow_exception(error);
    }
}

}  // namespace plat
