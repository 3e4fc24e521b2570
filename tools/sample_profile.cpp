// Fills a profile folder for trying the charts by hand: settings under <folder>/config, data
// under <folder>/data; charts of 7203 (a split), 6758 (days without trades), 9984 and the
// index 1001 in the three periods, 7203's events, 7203's stored quote with its fundamentals
// (the finance chart), monthly-report files of 7203 (three years of figures) and 6758 (a
// broken header, which each chart load of 6758 reports); the terms accepted and the
// first-start wizard done. Prints the line that starts the program on it.
//
//   mirel_sample_profile <folder>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/settings/RegData.h"
#include "data/stock/QuoteRecord.h"
#include "data/store/QuoteDB.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "support/ChartFixture.h"
#include "support/TestEnv.h"

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string DayText(int year, int month, int day) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", year, month, day);
    return text;
}

// 7203's last quote as the quote store keeps it, the newest of its daily bars: prices in tenths
// of a yen, per-share money in hundredths, the equity ratio in tenths of a percent.
bool WriteToyotaQuote(const std::string& dataFolder,
                      const std::vector<testenv::ChartFileBar>& days) {
    const testenv::ChartFileBar& day = days.back();
    const int previousClose = days[days.size() - 2].close;
    CStockQuoteRecord rec;
    rec.price = day.close * 10;
    rec.open = day.open * 10;
    rec.high = day.high * 10;
    rec.low = day.low * 10;
    rec.change = (day.close - previousClose) * 10;
    rec.volume = static_cast<int32_t>(day.volume);
    rec.shares = 15794987460;
    rec.equityRatio = 382;
    rec.eps = 36522;
    rec.bps = 265418;
    rec.dividend = 9000;
    rec.tradingUnit = 100;
    rec.closingMonth = 3;
    rec.timeText = "15:00";
    unsigned char bytes[CStockQuoteRecord::kSize];
    PackQuoteRecord(rec, bytes);
    CQuoteDB db;
    return db.Open(QuoteDbPath(dataFolder)) && db.WriteRecord("7203", bytes, sizeof bytes);
}

// A monthly-report file (CP932, CRLF): the two header lines of titles, the line of the percent
// mode, and then the rows.
void WriteReportFile(const std::string& dataFolder, const std::string& code,
                     const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    testenv::WriteFileBytes(dataFolder + "/getuji/g" + code + ".csv", plat::Utf8ToCp932(text));
}

// Three years of 7203's monthly sales and production against the same month a year before, up
// to last month (this month's report is not out yet).
std::vector<std::string> ToyotaReport(const plat::LocalTime& today) {
    std::vector<std::string> lines = {
        "月次販売実績,トヨタ自動車,国内外合計," + std::to_string(today.year) + ",前年同月比",
        " 年, 月, 回, 販売台数, 生産台数",
        "0, 2, 36, 0, 前年同月比(%)",
        " 年,  月, 回, 販売台数前年比, 生産台数前年比",
    };
    static const double kSales[] = {4.2, -1.8, 6.5, 2.1, -3.4, 8.9, 1.2, 0.4, -5.1, 3.3, 7.6, -0.9};
    static const double kMade[] = {2.8, -4.5, 5.1, 3.9, -1.2, 6.3, -2.2, 1.7, -6.0, 2.4, 9.1, 0.6};
    int y = today.year, m = today.month;
    std::vector<std::string> rows;
    for (int i = 0; i < 36; ++i) {
        if (--m < 1) m = 12, --y;
        char row[96];
        std::snprintf(row, sizeof row, "%d, %d, %d, %+.1f%%, %+.1f%%", y, m, 36 - i,
                      kSales[i % 12] + (i / 12) * 0.7, kMade[i % 12] - (i / 12) * 0.4);
        rows.insert(rows.begin(), row);
    }
    lines.insert(lines.end(), rows.begin(), rows.end());
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mirel_sample_profile <folder>\n");
        return 2;
    }
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::absolute(argv[1], ec);
    const std::string config = (root / "config").string();
    const std::string data = (root / "data").string();
    const std::string runtime = (root / "run").string();
    for (const std::string& dir : {config, data, runtime}) {
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
            return 1;
        }
    }
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
    // The settings store and the data folder follow these before their first use.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

    CRegData& settings = TheRegData();
    std::string dataFolder;
    if (settings.GetAppDataFolder(dataFolder, 4096) <= 0 || dataFolder.empty()) {
        std::fprintf(stderr, "no data folder under %s\n", data.c_str());
        return 1;
    }
    settings.SetAccept(1);
    settings.SetWizard(1);

    const plat::LocalTime today = plat::Clock().Now();
    const std::string end = DayText(today.year, today.month, today.day);
    struct Stock {
        const char* code;
        int price;  // the newest close's scale, in the file's units
        int splitBack, zeroVolumeEvery;
        bool index;
    };
    const Stock stocks[] = {
        {"7203", 3750, 30, 0, false},
        {"6758", 3200, 0, 7, false},
        {"9984", 8000, 0, 0, false},
        {"1001", 3800000, 0, 0, true},  // hundredths
    };
    bool ok = true;
    unsigned seed = 7;
    std::vector<testenv::ChartFileBar> toyotaDays;  // its quote is its newest day
    for (const Stock& s : stocks) {
        for (int period = 1; period <= 3; ++period) {
            testenv::ChartSeriesShape shape;
            shape.period = period;
            shape.count = 120;
            shape.end = end;
            shape.startPrice = s.price * 2 / 3;
            shape.seed = seed++;
            shape.splitBack = period == 1 ? s.splitBack : 0;
            shape.zeroVolumeEvery = s.zeroVolumeEvery;
            shape.noVolume = s.index;
            const std::vector<testenv::ChartFileBar> bars = testenv::GenerateChartBars(shape);
            if (period == 1 && std::string(s.code) == "7203") toyotaDays = bars;
            ok = testenv::WriteChartFileIn(dataFolder, period, s.code, bars) && ok;
        }
    }
    // 7203's own events, in this month and the two before.
    auto monthBack = [&](int back, int day) {
        int y = today.year, m = today.month - back;
        while (m < 1) m += 12, --y;
        return DayText(y, m, day);
    };
    ok = testenv::WriteEventFileIn(
             dataFolder, "7203",
             {monthBack(2, 6) + ",1,決算発表", monthBack(1, 12) + ",2,株式分割",
              monthBack(0, 3) + ",3,配当落ち"}) &&
         ok;
    ok = toyotaDays.size() >= 2 && WriteToyotaQuote(dataFolder, toyotaDays) && ok;
    WriteReportFile(dataFolder, "7203", ToyotaReport(today));
    // A header laid out by another program: no fields, so the file is reported as broken.
    WriteReportFile(dataFolder, "6758",
                    {"銘柄コード:6758 ソニーグループ株式会社 月次業績", "年月 売上高 前年比",
                     "2026/10 +3.1%", "2026/11 +2.4%"});
    if (!ok) {
        std::fprintf(stderr, "could not write every chart, event or quote file under %s\n",
                     dataFolder.c_str());
        return 1;
    }
    std::printf("XDG_CONFIG_HOME=%s XDG_DATA_HOME=%s XDG_RUNTIME_DIR=%s scripts/run\n",
                Quoted(config).c_str(), Quoted(data).c_str(), Quoted(runtime).c_str());
    return 0;
}
