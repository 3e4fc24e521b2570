/*
 * Guards one optional date with a mutex, so readers copy a whole date, never a half-written one.
 */
#include "doc/CalendarDateHolder.h"

#include "platform/Clock.h"

void CalendarDateHolder::Set(int year, int month, int day) {
    std::lock_guard<std::mutex> hold(mutex_);
    date_ = CalendarDate{year, month, day};
}

void CalendarDateHolder::Clear() {
    std::lock_guard<std::mutex> hold(mutex_);
    date_.reset();
}

std::optional<CalendarDate> CalendarDateHolder::Get() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return date_;
}

CalendarDate CalendarDateHolder::ReferenceDate() const {
    // Tests and uses one copy, so a Clear in between does no harm.
    if (std::optional<CalendarDate> date = Get()) return *date;
    const plat::LocalTime now = plat::Clock().Now();
    return {now.year, now.month, now.day};
}
