#include "app/core/ChartCsvImport.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "data/common/MessageBox.h"
#include "data/stock/Stock.h"
#include "data/store/ChartDB.h"
#include "doc/QuoDoc.h"
#include "platform/Clock.h"
#include "platform/FileCopy.h"
#include "platform/Messages.h"
#include "platform/SqliteSetup.h"

namespace {

// The line format's scanner, as sscanf would read it: blanks before a number are skipped, the
// separators must stand exactly. A number that overflows still counts as read (sscanf gives
// it), and marks the line bad.
class LineScanner {
public:
    explicit LineScanner(std::string_view line)
        : p_(line.data()), end_(line.data() + line.size()) {}

    bool Int(int& value) {
        SkipBlanks();
        const char* start = SkipPlus();
        const auto [ptr, ec] = std::from_chars(start, end_, value);
        if (ptr == start) return false;
        if (ec == std::errc::result_out_of_range) bad = true;
        p_ = ptr;
        return true;
    }
    bool Double(double& value) {
        SkipBlanks();
        const char* start = SkipPlus();
        const auto [ptr, ec] = std::from_chars(start, end_, value);
        if (ptr == start) return false;
        if (ec == std::errc::result_out_of_range) bad = true;
        p_ = ptr;
        return true;
    }
    bool Literal(char c) {
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }

    bool bad = false;

private:
    void SkipBlanks() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\r' || *p_ == '\n' ||
                              *p_ == '\v' || *p_ == '\f'))
            ++p_;
    }
    // A '+' sign, which from_chars does not take, when a digit or point follows it.
    const char* SkipPlus() {
        if (p_ != end_ && *p_ == '+' && p_ + 1 != end_ && *(p_ + 1) != '-' && *(p_ + 1) != '+')
            return p_ + 1;
        return p_;
    }
    const char* p_;
    const char* end_;
};

// value / ratio * scale + 0.5 truncated toward zero, when that fits an int.
// A price is above 0 once scaled and rounded, and fits an int; any other is no price.
bool ScaledPrice(double value, double ratio, int scale, int& out) {
    const double x = value / ratio * scale + 0.5;
    if (!(x >= 1.0 && x < static_cast<double>(std::numeric_limits<int>::max()) + 1.0)) return false;
    out = static_cast<int>(x);
    return true;
}

int YearOf(const std::string& date) {
    return std::atoi(date.substr(0, 4).c_str());
}

// The grouping key of a bar's date for the weekly, monthly and yearly period.
int GroupKey(int period, const std::string& date) {
    const int y = YearOf(date), m = std::atoi(date.c_str() + 5), d = std::atoi(date.c_str() + 8);
    switch (period) {
        case kChartWeekly:
            return y * 100 + ChartWeekNumber(y, m, d);
        case kChartMonthly:
            return y * 100 + m;
        default:
            return y;
    }
}

