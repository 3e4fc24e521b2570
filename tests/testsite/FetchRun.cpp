/*
 * Runs the program's own fetchers once for a single stock against a site that is already serving,
 * then prints what they returned and what can be read back from disk. RunFetch registers local
 * settings and a local data folder as the process-wide ones, points the site configuration at the
 * test site and starts the HTTP client before it builds the fetchers. These share one record lock
 * and one quote store through a FetchContext. PrintBars then opens the chart files separately, and
 * the registrations are withdrawn before the locals go out of scope.
 */
#include "FetchRun.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "data/DataFolder.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/store/ChartDB.h"
#include "data/store/QuoteDB.h"
#include "doc/CalendarDateHolder.h"
#include "platform/RecordLock.h"
#include "platform/StockCode.h"
#include "update/DocParse.h"
#include "update/SiteConfig.h"
#include "update/SocketFetch.h"

namespace {

// Indexed by period number, 1 to 3; the empty entry fills index 0.
const char* const kPeriodNames[] = {"", "daily", "weekly", "monthly"};

// Prints the total row count of a period's chart file and at most three of its bars. A period
// without a path prints nothing.
void PrintBars(int period, const std::string& code) {
    std::string path;
    if (!GetChartDbPath(period, code, path)) return;
    CChartDB db;
    if (!db.Open(path)) {
        std::printf("  %-7s cannot open %s\n", kPeriodNames[period], path.c_str());
        return;
    }
    char dates[3][kChartDateSize];
    int opens[3], highs[3], lows[3], closes[3];
    int64_t volumes[3];
    const int n = db.ReadBars(dates, opens, highs, lows, closes, volumes, nullptr, nullptr, 3,
                              nullptr, false);
    std::printf("  %-7s %d bars in %s\n", kPeriodNames[period],
                CountChartDbRows(period, code.c_str()), path.c_str());
    // Goes backwards, so the bars appear in the reverse of the order ReadBars gave them; with no
    // bars the loop does not run.
    for (int i = n - 1; i >= 0; --i) {
        std::printf("          %s  open %d high %d low %d close %d volume %lld\n", dates[i],
                    opens[i], highs[i], lows[i], closes[i], static_cast<long long>(volumes[i]));
    }
}

}  // namespace

