// Timer 1, the automatic update: on each tick, whether to update and what (mode 0 never, 1 in
// trading hours, 2 in trading hours 20 minutes later, 3 always; the first tick after a window
// closes updates once more), and the interval to arm again.
#pragma once

class CAutoUpdateTicker {
public:
    enum class Action { kNone, kWatchList, kAllStocks };

    // Mode (Option\Auto Mode), target (0 the watch list, else all stocks) and interval in
    // minutes (Option\Auto Time; below 1 counts as 1). Re-arming clears the in-window flag.
    void Arm(int mode, int target, int minutes);
    // A tick at a local time: weekday 0 Sunday .. 6 Saturday.
    Action Tick(int weekday, int hour, int minute);
    int IntervalMs() const;
    bool InWindow() const { return inWindow_; }

private:
    int mode_ = 0;
    int target_ = 0;
    int minutes_ = 1;
    bool inWindow_ = false;
};
