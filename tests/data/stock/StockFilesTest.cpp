/*
 * Checks how a stock record finds its memo and zaimu files on disk and keeps its flags in step
 * with them. The fixture opens a settings store, takes the data folder from it and writes files
 * there with Put. The tests set a flag by hand, ask the record about its file, and then compare
 * the answer with the flag, the dirty mark of the user-mark file and the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/universe/UserMarks.h"
#include "support/TestEnv.h"

namespace fs = std::filesystem;

namespace {

// A settings store of its own in the test's home, so that the data folder lies there.
class StockFiles : public testenv::TempHomeTest {
protected:
    void SetUp() override {
        ASSERT_NE(reg_.Open(kProductKey), 0);
        RegisterRegData(&reg_);
        ASSERT_GT(reg_.GetSaveFolder(data_, 260), 0);
        // Dirty marks outlive a single test, so marks left by an earlier one would upset the
        // expectations below.
        ResetUserMarksDirtyForTest();
        stock_.code = "7203";
    }
    // The registered pointer refers to a member of the fixture, so it is withdrawn before the
    // fixture is destroyed.
    void TearDown() override { RegisterRegData(nullptr); }

    std::string Put(const std::string& rel, const std::string& bytes) {
        const std::string path = data_ + "/" + rel;
        fs::create_directories(fs::path(path).parent_path());
        testenv::WriteFileBytes(path, bytes);
        return path;
    }

    CRegData reg_;
    std::string data_;
    CStock stock_;
};

}  // namespace

TEST_F(StockFiles, MemoFileWithContentReportsItsTime) {
    const std::string path = Put("memo/m7203.txt", "memo");
    EXPECT_EQ(stock_.MemoFilePath(), path);
    EXPECT_EQ(stock_.CheckMemoFile(), 0);  // without the memo flag nothing is looked at
    stock_.SetHasMemo(true, false);
    plat::LocalTime when;
    when.year = 0;
    EXPECT_EQ(stock_.CheckMemoFile(&when), 1);
    EXPECT_GE(when.year, 2020);
    EXPECT_TRUE(stock_.HasFlag(StockFlag::kHasMemo));
    EXPECT_FALSE(IsUserMarksDirty(UserMarkFile::Memo));
}

TEST_F(StockFiles, EmptyOrMissingFilesClearTheirMarks) {
    const std::string memo = Put("memo/m7203.txt", "");
    // With false as the second argument this call leaves the dirty mark alone, so the mark seen
    // below comes from CheckMemoFile.
    stock_.SetHasMemo(true, false);
    EXPECT_EQ(stock_.CheckMemoFile(), 0);
    EXPECT_FALSE(fs::exists(memo));  // the empty file is deleted
    EXPECT_FALSE(stock_.HasFlag(StockFlag::kHasMemo));
    EXPECT_TRUE(IsUserMarksDirty(UserMarkFile::Memo));

    stock_.SetHasZaimu(true, false);
    EXPECT_EQ(stock_.CheckZaimuFile(), 0);  // missing
    EXPECT_FALSE(stock_.HasFlag(StockFlag::kHasZaimu));
    EXPECT_TRUE(IsUserMarksDirty(UserMarkFile::Zaimu));
}

TEST_F(StockFiles, LacksZaimuOnlyWithAUserOverride) {
    stock_.SetHasZaimu(true, false);
    Put("zaimu/z7203.csv", "x");
    EXPECT_EQ(stock_.LacksZaimu(), 0);
    fs::remove(data_ + "/zaimu/z7203.csv");
    stock_.SetHasZaimu(true, false);
    EXPECT_EQ(stock_.LacksZaimu(), 0);  // no override
    stock_.funda.userBps = 12345;
    EXPECT_EQ(stock_.LacksZaimu(), 1);
}

TEST_F(StockFiles, OnlyCheckedCodesEnterAPath) {
    // An empty file that an unchecked code would name stays where it is.
    const std::string outside = Put("memo/m../..txt", "");
    // Placed between "memo/m" and ".txt", this code would give memo/m../..txt, the file created
    // above.
    CStock bad;
    bad.code = "../";
    bad.code.push_back('.');
    bad.SetHasMemo(true, false);
    EXPECT_EQ(bad.MemoFilePath(), "");
    EXPECT_EQ(bad.CheckMemoFile(), 0);
    EXPECT_TRUE(fs::exists(outside));
    CStock lower;
    lower.code = "72a3";
    EXPECT_EQ(lower.ZaimuFilePath(), "");
}
