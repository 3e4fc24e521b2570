// The calculators' models: stop prices and their percents, the profit-and-loss round trip
// through the tax classes, break-even prices, what each starts from on the list's row, and the
// financial ratios with the dialog's own ROE and ROA.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/lists/Quote.h"
#include "data/money/DocSec.h"
#include "data/money/Fees.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "dialogs/core/CalcRange.h"
#include "dialogs/core/CalcSoneki.h"
#include "dialogs/core/CalcZaimu.h"
#include "platform/RecordLock.h"
#include "support/TestEnv.h"

using namespace calcid;

namespace {

class CalcModels : public testenv::TempHomeTest {
protected:
    void SetUp() override {
        ASSERT_NE(reg_.Open(kProductKey), 0);
        plans_.LoadFromFolder("");
        stock_.code = "1301";
        stock_.displayName = "1301 極洋";
        stock_.market = 1;
        stock_.sector = 1;
        row_.stock = &stock_;
        row_.code = stock_.code;
        row_.flags = RowFlag::kListOwned | RowFlag::kStockRow;
    }

    CRegData reg_;
    CDocSec plans_;
    plat::RecordLock lock_;
    CStock stock_;
    CQuote row_;
};

}  // namespace

// ---- Stop prices ----

TEST_F(CalcModels, StopPricesOfThePreviousClose) {
    struct Case {
        const char* prevClose;
        bool fourfold;
        const char *width, *up, *high, *highTick, *low, *lowTick;
    } cases[] = {
        {"500", false, "100", "(+20.00%)", "600", "1", "400", "1"},
        {"500", true, "400", "(+80.00%)", "900", "1", "100", "1"},
        {"499", false, "80", "(+16.03%)", "579", "1", "419", "1"},
        {"100", false, "50", "(+50.00%)", "150", "1", "50", "1"},
        {"30", false, "30", "(+100.00%)", "60", "1", "1", "1"},           // never below 1
        {"2990", false, "500", "(+16.72%)", "3,490", "5", "2,490", "1"},  // on its tick
        {"2998", false, "500", "(+16.68%)", "3,500", "5", "2,498", "1"},  // rounded up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prevClose) + (c.fourfold ? " fourfold" : ""));
        CCalcRange m(reg_, plans_);
        m.Init({}, lock_);
        EXPECT_EQ(m.Text(kWidth), "---");
        m.ChangeState(kFourfoldToday, c.fourfold ? 1 : 0);
        m.Change(kPrevClose, c.prevClose);
        EXPECT_EQ(m.Text(kWidth), c.width);
        EXPECT_EQ(m.Text(kWidthUp), c.up);
        EXPECT_EQ(m.Text(kWidthDown), std::string(c.up).replace(1, 1, "-"));
        EXPECT_EQ(m.Text(kHigh), c.high);
        EXPECT_EQ(m.Text(kHighTick), c.highTick);
        EXPECT_EQ(m.Text(kLow), c.low);
        EXPECT_EQ(m.Text(kLowTick), c.lowTick);
        EXPECT_EQ(m.Text(kNextWidth), "---");  // the next day's side waits for a price
    }
}

// The next day's side and its change to the previous close; the fourfold box recomputes with
// the stored value; a 0 or junk entry leaves the last results.
TEST_F(CalcModels, NextDayAndTheChange) {
    CCalcRange m(reg_, plans_);
    m.Init({}, lock_);
    m.Change(kPrice, "550");
    EXPECT_EQ(m.Text(kChange), "---");  // no previous close yet
    EXPECT_EQ(m.Text(kNextWidth), "100");
    m.Change(kPrevClose, "500");
    m.Change(kPrice, "550");
    EXPECT_EQ(m.Text(kChange), "(+10.00%)");
    m.Change(kPrice, "450");
    EXPECT_EQ(m.Text(kChange), "(-10.00%)");
    EXPECT_EQ(m.Text(kNextLow), "370");
    m.Change(kPrice, "500");
    EXPECT_EQ(m.Text(kChange), "---");
    EXPECT_EQ(m.Text(kPriceTick), "1");
    m.ChangeState(kFourfoldNext, 1);
    EXPECT_EQ(m.Text(kNextWidth), "400");
    EXPECT_EQ(m.Text(kNextHigh), "900");
    m.Change(kPrice, "abc");
    EXPECT_EQ(m.Text(kNextWidth), "400");
    EXPECT_EQ(m.Text(kWidth), "100");  // today's box untouched
}

