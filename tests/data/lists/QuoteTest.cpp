#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "data/lists/ListColumn.h"
#include "data/lists/Quote.h"
#include "data/money/Calc.h"
#include "data/money/Fees.h"
#include "data/stock/Stock.h"
#include "platform/Clock.h"

namespace {

class QuoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::SetClockForTest(&clock_);
        stock_.code = "7203";
        stock_.SetPrice(12345);  // 1 234.5 yen
        stock_.SetChange(150);   // +15.0 yen
    }
    void TearDown() override { plat::SetClockForTest(nullptr); }

    CQuote Position(int kind, int buy, int sell, int shares) {
        CQuote q;
        q.flags = RowFlag::kPosition;
        q.stock = &stock_;
        q.code = "7203";
        q.kind = kind;
        q.buyPrice = buy;
        q.sellPrice = sell;
        q.shares = shares;
        q.taxType = 9;
        return q;
    }

    plat::FixedClock clock_{plat::MakeLocalTime(2024, 3, 15, 10, 0)};
    CStock stock_;
};

}  // namespace

TEST_F(QuoteTest, NewRowShowsDashesAndItsTaxType) {
    CQuote q;
    for (int col = ListCol::Dealing; col <= ListCol::Cut; ++col) {
        if (col == ListCol::TaxType) continue;
        EXPECT_STREQ(q.GetColumnText(col), "---") << col;
    }
    for (int col = ListCol::Date; col <= ListCol::Account; ++col) {
        EXPECT_STREQ(q.GetColumnText(col), "---") << col;
    }
    EXPECT_STREQ(q.GetColumnText(ListCol::TaxType), "申告(10%)");
    EXPECT_STREQ(q.GetColumnText(ListCol::Comment), "---");
    EXPECT_STREQ(q.GetColumnText(ListCol::Name), "---");
    // Without a stock a position row is left as it is.
    q.kind = 1;
    q.buyPrice = 1000;
    q.shares = 100;
    q.Update();
    EXPECT_EQ(q.buyAmount, 0);
}

// A copy of a row (the properties dialog edits one) has texts of its own, formatted or not.
TEST_F(QuoteTest, ACopyKeepsItsOwnTexts) {
    CQuote formatted = Position(1, 12000, 0, 100);
    formatted.Update();
    CQuote blank;
    CQuote copies[] = {formatted, blank};
    copies[1] = formatted;  // assigned over a row never formatted
    formatted.shares = 200;
    formatted.Update();
    blank.amount = 1000;
    blank.FormatDates();
    for (const CQuote& copy : copies) {
        EXPECT_EQ(copy.Texts().sharesText, "100");
        EXPECT_EQ(copy.Texts().buyAmountText, "120,000");
        EXPECT_EQ(copy.Texts().amountText, "---");
    }
    EXPECT_EQ(formatted.Texts().sharesText, "200");
    EXPECT_EQ(blank.Texts().amountText, "+1,000");

    CQuote fresh;
    CQuote copyOfFresh = fresh;
    copyOfFresh.amount = 1000;
    copyOfFresh.FormatDates();
    EXPECT_EQ(fresh.Texts().amountText, "---");
    EXPECT_STREQ(fresh.GetColumnText(ListCol::TaxType), "申告(10%)");
}

TEST_F(QuoteTest, OpenBuyIsValuedAtTheCurrentPriceWithTheDayChange) {
    CQuote q = Position(1, 12000, 0, 100);
    q.buyYear = 2024, q.buyMonth = 3, q.buyDay = 15;  // bought today
    q.Update();
    EXPECT_EQ(q.sellPrice, 12345);
    EXPECT_EQ(q.buyAmount, 120000);
    EXPECT_EQ(q.sellAmount, 123450);
    EXPECT_EQ(q.grossProfit, 3450);
    EXPECT_EQ(q.buyCommission, 2500);  // the built-in plan's minimum
    EXPECT_EQ(q.buyCommissionTax, 250);
    EXPECT_EQ(q.buyValue, 122750);
    EXPECT_EQ(q.dayNet, q.netProfit);
    EXPECT_EQ(q.dayGross, q.grossProfit);
    EXPECT_EQ(q.Texts().sellPriceText, "*1,234.5");
    EXPECT_EQ(q.Texts().sellAmountText, "*123,450");
    EXPECT_EQ(q.Texts().buyPriceText, "1,200.0");
    EXPECT_EQ(q.Texts().buyDateText, "2024/03/15");
    EXPECT_EQ(q.Texts().sellDateText, "*2024/03/15");
    EXPECT_EQ(q.Texts().kindText, "現買");
    EXPECT_EQ(q.Texts().grossProfitText, "+3,450");
    EXPECT_EQ(q.Texts().feesText, "-5,000");

    q.buyDay = 14;  // bought yesterday: only today's move counts
    q.Update();
    EXPECT_EQ(q.dayGross, 1500);
    EXPECT_NE(q.dayNet, q.netProfit);
}

