// What the chart windows hand the document after they loaded bars from downloaded data: the
// newest bars of their chart engine, stored into the stock's chart file of the period.
//
// Contract: SaveGraphBars writes nothing and answers false for a missing code or graph, a graph
// without new bars, a period outside 1-4, a code that may not enter a path, or a chart file
// that cannot be opened; otherwise it upserts the new bars (oldest first, bars without a date
// skipped) in one transaction and answers true only when every write and the commit succeeded
// (a failed write leaves the file as it was). Yearly bars are keyed by their month's first day.
// Threads: any thread; it opens its own connection to the file.
#pragma once

#include <cstdint>
#include <string>

// One bar of a chart engine, in the chart file's units.
struct GraphBar {
    std::string date;  // "YYYY/MM/DD"; empty: not stored
    int open = 0;
    int high = 0;
    int low = 0;
    int close = 0;
    int64_t volume = 0;
    int divide = 0;  // the two split columns
    int divrate = 0;
};

// What SaveGraphBars reads of a chart engine: its bars oldest first, and how many of the newest
// came from the download.
class IGraphBars {
public:
    virtual ~IGraphBars() = default;
    virtual int BarCount() const = 0;
    virtual int NewBarCount() const = 0;
    // 0 the oldest, BarCount() - 1 the newest.
    virtual const GraphBar& Bar(int index) const = 0;
};

// The key of a bar in the period's file: a yearly (period 4) date "YYYY/MM/..." becomes
// "YYYY/MM/01"; every other date stays as it is.
std::string GraphBarKey(int period, const std::string& date);

// Period 1-4 (daily, weekly, monthly, yearly).
bool SaveGraphBars(int period, const char* code, const IGraphBars* graph);
