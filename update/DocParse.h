// The fetchers of the update: CDocParseData reads quote pages, CDocParseChart price histories
// and the fundamentals file, CDocParseLink a company's home-page address. Each owns one page
// fetch (update/PageFetch.h) and a flags word; the readers of the bodies are the pure
// functions of QuotePage.h, HistoryPage.h and MakerFiles.h.
//
// Threads: a fetcher runs on one thread at a time (its worker, or the UI thread for the link
// fetcher). Abort, RequestRefetch, Reset and CloseSession may come from any other thread at
// any time: they flip atomic bits and close the session, which breaks a hung request.
//
// Records: a fetcher copies what it needs of the stock under the shared record lock, reads the
// page with no lock, and takes the lock exclusively only to apply one stock's value and copy
// out its quote record and its merge values. The quote store and the chart store are written
// after the lock is released; no fetch and no SQLite write happens under it. An update worker's
// quote fetcher hands those writes to its store lane and batches its records (FetchContext).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/stock/QuoteRecord.h"
#include "update/PageFetch.h"
#include "update/QuotePage.h"

class CQuoteDB;
class CStock;
class CStoreLane;
class CStockQuote;
class CalendarDateHolder;
namespace plat {
class RecordLock;
}

// What a fetcher works with besides its page fetch.
struct FetchContext {
    plat::RecordLock* recordLock = nullptr;  // the universe's record lock; required
    CQuoteDB* quoteStore = nullptr;          // null: quote records are not written
    PageSites sites;
    // Quote records kept back to be written together (one sync of the store for them all):
    // 1 writes each at once. Kept records are written when this many are waiting, with a lane
    // whenever it had nothing to do (so a batch forms only while the disk is behind the
    // fetches), by FinishStores and when the fetcher goes.
    size_t quoteRecordBatch = 1;
    // Threads of the fetcher's store lane (update/StoreLane.h), which writes an applied stock's
    // chart fold and the record batches while the fetcher goes on with its next page; 0: the
    // fetcher writes them itself.
    size_t storeThreads = 0;
};

class CDocParseBase {
public:
    static constexpr unsigned kAbort = 0x1;    // set by the stop command
    static constexpr unsigned kRefetch = 0x2;  // set by the time-out: fetch the page again

    CDocParseBase(std::unique_ptr<IPageFetch> fetch, FetchContext context);
    virtual ~CDocParseBase();
    CDocParseBase(const CDocParseBase&) = delete;
    CDocParseBase& operator=(const CDocParseBase&) = delete;

    // Closes the session, so that the next request opens one with the current connection
    // settings.
    virtual void Reset();
    void CloseSession();
    // The stop command: the current request fails and the fetcher's job ends.
    void Abort();
    // The time-out: the current request is broken off and made again.
    void RequestRefetch();
    unsigned Flags() const { return flags_.load(std::memory_order_relaxed); }
    bool Aborted() const { return (Flags() & kAbort) != 0; }

    // The latest version number from the maker's server; 0 on failure or abort.
    int FetchLatestVersion();

    // The last body fetched (kept until the next fetch).
    const std::string& Body() const { return body_; }
    // FindText over the last body (update/PageScan.h): the position after the match, or
    // pagescan::kNoPos.
    size_t FindText(size_t start, std::string_view text) const;

    const PageSites& Sites() const { return context_.sites; }

    // Gives back the last body and the page fetch's blocks (each with room for the longest
    // page) when a run of fetches is over; on the fetcher's thread.
    void ReleasePages();

    // Waits for the stores handed to the lane and writes the quote records kept back
    // (FetchContext). Call it on the fetcher's thread, without the record lock, before anything
    // relies on the stores.
    void FinishStores();

protected:
    // What a fetcher reads of a stock before its request, under the shared lock.
    struct Subject {
        pageparse::QuoteSubject quote;
        bool hasWebCode = false;  // GetWebCode wrote a code or symbol
    };
    Subject Snapshot(const CStock& stock) const;

    void ClearAbort() { flags_.fetch_and(~kAbort, std::memory_order_relaxed); }
    // One request into body_, made again while a time-out asks for it (and no abort came).
    bool FetchPage(const std::string& url);
    // One request into body_, without repeating.
    bool FetchOnce(const std::string& url);

