// The fixed folders of the tree over the generated 4,000-stock universe: numbering, captions,
// and that each folder lists exactly what the universe's query of its number lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "data/universe/FolderNumbers.h"
#include "doc/FolderQuery.h"
#include "doc/FolderTree.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"

namespace {

// Builds the tree over a generated universe with no folder documents and no folder files, so what
// the tests see are the fixed folders. Expected lists come from querying the same universe
// directly.
class FolderTreeUniverseTest : public testenv::TempHomeTest {
protected:
    void SetUp() override {
        // The order matters: the master file must exist before it is loaded, and quotes need the
        // loaded stocks. A failed ASSERT here keeps the test body from running on a half-built
        // universe.
        ASSERT_GT(TheRegData().GetSaveFolder(folder_, 260), 0);
        testenv::WriteGeneratedMaster(folder_, 4000);
        ASSERT_EQ(universe_.LoadMaster(), 1);
        testenv::FillGeneratedQuotes(universe_);
        tree_.BuildTree(folder_, false);
    }
    // Checks that the kind is one that lists stocks at all, so a refused kind shows up as a
    // failure and not as an empty list.
    StockList Listing(int kind, int number) {
        StockList list;
        EXPECT_TRUE(CollectFolderStocks(universe_, kind, number, list));
        return list;
    }
    // The children of a folder, in number order.
    std::vector<const CTreeFolder*> Children(const CTreeFolder* parent) {
        // Looks only in the parent's own kind and takes direct children. The pointers still belong
        // to the tree.
        std::vector<const CTreeFolder*> out;
        for (const auto& f : *tree_.GetFolderList(parent->kind)) {
            if (f->parent == parent) out.push_back(f.get());
        }
        return out;
    }

    testenv::CaptureMessages messages_;
    std::string folder_;
    CDocCom universe_;
    // Declared after universe_, whose address it receives, so it is destroyed first.
    CFolderTree tree_{&universe_};
};

}  // namespace

