/*
 * Checks how CUiBridge carries messages and frame calls from the posting thread to the UI thread.
 * A call made on the bridge waits in the fake UI thread's queue until RunPosted runs it; a message
 * then lands in the receiver set for its target, a frame call in the fake frame's log. The tests
 * read those two records, and they swap receivers or drop the frame or the bridge between posting
 * and running to show that the destination is settled only when the call runs.
 */
#include "doc/UiBridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/stock/Stock.h"
#include "doc/FrameInterface.h"
#include "support/FakeUiThread.h"

namespace {

// A view: the messages it was handed, on the UI thread.
class Receiver : public IUpdateReceiver {
public:
    void OnUpdateMessage(const UpdateMessage& m) override { got.push_back(m); }
    std::vector<UpdateMessage> got;
};

// The frame's worker entry points as "call:args" lines.
class FakeFrame : public IMainFrame {
public:
    void ShowUpdateStarted(int kind) override { Log("started", kind); }
    void ShowUpdateProgress(int kind, int done, int total) override {
        Log("progress", kind, done, total);
    }
    void ShowUpdateFinished(int kind) override { Log("finished", kind); }
    void ArmFetchTimer(int id) override { Log("arm", id); }
    void KillFetchTimer(int id) override { Log("kill", id); }
    void ArmAutoUpdateTimer() override { Log("auto"); }
    void ShowExtract(const std::vector<CStock*>& stocks, int mode) override {
        // Only the list's length is logged and no pointer is followed, so a test may send null
        // stocks.
        Log("extract", static_cast<int>(stocks.size()), mode);
    }
    bool IsPropertiesVisible() const override { return false; }
    void HideProperties() override {}
    void UpdateStatusBar() override {}

    // Joins the name and the numbers with colons: Log("progress", 2, 5, 300) stores
    // progress:2:5:300, and a call without numbers stores the name alone. The tests compare or
    // parse these lines, so their form must stay.
    template <typename... Args>
    void Log(const char* what, Args... args) {
        std::string line = what;
        ((line += ":" + std::to_string(args)), ...);
        calls.push_back(line);
    }
    std::vector<std::string> calls;
};

UpdateMessage Message(UpdateMsg msg, int period = 0) {
    UpdateMessage m{msg};
    m.period = period;
    return m;
}

class UiBridgeTest : public ::testing::Test {
protected:
    // The loop index serves both as the Target value and as the index into receivers_, which Of
    // relies on; a further target needs a larger array and a higher bound here.
    void SetUp() override {
        bridge_->SetFrame(&frame_);
        for (int t = 0; t < 4; ++t)
            bridge_->SetReceiver(static_cast<CUiBridge::Target>(t), &receivers_[t]);
    }
    Receiver& Of(CUiBridge::Target t) { return receivers_[static_cast<int>(t)]; }

    testenv::FakeUiThread ui_;
    FakeFrame frame_;
    Receiver receivers_[4];
    // Declared last: it needs ui_ for its poster, and it is destroyed first, while the frame and
    // the receivers it was given still exist.
    std::unique_ptr<CUiBridge> bridge_ = std::make_unique<CUiBridge>(ui_.Poster());
};

}  // namespace

TEST_F(UiBridgeTest, EachMessageReachesItsViewOnlyWhenTheUiThreadRuns) {
    using T = CUiBridge::Target;
    const struct {
        UpdateMsg msg;
        T target;
    } cases[] = {
        {UpdateMsg::kRowIcons, T::kList},      {UpdateMsg::kRowsUpdated, T::kList},
        {UpdateMsg::kChartPeriod, T::kChart},  {UpdateMsg::kRefreshAll, T::kList},
        {UpdateMsg::kSummaryRows, T::kList},   {UpdateMsg::kRowCounts, T::kList},
        {UpdateMsg::kSort, T::kList},          {UpdateMsg::kFormRefresh, T::kForm},
        {UpdateMsg::kChartsRedraw, T::kChart}, {UpdateMsg::kNotified, T::kFrame},
    };
    for (const auto& c : cases) {
        for (Receiver& r : receivers_) r.got.clear();
        bridge_->Post(Message(c.msg, 2));
        EXPECT_TRUE(Of(c.target).got.empty()) << "handed over before the UI thread ran";
        EXPECT_EQ(ui_.RunPosted(), 1u);
        for (int t = 0; t < 4; ++t) {
            const bool mine = static_cast<T>(t) == c.target;
            ASSERT_EQ(receivers_[t].got.size(), mine ? 1u : 0u) << static_cast<int>(c.msg);
            if (mine) {
                EXPECT_EQ(receivers_[t].got[0].period, 2);
            }
        }
    }
    EXPECT_TRUE(frame_.calls.empty());
}

