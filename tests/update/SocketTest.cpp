#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "data/settings/RegData.h"
#include "support/SitePages.h"
#include "support/TestEnv.h"
#include "support/TestSite.h"
#include "support/TinyProxy.h"
#include "update/Socket.h"

using testsite::Fault;

namespace {

class SocketTest : public testenv::TempHomeTest {
protected:
    void SetUp() override { ASSERT_TRUE(site_.Start()); }

    std::string Url(const std::string& path) const { return site_.Base() + path; }

    // The connection of the latest request to `path`, 0 when none came.
    long LastConnection(const std::string& path) const {
        long id = 0;
        for (const auto& r : site_.Log()) {
            if (r.path == path) id = r.connection;
        }
        return id;
    }

    // Waits (bounded) until the site holds `n` requests in a hang.
    bool WaitForHanging(int n) const {
        for (int i = 0; i < 500; ++i) {
            if (site_.Hanging() >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    testsite::TestSite site_;  // outlives the sockets of each test
};

std::string Repeated(size_t bytes) {
    std::string s;
    s.reserve(bytes);
    for (size_t i = 0; s.size() < bytes; ++i) s += "<p>line " + std::to_string(i) + "</p>\n";
    s.resize(bytes);
    return s;
}

Fault Make(Fault::Kind kind, std::function<void(Fault&)> more = nullptr) {
    Fault f;
    f.kind = kind;
    if (more) more(f);
    return f;
}

}  // namespace

// Each case fetches one URL with a fresh client and checks the result, the body kept and why
// a failure failed.
TEST_F(SocketTest, RouteTable) {
    const std::string big = Repeated(1000000);
    const std::string exact = Repeated(CSocket::kMaxBody);
    const std::string error404 = sitepages::ErrorPage(404);
    struct Case {
        const char* name;
        std::string path;
        std::optional<Fault> fault;
        int length;          // expected result; 0 a failure
        std::string body;    // expected body when not empty
        int error;           // expected GetLastError()
        int requestsAtPath;  // requests the site saw at `path` (-1: not checked)
    };
    const Case cases[] = {
        {"a quote page", "/quote/7203.t", std::nullopt, -1, "", 0, 1},
        {"an empty body fails", "/e", Make(Fault::Empty), 0, "", CSocket::kErrorEmptyBody, 1},
        {"exactly 640 KiB", "/x", Make(Fault::Body, [&](Fault& f) { f.body = exact; }),
         CSocket::kMaxBody, exact, 0, 1},
        {"over 640 KiB fails: its end would be missing", "/big",
         Make(Fault::Body, [&](Fault& f) { f.body = big; }), 0, "", CSocket::kErrorBodyTooLarge, 1},
        {"a 404 page is a body", "/nothing", std::nullopt, static_cast<int>(error404.size()),
         error404, 0, 1},
        {"a 500 page is a body", "/err",
         Make(Fault::Status,
              [](Fault& f) {
                  f.status = 500;
                  f.body = "server trouble";
              }),
         14, "server trouble", 0, 1},
        {"a redirect is followed", "/moved",
         Make(Fault::Redirect, [](Fault& f) { f.location = "/lib/new.txt"; }), 6, "1010\r\n", 0, 1},
        {"a redirect to ftp fails", "/to-ftp",
         Make(Fault::Redirect, [](Fault& f) { f.location = "ftp://127.0.0.1/new.txt"; }), 0, "",
         CURLE_UNSUPPORTED_PROTOCOL, 1},
        {"a redirect to a file fails", "/to-file",
         Make(Fault::Redirect, [](Fault& f) { f.location = "file:///etc/hostname"; }), 0, "",
         CURLE_UNSUPPORTED_PROTOCOL, 1},
        {"a redirect loop ends", "/loop",
         Make(Fault::Redirect, [](Fault& f) { f.location = "/loop"; }), 0, "",
         CURLE_TOO_MANY_REDIRECTS, static_cast<int>(CSocket::kMaxRedirects) + 1},
        {"a cut body fails", "/cut", Make(Fault::Cut, [](Fault& f) { f.bytes = 1000; }), 0, "",
         CURLE_PARTIAL_FILE, 1},
        {"garbage is a body", "/g", Make(Fault::Garbage, [](Fault& f) { f.bytes = 5000; }), 5000,
         "", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        site_.ClearLog();
        if (c.fault) site_.SetFault(c.path, *c.fault);
        CSocket s;
        int got = s.Fetch(Url(c.path));
        if (c.length < 0) {
            EXPECT_GT(got, 200000);
            EXPECT_NE(s.GetBodyView().find("Yahoo!ファイナンス"), std::string_view::npos);
        } else {
            EXPECT_EQ(got, c.length);
        }
        EXPECT_EQ(s.GetLastError(), c.error);
        EXPECT_EQ(s.HasFailed(), got == 0);
        EXPECT_EQ(s.GetLastUrl(), Url(c.path));
        if (got > 0) {
            EXPECT_EQ(s.GetLength(), got);
            EXPECT_EQ(s.GetBody()[got], '\0');  // the spare byte
        } else {
            EXPECT_EQ(s.GetLength(), 0);
            EXPECT_EQ(s.GetBody(), nullptr);
        }
        if (!c.body.empty()) {
            EXPECT_TRUE(s.GetBodyView() == c.body);
        }
        if (c.requestsAtPath >= 0) {
            EXPECT_EQ(site_.Count(c.path), c.requestsAtPath);
        }
        site_.ClearFault(c.path);
    }
}

TEST_F(SocketTest, UrlOf2048CharactersFailsWithoutARequest) {
    std::string prefix = Url("/u?q=");
    CSocket s;
    EXPECT_EQ(s.Fetch(prefix + std::string(2048 - prefix.size(), 'a')), 0);
    EXPECT_EQ(s.GetLastError(), CSocket::kErrorBadUrl);
    EXPECT_TRUE(site_.Log().empty());
    // The longest accepted URL reaches the site (its 404 page is the body).
    EXPECT_GT(s.Fetch(prefix + std::string(2047 - prefix.size(), 'a')), 0);
    EXPECT_EQ(site_.Count("/u"), 1);
    EXPECT_EQ(s.Fetch(static_cast<const char*>(nullptr)), 0);
}

TEST_F(SocketTest, SelfSignedServerFailsVerification) {
    testsite::TestSite tls;
    testsite::Options options;
    options.tls = true;
    ASSERT_TRUE(tls.Start(options));
    CSocket s;
    EXPECT_EQ(s.Fetch(tls.Base() + "/lib/new.txt"), 0);
    EXPECT_EQ(s.GetLastError(), CURLE_PEER_FAILED_VERIFICATION);
    EXPECT_TRUE(tls.Log().empty());
    // Nor does a redirect from plain http lead there.
    site_.SetFault("/to-tls", Make(Fault::Redirect,
                                   [&](Fault& f) { f.location = tls.Base() + "/lib/new.txt"; }));
    CSocket t;
    EXPECT_EQ(t.Fetch(Url("/to-tls")), 0);
    EXPECT_EQ(t.GetLastError(), CURLE_PEER_FAILED_VERIFICATION);
    EXPECT_TRUE(tls.Log().empty());
}

// A close from another thread while the request waits for its headers: the fetch ends soon,
// keeps the previous body, and the next fetch opens a new connection. A close while nothing
// runs does the same to the next fetch.
TEST_F(SocketTest, CloseDuringAHangAbortsAndTheNextFetchConnectsAnew) {
    CSocket s;
    // A first failure sets the latch, so that later failures keep the session: what follows
    // is the close's doing.
    EXPECT_EQ(s.Fetch(Url("/e") + std::string(3000, 'x')), 0);
    ASSERT_EQ(s.Fetch(Url("/lib/new.txt")), 6);
    ASSERT_EQ(s.Fetch(Url("/lib/new.txt")), 6);
    const long first = LastConnection("/lib/new.txt");
    ASSERT_EQ(site_.Log().front().connection, first);  // the session's connection is reused

    site_.SetFault("/quote/7203.t", Make(Fault::Hang));
    int result = -1;
    std::chrono::steady_clock::time_point closedAt, returnedAt;
    std::thread worker([&] {
        result = s.Fetch(Url("/quote/7203.t"));
        returnedAt = std::chrono::steady_clock::now();
    });
    ASSERT_TRUE(WaitForHanging(1));
    closedAt = std::chrono::steady_clock::now();
    s.CloseSession();
    worker.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(s.GetLastError(), CURLE_ABORTED_BY_CALLBACK);
    EXPECT_LT(returnedAt - closedAt, std::chrono::seconds(3));  // polled about once a second
    EXPECT_EQ(s.GetLength(), 6);  // nothing of the answer had come: the body stays
    EXPECT_EQ(s.GetBodyView(), "1010\r\n");
    site_.ReleaseHangs();

    ASSERT_EQ(s.Fetch(Url("/lib/new.txt")), 6);
    const long second = LastConnection("/lib/new.txt");
    EXPECT_NE(second, first);

    s.CloseSession();  // nothing runs now
    ASSERT_EQ(s.Fetch(Url("/lib/new.txt")), 6);
    EXPECT_NE(LastConnection("/lib/new.txt"), second);
}

TEST_F(SocketTest, CloseMidBodyResetsTheLength) {
    CSocket s;
    ASSERT_EQ(s.Fetch(Url("/lib/new.txt")), 6);
    site_.SetFault("/quote/7203.t", Make(Fault::HangInBody, [](Fault& f) { f.bytes = 5000; }));
    int result = -1;
    std::thread worker([&] { result = s.Fetch(Url("/quote/7203.t")); });
    ASSERT_TRUE(WaitForHanging(1));
    // The site has sent its bytes; the client reads them on its own thread, which a slow build
    // (ThreadSanitizer) may not have done yet: give it the time before the close.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    s.CloseSession();
    worker.join();
    site_.ReleaseHangs();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(std::string(s.GetBody(), 6), "1010\r\n");  // the old block stays allocated
}

// One client's bodies in turn, long and short, with a failure between them: each success
// holds exactly its page and its terminator, and a failure leaves the last body's bytes.
TEST_F(SocketTest, BodiesInTurnNeverMix) {
    site_.SetFault("/long", Make(Fault::Garbage, [](Fault& f) { f.bytes = 300000; }));
    site_.SetFault("/cut", Make(Fault::Cut, [](Fault& f) { f.bytes = 1000; }));
    CSocket s;
    ASSERT_EQ(s.Fetch(Url("/long")), 300000);
    const std::string longPage(s.GetBodyView());
    EXPECT_EQ(s.GetBody()[300000], '\0');
    struct Step {
        const char* path;
        int length;
        const char* body;  // null: the long page
    };
    const Step steps[] = {
        {"/lib/new.txt", 6, "1010\r\n"},
        {"/long", 300000, nullptr},
        {"/lib/new.txt", 6, "1010\r\n"},
        {"/cut", 0, "1010\r\n"},  // the body's bytes stay, its length goes
        {"/long", 300000, nullptr},
        {"/cut", 0, nullptr},
        {"/lib/new.txt", 6, "1010\r\n"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.path);
        const int got = s.Fetch(Url(step.path));
        EXPECT_EQ(got, step.length);
        EXPECT_EQ(s.GetLength(), step.length);
        const std::string expected = step.body ? step.body : longPage;
        ASSERT_NE(s.GetBody(), nullptr);
        EXPECT_EQ(std::string(s.GetBody(), expected.size()), expected);
        if (got > 0) {
            EXPECT_EQ(s.GetBody()[got], '\0');
        }
    }
}

// After a run of fetches the client keeps no room for pages (two blocks of the longest body
// each); the next fetch works as the first did, on the same connection.
TEST_F(SocketTest, ReleasedBlocksComeBackWithTheNextFetch) {
    CSocket s;
    ASSERT_EQ(s.Fetch(Url("/lib/new.txt")), 6);
    ASSERT_EQ(s.Fetch(Url("/lib/new.txt")), 6);
    EXPECT_GE(s.BlockBytes(), 2u * CSocket::kMaxBody);
    const auto connection = LastConnection("/lib/new.txt");

    s.ReleaseBlocks();
    EXPECT_LT(s.BlockBytes(), 64u);
    EXPECT_EQ(s.GetBody(), nullptr);
    EXPECT_EQ(s.GetLength(), 0);

    ASSERT_EQ(s.Fetch(Url("/lib/new.txt")), 6);
    EXPECT_EQ(std::string(s.GetBodyView()), "1010\r\n");
    EXPECT_EQ(s.GetBody()[6], '\0');
    EXPECT_EQ(LastConnection("/lib/new.txt"), connection);
    EXPECT_FALSE(s.HasFailed());
}

// The first failure of the object's life closes its session; later ones keep it.
TEST_F(SocketTest, FailureLatch) {
    site_.SetFault("/e", Make(Fault::Empty));
    CSocket s;
    ASSERT_EQ(s.Fetch(Url("/lib/new.txt")), 6);
    const long a = LastConnection("/lib/new.txt");
    EXPECT_FALSE(s.HasFailed());
    EXPECT_EQ(s.Fetch(Url("/e")), 0);
    EXPECT_TRUE(s.HasFailed());
    ASSERT_EQ(s.Fetch(Url("/lib/new.txt")), 6);
    const long b = LastConnection("/lib/new.txt");
    EXPECT_NE(b, a);
    EXPECT_EQ(s.Fetch(Url("/e")), 0);
    ASSERT_EQ(s.Fetch(Url("/lib/new.txt")), 6);
    EXPECT_EQ(LastConnection("/lib/new.txt"), b);
    EXPECT_TRUE(s.HasFailed());
}

TEST_F(SocketTest, SendsTheBrowserUserAgentAndOneRequest) {
    CSocket s;
    ASSERT_GT(s.Fetch(Url("/quote/7203.t")), 0);
    const auto log = site_.Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].method, "GET");
    EXPECT_EQ(log[0].Header("User-Agent"),
              "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
              "Chrome/120.0.0.0 Safari/537.36");
}

// ---- Through a proxy ----

namespace {

constexpr const char* kProxyUser = "mirel-user";
constexpr const char* kProxyPassword = "Pw7-q2zX9k";

class ProxySocketTest : public SocketTest {
protected:
    void SetUp() override {
        SocketTest::SetUp();
        ASSERT_TRUE(proxy_.Start(kProxyUser, kProxyPassword)) << proxy_.Error();
    }

