/*
 * Answers GET requests from an in-process httplib server with generated pages, or with a
 * deliberate failure set for the path. The accept loop runs in a listener thread and each
 * connection in a thread of its own; a request goes to Handle, which logs it and looks for a
 * fault, then to ApplyFault or straight to BuildPage, which picks a generator by path. One mutex
 * in Impl guards what tests change and what requests count, and one condition variable wakes
 * requests that hang or pause. Stop must wake the waiting requests before it joins the threads.
 */
#include "TestSite.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "update/SiteConfig.h"

namespace testsite {
namespace {

// The id of the connection the current server thread serves.
thread_local long t_connection = 0;

// One thread per accepted connection, so that hanging requests never starve the others, and
// so that each connection has an id its requests are logged with.
class ConnectionThreads : public httplib::TaskQueue {
public:
    // The counter belongs to Impl, not to this queue, so connection ids keep rising when the site
    // is stopped and started again.
    explicit ConnectionThreads(std::atomic<long>& counter) : counter_(counter) {}

    // httplib hands over one job per accepted connection, and the job serves that connection's
    // requests in turn. Finished threads are joined here first, so the list doesn't grow with the
    // number of connections ever made.
    void enqueue(std::function<void()> fn) override {
        std::lock_guard<std::mutex> lock(mutex_);
        Reap();
        // Shared between the thread and its entry, because the entry moves when the vector grows
        // or erases while the thread still needs a fixed flag to set.
        auto done = std::make_shared<std::atomic<bool>>(false);
        long id = ++counter_;
        threads_.push_back({std::thread([fn = std::move(fn), id, done] {
                                t_connection = id;
                                fn();
                                done->store(true);
                            }),
                            done});
    }

