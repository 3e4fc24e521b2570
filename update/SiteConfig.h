// The outside hosts the update talks to, in one table: each is a base URL ("scheme://host",
// optionally with a port, no trailing slash) to which the fetchers append their fixed paths.
//
// The finance hosts default to the public finance portal whose page paths and class-name
// markers the parsers read; the maker's server and the product site default to the maker's
// web service (MIREL_MAKER_WEB, set at configure time). The environment can move them:
//   MIREL_SITE_BASE      every host at this one base (the local test site uses it);
//   MIREL_SITE_QUOTE, MIREL_SITE_HISTORY, MIREL_SITE_US, MIREL_SITE_CHART, MIREL_SITE_MAKER,
//   MIREL_SITE_STOCKINFO, MIREL_SITE_PRODUCT   one host each, over the base;
//   MIREL_SITE_BRAND     the site marker text.
// The pages the link commands open in the browser are on hosts of the same table (`links`);
// they are shown, never fetched, and keep their defaults whatever the environment says.
// A value that is not an http or https base is ignored (with a note on stderr), so a typo
// cannot send requests elsewhere.
//
// Threads: the current configuration is a value copied out under a lock; fetchers take a copy
// per request, tests set another one.
#pragma once

#include <string>
#include <string_view>

// The hosts of the pages the link commands open (scheme and host, no trailing slash); the
// paths are fixed by the commands.
struct LinkSites {
    std::string portal;        // finance portal, main host
    std::string portalStocks;  // finance portal, stock-page host
    std::string portalBoard;   // finance portal, message-board host
    std::string newspaper;     // financial newspaper site
    std::string stockNews;     // stock-news site
    std::string irDigest;      // IR digest site
    std::string search;        // web search engine
    std::string maps;          // map search service
    std::string maker;         // the maker's web service
    std::string help;          // the product's help site

    bool operator==(const LinkSites&) const = default;
};

struct SiteConfig {
    std::string quote;      // quote pages: "/quote/<web code><suffix>"
    std::string history;    // history pages: "/quote/<...>/history?..."; the quote host by default
    std::string us;         // US stock pages: "/us/detail/<ticker>"
    std::string chartJson;  // chart JSON service: "/v8/finance/chart/<symbol>?..."
    std::string maker;      // the maker's server: "/riron/zaimu_all.csv", "/lib/new.txt"
    std::string stockInfo;  // the stock-information site: "/stock/?code=<code>"
    std::string product;    // the product's pages (download, help)
    std::string brand;      // UTF-8 text every valid finance page carries: the site marker
    LinkSites links;        // the pages the link commands show

    // The built-in hosts.
    static SiteConfig Defaults();
    // Every host at one base, with the default brand text.
    static SiteConfig ForBase(std::string_view base);
    // The defaults, moved by the environment variables above.
    static SiteConfig FromEnvironment();

    // The quote page prefix the pages use for their own address: quote host + "/quote/".
    std::string QuotePrefix() const { return quote + "/quote/"; }

    bool operator==(const SiteConfig&) const = default;
};

// A base as the table keeps it: an http:// or https:// URL without a trailing slash, or empty
// when the text is not one.
std::string NormalizeSiteBase(std::string_view text);

// The configuration in use: FromEnvironment() until SetSiteConfig replaces it.
SiteConfig CurrentSiteConfig();
void SetSiteConfig(const SiteConfig& config);
