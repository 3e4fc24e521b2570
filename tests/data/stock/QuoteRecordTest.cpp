#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/lists/ListColumn.h"
#include "data/stock/Alarm.h"
#include "data/stock/QuoteRecord.h"
#include "data/stock/Stock.h"
#include "data/store/QuoteDB.h"
#include "platform/Clock.h"
#include "platform/RecordLock.h"
#include "support/ReadersBesideWriter.h"
#include "support/TestEnv.h"

namespace {

class QuoteRecordTest : public testenv::TempHomeTest {
protected:
    void SetUp() override { ASSERT_TRUE(db_.Open(QuoteDbPath(home_.Path("data")))); }
    void TearDown() override { db_.Close(); }

    std::string StoredBytes(const char* code) {
        std::string bytes(200, '\0');
        int n = db_.ReadRecord(code, bytes.data(), static_cast<int>(bytes.size()));
        bytes.resize(static_cast<size_t>(n));
        return bytes;
    }

    CQuoteDB db_;
};

// An ordinary stock with a full quote and fundamentals, valid to store.
void FillStock(CStock& s, const char* code = "7203", int market = 1) {
    s.code = code;
    s.market = market;
    s.SetPrice(12340);
    s.SetOpen(12000);
    s.SetHigh(12500);
    s.SetLow(11900);
    s.SetChange(340);
    s.SetVolume(1000);
    s.timeText = "12/14 終値";
    s.funda.valueBits = CFundamental::kEpsForecast;
    s.funda.SetShares(3000000000LL);
    s.funda.SetEquityRatio(412);
    s.funda.SetEps(25050);
    s.funda.SetBps(300000);
    s.funda.SetDividend(6000);
    s.funda.SetTradingUnit(100);
    s.funda.SetClosingMonth(3);
    s.SetFlags(StockFlag::kQuoteValid);
}

void PutInt(std::string& b, size_t off, int32_t v) {
    for (int i = 0; i < 4; ++i) b[off + i] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
}

}  // namespace

TEST_F(QuoteRecordTest, AStoredQuoteComesBackInTheNextRun) {
    CStock s;
    FillStock(s);
    ASSERT_TRUE(StoreQuoteRecord(&s, db_));
    EXPECT_EQ(StoredBytes("7203").size(), 88u);

    CStock t;  // the next run's record
    t.code = "7203";
    t.market = 1;
    ASSERT_TRUE(LoadQuoteRecord(&t, db_));
    EXPECT_TRUE(t.HasFlag(StockFlag::kQuoteLooked));
    EXPECT_EQ(t.price, 12340);
    EXPECT_EQ(t.open, 12000);
    EXPECT_EQ(t.high, 12500);
    EXPECT_EQ(t.low, 11900);
    EXPECT_EQ(t.change, 340);
    EXPECT_EQ(t.volume, 1000);
    EXPECT_EQ(t.QuoteTexts().priceText, "1,234.0");
    EXPECT_EQ(t.timeText, "12/14 終値");
    EXPECT_EQ(t.funda.shares, 3000000000LL);
    EXPECT_EQ(t.funda.equityRatio, 412);
    EXPECT_EQ(t.funda.eps, 25050);
    EXPECT_EQ(t.funda.bps, 300000);
    EXPECT_EQ(t.funda.dividend, 6000);
    EXPECT_EQ(t.funda.tradingUnit, 100);
    EXPECT_EQ(t.funda.closingMonth, 3);
    EXPECT_EQ(t.funda.valueBits, CFundamental::kEpsForecast);

    // SaveQuote is the stock's way to the store.
    s.SetPrice(12500);
    s.SaveQuote(db_);
    CStock u;
    u.code = "7203";
    ASSERT_TRUE(LoadQuoteRecord(&u, db_));
    EXPECT_EQ(u.price, 12500);
}

TEST_F(QuoteRecordTest, NoRowOrAnUnknownLengthChangesNothingButTheLookedUpFlag) {
    CStock s;
    s.code = "7203";
    s.market = 1;
    EXPECT_FALSE(LoadQuoteRecord(&s, db_));  // no row
    EXPECT_EQ(s.Flags(), StockFlag::kQuoteLooked);
    EXPECT_EQ(s.QuoteTexts().priceText, "---");

    ASSERT_TRUE(db_.WriteRecord("6758", std::string(72, '\x11').data(), 72));
    CStock t;
    t.code = "6758";
    t.market = 1;
    t.funda.SetEps(777);
    EXPECT_FALSE(LoadQuoteRecord(&t, db_));
    EXPECT_EQ(t.Flags(), StockFlag::kQuoteLooked);
    EXPECT_EQ(t.price, 0);
    EXPECT_EQ(t.funda.eps, 777);
    EXPECT_EQ(t.timeText, "---");
    EXPECT_FALSE(LoadQuoteRecord(nullptr, db_));
    EXPECT_FALSE(StoreQuoteRecord(nullptr, db_));
}

