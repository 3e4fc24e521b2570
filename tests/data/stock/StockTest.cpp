/*
 * Exercises the stock record from raw quote numbers and page texts to the strings shown in list
 * columns. Prices are integers in tenths, or in hundredths for an index code such as 1001, and
 * quote ratios are hundredths of a percent, so the code has to be set before a quote goes in.
 * Quote texts follow their setters without a further call, whereas chart texts are made by
 * FormatRatios. The time tests replace the process clock, and two tests run a writer beside
 * readers, relying on the record lock for a consistent view of each record.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/lists/ListColumn.h"
#include "data/stock/Stock.h"
#include "data/universe/UserMarks.h"
#include "platform/Clock.h"
#include "platform/RecordLock.h"
#include "support/ReadersBesideWriter.h"

namespace {

// A stock with a full day's quote: price 1,234.0, open 1,200.0, high 1,250.0, low 1,190.0,
// change +34.0 (previous close 1,200.0), volume 1,000.
void FillQuote(CStock& s) {
    // The price goes first because an open or a volume is ignored while the price is 0.
    s.SetPrice(12340);
    s.SetOpen(12000);
    s.SetHigh(12500);
    s.SetLow(11900);
    s.SetChange(340);
    s.SetVolume(1000);
}

class ClockFixture : public ::testing::Test {
protected:
    // The installed clock is a member of this fixture, so its pointer must be withdrawn before the
    // member is destroyed.
    void TearDown() override { plat::SetClockForTest(nullptr); }
    // May be called again within a test: the same clock object is moved to the new date and
    // installed once more. Until the first call clock_ is not installed, so its initial date has
    // no effect by itself.
    void SetToday(int y, int m, int d, int hour = 10) {
        clock_.Set(plat::MakeLocalTime(y, m, d, hour));
        plat::SetClockForTest(&clock_);
    }
    plat::FixedClock clock_{plat::MakeLocalTime(2026, 12, 17)};
};

}  // namespace

// A code needs exactly four bytes and is ordered as text, not as a number: 12A0 falls below 1300
// at its second character, and 9Z00 lies above 9Y9Y because Z follows Y. Literals with a digit
// right after a high byte are split, since a hex escape would otherwise take in that digit.
TEST(StockCode, OrdinaryCodesLieBetween1300And9Y9Y) {
    struct Case {
        const char* code;
        bool equity;
    } cases[] = {{"1300", true},
                 {"9Y9Y", true},
                 {"7203", true},
                 {"12A0", false},
                 {"1299", false},
                 {"9Z00", false},
                 {"130", false},
                 {"13000", false},
                 {"", false},
                 {"1001", false},
                 // Bytes above 0x7F order as unsigned, as a byte-by-byte comparison does.
                 {"13\x80"
                  "0",
                  true},
                 {"9Y9\xFF", false},
                 {"\xB1"
                  "300",
                  false}};
    for (const auto& c : cases) EXPECT_EQ(IsEquityCode(c.code), c.equity) << c.code;
}

// The previous close is price less change, 12340 - 340 = 12000, and the change ratio 340 / 12000 =
// 2.833% is stored as 283. The other ratios differ in their base: 5.00% is the day's range of 600
// over the previous close, -1.28% is the price against the high of 12500, +3.70% is the price
// against the low of 11900, and -1.30% is the 160 between high and price, divided by the price.
TEST(StockQuote, StoredNumbersGiveTextsAndRatios) {
    CStock s;
    s.code = "7203";
    FillQuote(s);
    EXPECT_EQ(s.prevClose, 12000);
    EXPECT_EQ(s.changeRatio, 283);
    EXPECT_EQ(s.gapRatio, 0);
    struct Case {
        int column;
        const char* text;
    } cases[] = {
        {ListCol::Trade, "1,234.0"}, {ListCol::Close, "1,234.0"},
        {ListCol::Open, "1,200.0"},  {ListCol::High, "1,250.0"},
        {ListCol::Low, "1,190.0"},   {ListCol::Change, "+34.0"},
        {ListCol::Ratio, "+2.83%"},  {ListCol::RatioM, "5.00%"},
        {ListCol::RatioS, "+2.83%"}, {ListCol::RatioT, "-1.28%"},
        {ListCol::RatioB, "+3.70%"}, {ListCol::RatioH, "+4.17%"},
        {ListCol::RatioL, "-0.83%"}, {ListCol::UHide, "-1.30%"},
        {ListCol::Volume, "1,000"},  {ListCol::Market, "全市場"},
        {ListCol::Sector, "全業種"}, {ListCol::Yutai, "---"},
        {ListCol::Comment, "---"},   {ListCol::News, "---"},
        {ListCol::FlowPrice, "---"}, {ListCol::SectorG, "すべての業種"},
    };
    for (const auto& c : cases) EXPECT_STREQ(s.GetColumnText(c.column), c.text) << c.column;
    EXPECT_EQ(s.QuoteTexts().shortPriceText, "1,234");

    // The same setters read hundredths for this code. A change of -12345 puts the previous close
    // at 3469134, and -12345 / 3469134 = -0.356% is shown as -0.36%, so ratios are rounded and not
    // cut.
    CStock index;
    index.code = "1001";
    index.SetPrice(3456789);
    EXPECT_EQ(index.QuoteTexts().priceText, "34,567.89");
    index.SetChange(-12345);
    EXPECT_EQ(index.QuoteTexts().changeText, "-123.45");
    EXPECT_EQ(index.RatioTexts().changeRatioText, "-0.36%");
}

// What a stored quote leaves in a record: every quote value, ratio and text, and the text of
// every list column.
std::string QuoteState(const CStock& s) {
    std::string state;
    for (int v : {s.price,        s.open,
                  s.high,         s.low,
                  s.change,       s.changeRatio,
                  s.gapRatio,     s.highPrevRatio,
                  s.lowPrevRatio, s.rangeRatio,
                  s.openRatio,    s.lowRatio,
                  s.highRatio,    s.upperShadowRatio,
                  s.askRatio,     s.bidRatio,
                  s.volume,       s.prevClose,
                  s.ask,          s.bid,
                  s.errorCode,    static_cast<int>(s.Flags())})
        state += std::to_string(v) + " ";
    const CStock::QuoteRatioTexts& r = s.RatioTexts();
    for (const std::string* t :
         {&s.QuoteTexts().priceText, &s.QuoteTexts().shortPriceText, &s.QuoteTexts().openText,
          &s.QuoteTexts().highText, &s.QuoteTexts().lowText, &s.QuoteTexts().changeText,
          &r.changeRatioText, &r.highPrevRatioText, &r.lowPrevRatioText, &r.rangeRatioText,
          &r.openRatioText, &r.lowRatioText, &r.highRatioText, &r.upperShadowText, &r.gapRatioText,
          &s.QuoteTexts().volumeText})
        state += "|" + *t;
    // The column number is kept beside its text so that a failed comparison shows which column
    // differs.
    for (int column = 0; column < kListColumnCount; ++column)
        state += "|" + std::to_string(column) + ":" + s.GetColumnText(column);
    return state;
}

// The one-pass day quote leaves every record as the setters in their order do: quotes without
// a price, an open, a high or a low, with no or a negative previous close, a high below the
// low, the int limits, an index in hundredths; on a fresh record and on records that held a
// quote before (one of them without a previous close, whose change ratio stays).
TEST(StockQuote, DayQuoteAtOnceEqualsTheSettersInTheirOrder) {
    struct Quote {
        int price, open, high, low, change, volume;
    };
    // With the previous close formed as price less change, 5000 and 5000 leave none, and 100 and
    // 300 leave -200. In the row of int limits, INT_MAX less INT_MIN goes past the int range, and
    // a price of INT_MAX against a low of 1 gives a ratio far beyond it, so both routes have to
    // limit their results in the same way.
    struct Case {
        const char* name;
        const char* code;
        Quote quote;
    } const cases[] = {
        {"ordinary", "7203", {12340, 12000, 12500, 11900, 340, 1000}},
        {"no price", "7203", {0, 12000, 12500, 11900, 340, 1000}},
        {"no open, high, low or volume", "7203", {5000, 0, 0, 0, 0, 0}},
        {"negative values", "7203", {5000, -1, -5, -7, -100, -3}},
        {"no previous close", "7203", {5000, 4900, 5100, 4800, 5000, 10}},
        {"negative previous close", "7203", {100, 90, 120, 80, 300, 10}},
        {"high below low", "7203", {5000, 5000, 4000, 6000, 10, 10}},
        {"open above the price", "7203", {1000, 1200, 1300, 900, -50, 7}},
        {"int limits", "7203", {INT_MAX, INT_MAX, INT_MAX, 1, INT_MIN, INT_MAX}},
        {"negative price", "7203", {-5000, 1, INT_MAX, INT_MAX, INT_MAX, 1}},
        {"index in hundredths", "1001", {3456789, 3400000, 3500000, 3300000, -12345, 0}},
    };
    const auto bySetters = [](CStock& s, const Quote& q) {
        s.SetPrice(q.price);
        s.SetOpen(q.open);
        s.SetHigh(q.high);
        s.SetLow(q.low);
        s.SetChange(q.change);
        s.SetVolume(q.volume);
    };
    // These are the states a new quote has to replace: none, an ordinary quote with a previous
    // close of 9999 - 999 = 9000, and one whose previous close is 500 - 500 = 0.
    const std::optional<Quote> before[] = {std::nullopt, Quote{9999, 9000, 10500, 8800, 999, 12345},
                                           Quote{500, 400, 600, 300, 500, 1}};
    for (const Case& c : cases) {
        for (const std::optional<Quote>& held : before) {
            CStock setters, atOnce;
            setters.code = atOnce.code = c.code;
            // Both records get their history through the setters, so a difference can only come
            // from the route taken by the last quote.
            if (held) bySetters(setters, *held), bySetters(atOnce, *held);
            bySetters(setters, c.quote);
            atOnce.SetDayQuote(c.quote.price, c.quote.open, c.quote.high, c.quote.low,
                               c.quote.change, c.quote.volume);
            EXPECT_EQ(QuoteState(atOnce), QuoteState(setters))
                << c.name << (held ? ", after a quote" : ", fresh");
        }
    }
}

TEST(StockQuote, PriceZeroResetsEveryQuoteValue) {
    CStock s;
    s.code = "7203";
    FillQuote(s);
    s.SetError(3);
    // Zero stands for no quote. It wipes the numbers and texts left by FillQuote as well as the
    // error set just before, so an error that is to remain visible has to be set after the price.
    s.SetPrice(0);
    EXPECT_FALSE(s.HasFlag(StockFlag::kError));
    EXPECT_EQ(s.errorCode, 0);
    const CStock& c = s;
    const CStock::QuoteRatioTexts& r = c.RatioTexts();
    for (const std::string* t :
         {&c.QuoteTexts().priceText, &c.QuoteTexts().shortPriceText, &c.QuoteTexts().openText,
          &c.QuoteTexts().highText, &c.QuoteTexts().lowText, &c.QuoteTexts().changeText,
          &r.changeRatioText, &r.highPrevRatioText, &r.lowPrevRatioText, &r.rangeRatioText,
          &r.openRatioText, &r.lowRatioText, &r.highRatioText, &r.upperShadowText, &r.gapRatioText,
          &c.QuoteTexts().volumeText}) {
        EXPECT_EQ(*t, "---");
    }
    EXPECT_EQ(s.open + s.high + s.low + s.change + s.volume + s.changeRatio + s.rangeRatio +
                  s.openRatio + s.lowRatio + s.highRatio + s.upperShadowRatio,
              0);
    s.SetOpen(100);  // nothing happens without a price
    s.SetVolume(100);
    EXPECT_EQ(s.open, 0);
    EXPECT_EQ(s.QuoteTexts().openText, "---");
    EXPECT_EQ(s.volume, 0);
}

// The unit depends on the code, so the code must be in place before the text is parsed: "1,234"
// becomes 12340 for 7203 but 123400 for 1001. The short text drops a zero decimal for a stock,
// while an index keeps both of its decimals. The text "---" is a proper answer meaning no price:
// it stores 0 and still sets kQuoteValid.
TEST(StockQuote, ParsePriceKeepsTheUnitOfTheCode) {
    struct Case {
        const char* code;
        const char* text;
        int price;
        const char* priceText;
        const char* shortText;
    } cases[] = {
        {"7203", "1,234", 12340, "1,234.0", "1,234"},
        {"7203", "1,234.5", 12345, "1,234.5", "1,234.5"},
        // More decimals than the unit holds are cut, not read ten times too high.
        {"7203", "1,234.56", 12345, "1,234.5", "1,234.5"},
        {"1001", "1,234", 123400, "1,234.00", "1,234.00"},
        {"1001", "1,234.5", 123450, "1,234.50", "1,234.50"},
        {"1001", "1,234.567", 123456, "1,234.56", "1,234.56"},
        {"7203", "---", 0, "---", "---"},
    };
    for (const auto& c : cases) {
        CStock s;
        s.code = c.code;
        s.ParsePrice(c.text);
        EXPECT_EQ(s.price, c.price) << c.text;
        EXPECT_EQ(s.QuoteTexts().priceText, c.priceText) << c.text;
        EXPECT_EQ(s.QuoteTexts().shortPriceText, c.shortText) << c.text;
        EXPECT_TRUE(s.HasFlag(StockFlag::kQuoteValid));
    }

    // Sixteen digits are refused outright, unlike the eleven digits in the limits test below,
    // which are accepted and held at INT_MAX.
    CStock s;
    s.code = "7203";
    s.ParsePrice("1,234");
    s.ParsePrice("1234567890123456");  // too long for a price: the value stays
    EXPECT_EQ(s.price, 12340);
}

TEST(StockQuote, ParseOtherPageTexts) {
    CStock s;
    s.code = "7203";
    s.ParsePrice("1,234");
    // A change without a sign counts as a rise: "34" becomes 340 and is shown as +34.0. The
    // previous close follows as 12340 - 340 = 12000, which gives the ratio of +2.83%.
    s.ParseChange("34");
    EXPECT_EQ(s.QuoteTexts().changeText, "+34.0");
    EXPECT_EQ(s.change, 340);
    EXPECT_EQ(s.RatioTexts().changeRatioText, "+2.83%");
    s.ParseChange("-5.5");
    EXPECT_EQ(s.QuoteTexts().changeText, "-5.5");
    EXPECT_EQ(s.change, -55);

    s.ParseHigh("1,250");
    EXPECT_EQ(s.high, 12500);
    s.ParseHigh("---");  // a known high stays
    EXPECT_EQ(s.high, 12500);
    EXPECT_EQ(s.QuoteTexts().highText, "1,250.0");
    // This text is not treated like "---". The dashes leave a known high alone, whereas other text
    // without a number resets the value to 0 and its text to "---".
    s.ParseHigh("N/A (closed)");
    EXPECT_EQ(s.high, 0);
    EXPECT_EQ(s.QuoteTexts().highText, "---");

    s.ParseOpen("1,200");
    EXPECT_EQ(s.open, 12000);
    EXPECT_EQ(s.RatioTexts().openRatioText, "+2.83%");
    s.ParseLow("1,190");
    EXPECT_EQ(s.low, 11900);

    s.ParseVolume("1,234,000");
    EXPECT_EQ(s.volume, 1234000);
    EXPECT_EQ(s.QuoteTexts().volumeText, "1,234,000");
    s.ParseVolume("---");
    EXPECT_EQ(s.volume, 1234000);
}

// Page numbers that saturate at the limits of int still give sound ratios: the sums and
// differences behind them are formed without overflow.
TEST(StockQuote, PageNumbersAtTheLimitsGiveSoundRatios) {
    // In tenths this price would be 999,999,999,990, so it is held at INT_MAX. The change "+1" is
    // 10, which puts the previous close at INT_MAX - 10. The low of "1" is also 10, so the day's
    // range equals the previous close and gives exactly 100.00%. The high exceeds the previous
    // close by only 10, which rounds to 0.00%.
    CStock s;
    s.code = "7203";
    s.ParsePrice("99,999,999,999");
    ASSERT_EQ(s.price, INT_MAX);
    s.ParseChange("+1");
    s.ParseHigh("99,999,999,999");
    s.ParseLow("1");
    EXPECT_EQ(s.RatioTexts().highPrevRatioText, "0.00%");
    EXPECT_EQ(s.RatioTexts().rangeRatioText, "100.00%");
    EXPECT_EQ(s.RatioTexts().upperShadowText, "0.00%");

    // Everything lost against the day before.
    s.ParseChange("-99,999,999,999");
    // Price less change would come to about twice INT_MAX, so the previous close is held at
    // INT_MAX too. The change, at the negative end of the range, is then a full loss against it; a
    // wrapped sum would have given a meaningless ratio.
    EXPECT_EQ(s.prevClose, INT_MAX);
    EXPECT_EQ(s.RatioTexts().changeRatioText, "-100.00%");
}

// The quotes take the place of the price only while the volume is 0. A lone bid or a lone ask does
// so, and so does a pair of equal quotes, which is labelled as a buying quote. The asterisk on the
// price and the words in the volume column set such a number apart from a traded price.
TEST(StockQuote, BidQuoteShowsASpecialQuoteAsThePrice) {
    struct Case {
        int ask, bid, volume;
        bool special;
        const char* priceText;
        const char* volumeText;
    } cases[] = {
        {0, 50000, 0, true, "*5,000.0", "買い気配"},
        {40000, 0, 0, true, "*4,000.0", "売り気配"},
        {46000, 46000, 0, true, "*4,600.0", "買い気配"},
        {47000, 46000, 0, false, "4,500.0", "---"},  // both quotes, different: no display
        {0, 50000, 100, false, "4,500.0", "100"},    // traded: the price stands
    };
    for (const auto& c : cases) {
        CStock s;
        s.code = "7203";
        s.SetPrice(45000);
        s.SetChange(0);  // previous close 4,500.0
        // The order matters from here on. The volume has to be known before the quotes are judged,
        // and the ask goes in before the bid because SetBidQuote weighs the two, while a later
        // SetAskQuote can take the special mark off again.
        s.SetVolume(c.volume);
        s.SetAskQuote(c.ask);
        s.SetBidQuote(c.bid);
        EXPECT_EQ(s.HasFlag(StockFlag::kSpecialQuote), c.special) << c.ask << "/" << c.bid;
        EXPECT_EQ(s.QuoteTexts().priceText, c.priceText) << c.ask << "/" << c.bid;
        EXPECT_EQ(s.QuoteTexts().volumeText, c.volumeText) << c.ask << "/" << c.bid;
    }

    // The bid does more than change the display: it becomes the stored price. Against the previous
    // close of 45000 the change turns into 50000 - 45000 = 5000, and the bid ratio 5000 / 45000 =
    // 11.11% is stored as 1111.
    CStock s;
    s.code = "7203";
    s.SetPrice(45000);
    s.SetChange(0);
    s.SetAskQuote(0);
    s.SetBidQuote(50000);
    EXPECT_EQ(s.price, 50000);
    EXPECT_EQ(s.change, 5000);
    EXPECT_EQ(s.bidRatio, 1111);
    EXPECT_STREQ(s.GetColumnText(ListCol::Bid), "5,000.0");
    EXPECT_STREQ(s.GetColumnText(ListCol::Ask), "---");
    s.SetAskQuote(0);  // an ask quote ends the special-quote mark
    EXPECT_FALSE(s.HasFlag(StockFlag::kSpecialQuote));

    // For an index code the bid is dropped altogether: it is neither stored nor taken as the
    // price, even though no volume has been set.
    CStock index;
    index.code = "1001";
    index.SetPrice(100);
    index.SetBidQuote(500);
    EXPECT_EQ(index.bid, 0);
    EXPECT_EQ(index.price, 100);
}

// While the error flag is set, the time column shows the error text in place of the quote time.
// The time itself is kept, so ClearError brings it back without a new quote. Codes 10 and 123
// share one text that carries the number.
TEST(StockError, CodesGiveTheirTexts) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {{1, "システムエラー"},
                 {5, "該当する銘柄がありません"},
                 {9, "リミットエラー"},
                 {10, "フォーマットエラー(10)"},
                 {123, "フォーマットエラー(123)"}};
    for (const auto& c : cases) {
        CStock s;
        s.code = "7203";
        s.timeText = "12/17 09:05";
        s.SetError(c.code);
        EXPECT_TRUE(s.HasFlag(StockFlag::kError));
        EXPECT_STREQ(s.GetColumnText(ListCol::Time), c.text);
        s.ClearError();
        EXPECT_STREQ(s.GetColumnText(ListCol::Time), "12/17 09:05");
    }
    CStock s;
    s.SetError(3);
    s.SetError(0);  // the flag, but the old text stays
    EXPECT_TRUE(s.HasFlag(StockFlag::kError));
    EXPECT_EQ(s.errorCode, 0);
    EXPECT_EQ(s.errorText, "通信エラー");
}

// SetMemoLine returns 1 only when the stored line changes. The new text is compared after it has
// been cleaned and cut, so the same overlong text given twice returns 0 the second time. A tab, a
// carriage return and a line feed each become one space, which is why "\r\n" leaves two.
TEST(StockMarks, MemoLineIsOneFieldOfAtMost127Bytes) {
    CStock s;
    EXPECT_EQ(s.SetMemoLine(""), 0);
    EXPECT_EQ(s.SetMemoLine("a\tb\r\nc"), 1);
    EXPECT_EQ(s.memo, "a b  c");
    EXPECT_EQ(s.SetMemoLine("a\tb\r\nc"), 0);
    EXPECT_STREQ(s.GetColumnText(ListCol::Comment), "a b  c");

    EXPECT_EQ(s.SetMemoLine(std::string(200, 'x')), 1);
    EXPECT_EQ(s.memo, std::string(127, 'x'));
    EXPECT_EQ(s.SetMemoLine(std::string(200, 'x')), 0);
    std::string kana;
    for (int i = 0; i < 100; ++i) kana += "あ";  // two CP932 bytes each
    EXPECT_EQ(s.SetMemoLine(kana), 1);
    // The limit counts CP932 bytes although the memo is held in UTF-8. Here 63 characters take 126
    // bytes and a 64th would need 128, so the cut falls before it and not through its middle. In
    // UTF-8 the same 63 characters take 63 * 3 bytes.
    EXPECT_EQ(s.memo, kana.substr(0, 63 * 3));

    EXPECT_EQ(s.SetMemoLine(""), 1);
    EXPECT_FALSE(s.HasMemoLine());
}

// The bool passed to these calls says whether a change marks the user-mark file as dirty, and a
// call that changes nothing marks nothing even with true. Four steps lead through the three
// colours and back to none, with at most one bit set inside kFusenMask, so the mask can be
// compared directly with a single flag.
TEST(StockMarks, StickyNotesCycleAndMarkTheirFile) {
    ResetUserMarksDirtyForTest();
    CStock s;
    const int want[] = {1, 2, 3, 0};
    const uint32_t bits[] = {StockFlag::kFusen1, StockFlag::kFusen2, StockFlag::kFusen3, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.CycleFusen(false), want[i]);
        EXPECT_EQ(s.Flags() & StockFlag::kFusenMask, bits[i]);
    }
    EXPECT_FALSE(IsUserMarksDirty(UserMarkFile::Fusen));
    s.ClearFusen(true);  // nothing to clear
    EXPECT_FALSE(IsUserMarksDirty(UserMarkFile::Fusen));
    s.CycleFusen(true);
    EXPECT_TRUE(IsUserMarksDirty(UserMarkFile::Fusen));
    s.ClearFusen(false);
    EXPECT_EQ(s.FusenColor(), 0);

    s.SetHasZaimu(false, true);  // already clear: nothing marked
    EXPECT_FALSE(IsUserMarksDirty(UserMarkFile::Zaimu));
    s.SetHasZaimu(true, true);
    EXPECT_TRUE(IsUserMarksDirty(UserMarkFile::Zaimu));
    s.SetHasMemo(true, false);
    EXPECT_TRUE(s.HasFlag(StockFlag::kHasMemo));
    EXPECT_FALSE(IsUserMarksDirty(UserMarkFile::Memo));

    s.SetWatchListed(true, 3);
    s.SetWatchListed(true, 5);  // the first folder stays
    EXPECT_EQ(s.watchFolder, 3);
    // Leaving the watch list ignores the folder passed along: the field becomes -1, not 0. Only
    // after that can another folder take the place of the first one.
    s.SetWatchListed(false, 0);
    EXPECT_EQ(s.watchFolder, -1);
    EXPECT_FALSE(s.HasFlag(StockFlag::kWatch));
}

using StockTime = ClockFixture;

// A page gives either a time or a date. A time is prefixed with today's date, moved back to Friday
// at a weekend, while a date gets the closing mark behind it. Single digits in month, day and hour
// are padded with a zero, and the cut-off "15:0" is completed to 15:00. A date with a month name
// is kept as it came.
TEST_F(StockTime, QuoteTimeTexts) {
    struct Case {
        int y, m, d;  // today
        const char* code;
        const char* text;
        const char* want;
    } cases[] = {
        {2026, 12, 17, "7203", "9:05", "12/17 09:05"},
        {2026, 12, 19, "7203", "9:05", "12/18 09:05"},  // Saturday: Friday's date
        {2026, 12, 20, "7203", "9:05", "12/18 09:05"},  // Sunday
        {2026, 11, 1, "7203", "15:00", "10/30 15:00"},  // Sunday across a month
        {2028, 1, 1, "7203", "15:00", "12/31 15:00"},   // Saturday across a year
        {2026, 12, 17, "7203", "15:0", "12/17 15:00"},
        {2026, 12, 17, "7203", "12/14", "12/14 終値"},
        {2026, 12, 17, "7203", "1/5", "01/05 終値"},
        {2026, 12, 17, "1200", "Dec 14", "Dec 14 終値"},
        {2026, 12, 17, "7203", "9", "9"},  // short texts are read within their bounds
    };
    for (const auto& c : cases) {
        SetToday(c.y, c.m, c.d);
        CStock s;
        s.code = c.code;
        EXPECT_EQ(s.ParseTime(c.text), 1) << c.text;
        EXPECT_EQ(s.timeText, c.want) << c.text << " " << c.m << "/" << c.d;
        EXPECT_TRUE(s.HasFlag(StockFlag::kQuoteValid));
    }

    // Dashes and a null pointer both return 0 and leave the old time and the kQuoteValid flag as
    // they were, so a page without a time does not make the record look freshly quoted.
    CStock s;
    s.timeText = "12/17 09:05";
    EXPECT_EQ(s.ParseTime("--:--"), 0);
    EXPECT_EQ(s.ParseTime(nullptr), 0);
    EXPECT_EQ(s.timeText, "12/17 09:05");
    EXPECT_FALSE(s.HasFlag(StockFlag::kQuoteValid));
}

TEST_F(StockTime, ANewDateClearsTheSignals) {
    SetToday(2026, 12, 17);
    // Signals hold for one day, judged by the date at the start of the stored time text. With
    // 12/17 stored and 12/17 today the bits stay; with 12/16 stored they are cleared, kSeen
    // included, and kStopHigh alone remains. The stored time must therefore still be the old one
    // when ParseTime runs.
    const int signals = 0x7F | AlarmBit::kSeen | AlarmBit::kStopHigh;
    CStock s;
    s.code = "7203";
    s.timeText = "12/17 09:00";
    s.alarm.SetSignal(signals);
    s.ParseTime("9:05");
    EXPECT_EQ(s.alarm.Signal(), signals);  // same day

    s.timeText = "12/16 15:00 終値";
    s.ParseTime("9:05");
    EXPECT_EQ(s.alarm.Signal(), AlarmBit::kStopHigh);
}

// The return value and the output are separate answers: ^DJI and AAPL are written although the
// result is 0, so a caller must not read 0 as "no symbol". Codes without a symbol leave the output
// alone, which the starting value "untouched" makes visible. Pairs such as 1049 and 1050, 1094 and
// 1095, or 1143 and 1144 probe both sides of a range's edge.
TEST(StockWebCode, SymbolsOfIndicesAndForeignStocks) {
    struct Case {
        const char* code;
        int result;
        const char* symbol;  // null: nothing written
    } cases[] = {
        {"7203", 1, "7203"},  {"1001", 1, "998407"},    {"1003", 1, "998405"}, {"1004", 1, "23337"},
        {"1050", 0, "^DJI"},  {"1062", 0, "000001.SS"}, {"1094", 0, "^FTSE"},  {"1100", 0, "AA"},
        {"1143", 0, "GME"},   {"1200", 0, "AAPL"},      {"1299", 0, "ZM"},     {"1002", 0, nullptr},
        {"1049", 0, nullptr}, {"1095", 0, nullptr},     {"1144", 0, nullptr},  {"1199", 0, nullptr},
        {"12A0", 0, nullptr}, {"0000", 0, nullptr},     {"105", 0, nullptr},
    };
    for (const auto& c : cases) {
        CStock s;
        s.code = c.code;
        std::string out = "untouched";
        EXPECT_EQ(s.GetWebCode(&out), c.result) << c.code;
        EXPECT_EQ(out, c.symbol ? c.symbol : "untouched") << c.code;
    }
    CStock s;
    s.code = "7203";
    // With nowhere to write the symbol the result is 0, even for a code that otherwise gives 1.
    EXPECT_EQ(s.GetWebCode(nullptr), 0);
}

// The stored numbers do not share one unit. For latestTheoryRate -1234 is hundredths of a percent
// shown with one decimal, -12.3%, and for monthlyUpRate the same number is shown with two,
// -12.34%. For signRate and correlation the values are tenths, so 655 reads 65.5% and -123 reads
// -12.3%.
TEST(StockChartStats, RatioTextsKeepTheirSigns) {
    CStock s;
    s.code = "7203";
    s.SetPrice(12340);
    // This reference is written through again after FormatRatios has run, so the chart part must
    // stay at the same place in memory once it has been made.
    ChartStats& c = s.MutableChart();
    c.score10y = 5;
    c.conditionCount = 3;
    c.theoryIncreaseCount = -2;
    c.dividendIncreaseCount = 0;
    c.priceMultipleBase = 100;
    c.priceMultipleCurrent = 1234;
    c.priceMultipleRate = 12345;
    c.theoryMultipleBase = 100;
    c.theoryMultipleRate = -50;
    c.latestTheoryRate = -1234;
    c.correlation = -123;
    c.averageAlpha = -5;
    c.signRate = 655;
    c.monthlyUpRate = -1234;
    c.upCandleRate = 5678;
    c.downCandleRate = 0;
    s.FormatRatios();
    struct Case {
        int column;
        const char* text;
    } cases[] = {
        {ListCol::AIScore, "+5"},      {ListCol::AIAttri, "3"},
        {ListCol::GrowthCt, "-2"},     {ListCol::ZohaiCt, "0"},
        {ListCol::KabuBai, "12.3倍"},  {ListCol::RironBai, "-0.5%"},
        {ListCol::RironNew, "-12.3%"}, {ListCol::SokanAll, "-12.3%"},
        {ListCol::AlphaAVG, "-0.5%"},  {ListCol::Vector, "65.5%"},
        {ListCol::YosenM, "-12.34%"},  {ListCol::YosenRatio, "56.78%"},
        {ListCol::InsenRatio, "---"},
    };
    for (const auto& x : cases) EXPECT_STREQ(s.GetColumnText(x.column), x.text) << x.column;

    // The rate chooses the form, but only the percent form prints it: 550 reads +5.5%, whereas at
    // 10000 the text is the quotient current / base, 2000 / 100 = 20.0. The 12.3 in the table
    // above comes from 1234 / 100 in the same way. With all three values at 0 the two texts part:
    // "0" for the price and "---" for the theory.
    struct Multiple {
        int base, current, rate;
        const char* price;
        const char* theory;
    } multiples[] = {{0, 0, 0, "0", "---"},
                     {100, 100, 0, "0.0%", "0.0%"},
                     {100, 100, -1234, "-12.3%", "-12.3%"},
                     {100, 105, 550, "+5.5%", "+5.5%"},
                     {100, 2000, 10000, "20.0倍", "20.0倍"}};
    for (const auto& m : multiples) {
        c.priceMultipleBase = c.theoryMultipleBase = m.base;
        c.priceMultipleCurrent = c.theoryMultipleCurrent = m.current;
        c.priceMultipleRate = c.theoryMultipleRate = m.rate;
        s.FormatRatios();
        EXPECT_EQ(s.ChartTexts().priceMultiple, m.price) << m.rate;
        EXPECT_EQ(s.ChartTexts().theoryMultiple, m.theory) << m.rate;
    }
    // Zero has no common text: one rate falls back to "---", another reads "0%", and the extra
    // rates, which were not set here, keep a different number of decimals each. Merging these
    // formats would change what the columns show.
    c.latestTheoryRate = 0;
    c.monthlyUpRate = 0;
    s.FormatRatios();
    EXPECT_EQ(s.ChartTexts().latestTheoryRate, "---");
    EXPECT_EQ(s.ChartTexts().monthlyUpRate, "0%");
    EXPECT_EQ(s.ChartTexts().extraRates[0], "0");
    EXPECT_EQ(s.ChartTexts().extraRates[1], "0.0%");
    EXPECT_EQ(s.ChartTexts().extraRates[2], "0.00%");
}

// Prices are in tenths, so 1000 shares at 12340 are worth 1,234,000, which is 123 units of ten
// thousand with the rest cut. A million shares give 1,234,000,000, split into 12 units of a
// hundred million and 3400 of ten thousand. Without a price the share count is still shown, but no
// value.
TEST(StockChartStats, CirculatingValueTexts) {
    struct Case {
        int64_t shares;
        int price;
        const char* sharesText;
        const char* valueText;
    } cases[] = {
        {0, 12340, "---", "---"},
        {1000, 0, "1,000株", "---"},
        {1000, 12340, "1,000株", "123万"},
        {10, 100, "10株", "1万"},  // below one unit of ten thousand: 1
        {1000000, 12340, "1,000,000株", "12億3400万"},
        {3000000000LL, 50000, "3,000,000,000株", "150000億0万"},  // 64-bit product
    };
    for (const auto& c : cases) {
        CStock s;
        s.code = "7203";
        s.SetPrice(c.price);
        s.MutableChart().circulatingShares = c.shares;
        s.FormatRatios();
        EXPECT_EQ(s.ChartTexts().circulatingShares, c.sharesText) << c.shares;
        EXPECT_EQ(s.ChartTexts().circulatingValue, c.valueText) << c.shares;
    }
}

TEST(StockPositions, TotalsOverAllAndOpenRows) {
    CStock s;
    s.code = "7203";
    // Averages are an amount divided by the shares: 123400 / 100 = 1,234.00 and 130000 / 100 =
    // 1,300.00. The profit is 5500 / 124000 = 4.44%, so its divisor is the fourth value of the row
    // and not the third. Fee and tax are positive in the row and shown with a minus, as costs.
    PositionRowValues bought{1, 100, 123400, 124000, 130000, 6000, 5500, 500, 100};
    PositionRowValues settled{4, 200, 200000, 201000, 220000, 19000, 18000, 1000, 3000};
    s.AddPositionRow(bought);  // not in a portfolio: nothing
    EXPECT_EQ(s.HasPositionTotal(), 0);

    // The flag has to come before the rows. The row added above is not made up for later: the
    // totals count 300 shares, not 400.
    s.SetFlags(StockFlag::kPortfolio);
    s.AddPositionRow(bought);
    s.AddPositionRow(settled);
    EXPECT_EQ(s.HasOpenPosition(), 1);
    // The row of kind 4 enters the totals over all rows but not the open ones. Over both rows the
    // buying average is (123400 + 200000) / 300 = 1,078.00, and the profit is 23500 / (124000 +
    // 201000) = 7.23%. Both are formed from the summed amounts, not as a mean of the rows' own
    // figures.
    EXPECT_EQ(s.Positions().allTotals.shares, 300);
    EXPECT_EQ(s.Positions().openTotals.shares, 100);
    struct Case {
        int column;
        const char* text;
    } cases[] = {
        {ListCol::HoldBuyAvg, "1,234.00"}, {ListCol::HoldSellAvg, "*1,300.00"},
        {ListCol::BuyNum, "100"},          {ListCol::SellNum, "---"},
        {ListCol::HoldNum, "100"},         {ListCol::HoldHyoka, "*130,000"},
        {ListCol::HoldJunson, "+6,000"},   {ListCol::HoldFee, "-500"},
        {ListCol::HoldTax, "-100"},        {ListCol::HoldSoneki, "+5,500"},
        {ListCol::HoldProfit, "+4.44%"},   {ListCol::BuyAvg, "1,078.00"},
        {ListCol::SellAvg, "*1,166.67"},   {ListCol::AllNum, "300"},
        {ListCol::AllHyoka, "*350,000"},   {ListCol::AllJunson, "+25,000"},
        {ListCol::AllFee, "-1,500"},       {ListCol::AllTax, "-3,100"},
        {ListCol::AllSoneki, "+23,500"},   {ListCol::AllProfit, "+7.23%"},
    };
    for (const auto& c : cases) EXPECT_STREQ(s.GetColumnText(c.column), c.text) << c.column;

    // Adding a row brought the texts up to date by itself; after clearing, they are formatted
    // explicitly before they are read.
    s.ClearPositionTotals();
    s.FormatPositionTotals();
    EXPECT_STREQ(s.GetColumnText(ListCol::AllNum), "---");
    EXPECT_STREQ(s.GetColumnText(ListCol::BuyAvg), "---");
}

TEST(StockPositions, SignsOfShortsLossesAndRefunds) {
    // With only sold shares open the asterisk changes sides: it marks the buying average, while
    // the selling average and the valuation, marked for the bought row in the test above, stay
    // plain. The loss is -20000 / 100000 = -20.00%. The fee of -500 turns into +500, and a tax of
    // 0 reads "---" instead of a signed zero.
    CStock s;
    s.code = "7203";
    s.SetFlags(StockFlag::kPortfolio);
    // A short position at a loss with a refunded fee.
    s.AddPositionRow({3, 100, 100000, 100000, 120000, -20500, -20000, -500, 0});
    EXPECT_STREQ(s.GetColumnText(ListCol::HoldBuyAvg), "*1,000.00");  // sold shares only
    EXPECT_STREQ(s.GetColumnText(ListCol::HoldSellAvg), "1,200.00");
    EXPECT_STREQ(s.GetColumnText(ListCol::HoldHyoka), "120,000");
    EXPECT_STREQ(s.GetColumnText(ListCol::SellNum), "100");
    EXPECT_STREQ(s.GetColumnText(ListCol::HoldSoneki), "-20,000");
    EXPECT_STREQ(s.GetColumnText(ListCol::HoldJunson), "-20,500");
    EXPECT_STREQ(s.GetColumnText(ListCol::HoldFee), "+500");
    EXPECT_STREQ(s.GetColumnText(ListCol::HoldTax), "---");
    EXPECT_STREQ(s.GetColumnText(ListCol::HoldProfit), "-20.00%");

    // A summary record shows no marks.
    s.SetFlags(StockFlag::kSummary1);
    // The asterisk is part of the formatted text, so the texts are made anew once the flag is set.
    s.FormatPositionTotals();
    EXPECT_STREQ(s.GetColumnText(ListCol::HoldBuyAvg), "1,000.00");
}

TEST(StockColumns, EveryColumnGivesAText) {
    CStock s;
    s.code = "7203";
    s.displayName = "7203 トヨタ自動車";
    // The loop goes one step past both ends: -1 and kListColumnCount are not columns, yet they
    // have to give a text and not a null pointer. ASSERT_NE ends the test at a null, before its
    // first character would be read.
    for (int i = -1; i <= kListColumnCount; ++i) {
        const char* t = s.GetColumnText(i);
        ASSERT_NE(t, nullptr) << i;
        EXPECT_NE(t[0], '\0') << i;  // a fresh record shows "---" or a name, never nothing
    }
    EXPECT_STREQ(s.GetColumnText(ListCol::Dummy), "---");
    EXPECT_STREQ(s.GetColumnText(-1), "---");
    EXPECT_STREQ(s.GetColumnText(kListColumnCount), "---");
}

// The chart statistics, the monthly report and the position totals are kept apart until first
// written: before, they read as zeros and their columns as "---"; a report month read leaves
// the report's texts as they were, the chart's texts come with FormatRatios, and a cleared
// record without positions still reads as none.
TEST(StockColumns, PartsReadAsTheirDefaultsUntilWritten) {
    CStock s;
    s.code = "7203";
    const int columns[] = {
        ListCol::AIScore,   ListCol::AIAttri,       ListCol::GrowthCt,   ListCol::ZohaiCt,
        ListCol::KabuBai,   ListCol::RironBai,      ListCol::RironNew,   ListCol::SokanAll,
        ListCol::AlphaAVG,  ListCol::Vector,        ListCol::YosenRatio, ListCol::InsenRatio,
        ListCol::YosenM,    ListCol::ReleaseGetuji, ListCol::Kisonten2,  ListCol::SecName,
        ListCol::Employees, ListCol::OverSeas,      ListCol::AllNum,     ListCol::BuyAvg};
    for (int c : columns) EXPECT_STREQ(s.GetColumnText(c), "---") << c;
    EXPECT_EQ(s.Chart().score10y, 0);
    EXPECT_EQ(s.Chart().circulatingShares, 0);
    EXPECT_EQ(s.Report().latestReportMonth, 0);
    EXPECT_EQ(s.Report().reportMonthly[6][11], 0);
    s.ClearPositionTotals();
    EXPECT_FALSE(s.HasOpenPosition());
    EXPECT_FALSE(s.HasPositionTotal());
    EXPECT_EQ(s.Positions().allTotals.valuation, 0);
    EXPECT_EQ(s.Positions().boughtShares, 0);

    s.MutableReport().latestReportMonth = 4;
    s.MutableReport().reportMonthly[5][3] = 1234;
    EXPECT_EQ(s.Report().latestReportMonth, 4);
    EXPECT_EQ(s.Report().reportMonthly[5][3], 1234);
    EXPECT_EQ(s.Report().reportMonthly[5][2], 0);
    EXPECT_STREQ(s.GetColumnText(ListCol::ReleaseGetuji), "---");
    EXPECT_STREQ(s.GetColumnText(ListCol::SecName), "---");

    s.MutableChart().score10y = 5;
    EXPECT_STREQ(s.GetColumnText(ListCol::AIScore), "---");  // not formatted yet
    s.FormatRatios();
    EXPECT_STREQ(s.GetColumnText(ListCol::AIScore), "+5");
    // FormatRatios also writes the texts of values that were not set: KabuBai moves from "---" to
    // "0" although only the score was written.
    EXPECT_STREQ(s.GetColumnText(ListCol::KabuBai), "0");
}

// A chart pane formats its stock's statistics and a monthly chart writes its report month under
// the exclusive lock while lists paint the same records under the shared lock: a part is made
// whole before any reader can meet it, and a reader sees the record before or after, never
// between.
TEST(StockColumns, PartsAreMadeUnderTheExclusiveLockWhileListsRead) {
    constexpr int kStocks = 300;
    std::vector<std::unique_ptr<CStock>> stocks;
    for (int i = 0; i < kStocks; ++i) {
        stocks.push_back(std::make_unique<CStock>());
        stocks.back()->code = std::to_string(1300 + i);
    }
    plat::RecordLock lock;
    const auto write = [&] {
        for (auto& s : stocks) {
            // The lock is taken anew for each stock, so readers can get in between two records.
            // The writes to one record share a single lock; split over two, they would let a
            // reader meet a score of "+5" beside a month of 0.
            plat::ExclusiveRecordLock writing(lock);
            s->MutableChart().score10y = 5;
            s->FormatRatios();
            s->MutableReport().latestReportMonth = 4;
        }
    };
    const auto read = [&] {
        int mixed = 0;
        for (const auto& s : stocks) {
            plat::SharedRecordLock reading(lock);
            // The text is copied while the lock is held, because the writer may replace what the
            // pointer refers to as soon as the lock is released.
            const std::string score = s->GetColumnText(ListCol::AIScore);
            const int stat = s->Chart().score10y;
            const int month = s->Report().latestReportMonth;
            // The text, the number behind it and the month have to agree on one side of the write:
            // "---", 0, 0 or "+5", 5, 4. Any other combination counts as mixed.
            const bool before = score == "---" && stat == 0 && month == 0;
            const bool after = score == "+5" && stat == 5 && month == 4;
            mixed += before || after ? 0 : 1;
        }
        return mixed;
    };
    EXPECT_EQ(testenv::MismatchesBesideAWriter(write, read), 0);
    for (const auto& s : stocks) EXPECT_STREQ(s->GetColumnText(ListCol::AIScore), "+5");
}

// The ratios' texts are made when first read: what they read is the text of each ratio as its
// last setter left it, read in between or not; a previous close of 0 reads "---" while its
// ratio stays, and a price of 0 puts every text back to "---".
TEST(StockQuote, RatioTextsReadLaterAreThoseOfTheLastQuote) {
    const auto ratioTexts = [](const CStock& s) {
        const CStock::QuoteRatioTexts& r = s.RatioTexts();
        return std::vector<std::string>{r.changeRatioText, r.highPrevRatioText, r.lowPrevRatioText,
                                        r.rangeRatioText,  r.openRatioText,     r.lowRatioText,
                                        r.highRatioText,   r.upperShadowText,   r.gapRatioText};
    };
    // The three records reach the same last quote by different ways: once gets nothing else, read
    // has had its texts made for an earlier quote, and unread has held that earlier quote without
    // its texts being asked for. Equal results show that a new quote replaces texts already made
    // and that texts left unmade leave nothing behind.
    CStock once, read, unread;
    once.code = read.code = unread.code = "7203";
    once.SetDayQuote(5000, 4900, 5100, 4800, 100, 10);
    read.SetDayQuote(12340, 12000, 12500, 11900, 340, 1000);
    ratioTexts(read);
    unread.SetDayQuote(12340, 12000, 12500, 11900, 340, 1000);
    for (CStock* s : {&read, &unread}) {
        s->SetDayQuote(5000, 4900, 5100, 4800, 100, 10);
        EXPECT_EQ(ratioTexts(*s), ratioTexts(once));
    }
    EXPECT_EQ(ratioTexts(once)[0], "+2.04%");

    // Price 5000 less change 5000 leaves a previous close of 0 and nothing to divide by. The
    // stored ratio keeps the 204 that came from 100 / 4900, so the number alone does not tell
    // whether a ratio exists; the text does.
    unread.SetChange(5000);  // no previous close
    EXPECT_EQ(unread.changeRatio, 204);
    EXPECT_EQ(ratioTexts(unread)[0], "---");
    read.SetPrice(0);
    EXPECT_EQ(ratioTexts(read), std::vector<std::string>(9, "---"));
}

// Under threads: a worker sets quotes while two list paints read; the first reader after a
// quote makes its texts, and every reader sees the texts of the ratios it reads under the same
// lock (ThreadSanitizer build: -L core).
TEST(StockQuote, ReadersMakeTheRatioTextsOfTheQuoteTheyRead) {
    constexpr int kStocks = 300;
    std::vector<std::unique_ptr<CStock>> stocks;
    for (int i = 0; i < kStocks; ++i) {
        stocks.push_back(std::make_unique<CStock>());
        stocks.back()->code = std::to_string(1300 + i);
        // Every record holds a full quote before the threads start, so a reader that comes ahead
        // of the writer finds the state of +2.83% and not an empty record.
        stocks.back()->SetDayQuote(12340, 12000, 12500, 11900, 340, 1000);
    }
    plat::RecordLock lock;
    const auto write = [&] {
        // Even rounds set -340, which makes the previous close 12340 + 340 = 12680 and the ratio
        // -2.68%; odd rounds set 340, giving 12000 and +2.83%. The last round is number 7 and
        // leaves +2.83%, as the final check expects. An odd count of rounds would end on -2.68%.
        for (int round = 0; round < 8; ++round)
            for (auto& s : stocks) {
                plat::ExclusiveRecordLock writing(lock);
                s->SetChange(round % 2 == 0 ? -340 : 340);
            }
    };
    const auto read = [&] {
        int mismatched = 0;
        for (const auto& s : stocks) {
            plat::SharedRecordLock reading(lock);
            // This read may itself make the text, and it does so under the shared lock only. Two
            // readers can therefore reach the same unmade text at once, and the record has to cope
            // with that without an exclusive lock.
            const std::string ratio = s->GetColumnText(ListCol::Ratio);
            // The number and its text must come from the same quote: 283 beside "-2.68%" would be
            // a text left over from the round before.
            const bool up = s->changeRatio == 283 && ratio == "+2.83%";
            const bool down = s->changeRatio == -268 && ratio == "-2.68%";
            mismatched += up || down ? 0 : 1;
        }
        return mismatched;
    };
    EXPECT_EQ(testenv::MismatchesBesideAWriter(write, read), 0);
    for (const auto& s : stocks) EXPECT_STREQ(s->GetColumnText(ListCol::Ratio), "+2.83%");
}
