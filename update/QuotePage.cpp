#include "update/QuotePage.h"

#include "data/stock/Stock.h"
#include "update/PageScan.h"

namespace pageparse {

using pagescan::FindText;
using pagescan::kNoPos;
using pagescan::Needle;
using pagescan::ReadValue;
using pagescan::SkipTagEnd;

namespace {

// ">1株配当" without its last byte, as the page's UTF-8 bytes.
constexpr Needle kDividendMarker("\x3E\x31\xE6\xA0\xAA\xE9\x85\x8D\xE5\xBD");
constexpr Needle kTimeMarker("<time>");
constexpr Needle kTitle("<title>");

// The markers of one page layout. A marker read "directly" has its value right after it; the
// others end inside a tag, whose end is skipped first.
struct Layout {
    Needle price;
    Needle change;
    Needle item;
    bool valueDirectly;  // price and change
};

constexpr Layout kCurrent = {Needle("<span class=\"StyledNumber__value__"),
                             Needle("<span class=\"StyledNumber__value__"),
                             Needle("DataListItem__value__"), false};
constexpr Layout kAlt = {Needle("<span class=\"_StyledNumber__item_1arhg_6\"><span "
                                "class=\"_StyledNumber__value_1arhg_9\">"),
                         Needle("<span class=\"_StyledNumber__value_1arhg_9\">"),
                         Needle("_DataListItem__value_"), true};
constexpr Layout kIndex = {Needle("<span class=\"_StyledNumber__value_"),
                           Needle("<span class=\"_StyledNumber__value_"),
                           Needle("_DataListItem__value_"), false};
constexpr Needle kWorldValue("_StyledNumber__value_1arhg_9\">");
constexpr Needle kWorldItem("_DataListItem__value_");

// The value after a marker: found from pos, its tag end skipped unless the value follows
// directly. pos moves past the value's start; false when any step fails.
bool ValueAfter(std::string_view body, size_t& pos, const Needle& marker, bool directly,
                std::string_view& value) {
    size_t at = FindText(body, pos, marker);
    if (at != kNoPos && !directly) at = SkipTagEnd(body, at);
    if (at == kNoPos || !ReadValue(body, at, value)) return false;
    pos = at;
    return true;
}

int Fail(CStockQuote& quote, int code) {
    quote.SetError(code);
    return code;
}

// Reads a layout into a copy of the value, which the value takes only when the page read whole:
// a page that fails leaves nothing of what was read before the failure (the items are read by
// position, so a missing one would have given its neighbour's value).
template <typename Reader>
int ReadWhole(CStockQuote& quote, Reader read) {
    CStockQuote scratch = quote;
    const int error = read(scratch);
    if (error == 0) quote = std::move(scratch);
    return error;
}

// A stock page in either layout. When both fail, the error is the one of the layout the page is
// in: the other layout's, unless that one did not even find its price marker.
int ReadEitherLayout(std::string_view body, size_t at, bool withVolume, bool withDividend,
                     int recordPrice, CStockQuote& quote) {
    const int first = ReadWhole(quote, [&](CStockQuote& q) {
        return ParseStockValues(body, at, withVolume, withDividend, recordPrice, q);
    });
    if (first == 0) return 0;
    const int alt = ReadWhole(quote, [&](CStockQuote& q) {
        return ParseStockValuesAlt(body, at, withVolume, withDividend, recordPrice, q);
    });
    if (alt == 0) return 0;
    return Fail(quote, alt == QuoteError::kPrice ? first : alt);
}

bool HasPrice(const CStockQuote& quote, int recordPrice) {
    const std::optional<int> page = quote.PagePrice();
    return (page ? *page : recordPrice) != 0;
}

// The time value: "--:--" says there was no trade yet. False when it is missing.
bool ReadTime(std::string_view body, size_t& pos, CStockQuote& quote, bool& noTradeYet) {
    std::string_view value;
    if (!ValueAfter(body, pos, kTimeMarker, true, value)) return false;
    noTradeYet = value.substr(0, 5) == "--:--";
    quote.ParseTime(std::string(value).c_str());
    return true;
}

// Steps shared by the stock and index pages: price, change, time, then open, high and low
// (or the previous close for all four without a trade today).
int ReadQuoteSteps(std::string_view body, size_t& pos, const Layout& layout, int recordPrice,
                   CStockQuote& quote, bool& done) {
    using namespace QuoteError;
    done = true;
    std::string_view value;
    if (!ValueAfter(body, pos, layout.price, layout.valueDirectly, value)) {
        return Fail(quote, kPrice);
    }
    quote.ParsePrice(value);
    if (!ValueAfter(body, pos, layout.change, layout.valueDirectly, value)) {
        return Fail(quote, kChange);
    }
    quote.ParseChange(value);
    bool noTradeYet = false;
    if (!ReadTime(body, pos, quote, noTradeYet)) return Fail(quote, kTime);
    if (noTradeYet && HasPrice(quote, recordPrice)) return 0;

    size_t at = FindText(body, pos, layout.item);
    if (at != kNoPos) at = SkipTagEnd(body, at);
    if (at == kNoPos) return Fail(quote, kFirstItem);
    pos = at;
    if (!HasPrice(quote, recordPrice)) {
        // No trade today: the first item, the previous close, stands for every price.
        if (!ReadValue(body, pos, value)) return Fail(quote, kOpen);
        quote.ParsePrice(value);
        quote.ParseOpen(value);
        quote.ParseHigh(value);
        quote.ParseLow(value);
        return 0;
    }
    if (!ValueAfter(body, pos, layout.item, false, value)) return Fail(quote, kOpen);
    quote.ParseOpen(value);
    if (!ValueAfter(body, pos, layout.item, false, value)) return Fail(quote, kHigh);
    quote.ParseHigh(value);
    if (!ValueAfter(body, pos, layout.item, false, value)) return Fail(quote, kLow);
    quote.ParseLow(value);
    done = false;
    return 0;
}

int ReadStockLayout(std::string_view body, size_t pos, const Layout& layout, bool withVolume,
                    bool withDividend, int recordPrice, CStockQuote& quote) {
    using namespace QuoteError;
    bool done = false;
    if (int error = ReadQuoteSteps(body, pos, layout, recordPrice, quote, done)) return error;
    if (done || !withVolume) return 0;
    std::string_view value;
    if (!ValueAfter(body, pos, layout.item, false, value)) return Fail(quote, kVolume);
    quote.ParseVolume(value);
    if (!withDividend) return 0;
    size_t at = FindText(body, pos, kDividendMarker);
    if (at != kNoPos) at = FindText(body, at, layout.item);
    if (at != kNoPos) at = SkipTagEnd(body, at);
    if (at == kNoPos) return Fail(quote, kDividend);
    if (!ReadValue(body, at, value)) return Fail(quote, kVolume);
    quote.ParseDividend(value);
    return 0;
}

bool IsWorldIndexCode(std::string_view code) {
    return code < "1100";
}

}  // namespace

int ParseStockValues(std::string_view body, size_t pos, bool withVolume, bool withDividend,
                     int recordPrice, CStockQuote& quote) {
    return ReadStockLayout(body, pos, kCurrent, withVolume, withDividend, recordPrice, quote);
}

int ParseStockValuesAlt(std::string_view body, size_t pos, bool withVolume, bool withDividend,
                        int recordPrice, CStockQuote& quote) {
    return ReadStockLayout(body, pos, kAlt, withVolume, withDividend, recordPrice, quote);
}

int ParseIndexValues(std::string_view body, size_t pos, int recordPrice, CStockQuote& quote) {
    bool done = false;
    return ReadQuoteSteps(body, pos, kIndex, recordPrice, quote, done);
}

int ParseWorldIndexValues(std::string_view body, size_t pos, CStockQuote& quote) {
    using namespace QuoteError;
    const Needle& kValue = kWorldValue;
    const Needle& kItem = kWorldItem;
    std::string_view value;
    if (!ValueAfter(body, pos, kValue, true, value)) return Fail(quote, kPrice);
    quote.ParsePrice(value);
    if (!ValueAfter(body, pos, kValue, true, value)) return Fail(quote, kChange);
    quote.ParseChange(value);
    bool noTradeYet = false;
    if (!ReadTime(body, pos, quote, noTradeYet)) return Fail(quote, kTime);
    if (noTradeYet) return 0;
    size_t at = FindText(body, pos, kItem);
    if (at != kNoPos) at = SkipTagEnd(body, at);
    if (at == kNoPos) return Fail(quote, kFirstItem);
    pos = at;
    if (!ValueAfter(body, pos, kItem, false, value)) return Fail(quote, kOpen);
    quote.ParseOpen(value);
    if (!ValueAfter(body, pos, kItem, false, value)) return Fail(quote, kHigh);
    quote.ParseHigh(value);
    if (!ValueAfter(body, pos, kItem, false, value)) return Fail(quote, kLow);
    quote.ParseLow(value);
    return 0;
}

QuotePageResult ParseQuotePage(std::string_view body, size_t pos, const QuoteSubject& stock,
                               std::string_view ownPrefix, CStockQuote& quote) {
    QuotePageResult result;
    if (IsEquityCode(stock.code)) {
        const std::string own = std::string(ownPrefix) + stock.code + ".";
        const size_t at = FindText(body, pos, Needle(own));
        if (at == kNoPos) return {Fail(quote, StockError::kNoSuchStock), false};
        const bool withVolume = stock.sector >= 1 && stock.sector <= 33;
        result.error = ReadEitherLayout(body, at, withVolume, true, stock.price, quote);
        return result;
    }
    const size_t at = stock.webCode.empty() ? kNoPos : FindText(body, pos, stock.webCode);
    if (at == kNoPos) return {Fail(quote, StockError::kNoSuchStock), false};
    result.error = ReadWhole(
        quote, [&](CStockQuote& q) { return ParseIndexValues(body, at, stock.price, q); });
    if (result.error != 0) Fail(quote, result.error);
    return result;
}

QuotePageResult ParseWorldQuotePage(std::string_view body, size_t pos, const QuoteSubject& stock,
                                    std::string_view ownPrefix, CStockQuote& quote) {
    QuotePageResult result;
    if (IsWorldIndexCode(stock.code)) {
        size_t at = FindText(body, pos, kTitle);
        if (at == kNoPos) return {Fail(quote, QuoteError::kNoTitle), false};
        at = stock.webCode.empty() ? kNoPos : FindText(body, at, "【" + stock.webCode);
        if (at == kNoPos) return {Fail(quote, QuoteError::kWorldSymbol), false};
        result.error =
            ReadWhole(quote, [&](CStockQuote& q) { return ParseWorldIndexValues(body, at, q); });
        if (result.error != 0) Fail(quote, result.error);
        return result;
    }
    const std::string own = std::string(ownPrefix) + stock.webCode;
    const size_t at = stock.webCode.empty() ? kNoPos : FindText(body, pos, own);
    if (at == kNoPos) return {Fail(quote, StockError::kNoSuchStock), false};
    result.error = ReadEitherLayout(body, at, true, false, stock.price, quote);
    return result;
}

}  // namespace pageparse
