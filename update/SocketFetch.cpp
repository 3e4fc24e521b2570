/*
 * Puts the HTTP client behind the page-fetch interface and builds the document's fetchers on top
 * of it. Every fetcher is given its own page fetch, so closing or aborting one session leaves the
 * others running.
 */
#include "update/SocketFetch.h"

#include "data/DataDoc.h"

bool CSocketFetch::Fetch(const std::string& url, std::string& body) {
    const int n = socket_.Fetch(url);
    if (n <= 0) return false;
    // TakeBody swaps strings, so the caller's old block becomes the socket's spare one. A caller
    // that passes the same string each time keeps its room in use.
    socket_.TakeBody(body);
    return true;
}

void CSocketFetch::CloseSession() {
    socket_.CloseSession();
}

void CSocketFetch::ReleaseBlocks() {
    socket_.ReleaseBlocks();
}

void CSocketFetch::SetTimeLimit(int seconds) {
    socket_.SetTransferTimeout(seconds);
}

PageSites PageSitesFrom(const SiteConfig& config) {
    PageSites s;
    s.quote = config.quote;
    s.history = config.history;
    s.us = config.us;
    s.chartJson = config.chartJson;
    s.maker = config.maker;
    s.stockSite = config.stockInfo;
    s.product = config.product;
    s.brand = config.brand;
    return s;
}

PageSites CurrentPageSites() {
    return PageSitesFrom(CurrentSiteConfig());
}

FetchContext DocumentFetchContext(CDataDoc& doc) {
    FetchContext c;
    c.recordLock = &doc.Universe().RecordLock();
    c.quoteStore = &doc.QuoteStore();
    c.sites = CurrentPageSites();
    return c;
}

CFetchers::CFetchers(const FetchContext& context, const CalendarDateHolder* calendar,
                     const MakeFetch& makeFetch) {
    // An empty makeFetch selects the real HTTP client; a given one replaces it for all nine
    // fetchers.
    auto make = [&]() -> std::unique_ptr<IPageFetch> {
        if (makeFetch) return makeFetch();
        return std::make_unique<CSocketFetch>();
    };
    for (int i = 0; i < kSlots; ++i) {
        quote_[i] = std::make_unique<CDocParseData>(make(), context);
        // Chart fetchers are told their number counted from 1: chart_[0] is 1 and chart_[3] is 4.
        chart_[i] = std::make_unique<CDocParseChart>(make(), context, i + 1, calendar);
    }
    link_ = std::make_unique<CDocParseLink>(make(), context);
}

CFetchers::~CFetchers() = default;

template <class F>
void CFetchers::ForEach(F&& f) {
    for (auto& q : quote_) f(static_cast<CDocParseBase&>(*q));
    for (auto& c : chart_) f(static_cast<CDocParseBase&>(*c));
    f(static_cast<CDocParseBase&>(*link_));
}

void CFetchers::AbortAll() {
    ForEach([](CDocParseBase& f) { f.Abort(); });
}
