// The fetchers of the document (CFetchers) on the real HTTP client, against the local test site:
// what a page read over the network leaves on the record, in the quote store and in the bars,
// and how an abort and a time-out during a hung request end.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "FetchFixture.h"
#include "data/DataFolder.h"
#include "data/settings/RegData.h"
#include "data/stock/QuoteRecord.h"
#include "data/stock/Stock.h"
#include "data/store/ChartDB.h"
#include "doc/CalendarDateHolder.h"
#include "support/SitePages.h"
#include "support/TestEnv.h"
#include "support/TestSite.h"
#include "update/DocParse.h"
#include "update/MakerFiles.h"
#include "update/SiteConfig.h"
#include "update/SocketFetch.h"

namespace fetchtest {
namespace {

using testsite::Fault;

// A page's number text ("2,950.5", "38,512.25") in units of 1/scale.
int Units(const std::string& text, int scale) {
    long long whole = 0, fraction = 0;
    int fractionScale = 1;
    bool afterPoint = false;
    for (char c : text) {
        if (c == '.') {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            if (afterPoint) {
                fraction = fraction * 10 + (c - '0');
                fractionScale *= 10;
            } else {
                whole = whole * 10 + (c - '0');
            }
        }
    }
    return static_cast<int>(whole * scale + fraction * scale / fractionScale);
}

Fault Omit(unsigned parts) {
    Fault f;
    f.kind = Fault::MissingMarker;
    f.omit = parts;
    return f;
}

class SiteFetchTest : public FetchTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(site_.Start());
        FetchContext context = Context();
        context.sites = PageSitesFrom(SiteConfig::ForBase(site_.Base()));
        fetchers_ = std::make_unique<CFetchers>(context, &calendar_);
    }
    void TearDown() override {
        site_.ReleaseHangs();
        fetchers_.reset();
        site_.Stop();
    }

