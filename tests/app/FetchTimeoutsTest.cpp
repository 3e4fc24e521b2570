/*
 * Checks how download timeouts are armed, fired and killed, with the timer service and the engine
 * replaced by recorders. CFetchTimeouts starts and stops timers by id through FakeTimers, and a
 * firing passes its id to the current engine's FetchAgain. The fake timers never fire by
 * themselves, so the tests play the frame's part and call OnTimer.
 */
#include "app/core/FetchTimeouts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "doc/IUpdateEngine.h"

namespace {

// The frame's timers: which are armed, at what interval, and every start and stop in order.
class FakeTimers : public ITimerService {
public:
    void Start(int id, std::chrono::milliseconds interval) override {
        armed[id] = interval.count();
        log.push_back("start " + std::to_string(id) + " " + std::to_string(interval.count()));
    }
    void Stop(int id) override {
        // Erasing an id that is not armed changes nothing, but the log line is still written, so a
        // needless stop shows up in the log.
        armed.erase(id);
        log.push_back("stop " + std::to_string(id));
    }
    std::map<int, long long> armed;
    std::vector<std::string> log;
};

class FakeEngine : public IUpdateEngine {
public:
    bool IsQuoteUpdating() const override { return false; }
    bool IsChartUpdating() const override { return false; }
    void CancelUpdate() override {}
    bool WaitForWorkers(std::chrono::milliseconds) override { return true; }
    void UpdateWatchList() override {}
    void UpdateAllStocks() override {}
    int FetchLatestVersion() override { return 0; }
    void FetchAgain(int timerId) override { fetchAgain.push_back(timerId); }
    std::vector<int> fetchAgain;
};

class FetchTimeoutsTest : public ::testing::Test {
protected:
    FakeTimers timers_;
    FakeEngine engine_;
    IUpdateEngine* current_ = &engine_;
    // Built from the members above, which therefore have to be declared first. A test clears
    // current_ after construction and expects timeouts_ to notice.
    CFetchTimeouts timeouts_{timers_, current_};
};

}  // namespace

TEST_F(FetchTimeoutsTest, AFiringAsksToFetchAgainAndKeepsFiringUntilKilled) {
    timeouts_.Arm(3, 60);
    EXPECT_EQ(timers_.armed, (std::map<int, long long>{{3, 60000}}));
    timeouts_.Arm(3, 60);  // a new download re-arms: the old timer goes first
    EXPECT_EQ(timers_.log, (std::vector<std::string>{"start 3 60000", "stop 3", "start 3 60000"}));

    timers_.log.clear();
    // The 45 seconds passed here replace the 60 given to Arm: the timer is stopped and started
    // again at 45 * 1000 = 45000 ms.
    timeouts_.OnTimer(3, 45);  // Option\Stock Time is read again at each firing
    timeouts_.OnTimer(3, 45);
    EXPECT_EQ(engine_.fetchAgain, (std::vector<int>{3, 3}));
    EXPECT_EQ(timers_.log,
              (std::vector<std::string>{"stop 3", "start 3 45000", "stop 3", "start 3 45000"}));
    EXPECT_TRUE(timeouts_.Armed(3));

    timeouts_.Kill(3);
    EXPECT_TRUE(timers_.armed.empty());
    EXPECT_FALSE(timeouts_.Armed(3));
    // The id is no longer armed, so this late firing must neither fetch nor start the timer again.
    timeouts_.OnTimer(3, 45);  // queued before the kill
    EXPECT_EQ(engine_.fetchAgain.size(), 2u) << "a download that ended is not fetched again";
    EXPECT_TRUE(timers_.armed.empty());
}

TEST_F(FetchTimeoutsTest, WithoutAnEngineAFiringDoesNothingAndIsNotRearmed) {
    timeouts_.Arm(7, 60);
    current_ = nullptr;
    timeouts_.OnTimer(7, 60);
    EXPECT_TRUE(timers_.armed.empty());
    EXPECT_FALSE(timeouts_.Armed(7));
    EXPECT_TRUE(engine_.fetchAgain.empty());
}

TEST_F(FetchTimeoutsTest, SecondsBelowOneCountOneAndOnlyTimersTwoToNineAreServed) {
    // 0 and -3 are raised to one second. 3000000 seconds would be 3000000000 ms, more than a
    // signed 32-bit value holds (2147483647), so the interval stops at the last whole second below
    // that, 2147483000.
    const struct {
        int seconds;
        long long ms;
    } cases[] = {{0, 1000}, {-3, 1000}, {1, 1000}, {3000000, 2147483000LL}};
    for (const auto& c : cases) {
        timeouts_.Arm(2, c.seconds);
        EXPECT_EQ(timers_.armed[2], c.ms) << c.seconds;
    }
    timers_.log.clear();
    // 0 and 1 lie just below the served ids and 10 just above. The log must stay empty, so even
    // Kill may not pass a stop on for them.
    for (int id : {0, 1, 10}) {
        timeouts_.Arm(id, 60);
        timeouts_.OnTimer(id, 60);
        timeouts_.Kill(id);
    }
    EXPECT_TRUE(timers_.log.empty());
    EXPECT_TRUE(engine_.fetchAgain.empty());
}
