// Messages held while a record lock is held, shown after it is let go; a close's cancel
// reaching the installed dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/MessageDispatcher.h"
#include "platform/Messages.h"
#include "platform/RecordLock.h"
#include "support/FakeUiThread.h"
#include "support/TestEnv.h"

namespace {

int Ask(const std::string& text) {
    return plat::ShowMessage(text, "mirel", plat::MessageButtons::YesNo,
                             plat::MessageIcon::Question);
}

int Tell(const std::string& text) {
    return plat::ShowMessage(text, "mirel", plat::MessageButtons::Ok, plat::MessageIcon::Info);
}

}  // namespace

// Under the lock nothing is shown (a debug build would assert) and questions take No; once
// the lock is gone the held messages show in order, and later ones show at once.
TEST(MessageHold, HoldsTheThreadsMessagesUntilShown) {
    testenv::CaptureMessages shown(plat::kIdYes);
    plat::RecordLock records;
    {
        plat::HoldMessages held;
        {
            plat::ExclusiveRecordLock lock(records);
            EXPECT_EQ(Tell("could not write SLIST.DAT"), plat::kIdOk);
            EXPECT_EQ(Ask("overwrite?"), plat::kIdNo);
        }
        // Another thread's messages are not held.
        std::thread([] { Tell("from a worker"); }).join();
        ASSERT_EQ(held.Held().size(), 2u);
        EXPECT_EQ(shown.shown.size(), 1u);
        held.Show();
        EXPECT_EQ(Tell("after"), plat::kIdOk);
    }
    std::vector<std::string> texts;
    for (const auto& m : shown.shown) texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"from a worker", "could not write SLIST.DAT",
                                               "overwrite?", "after"}));
}

// A hold that ends without Show still ends: later messages are shown.
TEST(MessageHold, EndsWithItsScope) {
    testenv::CaptureMessages shown;
    {
        plat::HoldMessages held;
        Tell("lost to stderr");
    }
    Tell("shown");
    ASSERT_EQ(shown.shown.size(), 1u);
    EXPECT_EQ(shown.shown[0].text, "shown");
}

// A worker's hold handed over: the messages are shown by the thread that shows them, in order,
// and the worker's later messages are no longer held.
TEST(MessageHold, TakenMessagesAreShownByAnotherThread) {
    testenv::CaptureMessages shown(plat::kIdYes);
    std::vector<plat::HeldMessage> taken;
    std::thread([&] {
        plat::HoldMessages held;
        EXPECT_EQ(Tell("first"), plat::kIdOk);
        EXPECT_EQ(Ask("second?"), plat::kIdNo);
        taken = held.Take();
        EXPECT_TRUE(held.Held().empty());
        Tell("after the hold");
    }).join();
    ASSERT_EQ(shown.shown.size(), 1u);
    EXPECT_EQ(shown.shown[0].text, "after the hold");
    plat::ShowHeld(taken);
    std::vector<std::string> texts;
    for (const auto& m : shown.shown) texts.push_back(m.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"after the hold", "first", "second?"}));
    EXPECT_EQ(shown.shown[2].buttons, plat::MessageButtons::YesNo);
}

// CancelWaitingMessages answers a worker's waiting question through the installed dispatcher;
// with a sink that has none waiting it does nothing.
TEST(MessageHold, ACloseCancelsTheDispatchersWaitingQuestions) {
    plat::CancelWaitingMessages();  // the stderr sink
    testenv::CaptureMessages boxes;
    testenv::FakeUiThread ui;
    plat::MessageDispatcher dispatcher(boxes, ui.Poster());
    plat::SetMessageSink(&dispatcher);
    int answer = 0;
    std::thread worker([&] { answer = Ask("replace?"); });
    ASSERT_TRUE(ui.WaitForPosted(1));
    plat::CancelWaitingMessages();
    worker.join();
    EXPECT_EQ(answer, plat::kIdNo);
    plat::SetMessageSink(nullptr);
    ui.RunPosted();
    EXPECT_TRUE(boxes.shown.empty());
}
