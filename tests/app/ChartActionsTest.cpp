// The chart commands' decisions: which data displays the data button flips for what the view
// shows, the overlay of each line-type command, and the reset of the chart shown (which tabs
// act, the question, the store deleted with its journal, the quote folded in, the reload).
#include "app/core/ChartActions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/core/ChartCsvImport.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/store/ChartDB.h"
#include "doc/CommandIds.h"
#include "platform/RecordLock.h"
#include "support/NullChartView.h"
#include "tests/doc/QuoDocFakes.h"

namespace fs = std::filesystem;
using namespace quodoctest;

namespace {

class FakeChart : public NullChartView {
public:
    int CurrentKind() const override { return shown.tab; }
    ChartViewSnapshot Snapshot() const override { return shown; }
    void ReloadPeriod(int period, CStock* s) override {
        calls.push_back("ReloadPeriod " + std::to_string(period) + " " + s->code);
    }
    void ReloadPanes() override { calls.push_back("ReloadPanes"); }
    ChartViewSnapshot shown;
    std::vector<std::string> calls;
};

ChartViewSnapshot Single(int kind, int stocks = 1) {
    ChartViewSnapshot s;
    s.tab = s.currentKind = kind;
    s.shownStocks = stocks;
    return s;
}

ChartViewSnapshot Multi(std::vector<int> kinds) {
    ChartViewSnapshot s;
    s.tab = 4;
    s.arrangement = 4;
    for (size_t i = 0; i < kinds.size(); ++i) s.paneKinds[i] = kinds[i];
    return s;
}

class ChartActions : public testenv::TempHomeTest {};

}  // namespace

TEST_F(ChartActions, TheDataButtonFlipsTheDisplayOfEveryKindShown) {
    struct Case {
        const char* name;
        ChartViewSnapshot shown;
        int finance, hist;  // the stored values after one press, both 0 before
    } cases[] = {
        {"daily chart", Single(1), 0, 1},
        {"finance chart", Single(0), 1, 0},
        {"multi screen with the finance pane and price panes", Multi({0, 1, 2, 3}), 1, 1},
        {"multi screen of price panes", Multi({1, 2, 3, 4}), 0, 1},
        {"multi screen of finance panes only", Multi({0, 0, 0, 0}), 1, 0},
        // Several stocks in the finance kind: the multi-chart panes' kinds do not count.
        {"three stocks on the finance chart", Single(0, 3), 1, 0},
    };
    CRegData& settings = TheRegData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.SetFinanceDataDisp(0);
        settings.SetHistData(0);
        FakeChart chart;
        chart.shown = c.shown;
        chartact::ToggleDataDisplay(chart, settings);
        EXPECT_EQ(settings.GetFinanceDataDisp(), c.finance);
        EXPECT_EQ(settings.GetHistData(), c.hist);
        EXPECT_EQ(chart.calls, std::vector<std::string>{"ReloadPanes"});
        // A second press puts both back.
        chartact::ToggleDataDisplay(chart, settings);
        EXPECT_EQ(settings.GetFinanceDataDisp(), 0);
        EXPECT_EQ(settings.GetHistData(), 0);
    }
}

TEST(ChartLineTypes, EachOverlayCommandNamesItsLineType) {
    const int commands[] = {32910, 32911, 32958, 32937, 32912, 32918, 32964};
    for (int type = 0; type < 7; ++type)
        EXPECT_EQ(chartact::LineTypeOfCommand(commands[type]), type) << commands[type];
    for (int other : {cmd::kDataDisplay, cmd::kChartEvent, 0})
        EXPECT_EQ(chartact::LineTypeOfCommand(other), -1) << other;
}

namespace {

class StockList : public FakeList {
public:
    using FakeList::FakeList;
    CStock* GetCurrentStock() const override { return current; }
    CStock* current = nullptr;
};

class ChartResetCommand : public QuoDocFixture {
protected:
    void SetUp() override {
        QuoDocFixture::SetUp();
        ASSERT_TRUE(doc_.OnNewDocument());
        doc_.SetListView(&list_);
        doc_.SetChartView(&chart_);
        toyota_ = doc_.Universe().FindStock("7203", kNoRefresh);
        index_ = doc_.Universe().FindStock("1001", kNoRefresh);
        ASSERT_NE(toyota_, nullptr);
        ASSERT_NE(index_, nullptr);
        // A closing quote of 2 000 yen.
        toyota_->price = 20000;
        toyota_->open = toyota_->high = toyota_->low = 20000;
        toyota_->volume = 1000;
        toyota_->timeText = "12/14 終値";
    }
    void TearDown() override {
        doc_.SetChartView(nullptr);
        doc_.SetListView(nullptr);
        QuoDocFixture::TearDown();
    }
    // Three old bars in each of the stock's four stores (two years), and a journal beside each.
    void StoreOldBars(const std::string& code) {
        const std::vector<ChartBar> bars = {{"2020/01/06", 1, 1, 1, 1, 1},
                                            {"2020/02/03", 1, 1, 1, 1, 1},
                                            {"2021/03/01", 1, 1, 1, 1, 1}};
        ASSERT_EQ(StoreChartBars(AppData(), code, bars), 4);
        for (int period = 1; period <= 4; ++period)
            testenv::WriteFileBytes(ChartDbPathIn(AppData(), period, code) + "-journal", "");
    }
    int Rows(int period, const std::string& code) {
        const std::string path = ChartDbPathIn(AppData(), period, code);
        if (!fs::exists(path)) return -1;
        return CountChartDbRows(period, code.c_str());
    }

