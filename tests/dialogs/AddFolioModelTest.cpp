// The position dialog's model: the fill from a stock or a row, the targets, the fee boxes, the
// amount, the checks and what an add records.
#include <gtest/gtest.h>

#include "data/lists/DocFolio.h"
#include "data/lists/DocHist.h"
#include "data/money/Calc.h"
#include "data/money/DocSec.h"
#include "data/settings/RegData.h"
#include "dialogs/core/AddFolioModel.h"
#include "tests/dialogs/TradeDialogsTestDoc.h"

using namespace tradetest;
using F = CAddFolioModel;

namespace {

// Drives CAddFolioModel without a window: a test writes texts into the model's fields, calls the
// matching handler, then reads back the fields and the document. The fixture's trade_ ties the
// model to doc_, so a successful add can be checked in the portfolio and the history at once. Init
// has to run before the fields are used, and a preselected row is assigned before Init. Prices are
// typed in tenths of a yen, so 10000 stands for 1,000.0 yen, while amounts are shown in whole yen.
class AddFolioModelTest : public TradeDialogFixture {
protected:
    // The dialog opened with 7203 typed in.
    CAddFolioModel Opened() {
        // OnCodeChange takes no argument, so the code has to be in its field before the call. The
        // fill it triggers (100 shares at 10000) is the starting point of the tests that use this
        // helper.
        CAddFolioModel m(*trade_);
        m.Init();
        m.Fields().SetText(F::kCode, "7203");
        m.OnCodeChange();
        return m;
    }
    std::string Text(const CAddFolioModel& m, int id) { return m.Fields().Text(id); }
};

}  // namespace

TEST_F(AddFolioModelTest, OpensWithTheDefaultsAndTheFolders) {
    CAddFolioModel m(*trade_);
    m.Init();
    const CDialogFields& f = m.Fields();
    EXPECT_EQ(f.Entries(F::kFolder).size(), 3u);
    EXPECT_EQ(f.State(F::kFolder), 1) << "the tree's current portfolio folder";
    EXPECT_EQ(f.State(F::kAccount), 0);
    EXPECT_EQ(f.Entries(F::kKind).front(), "現物買付(現買)");
    // The tax box runs one ahead of the stored value: entry 10 is recorded as taxType 9, which the
    // recording test further down checks.
    EXPECT_EQ(f.State(F::kTaxClass), 10);
    EXPECT_EQ(f.Entries(F::kTaxClass).at(10), "申告(20.315%)");
    EXPECT_EQ(f.Text(F::kBuyDateLabel), "買付日(&Y)");
    EXPECT_EQ(f.Text(F::kSellDateLabel), "売予定(&M)");
    EXPECT_TRUE(f.IsEnabled(F::kBuyPrice));
    EXPECT_FALSE(f.IsEnabled(F::kSellPrice));
    EXPECT_EQ(f.Text(F::kBuyYear) + "/" + f.Text(F::kBuyMonth) + "/" + f.Text(F::kBuyDay),
              "2026/12/17");
    // From 17 December 14 days are left in the month; January's 31 and February's 28 make 73, and
    // the remaining 27 end on 27 March.
    EXPECT_EQ(f.Text(F::kSellYear) + "/" + f.Text(F::kSellMonth) + "/" + f.Text(F::kSellDay),
              "2027/3/27")
        << "Reverse: 100 days on";
    // Without a stock there is nothing to price, so the amount shows dashes rather than 0.
    EXPECT_EQ(f.Text(F::kAmount), "---");
    EXPECT_FALSE(m.ClosesAfterAdd());
}

