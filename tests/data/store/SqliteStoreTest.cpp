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

}  // namespace
