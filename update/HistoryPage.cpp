#include "update/HistoryPage.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <ctime>
#include <iterator>

#include <nlohmann/json.hpp>

#include "data/common/Helpers.h"
#include "update/PageScan.h"

namespace pageparse {

using pagescan::FindText;
using pagescan::kNoPos;
using pagescan::Needle;

namespace {

enum class Table { Stock, Index, Us };

constexpr Needle kValueMarker("<span class=\"_StyledNumber__value_");
constexpr Needle kTitle("<title>");
constexpr Needle kTbody("<tbody>");
constexpr Needle kAdjustedClose("調整後終値");
constexpr Needle kStockDate("HistoryContainer__tableHeader--small\">");
constexpr Needle kIndexDate("DomesticIndexHistoryContainer__cell\">");
constexpr Needle kUsDate("UsStocksHistoryContainer__cell\">");
constexpr std::string_view kSplit = "分割";
constexpr std::string_view kPerShare = "1株";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char At(std::string_view s, size_t i) {
    return i < s.size() ? s[i] : '\0';
}

// "/" and a number below 100 in two digits, at out.
void PutPart(char* out, int n) {
    out[0] = '/';
    out[1] = static_cast<char>('0' + n / 10);
    out[2] = static_cast<char>('0' + n % 10);
}

// The date cell at p: four digits of year, a separator, a month of one or two digits, and on
// daily and weekly pages a separator and a day of one or two digits. Written straight into
// date (byte by byte: a copy of a buffer just written stalls); empty when it does not read,
// which the store's key check refuses.
void ReadDateCell(std::string_view page, size_t p, int period, std::string& date) {
    date.resize(10);
    char* out = date.data();
    for (size_t i = 0; i < 4; ++i) {
        out[i] = At(page, p + i);
        if (!IsDigit(out[i])) return date.clear();
    }
    p += 5;  // year and separator
    if (!IsDigit(At(page, p))) return date.clear();
    int month = At(page, p) - '0';
    if (month == 1 && At(page, p + 1) >= '0' && At(page, p + 1) <= '2') {
        month = 10 + (At(page, p + 1) - '0');
        ++p;
    }
    ++p;
    PutPart(out + 4, month);
    if (period == 3) return date.resize(7);
    ++p;  // separator
    if (!IsDigit(At(page, p))) return date.clear();
    int day = At(page, p) - '0';
    if (IsDigit(At(page, p + 1))) day = day * 10 + (At(page, p + 1) - '0');
    PutPart(out + 7, day);
}

// The start of the next value cell from pos: the marker, five characters, then "_9\">".
size_t NextValueStart(std::string_view page, size_t pos) {
    while (true) {
        const size_t at = FindText(page, pos, kValueMarker);
        if (at == kNoPos) return kNoPos;
        if (page.size() - at >= 9 && page.substr(at + 5, 4) == "_9\">") return at + 9;
        pos = at;
    }
}

bool NextValue(std::string_view page, size_t& pos, std::string_view& value) {
    const size_t start = NextValueStart(page, pos);
    if (start == kNoPos || !pagescan::ReadValue(page, start, value)) return false;
    pos = start;
    return true;
}

// ---- Numbers ----
// A page's numbers are mostly plain: digits with thousands commas and a point. These read
// such a text as data/common's number readers do, without the buffer those collect the digits
// in; any other text (a sign, a blank first, too many digits to be sure of) goes to them.

// As ScanNumber of Helpers.cpp for a text whose first byte is a digit: the digits (at most
// 16, so nothing saturates) and how many follow the point, commas skipped, the scan ended by
// any other byte or by a digit past maxDecimals decimals (-1: no limit).
bool ScanPlain(std::string_view text, int maxDecimals, int64_t& digits, int& decimals) {
    if (text.empty() || !IsDigit(text[0])) return false;
    int64_t v = 0;
    int count = 0;
    bool point = false;
    decimals = 0;
    for (const char c : text) {
        if (IsDigit(c)) {
            if (point && maxDecimals >= 0 && decimals >= maxDecimals) break;
            if (++count > 16) return false;
            v = v * 10 + (c - '0');
            if (point) ++decimals;
        } else if (c == '.') {
            point = true;
        } else if (c != ',') {
            break;
        }
    }
    digits = v;
    return true;
}

int Rounded(std::string_view text) {
    int64_t v = 0;
    int decimals = 0;
    if (!ScanPlain(text, -1, v, decimals)) return ParseRounded(text);
    for (int i = 0; i < decimals; ++i) v = (v + 5) / 10;  // half up: v is not negative
    return static_cast<int>(std::min<int64_t>(v, INT_MAX));
}

int HundredthsCut(std::string_view text) {
    int64_t v = 0;
    int decimals = 0;
    if (!ScanPlain(text, 2, v, decimals)) return ParseHundredthsCut(text);
    return static_cast<int>(std::min<int64_t>(decimals == 2   ? v
                                              : decimals == 1 ? v * 10
                                                              : v * 100,
                                              INT_MAX));
}

// ParseIntegerPart64 for a text whose first byte is a digit: the digits before the point
// (at most 18, so nothing wraps), commas skipped, up to any other byte.
int64_t IntegerPart(std::string_view text) {
    if (text.empty() || !IsDigit(text[0])) return ParseIntegerPart64(text);
    int64_t v = 0;
    int count = 0;
    for (const char c : text) {
        if (IsDigit(c)) {
            if (++count > 18) return ParseIntegerPart64(text);
            v = v * 10 + (c - '0');
        } else if (c != ',') {
            break;  // the point too
        }
    }
    return v;
}

int ParsePrice(Table table, std::string_view text) {
    switch (table) {
        case Table::Stock:
            return Rounded(text);
        case Table::Index:
            return HundredthsCut(text);  // ParseHundredths is the same reading
        case Table::Us:
            return HundredthsCut(text);
    }
    return 0;
}

// Whether the page holds text anywhere. A table's header sits just before its body (near),
// so the search starts a little before that and covers the rest of the page after.
bool HoldsText(std::string_view page, const Needle& text, size_t near) {
    constexpr size_t kHeaderBytes = 4096;
    const size_t from = near > kHeaderBytes ? near - kHeaderBytes : 0;
    if (FindText(page, from, text) != kNoPos) return true;
    if (from == 0) return false;
    // The matches that start before from.
    const size_t end = std::min(page.size(), from + text.Text().size() - 1);
    return FindText(page.substr(0, end), 0, text) != kNoPos;
}

int ParseTable(std::string_view page, int period, HistoryRows& rows, Table table,
               const Needle& dateMarker) {
    size_t pos = FindText(page, 0, kTitle);
    if (pos != kNoPos) pos = FindText(page, pos, kTbody);
    if (pos == kNoPos) return rows.Count();
    const bool adjusted = table != Table::Index && HoldsText(page, kAdjustedClose, pos);
    while (!rows.Full()) {
        const size_t at = FindText(page, pos, dateMarker);
        if (at == kNoPos) break;
        pos = at;
        HistoryRow& row = rows.Next();
        row = HistoryRow{};
        ReadDateCell(page, at, period, row.date);

        const size_t first = NextValueStart(page, pos);
        if (first == kNoPos) break;
        pos = first;
        const std::string_view head = page.substr(first);
        if (table != Table::Index && (head.substr(0, kSplit.size()) == kSplit ||
                                      head.substr(0, kPerShare.size()) == kPerShare)) {
            continue;  // a stock-split notice: its slot goes to the next row
        }
        std::string_view value;
        if (!pagescan::ReadValue(page, first, value)) break;
        row.open = ParsePrice(table, value);
        int* const prices[] = {&row.high, &row.low, &row.close};
        bool complete = true;
        for (int* price : prices) {
            if (!NextValue(page, pos, value)) {
                complete = false;
                break;
            }
            *price = ParsePrice(table, value);
        }
        if (complete && table != Table::Index) {
            if (NextValue(page, pos, value)) {
                row.volume = IntegerPart(value);
            } else {
                complete = false;
            }
            if (complete && adjusted) {
                if (NextValue(page, pos, value)) {
                    row.divide = ParsePrice(table, value);
                    row.divrate =
                        static_cast<int>(DivRound64(int64_t{row.close} * 100, row.divide, true));
                } else {
                    complete = false;
                }
            }
        }
        if (!complete) break;  // a row cut short ends the page
        rows.Commit();
    }
    return rows.Count();
}

bool ReadNumber(std::string_view s, size_t from, size_t digits, int& out) {
    if (from + digits > s.size()) return false;
    out = 0;
    for (size_t i = 0; i < digits; ++i) {
        if (!IsDigit(s[from + i])) return false;
        out = out * 10 + (s[from + i] - '0');
    }
    return true;
}

// ---- Chart JSON ----

// The arrays of the chart JSON, read with a JSON parser (SAX, so that each number keeps its
// text and is converted exactly as the pages' numbers are): the first array under each key of
// kArrayKeys, anywhere in the document, as the texts of its values. A null reads "null", a
// string, a boolean or a nested value reads empty. False when the body is not JSON.
constexpr std::string_view kArrayKeys[] = {"timestamp", "open", "high", "low", "close", "volume"};
constexpr size_t kArrays = std::size(kArrayKeys);
using JsonArrays = std::array<std::vector<std::string>, kArrays>;

class ChartArraysReader : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit ChartArraysReader(JsonArrays& arrays) : arrays_(arrays) {}

