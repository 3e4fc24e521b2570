/*
 * Brings a stock's daily (1), weekly (2) or monthly (3) bars into its chart database, from paged
 * history tables or from a chart JSON answer, and fills in the fundamentals of a list of stocks
 * from one CSV file. FetchHistory picks the source of the bars. History pages are all saved to
 * temporary files before the first is parsed, so a download that breaks off stores nothing. Either
 * source writes its bars in one transaction. The temporary files are told apart by code, period,
 * page and slot, so fetchers working on the same stock and period at once need different slots.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "data/DataFolder.h"
#include "data/settings/RegData.h"
#include "data/stock/QuoteRecord.h"
#include "data/stock/Stock.h"
#include "data/store/ChartDB.h"
#include "doc/CalendarDateHolder.h"
#include "platform/Clock.h"
#include "platform/RecordLock.h"
#include "platform/StockCode.h"
#include "update/DocParse.h"
#include "update/HistoryPage.h"
#include "update/MakerFiles.h"
#include "update/PageScan.h"

namespace {

// The largest saved page read back: a body is at most 640 KiB.
constexpr long kMaxSavedPage = 1 << 20;

// A range test: it depends on the numeric order of the market constants, so a new one placed
// between kNyse and kWorld counts as a world market.
bool IsWorldMarket(int market) {
    return market >= StockMarket::kNyse && market <= StockMarket::kWorld;
}

// Writes a page to a fresh file: any file or link already at the path is removed first and the
// file is created exclusively, so a write never goes through a link planted there.
bool WritePageFile(const std::string& path, std::string_view body) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::FILE* f = std::fopen(path.c_str(), "wbx");
    if (!f) return false;
    const bool written = std::fwrite(body.data(), 1, body.size(), f) == body.size();
    // Closing flushes what is still buffered, so a full disk may show only here. The file is
    // closed even after a short write.
    const bool closed = std::fclose(f) == 0;
    return written && closed;
}

bool ReadPageFile(const std::string& path, std::string& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        out.append(buf, n);
        // An oversized file is cut off, not refused: reading stops at most one 64 KiB buffer past
        // the limit.
        if (out.size() > static_cast<size_t>(kMaxSavedPage)) break;
    }
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Removes pages 1 to pages. A file that is not there does no harm, as ec takes the result and
// nothing is thrown.
void RemovePages(std::string_view code, int period, int pages, int slot) {
    for (int page = 1; page <= pages; ++page) {
        const std::string path = HistoryTempPath(code, period, page, slot);
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove(path, ec);
    }
}

// The start of the local day (year, month, day) in seconds since the epoch; daylight saving
// decided by the system for that day.
long long LocalMidnight(int year, int month, int day) {
    std::tm t{};
    // tm counts years from 1900 and months from zero: March 2024 is 124 and 2.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&t));
}

}  // namespace

CDocParseChart::CDocParseChart(std::unique_ptr<IPageFetch> fetch, FetchContext context, int slot,
                               const CalendarDateHolder* calendar)
    : CDocParseBase(std::move(fetch), std::move(context)), slot_(slot), calendar_(calendar) {}

// The range starts on the first of a month, two years back for daily bars and ten for the others.
// For 2024-03-15 the daily range is 20220301 to 20240315, the weekly one 20140301 to 20240315, and
// the monthly one 20141201 to 20241231, whole years whatever the month.
std::string CDocParseChart::HistoryUrl(int period, const std::string& webCode,
                                       std::string_view suffix, int y, int m, int d,
                                       int page) const {
    int fromY = y - 2, fromM = m, toM = m, toD = d;
    char frame = 'd';
    if (period == 2) {
        fromY = y - 10;
        frame = 'w';
    } else if (period == 3) {
        fromY = y - 10;
        fromM = 12;
        toM = 12;
        toD = 31;
        frame = 'm';
    }
    char query[160];
    std::snprintf(query, sizeof query,
                  "/history?from=%d%.2d%.2d&to=%d%.2d%.2d&timeFrame=%c&page=%d", fromY, fromM, 1, y,
                  toM, toD, frame, page);
    return Sites().history + "/quote/" + pagescan::PathSegment(webCode) + std::string(suffix) +
           query;
}

// The range ends at the start of the month's last day, local time, and reaches back a fixed number
// of days of 86400 seconds. For February 2024 period2 is midnight on the 29th, and daily bars
// start 500 days before it.
std::string CDocParseChart::ChartJsonUrl(int period, const std::string& symbol, int year,
                                         int month) const {
    const int days = period == 1 ? 500 : period == 2 ? 1820 : 3650;
    // A month outside 1 to 12 is replaced by January here, so that DaysInMonth is asked about a
    // real month.
    const int last = plat::DaysInMonth(year, month >= 1 && month <= 12 ? month : 1);
    const long long period2 = LocalMidnight(year, month, last);
    const long long period1 = period2 - static_cast<long long>(days) * 86400;
    const char* interval = period == 1 ? "1d" : period == 2 ? "1wk" : "1mo";
    char query[128];
    std::snprintf(query, sizeof query, "?interval=%s&period1=%lld&period2=%lld", interval, period1,
                  period2);
    return Sites().chartJson + "/v8/finance/chart/" + pagescan::PathSegment(symbol) + query;
}

bool CDocParseChart::FetchHistory(int period, CStock* stock, bool developerMode) {
    if (!stock) return false;
    const Subject subject = Snapshot(*stock);
    if (subject.quote.code.size() != 4) return false;
    // Drops an abort left from an earlier request; both routes below test the flag and would
    // otherwise stop at once.
    ClearAbort();
    if (subject.quote.market >= StockMarket::kDelisted && !developerMode) return false;
    // The code has four characters here, so comparing strings of digits orders them as numbers:
    // "1099" goes to the JSON, "1100" to the pages.
    if (IsWorldMarket(subject.quote.market) && subject.quote.code < "1100") {
        return FetchChartJson(period, stock);
    }
    return FetchHistoryPages(period, stock);
}

namespace {

// Whether the stock a history page names (empty: none) is the subject: its code, or for a US
// stock its ticker, letters in either case, with or without the market's suffix ("7203.T").
bool NamesThisStock(std::string_view named, std::string_view code, std::string_view webCode) {
    if (named.empty()) return true;
    // Without a point find gives npos, and substr then keeps the whole name.
    named = named.substr(0, named.find('.'));
    const auto same = [&](std::string_view expected) {
        return named.size() == expected.size() &&
               std::equal(named.begin(), named.end(), expected.begin(), [](char a, char b) {
                   // tolower is defined only for unsigned char values and EOF, so a byte of
                   // Japanese text in a signed char must be cast first.
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    return same(code) || same(webCode);
}

}  // namespace

// All or nothing: each page is fetched, checked and saved before any is parsed. From the first
// fetch on, every return removes the temporary files.
bool CDocParseChart::FetchHistoryPages(int period, CStock* stock) {
    if (!stock || period < 1 || period > 3) return false;
    const Subject subject = Snapshot(*stock);
    const std::string& code = subject.quote.code;
    const bool accepted = IsEquityCode(code) || code == "1001" || code == "1003" ||
                          (code.size() == 4 && code >= "1100");
    // The code becomes part of a file name, so it must pass the path check before any path is
    // built from it.
    if (!accepted || !subject.hasWebCode || !plat::IsCodeSafeForPath(code)) return false;
    if (Aborted()) return false;

    const CalendarDate day =
        calendar_ ? calendar_->ReferenceDate() : CalendarDateHolder().ReferenceDate();
    const int pages = TheRegData().GetTermPages(0);
    const std::string first = HistoryTempPath(code, period, 1, slot_);
    // Without a usable temporary path it ends here, before anything is downloaded.
    if (first.empty()) return false;
    std::error_code ec;
    // The result is not tested: if the folder is still missing, WritePageFile cannot open its file
    // and the fetch ends there.
    std::filesystem::create_directories(std::filesystem::path(first).parent_path(), ec);

    const std::string_view suffix = pagescan::MarketSuffix(subject.quote.market, code);
    for (int page = 1; page <= pages; ++page) {
        bool ok = !Aborted();
        if (ok) {
            // The abort flag is tested again after the download, because FetchPage can return true
            // for a page that was complete when the abort came. An empty body counts as a failure.
            ok = FetchPage(HistoryUrl(period, subject.quote.webCode, suffix, day.year, day.month,
                                      day.day, page)) &&
                 !Aborted() && !body_.empty();
        }
        // A page that names another stock (a redirect, a mix-up of the site) must not be
        // stored into this stock's charts.
        if (ok &&
            !NamesThisStock(pageparse::HistoryPageSubject(body_), code, subject.quote.webCode)) {
            RemovePages(code, period, page, slot_);
            ApplyError(*stock, StockError::kNoSuchStock);
            return false;
        }
        if (ok) ok = WritePageFile(HistoryTempPath(code, period, page, slot_), body_);
        if (!ok) {
            // Counts the current page too, since a failed write can leave part of it behind.
            RemovePages(code, period, page, slot_);
            return false;
        }
    }
    const bool stored = ParseHistoryFiles(period, stock, pages, slot_);
    RemovePages(code, period, pages, slot_);
    return stored;
}

bool CDocParseChart::FetchChartJson(int period, CStock* stock) {
    if (!stock) return false;
    const Subject subject = Snapshot(*stock);
    const pageparse::QuoteSubject& s = subject.quote;
    if (s.code.size() != 4) {
        ApplyError(*stock, StockError::kSystem);
        return false;
    }
    if (Aborted()) {
        ApplyError(*stock, StockError::kAborted);
        return false;
    }
    // atoi gives 0 for "0000" and for a code that does not begin with a number; these end without
    // an error on the stock.
    if (std::atoi(s.code.c_str()) == 0 || !subject.hasWebCode) return false;
    const CalendarDate day =
        calendar_ ? calendar_->ReferenceDate() : CalendarDateHolder().ReferenceDate();
    const bool ok = FetchPage(ChartJsonUrl(period, s.webCode, day.year, day.month));
    if (!ok) {
        // An abort closes the session and so makes the fetch fail too; the flag tells it from a
        // network error.
        ApplyError(*stock, Aborted() ? StockError::kAborted : StockError::kNetwork);
        return false;
    }
    if (Aborted()) return false;
    const ChartJsonStore stored = StoreChartJson(period, s.code, s.market, body_);
    // An answer without a chart is the chart's error, not a silent stop of its updates.
    if (stored == ChartJsonStore::kUnreadable) ApplyError(*stock, StockError::kChart);
    return stored == ChartJsonStore::kStored;
}

// Downloads the file once and looks up each stock in it. Returns the length of the list, null and
// unmatched entries included, or 0 when the fetch fails. progress is called for null entries as
// well, so n runs from 1 to total without gaps.
int CDocParseChart::FetchFundamentals(const std::vector<CStock*>& stocks,
                                      const std::function<void(int n, int total)>& progress) {
    ClearAbort();
    if (!FetchOnce(Sites().maker + "/riron/zaimu_all.csv")) return 0;
    // Records are written in batches, each in one transaction, after the lock is released.
    constexpr size_t kBatch = 256;
    CQuoteRecordBatch batch;
    const pageparse::FundamentalsIndex lines(body_);  // one pass over the file, not one a stock
    const int total = static_cast<int>(stocks.size());
    int n = 0;
    for (CStock* stock : stocks) {
        ++n;
        if (progress) progress(n, total);
        if (!stock) continue;
        std::string code;
        {
            // Held just for the copy: the lookup runs unlocked, and the exclusive lock below must
            // not be requested while this one is held.
            plat::SharedRecordLock reading(Lock());
            code = stock->code;
        }
        pageparse::FundamentalsLine line;
        if (!lines.Find(code, line)) continue;
        {
            plat::ExclusiveRecordLock writing(Lock());
            CFundamental& f = stock->funda;
            // The values read are set in field order; a line cut short stops there.
            if (line.count > 0) f.valueBits = line.forecastBits;
            // Each value has its own test, so a line with three values sets valueBits, the equity
            // ratio and the BPS and leaves the other fields as they were.
            if (line.count > 1) f.SetEquityRatio(line.equityRatio);
            if (line.count > 2) f.SetBps(line.bps);
            if (line.count > 3) f.SetEps(line.eps);
            if (line.count > 4) f.SetDividend(line.dividend);
            if (line.count > 5) f.SetClosingMonth(line.closingMonth);
            if (line.count > 6) f.SetTradingUnit(line.tradingUnit);
            if (line.count > 7) f.SetShares(line.shares);
            // Only a complete line leads to a recalculation, the valid flag and a stored record; a
            // shorter one changes just the fields it holds.
            if (line.count == pageparse::FundamentalsLine::kValues) {
                f.Recalc();
                stock->SetFlags(StockFlag::kQuoteValid);
                if (QuoteStore()) batch.Add(*stock);
            }
        }
        // Records are added only when there is a quote store, so a batch that is not empty implies
        // the pointer can be used. The same holds after the loop.
        if (batch.Size() >= kBatch) batch.Write(*QuoteStore());
    }
    if (!batch.Empty()) batch.Write(*QuoteStore());
    return total;
}

// Code "7203", period 1, page 2 and slot 0 give "/7203_1_2_0.htm" under data/temp. Only the first
// four characters of the code are used, so longer codes that begin alike would share a file. An
// empty result means a refused code or no folder, and callers must test for it.
std::string HistoryTempPath(std::string_view code, int period, int page, int slot) {
    if (!plat::IsCodeSafeForPath(code)) return {};
    const std::string folder = TheDataFolder().FilePath("data/temp");
    if (folder.empty()) return {};
    char name[64];
    // The view need not end in a zero byte, so a temporary string supplies one; it lives until the
    // call returns.
    std::snprintf(name, sizeof name, "/%.4s_%d_%d_%d.htm", std::string(code).c_str(), period, page,
                  slot);
    return folder + name;
}

// Gathers the rows of the saved pages, then writes them in one transaction. Reading stops at the
// first page that is missing or adds no row, and what was gathered before it is still stored.
bool ParseHistoryFiles(int period, const CStock* stock, int pages, int slot) {
    if (!stock || pages <= 0) return false;
    // The code and market are the record's identity, set when the master loads and never
    // written afterwards, so they are read without the lock.
    const std::string code = stock->code;
    const int market = stock->market;
    if (TheDataFolder().Path().empty()) return false;

    pageparse::HistoryRows rows;
    std::string page;
    for (int i = 1; i <= pages; ++i) {
        const std::string path = HistoryTempPath(code, period, i, slot);
        if (path.empty() || !ReadPageFile(path, page)) break;
        const int before = rows.Count();
        if (code == "1001" || code == "1003") {
            pageparse::ParseIndexHistoryTable(page, period, rows);
        } else if (IsWorldMarket(market)) {
            pageparse::ParseUsHistoryTable(page, period, rows);
        } else {
            pageparse::ParseStockHistoryTable(page, period, rows);
        }
        if (rows.Count() == before) break;
    }
    if (rows.Count() == 0) return false;

    std::string path;
    if (!GetChartDbPath(period, code, path)) return false;
    CChartDB db;
    if (!db.Open(path) || !db.BeginTransaction()) return false;
    for (int i = 0; i < rows.Count(); ++i) {
        const pageparse::HistoryRow& r = rows.Oldest(i);
        // A date cell that could not be read left an empty date, and that row is skipped. Monthly
        // keys look like "2024/03", the others like "2024/03/15".
        if (!pageparse::IsHistoryDateKey(r.date, period)) continue;
        if (!db.UpsertBar(r.date.c_str(), r.open, r.high, r.low, r.close, r.volume, r.divide,
                          r.divrate)) {
            return false;  // closing without a commit drops the transaction
        }
    }
    return db.Commit();
}

ChartJsonStore StoreChartJson(int period, std::string_view code, int market,
                              std::string_view body) {
    // These prices are kept in hundredths: 38915.87 becomes 3891587. For other codes the part
    // after the point is dropped, giving 38915.
    const bool hundredths = IsWorldMarket(market) || code == "1001" || code == "1003";
    const std::vector<pageparse::ChartJsonBar> bars =
        pageparse::ParseChartJson(body, period, hundredths);
    // Covers a body that is not JSON as well as JSON without timestamps, as the bars are counted
    // by their timestamps.
    if (bars.empty()) return ChartJsonStore::kUnreadable;
    std::string path;
    if (!GetChartDbPath(period, code, path)) return ChartJsonStore::kNotWritten;
    CChartDB db;
    if (!db.Open(path) || !db.BeginTransaction()) return ChartJsonStore::kNotWritten;
    for (const pageparse::ChartJsonBar& b : bars) {
        // The date is empty when the timestamp could not be turned into one.
        if (b.date.empty()) continue;
        // No adjusted close is read from the JSON, so the close takes its place with a rate of
        // 100. That agrees with the history pages, where the rate is close * 100 / adjusted close:
        // 1000 against 500 gives 200, equal prices give 100.
        if (!db.UpsertBar(b.date.c_str(), b.open, b.high, b.low, b.close, b.volume, b.close, 100)) {
            return ChartJsonStore::kNotWritten;
        }
    }
    return db.Commit() ? ChartJsonStore::kStored : ChartJsonStore::kNotWritten;
}
