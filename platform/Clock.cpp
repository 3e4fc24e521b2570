/*
 * Chooses which clock a caller reads and does calendar arithmetic on plain year, month and day
 * numbers. A look-up tries the calling thread's snapshot, then the process-wide override, then the
 * system clock. The date functions share no changing state: month lengths drive the day stepping,
 * and the weekday completes a built time.
 */
#include "platform/Clock.h"

#include <atomic>
#include <ctime>

namespace plat {
namespace {

class SystemClock : public IClock {
public:
    LocalTime Now() const override {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        LocalTime r;
        r.year = tm.tm_year + 1900;
        r.month = tm.tm_mon + 1;
        r.day = tm.tm_mday;
        r.hour = tm.tm_hour;
        r.minute = tm.tm_min;
        r.second = tm.tm_sec;
        r.weekday = tm.tm_wday;
        return r;
    }
};

const SystemClock g_systemClock;
std::atomic<const IClock*> g_clock{nullptr};
// This thread's snapshot (ScopedClockSnapshot), if one is held.
thread_local const IClock* t_snapshot = nullptr;

}  // namespace

const IClock& Clock() {
    if (t_snapshot) return *t_snapshot;
    const IClock* c = g_clock.load(std::memory_order_acquire);
    return c ? *c : g_systemClock;
}

// The moment is read before t_snapshot changes, so a nested scope repeats the enclosing scope's
// moment, not a newer one.
ScopedClockSnapshot::ScopedClockSnapshot() : moment_(Clock().Now()), outer_(t_snapshot) {
    t_snapshot = &moment_;
}

ScopedClockSnapshot::~ScopedClockSnapshot() {
    t_snapshot = outer_;
}

// The pointer is not owned: the clock must outlive its use here.
void SetClockForTest(const IClock* clock) {
    g_clock.store(clock, std::memory_order_release);
}

int Weekday(int year, int month, int day) {
    // Sakamoto's method; works for every year of the Gregorian calendar.
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, so a leap day affects only later dates:
    // 2024-02-29 sums 2023 + 505 - 20 + 5 + 3 + 29 = 2545, remainder 4, Thursday.
    if (month < 3) year -= 1;
    int w = (year + year / 4 - year / 100 + year / 400 + t[(month + 11) % 12] + day) % 7;
    // The remainder takes the sum's sign, so negative years need the shift.
    return w < 0 ? w + 7 : w;
}

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

void AddDays(int& year, int& month, int& day, int days) {
    day += days;
    while (day > DaysInMonth(year, month)) {
        day -= DaysInMonth(year, month);
        if (++month > 12) month = 1, ++year;
    }
    while (day < 1) {
        // Step back first, since the borrowed days are the earlier month's: 1 March 2024 less one
        // day is day 0, then 29 February.
        if (--month < 1) month = 12, --year;
        day += DaysInMonth(year, month);
    }
}

LocalTime MakeLocalTime(int year, int month, int day, int hour, int minute, int second) {
    LocalTime r;
    r.year = year;
    r.month = month;
    r.day = day;
    r.hour = hour;
    r.minute = minute;
    r.second = second;
    r.weekday = Weekday(year, month, day);
    return r;
}

}  // namespace plat
