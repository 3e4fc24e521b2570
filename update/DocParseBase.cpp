/*
 * Shared base of the fetchers: it downloads a page into body_, copies a stock's identity out under
 * the shared record lock and writes parsed values back under the exclusive one. Finished quotes
 * then go to the quote store and the charts, on the calling thread or through the store lane when
 * storeThreads is positive. Quote records gather in pendingRecords_ until a batch is full, the
 * lane was found idle, or FinishStores or the destructor sends the rest. A running fetch is
 * steered through the bits of flags_ and by closing the fetcher's session.
 */
#include <cassert>

#include "data/lists/DocSelect.h"
#include "data/stock/QuoteRecord.h"
#include "data/stock/Stock.h"
#include "data/stock/StockQuote.h"
#include "data/store/ChartMerge.h"
#include "platform/RecordLock.h"
#include "update/DocParse.h"
#include "update/MakerFiles.h"
#include "update/PageScan.h"
#include "update/StoreLane.h"

CDocParseBase::CDocParseBase(std::unique_ptr<IPageFetch> fetch, FetchContext context)
    : fetch_(std::move(fetch)), context_(std::move(context)) {
    // Tests the members, because the parameters have been moved from by now.
    assert(fetch_ && context_.recordLock && "a fetcher needs its page fetch and the record lock");
    if (context_.storeThreads > 0) lane_ = std::make_unique<CStoreLane>(context_.storeThreads);
}

CDocParseBase::~CDocParseBase() {
    // Must come before the reset, so that the last partial batch is among the work the lane still
    // runs.
    WritePendingRecords();
    lane_.reset();  // runs what it still holds
}

// Sends the partial batch first and drains second; the other way round, that batch would be posted
// after the drain.
void CDocParseBase::FinishStores() {
    WritePendingRecords();
    if (lane_) lane_->Drain();
}

void CDocParseBase::ReleasePages() {
    // Swapping with a temporary gives the buffer's memory back, where clear() may keep the
    // capacity.
    std::string().swap(body_);
    fetch_->ReleaseBlocks();
}

// With no lane and a batch size of 0 or 1 the record is written at once; otherwise it joins
// pendingRecords_. With a size of 3, two records wait and the third sends all three.
void CDocParseBase::StoreQuoteRecord(PendingQuoteRecord record) {
    if (!context_.quoteStore || !record.store) return;
    if (context_.quoteRecordBatch <= 1 && !lane_) {
        WriteQuoteRecord(record, *context_.quoteStore);
        return;
    }
    pendingRecords_.emplace_back(std::move(record.code), record.bytes);
    if (pendingRecords_.size() >= context_.quoteRecordBatch) WritePendingRecords();
}

void CDocParseBase::WritePendingRecords() {
    if (pendingRecords_.empty() || !context_.quoteStore) return;
    // A batch that fails is not tried again: the next update stores the same stocks again.
    auto write = [store = context_.quoteStore, records = std::move(pendingRecords_)] {
        store->WriteRecords(records);
    };
    // Makes the list empty for the next batch, whatever state the move left it in.
    pendingRecords_.clear();
    if (lane_) {
        lane_->Post(std::move(write));
    } else {
        write();
    }
}

void CDocParseBase::Reset() {
    fetch_->CloseSession();
}

void CDocParseBase::CloseSession() {
    fetch_->CloseSession();
}

void CDocParseBase::Abort() {
    flags_.fetch_or(kAbort, std::memory_order_relaxed);
    fetch_->CloseSession();
}

void CDocParseBase::RequestRefetch() {
    // The bit is set before the session closes (release; the worker reads it with acquire), so
    // the broken request is seen as a time-out, whatever the fetcher's own ordering.
    flags_.fetch_or(kRefetch, std::memory_order_release);
    fetch_->CloseSession();
}

size_t CDocParseBase::FindText(size_t start, std::string_view text) const {
    return pagescan::FindText(body_, start, text);
}

