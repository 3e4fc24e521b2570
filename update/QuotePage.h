// Readers of the quote pages: the current and the other layout of a stock's page, a domestic
// index page, a world index page and a US-stock page. Each reads a fetched body into a
// CStockQuote without touching any record or lock; the fetcher applies the value afterwards
// (update/DocParse.h).
//
// A page reader that fails records the error code in the value (CStockQuote::SetError) and
// returns it; nothing else of a page that failed reaches the value (the value readers below
// leave what they read before the failure, the page readers drop it). The markers are matched
// as bytes (UTF-8 for the Japanese ones), ASCII letters in either case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "data/stock/StockQuote.h"

namespace pageparse {

// Error codes of a quote page (the stock's error codes from 10 on).
namespace QuoteError {
constexpr int kNoTitle = 10;      // world index page without "<title>"
constexpr int kTime = 17;         // "<time>" or its value missing
constexpr int kPrice = 18;        // price marker or value missing
constexpr int kChange = 19;       // change marker or value missing
constexpr int kFirstItem = 20;    // first data-list item missing
constexpr int kVolume = 21;       // volume missing; also a dividend value too long
constexpr int kOpen = 23;         //
constexpr int kHigh = 24;         //
constexpr int kLow = 25;          //
constexpr int kDividend = 30;     // dividend marker or its item missing
constexpr int kWorldSymbol = 40;  // world index page without its symbol in the title
}  // namespace QuoteError

// What the readers need of the stock, copied from its record before the page is read.
struct QuoteSubject {
    std::string code;     // four characters
    int market = 0;       //
    int sector = 0;       //
    int price = 0;        // the record's price before this page (a stock with none reads 0)
    std::string webCode;  // CStock::GetWebCode: code, index number, ticker or symbol
};

struct QuotePageResult {
    int error = 0;  // the error code the page left, 0 for none
    // False when the page ended the stock's processing at once (not the stock's page, a
    // world page without its title or symbol): no notification check, store or merge.
    bool finished = true;
};

// A domestic page read from pos (just after the site marker). ownPrefix is the quote host and
// "/quote/": an ordinary stock's page must hold ownPrefix, its code and a full stop.
QuotePageResult ParseQuotePage(std::string_view body, size_t pos, const QuoteSubject& stock,
                               std::string_view ownPrefix, CStockQuote& quote);

// A world index page (codes below "1100", read from the start) or a US-stock page (from just
// after the site marker; it must hold ownPrefix and the ticker).
QuotePageResult ParseWorldQuotePage(std::string_view body, size_t pos, const QuoteSubject& stock,
                                    std::string_view ownPrefix, CStockQuote& quote);

// The value readers, from pos. recordPrice is the stock's price before the page: a stock with
// no price yet (no page price read and none in the record) has had no trade today. Return the
// error code, 0 on success.
int ParseStockValues(std::string_view body, size_t pos, bool withVolume, bool withDividend,
                     int recordPrice, CStockQuote& quote);
int ParseStockValuesAlt(std::string_view body, size_t pos, bool withVolume, bool withDividend,
                        int recordPrice, CStockQuote& quote);
int ParseIndexValues(std::string_view body, size_t pos, int recordPrice, CStockQuote& quote);
int ParseWorldIndexValues(std::string_view body, size_t pos, CStockQuote& quote);

}  // namespace pageparse