    void UseProxy(const std::string& name, const std::string& user, const std::string& password) {
        CRegData& reg = TheRegData();
        ASSERT_TRUE(reg.SetProxy(1));
        ASSERT_TRUE(reg.SetProxyName(name));
        ASSERT_TRUE(reg.SetProxyPort(proxy_.Port()));
        ASSERT_TRUE(reg.SetProxyUserName(user));
        ASSERT_TRUE(reg.SetProxyUserPassword(password));
    }

    // No file of the test's home (settings, keys, data) nor the proxy's log holds the
    // password, in clear or inside a basic-authentication header.
    void ExpectPasswordNowhere() {
        const std::string secret = kProxyPassword;
        const std::string basic = "bWlyZWwtdXNlcjpQdzctcTJ6WDlr";  // base64 of user:password
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home_.Root())) {
            if (!entry.is_regular_file()) continue;
            std::string bytes = testenv::ReadFileBytes(entry.path().string());
            EXPECT_EQ(bytes.find(secret), std::string::npos) << entry.path();
            EXPECT_EQ(bytes.find(basic), std::string::npos) << entry.path();
        }
        std::string log = proxy_.Log();
        EXPECT_EQ(log.find(secret), std::string::npos);
        EXPECT_EQ(log.find(basic), std::string::npos);
    }