int64_t AddVolumes(int64_t a, int64_t b) {
    int64_t sum;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

// The bars of a period, grouped from the daily bars (the daily bars themselves for period 1).
std::vector<ChartBar> PeriodBars(int period, const std::vector<ChartBar>& daily) {
    if (period == kChartDaily) return daily;
    std::vector<ChartBar> out;
    int key = 0;
    ChartBar group;
    auto flush = [&] {
        if (period == kChartYearly) group.date = group.date.substr(0, 4) + "/01/01";
        out.push_back(group);
    };
    bool open = false;
    for (const ChartBar& bar : daily) {
        const int k = GroupKey(period, bar.date);
        if (open && k != key) {
            flush();
            open = false;
        }
        if (!open) {
            group = bar;
            key = k;
            open = true;
            continue;
        }
        group.high = std::max(group.high, bar.high);
        group.low = std::min(group.low, bar.low);  // a zero low too
        group.close = bar.close;
        group.volume = AddVolumes(group.volume, bar.volume);
        group.date = bar.date;  // the group's last trading day
    }
    if (open) flush();
    return out;
}

// Renames the new file over the old one while the old one is locked exclusively, so that no
// writer of the old file is inside a transaction (with a journal that a reader of the new file
// would take for its own) at that moment. A writer that kept the old file open afterwards can
// no longer write (SQLite refuses a moved file).
bool ReplaceDatabase(const std::string& fresh, const std::string& path) {
    sqlite3* old = nullptr;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        plat::SetUpSqlite();
        if (sqlite3_open_v2(path.c_str(), &old, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                            nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(old, 5000);
            sqlite3_exec(old, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        }
    }
    const bool placed = plat::PlaceFile(fresh, path, plat::PlaceMode::kReplace);
    sqlite3_close(old);
    return placed;
}

bool BuildPeriod(const std::string& path, const std::vector<ChartBar>& bars) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::filesystem::create_directories(folder, ec);
    const std::string temp = plat::CreateFileBeside(path);
    if (temp.empty()) return false;
    bool ok;
    {
        CChartDB db;
        ok = db.Open(temp) && db.BeginTransaction();
        for (size_t i = 0; ok && i < bars.size(); ++i) {
            const ChartBar& b = bars[i];
            ok = db.UpsertBar(b.date.c_str(), b.open, b.high, b.low, b.close, b.volume, 0, 100);
        }
        ok = ok && db.Commit();
    }
    // The chart store does not sync its writes; a file that replaces another must be on the disk
    // before it takes the other's name.
    if (ok && plat::SyncFile(temp) && ReplaceDatabase(temp, path)) {
        // The store keeps an empty journal beside each file it wrote; the temporary name's goes.
        unlink((temp + "-journal").c_str());
        return true;
    }
    unlink(temp.c_str());
    unlink((temp + "-journal").c_str());
    return false;
}

std::string Format(const char* pattern, const std::string& value) {
    std::string text = pattern;
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// Shows the stock in the list: alone in the search results when the list does not show it.
void ShowStockInList(CQuoDoc& doc, IChartCsvShell& shell, CStock* stock) {
    IListView* list = doc.ListView();
    if (list == nullptr) return;
    if (list->FindStockByCode(stock->code.c_str()) == nullptr) {
        if (ITreeView* tree = doc.TreeView()) tree->SelectFolder(FolderKind::kFound, 0);
        shell.SetBusy(true);
        list->ResetListSort();
        list->ResetList(1);
        list->SuspendDrawing();
        list->AddStock(stock);
        list->ResumeDrawing();
        list->SortItems();
        list->UpdateRowCounts();
        shell.SetBusy(false);
    }
    list->SelectStock(stock);
    list->AutoSizeColumns();
}

}  // namespace

std::string ChartCsvCode(std::string_view fileName) {
    const size_t cut = std::min(fileName.find_first_of("._"), size_t{15});
    return std::string(fileName.substr(0, std::min(cut, fileName.size())));
}

int ChartWeekNumber(int year, int month, int day) {
    int dayOfYear = day - 1;
    for (int m = 1; m < month; ++m) dayOfYear += plat::DaysInMonth(year, m);
    const int w = plat::Weekday(year, month, day);  // 0 Sunday
    const int weekday = w == 0 ? 7 : w;             // 1 Monday .. 7 Sunday
    return (dayOfYear - weekday + 8) / 7;
}

bool ParseChartCsvLine(std::string_view line, int scale, ChartBar& bar) {
    LineScanner scan(line);
    int y = 0, m = 0, d = 0;
    double v[6] = {};
    int count = 0;
    if (scan.Int(y) && ++count && scan.Literal('/') && scan.Int(m) && ++count &&
        scan.Literal('/') && scan.Int(d) && ++count) {
        for (double& value : v) {
            if (!scan.Literal(',') || !scan.Double(value)) break;
            ++count;
        }
    }
    if (count < 8 || scan.bad) return false;
    if (y < 1900 || y > 2099 || m < 1 || m > 12 || d < 1 || d > plat::DaysInMonth(y, m))
        return false;
    for (int i = 0; i < count - 3; ++i) {
        if (!std::isfinite(v[i])) return false;
    }
    const double close = v[3];
    const double adjusted = count == 9 && v[5] > 0 ? v[5] : close;
    double ratio = 1;
    if (close > 0 && adjusted > 0 && close / adjusted >= 0.001) ratio = close / adjusted;
    ChartBar out;
    if (!ScaledPrice(v[0], ratio, scale, out.open) || !ScaledPrice(v[1], ratio, scale, out.high) ||
        !ScaledPrice(v[2], ratio, scale, out.low) || !ScaledPrice(v[3], ratio, scale, out.close))
        return false;
    // 2^63 is exact as a double; a volume must be below it.
    if (!(v[4] > -9223372036854775808.0 - 1.0 && v[4] < 9223372036854775808.0)) return false;
    out.volume = static_cast<int64_t>(v[4]);
    char date[40];  // the checked fields need 10
    std::snprintf(date, sizeof date, "%04d/%02d/%02d", y, m, d);
    out.date = date;
    bar = std::move(out);
    return true;
}

CsvRead ReadChartCsv(const std::string& path, int scale, std::vector<ChartBar>& bars) {
    bars.clear();
    // A regular file only: a pipe or a device (a link to /dev/zero) would never end. Opened
    // without waiting, so that a pipe with no writer cannot hold the window either.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return CsvRead::kOpenFailed;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return CsvRead::kOpenFailed;
    }
    FILE* file = fdopen(fd, "rb");
    if (file == nullptr) {
        close(fd);
        return CsvRead::kOpenFailed;
    }
    char buffer[kChartCsvLineBytes + 1];
    // What is read of the file at most: a file of 8000 good lines is far below it, a file
    // without line ends stops there.
    size_t budget = kChartCsvMaxBytes;
    // One physical line: its first 255 bytes, the rest dropped. False at the end of the file
    // or of the budget.
    auto readLine = [&](std::string_view& line) {
        if (budget == 0 || std::fgets(buffer, static_cast<int>(std::min(sizeof buffer, budget + 1)),
                                      file) == nullptr)
            return false;
        size_t n = std::strlen(buffer);
        budget -= std::min(budget, n);
        if (n > 0 && buffer[n - 1] == '\n') {
            --n;
        } else {
            int c;
            while (budget > 0 && (c = std::getc(file)) != EOF) {
                --budget;
                if (c == '\n') break;
            }
        }
        if (n > 0 && buffer[n - 1] == '\r') --n;
        line = std::string_view(buffer, n);
        return true;
    };
    std::string_view line;
    if (readLine(line)) {  // the header
        ChartBar bar;
        while (bars.size() < static_cast<size_t>(kChartCsvMaxBars) && readLine(line)) {
            if (ParseChartCsvLine(line, scale, bar)) bars.push_back(bar);
        }
    }
    std::fclose(file);
    std::reverse(bars.begin(), bars.end());
    return CsvRead::kOk;
}

