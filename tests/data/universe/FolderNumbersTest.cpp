/*
 * Checks that the numbering of sector folders and of ranking folders works both ways, and that
 * numbers outside each range decode to nothing.
 */
#include <gtest/gtest.h>

#include "data/universe/FolderNumbers.h"

TEST(FolderNumbers, SectorFoldersFrom13To164) {
    struct Case {
        int groupList, sector, folder;
    } const cases[] = {
        {2, 0, 13},  {2, 37, 50},   // 全市場
        {3, 0, 51},  {3, 29, 80},   // プライム
        {4, 0, 89},  {4, 37, 126},  // スタンダード
        {5, 0, 127}, {5, 37, 164},  // グロース
    };
    // Each group list takes 38 numbers: 13 + (list - 2) x 38 + sector, so list 3, sector 29 is 13
    // + 38 + 29 = 80.
    for (const Case& c : cases) {
        EXPECT_EQ(MarketFolder::SectorFolder(c.groupList, c.sector), c.folder);
        const auto id = MarketFolder::DecodeSectorFolder(c.folder);
        ASSERT_TRUE(id) << c.folder;
        EXPECT_EQ(id->groupList, c.groupList) << c.folder;
        EXPECT_EQ(id->sector, c.sector) << c.folder;
    }
    for (int folder : {-1, 0, 1, 12, 165})
        EXPECT_FALSE(MarketFolder::DecodeSectorFolder(folder)) << folder;
    EXPECT_TRUE(MarketFolder::IsGroupFolder(1) && MarketFolder::IsGroupFolder(12));
    EXPECT_FALSE(MarketFolder::IsGroupFolder(0) || MarketFolder::IsGroupFolder(13));
    EXPECT_EQ(MarketFolder::GroupListOf(MarketFolder::kAllMarkets), 2);
}

TEST(FolderNumbers, RankingFoldersFrom5To56) {
    struct Case {
        int scope, kind, folder;
    } const cases[] = {
        {0, 0, 5}, {0, 12, 17}, {1, 0, 18}, {2, 0, 31}, {3, 0, 44}, {3, 12, 56},
    };
    // Each scope takes 13 numbers: 5 + scope x 13 + kind, so scope 3, kind 12 is 5 + 39 + 12 = 56.
    for (const Case& c : cases) {
        EXPECT_EQ(RankingFolder::Number(c.scope, c.kind), c.folder);
        const auto id = RankingFolder::Decode(c.folder);
        ASSERT_TRUE(id) << c.folder;
        EXPECT_EQ(id->scope, c.scope) << c.folder;
        EXPECT_EQ(id->kind, c.kind) << c.folder;
    }
    // The root and the four scope folders are no rankings.
    for (int folder : {-1, 0, 1, 4, 57}) EXPECT_FALSE(RankingFolder::Decode(folder)) << folder;
}
