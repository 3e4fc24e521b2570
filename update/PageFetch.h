// The seam between the page readers and the HTTP client: one GET of a whole body, and the
// session a fetcher keeps between its requests.
//
// Contract of an implementation (CSocket behind an adapter, or a test's fake):
// - Fetch runs on the fetcher's one worker thread. True with the body (1 to 655,360 bytes,
//   the part past that discarded) on success; false on any failure (no connection, a
//   0-byte body, an aborted transfer), with body left as it was.
// - CloseSession may be called from any other thread at any time, also during a Fetch: it
//   breaks a transfer in progress (that Fetch returns false soon, well within a second or
//   two) and makes the next Fetch open a new session, reading the connection settings anew.
//   It must never free what the fetching thread is using.
// - SetTimeLimit bounds every later Fetch as a whole (seconds; 0 none). The update's fetchers
//   leave it at 0: the main frame's time-out breaks their hung requests.
// - ReleaseBlocks, on the fetching thread between fetches, gives back the memory kept for the
//   next page once a run of fetches is over (the next Fetch makes it again).
#pragma once

#include <string>

class IPageFetch {
public:
    virtual ~IPageFetch() = default;
    virtual bool Fetch(const std::string& url, std::string& body) = 0;
    virtual void CloseSession() = 0;
    virtual void SetTimeLimit(int seconds) = 0;
    virtual void ReleaseBlocks() {}
};

// The outside hosts the readers address, each a scheme and host with no trailing '/'
// ("https://finance.example.jp"), and the brand text every valid quote page carries.
struct PageSites {
    std::string quote;      // quote pages; also the prefix of a page's own address
    std::string history;    // history pages
    std::string us;         // US-stock pages
    std::string chartJson;  // the chart JSON service of the world indices
    std::string maker;      // the fundamentals file and the version file
    std::string stockSite;  // the company-information pages
    std::string product;    // the product site (not read by the page readers)
    std::string brand;      // the site marker of the quote pages
};
