#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "StoreDamage.h"
#include "data/settings/RegData.h"
#include "data/store/ChartDB.h"
#include "data/store/SqliteStore.h"
#include "support/TestEnv.h"

namespace {

std::string DateOf(int dayIndex);

class ChartDBTest : public testenv::TempHomeTest {
protected:
    std::string DbPath(const char* name = "t.db") { return home_.Path(std::string("db/") + name); }

    // A real chart file of `count` daily bars, closed again.
    static void WriteBars(const std::string& path, int count) {
        CChartDB db;
        ASSERT_TRUE(db.Open(path));
        ASSERT_TRUE(db.BeginTransaction());
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(db.UpsertBar(DateOf(i).c_str(), 100 + i, 110 + i, 90 + i, 105 + i, 1000 + i,
                                     105 + i, 100));
        }
        ASSERT_TRUE(db.Commit());
    }
};

struct Bar {
    int open = 0, high = 0, low = 0, close = 0;
    int64_t volume = 0;
    int divide = 0, divrate = 0, updateDt = 0;
};

Bar Get(CChartDB& db, const char* date) {
    Bar b;
    EXPECT_TRUE(db.GetBar(date, &b.open, &b.high, &b.low, &b.close, &b.volume, &b.divide,
                          &b.divrate, &b.updateDt))
        << date;
    return b;
}

std::string DateOf(int dayIndex) {
    // Consecutive calendar days from 2020/01/01, enough for the tests below.
    static const int mdays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int y = 2020, m = 1, d = 1 + dayIndex;
    while (true) {
        int len = m == 2 ? ((y % 4 == 0) ? 29 : 28) : mdays[m - 1];
        if (d <= len) break;
        d -= len;
        if (++m > 12) m = 1, ++y;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", y, m, d);
    return buf;
}

}  // namespace

TEST_F(ChartDBTest, PathsOnlyForPeriodsOneToFourAndCheckedCodes) {
    const std::string root = "/data";
    EXPECT_EQ(ChartDbPathIn(root, 1, "7203"), "/data/stock_chart/daily/7203d.db");
    EXPECT_EQ(ChartDbPathIn(root, 2, "7203"), "/data/stock_chart/weekly/7203w.db");
    EXPECT_EQ(ChartDbPathIn(root, 3, "9Y9Y"), "/data/stock_chart/monthly/9Y9Ym.db");
    EXPECT_EQ(ChartDbPathIn(root, 4, "1001"), "/data/stock_chart/yearly/1001y.db");
    for (int period : {0, 5, -1}) EXPECT_EQ(ChartDbPathIn(root, period, "7203"), "") << period;
    for (const char* code : {"../x", "7203/..", "72a3", "720", "", "7 03"}) {
        EXPECT_EQ(ChartDbPathIn(root, 1, code), "") << code;
    }

    for (int period : {0, 5}) {
        std::string path;
        EXPECT_FALSE(GetChartDbPath(period, "7203", path));
        EXPECT_FALSE(ChartDbExists(period, "7203"));
        EXPECT_EQ(CountChartDbRows(period, "7203"), 0);
    }
    EXPECT_FALSE(ChartDbExists(1, "../../x"));
    EXPECT_FALSE(ChartDbExists(1, nullptr));

    // The folders are made on the way, the file only by a count.
    std::string path;
    ASSERT_TRUE(GetChartDbPath(1, "7203", path));
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(path).parent_path()));
    EXPECT_FALSE(ChartDbExists(1, "7203"));
    EXPECT_EQ(CountChartDbRows(1, "7203"), 0);
    EXPECT_TRUE(ChartDbExists(1, "7203"));

    // The buffer form never cuts a path.
    char small[8];
    EXPECT_FALSE(GetChartDbPath(1, "7203", small, sizeof small));
    char big[4096];
    ASSERT_TRUE(GetChartDbPath(1, "7203", big, sizeof big));
    EXPECT_EQ(path, big);
    EXPECT_FALSE(GetChartDbPath(1, static_cast<const char*>(nullptr), big, sizeof big));
}

