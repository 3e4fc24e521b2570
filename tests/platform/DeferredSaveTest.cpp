// The writer thread of the saves made as the user goes: a burst writes each file once with its
// last content, an unchanged file is not written again, a failure is reported and does not stop
// the next write, and the scope routes a thread's safe rewrites to it.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/DeferredSave.h"
#include "platform/TextFile.h"
#include "support/TestEnv.h"

using testenv::ReadFileBytes;

namespace {

class DeferredSaveTest : public testenv::TempHomeTest {
protected:
    void TearDown() override {
        plat::SetSafeWriteFaultForTest(plat::SafeWriteFault::None);
        plat::SetSafeWriteStepHookForTest(nullptr);
        testenv::TempHomeTest::TearDown();
    }
    std::string File(const std::string& name) { return home_.Path(name); }
    void OnFailure(const std::string& path, const std::string& error) {
        std::lock_guard<std::mutex> lock(mutex_);
        failures_.push_back(path + ": " + error);
    }
    plat::DeferredSaver::FailureHandler Handler() {
        return [this](const std::string& p, const std::string& e) { OnFailure(p, e); };
    }

    std::mutex mutex_;
    std::vector<std::string> failures_;
};

// The writer is held inside its first write while three more contents of one file arrive:
// only the last of them is written after it.
std::atomic<bool> g_release{false};
std::atomic<int> g_opens{0};
void HoldFirstOpen(plat::SafeWriteFault step) {
    if (step != plat::SafeWriteFault::Open) return;
    if (g_opens++ == 0) {
        while (!g_release.load()) std::this_thread::yield();
    }
}

}  // namespace

TEST_F(DeferredSaveTest, ABurstWritesEachFileOnceWithItsLastContent) {
    g_release = false;
    g_opens = 0;
    plat::SetSafeWriteStepHookForTest(&HoldFirstOpen);
    plat::DeferredSaver saver(Handler());
    saver.Submit(File("A.DAT"), "a1\r\n");
    while (g_opens.load() == 0) std::this_thread::yield();  // the writer is inside A's write
    saver.Submit(File("B.DAT"), "b1\r\n");
    saver.Submit(File("B.DAT"), "b2\r\n");
    saver.Submit(File("B.DAT"), "b3\r\n");
    saver.Submit(File("A.DAT"), "a2\r\n");
    g_release = true;
    saver.Flush();

    EXPECT_EQ(ReadFileBytes(File("A.DAT")), "a2\r\n");
    EXPECT_EQ(ReadFileBytes(File("B.DAT")), "b3\r\n");
    EXPECT_EQ(ReadFileBytes(File("A.BAK")), "a1\r\n") << "the first content was a write of its own";
    EXPECT_FALSE(std::filesystem::exists(File("B.BAK"))) << "B was written once";
    EXPECT_EQ(saver.WriteCount(), 3u);
    EXPECT_TRUE(failures_.empty());
}

TEST_F(DeferredSaveTest, AContentWrittenLastIsNotWrittenAgainUntilForgotten) {
    plat::DeferredSaver saver(Handler());
    saver.Submit(File("A.DAT"), "same\r\n");
    saver.Flush();
    saver.Submit(File("A.DAT"), "same\r\n");
    saver.Flush();
    EXPECT_EQ(saver.WriteCount(), 1u);
    EXPECT_FALSE(std::filesystem::exists(File("A.BAK")));

    saver.Submit(File("A.DAT"), "other\r\n");
    saver.Submit(File("C.DAT"), "same\r\n");
    saver.Flush();
    EXPECT_EQ(saver.WriteCount(), 3u) << "another content, another file";

    saver.ForgetWritten();
    saver.Submit(File("A.DAT"), "other\r\n");
    saver.Flush();
    EXPECT_EQ(saver.WriteCount(), 4u);
}

// A failed write is reported with the file and its reason, leaves the old file, and the same
// content is written when it comes again.
TEST_F(DeferredSaveTest, AFailureIsReportedAndTheNextContentIsWritten) {
    plat::DeferredSaver saver(Handler());
    saver.Submit(File("A.DAT"), "old\r\n");
    saver.Flush();
    plat::SetSafeWriteFaultForTest(plat::SafeWriteFault::Sync);
    saver.Submit(File("A.DAT"), "new\r\n");
    saver.Flush();
    ASSERT_EQ(failures_.size(), 1u);
    EXPECT_NE(failures_[0].find(File("A.DAT")), std::string::npos) << failures_[0];
    EXPECT_NE(failures_[0].find("sync"), std::string::npos) << failures_[0];
    EXPECT_EQ(ReadFileBytes(File("A.DAT")), "old\r\n");

    plat::SetSafeWriteFaultForTest(plat::SafeWriteFault::None);
    saver.Submit(File("A.DAT"), "new\r\n");
    saver.Flush();
    EXPECT_EQ(ReadFileBytes(File("A.DAT")), "new\r\n");
    EXPECT_EQ(failures_.size(), 1u);
}

// In a scope the thread's safe rewrites go to the saver and succeed at once; outside it they
// write themselves; the destructor writes what still waits.
TEST_F(DeferredSaveTest, TheScopeRoutesThisThreadsRewrites) {
    auto saver = std::make_unique<plat::DeferredSaver>(Handler());
    {
        plat::DeferredSaveScope scope(*saver);
        EXPECT_EQ(plat::CurrentDeferredSaver(), saver.get());
        EXPECT_TRUE(plat::WriteTextFileSafely(File("L.DAT"), {"7203", "トヨタ"},
                                              plat::FileEncoding::Cp932));
        std::thread other([&] { EXPECT_EQ(plat::CurrentDeferredSaver(), nullptr); });
        other.join();
    }
    EXPECT_EQ(plat::CurrentDeferredSaver(), nullptr);
    EXPECT_TRUE(plat::WriteFileSafely(File("M.DAT"), "direct\r\n"));
    EXPECT_EQ(ReadFileBytes(File("M.DAT")), "direct\r\n");
    saver.reset();
    EXPECT_EQ(ReadFileBytes(File("L.DAT")), "7203\r\n\x83\x67\x83\x88\x83\x5E\r\n");
}
