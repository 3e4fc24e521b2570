/*
 * Repeats a fetch request until its timer is killed. Arm starts a service timer and sets its bit
 * in armed_, Kill undoes both, and OnTimer kills the timer, calls the engine and arms it again.
 */
#include "app/core/FetchTimeouts.h"

#include "doc/IUpdateEngine.h"

// engine_ refers to the caller's pointer variable, which must outlive this object.
CFetchTimeouts::CFetchTimeouts(ITimerService& timers, IUpdateEngine* const& engine)
    : timers_(timers), engine_(engine) {}

std::chrono::milliseconds CFetchTimeouts::Interval(int seconds) {
    if (seconds < 1) seconds = 1;
    // 2147483 s is 2147483000 ms, just under the int limit of 2147483647.
    if (seconds > kMaxSeconds) seconds = kMaxSeconds;
    return std::chrono::seconds(seconds);
}

void CFetchTimeouts::Arm(int timerId, int seconds) {
    if (!Valid(timerId)) return;
    Kill(timerId);
    timers_.Start(timerId, Interval(seconds));
    armed_.set(timerId);
}

void CFetchTimeouts::Kill(int timerId) {
    if (!Valid(timerId) || !armed_.test(timerId)) return;
    timers_.Stop(timerId);
    armed_.reset(timerId);
}

void CFetchTimeouts::OnTimer(int timerId, int seconds) {
    if (!Valid(timerId) || !armed_.test(timerId)) return;
    Kill(timerId);
    IUpdateEngine* engine = engine_;
    if (!engine) return;
    engine->FetchAgain(timerId);
    Arm(timerId, seconds);  // kills it first should FetchAgain have armed it meanwhile
}

bool CFetchTimeouts::Armed(int timerId) const {
    return Valid(timerId) && armed_.test(timerId);
}
