#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FetchFixture.h"
#include "data/stock/QuoteRecord.h"
#include "update/DocParse.h"
#include "update/MakerFiles.h"

namespace fetchtest {
namespace {

class MakerFilesTest : public FetchTest {};

TEST_F(MakerFilesTest, TheFundamentalsFileSetsEachListedStock) {
    CStock& full = AddStock("7203", 1);
    CStock& cut = AddStock("6758", 1);      // its trading unit has 40 characters
    CStock& missing = AddStock("9984", 1);  // no line in the file
    auto chart = Make<CDocParseChart>(1, nullptr);
    fetch_->pages[std::string(kBase) + "/riron/zaimu_all.csv"] = Fixture("zaimu_all.csv");
    std::vector<int> shown;
    const int walked = chart->FetchFundamentals(
        {&full, &cut, &missing}, [&](int n, int total) { shown.push_back(n * 10 + total); });
    EXPECT_EQ(walked, 3);
    EXPECT_EQ(shown, (std::vector<int>{13, 23, 33}));

    EXPECT_EQ(full.funda.valueBits, 3);
    EXPECT_EQ(full.funda.equityRatio, 388);
    EXPECT_EQ(full.funda.bps, 251234);
    EXPECT_EQ(full.funda.eps, 36512);
    EXPECT_EQ(full.funda.dividend, 7500);
    EXPECT_EQ(full.funda.closingMonth, 3);
    EXPECT_EQ(full.funda.tradingUnit, 100);
    EXPECT_EQ(full.funda.shares, 16314987460);
    EXPECT_TRUE(full.HasFlag(StockFlag::kQuoteValid));
    EXPECT_TRUE(HasStoredRecord("7203"));

    // The six values before the long one are set; the stock is not recomputed or stored.
    EXPECT_EQ(cut.funda.valueBits, 2);
    EXPECT_EQ(cut.funda.closingMonth, 3);
    EXPECT_EQ(cut.funda.tradingUnit, 0);
    EXPECT_EQ(cut.funda.shares, 0);
    EXPECT_FALSE(cut.HasFlag(StockFlag::kQuoteValid));
    EXPECT_FALSE(HasStoredRecord("6758"));

    EXPECT_EQ(missing.funda.equityRatio, 0);
    EXPECT_FALSE(HasStoredRecord("9984"));

    // A failed download walks nothing.
    fetch_->pages.clear();
    EXPECT_EQ(chart->FetchFundamentals({&full}, nullptr), 0);
}

TEST(FundamentalsLine, ValueLimitsAndTheLineEnd) {
    pageparse::FundamentalsLine line;
    const std::string value32(32, '7'), value33(33, '7');
    EXPECT_TRUE(
        pageparse::ParseFundamentalsLine("[7203]1,2,3,4,5,6,7," + value32 + "\n", "7203", line));
    EXPECT_EQ(line.count, 8);
    EXPECT_TRUE(
        pageparse::ParseFundamentalsLine("[7203]1,2,3,4,5,6,7," + value33 + "\n", "7203", line));
    EXPECT_EQ(line.count, 7);
    // The last value counts only with its line feed: a body cut inside its number (shares
    // 12610 of 1261058781) keeps the seven before it and reads no shares.
    EXPECT_TRUE(pageparse::ParseFundamentalsLine("[7203]1,2,3,4,5,6,7,12610", "7203", line));
    EXPECT_EQ(line.count, 7);
    EXPECT_EQ(line.shares, 0);
    // Thousands separators in the last value: every digit of it, up to the line feed.
    EXPECT_TRUE(
        pageparse::ParseFundamentalsLine("[7203]1,2,3,4,5,6,7,12,345,678\r\n", "7203", line));
    EXPECT_EQ(line.count, 8);
    EXPECT_EQ(line.shares, 12345678);
    // A line feed before the eighth value ends the line there.
    EXPECT_TRUE(
        pageparse::ParseFundamentalsLine("[7203]1,2,3\n[7204]4,5,6,7,8,9,1,2\n", "7203", line));
    EXPECT_EQ(line.count, 2);
    EXPECT_FALSE(pageparse::ParseFundamentalsLine("[7204]1,2", "7203", line));
    EXPECT_TRUE(pageparse::ParseFundamentalsLine("[130a]1,2", "130A", line));  // either case
}

// The index an update reads the file through finds for every code what the scan from the
// body's start finds: the first "[code]" in either case, wherever it stands.
TEST_F(MakerFilesTest, TheIndexFindsWhatTheScanFinds) {
    const std::string longCode(40, '7');
    const std::string body =
        "head [9999]9,9,9,9,9,9,9,9\n"
        "[7203]1,2,3,4,5,6,7,8\n"
        "[7203]8,7,6,5,4,3,2,1\n"  // a second line: the first counts
        "[130a]1,1,1,1,1,1,1,1\n"
        "[[6758]2,2,2,2,2,2,2,2\n"  // a bracket before the key
        "x[8306]3,3,3\n"            // cut short, mid-line
        "[" +
        longCode +
        "]4,4,4,4,4,4,4,4\n"
        "[5]6\n[";
    const pageparse::FundamentalsIndex index(body);
    const std::vector<std::string> codes = {"7203", "9999", "130A", "130a",  "6758",  "8306",
                                            "5",    "4063", "",     "[7203", longCode};
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        pageparse::FundamentalsLine scanned, indexed;
        const bool found = pageparse::ParseFundamentalsLine(body, code, scanned);
        EXPECT_EQ(index.Find(code, indexed), found);
        EXPECT_EQ(indexed.count, scanned.count);
        EXPECT_EQ(indexed.forecastBits, scanned.forecastBits);
        EXPECT_EQ(indexed.shares, scanned.shares);
    }
    pageparse::FundamentalsLine line;
    ASSERT_TRUE(index.Find("7203", line));
    EXPECT_EQ(line.forecastBits, 1);
}

TEST_F(MakerFilesTest, TheVersionNumberIsReadWhole) {
    auto base = Make<CDocParseData>();
    const std::string url = std::string(kBase) + "/lib/new.txt";
    struct Case {
        const char* body;
        int version;
    } const cases[] = {{"1011\n", 1011},
                       {"1011", 1011},
                       {"1011\r\n", 1011},
                       {"v1011\n", 0},
                       {"99999999999", 2147483647}};
    for (const Case& c : cases) {
        fetch_->pages[url] = c.body;
        EXPECT_EQ(base->FetchLatestVersion(), c.version) << c.body;
    }
    fetch_->pages.clear();
    EXPECT_EQ(base->FetchLatestVersion(), 0);
}

TEST_F(MakerFilesTest, TheHomePageAddressAndEveryWayItFails) {
    const std::string page = Fixture("company_7203.htm");
    const std::string link = "https://global.toyota.example/jp/";
    struct Case {
        const char* name;
        std::string body;  // empty: the download fails
        const char* url;   // null: no address and the message
    } const cases[] = {
        {"https address", page, "https://global.toyota.example/jp/"},
        {"http address", Replace(page, link, "HTTP://www.example.jp"), "HTTP://www.example.jp"},
        {"a blank ends it", Replace(page, link, "http://a.example/x y"), "http://a.example/x"},
        {"download fails", "", nullptr},
        {"no label", Replace(page, "会社サイト", "会社"), nullptr},
        {"no link", ReplaceAll(page, "href=\"", "hrev=\""), nullptr},
        {"relative", Replace(page, link, "/jp/"), nullptr},
        {"another scheme", Replace(page, link, "javascript:alert(1)"), nullptr},
        {"no host", Replace(page, link, "http:///etc/passwd"), nullptr},
        {"control character", Replace(page, link, "http://a.example/\x01x"), nullptr},
        {"runs to the end", page.substr(0, page.find(link) + 10), nullptr},
        {"2048 characters", Replace(page, link, "http://a.example/" + std::string(2031, 'a')),
         nullptr},
        {"2047 characters", Replace(page, link, "http://a.example/" + std::string(2030, 'a')), "*"},
    };
    CStock& s = AddStock("7203", 1);
    auto link_ = Make<CDocParseLink>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::CaptureMessages messages;
        fetch_->pages[std::string(kBase) + "/stock/?code=7203"] = c.body;
        std::string url = "unchanged";
        const bool found = link_->FetchHomePageUrl(&s, url);
        EXPECT_EQ(found, c.url != nullptr);
        if (c.url && std::string(c.url) != "*") {
            EXPECT_EQ(url, c.url);
        } else if (c.url) {
            EXPECT_EQ(url.size(), 2047u);
        }
        if (!c.url) {
            EXPECT_EQ(url, "unchanged");
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].text, "ホームページに接続できませんでした");
        } else {
            EXPECT_TRUE(messages.shown.empty());
        }
    }
    EXPECT_EQ(fetch_->timeLimit, 60);  // Option\Stock Time

    // An index or a US stock: nothing asked, nothing shown.
    testenv::CaptureMessages messages;
    const size_t requests = fetch_->requests.size();
    std::string url;
    EXPECT_FALSE(link_->FetchHomePageUrl(&AddStock("1001", 0), url));
    EXPECT_FALSE(link_->FetchHomePageUrl(&AddStock("1200", 14), url));
    EXPECT_FALSE(link_->FetchHomePageUrl(&AddStock("7203", 16), url));
    EXPECT_EQ(fetch_->requests.size(), requests);
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace fetchtest
