/*
 * Keeps a stock record consistent while its numbers, error state, marks and portfolio sums change.
 * The price comes first: with a price of 0 the open, high, low, change and volume setters do
 * nothing, and setting it to 0 wipes the day's values. Setting the change then fixes the previous
 * close, which the ratios and the special quotes build on. Setters only mark a text as pending
 * with its number, while special quotes and page prices write theirs directly. A worker's quote is
 * replayed through these same setters under the exclusive lock. Portfolio rows are added one by
 * one into running totals.
 */
#include "data/stock/Stock.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "data/common/Helpers.h"
#include "data/common/NumberTexts.h"
#include "data/stock/QuoteRecord.h"
#include "data/stock/StockNames.h"
#include "data/universe/UserMarks.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/RecordLock.h"

namespace {

const char kNone[] = "---";

// Takes differences already formed in 64 bits, so two extreme ints cannot overflow before they are
// held to the int range. An a of 500 over a b of 10000 gives 500, which is 5%.
int QuoteRatio(int64_t a, int64_t b) {
    return RatioPermyriad(ClampToInt(a), ClampToInt(b));
}

// Only an ending of exactly ".0" goes: "1234.0" becomes "1234", while "1234.5" and "1234.00" stay
// whole.
std::string CutTrailingPointZero(const std::string& s) {
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, ".0") == 0) return s.substr(0, s.size() - 2);
    return s;
}

}  // namespace

// Both members receive the address of a record still being built: errorCode and watchFolder are
// declared after them and have no value yet, so their constructors must not read those.
CStock::CStock() : alarm(this), funda(this) {}

CStock::~CStock() = default;

// ---- Parts few records hold ----

const CStock::PositionPart& CStock::Positions() const {
    return positions_.Get();
}

CStock::PositionPart& CStock::MutablePositions() {
    plat::AssertRecordsWritable();
    return positions_.Mutable();
}

const ChartStats& CStock::Chart() const {
    return chart_.Get().stats;
}

// Writing through this reference does not touch ChartTexts(); FormatRatios has to run afterwards
// to bring the texts in line.
ChartStats& CStock::MutableChart() {
    plat::AssertRecordsWritable();
    return chart_.Mutable().stats;
}

const ChartStatTexts& CStock::ChartTexts() const {
    return chart_.Get().texts;
}

const CStock::ReportPart& CStock::Report() const {
    return report_.Get();
}

CStock::ReportPart& CStock::MutableReport() {
    plat::AssertRecordsWritable();
    return report_.Mutable();
}

// ---- Stored numbers ----

void CStock::ResetQuote() {
    // The special quotes, their ratios and prevClose are left as they are; only the values that
    // depend on a traded price go.
    for (QuoteText t :
         {kPriceText, kShortPriceText, kOpenText, kHighText, kLowText, kChangeText, kVolumeText})
        MarkQuoteText(t, false, 0);
    for (int t = 0; t < kRatioTextCount; ++t) ratioTexts_.Mark(t, false);
    open = high = low = change = 0;
    changeRatio = gapRatio = 0;
    highPrevRatio = lowPrevRatio = rangeRatio = openRatio = lowRatio = highRatio = 0;
    upperShadowRatio = 0;
    volume = 0;
}

void CStock::SetPrice(int value) {
    plat::AssertRecordsWritable();
    // Any price, even 0, ends the error state, so an error meant to last must be set after the
    // price. The ratios are not recomputed for a nonzero price; they follow as the open, high, low
    // and change are set.
    ClearFlags(StockFlag::kError);
    errorCode = 0;
    price = value;
    if (value != 0) {
        MarkQuoteText(kPriceText, true, value);
        MarkQuoteText(kShortPriceText, true, value);
    } else {
        ResetQuote();
    }
}

void CStock::StorePriceValue(int value, int& field, QuoteText text) {
    field = value >= 1 ? value : 0;
    MarkQuoteText(text, field != 0, field);
}

void CStock::SetOpen(int value) {
    plat::AssertRecordsWritable();
    // Without a price the value is dropped, not kept for later, so SetPrice has to run first.
    if (price == 0) return;
    StorePriceValue(value, open, kOpenText);
    UpdateOpenRatio();
}

void CStock::SetHigh(int value) {
    plat::AssertRecordsWritable();
    if (price == 0) return;
    StorePriceValue(value, high, kHighText);
    UpdateRangeRatio();
    UpdateHighPrevRatio();
    UpdateHighRatio();
    // The shadow also depends on the open, and SetOpen does not refresh it, so the open is set
    // before the high.
    UpdateUpperShadow();
}

