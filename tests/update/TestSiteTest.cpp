// The local test site serves every page kind with the markers the parsers read, and its
// controls do what the tests of the fetchers rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SitePages.h"
#include "support/TestSite.h"
#include "update/SiteConfig.h"
#include "update/Socket.h"

namespace {

// Counts overlapping matches too, as each search resumes one character past the last hit: "aa"
// occurs twice in "aaa".
int Occurrences(std::string_view text, std::string_view what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

// Fetches each path of a table with one client and searches the body for strings that must or must
// not occur, then fetches one quote page twice to compare the two answers.
TEST(TestSite, ServesEveryPageKindWithItsMarkers) {
    testsite::TestSite site;
    ASSERT_TRUE(site.Start());
    // Built from the running site's base, so the site has to be started first.
    const std::string prefix = SiteConfig::ForBase(site.Base()).QuotePrefix();
    const std::string brand = SiteConfig::Defaults().brand;
    struct Case {
        std::string path;
        std::vector<std::string> has;  // each must occur
        std::vector<std::string> hasNot;
        // The default -1 skips the count, while 0 is a real expectation: page 6 of the daily
        // history must have its table but no rows.
        int dateCells = -1;  // rows of a history table
    };
    const std::string stockCell = "HistoryContainer__tableHeader--small\">";
    // The two quote layouts are told apart by a single underscore: "StyledNumber__value__" does
    // not match inside "_StyledNumber__value_1arhg_9", so each layout can forbid the other's
    // marker.
    const std::vector<Case> cases = {
        {"/quote/7203.t",
         {brand, prefix + "7203.", "<span class=\"StyledNumber__value__", "<time>",
          "DataListItem__value__", ">1株配"},
         {"_StyledNumber__item_1arhg_6"}},
        {"/quote/7211.t",  // the other layout
         {brand, prefix + "7211.",
          "<span class=\"_StyledNumber__item_1arhg_6\"><span "
          "class=\"_StyledNumber__value_1arhg_9\">",
          "_DataListItem__value_"},
         {"StyledNumber__value__"}},
        {"/quote/998407.o", {brand, "998407", "<span class=\"_StyledNumber__value_", "<time>"}, {}},
        {"/quote/%5EDJI", {"<title>", "【^DJI】", "_StyledNumber__value_1arhg_9\">", "<time>"}, {}},
        {"/us/detail/AAPL", {brand, prefix + "AAPL", "<time>"}, {}},
        {"/quote/7203.t/history?from=20221201&to=20241217&timeFrame=d&page=2",
         {"<title>", "<tbody>", "調整後終値", "分割"},
         {},
         21},
        {"/quote/7205.t/history?from=20141201&to=20241231&timeFrame=m&page=1",
         {">2024/12<", ">2023/9<"},
         {"調整後終値"},
         20},
        {"/quote/7203.t/history?from=20221201&to=20241217&timeFrame=d&page=6", {"<tbody>"}, {}, 0},
        {"/quote/998407.O/history?from=20221201&to=20241217&timeFrame=w&page=1",
         {"DomesticIndexHistoryContainer__cell\">"},
         {"調整後終値"}},
        {"/quote/AAPL/history?from=20221201&to=20241217&timeFrame=d&page=1",
         {"UsStocksHistoryContainer__cell\">2024/12/17<", "調整後終値"},
         {}},
        {"/v8/finance/chart/%5EDJI?interval=1d&period1=1690000000&period2=1734000000",
         {"\"timestamp\":[", "\"open\":[", "\"high\":[", "\"low\":[", "\"close\":[",
          "\"volume\":["},
         {}},
        {"/riron/zaimu_all.csv", {"[1300]", "[7203]", "[9999]"}, {}},
        {"/lib/new.txt", {"1010\r\n"}, {}},
        {"/stock/?code=7203", {"会社サイト", "href=\"https://www.c7203.example.com/\""}, {}},
    };
    CSocket s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_GT(s.Fetch(site.Base() + c.path), 0);
        // A view owns no bytes, so every check on it is done before the next Fetch changes the
        // client's body.
        std::string_view body = s.GetBodyView();
        for (const std::string& h : c.has) EXPECT_NE(body.find(h), std::string_view::npos) << h;
        for (const std::string& h : c.hasNot) EXPECT_EQ(body.find(h), std::string_view::npos) << h;
        if (c.dateCells >= 0) {
            EXPECT_EQ(Occurrences(body, stockCell), c.dateCells);
        }
    }
    // Quote pages are of a realistic size, and their values move from one request to the next.
    ASSERT_GT(s.Fetch(site.Base() + "/quote/7203.t"), 200000);
    // Copied, because the next Fetch replaces the body that a view would point to, and the
    // comparison needs both pages.
    std::string first(s.GetBodyView());
    ASSERT_GT(s.Fetch(site.Base() + "/quote/7203.t"), 200000);
    EXPECT_NE(first, s.GetBodyView());
    // The site's pages are its own generator's.
    auto v = sitepages::GeneratedQuote("7203", 0);
    // The table above already fetched this path once, so the check relies on the previous close
    // staying the same while other values move. The angle brackets make it match a whole element
    // text.
    EXPECT_NE(first.find(">" + v.prevClose + "<"), std::string::npos);
}

// Sets three faults on three separate paths before the first fetch, then checks each answer and
// finally the log of all the requests.
TEST(TestSite, ControlsAndLog) {
    testsite::TestSite site;
    ASSERT_TRUE(site.Start());
    testsite::Fault missing;
    missing.kind = testsite::Fault::MissingMarker;
    // The flags combine as bits; a marker that is not named here has to stay on the page, which
    // the third check below confirms.
    missing.omit = sitepages::kOmitBrand | sitepages::kOmitTime;
    site.SetFault("/quote/7203.t", missing);
    testsite::Fault once;
    once.kind = testsite::Fault::Status;
    once.status = 503;
    // The first request gets the 503 and uses the fault up; the second gets the normal 6 bytes,
    // "1010" and a line end.
    once.times = 1;
    site.SetFault("/lib/new.txt", once);
    testsite::Fault drip;
    drip.kind = testsite::Fault::Drip;
    drip.bytes = 64;
    drip.intervalMs = 5;
    site.SetFault("/slow", drip);

    CSocket s;
    ASSERT_GT(s.Fetch(site.Base() + "/quote/7203.t"), 0);
    EXPECT_EQ(s.GetBodyView().find(SiteConfig::Defaults().brand), std::string_view::npos);
    EXPECT_EQ(s.GetBodyView().find("<time>"), std::string_view::npos);
    EXPECT_NE(s.GetBodyView().find("DataListItem__value__"), std::string_view::npos);

    // An error status still counts as a successful fetch with its page as the body, hence a
    // positive length.
    ASSERT_GT(s.Fetch(site.Base() + "/lib/new.txt"), 0);
    EXPECT_NE(s.GetBodyView().find("503"), std::string_view::npos);
    ASSERT_EQ(s.Fetch(site.Base() + "/lib/new.txt"), 6);  // applied once only

    // The path has no page of its own, so the full 404 page is expected, however slowly it drips
    // in.
    ASSERT_EQ(s.Fetch(site.Base() + "/slow"), static_cast<int>(sitepages::ErrorPage(404).size()));

    const auto log = site.Log();
    // One quote page, two fetches of new.txt and one of the slow path, in that order, so the slow
    // one is at index 3.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].path, "/quote/7203.t");
    EXPECT_EQ(log[3].target, "/slow");
    // SocketTest looks the same header up as "User-Agent", so the lookup must ignore case.
    EXPECT_FALSE(log[0].Header("user-agent").empty());
    // Connection numbers start above 0, which lets SocketTest use 0 for no request at all.
    EXPECT_GT(log[0].connection, 0);
    // The request answered by the fault counts as well as the normal one.
    EXPECT_EQ(site.Count("/lib/new.txt"), 2);
}
