// A whole quote update of 4,000 stocks from the local test site, with no pause between pages:
// through the single worker (the all-stocks update, kUpdateAll) and through the four workers (the
// watch-list update, kUpdateWatch), into a fresh data folder (every chart file is made), then once
// more over the same stocks ("again": the files are there, as on any later day's update).
// Reports stocks/s and where a stock's time goes: HTTP (timed around every page fetch during
// the update), parsing (the first pages fetched again after the runs and read) and storing (the
// quote records in the workers' batches and the fold into four fresh chart files, done again for
// the same stocks after their chart files are removed). "after_page" is measured in the run itself:
// from the end of a page fetch to the same worker's next fetch, that is the page's parse and the
// worker's own steps (record lock, flags, progress and list events, handing the stores to its
// lane). The stores run on each worker's lane beside its next fetch, so the shares of HTTP and
// storing may add up to more than 100 %.
// Each floor is measured twice in a row right after its update ("_2nd": the same update against
// the second), so that the floor's own spread between two runs under the same load shows beside
// the ratio. "cpu_x_floor" sets the fetching threads' CPU time (in their fetches and between
// them) against the floor's fetching thread's: the update's own work per page, without the waits.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "data/DataDoc.h"
#include "data/lists/DocSelect.h"
#include "data/settings/RegData.h"
#include "data/stock/QuoteRecord.h"
#include "data/stock/Stock.h"
#include "data/stock/StockQuote.h"
#include "data/store/ChartMerge.h"
#include "data/store/QuoteDB.h"
#include "doc/AppFlags.h"
#include "doc/QuoDoc.h"
#include "doc/UiBridge.h"
#include "platform/Cp932.h"
#include "platform/RecordLock.h"
#include "support/FakeUiThread.h"
#include "support/TestEnv.h"
#include "support/TestSite.h"
#include "update/PageScan.h"
#include "update/QuotePage.h"
#include "update/SiteConfig.h"
#include "update/SocketFetch.h"
#include "update/UpdateEngine.h"