// The row's stock gives both fields in whole yen, rounded half away from zero; an index or a
// stock without a price gives nothing.
TEST_F(CalcModels, StopPricesStartFromTheRow) {
    stock_.price = 5005;
    stock_.change = 55;
    CCalcRange m(reg_, plans_);
    m.Init({&row_, 0}, lock_);
    EXPECT_EQ(m.Text(calc::kHeading), "1301 極洋 (東証Ｐ)");
    EXPECT_EQ(m.Text(kPrevClose), "495");
    EXPECT_EQ(m.Text(kPrice), "501");
    EXPECT_EQ(m.Text(kWidth), "80");
    EXPECT_EQ(m.Text(kChange), "(+1.21%)");

    stock_.price = 0;
    CCalcRange none(reg_, plans_);
    none.Init({&row_, 0}, lock_);
    EXPECT_EQ(none.Text(kPrevClose), "");
    EXPECT_EQ(none.Text(kWidth), "---");
    stock_.code = "1001";
    stock_.price = 300000;
    CCalcRange index(reg_, plans_);
    index.Init({&row_, 0}, lock_);
    EXPECT_EQ(index.Text(calc::kHeading), "");
    EXPECT_EQ(index.Text(kPrice), "");
}

// ---- Profit and loss ----

// 1,000.0 yen for 100 shares, then a sale at 1,200.0 under each tax class: the withholding
// classes set the sell snapshot's profit-tax rate, which the next class keeps.
TEST_F(CalcModels, ProfitAndLossThroughTheTaxClasses) {
    CCalcSoneki m(reg_, plans_);
    m.Init({}, lock_);
    EXPECT_EQ(m.TaxType(), 9);
    EXPECT_EQ(m.State(kTaxClass), 10);
    m.Change(kBuyPrice, "10000");
    m.Change(kShares, "100");
    EXPECT_EQ(m.Text(kBuyAmount), "100,000");
    EXPECT_EQ(m.Text(kBuyFee), "2,500");
    EXPECT_EQ(m.Text(kBuyFeeTax), "250");
    EXPECT_EQ(m.Text(kBuyTotal), "102,750");
    for (int id : {kSellAmount, kSellFee, kSellFeeTax, kGainsTax, kProceeds, kProfit, kProfitRatio})
        EXPECT_EQ(m.Text(id), "---") << id;

    m.Change(kSellPrice, "12000");
    struct Case {
        int taxClass;
        int rate;  // the sell snapshot's JotoZei2 after the change
        const char *gainsTax, *proceeds, *profit, *ratio;
    } cases[] = {
        {10, 10000, "0", "117,250", "14,500", "+14.11%"},      // 申告(20.315%): no tax here
        {3, 20000, "-2,900", "114,350", "11,600", "+11.29%"},  // 源泉(20%)
        {7, 20000, "0", "117,250", "14,500", "+14.11%"},       // 申告(20%): rate kept, no tax
        {1, 20000, "-1,260", "115,990", "13,240", "+12.89%"},  // みなし: on the sale amount
        {9, 20315, "-2,945", "114,305", "11,555", "+11.25%"},  // 源泉(20.315%)
        {0, 20315, "0", "117,250", "14,500", "+14.11%"},       // 非課税
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taxClass);
        m.ChangeState(kTaxClass, c.taxClass);
        EXPECT_EQ(m.TaxType(), c.taxClass - 1);
        EXPECT_EQ(m.SellSnapshot().JotoZei2, c.rate);
        EXPECT_EQ(m.Text(kSellAmount), "120,000");
        EXPECT_EQ(m.Text(kSellFee), "-2,500");
        EXPECT_EQ(m.Text(kSellFeeTax), "-250");
        EXPECT_EQ(m.Text(kGainsTax), c.gainsTax);
        EXPECT_EQ(m.Text(kProceeds), c.proceeds);
        EXPECT_EQ(m.Text(kProfit), c.profit);
        EXPECT_EQ(m.Text(kProfitRatio), c.ratio);
    }
    // A loss, and one within a hundredth of a percent of 0, keep their sign.
    m.Change(kSellPrice, "9000");
    EXPECT_EQ(m.Text(kProfit), "-15,500");
    EXPECT_EQ(m.Text(kProfitRatio), "-15.09%");
    // Clearing the shares leaves the last results on screen.
    m.Change(kShares, "");
    EXPECT_EQ(m.Text(kProfit), "-15,500");
    EXPECT_EQ(m.BuySnapshot().JotoZei2, 10000);  // the buy side never follows the class
}