    testenv::TinyProxy proxy_;  // ends before the site
};

}  // namespace

TEST_F(ProxySocketTest, AnEmptyProxyNameFailsWithoutTraffic) {
    UseProxy("", kProxyUser, kProxyPassword);
    CSocket s;
    EXPECT_EQ(s.Fetch(Url("/lib/new.txt")), 0);
    EXPECT_EQ(s.GetLastError(), CSocket::kErrorNoProxyName);
    EXPECT_EQ(s.Fetch(Url("/lib/new.txt")), 0);
    EXPECT_TRUE(site_.Log().empty());
    EXPECT_EQ(proxy_.Requests(), 0);
}

TEST_F(ProxySocketTest, TheRightCredentialsReachTheSiteOnce) {
    UseProxy("127.0.0.1", kProxyUser, kProxyPassword);
    CSocket s;
    ASSERT_EQ(s.Fetch(Url("/lib/new.txt")), 6);
    EXPECT_EQ(s.GetBodyView(), "1010\r\n");
    EXPECT_EQ(site_.Count("/lib/new.txt"), 1);
    EXPECT_EQ(proxy_.Requests(), 2);  // refused without credentials, then let through
    // The session keeps its credentials: the next fetch passes at once.
    ASSERT_EQ(s.Fetch(Url("/lib/new.txt")), 6);
    EXPECT_EQ(site_.Count("/lib/new.txt"), 2);
    EXPECT_EQ(proxy_.Requests(), 3);
    ExpectPasswordNowhere();
}