void CStock::SetLow(int value) {
    plat::AssertRecordsWritable();
    if (price == 0) return;
    StorePriceValue(value, low, kLowText);
    UpdateRangeRatio();
    UpdateLowPrevRatio();
    UpdateLowRatio();
}

void CStock::SetDayQuote(int priceValue, int openValue, int highValue, int lowValue,
                         int changeValue, int volumeValue) {
    // Goes through SetPrice so that the error state is cleared and a price of 0 resets the day's
    // values.
    SetPrice(priceValue);
    if (price == 0) return;  // the other values are kept only with a price
    StorePriceValue(openValue, open, kOpenText);
    StorePriceValue(highValue, high, kHighText);
    StorePriceValue(lowValue, low, kLowText);
    // The ratios of the price to the open, high and low; those to the previous close follow
    // the change.
    UpdateOpenRatio();
    UpdateHighRatio();
    UpdateUpperShadow();
    UpdateLowRatio();
    SetChange(changeValue);
    SetVolume(volumeValue);
}

void CStock::SetChange(int value) {
    plat::AssertRecordsWritable();
    if (price == 0) return;
    // Unlike the prices, a change of 0 or below is a real value and its text is shown.
    change = value;
    MarkQuoteText(kChangeText, true, value);
    // Must come first: it stores prevClose, which UpdateGapRatio reads. Price 10500 and change 500
    // give a prevClose of 10000 and a change ratio of 500 (5%).
    UpdateChangeRatio();
    UpdateGapRatio();
    UpdateRangeRatio();
    UpdateHighPrevRatio();
    UpdateLowPrevRatio();
}

void CStock::SetVolume(int value) {
    plat::AssertRecordsWritable();
    if (price == 0) return;
    // A volume of 0 also means "no trades" to SetBidQuote, so the volume is set before the special
    // quotes.
    volume = value > 0 ? value : 0;
    MarkQuoteText(kVolumeText, volume != 0, volume);
}

void CStock::SetAskQuote(int value) {
    plat::AssertRecordsWritable();
    if (!IsEquity()) return;
    ask = value > 0 ? value : 0;
    // Special quotes are in the price unit, so they read like the price.
    MarkQuoteText(kAskText, ask > 0, ask);
    // Cleared here and set again only by SetBidQuote, which also compares against the new ask; the
    // ask therefore goes before the bid.
    ClearFlags(StockFlag::kSpecialQuote);
    askRatio = ask != 0 && prevClose != 0 ? QuoteRatio(int64_t{ask} - prevClose, prevClose) : 0;
}

void CStock::SetBidQuote(int value) {
    plat::AssertRecordsWritable();
    if (!IsEquity()) return;
    bid = value > 0 ? value : 0;
    MarkQuoteText(kBidText, bid > 0, bid);
    // The quote replaces the price when both sides are equal or just one is present. Two different
    // nonzero quotes leave the price alone.
    bool both = ask == bid && ask != 0;
    bool one = (ask != 0) != (bid != 0);
    if (volume == 0 && (both || one)) {
        // Without trades the special quote stands for the price.
        int quote = bid < ask ? ask : bid;
        // The text of the quote taken, ask or bid, in the price's unit.
        WriteQuoteText(kPriceText) = "*" + PriceUnitText(quote);
        // The price is assigned before SetChange, which ignores a record without a price and
        // derives prevClose from it again. With prevClose 10000 and only a bid of 10300, the
        // change becomes 300 and prevClose stays 10300 - 300 = 10000.
        price = quote;
        if (prevClose != 0) {
            SetChange(ClampToInt(int64_t{quote} - prevClose));
            if (change != 0) {
                SetFlags(StockFlag::kSpecialQuote);
                // The words take the place of the volume text while volume itself stays 0; a
                // SetVolume after this would mark the text anew and lose them.
                WriteQuoteText(kVolumeText) = change > 0 ? "買い気配" : "売り気配";
            }
        }
    }
    bidRatio = bid != 0 && prevClose != 0 ? QuoteRatio(int64_t{bid} - prevClose, prevClose) : 0;
}

// ---- A worker's quote ----

