/*
 * Builds the table of host addresses in layers and hands out copies of the one in use. Built-in
 * values come first, a common base from the environment may replace the hosts, and variables for
 * single hosts go over that. Addresses from the environment pass through one normalizing check,
 * and an unusable one leaves the layer below in place. The table in use is built on first demand
 * and shared behind a mutex.
 */
#include "update/SiteConfig.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "data/settings/RegData.h"

namespace {

constexpr const char* kFinancePortal = "https://finance.yahoo.co.jp";
constexpr const char* kChartService = "https://query1.finance.yahoo.com";
constexpr const char* kStockInfoSite = "https://kabutan.jp";
constexpr const char* kBrand = "Yahoo!ファイナンス";

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// The environment's base for one variable, or nothing when unset or unusable.
std::optional<std::string> BaseFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    std::string base = NormalizeSiteBase(value);
    if (base.empty()) {
        std::fprintf(stderr, "mirel: %s is not an http or https address, ignored\n", name);
        return std::nullopt;
    }
    return base;
}

std::mutex g_mutex;
// Empty until the first read or set; guarded by g_mutex.
std::optional<SiteConfig> g_current;

}  // namespace

std::string NormalizeSiteBase(std::string_view text) {
    if (!StartsWith(text, "http://") && !StartsWith(text, "https://")) return {};
    size_t hostStart = text.find("://") + 3;
    while (text.size() > hostStart && text.back() == '/') text.remove_suffix(1);
    if (text.size() == hostStart) return {};
    for (char c : text) {
        // No blanks, controls or characters that would end or split a URL.
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '<' || c == '>' || c == '\\' ||
            c == '?' || c == '#' || c == 0x7F) {
            return {};
        }
    }
    return std::string(text);
}

SiteConfig SiteConfig::Defaults() {
    SiteConfig c;
    c.quote = kFinancePortal;
    c.history = kFinancePortal;
    c.us = kFinancePortal;
    c.chartJson = kChartService;
    // Set before product and links, which copy it.
    c.maker = NormalizeSiteBase(MIREL_MAKER_WEB);
    c.stockInfo = kStockInfoSite;
    c.product = c.maker;
    c.brand = kBrand;
    // Filled by position: the order must follow the fields of LinkSites, and as all are strings
    // the compiler would not notice a swap.
    c.links = {
        kFinancePortal,                        // portal
        "https://stocks.finance.yahoo.co.jp",  // portal's stock pages
        kFinancePortal,                        // portal's message boards
        "https://www.nikkei.com",              // newspaper
        kStockInfoSite,                        // stock news
        c.maker,                               // IR digest (no public site serves its path)
        "https://www.google.co.jp",            // web search
        "https://www.google.co.jp",            // map search
        c.maker,                               // maker
        c.product,                             // help
    };
    return c;
}

SiteConfig SiteConfig::ForBase(std::string_view base) {
    SiteConfig c = Defaults();
    std::string b = NormalizeSiteBase(base);
    if (b.empty()) return c;
    // links is left out, so the browser pages keep their defaults.
    c.quote = c.history = c.us = c.chartJson = c.maker = c.stockInfo = c.product = b;
    return c;
}

SiteConfig SiteConfig::FromEnvironment() {
    SiteConfig c = Defaults();
    // Must come before the single hosts, since it replaces the whole table.
    if (auto base = BaseFromEnvironment("MIREL_SITE_BASE")) c = ForBase(*base);
    bool historyGiven = false;
    if (auto v = BaseFromEnvironment("MIREL_SITE_QUOTE")) c.quote = *v;
    if (auto v = BaseFromEnvironment("MIREL_SITE_HISTORY")) {
        c.history = *v;
        historyGiven = true;
    }
    // The history pages live on the quote host unless told otherwise.
    if (!historyGiven) c.history = c.quote;
    if (auto v = BaseFromEnvironment("MIREL_SITE_US")) c.us = *v;
    if (auto v = BaseFromEnvironment("MIREL_SITE_CHART")) c.chartJson = *v;
    if (auto v = BaseFromEnvironment("MIREL_SITE_MAKER")) c.maker = *v;
    if (auto v = BaseFromEnvironment("MIREL_SITE_STOCKINFO")) c.stockInfo = *v;
    if (auto v = BaseFromEnvironment("MIREL_SITE_PRODUCT")) c.product = *v;
    if (const char* brand = std::getenv("MIREL_SITE_BRAND"); brand && *brand) c.brand = brand;
    return c;
}

SiteConfig CurrentSiteConfig() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The environment is read at most once, and not at all when SetSiteConfig came first.
    if (!g_current) g_current = SiteConfig::FromEnvironment();
    return *g_current;
}

void SetSiteConfig(const SiteConfig& config) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_current = config;
}
