/*
 * Checks the quote store and the record format separately. CQuoteDB keeps blobs by code string:
 * the tests write, replace, read back and reopen, then share one connection between threads.
 * PackQuoteRecord turns a CStockQuoteRecord into 88 bytes, and UnpackQuoteRecord reads those and
 * two shorter layouts, told apart by their length. The store accepts lengths such as 72 that
 * unpacking rejects, so a reader has to check the result of UnpackQuoteRecord.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "data/QuoteDB.h"
#include "data/QuoteRecord.h"
#include "platform/Folders.h"
#include "support/TestEnv.h"

namespace {

using QuoteDBTest = testenv::TempHomeTest;

// Takes a counted range, so zero bytes inside a record are kept and compared.
std::string Bytes(const unsigned char* p, size_t n) {
    return std::string(reinterpret_cast<const char*>(p), n);
}

}  // namespace

TEST_F(QuoteDBTest, RecordsRoundTripByCodeAndAClosedStoreFindsNothing) {
    CQuoteDB db;
    const std::string path = QuoteDbPath(home_.Path("data/mirel"));
    // Only the data folder is made here. Open adds one missing folder below it, but fails where
    // the parent is missing too, as OpenFailsCleanly expects.
    std::filesystem::create_directories(home_.Path("data/mirel"));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.ReadRecord("7203", nullptr, 0), 0);
    EXPECT_FALSE(db.WriteRecord("7203", "x", 1));

    ASSERT_TRUE(db.Open(path));  // creates stock_price
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_TRUE(db.Open("/no/such/folder/at/all.db"));  // already open

    EXPECT_EQ(db.ReadRecord("7203", nullptr, 0), 0);  // no row
    const std::string rec(88, '\x5a');
    ASSERT_TRUE(db.WriteRecord("7203", rec.data(), 88));
    ASSERT_TRUE(db.WriteRecord("7203", rec.data(), 72));  // replaced, any length
    EXPECT_EQ(db.ReadRecord("7203", nullptr, 0), 72);
    char buf[100] = {};
    EXPECT_EQ(db.ReadRecord("7203", buf, 10), 72);  // copies at most size bytes
    // The eleventh byte is still 0, so nothing was written past the 10 allowed; the result of 72
    // tells the caller that the copy was cut short.
    EXPECT_EQ(std::string(buf, 11), std::string(10, '\x5a') + '\0');

    EXPECT_FALSE(db.WriteRecord(nullptr, rec.data(), 88));
    EXPECT_FALSE(db.WriteRecord("7204", nullptr, 88));
    EXPECT_FALSE(db.WriteRecord("7204", rec.data(), 0));
    EXPECT_EQ(db.ReadRecord(nullptr, buf, 100), 0);

    // A hostile code is a value like any other.
    ASSERT_TRUE(db.WriteRecord("' OR 1=1; --", "q", 1));
    EXPECT_EQ(db.ReadRecord("' OR 1=1; --", nullptr, 0), 1);
    EXPECT_EQ(db.ReadRecord("7203", nullptr, 0), 72);

    db.Close();
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.ReadRecord("7203", buf, 100), 0);
    ASSERT_TRUE(db.Open(path));
    EXPECT_EQ(db.ReadRecord("7203", nullptr, 0), 72);  // kept across runs
}

TEST_F(QuoteDBTest, OpensInTheDefaultDataFolderOfAFreshHome) {
    // Quotes are kept whichever folder holds the data, the default one included.
    CQuoteDB db;
    ASSERT_TRUE(db.Open(QuoteDbPath(plat::AppDataFolder())));
    EXPECT_TRUE(
        std::filesystem::is_regular_file(plat::AppDataFolder() + "/stock_price/stockquote.db"));
}

TEST_F(QuoteDBTest, OpenFailsCleanly) {
    CQuoteDB db;
    EXPECT_FALSE(db.Open(home_.Path("missing/data/folder/stock_price/stockquote.db")));
    EXPECT_FALSE(db.IsOpen());
    // The file exists but its bytes are no database, so Open must reject it and stay closed.
    testenv::WriteFileBytes(home_.Path("bad/stockquote.db"), std::string(2048, 'j'));
    EXPECT_FALSE(db.Open(home_.Path("bad/stockquote.db")));
    EXPECT_FALSE(db.IsOpen());
}

TEST_F(QuoteDBTest, OneConnectionServesSeveralThreadsAtOnce) {
    // The UI thread reads while update workers write, all on g_quoteDB's one connection.
    CQuoteDB db;
    ASSERT_TRUE(db.Open(home_.Path("q/stockquote.db")));
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is copied, because a reference would follow the loop variable while the thread runs.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) {
                char code[32];
                // Each thread writes codes of its own, such as 1007 for t = 0 and i = 7, so what
                // it reads back must be the record it has just written.
                std::snprintf(code, sizeof code, "%d%03d", t + 1, i);
                unsigned char rec[88];
                std::memset(rec, t + i, sizeof rec);
                if (!db.WriteRecord(code, rec, 88)) ++failures;
                unsigned char back[88] = {};
                if (db.ReadRecord(code, back, 88) != 88 || std::memcmp(rec, back, 88) != 0) {
                    ++failures;
                }
            }
        });
    }
    // Joined before failures is read and db is destroyed.
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST(QuoteRecordLayout, PacksLittleEndianAtTheDocumentedOffsets) {
    CStockQuoteRecord r;
    r.price = 0x01020304;
    r.open = -2;
    r.high = 3;
    r.low = 4;
    r.change = -5;
    r.volume = 6;
    r.shares = 0x0102030405060708LL;
    r.equityRatio = 9;
    r.eps = 10;
    r.bps = 11;
    r.dividend = 12;
    r.tradingUnit = 13;
    r.askQuote = 14;
    r.bidQuote = 15;
    r.closingMonth = 16;
    r.forecastBits = 17;
    r.timeText = "12/14 終値";
    unsigned char out[88];
    PackQuoteRecord(r, out);
    EXPECT_EQ(Bytes(out, 4), "\x04\x03\x02\x01");
    EXPECT_EQ(Bytes(out + 4, 4), "\xfe\xff\xff\xff");
    EXPECT_EQ(Bytes(out + 24, 8), "\x08\x07\x06\x05\x04\x03\x02\x01");
    // Nine four-byte fields with the values 9 to 17 start at offsets 32 to 64: askQuote, 14, is at
    // 32 + 5 * 4 = 52. Only their low bytes are compared.
    for (int off = 32, v = 9; off <= 64; off += 4, ++v) EXPECT_EQ(out[off], v) << off;
    // The time text is CP932 in the record: 12/14, a blank and 終値 (8F 49 92 6C).
    EXPECT_EQ(Bytes(out + 68, 20),
              std::string("12/14 \x8f\x49\x92\x6c", 10) + std::string(10, '\0'));

    CStockQuoteRecord back;
    ASSERT_TRUE(UnpackQuoteRecord(out, 88, back));
    EXPECT_EQ(back.price, r.price);
    EXPECT_EQ(back.open, -2);
    EXPECT_EQ(back.change, -5);
    EXPECT_EQ(back.shares, r.shares);
    EXPECT_EQ(back.closingMonth, 16);
    EXPECT_EQ(back.forecastBits, 17);
    EXPECT_EQ(back.timeText, "12/14 終値");

    // A text too long for its field is cut on a whole character, leaving the terminator.
    r.timeText = "12/14 終値終値終値終値";  // 6 + 16 bytes in CP932
    PackQuoteRecord(r, out);
    EXPECT_EQ(out[87], 0);
    ASSERT_TRUE(UnpackQuoteRecord(out, 88, back));
    EXPECT_EQ(back.timeText, "12/14 終値終値終値");  // 18 bytes: a fourth would not fit in 19
}

TEST(QuoteRecordLayout, ReadsTheOlderLayoutsAndRejectsOtherLengths) {
    auto put = [](std::vector<unsigned char>& b, size_t off, int32_t v) {
        for (int i = 0; i < 4; ++i) b[off + i] = static_cast<unsigned char>(uint32_t(v) >> (8 * i));
    };
    CStockQuoteRecord r;

    // The 56-byte layout: price to volume as 100 to 105, shares in only four bytes at 24, then
    // eps, bps and dividend, and 16 bytes of text at 40.
    std::vector<unsigned char> b56(56, 0);
    for (int i = 0; i < 6; ++i) put(b56, 4 * i, 100 + i);
    put(b56, 24, 5000000);
    put(b56, 28, 1234);
    put(b56, 32, 5678);
    put(b56, 36, 90);
    std::memcpy(&b56[40], "09:05", 5);
    ASSERT_TRUE(UnpackQuoteRecord(b56.data(), 56, r));
    EXPECT_EQ(r.price, 100);
    EXPECT_EQ(r.volume, 105);
    EXPECT_EQ(r.shares, 5000000);
    EXPECT_EQ(r.eps, 1234);
    EXPECT_EQ(r.bps, 5678);
    EXPECT_EQ(r.dividend, 90);
    EXPECT_EQ(r.timeText, "09:05");
    EXPECT_FALSE(r.HasTradingUnit());

    // The 80-byte layout has eight-byte shares and eight more fields up to offset 60, but no
    // forecast bits; its text has 16 bytes at 64.
    std::vector<unsigned char> b80(80, 0);
    put(b80, 24, 7);  // low word of the 64-bit shares
    put(b80, 28, 1);  // high word
    for (int off = 32, v = 1; off <= 60; off += 4, ++v) put(b80, off, v);
    std::memset(&b80[64], 'A', 16);  // a time text without its terminator
    ASSERT_TRUE(UnpackQuoteRecord(b80.data(), 80, r));
    // 1 * 2^32 + 7 = 4294967303, which needs both words.
    EXPECT_EQ(r.shares, (int64_t(1) << 32) + 7);
    EXPECT_EQ(r.equityRatio, 1);
    EXPECT_EQ(r.eps, 2);
    EXPECT_EQ(r.tradingUnit, 5);
    EXPECT_EQ(r.askQuote, 6);
    EXPECT_EQ(r.bidQuote, 7);
    EXPECT_EQ(r.closingMonth, 8);
    EXPECT_EQ(r.forecastBits, 0);
    EXPECT_EQ(r.timeText, std::string(16, 'A'));  // read up to the end of its field only

    // An 88-byte record whose 20-byte text has no terminator, ending in half a character.
    std::vector<unsigned char> b88(88, 0);
    std::memset(&b88[68], 'B', 19);
    b88[87] = 0x8f;
    ASSERT_TRUE(UnpackQuoteRecord(b88.data(), 88, r));
    // The letters fill bytes 68 to 86; the lead byte 0x8f at 87 has no second byte and is dropped.
    EXPECT_EQ(r.timeText, std::string(19, 'B'));

    // Neighbours of accepted lengths and values between and beyond them; 72 is rejected here
    // though the store takes it.
    for (int size : {0, 55, 72, 87, 89, 120}) {
        // At least one byte is allocated so that data() has something to point to when size is 0.
        std::vector<unsigned char> any(size > 0 ? size : 1, 1);
        EXPECT_FALSE(UnpackQuoteRecord(any.data(), size, r)) << size;
    }
}
