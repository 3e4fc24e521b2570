/*
 * Turns event lines into dated records and decides which chart bar each one belongs to.
 * ReadKabuEventFile checks the header, then hands each later non-blank line to ParseKabuEventLine,
 * which fills a fresh event through SetRank, SetDate and SetText and gives it out only when all
 * three accept. SetDate does the calendar work once and stores zero-padded text keys; MatchBar
 * then compares prefixes of those keys with a bar's date.
 */
#include "data/universe/KabuEvent.h"

#include <cstdio>

#include "data/common/Helpers.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/TextFile.h"

namespace {

struct Ymd {
    int y, m, d;
};

// Moves a date by a few days, rolling over month and year ends either way.
Ymd AddDays(Ymd t, int days) {
    plat::AddDays(t.y, t.m, t.d, days);
    return t;
}

std::string FormatYmd(Ymd t) {
    return DateText(t.y, t.m, t.d);
}

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Does no checking of its own: SetDate calls it only on runs of two or four characters that
// AllDigits has accepted, so v cannot overflow.
int ToInt(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

void SkipSpaces(std::string_view s, size_t& i) {
    while (i < s.size() && IsCSpace(s[i])) ++i;
}

}  // namespace

int CKabuEvent::SetRank(int rank) {
    if (rank < 0 || rank > 3) return 0;
    rank_ = rank;
    return 1;
}

int CKabuEvent::SetDate(std::string_view text) {
    if (text.size() < 8 || text.size() > 10 || text[4] != '/') return 0;
    std::string s(text);
    // Padding makes the fixed offsets below valid: "2024/4/1" becomes "2024/04/1" here and
    // "2024/04/01" at the day step.
    if (s.size() > 6 && s[6] == '/') s.insert(5, "0");  // one-digit month
    size_t second = s.find('/', 5);
    if (second == std::string::npos) return 0;
    if (s.size() - second - 1 == 1) s.insert(second + 1, "0");  // one-digit day
    if (s.size() != 10 || s[4] != '/' || s[7] != '/') return 0;
    std::string_view v(s);
    if (!AllDigits(v.substr(0, 4)) || !AllDigits(v.substr(5, 2)) || !AllDigits(v.substr(8, 2)))
        return 0;
    Ymd t{ToInt(v.substr(0, 4)), ToInt(v.substr(5, 2)), ToInt(v.substr(8, 2))};
    if (t.y < 1900 || t.y > 2100 || t.m < 1 || t.m > 12 || t.d < 1 || t.d > 31) return 0;

    // The refusals all come before this first write, so a refused date leaves the earlier keys as
    // they were.
    monthKey_ = s.substr(0, 7);
    if (t.d > plat::DaysInMonth(t.y, t.m)) {
        // A day the month does not have (2024/04/31) gets keys that match no real bar.
        dayKey_ = s;
        weekKey_ = s;
        return 1;
    }
    // The calendar gives the true weekday for every year, also before 1970.
    const int wd = plat::Weekday(t.y, t.m, t.d) + 1;  // Sunday 1 .. Saturday 7
    // Saturday 2024/04/06 and Sunday 2024/04/07 both become Monday 2024/04/08. The month key is
    // not moved along: Saturday 2024/08/31 gets the day key 2024/09/02 but keeps the month key
    // 2024/08.
    Ymd day = t;
    if (wd == 7) day = AddDays(t, 2);
    if (wd == 1) day = AddDays(t, 1);
    dayKey_ = FormatYmd(day);
    Ymd week = day;  // weekends already moved to the next Monday
    // Tuesday (3) to Friday (6) go back to their Monday (2); for a Friday 2 - 6 takes off four
    // days.
    if (wd >= 3 && wd <= 6) week = AddDays(t, 2 - wd);
    weekKey_ = FormatYmd(week);
    return 1;
}

int CKabuEvent::SetText(std::string_view text) {
    std::string s(text);
    text_ = plat::Cp932Fits(s, 31) ? s : plat::Cp932Cut(s, 30);
    return 1;
}

// barDate must be zero-padded like the keys, and a weekly bar must carry the date of its Monday to
// match. A yearly bar is compared with the first four characters of the month key, and a period
// outside 1 to 4 matches nothing.
int CKabuEvent::MatchBar(std::string_view barDate, int period, int density) const {
    if (rank_ == 0 && (period == 4 || (period == 3 && density >= 3))) return 0;
    auto same = [&](const std::string& key, size_t n) {
        return key.substr(0, n) == barDate.substr(0, n) ? 1 : 0;
    };
    switch (period) {
        case 1:
            return same(dayKey_, 10);
        case 2:
            return same(weekKey_, 10);
        case 3:
            return same(monthKey_, 7);
        case 4:
            return same(monthKey_, 4);
        default:
            return 0;
    }
}

bool ParseKabuEventLine(std::string_view line, CKabuEvent& out) {
    // "date, rank, text": the date runs to the first comma, the text is one word.
    size_t comma = line.find(',');
    if (comma == std::string_view::npos || comma == 0) return false;
    // The date is not trimmed, so a space before or after it makes SetDate refuse the line.
    std::string_view date = line.substr(0, comma);
    size_t i = comma + 1;
    SkipSpaces(line, i);
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
    size_t digits = i;
    long rank = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        // Digits past this bound are read but not added, so a long run cannot overflow; the value
        // stops at 9999999 at most, which SetRank refuses.
        if (rank < 1000000) rank = rank * 10 + (line[i] - '0');
        ++i;
    }
    if (i == digits) return false;
    SkipSpaces(line, i);
    if (i >= line.size() || line[i] != ',') return false;
    ++i;
    SkipSpaces(line, i);
    size_t start = i;
    while (i < line.size() && !IsCSpace(line[i])) ++i;
    if (i == start) return false;
    CKabuEvent e;
    if (!e.SetRank(static_cast<int>(negative ? -rank : rank)) || !e.SetDate(date) ||
        !e.SetText(line.substr(start, i - start)))
        return false;
    out = std::move(e);
    return true;
}

KabuEventFile ReadKabuEventFile(const std::string& path) {
    KabuEventFile r;
    plat::TextFileContent content = plat::ReadTextFile(path, plat::FileEncoding::Cp932, 4096);
    if (!content.opened) return r;
    r.opened = true;
    // These numbers go in first and refused lines are appended later, so the list need not be in
    // ascending order.
    r.skipped = content.malformed;
    size_t first = 0;
    while (first < content.lines.size() &&
           content.lines[first].text.find_first_not_of(" \t\r\n") == std::string::npos)
        ++first;
    if (first == content.lines.size()) {
        // An empty file has no header to refuse; it holds no events.
        r.headerOk = content.malformed.empty();
        return r;
    }
    const std::string& head = content.lines[first].text;
    size_t b = head.find_first_not_of(" \t");
    // The header word ends at a space, a tab or the end of the line; whatever follows it is
    // ignored.
    size_t e = head.find_first_of(" \t", b);
    if (head.substr(b, e == std::string::npos ? std::string::npos : e - b) != kKabuEventHeader)
        return r;
    r.headerOk = true;
    for (size_t k = first + 1; k < content.lines.size(); ++k) {
        const plat::TextLine& line = content.lines[k];
        if (line.text.find_first_not_of(" \t") == std::string::npos) continue;
        CKabuEvent ev;
        if (ParseKabuEventLine(line.text, ev))
            r.events.push_back(std::move(ev));
        else
            r.skipped.push_back(line.number);
    }
    return r;
}
