/*
 * Builds price bars from a seed and stores them, along with event files and a filled-in stock, as
 * test data. GenerateChartBars takes its dates from BarDates, walks the prices from oldest to
 * newest, then rescales the older bars if a split is asked for. The result goes to WriteChartFile,
 * directly or through WriteChartFileIn, which finds the path and makes the folders.
 */
#include "support/ChartFixture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include "data/stock/Stock.h"
#include "data/store/ChartDB.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"

namespace testenv {

namespace {

struct Day {
    int year, month, day;
};

// Fields that sscanf cannot read keep their defaults, so "2025/3" gives 2025/03/15. Ranges are not
// checked.
Day ParseDay(const std::string& text) {
    Day d{2026, 12, 15};
    std::sscanf(text.c_str(), "%d/%d/%d", &d.year, &d.month, &d.day);
    return d;
}

std::string DayText(const Day& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", d.year, d.month, d.day);
    return text;
}

// The bar dates of the period, newest last.
std::vector<std::string> BarDates(const ChartSeriesShape& shape) {
    Day d = ParseDay(shape.end);
    std::vector<std::string> dates;
    if (shape.period == 3) {
        d.day = 1;
        for (int i = 0; i < shape.count; ++i) {
            dates.push_back(DayText(d));
            // Stepping back from 2026/01/01 makes the month 0, which turns into 2025/12/01.
            if (--d.month == 0) d = {d.year - 1, 12, 1};
        }
    } else {
        if (shape.period == 2) {
            // Weekday counts from Sunday as 0, so this goes back to the week's Monday: Tuesday
            // 2026/12/15 gives (2 + 6) % 7 = 1 day, a Sunday 6.
            plat::AddDays(d.year, d.month, d.day,
                          -((plat::Weekday(d.year, d.month, d.day) + 6) % 7));
        }
        // Counts the dates kept, not the days passed, because weekends are skipped. Weekly steps
        // of 7 stay on Mondays.
        while (static_cast<int>(dates.size()) < shape.count) {
            const int w = plat::Weekday(d.year, d.month, d.day);
            if (w != 0 && w != 6) dates.push_back(DayText(d));
            plat::AddDays(d.year, d.month, d.day, shape.period == 2 ? -7 : -1);
        }
    }
    std::reverse(dates.begin(), dates.end());
    return dates;
}

}  // namespace

std::vector<ChartFileBar> GenerateChartBars(const ChartSeriesShape& shape) {
    // Bars depend on the order of the draws: moving or adding one changes what follows for the
    // same seed. No-trade bars and noVolume skip draws, which shifts the sequence too.
    std::mt19937 rng(shape.seed);
    std::uniform_int_distribution<int> step(-30, 32);  // per mille, drifting up a little
    std::uniform_int_distribution<int> wick(0, 15);
    std::uniform_int_distribution<int> shares(50, 400);
    const std::vector<std::string> dates = BarDates(shape);
    std::vector<ChartFileBar> bars;
    bars.reserve(dates.size());
    int close = std::max(shape.startPrice, 10);
    const int n = static_cast<int>(dates.size());
    for (int i = 0; i < n; ++i) {
        ChartFileBar bar;
        bar.date = dates[i];
        const int previous = close;
        const bool noTrade = shape.zeroVolumeEvery > 0 && i > 0 && i % shape.zeroVolumeEvery == 0;
        if (noTrade) {
            bar.open = bar.high = bar.low = bar.close = close;
        } else {
            // From 1000 a step of 20 gives 1020. The floor of 10 keeps the walk away from 0.
            close = std::max(10, previous + previous * step(rng) / 1000);
            bar.open = std::max(10, previous + previous * (step(rng) / 3) / 1000);
            bar.close = close;
            // The high ends at least 1 above both open and close: open 1005, close 1020 and wick
            // 15 give 1020 + 15 = 1035.
            bar.high = std::max(bar.open, close) + std::max(1, close * wick(rng) / 1000);
            bar.low = std::max(1, std::min(bar.open, close) - close * wick(rng) / 1000);
            bar.volume = shape.noVolume ? 0 : int64_t{shares(rng)} * 1000;
        }
        bars.push_back(bar);
    }
    // Before the split the file holds the prices as they were (twice today's scale) with the
    // adjusted close beside them.
    const int firstAfterSplit = shape.splitBack > 0 ? n - shape.splitBack : 0;
    // With 120 bars and splitBack 20, bars 0 to 99 are rescaled; a splitBack of n or more rescales
    // none.
    for (int i = 0; i < n; ++i) {
        ChartFileBar& bar = bars[i];
        if (i < firstAfterSplit) {
            // Must be taken before close is doubled: 1020 stays in divide while close becomes
            // 2040.
            bar.divide = bar.close;
            bar.open *= 2;
            bar.high *= 2;
            bar.low *= 2;
            bar.close *= 2;
            bar.volume /= 2;
            bar.divrate = 200;
        } else {
            bar.divide = bar.close;
            bar.divrate = 100;
        }
    }
    return bars;
}

bool WriteChartFile(const std::string& path, const std::vector<ChartFileBar>& bars) {
    CChartDB db;
    if (!db.Open(path) || !db.BeginTransaction()) return false;
    for (const ChartFileBar& b : bars) {
        if (!db.UpsertBar(b.date.c_str(), b.open, b.high, b.low, b.close, b.volume, b.divide,
                          b.divrate))
            return false;
    }
    return db.Commit();
}

bool WriteChartFileIn(const std::string& dataFolder, int period, const std::string& code,
                      const std::vector<ChartFileBar>& bars) {
    const std::string path = ChartDbPathIn(dataFolder, period, code);
    if (path.empty()) return false;
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing; folders that already
    // exist are no error.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return !ec && WriteChartFile(path, bars);
}

bool WriteEventFileIn(const std::string& dataFolder, const std::string& code,
                      const std::vector<std::string>& lines, bool header) {
    const std::string folder = plat::JoinPath(dataFolder, "event");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return false;
    std::vector<std::string> all;
    if (header) all.push_back("日付,ランク,出来事");
    all.insert(all.end(), lines.begin(), lines.end());
    return plat::WriteTextFileSafely(plat::JoinPath(folder, "e" + code + ".csv"), all,
                                     plat::FileEncoding::Cp932);
}

void SetChartTestStock(CStock& stock, int price) {
    stock.code = "7203";
    stock.displayName = "7203 トヨタ自動車";
    stock.market = 1;
    stock.sector = 17;
    stock.price = price;
}

void SetSampleFundamentals(CStock& stock, int userEps) {
    CFundamental& f = stock.funda;
    // The share count is passed whole, while BPS, EPS and dividend are in hundredths of a yen
    // (33000 is 330 yen) and the equity ratio in tenths of a percent. Recalc runs last so that it
    // sees every value set here.
    f.SetShares(1579498746);
    f.SetTradingUnit(100);
    f.SetBps(280000);
    f.SetEquityRatio(380);
    f.SetEps(33000);
    f.SetDividend(9000);
    f.SetClosingMonth(3);
    f.SetUserEps(userEps);
    f.Recalc();
}

}  // namespace testenv
