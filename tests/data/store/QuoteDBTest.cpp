/*
 * Exercises the SQLite store of stock quotes and the byte layout of the records it holds. Most
 * store tests write through CQuoteDB, then check the result through the same object, through a
 * plain sqlite3 connection, or by comparing the bytes of the files on disk. The damage tests fill
 * a store, spoil its file, and follow how the bad file moves to a .ERR copy while a fresh one
 * takes its place. CaptureMessages has to exist before the call that may show a message, since the
 * tests count what it collected. The layout tests need no store: they pack and unpack buffers
 * directly.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "StoreDamage.h"
#include "data/stock/QuoteRecord.h"
#include "data/store/QuoteDB.h"
#include "platform/Folders.h"
#include "support/TestEnv.h"

namespace {

// Several tests use the same relative path, q/stockquote.db, and expect no store there at the
// start, so they depend on home_ being fresh for each test.
class QuoteDBTest : public testenv::TempHomeTest {
protected:
    // A real store of `count` records ("1000" on), written in one transaction and closed.
    static void WriteRecords(const std::string& path, int count) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        {
            // Opening through CQuoteDB creates the stock_quote table that the raw inserts below
            // need. The block ends the object's life before the second connection starts to write.
            CQuoteDB db;
            // A failed ASSERT leaves only this helper, not the calling test, and it compiles only
            // because the helper returns void.
            ASSERT_TRUE(db.Open(path));
        }
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
        // Without an explicit transaction each insert would commit by itself, which is slow for
        // the 2000 rows one test asks for.
        sqlite3_exec(raw, "BEGIN;", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO stock_quote VALUES (?, ?);", -1, &st, nullptr);
        for (int i = 0; i < count; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "%04d", 1000 + i);
            // The fill byte is the low byte of i, so it repeats after 256 records: record 300 is
            // filled with 44.
            const std::string rec(88, static_cast<char>(i));
            // SQLITE_TRANSIENT makes SQLite take its own copy. Both buffers die at the end of each
            // pass, while the statement keeps its bindings until they are replaced.
            sqlite3_bind_text(st, 1, code, -1, SQLITE_TRANSIENT);
            sqlite3_bind_blob(st, 2, rec.data(), 88, SQLITE_TRANSIENT);
            EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
            // A stepped statement has to be reset before new values can be bound for the next row.
            sqlite3_reset(st);
        }
        // Finalized before the close, because sqlite3_close refuses with SQLITE_BUSY while a
        // statement is still alive.
        sqlite3_finalize(st);
        EXPECT_EQ(sqlite3_exec(raw, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
};

// Takes an explicit length, so zero bytes inside a record are kept and compared instead of ending
// the string.
std::string Bytes(const unsigned char* p, size_t n) {
    return std::string(reinterpret_cast<const char*>(p), n);
}

}  // namespace

TEST_F(QuoteDBTest, RecordsRoundTripByCodeAndAClosedStoreFindsNothing) {
    CQuoteDB db;
    const std::string path = QuoteDbPath(home_.Path("data/mirel"));
    std::filesystem::create_directories(home_.Path("data/mirel"));
    EXPECT_FALSE(db.IsOpen());
    // Before Open, a read reports length 0 and a write reports false.
    EXPECT_EQ(db.ReadRecord("7203", nullptr, 0), 0);
    EXPECT_FALSE(db.WriteRecord("7203", "x", 1));

    ASSERT_TRUE(db.Open(path));  // creates stock_price
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    // This path could not be opened, so success here means an open store ignores the argument and
    // keeps its file.
    EXPECT_TRUE(db.Open("/no/such/folder/at/all.db"));  // already open

    EXPECT_EQ(db.ReadRecord("7203", nullptr, 0), 0);  // no row
    const std::string rec(88, '\x5a');
    ASSERT_TRUE(db.WriteRecord("7203", rec.data(), 88));
    ASSERT_TRUE(db.WriteRecord("7203", rec.data(), 72));  // replaced, any length
    // The result is the stored length, not the number of bytes copied, so a null buffer of size 0
    // simply asks how long the record is.
    EXPECT_EQ(db.ReadRecord("7203", nullptr, 0), 72);
    char buf[100] = {};
    EXPECT_EQ(db.ReadRecord("7203", buf, 10), 72);  // copies at most size bytes
    // Eleven bytes are compared: the ten that were asked for and the one after them, still zero
    // from the initialiser, which shows that nothing was written past the given size.
    EXPECT_EQ(std::string(buf, 11), std::string(10, '\x5a') + '\0');

    // A null code, null data and a zero length are each refused. Because an empty record can't be
    // stored, a length of 0 from ReadRecord does not have to stand for one.
    EXPECT_FALSE(db.WriteRecord(nullptr, rec.data(), 88));
    EXPECT_FALSE(db.WriteRecord("7204", nullptr, 88));
    EXPECT_FALSE(db.WriteRecord("7204", rec.data(), 0));
    EXPECT_EQ(db.ReadRecord(nullptr, buf, 100), 0);

    // A hostile code is a value like any other.
    ASSERT_TRUE(db.WriteRecord("' OR 1=1; --", "q", 1));
    // Length 1 shows the odd code is a key of its own, and the 72 after it shows that the other
    // row was neither matched nor changed.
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
    // The path is spelled out here instead of coming from QuoteDbPath, so a changed folder or file
    // name there makes this test fail.
    EXPECT_TRUE(
        std::filesystem::is_regular_file(plat::AppDataFolder() + "/stock_price/stockquote.db"));
}

TEST_F(QuoteDBTest, OpenFailsCleanlyWhereNoStoreCanBeMade) {
    testenv::CaptureMessages messages;
    CQuoteDB db;
    // Several levels of folders are missing here. Open makes the last folder when needed, as the
    // missing/stockquote.db case further down shows, but not a whole chain.
    EXPECT_FALSE(db.Open(home_.Path("missing/data/folder/stock_price/stockquote.db")));
    EXPECT_FALSE(db.IsOpen());
    // A folder where the file should be is no damaged database: nothing is moved.
    std::filesystem::create_directories(home_.Path("dir/stockquote.db"));
    EXPECT_FALSE(db.Open(home_.Path("dir/stockquote.db")));
    EXPECT_FALSE(std::filesystem::exists(home_.Path("dir/stockquote.db.ERR")));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(QuoteDBTest, ADamagedStoreIsMovedAsideAndAFreshOneMadeWithOneMessage) {
    for (const storedamage::DamageCase& c : storedamage::kDamages) {
        SCOPED_TRACE(c.name);
        // Each kind of damage gets a folder of its own, so a .ERR copy or side file from one pass
        // can't affect the next.
        const std::string path = home_.Path(std::string(c.name) + "/stock_price/stockquote.db");
        // 2000 records of 88 bytes are 176000 bytes of data, so the file spans several database
        // pages.
        WriteRecords(path, 2000);
        const std::string damaged = storedamage::DamageFile(path, c.damage);
        // A stale copy's journal must not be taken for this copy's; a side file SQLite left
        // goes with the file it belongs to.
        testenv::WriteFileBytes(path + ".ERR-journal", "stale");
        testenv::WriteFileBytes(path + "-shm", "index of the damaged file");

        testenv::CaptureMessages messages;
        CQuoteDB db;
        // Open still succeeds on a damaged file, because it ends up with a fresh one, and it shows
        // the message before it returns. Damage met later, during reads or writes, only queues the
        // message.
        ASSERT_TRUE(db.Open(path));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text,
                  "株価データベース stockquote.db が壊れていたため stockquote.db.ERR に移し、"
                  "新しく作り直しました");
        EXPECT_EQ(testenv::ReadFileBytes(path + ".ERR"), damaged);
        // SQLite finds a rollback journal by the database name plus -journal, so an old one left
        // here could be played into the moved copy when that is opened.
        EXPECT_FALSE(std::filesystem::exists(path + ".ERR-journal"));
        EXPECT_EQ(testenv::ReadFileBytes(path + ".ERR-shm"), "index of the damaged file");

        // The fresh store is empty and works, now and at the next start, without a word.
        EXPECT_EQ(db.ReadRecord("1000", nullptr, 0), 0);
        const std::string rec(88, '\x42');
        ASSERT_TRUE(db.WriteRecord("7203", rec.data(), 88));
        db.Close();
        // The second Open meets a healthy file, so the message count stays at 1 and the .ERR copy
        // keeps its bytes.
        ASSERT_TRUE(db.Open(path));
        char back[88] = {};
        EXPECT_EQ(db.ReadRecord("7203", back, 88), 88);
        EXPECT_EQ(std::string(back, 88), rec);
        db.Close();
        EXPECT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(testenv::ReadFileBytes(path + ".ERR"), damaged);
        // The -shm planted above must have left with the damaged file, and a closed store leaves
        // no side files behind.
        for (const char* side : {"-journal", "-wal", "-shm"}) {
            EXPECT_FALSE(std::filesystem::exists(path + side)) << side;
        }
    }
}

TEST_F(QuoteDBTest, ADamagedStoreThatCannotBeMovedStaysAndIsReported) {
    const std::string path = home_.Path("q/stockquote.db");
    WriteRecords(path, 300);
    const std::string damaged = storedamage::DamageFile(path, storedamage::Damage::Garbage);
    // Writing a file below the .ERR name turns that name into a folder with content, which the
    // database file can't replace, so the move has to fail.
    testenv::WriteFileBytes(path + ".ERR/kept", "a folder where the copy would go");
    testenv::CaptureMessages messages;
    CQuoteDB db;
    EXPECT_FALSE(db.Open(path));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "株価データベース stockquote.db が壊れていますが、stockquote.db.ERR "
              "に移せませんでした");
    // With nowhere to move it, the damaged file stays byte for byte as it was. No fresh store is
    // written over it.
    EXPECT_EQ(testenv::ReadFileBytes(path), damaged);
}

TEST_F(QuoteDBTest, AnEmptyOrMissingStoreIsNoDamage) {
    testenv::CaptureMessages messages;
    const std::string empty = home_.Path("empty/stockquote.db");
    // SQLite treats a file of zero bytes as a valid empty database, so it must be opened and given
    // its table, not moved aside.
    testenv::WriteFileBytes(empty, "");
    for (const std::string& path : {empty, home_.Path("missing/stockquote.db")}) {
        SCOPED_TRACE(path);
        CQuoteDB db;
        ASSERT_TRUE(db.Open(path));
        EXPECT_EQ(db.ReadRecord("7203", nullptr, 0), 0);
        ASSERT_TRUE(db.WriteRecord("7203", "abc", 3));
        EXPECT_EQ(db.ReadRecord("7203", nullptr, 0), 3);
        EXPECT_FALSE(std::filesystem::exists(path + ".ERR"));
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(QuoteDBTest, DamageFoundInUseSwapsInAFreshStoreAndWaitsToTellOnce) {
    const std::string path = home_.Path("q/stockquote.db");
    WriteRecords(path, 500);
    testenv::CaptureMessages messages;
    CQuoteDB db;
    ASSERT_TRUE(db.Open(path));
    int callbacks = 0;
    db.SetNoticeCallback([&] { ++callbacks; });
    char back[88] = {};
    // Shows that the connection was reading good data before the file is spoiled beneath it.
    ASSERT_EQ(db.ReadRecord("1001", back, 88), 88);

    const std::string damaged = storedamage::DamageUnderOpenConnection(path);
    // Every load after the damage finds nothing and says nothing there: loads run under the
    // record lock and on workers.
    for (int i = 0; i < 50; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "%04d", 1000 + i);
        // Codes 1000 to 1049 were all among the 500 rows written, so a length of 0 shows that the
        // old data is gone for every one of them.
        EXPECT_EQ(db.ReadRecord(code, back, 88), 0) << code;
    }
    EXPECT_TRUE(messages.shown.empty());
    // Fifty reads follow the damage, yet the callback runs once, because it announces the swap and
    // not each read that found nothing.
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(db.IsOpen());

    // A store goes into the fresh file, never into the one moved aside.
    const std::string rec(88, '\x37');
    ASSERT_TRUE(db.WriteRecord("7203", rec.data(), 88));
    EXPECT_EQ(db.ReadRecord("7203", back, 88), 88);
    EXPECT_EQ(std::string(back, 88), rec);
    EXPECT_EQ(testenv::ReadFileBytes(path + ".ERR"), damaged);

    // Showing the notice also uses it up: the first call returns true and shows it, the second
    // returns false and adds no message.
    EXPECT_TRUE(db.ShowPendingNotice());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "株価データベース stockquote.db が壊れていたため stockquote.db.ERR に移し、"
              "新しく作り直しました");
    EXPECT_FALSE(db.ShowPendingNotice());
    db.Close();
    ASSERT_TRUE(db.Open(path));
    EXPECT_EQ(db.ReadRecord("7203", nullptr, 0), 88);
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(QuoteDBTest, WritersOnSeveralThreadsMeetingDamageAllLandInTheFreshStore) {
    const std::string path = home_.Path("q/stockquote.db");
    WriteRecords(path, 500);
    testenv::CaptureMessages messages;
    CQuoteDB db;
    ASSERT_TRUE(db.Open(path));
    // Atomic because the callback may run on whichever worker thread meets the damage.
    std::atomic<int> callbacks{0};
    db.SetNoticeCallback([&] { ++callbacks; });
    storedamage::DamageUnderOpenConnection(path);

    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                char code[16];
                // The codes run from 5000 to 8024, clear of the 1000 to 1499 written before the
                // damage, so the rows found at the end can only come from these threads.
                std::snprintf(code, sizeof code, "%d%03d", t + 5, i);
                unsigned char rec[88];
                std::memset(rec, t + i, sizeof rec);
                // The result is ignored: the read is there so that reads as well as writes may be
                // the first to meet the damage.
                db.ReadRecord("1001", nullptr, 0);
                if (!db.WriteRecord(code, rec, 88)) ++failures;
            }
        });
    }
    // The threads use locals of this test by reference, so they must all end before the results
    // are checked and those locals go away.
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
    // Four threads may meet the same damage, but only one swap may follow. A second one would move
    // the fresh file aside along with the records already written to it.
    EXPECT_EQ(callbacks.load(), 1);
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 25; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "%d%03d", t + 5, i);
            EXPECT_EQ(db.ReadRecord(code, nullptr, 0), 88) << code;
        }
    }
    EXPECT_TRUE(db.ShowPendingNotice());
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(QuoteDBTest, OneConnectionServesSeveralThreadsAtOnce) {
    // The UI thread reads while update workers write, all on the store's one connection.
    CQuoteDB db;
    ASSERT_TRUE(db.Open(home_.Path("q/stockquote.db")));
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) {
                char code[32];
                // The first digit belongs to the thread, so the codes run from 1000 to 4039 and no
                // two threads write the same row.
                std::snprintf(code, sizeof code, "%d%03d", t + 1, i);
                unsigned char rec[88];
                std::memset(rec, t + i, sizeof rec);
                if (!db.WriteRecord(code, rec, 88)) ++failures;
                unsigned char back[88] = {};
                // Checks both the length and the bytes of the row just written, so a result mixed
                // up with another thread's statement would be counted as a failure.
                if (db.ReadRecord(code, back, 88) != 88 || std::memcmp(rec, back, 88) != 0) {
                    ++failures;
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
}

namespace {

QuoteRecordWrite Packed(const std::string& code, unsigned char fill) {
    QuoteRecordWrite w;
    w.first = code;
    w.second.fill(fill);
    return w;
}

// Every row of the store as a plain sqlite3 connection reads it: code, length and first byte.
std::vector<std::string> RawRows(const std::string& path) {
    std::vector<std::string> rows;
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // Sorting by code gives the rows a fixed order, so tests can compare the whole list. An
    // apostrophe sorts before the digits.
    sqlite3_prepare_v2(raw, "SELECT code, data FROM stock_quote ORDER BY code;", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        // SQLite returns a null pointer for a blob of no bytes, so the first byte is read only
        // when n is above 0, and -1 stands in otherwise. The values are copied into the string
        // before the next step makes the pointers invalid.
        const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(st, 1));
        const int n = sqlite3_column_bytes(st, 1);
        rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) +
                       ":" + std::to_string(n) + ":" + std::to_string(n > 0 ? blob[0] : -1));
    }
    sqlite3_finalize(st);
    sqlite3_close(raw);
    return rows;
}

// Makes every later insert of the code fail inside the store, as a full disk would fail a
// write: the batch that holds it cannot commit.
void FailInsertsOf(const std::string& path, const char* code) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    // The trigger is stored in the database file, so a store that is already open meets it as
    // well. RAISE(ABORT) undoes only the failing statement and leaves the transaction open, so the
    // batch code has to roll back by itself. The code is pasted between quotes and must not
    // contain one.
    const std::string sql = std::string("CREATE TRIGGER fail BEFORE INSERT ON stock_quote WHEN ") +
                            "NEW.code = '" + code + "' BEGIN SELECT RAISE(ABORT, 'full'); END;";
    ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
}

}  // namespace

TEST_F(QuoteDBTest, ABatchIsWrittenInOneTransactionThatOthersRead) {
    const std::string path = home_.Path("q/stockquote.db");
    CQuoteDB db;
    // The result has one flag per record even when the store is closed, so callers can match flags
    // to records by position. An empty batch gives an empty result.
    EXPECT_EQ(db.WriteRecords({Packed("7203", 1)}), std::vector<bool>{false});  // closed
    ASSERT_TRUE(db.Open(path));
    EXPECT_TRUE(db.WriteRecords({}).empty());
    ASSERT_TRUE(db.WriteRecord("7203", "old", 3));

    // New codes and a replaced one; the file is what the sqlite3 program and an earlier
    // version read: one row per code, the record as packed.
    EXPECT_EQ(db.WriteRecords({Packed("7203", 7), Packed("1301", 8), Packed("' OR 1=1; --", 9)}),
              (std::vector<bool>{true, true, true}));
    EXPECT_EQ(RawRows(path),
              (std::vector<std::string>{"' OR 1=1; --:88:9", "1301:88:8", "7203:88:7"}));
    unsigned char back[88] = {};
    EXPECT_EQ(db.ReadRecord("1301", back, 88), 88);
    // Index 87 is the last byte of the record, so this shows that the copy reached the end.
    EXPECT_EQ(back[87], 8);

    // The whole store in one read: every row whose code is text, with its bytes.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    // The code of this row is a blob, not text. ReadAllRecords must skip it, which is why four
    // rows in the table give three visits.
    ASSERT_EQ(sqlite3_exec(raw, "INSERT INTO stock_quote VALUES (x'37323033', x'01');", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    std::vector<std::string> visited;
    EXPECT_TRUE(db.ReadAllRecords([&](std::string_view code, const unsigned char* data, int size) {
        visited.push_back(std::string(code) + ":" + std::to_string(size) + ":" +
                          std::to_string(data[0]));
    }));
    // Sorted first, so the check does not depend on the order in which rows are visited.
    std::sort(visited.begin(), visited.end());
    EXPECT_EQ(visited, (std::vector<std::string>{"' OR 1=1; --:88:9", "1301:88:8", "7203:88:7"}));
    db.Close();
    // The return value tells a closed store, false, from a read that ran to its end, true.
    EXPECT_FALSE(db.ReadAllRecords([](std::string_view, const unsigned char*, int) {}));
}

TEST_F(QuoteDBTest, AFailedBatchKeepsNothingOfItAndFailsEveryRecord) {
    const std::string path = home_.Path("q/stockquote.db");
    CQuoteDB db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_TRUE(db.WriteRecord("7203", "old", 3));
    FailInsertsOf(path, "9999");

    // The failing code comes last, so the first two records have already been inserted when it
    // fails. They must be undone and reported false too.
    EXPECT_EQ(db.WriteRecords({Packed("7203", 1), Packed("1301", 2), Packed("9999", 3)}),
              (std::vector<bool>{false, false, false}));
    // 111 is the letter o: the row still holds the three bytes of "old", not the record from the
    // failed batch.
    EXPECT_EQ(RawRows(path), (std::vector<std::string>{"7203:3:111"}));
    // The connection is left without a transaction: the next writes go on as before.
    EXPECT_TRUE(db.WriteRecord("1301", "new", 3));
    // A batch opens its own transaction, which SQLite would refuse if the failed one were still
    // open.
    EXPECT_EQ(db.WriteRecords({Packed("6758", 4)}), std::vector<bool>{true});
    EXPECT_EQ(RawRows(path), (std::vector<std::string>{"1301:3:110", "6758:88:4", "7203:3:111"}));
}

TEST_F(QuoteDBTest, ABatchMeetingDamageIsWrittenIntoTheFreshStore) {
    const std::string path = home_.Path("q/stockquote.db");
    WriteRecords(path, 500);
    testenv::CaptureMessages messages;
    CQuoteDB db;
    ASSERT_TRUE(db.Open(path));
    const std::string damaged = storedamage::DamageUnderOpenConnection(path);

    std::vector<QuoteRecordWrite> batch;
    for (int i = 0; i < 300; ++i) batch.push_back(Packed(std::to_string(5000 + i), 5));
    // The codes 5000 to 5299 don't overlap the 500 old rows, so exactly 300 rows afterwards means
    // that the whole batch went into the fresh file and nothing old came along.
    EXPECT_EQ(db.WriteRecords(batch), std::vector<bool>(300, true));
    EXPECT_EQ(testenv::ReadFileBytes(path + ".ERR"), damaged);
    EXPECT_EQ(RawRows(path).size(), 300u);
    EXPECT_TRUE(messages.shown.empty());  // told later, on the UI thread
    EXPECT_TRUE(db.ShowPendingNotice());
}

TEST(QuoteRecordLayout, PacksLittleEndianAtTheDocumentedOffsets) {
    CStockQuoteRecord r;
    // Four different bytes, so a wrong byte order can't go unnoticed. The negative values below
    // check that the sign survives.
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
    // Nine 32-bit fields follow the shares: equityRatio is 9 at offset 32, and each next one is 1
    // higher and 4 bytes further on, up to forecastBits, 17 at 64.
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
    // Byte 87 is the last of the text field and is kept for the terminator, so at most 19 bytes of
    // text fit.
    EXPECT_EQ(out[87], 0);
    ASSERT_TRUE(UnpackQuoteRecord(out, 88, back));
    EXPECT_EQ(back.timeText, "12/14 終値終値終値");  // 18 bytes: a fourth would not fit in 19
}

TEST(QuoteRecordLayout, ReadsTheOlderLayoutsAndRejectsOtherLengths) {
    // Writes a 32-bit value low byte first: 1234 is 0x04D2 and becomes D2 04 00 00. The caller
    // must leave four bytes from off inside the buffer.
    auto put = [](std::vector<unsigned char>& b, size_t off, int32_t v) {
        for (int i = 0; i < 4; ++i) b[off + i] = static_cast<unsigned char>(uint32_t(v) >> (8 * i));
    };
    CStockQuoteRecord r;

    // The 56-byte layout has 32-bit shares at 24 and no equityRatio, so eps follows at 28. Its
    // text field is the 16 bytes from offset 40.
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

    // The 80-byte layout already has 64-bit shares and equityRatio, but ends its numbers with
    // closingMonth at 60, so forecastBits reads as 0 and the text starts at 64.
    std::vector<unsigned char> b80(80, 0);
    put(b80, 24, 7);  // low word of the 64-bit shares
    put(b80, 28, 1);  // high word
    for (int off = 32, v = 1; off <= 60; off += 4, ++v) put(b80, off, v);
    std::memset(&b80[64], 'A', 16);  // a time text without its terminator
    ASSERT_TRUE(UnpackQuoteRecord(b80.data(), 80, r));
    // High word 1 and low word 7 make 4294967303, more than a 32-bit field could hold.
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
    // 0x8F is the first half of a two-byte CP932 character and the field ends right after it, so
    // the half is dropped and the 19 letters stay.
    b88[87] = 0x8f;
    ASSERT_TRUE(UnpackQuoteRecord(b88.data(), 88, r));
    EXPECT_EQ(r.timeText, std::string(19, 'B'));

    // The length alone selects the layout, so the neighbours of valid sizes are refused. So is 72,
    // although the store itself keeps records of any length above zero.
    for (int size : {0, 55, 72, 87, 89, 120}) {
        // For size 0 the vector still gets one byte, so data() points at real storage and the
        // refusal comes from the length.
        std::vector<unsigned char> any(size > 0 ? size : 1, 1);
        EXPECT_FALSE(UnpackQuoteRecord(any.data(), size, r)) << size;
    }
}