bool CDocParseBase::FetchOnce(const std::string& url) {
    return fetch_->Fetch(url, body_);
}

// Fetches into body_ and starts over when a refetch was requested during the attempt; an abort
// wins over a refetch. Clearing the bit at the start of each round keeps an old request from
// causing a second download. The result can be true although an abort came in, so callers test
// Aborted() as well.
bool CDocParseBase::FetchPage(const std::string& url) {
    while (true) {
        flags_.fetch_and(~kRefetch, std::memory_order_relaxed);
        const bool ok = fetch_->Fetch(url, body_);
        const unsigned flags = flags_.load(std::memory_order_acquire);
        if (!(flags & kRefetch) || (flags & kAbort)) return ok;
    }
}

int CDocParseBase::FetchLatestVersion() {
    ClearAbort();
    const bool ok = FetchOnce(context_.sites.maker + "/lib/new.txt");
    if (!ok || Aborted()) return 0;
    return pageparse::ParseVersionNumber(body_);
}

// Copies what a fetch needs under the shared lock, so that the lock is not held during the
// download and the parser works on values no other thread changes.
CDocParseBase::Subject CDocParseBase::Snapshot(const CStock& stock) const {
    Subject s;
    plat::SharedRecordLock reading(Lock());
    s.quote.code = stock.code;
    s.quote.market = stock.market;
    s.quote.sector = stock.sector;
    s.quote.price = stock.price;
    std::string web;
    stock.GetWebCode(&web);
    // Has to be read before web is moved from.
    s.hasWebCode = !web.empty();
    s.quote.webCode = std::move(web);
    return s;
}

// Changes the stock under the exclusive lock and copies out what the stores need, so that the
// store work starts after the lock is released. With finish false the values are applied, but no
// alarm is checked and nothing is stored.
void CDocParseBase::Apply(CStock& stock, const CStockQuote& quote, bool finish, Merge merge) {
    PendingQuoteRecord record;
    ChartMergeQuote values;
    bool merging = false;
    bool watchChanged = false;
    {
        plat::ExclusiveRecordLock writing(Lock());
        stock.ApplyQuote(quote);
        if (finish) {
            watchChanged = stock.CheckAlarm(0) == 1;
            stock.funda.Recalc();
            record = BuildQuoteRecord(stock);
            // A stock left in error keeps its bars, as it keeps its stored record.
            merging = merge != Merge::None && !stock.HasFlag(StockFlag::kError);
            // A US quote needs both a high and a low above zero to be merged; other markets are
            // not held to this.
            if (merging && IsUsMarket(stock.market)) merging = stock.high > 0 && stock.low > 0;
            if (merging) {
                values.code = stock.code;
                values.price = stock.price;
                values.open = stock.open;
                values.high = stock.high;
                values.low = stock.low;
                values.volume = stock.volume;
                values.timeText = stock.timeText;
            }
        }
    }
    if (watchChanged) SetWatchListDirty();
    if (!finish) return;
    if (!lane_) {
        StoreQuoteRecord(std::move(record));
        if (merging) MergeQuoteValuesIntoCharts(values, merge == Merge::Equity);
        return;
    }
    // A lane with nothing to do keeps up with the fetches: the record need not wait for a batch.
    const bool idle = lane_->Idle();
    // The idle state was read before this post, since the merge itself gives the lane work. The
    // task owns its copy of the values and needs neither the stock nor its lock.
    if (merging) {
        lane_->Post([values = std::move(values), equity = merge == Merge::Equity] {
            MergeQuoteValuesIntoCharts(values, equity);
        });
    }
    StoreQuoteRecord(std::move(record));
    if (idle) WritePendingRecords();
}

void CDocParseBase::ApplyError(CStock& stock, int code) {
    plat::ExclusiveRecordLock writing(Lock());
    stock.SetError(code);
}
