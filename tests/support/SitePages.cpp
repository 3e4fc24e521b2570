/*
 * Builds the answers of a test site in memory: quote, history, company and error pages, chart JSON
 * and a file of coded lines. The Generated functions derive values from a hash of the code, and
 * the page functions wrap given values in markup, so a test can pass generated or hand-written
 * ones. A quote page is put together in the order Head, BrandBar, filler, StockBoard, filler,
 * Tail. Omit flags leave out single pieces, so that a reader's handling of incomplete pages can be
 * tested. There is no changing shared state: the same arguments give the same text.
 */
#include "SitePages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace sitepages {
namespace {

// Real pages of the portal weigh a few hundred kilobytes, most of it navigation, news lists
// and the page's state; the values sit in the middle.
constexpr size_t kQuoteHead = 36 * 1024;
// Used whole after the board of a stock page and halved on the index, world index and US pages,
// which makes about 236 KB and 136 KB of filler with the head part.
constexpr size_t kQuoteTail = 200 * 1024;
constexpr size_t kHistoryHead = 30 * 1024;
constexpr size_t kHistoryTail = 90 * 1024;

// Spreads a change in any input bit over the whole result. Each step can be undone, so different
// inputs give different outputs, but 0 stays 0; callers that loop on it therefore add something to
// the value first.
uint64_t Mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

// The salt gives one code several separate number streams: 1 to 6 seed the filler, 7 to 13 the
// quotes, 20 to 24 the history rows, 30 to 34 the chart bars and 40 the coded file. Reusing a salt
// would tie two values together, and changing one changes the generated data.
uint64_t HashOf(std::string_view s, uint64_t salt = 0) {
    uint64_t h = 1469598103934665603ULL ^ salt;
    // Reading the bytes as unsigned keeps UTF-8 text from being sign-extended, so the hash does
    // not depend on whether char is signed.
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
    return Mix(h);
}

// Writes numbers into a fixed buffer: the filler makes thousands of them a page, and the
// test site serves pages as fast as the update asks for them.
class Writer {
public:
    // Starts writing at the given address. There is no bounds check and no terminator, so the
    // caller provides a buffer large enough for the whole chain and takes the length from End().
    explicit Writer(char* at) : at_(at) {}
    Writer& Text(std::string_view s) {
        std::memcpy(at_, s.data(), s.size());
        at_ += s.size();
        return *this;
    }
    // Decimal, at least `width` digits (zero-padded).
    Writer& Dec(uint64_t v, int width = 1) {
        // A 64-bit value has at most 20 decimal digits; the width asked for must not go beyond the
        // 24 places either.
        char digits[24];
        int n = 0;
        // Digits come out lowest first, are padded, and are then copied backwards: 7 with width 2
        // is stored as '7', '0' and written as 07. Testing after the first round makes 0 write one
        // digit.
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
        while (n < width) digits[n++] = '0';
        while (n) *at_++ = digits[--n];
        return *this;
    }
    // Six lower-case hex digits of the low 24 bits.
    Writer& Hex6(uint64_t v) {
        static constexpr char kHex[] = "0123456789abcdef";
        for (int shift = 20; shift >= 0; shift -= 4) *at_++ = kHex[(v >> shift) & 0xF];
        return *this;
    }
    char* End() const { return at_; }

private:
    char* at_;
};

// Markup without any marker the parsers look for: news lists and a state script. Appended to
// `page`; `bytes` counts the filler alone.
void AppendFiller(std::string& page, size_t bytes, uint64_t seed) {
    // The page may already hold text, so the filler's length is counted from here.
    const size_t from = page.size();
    // Growing to at least twice the capacity saves repeated copying when a page gets several
    // blocks; the 512 extra bytes leave room for the closing markup.
    if (page.capacity() < from + bytes + 512)
        page.reserve(std::max(page.capacity() * 2, from + bytes + 512));
    auto size = [&] { return page.size() - from; };
    page += "<section class=\"_NewsList_k3f9a_1\"><ul>";
    uint64_t n = seed;
    char item[512];  // the longest item is under 400 bytes
    // News items take up to three fifths of the block. The 400 bytes held back are more than one
    // item needs, so the last one does not run over: for a block of 36,864 bytes the loop ends
    // once 21,718 are reached.
    while (size() + 400 < bytes * 3 / 5) {
        // The added 1 keeps a value of 0 from repeating for ever, as Mix(0) is 0.
        n = Mix(n + 1);
        Writer w(item);
        w.Text("<li class=\"_NewsList__item_k3f9a_21\"><a href=\"/news/detail/")
            .Dec(n % 100000000, 8)
            .Text("\" data-cl-params=\"_cl_vmodule:news;_cl_link:title;_cl_position:")
            .Dec(n % 50)
            .Text("\">東証プライム 午前の取引 ")
            .Dec(n % 1900)
            .Text(" 銘柄が上昇 業種別指数の動向</a><span class=\"_NewsList__date_k3f9a_30\">")
            .Dec(1 + n % 12)
            .Text("/")
            .Dec(1 + n % 28)
            .Text(" ")
            .Dec(n % 24, 2)
            .Text(":")
            .Dec(n % 60, 2)
            .Text("</span></li>");
        page.append(item, w.End());
    }
    page += "</ul></section><script>window.__PRELOADED_STATE__={\"pageInfo\":{\"spaceId\":";
    page += std::to_string(seed % 2000000000);
    page += "},\"ranking\":[";
    // The comma goes before every entry but the first, so the array has no trailing comma and
    // stays valid JSON.
    bool first = true;
    // The second loop fills the rest, keeping 200 bytes back for one entry and the closing text.
    // For a very small block neither loop runs, but the surrounding markup is still written.
    while (size() + 200 < bytes) {
        n = Mix(n + 7);
        Writer w(item);
        w.Text(first ? "{\"rank\":" : ",{\"rank\":")
            .Dec(n % 100)
            .Text(",\"code\":\"")
            .Dec(1300 + n % 8700, 4)
            .Text("\",\"value\":")
            .Dec(n % 99999)
            .Text(".")
            .Dec(n % 10)
            .Text(",\"ratio\":\"")
            .Dec(n % 30)
            .Text(".")
            .Dec((n >> 8) % 100, 2)
            .Text("\",\"tag\":\"p")
            .Hex6(n)
            .Text("\"}");
        page.append(item, w.End());
        first = false;
    }
    page += "]};</script>";
}

// Opens the document and its body, which Tail closes. An empty selfAddress leaves out both the
// canonical link and the og:url entry, so a page can be served that does not say which address it
// belongs to.
std::string Head(const PageContext& ctx, std::string_view title, std::string_view selfAddress,
                 bool withTitle) {
    std::string out =
        "<!DOCTYPE html><html lang=\"ja\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">";
    if (withTitle) {
        out += "<title>";
        out += title;
        out += "</title>";
    }
    if (!selfAddress.empty()) {
        out += "<link rel=\"canonical\" href=\"";
        out += selfAddress;
        out += "\"><meta property=\"og:url\" content=\"";
        out += selfAddress;
        out += "\">";
    }
    out += "<link rel=\"stylesheet\" href=\"/_next/static/css/a81c03f2e5.css\"></head><body>";
    (void)ctx;
    return out;
}

// The closing div belongs to the root element that BrandBar opens, so a page that ends with this
// must have called BrandBar before.
std::string Tail() {
    return "<footer class=\"_Footer_1x2ab_1\"><p>掲載情報の著作権は提供元企業等に帰属します。</p>"
           "</footer></div></body></html>\n";
}

// Without the brand the header and its link stay in place, empty; just the name is missing, so the
// structure of the page does not change.
std::string BrandBar(const PageContext& ctx, unsigned omit) {
    std::string out = "<div id=\"root\"><header class=\"_Header_7u3bn_1\"><a href=\"/\">";
    if (!(omit & kOmitBrand)) out += ctx.brand;
    out += "</a></header>";
    return out;
}

// One value in a data-list item of either layout.
void Item(std::string& out, bool alt, std::string_view label, std::string_view value) {
    out += alt ? "<li class=\"_DataListItem_1ahq0_1\"><dt class=\"_DataListItem__name_1ahq0_5\">"
               : "<li class=\"DataListItem__3bG9\"><dt class=\"DataListItem__name__3RQJ\">";
    out += label;
    out += alt ? "</dt><dd class=\"_DataListItem__value_1ahq0_12\">"
               : "</dt><dd class=\"DataListItem__value__2S2Y\">";
    out += value;
    out += "</dd></li>";
}

// The two class names are those of the alternate and the current layout; a reader that knows one
// of them finds nothing in a page of the other.
void Number(std::string& out, bool alt, std::string_view value) {
    out += alt ? "<span class=\"_StyledNumber__value_1arhg_9\">"
               : "<span class=\"StyledNumber__value__3rXW\">";
    out += value;
    out += "</span>";
}

// The price board and the data list of a stock page (current or alternate layout), as
// ParseStockValues and its fallback read them.
std::string StockBoard(const QuoteValues& v, bool alt, unsigned omit, bool withDividend) {
    std::string out = "<main><div class=\"_BasePriceBoard_1tkwp_1\"><h2>";
    out += v.name;
    out += "</h2><div class=\"_BasePriceBoard__price_1tkwp_20\">";
    // The currency suffix goes together with the price, so the price element is left completely
    // empty.
    if (!(omit & kOmitPrice)) {
        if (alt) {
            out += "<span class=\"_StyledNumber__item_1arhg_6\">";
            Number(out, true, v.price);
            out += "</span>";
        } else {
            out += "<span class=\"StyledNumber__item__1-qG\">";
            Number(out, false, v.price);
            out += "</span>";
        }
        out += "<span class=\"_StyledNumber__suffix_1arhg_12\">円</span>";
    }
    out += "</div><div class=\"_PriceChangeLabel_hse06_1\">前日比";
    // Leaves the label standing without a number after it. The rate is a fixed 0.42 and does not
    // follow v.change, so a test must not compare the two.
    if (!(omit & kOmitChange)) {
        Number(out, alt, v.change);
        out += "(<span class=\"_PriceChangeLabel__rate_hse06_60\">0.42</span>%)";
    }
    out += "</div><ul class=\"_PriceBoardMain__supplement_14k9o_64\"><li>リアルタイム株価";
    if (!(omit & kOmitTime)) {
        out += "<time>";
        out += v.time;
        out += "</time>";
    }
    out += "</li></ul></div><section class=\"_StocksDetail_1s5yw_1\"><ul>";
    // Gives the position at which the data list breaks off: leaving out one item also drops those
    // after it. kOmitHigh gives 2, so the previous close and the opening price remain. With
    // several flags set the earliest position wins, and 99 stands for a full list.
    unsigned itemsFrom = (omit & kOmitFirstItem) ? 0
                         : (omit & kOmitOpen)    ? 1
                         : (omit & kOmitHigh)    ? 2
                         : (omit & kOmitLow)     ? 3
                         : (omit & kOmitVolume)  ? 4
                                                 : 99;
    const std::pair<const char*, std::string_view> items[] = {{"前日終値", v.prevClose},
                                                              {"始値", v.open},
                                                              {"高値", v.high},
                                                              {"安値", v.low},
                                                              {"出来高", v.volume}};
    for (unsigned i = 0; i < 5 && i < itemsFrom; ++i)
        Item(out, alt, items[i].first, items[i].second);
    // These two items have fixed texts and follow only a full list; otherwise they would stand
    // right after the break.
    if (itemsFrom == 99) {
        Item(out, alt, "売買代金", "54,630,518");
        Item(out, alt, "値幅制限", "2,450～3,450");
    }
    out += "</ul></section>";
    // The reference section comes last, so a list that was cut short has none, whatever
    // withDividend says.
    if (withDividend && itemsFrom == 99) {
        out += "<section class=\"_RefIndex_15a7c_1\"><h2>参考指標</h2><ul>";
        Item(out, alt, "時価総額", "48,156,123");
        Item(out, alt, "発行済株数", "16,314,987,460");
        Item(out, alt, "配当利回り", "2.54");
        // Without the label the whole item is gone. With kOmitDividendItem the label stays and its
        // value is missing, so a reader that searches on from the label must not take a later
        // number for the dividend.
        if (!(omit & kOmitDividendLabel)) {
            out += alt ? "<li class=\"_DataListItem_1ahq0_1\"><dt "
                         "class=\"_DataListItem__name_1ahq0_5\">"
                       : "<li class=\"DataListItem__3bG9\"><dt class=\"DataListItem__name__3RQJ\">";
            out += "<span>1株配当</span><span>（会社予想）</span></dt>";
            if (!(omit & kOmitDividendItem)) {
                out += alt ? "<dd class=\"_DataListItem__value_1ahq0_12\">"
                           : "<dd class=\"DataListItem__value__2S2Y\">";
                out += v.dividend;
                out += "</dd>";
            }
            out += "</li>";
        }
        out += "</ul></section>";
    }
    out += "</main>";
    return out;
}

// Groups the digits without the sign and puts the sign in front at the end, so that it does not
// count as a digit: -123456 becomes -123,456.
std::string ThousandsText(int64_t value) {
    bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the number of digits left is a multiple of three, but not before
        // the first: 1234567 gets commas at i = 1 and i = 4.
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

// A value in hundredths as "38,487.90".
std::string HundredthsText(int64_t hundredths) {
    // The sign is taken off before dividing, since -50 / 100 is 0 and would lose it; -50 becomes
    // -0.50. The fraction is padded to two digits, so 5 becomes 0.05.
    std::string sign = hundredths < 0 ? "-" : "";
    if (hundredths < 0) hundredths = -hundredths;
    char frac[8];
    std::snprintf(frac, sizeof frac, ".%02d", static_cast<int>(hundredths % 100));
    return sign + ThousandsText(hundredths / 100) + frac;
}

// The magnitude is formatted alone and the sign added once. No change counts as positive: 0 gives
// +0 or +0.00.
std::string SignedText(int64_t value, bool hundredths) {
    std::string body = hundredths ? HundredthsText(value < 0 ? -value : value)
                                  : ThousandsText(value < 0 ? -value : value);
    return (value < 0 ? "-" : "+") + body;
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
    // January and February are counted as the end of the year before, which puts a leap day last
    // in its year. 1970-01-01 becomes year 1969 with day 306 counted from 1 March, and the sum
    // below comes to 719468 - 719468 = 0.
    y -= m <= 2;
    // The shift for negative years makes the division round down, so yoe stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    // Rounds down for days before the start of the count as well, which keeps doe within one
    // 400-year cycle of 146097 days.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far before dividing by 365, so that the last day of a leap
    // year is not counted into the next year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March as 0, so 10 and 11 are January and February. Those two belong to
    // the next calendar year, which is added back in the line below.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

int WeekdayOfDays(int64_t days) {  // 0 Sunday
    // Day 0 was a Thursday, so it must give 4. Adding 11 instead of 4 keeps the sum positive when
    // days before 1970 leave a negative remainder: day -1 gives 10 % 7 = 3, a Wednesday.
    return static_cast<int>(((days % 7) + 11) % 7);
}

// The level of a code's prices in its unit (yen, or hundredths for indices and US stocks).
int64_t LevelOf(std::string_view code, bool hundredths) {
    // Depends on the code alone, so a code's quote and history stay near one price. Stocks get 300
    // to 9,299 yen; in hundredths the range is 5,000 to 4,004,999, that is 50.00 to 40,049.99.
    uint64_t h = HashOf(code);
    return hundredths ? 5000 + static_cast<int64_t>(h % 4000000)
                      : 300 + static_cast<int64_t>(h % 9000);
}

}  // namespace

std::string StockQuotePage(const PageContext& ctx, std::string_view code, std::string_view pageId,
                           const QuoteValues& v, QuoteLayout layout, unsigned omit) {
    // An empty address makes Head leave out the page's links to itself.
    std::string self = (omit & kOmitOwnAddress) ? "" : ctx.quotePrefix + std::string(pageId);
    std::string title = v.name + "【" + std::string(code) + "】：株価・株式情報 - " + ctx.brand;
    // Either flag also takes the code and the brand out of the title, so a page without its own
    // address does not name its code there either.
    if (omit & kOmitBrand) title = v.name + "：株価・株式情報";
    if (omit & kOmitOwnAddress) title = v.name + "：株価・株式情報";
    std::string out = Head(ctx, title, self, true);
    out += BrandBar(ctx, omit);
    // The salts 1 and 2 make the blocks before and after the board differ, while repeated requests
    // for a code get the same page.
    AppendFiller(out, kQuoteHead, HashOf(code, 1));
    out += StockBoard(v, layout == QuoteLayout::Alternate, omit, true);
    AppendFiller(out, kQuoteTail, HashOf(code, 2));
    out += Tail();
    return out;
}

// The title carries the code but not the brand, which stands in the header alone. Without the
// page's own address the code is left out of the title too, and no dividend section is written.
std::string IndexQuotePage(const PageContext& ctx, std::string_view webCode,
                           std::string_view pageId, const QuoteValues& v, unsigned omit) {
    std::string self = (omit & kOmitOwnAddress) ? "" : ctx.quotePrefix + std::string(pageId);
    std::string title = v.name;
    if (!(omit & kOmitOwnAddress)) title += "【" + std::string(webCode) + "】";
    title += "：指数・株価";
    std::string out = Head(ctx, title, self, true);
    out += BrandBar(ctx, omit);
    AppendFiller(out, kQuoteHead, HashOf(webCode, 1));
    // Indices use the alternate markup for their board.
    out += StockBoard(v, true, omit, false);
    AppendFiller(out, kQuoteTail / 2, HashOf(webCode, 2));
    out += Tail();
    return out;
}

// Has no address of its own in the page, so the symbol in the title is what identifies it.
// kOmitSymbol drops just the symbol, kOmitTitle the whole title element.
std::string WorldIndexPage(const PageContext& ctx, std::string_view symbol, const QuoteValues& v,
                           unsigned omit) {
    std::string title = v.name;
    if (!(omit & kOmitSymbol)) title += "【" + std::string(symbol) + "】";
    title += "：指数・株価 - " + ctx.brand;
    std::string out = Head(ctx, title, "", !(omit & kOmitTitle));
    out += BrandBar(ctx, omit);
    AppendFiller(out, kQuoteHead, HashOf(symbol, 1));
    out += StockBoard(v, true, omit, false);
    AppendFiller(out, kQuoteTail / 2, HashOf(symbol, 2));
    out += Tail();
    return out;
}

std::string UsStockPage(const PageContext& ctx, std::string_view ticker, const QuoteValues& v,
                        QuoteLayout layout, unsigned omit) {
    std::string self = (omit & kOmitOwnAddress) ? "" : ctx.quotePrefix + std::string(ticker);
    // The title carries the brand ahead of the page's own address, as on the stock pages.
    std::string title = v.name + "【" + std::string(ticker) + "】：米国株・株価 - " + ctx.brand;
    // One flag is enough to drop both the ticker and the brand from the title; the address in the
    // head goes only with kOmitOwnAddress.
    if (omit & (kOmitBrand | kOmitOwnAddress)) title = v.name + "：米国株・株価";
    std::string out = Head(ctx, title, self, true);
    out += BrandBar(ctx, omit);
    AppendFiller(out, kQuoteHead, HashOf(ticker, 1));
    out += StockBoard(v, layout == QuoteLayout::Alternate, omit, false);
    AppendFiller(out, kQuoteTail / 2, HashOf(ticker, 2));
    out += Tail();
    return out;
}

std::string HistoryPage(const PageContext& ctx, HistoryKind kind, std::string_view title,
                        const std::vector<HistoryRow>& rows, bool adjustedColumn, unsigned omit) {
    bool hasVolume = kind != HistoryKind::Index;
    // An index has neither a volume nor an adjusted close, so the adjusted column is ignored for
    // it even when asked for. The heading and the rows both go by these two flags and so keep the
    // same number of columns.
    bool adjusted = adjustedColumn && hasVolume;
    std::string out = Head(ctx, std::string(title) + "：時系列・株価推移 - " + ctx.brand, "",
                           !(omit & kHistoryOmitTitle));
    out += BrandBar(ctx, 0);
    AppendFiller(out, kHistoryHead, HashOf(title, 3));
    out +=
        "<table class=\"_HistoryTable_1tyvx_1\"><thead><tr><th>日付</th><th>始値</th>"
        "<th>高値</th><th>安値</th><th>終値</th>";
    if (hasVolume) out += "<th>出来高</th>";
    if (adjusted) out += "<th>調整後終値<span class=\"_HistoryTable__note_1tyvx_9\">*</span></th>";
    out += "</tr></thead>";
    if (!(omit & kHistoryOmitTbody)) out += "<tbody>";
    // Stock rows start with a header cell and the other kinds with a plain one. dateEnd makes the
    // same choice and has to be changed along with this one.
    const char* dateCell =
        kind == HistoryKind::Stock
            ? "<th class=\"_StocksPriceHistory_HistoryContainer__tableHeader--small\">"
        : kind == HistoryKind::Index ? "<td class=\"DomesticIndexHistoryContainer__cell\">"
                                     : "<td class=\"UsStocksHistoryContainer__cell\">";
    const char* dateEnd = kind == HistoryKind::Stock ? "</th>" : "</td>";
    for (const HistoryRow& r : rows) {
        out += "<tr class=\"_HistoryTable__row_1tyvx_20\">";
        out += dateCell;
        out += r.date;
        out += dateEnd;
        // A row with a notice has no prices: one cell spans the six value columns of a full stock
        // table, and the row ends there.
        if (!r.splitNotice.empty()) {
            out += "<td colspan=\"6\">";
            Number(out, true, r.splitNotice);
            out += "</td></tr>";
            continue;
        }
        // The views point into the row and are used before the loop moves on. Their order has to
        // match the headings above.
        std::vector<std::string_view> values = {r.open, r.high, r.low, r.close};
        if (hasVolume) values.push_back(r.volume);
        if (adjusted) values.push_back(r.adjusted);
        for (std::string_view value : values) {
            out += "<td class=\"_HistoryTable__detail_1tyvx_34\">";
            Number(out, true, value);
            out += "</td>";
        }
        out += "</tr>";
    }
    if (!(omit & kHistoryOmitTbody)) out += "</tbody>";
    out += "</table>";
    AppendFiller(out, kHistoryTail, HashOf(title, 4));
    out += Tail();
    return out;
}

std::string ChartJson(std::string_view symbol, std::string_view interval,
                      const std::vector<JsonBar>& bars) {
    // Takes a pointer to a member, so one lambda writes all the value lists. A missing value
    // becomes null instead of being skipped, so index i means the same bar in each list and in the
    // timestamps.
    auto list = [&](auto field) {
        std::string s = "[";
        for (size_t i = 0; i < bars.size(); ++i) {
            if (i) s += ',';
            const std::optional<std::string>& v = bars[i].*field;
            // The text goes in unquoted and unchecked, so a bar must hold valid JSON number text.
            s += v ? *v : "null";
        }
        return s + "]";
    };
    std::string out = "{\"chart\":{\"result\":[{\"meta\":{\"currency\":\"USD\",\"symbol\":\"";
    out += symbol;
    out +=
        "\",\"exchangeName\":\"SNP\",\"instrumentType\":\"INDEX\",\"gmtoffset\":-18000,"
        "\"timezone\":\"EST\",\"dataGranularity\":\"";
    out += interval;
    out +=
        "\",\"validRanges\":[\"1d\",\"5d\",\"1mo\",\"3mo\",\"6mo\",\"1y\",\"5y\",\"max\"]},"
        "\"timestamp\":[";
    for (size_t i = 0; i < bars.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(bars[i].timestamp);
    }
    out += "],\"indicators\":{\"quote\":[{\"open\":" + list(&JsonBar::open);
    out += ",\"high\":" + list(&JsonBar::high);
    out += ",\"volume\":" + list(&JsonBar::volume);
    out += ",\"close\":" + list(&JsonBar::close);
    out += ",\"low\":" + list(&JsonBar::low);
    // The adjusted list repeats the closing prices, so no adjustment can be tested with it.
    out += "}],\"adjclose\":[{\"adjclose\":" + list(&JsonBar::close) + "}]}}],\"error\":null}}";
    return out;
}

// Code 1300 with the values 5 and 70 gives [1300]5,70. There is no comma after the bracket, and an
// empty list leaves the bracketed code alone.
std::string ZaimuLine(std::string_view code, const std::vector<std::string>& values, bool lineEnd) {
    std::string out = "[" + std::string(code) + "]";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += values[i];
    }
    if (lineEnd) out += '\n';
    return out;
}

std::string CompanyPage(std::string_view code, std::string_view name, std::string_view href,
                        bool withLabel) {
    std::string out = "<!DOCTYPE html><html lang=\"ja\"><head><meta charset=\"utf-8\"><title>";
    out += name;
    out += "（";
    out += code;
    out += "）の株価 基本情報</title></head><body>";
    AppendFiller(out, 24 * 1024, HashOf(code, 5));
    out += "<div id=\"kobetsu_right\"><table class=\"kobetsu_data_table1\"><tbody>";
    out += "<tr><th>業種</th><td>輸送用機器</td></tr><tr><th>";
    // Without the label the row and its link remain, so a reader that searches by the label must
    // find nothing even though an address is there.
    if (withLabel) out += "会社サイト";
    out += "</th><td>";
    // With no address the cell stays empty. Otherwise the address serves both as the link's target
    // and as its visible text.
    if (!href.empty()) {
        out += "<a href=\"";
        out += href;
        out += "\" target=\"_blank\" rel=\"noopener\">";
        out += href;
        out += "</a>";
    }
    out += "</td></tr></tbody></table></div>";
    AppendFiller(out, 16 * 1024, HashOf(code, 6));
    out += "</body></html>\n";
    return out;
}

std::string ErrorPage(int status) {
    // Three statuses have their own wording; any other is shown as its number followed by Error.
    const char* reason = status == 404   ? "Not Found"
                         : status == 500 ? "Internal Server Error"
                         : status == 503 ? "Service Unavailable"
                                         : "Error";
    std::string head = std::to_string(status) + " " + reason;
    // The status stands in both the title and the heading. The sentence after it is repeated until
    // the page has at least 900 bytes.
    std::string out = "<!DOCTYPE html><html><head><title>" + head + "</title></head><body><h1>" +
                      head + "</h1><p>";
    while (out.size() < 900) out += "The page you asked for is not available at this address. ";
    out += "</p></body></html>\n";
    return out;
}

QuoteValues GeneratedQuote(std::string_view code, int64_t tick, bool index) {
    int64_t level = LevelOf(code, index);
    // The step by which prices move grows with the level: a stock at 5300 moves in steps of 5, and
    // one below 1000 in steps of 1.
    int64_t unit = index ? 1 + level / 2000 : std::max<int64_t>(1, level / 1000);
    // Gives -20 to 20, fixed by the code, the salt and t. The -1 passed for the previous close
    // wraps round when made unsigned, which is well defined.
    auto at = [&](int64_t t, uint64_t salt) {
        return static_cast<int64_t>(Mix(HashOf(code, salt) + static_cast<uint64_t>(t)) % 41) - 20;
    };
    // The previous close and the opening price use fixed times, so they stay the same from tick to
    // tick while the price moves. At level 5300 the previous close lies between 5200 and 5400.
    int64_t prev = level + at(-1, 7) * unit;
    int64_t open = prev + at(0, 8) * unit / 2;
    int64_t price = open + at(tick, 9) * unit;
    // The amount added is 0 to 40 quarter steps, never negative, so the high is not below the
    // opening or the current price. The low mirrors this and is kept at 1 or more.
    int64_t high = std::max(open, price) + (at(tick, 10) + 20) * unit / 4;
    int64_t low = std::min(open, price) - (at(tick, 11) + 20) * unit / 4;
    if (low < 1) low = 1;
    QuoteValues v;
    v.name = index ? "指数" + std::string(code) : "銘柄" + std::string(code);
    auto text = [&](int64_t x) { return index ? HundredthsText(x) : ThousandsText(x); };
    v.price = text(price);
    // Taken from the same numbers as the price and the previous close, so the three texts agree
    // with each other.
    v.change = SignedText(price - prev, index);
    // Starts again at 9:00 after 391 ticks: tick 390 gives 15:30 and tick 391 gives 9:00.
    int minutes = 9 * 60 + static_cast<int>(tick % 391);  // 9:00 to 15:30
    char time[8];
    std::snprintf(time, sizeof time, "%d:%02d", minutes / 60, minutes % 60);
    v.time = time;
    v.prevClose = text(prev);
    v.open = text(open);
    v.high = text(high);
    v.low = text(low);
    // Each tick adds 1300 shares to a base fixed by the code, so the volume grows as the ticks go
    // up.
    v.volume =
        ThousandsText(100 * (1000 + static_cast<int64_t>(HashOf(code, 12) % 90000)) + tick * 1300);
    v.dividend = std::to_string(5 + HashOf(code, 13) % 150);
    return v;
}

// Gives one page of up to 20 price rows, newest first. Prices come from the row's number and not
// its date, so another end date shifts the dates but keeps the prices.
std::vector<HistoryRow> GeneratedHistory(HistoryKind kind, std::string_view code, int period,
                                         int toYmd, int page, int totalRows, bool adjusted) {
    std::vector<HistoryRow> rows;
    const int perPage = 20;
    int first = (page - 1) * perPage;
    // Pages count from 1. A page below 1 or past the last row gives no rows, which tells a caller
    // that it has reached the end; with 45 rows, page 3 has five and page 4 none.
    if (page < 1 || first >= totalRows) return rows;
    int last = std::min(totalRows, first + perPage);
    bool hundredths = kind != HistoryKind::Stock;
    int64_t level = LevelOf(code, hundredths);
    int64_t unit = std::max<int64_t>(1, level / 200);

    // The dates of rows 0.. going back from the end date.
    int64_t toDays = DaysFromCivil(toYmd / 10000, toYmd / 100 % 100, toYmd % 100);
    auto dateOf = [&](int index) {
        int y, m, d;
        if (period == 3) {
            // Counts months from year 0 so that going back crosses a year's end by itself:
            // 20240315 with index 3 gives 24287, which reads as 2023/12. Monthly rows have no day
            // in their date.
            int months = (toYmd / 10000) * 12 + (toYmd / 100 % 100 - 1) - index;
            return std::to_string(months / 12) + "/" + std::to_string(months % 12 + 1);
        }
        int64_t days = toDays;
        if (period == 2) {
            days -= (WeekdayOfDays(days) + 6) % 7;  // back to Monday
            days -= 7 * index;
        } else {
            // An end date on a weekend is first moved back to Friday, then one weekday is counted
            // off per row. Public holidays are not skipped.
            int left = index;
            while (WeekdayOfDays(days) == 0 || WeekdayOfDays(days) == 6) --days;
            while (left > 0) {
                --days;
                if (WeekdayOfDays(days) != 0 && WeekdayOfDays(days) != 6) --left;
            }
        }
        CivilFromDays(days, y, m, d);
        return std::to_string(y) + "/" + std::to_string(m) + "/" + std::to_string(d);
    };
    auto text = [&](int64_t x) { return hundredths ? HundredthsText(x) : ThousandsText(x); };
    for (int i = first; i < last; ++i) {
        // Rows 36, 73 and so on get a split notice in front. The ordinary row of the same date
        // still follows, so a page with a notice has one row more than its price rows.
        if (kind == HistoryKind::Stock && period == 1 && i % 37 == 36) {
            HistoryRow split;
            split.date = dateOf(i);
            split.splitNotice = "分割: 1株 -> 2株";
            rows.push_back(split);
        }
        // Gives -10 to 10 steps. A step is about a two-hundredth of the level, so closing prices
        // stay within some five percent of it.
        auto swing = [&](uint64_t salt) {
            return static_cast<int64_t>(Mix(HashOf(code, salt) + static_cast<uint64_t>(i)) % 21) -
                   10;
        };
        int64_t close = level + swing(20) * unit;
        int64_t open = close + swing(21) * unit / 2;
        int64_t high = std::max(open, close) + (swing(22) + 10) * unit / 3;
        // The lower limit of 1 keeps a price from reaching zero or below.
        int64_t low = std::max<int64_t>(1, std::min(open, close) - (swing(23) + 10) * unit / 3);
        HistoryRow r;
        r.date = dateOf(i);
        r.open = text(open);
        r.high = text(high);
        r.low = text(low);
        r.close = text(close);
        r.volume =
            ThousandsText(1000 * (100 + static_cast<int64_t>(Mix(HashOf(code, 24) + i) % 20000)));
        // Rows older than the first split notice are shown adjusted to half.
        int64_t adj = (kind == HistoryKind::Stock && period == 1 && i >= 36) ? close / 2 : close;
        // Stock values get ".0" after the whole yen, unlike the other columns, so a reader has to
        // accept a decimal part here.
        if (adjusted) r.adjusted = hundredths ? HundredthsText(adj) : ThousandsText(adj) + ".0";
        rows.push_back(r);
    }
    return rows;
}

// Gives the bars from period1 to period2 in time order, both in seconds since 1970, and one more
// bar for the period still running. An interval other than 1wk or 1mo is handled as daily.
std::vector<JsonBar> GeneratedChartBars(std::string_view symbol, std::string_view interval,
                                        int64_t period1, int64_t period2) {
    std::vector<JsonBar> bars;
    if (period2 <= period1) return bars;
    int64_t level = LevelOf(symbol, true);
    // Each bar opens at 9:30 New York time (14:30 UTC).
    const int64_t open = 14 * 3600 + 1800;
    int64_t day = period1 / 86400;
    int64_t lastDay = period2 / 86400;
    // Here d sets the bar's date and salt its prices, which lets the running bar share a date with
    // the last one and still show other values.
    auto add = [&](int64_t d, int64_t salt) {
        auto swing = [&](uint64_t s) {
            return static_cast<int64_t>(Mix(HashOf(symbol, s) + static_cast<uint64_t>(salt)) %
                                        201) -
                   100;
        };
        int64_t c = level + swing(30) * (level / 1000 + 1);
        int64_t o = c + swing(31) * (level / 4000 + 1);
        int64_t h = std::max(o, c) + (swing(32) + 100) * (level / 8000 + 1);
        int64_t l = std::min(o, c) - (swing(33) + 100) * (level / 8000 + 1);
        // Adds digits beyond the hundredths, so that a reader has to round: 12345 becomes
        // 123.450078125. It expects a positive amount, which the levels and swings used here give.
        auto price = [](int64_t hundredths) {
            return std::to_string(hundredths / 100) + "." + std::to_string(hundredths % 100 / 10) +
                   std::to_string(hundredths % 10) + "0078125";
        };
        JsonBar b;
        b.timestamp = d * 86400 + open;
        b.open = price(o);
        b.high = price(h);
        b.low = price(l);
        b.close = price(c);
        b.volume = std::to_string(100000000 + Mix(HashOf(symbol, 34) + salt) % 900000000);
        bars.push_back(b);
    };
    if (interval == "1wk") {
        // Goes back to the Monday of the first week. If that Monday began before period1 the bars
        // start a week later, so none lies ahead of the range asked for.
        day -= (WeekdayOfDays(day) + 6) % 7;
        if (day * 86400 < period1) day += 7;
        for (; day <= lastDay; day += 7) add(day, day);
    } else if (interval == "1mo") {
        int y, m, d;
        CivilFromDays(day, y, m, d);
        // A range that starts within a month begins with the first day of the next. In December
        // this makes m 13, which the check in the loop turns into January of the following year.
        if (d != 1) m += 1;
        for (;; ++m) {
            if (m > 12) {
                m = 1;
                ++y;
            }
            int64_t first = DaysFromCivil(y, m, 1);
            if (first > lastDay) break;
            add(first, first);
        }
    } else {
        for (; day <= lastDay; ++day) {
            if (WeekdayOfDays(day) != 0 && WeekdayOfDays(day) != 6) add(day, day);
        }
    }
    if (!bars.empty()) {
        // The running period: a bar three days after the last one for weeks and months, a
        // second bar of the same day for days.
        int64_t lastBarDay = (bars.back().timestamp - open) / 86400;
        // The larger salt gives this bar prices of its own. For weeks and months it may lie a few
        // days past period2, so a reader must not expect all bars to end there.
        add(interval == "1d" ? lastBarDay : lastBarDay + 3, lastBarDay + 1000000);
        // Moves the second bar of the day one hour on, so the two timestamps differ although the
        // date is the same.
        if (interval == "1d") bars.back().timestamp += 3600;
    }
    return bars;
}

std::string GeneratedZaimuFile() {
    std::string out;
    // Reserves about 52 bytes for each of the 8,700 codes from 1300 to 9999, which saves most of
    // the copying while the text grows.
    out.reserve(8700 * 52);
    char code[8];
    for (int c = 1300; c <= 9999; ++c) {
        std::snprintf(code, sizeof code, "%04d", c);
        uint64_t h = HashOf(code, 40);
        // The fields have no names in the file, so their order is the format. Each takes its
        // number from other bits of one hash, with limits of its own: the first is 0 to 7, the
        // fourth -10000 to 49999, the sixth 1 to 12, and the seventh is the same for all codes.
        std::vector<std::string> values = {
            std::to_string(h % 8),
            std::to_string(50 + (h >> 3) % 900),
            std::to_string(10000 + (h >> 13) % 900000),
            std::to_string(static_cast<int64_t>((h >> 23) % 60000) - 10000),
            std::to_string((h >> 33) % 15000),
            std::to_string(1 + (h >> 43) % 12),
            "100",
            std::to_string(1000000 + (h >> 20) % 9000000000ULL)};
        out += ZaimuLine(code, values);
    }
    return out;
}

}  // namespace sitepages