TEST_F(QuoteTest, MarginSellMarksItsBuySide) {
    CQuote q = Position(3, 0, 15000, 100);
    q.sellYear = 2024, q.sellMonth = 3, q.sellDay = 1;
    q.Update();
    EXPECT_EQ(q.buyPrice, 12345);
    EXPECT_EQ(q.Texts().buyPriceText, "*1,234.5");
    EXPECT_EQ(q.Texts().buyAmountText, "*123,450");
    EXPECT_EQ(q.Texts().buyValueText[0], '*');
    EXPECT_EQ(q.Texts().sellAmountText, "150,000");
    EXPECT_EQ(q.Texts().buyDateText, "*2024/03/15");
    EXPECT_EQ(q.Texts().sellDateText, "2024/03/01");
    EXPECT_EQ(q.dayGross, -1500);  // the price rose: the short position lost
}

TEST_F(QuoteTest, PreviousCloseBeyondTheIntRangeIsClampedToAPrice) {
    // A stored record can hold any price and change. Each open kind values the day's move at
    // the previous close, which is clamped to the ints a price can be.
    struct Case {
        int price, change;
    } cases[] = {{INT_MAX, -1}, {INT_MAX, INT_MIN}, {INT_MIN, 1}, {INT_MIN, INT_MAX}};
    for (const Case& c : cases) {
        for (int kind : {1, 3, 4}) {
            stock_.price = c.price;
            stock_.change = c.change;
            CQuote q = Position(kind, 10000, 11000, 100);
            q.buyYear = 2024, q.buyMonth = 3, q.buyDay = 1;
            if (kind == 4) q.sellYear = 2024, q.sellMonth = 3, q.sellDay = 15;  // sold today
            q.Update();
            const int prev = c.price > 0 ? INT_MAX : INT_MIN;
            const CQuote& s = q;
            auto profitAt = [&](int buy, int sell) {
                return CCalc::ProfitLoss2(buy, sell, 100, 9, &s.buyTax, &s.sellTax);
            };
            const int64_t expected = kind == 3 ? q.netProfit - profitAt(prev, q.sellPrice)
                                               : q.netProfit - profitAt(q.buyPrice, prev);
            EXPECT_EQ(q.dayNet, expected) << c.price << " " << c.change << " kind " << kind;
        }
    }
}

TEST_F(QuoteTest, StoredExtremesSaturateTheSums) {
    // A stored row can hold any fixed fee and share count: a row's fees and taxes, and the
    // summary rows' sums, stay at the limits instead of overflowing.
    CQuote q = Position(4, 10000, 11000, INT_MAX);
    q.taxType = 0;  // deemed tax on the whole sell amount: far beyond an int here
    q.buyTax.fixedFeeFlag = q.sellTax.fixedFeeFlag = 1;
    q.buyTax.fixedFee = q.sellTax.fixedFee = INT_MAX;
    q.Update();
    EXPECT_EQ(q.gainsTax, INT_MAX);
    EXPECT_EQ(q.fees, INT_MAX);
    EXPECT_EQ(q.taxes, INT_MAX);

    CQuote sum;
    sum.flags = RowFlag::kAllTotal;
    q.netProfit = INT64_MAX;
    q.dayNet = INT64_MIN;
    sum.AddValues(q);
    sum.AddValues(q);
    EXPECT_EQ(sum.shares, INT_MAX);
    EXPECT_EQ(sum.fees, INT_MAX);
    EXPECT_EQ(sum.buyCommission, INT_MAX);
    EXPECT_EQ(sum.netProfit, INT64_MAX);
    EXPECT_EQ(sum.dayNet, INT64_MIN);
    EXPECT_EQ(sum.sellAmount, 2 * q.sellAmount);
}

TEST_F(QuoteTest, DamagedRatesHoldTheProfitsAtTheirLimits) {
    // A stored snapshot can hold negative rates: a negative transaction tax and gains tax
    // push the net value and the profit past the 64-bit range, where they are held.
    stock_.SetPrice(INT_MAX);
    stock_.SetChange(INT_MAX);  // previous close 0
    CQuote q = Position(1, 10000, 0, INT_MAX);
    q.taxType = 2;
    q.buyYear = 2024, q.buyMonth = 3, q.buyDay = 1;
    q.buyTax.fixedFeeFlag = q.sellTax.fixedFeeFlag = 1;
    q.sellTax.TorihikiZei = INT_MIN;
    q.sellTax.JotoZei2 = INT_MIN;
    q.Update();
    EXPECT_EQ(q.sellValue, INT64_MAX);
    EXPECT_EQ(q.netProfit, INT64_MAX);
    EXPECT_EQ(q.dayNet, INT64_MAX);
    EXPECT_EQ(q.gainsTax, INT_MIN);
}

