// Settling a position: the settle dialog's model as the document fills it, and what the
// document makes of its answer (the settled row, the rest of a partial settlement with the
// opening commission split, the account-history entry), or the cases that change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/lists/DocFolio.h"
#include "data/lists/DocHist.h"
#include "data/money/Calc.h"
#include "data/stock/Stock.h"
#include "dialogs/core/SettleModel.h"
#include "doc/QuoDoc.h"
#include "doc/TradeDialogs.h"
#include "platform/Clock.h"
#include "tests/doc/QuoDocFakes.h"

using namespace quodoctest;

namespace {

// Answers the settle dialog as a user would: edits the fields, then OK or Cancel.
class FakeTradeDialogs : public ITradeDialogs {
public:
    bool RunSettle(CSettleModel& m) override {
        ++settleRuns;
        m.Init();
        seen = m.Fields();
        if (edit) edit(m);
        if (!ok) return false;
        m.OnOK();
        return true;
    }
    void RunAddFolio(int folder, CQuote* row) override {
        calls.push_back("folio " + std::to_string(folder) + (row ? " row" : ""));
    }
    void RunAddHist(int folder, CQuote* row) override {
        calls.push_back("hist " + std::to_string(folder) + (row ? " row" : ""));
    }
    std::vector<std::string> calls;

    std::function<void(CSettleModel&)> edit;
    bool ok = true;
    int settleRuns = 0;
    CDialogFields seen;  // the fields as the dialog opened
};

class SettlementTest : public QuoDocFixture {
protected:
    void SetUp() override {
        QuoDocFixture::SetUp();
        plat::SetClockForTest(&clock_);
        doc_ = StartedDoc();
        doc_->SetTradeDialogs(&dialogs_);
        tree_.kind = 6;
        tree_.number = 1;
        doc_->Universe().FindStock("7203", kNoRefresh)->price = 26000;  // 2600.0 yen
    }
    void TearDown() override {
        plat::SetClockForTest(nullptr);
        QuoDocFixture::TearDown();
    }

    // A position in folder 1 whose opening commission is a fixed fee.
    CQuote* Open(int kind, int shares, int commission) {
        CQuote trade;
        trade.folder = 1;
        trade.code = "7203";
        trade.kind = kind;
        trade.shares = shares;
        trade.taxType = 8;
        CTax& opening = kind == FolioKind::kMarginSell ? trade.sellTax : trade.buyTax;
        if (kind == FolioKind::kMarginSell) {
            trade.sellPrice = 25000;
            trade.sellYear = 2026, trade.sellMonth = 3, trade.sellDay = 2;
        } else {
            trade.buyPrice = 25000;
            trade.buyYear = 2026, trade.buyMonth = 3, trade.buyDay = 2;
        }
        opening.fixedFeeFlag = 1;
        opening.fixedFee = commission;
        trade.SetMemo("決算前");
        CQuote* row = doc_->Portfolio().AddPosition(trade);
        log_.clear();
        return row;
    }
    void SettleWith(CQuote* row, const char* shares, const char* year = "2026") {
        dialogs_.edit = [shares, year](CSettleModel& m) {
            m.Fields().SetText(CSettleModel::kShares, shares);
            m.Fields().SetText(CSettleModel::kYear, year);
            m.Fields().SetText(CSettleModel::kComment, "利確");
        };
        doc_->SettlePosition(row);
    }
    size_t Positions() const { return doc_->Portfolio().Rows().size(); }
    size_t Entries() const { return doc_->History().Rows().size(); }

    plat::FixedClock clock_{plat::MakeLocalTime(2026, 12, 17, 10, 0)};
    FakeTradeDialogs dialogs_;
    std::unique_ptr<CQuoDoc> doc_;
};

}  // namespace

// The dialog opens on the position: its kind, opening price, shares, today, the stock's price,
// the closing side's plan and the tax type's list index.
TEST_F(SettlementTest, TheDialogOpensOnThePosition) {
    CQuote* row = Open(FolioKind::kCashBuy, 1500, 900);
    dialogs_.ok = false;
    doc_->SettlePosition(row);
    const CDialogFields& f = dialogs_.seen;
    EXPECT_EQ(f.Text(CSettleModel::kName), "7203 トヨタ自動車");
    EXPECT_EQ(f.Text(CSettleModel::kKind), "現買");
    EXPECT_EQ(f.Text(CSettleModel::kPriceLabel), "買値:");
    EXPECT_EQ(f.Text(CSettleModel::kPositionPrice), "2500.0");
    EXPECT_EQ(f.Text(CSettleModel::kHeld), "1,500");
    EXPECT_EQ(f.Text(CSettleModel::kShares), "1500");
    EXPECT_EQ(f.Text(CSettleModel::kSettlePrice), "26000");
    EXPECT_EQ(f.Text(CSettleModel::kYear) + "/" + f.Text(CSettleModel::kMonth) + "/" +
                  f.Text(CSettleModel::kDay),
              "2026/12/17");
    EXPECT_EQ(f.Text(CSettleModel::kComment), "決算前");
    EXPECT_EQ(f.State(CSettleModel::kTaxType), 9);
    EXPECT_EQ(f.State(CSettleModel::kPlan), 0);
    EXPECT_EQ(f.Entries(CSettleModel::kTaxType).size(), 11u);
    // Cancel changes nothing.
    EXPECT_EQ(row->kind, FolioKind::kCashBuy);
    EXPECT_EQ(Entries(), 0u);
}

