// The quote record of one stock as it is stored in the quote store: 88 bytes, little-endian,
// written by this version; the 56-, 64- and 80-byte records of older versions are still read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/store/QuoteDB.h"

class CStock;

// The values of one record. Which of them a stored record holds depends on its layout
// (`size`); the others stay 0 and their Has* test is false.
struct CStockQuoteRecord {
    static constexpr int kSize = 88;

    int size = kSize;  // 56, 64, 80 or 88: the layout the values came from
    int32_t price = 0;
    int32_t open = 0;
    int32_t high = 0;
    int32_t low = 0;
    int32_t change = 0;
    int32_t volume = 0;
    int64_t shares =
        0;  // shares outstanding; for US listings in an 88-byte record the market value
    int32_t equityRatio = 0;
    int32_t eps = 0;
    int32_t bps = 0;
    int32_t dividend = 0;
    int32_t tradingUnit = 0;
    int32_t askQuote = 0;
    int32_t bidQuote = 0;
    int32_t closingMonth = 0;
    int32_t forecastBits = 0;
    std::string timeText;  // UTF-8; stored as CP932 of at most 19 bytes

    bool HasTradingUnit() const { return size >= 64; }
    bool HasEquityRatio() const { return size >= 80; }  // also the special quotes and month
    bool HasForecastBits() const { return size >= 88; }
};
static_assert(CStockQuoteRecord::kSize == kQuoteRecordBytes);

// True for the record lengths of the known layouts.
bool IsQuoteRecordSize(int size);

// Packs the values into the 88-byte layout.
void PackQuoteRecord(const CStockQuoteRecord& rec, unsigned char out[CStockQuoteRecord::kSize]);

// Reads a stored record of one of the known lengths; false for any other length. The time
// text is read up to its terminator or the end of its field, whichever comes first.
bool UnpackQuoteRecord(const unsigned char* data, int size, CStockQuoteRecord& rec);

// Reads the stock's stored record from the store into the stock and its fundamentals (once per
// run: flag 1).
bool LoadQuoteRecord(CStock* stock, CQuoteDB& db);
// LoadQuoteRecord with the stored bytes read already (size: the stored length, 0 when the
// code has no record): the same steps and the same result. A writer of the record.
bool ApplyStoredQuote(CStock* stock, const unsigned char* data, int size);

// Writes the stock's 88-byte record to the store when its quote is valid to store and not in
// error.
bool StoreQuoteRecord(CStock* stock, CQuoteDB& db);

// A stock's record made while the record lock is held and written to the store after it is
// released, so that no disk write happens under the lock. StoreQuoteRecord is the two at once.
struct PendingQuoteRecord {
    std::string code;
    bool store = false;  // false: the stock keeps its stored record (error, not valid, market)
    QuoteRecordBytes bytes{};
};
// Reads the stock: call with the record lock held (shared or exclusive) while workers run.
PendingQuoteRecord BuildQuoteRecord(const CStock& stock);
// Writes a record made by BuildQuoteRecord; true when there was nothing to write. Call
// without the record lock.
bool WriteQuoteRecord(const PendingQuoteRecord& record, CQuoteDB& db);

// The pack step of StoreQuoteRecord: false when the store rules keep the stock out (a market
// from 16 on, a quote not valid to store, a stock in error), else the record in out. Only
// reads the stock: call it under the record lock (shared is enough).
bool PackStockQuote(const CStock& stock, QuoteRecordBytes& out);

// The records of the stocks an update applied, written together: each stock is packed under
// the record lock as it is applied, and the batch is written after the lock is released, in
// one transaction of the quote store (CQuoteDB::WriteRecords).
class CQuoteRecordBatch {
public:
    // Packs the stock's record now; a stock the store rules keep out counts as stored.
    void Add(const CStock& stock);
    size_t Size() const { return kept_.size(); }
    bool Empty() const { return kept_.empty(); }
    // Writes the packed records without the record lock and empties the batch. One result per
    // Add, in order, as StoreQuoteRecord gives it: true when written or kept out; false for
    // every written stock of a batch that failed (the callers go on).
    std::vector<bool> Write(CQuoteDB& db);

private:
    std::vector<QuoteRecordWrite> records_;
    std::vector<bool> kept_;  // per Add: true when the stock was kept out
};