// One model is taken through three kinds, so each step starts from what the last one left. The
// 1000 shares typed for the buy still count in the short sale.
TEST_F(AddFolioModelTest, AStockFillsSharesPriceTargetsAndTheAmount) {
    CAddFolioModel m = Opened();
    EXPECT_EQ(m.SelectedStock(), &Stock("7203"));
    EXPECT_EQ(Text(m, F::kShares), "100");
    EXPECT_EQ(Text(m, F::kBuyPrice), "10000");
    // The targets sit 15% above and 10% below the price: 1,000.0 yen gives 1,150.0 and 900.0. A
    // short sale mirrors them, with the profit at 850.0 and the stop at 1,100.0.
    EXPECT_EQ(Text(m, F::kTakeProfit), "11500");
    EXPECT_EQ(Text(m, F::kStopLoss), "9000");
    m.Fields().SetText(F::kShares, "1000");
    m.OnSharesChange();
    // 1,000 shares at 1,000.0 yen are 1,000,000 yen, plus 12,650 yen of costs. The sign is minus
    // because a purchase takes money out.
    EXPECT_EQ(Text(m, F::kAmount), "-1,012,650");

    // A short sale: the sell price, its targets and the net proceeds.
    m.OnKindChange(2);
    EXPECT_EQ(Text(m, F::kSellPrice), "10000");
    EXPECT_EQ(Text(m, F::kBuyPrice), "");
    EXPECT_EQ(Text(m, F::kTakeProfit), "8500");
    EXPECT_EQ(Text(m, F::kStopLoss), "11000");
    EXPECT_EQ(Text(m, F::kBuyDateLabel), "買予定(&Y)");
    EXPECT_EQ(Text(m, F::kSellDateLabel), "売付日(&M)");
    EXPECT_FALSE(m.Fields().IsEnabled(F::kBuyPrice));
    EXPECT_TRUE(m.Fields().IsEnabled(F::kSellPrice));
    m.Fields().SetText(F::kSellPrice, "11000");
    m.OnSellPriceChange();
    // 1,100,000 yen less 13,640 yen of costs, and positive because a sale brings money in.
    EXPECT_EQ(Text(m, F::kAmount), "1,086,360");

    // A settled round trip: both prices, no targets, both dates today.
    m.OnKindChange(3);
    // The 11000 typed for the short sale is gone: changing the kind fills the prices again from
    // the stock, so a test has to type its own price after the kind change.
    EXPECT_EQ(Text(m, F::kBuyPrice), "10000");
    EXPECT_EQ(Text(m, F::kSellPrice), "10000");
    EXPECT_EQ(Text(m, F::kTakeProfit), "");
    EXPECT_EQ(Text(m, F::kSellYear) + Text(m, F::kSellMonth) + Text(m, F::kSellDay), "20261217");
    EXPECT_TRUE(m.Fields().IsEnabled(F::kBuyPrice) && m.Fields().IsEnabled(F::kSellPrice));

    // An index is never selected.
    m.Fields().SetText(F::kCode, "1001");
    m.OnCodeChange();
    EXPECT_EQ(m.SelectedStock(), &Stock("7203"));
}

TEST_F(AddFolioModelTest, TheSellPlanFollowsTheBuyPlanForBuysOnly) {
    ASSERT_GE(doc_->FeePlans().Count(), 1);
    struct Case {
        // The index in the kind box, and whether the sell plan copies the buy plan as long as the
        // two are equal.
        int kind;
        bool follows;
    } cases[] = {{0, true}, {1, true}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CAddFolioModel m = Opened();
        m.OnKindChange(c.kind);
        m.OnBuyPlanChange(5);  // past the plans: the built-in plan prices it
        EXPECT_EQ(m.Fields().State(F::kSellPlan), c.follows ? 5 : 0);
        // Once they differ, the other box stays.
        m.OnSellPlanChange(2);
        m.OnBuyPlanChange(4);
        EXPECT_EQ(m.Fields().State(F::kSellPlan), 2);
    }
    // For a short sale the roles swap: the sell plan leads and pulls the buy plan from 0 to 3,
    // while the later buy change to 2 leaves the sell plan at 3.
    CAddFolioModel sale = Opened();
    sale.OnKindChange(2);
    sale.OnSellPlanChange(3);
    EXPECT_EQ(sale.Fields().State(F::kBuyPlan), 3);
    sale.OnBuyPlanChange(2);
    EXPECT_EQ(sale.Fields().State(F::kSellPlan), 3);
}

TEST_F(AddFolioModelTest, TheChecksComeInOrder) {
    CAddFolioModel m(*trade_);
    m.Init();
    EXPECT_EQ(m.OnAdd().message, F::kNoStock);
    m.Fields().SetText(F::kCode, "7203");
    m.OnCodeChange();
    m.Fields().SetText(F::kBuyPrice, "");
    // Price and shares are both empty now, and the answer is kNoPrice, which pins the price check
    // ahead of the shares check.
    m.Fields().SetText(F::kShares, "");
    EXPECT_EQ(m.OnAdd().message, F::kNoPrice);
    m.Fields().SetText(F::kBuyPrice, "10000");
    EXPECT_EQ(m.OnAdd().message, F::kNoShares);
    // Three adds were refused by now, and none of them may leave a row in either list.
    EXPECT_TRUE(doc_->Portfolio().Rows().empty());
    EXPECT_TRUE(doc_->History().Rows().empty());
}

