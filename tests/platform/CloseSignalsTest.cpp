#include "platform/CloseSignals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// Collects the signals the watcher reports.
class Received {
public:
    void Add(int signo) {
        std::lock_guard<std::mutex> lock(mutex_);
        signals_.push_back(signo);
        changed_.notify_all();
    }
    // The signals once there are at least count of them (or what came within a generous bound).
    std::vector<int> WaitFor(size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(20), [&] { return signals_.size() >= count; });
        return signals_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> signals_;
};

sighandler_t HandlerOf(int signo) {
    struct sigaction now {};
    sigaction(signo, nullptr, &now);
    return now.sa_handler;
}

// Puts SIGTERM and SIGHUP back to what they were, whatever a test left.
class CloseSignalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sigaction(SIGTERM, nullptr, &term_);
        sigaction(SIGHUP, nullptr, &hup_);
    }
    void TearDown() override {
        sigaction(SIGTERM, &term_, nullptr);
        sigaction(SIGHUP, &hup_, nullptr);
    }
    struct sigaction term_ {
    }, hup_{};
};

void Ignore(int) {}

}  // namespace

TEST_F(CloseSignalsTest, EachSignalReachesTheCallbackOnce) {
    Received received;
    {
        plat::CloseSignals signals([&](int signo) { received.Add(signo); });
        ASSERT_TRUE(signals.Installed()) << signals.Error();
        ASSERT_EQ(raise(SIGTERM), 0);
        EXPECT_EQ(received.WaitFor(1), (std::vector<int>{SIGTERM}));
        ASSERT_EQ(raise(SIGHUP), 0);
        // The second signal is the only new call: the first was not reported twice.
        EXPECT_EQ(received.WaitFor(2), (std::vector<int>{SIGTERM, SIGHUP}));
    }
}

TEST_F(CloseSignalsTest, UninstallPutsBackThePreviousActions) {
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, Ignore);
    {
        plat::CloseSignals signals([](int) {});
        ASSERT_TRUE(signals.Installed()) << signals.Error();
        EXPECT_NE(HandlerOf(SIGTERM), SIG_DFL);
        EXPECT_NE(HandlerOf(SIGHUP), &Ignore);

        // Only one at a time; a refused second one changes nothing.
        {
            plat::CloseSignals second([](int) {});
            EXPECT_FALSE(second.Installed());
            EXPECT_FALSE(second.Error().empty());
        }
        EXPECT_NE(HandlerOf(SIGTERM), SIG_DFL);
    }
    EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL);
    EXPECT_EQ(HandlerOf(SIGHUP), &Ignore);

    // Installing again afterwards works, and reports only its own signals.
    Received received;
    plat::CloseSignals again([&](int signo) { received.Add(signo); });
    ASSERT_TRUE(again.Installed()) << again.Error();
    ASSERT_EQ(raise(SIGHUP), 0);
    EXPECT_EQ(received.WaitFor(1), (std::vector<int>{SIGHUP}));
}