TEST_F(QuoteRecordTest, ASixtyFourByteRecordRestoresOnlyItsFields) {
    std::string b(64, '\0');
    const int32_t prices[] = {12340, 12000, 12500, 11900, 340, 1000};
    for (int i = 0; i < 6; ++i) PutInt(b, 4 * i, prices[i]);
    PutInt(b, 24, 500000);  // 64-bit shares, low word
    PutInt(b, 32, 2505);    // EPS
    PutInt(b, 36, 30000);   // BPS
    PutInt(b, 40, 600);     // dividend
    PutInt(b, 44, 100);     // trading unit
    std::memcpy(&b[48], "12/14 15:00", 11);
    ASSERT_TRUE(db_.WriteRecord("7203", b.data(), 64));

    CStock s;
    s.code = "7203";
    s.market = 1;
    s.funda.SetEquityRatio(555);
    s.funda.SetClosingMonth(9);
    s.funda.valueBits = CFundamental::kDividendForecast;
    ASSERT_TRUE(LoadQuoteRecord(&s, db_));
    EXPECT_EQ(s.price, 12340);
    EXPECT_EQ(s.low, 11900);
    EXPECT_EQ(s.change, 340);
    EXPECT_EQ(s.volume, 1000);
    EXPECT_EQ(s.timeText, "12/14 15:00");
    EXPECT_EQ(s.funda.shares, 500000);
    EXPECT_EQ(s.funda.eps, 2505);
    EXPECT_EQ(s.funda.bps, 30000);
    EXPECT_EQ(s.funda.dividend, 600);
    EXPECT_EQ(s.funda.tradingUnit, 100);
    // Not in this layout: left as they were.
    EXPECT_EQ(s.funda.equityRatio, 555);
    EXPECT_EQ(s.funda.closingMonth, 9);
    EXPECT_EQ(s.funda.valueBits, CFundamental::kDividendForecast);
    EXPECT_EQ(s.ask, 0);
    EXPECT_EQ(s.bid, 0);
}

TEST_F(QuoteRecordTest, WhatIsNotStored) {
    CStock good;
    FillStock(good);
    ASSERT_TRUE(StoreQuoteRecord(&good, db_));
    const std::string before = StoredBytes("7203");

    // In error: the last good record survives and is what the next run shows.
    CStock failed;
    FillStock(failed);
    failed.SetPrice(99990);
    failed.SetError(3);
    EXPECT_TRUE(StoreQuoteRecord(&failed, db_));
    EXPECT_EQ(StoredBytes("7203"), before);
    CStock next;
    next.code = "7203";
    ASSERT_TRUE(LoadQuoteRecord(&next, db_));
    EXPECT_EQ(next.price, 12340);

    // Nothing parsed or set: not valid to store.
    CStock unset;
    unset.code = "6758";
    unset.market = 1;
    unset.SetPrice(100);
    EXPECT_TRUE(StoreQuoteRecord(&unset, db_));
    EXPECT_EQ(db_.ReadRecord("6758", nullptr, 0), 0);

    // Delisted and bankrupt stocks are neither written nor read.
    ASSERT_TRUE(db_.WriteRecord("8888", before.data(), 88));
    for (int market : {16, 17}) {
        CStock gone;
        FillStock(gone, "9999", market);
        EXPECT_TRUE(StoreQuoteRecord(&gone, db_));
        EXPECT_EQ(db_.ReadRecord("9999", nullptr, 0), 0) << market;
        CStock old;
        old.code = "8888";
        old.market = market;
        EXPECT_TRUE(LoadQuoteRecord(&old, db_));
        EXPECT_EQ(old.Flags(), 0u) << market;
        EXPECT_EQ(old.price, 0) << market;
    }

    // A closed store: writes fail, reads find nothing.
    db_.Close();
    EXPECT_FALSE(StoreQuoteRecord(&good, db_));
    CStock closed;
    closed.code = "7203";
    EXPECT_FALSE(LoadQuoteRecord(&closed, db_));
    EXPECT_TRUE(closed.HasFlag(StockFlag::kQuoteLooked));
}

