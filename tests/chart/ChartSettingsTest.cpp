// The chart settings as the charts read them: the stored values, values held over them, and
// snapshots.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "chart/core/ChartSettings.h"
#include "data/settings/RegData.h"
#include "platform/Hive.h"
#include "support/TestEnv.h"

namespace {

class ChartSettingsTest : public testenv::TempHomeTest {
protected:
    void SetUp() override { ASSERT_EQ(reg_.Open(kProductKey), 1); }
    CRegData reg_;
};

TEST_F(ChartSettingsTest, StoreReadsEveryValueWithItsDefaultAndAfterAWrite) {
    CChartSettingsStore store(reg_);
    struct Case {
        ChartKey key;
        int stored;  // the default
    } const defaults[] = {
        {ChartKey::kTermDaily, 60},        {ChartKey::kWeeklyShortSpan, 6},
        {ChartKey::kMonthlyLongKairi, 30}, {ChartKey::kMonthlyColor, 9},
        {ChartKey::kChartStripe, 1},       {ChartKey::kChartNumber, 1},
        {ChartKey::kLineType, 0},          {ChartKey::kBsRiron, 1},
        {ChartKey::kNoCandle, 0},          {ChartKey::kColorSet, 0},
    };
    for (const Case& c : defaults) EXPECT_EQ(store.Value(c.key), c.stored) << ChartKeyName(c.key);

    ASSERT_TRUE(reg_.SetLineType(9));
    ASSERT_TRUE(reg_.SetTermWeekly(135));  // read back clamped, as every term
    ASSERT_TRUE(reg_.SetChartBackColor(3));
    EXPECT_EQ(store.LineType(), 9);  // stored unchanged: the chart reads it as 1
    EXPECT_EQ(store.TermWeekly(), 120);
    EXPECT_EQ(store.ChartBackColor(), 3);
}

TEST_F(ChartSettingsTest, OverlayHoldsValuesOverTheStoreWithoutWritingIt) {
    CChartSettingsStore store(reg_);
    CChartSettingsOverlay overlay(store);
    ASSERT_TRUE(reg_.SetChartNumber(1));
    overlay.Set(ChartKey::kChartNumber, 0);
    overlay.Set(ChartKey::kHistData, 1);
    EXPECT_EQ(overlay.ChartNumber(), 0);
    EXPECT_EQ(overlay.HistData(), 1);
    EXPECT_EQ(overlay.ChartSignal(), 1);  // not held: the store's
    EXPECT_EQ(reg_.GetChartNumber(), 1);  // the store keeps its own
    ASSERT_TRUE(reg_.SetChartSignal(0));
    EXPECT_EQ(overlay.ChartSignal(), 0);  // a later store write shows through

    overlay.Clear(ChartKey::kChartNumber);
    EXPECT_EQ(overlay.ChartNumber(), 1);
    overlay.ClearAll();
    EXPECT_EQ(overlay.HistData(), 0);
}

// A copy holds its values and puts back what was held before, on the UI thread, while a paint
// elsewhere takes snapshots: each snapshot reads either value, never a torn one.
TEST_F(ChartSettingsTest, HeldValuesArePutBackAsTheyWereWhileAnotherThreadReads) {
    CChartSettingsStore store(reg_);
    ASSERT_TRUE(reg_.SetChartStripe(2));
    CChartSettingsOverlay overlay(store);
    overlay.Set(ChartKey::kChartShadow, 0);  // held by someone else before the copy
    EXPECT_EQ(overlay.Held(ChartKey::kChartShadow), std::optional<int>(0));
    EXPECT_EQ(overlay.Held(ChartKey::kChartStripe), std::nullopt);

    std::atomic<bool> done{false};
    std::atomic<int> odd{0};
    std::thread reader([&] {
        while (!done.load(std::memory_order_relaxed)) {
            const ChartSettingsSnapshot snap(overlay);
            if (snap.ChartStripe() != 2 && snap.ChartStripe() != 0) ++odd;
            if (snap.ChartShadow() != 0 && snap.ChartShadow() != 1) ++odd;
        }
    });
    for (int i = 0; i < 200; ++i) {
        const std::optional<int> stripe = overlay.Held(ChartKey::kChartStripe);
        const std::optional<int> shadow = overlay.Held(ChartKey::kChartShadow);
        overlay.Set(ChartKey::kChartStripe, 0);
        overlay.Set(ChartKey::kChartShadow, 1);
        overlay.Restore(ChartKey::kChartShadow, shadow);
        overlay.Restore(ChartKey::kChartStripe, stripe);
    }
    done = true;
    reader.join();
    EXPECT_EQ(odd.load(), 0);
    EXPECT_EQ(overlay.Held(ChartKey::kChartStripe), std::nullopt);
    EXPECT_EQ(overlay.ChartStripe(), 2);
    EXPECT_EQ(overlay.Held(ChartKey::kChartShadow), std::optional<int>(0));
}

// The stores keep what they read while nothing is committed; whoever writes, by whatever road,
// the next snapshot and the next read give what is stored.
TEST_F(ChartSettingsTest, AWriteByAnyRoadIsReadByTheNextSnapshot) {
    const std::string key =
        std::string("SoftWare\\vantrel soft\\") + kProductKey + "\\Window\\ChartView";
    plat::Hive& hive = plat::Hive::Get(plat::HiveRoot::User);
    const auto otherConnection = [&](int lineType) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(hive.FilePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        sqlite3_busy_timeout(db, 5000);
        const std::string sql = "UPDATE vals SET data = X'0" + std::to_string(lineType) +
                                "000000' WHERE folded = 'linetype'";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        EXPECT_EQ(sqlite3_changes(db), 1);
        sqlite3_close(db);
    };
    struct Road {
        const char* name;
        std::function<void()> write;
        int lineType;  // what the next reads give
    } const roads[] = {
        {"the store's setter", [&] { ASSERT_TRUE(reg_.SetLineType(2)); }, 2},
        {"the hive", [&] { ASSERT_TRUE(hive.SetDword(key, "LineType", 3)); }, 3},
        {"the value deleted (its default read and written again)",
         [&] { ASSERT_TRUE(hive.DeleteValue(key, "LineType")); }, 0},
        {"another connection", [&] { otherConnection(5); }, 5},
        {"another process",
         [&] {
             const pid_t pid = fork();
             if (pid == 0) {
                 CRegData other;
                 _exit(other.Open(kProductKey) == 1 && other.SetLineType(6) ? 0 : 1);
             }
             int status = -1;
             waitpid(pid, &status, 0);
             EXPECT_EQ(status, 0);
         },
         6},
    };
    CChartSettingsStore store(reg_);
    const IChartSettings* const sources[] = {&store, &StoredChartSettings()};
    ASSERT_TRUE(reg_.SetLineType(4));
    for (const IChartSettings* source : sources) {
        EXPECT_EQ(ChartSettingsSnapshot(*source).LineType(), 4);  // kept from here on
        EXPECT_EQ(source->LineType(), 4);
    }
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        road.write();
        for (int source = 0; source < 2; ++source) {
            for (int again = 0; again < 2; ++again) {  // the read after the write, the kept one
                EXPECT_EQ(sources[source]->LineType(), road.lineType) << source;
                EXPECT_EQ(ChartSettingsSnapshot(*sources[source]).LineType(), road.lineType)
                    << source;
            }
        }
    }
}

