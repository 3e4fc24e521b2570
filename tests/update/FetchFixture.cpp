/*
 * Lets fetcher tests run without a network, on pages held in memory. FakeFetch answers each
 * request from its hook or its table and records the URL. FetchTest installs a fixed clock and
 * opens a quote store in a temporary home, then hands both store and lock to fetchers through
 * Context(). The remaining helpers edit page texts and read back what was stored.
 */
#include "FetchFixture.h"

#include <ctime>

#include "data/store/ChartDB.h"

namespace fetchtest {

// Logs the URL first, so failed requests are recorded too. A hook that returns nullopt passes the
// request on to pages; on failure body is left as it was.
bool FakeFetch::Fetch(const std::string& url, std::string& body) {
    requests.push_back(url);
    if (hook) {
        if (std::optional<std::string> answer = hook(url)) {
            if (answer->empty()) return false;
            body = *answer;
            return true;
        }
    }
    auto it = pages.find(url);
    if (it == pages.end() || it->second.empty()) return false;
    body = it->second;
    return true;
}

PageSites TestSites() {
    PageSites s;
    s.quote = s.history = s.us = s.chartJson = s.maker = s.stockSite = s.product = kBase;
    s.brand = kBrand;
    return s;
}

std::string Fixture(const std::string& name) {
    return testenv::ReadFileBytes(testenv::FixturePath("pages/" + name));
}

std::string Replace(std::string text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    // EXPECT does not stop the test, so a missing text returns unchanged.
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    EXPECT_NE(text.find(what), std::string::npos) << what;
    // Resumes after the inserted text, so replacing "a" with "aa" still ends.
    for (size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

FetchTest::FetchTest() {
    // Makes the C library reread TZ, which the tz_ member has already set.
    tzset();
    plat::SetClockForTest(&clock_);
    EXPECT_TRUE(store_.Open(home_.Path("quote.db")));
}

FetchTest::~FetchTest() {
    store_.Close();
    // The clock is a member, so it is withdrawn before it is destroyed.
    plat::SetClockForTest(nullptr);
}

CStock& FetchTest::AddStock(const std::string& code, int market, int sector) {
    auto s = std::make_unique<CStock>();
    s->code = code;
    s->market = market;
    s->sector = sector;
    stocks_.push_back(std::move(s));
    // Stocks are held by pointer, so earlier references survive the vector's growth.
    return *stocks_.back();
}

FetchContext FetchTest::Context() {
    FetchContext c;
    c.recordLock = &lock_;
    c.quoteStore = &store_;
    c.sites = TestSites();
    return c;
}

bool FetchTest::HasStoredRecord(const std::string& code) {
    return store_.ReadRecord(code.c_str(), nullptr, 0) > 0;
}

bool FetchTest::ReadBar(int period, const std::string& code, const std::string& date, int& close,
                        int64_t* volume, int* divide, int* divrate) {
    std::string path;
    if (!GetChartDbPath(period, code, path)) return false;
    CChartDB db;
    if (!db.Open(path)) return false;
    return db.GetBar(date.c_str(), nullptr, nullptr, nullptr, &close, volume, divide, divrate,
                     nullptr);
}

int FetchTest::CountBars(int period, const std::string& code) {
    return CountChartDbRows(period, code.c_str());
}

}  // namespace fetchtest
