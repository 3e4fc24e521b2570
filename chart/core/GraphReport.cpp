// The monthly-report file of a stock (getuji/g<code>.csv): two percentages per month, put on
// every bar of that month as the report series 0 and 1.
//
// The file is CP932 text of four header lines and then one row per month, each line read with
// a scan format of its own. The formats are kept as sscanf wrote them and read as sscanf reads
// them, but a text field is a view into its line (no header text is too long) and the numbers
// are read by std::from_chars, so a process locale with a ',' decimal reads the same.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "chart/core/Graph.h"
#include "chart/core/GraphReportRow.h"
#include "data/stock/Stock.h"
#include "platform/Cp932.h"
#include "platform/RecordLock.h"
#include "platform/TextFile.h"

namespace {

constexpr int kFieldsPerLine = 5;
// The message shows this many CP932 bytes of line 1's first text.
constexpr size_t kTitleBytes = 31;

// The blanks of the C locale: space, and tab to carriage return.
constexpr bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A scan format as steps: a run of blanks in the format (any run of blanks in the line, also
// none), a character that must come next, "%%" (a '%' after blanks), and the conversions
// %[^,] (a non-empty text up to a comma), %s (a word after blanks), %d and %lf.
enum class Step : char { End, Blanks, Char, Percent, Text, Word, Int, Number };
struct Directive {
    Step step = Step::End;
    char c = 0;
};
using ScanFormat = std::array<Directive, 24>;

// Made at compile time: a conversion these formats do not use does not compile.
constexpr ScanFormat CompileFormat(std::string_view f) {
    ScanFormat out{};
    size_t n = 0;
    for (size_t i = 0; i < f.size();) {
        if (IsBlank(f[i])) {
            while (i < f.size() && IsBlank(f[i])) ++i;
            out[n++] = {Step::Blanks};
        } else if (f[i] != '%') {
            out[n++] = {Step::Char, f[i++]};
        } else if (f.substr(i, 2) == "%%") {
            out[n++] = {Step::Percent};
            i += 2;
        } else if (f.substr(i, 5) == "%[^,]") {
            out[n++] = {Step::Text};
            i += 5;
        } else if (f.substr(i, 2) == "%s") {
            out[n++] = {Step::Word};
            i += 2;
        } else if (f.substr(i, 2) == "%d") {
            out[n++] = {Step::Int};
            i += 2;
        } else if (f.substr(i, 3) == "%lf") {
            out[n++] = {Step::Number};
            i += 3;
        } else {
            throw "not a conversion of the monthly-report formats";
        }
    }
    return out;
}

constexpr ScanFormat kHeader1 = CompileFormat("%[^,], %[^,], %[^,], %d, %s");
constexpr ScanFormat kHeaderTexts = CompileFormat(" %[^,],  %[^,], %[^,], %[^,], %s");
constexpr ScanFormat kHeader3 = CompileFormat("%d, %d, %d, %d, %s");
constexpr ScanFormat kRow = CompileFormat("%d, %d, %d, %lf%%, %lf%%");

struct ScannedField {
    std::string_view text;  // %[^,] and %s, valid while the line is
    int integer = 0;        // %d
    double number = 0;      // %lf
};
using ScannedLine = std::array<ScannedField, kFieldsPerLine>;

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The lines are scanned as C strings: their NUL is no blank, digit or mark of any format, so
// the scan needs no bound of its own.
inline const char* SkipBlanks(const char* p) {
    while (IsBlank(*p)) ++p;
    return p;
}

// The powers of ten a double holds exactly.
constexpr std::array<double, 23> kExactPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common forms read without from_chars, to its result: an int of at most nine digits, and
// a decimal "ddd.ddd" whose digits, read as one whole number m, stay within 2^53 with at most
// 22 after the point. Such a number is m / 10^k with both exact as doubles, so one division
// rounds it correctly, as from_chars does. Anything else (more digits, an exponent, "inf", no
// digit) is left to from_chars: nullptr.
inline const char* QuickNumber(const char* p, int* out) {
    const bool negative = *p == '-';
    p += negative;
    const char* const first = p;
    int value = 0;
    while (IsDigit(*p) && p - first < 9) value = value * 10 + (*p++ - '0');
    if (p == first || IsDigit(*p)) return nullptr;
    *out = negative ? -value : value;
    return p;
}

inline const char* QuickNumber(const char* p, double* out) {
    const bool negative = *p == '-';
    p += negative;
    const char* const first = p;
    uint64_t digits = 0;
    while (IsDigit(*p)) digits = digits * 10 + static_cast<uint64_t>(*p++ - '0');
    ptrdiff_t count = p - first, afterPoint = 0;
    if (*p == '.') {
        const char* const fraction = ++p;
        while (IsDigit(*p)) digits = digits * 10 + static_cast<uint64_t>(*p++ - '0');
        afterPoint = p - fraction;
        count += afterPoint;
    }
    // Beyond 19 digits the whole number has wrapped; it is not used then.
    if (count == 0 || count > 19 || *p == 'e' || *p == 'E') return nullptr;
    if (digits > (uint64_t{1} << 53) || afterPoint >= std::ssize(kExactPowersOfTen)) return nullptr;
    const double value =
        static_cast<double>(digits) / kExactPowersOfTen[static_cast<size_t>(afterPoint)];
    *out = negative ? -value : value;
    return p;
}

// A number as %d or %lf reads it: blanks, an optional sign, then what from_chars takes (which
// reads a '-' itself but no '+'). A number out of the type's range does not convert. The end
// of the number, or nullptr.
template <typename T>
inline const char* ScanNumber(const char* p, T* out) {
    p = SkipBlanks(p);
    if (*p == '+') {
        ++p;
        if (*p == '-') return nullptr;
    }
    if (const char* end = QuickNumber(p, out)) return end;
    T value{};
    const auto [end, ec] = std::from_chars(p, p + std::strlen(p), value);
    if (ec != std::errc()) return nullptr;
    *out = value;
    return end;
}

// The fields of one line read with the format, as sscanf would convert them: the count of
// conversions made before the first that fails. Each directive is a step of its own, unrolled
// at compile time, so that a row costs its characters rather than the walk of a format.
template <const ScanFormat& kFormat, size_t kStep = 0>
int ScanLine(const char* p, ScannedLine& fields, int count = 0) {
    constexpr Directive d = kFormat[kStep];
    if constexpr (d.step == Step::End) {
        return count;
    } else {
        if constexpr (d.step == Step::Blanks) {
            p = SkipBlanks(p);
        } else if constexpr (d.step == Step::Char) {
            if (*p != d.c) return count;
            ++p;
        } else if constexpr (d.step == Step::Percent) {
            p = SkipBlanks(p);
            if (*p != '%') return count;
            ++p;
        } else {
            if (count == kFieldsPerLine) return count;
            ScannedField& field = fields[static_cast<size_t>(count)];
            if constexpr (d.step == Step::Text) {
                const size_t n = std::strcspn(p, ",");
                if (n == 0) return count;
                field.text = std::string_view(p, n);
                p += n;
            } else if constexpr (d.step == Step::Word) {
                p = SkipBlanks(p);
                const char* const word = p;
                while (*p != '\0' && !IsBlank(*p)) ++p;
                if (p == word) return count;
                field.text = std::string_view(word, static_cast<size_t>(p - word));
            } else if constexpr (d.step == Step::Int) {
                p = ScanNumber(p, &field.integer);
                if (!p) return count;
            } else {
                p = ScanNumber(p, &field.number);
                if (!p) return count;
            }
            ++count;
        }
        return ScanLine<kFormat, kStep + 1>(p, fields, count);
    }
}

// The month of a date "YYYY/MM..." as YYYY * 100 + MM; -1 when its first 7 characters are not
// of that form (an empty slot).
int MonthKeyOfDate(const std::string& date) {
    if (date.size() < 7 || date[4] != '/') return -1;
    int key = 0;
    for (size_t i : {0, 1, 2, 3, 5, 6}) {
        const char c = date[i];
        if (c < '0' || c > '9') return -1;
        key = key * 10 + (c - '0');
    }
    return key;
}

// The lines of a CP932 file, read whole (the file is closed before the first line is read),
// with LF or CRLF line ends. A line holds the text before its first NUL, as a C string would.
class ReportLines {
public:
    ReportLines() = default;
    ReportLines(const ReportLines&) = delete;
    ReportLines& operator=(const ReportLines&) = delete;

    // False when the file cannot be opened or read (a folder, say).
    bool Read(const std::string& path) {
        char* const buffer = ThreadBuffer();
        const ptrdiff_t n = plat::ReadSmallFile(path, buffer, kRoom);
        if (n < 0) return false;
        if (static_cast<size_t>(n) < kRoom) {
            bytes_ = buffer;
            size_ = static_cast<size_t>(n);
            bytes_[size_] = '\0';
            return true;
        }
        // A file of more than the room: read whole, as it is now.
        if (!plat::ReadFileBytes(path, large_)) return false;
        bytes_ = large_.data();
        size_ = large_.size();
        return true;
    }
    // The next line's CP932 bytes as a C string, empty for a line that does not decode (it
    // yields no field); nullptr after the last line. It stays valid until the load ends. The
    // lines are scanned undecoded: a trail byte of CP932 is 0x40 or above, so no comma, blank,
    // digit, sign or mark of a format is ever part of a double-byte character, and the raw
    // bytes give the fields and numbers the decoded text would.
    const char* Next() {
        if (pos_ >= size_) return nullptr;
        char* const line = bytes_ + pos_;
        const size_t left = size_ - pos_;
        char* const newline = static_cast<char*>(std::memchr(line, '\n', left));
        char* end = newline ? newline : line + left;
        pos_ += static_cast<size_t>(end - line) + 1;
        if (end != line && end[-1] == '\r') --end;
        *end = '\0';  // the line end, or the terminator after the last byte
        // Most lines are ASCII: a byte of 0x80 or above is looked for once through the whole
        // file, and only a line that holds one is checked.
        if (static_cast<size_t>(end - bytes_) <= NextHighByte(static_cast<size_t>(line - bytes_)))
            return line;
        return plat::IsCp932(std::string_view(line, std::strlen(line))) ? line : "";
    }
    // The next line's bytes up to the end of the file, not cut at the line's end (a NUL follows
    // the last byte); nullptr after the last line.
    const char* Peek() const { return pos_ < size_ ? bytes_ + pos_ : nullptr; }
    // Moves past the next line when it is all ASCII, looking for its end from `from`, a point
    // within it; false, and nothing moved, when it holds a byte of 0x80 or above (Next reads it).
    bool SkipAsciiLine(const char* from) {
        const char* const end = bytes_ + size_;
        const char* newline = from;
        while (newline != end && *newline != '\n') ++newline;  // a row ends soon after its figures
        const size_t lineEnd = static_cast<size_t>(newline - bytes_);
        if (lineEnd > NextHighByte(pos_)) return false;
        pos_ = lineEnd + 1;
        return true;
    }

private:
    // The offset of the first byte of 0x80 or above at or after from (the size when none).
    size_t NextHighByte(size_t from) {
        if (highKnown_ && high_ >= from) return high_;
        highKnown_ = true;
        size_t i = from;
        constexpr uint64_t kHighBits = 0x8080808080808080u;
        for (uint64_t word; i + 8 <= size_; i += 8) {
            std::memcpy(&word, bytes_ + i, 8);
            if (word & kHighBits) break;
        }
        while (i < size_ && !(bytes_[i] & 0x80)) ++i;
        return high_ = i;
    }

    // The room of a thread's loads, kept for the next load on the thread: each load reads its
    // file anew into it, and a load does not begin inside another.
    static constexpr size_t kRoom = 64 * 1024;
    static char* ThreadBuffer() {
        thread_local std::unique_ptr<char[]> buffer;
        if (!buffer) buffer = std::make_unique_for_overwrite<char[]>(kRoom + 1);
        return buffer.get();
    }

    char* bytes_ = nullptr;  // size_ bytes and a NUL
    size_t size_ = 0;
    std::string large_;  // the bytes of a file of more than the room
    size_t pos_ = 0;
    size_t high_ = 0;  // the first high byte at or after the start of a line before
    bool highKnown_ = false;
};

// A percentage as a figure: times 100, truncated toward zero, held at 0-99999 (NaN is 0).
int FigureOf(double percent) {
    const double v = percent * 100;
    if (!(v >= 1)) return 0;
    if (v >= 99999) return 99999;
    return static_cast<int>(v);
}

}  // namespace

bool ReadReportRow(const char* line, ReportRow& row) {
    ScannedLine fields;
    if (ScanLine<kRow>(line, fields) != kFieldsPerLine) return false;
    row.year = fields[0].integer;
    row.month = fields[1].integer;
    row.figures[0] = fields[3].number;
    row.figures[1] = fields[4].number;
    return true;
}

namespace {

// ReadUsualReportRow, put inline into the load's loop.
[[gnu::always_inline]] inline const char* UsualReportRow(const char* p, ReportRow& row) {
    // Only a blank or a tab is skipped: a line end or NUL ends the walk there.
    const auto skipBlanks = [&p] {
        while (*p == ' ' || *p == '\t') ++p;
    };
    int integers[3];
    for (int& integer : integers) {
        skipBlanks();
        const char* const first = p;
        unsigned value = 0;  // wraps for more than nine digits, which are declined
        for (unsigned digit; (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p)
            value = value * 10 + digit;
        if (p == first || p - first > 9 || *p++ != ',') return nullptr;
        integer = static_cast<int>(value);
    }
    for (double& figure : row.figures) {
        skipBlanks();
        const bool negative = *p == '-';
        p += negative || *p == '+';
        // The digits as one whole number m and the count k after the point: m / 10^k, both
        // exact as doubles, rounded once by the division as the format's reading rounds it.
        const char* const first = p;
        uint64_t m = 0;
        for (unsigned digit; (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p)
            m = m * 10 + digit;
        ptrdiff_t digits = p - first, afterPoint = 0;
        if (*p == '.') {
            const char* const fraction = ++p;
            for (unsigned digit; (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) <= 9; ++p)
                m = m * 10 + digit;
            afterPoint = p - fraction;
            digits += afterPoint;
        }
        if (digits == 0 || digits > 15 || *p == 'e' || *p == 'E') return nullptr;
        const double value =
            static_cast<double>(m) / kExactPowersOfTen[static_cast<size_t>(afterPoint)];
        figure = negative ? -value : value;
        if (&figure == &row.figures[0]) {
            skipBlanks();
            if (*p++ != '%' || *p++ != ',') return nullptr;
        }
    }
    row.year = integers[0];
    row.month = integers[1];
    return p;
}

}  // namespace

const char* ReadUsualReportRow(const char* p, ReportRow& row) {
    return UsualReportRow(p, row);
}

int CGraph::LoadMonthlyReportFile() {
    loadMessage.clear();
    for (int i = 0; i < barCount; ++i) reportValues[0][i] = reportValues[1][i] = -10000;
    const std::string& code = stockCopy.code;
    const bool eligible =
        (IsEquityCode(code) && stockCopy.sector >= 1 && stockCopy.sector <= 33) || code == "1001";
    if (!stock || !stockCopy.valid || !eligible) return 0;
    // The folder is not made when missing: a folder just made holds no file.
    const std::string path = stock->GetujiFilePath();
    if (path.empty()) return 0;
    ReportLines lines;
    if (!lines.Read(path)) return 0;

    ScannedLine fields;
    int percentMode = 100;
    bool headerOk = true;
    std::string title;
    using HeaderScan = int (*)(const char*, ScannedLine&, int);
    const HeaderScan headers[] = {ScanLine<kHeader1>, ScanLine<kHeaderTexts>, ScanLine<kHeader3>,
                                  ScanLine<kHeaderTexts>};
    for (int i = 0; i < 4; ++i) {
        fields = ScannedLine{};
        const char* const line = lines.Next();
        const int n = line ? headers[i](line, fields, 0) : 0;
        if (i == 0 && n >= 1) title.assign(fields[0].text);  // CP932, decoded if shown
        if (i == 2 && n >= 1) percentMode = fields[0].integer;
        headerOk = headerOk && n == kFieldsPerLine;
    }
    if (!headerOk) {
        // The line was checked: its first text, which ends at a comma, decodes.
        loadMessage = "月次情報ファイル不正" +
                      plat::Cp932Cut(plat::Cp932ToUtf8(title).value_or(std::string()), kTitleBytes);
        return 0;
    }

    MonthRuns months;
    MonthRunsOfSlots(months);
    int newestYear = 0, newestMonth = 0;
    while (const char* const rest = lines.Peek()) {
        ReportRow row;
        // A row of another form, or one with bytes of 0x80 or above after its figures, is read
        // from its line by the row format.
        const char* const end = UsualReportRow(rest, row);
        if (!end || !lines.SkipAsciiLine(end)) {
            if (!ReadReportRow(lines.Next(), row)) break;
        }
        const int year = row.year, month = row.month;
        if (months.MayHold(year, month)) {
            double p1 = row.figures[0], p2 = row.figures[1];
            if (percentMode == 0) {
                p1 += 100;
                p2 += 100;
            }
            StoreMonthlyReportRow(months, year, month, FigureOf(p1), FigureOf(p2));
        }
        // Only a real month can be the stock's latest report month.
        if (month >= 1 && month <= 12 &&
            (newestMonth == 0 || year > newestYear ||
             (year == newestYear && month > newestMonth))) {
            newestYear = year;
            newestMonth = month;
        }
    }
    if (newestMonth != 0) {
        if (recordLock) {
            plat::ExclusiveRecordLock lock(*recordLock);
            stock->MutableReport().latestReportMonth = newestMonth;
        } else {
            stock->MutableReport().latestReportMonth = newestMonth;
        }
    }
    return 1;
}

void CGraph::StoreMonthlyReportRow(int year, int month, int value1, int value2) {
    MonthRuns months;
    MonthRunsOfSlots(months);
    StoreMonthlyReportRow(months, year, month, value1, value2);
}

int CGraph::MonthRuns::KeyOf(int year, int month) {
    // A slot's month is the date's first 7 characters; the row's is "%.4d/%.2d" of it, which
    // only a year of 0-9999 and a month of 0-99 write in 7 characters. A longer key ("2023/123")
    // begins no date.
    if (year < 0 || year > 9999 || month < 0 || month > 99) return -1;
    return year * 100 + month;
}

void CGraph::MonthRunsOfSlots(MonthRuns& months) const {
    months.count = 0;
    months.ascending = true;
    months.lowest = 0;
    months.highest = -1;
    for (int i = 0; i < barCount; ++i) {
        // A slot next to the last run's whose date begins the same is in the same month (the
        // slot before has 7 characters or more: it is in the run).
        const std::string& date = barDate[i];
        if (months.count > 0) {
            MonthRuns::Run& last = months.runs[static_cast<size_t>(months.count - 1)];
            if (last.end == i && date.size() >= 7 &&
                std::memcmp(date.data(), barDate[i - 1].data(), 7) == 0) {
                last.end = i + 1;
                continue;
            }
        }
        const int month = MonthKeyOfDate(date);
        if (month < 0) continue;
        if (months.count > 0) {
            const MonthRuns::Run& last = months.runs[static_cast<size_t>(months.count - 1)];
            months.ascending = months.ascending && last.month < month;
            months.lowest = std::min(months.lowest, month);
            months.highest = std::max(months.highest, month);
        } else {
            months.lowest = months.highest = month;
        }
        months.runs[static_cast<size_t>(months.count++)] = {month, i, i + 1};
    }
}

void CGraph::StoreMonthlyReportRow(const MonthRuns& months, int year, int month, int value1,
                                   int value2) {
    const int key = MonthRuns::KeyOf(year, month);
    if (key < 0) return;
    const auto store = [&](const MonthRuns::Run& run) {
        for (int i = run.first; i < run.end; ++i) {
            if (value1 != 0) reportValues[0][i] = value1;
            if (value2 != 0) reportValues[1][i] = value2;
        }
    };
    const MonthRuns::Run* const begin = months.runs.data();
    const MonthRuns::Run* const end = begin + months.count;
    if (months.ascending) {
        // Dates in order (a chart's): the month has one run at most, found by halving.
        const MonthRuns::Run* const run = std::lower_bound(
            begin, end, key, [](const MonthRuns::Run& r, int k) { return r.month < k; });
        if (run != end && run->month == key) store(*run);
        return;
    }
    for (const MonthRuns::Run* run = begin; run != end; ++run) {
        if (run->month == key) store(*run);
    }
}
