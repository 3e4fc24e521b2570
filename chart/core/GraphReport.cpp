// The monthly-report file of a stock (getuji/g<code>.csv): two percentages per month, put on
// every bar of that month as the report series 0 and 1.
//
// The file is CP932 text of four header lines and then one row per month, each line read with
// a scan format of its own. The formats are kept as sscanf wrote them and read by a scanner of
// that format language: the fields go into std::string (no header text is too long) and the
// numbers are read by std::from_chars, so a process locale with a ',' decimal reads the same.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "chart/core/Graph.h"
#include "data/stock/Stock.h"
#include "platform/Cp932.h"
#include "platform/RecordLock.h"
#include "platform/TextFile.h"

namespace {

constexpr char kHeader1[] = "%[^,], %[^,], %[^,], %d, %s";
constexpr char kHeaderTexts[] = " %[^,],  %[^,], %[^,], %[^,], %s";
constexpr char kHeader3[] = "%d, %d, %d, %d, %s";
constexpr char kRow[] = "%d, %d, %d, %lf%%, %lf%%";
constexpr int kFieldsPerLine = 5;
// The message shows this many CP932 bytes of line 1's first text.
constexpr size_t kTitleBytes = 31;

struct ScannedField {
    std::string text;   // %[^,] and %s
    int integer = 0;    // %d
    double number = 0;  // %lf
};
using ScannedLine = std::array<ScannedField, kFieldsPerLine>;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void SkipBlanks(std::string_view& in) {
    while (!in.empty() && IsBlank(in.front())) in.remove_prefix(1);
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
// conversions made before the first that fails (blanks in the format match any run of blanks,
// other characters themselves; %% after blanks).
int ScanLine(std::string_view in, std::string_view format, ScannedLine& fields) {
    int count = 0;
    while (!format.empty()) {
        const char f = format.front();
        if (IsBlank(f)) {
            format.remove_prefix(1);
            SkipBlanks(in);
            continue;
        }
        if (f != '%') {
            if (in.empty() || in.front() != f) return count;
            in.remove_prefix(1);
            format.remove_prefix(1);
            continue;
        }
        format.remove_prefix(1);
        if (format.substr(0, 1) == "%") {
            format.remove_prefix(1);
            SkipBlanks(in);
            if (in.empty() || in.front() != '%') return count;
            in.remove_prefix(1);
            continue;
        }
        if (count == kFieldsPerLine) return count;
        ScannedField& field = fields[static_cast<size_t>(count)];
        if (format.substr(0, 4) == "[^,]") {
            format.remove_prefix(4);
            const size_t n = std::min(in.find(','), in.size());
            if (n == 0) return count;
            field.text.assign(in.substr(0, n));
            in.remove_prefix(n);
        } else if (format.substr(0, 1) == "s") {
            format.remove_prefix(1);
            SkipBlanks(in);
            size_t n = 0;
            while (n < in.size() && !IsBlank(in[n])) ++n;
            if (n == 0) return count;
            field.text.assign(in.substr(0, n));
            in.remove_prefix(n);
        } else if (format.substr(0, 1) == "d") {
            format.remove_prefix(1);
            if (!ScanNumber(in, &field.integer)) return count;
        } else if (format.substr(0, 2) == "lf") {
            format.remove_prefix(2);
            if (!ScanNumber(in, &field.number)) return count;
        } else {
            return count;  // not a conversion of these formats
        }
        ++count;
    }
    return count;
}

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
    const plat::TextFileContent file = plat::ReadTextFile(path, plat::FileEncoding::Cp932);
    if (!file.opened) return 0;

    // The lines in file order; a line that does not decode (or is over-long) reads as nothing.
    size_t next = 0, number = 0;
    const size_t lineCount = file.lines.size() + file.malformed.size();
    const auto nextLine = [&]() -> std::optional<std::string_view> {
        if (number >= lineCount) return std::nullopt;
        ++number;
        if (next < file.lines.size() && file.lines[next].number == number)
            return std::string_view(file.lines[next++].text);
        return std::string_view();
    };

    ScannedLine fields;
    int percentMode = 100;
    bool headerOk = true;
    std::string title;
    const char* const headers[] = {kHeader1, kHeaderTexts, kHeader3, kHeaderTexts};
    for (int i = 0; i < 4; ++i) {
        fields = ScannedLine{};
        const std::optional<std::string_view> line = nextLine();
        const int n = line ? ScanLine(*line, headers[i], fields) : 0;
        if (i == 0 && n >= 1) title = fields[0].text;
        if (i == 2 && n >= 1) percentMode = fields[0].integer;
        headerOk = headerOk && n == kFieldsPerLine;
    }
    if (!headerOk) {
        loadMessage = "月次情報ファイル不正" + plat::Cp932Cut(title, kTitleBytes);
        return 0;
    }

    int newestYear = 0, newestMonth = 0;
    while (const std::optional<std::string_view> line = nextLine()) {
        if (ScanLine(*line, kRow, fields) != kFieldsPerLine) break;
        const int year = fields[0].integer, month = fields[1].integer;
        double p1 = fields[3].number, p2 = fields[4].number;
        if (percentMode == 0) {
            p1 += 100;
            p2 += 100;
        }
        StoreMonthlyReportRow(year, month, FigureOf(p1), FigureOf(p2));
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
    // The whole key: a month beyond 12 ("2023/123") is no month, not December.
    char key[32];
    const int n = std::snprintf(key, sizeof key, "%.4d/%.2d", year, month);
    const std::string_view prefix(key, static_cast<size_t>(n));
    for (int i = 0; i < barCount; ++i) {
        if (barDate[i].compare(0, prefix.size(), prefix) != 0) continue;
        if (value1 != 0) reportValues[0][i] = value1;
        if (value2 != 0) reportValues[1][i] = value2;
    }
}