// A value that could not be read (the hive busy past its timeout) reads as its default in that
// snapshot; the next snapshot reads it again and gives the stored value, which is then kept.
TEST_F(ChartSettingsTest, ASnapshotDuringWhichAReadFailedIsReadAgain) {
    CChartSettingsStore store(reg_);
    const IChartSettings* const sources[] = {&store, &StoredChartSettings()};
    ASSERT_TRUE(reg_.SetLineType(4));
    for (int source = 0; source < 2; ++source) {
        SCOPED_TRACE(source);
        const int term = 100 + 20 * source;
        ASSERT_TRUE(reg_.SetTermDaily(term));  // committed: the next snapshot reads every value
        {
            testenv::HiveReadFaults faults(1);  // the first value read, the daily term
            const ChartSettingsSnapshot failed(*sources[source]);
            EXPECT_EQ(failed.TermDaily(), 60);
            EXPECT_EQ(failed.LineType(), 4);
        }
        for (int again = 0; again < 2; ++again) {  // read again, then kept
            const ChartSettingsSnapshot next(*sources[source]);
            EXPECT_EQ(next.TermDaily(), term);
            EXPECT_EQ(next.LineType(), 4);
            EXPECT_EQ(sources[source]->TermDaily(), term);
        }
    }
}

// Snapshots on several threads while another writes: each reads a value that was written, and
// once the writes are done every source reads the last.
TEST_F(ChartSettingsTest, SnapshotsOnSeveralThreadsWhileAWriterWrites) {
    CChartSettingsStore store(reg_);
    CChartSettingsOverlay overlay(store);
    overlay.Set(ChartKey::kChartShadow, 1);
    ASSERT_TRUE(reg_.SetChartStripe(0));
    std::atomic<bool> done{false};
    std::atomic<int> odd{0};
    std::vector<std::thread> readers;
    for (const IChartSettings* source : {static_cast<const IChartSettings*>(&store),
                                         static_cast<const IChartSettings*>(&overlay)}) {
        readers.emplace_back([&, source] {
            while (!done.load(std::memory_order_relaxed)) {
                const ChartSettingsSnapshot snap(*source);
                if (snap.ChartStripe() != 0 && snap.ChartStripe() != 2) ++odd;
                // One read: two could straddle a write and see 2, then 0.
                const int read = source->ChartStripe();
                if (read != 0 && read != 2) ++odd;
                if (source == &overlay && snap.ChartShadow() != 1) ++odd;
            }
        });
    }
    for (int i = 1; i <= 60; ++i) ASSERT_TRUE(reg_.SetChartStripe(i % 2 == 0 ? 0 : 2));
    done = true;
    for (std::thread& t : readers) t.join();
    EXPECT_EQ(odd.load(), 0);
    EXPECT_EQ(ChartSettingsSnapshot(store).ChartStripe(), 0);
    EXPECT_EQ(ChartSettingsSnapshot(overlay).ChartStripe(), 0);
    EXPECT_EQ(store.ChartStripe(), 0);
}

TEST_F(ChartSettingsTest, SnapshotKeepsTheValuesOfItsMoment) {
    CChartSettingsStore store(reg_);
    ASSERT_TRUE(reg_.SetTermMonthly(100));
    ASSERT_TRUE(reg_.SetWeeklyColor(14));
    const ChartSettingsSnapshot snap(store);
    ASSERT_TRUE(reg_.SetTermMonthly(20));
    EXPECT_EQ(snap.Term(3), 100);
    EXPECT_EQ(snap.TermPages(3), 5);
    EXPECT_EQ(snap.Term(1), 60);
    EXPECT_EQ(snap.Term(0), 60);
    EXPECT_EQ(snap.SchemeOfKind(2), 14);
    EXPECT_EQ(snap.SchemeOfKind(1), 1);
    EXPECT_EQ(snap.SchemeOfKind(0), 0);
    EXPECT_EQ(snap.SchemeOfKind(4), 0);
    EXPECT_FALSE(snap.IsDarkBack());
}

}  // namespace
