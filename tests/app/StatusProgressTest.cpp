#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/core/StatusProgress.h"

namespace {

using Text = std::optional<std::string>;
const Text kUnchanged = std::nullopt;

}  // namespace

TEST(StatusProgress, QuoteRunAlone) {
    CStatusProgress p;
    EXPECT_FALSE(p.GaugesVisible());
    EXPECT_EQ(p.StartQuote(1), Text("更新の準備をしています..."));
    EXPECT_TRUE(p.GaugesVisible());
    EXPECT_EQ(p.QuoteGauge().position, 0);
    EXPECT_EQ(p.SetQuote(3, 40), Text("データを更新しています... 3/40"));
    EXPECT_EQ(p.QuoteGauge().position, 3);
    EXPECT_EQ(p.QuoteGauge().range, 40);
    EXPECT_EQ(p.EndQuote(), Text(""));
    EXPECT_FALSE(p.GaugesVisible());
    EXPECT_EQ(p.QuoteKind(), 0);
    EXPECT_EQ(p.QuoteGauge().position, 0);
    // Progress after the end, or of another run, writes nothing.
    EXPECT_EQ(p.SetQuote(4, 40), kUnchanged);
    EXPECT_EQ(p.SetChart(4, 40), kUnchanged);
    EXPECT_FALSE(p.GaugesVisible());
}

TEST(StatusProgress, NoticeMailAndKindZero) {
    CStatusProgress p;
    p.StartQuote(2);
    EXPECT_EQ(p.SetQuote(1, 2), Text("通知メールを送信しています... 1/2"));
    p.EndQuote();
    // A start with kind 0 shows the bars but takes no progress.
    EXPECT_EQ(p.StartQuote(0), Text("更新の準備をしています..."));
    EXPECT_TRUE(p.GaugesVisible());
    EXPECT_EQ(p.SetQuote(1, 2), kUnchanged);
}

TEST(StatusProgress, ChartStartsDuringQuotesAndQuotesEndFirst) {
    CStatusProgress p;
    p.StartQuote(1);
    EXPECT_EQ(p.SetQuote(10, 50), Text("データを更新しています... 10/50"));
    // The chart run starting keeps the quote text; its progress does not replace it.
    EXPECT_EQ(p.StartChart(), kUnchanged);
    EXPECT_EQ(p.SetChart(1, 8), kUnchanged);
    EXPECT_EQ(p.ChartGauge().position, 1);
    EXPECT_EQ(p.ChartGauge().range, 8);
    EXPECT_EQ(p.SetQuote(11, 50), Text("データを更新しています... 11/50"));
    // Quotes end first: quote gauge to 0, both stay visible, the last quote text stays...
    EXPECT_EQ(p.EndQuote(), kUnchanged);
    EXPECT_EQ(p.QuoteGauge().position, 0);
    EXPECT_TRUE(p.GaugesVisible());
    // ...until the chart's next step writes its own.
    EXPECT_EQ(p.SetChart(2, 8), Text("チャートを更新しています... 2/8"));
    EXPECT_EQ(p.EndChart(), Text(""));
    EXPECT_FALSE(p.GaugesVisible());
    EXPECT_EQ(p.ChartState(), 0);
}

TEST(StatusProgress, QuotesStartDuringChartsAndChartsEndFirst) {
    CStatusProgress p;
    EXPECT_EQ(p.StartChart(), Text("更新の準備をしています..."));
    EXPECT_EQ(p.SetChart(1, 4), Text("チャートを更新しています... 1/4"));
    EXPECT_EQ(p.StartQuote(1), kUnchanged);
    EXPECT_EQ(p.SetQuote(1, 9), Text("データを更新しています... 1/9"));
    EXPECT_EQ(p.EndChart(), kUnchanged);
    EXPECT_TRUE(p.GaugesVisible());
    EXPECT_EQ(p.ChartGauge().position, 0);
    EXPECT_EQ(p.EndQuote(), Text(""));
    EXPECT_FALSE(p.GaugesVisible());
}

TEST(StatusProgress, GaugePositionStaysInItsRange) {
    CStatusProgress p;
    p.StartQuote(1);
    p.SetQuote(12, 10);
    EXPECT_EQ(p.QuoteGauge().range, 10);
    EXPECT_EQ(p.QuoteGauge().position, 10);
    p.SetQuote(-1, -5);
    EXPECT_EQ(p.QuoteGauge().range, 0);
    EXPECT_EQ(p.QuoteGauge().position, 0);
}

TEST(StatusProgress, GaugeGeometry) {
    struct Case {
        int L;
        int quoteLeft, quoteRight, chartLeft, chartRight;
    };
    const Case cases[] = {
        {800, 396, 596, 598, 798},  // q = 200
        {401, 197, 297, 299, 399},  // q = 100
        {20, 6, 11, 13, 18},        // q = 5
        {9, 2, 3, 5, 7},            // q = 2: the quote gauge is cut at 2
        {8, 2, 2, 4, 6},            // q = 2: no room for the quote gauge
        {3, 2, 0, 2, 1},            // both empty
        {0, 2, 0, 2, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.L);
        GaugePlacement g = PlaceGauges(c.L);
        EXPECT_EQ(g.quote.left, c.quoteLeft);
        EXPECT_EQ(g.quote.right, c.quoteRight);
        EXPECT_EQ(g.chart.left, c.chartLeft);
        EXPECT_EQ(g.chart.right, c.chartRight);
        EXPECT_GE(g.quote.width(), 0);
        EXPECT_GE(g.chart.width(), 0);
        if (g.quote.width() > 0 && g.chart.width() > 0) {
            EXPECT_LE(g.quote.right, g.chart.left);
        }
    }
}