TEST_F(FolderTreeUniverseTest, RootsAndFixedFoldersWithoutTreeFiles) {
    const std::vector<std::string> captions = {
        "注目銘柄", "通知銘柄",       "マーケット", "ランキング", "銘柄メモ",
        "資産状況", "ポートフォリオ", "口座管理",   "ふせん銘柄", "検索結果"};
    // The image base is not simply the kind number: the last two kinds, 8 and 9, use 10 and 11.
    const int imageBases[] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11};
    // Roots, 19 alerts, 12 groups + 4 x 38 sectors, 4 scopes + 52 rankings, 5 memo periods,
    // 3 sticky notes; no user folder without files.
    const int counts[] = {1, 20, 165, 57, 6, 1, 1, 1, 4, 1};
    // The counts include the root, folder 0. Markets give 1 + 12 + 4 * 38 = 165, so their numbers
    // run from 0 to 164; rankings give 1 + 4 + 52 = 57, numbers 0 to 56.
    for (int kind = 0; kind < FolderKind::kCount; ++kind) {
        SCOPED_TRACE(kind);
        const CTreeFolder* root = tree_.Root(kind);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name, captions[kind]);
        EXPECT_EQ(root->imageBase, imageBases[kind]);
        EXPECT_EQ(root->parent, nullptr);
        EXPECT_EQ(tree_.FolderCount(kind), counts[kind]);
        EXPECT_EQ(tree_.Remembered(kind), root);
        for (const auto& f : *tree_.GetFolderList(kind)) {
            EXPECT_EQ(f->kind, kind);
            EXPECT_EQ(f->imageBase, imageBases[kind]);
            // Finding each folder again by its number also proves that no two folders of a kind
            // share one.
            EXPECT_EQ(tree_.FindFolder(kind, f->number), f.get());
        }
    }
    // Building selects nothing: there is no current kind until a folder is selected, although each
    // kind already remembers its root.
    EXPECT_EQ(tree_.CurrentKind(), -1);
    EXPECT_EQ(tree_.ShownFolder(), nullptr);
    EXPECT_TRUE(tree_.IsBuilt());
    // Missing files leave nothing to save, so an unforced save after this load would not create
    // them.
    for (int file = 0; file < CFolderTree::kTreeFiles; ++file)
        EXPECT_FALSE(tree_.IsDirty(CFolderTree::TreeFile(file)));
    EXPECT_EQ(tree_.FindFolder(FolderKind::kSignal, 19)->name, "特別気配");
    EXPECT_EQ(tree_.FindFolder(FolderKind::kMemo, 5)->name, "２年以上前のメモ");
    EXPECT_EQ(tree_.FindFolder(FolderKind::kFusen, 3)->name, "ふせん青");
    EXPECT_EQ(tree_.FindFolder(FolderKind::kMarket, 12)->name, "上場廃止");
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(FolderTreeUniverseTest, EachSectorFolderListsItsGroupOfTheUniverse) {
    size_t listed = 0;
    for (int g = 0; g < MarketFolder::kGroupCount; ++g) {
        // Folder 0 is the root, so group g is folder 1 + g.
        const CTreeFolder* group = tree_.FindFolder(FolderKind::kMarket, 1 + g);
        const auto sectors = Children(group);
        const auto& groups = universe_.Groups(g);
        // Stops here on a mismatch, because the loop below indexes both lists with the same s.
        ASSERT_EQ(sectors.size(), groups.size()) << g;
        for (size_t s = 0; s < sectors.size(); ++s) {
            SCOPED_TRACE(std::to_string(g) + "/" + std::to_string(s));
            EXPECT_EQ(sectors[s]->name, groups[s]->name);
            EXPECT_EQ(sectors[s]->number, MarketFolder::SectorFolder(g, static_cast<int>(s)));
            StockList expected;
            // Asks the universe directly with the computed number, while Listing goes through the
            // folder query with the number stored in the tree. Equal lists show that both
            // numberings agree.
            universe_.GetGroupStocks(MarketFolder::SectorFolder(g, static_cast<int>(s)), expected);
            EXPECT_EQ(Listing(FolderKind::kMarket, sectors[s]->number), expected);
            listed += expected.size();
        }
    }
    // Sector s under 全市場 is folder 13 + s.
    EXPECT_EQ(tree_.FindFolder(FolderKind::kMarket, 13)->parent->name, "全市場");
    // Each block has 38 sectors, so the number is 13 + 38 * g + s. The first block ends at 13 + 37
    // = 50, the second starts at 51, and the fourth ends at 13 + 38 * 3 + 37 = 164.
    EXPECT_EQ(tree_.FindFolder(FolderKind::kMarket, 13 + 37)->parent->name, "全市場");
    EXPECT_EQ(tree_.FindFolder(FolderKind::kMarket, 51)->parent->name, "プライム");
    EXPECT_EQ(tree_.FindFolder(FolderKind::kMarket, 164)->parent->name, "グロース");
    EXPECT_GT(listed, 4000u);  // the lists are not empty: the comparison means something
}

TEST_F(FolderTreeUniverseTest, EachRankingFolderListsItsRanking) {
    const std::vector<std::string> names = {
        "上昇率",   "下落率", "変動幅", "上昇率(当日比)", "下落率(当日比)", "出来高",  "回転率",
        "売買代金", "値嵩株", "低位株", "時価総額上位",   "時価総額下位",   "高利回り"};
    size_t listed = 0;
    for (int scope = 0; scope < RankingFolder::kScopes; ++scope) {
        // The four scope folders are numbers 1 to 4, right after the root, and the rankings start
        // at 5.
        const auto rankings = Children(tree_.FindFolder(FolderKind::kRanking, 1 + scope));
        ASSERT_EQ(rankings.size(), names.size());
        for (int r = 0; r < RankingFolder::kKinds; ++r) {
            SCOPED_TRACE(std::to_string(scope) + "/" + std::to_string(r));
            EXPECT_EQ(rankings[r]->name, names[r]);
            // Written out as plain numbers to check the tree independently of
            // RankingFolder::Number. The last one, scope 3 and ranking 12, is 5 + 39 + 12 = 56.
            EXPECT_EQ(rankings[r]->number, 5 + 13 * scope + r);
            StockList expected;
            universe_.GetRanking(RankingFolder::Number(scope, r), expected);
            EXPECT_EQ(Listing(FolderKind::kRanking, rankings[r]->number), expected);
            listed += expected.size();
        }
    }
    // Two empty lists would also compare equal, so the total must show that real stocks were
    // compared.
    EXPECT_GT(listed, 1000u);
}

