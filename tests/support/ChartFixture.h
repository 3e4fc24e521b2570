// Chart files and event files for tests, benchmarks, the screenshots and the sample profile:
// generated bars written through the chart store's own upsert (split columns included), and
// per-stock event files in the program's encoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CStock;

namespace testenv {

struct ChartFileBar {
    std::string date;  // YYYY/MM/DD
    int open = 0, high = 0, low = 0, close = 0;
    int64_t volume = 0;
    int divide = 0;     // the adjusted close; the close itself when no split came later
    int divrate = 100;  // close x 100 / divide
};

struct ChartSeriesShape {
    int period = 1;                  // 1 daily (weekdays), 2 weekly (Mondays), 3 monthly (the 1st)
    int count = 120;                 // bars
    std::string end = "2026/12/15";  // the newest bar's date (moved back to a valid one)
    int startPrice = 1000;           // the oldest close, in the file's units
    unsigned seed = 1;
    // A 1:2 split this many bars before the newest (0: none): older bars carry the adjusted
    // close (half) in divide and 200 in divrate, and prices twice as high.
    int splitBack = 0;
    // Every n-th bar (n > 0) has no trade: volume 0, all four prices the previous close.
    int zeroVolumeEvery = 0;
    bool noVolume = false;  // an index: volume 0 on every bar
};

// Deterministic random-walk bars, oldest first; no close is 0.
std::vector<ChartFileBar> GenerateChartBars(const ChartSeriesShape& shape);

// Writes the bars into the chart file at path (created when missing) with CChartDB::UpsertBar
// in one transaction; false on any failure.
bool WriteChartFile(const std::string& path, const std::vector<ChartFileBar>& bars);
// The same into the chart file of (period, code) under the data folder, its folders created.
bool WriteChartFileIn(const std::string& dataFolder, int period, const std::string& code,
                      const std::vector<ChartFileBar>& bars);

// Writes a per-stock event file (event/e<code>.csv under the data folder, CP932, CRLF): the
// header line "日付,ランク,出来事" unless header is false, then the lines as given.
bool WriteEventFileIn(const std::string& dataFolder, const std::string& code,
                      const std::vector<std::string>& lines, bool header = true);

// The chart tests' stock: 7203 トヨタ自動車 of the Prime market (1), sector 17, at `price`.
void SetChartTestStock(CStock& stock, int price);

// Fundamentals of a large sound manufacturer on the stock (BPS 2 800 yen, equity ratio 38 %, EPS
// 330 yen, dividend 90 yen, 1.58 billion shares, unit 100), recalculated at its price: what the
// finance chart shows. A user EPS (hundredths of a yen, -1 none) gives the user's set too. The
// stock's code and price come first.
void SetSampleFundamentals(CStock& stock, int userEps = -1);

}  // namespace testenv