// A partial settlement splits off the rest; the opening commission becomes two fixed fees,
// integer quotients whose sum may fall short of it; one sale entry for the shares settled.
TEST_F(SettlementTest, APartialSettlementSplitsTheOpeningCommission) {
    struct Case {
        const char* name;
        int held, commission;
        const char* settle;
        int restFee, settledFee;
    } cases[] = {
        {"900, 100 of 300", 300, 900, "100", 600, 300},
        {"1000, 1 of 3", 3, 1000, "1", 666, 333},
        {"C x shares past 2^31", 1000, 10000000, "400", 6000000, 4000000},
        {"no commission (a fixed fee of 0)", 300, 0, "100", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQuote* row = Open(FolioKind::kCashBuy, c.held, c.commission);
        const size_t positions = Positions();
        const size_t entries = Entries();
        SettleWith(row, c.settle);

        ASSERT_EQ(Positions(), positions + 1);
        CQuote* rest = doc_->Portfolio().Rows().back().get();
        const int settled = std::stoi(c.settle);
        EXPECT_EQ(rest->shares, c.held - settled);
        EXPECT_EQ(rest->kind, FolioKind::kCashBuy);
        EXPECT_EQ(rest->buyPrice, 25000);
        EXPECT_EQ(rest->Memo(), "決算前");
        EXPECT_EQ(rest->buyTax.fixedFeeFlag, 1);
        EXPECT_EQ(rest->buyTax.fixedFee, c.restFee);

        EXPECT_EQ(row->shares, settled);
        EXPECT_EQ(row->kind, FolioKind::kSettled);
        EXPECT_EQ(row->sellPrice, 26000);
        EXPECT_EQ(row->sellYear * 10000 + row->sellMonth * 100 + row->sellDay, 20261217);
        EXPECT_EQ(row->buyTax.fixedFee, c.settledFee);
        EXPECT_EQ(row->Memo(), "利確");
        EXPECT_TRUE(doc_->Portfolio().IsDirty());
        EXPECT_EQ(doc_->Portfolio().Rows().size(), positions + 1);

        ASSERT_EQ(Entries(), entries + 1);
        const CQuote& entry = *doc_->History().Rows().back();
        EXPECT_EQ(entry.kind, HistKind::kSale);
        EXPECT_EQ(entry.shares, settled);
        EXPECT_EQ(entry.amount, CCalc::ProfitLoss(25000, 26000, settled, 8, &row->sellTax));
    }
    // The rest joins the list of the folder shown, the settled row is redrawn.
    EXPECT_NE(std::find(log_.begin(), log_.end(), "list.AddItem 7203"), log_.end());
    EXPECT_NE(std::find(log_.begin(), log_.end(), "list.RefreshSummaryRows"), log_.end());
}

// A short sale settled in full buys back: the buy side takes the settlement, and the entry is
// a purchase with a negative amount.
TEST_F(SettlementTest, AShortSaleSettledInFullIsAPurchase) {
    CQuote* row = Open(FolioKind::kMarginSell, 200, 700);
    dialogs_.edit = [](CSettleModel& m) {
        EXPECT_EQ(m.Fields().Text(CSettleModel::kPriceLabel), "売値:");
        EXPECT_EQ(m.Fields().Text(CSettleModel::kAmount).front(), '-');
        m.Fields().SetText(CSettleModel::kSettlePrice, "24000");
    };
    doc_->SettlePosition(row);
    EXPECT_EQ(Positions(), 1u);
    EXPECT_EQ(row->kind, FolioKind::kSettled);
    EXPECT_EQ(row->shares, 200);
    EXPECT_EQ(row->buyPrice, 24000);
    EXPECT_EQ(row->sellPrice, 25000);
    EXPECT_EQ(row->buyYear * 10000 + row->buyMonth * 100 + row->buyDay, 20261217);
    EXPECT_EQ(row->sellTax.fixedFee, 700) << "the opening side stays whole";
    ASSERT_EQ(Entries(), 1u);
    const CQuote& entry = *doc_->History().Rows().back();
    EXPECT_EQ(entry.kind, HistKind::kPurchase);
    EXPECT_EQ(entry.amount, -CCalc::AmountWithFee(24000, 200, &row->buyTax));
    EXPECT_LT(entry.amount, 0);
}

// Too many shares, a 0 date part, a row that is no position, a settled row, a rest position
// the portfolio refuses: nothing changes.
TEST_F(SettlementTest, RefusedSettlementsChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(CQuote*)> prepare;
        const char* shares;
        const char* year;
        bool dialogRuns;
    } cases[] = {
        {"too many shares", nullptr, "301", "2026", true},
        {"negative shares", nullptr, "-1", "2026", true},
        {"0 shares", nullptr, "0", "2026", true},
        {"a 0 date part", nullptr, "300", "1899", true},
        {"no position flag", [](CQuote* r) { r->flags &= ~RowFlag::kPosition; }, "300", "2026",
         false},
        {"settled already", [](CQuote* r) { r->kind = FolioKind::kSettled; }, "300", "2026", false},
        {"a summary row", [](CQuote* r) { r->flags |= RowFlag::kSumOpen; }, "300", "2026", false},
        {"the rest refused", [](CQuote* r) { r->code = "0000"; }, "100", "2026", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQuote* row = Open(FolioKind::kCashBuy, 300, 900);
        if (c.prepare) c.prepare(row);
        const CQuote before = *row;
        const size_t positions = Positions();
        const int runs = dialogs_.settleRuns;
        messages_.shown.clear();
        SettleWith(row, c.shares, c.year);
        EXPECT_EQ(dialogs_.settleRuns - runs, c.dialogRuns ? 1 : 0);
        EXPECT_EQ(Positions(), positions);
        EXPECT_EQ(row->kind, before.kind);
        EXPECT_EQ(row->shares, before.shares);
        EXPECT_EQ(row->sellPrice, before.sellPrice);
        EXPECT_EQ(row->buyTax.fixedFee, before.buyTax.fixedFee);
        EXPECT_EQ(row->Memo(), before.Memo());
        EXPECT_EQ(Entries(), 0u);
        EXPECT_EQ(messages_.shown.size(), std::string(c.name) == "the rest refused" ? 1u : 0u);
        row->flags = RowFlag::kPosition;
        row->kind = FolioKind::kSettled;  // out of the way of the next case
    }
}

// A settlement whose proceeds pass 2,147,483,647 yen cannot be one history entry: it is refused
// with its message, and neither the position nor the history changes.
TEST_F(SettlementTest, AnAmountTooLargeForOneEntryChangesNothing) {
    CQuote* row = Open(FolioKind::kCashBuy, 300, 900);
    const CQuote before = *row;
    dialogs_.edit = [](CSettleModel& m) {
        m.Fields().SetText(CSettleModel::kShares, "300");
        m.Fields().SetText(CSettleModel::kSettlePrice, "99999999");
    };
    doc_->SettlePosition(row);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, kHistoryAmountTooLarge);
    EXPECT_EQ(Entries(), 0u);
    EXPECT_EQ(Positions(), 1u);
    EXPECT_EQ(row->kind, before.kind);
    EXPECT_EQ(row->sellPrice, before.sellPrice);
    EXPECT_EQ(row->shares, before.shares);

    messages_.shown.clear();
    dialogs_.edit = [](CSettleModel& m) {
        m.Fields().SetText(CSettleModel::kShares, "300");
        m.Fields().SetText(CSettleModel::kSettlePrice, "30000");
    };
    doc_->SettlePosition(row);
    EXPECT_TRUE(messages_.shown.empty());
    ASSERT_EQ(Entries(), 1u);
    EXPECT_EQ(row->kind, FolioKind::kSettled);
}

