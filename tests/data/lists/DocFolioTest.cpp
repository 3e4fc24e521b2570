#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "ListDocsFixture.h"
#include "data/settings/RegData.h"
#include "platform/RecordLock.h"

namespace {

class DocFolioTest : public ListDocsTest {
protected:
    CQuote Trade(int folder, const char* code, int kind, int buy, int sell, int shares) {
        CQuote t;
        t.folder = folder;
        t.code = code;
        t.kind = kind;
        t.buyPrice = buy;
        t.sellPrice = sell;
        t.shares = shares;
        t.taxType = 9;
        t.buyTax.Load(plans_.FindFees("旧手数料"), 0);
        t.sellTax.Load(plans_.FindFees("旧手数料"), 0);
        return t;
    }
    // Flags of the rows GetRows lists for a sheet: 'p' for a position, else the summary flag.
    std::vector<uint32_t> Listed(uint32_t sheet) {
        std::vector<CQuote*> rows;
        folio_.GetRows(rows, sheet);
        std::vector<uint32_t> flags;
        for (CQuote* r : rows) flags.push_back(r->IsSummary() ? r->flags : 0);
        return flags;
    }
};

}  // namespace

TEST_F(DocFolioTest, PricesAreStoredInTenthsAndOldMarkersAreConverted) {
    Stock("7203")->SetPrice(12345);
    CQuote t = Trade(0, "7203", 4, 12345, 13000, 100);
    t.buyYear = 2024, t.buyMonth = 3, t.buyDay = 1;
    t.sellYear = 2024, t.sellMonth = 3, t.sellDay = 8;
    ASSERT_NE(folio_.AddPosition(t), nullptr);
    ASSERT_TRUE(folio_.Save(true));
    EXPECT_EQ(ReadUtf8("PLIST.DAT"),
              "7203\t0\t4\t12345\t13000\t100\t10\t9\t10000\t1050\t0\t旧手数料\t0\t0\t10000\t0\t0\t"
              "旧手数料\t0\t0\t2024\t3\t1\t2024\t3\t8\t0\t0\tなし\r\n");

    WriteCp932("PLIST.DAT",
               "7203\t0\t4\t1234\t1300\t100\t1\t9\t10000\t1050\t0\t旧手数料\t0\t0\t10000\t0\t0\t"
               "旧手数料\t0\t0\t2024\t3\t1\t2024\t3\t8\t1400\t1100\tなし\n");
    ASSERT_EQ(folio_.Load(true), 1);
    const CQuote& r = *folio_.Rows()[0];
    EXPECT_EQ(r.buyPrice, 12340);
    EXPECT_EQ(r.sellPrice, 13000);
    EXPECT_EQ(r.takeProfit, 14000);
    EXPECT_EQ(r.stopLoss, 11000);
    EXPECT_TRUE(folio_.IsDirty());  // a load with clear is saved again
}

TEST_F(DocFolioTest, OldLinesGetTheirKindAndNominalDates) {
    WriteCp932(
        "PLIST.DAT",
        "7203\t0\t1000\t1200\t100\t1\t9\t10000\t0\t0\t旧手数料\t0\t0\t10000\t1050\t0\t旧手数料\t"
        "0\t0\tなし\n"
        "6758\t0\t2000\t0\t100\t1\t9\t10000\t0\t0\t旧手数料\t0\t0\t10000\t1050\t0\t旧手数料\t"
        "0\t0\tなし\n"
        "9984\t0\t0\t8000\t100\t1\t9\t10000\t0\t0\t旧手数料\t0\t0\t10000\t1050\t0\t旧手数料\t"
        "0\t0\tなし\n");
    ASSERT_EQ(folio_.Load(false), 3);
    struct Expect {
        int kind, buyYear, sellYear;
    } expect[] = {{4, 2000, 2000}, {1, 2000, 0}, {3, 0, 2000}};
    for (int i = 0; i < 3; ++i) {
        const CQuote& r = *folio_.Rows()[i];
        EXPECT_EQ(r.kind, expect[i].kind) << i;
        EXPECT_EQ(r.buyYear, expect[i].buyYear) << i;
        EXPECT_EQ(r.sellYear, expect[i].sellYear) << i;
    }
    EXPECT_EQ(folio_.Rows()[0]->buyPrice, 10000);
    EXPECT_EQ(folio_.Rows()[0]->buyMonth * 100 + folio_.Rows()[0]->buyDay, 101);

    // An older line has no buy-side JotoZei: the row keeps the default, and a save writes it.
    EXPECT_EQ(folio_.Rows()[0]->buyTax.JotoZei, 1050);
    ASSERT_TRUE(folio_.Save(true));
    const std::string saved = ReadUtf8("PLIST.DAT");
    EXPECT_EQ(saved.rfind("7203\t0\t4\t10000\t12000\t100\t10\t9\t10000\t1050\t0\t旧手数料\t", 0),
              0u)
        << saved;
}

