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
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "chart/core/Graph.h"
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
    ReportLines() : bytes_(ThreadBytes()) {}
    ~ReportLines() {
        // The room of a usual file is kept for the thread's next load, not an unusual one's.
        if (bytes_.capacity() > kKeptRoom) std::string().swap(bytes_);
    }
    ReportLines(const ReportLines&) = delete;
    ReportLines& operator=(const ReportLines&) = delete;

    // False when the file cannot be opened or read (a folder, say).
    bool Read(const std::string& path) { return plat::ReadFileBytes(path, bytes_); }
    // The next line's CP932 bytes as a C string, empty for a line that does not decode (it
    // yields no field); nullptr after the last line. It stays valid until the load ends. The
    // lines are scanned undecoded: a trail byte of CP932 is 0x40 or above, so no comma, blank,
    // digit, sign or mark of a format is ever part of a double-byte character, and the raw
    // bytes give the fields and numbers the decoded text would.
    const char* Next() {
        if (pos_ >= bytes_.size()) return nullptr;
        char* const line = bytes_.data() + pos_;
        const size_t left = bytes_.size() - pos_;
        char* const newline = static_cast<char*>(std::memchr(line, '\n', left));
        char* end = newline ? newline : line + left;
        pos_ += static_cast<size_t>(end - line) + 1;
        if (end != line && end[-1] == '\r') --end;
        *end = '\0';  // the line end, or the string's own terminator after the last byte
        // Most lines are ASCII: a byte of 0x80 or above is looked for once through the whole
        // file, and only a line that holds one is checked.
        if (end <= bytes_.data() + NextHighByte(static_cast<size_t>(line - bytes_.data())))
            return line;
        return plat::IsCp932(std::string_view(line, std::strlen(line))) ? line : "";
    }

private:
    // The offset of the first byte of 0x80 or above at or after from (the size when none).
    size_t NextHighByte(size_t from) {
        if (highKnown_ && high_ >= from) return high_;
        highKnown_ = true;
        size_t i = from;
        constexpr uint64_t kHighBits = 0x8080808080808080u;
        for (uint64_t word; i + 8 <= bytes_.size(); i += 8) {
            std::memcpy(&word, bytes_.data() + i, 8);
            if (word & kHighBits) break;
        }
        while (i < bytes_.size() && !(bytes_[i] & 0x80)) ++i;
        return high_ = i;
    }

    // The file buffer of a thread's loads, kept for its room only: each load reads its file
    // anew, and a load does not begin inside another.
    static std::string& ThreadBytes() {
        thread_local std::string bytes;
        return bytes;
    }
    static constexpr size_t kKeptRoom = 64 * 1024;

    std::string& bytes_;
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
    while (const char* const line = lines.Next()) {
        if (ScanLine<kRow>(line, fields) != kFieldsPerLine) break;
        const int year = fields[0].integer, month = fields[1].integer;
        double p1 = fields[3].number, p2 = fields[4].number;
        if (percentMode == 0) {
            p1 += 100;
            p2 += 100;
        }
        StoreMonthlyReportRow(months, year, month, FigureOf(p1), FigureOf(p2));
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
            stock->latestReportMonth = newestMonth;
        } else {
            stock->latestReportMonth = newestMonth;
        }
    }
    return 1;
}

void CGraph::StoreMonthlyReportRow(int year, int month, int value1, int value2) {
    MonthRuns months;
    MonthRunsOfSlots(months);
    StoreMonthlyReportRow(months, year, month, value1, value2);
}

void CGraph::MonthRunsOfSlots(MonthRuns& months) const {
    months.count = 0;
    months.ascending = true;
    for (int i = 0; i < barCount; ++i) {
        // A slot next to the last run's whose date begins the same is in the same month.
        if (months.count > 0) {
            MonthRuns::Run& last = months.runs[static_cast<size_t>(months.count - 1)];
            const std::string& date = barDate[i];
            if (last.end == i && date.size() >= 7 &&
                date.compare(0, 7, barDate[i - 1], 0, 7) == 0) {
                last.end = i + 1;
                continue;
            }
        }
        const int month = MonthKeyOfDate(barDate[i]);
        if (month < 0) continue;
        if (months.count > 0) {
            const MonthRuns::Run& last = months.runs[static_cast<size_t>(months.count - 1)];
            months.ascending = months.ascending && last.month < month;
        }
        months.runs[static_cast<size_t>(months.count++)] = {month, i, i + 1};
    }
}

void CGraph::StoreMonthlyReportRow(const MonthRuns& months, int year, int month, int value1,
                                   int value2) {
    // A slot's month is the date's first 7 characters; the row's is "%.4d/%.2d" of it, which
    // only a year of 0-9999 and a month of 0-99 write in 7 characters. A longer key ("2023/123")
    // begins no date.
    if (year < 0 || year > 9999 || month < 0 || month > 99) return;
    const int key = year * 100 + month;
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
