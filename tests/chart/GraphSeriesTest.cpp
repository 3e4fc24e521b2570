/*
 * Lays short lists of price bars into the newest slots of a graph and checks the series, texts and
 * axis ranges derived from them against values worked out by hand. Load fills the slot arrays, the
 * kairi values and a default position by plain assignment; FinishSeries then derives the rest in
 * one pass, so input meant for that pass must be set before it. The position and gain-text tests
 * change fields afterwards and run a single step again, and one test reloads the spans through
 * Recalculate. The last test repeats the pass under a record lock while a thread writes the same
 * stock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "chart/core/Graph.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "platform/RecordLock.h"
#include "support/TestEnv.h"

namespace {

// A divide of 0 means the bar has no adjusted close, and its prices are then taken as stored
// whatever divrate holds. A non-zero divide is the adjusted close: 500 beside a close of 1000
// halves the bar.
struct Bar {
    int open, high, low, close;
    int64_t volume = 1000;
    int divide = 0, divrate = 100;
};

class GraphSeriesTest : public testenv::TempHomeTest {
protected:
    void SetUp() override {
        stock_.code = "7203";
        stock_.market = 1;
        stock_.price = 10000;
        stock_.funda.tradingUnit = 100;
    }
    // A graph of `slots` slots holding the bars in its newest slots, with the default position
    // (no shares, bought at the first bar's open, valued to the newest bar).
    std::unique_ptr<CGraph> Load(const std::vector<Bar>& bars, int slots = 60) {
        auto g = std::make_unique<CGraph>(nullptr);
        g->barCount = slots;
        // The spans before any period's settings.
        g->shortKairi = 1000;
        g->longKairi = 2500;
        g->loadedBars = static_cast<int>(bars.size());
        g->cursorIndex = slots - 1;
        g->stock = &stock_;
        // The bars are right-aligned: 3 bars in 60 slots start at 57 and end at 59. There must be
        // no more bars than slots, or first turns negative and the loop writes at negative
        // indexes.
        const int first = slots - g->loadedBars;
        for (size_t i = 0; i < bars.size(); ++i) {
            const int s = first + static_cast<int>(i);
            g->barOpen[s] = bars[i].open;
            g->barHigh[s] = bars[i].high;
            g->barLow[s] = bars[i].low;
            g->barClose[s] = bars[i].close;
            g->barVolume[s] = bars[i].volume;
            g->barDivide[s] = bars[i].divide;
            g->barDivRate[s] = bars[i].divrate;
        }
        if (!bars.empty()) {
            g->posBuyIndex = first;
            g->posBuyPrice = bars.front().open;
            g->posSellIndex = slots - 1;
            g->posSellPrice = bars.back().close;
            // The amount is one trading unit of 100 shares, the unit SetUp gives the stock, at the
            // first open. The int64_t factor keeps the product from overflowing an int.
            g->posAmount = int64_t{100} * bars.front().open;
        }
        return g;
    }
    // Flat bars at the closes, volume 1000.
    static std::vector<Bar> Closes(const std::vector<int>& closes) {
        std::vector<Bar> bars;
        for (int c : closes) bars.push_back({c, c, c, c});
        return bars;
    }
    CStock stock_;
};

TEST_F(GraphSeriesTest, SplitAdjustmentScalesEarlierBarsToTheAdjustedClose) {
    auto g = Load({{990, 1010, 980, 1000, 3000, 500, 50},  // halved: a 2-for-1 split later
                   {520, 530, 500, 510, 7000, 0, 100},     // as stored
                   {600, 610, 590, 600, 100, 0, 50}});     // no adjusted close: as stored
    // The first bar's factor is 500 / 1000: its prices halve, 990 to 495, and its volume doubles,
    // 3000 to 6000. The third bar has a rate of 50 but no adjusted close, so the rate alone must
    // change nothing.
    g->FinishSeries();
    const int s = g->barCount - 3;
    EXPECT_EQ(g->barClose[s], 500);
    EXPECT_EQ(g->barOpen[s], 495);
    EXPECT_EQ(g->barHigh[s], 505);
    EXPECT_EQ(g->barLow[s], 490);
    EXPECT_EQ(g->barVolume[s], 6000);
    EXPECT_EQ(g->barDivRate[s], 200);
    // The default holding was bought at that bar: its price and amount follow the split.
    EXPECT_EQ(g->posBuyPrice, 495);
    EXPECT_EQ(g->posAmount, 49500);
    EXPECT_EQ(g->barClose[s + 1], 510);
    EXPECT_EQ(g->barVolume[s + 1], 7000);
    EXPECT_EQ(g->barClose[s + 2], 600);
    EXPECT_EQ(g->barOpen[s + 2], 600);
    EXPECT_EQ(g->barDivRate[s + 2], 50);
}

TEST_F(GraphSeriesTest, ShortLoadsKeepTheMissingMarkers) {
    {
        auto g = Load(Closes({100, 101, 102, 103}));  // fewer than the short span of 5
        g->FinishSeries();
        // The scan takes in the unloaded slots too. A missing average, kairi or envelope is 0, but
        // a missing oscillator is -1, since 0 is a reading an RSI can really have.
        for (int i = 0; i < g->barCount; ++i) {
            EXPECT_EQ(g->maShort[i], 0) << i;
            EXPECT_EQ(g->kairiShort[i], 0) << i;
            EXPECT_EQ(g->envUpper3[i], 0) << i;
            EXPECT_EQ(g->rsi15[i], -1) << i;
        }
    }
    // The 15-bar oscillators need 16 bars: the first 15 loaded slots keep -1.
    std::vector<int> closes;
    for (int i = 0; i < 16; ++i) closes.push_back(100 + (i % 3 == 0 ? -i : i));
    for (int count : {15, 16}) {
        auto g = Load(Closes(std::vector<int>(closes.begin(), closes.begin() + count)));
        g->FinishSeries();
        const int last = g->barCount - 1;
        EXPECT_EQ(g->psychoLine15[last] != -1, count == 16) << count;
        EXPECT_EQ(g->rsi15[last] != -1, count == 16) << count;
        EXPECT_EQ(g->volumeRatio15[last] != -1, count == 16) << count;
        EXPECT_EQ(g->psychoLine15[last - 1], -1) << count;
    }
    // Nothing loaded: nothing computed, the texts stay empty.
    auto empty = Load({});
    empty->FinishSeries();
    EXPECT_EQ(empty->priceMaxText, "");
    // The -1 shows that no band was computed at all. After a load with bars, a slot whose window
    // does not fit holds 0 instead, as the band test below expects for slot 13.
    EXPECT_EQ(empty->bandMa[59], -1);
}

TEST_F(GraphSeriesTest, AveragesSkipZeroClosesAndVolumeDividesByTheSpan) {
    std::vector<Bar> bars = Closes({100, 0, 110, 120, 130, 0, 0, 0, 0, 0});
    bars[0].volume = 500;
    for (size_t i = 1; i < bars.size(); ++i) bars[i].volume = 0;
    auto g = Load(bars, 20);
    g->FinishSeries();
    const int first = 10;
    // Slot first + 4: closes 100, 0, 110, 120, 130 -> 460 / 4 = 115.
    EXPECT_EQ(g->maShort[first + 4], 115);
    // The first index of maMatrix is the span in bars: row 5 agrees with maShort, row 1 gives the
    // slot's own close of 120, and row 0 has no window and stays 0.
    EXPECT_EQ(g->maMatrix[5][first + 4], 115);
    EXPECT_EQ(g->maMatrix[1][first + 3], 120);
    EXPECT_EQ(g->maMatrix[0][first + 4], 0);
    // A window of zero closes has no average; one volume in the window still counts over 5.
    EXPECT_EQ(g->maShort[19], 0);
    EXPECT_EQ(g->volumeMaShort[first + 4], 100);
    EXPECT_EQ(g->volumeMaShort[first + 5], 0);
    // Kairi: (130 - 115) * 10000 / 115 = 1304.3 -> 1304; envelopes at +-5 %, 10 %, 15 %
    // (the default daily kairi of 1000 is 10 % here: the spans were not loaded).
    EXPECT_EQ(g->kairiShort[first + 4], 1304);
    // The first envelope lies one shortKairi from the average and the third lies three: 115 * 1.3
    // = 149.5 above, 115 * 0.7 = 80.5 below. Halves round up on both sides, to 150 and 81.
    EXPECT_EQ(g->envUpper1[first + 4], 127);  // 115 * 1.1 = 126.5
    EXPECT_EQ(g->envLower1[first + 4], 104);  // 103.5
    EXPECT_EQ(g->envUpper3[first + 4], 150);  // 149.5
    EXPECT_EQ(g->envLower3[first + 4], 81);   // 80.5
}

TEST_F(GraphSeriesTest, OscillatorsByHand) {
    // 16 closes: changes +2, -1 repeated; volumes 10 each, a flat bar at the end.
    std::vector<int> closes = {100};
    for (int i = 0; i < 14; ++i) closes.push_back(closes.back() + (i % 2 == 0 ? 2 : -1));
    closes.push_back(closes.back());
    std::vector<Bar> bars = Closes(closes);
    for (auto& b : bars) b.volume = 10;
    auto g = Load(bars, 20);
    g->FinishSeries();
    // The unchanged last bar must stay out of the divisor of psychoLine15: 7 / 14 gives 50, while
    // 7 / 15 would round to 47.
    const int last = 19;
    // Window slots last-14..last: changes +2,-1 x7 then 0: rising 7 of 14 changed.
    EXPECT_EQ(g->psychoLine15[last], 50);
    // Gains 14, losses 7: 66.67 -> 67; volume 70 up + 5 of the flat bar, 70 down + 5: 50.
    EXPECT_EQ(g->rsi15[last], 67);
    EXPECT_EQ(g->volumeRatio15[last], 50);
    EXPECT_EQ(g->barChange[last], 0);
    EXPECT_EQ(g->barChangeRate[last - 1], -93);  // -1 / 107 in 1/10 000
    EXPECT_EQ(g->maxAbsChange, 2);
    EXPECT_EQ(g->changeAxisMax, 2);  // 2 + 2/5 rounded (0)
}

TEST_F(GraphSeriesTest, BandSigmaOfLargePricesIsTakenInThousands) {
    std::vector<int> closes;
    for (int i = 0; i < 20; ++i) closes.push_back(150000 + (i % 2 ? 2600 : -2600));
    auto g = Load(Closes(closes), 20);
    g->FinishSeries();
    EXPECT_EQ(g->bandMa[19], 150173);  // 15 closes: 8 high, 7 low
    // In whole thousands the deviations 152600 - 150173 = 2427 and 147400 - 150173 = -2773 become
    // 2 and -2. Their squares average 4, the root is 2, and scaling back gives 2000.
    EXPECT_EQ(g->bandSigma[19] % 1000, 0);
    EXPECT_EQ(g->bandSigma[19], 2000);  // deviations 2 and 2 thousands
    EXPECT_EQ(g->bandMa[13], 0);        // the window does not fit yet
}

TEST_F(GraphSeriesTest, PositionValueInEachCase) {
    // The value is 0 before the earlier trade and stays fixed after the later one. A share count
    // of 0 stands for one trading unit valued at the closes, 30 * 100 = 3000 in slot 2. With a
    // real count, shares bought first follow the close until the sale, then hold 3 * 80 = 240;
    // shares sold first stay at that sale value until the purchase slot, then hold 3 * 90 = 270.
    struct Case {
        const char* name;
        int buy, sell, shares, buyPrice, sellPrice;
        int64_t expected[6];  // slots 0-5
    };
    // Closes 10, 20, 30, 40, 50, 60 in slots 0-5; trading unit 100.
    const Case cases[] = {
        {"same slot, no shares", 2, 2, 0, 0, 0, {0, 0, 3000, 3000, 3000, 3000}},
        {"same slot, shares", 2, 2, 5, 0, 70, {0, 0, 350, 350, 350, 350}},
        {"bought first, no shares", 1, 4, 0, 0, 0, {0, 2000, 3000, 4000, 5000, 5000}},
        {"bought first, shares", 1, 4, 3, 0, 80, {0, 60, 90, 120, 240, 240}},
        {"sold first, no shares", 4, 1, 0, 0, 0, {0, 2000, 3000, 4000, 5000, 5000}},
        {"sold first, shares", 4, 1, 3, 90, 80, {0, 240, 240, 240, 270, 270}},
    };
    for (const Case& c : cases) {
        auto g = Load(Closes({10, 20, 30, 40, 50, 60}), 6);
        g->FinishSeries();  // reads the stock's unit
        g->posBuyIndex = c.buy;
        g->posSellIndex = c.sell;
        g->posShares = c.shares;
        g->posBuyPrice = c.buyPrice;
        g->posSellPrice = c.sellPrice;
        for (int i = 0; i < 6; ++i) {
            g->ComputePositionValue(i);
            EXPECT_EQ(g->posValue[i], c.expected[i]) << c.name << " slot " << i;
        }
    }
}

TEST_F(GraphSeriesTest, ExtremesLetTheNewerSlotWinTies) {
    auto g = Load({{100, 120, 90, 110}, {110, 120, 90, 115}, {115, 118, 95, 116}}, 10);
    g->barVolume[7] = 5000;
    g->barVolume[8] = 5000;
    g->FinishSeries();
    EXPECT_EQ(g->priceMax, 120);
    EXPECT_EQ(g->priceMaxIndex, 8);
    EXPECT_EQ(g->priceMin, 90);
    EXPECT_EQ(g->priceMinIndex, 8);
    EXPECT_EQ(g->volumeMaxSlot, 8);
}

TEST_F(GraphSeriesTest, DisplayTexts) {
    // The ratios set the newest close against the high, the low and the first open, then the high
    // and the low against the first open: 1200 against 1500 is -20.0%. Percentages are rounded to
    // hundredths and then cut to tenths, so 24.994 is written 24.9 and -18.995 becomes -19.0.
    // Large gains become a multiple rounded to tenths: 950 / 300 = 3.17 gives 3.2倍.
    struct Case {
        const char* name;
        int market;
        const char* code;
        std::vector<Bar> bars;
        const char* maxText;
        const char* minText;
        const char* highRatio;
        const char* lowRatio;
        const char* firstRatio;
        const char* firstToHigh;
        const char* firstToLow;
        const char* buyText;
    };
    const Case cases[] = {
        {"whole yen",
         1,
         "7203",
         {{1000, 1234, 900, 1100}, {1100, 1500, 1050, 1200}},
         "1,500",
         "900",
         "-20.0%",
         "+33.3%",
         "+20.0%",
         "+50.0%",
         "-10.0%",
         "1,000"},
        {"tripled from the low",
         1,
         "7203",
         {{1000, 1000, 300, 400}, {500, 1000, 900, 950}},
         "1,000",
         "300",
         "-5.0%",
         "3.2倍",
         "-5.0%",
         "-0.0%",
         "-70.0%",
         "1,000"},
        {"market 14 in hundredths",
         14,
         "7203",
         {{123456, 123456, 100005, 120000}, {120000, 130099, 120000, 125000}},
         "1,300.9",
         "1,000.05",
         "-3.9%",
         "+24.9%",
         "+1.2%",
         "+5.3%",
         "-19.0%",
         "1,234.56"},
        {"index 1005 with one decimal",
         0,
         "1005",
         {{20000, 21055, 19000, 20500}, {20500, 21000, 20000, 20800}},
         "210.5",
         "190.0",
         "-1.2%",
         "+9.4%",
         "+4.0%",
         "+5.2%",
         "-5.0%",
         "20,000"},
        {"twice the first open",
         1,
         "7203",
         {{100, 100, 100, 100}, {200, 210, 200, 205}},
         "210",
         "100",
         "-2.3%",
         "2.1倍",
         "2.1倍",
         "2.1倍",
         "-0.0%",
         "100"},
    };
    for (const Case& c : cases) {
        // Market and code choose the price format, so they are set before FinishSeries writes the
        // texts. In market 14 the high 130099 is cut to 1,300.9 while the low 100005 keeps both
        // decimals as 1,000.05.
        stock_.market = c.market;
        stock_.code = c.code;
        auto g = Load(c.bars, 10);
        g->FinishSeries();
        EXPECT_EQ(g->priceMaxText, c.maxText) << c.name;
        EXPECT_EQ(g->priceMinText, c.minText) << c.name;
        EXPECT_EQ(g->highRatioText, c.highRatio) << c.name;
        EXPECT_EQ(g->lowRatioText, c.lowRatio) << c.name;
        EXPECT_EQ(g->firstRatioText, c.firstRatio) << c.name;
        EXPECT_EQ(g->firstToHighText, c.firstToHigh) << c.name;
        EXPECT_EQ(g->firstToLowText, c.firstToLow) << c.name;
        EXPECT_EQ(g->posBuyPriceText, c.buyText) << c.name;
        EXPECT_EQ(g->volumeMaxText, "1,000") << c.name;
    }
}

TEST_F(GraphSeriesTest, PositionGainAndTheMissingTexts) {
    auto g = Load({{1000, 1000, 1000, 1000, 0}, {1000, 1100, 1000, 1100, 0}}, 10);
    g->FinishSeries();
    // Held one unit from 1 000 to 1 100: +10 %. No volume at all: "---".
    EXPECT_EQ(g->posGainText, "+10.00%");
    EXPECT_EQ(g->volumeMaxText, "---");
    // 99000 against 100000 would read -1.00%, so an unchanged +10.00% proves that this value was
    // replaced. Slot 9 is the newest of the series, and a value of 0 there leaves no gain to show.
    g->posValueLast = 99000;
    g->posAmount = 100000;
    g->ComputeExtremesAndTexts();
    EXPECT_EQ(g->posGainText, "+10.00%");  // posValueLast is set again from the series
    g->posValue[9] = 0;
    g->posValueLast = 0;
    g->ComputeExtremesAndTexts();
    EXPECT_EQ(g->posGainText, "---");
}

TEST_F(GraphSeriesTest, AxesPadTheRangeAndLineTypeThreeWidensIt) {
    auto g = Load({{1000, 1100, 900, 1000}, {1000, 1050, 950, 1000}}, 10);
    g->lineType = 3;
    g->posBuyPrice = 1500;  // above every high
    g->FinishSeries();
    EXPECT_EQ(g->overlayMax, 1500);
    EXPECT_EQ(g->priceAxisMax, 1512);  // pad (1500 - 900) / 50 = 12
    EXPECT_EQ(g->priceAxisMin, 888);
    EXPECT_EQ(g->volumeAxisMax, 1050);
}

TEST_F(GraphSeriesTest, RecalculateKeepsTextsAndAxesAndOnlyWidensTheOverlay) {
    std::vector<int> closes;
    for (int i = 0; i < 40; ++i) closes.push_back(1000 + (i * 37) % 200);
    auto g = Load(Closes(closes));
    g->lineType = 5;
    g->FinishSeries();
    const std::string maxText = g->priceMaxText;
    const int axisMax = g->priceAxisMax, overlayMax = g->overlayMax;
    const int maBefore = g->maShort[59];
    // Recalculate(1) reads the daily settings, so they must be stored before the call. A kairi is
    // set in whole percent but held in hundredths of a percent, which makes the floor 300.
    TheRegData().SetDailyShortSpan(20);
    TheRegData().SetDailyShortKairi(1);  // 1 % is raised to the 3 % floor
    g->Recalculate(1);
    EXPECT_EQ(g->shortSpan, 20);
    EXPECT_EQ(g->shortKairi, 300);
    EXPECT_NE(g->maShort[59], maBefore);
    EXPECT_EQ(g->priceMaxText, maxText);
    EXPECT_EQ(g->priceAxisMax, axisMax);
    EXPECT_EQ(g->overlayMax, overlayMax);  // the narrower envelope does not shrink it
}

TEST_F(GraphSeriesTest, SpansAreClamped) {
    auto g = Load({});
    // The short span is raised to 5, the long span cut to 50 and the kairi cut to 50 %, held as
    // 5000. Period 0 must then put back 5, 15 and 2500 over what the weekly load left.
    TheRegData().SetWeeklyShortSpan(3);
    TheRegData().SetWeeklyLongSpan(80);
    TheRegData().SetWeeklyLongKairi(60);
    g->LoadSpans(2);
    EXPECT_EQ(g->shortSpan, 5);
    EXPECT_EQ(g->longSpan, 50);
    EXPECT_EQ(g->longKairi, 5000);
    g->LoadSpans(0);
    EXPECT_EQ(g->shortSpan, 5);
    EXPECT_EQ(g->middleSpan, 15);
    EXPECT_EQ(g->longKairi, 2500);
}

// The chart reads the record under the shared lock and writes its texts under the exclusive
// one while a worker applies quotes to the same record.
TEST_F(GraphSeriesTest, FinishSeriesTakesTheRecordLock) {
    plat::RecordLock lock;
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        int price = 1000;
        while (!stop.load(std::memory_order_relaxed)) {
            plat::ExclusiveRecordLock held(lock);
            // The value checked below is the newest close times the unit, 150 * 100 = 15000. The
            // worker moves the price but writes the same unit each time, so the result does not
            // depend on how the threads interleave.
            stock_.price = ++price;
            stock_.funda.tradingUnit = 100;
        }
    });
    for (int i = 0; i < 50; ++i) {
        auto g = Load(Closes({100, 110, 120, 130, 140, 150}));
        g->SetRecordLock(&lock);
        g->FinishSeries();
        EXPECT_EQ(g->posValue[59], 15000);
    }
    // The worker refers to lock, stop and stock_, so it must end before they do, and destroying a
    // std::thread that is still joinable terminates the program. The loop above uses EXPECT, not
    // ASSERT, so a failed check still reaches the join.
    stop = true;
    worker.join();
}

}  // namespace
