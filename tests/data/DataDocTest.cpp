// The document: its start on a fresh and on a filled data folder, its save and close, and the
// data folder every path is built from.
#include "data/DataDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "data/money/Fees.h"
#include "data/stock/Alarm.h"
#include "data/stock/QuoteRecord.h"
#include "data/stock/Stock.h"
#include "data/stock/Xbrl.h"
#include "data/store/ChartDB.h"
#include "data/universe/UserMarks.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/Folders.h"
#include "support/RecordDump.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"

namespace fs = std::filesystem;

namespace {

void WriteCp932(const std::string& path, const std::string& utf8) {
    testenv::WriteFileBytes(path, plat::Utf8ToCp932(utf8));
}

// The names in a folder, subfolders with a trailing '/'.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string() + (e.is_directory() ? "/" : ""));
    return names;
}

class DataDocTest : public testenv::TempHomeTest {
protected:
    void SetUp() override { ResetUserMarksDirtyForTest(); }
    void TearDown() override { SetAlarmSettings(AlarmSettings{}); }

    // The data folder when nothing is configured.
    std::string AppData() const { return home_.Path("data/vantrel soft/mirel"); }

    testenv::CaptureMessages messages_;
};

const char* kMaster =
    "-3,0,0,v,20260101,x\r\n"
    "1301,1,1,極洋,0,x\r\n"
    "6758,1,16,ソニーグループ,0,x\r\n"
    "7203,1,17,トヨタ自動車,0,x\r\n"
    "9984,1,31,ソフトバンクグループ,0,x\r\n";

}  // namespace

// The first start: the shipped master and side files copied in, nothing else. The quote store
// is made in the data folder although none is configured; a save writes no file that did not
// change.
TEST_F(DataDocTest, StartsOnAFreshDataFolder) {
    CDataDoc doc;
    const std::string folder = doc.DataFolder().Path();
    ASSERT_EQ(folder, AppData());
    for (const char* name : {"MARKET.CSV", "YUTAI.CSV", "EVENT.CSV"})
        fs::copy_file(plat::DefaultResourceFolder() + "/" + name, folder + "/" + name);
    const std::set<std::string> shipped = Names(folder);

    ASSERT_TRUE(doc.Start());
    doc.LoadHistoryAndPortfolio();
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_TRUE(doc.QuoteStore().IsOpen());
    EXPECT_TRUE(fs::is_regular_file(folder + "/stock_price/stockquote.db"));
    EXPECT_GT(doc.Universe().Stocks().size(), 100u);
    EXPECT_FALSE(doc.Universe().Events().empty());
    EXPECT_GT(doc.FeePlans().Count(), 1) << "the shipped plans";
    for (const CStock* s : doc.Universe().Stocks())
        ASSERT_TRUE(s->HasFlag(StockFlag::kQuoteLooked)) << s->code;
    EXPECT_TRUE(doc.WatchList().Rows().empty());
    EXPECT_TRUE(doc.Portfolio().Rows().empty());
    EXPECT_TRUE(doc.History().Rows().empty());

    ASSERT_TRUE(doc.Save(false));
    std::set<std::string> expected = shipped;
    expected.insert("stock_price/");
    EXPECT_EQ(Names(folder), expected);
    EXPECT_TRUE(messages_.shown.empty());
}

// Without a master the program cannot start; the user is told why.
TEST_F(DataDocTest, AFolderWithoutMasterCannotStart) {
    CDataDoc doc;
    EXPECT_FALSE(doc.Start());
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "銘柄データファイルが見つかりません");
}

// A store that cannot be opened is reported once and the start goes on without it.
TEST_F(DataDocTest, AQuoteStoreThatCannotOpenLeavesItClosed) {
    WriteCp932(AppData() + "/MARKET.CSV", kMaster);
    testenv::WriteFileBytes(AppData() + "/stock_price", "a file where the folder belongs");
    CDataDoc doc;
    ASSERT_TRUE(doc.Start());
    EXPECT_FALSE(doc.QuoteStore().IsOpen());
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "初期化に失敗しました");
    EXPECT_TRUE(doc.Universe().FindStock("7203", kNoRefresh)->HasFlag(StockFlag::kQuoteLooked));
}

