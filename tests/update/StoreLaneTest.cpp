#include "update/StoreLane.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Jobs run on the lane's own thread one after another, in the order posted; Drain returns once
// every job posted before it has run, the one running at the time included.
TEST(StoreLaneTest, JobsRunInOrderOnTheLaneAndDrainWaitsForThemAll) {
    CStoreLane lane;
    lane.Drain();  // nothing posted: at once
    std::mutex mutex;
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    for (int i = 0; i < 50; ++i) {
        lane.Post([&, i] {
            std::this_thread::sleep_for(i == 49 ? 20ms : 0ms);  // the last one still runs
            std::lock_guard<std::mutex> lock(mutex);
            ran.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
    }
    lane.Drain();
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(ran.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(ran[i], i);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    for (const auto& id : threads) EXPECT_EQ(id, threads[0]);
}

// With two threads two jobs run at once (the first waits for the second to start), and Drain
// waits for both; the lane is idle only when nothing waits or runs.
TEST(StoreLaneTest, TwoThreadsRunTwoJobsAtOnceAndDrainWaitsForBoth) {
    CStoreLane lane(2);
    EXPECT_TRUE(lane.Idle());
    std::promise<void> secondStarted, release;
    std::shared_future<void> second = secondStarted.get_future().share();
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> firstSawSecond{false};
    std::atomic<int> ended{0};
    lane.Post([second, released, &firstSawSecond, &ended] {
        firstSawSecond = second.wait_for(10s) == std::future_status::ready;
        released.wait();
        ++ended;
    });
    lane.Post([&secondStarted, &ended] {
        secondStarted.set_value();
        ++ended;
    });
    EXPECT_FALSE(lane.Idle());  // the first runs until it is released
    release.set_value();
    lane.Drain();
    EXPECT_TRUE(firstSawSecond.load());
    EXPECT_EQ(ended.load(), 2);
    EXPECT_TRUE(lane.Idle());
}

// A worker is never more than kMaxWaiting jobs ahead of the lane: the next Post waits for room.
TEST(StoreLaneTest, PostWaitsWhileTheLaneIsFull) {
    CStoreLane lane;
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::promise<void> started;
    lane.Post([&started, gate] {
        started.set_value();
        gate.wait();
    });
    started.get_future().wait();  // the first job runs and holds the lane
    for (size_t i = 0; i < CStoreLane::kMaxWaiting; ++i) lane.Post([] {});
    std::atomic<bool> posted{false};
    std::thread worker([&] {
        lane.Post([] {});
        posted = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(posted.load());
    release.set_value();
    worker.join();
    EXPECT_TRUE(posted.load());
    lane.Drain();
}

// What is still waiting when the lane goes is run before its thread ends.
TEST(StoreLaneTest, TheLaneRunsWhatIsWaitingBeforeItGoes) {
    std::atomic<int> ran{0};
    {
        CStoreLane lane;
        for (int i = 0; i < 5; ++i) {
            lane.Post([&ran] {
                std::this_thread::sleep_for(2ms);
                ++ran;
            });
        }
    }
    EXPECT_EQ(ran.load(), 5);
}

}  // namespace