TEST_F(FolderTreeUniverseTest, AlertFoldersShowTheirCaptionEntries) {
    // Folder n shows caption entry n + 11; the root shows nothing.
    EXPECT_TRUE(Listing(FolderKind::kSignal, 0).empty());
    // Folders 1 to 19 therefore use entries 12 to 30. The root is accepted as a folder too, but
    // its list is empty.
    for (int n = 1; n <= 19; ++n) {
        StockList expected;
        universe_.GetSignalRanking(n + 11, expected);
        EXPECT_EQ(Listing(FolderKind::kSignal, n), expected) << n;
    }
}

// In these cases the sheet matters only for kind 6, where 0x1000 gives the portfolio's rows
// instead of holdings; kind 5 gives holdings on both sheets. Kinds outside 0 to 9 fill nothing.
TEST(FolderQuery, KindTable) {
    const struct {
        int kind;
        uint32_t sheet;
        FolderFill fill;
    } cases[] = {
        {0, 1, FolderFill::kWatchRows},      {1, 1, FolderFill::kStocks},
        {2, 1, FolderFill::kStocks},         {3, 1, FolderFill::kStocks},
        {4, 1, FolderFill::kStocks},         {5, 0x10000, FolderFill::kHoldings},
        {5, 0x1000, FolderFill::kHoldings},  {6, 0x10000, FolderFill::kHoldings},
        {6, 0x20000, FolderFill::kHoldings}, {6, 0x1000, FolderFill::kFolioRows},
        {7, 1, FolderFill::kHistoryRows},    {8, 1, FolderFill::kStocks},
        {9, 1, FolderFill::kStocks},         {10, 1, FolderFill::kNone},
        {-1, 1, FolderFill::kNone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderFillOf(c.kind, c.sheet), c.fill) << c.kind << "/" << c.sheet;
    }
    CDocCom empty;
    StockList list;
    // Kinds filled from document rows, and the out-of-range 10, are refused with false. That
    // differs from an accepted folder that happens to list no stocks.
    for (int kind : {0, 5, 6, 7, 10}) EXPECT_FALSE(CollectFolderStocks(empty, kind, 1, list));
}

// The order of the records is part of the result, since whole vectors are compared. The root adds
// totals after the records that a single folder shows.
TEST(FolderQuery, HoldingFillBySheetAndRoot) {
    using S = CDocFolio::SummaryRecord;
    EXPECT_EQ(HoldingSummaries(0x10000, false), (std::vector<S>{CDocFolio::kHoldings}));
    EXPECT_EQ(HoldingSummaries(0x10000, true),
              (std::vector<S>{CDocFolio::kHoldings, CDocFolio::kBalance, CDocFolio::kAssets,
                              CDocFolio::kCumulative}));
    // This sheet adds kThrough for folders and root alike, and its root leaves out kAssets.
    EXPECT_EQ(HoldingSummaries(0x20000, false),
              (std::vector<S>{CDocFolio::kHoldings, CDocFolio::kThrough}));
    EXPECT_EQ(HoldingSummaries(0x20000, true),
              (std::vector<S>{CDocFolio::kHoldings, CDocFolio::kThrough, CDocFolio::kBalance,
                              CDocFolio::kCumulative}));
    // On sheet 0x10000 the answer follows the second argument; on 0x20000 it is true even when
    // that argument is false.
    EXPECT_TRUE(ShowsHolding(0x10000, true));
    EXPECT_FALSE(ShowsHolding(0x10000, false));
    EXPECT_TRUE(ShowsHolding(0x20000, false));
}
