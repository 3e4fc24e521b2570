// The day selected in the stock form's calendar, kept for the chart fetchers: the form view
// writes it on the UI thread, the chart workers read it on theirs. Empty until the calendar
// exists or after it has gone; a reader then takes today (ReferenceDate).
#pragma once

#include <mutex>
#include <optional>

struct CalendarDate {
    int year = 0, month = 0, day = 0;
    bool operator==(const CalendarDate&) const = default;
};

class CalendarDateHolder {
public:
    void Set(int year, int month, int day);
    void Clear();
    std::optional<CalendarDate> Get() const;
    // The selected day, or today by plat::Clock when none is set.
    CalendarDate ReferenceDate() const;

private:
    mutable std::mutex mutex_;
    std::optional<CalendarDate> date_;  // under mutex_
};
