// Folding the quotes of 4,000 applied stocks into the quote store in one batch, against
// inserting the same 4,000 records in one raw transaction (the floor SQLite sets), and the
// store of one record at a time it replaces. On the disk (argument 0), where each
// transaction's sync is what costs, and in memory (argument 1), where the work per row shows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "data/DataDoc.h"
#include "data/stock/QuoteRecord.h"
#include "data/stock/Stock.h"
#include "data/store/QuoteDB.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"

namespace {

const char kRawInsert[] = "INSERT OR REPLACE INTO stock_quote (code, data) VALUES (?, ?);";

// A temporary home on the disk (/var/tmp) or in memory (/dev/shm), with a universe of `stocks`
// stocks whose quotes were applied, and the quote store open in its data folder.
class AppliedUniverse {
public:
    AppliedUniverse(bool inMemory, size_t stocks) {
        const char* old = std::getenv("TMPDIR");
        if (old) oldTmp_ = old;
        // Chosen here whatever an earlier benchmark left in TMPDIR.
        const char* tmp = inMemory ? "/dev/shm" : "/var/tmp";
        std::error_code ec;
        if (std::filesystem::is_directory(tmp, ec)) setenv("TMPDIR", tmp, 1);
        home_ = std::make_unique<testenv::TempHome>();
        data_ = std::make_unique<CDataDoc>();
        const std::string folder = data_->DataFolder().Path();
        testenv::WriteGeneratedMaster(folder, stocks);
        ok_ = Doc().LoadMaster() == 1;
        testenv::FillGeneratedQuotes(Doc());
        for (CStock* s : Doc().Stocks())
            if (s->IsEquity()) s->SetFlags(StockFlag::kQuoteValid);
        storePath_ = QuoteDbPath(folder);
        ok_ = ok_ && data_->OpenQuoteStore();
    }
    ~AppliedUniverse() {
        data_.reset();
        home_.reset();
        if (oldTmp_)
            setenv("TMPDIR", oldTmp_->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    bool Ok() const { return ok_; }
    CDocCom& Doc() { return data_->Universe(); }
    CQuoteDB& Store() { return data_->QuoteStore(); }
    std::string RawStorePath() const { return storePath_ + ".raw"; }

private:
    std::optional<std::string> oldTmp_;
    std::unique_ptr<testenv::TempHome> home_;
    std::unique_ptr<CDataDoc> data_;
    std::string storePath_;
    bool ok_ = false;
};

void FoldBatch(benchmark::State& state) {
    AppliedUniverse u(state.range(0) != 0, 4000);
    if (!u.Ok()) state.SkipWithError("setup failed");
    size_t failed = 0;
    for (auto _ : state) {
        CQuoteRecordBatch batch;
        for (CStock* s : u.Doc().Stocks()) {
            // Packed under the lock as each stock is applied; written after it is released.
            plat::SharedRecordLock lock(u.Doc().RecordLock());
            batch.Add(*s);
        }
        for (bool ok : batch.Write(u.Store())) failed += ok ? 0 : 1;
    }
    if (failed) state.SkipWithError("a batch failed");
}

}  // namespace

// The update path: each applied stock packed under the record lock, the 4,000 records written
// in one batch.
static void BM_FoldAppliedQuotesInOneBatch4000(benchmark::State& state) {
    FoldBatch(state);
}
BENCHMARK(BM_FoldAppliedQuotesInOneBatch4000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor: the same 4,000 records, packed beforehand, inserted in one raw transaction on a
// connection of its own into a store file of the same folder.
static void BM_RawInsertInOneTransaction4000(benchmark::State& state) {
    AppliedUniverse u(state.range(0) != 0, 4000);
    if (!u.Ok()) state.SkipWithError("setup failed");
    std::vector<QuoteRecordWrite> records;
    for (CStock* s : u.Doc().Stocks()) {
        QuoteRecordWrite w;
        w.first = s->code;
        if (PackStockQuote(*s, w.second)) records.push_back(std::move(w));
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(u.RawStorePath().c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS stock_quote (  code TEXT PRIMARY KEY NOT NULL,  "
                     "data BLOB NOT NULL);",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError("raw store failed");
    }
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kRawInsert, -1, &st, nullptr);
        for (const auto& [code, bytes] : records) {
            sqlite3_bind_text(st, 1, code.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_blob(st, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        if (sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("commit failed");
    }
    sqlite3_close(db);
}
BENCHMARK(BM_RawInsertInOneTransaction4000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What the batch replaces: one transaction, and so one sync, per stored stock (500 stocks).
static void BM_StoreOneByOne500(benchmark::State& state) {
    AppliedUniverse u(state.range(0) != 0, 500);
    if (!u.Ok()) state.SkipWithError("setup failed");
    for (auto _ : state) {
        for (CStock* s : u.Doc().Stocks()) {
            if (!StoreQuoteRecord(s, u.Store())) state.SkipWithError("store failed");
        }
    }
}
BENCHMARK(BM_StoreOneByOne500)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