TEST_F(QuoteTest, GainsTaxByTaxType) {
    struct Case {
        int taxType, sell;
        int gainsTax;
    } cases[] = {
        {0, 9000, 9450},                      // deemed: on the sell amount even at a loss
        {0, 11000, 11550}, {2, 11000, 7371},  // withheld on the profit
        {2, 9000, 0},      {8, 9000, 0},     {1, 11000, 0},  // self-declared
        {6, 11000, 0},     {7, 11000, 0},    {9, 11000, 0},
    };
    for (const auto& c : cases) {
        CQuote q = Position(4, 10000, c.sell, 1000);
        q.taxType = c.taxType;
        q.Update();
        EXPECT_EQ(q.gainsTax, c.gainsTax) << c.taxType << " " << c.sell;
    }
    // The worked round trip of the trade arithmetic: 1000 shares, 1 000.0 -> 1 100.0 yen.
    CQuote q = Position(4, 10000, 11000, 1000);
    q.taxType = 2;
    q.Update();
    EXPECT_EQ(q.netProfit, 66339);
    EXPECT_EQ(q.sellValue, 1078989);
    EXPECT_EQ(q.fees, 11500 + 12400);
    EXPECT_EQ(q.taxes, 7371 + 1240 + 1150);
}

TEST_F(QuoteTest, SummaryRowTextsAndRatios) {
    struct Case {
        int64_t net, gross;
        const char *netText, *netRatio, *grossRatio;
    } cases[] = {
        {-1234, -1000, "-1,234", "-1.23", "-1.00"},
        {1234, 2000, "+1,234", "+1.23", "+2.00"},
        {0, 0, "---", "0.00", "0.00"},
    };
    for (const auto& c : cases) {
        CQuote q;
        q.flags = RowFlag::kSumTotal;
        q.kind = 3;  // a summary row carries no "*" whatever its kind
        q.buyAmount = 100000;
        q.buyValue = 100000;
        q.netProfit = c.net;
        q.grossProfit = c.gross;
        q.shares = 1200;
        q.Update();
        EXPECT_EQ(q.Texts().netProfitText, c.netText);
        EXPECT_EQ(q.Texts().netRatioText, c.netRatio);
        EXPECT_EQ(q.Texts().grossRatioText, c.grossRatio);
        EXPECT_EQ(q.Texts().buyAmountText, "100,000");
        EXPECT_EQ(q.Texts().sharesText, "1,200");
    }
}

TEST_F(QuoteTest, HistoryTexts) {
    CQuote q;
    q.flags = RowFlag::kHistory;
    q.buyYear = 2024, q.buyMonth = 3, q.buyDay = 5;
    q.kind = 2;
    q.amount = -300000;
    q.principal = 1500000;
    q.balance = 1200000;
    q.FormatDates();
    q.SetAccountName(nullptr);
    EXPECT_STREQ(q.GetColumnText(ListCol::Date), "2024/03/05");
    EXPECT_STREQ(q.GetColumnText(ListCol::Dealing), "買付");
    EXPECT_STREQ(q.GetColumnText(ListCol::Bill), "-300,000");
    EXPECT_STREQ(q.GetColumnText(ListCol::Ganpon), "+1,500,000");
    EXPECT_STREQ(q.GetColumnText(ListCol::Zandaka), "+1,200,000");
    EXPECT_STREQ(q.GetColumnText(ListCol::Account), "ERR");
    q.SetAccountName("楽天");
    EXPECT_STREQ(q.GetColumnText(ListCol::Account), "楽天");
}

TEST_F(QuoteTest, SetMemo) {
    CQuote q;
    struct Step {
        const char* text;
        bool changed;
        const char* memo;
    } steps[] = {
        {"", false, ""},           // no memo to clear
        {"\t\t", true, "  "},      // tabs become blanks
        {"  ", false, "  "},       // the same memo
        {"a\r\nb", true, "a  b"},  // a memo never splits a line
        {"", true, ""},
    };
    for (const auto& s : steps) {
        std::string text = s.text;
        EXPECT_EQ(q.SetMemo(text), s.changed) << s.text;
        EXPECT_EQ(q.Memo(), s.memo);
    }
    std::string longText(200, 'x');
    EXPECT_TRUE(q.SetMemo(longText));
    EXPECT_EQ(q.Memo().size(), 127u);
    EXPECT_EQ(longText.size(), 127u);  // the caller's text is cut as well
    EXPECT_STREQ(q.GetColumnText(ListCol::Comment), q.Memo().c_str());
}
