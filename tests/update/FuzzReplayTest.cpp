#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "FetchFixture.h"
#include "fuzz/FuzzTargets.h"

namespace fetchtest {
namespace {

using Entry = int (*)(const uint8_t*, size_t);

void Feed(Entry entry, const std::string& input) {
    // A copy of exactly the input's size, so a read past its end meets the sanitizer.
    std::vector<uint8_t> bytes(input.begin(), input.end());
    entry(bytes.data(), bytes.size());
}

// Fragments a mutation splices in: the markers the readers look for.
const char* const kFragments[] = {"<",
                                  ">",
                                  "\"",
                                  "<time>",
                                  "--:--",
                                  "<title>",
                                  "<tbody>",
                                  "【",
                                  "1株配当",
                                  "分割",
                                  "1株",
                                  "調整後終値",
                                  "会社サイト",
                                  "href=\"",
                                  "StyledNumber__value__",
                                  "_StyledNumber__value_1arhg_9\">",
                                  "DataListItem__value__",
                                  "_DataListItem__value_",
                                  "\"timestamp\":[",
                                  "\"close\":[",
                                  "null",
                                  ",",
                                  "]",
                                  "\n",
                                  "[7203]",
                                  "99999999999999999999",
                                  "2024/1/9",
                                  "http://"};

std::string Mutate(std::string s, std::mt19937& rng) {
    const int steps = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < steps; ++i) {
        const size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
        switch (rng() % 4) {
            case 0:  // flip a byte
                if (at < s.size()) s[at] = static_cast<char>(rng());
                break;
            case 1:  // cut a span out
                if (at < s.size()) s.erase(at, 1 + rng() % 64);
                break;
            case 2:  // splice a marker in
                s.insert(at, kFragments[rng() % (sizeof kFragments / sizeof kFragments[0])]);
                break;
            case 3:  // repeat a span
                if (at < s.size()) s.insert(at, s.substr(at, 1 + rng() % 128));
                break;
        }
    }
    return s;
}

// The seeds of every entry point, every cut of them (each prefix and each suffix) and a fixed
// run of mutations: what the fuzzers run long, kept short enough for every test run.
TEST(FuzzReplay, SeedsCutsAndMutationsOfEveryReader) {
    struct Target {
        const char* name;
        Entry entry;
        std::vector<const char*> seeds;
    } const targets[] = {
        {"quote page",
         fuzz::QuotePage,
         {"stock_current.htm", "stock_alt.htm", "index_1001.htm", "world_dji.htm", "us_aapl.htm"}},
        {"history table",
         fuzz::HistoryTable,
         {"history_stock.htm", "history_stock_monthly.htm", "history_index.htm", "history_us.htm"}},
        {"chart json", fuzz::ChartJson, {"chart_dji_weekly.json"}},
        {"fundamentals line", fuzz::FundamentalsLine, {"zaimu_all.csv"}},
        {"version number", fuzz::VersionNumber, {"new.txt"}},
        {"home page url", fuzz::HomePageUrl, {"company_7203.htm"}},
    };
    std::mt19937 rng(20240110);
    for (const Target& t : targets) {
        SCOPED_TRACE(t.name);
        for (const char* name : t.seeds) {
            const std::string seed = Fixture(name);
            ASSERT_FALSE(seed.empty()) << name;
            for (size_t n = 0; n <= seed.size(); ++n) {
                Feed(t.entry, seed.substr(0, n));
                Feed(t.entry, seed.substr(n));
            }
            for (int i = 0; i < 400; ++i) Feed(t.entry, Mutate(seed, rng));
        }
    }
}

}  // namespace
}  // namespace fetchtest