// A commission that no bracket covers is unknown: the row shows "---" for its fees, but every
// amount, profit and total counts it as 0 and the position stays in the summaries.
TEST_F(DocFolioTest, UnknownCommissionCountsAsZeroInEveryFigure) {
    CFees gappy;
    gappy.AddBracket(0, 100, 50000, 0);  // nothing above 50 000 yen
    Stock("7203")->SetPrice(11000);
    CQuote t = Trade(0, "7203", 1, 10000, 0, 100);  // bought for 100 000 yen
    t.buyTax.Set(&gappy, 1);
    CQuote* row = folio_.AddPosition(t);
    ASSERT_NE(row, nullptr);
    // Sold at 1 100.0 on the built-in plan: 110 000 less 2 500 and its tax of 250.
    EXPECT_EQ(row->buyCommission, 0);
    EXPECT_EQ(row->buyValue, 100000);
    EXPECT_EQ(row->sellValue, 107250);
    EXPECT_EQ(row->netProfit, 7250);
    EXPECT_EQ(row->netRatio, 725);
    EXPECT_EQ(row->Texts().feesText, "---");
    EXPECT_EQ(row->Texts().taxesText, "-250");
    EXPECT_EQ(row->Texts().buyValueText, "100,000");
    EXPECT_EQ(row->Texts().netProfitText, "+7,250");

    // A priced position beside it: the totals hold both.
    folio_.AddPosition(Trade(2, "6758", 4, 10000, 12000, 100));
    const CQuote& other = *folio_.Rows()[1];
    for (const CDocFolio::SummaryRow s : {CDocFolio::kSumOpen, CDocFolio::kAllOpen}) {
        const CQuote& sum = folio_.Summary(s);
        EXPECT_EQ(sum.buyValue, 100000) << s;
        EXPECT_EQ(sum.netProfit, 7250) << s;
        EXPECT_EQ(sum.Texts().feesText, "-2,500") << s;
    }
    const CQuote& all = folio_.Summary(CDocFolio::kAllTotal);
    EXPECT_EQ(all.buyValue, 100000 + other.buyValue);
    EXPECT_EQ(all.netProfit, 7250 + other.netProfit);
    EXPECT_EQ(all.fees, 2500 + other.fees);
    const CStock& toyota = *Stock("7203");
    EXPECT_EQ(toyota.Positions().openTotals.acquisition, 100000);
    EXPECT_EQ(toyota.Positions().openTotals.netProfit, 7250);
    EXPECT_EQ(folio_.SummaryStock(CDocFolio::kHoldings).Positions().openTotals.netProfit, 7250);
    EXPECT_EQ(folio_.SummaryStock(CDocFolio::kThrough).Positions().allTotals.netProfit,
              7250 + other.netProfit);
}

