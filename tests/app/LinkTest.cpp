/*
 * Checks which web page CLink opens for a stock, a help command or a user template, and with which
 * program. The settings in reg_, the market and the code of the stock decide the URL, and the
 * result goes to a launcher that records the argument vector instead of starting a process. Most
 * tests go through Opened, which reduces one operation to the URL it launched or to nothing. The
 * browser test reads the recorded arguments directly, because there the program and its switches
 * matter.
 */
#include "app/core/Link.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/CommandTable.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "platform/UrlOpener.h"
#include "support/TestEnv.h"

namespace {

using Argv = std::vector<std::string>;

// Reports success for each launch, so a false result from CLink means that it refused the page
// before launching. The whole vector is kept, which lets a test check the number of arguments as
// well as the URL.
class CaptureLauncher : public plat::ILauncher {
public:
    bool Launch(const Argv& argv) override {
        started.push_back(argv);
        return true;
    }
    std::vector<Argv> started;
};

// Each site has its own host, so an expected URL also proves which site was chosen. The values are
// positional: swapping two would send the pages of one site to the other's host. None ends in a
// slash, because the page paths bring their own.
LinkSites TestSites() {
    return {"https://portal.test", "https://stocks.portal.test", "https://board.portal.test",
            "https://paper.test",  "https://news.test",          "https://ir.test",
            "https://search.test", "https://maps.test",          "https://maker.test",
            "https://help.test"};
}

std::unique_ptr<CStock> MakeStock(const char* code, int market, const char* name = "") {
    auto s = std::make_unique<CStock>();
    s->code = code;
    s->market = market;
    s->name = name;
    // The display name is the code, a space and the name. With the default empty name it ends in
    // that space.
    s->displayName = std::string(code) + " " + name;
    return s;
}

class LinkTest : public testenv::TempHomeTest {
protected:
    void SetUp() override {
        // A fatal check, since without an open store the settings that the tests write and CLink
        // reads would mean nothing.
        ASSERT_NE(reg_.Open(kProductKey), 0);
        plat::SetLauncher(&launcher_);
        link_ = std::make_unique<CLink>(reg_, TestSites());
        // The lookup reads browser_ at the time of the call, not now, so a test can change the
        // browser after SetUp. An empty browser_ stands for a desktop where none was found.
        link_->SetBrowserLookup([this](std::string& program) {
            if (!browser_) return false;
            program = *browser_;
            return true;
        });
    }
    // The launcher is registered globally but lives in this fixture. Without the reset the global
    // pointer would outlast the object.
    void TearDown() override { plat::SetLauncher(nullptr); }

    // What one operation started: the URL alone through the desktop opener, or nothing.
    std::optional<std::string> Opened(const std::function<bool()>& open) {
        // Drops the launches of earlier calls, so the count below belongs to this operation alone.
        launcher_.started.clear();
        bool ok = open();
        if (launcher_.started.empty()) {
            // The return value and the launch have to agree: nothing started must be reported as
            // false, and a start as true.
            EXPECT_FALSE(ok);
            return std::nullopt;
        }
        EXPECT_TRUE(ok);
        // These are EXPECT checks because a fatal ASSERT returns without a value, which a function
        // with a result does not allow.
        EXPECT_EQ(launcher_.started.size(), 1u);
        const Argv& argv = launcher_.started[0];
        // Two arguments mean the opener and the URL. The helper therefore fits only tests that
        // leave the new-browser setting off, as the other path names a browser and may add a
        // switch.
        EXPECT_EQ(argv.size(), 2u);
        EXPECT_EQ(argv[0], plat::kDesktopOpener);
        return argv.back();
    }

    // link_ is built on reg_ and declared after it, so it is destroyed first and never outlives
    // the settings it uses.
    CRegData reg_;
    CaptureLauncher launcher_;
    std::unique_ptr<CLink> link_;
    std::optional<std::string> browser_;
};

// One row: the setting to store (none for -1), a stock, the page, a period, and the URL or
// nothing.
struct PageCase {
    const char* name;
    // A pointer to the setter of the one setting this row changes. Null means that the row runs on
    // the setting as it stands.
    int (CRegData::*set)(int);
    int value;
    const char* code;
    int market;
    LinkPage page;
    int period;
    const char* url;  // null: nothing opens
};

}  // namespace

