/*
 * Runs the page parsers and the text scanner over arbitrary bytes. Each entry point views the
 * input in place, calls its parsers with fixed subjects, periods or codes, and returns 0 whatever
 * they made of it. A failure therefore shows as a crash or a sanitizer report, except in
 * HomePageUrl, which also compares the search kernels with each other and aborts when they differ.
 */
#include "FuzzTargets.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/stock/StockQuote.h"
#include "update/HistoryPage.h"
#include "update/MakerFiles.h"
#include "update/PageScan.h"
#include "update/QuotePage.h"

namespace fuzz {

namespace {

// Wraps the input without copying it. The view has no terminating zero and is valid only as long
// as the caller's buffer.
std::string_view View(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Touches every byte of a value, so a read past a bound shows under the sanitizers.
size_t Sum(std::string_view s) {
    size_t n = 0;
    for (char c : s) n += static_cast<unsigned char>(c);
    return n;
}

pageparse::QuoteSubject Subject(const char* code, int market, int sector, const char* web) {
    pageparse::QuoteSubject s;
    s.code = code;
    s.market = market;
    s.sector = sector;
    s.webCode = web;
    return s;
}

}  // namespace

int QuotePage(const uint8_t* data, size_t size) {
    const std::string_view body = View(data, size);
    const std::string_view own = "http://quotes.test/quote/";
    {
        // Each parse gets a quote of its own, so values left by one parser cannot influence the
        // next.
        CStockQuote q("7203");
        pageparse::ParseQuotePage(body, 0, Subject("7203", 1, 16, "7203"), own, q);
    }
    {
        CStockQuote q("1001");
        pageparse::ParseQuotePage(body, 0, Subject("1001", 0, 0, "998407"), own, q);
    }
    {
        CStockQuote q("1050");
        pageparse::ParseWorldQuotePage(body, 0, Subject("1050", 15, 0, "^DJI"), own, q);
    }
    {
        CStockQuote q("1200");
        pageparse::ParseWorldQuotePage(body, 0, Subject("1200", 14, 0, "AAPL"), own, q);
    }
    // The value readers from every start a page gives them.
    const size_t starts[] = {0, size / 2, size};
    for (size_t pos : starts) {
        CStockQuote a("7203"), b("6758"), c("1001"), d("1050");
        pageparse::ParseStockValues(body, pos, true, true, 0, a);
        pageparse::ParseStockValuesAlt(body, pos, true, true, 1, b);
        pageparse::ParseIndexValues(body, pos, 0, c);
        pageparse::ParseWorldIndexValues(body, pos, d);
    }
    return 0;
}

int HistoryTable(const uint8_t* data, size_t size) {
    const std::string_view page = View(data, size);
    // The step of 2 runs periods 1 and 3 and leaves out 2.
    for (int period = 1; period <= 3; period += 2) {
        pageparse::HistoryRows stock, index, us;
        pageparse::ParseStockHistoryTable(page, period, stock);
        pageparse::ParseStockHistoryTable(page, period, stock);  // a second page on top
        pageparse::ParseIndexHistoryTable(page, period, index);
        pageparse::ParseUsHistoryTable(page, period, us);
        for (const pageparse::HistoryRows* rows : {&stock, &index, &us}) {
            for (int i = 0; i < rows->Count(); ++i) {
                pageparse::IsHistoryDateKey(rows->Oldest(i).date, period);
                Sum(rows->Oldest(i).date);
            }
        }
    }
    return 0;
}

int ChartJson(const uint8_t* data, size_t size) {
    for (int period = 1; period <= 3; ++period) {
        // The last argument is true for periods 1 and 3 and false for 2, so both of its values are
        // exercised.
        for (const pageparse::ChartJsonBar& bar :
             pageparse::ParseChartJson(View(data, size), period, period != 2)) {
            Sum(bar.date);
        }
    }
    return 0;
}

int FundamentalsLine(const uint8_t* data, size_t size) {
    // One line object serves all the codes, so each later parse starts on what the earlier ones
    // left in it.
    pageparse::FundamentalsLine line;
    for (const char* code : {"7203", "1301", "6758", "130A"}) {
        pageparse::ParseFundamentalsLine(View(data, size), code, line);
    }
    return 0;
}

int VersionNumber(const uint8_t* data, size_t size) {
    pageparse::ParseVersionNumber(View(data, size));
    return 0;
}

int HomePageUrl(const uint8_t* data, size_t size) {
    if (auto url = pageparse::FindHomePageUrl(View(data, size))) Sum(*url);
    // The scanning steps under it, with the input split into a pattern and a body.
    const std::string_view all = View(data, size);
    // The first byte chooses the pattern's length, 0 to 15, capped at the input's size; an empty
    // input must not read data[0]. A first byte of 37 gives 37 % 16 = 5: the pattern is the first
    // 5 bytes, that byte included, and the body is the rest.
    const size_t cut = size ? std::min<size_t>(data[0] % 16, size) : 0;
    const std::string_view pattern = all.substr(0, cut), body = all.substr(cut);
    // Every vector width this machine has finds what the portable search finds.
    const pagescan::Needle needle(pattern);
    for (const size_t start : {size_t{0}, body.size() / 3}) {
        using pagescan::ScanKernel;
        const size_t found = pagescan::FindTextWith(ScanKernel::Portable, body, start, needle);
        for (ScanKernel kernel : {ScanKernel::Sse2, ScanKernel::Avx2, ScanKernel::Avx512}) {
            // The check comes first because running a kernel the processor lacks would itself
            // crash and look like a finding.
            if (pagescan::HasScanKernel(kernel) &&
                pagescan::FindTextWith(kernel, body, start, needle) != found) {
                std::abort();
            }
        }
        // The general entry point takes the raw pattern instead of a prepared needle and must give
        // the same position.
        if (pagescan::FindText(body, start, pattern) != found) std::abort();
    }
    std::string_view value;
    pagescan::ReadValue(body, pagescan::SkipTagEnd(body, 0), value);
    Sum(pagescan::PathSegment(pattern));
    return 0;
}

}  // namespace fuzz
