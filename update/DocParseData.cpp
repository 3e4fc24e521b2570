/*
 * Fetches a stock's quote page, has it parsed into a CStockQuote and applies that to the stock.
 * World markets branch off to FetchWorldQuote; the rest are handled in FetchQuote. Both work from
 * a Snapshot, so the record lock is not held during the download. A step that fails before the
 * parsing sets its error on the stock and returns it, while the early returns of -1 leave the
 * stock as it was.
 */
#include <cstdlib>

#include "data/stock/Stock.h"
#include "data/stock/StockQuote.h"
#include "update/DocParse.h"
#include "update/PageScan.h"

namespace {

bool IsWorldMarket(int market) {
    return market >= StockMarket::kNyse && market <= StockMarket::kWorld;
}

}  // namespace

int CDocParseData::FetchQuote(CStock* stock) {
    if (!stock) return -1;
    ClearAbort();
    const Subject subject = Snapshot(*stock);
    const pageparse::QuoteSubject& s = subject.quote;
    if (IsWorldMarket(s.market)) return FetchWorldQuote(*stock, subject);
    if (s.code.size() != 4) {
        ApplyError(*stock, StockError::kSystem);
        return StockError::kSystem;
    }
    if (s.market >= StockMarket::kDelisted) return -1;
    if (!subject.hasWebCode) {
        // A code without a web symbol has no page: nothing is asked for.
        ApplyError(*stock, StockError::kNoSuchStock);
        return StockError::kNoSuchStock;
    }

    const std::string url = Sites().quote + "/quote/" + pagescan::PathSegment(s.webCode) +
                            std::string(pagescan::MarketSuffix(s.market, s.code));
    const bool ok = FetchPage(url);
    if (!ok || Aborted()) {
        const int code = Aborted() ? StockError::kAborted : StockError::kNetwork;
        ApplyError(*stock, code);
        return code;
    }
    // A page without the brand text is not taken for a quote page and counts as a connection
    // error. The position found is also where the parser starts.
    const size_t pos = FindText(0, Sites().brand);
    if (pos == pagescan::kNoPos) {
        ApplyError(*stock, StockError::kConnect);
        return StockError::kConnect;
    }
    CStockQuote quote(s.code);
    // A page read afresh decides the stock's state: an error of an earlier update goes.
    quote.ClearError();
    const pageparse::QuotePageResult result =
        pageparse::ParseQuotePage(body_, pos, s, Sites().quote + "/quote/", quote);
    // Equity codes and the two index codes 1001 and 1003 carry the quote on into their charts;
    // other codes update the stock alone.
    Merge merge = Merge::None;
    if (IsEquityCode(s.code)) {
        merge = Merge::Equity;
    } else if (s.code == "1001" || s.code == "1003") {
        merge = Merge::Plain;
    }
    Apply(*stock, quote, result.finished, merge);
    return result.error;
}

// Does not clear the abort flag as FetchQuote does: an abort set before the call ends it with
// kAborted once the code and market have passed.
int CDocParseData::FetchWorldQuote(CStock* stock) {
    if (!stock) return -1;
    return FetchWorldQuote(*stock, Snapshot(*stock));
}

int CDocParseData::FetchWorldQuote(CStock& stock, const Subject& subject) {
    const pageparse::QuoteSubject& s = subject.quote;
    if (s.code.size() != 4) {
        ApplyError(stock, StockError::kSystem);
        return StockError::kSystem;
    }
    if (!IsWorldMarket(s.market)) return -1;
    if (Aborted()) {
        ApplyError(stock, StockError::kAborted);
        return StockError::kAborted;
    }
    if (std::atoi(s.code.c_str()) == 0) return -1;
    // Only codes with a symbol in the tables have a page; no request is built for the others.
    if (!subject.hasWebCode) {
        ApplyError(stock, StockError::kNoSuchStock);
        return StockError::kNoSuchStock;
    }

    // The same limit as in FetchHistory: "1099" is read from the quote site, "1100" from the US
    // pages.
    const bool worldIndex = s.code < "1100";
    const std::string url = worldIndex
                                ? Sites().quote + "/quote/" + pagescan::PathSegment(s.webCode)
                                : Sites().us + "/us/detail/" + pagescan::PathSegment(s.webCode);
    const bool ok = FetchPage(url);
    if (!ok || Aborted()) {
        const int code = Aborted() ? StockError::kAborted : StockError::kNetwork;
        ApplyError(stock, code);
        return code;
    }
    // World index pages are not tested for the brand text, so their parsing starts at the top of
    // the page.
    size_t pos = 0;
    if (!worldIndex) {
        pos = FindText(0, Sites().brand);
        if (pos == pagescan::kNoPos) {
            ApplyError(stock, StockError::kConnect);
            return StockError::kConnect;
        }
    }
    CStockQuote quote(s.code);
    quote.ClearError();
    const pageparse::QuotePageResult result =
        pageparse::ParseWorldQuotePage(body_, pos, s, Sites().quote + "/quote/", quote);
    // A world index is not merged into the charts here; its bars come from the chart JSON that
    // FetchHistory asks for.
    Apply(stock, quote, result.finished, worldIndex ? Merge::None : Merge::Equity);
    return result.error;
}
