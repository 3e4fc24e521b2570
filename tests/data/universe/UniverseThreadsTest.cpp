// The universe under threads: a writer applying quotes while readers query and sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/DataDoc.h"
#include "data/lists/DocSelect.h"
#include "data/lists/ListColumn.h"
#include "data/settings/RegData.h"
#include "data/stock/Alarm.h"
#include "data/stock/QuoteRecord.h"
#include "data/stock/Stock.h"
#include "data/store/QuoteDB.h"
#include "data/universe/DocCom.h"
#include "data/universe/FolderNumbers.h"
#include "data/universe/Screening.h"
#include "platform/Cp932.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"

namespace {

constexpr size_t kStocks = 4000;

// A data folder with the 4,000-stock master (and two US listings), user marks, notification
// settings that are not the defaults and a stored quote for most stocks.
class StoredUniverseTest : public testenv::TempHomeTest {
protected:
    void SetUp() override {
        folder_ = TheDataFolder().Path();
        ASSERT_FALSE(folder_.empty());
        testenv::WriteGeneratedMaster(folder_, kStocks);
        std::string master = testenv::ReadFileBytes(folder_ + "/MARKET.CSV");
        master += plat::Utf8ToCp932("1200,14,37,アップル,0,x\r\n1201,13,37,コカ・コーラ,0,x\r\n");
        testenv::WriteFileBytes(folder_ + "/MARKET.CSV", master);
        // User marks: overrides of the fundamentals, memos and sticky notes.
        testenv::WriteFileBytes(folder_ + "/FUNDA.TXT",
                                "1300\t400\t-1\t-1\t-1\r\n1319\t-1\t150000\t2500\t800\r\n"
                                "1330\t1200\r\n");
        testenv::WriteFileBytes(folder_ + "/MEMO.TXT", "1300\r\n1304\r\n");
        testenv::WriteFileBytes(folder_ + "/FUSEN.TXT", "1300\t1\r\n1306\t3\r\n");
        CRegData& reg = TheRegData();
        reg.SetBasisEnable(1);
        reg.SetLower(1);
        reg.SetUpper(1);
        reg.SetSignalD(1);

        CDocCom probe;
        ASSERT_EQ(probe.LoadMaster(), 1);
        testenv::WriteGeneratedQuoteStore(QuoteDbPath(folder_), probe);
    }
    void TearDown() override { SetAlarmSettings(AlarmSettings{}); }