TEST_F(LinkTest, PagesBySettingMarketAndCode) {
    using P = LinkPage;
    // The setting picks the site, usually 0 for the portal, 1 for the paper and 2 for the news
    // site, and the fallback for other values differs by page: chart 1 goes to the portal with 9,
    // chart 2 to the paper with -4, and IR to its own site with 3. An index such as 1001 has a
    // mapped web code, 998407, and only some pages exist for it. Markets 16, 17, 18 and -1 open
    // nothing.
    const PageCase cases[] = {
        // Charts: the "else" rows take every unlisted value.
        {"chart1 portal", &CRegData::SetLinkChart, 0, "7203", 1, P::kChart1, 1,
         "https://portal.test/quote/7203/chart"},
        {"chart1 paper", &CRegData::SetLinkChart, 1, "7203", 1, P::kChart1, 1,
         "https://paper.test/nkd/company/chart/?scode=7203"},
        {"chart1 news", &CRegData::SetLinkChart, 2, "7203", 1, P::kChart1, 1,
         "https://news.test/stock/chart?code=7203"},
        {"chart1 else", &CRegData::SetLinkChart, 9, "7203", 1, P::kChart1, 1,
         "https://portal.test/quote/7203/chart"},
        {"chart1 index: mapped web code", &CRegData::SetLinkChart, 0, "1001", 0, P::kChart1, 1,
         "https://portal.test/quote/998407/chart"},
        {"chart1 index: no paper page", &CRegData::SetLinkChart, 1, "1001", 0, P::kChart1, 1,
         nullptr},
        {"chart1 index: no news page", &CRegData::SetLinkChart, 2, "1001", 0, P::kChart1, 1,
         nullptr},
        {"chart2 default paper", nullptr, 0, "7203", 1, P::kChart2, 1,
         "https://paper.test/nkd/company/chart/?scode=7203"},
        {"chart2 portal", &CRegData::SetChart2, 0, "7203", 1, P::kChart2, 1,
         "https://portal.test/quote/7203/chart"},
        {"chart2 else", &CRegData::SetChart2, -4, "7203", 1, P::kChart2, 1,
         "https://paper.test/nkd/company/chart/?scode=7203"},
        // Quote pages and the foreign symbols.
        {"quote portal", nullptr, 0, "7203", 1, P::kQuote, 1, "https://portal.test/quote/7203"},
        {"quote paper", &CRegData::SetQuote, 1, "7203", 1, P::kQuote, 1,
         "https://paper.test/nkd/company/?scode=7203"},
        {"quote news", &CRegData::SetQuote, 2, "7203", 1, P::kQuote, 1,
         "https://news.test/stock/?code=7203"},
        {"foreign 1050", &CRegData::SetQuote, 2, "1050", 15, P::kQuote, 1,
         "https://portal.test/quote/%5EDJI"},
        {"foreign 1094", nullptr, 0, "1094", 15, P::kQuote, 1, "https://portal.test/quote/%5EFTSE"},
        {"foreign 1100", nullptr, 0, "1100", 13, P::kQuote, 1,
         "https://stocks.portal.test/us/detail/AA"},
        {"foreign 1102", nullptr, 0, "1102", 13, P::kQuote, 1,
         "https://stocks.portal.test/us/detail/BRK-B"},
        {"foreign 1200", nullptr, 0, "1200", 14, P::kQuote, 1,
         "https://stocks.portal.test/us/detail/AAPL"},
        {"foreign 1299", nullptr, 0, "1299", 14, P::kQuote, 1,
         "https://stocks.portal.test/us/detail/ZM"},
        {"foreign 1049", nullptr, 0, "1049", 15, P::kQuote, 1, nullptr},
        {"foreign 1095", nullptr, 0, "1095", 15, P::kQuote, 1, nullptr},
        {"foreign 1099", nullptr, 0, "1099", 13, P::kQuote, 1, nullptr},
        {"foreign 1144", nullptr, 0, "1144", 13, P::kQuote, 1, nullptr},
        {"foreign 1199", nullptr, 0, "1199", 14, P::kQuote, 1, nullptr},
        {"foreign 1300", nullptr, 0, "1300", 14, P::kQuote, 1, nullptr},
        {"foreign 0000", nullptr, 0, "0000", 14, P::kQuote, 1, nullptr},
        {"foreign letters", nullptr, 0, "12AB", 14, P::kQuote, 1, nullptr},
        // Markets that open nothing.
        {"delisted", nullptr, 0, "7203", 16, P::kQuote, 1, nullptr},
        {"bankrupt", nullptr, 0, "7203", 17, P::kChart1, 1, nullptr},
        {"market 18", nullptr, 0, "7203", 18, P::kQuote, 1, nullptr},
        {"market -1", nullptr, 0, "7203", -1, P::kQuote, 1, nullptr},
        // Price history: suffixes and period letters.
        {"history period 0", nullptr, 0, "7203", 1, P::kPriceHistory, 0,
         "https://portal.test/quote/7203.t/history?timeFrame=t"},
        {"history period 4", nullptr, 0, "7203", 3, P::kPriceHistory, 4,
         "https://portal.test/quote/7203.o/history?timeFrame=y"},
        {"history Sapporo weekly", nullptr, 0, "7203", 12, P::kPriceHistory, 2,
         "https://portal.test/quote/7203.s/history?timeFrame=w"},
        {"history market 0 index", nullptr, 0, "1001", 0, P::kPriceHistory, 1,
         "https://portal.test/quote/998407/history?timeFrame=d"},
        {"history period 5", nullptr, 0, "7203", 1, P::kPriceHistory, 5, nullptr},
        {"history period -1", nullptr, 0, "7203", 1, P::kPriceHistory, -1, nullptr},
        {"history paper daily for 0", &CRegData::SetQuoteHist, 1, "7203", 1, P::kPriceHistory, 0,
         "https://paper.test/nkd/company/history/dprice/?scode=7203"},
        {"history paper daily for 1", &CRegData::SetQuoteHist, 1, "7203", 1, P::kPriceHistory, 1,
         "https://paper.test/nkd/company/history/dprice/?scode=7203"},
        {"history paper yearly above", &CRegData::SetQuoteHist, 1, "7203", 1, P::kPriceHistory, 2,
         "https://paper.test/nkd/company/history/yprice/?scode=7203"},
        {"history paper period 7", &CRegData::SetQuoteHist, 1, "7203", 1, P::kPriceHistory, 7,
         nullptr},
        {"history news", &CRegData::SetQuoteHist, 2, "7203", 1, P::kPriceHistory, 3,
         "https://news.test/stock/kabuka?code=7203"},
        {"foreign history period 0 as 1", nullptr, 0, "1200", 14, P::kPriceHistory, 0,
         "https://stocks.portal.test/us/history/AAPL?tm=d"},
        {"foreign history period 4 as 1", nullptr, 0, "1050", 15, P::kPriceHistory, 4,
         "https://stocks.portal.test/us/history/%5EDJI?tm=d"},
        {"foreign history monthly", nullptr, 0, "1100", 13, P::kPriceHistory, 3,
         "https://stocks.portal.test/us/history/AA?tm=m"},
        // Profile, news, IR, benefits, research, board.
        {"profile portal", nullptr, 0, "7203", 1, P::kProfile, 1,
         "https://portal.test/quote/7203/profile"},
        {"profile paper", &CRegData::SetProfile, 1, "7203", 1, P::kProfile, 1,
         "https://paper.test/nkd/company/gaiyo/?scode=7203"},
        {"profile foreign", nullptr, 0, "1101", 13, P::kProfile, 1,
         "https://stocks.portal.test/us/profile/AIG"},
        {"news portal", nullptr, 0, "7203", 1, P::kNews, 1,
         "https://stocks.portal.test/stocks/news/?code=7203"},
        {"news paper", &CRegData::SetNews, 1, "7203", 1, P::kNews, 1,
         "https://paper.test/nkd/company/news/?scode=7203"},
        {"news news site", &CRegData::SetNews, 2, "7203", 1, P::kNews, 1,
         "https://news.test/stock/news?code=7203"},
        {"IR 0 is the disclosure page", &CRegData::SetIR, 0, "7203", 1, P::kIr, 1,
         "https://portal.test/quote/7203/disclosure"},
        {"IR paper", &CRegData::SetIR, 1, "7203", 1, P::kIr, 1,
         "https://paper.test/nkd/company/kigyo/?scode=7203"},
        {"IR news site", &CRegData::SetIR, 2, "7203", 1, P::kIr, 1,
         "https://news.test/stock/finance?code=7203"},
        {"IR else", &CRegData::SetIR, 3, "7203", 1, P::kIr, 1,
         "https://ir.test/irspeed/ir_stock.php?c=7203"},
        {"IR foreign", &CRegData::SetIR, 1, "1200", 14, P::kIr, 1,
         "https://stocks.portal.test/us/detail/AAPL"},
        {"benefits portal", nullptr, 0, "7203", 1, P::kBenefits, 1,
         "https://portal.test/quote/7203/incentive"},
        {"benefits paper", &CRegData::SetYutai, 1, "7203", 1, P::kBenefits, 1,
         "https://paper.test/nkd/company/yutai/?scode=7203"},
        {"research theoretical", nullptr, 0, "7203", 1, P::kResearch, 1,
         "https://maker.test/riron/7000/7203.php"},
        {"research chart", &CRegData::SetResearch, 1, "7203", 1, P::kResearch, 1,
         "https://maker.test/chart/chart_stock.php?c=7203"},
        {"board", nullptr, 0, "7203", 1, P::kMessageBoard, 1,
         "https://board.portal.test/rd/finance/7203"},
        {"board index: web code of 6", nullptr, 0, "1001", 0, P::kMessageBoard, 1, nullptr},
        {"board foreign", nullptr, 0, "1050", 15, P::kMessageBoard, 1,
         "https://board.portal.test/rd/finance/%5EDJI"},
        {"code of 3 characters", nullptr, 0, "720", 1, P::kProfile, 1, nullptr},
    };
    // Foreign markets 13 to 15 ignore the site setting: 1050 still opens the portal with the quote
    // setting at 2. Their codes are looked up in ranges, and the rows probe the edges: 1050 and
    // 1094 give a symbol while 1049 and 1095 do not, and 1200 and 1299 do while 1199 and 1300 do
    // not. An unknown code opens nothing rather than a page for the bare number.
    for (const auto& c : cases) {
        // The setting is stored just before the call and CLink was built in SetUp, so this also
        // requires CLink to read the setting at each opening and not to keep a copy.
        if (c.set != nullptr) (reg_.*c.set)(c.value);
        auto stock = MakeStock(c.code, c.market);
        auto url = Opened([&] {
            // The period matters to the price history only. On the portal 0 to 4 choose a letter,
            // as 2 gives "w" and 4 gives "y", while -1 and 5 open nothing. The paper has a daily
            // page for 0 and 1 and a yearly one for 2. For foreign stocks 0 and 4 fall back to
            // "d", the letter of period 1.
            return link_->OpenForCommand(
                [&] {
                    // Turns the page into its menu command, so the rows also cover the step from
                    // command to page. The lambda is called on the spot and its result is the
                    // first argument. A page without a case here gives 0.
                    switch (c.page) {
                        case P::kChart1:
                            return cmd::kLinkChart1;
                        case P::kChart2:
                            return cmd::kLinkChart2;
                        case P::kQuote:
                            return cmd::kLinkQuote;
                        case P::kPriceHistory:
                            return cmd::kLinkHistory;
                        case P::kProfile:
                            return cmd::kLinkProfile;
                        case P::kNews:
                            return cmd::kLinkNews;
                        case P::kIr:
                            return cmd::kLinkIr;
                        case P::kBenefits:
                            return cmd::kLinkBenefits;
                        case P::kResearch:
                            return cmd::kLinkResearch;
                        case P::kMessageBoard:
                            return cmd::kLinkBoard;
                        default:
                            return 0;
                    }
                }(),
                stock.get(), c.period, nullptr);
        });
        if (c.url == nullptr) {
            EXPECT_EQ(url, std::nullopt) << c.name;
        } else {
            EXPECT_EQ(url, std::optional<std::string>(c.url)) << c.name;
        }
        // Puts the setting back, because all rows share one store and those with a null setter
        // expect the defaults. Chart 2 goes back to 1, not 0: its default is the paper page. A row
        // for a setting with another default would need its own value here.
        if (c.set != nullptr) (reg_.*c.set)(c.set == &CRegData::SetChart2 ? 1 : 0);
    }
    // Without a stock the call has to return false instead of reading through the null pointer.
    EXPECT_EQ(Opened([&] { return link_->OpenQuotePage(nullptr); }), std::nullopt);
}