bool CStock::ApplyQuote(const CStockQuote& quote) {
    plat::AssertRecordLockExclusive();
    if (quote.Code() != code) return false;
    using Step = CStockQuote::Step;
    // The order matters, since the steps build on each other: a SetPrice after a SetError clears
    // the error, and a SetOpen before the first price is ignored.
    for (const CStockQuote::Entry& e : quote.Entries()) {
        switch (e.step) {
            case Step::Page:
                ApplyPageValue(e.page);
                break;
            case Step::Dividend:
                funda.ParseDividend(e.text);
                break;
            case Step::SetPrice:
                SetPrice(e.number);
                break;
            case Step::SetOpen:
                SetOpen(e.number);
                break;
            case Step::SetHigh:
                SetHigh(e.number);
                break;
            case Step::SetLow:
                SetLow(e.number);
                break;
            case Step::SetChange:
                SetChange(e.number);
                break;
            case Step::SetVolume:
                SetVolume(e.number);
                break;
            case Step::SetAskQuote:
                SetAskQuote(e.number);
                break;
            case Step::SetBidQuote:
                SetBidQuote(e.number);
                break;
            case Step::SetError:
                SetError(e.number);
                break;
            case Step::ClearError:
                ClearError();
                break;
        }
    }
    return true;
}

// ---- Derived ratios ----

void CStock::StorePriceText(std::string text) {
    // The short form is cut first because the next line moves the text away.
    WriteQuoteText(kShortPriceText) = CutTrailingPointZero(text);
    WriteQuoteText(kPriceText) = std::move(text);
}

void CStock::MarkQuoteText(QuoteText t, bool shown, int value) {
    // The unit is noted with the number, so the text can be made later from these two alone. The
    // flag of kOpenText, index 2, is 34. The number is a copy: assigning the field directly does
    // not change the pending text.
    quoteTexts_.SetFlag(kTenthsFlags + t, IsEquity());
    quoteTexts_.Mark(t, shown);
    quoteTextValue_[t] = value;
}

std::string& CStock::WriteQuoteText(QuoteText t) {
    return QuoteSlot(quoteTexts_.WriteNow(t), t);
}

void CStock::UpdateGapRatio() {
    // Reads the stored prevClose, not PreviousClose(), so it is only as fresh as the last
    // UpdateChangeRatio.
    gapRatio = open != 0 && prevClose != 0 ? QuoteRatio(int64_t{open} - prevClose, prevClose) : 0;
    ratioTexts_.Mark(kGapRatio, true);
}

void CStock::UpdateChangeRatio() {
    plat::AssertRecordsWritable();
    // The field is an int, so a difference beyond its range is held at the limit: price 2147483647
    // with change -1 would be one too many.
    prevClose = ClampToInt(PreviousClose());
    if (prevClose == 0) {
        ratioTexts_.Mark(kChangeRatio, false);  // the ratio stays as it was
        return;
    }
    changeRatio = RatioPermyriad(change, prevClose);
    ratioTexts_.Mark(kChangeRatio, true);
}

void CStock::UpdateHighPrevRatio() {
    plat::AssertRecordsWritable();
    // high + change - price is the high less the previous close, and price != change keeps that
    // close from being a zero divisor. High 10600, price 10500 and change 500 give 600 over 10000,
    // or 6%.
    highPrevRatio = high != 0 && price != change
                        ? QuoteRatio(int64_t{high} + change - price, PreviousClose())
                        : 0;
    ratioTexts_.Mark(kHighPrevRatio, true);
}

void CStock::UpdateLowPrevRatio() {
    plat::AssertRecordsWritable();
    // The same form as for the high: low 9900, price 10500 and change 500 give -100 over 10000, or
    // -1%.
    lowPrevRatio = low != 0 && price != change
                       ? QuoteRatio(int64_t{low} + change - price, PreviousClose())
                       : 0;
    ratioTexts_.Mark(kLowPrevRatio, true);
}

void CStock::UpdateRangeRatio() {
    plat::AssertRecordsWritable();
    rangeRatio = high != 0 && low != 0 ? QuoteRatio(int64_t{high} - low, PreviousClose()) : 0;
    ratioTexts_.Mark(kRangeRatio, true);
}

void CStock::UpdateOpenRatio() {
    plat::AssertRecordsWritable();
    openRatio = open != 0 && price != 0 ? QuoteRatio(int64_t{price} - open, open) : 0;
    ratioTexts_.Mark(kOpenRatio, true);
}

void CStock::UpdateLowRatio() {
    plat::AssertRecordsWritable();
    lowRatio = low != 0 && price != 0 ? QuoteRatio(int64_t{price} - low, low) : 0;
    ratioTexts_.Mark(kLowRatio, true);
}

void CStock::UpdateHighRatio() {
    plat::AssertRecordsWritable();
    highRatio = high != 0 && price != 0 ? QuoteRatio(int64_t{price} - high, high) : 0;
    ratioTexts_.Mark(kHighRatio, true);
}