    // Takes the list out under the lock and joins outside it, so the mutex isn't held for as long
    // as the slowest connection lasts. A connection still hanging would block here, which is why
    // TestSite::Stop wakes the hangs first.
    void shutdown() override {
        std::vector<Entry> all;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            all.swap(threads_);
        }
        for (Entry& e : all) e.thread.join();
    }

private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    // Joins only threads whose flag is set. Setting it is the last thing a thread does, so the
    // join hardly waits. The caller must hold mutex_.
    void Reap() {
        for (auto it = threads_.begin(); it != threads_.end();) {
            if (it->done->load()) {
                it->thread.join();
                it = threads_.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::atomic<long>& counter_;
    std::mutex mutex_;
    std::vector<Entry> threads_;
};

struct PkeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct X509Free {
    void operator()(X509* p) const { X509_free(p); }
};

// A certificate for 127.0.0.1 and localhost that no one vouches for.
bool MakeSelfSigned(std::unique_ptr<EVP_PKEY, PkeyFree>& key,
                    std::unique_ptr<X509, X509Free>& cert) {
    key.reset(EVP_EC_gen("P-256"));
    cert.reset(X509_new());
    if (!key || !cert) return false;
    // The version field counts from zero, so 2 means X.509 v3, the version that allows the
    // extension added below.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Valid from an hour ago until a day from now, so a small difference between clocks doesn't
    // make a fresh certificate look not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, and the certificate is signed with its own key below;
    // that makes it self-signed.
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    // The address is listed as an IP entry, because clients check a numeric host against IP
    // entries and not against DNS names.
    X509_EXTENSION* san =
        X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    if (!san) return false;
    // X509_add_ext stores a copy, so the extension made here still has to be freed.
    X509_add_ext(cert.get(), san, -1);
    X509_EXTENSION_free(san);
    // Signing comes last because the signature covers the fields set above. X509_sign returns the
    // signature's size, or 0 on failure.
    return X509_sign(cert.get(), key.get(), EVP_sha256()) > 0;
}

bool IsDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Four characters, a digit first, then digits or capitals: "7203" and "130A" pass, "AAPL" and
// "130a" don't. The size test comes first, so s[0] exists.
bool IsStockCode(std::string_view s) {
    if (s.size() != 4 || s[0] < '0' || s[0] > '9') return false;
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

std::string Upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

// Adds digits by value and other characters by their character code: "7203" gives 12, "130A" gives
// 1+3+0+65 = 69. BuildPage uses only whether the sum is odd.
int DigitSum(std::string_view s) {
    int sum = 0;
    for (char c : s) sum += (c >= '0' && c <= '9') ? c - '0' : c;
    return sum;
}

// A xorshift generator with a fixed seed, so the same size gives the same bytes in each run. The
// seed must not be zero, or each step would yield zero again.
std::string Garbage(size_t bytes) {
    std::string out(bytes, '\0');
    uint64_t x = 0x9E3779B97F4A7C15ULL;
    for (char& c : out) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        c = static_cast<char>(x & 0xFF);
    }
    return out;
}

// Falls back to def when the parameter is absent, doesn't start with a number or is out of range,
// since std::stoi throws for the last two. Trailing text is ignored: "3x" gives 3.
int IntParam(const httplib::Request& req, const char* key, int def) {
    if (!req.has_param(key)) return def;
    try {
        return std::stoi(req.get_param_value(key));
    } catch (...) {
        return def;
    }
}

int64_t Int64Param(const httplib::Request& req, const char* key, int64_t def) {
    if (!req.has_param(key)) return def;
    try {
        return std::stoll(req.get_param_value(key));
    } catch (...) {
        return def;
    }
}

}  // namespace

// Returns the first header that matches. Sizes are compared first, so std::equal can't run past
// the end of name; the casts are needed because std::tolower must not be given a negative char.
std::string LoggedRequest::Header(const std::string& name) const {
    for (const auto& [k, v] : headers) {
        if (k.size() == name.size() &&
            std::equal(k.begin(), k.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return v;
        }
    }
    return {};
}

// base and port are set before the listener thread starts, so request threads read them without
// the lock. The fields from stopping to historyRows are shared with the test's threads and are
// used under mutex.
struct TestSite::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread listener;
    std::atomic<long> connections{0};
    std::string base;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    // Counts calls of ReleaseHangs. A waiting request compares it with the value it saw on
    // arrival, so no flag has to be reset between releases.
    uint64_t releases = 0;
    int hanging = 0;
    std::map<std::string, Fault> faults;
    std::map<std::string, sitepages::QuoteLayout> layouts;
    std::map<std::string, int64_t> ticks;
    std::vector<LoggedRequest> log;
    std::string versionText = "1010\r\n";
    int historyRows = 100;

    sitepages::PageContext Context() const {
        SiteConfig c = SiteConfig::ForBase(base);
        return {c.QuotePrefix(), c.brand};
    }

    // Waits until released or stopping; true when released.
    bool WaitForRelease() {
        std::unique_lock<std::mutex> lock(mutex);
        uint64_t at = releases;
        ++hanging;
        wake.wait(lock, [&] { return stopping || releases != at; });
        --hanging;
        return !stopping;
    }

    // Sleeps, or returns false early when the site stops.
    bool Pause(int ms) {
        std::unique_lock<std::mutex> lock(mutex);
        return !wake.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopping; });
    }

