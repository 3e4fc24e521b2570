// Timers 2-9, the fetch time-outs: a worker arms its fetcher's timer around a download; when it
// fires the fetcher is asked to fetch again and the timer keeps firing every Option\Stock Time
// seconds until the worker disarms it. A timer service seam lets tests drive it.
//
// Invariant: a timer is armed in the service exactly while Armed(timerId) is true. A firing
// that arrives after the timer was killed (already queued on the UI thread) is ignored, so a
// download that ended is never asked to fetch again. Used on the UI thread only.
#pragma once

#include <bitset>
#include <chrono>

class IUpdateEngine;

class ITimerService {
public:
    virtual ~ITimerService() = default;
    virtual void Start(int timerId, std::chrono::milliseconds interval) = 0;
    virtual void Stop(int timerId) = 0;
};

class CFetchTimeouts {
public:
    static constexpr int kFirstTimer = 2;  // quote fetchers 1-4: 2-5; chart fetchers 1-4: 6-9
    static constexpr int kLastTimer = 9;
    // The longest time-out a timer's int milliseconds can hold.
    static constexpr int kMaxSeconds = 2147483;

    // `engine` is the caller's pointer, read at each firing (null while there is none).
    CFetchTimeouts(ITimerService& timers, IUpdateEngine* const& engine);

    // A worker's request (on the UI thread): seconds is Option\Stock Time (below 1 counts 1).
    void Arm(int timerId, int seconds);
    void Kill(int timerId);
    // Timer 2-9 fired: without an engine nothing more happens and it is not re-armed.
    void OnTimer(int timerId, int seconds);

    bool Armed(int timerId) const;

private:
    static bool Valid(int timerId) { return timerId >= kFirstTimer && timerId <= kLastTimer; }
    static std::chrono::milliseconds Interval(int seconds);

    ITimerService& timers_;
    IUpdateEngine* const& engine_;
    std::bitset<kLastTimer + 1> armed_;
};