    bool null() override { return Value("null"); }
    bool boolean(bool) override { return Value({}); }
    bool number_integer(number_integer_t v) override { return Value(std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Value(std::to_string(v)); }
    bool number_float(number_float_t, const string_t& text) override { return Value(text); }
    bool string(string_t&) override { return Value({}); }
    bool binary(binary_t&) override { return Value({}); }
    bool start_object(std::size_t) override { return Open(false); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool key(string_t& name) override {
        key_ = name;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    bool Value(std::string text) {
        if (capturing_ != kArrays && depth_ == captureDepth_) {
            arrays_[capturing_].push_back(std::move(text));
        }
        key_.clear();
        return true;
    }
    bool Open(bool array) {
        if (capturing_ != kArrays && depth_ == captureDepth_) {
            arrays_[capturing_].emplace_back();  // a nested value counts as one, empty
        } else if (array && capturing_ == kArrays) {
            for (size_t i = 0; i < kArrays; ++i) {
                if (key_ == kArrayKeys[i] && !seen_[i]) {
                    seen_[i] = true;
                    capturing_ = i;
                    captureDepth_ = depth_ + 1;
                    break;
                }
            }
        }
        key_.clear();
        ++depth_;
        return true;
    }
    bool Close() {
        if (capturing_ != kArrays && depth_ == captureDepth_) capturing_ = kArrays;
        --depth_;
        return true;
    }

    JsonArrays& arrays_;
    std::array<bool, kArrays> seen_{};
    std::string key_;             // the key of the value that comes next, in an object
    size_t capturing_ = kArrays;  // the array being read, or kArrays
    size_t captureDepth_ = 0;
    size_t depth_ = 0;
};

bool ReadChartArrays(std::string_view body, JsonArrays& arrays) {
    ChartArraysReader reader(arrays);
    return nlohmann::json::sax_parse(body.begin(), body.end(), &reader,
                                     nlohmann::json::input_format_t::json, true, false);
}

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool DateParts(const std::string& date, int& y, int& m, int& d) {
    return date.size() == 10 && ReadNumber(date, 0, 4, y) && ReadNumber(date, 5, 2, m) &&
           ReadNumber(date, 8, 2, d);
}

std::string TimestampDate(std::string_view text) {
    if (text.empty() || text.size() > 19) return {};
    int64_t seconds = 0;
    for (char c : text) {
        if (!IsDigit(c)) return {};
        if (seconds > (INT64_MAX - 9) / 10) return {};
        seconds = seconds * 10 + (c - '0');
    }
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    const int year = local.tm_year + 1900;
    if (year < 1 || year > 9999) return {};
    // DateText's "%.4d/%.2d/%.2d" for a year of four digits, without the formatter.
    std::string date(10, '/');
    for (int i = 3, y = year; i >= 0; --i, y /= 10) date[i] = static_cast<char>('0' + y % 10);
    PutPart(date.data() + 4, local.tm_mon + 1);
    PutPart(date.data() + 7, local.tm_mday);
    return date;
}

int JsonPrice(std::string_view text, bool hundredths) {
    if (text.empty() || text == "null") return 0;
    if (hundredths) return HundredthsCut(text);
    return ClampToInt(IntegerPart(text));
}

bool Repeats(const ChartJsonBar& prev, const ChartJsonBar& last, int period) {
    int y1, m1, d1, y2, m2, d2;
    const bool dates = DateParts(prev.date, y1, m1, d1) && DateParts(last.date, y2, m2, d2);
    switch (period) {
        case 1:
            return (dates && prev.date == last.date) ||
                   (prev.open == last.open && prev.high == last.high && prev.low == last.low &&
                    prev.close == last.close);
        case 2: {
            // A bar 7 days on starts the next week.
            if (!dates) return false;
            const int64_t gap = DaysFromCivil(y2, m2, d2) - DaysFromCivil(y1, m1, d1);
            return gap >= 1 && gap <= 6;
        }
        case 3:
            return dates && y1 == y2 && m1 == m2;
    }
    return false;
}

}  // namespace

int ParseStockHistoryTable(std::string_view page, int period, HistoryRows& rows) {
    return ParseTable(page, period, rows, Table::Stock, kStockDate);
}

int ParseIndexHistoryTable(std::string_view page, int period, HistoryRows& rows) {
    return ParseTable(page, period, rows, Table::Index, kIndexDate);
}

int ParseUsHistoryTable(std::string_view page, int period, HistoryRows& rows) {
    return ParseTable(page, period, rows, Table::Us, kUsDate);
}

std::string HistoryPageSubject(std::string_view page) {
    const size_t title = FindText(page, 0, kTitle);
    if (title == kNoPos) return {};
    const size_t end = page.find("</", title);
    const std::string_view text =
        page.substr(title, end == std::string_view::npos ? 0 : end - title);
    constexpr std::string_view kOpen = "【", kClose = "】";
    const size_t open = text.find(kOpen);
    if (open == std::string_view::npos) return {};
    const size_t from = open + kOpen.size();
    const size_t close = text.find(kClose, from);
    if (close == std::string_view::npos) return {};
    return std::string(text.substr(from, close - from));
}

bool IsHistoryDateKey(std::string_view date, int period) {
    int year = 0, month = 0, day = 0;
    if (!ReadNumber(date, 0, 4, year) || At(date, 4) != '/' || !ReadNumber(date, 5, 2, month)) {
        return false;
    }
    if (year < 1900 || year > 2999 || month < 1 || month > 12) return false;
    if (period == 3) return date.size() == 7;
    return date.size() == 10 && At(date, 7) == '/' && ReadNumber(date, 8, 2, day) && day >= 1 &&
           day <= 31;
}

std::vector<ChartJsonBar> ParseChartJson(std::string_view body, int period, bool hundredths) {
    JsonArrays arrays;
    if (!ReadChartArrays(body, arrays)) return {};
    const std::vector<std::string>& stamps = arrays[0];
    const size_t n = stamps.size();
    auto at = [&](size_t array, size_t i) {
        const std::vector<std::string>& v = arrays[array];
        return i < v.size() ? std::string_view(v[i]) : std::string_view{};
    };
    std::vector<ChartJsonBar> bars(n);
    for (size_t i = 0; i < n; ++i) {
        ChartJsonBar& b = bars[i];
        b.date = TimestampDate(stamps[i]);
        b.open = JsonPrice(at(1, i), hundredths);
        b.high = JsonPrice(at(2, i), hundredths);
        b.low = JsonPrice(at(3, i), hundredths);
        b.close = JsonPrice(at(4, i), hundredths);
        const std::string_view v = at(5, i);
        b.volume = v == "null" ? 0 : IntegerPart(v);
    }
    if (n >= 2 && Repeats(bars[n - 2], bars[n - 1], period)) {
        ChartJsonBar& prev = bars[n - 2];
        const ChartJsonBar& last = bars[n - 1];
        if (last.high > prev.high) prev.high = last.high;
        if (last.low > 0 && (prev.low <= 0 || last.low < prev.low)) prev.low = last.low;
        prev.close = last.close;
        bars.pop_back();
    }
    return bars;
}

}  // namespace pageparse