// A filled data folder in the configured place: each step finds what the steps before it
// loaded. The stored quotes are evaluated under the configured notification settings and with
// the user's overrides; the watch list's stocks are then computed again with their targets
// and watch flag; the history gives the portfolio its cash; the portfolio finds its plans.
TEST_F(DataDocTest, StartsOnAFilledFolderInOrder) {
    const std::string folder = home_.Path("my data");
    fs::create_directories(folder);
    ASSERT_EQ(TheRegData().SetSaveFolder(folder), 1);
    WriteCp932(folder + "/MARKET.CSV", kMaster);
    WriteCp932(folder + "/FUNDA.TXT", "7203\t-1\t-1\t30000\t-1\r\n");
    WriteCp932(folder + "/MEMO.TXT", "6758\r\n");
    // 6758 has a lower target and a base price; 9999 is not in the master but in the store.
    WriteCp932(folder + "/SLIST.DAT",
               "6758\t0\t2500\t0\t-1\t-1\t-1\t2024\t3\t1\t2800\tなし\r\n"
               "9999\t1\t0\t0\t-1\t-1\t-1\t2024\t3\t1\t0\tなし\r\n");
    WriteCp932(folder + "/HLIST.DAT", "0\t1\t2024\t3\t1\t3\t1000000\t0\t入金\r\n");
    WriteCp932(folder + "/PLIST.DAT",
               "7203\t0\t1\t25000\t0\t100\t10\t7\t10000\t1050\t0\t楽天証券超割\t0\t0\t10000\t0\t0\t"
               "未定\t0\t0\t2024\t3\t1\t0\t0\t0\t0\t0\tなし\r\n");
    CRegData& reg = TheRegData();
    reg.SetRatio(20);
    reg.SetRatio2(30);
    reg.SetBasisEnable(1);
    reg.SetBasis(10);
    {
        CQuoteDB store;
        ASSERT_TRUE(store.Open(QuoteDbPath(folder)));
        for (const char* code : {"6758", "7203", "9999"}) {
            CStock s;
            s.code = code;
            s.market = 1;
            s.SetPrice(30000);
            s.SetChange(500);
            s.SetVolume(1000);
            s.SetFlags(StockFlag::kQuoteValid);
            ASSERT_TRUE(StoreQuoteRecord(&s, store));
        }
    }

    CDataDoc doc;
    ASSERT_TRUE(doc.Start());
    doc.LoadHistoryAndPortfolio();
    EXPECT_TRUE(messages_.shown.empty());
    CDocCom& u = doc.Universe();
    CStock& toyota = *u.FindStock("7203", kNoRefresh);
    CStock& sony = *u.FindStock("6758", kNoRefresh);
    CStock& gone = *u.FindStock("9999", kNoRefresh);

    // Stored quotes, evaluated with the configured settings (not the default 15 %).
    EXPECT_EQ(toyota.volume, 1000);
    EXPECT_EQ(toyota.alarm.RatioThreshold(), 3000);
    EXPECT_EQ(toyota.funda.userEps, 30000);
    EXPECT_TRUE(sony.HasFlag(StockFlag::kHasMemo));
    // Every figure is current: computing them again changes nothing.
    for (CStock* s : {&toyota, &sony, &gone}) {
        const int threshold = s->alarm.RatioThreshold(), band = s->alarm.BandWidth();
        const int per = s->funda.per;
        s->funda.Recalc();
        s->alarm.Evaluate();
        EXPECT_EQ(s->alarm.RatioThreshold(), threshold) << s->code;
        EXPECT_EQ(s->alarm.BandWidth(), band) << s->code;
        EXPECT_EQ(s->funda.per, per) << s->code;
    }
    // The watch list after the stored quotes: its stocks have their targets, the watch-list
    // ratio and the band around the base price; the placeholder has its stored quote.
    ASSERT_EQ(doc.WatchList().Rows().size(), 2u);
    EXPECT_TRUE(sony.HasFlag(StockFlag::kWatch));
    EXPECT_EQ(sony.alarm.LowerTarget(), 2500);
    EXPECT_EQ(sony.alarm.RatioThreshold(), 2000);
    EXPECT_GT(sony.alarm.BandWidth(), 0);
    EXPECT_EQ(gone.volume, 1000);
    EXPECT_EQ(gone.alarm.RatioThreshold(), 2000);

    // The history, then the portfolio with its plan and the history's cash.
    ASSERT_EQ(doc.History().Rows().size(), 1u);
    ASSERT_EQ(doc.Portfolio().Rows().size(), 1u);
    EXPECT_EQ(doc.Portfolio().Rows()[0]->buyTax.fees, doc.FeePlans().FindFees("楽天証券超割"));
    EXPECT_NE(doc.Portfolio().Rows()[0]->buyTax.fees, &BuiltInFees());
    EXPECT_EQ(doc.Portfolio().SummaryStock(CDocFolio::kBalance).Positions().allTotals.valuation,
              1000000);
    doc.History().AddEntry(1, "0", 2024, 3, 2, HistKind::kWithdrawal, -300000, 0, nullptr);
    EXPECT_EQ(doc.Portfolio().SummaryStock(CDocFolio::kBalance).Positions().allTotals.valuation,
              700000);
}