TEST_F(ProxySocketTest, WrongOrEmptyCredentialsGiveTheSecondRefusal) {
    struct Case {
        const char* name;
        const char* user;
        const char* password;
    };
    for (const Case& c : {Case{"wrong password", kProxyUser, "not-it"}, Case{"empty", "", ""}}) {
        SCOPED_TRACE(c.name);
        UseProxy("127.0.0.1", c.user, c.password);
        int before = proxy_.Requests();
        CSocket s;
        int got = s.Fetch(Url("/lib/new.txt"));
        // A plain request's refusal page is the body: the second one (this proxy answers
        // wrong credentials with 401, unlike its first 407).
        EXPECT_GT(got, 0);
        EXPECT_NE(s.GetBodyView().find("Unauthorized"), std::string_view::npos) << s.GetBodyView();
        EXPECT_EQ(proxy_.Requests() - before, 2);  // never a third request
        EXPECT_EQ(site_.Count("/lib/new.txt"), 0);
    }
    ExpectPasswordNowhere();
}

TEST_F(ProxySocketTest, ATunnelRefusedTwiceFails) {
    testsite::TestSite tls;
    testsite::Options options;
    options.tls = true;
    ASSERT_TRUE(tls.Start(options));
    UseProxy("127.0.0.1", kProxyUser, "not-it");
    CSocket s;
    EXPECT_EQ(s.Fetch(tls.Base() + "/lib/new.txt"), 0);
    EXPECT_NE(s.GetLastError(), 0);
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(proxy_.Requests(), 2);
    EXPECT_TRUE(tls.Log().empty());
}