void CStock::UpdateUpperShadow() {
    plat::AssertRecordsWritable();
    // The shadow runs from the top of the candle's body, the higher of open and price, up to the
    // high, and is always measured against the price. Price 10000, open 10200 and high 10500 give
    // 300 (3%); with an open of 9900 it is 500 (5%).
    if (price >= open) {
        upperShadowRatio = high != 0 && price != 0 ? QuoteRatio(int64_t{high} - price, price) : 0;
    } else {
        upperShadowRatio =
            high != 0 && open != 0 && price != 0 ? QuoteRatio(int64_t{high} - open, price) : 0;
    }
    ratioTexts_.Mark(kUpperShadow, true);
}

// ---- Error state ----

void CStock::SetError(int code) {
    plat::AssertRecordsWritable();
    SetFlags(StockFlag::kError);
    errorCode = code;
    // A code of 0 or below still raises the error flag but keeps the previous error text. The
    // parameter hides the member that holds the stock code.
    if (code <= 0) return;
    if (const char* name = ErrorName(code)) {
        errorText = name;
    } else {
        char buf[48];
        // The longest result fits: 27 UTF-8 bytes of words, two brackets and ten digits make 39
        // plus the terminator. In CP932 that is 30 bytes, within the limit of 31.
        std::snprintf(buf, sizeof buf, "%s(%d)", "フォーマットエラー", code);
        errorText = plat::Cp932Cut(buf, kErrorTextBytes);
    }
}

void CStock::ClearError() {
    plat::AssertRecordsWritable();
    if (!HasFlag(StockFlag::kError)) return;
    ClearFlags(StockFlag::kError);
    // errorText keeps its last words, so whether it applies is told by kError, not by the text.
    errorCode = 0;
}

// ---- Marks ----

int CStock::SetMemoLine(std::string_view text) {
    plat::AssertRecordsWritable();
    std::string line(text);
    // A memo is one field of a tab-separated line: no tab or line break may split it.
    for (char& c : line) {
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    }
    line = plat::Cp932Cut(line, kMemoBytes);
    // Compared after the blanks and the cut, in the form that is stored, so passing the same raw
    // text twice reports no change the second time.
    if (line == memo) return 0;
    memo = std::move(line);
    return 1;
}

void CStock::SetHasMemo(bool on, bool markDirty) {
    if (on) {
        SetFlags(StockFlag::kHasMemo);
    } else {
        ClearFlags(StockFlag::kHasMemo);
    }
    if (markDirty) MarkUserMarksDirty(UserMarkFile::Memo);
}

void CStock::SetHasZaimu(bool on, bool markDirty) {
    if (on) {
        SetFlags(StockFlag::kHasZaimu);
    } else {
        // Clearing a flag that is not set leaves the mark file alone; setting one marks the file
        // dirty even if it was set already.
        if (!HasFlag(StockFlag::kHasZaimu)) return;
        ClearFlags(StockFlag::kHasZaimu);
    }
    if (markDirty) MarkUserMarksDirty(UserMarkFile::Zaimu);
}

int CStock::FusenColor() const {
    uint32_t f = Flags();
    // Should several colour bits be set, the highest colour wins.
    if (f & StockFlag::kFusen3) return 3;
    if (f & StockFlag::kFusen2) return 2;
    if (f & StockFlag::kFusen1) return 1;
    return 0;
}

int CStock::CycleFusen(bool markDirty) {
    static const uint32_t kBits[] = {0, StockFlag::kFusen1, StockFlag::kFusen2, StockFlag::kFusen3};
    int next = (FusenColor() + 1) % 4;
    // All colour bits go before the new one is set, so the old colour cannot remain beside it.
    // After colour 3, (3 + 1) % 4 is 0 and no bit is set.
    ClearFlags(StockFlag::kFusenMask);
    if (next != 0) SetFlags(kBits[next]);
    if (markDirty) MarkUserMarksDirty(UserMarkFile::Fusen);
    return next;
}

void CStock::ClearFusen(bool markDirty) {
    if (!HasFlag(StockFlag::kFusenMask)) return;
    ClearFlags(StockFlag::kFusenMask);
    if (markDirty) MarkUserMarksDirty(UserMarkFile::Fusen);
}

void CStock::SetWatchListed(bool on, int folder) {
    plat::AssertRecordsWritable();
    if (on) {
        SetFlags(StockFlag::kWatch);
        // The first folder is kept: a stock listed in folder 2 and then in folder 5 stays at 2
        // until it is taken off, which forgets the folder whichever one is passed.
        if (watchFolder == -1) watchFolder = folder;
    } else {
        watchFolder = -1;
        ClearFlags(StockFlag::kWatch);
    }
}

