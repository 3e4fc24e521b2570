#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/DataFolder.h"
#include "data/common/Helpers.h"
#include "data/lists/ListColumn.h"
#include "data/stock/QuoteRecord.h"
#include "data/stock/Stock.h"
#include "data/stock/StockQuote.h"
#include "data/store/QuoteDB.h"
#include "data/universe/DocCom.h"
#include "platform/Clock.h"
#include "platform/RecordLock.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"

namespace {

void Dividend(CStock& s, const std::string& text) {
    s.funda.ParseDividend(text);
}
void Dividend(CStockQuote& q, const std::string& text) {
    q.ParseDividend(text);
}

// A number as a page shows it, with thousands separators: v whole, or v tenths or hundredths
// with one or two decimals.
std::string Num(uint32_t v, int decimals) {
    if (decimals == 0) return ThousandsText(v);
    char frac[8];
    if (decimals == 1) {
        std::snprintf(frac, sizeof frac, ".%u", v % 10);
        return ThousandsText(v / 10) + frac;
    }
    std::snprintf(frac, sizeof frac, ".%02u", v % 100);
    return ThousandsText(v / 100) + frac;
}

// One read of a page or the store, as the update engine makes it, on a record or on a value:
// the same calls either way. The kind of read is picked from the seed, so that every path of
// the quote pages runs: a full page, no trade yet, no trade today (the previous close for every
// value), a layout error and the other layout, stored numbers with a special quote, a download
// error, and texts at the edges ("---", "N/A", numbers too long to read).
template <class Target>
void Read(Target& t, uint32_t seed) {
    const uint32_t price = 1000 + seed % 900000;
    const std::string p = Num(price, 1 + seed % 3);
    const std::string c = (seed & 1 ? "-" : "") + Num(seed % 5000, 1);
    switch (seed % 7) {
        case 0:  // a full page
            t.ParsePrice(p);
            t.ParseChange(c);
            t.ParseTime(seed & 2 ? "9:05" : "14:25");
            t.ParseOpen(Num(price - seed % 300, 1));
            t.ParseHigh(Num(price + seed % 500, 0));
            t.ParseLow(Num(price - seed % 700, 2));
            t.ParseVolume(Num(seed % 3000000, 0));
            Dividend(t, Num(seed % 9000, 2));
            break;
        case 1:  // before the first trade
            t.ParsePrice(p);
            t.ParseChange(c);
            t.ParseTime("--:--");
            break;
        case 2:  // no trade today: the previous close stands for every value
            t.ParsePrice("---");
            t.ParseChange("0");
            t.ParseTime("15:00");
            t.ParsePrice(p);
            t.ParseOpen(p);
            t.ParseHigh(p);
            t.ParseLow(p);
            break;
        case 3:  // the first layout fails half-way; the other one reads
            t.ParsePrice(p);
            t.ParseChange(c);
            t.SetError(23);
            t.ClearError();
            t.ParsePrice(p);
            t.ParseChange(c);
            t.ParseTime("12/14");
            t.ParseOpen("---");
            t.ParseHigh("N/A");
            t.ParseLow("12345678901234567");
            t.ParseVolume("---");
            break;
        case 4:  // stored numbers with a special quote
            t.SetPrice(static_cast<int>(price));
            t.SetOpen(static_cast<int>(price - seed % 300));
            t.SetHigh(static_cast<int>(price + seed % 500));
            t.SetLow(static_cast<int>(price - seed % 700));
            t.SetChange(static_cast<int>(seed % 4000) - 2000);
            t.SetVolume(0);
            t.SetAskQuote(seed & 8 ? 0 : static_cast<int>(price + 10));
            t.SetBidQuote(static_cast<int>(price + 10));
            break;
        case 5:  // the download failed
            t.SetError(StockError::kNetwork);
            break;
        case 6:  // a page of an index or a US stock: three decimals, a date, a long price
            t.ParsePrice("12,345,678,901,234.5");
            t.ParseChange(c);
            t.ParseTime("12/14 ");
            t.ParseOpen("1,234.567");
            t.ParseHigh("---");
            t.ParseLow("N/A");
            t.ParseVolume("---");
            break;
    }
}

// The first value in which two records differ, empty when they agree in every column text,
// the texts no column shows, every number and flag, and the quote record they would store.
std::string Difference(const CStock& d, const CStock& a) {
    for (int col = 0; col <= 161; ++col) {
        if (std::strcmp(d.GetColumnText(col), a.GetColumnText(col)) != 0) {
            return "column " + std::to_string(col) + ": " + d.GetColumnText(col) + " / " +
                   a.GetColumnText(col);
        }
    }
    auto texts = [](const CStock& s) {
        return std::vector<const std::string*>{&s.QuoteTexts().shortPriceText,
                                               &s.RatioTexts().gapRatioText, &s.errorText,
                                               &s.timeText, &s.funda.Texts().dividendText};
    };
    const auto dt = texts(d), at = texts(a);
    for (size_t i = 0; i < dt.size(); ++i) {
        if (*dt[i] != *at[i]) return "text " + std::to_string(i) + ": " + *dt[i] + " / " + *at[i];
    }
    auto numbers = [](const CStock& s) {
        return std::vector<int64_t>{s.price,
                                    s.open,
                                    s.high,
                                    s.low,
                                    s.change,
                                    s.changeRatio,
                                    s.gapRatio,
                                    s.highPrevRatio,
                                    s.lowPrevRatio,
                                    s.rangeRatio,
                                    s.openRatio,
                                    s.lowRatio,
                                    s.highRatio,
                                    s.upperShadowRatio,
                                    s.askRatio,
                                    s.bidRatio,
                                    s.volume,
                                    s.prevClose,
                                    s.ask,
                                    s.bid,
                                    s.Flags(),
                                    s.errorCode,
                                    s.alarm.Signal(),
                                    s.funda.dividend,
                                    s.funda.signalGrade};
    };
    const auto dn = numbers(d), an = numbers(a);
    for (size_t i = 0; i < dn.size(); ++i) {
        if (dn[i] != an[i]) {
            return "number " + std::to_string(i) + ": " + std::to_string(dn[i]) + " / " +
                   std::to_string(an[i]);
        }
    }
    const PendingQuoteRecord dr = BuildQuoteRecord(d), ar = BuildQuoteRecord(a);
    if (dr.store != ar.store || dr.bytes != ar.bytes) {
        return "quote record";
    }
    return {};
}

// The store syncs once per record: a sample of the stocks goes through it, every record
// through BuildQuoteRecord.
bool Stored(size_t i) {
    return i % 97 == 0;
}

std::map<std::string, std::string> StoredRecords(CQuoteDB& store, const CDocCom& doc) {
    std::map<std::string, std::string> out;
    for (size_t i = 0; i < doc.Stocks().size(); i += 97) {
        const std::string& code = doc.Stocks()[i]->code;
        std::string bytes(200, '\0');
        int n = store.ReadRecord(code.c_str(), bytes.data(), static_cast<int>(bytes.size()));
        if (n > 0) out[code] = bytes.substr(0, static_cast<size_t>(n));
    }
    return out;
}

class WorkerQuoteTest : public testenv::TempHomeTest {
protected:
    static constexpr size_t kStocks = 4000;

