/*
 * Runs MigrateDataVersion over a folder tree built on disk, once for each stored version in a
 * table, and checks which files survive. A case sets the save folder, Build fills the tree from
 * kTree, and the Listing taken before the migration, less kDeleted where deletion is expected,
 * must equal the one taken after it. The cases share one registry object, so what one case leaves
 * there is what the next one starts from.
 */
#include "data/DataMigration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "data/settings/RegData.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// Chart stores of every period, with what must survive a migration beside them: other files,
// a folder named like a store (holding a store), a link named like a store and the file it
// points to. "/" marks a folder, "@" a link.
const std::set<std::string> kTree = {
    "stock_chart/daily/7203d.db",   "stock_chart/daily/1301D.DB",  "stock_chart/daily/memo.txt",
    "stock_chart/daily/old.db/",    "stock_chart/daily/link.db@",  "stock_chart/weekly/7203w.db",
    "stock_chart/monthly/7203m.db", "stock_chart/yearly/7203y.db", "outside/target.db",
};
const std::set<std::string> kDeleted = {
    "stock_chart/daily/7203d.db",
    "stock_chart/daily/1301D.DB",
    "stock_chart/weekly/7203w.db",
    "stock_chart/monthly/7203m.db",
};

// The files and links under root ("path@" for a link), not following links.
std::set<std::string> Listing(const std::string& root) {
    std::set<std::string> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::end(it); ++it) {
        const std::string rel = fs::relative(it->path(), root).string();
        // Links are tested first because is_directory follows them: link.db points to a regular
        // file and would be listed without its mark.
        if (it->is_symlink()) {
            out.insert(rel + "@");
        } else if (!it->is_directory()) {
            out.insert(rel);
        }
    }
    return out;
}

void Build(const std::string& root) {
    for (const std::string& entry : kTree) {
        // Cuts the mark off: "stock_chart/daily/old.db/" becomes "stock_chart/daily/old.db", while
        // an entry with no mark is kept whole.
        const fs::path path = fs::path(root) / entry.substr(0, entry.find_last_not_of("/@") + 1);
        fs::create_directories(path.parent_path());
        if (entry.back() == '/') {
            fs::create_directories(path / "inner");
            testenv::WriteFileBytes((path / "inner" / "x.db").string(), "x");
        } else if (entry.back() == '@') {
            // create_symlink throws if the path exists, so Build needs a root without an earlier
            // tree.
            fs::create_symlink(fs::path(root) / "outside/target.db", path);
        } else {
            testenv::WriteFileBytes(path.string(), "store");
        }
    }
}

class DataMigrationTest : public testenv::TempHomeTest {
protected:
    void SetUp() override { ASSERT_EQ(reg_.Open(kProductKey), 1); }
    CRegData reg_;
};

}  // namespace

TEST_F(DataMigrationTest, OldVersionsLoseTheirDailyWeeklyAndMonthlyStoresAndEndAtTheCurrentOne) {
    // Not written to the registry. The case using it must stay first, since each case ends with
    // kDataVersion stored for the ones after it.
    constexpr int kMissing = -1;
    const struct Case {
        const char* name;
        int stored;
        bool configured;  // a SaveFolder is set; else the tree lies in the application-data folder
        bool deletes;
    } cases[] = {
        {"fresh installation", kMissing, true, false},
        {"1003 with a data folder", 1003, true, true},
        {"far older", 900, true, true},
        {"1003 without a configured folder", 1003, false, false},
        {"1004", 1004, true, false},
        {"1009", 1009, true, false},
        {"current", 1010, true, false},
        {"newer is written back", 1011, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string root;
        if (c.configured) {
            root = home_.Path("data" + std::to_string(n++));
            fs::create_directories(root);
            ASSERT_TRUE(reg_.SetSaveFolder(root));
        } else {
            ASSERT_TRUE(reg_.SetSaveFolder(""));
            ASSERT_EQ(reg_.GetAppDataFolder(root, CDataFolder::kPathBytes), 1);
            fs::remove_all(root);
            fs::create_directories(root);
        }
        Build(root);
        std::set<std::string> expected = Listing(root);
        // Holds because each kTree entry gives one listed path, old.db/ through the inner/x.db in
        // it; a half-built tree would make the later comparison worthless.
        ASSERT_EQ(expected.size(), kTree.size()) << c.name;
        if (c.deletes) {
            // erase returns 0 for an absent name, so a kDeleted entry missing from the tree fails
            // here.
            for (const std::string& name : kDeleted) ASSERT_EQ(expected.erase(name), 1u) << name;
        }
        if (c.stored != kMissing) {
            ASSERT_TRUE(reg_.SetVersion(c.stored));
        }

        EXPECT_EQ(MigrateDataVersion(reg_), kDataVersion) << c.name;

        EXPECT_EQ(Listing(root), expected) << c.name;
        EXPECT_EQ(reg_.GetVersion(-1), kDataVersion) << c.name;
        // Listing compares names only; this also catches a target emptied through link.db.
        EXPECT_EQ(testenv::ReadFileBytes(root + "/outside/target.db"), "store") << c.name;
    }
}
