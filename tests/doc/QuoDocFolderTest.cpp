// The document's folder display: what the list is asked for each folder kind, the holding fill
// by sheet and root, the sheet switch (rows in the documents' order, the focused position kept)
// and the stock list of the find view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/stock/Stock.h"
#include "doc/FolderQuery.h"
#include "doc/QuoDoc.h"
#include "tests/doc/QuoDocFakes.h"

using namespace quodoctest;

namespace {

class QuoDocFolderTest : public QuoDocFixture {
protected:
    void SetUp() override {
        QuoDocFixture::SetUp();
        doc_ = StartedDoc();
    }
    void Show(int kind, int folder) {
        tree_.kind = kind;
        tree_.number = folder;
        log_.clear();
        list_.stocks.clear();
        list_.holdings.clear();
    }
    CStock& Stock(const char* code) { return *doc_->Universe().FindStock(code, kNoRefresh); }
    CQuote* Position(const char* code, int folder, bool settled) {
        CQuote trade;
        trade.code = code;
        trade.folder = folder;
        trade.kind = settled ? FolioKind::kSettled : FolioKind::kCashBuy;
        trade.buyPrice = 25000;
        trade.shares = 100;
        trade.buyYear = 2026, trade.buyMonth = 3, trade.buyDay = 2;
        if (settled) {
            trade.sellPrice = 26000;
            trade.sellYear = 2026, trade.sellMonth = 4, trade.sellDay = 1;
        }
        return doc_->Portfolio().AddPosition(trade);
    }
    // The holdings' codes, and the summary records by their captions.
    std::vector<std::string> Holdings() {
        static const char* captions[] = {"---- 【持株】", "---- 【通算】", "---- 【残高】",
                                         "---- 【資産】", "---- 【累計】"};
        std::vector<std::string> out;
        for (CStock* s : list_.holdings) {
            std::string text = s->code;
            for (int i = 0; i < 5; ++i)
                if (s == &doc_->Portfolio().SummaryStock(static_cast<CDocFolio::SummaryRecord>(i)))
                    text = captions[i];
            out.push_back(text);
        }
        return out;
    }

    std::unique_ptr<CQuoDoc> doc_;
};

// The steps around every fill that shows a folder.
CallLog Filled(std::vector<std::string> between, int rows, bool tabs = false,
               const std::string& tabCall = "") {
    CallLog out;
    if (tabs) out.push_back(tabCall);
    out.push_back("list.ResetListSort");
    out.push_back("list.ResetList " + std::to_string(rows));
    out.push_back("list.Suspend");
    out.insert(out.end(), between.begin(), between.end());
    out.push_back("list.Resume");
    out.push_back("list.SortItems");
    out.push_back("list.AutoSizeColumns");
    out.push_back("list.UpdateRowCounts");
    return out;
}

}  // namespace