TEST_F(ChartDBTest, FilesLiveInTheConfiguredDataFolder) {
    const std::string folder = home_.Path("my data");
    std::filesystem::create_directories(folder);
    CRegData reg;
    ASSERT_TRUE(reg.Open(kProductKey));
    reg.SetSaveFolder(folder);
    RegisterRegData(&reg);
    std::string path;
    const bool built = GetChartDbPath(kChartWeekly, "7203", path);
    RegisterRegData(nullptr);
    ASSERT_TRUE(built);
    EXPECT_EQ(path, folder + "/stock_chart/weekly/7203w.db");
}

TEST_F(ChartDBTest, UpsertKeepsOpenWidensRangeAndIgnoresZeroLows) {
    CChartDB db;
    ASSERT_TRUE(db.Open(DbPath()));
    EXPECT_TRUE(db.Open(DbPath()));  // already open

    struct Step {
        int open, high, low, close;
        int64_t volume;
        Bar expect;
    } steps[] = {
        {100, 110, 0, 105, 1000, {100, 110, 0, 105, 1000, 105, 100, 0}},   // new bar, low 0
        {90, 108, 95, 101, 2000, {100, 110, 95, 101, 2000, 101, 100, 0}},  // stored low 0: take
        {99, 120, 0, 119, 3000, {100, 120, 95, 119, 3000, 119, 100, 0}},   // new low 0: keep
        {99, 115, 80, 90, 5000000000LL, {100, 120, 80, 90, 5000000000LL, 90, 100, 0}},
    };
    // The same steps through the merge's write (a look-up, then an insert or an update) into
    // another day: the same bar, with update_dt written.
    int stamp = 20240107;
    for (const Step& s : steps) {
        ASSERT_TRUE(db.BeginTransaction());
        ASSERT_TRUE(
            db.UpsertBar("2024/01/05", s.open, s.high, s.low, s.close, s.volume, s.close, 100));
        ASSERT_TRUE(db.Commit());
        ASSERT_TRUE(db.BeginImmediateTransaction());
        int64_t volume = 0;
        int updateDt = 0;
        const CChartDB::Lookup found = db.LookupBar("2024/01/07", &volume, &updateDt);
        EXPECT_EQ(found, &s == steps ? CChartDB::Lookup::Missing : CChartDB::Lookup::Found);
        ASSERT_TRUE(db.WriteMergeBar(found, "2024/01/07", s.open, s.high, s.low, s.close, s.volume,
                                     s.close, 100, ++stamp));
        ASSERT_TRUE(db.Commit());
        for (const char* day : {"2024/01/05", "2024/01/07"}) {
            SCOPED_TRACE(day);
            Bar b = Get(db, day);
            EXPECT_EQ(b.open, s.expect.open);
            EXPECT_EQ(b.high, s.expect.high);
            EXPECT_EQ(b.low, s.expect.low);
            EXPECT_EQ(b.close, s.expect.close);
            EXPECT_EQ(b.volume, s.expect.volume);
            EXPECT_EQ(b.divide, s.expect.divide);
            EXPECT_EQ(b.divrate, 100);
            EXPECT_EQ(b.updateDt, day[9] == '7' ? stamp : 0);
        }
    }
    // A look-up that failed, or one that found a bar no longer there, writes nothing.
    EXPECT_FALSE(
        db.WriteMergeBar(CChartDB::Lookup::Failed, "2024/01/08", 1, 1, 1, 1, 1, 1, 100, 20240108));
    EXPECT_FALSE(
        db.WriteMergeBar(CChartDB::Lookup::Found, "2024/01/08", 1, 1, 1, 1, 1, 1, 100, 20240108));
    EXPECT_FALSE(db.GetBar("2024/01/08", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr));

    // The merge form writes update_dt; the plain form leaves it.
    ASSERT_TRUE(db.WriteMergeBar(CChartDB::Lookup::Found, "2024/01/05", 1, 130, 70, 125, 6000, 125,
                                 100, 20240105));
    EXPECT_EQ(Get(db, "2024/01/05").updateDt, 20240105);
    ASSERT_TRUE(db.UpsertBar("2024/01/05", 1, 130, 70, 126, 7000, 126, 100));
    Bar b = Get(db, "2024/01/05");
    EXPECT_EQ(b.updateDt, 20240105);
    EXPECT_EQ(b.close, 126);

    // Values are bound, never spliced into the statement.
    const char* hostile = "2024/01/06'); DROP TABLE chart; --";
    ASSERT_TRUE(db.UpsertBar(hostile, 1, 2, 1, 2, 3, 2, 100));
    EXPECT_EQ(Get(db, hostile).close, 2);
    EXPECT_EQ(Get(db, "2024/01/05").close, 126);

    int close = -1;
    EXPECT_FALSE(db.GetBar("1999/01/01", nullptr, nullptr, nullptr, &close, nullptr, nullptr,
                           nullptr, nullptr));
    EXPECT_EQ(close, -1);
    EXPECT_FALSE(
        db.GetBar(nullptr, nullptr, nullptr, nullptr, &close, nullptr, nullptr, nullptr, nullptr));

    db.Close();
    db.Close();
    EXPECT_FALSE(db.BeginTransaction());
    EXPECT_FALSE(db.UpsertBar("2024/01/07", 1, 1, 1, 1, 1, 1, 100));
    EXPECT_FALSE(db.GetBar("2024/01/05", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr));
}