TEST_F(QuoteRecordTest, ASpecialQuoteIsStoredWithItsPreviousCloseAndShownAgainOnLoad) {
    CStock s;
    s.code = "7203";
    s.market = 1;
    s.SetPrice(10000);
    s.SetChange(0);  // previous close 1,000.0
    s.SetAskQuote(0);
    s.SetBidQuote(11000);  // no trade, only a bid: a 買い気配 special quote
    s.SetFlags(StockFlag::kQuoteValid);
    ASSERT_TRUE(s.HasFlag(StockFlag::kSpecialQuote));
    ASSERT_EQ(s.price, 11000);
    ASSERT_TRUE(StoreQuoteRecord(&s, db_));

    const std::string b = StoredBytes("7203");
    ASSERT_EQ(b.size(), 88u);
    CStockQuoteRecord r;
    ASSERT_TRUE(UnpackQuoteRecord(reinterpret_cast<const unsigned char*>(b.data()), 88, r));
    EXPECT_EQ(r.price, 10000);  // the previous close, not the special quote
    EXPECT_EQ(r.change, 0);
    EXPECT_EQ(r.bidQuote, 11000);

    CStock t;
    t.code = "7203";
    t.market = 1;
    ASSERT_TRUE(LoadQuoteRecord(&t, db_));
    EXPECT_TRUE(t.HasFlag(StockFlag::kSpecialQuote));
    EXPECT_EQ(t.price, 11000);
    EXPECT_EQ(t.change, 1000);
    EXPECT_EQ(t.QuoteTexts().priceText, s.QuoteTexts().priceText);
    EXPECT_EQ(t.QuoteTexts().volumeText, "買い気配");
}

TEST_F(QuoteRecordTest, AUsStockKeepsItsMarketValueWhereOthersKeepShares) {
    CStock s;
    s.code = "1101";
    s.market = 13;
    s.SetPrice(1234567);
    s.funda.SetMarketValue(-123456);  // a 32-bit value, sign-extended in the record
    s.timeText = "12/14 終値";
    s.SetFlags(StockFlag::kQuoteValid);
    ASSERT_TRUE(StoreQuoteRecord(&s, db_));
    CStockQuoteRecord r;
    const std::string b = StoredBytes("1101");
    ASSERT_TRUE(UnpackQuoteRecord(reinterpret_cast<const unsigned char*>(b.data()), 88, r));
    EXPECT_EQ(r.shares, -123456);

    CStock t;
    t.code = "1101";
    t.market = 13;
    ASSERT_TRUE(LoadQuoteRecord(&t, db_));
    EXPECT_EQ(t.funda.marketValue, -123456);
    EXPECT_EQ(t.funda.shares, 0);
    EXPECT_EQ(t.price, 1234567);
}

