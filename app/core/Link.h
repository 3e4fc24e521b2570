// Outside web pages about a stock, opened in the user's browser: the finance sites' pages
// chosen by the link settings (Option\Link), web and map search, the company's home page, the
// user's own link, and the product's help pages.
//
// Contract: every Open operation opens at most one page and reports nothing; it opens nothing
// for a null stock, a delisted or bankrupt one (markets 16, 17), a market outside 0-17, a code
// the page cannot use, a foreign code without a symbol (only 1050-1094, 1100-1143 and
// 1200-1299 have one), a period outside 0-4, or a URL that is not an absolute http(s) URL
// (OpenUrl's check, so a scraped "javascript:" or "--switch" home page opens nothing). Codes,
// symbols and names are percent-encoded where they enter a path or a query. The browser is
// started from an argument vector (platform/UrlOpener.h), never through a shell.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "update/SiteConfig.h"

class CRegData;
class CStock;

// The link pages' hosts of the site configuration in use (update/SiteConfig.h).
LinkSites DefaultLinkSites();

// The pages a stock can open, one per link command.
enum class LinkPage {
    kChart1,
    kChart2,
    kQuote,
    kPriceHistory,
    kProfile,
    kNews,
    kIr,
    kBenefits,
    kResearch,
    kMessageBoard,
    kWebSearch,
    kMapSearch,
    kUserLink,
};

class CLink {
public:
    // The default browser's program path; false when none is known.
    using BrowserLookup = std::function<bool(std::string& program)>;
    // Looks the company's home page up on the net (the company-page reader); false when none.
    using HomePageFetcher = std::function<bool(const CStock& stock, std::string& url)>;

    // The browser lookup defaults to the settings store's GetBrowserPath.
    explicit CLink(CRegData& settings, LinkSites sites = DefaultLinkSites());
    virtual ~CLink() = default;
    void SetBrowserLookup(BrowserLookup lookup) { browser_ = std::move(lookup); }

    // Opens the URL: with Option\Link NewBrowser on and a default browser known, that program
    // (a Chromium-family one with --new-window first); otherwise the desktop's default browser.
    // False when nothing was started.
    bool OpenUrl(const std::string& url);

    // The URL of a stock page by the current settings; nullopt when the page has none. period:
    // the chart view's kind (0 finance, 1-3 daily to monthly, 4 multi-pane), only for
    // kPriceHistory.
    std::optional<std::string> PageUrl(LinkPage page, const CStock* stock, int period = 1);

    bool OpenChart1(const CStock* s) { return Open(LinkPage::kChart1, s); }
    bool OpenChart2(const CStock* s) { return Open(LinkPage::kChart2, s); }
    bool OpenQuotePage(const CStock* s) { return Open(LinkPage::kQuote, s); }
    bool OpenPriceHistory(const CStock* s, int period) {
        return Open(LinkPage::kPriceHistory, s, period);
    }
    bool OpenProfile(const CStock* s) { return Open(LinkPage::kProfile, s); }
    bool OpenNews(const CStock* s) { return Open(LinkPage::kNews, s); }
    bool OpenIrPage(const CStock* s) { return Open(LinkPage::kIr, s); }
    bool OpenBenefits(const CStock* s) { return Open(LinkPage::kBenefits, s); }
    bool OpenResearch(const CStock* s) { return Open(LinkPage::kResearch, s); }
    bool OpenMessageBoard(const CStock* s) { return Open(LinkPage::kMessageBoard, s); }
    bool OpenWebSearch(const CStock* s) { return Open(LinkPage::kWebSearch, s); }
    bool OpenMapSearch(const CStock* s) { return Open(LinkPage::kMapSearch, s); }
    bool OpenUserLink(const CStock* s) { return Open(LinkPage::kUserLink, s); }
    // Only for an ordinary stock of a market below 13; waits for the fetcher.
    bool OpenHomePage(const CStock* s, const HomePageFetcher& fetcher);

    // A link command (kLinkHome and the 13 others of the link popup) for a stock; period as for
    // kPriceHistory (the chart view's kind; without a chart view, pass -1: nothing opens for
    // the price history). False for another command or when nothing opened.
    bool OpenForCommand(int command, const CStock* stock, int period,
                        const HomePageFetcher& fetcher);

    // The help pages and the product home, on the help site.
    bool OpenHelpManual() { return OpenHelp("/help/"); }
    bool OpenHelpQuick() { return OpenHelp("/help/quick.htm"); }
    bool OpenHelpWindow() { return OpenHelp("/help/window.htm"); }
    bool OpenHelpCommands() { return OpenHelp("/help/command.htm"); }
    bool OpenHelpFaq() { return OpenHelp("/help/faq/"); }
    bool OpenHelpErrors() { return OpenHelp("/help/info_errcode.htm"); }
    bool OpenProductHome() { return OpenHelp("/"); }
    // A help command (the help popup's kHelp… and kProductHome); false for another.
    bool OpenHelpForCommand(int command);

private:
    bool Open(LinkPage page, const CStock* stock, int period = 1);
    bool OpenHelp(const char* path) { return OpenUrl(sites_.help + path); }

    CRegData& settings_;
    LinkSites sites_;
    BrowserLookup browser_;
};

// True when a browser program, by the last part of its path, is one of the Chromium family
// (google-chrome, google-chrome-stable, -beta, -unstable, chromium, chromium-browser), which
// opens a URL in a new window with --new-window.
bool IsChromiumBrowser(const std::string& program);

// Replaces the first "%s" of a user's link template by text, as plain text; every other '%'
// stays as it is. A template without "%s" is returned unchanged.
std::string FillUserLink(const std::string& linkTemplate, const std::string& text);