TEST_F(CalcModels, BreakEvenPrices) {
    CCalcSoneki m(reg_, plans_);
    m.Init({}, lock_);
    m.Change(kShares, "1000");
    m.BreakEven();  // no price: nothing
    EXPECT_EQ(m.Text(kSellPrice), "");
    m.Change(kBuyPrice, "10000");
    m.BreakEven();
    EXPECT_EQ(m.Text(kSellPrice), "10260");
    EXPECT_NE(m.Text(kProfit).front(), '-');  // a gain at last
    EXPECT_NE(m.Text(kProfit), "---");
    m.Change(kBuyPrice, "");
    m.Change(kSellPrice, "10000");
    m.BreakEven();
    EXPECT_EQ(m.Text(kBuyPrice), "9750");
    // One share at 1 yen never pays the minimum fee: no price, the field stays.
    m.Change(kBuyPrice, "");
    m.Change(kSellPrice, "10");
    m.Change(kShares, "1");
    m.BreakEven();
    EXPECT_EQ(m.Text(kBuyPrice), "");
    EXPECT_EQ(m.BuyPrice(), 0);
}

// What each kind of row gives: a portfolio position its snapshots, tax type, shares and prices;
// a stock row its price and trading unit; an asset-folder row the averages and shares of the
// remembered sheet; an index nothing.
TEST_F(CalcModels, ProfitAndLossStartsFromTheRow) {
    stock_.price = 12345;
    stock_.funda.tradingUnit = 100;
    {
        CCalcSoneki m(reg_, plans_);
        m.Init({&row_, 0}, lock_);
        EXPECT_EQ(m.Text(calc::kSector), "【水産・農林】");
        EXPECT_EQ(m.Text(kBuyPrice), "12345");
        EXPECT_EQ(m.Text(kSellPrice), "");
        EXPECT_EQ(m.Text(kShares), "100");
        EXPECT_EQ(m.Text(kBuyAmount), "123,450");  // computed at once
    }
    {
        CQuote position;
        position.stock = &stock_;
        position.flags = RowFlag::kPosition;
        position.buyPrice = 10000;
        position.sellPrice = 11000;
        position.shares = 300;
        position.taxType = 3;
        position.sellTax.JotoZei2 = 15000;
        position.buyTax.fixedFeeFlag = 1;
        position.buyTax.fixedFee = 99;
        CCalcSoneki m(reg_, plans_);
        m.Init({&position, 0}, lock_);
        EXPECT_EQ(m.TaxType(), 3);
        EXPECT_EQ(m.State(kTaxClass), 4);
        EXPECT_EQ(m.Text(kShares), "300");
        EXPECT_EQ(m.Text(kSellPrice), "11000");
        EXPECT_EQ(m.SellSnapshot().JotoZei2, 15000);
        EXPECT_EQ(m.Text(kBuyFee), "99");
    }
    stock_.MutablePositions().openTotals.shares = 200;
    stock_.MutablePositions().openTotals.avgBuy = 100005;  // hundredths of a yen: 1,000.05 yen
    stock_.MutablePositions().openTotals.avgSell = 0;
    stock_.MutablePositions().allTotals.shares = 500;
    stock_.MutablePositions().allTotals.avgBuy = 90000;
    stock_.MutablePositions().allTotals.avgSell = 95004;
    CQuote holding;
    holding.stock = &stock_;
    holding.flags = RowFlag::kListOwned | RowFlag::kStockRow | RowFlag::kHoldOpen;
    struct Case {
        uint32_t sheet;
        const char *shares, *buy, *sell;
    } cases[] = {
        {0x10000, "200", "10001", ""},
        {0x20000, "500", "9000", "9500"},
        {0x1000, "100", "12345", ""},  // another sheet: the stock's price and unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        CCalcSoneki m(reg_, plans_);
        m.Init({&holding, c.sheet}, lock_);
        EXPECT_EQ(m.Text(kShares), c.shares);
        EXPECT_EQ(m.Text(kBuyPrice), c.buy);
        EXPECT_EQ(m.Text(kSellPrice), c.sell);
    }
    stock_.code = "0001";
    CCalcSoneki index(reg_, plans_);
    index.Init({&row_, 0}, lock_);
    EXPECT_EQ(index.Text(kBuyPrice), "");
    EXPECT_EQ(index.Text(calc::kHeading), "");
    EXPECT_EQ(index.Text(kBuyAmount), "---");
}

