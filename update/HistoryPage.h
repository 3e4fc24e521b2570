// Readers of the price-history pages (three table layouts, one page at a time, into one
// buffer of 120 rows) and of the chart JSON of the world indices. Pure: no file, store or
// record is touched; the chart fetcher stores what they read (update/DocParse.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pageparse {

// One bar of a history page. divide is the split-adjusted close and divrate close x 100 /
// adjusted close; both 0 on a page without the adjusted-close column.
struct HistoryRow {
    std::string date;  // "YYYY/MM/DD", or "YYYY/MM" on monthly pages
    int open = 0, high = 0, low = 0, close = 0;
    int64_t volume = 0;
    int divide = 0, divrate = 0;
};

// The rows of one history download over all its pages, newest first as the pages list them.
// Holds at most kCapacity rows: a reader stops at a full buffer.
class HistoryRows {
public:
    static constexpr int kCapacity = 120;
    int Count() const { return count_; }
    bool Full() const { return count_ >= kCapacity; }
    // Row i in page order (0 the newest).
    const HistoryRow& Newest(int i) const { return rows_[kCapacity - 1 - i]; }
    // Row i from the oldest (0 the oldest), the order the store takes them in.
    const HistoryRow& Oldest(int i) const { return rows_[kCapacity - count_ + i]; }
    // The next slot, filled from the last toward the first; Commit keeps it. Only while not
    // full.
    HistoryRow& Next() { return rows_[kCapacity - 1 - count_]; }
    void Commit() { ++count_; }

private:
    std::array<HistoryRow, kCapacity> rows_;
    int count_ = 0;
};

// Each reads one page of its layout for a period (1 daily, 2 weekly, 3 monthly) into rows
// and returns the number of rows held after it (the rows of earlier pages included).
int ParseStockHistoryTable(std::string_view page, int period, HistoryRows& rows);
int ParseIndexHistoryTable(std::string_view page, int period, HistoryRows& rows);
int ParseUsHistoryTable(std::string_view page, int period, HistoryRows& rows);

// The stock a history page names in its title ("...【7203】：時系列..." gives "7203"); empty
// when the title names none (the index pages) or there is no title.
std::string HistoryPageSubject(std::string_view page);

// Whether a row's date may become a chart key: YYYY/MM/DD for daily and weekly bars (year
// 1900-2999, month 1-12, day 1-31), YYYY/MM for monthly ones.
bool IsHistoryDateKey(std::string_view date, int period);

// One bar of the chart JSON.
struct ChartJsonBar {
    std::string date;  // local "YYYY/MM/DD"; empty when the timestamp did not convert
    int open = 0, high = 0, low = 0, close = 0;
    int64_t volume = 0;
};

// Reads the bars of a chart JSON body: as many as the timestamp array holds, the other arrays
// giving at most that many values (a null or missing value reads 0). Prices in hundredths
// when hundredths is set, else whole units. The last bar is folded into the one before when it
// repeats it (the same day, the same week or the same month by period).
std::vector<ChartJsonBar> ParseChartJson(std::string_view body, int period, bool hundredths);

}  // namespace pageparse
