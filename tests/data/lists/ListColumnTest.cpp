/*
 * Pins the static column table of the lists against literal expectations: the columns each sheet
 * shows, the ones marked as notified, the tabs of three folder kinds and the columns switched on
 * by the default display masks. Two helpers turn flags into column indexes, one by scanning the
 * table for a sheet bit, the other by resolving a mask through an array of bit and column pairs.
 * The expected numbers are positions in kListColumns, so inserting or moving a column shifts them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/lists/ListColumn.h"

namespace {
// Walks the table in order, so the result is ascending and the comparisons below check order too.
// A column may belong to several sheets, as 89 does to the three gain sheets.
std::vector<int> ShownColumnsOfSheet(uint32_t sheet) {
    std::vector<int> cols;
    for (int i = 0; i < kListColumnCount; ++i) {
        uint32_t f = kListColumns[i].flags;
        if ((f & sheet) && !(f & ListColumnMark::kHidden)) cols.push_back(i);
    }
    return cols;
}

// n must be the length of bits, as nothing else bounds the loop. Mask bits without an entry add
// nothing.
std::set<int> ColumnsOfMask(const ColumnMaskBit* bits, int n, uint32_t mask) {
    std::set<int> cols;
    for (int i = 0; i < n; ++i) {
        if (mask & bits[i].bit) cols.insert(bits[i].column);
    }
    return cols;
}
}  // namespace

TEST(ListColumns, KeysAreUnique) {
    std::set<std::string> keys;
    for (int i = 0; i < kListColumnCount; ++i)
        EXPECT_TRUE(keys.insert(kListColumns[i].key).second) << kListColumns[i].key;
    // The ListCol values index the table, so these checks fail when the enum and the rows drift
    // apart.
    EXPECT_STREQ(kListColumns[ListCol::Junsisan].key, "Junsisan");
    EXPECT_STREQ(kListColumns[ListCol::Trade].title, "現在値");
    EXPECT_EQ(kListColumns[ListCol::Trade].align, 1);
    EXPECT_STREQ(kListColumns[ListCol::Dummy].title, " ");
}

TEST(ListColumns, SheetsHoldTheirColumns) {
    using V = std::vector<int>;
    EXPECT_EQ(ShownColumnsOfSheet(ListSheet::kBasic), (V{37, 38, 40, 41, 42}));
    EXPECT_EQ(ShownColumnsOfSheet(ListSheet::kFinance), (V{53, 54, 56, 57, 58, 59, 60, 61}));
    EXPECT_EQ(ShownColumnsOfSheet(ListSheet::kComment), (V{12, 13}));
    EXPECT_EQ(ShownColumnsOfSheet(ListSheet::kBasis), (V{62, 63, 64, 65, 66, 67, 68}));
    EXPECT_EQ(ShownColumnsOfSheet(ListSheet::kPriceGain),
              (V{89, 90, 91, 92, 93, 94, 95, 99, 100, 101}));
    EXPECT_EQ(ShownColumnsOfSheet(ListSheet::kOpenGain),
              (V{89, 90, 91, 92, 93, 96, 97, 104, 105, 107, 108}));
    EXPECT_EQ(ShownColumnsOfSheet(ListSheet::kRealized),
              (V{89, 90, 91, 92, 93, 94, 95, 102, 103, 104, 105}));
    EXPECT_EQ(ShownColumnsOfSheet(ListSheet::kHolding).size(), 11u);
    EXPECT_EQ(ShownColumnsOfSheet(ListSheet::kTotal).size(), 9u);
    EXPECT_EQ(ShownColumnsOfSheet(ListSheet::kTradeHistory), (V{129, 130, 131, 132, 133}));
    EXPECT_EQ(ShownColumnsOfSheet(ListSheet::kCashHistory), (V{129, 130, 131, 132, 133}));

    // Hidden columns count here as well, since only the notified mark is tested.
    std::set<int> notified;
    for (int i = 0; i < kListColumnCount; ++i) {
        if (kListColumns[i].flags & ListColumnMark::kNotified) notified.insert(i);
    }
    EXPECT_EQ(notified, (std::set<int>{0, 2, 3, 4, 5, 7, 12, 13, 14, 28}));
}

TEST(ListColumns, TabsAndMaskDefaults) {
    FolderSheetTabs portfolio = SheetTabsOfFolderKind(6);
    // Must stop the test on a mismatch, because tabs[3] is read below.
    ASSERT_EQ(portfolio.count, 4);
    EXPECT_EQ(portfolio.initialSheet, ListSheet::kTrade);
    EXPECT_EQ(portfolio.tabs[3].sheet, ListSheet::kRealized);
    EXPECT_EQ(portfolio.tabs[3].image, 13);
    EXPECT_EQ(SheetTabsOfFolderKind(9).initialSheet, ListSheet::kQuote);
    EXPECT_EQ(SheetTabsOfFolderKind(7).tabs[1].image, 17);
    EXPECT_STREQ(FindListSheet(ListSheet::kFinance)->toolTip, "財務指標 (Ctrl+[←][→])");
    // A known sheet without a caption still has an entry; only the unknown value gives a null
    // entry.
    EXPECT_EQ(FindListSheet(ListSheet::kRating)->caption, nullptr);
    EXPECT_EQ(FindListSheet(0x400000), nullptr);

    // The defaults show what their menus say.
    EXPECT_EQ(ColumnsOfMask(kStockDispBits, 6, kStockDispDefault), (std::set<int>{2, 4}));
    EXPECT_EQ(ColumnsOfMask(kTradeDispBits, 15, kTradeDispDefault),
              (std::set<int>{9, 10, 12, 13, 26, 28, 30}));
    EXPECT_EQ(ColumnsOfMask(kPortfolioDispBits, 17, kPortfolioDispDefault),
              (std::set<int>{88, 91, 92, 93, 94, 95, 102, 103, 104, 105, 106}));
}