// Returns 2 for an unusable code and 1 for a folder, store or fetch that failed. The site must
// have been started, as its base address is read here.
int RunFetch(testsite::TestSite& site, const std::string& code, int market,
             const std::string& dataFolder) {
    // The code becomes part of chart file paths, so it is checked before anything is created.
    if (!plat::IsCodeSafeForPath(code)) {
        std::fprintf(stderr, "testsite: %s is not a stock code\n", code.c_str());
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    const std::string folderPath = std::filesystem::absolute(dataFolder, ec).lexically_normal();
    // ec now holds only the result of absolute(), which overwrote that of create_directories; a
    // folder that could not be made is caught by the directory test.
    if (ec || !std::filesystem::is_directory(folderPath)) {
        std::fprintf(stderr, "testsite: cannot use the data folder %s\n", dataFolder.c_str());
        return 1;
    }

    // Default settings without opening the user's settings store, the given data folder, every
    // host on this site.
    CRegData settings;
    // Both registrations hold pointers to locals of this function, so every path after this point
    // has to reach the unregistering at the end.
    RegisterRegData(&settings);
    CDataFolder folder(settings, folderPath);
    RegisterDataFolder(&folder);
    SetSiteConfig(SiteConfig::ForBase(site.Base()));
    InitHttpClient();

    // Stays 1 if the store does not open.
    int status = 1;
    {
        // The inner block destroys the fetchers, the store and the lock before the settings and
        // folder are unregistered.
        plat::RecordLock lock;
        CQuoteDB store;
        const std::string storePath = QuoteDbPath(folderPath);
        if (!store.Open(storePath)) {
            std::fprintf(stderr, "testsite: cannot open the quote store %s\n", storePath.c_str());
        } else {
            // A standalone record that belongs to no loaded universe; the fetchers fill it in and
            // the report below reads it.
            CStock stock;
            stock.code = code;
            stock.market = market;
            stock.sector = 16;
            FetchContext context;
            context.recordLock = &lock;
            context.quoteStore = &store;
            // Depends on SetSiteConfig having run above.
            context.sites = CurrentPageSites();
            CalendarDateHolder calendar;  // empty: today
            CFetchers fetchers(context, &calendar);

            std::printf("fetching %s (market %d) from %s into %s\n", code.c_str(), market,
                        site.Base().c_str(), folderPath.c_str());
            const int quoteError = fetchers.Quote(1).FetchQuote(&stock);
            bool daily = false;
            // All three periods are tried even if one fails, but only the daily result counts
            // towards the exit status.
            for (int period = 1; period <= 3; ++period) {
                const bool stored = fetchers.Chart(period).FetchHistory(period, &stock, false);
                if (period == 1) daily = stored;
                std::printf("history %-7s %s\n", kPeriodNames[period],
                            stored ? "stored" : "not stored");
            }
            std::vector<CStock*> stocks{&stock};
            const int walked = fetchers.Chart(4).FetchFundamentals(stocks, {});
            const int version = fetchers.Chart(4).FetchLatestVersion();
            std::string homePage;
            const bool linked = fetchers.Link().FetchHomePageUrl(&stock, homePage);

            unsigned char record[kQuoteRecordBytes];
            // Reads the record back from the store, so the report shows what was saved and not
            // just what the fetcher returned.
            const int recordBytes = store.ReadRecord(code.c_str(), record, sizeof record);
            {
                // The fetchers were given this same lock, so the stock's fields are read under it.
                // The block releases it before the chart files are opened.
                plat::SharedRecordLock reading(lock);
                std::printf(
                    "quote: error %d  price %s  open %d high %d low %d volume %d  time %s\n",
                    quoteError, stock.QuoteTexts().priceText.c_str(), stock.open, stock.high,
                    stock.low, stock.volume, stock.timeText.c_str());
                std::printf(
                    "fundamentals: %s  equity ratio %d  bps %d  eps %d  dividend %d  "
                    "closing month %d  unit %d  shares %lld\n",
                    walked > 0 ? "read" : "not read", stock.funda.equityRatio, stock.funda.bps,
                    stock.funda.eps, stock.funda.dividend, stock.funda.closingMonth,
                    stock.funda.tradingUnit, static_cast<long long>(stock.funda.shares));
            }
            std::printf("version: %d\n", version);
            std::printf("home page: %s\n", linked ? homePage.c_str() : "(none)");
            std::printf("stored record: %d bytes in %s\n", recordBytes > 0 ? recordBytes : 0,
                        storePath.c_str());
            std::printf("bars:\n");
            for (int period = 1; period <= 3; ++period) PrintBars(period, code);
            std::printf(
                "look with:\n  sqlite3 '%s' \"SELECT code, length(data) FROM "
                "stock_quote\"\n",
                storePath.c_str());
            std::string daily1;
            if (GetChartDbPath(1, code, daily1)) {
                std::printf("  sqlite3 '%s' \"SELECT * FROM chart ORDER BY dt DESC LIMIT 5\"\n",
                            daily1.c_str());
            }
            // All three conditions are needed for 0. A record left by an earlier run could make
            // recordBytes positive, so the quote fetch's own error counts as well. Weekly and
            // monthly bars, fundamentals, version and home page do not affect the status.
            status = quoteError == 0 && recordBytes > 0 && daily ? 0 : 1;
            store.Close();
        }
    }
    // Undone in the reverse order of registration, while both objects still exist.
    UnregisterDataFolder(&folder);
    RegisterRegData(nullptr);
    return status;
}
