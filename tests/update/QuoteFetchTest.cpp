#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FetchFixture.h"
#include "data/lists/DocSelect.h"
#include "data/settings/RegData.h"
#include "data/stock/Alarm.h"
#include "data/stock/Stock.h"
#include "data/store/ChartDB.h"
#include "update/DocParse.h"
#include "update/QuotePage.h"

namespace fetchtest {
namespace {

class QuoteFetchTest : public FetchTest {
protected:
    void SetUp() override { data_ = Make<CDocParseData>(); }
    std::unique_ptr<CDocParseData> data_;
};

// Each page kind read through the fetcher: the request, the record, the stored record and
// the bars it merged.
TEST_F(QuoteFetchTest, EveryPageKindFillsTheRecordTheStoreAndTheBars) {
    struct Case {
        const char* name;
        const char* code;
        int market, sector;
        const char* url;
        const char* fixture;
        const char* priceText;
        int open, high, low, volume;
        const char* time;
        bool merged;
    } const cases[] = {
        {"current layout", "7203", 1, 16, "/quote/7203.t", "stock_current.htm", "2,850.5", 28200,
         28610, 28110, 15234100, "01/10 14:25", true},
        {"other layout", "6758", 1, 17, "/quote/6758.t", "stock_alt.htm", "3,120.0", 31400, 31510,
         31010, 4520300, "01/10 15:00", true},
        {"domestic index", "1001", 0, 0, "/quote/998407.o", "index_1001.htm", "38,512.25", 3842010,
         3860000, 3838055, 0, "01/10 15:15", true},
        {"world index", "1050", 15, 0, "/quote/%5EDJI", "world_dji.htm", "39,112.16", 3915033,
         3925180, 3904001, 0, "12/14", false},
        {"US stock", "1200", 14, 0, "/us/detail/AAPL", "us_aapl.htm", "195.71", 19490, 19620, 19410,
         52301400, "12/14", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStock& s = AddStock(c.code, c.market, c.sector);
        s.funda.valueBits = CFundamental::kDividendForecast;  // the page's dividend is taken
        fetch_->pages[std::string(kBase) + c.url] = Fixture(c.fixture);
        EXPECT_EQ(data_->FetchQuote(&s), 0);
        EXPECT_EQ(fetch_->requests.back(), std::string(kBase) + c.url);
        EXPECT_FALSE(s.HasFlag(StockFlag::kError));
        EXPECT_EQ(s.QuoteTexts().priceText, c.priceText);
        EXPECT_EQ(s.open, c.open);
        EXPECT_EQ(s.high, c.high);
        EXPECT_EQ(s.low, c.low);
        EXPECT_EQ(s.volume, c.volume);
        EXPECT_EQ(s.timeText.substr(0, std::string(c.time).size()), c.time);
        EXPECT_TRUE(HasStoredRecord(c.code));
        EXPECT_EQ(CountBars(kChartDaily, c.code) > 0, c.merged);
    }
    const CStock& toyota = *stocks_[0];
    EXPECT_EQ(toyota.funda.dividend, 7500);  // the dividend item of a stock page
    int close = 0;
    ASSERT_TRUE(ReadBar(kChartDaily, "7203", "2024/01/10", close));
    EXPECT_EQ(close, 2850);  // whole yen in the chart files
}

// Records kept for a batch: a batch not yet full is not in the quote store, a full one is
// written, FinishStores writes the rest, and what is still kept when the fetcher goes is written
// then. On a store lane the stores run beside the fetches, and a lane with nothing more to store
// writes what it keeps at once.
TEST_F(QuoteFetchTest, RecordsKeptForABatchAreWrittenWhenItFillsOrTheStoresFinish) {
    const std::string codes[] = {"7203", "7211", "7267", "7270", "7201", "7202"};
    auto makeWorker = [&](bool lane) {
        FetchContext context = Context();
        context.quoteRecordBatch = lane ? 64 : 3;
        context.storeThreads = lane ? 2 : 0;
        auto fake = std::make_unique<FakeFetch>();
        for (const std::string& code : codes) {
            fake->pages[std::string(kBase) + "/quote/" + code + ".t"] =
                ReplaceAll(Fixture("stock_current.htm"), "7203", code);
        }
        return std::make_unique<CDocParseData>(std::move(fake), context);
    };
    auto stored = [&] {
        std::string out;
        for (const std::string& code : codes) out += HasStoredRecord(code) ? "S" : "-";
        return out;
    };

    auto worker = makeWorker(false);
    EXPECT_EQ(worker->FetchQuote(&AddStock(codes[0], 1)), 0);
    EXPECT_EQ(worker->FetchQuote(&AddStock(codes[1], 1)), 0);
    EXPECT_EQ(stored(), "------");  // two of three: kept
    EXPECT_EQ(worker->FetchQuote(&AddStock(codes[2], 1)), 0);
    EXPECT_EQ(stored(), "SSS---");
    EXPECT_EQ(worker->FetchQuote(&AddStock(codes[3], 1)), 0);
    EXPECT_EQ(stored(), "SSS---");
    worker->FinishStores();
    EXPECT_EQ(stored(), "SSSS--");
    EXPECT_EQ(worker->FetchQuote(&AddStock(codes[4], 1)), 0);
    worker.reset();
    EXPECT_EQ(stored(), "SSSSS-");

    worker = makeWorker(true);
    EXPECT_EQ(worker->FetchQuote(&AddStock(codes[5], 1)), 0);
    // The lane stores on its own thread, and with nothing after it writes the record at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (stored() != "SSSSSS" && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(stored(), "SSSSSS");
    worker->FinishStores();
    for (const std::string& code : codes) EXPECT_EQ(CountBars(kChartDaily, code), 1) << code;
}

// Each marker of a layout removed, and each value made 17 characters long, gives its error
// code and leaves the values read before it.
TEST(QuotePageReaders, EachMissingMarkerOrOverlongValueGivesItsCode) {
    struct Case {
        const char* name;
        const char* what;
        const char* with;
        int current, alt;  // error codes of the two layouts' pages
    } const cases[] = {
        {"price marker", "StyledNumber__value_", "StyledNumber__valu_", 18, 18},
        {"time", "<time>", "<tim>", 17, 17},
        {"first item", "DataListItem__value_", "DataListItem__valu_", 20, 20},
        {"dividend marker", "1株配当", "1株配", 30, 30},
        {"price of 17", ">2,850.5<", ">12345678901234567<", 18, -1},
        {"other price of 17", ">3,120<", ">12345678901234567<", -1, 18},
        {"volume of 17", ">15,234,100<", ">12345678901234567<", 21, -1},
        {"other volume of 17", ">4,520,300<", ">12345678901234567<", -1, 21},
        {"dividend of 17", ">75.00<", ">12345678901234567<", 21, -1},
        {"open of 17", ">2,820<", ">12345678901234567<", 23, -1},
        {"high of 17", ">3,151<", ">12345678901234567<", -1, 24},
        {"low of 17", ">2,811<", ">12345678901234567<", 25, -1},
        {"a value of 16 reads", ">2,811<", ">1234567890123456<", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.current >= 0) {
            const std::string page = ReplaceAll(Fixture("stock_current.htm"), c.what, c.with);
            CStockQuote q("7203");
            EXPECT_EQ(pageparse::ParseStockValues(page, 0, true, true, 0, q), c.current);
            EXPECT_EQ(q.InErrorAfter(false), c.current != 0);
        }
        if (c.alt >= 0) {
            const std::string page = ReplaceAll(Fixture("stock_alt.htm"), c.what, c.with);
            CStockQuote q("6758");
            EXPECT_EQ(pageparse::ParseStockValuesAlt(page, 0, true, true, 0, q), c.alt);
        }
    }
    // The change and the open, high and low items in turn.
    const std::string page = Fixture("stock_current.htm");
    const std::string change = Replace(page, "value__3rXW\">+35.5", "value__3rXW\"<+35.5");
    CStockQuote q("7203");
    EXPECT_EQ(pageparse::ParseStockValues(change, 0, true, true, 0, q), 19);
    EXPECT_EQ(q.PagePrice(), 28505);  // the price read before the failure stays
}

// The fetcher's own codes: no site marker, not the stock's page, and a page of neither
// layout; nothing is stored or merged for any of them.
TEST_F(QuoteFetchTest, APageInErrorIsNeitherStoredNorMerged) {
    struct Case {
        const char* name;
        std::string page;
        int error;
    } const cases[] = {
        {"no site marker", ReplaceAll(Fixture("stock_current.htm"), kBrand, "Other"), 4},
        {"not the stock's page",
         Replace(Fixture("stock_current.htm"), "quote/7203.T", "quote/7204.T"), 5},
        {"neither layout", Replace(Fixture("stock_current.htm"), "<time>", "<tim>"), 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStock& s = AddStock("7203", 1);
        fetch_->pages[std::string(kBase) + "/quote/7203.t"] = c.page;
        EXPECT_EQ(data_->FetchQuote(&s), c.error);
        EXPECT_EQ(s.errorCode, c.error);
        EXPECT_FALSE(HasStoredRecord("7203"));
        EXPECT_EQ(CountBars(kChartDaily, "7203"), 0);
    }
}

// A page with one item missing fails (the items are read by position: the next item would
// stand in for it), and nothing of it reaches the record: the stock keeps the values of its
// last good page, under the error of the layout the page is in.
TEST_F(QuoteFetchTest, APageThatFailsAppliesNothing) {
    const std::string url = std::string(kBase) + "/quote/7203.t";
    CStock& s = AddStock("7203", 1);
    fetch_->pages[url] = Fixture("stock_current.htm");
    ASSERT_EQ(data_->FetchQuote(&s), 0);
    const int price = s.price, low = s.low, volume = s.volume;
    const std::string lowItem =
        "<li><dt>安値</dt><dd><span class=\"DataListItem__value__11kV\">2,811</span></dd></li>\n";
    fetch_->pages[url] =
        Replace(Replace(Fixture("stock_current.htm"), lowItem, ""), ">2,850.5<", ">2,900<");
    const int error = data_->FetchQuote(&s);
    EXPECT_NE(error, 0);
    EXPECT_NE(error, pageparse::QuoteError::kPrice) << "the current layout's own error";
    EXPECT_EQ(s.errorCode, error);
    EXPECT_EQ(s.price, price);
    EXPECT_EQ(s.low, low) << "not the volume's cell";
    EXPECT_EQ(s.volume, volume);
}

TEST_F(QuoteFetchTest, DelistedAndShortCodesAreNotRequested) {
    CStock& delisted = AddStock("7203", 16);
    EXPECT_EQ(data_->FetchQuote(&delisted), -1);
    EXPECT_FALSE(delisted.HasFlag(StockFlag::kError | StockFlag::kQuoteValid));
    CStock& shortCode = AddStock("720", 1);
    EXPECT_EQ(data_->FetchQuote(&shortCode), StockError::kSystem);
    CStock& noSymbol = AddStock("1097", 15);  // beyond the world table
    EXPECT_EQ(data_->FetchQuote(&noSymbol), StockError::kNoSuchStock);
    EXPECT_TRUE(fetch_->requests.empty());
}

TEST_F(QuoteFetchTest, BeforeTheFirstTradeAndWithoutATradeToday) {
    const std::string url = std::string(kBase) + "/quote/7203.t";
    // "--:--" with a price: price, change and time only, and no error.
    CStock& early = AddStock("7203", 1);
    fetch_->pages[url] = Replace(Fixture("stock_current.htm"), "14:25", "--:--");
    EXPECT_EQ(data_->FetchQuote(&early), 0);
    EXPECT_EQ(early.price, 28505);
    EXPECT_EQ(early.open, 0);
    EXPECT_EQ(early.volume, 0);
    // A price of 0: the previous close (the first item) for price, open, high and low.
    CStock& none = AddStock("7203", 1);
    fetch_->pages[url] = Replace(Fixture("stock_current.htm"), ">2,850.5<", ">0<");
    EXPECT_EQ(data_->FetchQuote(&none), 0);
    EXPECT_EQ(none.price, 28150);
    EXPECT_EQ(none.open, 28150);
    EXPECT_EQ(none.high, 28150);
    EXPECT_EQ(none.low, 28150);
    // A sector outside 1-33: no volume and no dividend.
    CStock& fund = AddStock("7203", 1, 38);
    fetch_->pages[url] = Fixture("stock_current.htm");
    EXPECT_EQ(data_->FetchQuote(&fund), 0);
    EXPECT_EQ(fund.volume, 0);
    EXPECT_EQ(fund.funda.dividend, 0);
}

TEST_F(QuoteFetchTest, AnErrorOfAnEarlierUpdateGoesWithAGoodPage) {
    CStock& s = AddStock("7203", 1);
    s.SetError(StockError::kNetwork);
    fetch_->pages[std::string(kBase) + "/quote/7203.t"] = Fixture("stock_current.htm");
    EXPECT_EQ(data_->FetchQuote(&s), 0);
    EXPECT_FALSE(s.HasFlag(StockFlag::kError));
    EXPECT_TRUE(HasStoredRecord("7203"));
}

TEST_F(QuoteFetchTest, WorldPagesWithoutTitleOrSymbolEndAtOnce) {
    const std::string url = std::string(kBase) + "/quote/%5EDJI";
    struct Case {
        const char* name;
        std::string page;
        int error;
    } const cases[] = {
        {"no title", Replace(Fixture("world_dji.htm"), "<title>", "<titel>"), 10},
        {"no symbol", Replace(Fixture("world_dji.htm"), "【^DJI】", "【^GSPC】"), 40},
        {"no trade yet", Replace(Fixture("world_dji.htm"), "<time>12/14", "<time>--:--"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStock& s = AddStock("1050", 15);
        fetch_->pages[url] = c.page;
        EXPECT_EQ(data_->FetchQuote(&s), c.error);
        EXPECT_EQ(s.errorCode, c.error);
        EXPECT_EQ(HasStoredRecord("1050"), c.error == 0);
    }
}

TEST_F(QuoteFetchTest, AnAbortGivesErrorTwoAndATimeOutFetchesTheSamePageAgain) {
    const std::string url = std::string(kBase) + "/quote/7203.t";
    fetch_->pages[url] = Fixture("stock_current.htm");

    CStock& stopped = AddStock("7203", 1);
    fetch_->hook = [&](const std::string&) -> std::optional<std::string> {
        data_->Abort();  // the stop command during the download
        return std::string();
    };
    EXPECT_EQ(data_->FetchQuote(&stopped), StockError::kAborted);
    EXPECT_EQ(stopped.errorText, "中止");

    CStock& slow = AddStock("7203", 1);
    int calls = 0;
    fetch_->requests.clear();
    fetch_->hook = [&](const std::string&) -> std::optional<std::string> {
        if (++calls > 1) return std::nullopt;
        data_->RequestRefetch();  // the time-out during the download
        return std::string();
    };
    const int closesBefore = fetch_->closes;
    EXPECT_EQ(data_->FetchQuote(&slow), 0);
    EXPECT_EQ(fetch_->requests, (std::vector<std::string>{url, url}));
    EXPECT_GT(fetch_->closes, closesBefore);
    EXPECT_FALSE(slow.HasFlag(StockFlag::kError));
    EXPECT_EQ(data_->Flags(), 0u);
}

TEST_F(QuoteFetchTest, AFailedDownloadIsANetworkError) {
    CStock& s = AddStock("7203", 1);
    EXPECT_EQ(data_->FetchQuote(&s), StockError::kNetwork);
    EXPECT_EQ(s.errorText, "通信エラー");
}

TEST_F(QuoteFetchTest, APriceTargetReachedMarksTheWatchListDirty) {
    CStock& s = AddStock("7203", 1);
    s.SetWatchListed(true, 0);
    s.alarm.SetUpperTarget(2850);  // reached by the day's high of 2,861
    TheRegData().SetUpper(1);
    LoadAlarmSettings();
    ClearWatchListDirty();
    fetch_->pages[std::string(kBase) + "/quote/7203.t"] = Fixture("stock_current.htm");
    EXPECT_EQ(data_->FetchQuote(&s), 0);
    EXPECT_TRUE(IsWatchListDirty());
    TheRegData().SetUpper(0);
    LoadAlarmSettings();
}

}  // namespace
}  // namespace fetchtest