TEST_F(DocFolioTest, UndecidedSnapshotsFollowTheDefaultPlan) {
    CFees* net = plans_.FindFees("ネット 証券");
    ASSERT_EQ(net->Name(), "ネット 証券");
    Stock("7203")->SetPrice(10000);
    Stock("6758")->SetPrice(10000);
    // A cash buy whose sell side follows the default plan, and one whose sell plan was chosen.
    CQuote follows = Trade(0, "7203", 1, 10000, 0, 100);
    CQuote chosen = Trade(0, "6758", 1, 10000, 0, 100);
    chosen.sellTax.Set(&BuiltInFees(), 1);
    folio_.AddPosition(follows);
    folio_.AddPosition(chosen);
    ASSERT_TRUE(folio_.Save(true));
    const std::string saved = ReadUtf8("PLIST.DAT");
    EXPECT_NE(saved.find("7203\t0\t1\t10000\t10000\t100\t10\t9\t10000\t1050\t0\t旧手数料\t0\t0\t"
                         "10000\t0\t0\t未定\t"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("6758\t0\t1\t10000\t10000\t100\t10\t9\t10000\t1050\t0\t旧手数料\t0\t0\t"
                         "10000\t0\t0\t旧手数料\t"),
              std::string::npos)
        << saved;
    EXPECT_EQ(folio_.Rows()[0]->sellCommission, 2500);

    // The default plan changes: only the undecided side follows.
    folio_.ReloadTaxes(net);
    EXPECT_EQ(folio_.Rows()[0]->sellCommission, 100);
    EXPECT_EQ(folio_.Rows()[1]->sellCommission, 2500);
    EXPECT_EQ(folio_.Rows()[0]->buyCommission, 2500);  // the side already traded stays

    // Loading: "未定" takes the configured default plan.
    TheRegData().SetFee("ネット 証券");
    folio_.Load(true);
    EXPECT_EQ(folio_.Rows()[0]->sellTax.fees, net);
    EXPECT_EQ(folio_.Rows()[0]->sellTax.ownPlan, 0);
    EXPECT_EQ(folio_.Rows()[1]->sellTax.fees, &BuiltInFees());
    EXPECT_EQ(folio_.Rows()[1]->sellTax.ownPlan, 1);
}

TEST_F(DocFolioTest, SummaryRowsPerSheetAndTheWholeRow) {
    for (const char* code : {"7203", "6758"}) Stock(code)->SetPrice(11000);
    folio_.AddPosition(Trade(0, "7203", 1, 10000, 0, 100));
    folio_.AddPosition(Trade(0, "6758", 4, 10000, 12000, 100));
    using F = std::vector<uint32_t>;
    // Every position in the root: the whole-portfolio row says nothing new.
    EXPECT_EQ(Listed(0), (F{0, 0, RowFlag::kSumTotal}));
    EXPECT_EQ(Listed(FolioSheet::kOpen), (F{0, RowFlag::kSumOpen}));
    EXPECT_EQ(Listed(FolioSheet::kSettled), (F{0, RowFlag::kSumSettled}));
    EXPECT_EQ(Listed(FolioSheet::kTrade),
              (F{0, 0, RowFlag::kSumOpen, RowFlag::kSumSettled, RowFlag::kSumTotal}));

    folio_.AddPosition(Trade(2, "9984", 1, 5000, 0, 300));
    EXPECT_EQ(Listed(0), (F{0, 0, RowFlag::kSumTotal, RowFlag::kAllTotal}));
    EXPECT_EQ(Listed(FolioSheet::kOpen), (F{0, RowFlag::kSumOpen, RowFlag::kAllOpen}));
    EXPECT_EQ(Listed(FolioSheet::kSettled), (F{0, RowFlag::kSumSettled, RowFlag::kAllSettled}));
    EXPECT_EQ(folio_.Summary(CDocFolio::kSumTotal).shares, 200);
    EXPECT_EQ(folio_.Summary(CDocFolio::kAllTotal).shares, 500);
    EXPECT_EQ(folio_.Summary(CDocFolio::kAllOpen).shares, 400);
    EXPECT_EQ(folio_.Summary(CDocFolio::kSumOpen).grossProfit, 10000);
    EXPECT_EQ(folio_.Summary(CDocFolio::kSumSettled).grossProfit, 20000);
    EXPECT_EQ(folio_.Summary(CDocFolio::kSumTotal).grossProfit, 30000);
    // Folder 2 shown: no whole row outside the root.
    folio_.SetCurrentFolder(2);
    EXPECT_EQ(Listed(0), (F{0, RowFlag::kSumTotal}));
}

TEST_F(DocFolioTest, FoldersAndTheTotalsFolder) {
    for (const char* code : {"1301", "7203", "6758", "9984"}) Stock(code)->SetPrice(10000);
    folio_.AddPosition(Trade(1, "1301", 1, 10000, 0, 100));
    folio_.AddPosition(Trade(2, "7203", 1, 10000, 0, 200));
    folio_.AddPosition(Trade(3, "6758", 4, 10000, 11000, 300));
    folio_.AddPosition(Trade(3, "9984", 1, 9000, 0, 400));

    CStock& holdings = folio_.SummaryStock(CDocFolio::kHoldings);
    CStock& through = folio_.SummaryStock(CDocFolio::kThrough);
    EXPECT_EQ(holdings.Positions().openTotals.shares, 700);
    EXPECT_EQ(through.Positions().allTotals.shares, 1000);
    const int64_t wholeShares = folio_.Summary(CDocFolio::kAllTotal).shares;

    folio_.SetTotalsFolder(3);
    EXPECT_EQ(holdings.Positions().openTotals.shares, 400);
    EXPECT_EQ(through.Positions().allTotals.shares, 700);
    EXPECT_EQ(Stock("7203")->Positions().allTotals.shares, 0);  // outside the totals folder
    EXPECT_EQ(Stock("9984")->Positions().openTotals.shares, 400);
    EXPECT_EQ(folio_.Summary(CDocFolio::kAllTotal).shares, wholeShares);  // unchanged

    folio_.SetTotalsFolder(0);
    folio_.DeleteFolder(1);
    std::string layout;
    for (const auto& r : folio_.Rows()) layout += r->code + ":" + std::to_string(r->folder) + " ";
    EXPECT_EQ(layout, "7203:1 6758:2 9984:2 ");
    EXPECT_FALSE(Stock("1301")->HasFlag(StockFlag::kPortfolio));
    EXPECT_TRUE(folio_.IsDirty());
}

TEST_F(DocFolioTest, CashBalanceRecordsFollowTheHistory) {
    Stock("7203")->SetPrice(11000);
    folio_.AddPosition(Trade(0, "7203", 1, 10000, 0, 100));
    hist_.AddEntry(1, "0", 2024, 3, 1, HistKind::kDeposit, 1000000, 0, nullptr);
    const int64_t cash = 1000000;
    EXPECT_EQ(folio_.SummaryStock(CDocFolio::kBalance).Positions().allTotals.valuation, cash);
    CStock& assets = folio_.SummaryStock(CDocFolio::kAssets);
    const CStock& holdings = folio_.SummaryStock(CDocFolio::kHoldings);
    EXPECT_EQ(assets.Positions().openTotals.valuation,
              holdings.Positions().openTotals.valuation + cash);
    EXPECT_EQ(assets.Positions().openTotals.acquisition,
              holdings.Positions().openTotals.acquisition + cash);
    EXPECT_EQ(assets.Positions().openTotals.fee, 0);
    CStock& cumulative = folio_.SummaryStock(CDocFolio::kCumulative);
    const CStock& through = folio_.SummaryStock(CDocFolio::kThrough);
    EXPECT_EQ(cumulative.Positions().allTotals.valuation,
              through.Positions().allTotals.valuation + cash);
    EXPECT_EQ(cumulative.Positions().openTotals.profit, through.Positions().allTotals.profit);
    EXPECT_EQ(folio_.SummaryStock(CDocFolio::kBalance).displayName, "---- 【残高】");
}

TEST_F(DocFolioTest, RowsByFolderPositionStocksAndMovedRows) {
    for (const char* code : {"1301", "7203"}) Stock(code)->SetPrice(10000);
    CQuote* a = folio_.AddPosition(Trade(2, "1301", 1, 10000, 0, 100));
    folio_.AddPosition(Trade(1, "7203", 1, 10000, 0, 100));
    folio_.AddPosition(Trade(0, "1301", 4, 10000, 11000, 100));
    std::vector<CQuote*> rows;
    folio_.GetRowsByFolder(rows, 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->folder, 0);
    EXPECT_EQ(rows[2]->folder, 2);
    rows.clear();
    folio_.GetPositionStocks(rows);  // the first row of each stock
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], a);
    EXPECT_EQ(rows[1]->code, "7203");

    folio_.SetCurrentFolder(1);
    EXPECT_EQ(folio_.Summary(CDocFolio::kSumTotal).shares, 100);
    EXPECT_FALSE(folio_.MoveRows(2, {a}));  // already there
    EXPECT_TRUE(folio_.MoveRows(1, {a}));
    EXPECT_EQ(folio_.Summary(CDocFolio::kSumTotal).shares, 200);
    EXPECT_TRUE(folio_.RemoveRows({a}));
    EXPECT_EQ(folio_.Summary(CDocFolio::kSumTotal).shares, 100);
    EXPECT_TRUE(Stock("1301")->HasFlag(StockFlag::kPortfolio));  // its settled row remains
}