// Each kind's fill: stocks of the universe's queries, the rows of the watch list, portfolio
// and history, the tab rebuild of kinds 1 and 3, and a kind outside 0-9 emptying the list.
TEST_F(QuoDocFolderTest, EachKindFillsTheListItsWay) {
    doc_->WatchList().AddCode(1, "7203");
    doc_->WatchList().AddCode(1, "6758");
    doc_->WatchList().AddCode(2, "1301");
    Stock("6758").SetFlags(StockFlag::kFusen2);
    Position("9984", 1, false);
    Position("1301", 2, false);

    struct Case {
        const char* name;
        int kind, folder;
        CallLog calls;
        size_t stocks;
    } cases[] = {
        {"watch folder 1", 0, 1, Filled({"list.AddItem 6758", "list.AddItem 7203"}, 2), 0},
        {"alert root: empty", 1, 0, Filled({}, 0, true, "list.FillTabs 1 0"), 0},
        {"ranking tabs", 3, 5, Filled({}, 0, true, "list.FillTabs 3 5"), 0},
        {"sticky green", 8, 2, Filled({}, 1), 1},
        {"search results: none marked", 9, 0, Filled({}, 0), 0},
        {"account root", 7, 0, Filled({}, 0), 0},
        {"outside the kinds", 12, 0, {"list.ResetListSort", "list.ResetList 0"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.kind, c.folder);
        doc_->ShowFolder(c.kind, c.folder);
        EXPECT_EQ(log_, c.calls);
        EXPECT_EQ(list_.stocks.size(), c.stocks);
    }
    // The portfolio's rows of the folder on the sheet, in the document's order.
    Show(6, 1);
    doc_->ShowFolder(6, 1);
    EXPECT_EQ(doc_->Portfolio().CurrentFolder(), 1);
    EXPECT_NE(std::find(log_.begin(), log_.end(), "list.AddItem 9984"), log_.end());
    EXPECT_EQ(std::find(log_.begin(), log_.end(), "list.AddItem 1301"), log_.end());
    // A market folder lists what the universe's group query lists.
    StockList group;
    doc_->Universe().GetGroupStocks(13 + 16, group);
    Show(2, 13 + 16);
    doc_->ShowFolder(2, 13 + 16);
    EXPECT_EQ(list_.stocks, group);
    Show(8, 2);
    doc_->ShowFolder(8, 2);
    ASSERT_EQ(list_.stocks.size(), 1u);
    EXPECT_EQ(list_.stocks[0], &Stock("6758"));
}

// The holding fill: open positions on 持株損益, every stock with positions on 通算損益, and the
// summary records after them, the root adding the balance, assets (持株損益) and cumulative.
TEST_F(QuoDocFolderTest, HoldingFillBySheetAndRoot) {
    Position("7203", 1, false);
    Position("6758", 1, true);  // settled only
    Position("9984", 2, false);
    const std::string holdings = "---- 【持株】", through = "---- 【通算】",
                      balance = "---- 【残高】", assets = "---- 【資産】", total = "---- 【累計】";
    struct Case {
        const char* name;
        int kind, folder;
        uint32_t sheet;
        std::vector<std::string> rows;
    } cases[] = {
        {"asset folder 1, open", 5, 1, HoldingSheet::kOpen, {"7203", holdings}},
        {"asset folder 1, all", 5, 1, HoldingSheet::kAll, {"6758", "7203", holdings, through}},
        {"asset root, open",
         5,
         0,
         HoldingSheet::kOpen,
         {"7203", "9984", holdings, balance, assets, total}},
        {"asset root, all",
         5,
         0,
         HoldingSheet::kAll,
         {"6758", "7203", "9984", holdings, through, balance, total}},
        {"portfolio root on a holding sheet",
         6,
         0,
         HoldingSheet::kOpen,
         {"7203", "9984", holdings, balance, assets, total}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.kind, c.folder);
        list_.sheet = c.sheet;
        doc_->ShowFolder(c.kind, c.folder);
        std::vector<std::string> got = Holdings();
        // The portfolio gives its stocks in its own order; only the set and the summaries'
        // order matter.
        auto firstSummary = std::find_if(
            got.begin(), got.end(), [](const std::string& s) { return s.rfind("----", 0) == 0; });
        std::sort(got.begin(), firstSummary);
        EXPECT_EQ(got, c.rows);
        EXPECT_EQ(log_.at(0), "list.ResetListSort");
        EXPECT_EQ(doc_->Portfolio().TotalsFolder(), c.folder);
    }
}

// The sheet switch: only the header for a stock kind; the documents' rows again, unsorted,
// for the portfolio, with the focused position focused again when it is still shown.
TEST_F(QuoDocFolderTest, ShowSheetKeepsOrderAndTheFocusedPosition) {
    Show(0, 0);
    doc_->ShowSheet();
    EXPECT_EQ(log_, (CallLog{"list.RebuildColumns redraw", "list.AutoSizeColumns",
                             "list.UpdateRowCounts"}));

    CQuote* first = Position("9984", 1, false);
    CQuote* second = Position("1301", 1, false);
    Show(6, 1);
    list_.current = second;
    doc_->ShowSheet();
    // The portfolio's order (the summary row last), not sorted.
    EXPECT_EQ(log_,
              (CallLog{"list.ResetList 3", "list.Suspend", "list.AddItem 1301", "list.AddItem 9984",
                       "list.AddItem ", "list.Resume", "list.SelectItem 1301",
                       "list.AutoSizeColumns", "list.UpdateRowCounts"}));
    // A focused row the sheet does not show is not selected.
    CQuote other;
    Show(6, 1);
    list_.current = &other;
    doc_->ShowSheet();
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "list.SelectItem 1301"), 0);
    (void)first;
}

// The find view's stocks: sort state reset, the stocks, sorted and counted; the tree untouched.
TEST_F(QuoDocFolderTest, AStockListFillsWithoutTouchingTheFolder) {
    Show(2, 0);
    doc_->ShowStockList({&Stock("7203"), &Stock("1301")});
    EXPECT_EQ(log_, (CallLog{"list.ResetListSort", "list.ResetList 2", "list.Suspend",
                             "list.Resume", "list.SortItems", "list.UpdateRowCounts"}));
    EXPECT_EQ(list_.stocks, (std::vector<CStock*>{&Stock("7203"), &Stock("1301")}));
}