// The master's lines after its version line in another order, every 97th line twice.
std::string OutOfCodeOrder(const std::string& master) {
    std::vector<std::string> lines;
    for (size_t p = 0; p < master.size();) {
        const size_t end = master.find("\r\n", p);
        lines.push_back(master.substr(p, end + 2 - p));
        p = end + 2;
    }
    std::mt19937 random(3);
    std::shuffle(lines.begin() + 1, lines.end(), random);
    const size_t count = lines.size();
    for (size_t k = 1; k < count; k += 97) lines.push_back(lines[k]);
    std::string out;
    for (const std::string& line : lines) out += line;
    return out;
}

// The start fills the generated 4,000-stock universe (every layout of stored record, special
// quotes, codes without a record, user overrides, a trading-session hour) exactly as looking up
// each record on its own does: every value, every text, every list column. So it does from a
// master out of code order with codes twice, whose records are put in code order as they load.
TEST_F(DataDocTest, TheStartFillsEveryRecordAsLookingEachUpDoes) {
    const std::string folder = AppData();
    testenv::WriteGeneratedMaster(folder, 4000);
    {
        CDataDoc data;
        ASSERT_TRUE(data.Universe().LoadMaster());
        testenv::WriteGeneratedQuoteStore(QuoteDbPath(folder), data.Universe());
    }
    WriteCp932(folder + "/FUNDA.TXT", "1300\t-1\t-1\t30000\t-1\r\n1302\t450\t120000\t-1\t5000\r\n");
    WriteCp932(folder + "/MEMO.TXT", "1300\r\n");
    TheRegData().SetRatio(20);
    plat::FixedClock clock({2026, 3, 10, 10, 30, 0, 2});
    plat::SetClockForTest(&clock);
    const std::string inCodeOrder = testenv::ReadFileBytes(folder + "/MARKET.CSV");

    for (const bool shuffled : {false, true}) {
        SCOPED_TRACE(shuffled ? "out of code order, codes twice" : "in code order");
        testenv::WriteFileBytes(folder + "/MARKET.CSV",
                                shuffled ? OutOfCodeOrder(inCodeOrder) : inCodeOrder);
        std::string started;
        {
            CDataDoc doc;
            ASSERT_TRUE(doc.Start());
            started = testenv::DumpUniverse(doc.Universe());
            // The blank record, 4,000 stocks, three indices; 42 lines twice.
            EXPECT_EQ(doc.Universe().Stocks().size(), shuffled ? 4046u : 4004u);
        }
        std::string lookedUp;
        {
            CDataDoc doc;
            ASSERT_TRUE(doc.OpenQuoteStore());
            CDocCom& u = doc.Universe();
            ASSERT_TRUE(u.LoadMaster());
            doc.FeePlans().Load();
            LoadAlarmSettings();
            u.LoadUserMarks(0);
            for (CStock* s : u.Stocks()) u.Refresh(s);
            lookedUp = testenv::DumpUniverse(u);
        }
        EXPECT_TRUE(messages_.shown.empty());
        ASSERT_GT(started.size(), 4000u * 1000);
        // Line by line, so that a difference names its record.
        size_t a = 0, b = 0;
        while (a < started.size() && b < lookedUp.size()) {
            const size_t ea = started.find('\n', a), eb = lookedUp.find('\n', b);
            ASSERT_EQ(started.substr(a, ea - a), lookedUp.substr(b, eb - b));
            a = ea + 1, b = eb + 1;
        }
        EXPECT_EQ(started.size(), lookedUp.size());
    }
    plat::SetClockForTest(nullptr);
}