    // Runs `action` once the request to `path` has come and hangs (bounded wait).
    std::thread WhenHanging(const std::string& path, std::function<void()> action) {
        return std::thread([this, path, action] {
            for (int i = 0; i < 500 && (site_.Count(path) < 1 || site_.Hanging() < 1); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            action();
        });
    }
    // Lets the hung requests go and waits until none hangs.
    void ReleaseHangs() {
        site_.ReleaseHangs();
        for (int i = 0; i < 500 && site_.Hanging() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    size_t TempFiles() {
        size_t n = 0;
        std::error_code ec;
        for (auto it =
                 std::filesystem::directory_iterator(TheDataFolder().FilePath("data/temp"), ec);
             !ec && it != std::filesystem::directory_iterator(); ++it) {
            ++n;
        }
        return n;
    }

    testsite::TestSite site_;
    CalendarDateHolder calendar_;
    std::unique_ptr<CFetchers> fetchers_;
};

// Each page kind served by the site, fetched and read: the record, the record read back from
// the store and the day's bar. The site's first answer on a path is its quote of step 0.
TEST_F(SiteFetchTest, EveryPageKindFillsTheRecordTheStoreAndTheBars) {
    struct Case {
        const char* name;
        const char* code;
        int market;
        const char* path;
        const char* valuesOf;  // the site's key of the generated quote
        bool index;            // values in hundredths
        bool volume;           // the page's volume is read
        bool merged;           // a bar of the day
    } const cases[] = {
        {"current layout", "7203", 1, "/quote/7203.t", "7203", false, true, true},
        {"other layout", "6758", 1, "/quote/6758.t", "6758", false, true, true},
        {"domestic index", "1001", 0, "/quote/998407.o", "998407", true, false, true},
        {"world index", "1050", 15, "/quote/^DJI", "^DJI", true, false, false},
        {"US stock", "1200", 14, "/us/detail/AAPL", "AAPL", true, true, true},
    };
    site_.SetLayout("/quote/6758.t", sitepages::QuoteLayout::Alternate);
    int slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStock& s = AddStock(c.code, c.market);
        const sitepages::QuoteValues v = sitepages::GeneratedQuote(c.valuesOf, 0, c.index);
        const int scale = c.index ? 100 : 10;
        EXPECT_EQ(fetchers_->Quote(1 + slot++ % CFetchers::kSlots).FetchQuote(&s), 0);
        EXPECT_EQ(site_.Count(c.path), 1);
        EXPECT_FALSE(s.HasFlag(StockFlag::kError));
        EXPECT_EQ(s.price, Units(v.price, scale));
        EXPECT_EQ(s.high, Units(v.high, scale));
        EXPECT_EQ(s.low, Units(v.low, scale));
        EXPECT_NE(s.timeText.find(v.time), std::string::npos) << s.timeText;
        EXPECT_EQ(s.volume, c.volume ? Units(v.volume, 1) : 0);

        unsigned char bytes[kQuoteRecordBytes];
        const int size = store_.ReadRecord(c.code, bytes, sizeof bytes);
        CStockQuoteRecord stored;
        ASSERT_TRUE(UnpackQuoteRecord(bytes, size, stored));
        EXPECT_EQ(stored.price, s.price);
        EXPECT_EQ(stored.open, s.open);
        EXPECT_EQ(stored.high, s.high);
        EXPECT_EQ(stored.low, s.low);
        EXPECT_EQ(stored.volume, s.volume);
        EXPECT_EQ(stored.timeText, s.timeText);

        int close = 0;
        EXPECT_EQ(ReadBar(kChartDaily, c.code, "2024/01/10", close), c.merged);
        if (c.merged) {
            EXPECT_EQ(close, c.index ? s.price : s.price / 10);
        }
    }
}

// A page without one of its parts gives that part's error code; nothing is stored or merged.
TEST_F(SiteFetchTest, AMissingPartGivesItsCodeAndNothingIsStored) {
    struct Case {
        const char* name;
        const char* code;
        int market;
        const char* path;
        unsigned omit;
        int error;
    } const cases[] = {
        {"site marker", "7203", 1, "/quote/7203.t", sitepages::kOmitBrand, StockError::kConnect},
        {"own address", "7203", 1, "/quote/7203.t", sitepages::kOmitOwnAddress,
         StockError::kNoSuchStock},
        // The error is the current layout's, the page's own: the price and the change share
        // one marker there, so without a price the change's number is read as the price and
        // the change is what is missing.
        {"price", "7203", 1, "/quote/7203.t", sitepages::kOmitPrice, 19},
        // A page that fails in the current layout is read in the other one: these parts are
        // the other layout's.
        {"first item", "6758", 1, "/quote/6758.t", sitepages::kOmitFirstItem, 20},
        {"dividend label", "6758", 1, "/quote/6758.t", sitepages::kOmitDividendLabel, 30},
        {"US own address", "1200", 14, "/us/detail/AAPL", sitepages::kOmitOwnAddress,
         StockError::kNoSuchStock},
        {"world title", "1050", 15, "/quote/^DJI", sitepages::kOmitTitle, 10},
        {"world symbol", "1050", 15, "/quote/^DJI", sitepages::kOmitSymbol, 40},
    };
    site_.SetLayout("/quote/6758.t", sitepages::QuoteLayout::Alternate);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStock& s = AddStock(c.code, c.market);
        site_.SetFault(c.path, Omit(c.omit));
        EXPECT_EQ(fetchers_->Quote(2).FetchQuote(&s), c.error);
        EXPECT_EQ(s.errorCode, c.error);
        EXPECT_TRUE(s.HasFlag(StockFlag::kError));
        EXPECT_FALSE(HasStoredRecord(c.code));
        EXPECT_EQ(CountBars(kChartDaily, c.code), 0);
        site_.ClearFault(c.path);
    }
}

// The stop command (to every fetcher) during a hung request ends it with error 2; the time-out
// (the refetch bit and a close from the frame's thread) during another makes the same request
// again, which succeeds and leaves no error.
TEST_F(SiteFetchTest, AnAbortGivesErrorTwoAndATimeOutAsksAgain) {
    CDocParseData& data = fetchers_->Quote(3);
    Fault hang;
    hang.kind = Fault::Hang;
    hang.times = 1;

    site_.SetFault("/quote/7203.t", hang);
    CStock& stopped = AddStock("7203", 1);
    std::thread stop = WhenHanging("/quote/7203.t", [&] { fetchers_->AbortAll(); });
    EXPECT_EQ(data.FetchQuote(&stopped), StockError::kAborted);
    stop.join();
    EXPECT_EQ(stopped.errorCode, StockError::kAborted);
    EXPECT_FALSE(HasStoredRecord("7203"));
    ReleaseHangs();

    site_.SetFault("/quote/6758.t", hang);
    CStock& slow = AddStock("6758", 1);
    std::thread timeOut = WhenHanging("/quote/6758.t", [&] { data.RequestRefetch(); });
    EXPECT_EQ(data.FetchQuote(&slow), 0);
    timeOut.join();
    EXPECT_EQ(site_.Count("/quote/6758.t"), 2);
    const std::vector<testsite::LoggedRequest> log = site_.Log();
    std::vector<std::string> targets;
    for (const auto& r : log) {
        if (r.path == "/quote/6758.t") targets.push_back(r.target);
    }
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], targets[1]);
    EXPECT_FALSE(slow.HasFlag(StockFlag::kError));
    EXPECT_EQ(slow.errorCode, 0);
    EXPECT_TRUE(HasStoredRecord("6758"));
    EXPECT_EQ(data.Flags(), 0u);
}

// Two full pages and then an empty one: three requests, the bars of the two stored, no page
// left in the temporary folder. A world index's chart JSON comes through the site too.
TEST_F(SiteFetchTest, HistoriesOverTheSite) {
    TheRegData().SetChartViewType(1);
    TheRegData().SetTerm(1, 60);
    site_.SetHistoryRows(40);
    calendar_.Set(2024, 1, 10);
    CStock& s = AddStock("7203", 1);
    EXPECT_TRUE(fetchers_->Chart(1).FetchHistory(1, &s, false));
    EXPECT_EQ(site_.Count("/quote/7203.t/history"), 3);
    int rows = 0;
    for (int page = 1; page <= 2; ++page) {
        for (const sitepages::HistoryRow& r : sitepages::GeneratedHistory(
                 sitepages::HistoryKind::Stock, "7203", 1, 20240110, page, 40, true)) {
            if (r.splitNotice.empty()) ++rows;
        }
    }
    EXPECT_GT(rows, 30);
    EXPECT_EQ(CountBars(kChartDaily, "7203"), rows);
    EXPECT_EQ(TempFiles(), 0u);

    CStock& dji = AddStock("1050", 15);
    EXPECT_TRUE(fetchers_->Chart(2).FetchHistory(2, &dji, false));
    EXPECT_GT(CountBars(kChartWeekly, "1050"), 200);
    EXPECT_EQ(site_.Count("/v8/finance/chart/^DJI"), 1);
}