TEST_F(LinkTest, SearchesEncodeTheNames) {
    // The name holds a space and characters of three UTF-8 bytes each. The space becomes "+" and
    // each byte its own escape, so the first character turns into %E3%83%88.
    auto toyota = MakeStock("7203", 1, "トヨタ 自動車");
    EXPECT_EQ(Opened([&] { return link_->OpenWebSearch(toyota.get()); }),
              "https://search.test/search?hl=ja&q=7203+%E3%83%88%E3%83%A8%E3%82%BF+"
              "%E8%87%AA%E5%8B%95%E8%BB%8A&lr=lang_ja");
    EXPECT_EQ(
        Opened([&] { return link_->OpenMapSearch(toyota.get()); }),
        "https://maps.test/maps/search/%E3%83%88%E3%83%A8%E3%82%BF+%E8%87%AA%E5%8B%95%E8%BB%8A");
    // These characters would split a URL if they went in unescaped: "&" and "=" form parameters,
    // "#" starts the fragment, "/" and "?" end a path segment or the path. They have to arrive as
    // %26, %3D, %23, %2F and %3F.
    auto tricky = MakeStock("7203", 1, "A&B=C#/?");
    EXPECT_EQ(Opened([&] { return link_->OpenMapSearch(tricky.get()); }),
              "https://maps.test/maps/search/A%26B%3DC%23%2F%3F");
    // An index has no place on a map, so the map search refuses market 0 while the web search
    // still takes it.
    auto index = MakeStock("1001", 0, "日経平均");
    EXPECT_EQ(Opened([&] { return link_->OpenMapSearch(index.get()); }), std::nullopt);
    EXPECT_NE(Opened([&] { return link_->OpenWebSearch(index.get()); }), std::nullopt);
    // Market 16 is refused by the search too, although a search needs no page of its own for the
    // stock.
    auto gone = MakeStock("7203", 16, "x");
    EXPECT_EQ(Opened([&] { return link_->OpenWebSearch(gone.get()); }), std::nullopt);
}

