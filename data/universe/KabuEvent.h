// One dated market or company event drawn on chart bars and listed in the stock form.
//
// Besides the text and rank the event keeps the keys of the daily, weekly and monthly bars
// it belongs to, so that a chart only compares texts while it draws.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/common/Bill.h"

class CKabuEvent : public CBill {
public:
    CKabuEvent() = default;
    ~CKabuEvent() override = default;

    // 0 to 3; anything else returns 0 and leaves the record unchanged.
    int SetRank(int rank);
    // YYYY/M/D with one- or two-digit month and day, year 1900 to 2100; returns 0 when refused.
    int SetDate(std::string_view text);
    // At most 31 CP932 bytes are kept whole; a longer text is cut to 30 bytes.
    int SetText(std::string_view text);

    // 1 when the event belongs to the bar of that date: period 1 daily, 2 weekly, 3 monthly,
    // 4 yearly. Rank-0 events stay off yearly bars and off monthly bars of dense charts.
    int MatchBar(std::string_view barDate, int period, int density) const;

    const std::string& DayKey() const { return dayKey_; }
    const std::string& WeekKey() const { return weekKey_; }
    const std::string& MonthKey() const { return monthKey_; }
    int Rank() const { return rank_; }
    const std::string& Text() const { return text_; }

private:
    std::string dayKey_;  // YYYY/MM/DD of the daily bar: weekends move to the next Monday
    int rank_ = 0;
    std::string text_;
    std::string monthKey_;  // YYYY/MM of the event's own date
    std::string weekKey_;   // the Monday of the event's week (weekends: the next week)
};

// The header line of the market event file and of the per-stock event files.
inline constexpr std::string_view kKabuEventHeader = "日付,ランク,出来事";

struct KabuEventFile {
    bool opened = false;    // false when the file is missing or unreadable
    bool headerOk = false;  // false when the first word is not the header
    std::vector<CKabuEvent> events;
    std::vector<size_t> skipped;  // line numbers refused (malformed, or a field refused)
};

// Reads an event file (CP932): the header, then "date, rank, text" lines. The text is one
// word; the rest of its line is ignored. A line that does not give all three fields, or
// whose date, rank or text is refused, is skipped and reading goes on.
KabuEventFile ReadKabuEventFile(const std::string& path);

// Parses the lines after the header; exposed for the per-stock files, which hold the same.
bool ParseKabuEventLine(std::string_view line, CKabuEvent& out);
