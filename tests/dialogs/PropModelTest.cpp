/*
 * Drives CPropModel without a real window: a test hands it a row through SetItem, edits fields by
 * id as a user would, then presses a button method and looks at what reached the row, the stock or
 * the watch list. Two recorders show the side effects: host_.calls holds the requests made of the
 * host, log_ the calls on the list and frame, and both keep their order. Edits live in the model's
 * fields until an apply stores them, so many tests check the target twice, before and after.
 * Prices in stocks and positions are tenths of a yen, so 25000 is 2,500 yen.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "data/lists/DocFolio.h"
#include "data/lists/DocHist.h"
#include "data/lists/DocSelect.h"
#include "data/money/DocSec.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "data/universe/UserMarks.h"
#include "dialogs/core/PropModel.h"
#include "platform/Clock.h"
#include "platform/RecordLock.h"
#include "tests/doc/QuoDocFakes.h"

using namespace prop;
using quodoctest::QuoDocFixture;

namespace {

// Stands in for the window around the model. It notes each call as a short string, so one vector
// comparison checks both which calls came and in what order, and it lets a test play the part of a
// dialog through the two hooks.
class FakePropHost : public IPropHost {
public:
    void SelectPrevItem() override { calls.push_back("prev"); }
    void SelectNextItem() override { calls.push_back("next"); }
    void RefreshChart() override { calls.push_back("chart"); }
    void SetBusy(bool busy) override { calls.push_back(busy ? "busy" : "idle"); }
    // The two digits are the buy and sell switches, so "taxfee 10" means the buy side is open for
    // editing and the sell side is not. The hook gets the same references as the host, so what it
    // changes is what the model sees when the call returns.
    void RunTaxFee(CTax& buy, CTax& sell, bool buyOn, bool sellOn) override {
        calls.push_back(std::string("taxfee ") + (buyOn ? "1" : "0") + (sellOn ? "1" : "0"));
        if (onTaxFee) onTaxFee(buy, sell);
    }
    void SettlePosition(CQuote* row) override {
        calls.push_back("settle");
        // Runs while the model is still inside OnSettle, so a hook may change the row or even call
        // SetItem, as a real settlement could.
        if (onSettle) onSettle(row);
    }
    std::vector<std::string> calls;
    // Both hooks start empty and are skipped then; a test that sets none gets a dialog that
    // changes nothing.
    std::function<void(CTax&, CTax&)> onTaxFee;
    std::function<void(CQuote*)> onSettle;
};

// Gives each test a started document, a fixed clock and a fresh model wired to the fake host. The
// model is built on references to the document and the host, so both must outlive it.
class PropModelTest : public QuoDocFixture {
protected:
    void SetUp() override {
        QuoDocFixture::SetUp();
        // The clock goes in before the document starts, so that whatever start-up reads from it
        // already sees the fixed time.
        plat::SetClockForTest(&clock_);
        doc_ = StartedDoc();
        model_ = std::make_unique<CPropModel>(*doc_, host_);
    }
    void TearDown() override {
        // The model goes before the document it refers to. The clock pointer is taken back here as
        // well, since clock_ dies with the fixture and the platform layer would otherwise keep a
        // dangling pointer.
        model_.reset();
        doc_.reset();
        plat::SetClockForTest(nullptr);
        QuoDocFixture::TearDown();
    }

    // Dereferences the lookup unchecked, so the code must exist in the test universe. The
    // reference is to the document's own stock, which is how tests see what an apply stored.
    CStock& Stock(const char* code) { return *doc_->Universe().FindStock(code, kNoRefresh); }
    // A row the list makes for a plain stock.
    CQuote StockRow(const char* code) {
        // Comes back by value: the test must keep it in a local that lives as long as the model
        // shows it, because SetItem takes its address. The stock pointer leads into the document.
        CQuote row;
        row.stock = &Stock(code);
        row.code = code;
        row.flags = RowFlag::kListOwned | RowFlag::kStockRow;
        return row;
    }
    // Adds a position and returns the portfolio's row, not the local one, so an apply can be
    // checked through the pointer. The buy date is 2026/3/2 whatever the kind; for an open short
    // sale it therefore shows up as the planned buy date.
    CQuote* Position(int kind, int buy, int sell, int shares) {
        CQuote trade;
        trade.code = "7203";
        trade.kind = kind;
        trade.buyPrice = buy;
        trade.sellPrice = sell;
        trade.shares = shares;
        trade.buyYear = 2026, trade.buyMonth = 3, trade.buyDay = 2;
        return doc_->Portfolio().AddPosition(trade);
    }
    // The fixed memo "memo" and date 2026/4/1 are the values a refused apply has to leave in
    // place.
    CQuote* Entry(int kind, int amount) {
        return doc_->History().AddEntry(0, "7203", 2026, 4, 1, kind, amount, 0, "memo");
    }

    // Tests that fill in today's date expect 2026/5/20 from here.
    plat::FixedClock clock_{plat::MakeLocalTime(2026, 5, 20, 10)};
    FakePropHost host_;
    std::unique_ptr<CQuoDoc> doc_;
    std::unique_ptr<CPropModel> model_;
};

}  // namespace

// The page depends on the row's flags together with its stock: a row needs both to get a page. The
// summary case has a stock, but its flags are replaced by kSumOpen alone, so it ends on the empty
// page just like a null row.
TEST_F(PropModelTest, RowFlagsChooseThePageAndItsGroups) {
    CQuote stockRow = StockRow("7203");
    CQuote* position = Position(1, 25000, 0, 100);
    CQuote* entry = Entry(3, 10000);
    CQuote noStock;
    CQuote summary = StockRow("7203");
    summary.flags = RowFlag::kSumOpen;
    struct Case {
        const char* name;
        CQuote* row;
        Page page;
        const char* title;
    } cases[] = {
        {"stock row", &stockRow, Page::kStock, "[銘柄のプロパティ]"},
        {"position", position, Page::kPortfolio, "[ポートフォリオのプロパティ]"},
        {"history entry", entry, Page::kHistory, "[取引履歴のプロパティ]"},
        {"no row", nullptr, Page::kNone, "[プロパティの設定]"},
        {"row without a stock", &noStock, Page::kNone, "[プロパティの設定]"},
        {"summary row", &summary, Page::kNone, "[プロパティの設定]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetItem skips the refill when it gets the row it already shows, so another item goes in
        // first to make the next call a real change. For the stock row itself that other item is
        // null.
        model_->SetItem(&stockRow == c.row ? nullptr : &stockRow);  // something else first
        model_->SetItem(c.row);
        EXPECT_EQ(model_->Page(), c.page);
        EXPECT_EQ(model_->Text(kTitle), c.title);
        EXPECT_EQ(model_->GroupShown(Group::kCommon), c.page != Page::kNone);
        EXPECT_EQ(model_->GroupShown(Group::kStock), c.page == Page::kStock);
        EXPECT_EQ(model_->GroupShown(Group::kPortfolio), c.page == Page::kPortfolio);
        EXPECT_EQ(model_->GroupShown(Group::kHistory), c.page == Page::kHistory);
    }
}

TEST_F(PropModelTest, NameLineCarriesTheMarketShortNameOrDashes) {
    CQuote toyota = StockRow("7203");
    model_->SetItem(&toyota);
    EXPECT_EQ(model_->Text(kName), Stock("7203").displayName + " (東証Ｐ)");
    // The lookup covers 0 to 17; 18 is the first value past the end and gives dashes instead of
    // reading beyond the names.
    EXPECT_STREQ(MarketShortName(0), "全市場");
    EXPECT_STREQ(MarketShortName(17), "倒産");
    EXPECT_STREQ(MarketShortName(18), "---");
    // The index is no ordinary stock: shown on the stock page, left empty on a position's.
    CQuote index = StockRow("1001");
    model_->SetItem(&index);
    EXPECT_EQ(model_->Text(kName), Stock("1001").displayName + " (東証Ｐ)");
}

// The window may be handed its current row again while the user is typing, and that must not wipe
// the edits. Only a detour over another row brings the stored values back.
TEST_F(PropModelTest, TheSameRowAgainKeepsUnappliedEdits) {
    CQuote toyota = StockRow("7203");
    CQuote sony = StockRow("6758");
    model_->SetItem(&toyota);
    model_->SetText(kPrice, "12345");
    model_->SetItem(&toyota);
    EXPECT_EQ(model_->Text(kPrice), "12345");
    model_->SetItem(&sony);
    model_->SetItem(&toyota);
    EXPECT_EQ(model_->Text(kPrice), "---");  // refilled: no price yet
}

// Downloaded figures are scaled integers: the equity ratio in tenths, the per-share figures in
// hundredths. Small negative values are the hard case: -5 / 10 is 0 in integer division and loses
// its sign, yet the text has to read "-0.5". A dividend of 0 counts as no data.
TEST_F(PropModelTest, StockPageFillsPricesOverridesAndSignSafeDecimals) {
    CStock& s = Stock("7203");
    s.price = 25005;
    s.funda.equityRatio = -5;
    s.funda.bps = 123456;
    s.funda.eps = -50;
    s.funda.dividend = 0;
    s.funda.userBps = 99;
    CQuote row = StockRow("7203");
    model_->SetItem(&row);
    EXPECT_EQ(model_->Text(kPrice), "25005");
    EXPECT_EQ(model_->Text(kEquityDownloaded), "-0.5");
    EXPECT_EQ(model_->Text(kBpsDownloaded), "1234.56");
    EXPECT_EQ(model_->Text(kEpsDownloaded), "-0.50");
    EXPECT_EQ(model_->Text(kDividendDownloaded), "---");
    // An override is shown as the plain stored integer, with no decimal point, unlike the
    // downloaded figure beside it.
    EXPECT_EQ(model_->Text(kBpsUser), "99");
    EXPECT_EQ(model_->Text(kEquityUser), "---");
    EXPECT_EQ(model_->Text(kUpperUnit), "円以上");
    EXPECT_EQ(model_->Text(kLowerUnit), "円以下");
}

// An override of -1 means none is set, so clearing a field must store -1 and not 0. The four
// fields cover empty text, dashes, an unchanged number and a new one in a single apply.
TEST_F(PropModelTest, OverrideFieldsStoreNumbersAndEmptyOrDashesGoBackToDownloaded) {
    CStock& s = Stock("7203");
    s.funda.userBps = 5000;
    s.funda.userEps = 300;
    s.funda.userEquityRatio = 450;
    CQuote row = StockRow("7203");
    model_->SetItem(&row);
    model_->SetText(kBpsUser, "");
    model_->SetText(kEpsUser, "---");
    model_->SetText(kEquityUser, "450");  // unchanged
    model_->SetText(kDividendUser, "1250");
    // Cleared just before the apply, so the dirty mark checked below can only come from it.
    ResetUserMarksDirtyForTest();
    model_->OnApply();
    EXPECT_EQ(s.funda.userBps, -1);
    EXPECT_EQ(s.funda.userEps, -1);
    EXPECT_EQ(s.funda.userEquityRatio, 450);
    EXPECT_EQ(s.funda.userDividend, 1250);
    EXPECT_TRUE(IsUserMarksDirty(UserMarkFile::Funda));
    EXPECT_TRUE(s.Flags() & StockFlag::kQuoteValid);
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"chart"}));
    EXPECT_EQ(log_.back(), "list.TakeFocus");
}

// The day's range has to contain the price. 26000 lifts the high from 25500 and leaves the low at
// 24800; 24000 then pulls the low down to itself.
TEST_F(PropModelTest, PriceAboveZeroMovesHighAndLow) {
    CStock& s = Stock("7203");
    s.price = 25000;
    s.high = 25500;
    s.low = 24800;
    CQuote row = StockRow("7203");
    model_->SetItem(&row);
    model_->SetText(kPrice, "26000");
    model_->OnApply();
    EXPECT_EQ(s.price, 26000);
    EXPECT_EQ(s.high, 26000);
    EXPECT_EQ(s.low, 24800);
    model_->SetText(kPrice, "24000");
    model_->OnApply();
    EXPECT_EQ(s.low, 24000);
    model_->SetText(kPrice, "-5");  // not above 0: kept
    model_->OnApply();
    EXPECT_EQ(s.price, 24000);
}

// Without the watch flag the stock has no targets, base or memo to edit, while its price stays
// editable.
TEST_F(PropModelTest, UnwatchedStockLeavesItsNotificationRecordAlone) {
    CStock& s = Stock("6758");
    ASSERT_FALSE(s.Flags() & StockFlag::kWatch);
    CQuote row = StockRow("6758");
    model_->SetItem(&row);
    for (int id :
         {kUpperTarget, kLowerTarget, kClearTargets, kResetBase, kBaseYear, kBasePrice, kStockMemo})
        EXPECT_FALSE(model_->IsEnabled(id)) << id;
    EXPECT_TRUE(model_->IsEnabled(kPrice));
    // SetText fills a field even when it is disabled, so this shows that the apply itself checks
    // the watch flag and does not rely on the disabled controls.
    model_->SetText(kLowerTarget, "900");
    model_->SetText(kUpperTarget, "1100");
    model_->SetText(kStockMemo, "note");
    ClearWatchListDirty();
    model_->OnApply();
    EXPECT_EQ(s.alarm.LowerTarget(), 0);
    EXPECT_EQ(s.alarm.UpperTarget(), 0);
    EXPECT_EQ(s.memo, "");
    EXPECT_FALSE(IsWatchListDirty());
}

// An apply on a watched stock is all or nothing: month 13 refuses the whole form, so the valid
// target of 900 is not stored either. Once the month is corrected, the second apply stores the
// values typed before the refusal.
TEST_F(PropModelTest, WatchedStockStoresTargetsBaseAndMemoAndClearsItsSignals) {
    doc_->AddWatchEntry(0, "7203", 0, 0, "old");
    CStock& s = Stock("7203");
    // Signals already raised belong to the old targets; the successful apply has to drop them so
    // that the new targets start afresh.
    s.alarm.SetSignal(AlarmBit::kLowerTarget | AlarmBit::kVolume | AlarmBit::kSeen);
    CQuote row = StockRow("7203");
    model_->SetItem(&row);
    EXPECT_TRUE(model_->IsEnabled(kLowerTarget));
    EXPECT_EQ(model_->Text(kStockMemo), "old");
    model_->SetText(kLowerTarget, "900");
    model_->SetText(kUpperTarget, "1100");
    model_->SetText(kBaseYear, "2025");
    model_->SetText(kBaseMonth, "13");  // out of range: refused, nothing stored
    model_->SetText(kBaseDay, "7");
    model_->SetText(kBasePrice, "1000");
    model_->SetText(kStockMemo, "new");
    ClearWatchListDirty();
    model_->OnApply();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "1 から 12 までの整数を入力してください。");
    // After a refusal the model names the field to return to, here the one with the bad month.
    EXPECT_EQ(model_->TakeFocusField(), kBaseMonth);
    EXPECT_EQ(s.alarm.LowerTarget(), 0);
    EXPECT_FALSE(IsWatchListDirty());
    model_->SetText(kBaseMonth, "3");
    model_->OnApply();
    EXPECT_EQ(s.alarm.LowerTarget(), 900);
    EXPECT_EQ(s.alarm.UpperTarget(), 1100);
    EXPECT_EQ(s.alarm.BasePrice(), 1000);
    EXPECT_EQ(s.alarm.Signal() & (AlarmBit::kNotifyMask | AlarmBit::kSeen), 0);
    EXPECT_EQ(s.memo, "new");
    EXPECT_TRUE(IsWatchListDirty());
}

TEST_F(PropModelTest, ClearAndResetFillTheFieldsOnly) {
    doc_->AddWatchEntry(0, "7203", 900, 1100, "");
    CStock& s = Stock("7203");
    // 25009 is 2,500.9 yen. The base price field takes whole yen, so the reset below shows 2500
    // and drops the fraction instead of rounding up.
    s.price = 25009;
    CQuote row = StockRow("7203");
    model_->SetItem(&row);
    model_->SetText(kBasePrice, "0");
    model_->OnClearTargets();
    EXPECT_EQ(model_->Text(kLowerTarget), "---");
    EXPECT_EQ(model_->Text(kUpperTarget), "---");
    EXPECT_EQ(model_->Text(kBasePrice), "0");  // 0 stays as it is
    EXPECT_EQ(
        model_->Text(kBaseYear) + "/" + model_->Text(kBaseMonth) + "/" + model_->Text(kBaseDay),
        "1968/1/4");
    EXPECT_EQ(s.alarm.LowerTarget(), 900);  // nothing stored yet
    model_->OnResetBase();
    EXPECT_EQ(
        model_->Text(kBaseYear) + "/" + model_->Text(kBaseMonth) + "/" + model_->Text(kBaseDay),
        "2026/5/20");
    EXPECT_EQ(model_->Text(kBasePrice), "2500");  // whole yen, cut
}

// Which side is done and which is only planned follows the kind. An open short sale has sold, so
// its sell price is editable and the buy date is a plan; an open cash buy is the mirror image.
// With both sides done there is nothing left to settle.
TEST_F(PropModelTest, PortfolioPageShowsKindDatesPlansAndDisablesBySide) {
    CQuote* shortSale = Position(3, 0, 30000, 100);
    model_->SetItem(shortSale);
    EXPECT_EQ(model_->Text(kTradeKind), "信用売建(信売)");
    EXPECT_EQ(model_->Text(kBuyDateLabel), "買予定(&Y)");
    EXPECT_EQ(model_->Text(kSellDateLabel), "売付日(&M)");
    EXPECT_EQ(model_->Text(kBuyYear) + model_->Text(kBuyMonth) + model_->Text(kBuyDay), "202632");
    EXPECT_EQ(model_->Text(kSellYear), "---");
    EXPECT_FALSE(model_->IsEnabled(kBuyPrice));
    EXPECT_TRUE(model_->IsEnabled(kSellPrice));
    EXPECT_TRUE(model_->IsEnabled(kSettle));
    EXPECT_EQ(model_->Fields().Entries(kBuyPlan).size(),
              static_cast<size_t>(doc_->FeePlans().Count()));
    EXPECT_EQ(model_->Fields().Entries(kTaxType).size(), 11u);
    // The list position is one above the stored tax type, so picking position 9 stores 8.
    EXPECT_EQ(model_->Fields().State(kTaxType), shortSale->taxType + 1);

    CQuote* settled = Position(4, 25000, 26000, 100);
    model_->SetItem(settled);
    EXPECT_FALSE(model_->IsEnabled(kSettle));
    EXPECT_EQ(model_->Text(kSellDateLabel), "売付日(&M)");
    CQuote* cash = Position(1, 25000, 0, 100);
    model_->SetItem(cash);
    EXPECT_FALSE(model_->IsEnabled(kSellPrice));
    EXPECT_TRUE(model_->IsEnabled(kBuyPrice));
    EXPECT_EQ(model_->Text(kSellDateLabel), "売予定(&M)");
}

// The side that opened the position leads: buy for kind 1, sell for kind 3. A change there carries
// the other plan along while both are equal; a change on the other side stays by itself.
TEST_F(PropModelTest, PlansFollowWhileBothSidesAreEqual) {
    CQuote* cash = Position(1, 25000, 0, 100);
    model_->SetItem(cash);
    ASSERT_EQ(model_->BuyPlanIndex(), model_->SellPlanIndex());
    // Picks whichever of the first two plans is not selected, so the change is a real one; this
    // needs at least two plans.
    const int other = model_->BuyPlanIndex() == 0 ? 1 : 0;
    model_->OnBuyPlanChange(other);
    EXPECT_EQ(model_->SellPlanIndex(), other);  // kind 1: the sell plan follows the buy plan
    model_->OnSellPlanChange(1 - other);
    EXPECT_EQ(model_->BuyPlanIndex(), other);  // but not the other way round

    CQuote* shortSale = Position(3, 0, 30000, 100);
    model_->SetItem(shortSale);
    model_->OnSellPlanChange(other);
    EXPECT_EQ(model_->BuyPlanIndex(), other);  // kind 3: the buy plan follows the sell plan
    EXPECT_EQ(model_->Fields().State(kBuyPlan), other);
}

// Follows one apply through the whole page: texts become numbers, the tax type sets its rate, and
// the amounts are worked out again. Dashes in the take-profit field store 0, whereas dashes in a
// stock override store -1.
TEST_F(PropModelTest, PortfolioApplyStoresFieldsTaxTypeRateAndRecalculates) {
    CQuote* cash = Position(1, 25000, 0, 100);
    model_->SetItem(cash);
    model_->SetText(kBuyPrice, "26000");
    model_->SetText(kShares, "200");
    model_->SetText(kSellYear, "2026");
    model_->SetText(kSellMonth, "6");
    model_->SetText(kSellDay, "30");
    model_->SetText(kTakeProfit, "---");
    model_->SetText(kFolioMemo, "note");
    model_->OnTaxTypeChange(9);  // 源泉(20.315%)
    doc_->Portfolio().SetDirty();
    log_.clear();
    model_->OnApply();
    EXPECT_EQ(cash->buyPrice, 26000);
    EXPECT_EQ(cash->shares, 200);
    EXPECT_EQ(cash->sellYear * 10000 + cash->sellMonth * 100 + cash->sellDay, 20260630);
    EXPECT_EQ(cash->takeProfit, 0);
    EXPECT_EQ(cash->Memo(), "note");
    EXPECT_EQ(cash->taxType, 8);
    // The rate is in thousandths of a percent, so 20.315% is 20315.
    EXPECT_EQ(cash->sellTax.JotoZei2, 20315);
    EXPECT_EQ(cash->buyTax.ownPlan, 1);
    // 26000 tenths of a yen times 200 shares, divided by 10, is 520,000 yen.
    EXPECT_EQ(cash->buyAmount, 26000LL * 200 / 10);
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"busy", "idle"}));
    EXPECT_EQ(log_, (quodoctest::CallLog{"list.RefreshAllRows redraw", "list.TakeFocus"}));
    EXPECT_EQ(model_->Text(kSellDay), "30");
}

// The fee dialog edits copies held by the model, so closing it changes nothing in the position.
// The apply writes them to the row and recalculates, which is how the fixed fee of 500 becomes the
// buy commission.
TEST_F(PropModelTest, DetailsRunOnWorkingCopiesKeptUntilApplied) {
    CQuote* cash = Position(1, 25000, 0, 100);
    model_->SetItem(cash);
    host_.onTaxFee = [](CTax& buy, CTax&) {
        buy.fixedFeeFlag = 1;
        buy.fixedFee = 500;
    };
    model_->OnDetails();
    EXPECT_EQ(host_.calls.front(), "taxfee 10");
    EXPECT_EQ(cash->buyTax.fixedFee, 0);  // not yet
    model_->OnApply();
    EXPECT_EQ(cash->buyTax.fixedFeeFlag, 1);
    EXPECT_EQ(cash->buyTax.fixedFee, 500);
    EXPECT_EQ(cash->buyCommission, 500);
}

TEST_F(PropModelTest, SettleRefillsTheRowAndDoesNothingOnASettledOne) {
    CQuote* cash = Position(1, 25000, 0, 100);
    model_->SetItem(cash);
    // The hook settles the row in place. The model gets no new SetItem call, so it has to reread
    // the same row once the host returns.
    host_.onSettle = [](CQuote* row) {
        row->kind = FolioKind::kSettled;
        row->sellPrice = 26000;
    };
    model_->OnSettle();
    EXPECT_EQ(model_->Text(kTradeKind), "売買確定(確定)");
    EXPECT_FALSE(model_->IsEnabled(kSettle));
    host_.calls.clear();
    model_->OnSettle();
    EXPECT_TRUE(host_.calls.empty());
    // A settlement whose list refresh let the row go leaves the empty page alone.
    CQuote* other = Position(1, 25000, 0, 100);
    model_->SetItem(other);
    // Here the shown item changes to null in the middle of OnSettle. The model must look at its
    // current item after the call and not refill from the row it started with.
    host_.onSettle = [this](CQuote*) { model_->SetItem(nullptr); };
    model_->OnSettle();
    EXPECT_EQ(model_->Page(), Page::kNone);
}

// Three separate refusals are covered: text that is no integer, zero, and a sign that does not fit
// the kind. Each has its own message.
TEST_F(PropModelTest, HistoryAmountsAreCheckedBySignBeforeAnythingIsStored) {
    struct Case {
        const char* name;
        int kind;
        const char* amount;
        const char* message;
    } cases[] = {
        {"deposit of -5000", HistKind::kDeposit, "-5000", "取引額をプラス値で入力してください"},
        {"zero", HistKind::kDeposit, "0", "取引額を入力してください"},
        {"junk", HistKind::kDividend, "abc", "整数を入力してください。"},
        {"withdrawal of 5000", HistKind::kWithdrawal, "5000",
         "取引額をマイナス値で入力してください"},
        {"sale of -1", HistKind::kSale, "-1", "取引額をプラス値で入力してください"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In these cases odd kinds bring money in and even ones take it out, so the entry starts
        // with a valid amount of the right sign.
        CQuote* entry = Entry(c.kind, c.kind % 2 ? 10000 : -10000);
        model_->SetItem(entry);
        model_->SetText(kAmount, c.amount);
        // A valid memo edit goes along with the bad amount; finding the old memo afterwards proves
        // that the check comes before the first write.
        model_->SetText(kHistMemo, "changed");
        messages_.shown.clear();
        doc_->History().Recalc();
        log_.clear();
        model_->OnOkButton();
        ASSERT_EQ(messages_.shown.size(), 1u);
        EXPECT_EQ(messages_.shown[0].text, c.message);
        EXPECT_EQ(entry->amount, c.kind % 2 ? 10000 : -10000);
        EXPECT_EQ(entry->Memo(), "memo");
        EXPECT_TRUE(log_.empty());  // the window stays open
    }
}

// The date is checked in two steps, each part against its range and then the day against the
// month. 30 lies within 1 to 31, but February 2025 has 28 days, so it is still refused, with the
// day's bounds as the message.
TEST_F(PropModelTest, HistoryApplyRefusesAnOutOfRangePartOrADayTheMonthLacks) {
    CQuote* entry = Entry(HistKind::kDeposit, 10000);
    model_->SetItem(entry);
    EXPECT_EQ(model_->Text(kAmount), "10000");
    EXPECT_EQ(model_->Text(kHistKind), "入金");
    model_->SetText(kAmount, "20000");
    model_->SetText(kHistYear, "2025");
    model_->SetText(kHistMonth, "0");  // refused with the month's bounds
    model_->SetText(kHistDay, "15");
    frame_.propertiesVisible = true;
    log_.clear();
    model_->OnOkButton();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "1 から 12 までの整数を入力してください。");
    EXPECT_EQ(entry->amount, 10000);
    EXPECT_TRUE(log_.empty());
    model_->SetText(kHistMonth, "2");
    model_->SetText(kHistDay, "30");  // a day February lacks: the same refusal as day 32
    model_->OnOkButton();
    ASSERT_EQ(messages_.shown.size(), 2u);
    EXPECT_EQ(messages_.shown[1].text, "1 から 31 までの整数を入力してください。");
    EXPECT_EQ(model_->TakeFocusField(), kHistDay);
    EXPECT_EQ(entry->amount, 10000);
    messages_.shown.clear();
    model_->SetText(kHistMonth, "4");
    model_->SetText(kHistDay, "15");
    model_->OnOkButton();
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(entry->amount, 20000);
    EXPECT_EQ(entry->buyYear * 10000 + entry->buyMonth * 100 + entry->buyDay, 20250415);
    EXPECT_EQ(model_->Text(kHistMonth), "4");
    // The rows are redrawn while the window is still open; then it hides, and the focus goes to
    // the list last.
    EXPECT_EQ(log_, (quodoctest::CallLog{"list.RefreshAllRows redraw", "frame.HideProperties",
                                         "list.TakeFocus"}));
}

// Moving to a neighbour stores the edits first, so "chart" from the apply comes before "next" or
// "prev". The fake host does not change the selection, so the same row stays in the model
// throughout. Cancel drops 33000 and leaves the 32000 applied before.
TEST_F(PropModelTest, PrevNextApplyFirstAndCancelOnlyCloses) {
    CQuote row = StockRow("7203");
    model_->SetItem(&row);
    model_->SetText(kPrice, "31000");
    model_->OnNext();
    EXPECT_EQ(Stock("7203").price, 31000);
    model_->SetText(kPrice, "32000");
    model_->OnPrev();
    EXPECT_EQ(Stock("7203").price, 32000);
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"chart", "next", "chart", "prev"}));
    model_->SetText(kPrice, "33000");
    frame_.propertiesVisible = true;
    model_->OnCancelButton();
    EXPECT_EQ(Stock("7203").price, 32000);
    EXPECT_FALSE(frame_.propertiesVisible);
}

// An apply must take the record lock exclusively, so it has to wait while a reader shares it. The
// two flags make the order certain: the writer starts only once the reader holds the lock.
TEST_F(PropModelTest, StockWritesWaitForTheRecordLock) {
    CQuote row = StockRow("7203");
    model_->SetItem(&row);
    model_->SetText(kPrice, "27000");
    std::atomic<bool> held{false}, release{false};
    // A reader (a paint, a worker's query) holds the lock shared.
    std::thread reader([&] {
        plat::SharedRecordLock lock(doc_->Universe().RecordLock());
        held = true;
        while (!release) std::this_thread::yield();
    });
    while (!held) std::this_thread::yield();
    std::atomic<bool> applied{false};
    // The apply needs its own thread because it blocks. The test leaves the model alone until that
    // thread is joined.
    std::thread writer([&] {
        model_->OnApply();
        applied = true;
    });
    // Gives the writer time to reach the lock. A slow machine cannot make the check fail, because
    // a writer that has not got there yet has not applied either.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // These checks are EXPECT and not ASSERT: an early return would destroy threads that are still
    // joinable, and that terminates the process.
    EXPECT_FALSE(applied);
    {
        // The price is still the old one for the reader.
        EXPECT_EQ(Stock("7203").price, 0);
    }
    release = true;
    reader.join();
    writer.join();
    EXPECT_EQ(Stock("7203").price, 27000);
}
