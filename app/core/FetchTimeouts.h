// Timers 2-9, the fetch time-outs: a worker arms its fetcher's timer around a download; when it
// fires the fetcher is asked to fetch again and the timer keeps firing every Option\Stock Time
// seconds until the worker disarms it. A timer service seam lets tests drive it.
#pragma once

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
    CFetchTimeouts(ITimerService& timers, IUpdateEngine* const& engine);

    // A worker's request (on the UI thread): seconds is Option\Stock Time (below 1 counts 1).
    void Arm(int timerId, int seconds);
    void Kill(int timerId);
    // Timer 2-9 fired: without an engine nothing more happens and it is not re-armed.
    void OnTimer(int timerId, int seconds);

private:
    ITimerService& timers_;
    IUpdateEngine* const& engine_;
};