// Saving at close writes what changed and nothing else; forced, everything.
TEST_F(DataDocTest, SaveWritesWhatChanged) {
    WriteCp932(AppData() + "/MARKET.CSV", kMaster);
    WriteCp932(AppData() + "/SLIST.DAT", "6758\t0\t0\t0\t-1\t-1\t-1\t2024\t3\t1\t0\tなし\r\n");
    WriteCp932(AppData() + "/HLIST.DAT", "0\t1\t2024\t3\t1\t3\t1000000\t0\t入金\r\n");
    CDataDoc doc;
    ASSERT_TRUE(doc.Start());
    doc.LoadHistoryAndPortfolio();
    const auto saved = [&](const char* name) { return fs::exists(AppData() + "/" + name); };

    ASSERT_TRUE(doc.Save(false));
    for (const char* name : {"SLIST.BAK", "HLIST.BAK", "PLIST.DAT", "MEMO.TXT"})
        EXPECT_FALSE(saved(name)) << name;

    doc.History().AddEntry(1, "0", 2024, 3, 2, HistKind::kDeposit, 5000, 0, nullptr);
    doc.Universe().FindStock("7203", kNoRefresh)->SetHasMemo(true, true);
    ASSERT_TRUE(doc.Save(false));
    EXPECT_TRUE(saved("HLIST.BAK"));
    EXPECT_TRUE(saved("MEMO.TXT"));
    EXPECT_FALSE(saved("SLIST.BAK"));
    EXPECT_FALSE(saved("PLIST.DAT"));

    ASSERT_TRUE(doc.Save(true));
    for (const char* name : {"SLIST.BAK", "PLIST.DAT", "FUSEN.TXT", "FUNDA.TXT", "ZAIMU.TXT"})
        EXPECT_TRUE(saved(name)) << name;
    EXPECT_TRUE(messages_.shown.empty());

    // A file that cannot be written fails the save; the others are still written.
    doc.History().AddEntry(1, "0", 2024, 3, 3, HistKind::kDeposit, 5000, 0, nullptr);
    doc.Universe().FindStock("6758", kNoRefresh)->SetHasMemo(true, true);
    fs::create_directories(AppData() + "/HLIST.TMP/inside");
    fs::remove(AppData() + "/MEMO.TXT");
    EXPECT_FALSE(doc.Save(false));
    EXPECT_FALSE(messages_.shown.empty());
    EXPECT_TRUE(saved("MEMO.TXT"));
}

// The store stays open for the workers until Close, after the save; the data folder stays the
// running one until the document goes.
TEST_F(DataDocTest, TheStoreClosesOnlyAtClose) {
    WriteCp932(AppData() + "/MARKET.CSV", kMaster);
    CStock* toyota = nullptr;
    {
        CDataDoc doc;
        EXPECT_EQ(&TheDataFolder(), &doc.DataFolder());
        ASSERT_TRUE(doc.Start());
        toyota = doc.Universe().FindStock("7203", kNoRefresh);
        toyota->SetPrice(25000);
        toyota->SetFlags(StockFlag::kQuoteValid);

        ASSERT_TRUE(doc.Save(false));
        ASSERT_TRUE(doc.QuoteStore().IsOpen());
        // A worker that finishes after the save still stores its quote.
        CQuoteRecordBatch batch;
        batch.Add(*toyota);
        EXPECT_EQ(batch.Write(doc.QuoteStore()), std::vector<bool>{true});

        doc.Close();
        EXPECT_FALSE(doc.QuoteStore().IsOpen());
        batch.Add(*toyota);
        EXPECT_EQ(batch.Write(doc.QuoteStore()), std::vector<bool>{false});
        doc.Close();  // again: nothing
        EXPECT_EQ(&TheDataFolder(), &doc.DataFolder());
        EXPECT_EQ(toyota->price, 25000);  // the records outlive the store
    }
    EXPECT_EQ(&TheDataFolder(), &TheRegData().DataFolder());

    // The next start reads what the worker stored.
    CDataDoc next;
    ASSERT_TRUE(next.Start());
    EXPECT_EQ(next.Universe().FindStock("7203", kNoRefresh)->price, 25000);
    // Destroyed without Close: the destructor closes the store.
}