    std::string folder_;
    testenv::CaptureMessages messages_;
};

// A new quote for one stock, as an update worker applies it: page texts and numbers, then
// the values derived from them.
void ApplyQuote(CStock& s, int round) {
    const int base = 1000 + (s.recordNumber * 37 + round * 11) % 50000;
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d", base / 10, base % 10);
    s.ParsePrice(text);
    s.SetOpen(base - 20);
    s.SetHigh(base + 40);
    s.SetLow(base - 60);
    std::snprintf(text, sizeof text, "%+d", (round % 2 ? 1 : -1) * (s.recordNumber % 70));
    s.ParseChange(text);
    std::snprintf(text, sizeof text, "%d,%03d", s.recordNumber % 900 + 1, round * 7 % 1000);
    s.ParseVolume(text);
    s.ParseTime(round % 2 ? "10:15" : "15:00");
    s.funda.Recalc();
    s.CheckAlarm(0);
}

// Every query of the universe and the watch list, each appending to the list it is given.
std::vector<std::function<void(CDocCom&, const CDocSelect&, StockList&)>> AllQueries() {
    std::vector<std::function<void(CDocCom&, const CDocSelect&, StockList&)>> q;
    for (int entry = 12; entry <= 30; ++entry)
        q.push_back(
            [entry](CDocCom& d, const CDocSelect&, StockList& l) { d.GetSignalRanking(entry, l); });
    for (int folder = 1; folder <= MarketFolder::kLastSectorFolder; folder += 7)
        q.push_back(
            [folder](CDocCom& d, const CDocSelect&, StockList& l) { d.GetGroupStocks(folder, l); });
    for (int folder = RankingFolder::kFirst; folder <= RankingFolder::kLast; ++folder)
        q.push_back(
            [folder](CDocCom& d, const CDocSelect&, StockList& l) { d.GetRanking(folder, l); });
    for (int period = 0; period <= 5; ++period)
        q.push_back(
            [period](CDocCom& d, const CDocSelect&, StockList& l) { d.GetMemoStocks(period, l); });
    for (int color = 0; color <= 3; ++color)
        q.push_back(
            [color](CDocCom& d, const CDocSelect&, StockList& l) { d.GetFusenStocks(color, l); });
    q.push_back([](CDocCom& d, const CDocSelect&, StockList& l) { d.GetMarkedStocks(l); });
    q.push_back([](CDocCom& d, const CDocSelect&, StockList& l) { d.GetAllStocks(l, kRefresh); });
    q.push_back([](CDocCom& d, const CDocSelect&, StockList& l) { d.GetErrorStocks(l); });
    q.push_back([](CDocCom& d, const CDocSelect&, StockList& l) { d.GetSignalStocks(l); });
    q.push_back([](CDocCom& d, const CDocSelect&, StockList& l) { d.GetDomesticStocks(&l, 0); });
    q.push_back([](CDocCom& d, const CDocSelect&, StockList& l) { d.GetDomesticStocks(&l, 1); });
    q.push_back([](CDocCom& d, const CDocSelect&, StockList& l) {
        d.SearchStocks("工業", &l, kRefresh);
        d.SearchStocks("*03", &l, kRefresh);
        d.SearchCodes(l, "72", kRefresh);
    });
    q.push_back([](CDocCom& d, const CDocSelect&, StockList& l) {
        ScreeningRanges c;
        c.enabled[kScreenPer] = 1;
        c.upper[kScreenPer] = 1500;
        d.Screen(c, l);
    });
    q.push_back([](CDocCom& d, const CDocSelect&, StockList& l) {
        d.GetSimilarStocks(d.FindStock("1300", kRefresh), l);
    });
    q.push_back([](CDocCom& d, const CDocSelect&, StockList& l) {
        if (CStock* s = d.FindStock("7203", kRefresh)) l.push_back(s);
        if (CStock* s = d.FindStockByName("銘柄12工業")) l.push_back(s);
    });
    q.push_back([](CDocCom&, const CDocSelect& w, StockList& l) { w.GetFolderStocks(l, 3); });
    return q;
}

// What a list view does with a result under the shared lock: sorts it by a column's value
// and reads the texts of the rows it shows.
size_t SortAndRead(StockList& list, int pass) {
    if (pass % 2) {
        std::sort(list.begin(), list.end(), [](const CStock* a, const CStock* b) {
            if (a->changeRatio != b->changeRatio) return a->changeRatio > b->changeRatio;
            return a->recordNumber < b->recordNumber;
        });
    } else {
        std::stable_sort(list.begin(), list.end(), [](const CStock* a, const CStock* b) {
            return a->funda.per < b->funda.per;
        });
    }
    size_t bytes = 0;
    for (size_t i = 0; i < list.size() && i < 30; ++i)
        for (int col = 0; col < kListColumnCount; ++col)
            bytes += std::string(list[i]->GetColumnText(col)).size();
    return bytes;
}

// Every value of a record that a stored quote, the fundamentals or the notifications
// decide, by name.
std::vector<std::pair<const char*, int64_t>> Values(const CStock& s) {
    const CFundamental& f = s.funda;
    const CAlarm& a = s.alarm;
    std::vector<std::pair<const char*, int64_t>> v;
#define MIREL_VALUE(x) v.emplace_back(#x, static_cast<int64_t>(x))
    MIREL_VALUE(s.Flags());
    MIREL_VALUE(s.price), MIREL_VALUE(s.open), MIREL_VALUE(s.high), MIREL_VALUE(s.low);
    MIREL_VALUE(s.change), MIREL_VALUE(s.changeRatio), MIREL_VALUE(s.gapRatio);
    MIREL_VALUE(s.highPrevRatio), MIREL_VALUE(s.lowPrevRatio), MIREL_VALUE(s.rangeRatio);
    MIREL_VALUE(s.openRatio), MIREL_VALUE(s.lowRatio), MIREL_VALUE(s.highRatio);
    MIREL_VALUE(s.upperShadowRatio), MIREL_VALUE(s.askRatio), MIREL_VALUE(s.bidRatio);
    MIREL_VALUE(s.volume), MIREL_VALUE(s.prevClose), MIREL_VALUE(s.ask), MIREL_VALUE(s.bid);
    MIREL_VALUE(s.errorCode), MIREL_VALUE(s.watchFolder);
    MIREL_VALUE(f.wariyasu), MIREL_VALUE(f.anzen), MIREL_VALUE(f.syuueki), MIREL_VALUE(f.seicho);
    MIREL_VALUE(f.score), MIREL_VALUE(f.scoreGrade), MIREL_VALUE(f.bankruptcyRate);
    MIREL_VALUE(f.bankruptcyRounded), MIREL_VALUE(f.sizeReduction), MIREL_VALUE(f.bankruptcyGrade);
    MIREL_VALUE(f.pbrLevel), MIREL_VALUE(f.marketValueLevel), MIREL_VALUE(f.priceLevel);
    MIREL_VALUE(f.equityLevel), MIREL_VALUE(f.netAssetsLevel), MIREL_VALUE(f.profitLevel);
    MIREL_VALUE(f.riskBankruptcy), MIREL_VALUE(f.riskPbr), MIREL_VALUE(f.riskEquity);
    MIREL_VALUE(f.riskSize), MIREL_VALUE(f.riskProfit), MIREL_VALUE(f.riskPayout);
    MIREL_VALUE(f.riskMax), MIREL_VALUE(f.assetValue), MIREL_VALUE(f.businessValue);
    MIREL_VALUE(f.upperBusinessValue), MIREL_VALUE(f.theoreticalPrice);
    MIREL_VALUE(f.upperLimitPrice), MIREL_VALUE(f.assetValueUser), MIREL_VALUE(f.businessValueUser);
    MIREL_VALUE(f.upperBusinessValueUser), MIREL_VALUE(f.theoreticalPriceUser);
    MIREL_VALUE(f.upperLimitPriceUser), MIREL_VALUE(f.discountRate);
    MIREL_VALUE(f.downloadedDiscountRate), MIREL_VALUE(f.riskLevel), MIREL_VALUE(f.valuationLevel);
    MIREL_VALUE(f.discountAmount), MIREL_VALUE(f.theoreticalMarketValue), MIREL_VALUE(f.quarter);
    MIREL_VALUE(f.periodDate), MIREL_VALUE(f.correction), MIREL_VALUE(f.salesGrowth);
    MIREL_VALUE(f.profitGrowth), MIREL_VALUE(f.progress), MIREL_VALUE(f.alphaGap);
    MIREL_VALUE(f.upperAlphaGap), MIREL_VALUE(f.alpha), MIREL_VALUE(f.upperAlpha);
    MIREL_VALUE(f.businessRatio), MIREL_VALUE(f.equityRatio), MIREL_VALUE(f.userEquityRatio);
    MIREL_VALUE(f.leverage), MIREL_VALUE(f.closingMonth), MIREL_VALUE(f.tradingUnit);
    MIREL_VALUE(f.unitAmount), MIREL_VALUE(f.volumeUnits), MIREL_VALUE(f.shares);
    MIREL_VALUE(f.turnoverValue), MIREL_VALUE(f.scale), MIREL_VALUE(f.sizeRank);
    MIREL_VALUE(f.marketValue), MIREL_VALUE(f.marketValueOku), MIREL_VALUE(f.netAssets);
    MIREL_VALUE(f.turnoverRatio), MIREL_VALUE(f.signalGrade), MIREL_VALUE(f.valueBits);
    MIREL_VALUE(f.totalAssetsPerShare), MIREL_VALUE(f.liabilitiesPerShare), MIREL_VALUE(f.bps);
    MIREL_VALUE(f.userBps), MIREL_VALUE(f.pbr), MIREL_VALUE(f.eps), MIREL_VALUE(f.userEps);
    MIREL_VALUE(f.per), MIREL_VALUE(f.roe), MIREL_VALUE(f.roa), MIREL_VALUE(f.mix);
    MIREL_VALUE(f.dividend), MIREL_VALUE(f.userDividend), MIREL_VALUE(f.dividendInUse);
    MIREL_VALUE(f.dividendYield), MIREL_VALUE(f.payoutRatio), MIREL_VALUE(f.dividendToBps);
    MIREL_VALUE(f.yieldGrade), MIREL_VALUE(f.dividendIncreaseGrade), MIREL_VALUE(f.dividendGrade);
    MIREL_VALUE(f.difficultyGrade);
    MIREL_VALUE(a.Signal()), MIREL_VALUE(a.LowerTarget()), MIREL_VALUE(a.UpperTarget());
    MIREL_VALUE(a.BasePrice()), MIREL_VALUE(a.LowerDistance()), MIREL_VALUE(a.UpperDistance());
    MIREL_VALUE(a.BaseDistance()), MIREL_VALUE(a.LimitWidth()), MIREL_VALUE(a.StopHigh());
    MIREL_VALUE(a.StopLow()), MIREL_VALUE(a.RatioThreshold()), MIREL_VALUE(a.BandWidth());
    MIREL_VALUE(a.BandUpper()), MIREL_VALUE(a.BandLower());
#undef MIREL_VALUE
    return v;
}

// Every text of a record: the list columns, the time text and the notification texts.
std::vector<std::string> Texts(const CStock& s) {
    std::vector<std::string> t;
    for (int col = 0; col < kListColumnCount; ++col) t.emplace_back(s.GetColumnText(col));
    t.push_back(s.timeText);
    for (int k = 0; k < CAlarm::kTextCount; ++k)
        t.push_back(s.alarm.GetText(static_cast<CAlarm::Text>(k)));
    return t;
}

}  // namespace