// With the proxy switched off the environment's proxy is used, and a 407 from it is answered
// with the stored credentials all the same.
TEST_F(ProxySocketTest, ProxyOffTakesTheEnvironmentsProxy) {
    UseProxy("unused.invalid", kProxyUser, kProxyPassword);
    ASSERT_TRUE(TheRegData().SetProxy(0));
    testenv::ScopedEnv env("http_proxy",
                           ("http://127.0.0.1:" + std::to_string(proxy_.Port())).c_str());
    CSocket s;
    ASSERT_EQ(s.Fetch(Url("/lib/new.txt")), 6);
    EXPECT_EQ(proxy_.Requests(), 2);
    EXPECT_EQ(site_.Count("/lib/new.txt"), 1);
}

// The proxy settings are read when a session opens: a change applies once the session was
// closed (the fetchers' Reset).
TEST_F(SocketTest, SettingsApplyFromTheNextSession) {
    CSocket s;
    ASSERT_EQ(s.Fetch(Url("/lib/new.txt")), 6);
    ASSERT_TRUE(TheRegData().SetProxy(1));
    ASSERT_TRUE(TheRegData().SetProxyName(""));
    EXPECT_EQ(s.Fetch(Url("/lib/new.txt")), 6);
    s.CloseSession();
    EXPECT_EQ(s.Fetch(Url("/lib/new.txt")), 0);
    EXPECT_EQ(s.GetLastError(), CSocket::kErrorNoProxyName);
    EXPECT_EQ(site_.Count("/lib/new.txt"), 2);
}

// Where no time-out timer watches a fetch, a transfer time-out ends a hang by itself.
TEST_F(SocketTest, ATransferTimeoutEndsAHang) {
    site_.SetFault("/hang", Make(Fault::Hang));
    CSocket s;
    s.SetTransferTimeout(1);
    EXPECT_EQ(s.Fetch(Url("/hang")), 0);
    EXPECT_EQ(s.GetLastError(), CURLE_OPERATION_TIMEDOUT);
    site_.ReleaseHangs();
}
