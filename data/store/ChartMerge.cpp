#include "data/store/ChartMerge.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "data/DataFolder.h"
#include "data/common/Helpers.h"
#include "data/stock/Stock.h"
#include "data/store/ChartDB.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The volume and stamp a merge writes into one bar.
struct MergeVolume {
    int64_t volume;
    int stamp;
};

MergeVolume ChooseVolume(bool exists, int64_t storedVolume, int storedStamp, bool closed,
                         bool daily, bool equity, int64_t quoteVolume, int stamp) {
    if (exists && storedStamp == stamp) return {storedVolume, stamp};
    if (closed) {
        if (!exists || daily) return {quoteVolume, stamp};
        // The equity merge's open-session placeholder (stamp 0) is replaced, not added to.
        if (equity && storedStamp == 0) return {quoteVolume, stamp};
        return {storedVolume + quoteVolume, stamp};
    }
    if (exists) return {storedVolume, storedStamp};
    return {equity ? 1 : 0, 0};
}

}  // namespace

plat::LocalTime QuoteTradingDate(const std::string& t, const plat::LocalTime& today) {
    if (t.size() >= 5 && IsDigit(t[0]) && IsDigit(t[1]) && t[2] == '/' && IsDigit(t[3]) &&
        IsDigit(t[4])) {
        int month = (t[0] - '0') * 10 + (t[1] - '0');
        int day = (t[3] - '0') * 10 + (t[4] - '0');
        int year = today.year;
        if (today.month == 1 && month == 12) --year;
        if (month >= 1 && month <= 12 && day >= 1 && day <= plat::DaysInMonth(year, month)) {
            return plat::MakeLocalTime(year, month, day);
        }
    }
    return plat::MakeLocalTime(today.year, today.month, today.day);
}

bool IsSessionClosedText(const std::string& t) {
    if (t.find("終値") != std::string::npos) return true;
    if (t.size() <= 5) return false;
    int hour = 0, minute = 0;
    if (std::sscanf(t.c_str() + 6, "%d:%d", &hour, &minute) < 1) return false;
    // Compared part by part: the hour of a damaged page text may be any int.
    return hour > 15 || (hour == 15 && minute >= 30);
}

int MergeQuoteValuesIntoCharts(const ChartMergeQuote& q, bool equity) {
    if (q.price == 0 || q.timeText.empty() || !IsDigit(q.timeText[0])) return 0;

    const plat::LocalTime date = QuoteTradingDate(q.timeText, plat::Clock().Now());
    const int stamp = date.Ymd();
    const bool closed = IsSessionClosedText(q.timeText);

    int open = q.open, high = q.high, low = q.low, price = q.price;
    if (equity && IsEquityCode(q.code)) {
        // Chart files keep whole yen for ordinary stocks.
        open /= 10;
        high /= 10;
        low /= 10;
        price /= 10;
    }

    int mondayYear = date.year, mondayMonth = date.month, mondayDay = date.day;
    plat::AddDays(mondayYear, mondayMonth, mondayDay, -((date.weekday + 6) % 7));
    struct Target {
        int period;
        std::string key;
    } const targets[] = {
        {kChartMonthly, DateText(date.year, date.month, 1)},
        {kChartWeekly, DateText(mondayYear, mondayMonth, mondayDay)},
        {kChartDaily, DateText(date.year, date.month, date.day)},
        {kChartYearly, DateText(date.year, 1, 1)},
    };

    const std::string dataFolder = TheDataFolder().Path();
    int written = 0;
    for (const Target& t : targets) {
        // A period that fails goes on with the next.
        std::string path = ChartDbPathIn(dataFolder, t.period, q.code);
        if (path.empty()) continue;
        const bool daily = t.period == kChartDaily;
        // A file not made yet (every file of an update on a new data folder) is made with its
        // bar in one step; one that stands meanwhile is merged into below.
        const MergeVolume fresh = ChooseVolume(false, 0, 0, closed, daily, equity, q.volume, stamp);
        const ChartMergeBar bar{.date = t.key.c_str(),
                                .open = open,
                                .high = high,
                                .low = low,
                                .close = price,
                                .volume = fresh.volume,
                                .divide = price,
                                .divrate = 100,
                                .updateDt = fresh.stamp};
        NewChartFile made = MakeChartFileWithBar(path, bar);
        if (made == NewChartFile::kNoFolder && GetChartDbPath(t.period, q.code, path))
            made = MakeChartFileWithBar(path, bar);
        if (made == NewChartFile::kMade) {
            ++written;
            continue;
        }
        CChartDB db;
        // The chart folders are made only when the file cannot be opened without them.
        if (!db.Open(path) && !(GetChartDbPath(t.period, q.code, path) && db.Open(path))) continue;
        // The bar is read and written in one transaction: no other writer comes in between.
        if (!db.BeginImmediateTransaction()) continue;
        int64_t storedVolume = 0;
        int storedStamp = 0;
        const CChartDB::Lookup found = db.LookupBar(t.key.c_str(), &storedVolume, &storedStamp);
        if (found == CChartDB::Lookup::Failed) continue;  // never mistake it for no bar
        const bool exists = found == CChartDB::Lookup::Found;
        const MergeVolume v =
            ChooseVolume(exists, storedVolume, storedStamp, closed, daily, equity, q.volume, stamp);
        if (db.WriteMergeBar(found, t.key.c_str(), open, high, low, price, v.volume, price, 100,
                             v.stamp) &&
            db.Commit()) {
            ++written;
        }
    }
    return written;
}
