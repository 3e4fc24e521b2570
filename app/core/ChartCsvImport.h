// The time-series CSV import: one file of one stock's daily prices, named after the stock's
// code, rebuilds that stock's daily, weekly, monthly and yearly chart files.
//
// The file: a header line, then lines "Y/M/D,open,high,low,close,volume[,adjusted close]",
// newest first as the quote service writes them. Only a regular file is read (a pipe or a
// device would never end). Reading is bounded: a line is taken as at most its first 255 bytes
// (the rest of that physical line is dropped, never read as a line of its own), at most 8000
// lines are taken, and at most kChartCsvMaxBytes are read. A line is skipped, and not counted,
// when it has fewer than 8 values, a date that is no real day of 1900-2099, a value that is not
// finite, a price of 0 or below, or a price or volume that does not fit its integer once
// adjusted and scaled. Numbers are read independent of the process locale.
//
// Storing: each period's file is built whole in a temp file beside it and renamed over the old
// one, so a period that cannot be built keeps its old file, and a reader never sees a half
// rebuilt one. The path comes from the matched stock's own code, never from the file name.
//
// Threads: UI thread (ImportChartCsv); the parse and StoreChartBars use no shared state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CQuoDoc;
class CStock;

inline constexpr int kChartCsvMaxBars = 8000;
inline constexpr size_t kChartCsvLineBytes = 255;
// 8000 lines of 255 bytes take 2 MB; skipped lines and long tails are allowed four times that.
inline constexpr size_t kChartCsvMaxBytes = 4 * (kChartCsvMaxBars + 1) * (kChartCsvLineBytes + 1);

inline constexpr const char* kChartCsvFilter = "CSVファイル (*.csv)";
inline constexpr const char* kChartCsvUnknownCode = "銘柄コード %s がリストにありません。";
inline constexpr const char* kChartCsvQuestion = "銘柄: %s\nこのファイルを読み込みますか？";
inline constexpr const char* kChartCsvOpenFailed = "ファイルを開けませんでした。";
inline constexpr const char* kChartCsvNoData = "データが読み込めませんでした。";

// One daily bar in the chart store's units.
struct ChartBar {
    std::string date;  // "YYYY/MM/DD"
    int open = 0, high = 0, low = 0, close = 0;
    int64_t volume = 0;
    bool operator==(const ChartBar&) const = default;
};

// The code a file name stands for: the name up to its first '.' or '_', at most 15
// characters.
std::string ChartCsvCode(std::string_view fileName);

// One data line as a bar, adjusted by the ratio of close to adjusted close and multiplied by
// scale (1 for an ordinary stock, 100 otherwise); false when the line is skipped.
bool ParseChartCsvLine(std::string_view line, int scale, ChartBar& bar);

enum class CsvRead { kOk, kOpenFailed };
// Reads the file's bars (header skipped, at most 8000), oldest first (the file's order
// reversed).
CsvRead ReadChartCsv(const std::string& path, int scale, std::vector<ChartBar>& bars);

// The weekly grouping key's week number: weeks start on Monday; the days of January before
// the first Monday are week 0.
int ChartWeekNumber(int year, int month, int day);

// Rebuilds the code's four chart files under the data folder from the daily bars (oldest
// first): the daily bars as given, then the weekly, monthly and yearly bars grouped from them.
// The number of periods rebuilt (4 when all were).
int StoreChartBars(const std::string& dataFolder, std::string_view code,
                   const std::vector<ChartBar>& bars);

// What the import asks of the windows.
class IChartCsvShell {
public:
    virtual ~IChartCsvShell() = default;
    // The file chooser (kChartCsvFilter, "*.csv", an existing file) starting in the folder;
    // false on cancel.
    virtual bool ChooseCsvFile(const std::string& initialFolder, std::string& path) = 0;
    virtual void SetBusy(bool busy) = 0;
};

// The import: the file chosen (its folder remembered), the stock found among the domestic
// stocks by the file name's code and shown in the list (alone in the search results when the
// list does not show it), the question, the read, StoreChartBars, and the chart view told.
// Nothing while a chart update runs, tested again before the files are written.
void ImportChartCsv(CQuoDoc& doc, IChartCsvShell& shell);

// The import window's acceptance rule: an ordinary stock code, sector 1-33, market below 16.
bool IsChartCsvStock(const CStock* stock);