TEST_F(ChartDBTest, ReadBarsGivesTheNewestPageOldestFirst) {
    CChartDB db;
    ASSERT_TRUE(db.Open(DbPath()));
    ASSERT_TRUE(db.BeginTransaction());
    for (int i = 0; i < 500; ++i) {
        std::string d = DateOf(i);
        ASSERT_TRUE(db.UpsertBar(d.c_str(), i, i + 2, i + 1, i, 3000000000LL + i, i, 100));
    }
    ASSERT_TRUE(db.Commit());

    char dates[kChartMaxReadBars][kChartDateSize];
    int opens[kChartMaxReadBars], closes[kChartMaxReadBars];
    int64_t volumes[kChartMaxReadBars];

    int n = db.ReadBars(dates, opens, nullptr, nullptr, closes, volumes, nullptr, nullptr, 500,
                        nullptr, false);
    ASSERT_EQ(n, 120);
    EXPECT_EQ(std::string(dates[0]), DateOf(380));
    EXPECT_EQ(std::string(dates[119]), DateOf(499));
    EXPECT_EQ(opens[0], 380);
    EXPECT_EQ(volumes[119], 3000000000LL + 499);

    // A page before a date; an empty before-date means none.
    n = db.ReadBars(dates, opens, nullptr, nullptr, closes, volumes, nullptr, nullptr, 10,
                    DateOf(100).c_str(), false);
    ASSERT_EQ(n, 10);
    EXPECT_EQ(std::string(dates[0]), DateOf(90));
    EXPECT_EQ(std::string(dates[9]), DateOf(99));
    EXPECT_EQ(db.ReadBars(dates, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 3,
                          "", false),
              3);
    EXPECT_EQ(std::string(dates[2]), DateOf(499));

    // Weekdays only: 2020/01/04 was a Saturday and 2020/01/05 a Sunday.
    n = db.ReadBars(dates, opens, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 120,
                    "2020/01/08", true);
    ASSERT_EQ(n, 5);
    const char* expected[] = {"2020/01/01", "2020/01/02", "2020/01/03", "2020/01/06", "2020/01/07"};
    for (int i = 0; i < n; ++i) EXPECT_STREQ(dates[i], expected[i]);
    n = db.ReadBars(dates, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 120,
                    nullptr, true);
    for (int i = 0; i < n; ++i) EXPECT_STRNE(dates[i], "2021/05/08");  // a Saturday
    EXPECT_EQ(n, 120);

    // Nothing to read.
    EXPECT_EQ(db.ReadBars(dates, opens, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0,
                          nullptr, false),
              0);
    EXPECT_EQ(db.ReadBars(nullptr, opens, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 10,
                          nullptr, false),
              0);
    db.Close();
    EXPECT_EQ(db.ReadBars(dates, opens, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 10,
                          nullptr, false),
              0);
}

TEST_F(ChartDBTest, LongDateKeysAreCutToTheirSlot) {
    CChartDB db;
    ASSERT_TRUE(db.Open(DbPath()));
    const std::string longKey(300, '9');
    ASSERT_TRUE(db.UpsertBar(longKey.c_str(), 1, 1, 1, 1, 1, 1, 100));
    char dates[2][kChartDateSize];
    std::memset(dates, 'x', sizeof dates);
    ASSERT_EQ(db.ReadBars(dates, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1,
                          nullptr, false),
              1);
    EXPECT_EQ(std::string(dates[0]), longKey.substr(0, kChartDateSize - 1));
    EXPECT_EQ(dates[1][0], 'x');  // nothing written past the rows read
}