int StoreChartBars(const std::string& dataFolder, std::string_view code,
                   const std::vector<ChartBar>& bars) {
    int built = 0;
    for (int period = kChartDaily; period <= kChartYearly; ++period) {
        const std::string path = ChartDbPathIn(dataFolder, period, code);
        if (path.empty()) continue;
        if (BuildPeriod(path, PeriodBars(period, bars))) ++built;
    }
    return built;
}

bool IsChartCsvStock(const CStock* stock) {
    return stock != nullptr && IsEquityCode(stock->code) && stock->sector >= 1 &&
           stock->sector <= 33 && stock->market < 16;
}

void ImportChartCsv(CQuoDoc& doc, IChartCsvShell& shell) {
    if (doc.UpdateEngine().IsChartUpdating()) return;
    CRegData& settings = doc.Settings();
    std::string documents, initial, path;
    settings.GetDocumentFolder(documents, CDataFolder::kPathBytes);
    settings.GetChartCSVFolder(initial, CDataFolder::kPathBytes, documents.c_str());
    if (!shell.ChooseCsvFile(initial, path) || path.empty()) return;
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) settings.SetChartCSVFolder(path.substr(0, slash));

    const std::string code =
        ChartCsvCode(slash == std::string::npos ? path : path.substr(slash + 1));
    StockList domestic;
    doc.Universe().GetDomesticStocks(&domestic, 0);
    const auto found = std::find_if(domestic.begin(), domestic.end(),
                                    [&](const CStock* s) { return s->code == code; });
    if (found == domestic.end()) {
        MessageBoxOk(Format(kChartCsvUnknownCode, code));
        return;
    }
    CStock* stock = *found;
    ShowStockInList(doc, shell, stock);
    if (MessageBoxYesNo(Format(kChartCsvQuestion, stock->name)) != plat::kIdYes) return;

    std::vector<ChartBar> bars;
    shell.SetBusy(true);
    const CsvRead read = ReadChartCsv(path, stock->IsEquity() ? 1 : 100, bars);
    shell.SetBusy(false);
    if (read == CsvRead::kOpenFailed) {
        MessageBoxOk(kChartCsvOpenFailed);
        return;
    }
    if (bars.empty()) {
        MessageBoxOk(kChartCsvNoData);
        return;
    }
    // A chart update begun while the questions were open writes these files too.
    if (doc.UpdateEngine().IsChartUpdating()) return;
    const std::string folder = doc.Data().DataFolder().Path();
    if (folder.empty()) return;
    StoreChartBars(folder, stock->code, bars);

    if (IChartView* chart = doc.ChartView()) {
        const int kind = chart->CurrentKind();
        if (kind >= kChartDaily && kind <= kChartMonthly) {
            chart->ReloadPeriod(kind, stock);
        } else if (kind == 4) {
            // The multi-chart screen: every pane reloads.
            chart->ReloadPanes();
        }
    }
}
