// The trade-history dialog's model: the fill from a row, the kind's stock field, the checks in
// order and what an add records.
#include <gtest/gtest.h>

#include "data/lists/DocFolio.h"
#include "data/lists/DocHist.h"
#include "data/money/Calc.h"
#include "data/settings/RegData.h"
#include "dialogs/core/AddHistModel.h"
#include "tests/dialogs/TradeDialogsTestDoc.h"

using namespace tradetest;
using H = CAddHistModel;

namespace {

// Exercises CAddHistModel against the fixture's document: pick a kind, put texts in the fields,
// set the date, call OnAdd, then compare its answer with the history rows. The kind steers the
// rest, since it decides whether a stock is needed, which sign the amount must have and, with a
// preselected position, which date and amount are filled in. row and folder are plain members that
// have to be set before Init. The account comes from the settings unless one is preset, and an add
// writes it back there.
class AddHistModelTest : public TradeDialogFixture {};

}  // namespace

TEST_F(AddHistModelTest, OpensOnAPurchaseTodayInTheLastAccount) {
    // Has to come before Init, which reads the last account from the settings.
    doc_->Settings().SetFolder(2);
    CAddHistModel m(*trade_);
    m.Init();
    const CDialogFields& f = m.Fields();
    EXPECT_EQ(f.Entries(H::kKind).size(), 8u);
    EXPECT_EQ(f.State(H::kKind), 1);
    EXPECT_EQ(f.State(H::kTree), 2);
    EXPECT_EQ(f.Entries(H::kTree).size(), 3u);
    // Packed as year, month and day in one number, so a single comparison covers all three: 2026 *
    // 10000 + 12 * 100 + 17.
    EXPECT_EQ(m.date.year * 10000 + m.date.month * 100 + m.date.day, 20261217);
    EXPECT_EQ(f.Text(H::kStatus), H::kPrompt);
    EXPECT_TRUE(f.IsEnabled(H::kCode));
    m.OnKindChange(2);  // 入金: no stock
    EXPECT_FALSE(f.IsEnabled(H::kCode));
    EXPECT_FALSE(f.IsEnabled(H::kStockLabel));
    m.OnKindChange(0);
    EXPECT_TRUE(f.IsEnabled(H::kCode));

    // A drop on an account folder opens on that folder.
    CAddHistModel dropped(*trade_);
    // The settings still hold 2 at this point, so opening on 1 shows that a preset folder wins
    // over the remembered one.
    dropped.folder = 1;
    dropped.Init();
    EXPECT_EQ(dropped.Fields().State(H::kTree), 1);

    // An account deleted since it was last used: the root.
    doc_->Settings().SetFolder(9);
    CAddHistModel stale(*trade_);
    stale.Init();
    EXPECT_EQ(stale.Fields().State(H::kTree), 0);
}