    enum class Merge { None, Plain, Equity };
    // Applies a stock's value under the exclusive lock. With finish: the notification check,
    // the fundamentals, the quote record, and with merge (unless the stock ended in error) the
    // chart merge, the store and the merge done after the lock. A US stock merges only with a
    // high and a low.
    void Apply(CStock& stock, const CStockQuote& quote, bool finish, Merge merge);
    // Sets an error code on the stock, alone.
    void ApplyError(CStock& stock, int code);

    IPageFetch& Fetcher() { return *fetch_; }
    plat::RecordLock& Lock() const { return *context_.recordLock; }
    CQuoteDB* QuoteStore() const { return context_.quoteStore; }

    std::string body_;

private:
    // Writes the record now or keeps it for the batch.
    void StoreQuoteRecord(PendingQuoteRecord record);
    // Writes the kept records, on the lane when there is one.
    void WritePendingRecords();

    std::unique_ptr<IPageFetch> fetch_;
    FetchContext context_;
    std::atomic<unsigned> flags_{0};
    std::vector<QuoteRecordWrite> pendingRecords_;  // used by the fetcher's thread
    std::unique_ptr<CStoreLane> lane_;
};

// Quote pages: one stock per call, on a quote worker.
class CDocParseData : public CDocParseBase {
public:
    using CDocParseBase::CDocParseBase;
    // The whole job for one stock. Returns the error code the stock is left with (0 for a
    // page read without error), or -1 when the stock was skipped and left unchanged.
    int FetchQuote(CStock* stock);
    // World indices and US stocks (markets 13-15).
    int FetchWorldQuote(CStock* stock);

private:
    int FetchWorldQuote(CStock& stock, const Subject& subject);
};

// Price histories and the fundamentals file, on a chart worker (or the fundamentals worker).
class CDocParseChart : public CDocParseBase {
public:
    // slot: the fetcher's number (1-4), part of its temporary file names, so that two fetchers
    // of one stock never share a file. calendar: the form's selected day (may be null: today).
    CDocParseChart(std::unique_ptr<IPageFetch> fetch, FetchContext context, int slot,
                   const CalendarDateHolder* calendar);

    // The whole job for one stock and period (1 daily, 2 weekly, 3 monthly). developerMode
    // also fetches delisted stocks. True when bars were stored.
    bool FetchHistory(int period, CStock* stock, bool developerMode);
    // The history pages (domestic stocks, the indices 1001 and 1003, US stocks): pages saved
    // under data/temp, read, stored, removed.
    bool FetchHistoryPages(int period, CStock* stock);
    // The chart JSON of a world index.
    bool FetchChartJson(int period, CStock* stock);

    // Downloads the fundamentals file once and applies each stock's line; progress (when set)
    // is called with n of the list's size for every stock. Returns the number of stocks walked,
    // 0 when the download failed (nothing changed).
    int FetchFundamentals(const std::vector<CStock*>& stocks,
                          const std::function<void(int n, int total)>& progress);

    // The request of one history page, for a reference day.
    std::string HistoryUrl(int period, const std::string& webCode, std::string_view suffix,
                           int year, int month, int day, int page) const;
    // The request of a world index's chart JSON for a reference day.
    std::string ChartJsonUrl(int period, const std::string& symbol, int year, int month) const;

private:
    int slot_;
    const CalendarDateHolder* calendar_;
};

// The company's home page, on the UI thread.
class CDocParseLink : public CDocParseBase {
public:
    using CDocParseBase::CDocParseBase;
    // True with the company's address in url. False without a word for a stock that is not an
    // ordinary one of markets up to 15 or after an abort; false after the message
    // "ホームページに接続できませんでした" for every other failure. Each request is bounded by
    // Option\Stock Time.
    bool FetchHomePageUrl(const CStock* stock, std::string& url);
};

// The temporary file of one history page of a fetcher slot under the data folder's data/temp;
// empty when the code may not enter a path or there is no data folder.
std::string HistoryTempPath(std::string_view code, int period, int page, int slot);

// Reads the saved history pages 1 to pages of the stock and period written by the fetcher of
// slot, and stores their bars in one transaction of the stock's chart file. False without
// rows, when the data folder is missing or the chart file cannot be written.
bool ParseHistoryFiles(int period, const CStock* stock, int pages, int slot);

// Reads a chart JSON body and stores its bars in the chart file of (period, code); prices in
// hundredths for markets 13-15 and the indices 1001 and 1003. kUnreadable when the body is not
// JSON or holds no bars (the service answered, but not with a chart).
enum class ChartJsonStore { kStored, kUnreadable, kNotWritten };
ChartJsonStore StoreChartJson(int period, std::string_view code, int market, std::string_view body);