// A batch stores what StoreQuoteRecord stores, one result per stock in the order added: the
// stocks the store rules keep out count as stored, and when the batch fails each stock that
// was to be written reports its store as failed.
TEST_F(QuoteRecordTest, ABatchStoresWhatSingleStoresDoAndFailsStockByStock) {
    CStock single;
    FillStock(single, "7203");
    ASSERT_TRUE(StoreQuoteRecord(&single, db_));
    const std::string singleBytes = StoredBytes("7203");

    CStock a, inError, delisted, unset, b;
    FillStock(a, "7203");
    FillStock(inError, "6758");
    inError.SetError(3);
    FillStock(delisted, "9999", 16);
    unset.code = "8306";
    unset.market = 1;
    FillStock(b, "1301");
    b.SetPrice(45670);

    CQuoteRecordBatch batch;
    for (const CStock* s : {&a, &inError, &delisted, &unset, &b}) batch.Add(*s);
    EXPECT_EQ(batch.Size(), 5u);
    EXPECT_EQ(batch.Write(db_), (std::vector<bool>{true, true, true, true, true}));
    EXPECT_TRUE(batch.Empty());
    EXPECT_EQ(StoredBytes("7203"), singleBytes);
    const std::string batched = StoredBytes("1301");
    ASSERT_TRUE(StoreQuoteRecord(&b, db_));
    EXPECT_EQ(StoredBytes("1301"), batched);
    for (const char* code : {"6758", "9999", "8306"})
        EXPECT_EQ(db_.ReadRecord(code, nullptr, 0), 0) << code;

    // The store cannot take the batch: the stocks written report failure, the others do not,
    // and the rows stay as they were.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QuoteDbPath(home_.Path("data")).c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TRIGGER full BEFORE INSERT ON stock_quote WHEN NEW.code = "
                           "'1301' BEGIN SELECT RAISE(ABORT, 'full'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    a.SetPrice(20000);
    for (const CStock* s : {&a, &inError, &b}) batch.Add(*s);
    EXPECT_EQ(batch.Write(db_), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(StoredBytes("7203"), singleBytes);
    EXPECT_EQ(StoredBytes("1301"), batched);

    // An empty batch writes nothing.
    EXPECT_TRUE(batch.Write(db_).empty());
}

// A worker applies stored quotes under the exclusive lock, as a refresh does (the record, then
// the fundamentals and the notifications), while two list paints read the same records under
// the shared lock: the first reader after each quote makes the quote's, the fundamentals' and
// the notifications' texts, and every reader sees all of a record's texts as one stored quote
// leaves them (ThreadSanitizer build: -L core).
TEST(StoredQuoteThreads, ReadersSeeTheTextsOfOneStoredQuoteBesideAWriter) {
    plat::FixedClock clock{plat::MakeLocalTime(2026, 12, 17, 10, 30)};
    plat::SetClockForTest(&clock);
    // A day of trading, and a special quote without trades (a bid alone: its price and volume
    // texts are written with the quote, the others made on read).
    CStockQuoteRecord day;
    day.price = 12340, day.open = 12000, day.high = 12500, day.low = 11900, day.change = 340;
    day.volume = 1000, day.shares = 3000000000LL, day.equityRatio = 412, day.eps = 25050;
    day.bps = 300000, day.dividend = 6000, day.tradingUnit = 100, day.closingMonth = 3;
    day.forecastBits = CFundamental::kEpsForecast, day.timeText = "15:00";
    CStockQuoteRecord special;
    special.price = 10000, special.bidQuote = 11000, special.shares = 5000000;
    special.equityRatio = 0, special.eps = -1250, special.bps = 80000, special.tradingUnit = 1000;
    special.closingMonth = 13, special.forecastBits = CFundamental::kDividendForecast;
    special.timeText = "12/14";
    unsigned char bytes[2][CStockQuoteRecord::kSize];
    PackQuoteRecord(day, bytes[0]);
    PackQuoteRecord(special, bytes[1]);

    const auto apply = [&](CStock& s, int state) {
        ASSERT_TRUE(ApplyStoredQuote(&s, bytes[state], CStockQuoteRecord::kSize));
        s.funda.Recalc();
        s.CheckAlarm(0);
    };
    const auto texts = [](const CStock& s) {
        std::vector<std::string> t;
        for (int c = 0; c < kListColumnCount; ++c) t.emplace_back(s.GetColumnText(c));
        for (int k = 0; k < CAlarm::kTextCount; ++k)
            t.push_back(s.alarm.GetText(static_cast<CAlarm::Text>(k)));
        t.push_back(s.QuoteTexts().shortPriceText);
        return t;
    };
    constexpr int kStocks = 40;
    std::vector<std::unique_ptr<CStock>> stocks;
    std::vector<std::vector<std::string>> expected[2];
    for (int i = 0; i < kStocks; ++i) {
        auto s = std::make_unique<CStock>();
        s->code = std::to_string(1300 + i);
        s->market = 1;
        s->alarm.SetLowerTarget(900 + i);
        s->alarm.SetUpperTarget(1300);
        s->alarm.SetBasePrice(1150);
        for (int state : {1, 0}) {
            apply(*s, state);
            expected[state].push_back(texts(*s));
        }
        stocks.push_back(std::move(s));
    }
    ASSERT_NE(expected[0][0], expected[1][0]);
    ASSERT_EQ(expected[1][0][ListCol::Volume], "買い気配");

    plat::RecordLock lock;
    const auto write = [&] {
        for (int round = 1; round <= 4; ++round)
            for (auto& s : stocks) {
                plat::ExclusiveRecordLock writing(lock);
                apply(*s, round % 2);
            }
    };
    const auto paint = [&] {
        int mismatched = 0;
        for (size_t i = 0; i < stocks.size(); ++i) {
            plat::SharedRecordLock reading(lock);
            const std::vector<std::string> t = texts(*stocks[i]);
            mismatched += t == expected[0][i] || t == expected[1][i] ? 0 : 1;
        }
        return mismatched;
    };
    EXPECT_EQ(testenv::MismatchesBesideAWriter(write, paint), 0);
    for (size_t i = 0; i < stocks.size(); ++i) EXPECT_EQ(texts(*stocks[i]), expected[0][i]);
    plat::SetClockForTest(nullptr);
}
