/*
 * Checks how a message raised on a worker thread reaches the UI thread and how its answer gets
 * back. The test's own thread plays the UI thread: ShowMessage goes to the installed dispatcher,
 * which posts to FakeUiThread, and RunPosted then shows the message in FakeBoxes while the worker
 * blocks. WaitForPosted comes first so that the message is known to be queued. Joining a worker
 * whose message is still unanswered would hang the test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/MessageDispatcher.h"
#include "platform/Messages.h"
#include "support/FakeUiThread.h"

namespace {

// The message boxes of the test's UI thread: records what it shows and answers Yes to texts
// beginning with "y", No to the others. `during` runs while a box is on screen.
class FakeBoxes : public plat::IMessageSink {
public:
    // The answer is worked out after `during` has run and takes no notice of it. A cancel from
    // inside the hook therefore leaves the box returning Yes, and the dispatcher has to overrule
    // it.
    int Show(const std::string& text, const std::string&, plat::MessageButtons buttons,
             plat::MessageIcon) override {
        shown.push_back(text);
        if (during) during();
        if (buttons == plat::MessageButtons::Ok) return plat::kIdOk;
        return text.rfind('y', 0) == 0 ? plat::kIdYes : plat::kIdNo;
    }
    std::vector<std::string> shown;
    std::function<void()> during;
};

int Ask(const std::string& text) {
    return plat::ShowMessage(text, "mirel", plat::MessageButtons::YesNo,
                             plat::MessageIcon::Question);
}

int Tell(const std::string& text) {
    return plat::ShowMessage(text, "mirel", plat::MessageButtons::Ok, plat::MessageIcon::Info);
}

// A worker that raises one message and keeps the answer.
struct Worker {
    explicit Worker(std::function<int()> raise) : thread([this, raise] { answer = raise(); }) {}
    // The join makes the plain int safe to read. It must be called once for each Worker, since
    // destroying a joinable std::thread ends the program.
    int Join() {
        thread.join();
        return answer;
    }
    // Declared before the thread so that it is set to 0 before the thread can write to it.
    int answer = 0;
    std::thread thread;
};

class MessageDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { plat::SetMessageSink(&dispatcher_); }
    // Runs before the fixture's members are destroyed, so no message can reach a dispatcher that
    // is gone.
    void TearDown() override { plat::SetMessageSink(nullptr); }

    testenv::FakeUiThread ui_;
    FakeBoxes boxes_;
    // Declared last because it uses the two members above; it is also destroyed first.
    plat::MessageDispatcher dispatcher_{boxes_, ui_.Poster()};
};

}  // namespace

TEST_F(MessageDispatcherTest, OnTheUiThreadAMessageShowsAtOnce) {
    EXPECT_TRUE(dispatcher_.OnUiThread());
    EXPECT_EQ(Ask("yes?"), plat::kIdYes);
    EXPECT_EQ(Tell("saved"), plat::kIdOk);
    EXPECT_EQ(boxes_.shown, (std::vector<std::string>{"yes?", "saved"}));
    // Nothing may be queued here: this thread would wait for a queue that only it can run.
    EXPECT_EQ(ui_.Queued(), 0u);
}

TEST_F(MessageDispatcherTest, AWorkersMessageWaitsForTheUiThreadsAnswer) {
    Worker yes([] { return Ask("yes, replace?"); });
    Worker no([] { return Ask("no, keep?"); });
    Worker notice([] { return Tell("done"); });
    ASSERT_TRUE(ui_.WaitForPosted(3));
    EXPECT_EQ(dispatcher_.Pending(), 3u);
    EXPECT_TRUE(boxes_.shown.empty()) << "nothing shows before the UI thread runs";
    ui_.RunPosted();
    EXPECT_EQ(yes.Join(), plat::kIdYes);
    EXPECT_EQ(no.Join(), plat::kIdNo);
    EXPECT_EQ(notice.Join(), plat::kIdOk);
    // The three workers start in no fixed order, so only the number of boxes is checked.
    EXPECT_EQ(boxes_.shown.size(), 3u);
    EXPECT_EQ(dispatcher_.Pending(), 0u);
}

TEST_F(MessageDispatcherTest, ACancelAnswersAWaitingQuestionNoAndReleasesANotice) {
    Worker question([] { return Ask("yes, replace?"); });
    Worker notice([] { return Tell("failed"); });
    ASSERT_TRUE(ui_.WaitForPosted(2));
    dispatcher_.Cancel();  // stop or close, before the UI thread waits for the workers
    // FakeBoxes would say Yes to this text, so a No proves that the cancel gave the answer.
    EXPECT_EQ(question.Join(), plat::kIdNo);
    EXPECT_EQ(notice.Join(), plat::kIdOk);
    ui_.RunPosted();
    EXPECT_TRUE(boxes_.shown.empty()) << "an answered message is not shown afterwards";

    // Until the next start, a worker's message is answered at once.
    EXPECT_EQ(Worker([] { return Ask("yes, again?"); }).Join(), plat::kIdNo);
    EXPECT_EQ(ui_.Queued(), 0u);
    EXPECT_EQ(Ask("yes, from the UI?"), plat::kIdYes) << "the UI thread still shows its own";

    dispatcher_.Resume();
    Worker after([] { return Ask("yes, after?"); });
    ASSERT_TRUE(ui_.WaitForPosted(1));
    ui_.RunPosted();
    EXPECT_EQ(after.Join(), plat::kIdYes);
    EXPECT_EQ(boxes_.shown, (std::vector<std::string>{"yes, from the UI?", "yes, after?"}));
}

TEST_F(MessageDispatcherTest, ACloseWhileTheQuestionIsOnScreenWins) {
    Worker first([] { return Ask("yes, first?"); });
    // Waiting before the second worker starts fixes the order of the queue, so the first question
    // is the one on screen.
    ASSERT_TRUE(ui_.WaitForPosted(1));
    Worker second([] { return Ask("yes, second?"); });
    ASSERT_TRUE(ui_.WaitForPosted(2));
    // The box's event loop runs the close, which cancels; the user then clicks Yes.
    boxes_.during = [this] { dispatcher_.Cancel(); };
    // Showing the first box cancels both questions. The first takes No although its box returns
    // Yes, and the second's posted function then shows nothing.
    ui_.RunPosted();
    EXPECT_EQ(first.Join(), plat::kIdNo);
    EXPECT_EQ(second.Join(), plat::kIdNo);
    EXPECT_EQ(boxes_.shown, std::vector<std::string>{"yes, first?"});
}

TEST(MessageDispatcher, ItsEndReleasesAWaitingWorker) {
    testenv::FakeUiThread ui;
    FakeBoxes boxes;
    auto dispatcher = std::make_unique<plat::MessageDispatcher>(boxes, ui.Poster());
    plat::SetMessageSink(dispatcher.get());
    Worker question([] { return Ask("yes?"); });
    ASSERT_TRUE(ui.WaitForPosted(1));
    // The sink is removed before the dispatcher is destroyed, while the worker is already waiting
    // inside it.
    plat::SetMessageSink(nullptr);
    dispatcher.reset();
    EXPECT_EQ(question.Join(), plat::kIdNo);
    // The posted function outlives the dispatcher, so it must be able to run without it.
    EXPECT_EQ(ui.RunPosted(), 1u);  // the late function finds nothing to show
    EXPECT_TRUE(boxes.shown.empty());
}
