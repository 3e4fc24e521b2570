// Time as the data layer sees it: "today" and the trading-session clock. Tests fix it.
#pragma once

#include <cstdint>

namespace plat {

struct LocalTime {
    int year = 1970, month = 1, day = 1;  // calendar date
    int hour = 0, minute = 0, second = 0;
    int weekday = 4;  // 0 Sunday .. 6 Saturday
    int Ymd() const { return year * 10000 + month * 100 + day; }
};

class IClock {
public:
    virtual ~IClock() = default;
    virtual LocalTime Now() const = 0;  // local wall-clock time
};

// The clock in use: the system's unless a test set another.
const IClock& Clock();
void SetClockForTest(const IClock* clock);  // nullptr restores the system clock

class FixedClock : public IClock {
public:
    explicit FixedClock(LocalTime t) : t_(t) {}
    LocalTime Now() const override { return t_; }
    void Set(LocalTime t) { t_ = t; }

private:
    LocalTime t_;
};

// Holds the time the clock in use gives at its construction: Clock() on the thread that made
// it answers that moment until it ends (scopes nest). For a loop that reads the time once per
// record, the load of every stored quote at start: the loop is one moment, and the system
// clock's local time is asked once instead of 4,000 times. Other threads are not affected.
class ScopedClockSnapshot {
public:
    ScopedClockSnapshot();
    ~ScopedClockSnapshot();
    ScopedClockSnapshot(const ScopedClockSnapshot&) = delete;
    ScopedClockSnapshot& operator=(const ScopedClockSnapshot&) = delete;

private:
    FixedClock moment_;
    const IClock* outer_;
};

// Builds a LocalTime with its weekday from a date and time (proleptic Gregorian).
LocalTime MakeLocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// 0 Sunday .. 6 Saturday, valid for any year including before 1970.
int Weekday(int year, int month, int day);

// Days in a month (1 to 12) of a year of the Gregorian calendar.
int DaysInMonth(int year, int month);

// Moves a valid date by a number of days, rolling over month and year ends either way. Steps a
// month at a time: meant for moves of days or weeks.
void AddDays(int& year, int& month, int& day, int days);

}  // namespace plat
