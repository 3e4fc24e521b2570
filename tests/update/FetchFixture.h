// Test support of the fetchers: a page fetch that serves bodies from a table, and a fixture
// with a temporary home, a fixed clock and Tokyo time, the record lock and an open quote store.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/stock/Stock.h"
#include "data/store/QuoteDB.h"
#include "platform/Clock.h"
#include "platform/RecordLock.h"
#include "support/TestEnv.h"
#include "update/DocParse.h"
#include "update/PageFetch.h"

namespace fetchtest {

constexpr const char* kBase = "http://quotes.test";
constexpr const char* kBrand = "Mirel Finance Test";

// Serves the body of a URL from pages; a URL without one fails. hook runs first on every
// request and may answer it instead (a value) or break it (an empty string).
class FakeFetch : public IPageFetch {
public:
    bool Fetch(const std::string& url, std::string& body) override;
    void CloseSession() override { ++closes; }
    void SetTimeLimit(int seconds) override { timeLimit = seconds; }

    std::map<std::string, std::string> pages;
    std::function<std::optional<std::string>(const std::string& url)> hook;
    std::vector<std::string> requests;
    int closes = 0;
    int timeLimit = 0;
};

// The hosts of the tests: every one on kBase.
PageSites TestSites();
std::string Fixture(const std::string& name);  // tests/fixtures/pages/<name>
// Replaces the first occurrence of what in text (which must hold it).
std::string Replace(std::string text, const std::string& what, const std::string& with);
// Replaces every occurrence (at least one).
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with);

class FetchTest : public testenv::TempHomeTest {
protected:
    FetchTest();
    ~FetchTest() override;

    // A record of the universe's kind, owned by the test.
    CStock& AddStock(const std::string& code, int market, int sector = 16);
    // A fetcher of kind T on a fresh FakeFetch, which fetch_ points to.
    template <class T, class... Args>
    std::unique_ptr<T> Make(Args... args) {
        auto fake = std::make_unique<FakeFetch>();
        fetch_ = fake.get();
        return std::make_unique<T>(std::move(fake), Context(), args...);
    }
    FetchContext Context();
    // The stored quote record of a code, if any.
    bool HasStoredRecord(const std::string& code);
    // A bar of the chart file; false when missing.
    bool ReadBar(int period, const std::string& code, const std::string& date, int& close,
                 int64_t* volume = nullptr, int* divide = nullptr, int* divrate = nullptr);
    int CountBars(int period, const std::string& code);

    testenv::ScopedEnv tz_{"TZ", "Asia/Tokyo"};
    testenv::ScopedEnv httpProxy_{"http_proxy", nullptr};
    testenv::ScopedEnv httpsProxy_{"https_proxy", nullptr};
    testenv::ScopedEnv noProxy_{"no_proxy", nullptr};
    plat::FixedClock clock_{plat::MakeLocalTime(2024, 1, 10, 14, 30)};
    plat::RecordLock lock_;
    CQuoteDB store_;
    FakeFetch* fetch_ = nullptr;
    std::vector<std::unique_ptr<CStock>> stocks_;
};

}  // namespace fetchtest