TEST_F(DocFolioTest, APlanWhoseFileIsMissingKeepsItsName) {
    Stock("7203")->SetPrice(11000);
    // A settled trade and an open buy (valued at the current price) whose chosen plan has no
    // file in this run.
    const std::string file =
        "7203\t0\t4\t10000\t11000\t100\t10\t9\t10000\t1050\t0\t消えた 証券\t0\t0\t10000\t0\t0\t"
        "消えた 証券\t0\t0\t2024\t3\t1\t2024\t3\t8\t0\t0\tなし\n"
        "7203\t1\t1\t10000\t11000\t100\t10\t9\t10000\t1050\t0\t消えた 証券\t0\t0\t10000\t0\t0\t"
        "別の証券\t0\t0\t2024\t3\t1\t0\t0\t0\t0\t0\tなし\n";
    WriteCp932("PLIST.DAT", file);
    const std::string bytes = testenv::ReadFileBytes(Path("PLIST.DAT"));
    ASSERT_EQ(folio_.Load(false), 2);
    const CQuote& settled = *folio_.Rows()[0];
    CQuote& open = *folio_.Rows()[1];
    // Priced with the built-in plan meanwhile.
    EXPECT_EQ(settled.buyTax.fees, &BuiltInFees());
    EXPECT_EQ(settled.buyCommission, 2500);
    EXPECT_EQ(settled.sellTax.fees, &BuiltInFees());
    EXPECT_EQ(open.sellTax.ownPlan, 1);
    // A change of the default plan leaves a chosen plan alone.
    folio_.ReloadTaxes(plans_.FindFees("ネット 証券"));
    EXPECT_EQ(open.sellCommission, 2500);
    ASSERT_TRUE(folio_.Save(true));
    EXPECT_EQ(testenv::ReadFileBytes(Path("PLIST.DAT")), bytes);

    // Once the user picks a plan for the row, that plan's name is stored.
    open.sellTax.Set(plans_.FindFees("ネット 証券"), 1);
    ASSERT_TRUE(folio_.Save(true));
    const std::string saved = ReadUtf8("PLIST.DAT");
    EXPECT_NE(saved.find("\t消えた 証券\t0\t0\t10000\t0\t0\tネット 証券\t"), std::string::npos)
        << saved;
}