// ---- Financial ratios ----

TEST_F(CalcModels, RatiosWithTheDialogsRoeAndRoa) {
    stock_.price = 20000;
    stock_.funda.bps = 50000;
    stock_.funda.userBps = 100000;
    stock_.funda.equityRatio = 500;
    stock_.funda.eps = 10000;
    stock_.funda.dividend = 3000;
    CCalcZaimu m(reg_, plans_);
    m.Init({&row_, 0}, lock_);
    EXPECT_EQ(m.Text(kPrice), "20000");
    EXPECT_EQ(m.Text(kBps), "100000");  // the override before the downloaded value
    EXPECT_EQ(m.Text(kEquityRatio), "500");
    EXPECT_EQ(m.Text(kEps), "10000");
    EXPECT_EQ(m.Text(kDividend), "3000");
    // EPS 100 / BPS 1,000 and EPS 100 / (1,000 / 50 %).
    EXPECT_EQ(m.Text(kRoe), "10.00%");
    EXPECT_EQ(m.Text(kRoa), "5.00%");
    EXPECT_NE(m.Text(kPbr), "---");
    EXPECT_NE(m.Text(kYield), "---");

    // EPS 0 and a negative EPS: ROE and ROA as the record's own computation leaves them.
    for (const char* eps : {"0", "-500"}) {
        m.Change(kEps, eps);
        CStock record;
        record.code = "1300";
        record.market = 1;
        record.sector = 1;
        record.price = 20000;
        record.funda.SetBps(100000);
        record.funda.SetUserBps(100000);
        record.funda.SetEquityRatio(500);
        record.funda.SetEps(std::stoi(eps));
        record.funda.SetDividend(3000);
        record.funda.Recalc();
        EXPECT_EQ(m.Text(kRoe), record.funda.Computed().roeText) << eps;
        EXPECT_EQ(m.Text(kRoa), record.funda.Computed().roaText) << eps;
    }
}

TEST_F(CalcModels, RatiosWithoutAStockStartEmpty) {
    stock_.code = "0101";
    CCalcZaimu m(reg_, plans_);
    m.Init({&row_, 0}, lock_);
    for (int id : {kPrice, kBps, kEquityRatio, kEps, kDividend}) EXPECT_EQ(m.Text(id), "") << id;
    m.Change(kBps, "-20000");  // BPS and EPS are signed, the others not
    m.Change(kEps, "5000");
    m.Change(kEquityRatio, "-3");
    EXPECT_NE(m.Text(kRoe), "25.00%");  // no positive BPS: no dialog ROE
}
