#include "update/VersionNotice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "data/settings/RegData.h"
#include "doc/AppFlags.h"
#include "doc/IUpdateEngine.h"
#include "platform/MessageDispatcher.h"
#include "support/FakeUiThread.h"
#include "support/TestEnv.h"

namespace {

class FakeEngine : public IUpdateEngine {
public:
    bool IsQuoteUpdating() const override { return false; }
    bool IsChartUpdating() const override { return false; }
    void CancelUpdate() override {}
    bool WaitForWorkers(std::chrono::milliseconds) override { return true; }
    void UpdateWatchList() override {}
    void UpdateAllStocks() override {}
    void FetchAgain(int) override {}
    explicit FakeEngine(int version) : version_(version) {}
    int FetchLatestVersion() override {
        ++fetches;
        return version_;
    }
    std::atomic<int> fetches{0};

private:
    int version_;
};

class VersionNoticeTest : public testenv::TempHomeTest {
protected:
    void SetUp() override { ASSERT_EQ(reg_.Open(kProductKey), 1); }
    CRegData reg_;
    std::atomic<int> opened_{0};
    std::function<void()> openHome_ = [this] { ++opened_; };
};

}  // namespace

TEST(VersionNotice, AsksOnlyForAVersionNewerThanTheAnnouncedOneAndThisProgram) {
    constexpr int kMissing = -1;
    const struct Case {
        const char* name;
        bool checkedThisRun;
        bool checkEnabled;
        int announced;  // System CheckVersion, or kMissing
        int released;   // 0: the download failed
        int answer;
        bool asked, opened;
        int storedAfter;
    } cases[] = {
        {"newer, yes opens the home page", false, true, kMissing, 1011, plat::kIdYes, true, true,
         1011},
        {"newer, no records it all the same", false, true, 1010, 1100, plat::kIdNo, true, false,
         1100},
        {"newer than an older announcement", false, true, 1005, 1011, plat::kIdNo, true, false,
         1011},
        {"already announced", false, true, 1012, 1012, plat::kIdYes, false, false, 1012},
        {"older than the announced one", false, true, 1015, 1012, plat::kIdYes, false, false, 1015},
        {"newer than the announcement but not this program", false, true, 1000, 1010, plat::kIdYes,
         false, false, 1000},
        {"the download failed", false, true, kMissing, 0, plat::kIdYes, false, false, 1010},
        {"the check is off", false, false, 1010, 1100, plat::kIdYes, false, false, 1010},
        {"already checked in this run", true, true, 1010, 1100, plat::kIdYes, false, false, 1010},
    };
    for (const Case& c : cases) {
        int opened = 0;
        const std::function<void()> openHome = [&opened] { ++opened; };
        testenv::TempHome home;  // a hive of its own: "missing" is missing
        CRegData reg;
        ASSERT_EQ(reg.Open(kProductKey), 1);
        testenv::CaptureMessages messages(c.answer);
        CAppFlags flags;
        if (c.checkedThisRun) flags.Set(appflag::kVersionChecked);
        if (c.announced != kMissing) {
            ASSERT_TRUE(reg.SetCheckVersion(c.announced));
        }
        FakeEngine engine(c.released);

        NoticeNewVersion(flags, reg, engine, c.checkEnabled, openHome);

        ASSERT_EQ(messages.shown.size(), c.asked ? 1u : 0u) << c.name;
        if (c.asked) {
            EXPECT_EQ(messages.shown[0].text, kNewVersionQuestion);
            EXPECT_EQ(messages.shown[0].buttons, plat::MessageButtons::YesNo);
        }
        EXPECT_EQ(opened, c.opened ? 1 : 0) << c.name;
        EXPECT_EQ(reg.GetCheckVersion(-1), c.storedAfter) << c.name;
        EXPECT_EQ(engine.fetches, c.checkEnabled && !c.checkedThisRun ? 1 : 0) << c.name;
        EXPECT_TRUE(flags.Has(appflag::kVersionChecked)) << c.name;
        // Once per run: a second call fetches and asks nothing.
        NoticeNewVersion(flags, reg, engine, c.checkEnabled, openHome);
        EXPECT_EQ(messages.shown.size(), c.asked ? 1u : 0u) << c.name;
        EXPECT_LE(engine.fetches, 1) << c.name;
    }
}

// The question from workers reaches the UI thread, once, and a stop answers it No.
TEST_F(VersionNoticeTest, WorkersWaitForTheUiAndAStopAnswersNo) {
    for (bool stop : {false, true}) {
        testenv::FakeUiThread ui;
        testenv::CaptureMessages boxes(plat::kIdYes);
        plat::MessageDispatcher dispatcher(boxes, ui.Poster());
        plat::SetMessageSink(&dispatcher);
        CAppFlags flags;
        FakeEngine engine(1020);
        opened_ = 0;
        auto notice = [&] { NoticeNewVersion(flags, reg_, engine, true, openHome_); };
        std::thread first(notice), second(notice);
        ASSERT_TRUE(ui.WaitForPosted(1));
        if (stop) dispatcher.Cancel();
        ui.RunPosted();
        first.join();
        second.join();
        plat::SetMessageSink(nullptr);

        EXPECT_EQ(boxes.shown.size(), stop ? 0u : 1u);
        EXPECT_EQ(engine.fetches, 1);
        EXPECT_EQ(opened_, stop ? 0 : 1);
        EXPECT_EQ(reg_.GetCheckVersion(-1), 1020);
        EXPECT_TRUE(flags.Has(appflag::kVersionChecked));
        ASSERT_TRUE(reg_.SetCheckVersion(1010));
    }
}
