// The page readers: each page kind parsed from a page of realistic size (the data among
// ~200 KB of other markup), in pages per second on one core and in MB/s beside memchr's MB/s
// over the same bytes; and one stock's fetch-and-store through the fetchers, with a page fetch
// that answers at once (no network, no pacing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/stock/StockQuote.h"
#include "data/store/ChartDB.h"
#include "data/store/QuoteDB.h"
#include "platform/Clock.h"
#include "platform/RecordLock.h"
#include "support/SitePages.h"
#include "support/TestEnv.h"
#include "update/DocParse.h"
#include "update/HistoryPage.h"
#include "update/MakerFiles.h"
#include "update/PageScan.h"
#include "update/QuotePage.h"

namespace {

constexpr const char* kBase = "http://quotes.test";

std::string Fixture(const char* name) {
    return testenv::ReadFileBytes(testenv::FixturePath(std::string("pages/") + name));
}

// The fixture with other markup around its data: before the body's first element and before
// its end, as the site's pages carry navigation, scripts and ads around the quote.
std::string Realistic(const char* name) {
    std::string page = Fixture(name);
    std::string filler;
    while (filler.size() < 100 * 1024) {
        filler +=
            "<div class=\"Navigation__item\"><a href=\"/category/market?page=3\" "
            "data-cl-params=\"_cl_vmodule:nav\">マーケット情報</a></div>\n";
    }
    const size_t body = page.find("<body>");
    if (body != std::string::npos) page.insert(body + 6, filler);
    const size_t end = page.rfind("</body>");
    if (end != std::string::npos) page.insert(end, filler);
    return page;
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// memchr's CPU time over the first bytes of text, the mean of many runs: the yardstick of a
// reader's speed, taken over the same bytes in the same minute as the reader's own runs.
double MemchrSeconds(std::string_view text, size_t bytes) {
    // About 5 GB in all: long enough that a moment of load on the machine does not decide it.
    const int runs =
        static_cast<int>(std::max<size_t>(4000, (size_t{5} << 30) / std::max<size_t>(bytes, 1)));
    const double start = ThreadSeconds();
    for (int i = 0; i < runs; ++i) {
        const char* data = text.data();
        benchmark::DoNotOptimize(data);
        benchmark::DoNotOptimize(std::memchr(data, '\x01', bytes));
    }
    return (ThreadSeconds() - start) / runs;
}

// Pages (items) and bytes per second, and vs_memchr: the reader's bytes per second over
// memchr's over the same bytes (memchr's time per page over the reader's).
void Rate(benchmark::State& state, std::string_view text, size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));  // pages
    state.counters["vs_memchr"] =
        benchmark::Counter(MemchrSeconds(text, bytes) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
void Rate(benchmark::State& state, std::string_view text) {
    Rate(state, text, text.size());
}

void BM_MemchrOverAPage(benchmark::State& state) {
    const std::string page = Realistic("stock_current.htm");
    for (auto _ : state) {
        const char* data = page.data();
        benchmark::DoNotOptimize(data);  // memchr is pure: keep it in the loop
        benchmark::DoNotOptimize(std::memchr(data, '\x01', page.size()));
    }
    Rate(state, page);
}
BENCHMARK(BM_MemchrOverAPage);

// The readers' search over the same bytes, for a marker the page does not hold: what a reader
// pays for the markup it passes over.
void BM_FindTextOverAPage(benchmark::State& state) {
    const std::string page = Realistic("stock_current.htm");
    static constexpr pagescan::Needle kAbsent("<span class=\"_StyledNumber__absent_");
    for (auto _ : state) {
        const char* data = page.data();
        benchmark::DoNotOptimize(data);
        benchmark::DoNotOptimize(pagescan::FindText(page, 0, kAbsent));
    }
    Rate(state, page);
}
BENCHMARK(BM_FindTextOverAPage);

pageparse::QuoteSubject Subject(const char* code, int market, int sector, const char* web) {
    pageparse::QuoteSubject s;
    s.code = code;
    s.market = market;
    s.sector = sector;
    s.webCode = web;
    return s;
}

void QuotePageBench(benchmark::State& state, const char* fixture, pageparse::QuoteSubject s,
                    bool world) {
    const std::string page = Realistic(fixture);
    const std::string own = std::string(kBase) + "/quote/";
    const size_t pos = world && s.code < "1100" ? 0 : page.find("Mirel Finance Test");
    for (auto _ : state) {
        CStockQuote q(s.code);
        const pageparse::QuotePageResult r =
            world ? pageparse::ParseWorldQuotePage(page, pos, s, own, q)
                  : pageparse::ParseQuotePage(page, pos, s, own, q);
        if (r.error != 0) state.SkipWithError("the page did not read");
        benchmark::DoNotOptimize(q);
    }
    Rate(state, page);
}

void BM_ParseStockPage(benchmark::State& state) {
    QuotePageBench(state, "stock_current.htm", Subject("7203", 1, 16, "7203"), false);
}
BENCHMARK(BM_ParseStockPage);
void BM_ParseStockPageOtherLayout(benchmark::State& state) {
    QuotePageBench(state, "stock_alt.htm", Subject("6758", 1, 17, "6758"), false);
}
BENCHMARK(BM_ParseStockPageOtherLayout);
void BM_ParseIndexPage(benchmark::State& state) {
    QuotePageBench(state, "index_1001.htm", Subject("1001", 0, 0, "998407"), false);
}
BENCHMARK(BM_ParseIndexPage);
void BM_ParseWorldIndexPage(benchmark::State& state) {
    QuotePageBench(state, "world_dji.htm", Subject("1050", 15, 0, "^DJI"), true);
}
BENCHMARK(BM_ParseWorldIndexPage);
void BM_ParseUsStockPage(benchmark::State& state) {
    QuotePageBench(state, "us_aapl.htm", Subject("1200", 14, 0, "AAPL"), true);
}
BENCHMARK(BM_ParseUsStockPage);

// A history page among the other markup: the fixture's rows ten times, 30 bars and 10 split
// notices.
std::string HistoryPage(const char* fixture) {
    std::string page = Realistic(fixture);
    const size_t tbody = page.find("<tbody>") + 7;
    const size_t end = page.find("</tbody>");
    const std::string rows = page.substr(tbody, end - tbody);
    std::string many;
    for (int i = 0; i < 10; ++i) many += rows;
    page.replace(tbody, end - tbody, many);
    return page;
}

template <int (*Parse)(std::string_view, int, pageparse::HistoryRows&)>
void HistoryBench(benchmark::State& state, const char* fixture) {
    const std::string page = HistoryPage(fixture);
    for (auto _ : state) {
        auto rows = std::make_unique<pageparse::HistoryRows>();
        if (Parse(page, 1, *rows) < 20) state.SkipWithError("the page did not read");
    }
    Rate(state, page);
}
void BM_ParseStockHistoryPage(benchmark::State& state) {
    HistoryBench<pageparse::ParseStockHistoryTable>(state, "history_stock.htm");
}
BENCHMARK(BM_ParseStockHistoryPage);
void BM_ParseIndexHistoryPage(benchmark::State& state) {
    HistoryBench<pageparse::ParseIndexHistoryTable>(state, "history_index.htm");
}
BENCHMARK(BM_ParseIndexHistoryPage);
void BM_ParseUsHistoryPage(benchmark::State& state) {
    HistoryBench<pageparse::ParseUsHistoryTable>(state, "history_us.htm");
}
BENCHMARK(BM_ParseUsHistoryPage);

std::string ChartJsonOf(int bars) {
    std::string ts, o, h, l, c, v;
    for (int i = 0; i < bars; ++i) {
        const char* sep = i ? "," : "";
        ts += sep + std::to_string(1704034800LL + i * 86400LL);
        o += sep + std::to_string(37000 + i) + ".25";
        h += sep + std::to_string(37100 + i) + ".5";
        l += sep + std::to_string(36900 + i) + ".75";
        c += sep + std::to_string(37050 + i) + ".125";
        v += sep + std::to_string(1500000000LL + i);
    }
    return "{\"chart\":{\"result\":[{\"timestamp\":[" + ts +
           "],\"indicators\":{\"quote\":[{\"open\":[" + o + "],\"high\":[" + h + "],\"low\":[" + l +
           "],\"close\":[" + c + "],\"volume\":[" + v + "]}]}}]}}";
}

void BM_ParseChartJson500Bars(benchmark::State& state) {
    testenv::ScopedEnv tz("TZ", "Asia/Tokyo");
    const std::string body = ChartJsonOf(500);
    for (auto _ : state) benchmark::DoNotOptimize(pageparse::ParseChartJson(body, 1, true));
    Rate(state, body);
}
BENCHMARK(BM_ParseChartJson500Bars);

std::string FundamentalsFile(int stocks) {
    std::string file;
    char line[128];
    for (int i = 0; i < stocks; ++i) {
        std::snprintf(line, sizeof line, "[%04d]3,%d,%d,%d,%d,3,100,%d\n", 1300 + i * 2, 300 + i,
                      100000 + i, 20000 + i, 5000, 100000000 + i);
        file += line;
    }
    return file;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fetcher's work on the test site's fundamentals file: the lines of 4,000 stocks looked up,
// against the floor of reading the file once (its lines split at their line feeds). Also the
// look-up scanning from the file's start for each stock, as the fetcher did before its index.
void BM_FundamentalsLinesOf4000Stocks(benchmark::State& state) {
    const std::string file = sitepages::GeneratedZaimuFile();
    std::vector<std::string> codes;
    for (int i = 0; i < 4000; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%04d", 1300 + i * 2);
        codes.push_back(code);
    }
    double lookUps = 0, floor = 0;
    int found = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const pageparse::FundamentalsIndex index(file);
        pageparse::FundamentalsLine line;
        found = 0;
        for (const std::string& code : codes) found += index.Find(code, line) ? 1 : 0;
        lookUps += SecondsSince(start);
        start = std::chrono::steady_clock::now();
        size_t lines = 0;
        for (const char* p = file.data();
             (p = static_cast<const char*>(std::memchr(p, '\n', file.size() - (p - file.data()))));
             ++p)
            ++lines;
        benchmark::DoNotOptimize(lines);
        floor += SecondsSince(start);
    }
    const auto start = std::chrono::steady_clock::now();
    pageparse::FundamentalsLine line;
    for (const std::string& code : codes) pageparse::ParseFundamentalsLine(file, code, line);
    const double scans = SecondsSince(start);
    const double runs = static_cast<double>(state.iterations());
    state.counters["found"] = found;
    state.counters["lookups_ms"] = 1e3 * lookUps / runs;
    state.counters["floor_ms"] = 1e3 * floor / runs;
    state.counters["x_floor"] = lookUps / floor;
    state.counters["scans_ms"] = 1e3 * scans;
}
BENCHMARK(BM_FundamentalsLinesOf4000Stocks)->Unit(benchmark::kMillisecond);

// ---- Fetch and store ----

class InstantFetch : public IPageFetch {
public:
    bool Fetch(const std::string& url, std::string& body) override {
        for (const auto& [prefix, page] : pages) {
            if (url.compare(0, prefix.size(), prefix) == 0) {
                body = page;
                return true;
            }
        }
        return false;
    }
    void CloseSession() override {}
    void SetTimeLimit(int) override {}
    std::map<std::string, std::string> pages;  // by URL prefix
};

struct FetchBench {
    FetchBench() {
        if (std::filesystem::is_directory("/dev/shm")) setenv("TMPDIR", "/dev/shm", 1);
        home = std::make_unique<testenv::TempHome>();
        plat::SetClockForTest(&clock);
        store.Open(home->Path("quote.db"));
        stock.code = "7203";
        stock.market = 1;
        stock.sector = 16;
    }
    ~FetchBench() { plat::SetClockForTest(nullptr); }
    template <class T, class... Args>
    std::unique_ptr<T> Make(std::map<std::string, std::string> pages, Args... args) {
        auto fetch = std::make_unique<InstantFetch>();
        fetch->pages = std::move(pages);
        FetchContext c;
        c.recordLock = &lock;
        c.quoteStore = &store;
        c.sites.quote = c.sites.history = c.sites.maker = kBase;
        c.sites.brand = "Mirel Finance Test";
        return std::make_unique<T>(std::move(fetch), c, args...);
    }
    std::unique_ptr<testenv::TempHome> home;
    plat::FixedClock clock{plat::MakeLocalTime(2024, 1, 10, 15, 45)};
    plat::RecordLock lock;
    CQuoteDB store;
    CStock stock;
};

void BM_FetchAndStoreOneQuote(benchmark::State& state) {
    FetchBench b;
    auto data = b.Make<CDocParseData>(
        {{std::string(kBase) + "/quote/7203", Realistic("stock_current.htm")}});
    for (auto _ : state) benchmark::DoNotOptimize(data->FetchQuote(&b.stock));
}
BENCHMARK(BM_FetchAndStoreOneQuote)->Unit(benchmark::kMicrosecond);

void BM_FetchAndStoreOneHistoryPeriod(benchmark::State& state) {
    FetchBench b;
    TheRegData().SetChartViewType(1);
    TheRegData().SetTerm(1, 60);
    auto chart = b.Make<CDocParseChart>(
        {{std::string(kBase) + "/quote/7203", HistoryPage("history_stock.htm")}}, 1, nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(chart->FetchHistory(1, &b.stock, false));
}
BENCHMARK(BM_FetchAndStoreOneHistoryPeriod)->Unit(benchmark::kMillisecond);

void BM_FetchAndStoreFundamentalsOf4000(benchmark::State& state) {
    FetchBench b;
    std::vector<std::unique_ptr<CStock>> owned;
    std::vector<CStock*> stocks;
    for (int i = 0; i < 4000; ++i) {
        auto s = std::make_unique<CStock>();
        char code[8];
        std::snprintf(code, sizeof code, "%04d", 1300 + i * 2);
        s->code = code;
        s->market = 1;
        stocks.push_back(s.get());
        owned.push_back(std::move(s));
    }
    auto chart = b.Make<CDocParseChart>(
        {{std::string(kBase) + "/riron/zaimu_all.csv", FundamentalsFile(4000)}}, 1, nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(chart->FetchFundamentals(stocks, nullptr));
}
BENCHMARK(BM_FetchAndStoreFundamentalsOf4000)->Unit(benchmark::kMillisecond);

}  // namespace
