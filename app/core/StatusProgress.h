// The status bar's two progress runs without any window: the quote run (kind 1 quotes, 2
// notice mail) and the chart run run independently; pane 0 shows the quote text while both
// run and the chart text only while no quote run does; both gauges show while either runs.
// Also where the gauges sit at the right end of the message pane.
//
// Contract: each operation returns the text pane 0 takes now, or nothing when pane 0 is left
// as it is (it may hold another message). Invariant: 0 <= position <= range on both gauges.
// UI thread only.
#pragma once

#include <optional>
#include <string>

// The texts pane 0 shows (UTF-8).
namespace progresstext {
inline constexpr const char* kPreparing = "更新の準備をしています...";
inline constexpr const char* kQuotes = "データを更新しています... %d/%d";
inline constexpr const char* kNoticeMail = "通知メールを送信しています... %d/%d";
inline constexpr const char* kCharts = "チャートを更新しています... %d/%d";
}  // namespace progresstext

class CStatusProgress {
public:
    static constexpr int kQuoteNone = 0, kQuoteUpdate = 1, kQuoteMail = 2;
    static constexpr int kChartNone = 0, kChartRunning = 3;

    struct Gauge {
        int position = 0;
        int range = 100;
    };

    std::optional<std::string> StartQuote(int kind);
    std::optional<std::string> StartChart();
    std::optional<std::string> SetQuote(int done, int total);
    std::optional<std::string> SetChart(int done, int total);
    std::optional<std::string> EndQuote();
    std::optional<std::string> EndChart();

    int QuoteKind() const { return quoteKind_; }
    int ChartState() const { return chartState_; }
    bool QuoteRuns() const { return quoteKind_ != kQuoteNone; }
    bool ChartRuns() const { return chartState_ != kChartNone; }
    bool GaugesVisible() const { return visible_; }
    const Gauge& QuoteGauge() const { return quote_; }
    const Gauge& ChartGauge() const { return chart_; }

private:
    static void Set(Gauge& g, int done, int total);

    int quoteKind_ = kQuoteNone;
    int chartState_ = kChartNone;
    bool visible_ = false;
    Gauge quote_, chart_;
};

// Horizontal extent of a gauge, right exclusive; width() is never negative.
struct GaugeSpan {
    int left = 0, right = 0;
    int width() const { return right > left ? right - left : 0; }
};
struct GaugePlacement {
    GaugeSpan quote, chart;
};
// With L the left edge of the first count pane and q = L / 4: the chart gauge spans
// max(L - 2 - q, 2) .. L - 2 and the quote gauge, left of it, max(b - 2 - q, 2) .. b - 2 with b
// the chart gauge's left edge.
GaugePlacement PlaceGauges(int paneLeft);
