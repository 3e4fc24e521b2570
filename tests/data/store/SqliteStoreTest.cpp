#include "data/store/SqliteStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TestEnv.h"

namespace {

int PragmaValue(sqlite3* db, const char* pragma) {
    sqlstore::Statement st(db, pragma);
    return st && sqlite3_step(st.get()) == SQLITE_ROW ? sqlite3_column_int(st.get(), 0) : -1;
}

class SqliteStoreTest : public testenv::TempHomeTest {};

// The connection's own statements run before the table is made: a page size set there is the
// fresh file's (it can be chosen only before the first write), and the connection keeps the
// setting. The file's folder is made when it is missing.
TEST_F(SqliteStoreTest, ConnectionSettingsComeBeforeTheTableIsMade) {
    const std::string path = home_.Path("fresh/store.db");
    sqlite3* db = sqlstore::OpenStore(path, "CREATE TABLE IF NOT EXISTS t (a INTEGER);", false,
                                      nullptr, "PRAGMA page_size=1024; PRAGMA synchronous=OFF;");
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(PragmaValue(db, "PRAGMA page_size;"), 1024);
    EXPECT_EQ(PragmaValue(db, "PRAGMA synchronous;"), 0);
    EXPECT_EQ(PragmaValue(db, "SELECT COUNT(*) FROM t;"), 0);
    sqlstore::CloseFile(db);
    EXPECT_EQ(std::filesystem::file_size(path), 2 * 1024u);  // the schema page and the table's

    // Without its own statements a connection has the defaults.
    db = sqlstore::OpenStore(path, "CREATE TABLE IF NOT EXISTS t (a INTEGER);", false);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(PragmaValue(db, "PRAGMA synchronous;"), 2);
    sqlstore::CloseFile(db);
}

// A probe that prepares means the table is there: the creation is not run (here it would fail,
// having no IF NOT EXISTS). A fresh file gets its table and the probe after it; a file that is
// not a database is moved aside and started again, as without a probe.
TEST_F(SqliteStoreTest, AProbeThatPreparesSkipsTheCreation) {
    const char kCreate[] = "CREATE TABLE t (a INTEGER);";
    const char kProbe[] = "SELECT a FROM t WHERE a=?;";
    struct Case {
        const char* name;
        const char* bytes;  // the file before the open; nullptr: no file
        sqlstore::Repair repair;
    } const cases[] = {
        {"no file", nullptr, sqlstore::Repair::None},
        {"an empty file", "", sqlstore::Repair::None},
        {"junk", "this is not a database, not at all, and it is long enough to be read as one",
         sqlstore::Repair::MovedAside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = home_.Path(std::string("probe/") + c.name + ".db");
        std::filesystem::create_directories(home_.Path("probe"));
        if (c.bytes) testenv::WriteFileBytes(path, c.bytes);
        for (int open = 0; open < 2; ++open) {  // made, then found
            sqlite3_stmt* probe = nullptr;
            sqlstore::Repair repair = sqlstore::Repair::NotMoved;
            sqlite3* db = sqlstore::OpenStore(path, kCreate, false, &repair, nullptr,
                                              sqlstore::Probe{kProbe, &probe});
            ASSERT_NE(db, nullptr) << open;
            ASSERT_NE(probe, nullptr) << open;
            EXPECT_EQ(repair, open == 0 ? c.repair : sqlstore::Repair::None) << open;
            EXPECT_EQ(sqlite3_step(probe), SQLITE_DONE);
            sqlite3_finalize(probe);
            sqlstore::CloseFile(db);
        }
        EXPECT_EQ(std::filesystem::exists(path + ".ERR"), c.repair == sqlstore::Repair::MovedAside);
    }
}

}  // namespace
