// The page fetch of the program (update/PageFetch.h) over the HTTP client (update/Socket.h),
// the hosts of the site configuration as the readers take them, and the set of fetchers the
// document owns: four quote fetchers, four chart fetchers and the company-page fetcher.
//
// Contract of CSocketFetch: Fetch returns true with the body (the socket's body, handed over) when
// CSocket::Fetch gave a length above 0, else false with the body untouched. CloseSession only
// sets the socket's atomic close request, so it may come from any thread, during a fetch too.
// SetTimeLimit bounds the whole of each later transfer.
//
// Threads of CFetchers: made and destroyed on the UI thread while no worker runs; each fetcher
// is then used by the one thread the update engine gives it (the link fetcher by the UI thread),
// while Abort, RequestRefetch, Reset and CloseSession may come from any thread (DocParse.h).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "update/DocParse.h"
#include "update/PageFetch.h"
#include "update/SiteConfig.h"
#include "update/Socket.h"

class CDataDoc;

class CSocketFetch : public IPageFetch {
public:
    bool Fetch(const std::string& url, std::string& body) override;
    void CloseSession() override;
    void SetTimeLimit(int seconds) override;
    void ReleaseBlocks() override;

    CSocket& Socket() { return socket_; }

private:
    CSocket socket_;
};

// The readers' hosts from a site configuration (the stock-information host is their stockSite).
PageSites PageSitesFrom(const SiteConfig& config);
// The same from the configuration in use (CurrentSiteConfig).
PageSites CurrentPageSites();

// What the document's fetchers work with: its universe's record lock, its quote store and the
// configured hosts. The document outlives the fetchers.
FetchContext DocumentFetchContext(CDataDoc& doc);

class CFetchers {
public:
    static constexpr int kSlots = 4;  // quote and chart fetchers each, numbered 1-4
    using MakeFetch = std::function<std::unique_ptr<IPageFetch>()>;

    // Each fetcher on a page fetch of its own, from makeFetch (a CSocketFetch when empty).
    // calendar (may be null: today) is the form's selected day, read by the chart fetchers.
    CFetchers(const FetchContext& context, const CalendarDateHolder* calendar,
              const MakeFetch& makeFetch = {});
    ~CFetchers();
    CFetchers(const CFetchers&) = delete;
    CFetchers& operator=(const CFetchers&) = delete;

    CDocParseData& Quote(int slot) { return *quote_.at(slot - 1); }
    CDocParseChart& Chart(int slot) { return *chart_.at(slot - 1); }
    CDocParseLink& Link() { return *link_; }

    // Each of the nine in turn: the stop command.
    void AbortAll();

private:
    template <class F>
    void ForEach(F&& f);

    std::array<std::unique_ptr<CDocParseData>, kSlots> quote_;
    std::array<std::unique_ptr<CDocParseChart>, kSlots> chart_;
    std::unique_ptr<CDocParseLink> link_;
};