// Loading every stored quote at the start gives each record exactly what loading it on first
// use gave: every value and every column text, over every layout of stored record, special
// quotes, US listings, delisted stocks, user overrides, watch-list targets and a placeholder.
TEST_F(StoredUniverseTest, TheStartLoadGivesWhatLoadingOnFirstUseGave) {
    // A watch list naming stocks with targets and a code the master does not hold, whose
    // stored record is still in the store.
    std::string watchList;
    for (const char* line : {"1300\t0\t1200\t9000\t-1\t-1\t-1\t2024\t3\t1\t4000\tメモ",
                             "1319\t1\t0\t0\t-1\t-1\t-1\t0\t0\t0\t2500\tなし",
                             "1200\t1\t100\t0\t-1\t-1\t-1\t2024\t3\t1\t0\tなし",
                             "9990\t2\t300\t900\t-1\t-1\t-1\t2024\t3\t1\t500\tなし"})
        watchList += std::string(line) + "\r\n";
    testenv::WriteFileBytes(folder_ + "/SLIST.DAT", plat::Utf8ToCp932(watchList));
    CQuoteDB store;
    ASSERT_TRUE(store.Open(QuoteDbPath(folder_)));
    {
        CStock gone;
        gone.code = "9990";
        gone.market = 1;
        gone.SetPrice(5120);
        gone.SetChange(-30);
        gone.SetVolume(4000);
        gone.SetFlags(StockFlag::kQuoteValid);
        ASSERT_TRUE(StoreQuoteRecord(&gone, store));
    }

    // First use: the loaders and queries of the start refreshed each record as they met it.
    CDocCom lazy;
    lazy.SetQuoteStore(&store);
    ASSERT_EQ(lazy.LoadMaster(), 1);
    LoadAlarmSettings();
    lazy.LoadUserMarks(0);
    CDocSelect lazyWatch;
    lazyWatch.SetUniverse(&lazy);
    ASSERT_EQ(lazyWatch.Load(false), 4);
    for (CStock* s : lazy.Stocks()) lazy.Refresh(s);

    // The document's start: every stored quote at once, before the watch list.
    CDataDoc doc;
    ASSERT_TRUE(doc.Start());
    const CDocCom& eager = doc.Universe();
    EXPECT_EQ(doc.WatchList().Rows().size(), 4u);

    ASSERT_EQ(lazy.Stocks().size(), eager.Stocks().size());
    int filled = 0;
    for (size_t i = 0; i < lazy.Stocks().size(); ++i) {
        const CStock& a = *lazy.Stocks()[i];
        const CStock& b = *eager.Stocks()[i];
        ASSERT_EQ(a.code, b.code);
        EXPECT_EQ(Values(a), Values(b)) << a.code;
        EXPECT_EQ(Texts(a), Texts(b)) << a.code;
        filled += a.volume != 0 || a.HasFlag(StockFlag::kSpecialQuote) ? 1 : 0;
    }
    // The comparison covered stocks that had something loaded, of every kind.
    EXPECT_GT(filled, static_cast<int>(kStocks / 2));
    EXPECT_EQ(doc.Universe().FindStock("9990", kNoRefresh)->volume, 4000);
    EXPECT_TRUE(messages_.shown.empty());
}