TEST_F(LinkTest, UserLinkReplacesOnlyTheFirstPercentS) {
    auto stock = MakeStock("7203", 1);
    struct Case {
        const char* name;
        // Null is only usable in the first row: a stored template stays in reg_, so a later null
        // row would see the template of the row before it and not the default.
        const char* linkTemplate;  // null: the default
        const char* url;
    } cases[] = {
        {"default", nullptr, "https://www.vantrel.example/tv/tv_stock.php?c=7203"},
        {"other percents stay", "https://u.test/%d/%n/%s/%s?x=%25",
         "https://u.test/%d/%n/7203/%s?x=%25"},
        {"no %s opens the template", "https://u.test/page", "https://u.test/page"},
        {"not a URL opens nothing", "%d%n%s", nullptr},
        {"another scheme opens nothing", "file:///tmp/%s", nullptr},
        {"a switch opens nothing", "--renderer-cmd-prefix=%s", nullptr},
    };
    for (const auto& c : cases) {
        if (c.linkTemplate != nullptr) reg_.SetUserLink(c.linkTemplate);
        // The check applies to the address, not just to the presence of a code: "%d%n%s" and
        // "--renderer-cmd-prefix=%s" can be filled in but do not make an http or https URL, so
        // nothing is launched. The other percent sequences pass through as plain text, which means
        // that the template is not used as a printf format.
        auto url = Opened([&] { return link_->OpenUserLink(stock.get()); });
        if (c.url == nullptr) {
            EXPECT_EQ(url, std::nullopt) << c.name;
        } else {
            EXPECT_EQ(url, std::optional<std::string>(c.url)) << c.name;
        }
    }
    // A foreign symbol is encoded into the template.
    reg_.SetUserLink("https://u.test/q?s=%s");
    // The code 1050 stands for the symbol ^DJI, and "^" is escaped as %5E before it goes into the
    // template.
    auto dow = MakeStock("1050", 15);
    EXPECT_EQ(Opened([&] { return link_->OpenUserLink(dow.get()); }), "https://u.test/q?s=%5EDJI");
    // The template is still valid here. The refusal comes from 1095 having no web symbol, so the
    // template is not opened with a gap or the bare number.
    auto noWebCode = MakeStock("1095", 15);
    EXPECT_EQ(Opened([&] { return link_->OpenUserLink(noWebCode.get()); }), std::nullopt);
}