    CQuoDoc doc_;
    StockList list_{log_};
    FakeChart chart_;
    CStock* toyota_ = nullptr;
    CStock* index_ = nullptr;
};

}  // namespace

// Only a period tab with a current stock asks; a yes empties that period's store (the quote
// of an ordinary stock folded in again, an index's store left away) and reloads it.
TEST_F(ChartResetCommand, OnlyAPeriodTabAsksAndEmptiesThatStore) {
    struct Case {
        const char* name;
        int tab;
        bool withStock;
        bool index;
        int answer;
        bool ran;
        int rows[4];  // rows of the daily, weekly, monthly, yearly store after; -1 no file
    } cases[] = {
        {"finance tab: nothing asked", 0, true, false, plat::kIdYes, false, {3, 3, 3, 2}},
        {"multi tab: the yearly store stays", 4, true, false, plat::kIdYes, false, {3, 3, 3, 2}},
        {"no current stock", 1, false, false, plat::kIdYes, false, {3, 3, 3, 2}},
        {"No", 2, true, false, plat::kIdNo, false, {3, 3, 3, 2}},
        // The quote's day, week, month and year bar are folded into every store.
        {"daily", 1, true, false, plat::kIdYes, true, {1, 4, 4, 3}},
        {"weekly", 2, true, false, plat::kIdYes, true, {4, 1, 4, 3}},
        {"monthly", 3, true, false, plat::kIdYes, true, {4, 4, 1, 3}},
        {"an index is not folded in", 3, true, true, plat::kIdYes, true, {3, 3, -1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStock* stock = c.index ? index_ : toyota_;
        std::error_code ec;
        fs::remove_all(AppData() + "/stock_chart", ec);
        StoreOldBars(stock->code);
        chart_.shown = Single(c.tab);
        chart_.calls.clear();
        list_.current = c.withStock ? stock : nullptr;
        messages_.shown.clear();
        messages_.answer = c.answer;

        EXPECT_EQ(chartact::ResetSelectedChart(doc_), c.ran);
        const bool asked = c.tab >= 1 && c.tab <= 3 && c.withStock;
        ASSERT_EQ(messages_.shown.size(), asked ? 1u : 0u);
        if (asked) {
            EXPECT_EQ(messages_.shown[0].text, chartact::kResetChartQuestion);
            EXPECT_EQ(messages_.shown[0].buttons, plat::MessageButtons::YesNo);
        }
        for (int period = 1; period <= 4; ++period)
            EXPECT_EQ(Rows(period, stock->code), c.rows[period - 1]) << "period " << period;
        // The deleted store's journal went with it.
        const std::string journal = ChartDbPathIn(AppData(), c.tab, stock->code) + "-journal";
        if (c.ran && c.index) {
            EXPECT_FALSE(fs::exists(journal));
        }
        if (c.ran) {
            EXPECT_EQ(chart_.calls,
                      std::vector<std::string>{"ReloadPeriod " + std::to_string(c.tab) + " " +
                                               stock->code});
        } else {
            EXPECT_TRUE(chart_.calls.empty());
        }
    }
}

// The reset copies the quote under the shared record lock while an update worker applies new
// quotes under the exclusive one (ThreadSanitizer watches this path): every bar it folds in is
// one whole quote, never the fields of two.
TEST_F(ChartResetCommand, TheQuoteIsReadWholeWhileAWorkerWritesIt) {
    chart_.shown = Single(1);
    list_.current = toyota_;
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        for (int yen = 1000; !stop.load(std::memory_order_relaxed); yen = yen % 5000 + 1) {
            plat::ExclusiveRecordLock writing(doc_.Universe().RecordLock());
            toyota_->price = toyota_->open = toyota_->high = toyota_->low = yen * 10;
        }
    });
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(chartact::ResetSelectedChart(doc_));
        CChartDB db;
        ASSERT_TRUE(db.Open(ChartDbPathIn(AppData(), kChartDaily, "7203")));
        char dates[2][kChartDateSize];
        int opens[2], highs[2], lows[2], closes[2];
        ASSERT_EQ(
            db.ReadBars(dates, opens, highs, lows, closes, nullptr, nullptr, nullptr, 2, "", false),
            1);
        EXPECT_EQ(opens[0], closes[0]);
        EXPECT_EQ(highs[0], closes[0]);
        EXPECT_EQ(lows[0], closes[0]);
    }
    stop = true;
    worker.join();
}