    void SetUp() override {
        plat::SetClockForTest(&clock_);
        testenv::WriteGeneratedMaster(TheDataFolder().Path(), kStocks);
        // A quote store of each way, in folders of their own.
        for (const char* folder : {"direct", "applied"})
            std::filesystem::create_directories(home_.Path(folder));
        for (CDocCom* doc : {&direct_, &applied_}) {
            ASSERT_EQ(doc->LoadMaster(), 1);
            testenv::FillGeneratedQuotes(*doc);
            // Some state the page rules depend on: watch marks, signals of the last day,
            // dividends that are forecasts, a time text of the day before.
            uint32_t seed = 7;
            for (CStock* s : doc->Stocks()) {
                seed = seed * 1664525u + 1013904223u;
                if (seed % 5 == 0) s->SetWatchListed(true, 0);
                if (seed % 3 == 0) s->funda.valueBits = CFundamental::kDividendForecast;
                s->timeText = "12/16 15:00";
                s->CheckAlarm(0);
            }
        }
    }
    void TearDown() override {
        store_.Close();
        plat::SetClockForTest(nullptr);
    }

    plat::FixedClock clock_{plat::MakeLocalTime(2026, 12, 17, 10, 30)};
    CDocCom direct_, applied_;
    CQuoteDB store_;
};

}  // namespace