TEST_F(LinkTest, HomePageOpensOnlyASafeFetchedUrl) {
    auto stock = MakeStock("7203", 1);
    int calls = 0;
    std::string answer;
    bool found = true;
    // Stands in for the lookup of a company's home page. It returns its answer in two parts, the
    // URL and whether one was found, and reads both from the locals above, so each row must set
    // them before the call.
    CLink::HomePageFetcher fetcher = [&](const CStock& s, std::string& url) {
        ++calls;
        EXPECT_EQ(s.code, "7203");
        url = answer;
        return found;
    };
    // Both parts have to hold. The last row has a good URL but found is false, and nothing opens.
    // The rows before it are found but rejected for their text: a scheme other than http or https,
    // a leading switch, a space, or nothing at all.
    struct Case {
        const char* fetched;
        bool found;
        const char* url;
    } cases[] = {
        {"https://global.toyota/jp/", true, "https://global.toyota/jp/"},
        {"http://example.co.jp", true, "http://example.co.jp"},
        {"javascript:alert(1)", true, nullptr},
        {"file:///etc/passwd", true, nullptr},
        {"--x", true, nullptr},
        {"https://a.test/ b", true, nullptr},
        {"", true, nullptr},
        {"https://a.test/", false, nullptr},
    };
    for (const auto& c : cases) {
        answer = c.fetched;
        found = c.found;
        auto url = Opened([&] { return link_->OpenHomePage(stock.get(), fetcher); });
        if (c.url == nullptr) {
            EXPECT_EQ(url, std::nullopt) << c.fetched;
        } else {
            EXPECT_EQ(url, std::optional<std::string>(c.url)) << c.fetched;
        }
    }
    // One call for each of the eight rows. The refusals above therefore come after the fetch, from
    // a look at the URL, and the fetch is not repeated.
    EXPECT_EQ(calls, 8);
    // Not asked for a foreign stock or an index.
    auto us = MakeStock("1200", 14);
    // For these two the decision comes before the fetch, as the counter must still be 8
    // afterwards.
    auto index = MakeStock("1001", 0);
    EXPECT_EQ(Opened([&] { return link_->OpenHomePage(us.get(), fetcher); }), std::nullopt);
    EXPECT_EQ(Opened([&] { return link_->OpenHomePage(index.get(), fetcher); }), std::nullopt);
    EXPECT_EQ(calls, 8);
}

