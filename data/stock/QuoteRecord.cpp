#include "data/stock/QuoteRecord.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "data/stock/Markets.h"
#include "data/stock/Stock.h"
#include "data/store/QuoteDB.h"
#include "platform/Cp932.h"

namespace {

// Room of the time text in the current layout: 19 bytes and the terminator.
constexpr size_t kTimeField = 20;
constexpr size_t kOldTimeField = 16;

void Put32(unsigned char* p, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

void Put64(unsigned char* p, int64_t v) {
    uint64_t u = static_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

// Little-endian fields: one load where the machine is little-endian (every record of the
// start is read so), byte by byte elsewhere.
int32_t Get32(const unsigned char* p) {
    uint32_t u = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&u, p, 4);
    } else {
        for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
    }
    return static_cast<int32_t>(u);
}

int64_t Get64(const unsigned char* p) {
    uint64_t u = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&u, p, 8);
    } else {
        for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(p[i]) << (8 * i);
    }
    return static_cast<int64_t>(u);
}

// A stored time text ends at its terminator or at the end of its field, whichever comes
// first, so a record without a terminator is never read past its end.
std::string GetTimeText(const unsigned char* p, size_t field) {
    const void* nul = std::memchr(p, 0, field);
    size_t len = nul ? static_cast<size_t>(static_cast<const unsigned char*>(nul) - p) : field;
    std::string_view bytes(reinterpret_cast<const char*>(p), len);
    if (auto text = plat::Cp932ToUtf8(bytes)) return std::move(*text);
    // A damaged text (a double-byte character cut at the field's end): keep its plain prefix.
    size_t ascii = 0;
    while (ascii < len && p[ascii] >= 0x20 && p[ascii] < 0x80) ++ascii;
    return std::string(bytes.substr(0, ascii));
}

}  // namespace

bool IsQuoteRecordSize(int size) {
    return size == 56 || size == 64 || size == 80 || size == 88;
}

void PackQuoteRecord(const CStockQuoteRecord& r, unsigned char out[CStockQuoteRecord::kSize]) {
    std::memset(out, 0, CStockQuoteRecord::kSize);
    Put32(out + 0, r.price);
    Put32(out + 4, r.open);
    Put32(out + 8, r.high);
    Put32(out + 12, r.low);
    Put32(out + 16, r.change);
    Put32(out + 20, r.volume);
    Put64(out + 24, r.shares);
    Put32(out + 32, r.equityRatio);
    Put32(out + 36, r.eps);
    Put32(out + 40, r.bps);
    Put32(out + 44, r.dividend);
    Put32(out + 48, r.tradingUnit);
    Put32(out + 52, r.askQuote);
    Put32(out + 56, r.bidQuote);
    Put32(out + 60, r.closingMonth);
    Put32(out + 64, r.forecastBits);
    // Cut on a whole character so the terminator always fits.
    std::string time = plat::Utf8ToCp932(plat::Cp932Cut(r.timeText, kTimeField - 1));
    std::memcpy(out + 68, time.data(), std::min(time.size(), kTimeField - 1));
}

bool UnpackQuoteRecord(const unsigned char* d, int size, CStockQuoteRecord& r) {
    if (!d || !IsQuoteRecordSize(size)) return false;
    r = CStockQuoteRecord{};
    r.size = size;
    r.price = Get32(d + 0);
    r.open = Get32(d + 4);
    r.high = Get32(d + 8);
    r.low = Get32(d + 12);
    r.change = Get32(d + 16);
    r.volume = Get32(d + 20);
    switch (size) {
        case 56:
            r.shares = Get32(d + 24);
            r.eps = Get32(d + 28);
            r.bps = Get32(d + 32);
            r.dividend = Get32(d + 36);
            r.timeText = GetTimeText(d + 40, kOldTimeField);
            break;
        case 64:
            r.shares = Get64(d + 24);
            r.eps = Get32(d + 32);
            r.bps = Get32(d + 36);
            r.dividend = Get32(d + 40);
            r.tradingUnit = Get32(d + 44);
            r.timeText = GetTimeText(d + 48, kOldTimeField);
            break;
        case 80:
        case 88:
            r.shares = Get64(d + 24);
            r.equityRatio = Get32(d + 32);
            r.eps = Get32(d + 36);
            r.bps = Get32(d + 40);
            r.dividend = Get32(d + 44);
            r.tradingUnit = Get32(d + 48);
            r.askQuote = Get32(d + 52);
            r.bidQuote = Get32(d + 56);
            r.closingMonth = Get32(d + 60);
            if (size == 80) {
                r.timeText = GetTimeText(d + 64, kOldTimeField);
            } else {
                r.forecastBits = Get32(d + 64);
                r.timeText = GetTimeText(d + 68, kTimeField);
            }
            break;
    }
    return true;
}