// What each trade kind records: the position with its own-plan flags, and the purchase, the
// sale or both in the account chosen.
TEST_F(AddFolioModelTest, EachKindRecordsItsPositionAndEntries) {
    // index is the place in the kind box; the stored kind is one higher. buyOwn and sellOwn are 1
    // for the side that the kind really trades, so the settled round trip has both, and entryKinds
    // lists the history entries in the order they are appended.
    struct Case {
        int index;
        int buyOwn, sellOwn;
        std::vector<int> entryKinds;
    } cases[] = {
        {0, 1, 0, {HistKind::kPurchase}},
        {1, 1, 0, {HistKind::kPurchase}},
        {2, 0, 1, {HistKind::kSale}},
        {3, 1, 1, {HistKind::kPurchase, HistKind::kSale}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // The passes share one document, so the sizes are taken afresh and the checks look at the
        // growth: one position and one or two entries.
        const size_t positions = doc_->Portfolio().Rows().size();
        const size_t entries = doc_->History().Rows().size();
        CAddFolioModel m = Opened();
        m.OnKindChange(c.index);
        // Folder and account differ, so a mix-up would show: the position must land in folder 2
        // and its history entries in account 1.
        m.Fields().SetState(F::kFolder, 2);
        m.Fields().SetState(F::kAccount, 1);
        // This must follow OnKindChange, which rewrites the price fields. The two buy kinds get a
        // sell price as well and still must not record a sale.
        m.Fields().SetText(F::kSellPrice, "11000");
        m.Fields().SetText(F::kComment, "テスト");
        const auto added = m.OnAdd();
        EXPECT_EQ(added.result, F::AddResult::kAddedStay);
        // Stops the test here if nothing was added, since back() on an empty list is undefined.
        ASSERT_EQ(doc_->Portfolio().Rows().size(), positions + 1);
        const CQuote& p = *doc_->Portfolio().Rows().back();
        EXPECT_EQ(p.kind, c.index + 1);
        EXPECT_EQ(p.folder, 2);
        EXPECT_EQ(p.shares, 100);
        EXPECT_EQ(p.taxType, 9);
        EXPECT_EQ(p.buyTax.ownPlan, c.buyOwn);
        EXPECT_EQ(p.sellTax.ownPlan, c.sellOwn);
        EXPECT_EQ(p.Memo(), "テスト");
        ASSERT_EQ(doc_->History().Rows().size(), entries + c.entryKinds.size());
        for (size_t i = 0; i < c.entryKinds.size(); ++i) {
            const CQuote& e = *doc_->History().Rows()[entries + i];
            EXPECT_EQ(e.kind, c.entryKinds[i]);
            EXPECT_EQ(e.folder, 1);
            EXPECT_EQ(e.shares, 100);
            if (e.kind == HistKind::kPurchase) {
                // A purchase is stored as a negative amount, worked out with the fee snapshot the
                // new position holds, so the expected value follows whichever plan was chosen.
                EXPECT_EQ(e.amount, -CCalc::AmountWithFee(p.buyPrice, 100, &p.buyTax));
                EXPECT_EQ(e.buyYear * 10000 + e.buyMonth * 100 + e.buyDay,
                          p.buyYear * 10000 + p.buyMonth * 100 + p.buyDay);
            } else {
                // A sale goes through ProfitLoss instead, with the sell side's snapshot and tax
                // type 9. Passing the position's own buy price lets one line cover both the short
                // sale and the round trip.
                EXPECT_EQ(e.amount, CCalc::ProfitLoss(p.buyPrice, 11000, 100, 9, &p.sellTax));
                // A history entry keeps its date in the buy date fields, even for a sale. Both
                // kinds that sell have today as their sell date.
                EXPECT_EQ(e.buyYear * 10000 + e.buyMonth * 100 + e.buyDay, 20261217);
            }
        }
        // The chosen account is written to the settings, where the trade-history dialog picks it
        // up as its default.
        EXPECT_EQ(doc_->Settings().GetFolder(), 1);
        // The entry fields are cleared for the next position.
        EXPECT_EQ(m.Fields().Text(F::kCode), "");
        EXPECT_EQ(m.Fields().Text(F::kComment), "");
        EXPECT_EQ(m.SelectedStock(), nullptr);
    }
}

// A preselected position lends its plans and memo, and the dialog closes after the add.
TEST_F(AddFolioModelTest, APreselectedPositionClosesAfterOneAdd) {
    CQuote trade;
    trade.folder = 1;
    trade.code = "7203";
    trade.kind = FolioKind::kCashBuy;
    // Differs from the stock's 10000, so the check after Init shows that the price comes from the
    // stock and not from the preselected row.
    trade.buyPrice = 9000;
    trade.shares = 100;
    trade.SetMemo("買い増し");
    CQuote* row = doc_->Portfolio().AddPosition(trade);
    CAddFolioModel m(*trade_);
    // Init fills the fields from row, so it has to be set first. It is also what makes
    // ClosesAfterAdd true; without it the dialog stays open for the next position.
    m.row = row;
    m.Init();
    EXPECT_TRUE(m.ClosesAfterAdd());
    EXPECT_EQ(m.Fields().Text(F::kCode), "7203");
    EXPECT_EQ(m.Fields().Text(F::kComment), "買い増し");
    EXPECT_EQ(m.Fields().Text(F::kBuyPrice), "10000");
    EXPECT_EQ(m.OnAdd().result, F::AddResult::kAddedClose);
}