TEST_F(LinkTest, BrowserChoiceAndArgumentVector) {
    const std::string url = "https://help.test/help/quick.htm";
    // With the setting off the desktop opener is used even though a browser is known, and it is
    // also the fallback when none is found. Otherwise the browser is started directly, and
    // "--new-window" is added for known Chrome and Chromium names. The last part of the path
    // decides: a bare "google-chrome-beta" matches, while "my-chromium" and
    // "/opt/chromium/launcher" do not and get the URL alone.
    struct Case {
        const char* name;
        int newBrowser;
        std::optional<std::string> program;
        Argv argv;
    } cases[] = {
        {"setting off", 0, "/usr/bin/google-chrome", {"xdg-open", url}},
        {"chrome", 1, "/usr/bin/google-chrome", {"/usr/bin/google-chrome", "--new-window", url}},
        {"chrome stable",
         1,
         "/opt/google/chrome/google-chrome-stable",
         {"/opt/google/chrome/google-chrome-stable", "--new-window", url}},
        {"chrome beta", 1, "google-chrome-beta", {"google-chrome-beta", "--new-window", url}},
        {"chrome unstable",
         1,
         "/usr/bin/google-chrome-unstable",
         {"/usr/bin/google-chrome-unstable", "--new-window", url}},
        {"chromium", 1, "/usr/bin/chromium", {"/usr/bin/chromium", "--new-window", url}},
        {"chromium-browser",
         1,
         "/snap/bin/chromium-browser",
         {"/snap/bin/chromium-browser", "--new-window", url}},
        {"firefox gets the URL alone", 1, "/usr/bin/firefox", {"/usr/bin/firefox", url}},
        {"a name only ending like chrome",
         1,
         "/usr/bin/my-chromium",
         {"/usr/bin/my-chromium", url}},
        {"chrome folder, other program",
         1,
         "/opt/chromium/launcher",
         {"/opt/chromium/launcher", url}},
        {"no browser found", 1, std::nullopt, {"xdg-open", url}},
    };
    for (const auto& c : cases) {
        // Setting, browser and recorded launches are all renewed for each row, since the fixture
        // is shared by the whole table.
        reg_.SetNewBrowser(c.newBrowser);
        browser_ = c.program;
        launcher_.started.clear();
        EXPECT_TRUE(link_->OpenHelpForCommand(cmd::kHelpQuick)) << c.name;
        ASSERT_EQ(launcher_.started.size(), 1u) << c.name;
        // The whole vector is compared, so the order counts too: program, switch, URL. Each is an
        // argument of its own and no shell splits the text.
        EXPECT_EQ(launcher_.started[0], c.argv) << c.name;
    }
    // An unsafe URL starts nothing on either path.
    for (int on : {0, 1}) {
        reg_.SetNewBrowser(on);
        browser_ = "/usr/bin/chromium";
        launcher_.started.clear();
        EXPECT_FALSE(link_->OpenUrl("--renderer-cmd-prefix=/bin/sh"));
        EXPECT_FALSE(link_->OpenUrl("javascript:alert(1)"));
        EXPECT_TRUE(launcher_.started.empty());
    }
}