    void Handle(const httplib::Request& req, httplib::Response& res);
    bool BuildPage(const httplib::Request& req, unsigned omit, std::string& body,
                   std::string& type);
    void ApplyFault(const Fault& f, const httplib::Request& req, httplib::Response& res);
};

// Logs the request before answering it, so a hanging request already shows in Log() and Count().
void TestSite::Impl::Handle(const httplib::Request& req, httplib::Response& res) {
    std::optional<Fault> fault;
    {
        std::lock_guard<std::mutex> lock(mutex);
        LoggedRequest entry;
        entry.connection = t_connection;
        entry.method = req.method;
        entry.path = req.path;
        entry.target = req.target;
        for (const auto& [k, v] : req.headers) entry.headers.emplace_back(k, v);
        log.push_back(std::move(entry));
        auto it = faults.find(req.path);
        if (it != faults.end()) {
            // Copied, because the entry may be erased on the next line or by ClearFault while this
            // request is still being answered. With times = 2 the first request leaves 1 and the
            // second erases the entry; zero or a negative value is never counted down.
            fault = it->second;
            if (it->second.times > 0 && --it->second.times == 0) faults.erase(it);
        }
    }
    // The lock is released by now, as it must be: ApplyFault and BuildPage lock the same
    // non-recursive mutex themselves.
    if (fault) {
        ApplyFault(*fault, req, res);
        return;
    }
    std::string body, type;
    if (BuildPage(req, 0, body, type)) {
        // Moved, not copied: a quote page is a quarter of a megabyte.
        res.body = std::move(body);
        res.set_header("Content-Type", type);
    } else {
        res.status = 404;
        res.set_content(sitepages::ErrorPage(404), "text/html; charset=utf-8");
    }
}

// Returns false when the path has no page, and the callers then choose the 404 answer. The bits in
// omit leave out parts of the HTML pages; the chart, CSV and version answers ignore them.
bool TestSite::Impl::BuildPage(const httplib::Request& req, unsigned omit, std::string& body,
                               std::string& type) {
    const std::string& path = req.path;
    sitepages::PageContext ctx = Context();
    type = "text/html; charset=utf-8";
    // A counter per path that starts at 0 and rises with each quote built, which is how values
    // move between requests. "/quote/7203" and "/quote/7203.T" count separately.
    auto tickOf = [&](const std::string& key) {
        std::lock_guard<std::mutex> lock(mutex);
        return ticks[key]++;
    };
    // A layout set for the exact path wins; otherwise the code decides, so a page keeps its layout
    // between requests. "7203" sums to 12 and gets Current, "130A" sums to 69 and gets Alternate.
    auto layoutOf = [&](std::string_view code) {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = layouts.find(path);
        if (it != layouts.end()) return it->second;
        return DigitSum(code) % 2 ? sitepages::QuoteLayout::Alternate
                                  : sitepages::QuoteLayout::Current;
    };

    if (path.rfind("/quote/", 0) == 0) {
        std::string id = path.substr(7);
        size_t hist = id.find("/history");
        // Tested before the quote pages, which would otherwise take "7203.T/history" as an id.
        // Here it is cut to the id "7203.T" and the code "7203".
        if (hist != std::string::npos) {
            id.resize(hist);
            std::string code = id.substr(0, id.find('.'));
            // The stock test must come first, since "7203" consists of digits too and would
            // otherwise count as an index.
            sitepages::HistoryKind kind = IsStockCode(code) ? sitepages::HistoryKind::Stock
                                          : IsDigits(code)  ? sitepages::HistoryKind::Index
                                                            : sitepages::HistoryKind::Us;
            std::string frame = req.has_param("timeFrame") ? req.get_param_value("timeFrame") : "d";
            // Any other timeFrame value is served as "d".
            int period = frame == "m" ? 3 : frame == "w" ? 2 : 1;
            int rows;
            {
                // Only the number is copied under the lock; the table is generated without it, so
                // other requests aren't held up.
                std::lock_guard<std::mutex> lock(mutex);
                rows = historyRows;
            }
            // Codes whose last digit is 0-4 show the adjusted close; the others do not.
            bool adjusted = kind != sitepages::HistoryKind::Index &&
                            !(code.back() >= '5' && code.back() <= '9');
            int to = IntParam(req, "to", 20241217);
            auto list = sitepages::GeneratedHistory(kind, code, period, to,
                                                    IntParam(req, "page", 1), rows, adjusted);
            // History pages have an omit bit of their own, so the quote pages' title bit is
            // translated and the other bits have no effect here.
            body = sitepages::HistoryPage(
                ctx, kind, "銘柄" + code + "【" + Upper(id) + "】", list, adjusted,
                (omit & sitepages::kOmitTitle) ? unsigned{sitepages::kHistoryOmitTitle} : 0u);
            return true;
        }
        if (id.empty()) return false;
        size_t dot = id.find('.');
        std::string base = id.substr(0, dot);
        std::string suffix = dot == std::string::npos ? "" : id.substr(dot + 1);
        // Must precede the code tests below: a suffix of two or more characters makes a world
        // index even after a digit code, while "7203.T" with its single letter goes on to the
        // stock page.
        if (id[0] == '^' || (dot != std::string::npos && suffix.size() >= 2)) {
            auto v = sitepages::GeneratedQuote(id, tickOf(path), true);
            v.name = "世界指数" + id;
            body = sitepages::WorldIndexPage(ctx, id, v, omit);
            return true;
        }
        if (IsStockCode(base)) {
            auto v = sitepages::GeneratedQuote(base, tickOf(path));
            // The suffix is shown in capitals, so "7203.t" and "7203.T" give the same page id.
            std::string pageId = suffix.empty() ? base : base + "." + Upper(suffix);
            body = sitepages::StockQuotePage(ctx, base, pageId, v, layoutOf(base), omit);
            return true;
        }
        // Four-digit codes were taken by the stock branch, so this gets digit codes of other
        // lengths.
        if (IsDigits(base)) {
            auto v = sitepages::GeneratedQuote(base, tickOf(path), true);
            std::string pageId = suffix.empty() ? base : base + "." + Upper(suffix);
            body = sitepages::IndexQuotePage(ctx, base, pageId, v, omit);
            return true;
        }
        // Whatever is left counts as a US ticker, including a stock code in small letters such as
        // "130a".
        auto v = sitepages::GeneratedQuote(base, tickOf(path), true);
        body = sitepages::UsStockPage(ctx, base, v, layoutOf(base), omit);
        return true;
    }
    // The prefix is 11 characters long, so the size test refuses an empty ticker, which ends as a
    // 404.
    if (path.rfind("/us/detail/", 0) == 0 && path.size() > 11) {
        std::string ticker = path.substr(11);
        auto v = sitepages::GeneratedQuote(ticker, tickOf(path), true);
        v.name = "米国株" + ticker;
        body = sitepages::UsStockPage(ctx, ticker, v, layoutOf(ticker), omit);
        return true;
    }
    if (path.rfind("/v8/finance/chart/", 0) == 0 && path.size() > 18) {
        std::string symbol = path.substr(18);
        std::string interval = req.has_param("interval") ? req.get_param_value("interval") : "1d";
        // Times are in seconds. Without period1 the range is the 500 days before period2: for the
        // default end, 1734361200 - 43200000 = 1691161200.
        int64_t p2 = Int64Param(req, "period2", 1734361200);
        int64_t p1 = Int64Param(req, "period1", p2 - 500 * 86400);
        // A bounded answer whatever the query asks.
        if (p2 - p1 > 40LL * 366 * 86400) p1 = p2 - 40LL * 366 * 86400;
        body = sitepages::ChartJson(symbol, interval,
                                    sitepages::GeneratedChartBars(symbol, interval, p1, p2));
        type = "application/json;charset=utf-8";
        return true;
    }
    if (path == "/riron/zaimu_all.csv") {
        body = sitepages::GeneratedZaimuFile();
        type = "text/csv";
        return true;
    }
    if (path == "/lib/new.txt") {
        std::lock_guard<std::mutex> lock(mutex);
        body = versionText;
        type = "text/plain";
        return true;
    }
    if (path == "/stock/" && req.has_param("code")) {
        std::string code = req.get_param_value("code");
        if (!IsStockCode(code)) return false;
        body = sitepages::CompanyPage(code, "銘柄" + code, "https://www.c" + code + ".example.com/",
                                      !(omit & sitepages::kOmitBrand));
        return true;
    }
    return false;
}

void TestSite::Impl::ApplyFault(const Fault& f, const httplib::Request& req,
                                httplib::Response& res) {
    std::string page, type;
    // Builds the page the path would normally give, or the 404 page's text. It advances the path's
    // counter as an ordinary request does.
    auto normal = [&] {
        if (!BuildPage(req, 0, page, type)) {
            page = sitepages::ErrorPage(404);
            type = "text/html; charset=utf-8";
        }
    };
    switch (f.kind) {
        case Fault::Hang:
            // Waits before building, so the page takes its counter value at release and not on
            // arrival. When the site stops, no page is built.
            if (!WaitForRelease()) return;
            normal();
            res.set_content(page, type.c_str());
            return;
        case Fault::HangInBody:
        case Fault::Cut: {
            normal();
            // Holds back at least one byte, or the answer would be complete: for a page of 1000
            // bytes and f.bytes = 5000, keep is 999.
            size_t keep = std::min(f.bytes, page.size() > 0 ? page.size() - 1 : 0);
            bool hang = f.kind == Fault::HangInBody;
            // httplib calls the provider after this function has returned, so the page is captured
            // by value. Capturing this is fine because Stop joins the connection threads while
            // Impl still exists.
            res.set_content_provider(
                page.size(), type,
                [this, page, keep, hang](size_t offset, size_t, httplib::DataSink& sink) {
                    if (offset == 0 && keep > 0 && !sink.write(page.data(), keep)) return false;
                    if (hang) WaitForRelease();
                    return false;  // the connection closes short of the announced length
                });
            return;
        }
        case Fault::Drip: {
            normal();
            // At least one byte per step, because a write of nothing would never advance the
            // offset.
            size_t step = std::max<size_t>(f.bytes, 1);
            int interval = f.intervalMs;
            res.set_content_provider(
                page.size(), type,
                [this, page, step, interval](size_t offset, size_t, httplib::DataSink& sink) {
                    // The offset is what has been sent so far, so the first piece goes out at
                    // once. A page of 1000 bytes with step 300 goes as 300, 300, 300 and 100, with
                    // three pauses. A stop during a pause cuts the answer, so Stop needn't wait
                    // for the rest.
                    if (offset > 0 && !Pause(interval)) return false;
                    size_t n = std::min(step, page.size() - offset);
                    return sink.write(page.data() + offset, n);
                });
            return;
        }
        case Fault::Huge: {
            normal();
            std::string body = page;
            const std::string pad = "<!-- padding of an over-long page -->\n";
            while (body.size() < f.bytes) body += pad;
            // Trims the last padding line to reach the exact size. A page already longer than
            // f.bytes is cut to it.
            body.resize(f.bytes);
            res.set_content(body, type.c_str());
            return;
        }
        case Fault::Redirect:
            res.status = f.status ? f.status : 302;
            res.set_header("Location", f.location);
            res.set_content("<html><body>Moved</body></html>", "text/html");
            return;
        case Fault::Status:
            res.status = f.status ? f.status : 500;
            res.set_content(f.body.empty() ? sitepages::ErrorPage(res.status) : f.body,
                            f.contentType.c_str());
            return;
        case Fault::Garbage:
            res.set_content(Garbage(f.bytes ? f.bytes : 64 * 1024), "application/octet-stream");
            return;
        case Fault::Empty:
            res.status = 200;
            res.set_content("", "text/html");
            return;
        case Fault::MissingMarker:
            // Only this fault passes omit bits on; the others build the page whole.
            if (!BuildPage(req, f.omit, page, type)) {
                res.status = 404;
                page = sitepages::ErrorPage(404);
            }
            res.set_content(page, type.c_str());
            return;
        case Fault::Body:
            res.set_content(f.body, f.contentType.c_str());
            return;
    }
}

TestSite::TestSite() : impl_(std::make_unique<Impl>()) {}

TestSite::~TestSite() {
    Stop();
}

// Faults, layouts, counters and the log live in Impl and aren't reset here, so they can be set
// before the first start and survive a restart.
bool TestSite::Start(const Options& options) {
    Stop();
    // A client that goes away mid-answer must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    Impl& s = *impl_;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.stopping = false;
    }
    if (options.tls) {
        std::unique_ptr<EVP_PKEY, PkeyFree> key;
        std::unique_ptr<X509, X509Free> cert;
        if (!MakeSelfSigned(key, cert)) {
            std::fprintf(stderr, "testsite: cannot make a certificate\n");
            return false;
        }
        // The server takes its own references to both.
        s.server = std::make_unique<httplib::SSLServer>(cert.get(), key.get());
    } else {
        s.server = std::make_unique<httplib::Server>();
    }
    // httplib calls this when it starts listening, and it owns and deletes the queue.
    s.server->new_task_queue = [&s] { return new ConnectionThreads(s.connections); };
    // Up to 100 requests may share one connection, and so one id in the log. An idle connection is
    // closed after 2 seconds, which ends its thread.
    s.server->set_keep_alive_max_count(100);
    s.server->set_keep_alive_timeout(2);
    // One pattern takes the GET paths, so routing is left to BuildPage and unknown paths are
    // logged as well.
    s.server->Get(
        ".*", [&s](const httplib::Request& req, httplib::Response& res) { s.Handle(req, res); });
    if (options.port > 0) {
        s.port = s.server->bind_to_port(options.host, options.port) ? options.port : -1;
    } else {
        s.port = s.server->bind_to_any_port(options.host);
    }
    if (s.port <= 0) {
        std::fprintf(stderr, "testsite: cannot listen on %s:%d\n", options.host.c_str(),
                     options.port);
        // Without a server, Stop returns at once, so a failed start leaves nothing to join.
        s.server.reset();
        return false;
    }
    // Built after binding, since a free port is known only then, and before the listener starts,
    // since pages use it for their links.
    s.base = std::string(options.tls ? "https://" : "http://") + options.host + ":" +
             std::to_string(s.port);
    // The loop below waits until the server runs, so the caller can connect, or stop it, as soon
    // as Start returns.
    s.listener = std::thread([&s] { s.server->listen_after_bind(); });
    while (!s.server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

// Does nothing without a server, so Start and the destructor can call it freely.
void TestSite::Stop() {
    Impl& s = *impl_;
    if (!s.server) return;
    {
        // Set under the lock, or a request between testing the predicate and falling asleep could
        // miss the notification.
        std::lock_guard<std::mutex> lock(s.mutex);
        s.stopping = true;
    }
    s.wake.notify_all();
    s.server->stop();
    // The listener ends only after the queue's shutdown has joined the connection threads, which
    // is why the hangs are woken above. The server can be destroyed only after this.
    if (s.listener.joinable()) s.listener.join();
    s.server.reset();
}

// Is 0 before the first start and not positive after a failed bind; after Stop it keeps the last
// port.
int TestSite::Port() const {
    return impl_->port;
}

std::string TestSite::Base() const {
    return impl_->base;
}

sitepages::PageContext TestSite::Context() const {
    return impl_->Context();
}

// Replaces an earlier fault for the path together with its remaining count. Requests already being
// answered keep their own copy.
void TestSite::SetFault(const std::string& path, const Fault& fault) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->faults[path] = fault;
}

// Affects later requests only; one that already hangs still needs ReleaseHangs or Stop.
void TestSite::ClearFault(const std::string& path) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->faults.erase(path);
}

void TestSite::ClearFaults() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->faults.clear();
}

void TestSite::ReleaseHangs() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        ++impl_->releases;
    }
    impl_->wake.notify_all();
}

// The key is the request path, not the code: a layout for "/quote/7203.T" leaves "/quote/7203" as
// it was.
void TestSite::SetLayout(const std::string& path, sitepages::QuoteLayout layout) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->layouts[path] = layout;
}

void TestSite::SetVersionText(const std::string& text) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->versionText = text;
}

void TestSite::SetHistoryRows(int rows) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->historyRows = rows;
}

// Returns a copy, so the caller can read it while requests go on being logged.
std::vector<LoggedRequest> TestSite::Log() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->log;
}

int TestSite::Count(const std::string& path) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    int n = 0;
    for (const auto& r : impl_->log) n += r.path == path;
    return n;
}

// Connection ids go on from where they were; only the entries are removed.
void TestSite::ClearLog() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->log.clear();
}

// Counts requests held by Hang and HangInBody, not the pauses of Drip. A test can poll it until
// its request has arrived and then call ReleaseHangs.
int TestSite::Hanging() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->hanging;
}

}  // namespace testsite