// Readers holding the shared lock run every query and sort its result while a writer holding
// the exclusive lock applies quotes to every stock. Run under ThreadSanitizer, this finds any
// query that writes a record and any value read outside the lock.
TEST_F(StoredUniverseTest, ReadersQueryAndSortWhileAWriterAppliesQuotes) {
    CDataDoc data;
    ASSERT_TRUE(data.Start());
    CDocCom& doc = data.Universe();
    CDocSelect& watch = data.WatchList();
    for (const char* code : {"1300", "1304", "1319"}) ASSERT_NE(watch.AddCode(0, code), nullptr);
    ASSERT_NE(watch.AddCode(2, "1330"), nullptr);

    const auto queries = AllQueries();
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        for (int round = 0; round < 2; ++round) {
            for (CStock* s : doc.Stocks()) {
                if (!IsFourCharCode(s->code)) continue;
                plat::ExclusiveRecordLock lock(doc.RecordLock());
                ApplyQuote(*s, round);
            }
        }
        writing = false;
    });
    std::vector<std::thread> readers;
    std::atomic<size_t> listed{0};
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&, r] {
            // At least one pass over every query; more while the writer is still at work.
            for (int pass = 0; pass == 0 || (writing && pass < 4); ++pass) {
                for (size_t k = 0; k < queries.size(); ++k) {
                    plat::SharedRecordLock lock(doc.RecordLock());
                    StockList list;
                    queries[(k + r * 17) % queries.size()](doc, watch, list);
                    listed += list.size() + SortAndRead(list, pass + r) % 2;
                }
            }
        });
    }
    writer.join();
    for (std::thread& t : readers) t.join();

    EXPECT_GT(listed.load(), kStocks);
    StockList all;
    EXPECT_EQ(doc.GetAllStocks(all, kRefresh), static_cast<int>(kStocks + 5));
}
