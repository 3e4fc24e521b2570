/*
 * Tracks two independent progress runs as plain state and works out, after each step, what the
 * message pane should say. A start call has to come before the progress calls of its run, which
 * change nothing while that run is idle. An end call rewinds its gauge; only when the other run is
 * idle too does it hide the gauges and hand back an empty string, which clears the pane.
 */
#include "app/core/StatusProgress.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string Format(const char* pattern, int done, int total) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, done, total);
    return text;
}

}  // namespace

void CStatusProgress::Set(Gauge& g, int done, int total) {
    g.range = std::max(total, 0);
    // The range has to be settled first: clamp needs its upper bound at or above 0, so a negative
    // total becomes 0. With done 7 and total 5 the position stops at 5.
    g.position = std::clamp(done, 0, g.range);
}

std::optional<std::string> CStatusProgress::StartQuote(int kind) {
    quoteKind_ = kind;
    quote_.position = 0;
    visible_ = true;
    if (!ChartRuns()) return std::string(progresstext::kPreparing);
    return std::nullopt;
}

std::optional<std::string> CStatusProgress::StartChart() {
    chartState_ = kChartRunning;
    chart_.position = 0;
    visible_ = true;
    if (!QuoteRuns()) return std::string(progresstext::kPreparing);
    return std::nullopt;
}

std::optional<std::string> CStatusProgress::SetQuote(int done, int total) {
    if (quoteKind_ != kQuoteUpdate && quoteKind_ != kQuoteMail) return std::nullopt;
    Set(quote_, done, total);
    return Format(quoteKind_ == kQuoteUpdate ? progresstext::kQuotes : progresstext::kNoticeMail,
                  done, total);
}

std::optional<std::string> CStatusProgress::SetChart(int done, int total) {
    if (chartState_ != kChartRunning) return std::nullopt;
    Set(chart_, done, total);
    if (QuoteRuns()) return std::nullopt;  // the quote text wins
    return Format(progresstext::kCharts, done, total);
}

std::optional<std::string> CStatusProgress::EndQuote() {
    quote_.position = 0;
    quoteKind_ = kQuoteNone;
    if (ChartRuns()) return std::nullopt;
    visible_ = false;
    return std::string();
}

std::optional<std::string> CStatusProgress::EndChart() {
    chart_.position = 0;
    chartState_ = kChartNone;
    if (QuoteRuns()) return std::nullopt;
    visible_ = false;
    return std::string();
}

GaugePlacement PlaceGauges(int paneLeft) {
    // With paneLeft 400, q is 100: the chart gauge takes 298 to 398 and the quote gauge 196 to
    // 296. With paneLeft 6 the quote gauge gets left 2 and right 1, which width() reports as 0.
    const int q = paneLeft / 4;
    GaugePlacement p;
    p.chart.right = paneLeft - 2;
    p.chart.left = std::max(paneLeft - 2 - q, 2);
    const int b = p.chart.left;
    p.quote.right = b - 2;
    p.quote.left = std::max(b - 2 - q, 2);
    return p;
}