TEST_F(SiteFetchTest, FundamentalsVersionAndCompanyPage) {
    CStock& s = AddStock("7203", 1);
    std::vector<CStock*> stocks{&s, nullptr};
    EXPECT_EQ(fetchers_->Chart(4).FetchFundamentals(stocks, {}), 2);
    pageparse::FundamentalsLine line;
    ASSERT_TRUE(pageparse::ParseFundamentalsLine(sitepages::GeneratedZaimuFile(), "7203", line));
    ASSERT_EQ(line.count, pageparse::FundamentalsLine::kValues);
    EXPECT_EQ(s.funda.bps, line.bps);
    EXPECT_EQ(s.funda.eps, line.eps);
    EXPECT_EQ(s.funda.shares, line.shares);
    EXPECT_EQ(s.funda.closingMonth, line.closingMonth);
    EXPECT_TRUE(HasStoredRecord("7203"));
    EXPECT_EQ(site_.Count("/riron/zaimu_all.csv"), 1);

    site_.SetVersionText("1011");  // no line feed: the whole number
    EXPECT_EQ(fetchers_->Quote(1).FetchLatestVersion(), 1011);
    Fault notFound;
    notFound.status = 404;
    site_.SetFault("/lib/new.txt", notFound);
    EXPECT_EQ(fetchers_->Quote(1).FetchLatestVersion(), 0);  // an error page holds no number

    testenv::CaptureMessages messages;
    std::string url;
    EXPECT_TRUE(fetchers_->Link().FetchHomePageUrl(&s, url));
    EXPECT_EQ(url, "https://www.c7203.example.com/");
    EXPECT_TRUE(messages.shown.empty());
    site_.SetFault("/stock/", Omit(sitepages::kOmitBrand));  // the page without its label
    url.clear();
    EXPECT_FALSE(fetchers_->Link().FetchHomePageUrl(&s, url));
    EXPECT_TRUE(url.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "ホームページに接続できませんでした");
}

// The adapter: a body replaces the caller's only on success, whole, whatever the caller's string
// held before (the client hands its blocks over); a time limit ends a hung request.
TEST_F(SiteFetchTest, TheSocketFetchKeepsTheBodyOnFailureAndHonoursItsTimeLimit) {
    CSocketFetch fetch;
    std::string body = "the caller's own text";
    Fault garbage;
    garbage.kind = Fault::Garbage;
    garbage.bytes = 300000;
    site_.SetFault("/long", garbage);
    ASSERT_TRUE(fetch.Fetch(site_.Base() + "/long", body));
    const std::string longPage = body;
    EXPECT_EQ(longPage.size(), 300000u);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(fetch.Fetch(site_.Base() + "/lib/new.txt", body));
        EXPECT_EQ(body, "1010\r\n");
        ASSERT_TRUE(fetch.Fetch(site_.Base() + "/long", body));
        EXPECT_EQ(body, longPage);
    }
    ASSERT_TRUE(fetch.Fetch(site_.Base() + "/lib/new.txt", body));
    EXPECT_EQ(body, "1010\r\n");
    Fault empty;
    empty.kind = Fault::Empty;
    site_.SetFault("/lib/new.txt", empty);
    EXPECT_FALSE(fetch.Fetch(site_.Base() + "/lib/new.txt", body));
    EXPECT_EQ(body, "1010\r\n");

    Fault hang;
    hang.kind = Fault::Hang;
    site_.SetFault("/riron/zaimu_all.csv", hang);
    fetch.SetTimeLimit(1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(fetch.Fetch(site_.Base() + "/riron/zaimu_all.csv", body));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(fetch.Socket().GetLastError(), CURLE_OPERATION_TIMEDOUT);
    EXPECT_EQ(body, "1010\r\n");
}

TEST(PageSites, EachHostFromItsOwnSetting) {
    SiteConfig c;
    c.quote = "http://q";
    c.history = "http://h";
    c.us = "http://u";
    c.chartJson = "http://c";
    c.maker = "http://m";
    c.stockInfo = "http://s";
    c.product = "http://p";
    c.brand = "B";
    const PageSites s = PageSitesFrom(c);
    EXPECT_EQ(
        s.quote + s.history + s.us + s.chartJson + s.maker + s.stockSite + s.product + s.brand,
        "http://qhttp://hhttp://uhttp://chttp://mhttp://shttp://pB");
}

}  // namespace
}  // namespace fetchtest
