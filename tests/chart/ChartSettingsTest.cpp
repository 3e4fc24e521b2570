// The chart settings as the charts read them: the stored values, values held over them, and
// snapshots.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "chart/core/ChartSettings.h"
#include "data/settings/RegData.h"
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
