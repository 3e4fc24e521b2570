/*
 * Checks which URLs may be opened, which argument list the launcher then gets, and how a program
 * is really started and reaped. The first two tests put a recording launcher in place, so no
 * browser starts, and compare the calls it noted; refused input must leave that record empty. The
 * last test runs sh in a temporary home and looks at the file it writes.
 */
#include "platform/UrlOpener.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/TestEnv.h"

namespace {

// Takes the launcher's place for as long as the object lives: the constructor registers it and the
// destructor clears the registration, so two must not be alive at once. Launch notes the arguments
// and answers with result, which a test sets to false to play a program that cannot be started.
class FakeLauncher : public plat::ILauncher {
public:
    FakeLauncher() { plat::SetLauncher(this); }
    ~FakeLauncher() override { plat::SetLauncher(nullptr); }
    bool Launch(const std::vector<std::string>& argv) override {
        calls.push_back(argv);
        return result;
    }
    std::vector<std::vector<std::string>> calls;
    bool result = true;
};

struct UrlCase {
    const char* name;
    std::string url;
    // Expected from the check and from the opening alike, so the two cannot drift apart.
    bool accepted;
};

// Refused rows differ from a good URL in one respect where possible, so a failure points at the
// rule that slipped. The NUL row gives its length, 19 bytes of URL plus the NUL and the x, because
// a plain literal would end at the NUL and become an acceptable URL.
const std::vector<UrlCase> kUrlCases = {
    {"plain http", "http://example.com", true},
    {"https with path query fragment", "https://example.com/a/b?q=%E6%A0%AA&x=1#top", true},
    {"scheme in upper case", "HTTPS://Example.COM/", true},
    {"port and user info", "http://user:pw@example.com:8080/x", true},
    {"ipv6 host with port", "http://[::1]:80/", true},
    {"non-ascii path in UTF-8", "https://example.com/\xE6\xA0\xAA", true},
    {"empty", "", false},
    {"leading dash", "--new-window", false},
    {"switch with url after it", "-e http://example.com", false},
    {"file scheme", "file:///etc/passwd", false},
    {"javascript scheme", "javascript:alert(1)", false},
    {"ftp scheme", "ftp://example.com/", false},
    {"local path", "/usr/bin/xterm", false},
    {"scheme prefix only", "httpx://example.com", false},
    {"no slashes", "http:example.com", false},
    {"one slash", "http:/example.com", false},
    {"empty host", "http:///path", false},
    {"empty host before query", "https://?q=1", false},
    {"only user info", "http://user@/", false},
    {"empty host with port", "http://:80/", false},
    {"port not digits", "http://example.com:8o/", false},
    {"empty ipv6 brackets", "http://[]/", false},
    {"unclosed ipv6", "http://[::1/", false},
    {"space", "http://example.com/a b", false},
    {"tab", "http://example.com/\ta", false},
    {"line feed", "http://example.com/\n--new-window", false},
    {"nul inside", std::string("http://example.com/\0x", 21), false},
    {"delete", "http://example.com/\x7F", false},
    {"C1 control in UTF-8", "http://example.com/\xC2\x85", false},
    {"invalid UTF-8", "http://example.com/\xFF", false},
    {"cut UTF-8", "http://example.com/\xE6\xA0", false},
    {"over-long UTF-8 slash", "http://example.com/\xC0\xAF", false},
};

}  // namespace

TEST(UrlOpener, OpensOnlyAbsoluteHttpUrlsThroughTheDesktopOpener) {
    FakeLauncher launcher;
    for (const auto& c : kUrlCases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so that a call left from an accepted URL is not taken for one made
        // by a refused URL.
        launcher.calls.clear();
        EXPECT_EQ(plat::IsOpenableUrl(c.url), c.accepted);
        EXPECT_EQ(plat::OpenUrl(c.url), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(launcher.calls, (std::vector<std::vector<std::string>>{{"xdg-open", c.url}}));
        } else {
            EXPECT_TRUE(launcher.calls.empty());
        }
    }
}

TEST(UrlOpener, ConfiguredBrowserGetsItsOptionsThenTheUrlAsSeparateArguments) {
    FakeLauncher launcher;
    EXPECT_TRUE(plat::OpenUrlWithBrowser("/opt/browser/chrome", {"--new-window"},
                                         "https://example.com/?a=1&b=2"));
    EXPECT_TRUE(plat::OpenUrlWithBrowser("firefox", {}, "http://example.com"));
    // The comparison fixes the order and the borders of the arguments: the & and ? stay inside the
    // one URL argument, and an empty option list adds no argument.
    EXPECT_EQ(launcher.calls,
              (std::vector<std::vector<std::string>>{
                  {"/opt/browser/chrome", "--new-window", "https://example.com/?a=1&b=2"},
                  {"firefox", "http://example.com"}}));

    // Refused: a URL that is not http(s), an empty program, an empty option.
    launcher.calls.clear();
    EXPECT_FALSE(plat::OpenUrlWithBrowser("firefox", {"--new-window"}, "--remote-debugging"));
    EXPECT_FALSE(plat::OpenUrlWithBrowser("", {}, "http://example.com"));
    EXPECT_FALSE(plat::OpenUrlWithBrowser("firefox", {""}, "http://example.com"));
    EXPECT_TRUE(launcher.calls.empty());

    // A launcher that cannot start the program is reported.
    launcher.result = false;
    // The same URL was accepted above, so false can only come from the launcher's answer.
    EXPECT_FALSE(plat::OpenUrl("http://example.com"));
    EXPECT_FALSE(plat::OpenUrlWithBrowser("firefox", {}, "http://example.com"));
}

TEST(SpawnDetached, StartsWithoutAShellAndReapsTheChild) {
    testenv::TempHome home;
    const std::string marker = home.Path("marker");
    // The argument reaches the program as one text, shell characters and all.
    const std::string text = "a b;$(touch " + home.Path("injected") + ")";
    // After -c and the script, sh takes the next word as $0, so text is $1 and marker is $2.
    // printf adds no line end, so the file must equal text exactly; had a further shell parsed the
    // text, touch would have made the injected file.
    auto pid = plat::SpawnDetached({"sh", "-c", "printf %s \"$1\" > \"$2\"", "sh", text, marker});
    ASSERT_TRUE(pid.has_value());

    // The child ends and is reaped by the launcher's waiter: then its id is gone, where an
    // unreaped child would stay a zombie.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Signal 0 sends nothing and only asks whether the id exists. The deadline makes a child that
    // is not reaped fail the checks below instead of hanging the test.
    while (::kill(*pid, 0) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(::kill(*pid, 0), -1);
    // ESRCH says that no such process exists; EPERM would mean that the id is still in use.
    EXPECT_EQ(errno, ESRCH);
    EXPECT_EQ(testenv::ReadFileBytes(marker), text);
    EXPECT_FALSE(std::filesystem::exists(home.Path("injected")));

    // A program that cannot be found must be reported as no id, not as a child that ends at once.
    EXPECT_FALSE(plat::SpawnDetached({"mirel-no-such-program-here"}).has_value());
    EXPECT_FALSE(plat::SpawnDetached({}).has_value());
    EXPECT_FALSE(plat::SpawnDetached({""}).has_value());
}