TEST_F(ChartDBTest, OpenFailsCleanlyWhereNoFileCanBeMade) {
    CChartDB db;
    EXPECT_FALSE(db.Open(home_.Path("no/such/deep/folder/x.db")));
    EXPECT_FALSE(db.IsOpen());
    std::filesystem::create_directories(DbPath("dir.db"));
    EXPECT_FALSE(db.Open(DbPath("dir.db")));
    EXPECT_FALSE(std::filesystem::exists(DbPath("dir.db.ERR")));
}

TEST_F(ChartDBTest, ADamagedChartFileIsMovedAsideAndCountsAsMissing) {
    testenv::CaptureMessages messages;
    std::string path;
    ASSERT_TRUE(GetChartDbPath(kChartDaily, "7203", path));
    for (const storedamage::DamageCase& c : storedamage::kDamages) {
        SCOPED_TRACE(c.name);
        WriteBars(path, 3000);
        ASSERT_EQ(CountChartDbRows(kChartDaily, "7203"), 3000);
        const std::string damaged = storedamage::DamageFile(path, c.damage);

        // The count decides whether the history is fetched again: a damaged file has no rows.
        EXPECT_EQ(CountChartDbRows(kChartDaily, "7203"), 0);
        EXPECT_EQ(testenv::ReadFileBytes(path + ".ERR"), damaged);

        // What stands at the path now is a sound, empty chart file that takes the history.
        CChartDB db;
        ASSERT_TRUE(db.Open(path));
        ASSERT_TRUE(db.BeginTransaction() && db.UpsertBar("2026/12/14", 1, 3, 1, 2, 10, 2, 100) &&
                    db.Commit());
        db.Close();
        EXPECT_EQ(CountChartDbRows(kChartDaily, "7203"), 1);
        EXPECT_EQ(testenv::ReadFileBytes(path + ".ERR"), damaged);
        std::filesystem::remove(path);
    }
    EXPECT_TRUE(messages.shown.empty());  // the next chart update fetches it again
}

TEST_F(ChartDBTest, DamageMetByAStatementDropsTheFile) {
    // A page that only a read of the older bars reaches: the file opens, the newest page
    // reads, and the read that meets the junk moves the file aside.
    const std::string path = DbPath("d.db");
    WriteBars(path, 3000);
    const std::string damaged = storedamage::DamageFile(path, storedamage::Damage::OverwrittenPage);
    CChartDB db;
    ASSERT_TRUE(db.Open(path));
    char dates[kChartMaxReadBars][kChartDateSize];
    int closes[kChartMaxReadBars];
    int read = 0;
    std::string before;
    while (db.IsOpen()) {
        read = db.ReadBars(dates, nullptr, nullptr, nullptr, closes, nullptr, nullptr, nullptr,
                           kChartMaxReadBars, before.c_str(), false);
        if (read == 0) break;
        before = dates[0];
    }
    EXPECT_EQ(read, 0);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(testenv::ReadFileBytes(path + ".ERR"), damaged);
    EXPECT_FALSE(db.GetBar("2020/01/01", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr));

    // A writer that meets damage fails, and the next open starts a fresh file.
    WriteBars(path, 500);
    ASSERT_TRUE(db.Open(path));
    storedamage::DamageUnderOpenConnection(path);
    EXPECT_FALSE(db.BeginTransaction() && db.UpsertBar("2026/12/14", 1, 1, 1, 1, 1, 1, 100));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_TRUE(db.Open(path));
    EXPECT_EQ(db.ReadBars(dates, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 10,
                          nullptr, false),
              0);
}

