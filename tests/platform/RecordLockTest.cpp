/*
 * Checks that the guards of a record lock note, for the calling thread, which mode it holds, and
 * that debug builds die when a thread breaks a rule resting on that note. The first test reads the
 * note before, inside and after each guard's scope, and from a second thread while the first still
 * reads. The death tests take a second guard on the same thread, or show a message while one is
 * held.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/Messages.h"
#include "platform/RecordLock.h"

using plat::RecordLockMode;

TEST(RecordLock, EachThreadKnowsTheModeItHolds) {
    plat::RecordLock lock;
    EXPECT_EQ(plat::HeldRecordLock(), RecordLockMode::None);
    {
        plat::SharedRecordLock reading(lock);
        EXPECT_EQ(plat::HeldRecordLock(), RecordLockMode::Shared);
        // Another reader gets in at once and holds its own note.
        RecordLockMode other = RecordLockMode::Exclusive, otherInside = RecordLockMode::None;
        // The outer guard is still alive here, so join returns only if two readers fit inside
        // together. The captured modes are compared after join, when no thread writes them.
        std::thread t([&] {
            other = plat::HeldRecordLock();
            plat::SharedRecordLock alsoReading(lock);
            otherInside = plat::HeldRecordLock();
        });
        t.join();
        EXPECT_EQ(other, RecordLockMode::None);
        EXPECT_EQ(otherInside, RecordLockMode::Shared);
        EXPECT_EQ(plat::HeldRecordLock(), RecordLockMode::Shared);
    }
    EXPECT_EQ(plat::HeldRecordLock(), RecordLockMode::None);
    {
        plat::ExclusiveRecordLock writing(lock);
        EXPECT_EQ(plat::HeldRecordLock(), RecordLockMode::Exclusive);
    }
    EXPECT_EQ(plat::HeldRecordLock(), RecordLockMode::None);
}

#ifndef NDEBUG
// The debug checks stop the program at the broken rule; release builds compile them out.
TEST(RecordLockDeathTest, DebugBuildsStopAtABrokenRule) {
    plat::RecordLock lock;
    // EXPECT_DEATH runs its block in a child process, so guards taken there leave this process's
    // lock free for the next case.
    EXPECT_DEATH(
        {
            plat::SharedRecordLock a(lock);
            plat::SharedRecordLock b(lock);
        },
        "taken twice");
    EXPECT_DEATH(
        {
            plat::ExclusiveRecordLock a(lock);
            plat::SharedRecordLock b(lock);
        },
        "taken twice");
    EXPECT_DEATH(
        {
            plat::SharedRecordLock a(lock);
            plat::ShowMessage("x", "c", plat::MessageButtons::Ok, plat::MessageIcon::Info);
        },
        "message is shown while a record lock is held");
    EXPECT_DEATH(
        {
            plat::ExclusiveRecordLock a(lock);
            plat::ShowMessage("x", "c", plat::MessageButtons::YesNo, plat::MessageIcon::Question);
        },
        "message is shown while a record lock is held");
}
#endif