namespace {

using Clock = std::chrono::steady_clock;
// MIREL_BENCH_STOCKS sets another count (a quick profile).
int StockCount() {
    const char* text = std::getenv("MIREL_BENCH_STOCKS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 4000;
}
const int kStocks = StockCount();
constexpr size_t kKeptPages = 400;  // pages read again for the parse measurement

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// CPU seconds of the calling thread so far.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Times every page fetch and records its URL; the pages themselves are not copied, so the
// update does no work here that a user's update would not (two clock reads a fetch, 0.2 us each).
struct FetchMeter {
    std::atomic<int64_t> nanos{0};
    // From the end of a page fetch to the start of the same fetcher's next one: the page's
    // parse and store and the worker's own steps.
    std::atomic<int64_t> afterNanos{0};
    // The fetching threads' CPU time in their fetches and from a fetch's end to their next.
    std::atomic<int64_t> cpuNanos{0};
    std::atomic<int> pages{0};
    std::atomic<int> run{0};  // counts the updates, so that no gap spans two of them
    std::mutex mutex;
    std::vector<std::string> urls;  // every page asked for, in order
};

class MeteredFetch final : public IPageFetch {
public:
    explicit MeteredFetch(FetchMeter& meter) : meter_(meter) {}
    bool Fetch(const std::string& url, std::string& body) override {
        const auto start = Clock::now();
        const double cpuStart = ThreadCpuSeconds();
        const int run = meter_.run.load();
        if (run == lastRun_) {
            meter_.afterNanos += std::chrono::nanoseconds(start - lastEnd_).count();
            meter_.cpuNanos += static_cast<int64_t>((cpuStart - lastCpu_) * 1e9);
        }
        const bool ok = inner_.Fetch(url, body);
        lastCpu_ = ThreadCpuSeconds();
        lastEnd_ = Clock::now();
        lastRun_ = run;
        meter_.cpuNanos += static_cast<int64_t>((lastCpu_ - cpuStart) * 1e9);
        meter_.nanos += std::chrono::nanoseconds(lastEnd_ - start).count();
        ++meter_.pages;
        std::lock_guard<std::mutex> lock(meter_.mutex);
        meter_.urls.push_back(url);
        return ok;
    }
    void CloseSession() override { inner_.CloseSession(); }
    void SetTimeLimit(int seconds) override { inner_.SetTimeLimit(seconds); }

private:
    FetchMeter& meter_;
    CSocketFetch inner_;
    // Used by the one worker thread of this fetcher.
    Clock::time_point lastEnd_;
    double lastCpu_ = 0;  // the thread's CPU seconds at the end of the last fetch
    int lastRun_ = -1;    // the update of the last fetch
};

// Pacing 0: the bench measures the work, not the courtesy pause.
class NoPause final : public IUpdateSleeper {
public:
    void Sleep(std::chrono::milliseconds, const std::atomic<bool>&) override {}
    void Wake() override {}
};

// 4,000 ordinary stocks of the two main markets.
void WriteMaster(const std::string& folder) {
    std::string out = "-3,0,0,bench,20260101,bench\r\n";
    for (int i = 0; i < kStocks; ++i) {
        char line[160];
        std::snprintf(line, sizeof line, "%04d,%d,%d,銘柄%d工業,20000101,株式会社銘柄%d工業\r\n",
                      1300 + i * 2, 1 + i % 2, 1 + i % 33, i, i);
        out += line;
    }
    std::filesystem::create_directories(folder);
    testenv::WriteFileBytes(folder + "/MARKET.CSV", plat::Utf8ToCp932(out));
}

size_t AppendBody(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// The network's pace for the same pages, the floor of an update: plain libcurl GETs of the URLs
// the update asked for, with `connections` transfers at once on reused connections (one: a loop
// of GETs on one handle). Seconds for them all.
double CurlFloorSeconds(const std::vector<std::string>& urls, int connections,
                        double* cpu = nullptr) {
    struct Slot {
        CURL* handle = nullptr;
        std::string body;
    };
    std::vector<Slot> slots(static_cast<size_t>(connections));
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, static_cast<long>(connections));
    size_t next = 0;
    auto start = [&](Slot& slot) {
        if (next >= urls.size()) return false;
        slot.body.clear();
        curl_easy_setopt(slot.handle, CURLOPT_URL, urls[next++].c_str());
        curl_multi_add_handle(multi, slot.handle);
        return true;
    };
    const double cpuStart = ThreadCpuSeconds();
    const auto begin = Clock::now();
    int running = 0;
    for (Slot& slot : slots) {
        slot.handle = curl_easy_init();
        curl_easy_setopt(slot.handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(slot.handle, CURLOPT_WRITEFUNCTION, &AppendBody);
        curl_easy_setopt(slot.handle, CURLOPT_WRITEDATA, &slot.body);
        if (connections > 1 && start(slot)) ++running;
    }
    if (connections == 1) {
        // The plain loop: one easy handle, one GET after another.
        Slot& slot = slots[0];
        for (const std::string& url : urls) {
            slot.body.clear();
            curl_easy_setopt(slot.handle, CURLOPT_URL, url.c_str());
            curl_easy_perform(slot.handle);
        }
    }
    while (running > 0) {
        int still = 0;
        curl_multi_perform(multi, &still);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            curl_multi_remove_handle(multi, msg->easy_handle);
            --running;
            for (Slot& slot : slots) {
                if (slot.handle == msg->easy_handle && start(slot)) ++running;
            }
        }
        if (running > 0) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    const double seconds = Seconds(Clock::now() - begin);
    if (cpu) *cpu = ThreadCpuSeconds() - cpuStart;
    for (Slot& slot : slots) curl_easy_cleanup(slot.handle);
    curl_multi_cleanup(multi);
    return seconds;
}

// The update's HTTP client (CSocketFetch, one session) over the URLs in a loop: seconds, and
// the loop's own CPU seconds in cpu.
double ClientLoopSeconds(const std::vector<std::string>& urls, double& cpu) {
    CSocketFetch fetch;
    std::string body;
    const double cpuStart = ThreadCpuSeconds();
    const auto begin = Clock::now();
    for (const std::string& url : urls) fetch.Fetch(url, body);
    cpu = ThreadCpuSeconds() - cpuStart;
    return Seconds(Clock::now() - begin);
}

// The first pages of the update fetched again (untimed) and read as the quote fetcher does;
// seconds per page.
double ParseSecondsPerPage(const std::vector<std::string>& urls, CQuoDoc& doc,
                           const PageSites& sites) {
    std::vector<std::pair<std::string, std::string>> kept;  // url, body
    CSocketFetch fetch;
    for (size_t i = 0; i < urls.size() && kept.size() < kKeptPages; ++i) {
        std::string body;
        if (fetch.Fetch(urls[i], body)) kept.emplace_back(urls[i], std::move(body));
    }
    if (kept.empty()) return 0;
    const auto start = Clock::now();
    for (const auto& [url, body] : kept) {
        const size_t slash = url.rfind('/');
        const std::string code = url.substr(slash + 1, 4);
        CStock* stock = doc.Universe().FindStock(code, kNoRefresh);
        if (stock == nullptr) continue;
        pageparse::QuoteSubject s;
        s.code = stock->code;
        s.market = stock->market;
        s.sector = stock->sector;
        s.webCode = stock->code;
        CStockQuote quote(s.code);
        const size_t pos = pagescan::FindText(body, 0, sites.brand);
        auto result = pageparse::ParseQuotePage(body, pos, s, sites.quote + "/quote/", quote);
        benchmark::DoNotOptimize(result);
    }
    return Seconds(Clock::now() - start) / static_cast<double>(kept.size());
}

// Stores again what the update stored for the first stocks, as the workers' lanes do: the records
// in batches of 64, each stock's fold into its four chart files, made afresh; seconds per stock.
double StoreSecondsPerStock(CQuoDoc& doc, const std::vector<CStock*>& stocks,
                            const std::string& dataFolder) {
    const size_t n = std::min<size_t>(stocks.size(), kKeptPages);
    if (n == 0) return 0;
    std::error_code ec;
    std::filesystem::remove_all(dataFolder + "/stock_chart", ec);
    constexpr size_t kBatch = 64;
    std::vector<QuoteRecordWrite> batch;
    const auto start = Clock::now();
    for (size_t i = 0; i < n; ++i) {
        CStock* stock = stocks[i];
        PendingQuoteRecord record;
        ChartMergeQuote values;
        {
            plat::SharedRecordLock lock(doc.Universe().RecordLock());
            record = BuildQuoteRecord(*stock);
            values.code = stock->code;
            values.price = stock->price;
            values.open = stock->open;
            values.high = stock->high;
            values.low = stock->low;
            values.volume = stock->volume;
            values.timeText = stock->timeText;
        }
        if (record.store) batch.emplace_back(record.code, record.bytes);
        if (batch.size() == kBatch || i + 1 == n) {
            doc.Data().QuoteStore().WriteRecords(batch);
            batch.clear();
        }
        MergeQuoteValuesIntoCharts(values, true);
    }
    return Seconds(Clock::now() - start) / static_cast<double>(n);
}

void BM_QuoteUpdateFromLocalSite(benchmark::State& state) {
    const int command = static_cast<int>(state.range(0));
    const bool four = command == cmd::kUpdateWatch;
    testenv::TempHome home;
    testenv::ScopedEnv noProxy("http_proxy", nullptr);
    WriteMaster(home.Path("data/vantrel soft/mirel"));
    testsite::TestSite site;
    if (!site.Start()) {
        state.SkipWithError("the local site did not start");
        return;
    }
    const SiteConfig config = SiteConfig::ForBase(site.Base());
    SetSiteConfig(config);
    TheAppFlags().Set(appflag::kVersionChecked);

    CQuoDoc doc;
    if (!doc.OnNewDocument()) {
        state.SkipWithError("the document did not start");
        return;
    }
    doc.Settings().SetZaimu(0);
    doc.Settings().SetUpdateChart(0);
    doc.Settings().SetUpdateSound(0);
    doc.Settings().SetSleep(0);
    std::vector<CStock*> all;
    doc.Universe().GetAllStocks(all, kNoRefresh);
    if (four) {
        plat::ExclusiveRecordLock lock(doc.Universe().RecordLock());
        doc.WatchList().AddStocks(0, all);
    }

    testenv::FakeUiThread ui;
    CUiBridge bridge(ui.Poster());
    FetchMeter meter;
    NoPause noPause;
    CUpdateEngine::Config c;
    c.sites = PageSitesFrom(config);
    c.makeFetch = [&meter] { return std::make_unique<MeteredFetch>(meter); };
    c.bridge = &bridge;
    c.postToUi = ui.Poster();
    c.sources.watchFolderCount = [] { return 1; };
    c.sleeper = &noPause;
    CUpdateEngine engine(doc, std::move(c));

    // One whole update; its wall time in seconds.
    auto runUpdate = [&] {
        meter.nanos = 0;
        meter.afterNanos = 0;
        meter.cpuNanos = 0;
        meter.pages = 0;
        ++meter.run;
        meter.urls.clear();
        meter.urls.reserve(static_cast<size_t>(kStocks));
        const auto start = Clock::now();
        engine.RunCommand(command);
        while (engine.IsUpdating() || ui.Queued() > 0) {
            ui.RunPosted();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return Seconds(Clock::now() - start);
    };
    // Seconds of page fetches in the last run, and from a fetch's end to its worker's next.
    auto httpSeconds = [&] { return static_cast<double>(meter.nanos.load()) * 1e-9; };
    auto afterSeconds = [&] {
        // The last page of each worker has no next fetch: counted at the mean.
        const int gaps = std::max(1, meter.pages.load() - (four ? 4 : 1));
        return static_cast<double>(meter.afterNanos.load()) * 1e-9 * meter.pages.load() / gaps;
    };
    double http = 0, after = 0, wall = 0, again = 0, floor = 0, floorAgain = 0;
    double httpAgain = 0, afterAgain = 0, clientRatio = 0, clientCpuRatio = 0;
    double floor2 = 0, floorAgain2 = 0, cpu = 0, cpuAgain = 0, floorCpu = 0, floorAgainCpu = 0;
    int pages = 0;
    for (auto _ : state) {
        wall = runUpdate();
        state.SetIterationTime(wall);
        http = httpSeconds();
        after = afterSeconds();
        pages = meter.pages.load();
        // The floor of each run right after it, over the same URLs: paired under the same load.
        cpu = static_cast<double>(meter.cpuNanos.load()) * 1e-9;
        floor = CurlFloorSeconds(meter.urls, four ? 4 : 1, &floorCpu);
        floor2 = CurlFloorSeconds(meter.urls, four ? 4 : 1);
        again = runUpdate();
        httpAgain = httpSeconds();
        afterAgain = afterSeconds();
        cpuAgain = static_cast<double>(meter.cpuNanos.load()) * 1e-9;
        floorAgain = CurlFloorSeconds(meter.urls, four ? 4 : 1, &floorAgainCpu);
        floorAgain2 = CurlFloorSeconds(meter.urls, four ? 4 : 1);
        if (!four) {
            // The HTTP client alone against the plain loop, the same URLs, three pairs: the
            // median ratios of wall time and of the fetching thread's CPU time (the server's
            // is not in it), which a busy machine disturbs less.
            std::vector<double> ratios, cpuRatios;
            for (int i = 0; i < 3; ++i) {
                double plainCpu = 0, clientCpu = 0;
                const double plain = CurlFloorSeconds(meter.urls, 1, &plainCpu);
                ratios.push_back(ClientLoopSeconds(meter.urls, clientCpu) / plain);
                cpuRatios.push_back(clientCpu / plainCpu);
            }
            std::sort(ratios.begin(), ratios.end());
            std::sort(cpuRatios.begin(), cpuRatios.end());
            clientRatio = ratios[1];
            clientCpuRatio = cpuRatios[1];
        }
    }
    engine.WaitForWorkers(std::chrono::seconds(10));

    int errors;
    {
        plat::SharedRecordLock lock(doc.Universe().RecordLock());
        errors = doc.Universe().CountErrorStocks();
    }
    // c was moved into the engine: the sites again from the configuration.
    const double parse = ParseSecondsPerPage(meter.urls, doc, PageSitesFrom(config)) * pages;
    const double store =
        StoreSecondsPerStock(doc, all, home.Path("data/vantrel soft/mirel")) * pages;
    // The workers' time: each of them busy from start to end.
    const double busy = wall * (four ? 4 : 1);
    state.counters["stocks"] = pages;
    state.counters["errors"] = errors;
    state.counters["stocks/s"] = pages / wall;
    state.counters["again_stocks/s"] = pages / again;
    state.counters["floor_pages/s"] = pages / floor;
    // The goal: within 1.5x of the floor for one worker, 2x for four.
    state.counters["x_floor"] = wall / floor;
    state.counters["again_x_floor"] = again / floorAgain;
    // The same updates against the floor measured once more right after: the floor's own spread.
    state.counters["x_floor_2nd"] = wall / floor2;
    state.counters["again_x_floor_2nd"] = again / floorAgain2;
    // The fetching threads' CPU time (four of them with four workers) against the floor's (one
    // thread driving all its connections).
    state.counters["cpu_x_floor"] = cpu / std::max(floorCpu, 1e-9);
    state.counters["again_cpu_x_floor"] = cpuAgain / std::max(floorAgainCpu, 1e-9);
    state.counters["cpu_ms/stock"] = 1000 * cpu / std::max(1, pages);
    state.counters["http%"] = 100 * http / busy;
    state.counters["parse%"] = 100 * parse / busy;
    state.counters["store%"] = 100 * store / busy;
    state.counters["after_page%"] = 100 * after / busy;
    state.counters["http_ms/stock"] = 1000 * http / std::max(1, pages);
    state.counters["after_ms/stock"] = 1000 * after / std::max(1, pages);
    state.counters["parse_ms/stock"] = 1000 * parse / std::max(1, pages);
    state.counters["store_ms/stock"] = 1000 * store / std::max(1, pages);
    state.counters["again_http_ms/stock"] = 1000 * httpAgain / std::max(1, pages);
    state.counters["again_after_ms/stock"] = 1000 * afterAgain / std::max(1, pages);
    // The update's HTTP client looping over the same URLs against the plain libcurl loop.
    if (!four) {
        state.counters["client_x_curl"] = clientRatio;
        state.counters["client_cpu_x_curl"] = clientCpuRatio;
    }
    TheAppFlags().Clear(appflag::kVersionChecked);
    SetSiteConfig(SiteConfig::FromEnvironment());
    doc.OnCloseDocument();
}
BENCHMARK(BM_QuoteUpdateFromLocalSite)
    ->ArgName("command")
    ->Arg(cmd::kUpdateAll)
    ->Arg(cmd::kUpdateWatch)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