// ---- Position totals ----

void CStock::ClearPositionTotals() {
    // AddPositionRow only ever adds, so a recount has to start here or the rows are counted twice.
    plat::AssertRecordsWritable();
    if (!positions_.Made()) return;  // nothing to clear; the texts stay until the next format
    PositionPart& p = positions_.Mutable();
    p.allTotals = PositionTotals();
    p.openTotals = PositionTotals();
    p.boughtShares = p.soldShares = 0;
}

namespace {
// amount x 100 / shares, rounded; a stored amount too large for that product gives an average
// beyond any int, held at the limit.
int AveragePrice(int64_t amount, int shares) {
    // shares must not be 0. Past this bound even 2147483647 shares would leave an average of about
    // 4.29 billion, above INT_MAX, so the limit with the sign of the quotient is returned.
    if (amount > INT64_MAX / 100 || amount < INT64_MIN / 100) {
        return (amount < 0) != (shares < 0) ? INT_MIN : INT_MAX;
    }
    return DivRound(amount * 100, shares, true);
}

// The sums of stored rows are held at the limits instead of overflowing.
void AddRow(PositionTotals& t, const PositionRowValues& row) {
    t.buyAmount = SaturatingAdd(t.buyAmount, row.buyAmount);
    t.acquisition = SaturatingAdd(t.acquisition, row.acquisition);
    t.valuation = SaturatingAdd(t.valuation, row.valuation);
    t.netProfit = SaturatingAdd(t.netProfit, row.netProfit);
    t.profit = SaturatingAdd(t.profit, row.profit);
    t.fee = ClampToInt(int64_t{t.fee} + row.fee);
    t.tax = ClampToInt(int64_t{t.tax} + row.tax);
    t.shares = ClampToInt(int64_t{t.shares} + row.shares);
    // Averages come from the sums, not from the rows' own averages: 100 shares for 50000 and 300
    // for 210000 give 260000 x 100 / 400 = 65000, or 650.00. Shares that add up to 0 leave no
    // divisor.
    if (t.shares != 0) {
        t.avgBuy = AveragePrice(t.buyAmount, t.shares);
        t.avgSell = AveragePrice(t.valuation, t.shares);
    } else {
        t.avgBuy = t.avgSell = 0;
    }
}
}  // namespace

void CStock::AddPositionRow(const PositionRowValues& row) {
    plat::AssertRecordsWritable();
    // Rows are ignored until the stock carries kPortfolio, so the flag is set before its rows are
    // added.
    if (!HasFlag(StockFlag::kPortfolio)) return;
    PositionPart& p = MutablePositions();
    AddRow(p.allTotals, row);
    // Settled rows count only in allTotals. Rows of 100 shares of kind 1, 50 of kind 3 and 200 of
    // kind 4 give 350 in all, 150 open, 100 bought and 50 sold.
    if (row.kind != 4) {
        AddRow(p.openTotals, row);
        if (row.kind == 1 || row.kind == 2)
            p.boughtShares = ClampToInt(int64_t{p.boughtShares} + row.shares);
        if (row.kind == 3) p.soldShares = ClampToInt(int64_t{p.soldShares} + row.shares);
    }
    FormatPositionTotals();
}

// ---- Web symbols ----

int CStock::GetWebCode(std::string* out) const {
    if (!out || code.size() != 4) return 0;
    if (IsEquity()) {
        *out = code;
        return 1;
    }
    if (code == "1001") {
        *out = "998407";
        return 1;
    }
    if (code == "1003") {
        *out = "998405";
        return 1;
    }
    if (code == "1004") {
        *out = "23337";
        return 1;
    }
    // Only codes that are a number with an entry in the symbol tables have a symbol.
    for (char c : code) {
        // std::atoi stops at the first other character, so "12A4" would be looked up as 12 and
        // could match a wrong entry.
        if (c < '0' || c > '9') return 0;
    }
    // The result is 0 with or without a table symbol, so a caller who wants it empties the string
    // beforehand and looks at it afterwards.
    if (const char* symbol = WebSymbolOf(std::atoi(code.c_str()))) *out = symbol;
    return 0;
}

// ---- Stores ----

void CStock::SaveQuote(CQuoteDB& db) {
    // The result is dropped here; a caller that must know whether the record was written calls
    // StoreQuoteRecord itself.
    StoreQuoteRecord(this, db);
}
