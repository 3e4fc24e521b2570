// The monthly-report file of a stock (getuji/g<code>.csv): two percentages per month, put on
// every bar of that month as the report series 0 and 1.
//
// The file is CP932 text of four header lines and then one row per month, each line read with
// a scan format of its own. The formats are kept as sscanf wrote them and read as sscanf reads
// them, but the fields go into std::string (no header text is too long) and the numbers are
// read by std::from_chars, so a process locale with a ',' decimal reads the same.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "chart/core/Graph.h"
#include "data/stock/Stock.h"
#include "platform/Cp932.h"
#include "platform/RecordLock.h"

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
    std::string text;   // %[^,] and %s
    int integer = 0;    // %d
    double number = 0;  // %lf
};
using ScannedLine = std::array<ScannedField, kFieldsPerLine>;

inline void SkipBlanks(std::string_view& in) {
    size_t n = 0;
    while (n < in.size() && IsBlank(in[n])) ++n;
    in.remove_prefix(n);
}

// A number as %d or %lf reads it: blanks, an optional sign, then what from_chars takes (which
// reads a '-' itself but no '+'). A number out of the type's range does not convert.
template <typename T>
bool ScanNumber(std::string_view& in, T* out) {
    SkipBlanks(in);
    if (!in.empty() && in.front() == '+') {
        in.remove_prefix(1);
        if (!in.empty() && in.front() == '-') return false;
    }
    T value{};
    const auto [end, ec] = std::from_chars(in.data(), in.data() + in.size(), value);
    if (ec != std::errc()) return false;
    in.remove_prefix(static_cast<size_t>(end - in.data()));
    *out = value;
    return true;
}

// The fields of one line read with the format, as sscanf would convert them: the count of
// conversions made before the first that fails.
int ScanLine(std::string_view in, const ScanFormat& format, ScannedLine& fields) {
    int count = 0;
    for (const Directive& d : format) {
        switch (d.step) {
            case Step::End:
                return count;
            case Step::Blanks:
                SkipBlanks(in);
                continue;
            case Step::Char:
                if (in.empty() || in.front() != d.c) return count;
                in.remove_prefix(1);
                continue;
            case Step::Percent:
                SkipBlanks(in);
                if (in.empty() || in.front() != '%') return count;
                in.remove_prefix(1);
                continue;
            default:
                break;
        }
        if (count == kFieldsPerLine) return count;
        ScannedField& field = fields[static_cast<size_t>(count)];
        if (d.step == Step::Text) {
            const size_t n = std::min(in.find(','), in.size());
            if (n == 0) return count;
            field.text.assign(in.substr(0, n));
            in.remove_prefix(n);
        } else if (d.step == Step::Word) {
            SkipBlanks(in);
            size_t n = 0;
            while (n < in.size() && !IsBlank(in[n])) ++n;
            if (n == 0) return count;
            field.text.assign(in.substr(0, n));
            in.remove_prefix(n);
        } else if (d.step == Step::Int) {
            if (!ScanNumber(in, &field.integer)) return count;
        } else if (!ScanNumber(in, &field.number)) {
            return count;
        }
        ++count;
    }
    return count;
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

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The lines of a CP932 file, read whole (the file is closed before the first line is read),
// with LF or CRLF line ends. A line holds the text before its first NUL, as a C string would.
class ReportLines {
public:
    // False when the file cannot be opened or read (a folder, say).
    bool Read(const std::string& path) {
        const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
        if (!file) return false;
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
            bytes_.append(chunk, got);
        return !std::ferror(file.get());
    }
    // The next line in UTF-8, empty for a line that does not decode (it yields no field);
    // nullopt after the last line.
    std::optional<std::string_view> Next() {
        if (pos_ >= bytes_.size()) return std::nullopt;
        const size_t end = std::min(bytes_.find('\n', pos_), bytes_.size());
        std::string_view line(bytes_.data() + pos_, end - pos_);
        pos_ = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = line.substr(0, line.find('\0'));
        if (std::none_of(line.begin(), line.end(), [](char c) { return c & 0x80; })) return line;
        std::optional<std::string> text = plat::Cp932ToUtf8(line);
        decoded_ = text ? std::move(*text) : std::string();
        return std::string_view(decoded_);
    }

private:
    std::string bytes_;
    size_t pos_ = 0;
    std::string decoded_;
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
    const ScanFormat* const headers[] = {&kHeader1, &kHeaderTexts, &kHeader3, &kHeaderTexts};
    for (int i = 0; i < 4; ++i) {
        fields = ScannedLine{};
        const std::optional<std::string_view> line = lines.Next();
        const int n = line ? ScanLine(*line, *headers[i], fields) : 0;
        if (i == 0 && n >= 1) title = fields[0].text;
        if (i == 2 && n >= 1) percentMode = fields[0].integer;
        headerOk = headerOk && n == kFieldsPerLine;
    }
    if (!headerOk) {
        loadMessage = "月次情報ファイル不正" + plat::Cp932Cut(title, kTitleBytes);
        return 0;
    }

    MonthRuns months;
    MonthRunsOfSlots(months);
    int newestYear = 0, newestMonth = 0;
    while (const std::optional<std::string_view> line = lines.Next()) {
        if (ScanLine(*line, kRow, fields) != kFieldsPerLine) break;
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
    for (int i = 0; i < barCount; ++i) {
        const int month = MonthKeyOfDate(barDate[i]);
        if (month < 0) continue;
        if (months.count > 0) {
            MonthRuns::Run& last = months.runs[static_cast<size_t>(months.count - 1)];
            if (last.month == month && last.end == i) {
                last.end = i + 1;
                continue;
            }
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
    for (int r = 0; r < months.count; ++r) {
        const MonthRuns::Run& run = months.runs[static_cast<size_t>(r)];
        if (run.month != key) continue;
        for (int i = run.first; i < run.end; ++i) {
            if (value1 != 0) reportValues[0][i] = value1;
            if (value2 != 0) reportValues[1][i] = value2;
        }
    }
}
