// The pages of the finance sites as the update reads them, generated: quote pages in both
// layouts, index, world index and US pages, the three history tables, the chart JSON, the
// fundamentals file, the version file and the company page. The local test site serves them,
// and parser tests build a page with known values and check what the parse reads.
//
// Pages are built from the site's own base (the quote prefix in a page is its own address),
// carry the brand text, and are padded to a realistic size with markup that holds no marker.
// Values are texts as the page shows them ("2,950.5", "+12.5", "--:--"), so a test can put any
// text in, including one too long for the parser.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sitepages {

struct PageContext {
    std::string quotePrefix;  // the quote host + "/quote/", as SiteConfig::QuotePrefix gives it
    std::string brand;        // the site marker
};

// A quote as the page shows it.
struct QuoteValues {
    std::string name = "トヨタ自動車(株)";
    std::string price = "2,950.5";
    std::string change = "+12.5";
    std::string time = "15:00";
    std::string prevClose = "2,938";  // the first data-list item
    std::string open = "2,941";
    std::string high = "2,963.5";
    std::string low = "2,930";
    std::string volume = "18,523,400";
    std::string dividend = "75";
};

enum class QuoteLayout { Current, Alternate };

// Parts of a quote page that can be left out, one bit each, to show a parser's error.
enum QuoteOmit : unsigned {
    kOmitNone = 0,
    kOmitBrand = 1u << 0,
    kOmitOwnAddress = 1u << 1,  // the page's own address (or, for an index, its web code)
    kOmitPrice = 1u << 2,
    kOmitChange = 1u << 3,
    kOmitTime = 1u << 4,
    kOmitFirstItem = 1u << 5,  // every data-list item from the first on
    kOmitOpen = 1u << 6,       // the items from the open on
    kOmitHigh = 1u << 7,       // the items from the high on
    kOmitLow = 1u << 8,        // the items from the low on
    kOmitVolume = 1u << 9,     // the items from the volume on
    kOmitDividendLabel = 1u << 10,
    kOmitDividendItem = 1u << 11,
    kOmitTitle = 1u << 12,   // world index: no <title>
    kOmitSymbol = 1u << 13,  // world index: the title without its symbol
};

// Domestic stock: code "7203", page id "7203.T" (web code and suffix as the page writes it).
std::string StockQuotePage(const PageContext& ctx, std::string_view code, std::string_view pageId,
                           const QuoteValues& v, QuoteLayout layout, unsigned omit = kOmitNone);
// Domestic index: page id "998407.O"; the page carries its web code ("998407").
std::string IndexQuotePage(const PageContext& ctx, std::string_view webCode,
                           std::string_view pageId, const QuoteValues& v,
                           unsigned omit = kOmitNone);
// World index: symbol "^DJI"; its title holds "【^DJI】".
std::string WorldIndexPage(const PageContext& ctx, std::string_view symbol, const QuoteValues& v,
                           unsigned omit = kOmitNone);
// US stock: ticker "AAPL"; the page carries the quote prefix followed by the ticker.
std::string UsStockPage(const PageContext& ctx, std::string_view ticker, const QuoteValues& v,
                        QuoteLayout layout, unsigned omit = kOmitNone);

enum class HistoryKind { Stock, Index, Us };

// One row of a history table. A split row shows its notice ("分割: 1株 -> 2株") in place of
// the values.
struct HistoryRow {
    std::string date;  // as the page writes it: "2024/1/9", "2024/5"
    std::string open, high, low, close, volume, adjusted;
    std::string splitNotice;  // non-empty: a split row
};

enum HistoryOmit : unsigned { kHistoryOmitTitle = 1u << 0, kHistoryOmitTbody = 1u << 1 };

// A history page; rows empty gives the page past the end of the history (no rows). The
// adjusted-close column ("調整後終値") is there when `adjustedColumn` (stock and US tables).
std::string HistoryPage(const PageContext& ctx, HistoryKind kind, std::string_view title,
                        const std::vector<HistoryRow>& rows, bool adjustedColumn,
                        unsigned omit = 0);

// One bar of the chart JSON; a missing value is written null.
struct JsonBar {
    int64_t timestamp = 0;
    std::optional<std::string> open, high, low, close, volume;
};
std::string ChartJson(std::string_view symbol, std::string_view interval,
                      const std::vector<JsonBar>& bars);

// One line of the fundamentals file: "[code]" then the values joined by commas, then "\n"
// (`lineEnd` false leaves it out).
std::string ZaimuLine(std::string_view code, const std::vector<std::string>& values,
                      bool lineEnd = true);

// The company page of the stock-information site: the label "会社サイト" and its link. An
// empty href leaves the link out; `withLabel` false leaves the label out.
std::string CompanyPage(std::string_view code, std::string_view name, std::string_view href,
                        bool withLabel = true);

// A plain error page ("404 Not Found") of about a kilobyte.
std::string ErrorPage(int status);

// ---- Generated data: what the test site serves by itself ----

// A quote of `code` at step `tick`: prices around a level of the code's own, which move from
// one step to the next. Index and world values use two decimals.
QuoteValues GeneratedQuote(std::string_view code, int64_t tick, bool index = false);

// The rows of history page `page` (from 1, 20 rows each, newest first) of `code` for period 1
// (daily), 2 (weekly) or 3 (monthly), up to the date `toYmd`; the history holds `totalRows`
// rows, so the page after the last full one is empty. Every 37th daily row of a stock is
// preceded by a split row; `adjusted` fills the adjusted close.
std::vector<HistoryRow> GeneratedHistory(HistoryKind kind, std::string_view code, int period,
                                         int toYmd, int page, int totalRows, bool adjusted);

// Bars from period1 to period2 (seconds) at the interval ("1d", "1wk", "1mo") with a last,
// still open bar three days after the one before it (as the service sends the running week).
std::vector<JsonBar> GeneratedChartBars(std::string_view symbol, std::string_view interval,
                                        int64_t period1, int64_t period2);

// The fundamentals file: a line for every code from 1300 to 9999.
std::string GeneratedZaimuFile();

}  // namespace sitepages