TEST_F(LinkTest, HelpPagesAndLinkCommands) {
    // The help pages lie under /help/, but the product home is the root of the same host. The
    // trailing slashes are part of the expected text.
    struct Case {
        int command;
        const char* url;
    } cases[] = {
        {cmd::kHelpManual, "https://help.test/help/"},
        {cmd::kHelpQuick, "https://help.test/help/quick.htm"},
        {cmd::kHelpWindow, "https://help.test/help/window.htm"},
        {cmd::kHelpCommands, "https://help.test/help/command.htm"},
        {cmd::kHelpFaq, "https://help.test/help/faq/"},
        {cmd::kHelpErrors, "https://help.test/help/info_errcode.htm"},
        {cmd::kProductHome, "https://help.test/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Opened([&] { return link_->OpenHelpForCommand(c.command); }),
                  std::optional<std::string>(c.url));
    }
    // A command that is not a help command is reported as not handled, and no default page is
    // opened for it.
    EXPECT_EQ(Opened([&] { return link_->OpenHelpForCommand(cmd::kSave); }), std::nullopt);
    // The price history without a chart view (period -1) opens nothing; another command none.
    auto stock = MakeStock("7203", 1);
    EXPECT_EQ(Opened([&] { return link_->OpenForCommand(cmd::kLinkHistory, stock.get(), -1, {}); }),
              std::nullopt);
    // The stock and the period are valid here, so the refusal can only come from the command.
    EXPECT_EQ(Opened([&] { return link_->OpenForCommand(cmd::kSave, stock.get(), 1, {}); }),
              std::nullopt);
    // The default hosts are absolute URLs a browser is given.
    const LinkSites d = DefaultLinkSites();
    for (const std::string* host :
         {&d.portal, &d.portalStocks, &d.portalBoard, &d.newspaper, &d.stockNews, &d.irDigest,
          &d.search, &d.maps, &d.maker, &d.help}) {
        // The slash stands for the start of a page path. A default host that lost its scheme would
        // fail here, where its pages would otherwise be refused one by one at run time.
        EXPECT_TRUE(plat::IsOpenableUrl(*host + "/")) << *host;
    }
}