// The checks in order: the stock of a sale or purchase, the amount, its sign, the date.
TEST_F(AddHistModelTest, RefusesInOrderAndAddsNothing) {
    // A case breaks one rule while the checks that come before it pass. The last one is a deposit
    // of +5000, which needs no stock and has the right sign, so the year 2100 is what refuses it.
    struct Case {
        const char* name;
        int kind;
        const char* code;
        const char* amount;
        DateParts date;
        const char* message;
    } cases[] = {
        {"no stock", 1, "", "-5000", {2026, 12, 17}, H::kNoStock},
        {"unknown stock", 0, "9999", "5000", {2026, 12, 17}, H::kNoStock},
        {"no amount", 1, "7203", "", {2026, 12, 17}, H::kNoAmount},
        {"入金 -5000", 2, "", "-5000", {2026, 12, 17}, H::kPlusOnly},
        {"買付 5000", 1, "7203", "5000", {2026, 12, 17}, H::kMinusOnly},
        {"出金 5000", 3, "", "5000", {2026, 12, 17}, H::kMinusOnly},
        {"a year past 2099", 2, "", "5000", {2100, 1, 1}, H::kBadDate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAddHistModel m(*trade_);
        m.Init();
        m.OnKindChange(c.kind);
        m.Fields().SetText(H::kCode, c.code);
        m.Fields().SetText(H::kAmount, c.amount);
        // Set after OnKindChange, because a kind change can rewrite the date, as the preselected
        // position below shows.
        m.date = c.date;
        const auto added = m.OnAdd();
        EXPECT_EQ(added.result, H::AddResult::kRefused);
        EXPECT_EQ(added.message, c.message);
        EXPECT_EQ(m.Fields().Text(H::kAmount), c.amount) << "the fields stay";
    }
    EXPECT_TRUE(doc_->History().Rows().empty());
}

TEST_F(AddHistModelTest, AddsAndClearsForTheNextEntry) {
    CAddHistModel m(*trade_);
    m.Init();
    // The stock's name is typed instead of its code; the entry must still be stored under 7203.
    m.Fields().SetText(H::kCode, "トヨタ自動車");
    m.Fields().SetText(H::kAmount, "-250000");
    m.Fields().SetText(H::kComment, "買い");
    m.Fields().SetState(H::kTree, 2);
    EXPECT_EQ(m.OnAdd().result, H::AddResult::kAddedStay);
    // The same model takes a second entry without another Init, which is the loop the dialog
    // offers while it stays open.
    m.OnKindChange(2);
    m.Fields().SetText(H::kAmount, "5000");
    EXPECT_EQ(m.OnAdd().result, H::AddResult::kAddedStay);

    ASSERT_EQ(doc_->History().Rows().size(), 2u);
    const CQuote& buy = *doc_->History().Rows()[0];
    EXPECT_EQ(buy.code, "7203");
    EXPECT_EQ(buy.kind, HistKind::kPurchase);
    EXPECT_EQ(buy.amount, -250000);
    // No position was preselected, so there is no share count to take over and the entry records
    // the amount alone.
    EXPECT_EQ(buy.shares, 0);
    EXPECT_EQ(buy.folder, 2);
    EXPECT_EQ(buy.Memo(), "買い");
    const CQuote& deposit = *doc_->History().Rows()[1];
    // An entry without a stock is stored under the code "0", not under an empty one.
    EXPECT_EQ(deposit.code, "0");
    EXPECT_EQ(deposit.kind, HistKind::kDeposit);
    EXPECT_EQ(deposit.amount, 5000);
    EXPECT_EQ(m.Fields().Text(H::kStatus), H::kAdded);
    EXPECT_EQ(m.Fields().Text(H::kAmount), "");
    EXPECT_EQ(doc_->Settings().GetFolder(), 2);
}

// A preselected position gives the sale or the purchase of itself; a history row its own
// kind, date, amount and account; both close after the add.
TEST_F(AddHistModelTest, APreselectedRowFillsTheEntry) {
    CQuote trade;
    trade.folder = 0;
    trade.code = "7203";
    // A settled position has both sides, so one row can serve a purchase (2 March) and a sale (30
    // June). The two months differ from each other and from today's December, so checking the
    // month is enough to tell the sources apart.
    trade.kind = FolioKind::kSettled;
    trade.buyPrice = 10000;
    trade.sellPrice = 11000;
    trade.shares = 100;
    trade.taxType = 9;
    trade.buyYear = 2026, trade.buyMonth = 3, trade.buyDay = 2;
    trade.sellYear = 2026, trade.sellMonth = 6, trade.sellDay = 30;
    trade.SetMemo("確定");
    CQuote* position = doc_->Portfolio().AddPosition(trade);

    CAddHistModel m(*trade_);
    m.row = position;
    m.Init();
    EXPECT_TRUE(m.ClosesAfterAdd());
    EXPECT_EQ(m.Fields().Text(H::kCode), "7203");
    EXPECT_EQ(m.Fields().Text(H::kComment), "確定");
    EXPECT_EQ(m.date.month, 3);
    // 100 shares at 1,000.0 yen are 100,000 yen before the fee, negated because the money goes
    // out. The position's own snapshot is used, so the value follows its fee plan.
    EXPECT_EQ(m.Fields().Text(H::kAmount),
              std::to_string(-CCalc::AmountWithFee(10000, 100, &position->buyTax)));
    m.OnKindChange(0);
    EXPECT_EQ(m.date.month, 6);
    // The gain is 100.0 yen on 100 shares, 10,000 yen before costs and tax. The model must arrive
    // at the same figure from the position's prices, tax type and sell snapshot.
    EXPECT_EQ(m.Fields().Text(H::kAmount),
              std::to_string(CCalc::ProfitLoss(10000, 11000, 100, 9, &position->sellTax)));
    // Kind 4 is neither the sale nor the purchase, so neither of the position's dates applies.
    m.OnKindChange(4);
    EXPECT_EQ(m.date.month, 12) << "today";
    // Going back to the sale fills date and amount from the position again, so the add below
    // passes the checks.
    m.OnKindChange(0);
    EXPECT_EQ(m.OnAdd().result, H::AddResult::kAddedClose);

    // A dividend of 3000 yen in account 2, without a stock or shares. Kind and account both differ
    // from the model's defaults, so the checks below can only pass if the row was read.
    CQuote* entry =
        doc_->History().AddEntry(2, "0", 2026, 5, 1, HistKind::kDividend, 3000, 0, "配当金");
    CAddHistModel h(*trade_);
    h.row = entry;
    h.Init();
    EXPECT_EQ(h.Fields().State(H::kKind), 6);
    EXPECT_EQ(h.Fields().State(H::kTree), 2);
    EXPECT_EQ(h.date.month, 5);
    EXPECT_EQ(h.Fields().Text(H::kAmount), "3000");
    EXPECT_EQ(h.Fields().Text(H::kComment), "配当金");
}
