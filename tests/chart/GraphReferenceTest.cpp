// The technical series against an independent implementation of the indicators
// (tests/chart/reference, installed by scripts/bootstrap), on seeded random walks. Where the
// chart's definition differs from the reference's, the comparison says how.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "chart/core/Graph.h"
#include "support/TestEnv.h"

namespace {

using Series = std::map<int, std::vector<double>>;  // period -> values from the first fit
struct Reference {
    Series sma, sd, rsi;
};

// Runs the reference on the closes; fails (never skips) when node or the package is missing.
bool RunReference(const std::vector<int>& closes, Reference& out, std::string& error) {
    const std::string dir = std::string(MIREL_SOURCE_DIR) + "/tests/chart/reference";
    char input[] = "/tmp/mirel-reference-XXXXXX";
    const int fd = mkstemp(input);
    if (fd < 0) {
        error = "no temporary file";
        return false;
    }
    std::string line;
    for (int c : closes) line += std::to_string(c) + " ";
    line += "\n";
    const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    close(fd);
    if (!written) {
        unlink(input);
        error = "cannot write the closes";
        return false;
    }
    const std::string command = "node '" + dir + "/reference.js' < '" + input + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    if (pipe) {
        char buffer[65536];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    }
    const int status = pipe ? pclose(pipe) : -1;
    unlink(input);
    if (status != 0) {
        error = "the reference did not run (scripts/bootstrap installs it): " + text.substr(0, 400);
        return false;
    }
    std::istringstream lines(text);
    std::string kind;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        int period = 0;
        words >> kind >> period;
        Series& series = kind == "sma" ? out.sma : kind == "sd" ? out.sd : out.rsi;
        double v;
        while (words >> v) series[period].push_back(v);
    }
    return true;
}

double RoundHalfAway(double v) {
    return v >= 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5);
}

class GraphReferenceTest : public testenv::TempHomeTest {};

TEST_F(GraphReferenceTest, SeriesMatchTheReferenceOnRandomWalks) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> start(300, 60000), move(-300, 300), span(5, 50);
        std::vector<int> closes;
        int price = start(rng);
        for (int i = 0; i < kGraphSlots; ++i) {
            price = std::max(1, price + price * move(rng) / 10000);  // at most 3 % a bar
            closes.push_back(price);
        }
        auto g = std::make_unique<CGraph>(nullptr);
        g->barCount = kGraphSlots;
        g->loadedBars = kGraphSlots;
        for (int i = 0; i < kGraphSlots; ++i) {
            g->barOpen[i] = g->barHigh[i] = g->barLow[i] = g->barClose[i] = closes[i];
            g->barVolume[i] = 1000;
        }
        g->shortSpan = span(rng);
        g->middleSpan = span(rng);
        g->longSpan = span(rng);
        g->bandSpan = span(rng);
        g->ComputeTechnicalSeries();

        Reference ref;
        std::string error;
        ASSERT_TRUE(RunReference(closes, ref, error)) << error;
        const std::string where = "seed " + std::to_string(seed);

        // Every row of the table of averages, and the named averages, halves away from zero.
        for (int m = 1; m < kGraphSlots; ++m) {
            const auto& sma = ref.sma[m];
            ASSERT_EQ(sma.size(), static_cast<size_t>(kGraphSlots - m + 1)) << where << " m " << m;
            for (int i = m - 1; i < kGraphSlots; ++i)
                ASSERT_EQ(g->maMatrix[m][i], RoundHalfAway(sma[i - m + 1]))
                    << where << " m " << m << " slot " << i;
        }
        const struct {
            const char* name;
            const int* series;
            int span;
        } named[] = {{"maShort", g->maShort, g->shortSpan},
                     {"maMiddle", g->maMiddle, g->middleSpan},
                     {"maLong", g->maLong, g->longSpan},
                     {"bandMa", g->bandMa, g->bandSpan}};
        for (const auto& s : named) {
            for (int i = 0; i < kGraphSlots; ++i) {
                const double want =
                    i < s.span - 1 ? 0 : RoundHalfAway(ref.sma[s.span][i - s.span + 1]);
                ASSERT_EQ(s.series[i], want) << where << " " << s.name << " slot " << i;
            }
        }
        // The band's sigma is measured from the rounded centre and truncated: within 1 of the
        // reference's population standard deviation.
        for (int i = g->bandSpan - 1; i < kGraphSlots; ++i) {
            const double sd = ref.sd[g->bandSpan][i - g->bandSpan + 1];
            EXPECT_LE(std::fabs(g->bandSigma[i] - sd), 1.0) << where << " slot " << i;
        }
        // RSI: the reference smooths after its first value, the chart does not; the first
        // agree (the reference rounds to hundredths).
        ASSERT_FALSE(ref.rsi[15].empty()) << where;
        EXPECT_LE(std::fabs(g->rsi15[15] - ref.rsi[15][0]), 0.5 + 0.006) << where;
        EXPECT_EQ(g->rsi15[14], -1) << where;
    }
}

}  // namespace