TEST_F(ChartDBTest, AnEmptyOrMissingChartFileIsNoDamage) {
    std::string path;
    ASSERT_TRUE(GetChartDbPath(kChartWeekly, "7203", path));
    testenv::WriteFileBytes(path, "");
    EXPECT_EQ(CountChartDbRows(kChartWeekly, "7203"), 0);
    EXPECT_EQ(CountChartDbRows(kChartMonthly, "7203"), 0);
    for (int period : {kChartWeekly, kChartMonthly}) {
        ASSERT_TRUE(GetChartDbPath(period, "7203", path));
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << period;
        EXPECT_FALSE(std::filesystem::exists(path + ".ERR")) << period;
    }
}

TEST_F(ChartDBTest, AWriterAndAReaderOfOneFileOnTwoThreadsBothSucceed) {
    // Two connections to one file, as a quote merge and a chart paint do: the busy timeout
    // makes each wait for the other's short lock instead of failing.
    const std::string path = DbPath("shared.db");
    {
        CChartDB init;
        ASSERT_TRUE(init.Open(path));
    }
    std::atomic<int> failures{0};
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 200; ++i) {
            CChartDB db;
            std::string d = DateOf(i);
            if (!(db.Open(path) && db.BeginTransaction() &&
                  db.UpsertBar(d.c_str(), i, i, i, i, i, i, 100) && db.Commit())) {
                ++failures;
            }
        }
        done = true;
    });
    std::thread reader([&] {
        char dates[kChartMaxReadBars][kChartDateSize];
        while (!done) {
            CChartDB db;
            if (!db.Open(path)) ++failures;
            db.ReadBars(dates, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 120,
                        nullptr, false);
        }
    });
    writer.join();
    reader.join();
    EXPECT_EQ(failures.load(), 0);
    CChartDB db;
    ASSERT_TRUE(db.Open(path));
    char dates[kChartMaxReadBars][kChartDateSize];
    EXPECT_EQ(db.ReadBars(dates, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 120,
                          nullptr, false),
              120);
}

// The journal is emptied at a commit, not deleted: the empty journal left beside the file rolls
// nothing back, while a writer that dies inside its transaction (after some of its pages reached
// the file) is still rolled back by the next open.
TEST_F(ChartDBTest, AnEmptiedJournalRollsNothingBackAndADeadWritersIsRolledBack) {
    const std::string path = DbPath("crash.db");
    WriteBars(path, 300);
    EXPECT_EQ(std::filesystem::file_size(path + "-journal"), 0u);
    {
        CChartDB db;
        ASSERT_TRUE(db.Open(path));
        EXPECT_EQ(Get(db, DateOf(299).c_str()).close, 105 + 299);
    }

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // More new bars than the page cache holds: pages spill into the file before the commit.
        CChartDB db;
        if (!db.Open(path) || !db.BeginTransaction()) _exit(1);
        for (int i = 300; i < 60000; ++i) {
            if (!db.UpsertBar(DateOf(i).c_str(), 1, 1, 1, 1, 1, 1, 100)) _exit(1);
        }
        _exit(0);  // dies with the transaction open
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_GT(std::filesystem::file_size(path + "-journal"), 0u);
    EXPECT_GT(std::filesystem::file_size(path), 300u * 10);  // the spilled pages are in the file

    CChartDB db;
    ASSERT_TRUE(db.Open(path));
    char dates[kChartMaxReadBars][kChartDateSize];
    ASSERT_EQ(db.ReadBars(dates, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1,
                          nullptr, false),
              1);
    EXPECT_EQ(std::string(dates[0]), DateOf(299));
    db.Close();
    // The rollback removes the journal it played back.
    EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
}

