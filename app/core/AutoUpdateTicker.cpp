/*
 * Turns each timer tick into an update decision from the armed mode and the local time passed in;
 * it reads no clock itself.
 */
#include "app/core/AutoUpdateTicker.h"

namespace {

// Minutes since midnight.
constexpr int At(int hour, int minute) {
    return hour * 60 + minute;
}

}  // namespace

void CAutoUpdateTicker::Arm(int mode, int target, int minutes) {
    mode_ = mode;
    target_ = target;
    minutes_ = minutes < 1 ? 1 : minutes > kMaxMinutes ? kMaxMinutes : minutes;
    inWindow_ = false;
}

bool CAutoUpdateTicker::InTradingWindow(int mode, int weekday, int hour, int minute) {
    if (mode != 1 && mode != 2) return false;
    if (weekday < 1 || weekday > 5) return false;
    const int late = mode == 2 ? 20 : 0;
    // Moving the time back 20 minutes lets both modes share one table: in mode 2, 11:51 is 711 -
    // 20 = 691, which is 11:31 and still inside.
    const int t = At(hour, minute) - late;
    return (t >= At(9, 0) && t <= At(11, 31)) || (t >= At(12, 30) && t <= At(15, 11));
}

CAutoUpdateTicker::Action CAutoUpdateTicker::Tick(int weekday, int hour, int minute) {
    bool runNow = mode_ == 3;
    if (InTradingWindow(mode_, weekday, hour, minute)) {
        inWindow_ = true;
        runNow = true;
    }
    if (!runNow && !inWindow_) return Action::kNone;
    // In mode 1, ticks at 11:31, 11:36 and 11:41 give an update, the last update, then none.
    if (!runNow) inWindow_ = false;  // the last update after the window closed
    return target_ == 0 ? Action::kWatchList : Action::kAllStocks;
}

int CAutoUpdateTicker::IntervalMs() const {
    return minutes_ * 60000;
}