// Two rounds of updates, the second a day later: on one universe by the record's own calls,
// on the other by values read on worker threads without the lock and applied under it, while a
// reader copies texts under the shared lock. Every record, text and stored byte comes out the
// same.
TEST_F(WorkerQuoteTest, AppliedValuesEqualTheRecordsOwnCalls) {
    const auto& ds = direct_.Stocks();
    const auto& as = applied_.Stocks();
    ASSERT_EQ(ds.size(), as.size());
    std::vector<std::map<std::string, std::string>> stored;

    for (int round = 0; round < 2; ++round) {
        clock_.Set(plat::MakeLocalTime(2026, 12, 17 + round, 10, 30));
        auto seedOf = [round](size_t i) { return static_cast<uint32_t>(i * 2654435761u + round); };

        ASSERT_TRUE(store_.Open(QuoteDbPath(home_.Path("direct"))));
        for (size_t i = 0; i < ds.size(); ++i) {
            CStock& s = *ds[i];
            Read(s, seedOf(i));
            s.CheckAlarm(0);
            s.funda.Recalc();
            if (Stored(i)) {
                ASSERT_TRUE(StoreQuoteRecord(&s, store_));
            }
        }
        stored.push_back(StoredRecords(store_, direct_));
        store_.Close();

        ASSERT_TRUE(store_.Open(QuoteDbPath(home_.Path("applied"))));
        std::atomic<bool> done{false};
        std::thread reader([&] {
            std::vector<std::string> copies(as.size());
            while (!done.load()) {
                {
                    plat::SharedRecordLock reading(applied_.RecordLock());
                    for (size_t i = 0; i < as.size(); ++i) {
                        copies[i].assign(as[i]->GetColumnText(ListCol::Trade));
                    }
                }
                // A paint, not a loop that keeps the writers out.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        std::vector<std::thread> workers;
        constexpr size_t kWorkers = 3;
        for (size_t w = 0; w < kWorkers; ++w) {
            workers.emplace_back([&, w] {
                for (size_t i = w; i < as.size(); i += kWorkers) {
                    CStockQuote quote(as[i]->code);  // the code never changes after loading
                    Read(quote, seedOf(i));
                    PendingQuoteRecord record;
                    {
                        plat::ExclusiveRecordLock writing(applied_.RecordLock());
                        EXPECT_TRUE(as[i]->ApplyQuote(quote));
                        as[i]->CheckAlarm(0);
                        as[i]->funda.Recalc();
                        record = BuildQuoteRecord(*as[i]);
                    }
                    if (Stored(i)) {
                        EXPECT_TRUE(WriteQuoteRecord(record, store_));
                    }
                }
            });
        }
        for (auto& t : workers) t.join();
        done = true;
        reader.join();
        EXPECT_EQ(StoredRecords(store_, applied_), stored.back()) << "round " << round;
        store_.Close();

        for (size_t i = 0; i < ds.size(); ++i) {
            ASSERT_EQ(Difference(*ds[i], *as[i]), "") << ds[i]->code << " round " << round;
        }
    }
    // The reads changed the records: the comparison is not of two untouched universes.
    EXPECT_NE(stored[0], stored[1]);
    EXPECT_GT(stored[0].size(), kStocks / 97 / 2);
}

TEST(WorkerQuote, AValueAppliesOnlyToItsOwnCode) {
    CStock s;
    s.code = "7203";
    CStockQuote quote("6758");
    quote.ParsePrice("1,234");
    plat::RecordLock lock;
    plat::ExclusiveRecordLock writing(lock);
    EXPECT_FALSE(s.ApplyQuote(quote));
    EXPECT_EQ(s.price, 0);
    EXPECT_EQ(s.QuoteTexts().priceText, "---");
}

TEST(WorkerQuote, ParsersAskTheValueWhatTheRecordWillHold) {
    struct Case {
        const char* name;
        std::function<void(CStockQuote&)> read;
        std::optional<int> pagePrice;
        bool errorFromClean, errorFromError;
    } cases[] = {
        {"nothing read", [](CStockQuote&) {}, std::nullopt, false, true},
        {"a price", [](CStockQuote& q) { q.ParsePrice("1,234"); }, 12340, false, true},
        {"no trade: the price reads 0", [](CStockQuote& q) { q.ParsePrice("---"); }, 0, false,
         true},
        {"the last price counts",
         [](CStockQuote& q) {
             q.ParsePrice("---");
             q.ParsePrice("990");
         },
         9900, false, true},
        {"a price too long to read", [](CStockQuote& q) { q.ParsePrice("1234567890123456"); },
         std::nullopt, false, true},
        {"an error", [](CStockQuote& q) { q.SetError(18); }, std::nullopt, true, true},
        {"an error cleared for the other layout",
         [](CStockQuote& q) {
             q.SetError(18);
             q.ClearError();
         },
         std::nullopt, false, false},
        {"a stored price clears the error", [](CStockQuote& q) { q.SetPrice(100); }, std::nullopt,
         false, false},
    };
    for (const Case& c : cases) {
        CStockQuote q("7203");
        c.read(q);
        EXPECT_EQ(q.PagePrice(), c.pagePrice) << c.name;
        EXPECT_EQ(q.InErrorAfter(false), c.errorFromClean) << c.name;
        EXPECT_EQ(q.InErrorAfter(true), c.errorFromError) << c.name;
    }
    CStockQuote q("7203");
    EXPECT_EQ(q.ParseTime(nullptr), 0);
    EXPECT_EQ(q.ParseTime("--:--"), 0);
    EXPECT_TRUE(q.Empty()) << "a time that changes nothing keeps no step";
    EXPECT_EQ(q.ParseTime("9:05"), 1);
    EXPECT_FALSE(q.Empty());
}

#ifndef NDEBUG
TEST(WorkerQuoteDeathTest, ApplyingNeedsTheExclusiveLock) {
    plat::RecordLock lock;
    CStock s;
    s.code = "7203";
    CStockQuote quote("7203");
    quote.ParsePrice("1,234");
    EXPECT_DEATH(s.ApplyQuote(quote), "without the exclusive record lock");
    EXPECT_DEATH(
        {
            plat::SharedRecordLock reading(lock);
            s.ApplyQuote(quote);
        },
        "without the exclusive record lock");
}
#endif
