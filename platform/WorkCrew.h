// A few threads that help one calling thread through batches of independent jobs (fork-join),
// the caller using each job's result in order as soon as it is ready.
//
// Contract of Run(count, window, helpers, make, use):
//   - make(i) runs exactly once for each i in [0, count), on the calling thread or on one of up
//     to `helpers` crew threads; the jobs are started in order of i.
//   - use(i) runs on the calling thread, in order 0, 1, ..., each after make(i) has returned
//     (everything make(i) wrote is seen by use(i)).
//   - make(i) starts only after use(i - window) has returned: at most `window` jobs are between
//     their start and their use, so job i may keep its result in slot i % window.
//   - Run returns after every job it started has returned. A make or use that throws stops the
//     batch: no job starts after that, the ones running are waited for, and the first exception
//     thrown is rethrown to the caller (uses after the failing job are not made).
//   - helpers 0, or a batch of one job, runs on the calling thread alone; nothing wakes.
// The threads start at the first batch that asks for them, sleep between batches (no spinning)
// and are joined by the destructor. Run may be called from any one thread at a time, not from
// inside a job or a use (it throws std::logic_error then).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace plat {

class WorkCrew {
public:
    // At most `maxHelpers` threads besides the caller.
    explicit WorkCrew(int maxHelpers);
    ~WorkCrew();
    WorkCrew(const WorkCrew&) = delete;
    WorkCrew& operator=(const WorkCrew&) = delete;

    // The helpers that pay on this machine: one core per thread, the caller keeping one,
    // at most `most`; none on a single core. The cores are those the calling thread may run on.
    static int HelpersForCores(int most);

    int maxHelpers() const { return maxHelpers_; }
    // Threads started so far.
    int started() const;

    void Run(int count, int window, int helpers, const std::function<void(int)>& make,
             const std::function<void(int)>& use);

private:
    void Helper();
    // Claims and makes jobs while there are any the window lets start.
    void Work(std::unique_lock<std::mutex>& lock);
    bool Claimable() const { return !failed_ && next_ < count_ && next_ < used_ + window_; }
    void MakeOne(std::unique_lock<std::mutex>& lock);
    void Fail(std::exception_ptr error);

    const int maxHelpers_;
    mutable std::mutex mutex_;
    std::condition_variable work_;  // helpers: a batch began, the window moved, or the end
    std::condition_variable done_;  // the caller: a job was made, or the last helper left
    std::vector<std::thread> threads_;
    // The batch, under mutex_.
    const std::function<void(int)>* make_ = nullptr;
    int count_ = 0, window_ = 1;
    int next_ = 0;  // the next job to start
    int used_ = 0;  // jobs used
    std::vector<uint8_t> made_;
    bool open_ = false;     // helpers may join
    bool running_ = false;  // a batch is under way (Run is not re-entered)
    uint64_t batch_ = 0;    // counts batches, so a helper joins each once
    int wanted_ = 0;        // helpers the batch asked for
    int joined_ = 0;        // helpers that joined it
    int inside_ = 0;        // helpers working on it now
    int windowWaits_ = 0;   // helpers waiting for the window to move
    int awaited_ = -1;      // the job the caller waits for
    bool failed_ = false;
    std::exception_ptr error_;
    bool stopping_ = false;
};

}  // namespace plat