TEST_F(DocFolioTest, StoredExtremesHoldTheTotalsAtTheirLimits) {
    // Open buys at the largest price and share count a line can hold: every sum of the rows,
    // the stock's totals and the asset records stays at its limit instead of overflowing.
    Stock("7203")->SetPrice(INT_MAX);
    std::string file;
    for (int i = 0; i < 25; ++i) {
        file +=
            "7203\t0\t1\t2147483647\t0\t2147483647\t10\t9\t10000\t1050\t0\t旧手数料\t0\t0\t"
            "10000\t0\t0\t未定\t0\t0\t2024\t3\t1\t0\t0\t0\t0\t0\tなし\n";
    }
    WriteCp932("PLIST.DAT", file);
    ASSERT_EQ(folio_.Load(false), 25);
    hist_.AddEntry(1, "0", 2024, 3, 1, HistKind::kDeposit, INT_MAX, 0, nullptr);
    const CStock& toyota = *Stock("7203");
    EXPECT_EQ(toyota.Positions().allTotals.shares, INT_MAX);
    EXPECT_EQ(toyota.Positions().allTotals.valuation, INT64_MAX);
    EXPECT_EQ(toyota.Positions().allTotals.avgSell, INT_MAX);
    EXPECT_EQ(toyota.Positions().boughtShares, INT_MAX);
    EXPECT_EQ(folio_.Summary(CDocFolio::kAllTotal).shares, INT_MAX);
    EXPECT_EQ(folio_.Summary(CDocFolio::kAllTotal).sellAmount, INT64_MAX);
    EXPECT_EQ(folio_.SummaryStock(CDocFolio::kAssets).Positions().openTotals.valuation, INT64_MAX);
    EXPECT_EQ(folio_.SummaryStock(CDocFolio::kCumulative).Positions().allTotals.valuation,
              INT64_MAX);
}