// The configured folder goes away during the run: every path falls back to the
// application-data folder, and comes back with the folder. A folder configured during the run
// is taken at the next start only.
TEST_F(DataDocTest, EveryPathFollowsTheDataFolderInUse) {
    const std::string mine = home_.Path("mine"), later = home_.Path("later");
    fs::create_directories(mine);
    fs::create_directories(later);
    ASSERT_EQ(TheRegData().SetSaveFolder(mine), 1);
    CDataDoc doc;
    CStock s;
    s.code = "7203";
    // Each consumer's path, relative to the folder it names.
    const auto paths = [&](const std::string& base) {
        std::string chart;
        GetChartDbPath(kChartDaily, "7203", chart);
        return std::vector<std::string>{
            doc.DataFolder().Path() == base ? "" : "data folder " + doc.DataFolder().Path(),
            doc.Universe().FilePath("MARKET.CSV").substr(base.size()),
            doc.WatchList().FilePath().substr(base.size()),
            doc.Portfolio().FilePath().substr(base.size()),
            doc.History().FilePath().substr(base.size()),
            s.MemoFilePath().substr(base.size()),
            s.ZaimuFilePath().substr(base.size()),
            s.GetujiFilePath().substr(base.size()),
            chart.substr(base.size()),
            CXbrl::Folder().substr(base.size()),
        };
    };
    const std::vector<std::string> expected = {"",
                                               "/MARKET.CSV",
                                               "/SLIST.DAT",
                                               "/PLIST.DAT",
                                               "/HLIST.DAT",
                                               "/memo/m7203.txt",
                                               "/zaimu/z7203.csv",
                                               "/getuji/g7203.csv",
                                               "/stock_chart/daily/7203d.db",
                                               "/xbrl"};
    EXPECT_EQ(paths(mine), expected);

    ASSERT_EQ(TheRegData().SetSaveFolder(later), 1);
    EXPECT_EQ(paths(mine), expected) << "cached for the run";
    fs::remove_all(mine);
    EXPECT_EQ(paths(AppData()), expected) << "the folder went away";
    std::string inUse;
    EXPECT_EQ(doc.DataFolder().Get(inUse), 1) << "the application-data folder";
    fs::create_directories(mine);
    EXPECT_EQ(paths(mine), expected) << "the folder came back";

    CDataFolder nextStart(TheRegData());
    EXPECT_EQ(nextStart.Path(), later);
}

// Workers build paths while the folder goes and comes back: every path they get is whole, in
// one of the two folders (under ThreadSanitizer: no race on the cache).
TEST_F(DataDocTest, PathsAreSafeToBuildFromManyThreads) {
    const std::string mine = home_.Path("mine");
    fs::create_directories(mine);
    ASSERT_EQ(TheRegData().SetSaveFolder(mine), 1);
    CDataDoc doc;
    ASSERT_EQ(doc.DataFolder().Path(), mine);
    std::atomic<bool> done{false};
    std::atomic<int> odd{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 3; ++w) {
        workers.emplace_back([&] {
            CStock s;
            s.code = "7203";
            while (!done.load()) {
                const std::string path = s.MemoFilePath();
                if (path != mine + "/memo/m7203.txt" && path != AppData() + "/memo/m7203.txt")
                    ++odd;
            }
        });
    }
    for (int i = 0; i < 50; ++i) {
        fs::remove_all(mine);
        std::this_thread::yield();
        fs::create_directories(mine);
    }
    done = true;
    for (auto& t : workers) t.join();
    EXPECT_EQ(odd.load(), 0);
}