bool LoadQuoteRecord(CStock* stock, CQuoteDB& db) {
    if (!stock) return false;
    if (stock->market >= StockMarket::kDelisted) return true;
    // One query: a record of any size the layouts know fits the buffer whole.
    unsigned char bytes[CStockQuoteRecord::kSize];
    // Looked up once per run, whether a record exists or not; flagged before the read.
    stock->SetFlags(StockFlag::kQuoteLooked);
    const int size = db.ReadRecord(stock->code.c_str(), bytes, CStockQuoteRecord::kSize);
    return ApplyStoredQuote(stock, bytes, size);
}

bool ApplyStoredQuote(CStock* stock, const unsigned char* data, int size) {
    if (!stock) return false;
    if (stock->market >= StockMarket::kDelisted) return true;
    stock->SetFlags(StockFlag::kQuoteLooked);
    if (!data || !IsQuoteRecordSize(size)) return false;
    CStockQuoteRecord r;
    if (!UnpackQuoteRecord(data, size, r)) return false;

    stock->SetDayQuote(r.price, r.open, r.high, r.low, r.change, r.volume);
    if (r.HasEquityRatio()) {
        stock->SetAskQuote(r.askQuote);
        stock->SetBidQuote(r.bidQuote);  // may rebuild a special-quote display
    }
    stock->timeText = std::move(r.timeText);

    CFundamental& f = stock->funda;
    if (IsUsMarket(stock->market) && r.HasForecastBits()) {
        f.SetMarketValue(r.shares);
    } else {
        f.SetShares(r.shares);
    }
    // The bits before the setters: they decide how EPS and the dividend read.
    if (r.HasForecastBits()) f.valueBits = r.forecastBits;
    f.SetEps(r.eps);
    f.SetDividend(r.dividend);
    f.SetBps(r.bps);
    if (r.HasEquityRatio()) {
        f.SetEquityRatio(r.equityRatio);
        f.SetClosingMonth(r.closingMonth);
    }
    if (r.HasTradingUnit()) f.SetTradingUnit(r.tradingUnit);
    return true;
}

bool PackStockQuote(const CStock& stock, QuoteRecordBytes& out) {
    const uint32_t flags = stock.Flags();
    // A stock in error keeps its last good record.
    if (stock.market >= StockMarket::kDelisted || !(flags & StockFlag::kQuoteValid) ||
        (flags & StockFlag::kError)) {
        return false;
    }
    const CFundamental& f = stock.funda;
    CStockQuoteRecord r;
    if (flags & StockFlag::kSpecialQuote) {
        // The shown price is a special quote: keep the last real price; the stored quotes
        // rebuild the display on the next load.
        r.price = stock.prevClose;
        r.change = 0;
    } else {
        r.price = stock.price;
        r.change = stock.change;
    }
    r.open = stock.open;
    r.high = stock.high;
    r.low = stock.low;
    r.volume = stock.volume;
    r.shares = IsUsMarket(stock.market) ? static_cast<int64_t>(f.marketValue) : f.shares;
    r.equityRatio = f.equityRatio;
    r.eps = f.eps;
    r.bps = f.bps;
    r.dividend = f.dividend;
    r.tradingUnit = f.tradingUnit;
    r.askQuote = stock.ask;
    r.bidQuote = stock.bid;
    r.closingMonth = f.closingMonth;
    r.forecastBits = f.valueBits;
    r.timeText = stock.timeText;
    PackQuoteRecord(r, out.data());
    return true;
}

PendingQuoteRecord BuildQuoteRecord(const CStock& stock) {
    PendingQuoteRecord out;
    out.code = stock.code;
    out.store = PackStockQuote(stock, out.bytes);
    return out;
}

bool WriteQuoteRecord(const PendingQuoteRecord& record, CQuoteDB& db) {
    if (!record.store) return true;
    return db.WriteRecord(record.code.c_str(), record.bytes.data(), CStockQuoteRecord::kSize);
}

bool StoreQuoteRecord(CStock* stock, CQuoteDB& db) {
    if (!stock) return false;
    return WriteQuoteRecord(BuildQuoteRecord(*stock), db);
}

void CQuoteRecordBatch::Add(const CStock& stock) {
    QuoteRecordWrite record;
    const bool packed = PackStockQuote(stock, record.second);
    kept_.push_back(!packed);
    if (!packed) return;
    record.first = stock.code;
    records_.push_back(std::move(record));
}

std::vector<bool> CQuoteRecordBatch::Write(CQuoteDB& db) {
    const std::vector<bool> written =
        records_.empty() ? std::vector<bool>() : db.WriteRecords(records_);
    std::vector<bool> results(kept_.size());
    size_t next = 0;
    for (size_t i = 0; i < kept_.size(); ++i) results[i] = kept_[i] || written[next++];
    records_.clear();
    kept_.clear();
    return results;
}
