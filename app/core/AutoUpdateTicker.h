// Timer 1, the automatic update: on each tick, whether to update and what (mode 0 never, 1 in
// trading hours, 2 in trading hours 20 minutes later, 3 always; the first tick after a window
// closes updates once more), and the interval to arm again.
//
// The in-window flag remembers that the previous tick fell inside a trading window, so the
// first tick after the window closes catches the session's last prices. Arming clears it: a
// switch of mode (to 0 above all) never inherits the old mode's last update. Public holidays
// are not known; Monday to Friday are trading days.
// Used on the UI thread only.
#pragma once

class CAutoUpdateTicker {
public:
    enum class Action { kNone, kWatchList, kAllStocks };

    // The longest interval a timer's int milliseconds can hold.
    static constexpr int kMaxMinutes = 35791;

    // Mode (Option\Auto Mode), target (0 the watch list, else all stocks) and interval in
    // minutes (Option\Auto Time; below 1 counts as 1). Re-arming clears the in-window flag.
    void Arm(int mode, int target, int minutes);
    // A tick at a local time: weekday 0 Sunday .. 6 Saturday.
    Action Tick(int weekday, int hour, int minute);
    int IntervalMs() const;
    bool InWindow() const { return inWindow_; }

    // The trading windows at minute precision, both ends included: mode 1 9:00-11:31 and
    // 12:30-15:11, mode 2 the same 20 minutes later; Monday to Friday only.
    static bool InTradingWindow(int mode, int weekday, int hour, int minute);

private:
    int mode_ = 0;
    int target_ = 0;
    int minutes_ = 1;
    bool inWindow_ = false;
};