TEST_F(UiBridgeTest, TheReceiverOfTheMomentTakesTheMessageOrItIsDropped) {
    using T = CUiBridge::Target;
    bridge_->Post(Message(UpdateMsg::kRowsUpdated));  // posted while the list was there
    bridge_->SetReceiver(T::kList, nullptr);          // the list closed
    Receiver newForm;
    bridge_->Post(Message(UpdateMsg::kFormRefresh));
    bridge_->SetReceiver(T::kForm, &newForm);  // another form took over before the UI ran
    ui_.RunPosted();
    EXPECT_TRUE(Of(T::kList).got.empty());
    EXPECT_TRUE(Of(T::kForm).got.empty());
    EXPECT_EQ(newForm.got.size(), 1u);

    // The notified stocks: the frame's receiver, else the frame's own window, else nothing.
    bridge_->SetReceiver(T::kFrame, nullptr);
    UpdateMessage notified{UpdateMsg::kNotified};
    notified.stocks.resize(3);
    bridge_->Post(notified);
    ui_.RunPosted();
    bridge_->SetFrame(nullptr);
    bridge_->Post(notified);
    bridge_->ShowUpdateStarted(1);
    ui_.RunPosted();
    // Only the first notified message found a frame: three stocks, mode 0. The second one and
    // ShowUpdateStarted ran after SetFrame(nullptr) and left no line.
    EXPECT_EQ(frame_.calls, std::vector<std::string>{"extract:3:0"});
}

TEST_F(UiBridgeTest, TheMessageOwnsItsStocks) {
    std::vector<std::unique_ptr<CStock>> stocks;
    UpdateMessage m{UpdateMsg::kNotified};
    for (int i = 0; i < 3; ++i) {
        stocks.push_back(std::make_unique<CStock>());
        m.stocks.push_back(stocks.back().get());
    }
    const std::vector<CStock*> sent = m.stocks;
    {
        UpdateMessage worker = m;  // the worker's list ends before the UI runs
        bridge_->Post(std::move(worker));
    }
    // With this list cleared and the worker's message gone, only the list the bridge kept can
    // still match sent. The stocks themselves stay alive in the vector above.
    m.stocks.clear();
    ui_.RunPosted();
    ASSERT_EQ(Of(CUiBridge::Target::kFrame).got.size(), 1u);
    EXPECT_EQ(Of(CUiBridge::Target::kFrame).got[0].stocks, sent);
}

TEST_F(UiBridgeTest, ABridgeGoneLeavesItsWaitingCallsDoingNothing) {
    bridge_->Post(Message(UpdateMsg::kSort));
    bridge_->ShowUpdateFinished(3);
    bridge_->KillFetchTimer(6);
    bridge_.reset();
    // The three calls are still in the queue and still run, but find no bridge to act on.
    EXPECT_EQ(ui_.RunPosted(), 3u);
    for (const Receiver& r : receivers_) EXPECT_TRUE(r.got.empty());
    EXPECT_TRUE(frame_.calls.empty());
}

// Workers post while the UI thread runs what arrived: every call arrives, each worker's in
// its own order, messages and frame calls interleaved as they were made.
TEST_F(UiBridgeTest, ManyWorkersKeepTheirOwnOrder) {
    constexpr int kWorkers = 6, kEach = 300;
    std::atomic<int> running{kWorkers};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < kEach; ++i) {
                if (i % 2 == 0) {
                    // The period carries worker and step in one number: worker 2 at step 4 sends 2
                    // * 300 + 4 = 604, and 604 / 300 and 604 % 300 give back 2 and 4.
                    bridge_->Post(Message(UpdateMsg::kRowsUpdated, w * kEach + i));
                } else {
                    bridge_->ShowUpdateProgress(w, i, kEach);
                }
            }
            bridge_->ArmFetchTimer(w);
            bridge_->KillFetchTimer(w);
            // Counted down after the worker's last post, so once running is 0 every call has been
            // posted and the last RunPosted below takes what the loop left.
            --running;
        });
    }
    while (running > 0) ui_.RunPosted();
    for (std::thread& t : workers) t.join();
    ui_.RunPosted();

    // Messages use the even steps and progress calls the odd ones, so next starts at 0, step at 1,
    // and both advance by 2. With 300 steps the last ones are 298 and 299, which leaves next at
    // 300 and step at 301.
    std::vector<int> next(kWorkers, 0);
    for (const UpdateMessage& m : Of(CUiBridge::Target::kList).got) {
        const int w = m.period / kEach;
        EXPECT_EQ(m.period % kEach, next[w]) << "worker " << w;
        next[w] += 2;
    }
    std::vector<int> step(kWorkers, 1);
    std::vector<std::string> timers(kWorkers);
    for (const std::string& call : frame_.calls) {
        int w = 0, i = 0, total = 0;
        if (std::sscanf(call.c_str(), "progress:%d:%d:%d", &w, &i, &total) == 3) {
            EXPECT_EQ(i, step[w]) << "worker " << w;
            EXPECT_TRUE(timers[w].empty()) << "progress after the worker's last call";
            step[w] += 2;
        } else if (std::sscanf(call.c_str(), "arm:%d", &w) == 1 ||
                   std::sscanf(call.c_str(), "kill:%d", &w) == 1) {
            // Keeps the word before the colon, so arm:4 then kill:4 builds "arm kill "; a swapped,
            // lost or doubled call gives another text.
            timers[w] += call.substr(0, call.find(':')) + " ";
        }
    }
    for (int w = 0; w < kWorkers; ++w) {
        EXPECT_EQ(next[w], kEach) << w;
        EXPECT_EQ(step[w], kEach + 1) << w;
        EXPECT_EQ(timers[w], "arm kill ") << w;
    }
}
