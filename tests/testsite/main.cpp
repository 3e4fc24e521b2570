// testsite: serves the local test site until interrupted, so that the program (with
// MIREL_SITE_BASE pointing at it) or a browser can be tried against it.
//
//   testsite [--port N] [--host ADDR] [--tls] [--history-rows N] [--version TEXT]
//            [--fault PATH=KIND[:ARG]]...
//   testsite --fetch CODE --data DIR [--market N] [--history-rows N] [--fault ...]...
//
// With --fetch it serves on a free port (unless --port is given) only while the program's
// fetchers read CODE's pages from it into DIR's quote and chart stores, prints what they
// stored and ends.
//
// KIND is one of hang, hang-in-body:BYTES, drip:BYTES/MS, huge:BYTES, redirect:LOCATION,
// status:CODE, garbage[:BYTES], cut:BYTES, empty, missing:BITS (the page-part bits of
// tests/support/SitePages.h).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FetchRun.h"
#include "support/TestSite.h"

namespace {

// Writes to stderr for --help as well; the caller picks the exit status, 0 for help and 2 for a
// bad command line.
void Usage() {
    std::fprintf(stderr,
                 "usage: testsite [--port N] [--host ADDR] [--tls] [--history-rows N] "
                 "[--version TEXT] [--fault PATH=KIND[:ARG]]...\n"
                 "       testsite --fetch CODE --data DIR [--market N] [--history-rows N] "
                 "[--fault ...]...\n"
                 "kinds: hang, hang-in-body:BYTES, drip:BYTES/MS, huge:BYTES, "
                 "redirect:LOCATION, status:CODE, garbage[:BYTES], cut:BYTES, empty, "
                 "missing:BITS\n");
}

// Splits at the first '=' and then at the first ':' after it, so an argument may contain both:
// "/a=redirect:/b?c=d:e" gives the path "/a", the kind "redirect" and the argument "/b?c=d:e". The
// path itself cannot contain '='. On false f is unchanged, but path may already have been set.
bool ParseFault(const std::string& text, std::string& path, testsite::Fault& f) {
    size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0 || text[0] != '/') return false;
    path = text.substr(0, eq);
    std::string kind = text.substr(eq + 1);
    std::string arg;
    if (size_t colon = kind.find(':'); colon != std::string::npos) {
        arg = kind.substr(colon + 1);
        kind.resize(colon);
    }
    // Accepts a whole string that is a decimal number of zero or more: "250" passes, while "",
    // "12x" and "-1" do not. out is written in either case.
    auto number = [&](const std::string& text, long long& out) {
        char* end = nullptr;
        out = std::strtoll(text.c_str(), &end, 10);
        return !text.empty() && end && *end == '\0' && out >= 0;
    };
    long long n = 0;
    // Most branches test the argument along with the kind, so a known kind with a bad argument
    // falls through to the final false.
    if (kind == "hang") {
        f.kind = testsite::Fault::Hang;
    } else if (kind == "hang-in-body" && number(arg, n)) {
        f.kind = testsite::Fault::HangInBody;
        f.bytes = static_cast<size_t>(n);
    } else if (kind == "drip") {
        // Takes two numbers: "10/250" means 10 bytes and an interval of 250 ms. Both are checked
        // before f is touched.
        size_t slash = arg.find('/');
        long long ms = 0;
        if (slash == std::string::npos || !number(arg.substr(0, slash), n) ||
            !number(arg.substr(slash + 1), ms)) {
            return false;
        }
        f.kind = testsite::Fault::Drip;
        f.bytes = static_cast<size_t>(n);
        f.intervalMs = static_cast<int>(ms);
    } else if (kind == "huge" && number(arg, n)) {
        f.kind = testsite::Fault::Huge;
        f.bytes = static_cast<size_t>(n);
    } else if (kind == "redirect" && !arg.empty()) {
        f.kind = testsite::Fault::Redirect;
        f.location = arg;
    } else if (kind == "status" && number(arg, n) && n >= 100 && n <= 599) {
        f.kind = testsite::Fault::Status;
        f.status = static_cast<int>(n);
    } else if (kind == "garbage" && (arg.empty() || number(arg, n))) {
        // Without an argument number() is not called and n keeps its 0, so bytes becomes 0.
        f.kind = testsite::Fault::Garbage;
        f.bytes = static_cast<size_t>(n);
    } else if (kind == "cut" && number(arg, n)) {
        f.kind = testsite::Fault::Cut;
        f.bytes = static_cast<size_t>(n);
    } else if (kind == "empty") {
        f.kind = testsite::Fault::Empty;
    } else if (kind == "missing" && number(arg, n)) {
        f.kind = testsite::Fault::MissingMarker;
        f.omit = static_cast<unsigned>(n);
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Reads the whole command line before starting anything, so a bad argument ends with 2 and no site
// has run. Then it either runs one fetch and returns its status, or serves until a signal arrives.
// A site that does not start gives 1 in both modes.
int main(int argc, char** argv) {
    testsite::Options options;
    options.port = 8080;
    testsite::TestSite site;
    // Collected while parsing and handed to the site, in command-line order, once it has started.
    std::vector<std::pair<std::string, testsite::Fault>> faults;
    // -1 means the option was not given, which keeps 0 available as a real row count.
    int historyRows = -1;
    std::string version;
    std::string fetchCode, dataFolder;
    int market = 1;
    // Needed because options.port already holds 8080, so its value cannot tell a default from a
    // request.
    bool portGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Advances i, so the loop does not see the value again as an option. It takes whatever
        // follows, even text with dashes: "--host --tls" makes "--tls" the host. At the end of the
        // line it returns null.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--port") {
            const char* v = next();
            char* end = nullptr;
            long port = v ? std::strtol(v, &end, 10) : -1;
            // The null test comes first because end is set only when there was a value to parse.
            // Text left after the number, as in "80x", is refused.
            if (!v || *end || port < 0 || port > 65535) {
                Usage();
                return 2;
            }
            options.port = static_cast<int>(port);
            portGiven = true;
        } else if (a == "--host") {
            const char* v = next();
            if (!v) {
                Usage();
                return 2;
            }
            options.host = v;
        } else if (a == "--tls") {
            options.tls = true;
        } else if (a == "--history-rows") {
            const char* v = next();
            historyRows = v ? std::atoi(v) : -1;
            if (historyRows < 0) {
                Usage();
                return 2;
            }
        } else if (a == "--version") {
            const char* v = next();
            if (!v) {
                Usage();
                return 2;
            }
            version = v;
        } else if (a == "--fault") {
            const char* v = next();
            std::string path;
            testsite::Fault f;
            if (!v || !ParseFault(v, path, f)) {
                std::fprintf(stderr, "testsite: bad --fault %s\n", v ? v : "");
                Usage();
                return 2;
            }
            faults.emplace_back(path, f);
        } else if (a == "--fetch" || a == "--data") {
            const char* v = next();
            // An empty value is refused because an empty string later stands for an option that
            // was not given.
            if (!v || !*v) {
                Usage();
                return 2;
            }
            (a == "--fetch" ? fetchCode : dataFolder) = v;
        } else if (a == "--market") {
            const char* v = next();
            char* end = nullptr;
            long n = v ? std::strtol(v, &end, 10) : -1;
            // Market numbers run from 0 to 17; without the option the market is 1.
            if (!v || *end || n < 0 || n > 17) {
                Usage();
                return 2;
            }
            market = static_cast<int>(n);
        } else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "testsite: unknown argument %s\n", a.c_str());
            Usage();
            return 2;
        }
    }

    // Either option selects fetch mode, but both are required.
    if (!fetchCode.empty() || !dataFolder.empty()) {
        if (fetchCode.empty() || dataFolder.empty()) {
            Usage();
            return 2;
        }
        // Port 0 lets the system choose a free port, so a fetch does not collide with a site
        // already on 8080.
        if (!portGiven) options.port = 0;
        if (!site.Start(options)) return 1;
        // Applied before the fetch, so the fetchers meet the faults from their first request.
        for (auto& [path, f] : faults) site.SetFault(path, f);
        if (historyRows >= 0) site.SetHistoryRows(historyRows);
        if (!version.empty()) site.SetVersionText(version + "\r\n");
        // The status is kept so that the site is stopped after a failed fetch too. Signals are not
        // blocked in this mode, so Ctrl-C simply ends the process.
        const int status = RunFetch(site, fetchCode, market, dataFolder);
        site.ReleaseHangs();
        site.Stop();
        return status;
    }

    // Signals are taken by sigwait below, on this thread alone.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Has to come before Start, because new threads inherit the signal mask of the thread that
    // creates them. A signal that arrives before sigwait stays pending and is picked up there;
    // unblocked, it would end the process without the shutdown below.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    if (!site.Start(options)) return 1;
    for (auto& [path, f] : faults) site.SetFault(path, f);
    if (historyRows >= 0) site.SetHistoryRows(historyRows);
    if (!version.empty()) site.SetVersionText(version + "\r\n");
    std::printf("testsite serving %s (Ctrl-C ends it)\n", site.Base().c_str());
    std::printf("point mirel at it with: MIREL_SITE_BASE=%s\n", site.Base().c_str());
    // The doubled percent sign prints one, so the address shows %5EDJI, the encoded form of ^DJI.
    std::printf("try: %s/quote/7203.t  %s/quote/%%5EDJI  %s/quote/7203.t/history?page=1\n",
                site.Base().c_str(), site.Base().c_str(), site.Base().c_str());
    // Output to a pipe or file is buffered in full, so without the flush a reader would not see
    // the address while the process waits.
    std::fflush(stdout);
    int sig = 0;
    sigwait(&signals, &sig);
    site.ReleaseHangs();
    site.Stop();
    // Read after Stop, when serving has ended.
    std::printf("testsite: %zu requests served\n", site.Log().size());
    return 0;
}
