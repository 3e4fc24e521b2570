/*
 * Builds a repeatable stock universe: a master CSV, quotes set directly on loaded stocks, and an
 * SQLite file of binary quote records. The pseudo-random numbers come from a 32-bit generator that
 * starts from a constant in each writer, so the same count and stock order give the same data. The
 * two quote writers walk the stocks of a CDocCom that is already loaded. For the store, the writer
 * picks a layout per code and GeneratedRecord fills it through the Put helpers.
 */
#include "UniverseFixture.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "TestEnv.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "platform/Cp932.h"

namespace testenv {

namespace {

// Stores the low four bytes, lowest first: 1000 becomes E8 03 00 00 and -1 becomes FF FF FF FF.
// Nothing checks the bounds, so off + 4 must lie within b.
void Put32(std::string& b, size_t off, int64_t v) {
    for (int i = 0; i < 4; ++i) b[off + i] = static_cast<char>(static_cast<uint64_t>(v) >> (8 * i));
}

void Put64(std::string& b, size_t off, int64_t v) {
    for (int i = 0; i < 8; ++i) b[off + i] = static_cast<char>(static_cast<uint64_t>(v) >> (8 * i));
}

// A time text in its field: CP932, cut to the field (a full field has no terminator).
void PutText(std::string& b, size_t off, size_t field, const std::string& utf8) {
    // Cut after the conversion, because the field is measured in CP932 bytes. No terminator is
    // written; a shorter text ends at the zeros the record was filled with.
    const std::string bytes = plat::Utf8ToCp932(utf8);
    for (size_t i = 0; i < bytes.size() && i < field; ++i) b[off + i] = bytes[i];
}

// One generated record of the given layout for the n-th stock.
std::string GeneratedRecord(int size, uint32_t seed, bool special) {
    static const char* const kTimes[] = {"15:00",      "9:05",       "12/14",           "--:--",
                                         "12/14 終値", "11:30 前引", "1234567890123456"};
    // With seed 12345, prev is 13345, change is 96 - 1000 = -904 and price is 12441; the open is
    // then 12893, the high 13395 and the low 12391. The cast on change comes before the
    // subtraction, which would wrap in unsigned arithmetic.
    const int64_t prev = 1000 + seed % 90000;
    const int64_t change = static_cast<int64_t>((seed >> 7) % 2001) - 1000;
    const int64_t price = prev + change;
    // A special record has no volume and a stored change of 0, though its price still includes the
    // change.
    const int64_t volume = special ? 0 : (seed >> 3) % 5000000;
    const int64_t shares = 1000000 + static_cast<int64_t>(seed % 97) * 12345678;
    const int64_t eps = static_cast<int64_t>((seed >> 4) % 40000) - 5000;
    const int64_t bps = (seed >> 6) % 400000;
    const int64_t dividend = (seed >> 9) % 8000;
    const std::string time = kTimes[(seed >> 13) % 7];
    std::string b(static_cast<size_t>(size), '\0');
    Put32(b, 0, price);
    Put32(b, 4, prev + change / 2);
    Put32(b, 8, prev + (change > 0 ? change : 0) + 50);
    Put32(b, 12, prev + (change < 0 ? change : 0) - 50);
    Put32(b, 16, special ? 0 : change);
    Put32(b, 20, volume);
    switch (size) {
        case 56:
            // Four bytes are enough here: the largest share count is 1000000 + 96 * 12345678 =
            // 1186185088, below the signed 32-bit limit.
            Put32(b, 24, shares);
            Put32(b, 28, eps);
            Put32(b, 32, bps);
            Put32(b, 36, dividend);
            PutText(b, 40, 16, time);
            break;
        case 64:
            Put64(b, 24, shares);
            Put32(b, 32, eps);
            Put32(b, 36, bps);
            Put32(b, 40, dividend);
            Put32(b, 44, (seed & 1) ? 100 : 1);
            PutText(b, 48, 16, time);
            break;
        case 80:
        case 88:
            Put64(b, 24, shares);
            Put32(b, 32, (seed >> 10) % 900);  // equity ratio
            Put32(b, 36, eps);
            Put32(b, 40, bps);
            Put32(b, 44, dividend);
            Put32(b, 48, (seed & 1) ? 100 : 1);
            // A special record carries either an ask above the price or a bid below it, chosen by
            // bit 1 of the seed, and never both.
            Put32(b, 52, special && (seed & 2) ? price + 10 : 0);   // ask
            Put32(b, 56, special && !(seed & 2) ? price - 10 : 0);  // bid
            Put32(b, 60, static_cast<int64_t>(seed % 13));          // closing month, 0 unknown
            if (size == 80) {
                PutText(b, 64, 16, time);
            } else {
                Put32(b, 64, (seed >> 17) % 8);  // forecast bits
                // The field ends at byte 87, so the last byte of the record stays zero.
                PutText(b, 68, 19, time);
            }
            break;
        // Only the six common values are filled in; the rest of the record stays zero.
        default:  // a length no layout has
            break;
    }
    return b;
}

}  // namespace

void WriteGeneratedMaster(const std::string& folder, size_t count) {
    // Repeated entries are weights: market 1 gets about three stocks in eleven.
    static const int kMarkets[] = {1, 1, 1, 2, 2, 5, 6, 7, 11, 12, 16};
    std::string out = "-3,0,0,generated,20260101,generated\r\n";
    out += "1001,1,38,日経平均株価,0,Nikkei 225\r\n";
    out += "1003,1,38,ＴＯＰＩＸ,0,TOPIX\r\n";
    out += "1050,15,39,ＮＹダウ,0,^DJI\r\n";
    uint32_t seed = 12345;
    for (size_t i = 0; i < count; ++i) {
        // Unsigned overflow wraps by definition, which makes this a generator modulo 2^32. Its
        // lowest bits repeat quickly, so the market and sector are taken from higher ones.
        seed = seed * 1103515245u + 12345u;
        // Codes 1300 upwards, evenly spread over the ordinary range.
        char code[8];
        // A count of 4 gives 1300, 3450, 5600 and 7750. The codes stay below 9900 and are distinct
        // up to a count of 8600.
        std::snprintf(code, sizeof code, "%04zu", 1300 + i * 8600 / (count ? count : 1));
        int market = kMarkets[(seed >> 8) % (sizeof kMarkets / sizeof kMarkets[0])];
        int sector = 1 + static_cast<int>((seed >> 16) % 36);  // 1-36: industries, ETF, REIT
        char line[160];
        std::snprintf(line, sizeof line, "%s,%d,%d,銘柄%zu工業,%d,株式会社銘柄%zu工業\r\n", code,
                      market, sector, i, 20000101 + static_cast<int>(i % 28), i);
        out += line;
    }
    WriteFileBytes(folder + "/MARKET.CSV", plat::Utf8ToCp932(out));
}

void FillGeneratedQuotes(CDocCom& doc) {
    uint32_t seed = 987654321;
    for (CStock* p : doc.Stocks()) {
        CStock& s = *p;
        // Set before the equity test, so indices are marked too although they get no values.
        s.SetFlags(StockFlag::kQuoteLooked);
        if (!s.IsEquity()) continue;
        // Advanced only for equities, so other records in the list do not shift the values.
        seed = seed * 1664525u + 1013904223u;
        int prev = 1000 + static_cast<int>(seed % 90000);  // tenths of a yen
        int change = static_cast<int>((seed >> 7) % 2001) - 1000;
        s.SetPrice(prev + change);
        s.SetOpen(prev + change / 2);
        s.SetHigh(prev + (change > 0 ? change : 0) + 50);
        s.SetLow(prev + (change < 0 ? change : 0) - 50);
        s.SetChange(change);
        s.SetVolume(static_cast<int>((seed >> 3) % 5000000));
        s.funda.turnoverValue = static_cast<int>((seed >> 5) % 100000);
        s.funda.turnoverRatio = static_cast<int>((seed >> 9) % 3000);
        // The added 1 keeps the market value above zero.
        s.funda.marketValue = static_cast<int>((seed >> 2) % 5000000) + 1;
        s.funda.dividendYield = static_cast<int>((seed >> 11) % 600);
    }
}

void WriteGeneratedQuoteStore(const std::string& storePath, const CDocCom& doc) {
    std::error_code ec;
    // An error is not examined here, since the open below fails if the folder is missing.
    std::filesystem::create_directories(std::filesystem::path(storePath).parent_path(), ec);
    sqlite3* db = nullptr;
    if (sqlite3_open(storePath.c_str(), &db) != SQLITE_OK) {
        // SQLite usually hands back a handle even when the open fails, and it must still be
        // closed.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + storePath);
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS stock_quote (  code TEXT PRIMARY KEY NOT NULL,  "
                 "data BLOB NOT NULL);",
                 nullptr, nullptr, nullptr);
    // One transaction spares a disk sync for each row.
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO stock_quote (code, data) VALUES (?, ?);", -1,
                       &st, nullptr);
    uint32_t seed = 24681357;
    size_t n = 0;
    for (const CStock* s : doc.Stocks()) {
        if (s->code.size() != 4) continue;
        seed = seed * 1664525u + 1013904223u;
        // Counted before the skip, so a code without a record uses up its place. In each run of 16
        // codes, one gets none, one each gets 72, 56 and 64 bytes, two get 80 and ten get 88.
        const size_t kind = n++ % 16;
        int size = 88;
        if (kind == 5) continue;  // no record
        if (kind == 6) size = 72;
        if (kind == 7) size = 56;
        if (kind == 8) size = 64;
        if (kind == 9 || kind == 10) size = 80;
        const bool special = kind == 10 || kind == 11;
        const std::string rec = GeneratedRecord(size, seed, special);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, as rec is gone after this pass.
        sqlite3_bind_text(st, 1, s->code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(st, 2, rec.data(), static_cast<int>(rec.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    // sqlite3_close refuses a connection that still has an open statement.
    sqlite3_finalize(st);
    // The result is kept until the connection is closed, so the throw leaks no handle.
    const int rc = sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error("cannot write " + storePath);
}

}  // namespace testenv
