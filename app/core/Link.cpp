/*
 * Turns a stock and a page choice into a web address by the user's link settings, then hands it to
 * a browser. PageUrl only builds the address and opens nothing; Open passes its result to OpenUrl,
 * where the browser is chosen, and a missing address ends the call with false. The home page skips
 * PageUrl, because its address comes from the caller's fetcher. The command functions at the end
 * map menu commands to these operations.
 */
#include "app/core/Link.h"

#include <cstdlib>

#include "app/core/CommandTable.h"
#include "data/common/Helpers.h"
#include "data/settings/RegData.h"
#include "data/stock/Markets.h"
#include "data/stock/Stock.h"
#include "data/stock/StockNames.h"
#include "platform/UrlOpener.h"

namespace {

// A user's link template is read into this many bytes.
constexpr size_t kUserLinkBytes = 2048;

// Percent-encodes a code or symbol for a path segment or a query value: only letters, digits
// and -._~ stay as they are ("^DJI" becomes "%5EDJI").
std::string Enc(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // Without the cast, a byte above 0x7F could be negative where char is signed, and c >> 4
        // would index before kHex. With it, byte 0xE6 becomes "%E6".
        unsigned char c = static_cast<unsigned char>(ch);
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

// Relies on the foreign markets having consecutive numbers from kNyse to kWorld.
bool IsForeignMarket(int market) {
    return market >= StockMarket::kNyse && market <= StockMarket::kWorld;
}

// A foreign stock's code as a number: 0 unless the code is all digits.
int ForeignNumber(const std::string& code) {
    // The limit of four characters keeps the value within 0-9999, so atoi cannot overflow. A
    // longer code gives 0 even when it is all digits.
    if (code.empty() || code.size() > 4) return 0;
    for (char c : code) {
        if (c < '0' || c > '9') return 0;
    }
    return std::atoi(code.c_str());
}

// An empty result means the stock has no web code; the callers test for that before they build an
// address.
std::string WebCodeOf(const CStock& stock) {
    std::string web;
    stock.GetWebCode(&web);
    return web;
}

using Url = std::optional<std::string>;

}  // namespace

LinkSites DefaultLinkSites() {
    return CurrentSiteConfig().links;
}

// Compares the whole last path part, so "/usr/bin/chromium" matches but a wrapper named
// "my-chromium" does not. A program without a slash is compared as it stands.
bool IsChromiumBrowser(const std::string& program) {
    size_t slash = program.find_last_of('/');
    std::string last = slash == std::string::npos ? program : program.substr(slash + 1);
    return last == "google-chrome" || last == "google-chrome-stable" ||
           last == "google-chrome-beta" || last == "google-chrome-unstable" || last == "chromium" ||
           last == "chromium-browser";
}

// The inserted text is not searched again, so a "%5E" from Enc stays intact. For example,
// "c=%s&d=%s" with "7203" gives "c=7203&d=%s".
std::string FillUserLink(const std::string& linkTemplate, const std::string& text) {
    size_t at = linkTemplate.find("%s");
    if (at == std::string::npos) return linkTemplate;
    std::string out = linkTemplate;
    out.replace(at, 2, text);
    return out;
}

CLink::CLink(CRegData& settings, LinkSites sites) : settings_(settings), sites_(std::move(sites)) {
    // The lambda holds this, not a copy of the settings, so the CLink must outlive any copy of
    // browser_. A positive result with an empty path still counts as no browser.
    browser_ = [this](std::string& program) {
        return settings_.GetBrowserPath(program, 520) > 0 && !program.empty();
    };
}

// The desktop's browser is used when the setting is off or no program is found. Once a program is
// found, its result is final: if it fails to start, the desktop's browser is not tried.
bool CLink::OpenUrl(const std::string& url) {
    if (settings_.GetNewBrowser() != 0) {
        std::string program;
        // SetBrowserLookup may store an empty function, and calling one throws, so browser_ is
        // tested first.
        if (browser_ && browser_(program)) {
            if (IsChromiumBrowser(program)) {
                return plat::OpenUrlWithBrowser(program, {"--new-window"}, url);
            }
            // The --new-window switch is passed to the Chromium family alone; another program gets
            // just the address.
            return plat::OpenUrlWithBrowser(program, {}, url);
        }
    }
    return plat::OpenUrl(url);
}

// Checks the stock first, then defines small builders that each return nullopt when their
// condition fails, and last picks one by page and setting. The builders capture locals by
// reference and run only when called, so a web code is looked up only for a page that needs it.
std::optional<std::string> CLink::PageUrl(LinkPage page, const CStock* stock, int period) {
    if (stock == nullptr) return std::nullopt;
    const CStock& s = *stock;
    if (s.market < 0 || s.market >= StockMarket::kDelisted) return std::nullopt;
    const std::string& code = s.code;
    // code4 looks at the length alone, while equity asks IsEquityCode. Each page below names the
    // one it requires, so the two must not be swapped without checking the page.
    const bool code4 = code.size() == 4;
    const bool equity = IsEquityCode(code);

    // ---- The pages, each with its condition ----
    auto portalChart = [&]() -> Url {
        std::string web = WebCodeOf(s);
        if (web.empty()) return std::nullopt;
        return sites_.portal + "/quote/" + Enc(web) + "/chart";
    };
    auto portalQuote = [&]() -> Url {
        std::string web = WebCodeOf(s);
        if (web.empty()) return std::nullopt;
        return sites_.portal + "/quote/" + Enc(web);
    };
    // The tail is appended as it is, so it must be a literal that needs no encoding.
    auto portalCode = [&](const char* tail) -> Url {
        if (!code4) return std::nullopt;
        return sites_.portal + "/quote/" + Enc(code) + tail;
    };
    // The code goes last, so path must end just where the code belongs, as in "?scode=". The
    // condition is passed in to keep each page's requirement visible at its call.
    auto byCode = [&](const std::string& host, const char* path, bool ok) -> Url {
        if (!ok) return std::nullopt;
        return host + path + Enc(code);
    };

    // ---- Foreign stocks (markets 13-15) ----
    const bool foreign = IsForeignMarket(s.market);
    // Stays null for a domestic stock and for a foreign one without a symbol, so every foreign
    // branch must test it before use.
    const char* symbol = foreign ? WebSymbolOf(ForeignNumber(code)) : nullptr;
    auto foreignPage = [&]() -> Url {
        if (symbol == nullptr) return std::nullopt;
        // Numbers below 1100 go to the general quote page and the rest to the US stock page: 1094
        // takes the first, 1100 the second.
        if (ForeignNumber(code) < 1100) return sites_.portal + "/quote/" + Enc(symbol);
        return sites_.portalStocks + "/us/detail/" + Enc(symbol);
    };

    switch (page) {
        case LinkPage::kChart1:
            // A setting value without its own case falls to the portal's chart, so an unexpected
            // stored number still gives a page.
            switch (settings_.GetLinkChart()) {
                case 1:
                    return byCode(sites_.newspaper, "/nkd/company/chart/?scode=", equity);
                case 2:
                    return byCode(sites_.stockNews, "/stock/chart?code=", equity);
                default:
                    return portalChart();
            }
        case LinkPage::kChart2:
            // The fallback differs from kChart1: only 0 selects the portal here, and 1 or an
            // unlisted value selects the newspaper.
            switch (settings_.GetChart2()) {
                case 0:
                    return portalChart();
                case 2:
                    return byCode(sites_.stockNews, "/stock/chart?code=", equity);
                default:
                    return byCode(sites_.newspaper, "/nkd/company/chart/?scode=", equity);
            }
        case LinkPage::kQuote:
            // Foreign stocks leave before the setting is read, so the user's choice of site
            // affects domestic stocks only. The two chart pages above have no such branch.
            if (foreign) return foreignPage();
            switch (settings_.GetQuote()) {
                case 1:
                    return byCode(sites_.newspaper, "/nkd/company/?scode=", equity);
                case 2:
                    return byCode(sites_.stockNews, "/stock/?code=", equity);
                default:
                    return portalQuote();
            }
        case LinkPage::kPriceHistory: {
            const char* letter = PeriodLetter(period);
            // Checked before the market split, so a period without a letter opens no history for
            // domestic and foreign stocks alike.
            if (letter == nullptr) return std::nullopt;
            if (foreign) {
                if (symbol == nullptr) return std::nullopt;
                // Only periods 1-3 keep their own letter on the foreign page; 0 and 4 fall back to
                // the letter of period 1.
                const char* tm = period >= 1 && period <= 3 ? letter : PeriodLetter(1);
                return sites_.portalStocks + "/us/history/" + Enc(symbol) + "?tm=" + tm;
            }
            switch (settings_.GetQuoteHist()) {
                case 1:
                    // Periods 0 and 1 use the dprice page, and 2, 3 and 4 the yprice page.
                    return byCode(sites_.newspaper,
                                  period <= 1 ? "/nkd/company/history/dprice/?scode="
                                              : "/nkd/company/history/yprice/?scode=",
                                  equity);
                case 2:
                    return byCode(sites_.stockNews, "/stock/kabuka?code=", equity);
                default: {
                    std::string web = WebCodeOf(s);
                    const char* suffix = MarketWebSuffix(s.market);
                    if (web.empty() || suffix == nullptr) return std::nullopt;
                    // The market suffix is joined to the web code before encoding, so both are
                    // escaped as one path segment.
                    return sites_.portal + "/quote/" + Enc(web + suffix) +
                           "/history?timeFrame=" + letter;
                }
            }
        }
        case LinkPage::kProfile:
            if (foreign) {
                if (symbol == nullptr) return std::nullopt;
                return sites_.portalStocks + "/us/profile/" + Enc(symbol);
            }
            if (settings_.GetProfile() == 1) {
                return byCode(sites_.newspaper, "/nkd/company/gaiyo/?scode=", code4);
            }
            return portalCode("/profile");
        case LinkPage::kNews:
            if (foreign) return foreignPage();
            // The default goes to the portalStocks host, unlike the profile page, which uses
            // portal.
            switch (settings_.GetNews()) {
                case 1:
                    return byCode(sites_.newspaper, "/nkd/company/news/?scode=", code4);
                case 2:
                    return byCode(sites_.stockNews, "/stock/news?code=", code4);
                default:
                    return byCode(sites_.portalStocks, "/stocks/news/?code=", code4);
            }
        case LinkPage::kIr:
            if (foreign) return foreignPage();
            // Here 0 is the portal and any value other than 0, 1 and 2 goes to the irDigest host,
            // so the default is not the portal as on the quote page.
            switch (settings_.GetIR()) {
                case 0:
                    return portalCode("/disclosure");
                case 1:
                    return byCode(sites_.newspaper, "/nkd/company/kigyo/?scode=", code4);
                case 2:
                    return byCode(sites_.stockNews, "/stock/finance?code=", code4);
                default:
                    return byCode(sites_.irDigest, "/irspeed/ir_stock.php?c=", code4);
            }
        case LinkPage::kBenefits:
            if (foreign) return foreignPage();
            if (settings_.GetYutai() == 1) {
                return byCode(sites_.newspaper, "/nkd/company/yutai/?scode=", code4);
            }
            return portalCode("/incentive");
        case LinkPage::kResearch:
            if (foreign) return foreignPage();
            if (settings_.GetResearch() == 1) {
                return byCode(sites_.maker, "/chart/chart_stock.php?c=", code4);
            }
            if (!code4) return std::nullopt;
            // The folder is the code's first character followed by "000": 7203 gives
            // "/riron/7000/7203.php". The length check above also guarantees that there is a first
            // character.
            return sites_.maker + "/riron/" + Enc(code.substr(0, 1)) + "000/" + Enc(code) + ".php";
        case LinkPage::kMessageBoard: {
            if (foreign) {
                if (symbol == nullptr) return std::nullopt;
                return sites_.portalBoard + "/rd/finance/" + Enc(symbol);
            }
            std::string web = WebCodeOf(s);
            // The length is tested on the web code, not on the stock's own code, because the web
            // code is what enters the address.
            if (web.size() != 4) return std::nullopt;
            return sites_.portalBoard + "/rd/finance/" + Enc(web);
        }
        // Needs neither a usable code nor a symbol, so foreign stocks and indices that passed the
        // market check can be searched too.
        case LinkPage::kWebSearch: {
            std::string query;
            UrlEncodeUtf8(query, s.displayName);
            return sites_.search + "/search?hl=ja&q=" + query + "&lr=lang_ja";
        }
        case LinkPage::kMapSearch: {
            if (!equity) return std::nullopt;
            std::string query;
            // Searches by name, whereas the web search uses displayName.
            UrlEncodeUtf8(query, s.name);
            return sites_.maps + "/maps/search/" + query;
        }
        case LinkPage::kUserLink: {
            std::string web = WebCodeOf(s);
            if (web.empty()) return std::nullopt;
            std::string linkTemplate;
            // A result of 0 means no template is set. The template itself is used unencoded, as
            // the user wrote it; only the web code put into it is encoded.
            if (settings_.GetUserLink(linkTemplate, kUserLinkBytes) == 0) return std::nullopt;
            return FillUserLink(linkTemplate, Enc(web));
        }
    }
    // Every case above returns, so only a value outside the enumerators gets here.
    return std::nullopt;
}

// Returns false both when the page has no address and when the browser did not start; a caller
// cannot tell the two apart.
bool CLink::Open(LinkPage page, const CStock* stock, int period) {
    Url url = PageUrl(page, stock, period);
    return url && OpenUrl(*url);
}

// The stock is checked before the fetcher runs, so one that cannot have a home page costs no net
// access.
bool CLink::OpenHomePage(const CStock* stock, const HomePageFetcher& fetcher) {
    if (stock == nullptr || !fetcher) return false;
    // The upper bound is kNyse, not kDelisted as in PageUrl, which shuts out the foreign markets
    // as well.
    if (stock->market < 0 || stock->market >= StockMarket::kNyse) return false;
    if (!IsEquityCode(stock->code)) return false;
    std::string url;
    if (!fetcher(*stock, url) || url.empty()) return false;
    // The page's own link text: OpenUrl takes it only as an absolute http(s) URL.
    return OpenUrl(url);
}

// Only the price history receives period and only the home page uses fetcher; the other commands
// ignore both. An empty fetcher therefore disables just kLinkHome.
bool CLink::OpenForCommand(int command, const CStock* stock, int period,
                           const HomePageFetcher& fetcher) {
    switch (command) {
        case cmd::kLinkHome:
            return OpenHomePage(stock, fetcher);
        case cmd::kLinkSearch:
            return OpenWebSearch(stock);
        case cmd::kLinkMap:
            return OpenMapSearch(stock);
        case cmd::kLinkChart1:
            return OpenChart1(stock);
        case cmd::kLinkChart2:
            return OpenChart2(stock);
        case cmd::kLinkQuote:
            return OpenQuotePage(stock);
        case cmd::kLinkHistory:
            return OpenPriceHistory(stock, period);
        case cmd::kLinkProfile:
            return OpenProfile(stock);
        case cmd::kLinkNews:
            return OpenNews(stock);
        case cmd::kLinkIr:
            return OpenIrPage(stock);
        case cmd::kLinkBenefits:
            return OpenBenefits(stock);
        case cmd::kLinkResearch:
            return OpenResearch(stock);
        case cmd::kLinkBoard:
            return OpenMessageBoard(stock);
        case cmd::kLinkUser:
            return OpenUserLink(stock);
        default:
            return false;
    }
}

// Takes no stock, so these pages open with no row selected.
bool CLink::OpenHelpForCommand(int command) {
    switch (command) {
        case cmd::kHelpManual:
            return OpenHelpManual();
        case cmd::kHelpQuick:
            return OpenHelpQuick();
        case cmd::kHelpWindow:
            return OpenHelpWindow();
        case cmd::kHelpCommands:
            return OpenHelpCommands();
        case cmd::kHelpFaq:
            return OpenHelpFaq();
        case cmd::kHelpErrors:
            return OpenHelpErrors();
        case cmd::kProductHome:
            return OpenProductHome();
        default:
            return false;
    }
}
