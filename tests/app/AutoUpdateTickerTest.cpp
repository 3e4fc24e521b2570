/*
 * Checks when CAutoUpdateTicker asks for an update, what it updates and how long its interval is.
 * The tests pass weekday and time to Tick directly, so no clock or timer is involved and the
 * results do not depend on when they run. Arm sets mode, target and minutes first; each Tick then
 * returns an action and may change the window state that InWindow reports. That state carries over
 * to the next tick, which is why the order of ticks matters.
 */
#include "app/core/AutoUpdateTicker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Action = CAutoUpdateTicker::Action;
// Days count from Sunday as 0, as tm_wday does.
constexpr int kSun = 0, kMon = 1, kTue = 2, kFri = 5, kSat = 6;

// One call and its expected outcome: updates is about the action returned, inWindowAfter about
// InWindow() once the call is done.
struct Tick {
    int weekday, hour, minute;
    bool updates;
    bool inWindowAfter;
};

struct Sequence {
    const char* name;
    int mode;
    std::vector<Tick> ticks;
};

}  // namespace

// Each sequence runs on one ticker armed once; a tick's expectations follow the ticks before it.
TEST(AutoUpdateTicker, TicksUpdateInsideTheWindowAndOnceAfterIt) {
    // Two ticks at the same time can differ: the first 9:19 on Tuesday updates because Monday's
    // 15:31 left the window open, and the second finds it closed. In mode 3 ticks update although
    // InWindow() stays false.
    const Sequence sequences[] = {
        {"mode 1: Friday's morning session ends",
         1,
         {{kFri, 11, 31, true, true},
          {kFri, 11, 46, true, false},  // the first tick outside: the last update
          {kFri, 12, 1, false, false},
          {kFri, 12, 29, false, false},
          {kFri, 12, 30, true, true},
          {kFri, 15, 11, true, true},
          {kFri, 15, 12, true, false},
          {kFri, 15, 27, false, false}}},
        {"mode 1: the session opens at 9:00",
         1,
         {{kMon, 8, 59, false, false}, {kMon, 9, 0, true, true}}},
        {"mode 2: 9:19 is outside, 9:20 inside",
         2,
         {{kMon, 9, 19, false, false},
          {kMon, 9, 20, true, true},
          {kMon, 11, 51, true, true},
          {kMon, 11, 52, true, false},
          {kMon, 12, 49, false, false},
          {kMon, 12, 50, true, true}}},
        {"mode 2: 15:31 updates and the first tick after it once more",
         2,
         {{kMon, 15, 31, true, true}, {kMon, 15, 46, true, false}, {kMon, 16, 1, false, false}}},
        {"mode 2: 9:19 after a tick inside a window (a long interval) updates once",
         2,
         {{kMon, 15, 31, true, true}, {kTue, 9, 19, true, false}, {kTue, 9, 19, false, false}}},
        {"modes 1 and 2: weekends never",
         1,
         {{kSat, 10, 0, false, false}, {kSun, 13, 0, false, false}, {kSat, 15, 0, false, false}}},
        {"mode 2: weekends never", 2, {{kSun, 10, 0, false, false}, {kSat, 14, 0, false, false}}},
        {"mode 3: every tick, at night and on weekends",
         3,
         {{kSat, 3, 0, true, false}, {kSun, 23, 59, true, false}, {kMon, 10, 0, true, false}}},
        {"mode 0: never", 0, {{kMon, 10, 0, false, false}, {kSat, 3, 0, false, false}}},
        {"an unknown mode: never", 7, {{kMon, 10, 0, false, false}}},
    };
    for (const Sequence& seq : sequences) {
        // A new ticker keeps one sequence's open window from reaching the next, where it could add
        // an update to the first tick.
        CAutoUpdateTicker ticker;
        // Target 0 is the watch list, hence kWatchList below. The 15 minutes do not bind the
        // ticks, which also come 1 or 28 minutes apart.
        ticker.Arm(seq.mode, 0, 15);
        for (const Tick& t : seq.ticks) {
            const std::string at = std::string(seq.name) + " at day " + std::to_string(t.weekday) +
                                   " " + std::to_string(t.hour) + ":" + std::to_string(t.minute);
            EXPECT_EQ(ticker.Tick(t.weekday, t.hour, t.minute),
                      t.updates ? Action::kWatchList : Action::kNone)
                << at;
            // Read after Tick, since that call is what opens or closes the window.
            EXPECT_EQ(ticker.InWindow(), t.inWindowAfter) << at;
        }
    }
}

TEST(AutoUpdateTicker, ModeZeroAfterASwitchInsideTheWindowNeverUpdates) {
    CAutoUpdateTicker ticker;
    ticker.Arm(1, 0, 15);
    // Both assertions set the stage: unless the window is open before the switch, the checks after
    // it would prove nothing.
    ASSERT_EQ(ticker.Tick(kMon, 10, 0), Action::kWatchList);
    ASSERT_TRUE(ticker.InWindow());
    ticker.Arm(0, 0, 15);  // the options page switched the automatic update off
    EXPECT_FALSE(ticker.InWindow());
    EXPECT_EQ(ticker.Tick(kMon, 10, 15), Action::kNone);
    EXPECT_EQ(ticker.Tick(kMon, 11, 40), Action::kNone);
}

TEST(AutoUpdateTicker, TargetChoosesWhatUpdatesAndTheIntervalIsAtLeastAMinute) {
    CAutoUpdateTicker ticker;
    // Mode 3 updates at every hour, so the action depends on the target alone.
    ticker.Arm(3, 1, 5);
    EXPECT_EQ(ticker.Tick(kMon, 10, 0), Action::kAllStocks);
    EXPECT_EQ(ticker.IntervalMs(), 5 * 60000);

    // Values below 1 are raised to one minute and large ones lowered to kMaxMinutes. The limit has
    // to apply before the multiplication: 1000000 minutes are 60000000000 ms, too many for a
    // 32-bit int.
    const struct {
        int minutes, ms;
    } intervals[] = {{15, 900000},
                     {1, 60000},
                     {0, 60000},
                     {-5, 60000},
                     {CAutoUpdateTicker::kMaxMinutes, CAutoUpdateTicker::kMaxMinutes * 60000},
                     {1000000, CAutoUpdateTicker::kMaxMinutes * 60000}};
    for (const auto& c : intervals) {
        // The same ticker is armed again for each row, so a new Arm must replace the earlier
        // interval.
        ticker.Arm(2, 0, c.minutes);
        EXPECT_EQ(ticker.IntervalMs(), c.ms) << c.minutes;
    }
}
