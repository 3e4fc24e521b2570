// The local test site: an HTTP server on 127.0.0.1 at a free port, in this process, that
// serves the finance portal's pages, the chart service, the maker's files and the company
// pages (SitePages.h) for any code, from its own base URL, with values that move from one
// request to the next. Every host of SiteConfig can point at it (SiteConfig::ForBase(Base())).
//
// Routes (GET):
//   /quote/<code>.<x>              stock quote page (layout by the code; see SetLayout)
//   /quote/<6 digits>[.<x>]        domestic index page
//   /quote/^<symbol> or <n>.<XX>   world index page ("<title>…【^DJI】")
//   /us/detail/<ticker>            US stock page
//   /quote/<id>/history?from&to&timeFrame=d|w|m&page=n
//                                  history table (stock, index or US by the id); pages of 20
//                                  rows, then an empty page
//   /v8/finance/chart/<symbol>?interval&period1&period2   chart JSON
//   /riron/zaimu_all.csv, /lib/new.txt, /stock/?code=<code>
// Anything else is a 404 page.
//
// Faults are set per path (the path without its query): hang before the headers until
// released, hang after part of the body, slow drip, a body over 640 KiB, redirects, error
// statuses with a body, garbage, a cut body (the connection closes before the announced
// length), an empty body, a page without a marker, fixed bytes.
//
// Every request is logged with its path, target, headers and the id of its connection (one
// id per accepted TCP connection, counting from 1).
//
// Threads: the server runs on threads of its own, one per connection; every method may be
// called from any thread. Stop (and the destructor) releases every hang and joins them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SitePages.h"

namespace testsite {

struct Fault {
    enum Kind {
        Hang,           // no answer until released (or the site stops)
        HangInBody,     // headers and `bytes` of the page, then nothing until released; then cut
        Drip,           // the page `bytes` at a time, `intervalMs` apart
        Huge,           // a page of `bytes` bytes
        Redirect,       // `status` (302 if 0) to `location`
        Status,         // `status` with `body` (an error page of that status if empty)
        Garbage,        // `bytes` of binary noise (64 KiB if 0)
        Cut,            // the page announced whole, the connection closed after `bytes`
        Empty,          // 200 with no body
        MissingMarker,  // the page without the parts `omit` names (sitepages::QuoteOmit bits)
        Body,           // `body` as it is, with `contentType`
    };
    Kind kind = Status;
    int status = 0;
    std::string location;
    size_t bytes = 0;
    int intervalMs = 0;
    unsigned omit = 0;
    std::string body;
    std::string contentType = "text/html; charset=utf-8";
    int times = -1;  // requests it applies to; -1 every one. Then the path is served normally.
};

struct LoggedRequest {
    long connection = 0;
    std::string method, path, target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string Header(const std::string& name) const;  // case-insensitive; "" when absent
};

struct Options {
    bool tls = false;  // serve https with a freshly made self-signed certificate
    int port = 0;      // 0: a free port
    std::string host = "127.0.0.1";
};

class TestSite {
public:
    TestSite();
    ~TestSite();
    TestSite(const TestSite&) = delete;
    TestSite& operator=(const TestSite&) = delete;

    // Starts serving; false (with a reason on stderr) when the port cannot be bound.
    bool Start(const Options& options = {});
    void Stop();
    int Port() const;
    // "http://127.0.0.1:PORT" (or https).
    std::string Base() const;
    // The page context of this site's own pages: its base and the default brand.
    sitepages::PageContext Context() const;

    void SetFault(const std::string& path, const Fault& fault);
    void ClearFault(const std::string& path);
    void ClearFaults();
    // Lets every request hanging now go on.
    void ReleaseHangs();
    // Pages of `path` in the alternate layout (quote and US pages).
    void SetLayout(const std::string& path, sitepages::QuoteLayout layout);
    // The version the maker's new.txt announces ("1011\r\n" by default... as digits).
    void SetVersionText(const std::string& text);
    // How many rows each history holds (100 by default: 5 full pages, the 6th empty).
    void SetHistoryRows(int rows);

    std::vector<LoggedRequest> Log() const;
    // Requests to `path` so far (the path without query).
    int Count(const std::string& path) const;
    void ClearLog();
    // Requests now waiting in a hang.
    int Hanging() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace testsite
