// The stock copy a chart paints from: what it copies, and that it is taken under the record
// lock while a worker rewrites the record (run under ThreadSanitizer by scripts/test).
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "chart/core/ChartSettings.h"
#include "chart/core/ChartStock.h"
#include "data/lists/ListColumn.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "platform/RecordLock.h"
#include "support/TestEnv.h"

namespace {

void Fill(CStock& s, int n) {
    s.code = "7203";
    s.displayName = "7203 トヨタ自動車" + std::to_string(n);
    s.market = 1;
    s.sector = 17;
    s.price = 25000 + n;
    s.change = n % 2 ? 50 : -50;
    s.changeRatio = n % 2 ? 20 : -20;
    s.benefit = 1;
    s.benefitText = std::to_string(n % 10) + ".1%";
    s.funda.closingMonth = 3;
    s.funda.tradingUnit = 100;
    s.funda.userEps = n;
    s.timeText = "15:00";
}

TEST(ChartStock, CopiesWhatTheDrawersRead) {
    plat::RecordLock lock;
    CStock stock;
    Fill(stock, 3);
    stock.funda.assetValue = 123400;
    ChartStockCopy copy;
    CopyChartStock(stock, lock, 1, copy);
    EXPECT_TRUE(copy.valid);
    EXPECT_EQ(copy.code, "7203");
    EXPECT_EQ(copy.displayName, "7203 トヨタ自動車3");
    EXPECT_EQ(copy.price, 25003);
    EXPECT_EQ(copy.change, 50);
    EXPECT_EQ(copy.benefitText, "3.1%");
    EXPECT_EQ(copy.deviationText, stock.alarm.GetText(CAlarm::kTextBaseDistance));
    EXPECT_EQ(copy.closingMonth, 3);
    EXPECT_EQ(copy.tradingUnit, 100);
    EXPECT_EQ(copy.valuation.assetValue, 0);  // a bar chart copies no valuation
    EXPECT_TRUE(copy.valuationTexts[0].empty());

    CopyChartStock(stock, lock, 0, copy);
    EXPECT_EQ(copy.valuation.assetValue, 123400);
    EXPECT_EQ(copy.valuation.userEps, 3);
    for (size_t i = 0; i < kValuationColumns.size(); ++i)
        EXPECT_EQ(copy.valuationTexts[i], stock.GetColumnText(kValuationColumns[i])) << i;
    EXPECT_STREQ(kListColumns[kValuationColumns.front()].key, "APS");
    EXPECT_STREQ(kListColumns[kValuationColumns.back()].key, "Tosan");
}

class ChartStockThreads : public testenv::TempHomeTest {};

// A worker applies quotes under the exclusive lock while the UI copies the stock for its paints
// and takes settings snapshots through a held overlay.
TEST_F(ChartStockThreads, CopyAndSnapshotRunBesideAWriter) {
    CRegData reg;
    ASSERT_EQ(reg.Open(kProductKey), 1);
    CChartSettingsStore store(reg);
    CChartSettingsOverlay overlay(store);
    plat::RecordLock lock;
    CStock stock;
    Fill(stock, 0);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int n = 1; !stop.load(); ++n) {
            plat::ExclusiveRecordLock exclusive(lock);
            Fill(stock, n);
        }
    });
    std::thread settingsWriter([&] {
        for (int n = 0; !stop.load(); ++n) overlay.Set(ChartKey::kLineType, n % 7);
    });
    for (int i = 0; i < 300; ++i) {
        ChartStockCopy copy;
        CopyChartStock(stock, lock, i % 2, copy);
        // One record state: the name and the price were written together.
        const std::string n = copy.displayName.substr(std::string("7203 トヨタ自動車").size());
        EXPECT_EQ(copy.price, 25000 + std::stoi(n));
        const ChartSettingsSnapshot snap(overlay);
        EXPECT_GE(snap.LineType(), 0);
        EXPECT_LE(snap.LineType(), 6);
    }
    stop = true;
    writer.join();
    settingsWriter.join();
}

}  // namespace