// A new position writes the totals of its stock's record: it waits while a paint (another
// thread's shared hold) reads the records, and goes on once the paint is done.
TEST_F(DocFolioTest, AddPositionWritesTheTotalsUnderTheRecordLock) {
    const CQuote t = Trade(0, "7203", 1, 10000, 0, 100);
    std::future<CQuote*> added;
    {
        plat::SharedRecordLock paint(universe_.RecordLock());
        added = std::async(std::launch::async, [&] { return folio_.AddPosition(t); });
        EXPECT_EQ(added.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    }
    ASSERT_NE(added.get(), nullptr);
    EXPECT_EQ(Stock("7203")->Positions().allTotals.shares, 100);
}

// Each change that recomputes the totals waits for a reader of the records, as a paint holds
// the lock, and then does its work.
TEST_F(DocFolioTest, FolderChangesRecomputeUnderTheRecordLock) {
    CQuote* row = folio_.AddPosition(Trade(0, "7203", 1, 10000, 0, 100));
    ASSERT_NE(row, nullptr);
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<bool()> done;  // the change's effect, once it ran
    };
    const auto shares = [&] { return Stock("7203")->Positions().allTotals.shares; };
    const std::vector<Case> cases = {
        {"totals folder", [&] { folio_.SetTotalsFolder(2); }, [&] { return shares() == 0; }},
        {"back to every folder", [&] { folio_.SetTotalsFolder(0); },
         [&] { return shares() == 100; }},
        {"current folder", [&] { folio_.SetCurrentFolder(1); }, [&] { return shares() == 100; }},
        {"rows moved", [&] { folio_.MoveRows(1, {row}); }, [&] { return row->folder == 1; }},
        {"folder deleted", [&] { folio_.DeleteFolder(1); },
         [&] { return !Stock("7203")->HasFlag(StockFlag::kPortfolio); }},
    };
    for (const Case& c : cases) {
        std::future<void> running;
        {
            plat::SharedRecordLock paint(universe_.RecordLock());
            running = std::async(std::launch::async, c.change);
            EXPECT_EQ(running.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
                << c.name;
        }
        running.get();
        EXPECT_TRUE(c.done()) << c.name;
    }
}