// A chart file made whole is the file CChartDB makes for the same bar, byte for byte but the
// header's change counter, however big the bar made before it on the same thread was.
TEST_F(ChartDBTest, ANewFileMadeWholeIsTheFileTheStoreMakes) {
    // A key too long for a page of the table and of its index: overflow pages, freed again.
    const std::string longKey(5000, '9');
    const ChartMergeBar bars[] = {
        {longKey.c_str(), 1, 1, 1, 1, 1, 1, 100, 1},
        {"2026/12/14", 2500, 2550, 2480, 2530, 1234567, 2530, 100, 20261214},
        {"2026/12/01", 1, 2, 1, 2, 0, 2, 100, 0},
        {"2026/01/01", 2147483647, 2147483647, -2147483647, 2147483647, 5000000000LL, 7, 100,
         20261231},
        {"2025/12/29", 100, 100, 100, 100, 1, 100, 100, 0},
    };
    std::filesystem::create_directories(DbPath(""));
    int n = 0;
    for (const ChartMergeBar& bar : bars) {
        SCOPED_TRACE(std::string(bar.date).substr(0, 10));
        const std::string whole = DbPath(("whole" + std::to_string(n) + ".db").c_str());
        const std::string made = DbPath(("made" + std::to_string(n++) + ".db").c_str());
        ASSERT_EQ(MakeChartFileWithBar(whole, bar), NewChartFile::kMade);
        {
            CChartDB db;
            ASSERT_TRUE(db.Open(made) && db.BeginImmediateTransaction());
            ASSERT_TRUE(db.WriteMergeBar(CChartDB::Lookup::Missing, bar.date, bar.open, bar.high,
                                         bar.low, bar.close, bar.volume, bar.divide, bar.divrate,
                                         bar.updateDt) &&
                        db.Commit());
        }
        std::string a = testenv::ReadFileBytes(whole), b = testenv::ReadFileBytes(made);
        ASSERT_EQ(a.size(), b.size());
        ASSERT_GE(a.size(), 100u);
        // The change counter and its copy in "version-valid-for": SQLite counts its commits.
        EXPECT_EQ(a.substr(92, 4), a.substr(24, 4));
        for (size_t at : {24, 92}) {
            a.replace(at, 4, 4, '\0');
            b.replace(at, 4, 4, '\0');
        }
        EXPECT_TRUE(a == b) << "the files differ";
        EXPECT_FALSE(std::filesystem::exists(whole + "-journal"));

        // And it is a chart file like any other: read, merged into, checked.
        CChartDB db;
        ASSERT_TRUE(db.Open(whole));
        const Bar got = Get(db, bar.date);
        EXPECT_EQ(got.low, bar.low);
        EXPECT_EQ(got.volume, bar.volume);
        EXPECT_EQ(got.updateDt, bar.updateDt);
        ASSERT_TRUE(db.BeginImmediateTransaction());
        ASSERT_TRUE(db.WriteMergeBar(CChartDB::Lookup::Found, bar.date, 0, 0, 0, 5, 9, 5, 100, 1));
        ASSERT_TRUE(db.Commit());
        EXPECT_EQ(Get(db, bar.date).volume, 9);
        db.Close();
        sqlite3* check = sqlstore::OpenFile(whole);
        EXPECT_EQ(sqlstore::QuickCheck(check), sqlstore::Health::Sound);
        sqlstore::CloseFile(check);
    }
}

// Where anything stands at the name (a file, a link, a journal left by a file deleted by hand)
// nothing is made and nothing is touched; a missing folder is told apart.
TEST_F(ChartDBTest, ANewFileIsMadeWholeOnlyWhereNothingStands) {
    const ChartMergeBar bar{"2026/12/14", 1, 2, 1, 2, 10, 2, 100, 20261214};
    std::filesystem::create_directories(DbPath(""));
    const std::string path = DbPath("7203d.db");
    const std::string elsewhere = DbPath("elsewhere");
    struct Case {
        const char* name;
        std::string standing;  // the name at which something stands before
        NewChartFile result;
    } cases[] = {
        {"a file", path, NewChartFile::kExists},
        {"a link", path, NewChartFile::kExists},
        {"a journal without its file", path + "-journal", NewChartFile::kExists},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path);
        std::filesystem::remove(path + "-journal");
        if (std::string(c.name) == "a link") {
            std::filesystem::create_symlink(elsewhere, c.standing);
        } else {
            testenv::WriteFileBytes(c.standing, "not ours");
        }
        EXPECT_EQ(MakeChartFileWithBar(path, bar), c.result);
        EXPECT_FALSE(std::filesystem::exists(elsewhere));
        if (std::string(c.name) != "a link") {
            EXPECT_EQ(testenv::ReadFileBytes(c.standing), "not ours");
        }
        if (c.standing != path) {
            EXPECT_FALSE(std::filesystem::exists(path));
        }
    }
    EXPECT_EQ(MakeChartFileWithBar(home_.Path("none/7203d.db"), bar), NewChartFile::kNoFolder);
    EXPECT_FALSE(std::filesystem::exists(home_.Path("none")));
}