// kFolioAdd settles the open position shown in the portfolio, does nothing in the accounts,
// and otherwise opens the position dialog; kHistAdd the history dialog. Drops hand the
// dialogs their folder and row, summary rows left out.
TEST_F(SettlementTest, TheAddCommandsChooseTheirDialog) {
    CQuote* open = Open(FolioKind::kCashBuy, 300, 900);
    CQuote* settled = Open(FolioKind::kCashBuy, 100, 0);
    settled->kind = FolioKind::kSettled;
    CQuote stockRow;
    stockRow.flags = RowFlag::kStockRow;
    stockRow.kind = FolioKind::kCashBuy;
    CQuote summary;
    summary.flags = RowFlag::kSumOpen;
    struct Case {
        const char* name;
        int kind;
        CQuote* current;
        int settleRuns;
        std::vector<std::string> calls;
    } cases[] = {
        {"an open position", 6, open, 1, {}},
        {"a settled position", 6, settled, 0, {"folio -1"}},
        {"a row without the position flag", 6, &stockRow, 0, {"folio -1"}},
        {"a summary row", 6, &summary, 0, {"folio -1"}},
        {"no row", 6, nullptr, 0, {"folio -1"}},
        {"the accounts", 7, open, 0, {}},
        {"a market folder", 2, open, 0, {"folio -1"}},
    };
    dialogs_.ok = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree_.kind = c.kind;
        list_.current = c.current;
        dialogs_.calls.clear();
        const int runs = dialogs_.settleRuns;
        doc_->OnFolioAddCommand();
        EXPECT_EQ(dialogs_.settleRuns - runs, c.settleRuns);
        EXPECT_EQ(dialogs_.calls, c.calls);
    }
    dialogs_.calls.clear();
    doc_->OnHistAddCommand();
    doc_->DoAddFolioDialog(2, open);
    doc_->DoAddFolioDialog(2, &summary);
    doc_->DoAddHistDialog(1, open);
    EXPECT_EQ(dialogs_.calls,
              (std::vector<std::string>{"hist -1", "folio 2 row", "folio 2", "hist 1 row"}));
}
