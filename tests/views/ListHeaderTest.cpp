/*
 * Checks how a list's header is put together from its kind, sheet, folder and column masks, how
 * masks and widths survive a trip through the settings, and how the sheet tabs are remembered,
 * stepped through and measured. The larger tests are table driven: a row holds the inputs and the
 * expected result, and one loop runs them all. The tests that touch settings open a temporary home
 * first, since they expect nothing to be stored yet. In the tab test one CListSheets lives through
 * all the checks, so each expectation depends on the calls above it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ListTestSupport.h"
#include "data/settings/RegData.h"
#include "data/universe/FolderNumbers.h"
#include "platform/Hive.h"
#include "views/core/ListHeader.h"
#include "views/core/ListTabs.h"

namespace {

// One input of BuildListHeader with the result it must give. The sheet is a single bit, and
// columns lists column numbers in display order, which is not always ascending: 34 comes after 106
// on the portfolio trade sheet.
struct HeaderCase {
    const char* name;
    int kind;
    uint32_t sheet;
    int folder;
    ListMasks masks;
    std::vector<int> columns;
};

// Sets the three column masks and leaves disp as ListMasks initializes it. The portfolio mask has
// a default because most cases vary just the other two.
ListMasks Masks(uint32_t stock, uint32_t trade, uint32_t portfolio = kPortfolioDispDefault) {
    ListMasks m;
    m.stock = stock;
    m.trade = trade;
    m.portfolio = portfolio;
    return m;
}

// Folder numbers are computed from the scope and the ranking within it, so the cases do not depend
// on how the two are packed into one int.
const int kRankUp = RankingFolder::Number(0, 0);         // 上昇率
const int kRankValueTop = RankingFolder::Number(1, 10);  // 時価総額上位 of the second scope
const int kRankVolume = RankingFolder::Number(3, 5);     // 出来高

}  // namespace

TEST(ListHeader, BuildsTheColumnsOfEachKindSheetMaskAndShownList) {
    // A fresh ListMasks already holds the default masks, so def stands for settings nobody has
    // changed.
    const ListMasks def;
    // Cases with Masks(0, 0) isolate what a kind or folder adds by itself. A ranking's scope
    // folder then gives {0, 1, 7, 160}, and kRankUp gives {0, 1, 7, 13, 160}, so 13 is the forced
    // column.
    const HeaderCase cases[] = {
        {"watch list, quote sheet, default masks",
         0,
         0x1,
         0,
         def,
         {0, 2, 4, 7, 9, 10, 12, 13, 26, 28, 30, 160}},
        {"basic sheet shows sector and closing month, never 43-47",
         0,
         0x2,
         0,
         def,
         {0, 2, 4, 5, 6, 7, 37, 38, 40, 41, 42, 160}},
        {"finance sheet", 8, 0x4, 0, def, {0, 2, 4, 7, 53, 54, 56, 57, 58, 59, 60, 61, 160}},
        {"comment sheet has change, ratio and comment",
         2,
         0x8,
         0,
         def,
         {0, 2, 4, 7, 12, 13, 34, 160}},
        {"base-price sheet", 9, 0x10, 0, def, {0, 2, 4, 7, 62, 63, 64, 65, 66, 67, 68, 160}},
        {"every common column and the comment on the quote sheet",
         4,
         0x1,
         0,
         Masks(0x17C, 0),
         {0, 2, 3, 4, 5, 6, 7, 34, 160}},
        {"every quote column in the menu's order",
         0,
         0x1,
         0,
         Masks(0, 0x1FFFF),
         {0, 7, 8, 9, 10, 11, 12, 13, 14, 21, 26, 27, 28, 29, 30, 31, 32, 160}},
        {"ranking 上昇率 forces 騰落率 and shows No.",
         3,
         0x1,
         kRankUp,
         Masks(0, 0),
         {0, 1, 7, 13, 160}},
        {"ranking 出来高 forces 出来高", 3, 0x1, kRankVolume, Masks(0, 0), {0, 1, 7, 26, 160}},
        {"a ranking's forced columns only on the quote sheet",
         3,
         0x2,
         kRankUp,
         Masks(0, 0),
         {0, 1, 5, 6, 7, 37, 38, 40, 41, 42, 160}},
        {"a ranking scope folder forces nothing", 3, 0x1, 2, Masks(0, 0), {0, 1, 7, 160}},
        {"ranking 時価総額上位 on its basic sheet",
         3,
         0x2,
         kRankValueTop,
         def,
         {0, 1, 2, 4, 5, 6, 7, 37, 38, 40, 41, 42, 160}},
        {"ストップ高 shows 高値比 between 当日比 and 出来高",
         1,
         0x1,
         1,
         Masks(0, 0x4100),
         {0, 7, 21, 22, 26, 160}},
        {"ストップ安 shows 安値比", 1, 0x1, 2, Masks(0, 0), {0, 7, 23, 160}},
        {"大陽線 forces 当日比", 1, 0x1, 3, Masks(0, 0), {0, 7, 21, 160}},
        {"長い下髭 shows 安値比, 長い上髭 高値比", 1, 0x1, 5, Masks(0, 0), {0, 7, 23, 160}},
        {"高値(率)", 1, 0x1, 7, Masks(0, 0), {0, 7, 24, 160}},
        {"安値(率)", 1, 0x1, 8, Masks(0, 0), {0, 7, 25, 160}},
        {"変動幅", 1, 0x1, 9, Masks(0, 0), {0, 7, 14, 160}},
        {"出来高異常Ａ forces Sig. and 回転率", 1, 0x1, 10, Masks(0, 0), {0, 2, 7, 28, 160}},
        {"出来高異常Ｅ forces Sig. on every sheet",
         1,
         0x4,
         14,
         Masks(0, 0),
         {0, 2, 7, 53, 54, 56, 57, 58, 59, 60, 61, 160}},
        {"特別気配 forces both quotes", 1, 0x1, 19, Masks(0, 0), {0, 7, 31, 32, 160}},
        {"a notification list's columns are not forced in another kind",
         0,
         0x1,
         19,
         Masks(0, 0),
         {0, 7, 160}},
        {"portfolio trade sheet by the default mask",
         6,
         0x1000,
         0,
         def,
         {0, 88, 91, 92, 93, 94, 95, 102, 103, 104, 105, 106, 34, 160}},
        {"portfolio trade sheet, every bit",
         6,
         0x1000,
         0,
         Masks(0, 0, 0x1300FFFF),
         {0, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 102, 103, 104, 105, 106, 107, 108, 34, 160}},
        {"price-gain sheet", 6, 0x2000, 0, def, {0, 89, 90, 91, 92, 93, 94, 95, 99, 100, 101, 160}},
        {"open-gain sheet",
         6,
         0x4000,
         0,
         def,
         {0, 89, 90, 91, 92, 93, 96, 97, 104, 105, 107, 108, 160}},
        {"realized sheet",
         6,
         0x8000,
         0,
         def,
         {0, 89, 90, 91, 92, 93, 94, 95, 102, 103, 104, 105, 160}},
        {"asset holding sheet has no comment",
         5,
         0x10000,
         0,
         def,
         {0, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 160}},
        {"asset total sheet",
         5,
         0x20000,
         0,
         def,
         {0, 120, 121, 122, 123, 124, 125, 126, 127, 128, 160}},
        {"history starts with 取引 and ends with コメント",
         7,
         0x100000,
         0,
         def,
         {0, 88, 129, 130, 131, 132, 133, 34, 160}},
        {"cash history", 7, 0x200000, 0, def, {0, 88, 129, 130, 131, 132, 133, 34, 160}},
    };
    for (const HeaderCase& c : cases) {
        // All cases run inside one test, so the trace is what tells which of them failed.
        SCOPED_TRACE(c.name);
        const ListHeader h = BuildListHeader(c.kind, c.sheet, c.folder, c.masks);
        EXPECT_EQ(h.columns, c.columns);
        // The index map is the inverse of the order, -1 elsewhere.
        for (int col = 0; col < kListColumnCount; ++col) {
            const auto it = std::find(c.columns.begin(), c.columns.end(), col);
            // For the columns {0, 1, 7, 13, 160}, column 13 must map to position 3 and column 2,
            // which is not shown, to -1.
            const int want = it == c.columns.end() ? -1 : static_cast<int>(it - c.columns.begin());
            EXPECT_EQ(h.index[static_cast<size_t>(col)], want) << "column " << col;
        }
    }
}

// A result of 0 means the list asks for no sheet of its own. That holds for roots, for ranking
// scope folders, for folder 20 past the notification lists, and for kind 0 even with a folder
// number that has a sheet in kind 1.
TEST(ListHeader, OpensNotificationListsAndRankingsOnTheirSheets) {
    struct Case {
        int kind, folder;
        uint32_t sheet;
    };
    // The ranking rows sit on both sides of the switch: ranking 9 still opens on 0x1, while 10, 11
    // and 12 open on 0x2.
    const Case cases[] = {
        {1, 0, 0},
        {1, 1, 0x1},
        {1, 15, 0x10},
        {1, 16, 0x10},
        {1, 17, 0x10},
        {1, 18, 0x8},
        {1, 19, 0x1},
        {1, 20, 0},
        {3, 0, 0},
        {3, 1, 0},
        {3, RankingFolder::Number(0, 0), 0x1},
        {3, RankingFolder::Number(2, 10), 0x2},
        {3, RankingFolder::Number(3, 11), 0x2},
        {3, RankingFolder::Number(0, 12), 0x2},
        {3, RankingFolder::Number(0, 9), 0x1},
        {0, 15, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SheetOfShownList(c.kind, c.folder), c.sheet) << c.kind << "/" << c.folder;
}

TEST(ListHeader, TogglesFlipOneBitAndPickTheBackStyle) {
    ListMasks m;
    m.ToggleCommonColumn(0x10);
    m.ToggleQuoteColumn(0x1);
    m.ToggleTradeColumn(0x10000000);
    // A toggle is an exclusive or, so the expected value depends on the default: 0x10 and 0x1
    // start clear and become set, while the portfolio bit 0x10000000 starts set and becomes clear.
    EXPECT_EQ(m.stock, kStockDispDefault | 0x10);
    EXPECT_EQ(m.trade, kTradeDispDefault | 0x1);
    EXPECT_EQ(m.portfolio, kPortfolioDispDefault & ~0x10000000u);
    EXPECT_EQ(m.BackStyle(), 1);
    // Toggling the same style twice must bring back the first back style, so 1 goes to 2 and
    // returns to 1.
    m.ToggleDrawStyle(ListDisp::kColorScale);
    EXPECT_EQ(m.BackStyle(), 2);
    m.ToggleDrawStyle(ListDisp::kColorScale);
    EXPECT_EQ(m.BackStyle(), 1);
}

TEST(ListHeader, MasksAndWidthsRoundTripThroughTheSettings) {
    testenv::TempHome home;
    CRegData& reg = TheRegData();
    ListMasks m;
    // Nothing is stored yet, so Load has to fall back to the defaults.
    m.Load(reg);
    EXPECT_EQ(m.stock, kStockDispDefault);
    EXPECT_EQ(m.disp, ListDisp::kDefault);
    m.stock = 0x4;
    m.Save(reg);
    // A second object is loaded so that the 0x4 can only have come from the settings, not from
    // memory.
    ListMasks again;
    again.Load(reg);
    EXPECT_EQ(again.stock, 0x4u);

    // Each character counts 7 pixels, which makes the defaults easy to work out: column 0 is 77 +
    // 16 + 28 = 121 and column 7 is 63 + 16 = 79.
    listtest::FixedMeasurer measure(7);
    // "1605 国際石開帝石" is 11 characters.
    EXPECT_EQ(DefaultColumnWidth(0, measure), 11 * 7 + 16 + 28);
    EXPECT_EQ(DefaultColumnWidth(7, measure), 9 * 7 + 16);
    // Stored before Load, so this column must keep 123 while the others take their measured
    // defaults.
    reg.SetListViewWidth(ListCol::Trade, 123);
    CListColumnWidths widths;
    widths.Load(reg, measure);
    EXPECT_EQ(widths.Get(ListCol::Trade), 123);
    EXPECT_EQ(widths.Get(ListCol::Name), 11 * 7 + 16 + 28);
    // A missing value took the measured default and was written back at once.
    EXPECT_EQ(reg.GetListViewWidth(ListCol::Name, -5), 11 * 7 + 16 + 28);
    // Set changes the width in memory and Save writes it. The -5 passed to the getter is a
    // fallback no real width can equal, so it would show up if nothing had been stored.
    widths.Set(ListCol::Volume, 99);
    widths.Save(reg);
    EXPECT_EQ(reg.GetListViewWidth(ListCol::Volume, -5), 99);
}

// A stored width is taken without measuring its default; a missing or damaged one (a text, data
// of another length) is measured and written back; four bytes of any type are a width. The
// widths are those of the getter with the measured default in every case.
TEST(ListHeader, OnlyWidthsNotStoredAreMeasured) {
    testenv::TempHome home;
    CRegData& reg = TheRegData();
    // Some cases write through the hive directly, so this path must be the one the settings read
    // widths from.
    const std::string key = "SoftWare\\vantrel soft\\MIREL\\Window\\ListView\\Width";
    plat::Hive& hive = plat::Hive::Get(plat::HiveRoot::User);
    // Counts the columns measured.
    struct CountingMeasurer : listtest::FixedMeasurer {
        // Mutable because TextWidth is const in the base class.
        mutable int calls = 0;
        int TextWidth(std::string_view s) const override {
            ++calls;
            return FixedMeasurer::TextWidth(s);
        }
    };
    const int name = 11 * 7 + 16 + 28;  // the measured default of column 0
    struct Case {
        const char* name;
        // Run inside the loop, just before the load it prepares. The lambdas capture reg, hive and
        // key by reference, and all three outlive the table.
        std::function<void()> store;  // column 0's value
        int width;
        int measured;
    };
    const Case cases[] = {
        {"stored", [&] { reg.SetListViewWidth(ListCol::Name, 123); }, 123, 0},
        {"stored as binary",
         [&] {
             // Four bytes read as a little-endian number: 7 + 1 * 256 = 263.
             hive.SetBinary(key, kListColumns[0].key, {7, 1, 0, 0});
         },
         263, 0},
        {"missing", [&] { hive.DeleteValue(key, kListColumns[0].key); }, name, 1},
        {"a text", [&] { hive.SetString(key, kListColumns[0].key, "123"); }, name, 1},
        {"two bytes",
         [&] {
             // The same leading bytes, but the length is wrong, so the value must be measured anew
             // instead of read as 263.
             hive.SetBinary(key, kListColumns[0].key, {7, 1});
         },
         name, 1},
    };
    listtest::FixedMeasurer plain;
    // Without this load the other columns would have no stored width and would be counted as
    // measured in the first case.
    CListColumnWidths first;
    first.Load(reg, plain);  // every other column stored with its default
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.store();
        // A new measurer for each case, so its count starts at zero.
        CountingMeasurer measure;
        CListColumnWidths widths;
        widths.Load(reg, measure);
        EXPECT_EQ(measure.calls, c.measured);
        EXPECT_EQ(widths.Get(ListCol::Name), c.width);
        for (int column = 1; column < kListColumnCount; ++column)
            ASSERT_EQ(widths.Get(column), first.Get(column)) << column;
        // An empty optional never equals an int, so this also proves that a value is stored after
        // the load.
        EXPECT_EQ(reg.FindListViewWidth(ListCol::Name), c.width) << "kept or written back";
    }
    // The two numbers just outside the valid columns 0 to kListColumnCount - 1.
    EXPECT_EQ(reg.FindListViewWidth(-1), std::nullopt);
    EXPECT_EQ(reg.FindListViewWidth(kListColumnCount), std::nullopt);
}

TEST(ListTabs, RemembersCyclesAndFillsTheTabsOfEachKind) {
    CListSheets sheets;
    // Before any choice is made, each of these kinds remembers the sheet of its first tab.
    EXPECT_EQ(sheets.RememberedSheet(0), 0x1u);
    EXPECT_EQ(sheets.RememberedSheet(5), 0x10000u);
    EXPECT_EQ(sheets.RememberedSheet(6), 0x1000u);
    EXPECT_EQ(sheets.RememberedSheet(7), 0x100000u);
    EXPECT_FALSE(sheets.SelectSheet(0, 0x1000));  // not a tab of the kind
    EXPECT_FALSE(sheets.SelectSheet(0, 0x1));     // already remembered
    EXPECT_FALSE(sheets.SelectSheet(10, 0x1));
    // SelectSheet answers true only when the remembered sheet changes. From 0x8 the steps below go
    // to 0x10, the last tab of kind 0, and then wrap to 0x1.
    EXPECT_TRUE(sheets.SelectSheet(0, 0x8));
    EXPECT_TRUE(sheets.NextSheet(0));
    EXPECT_EQ(sheets.RememberedSheet(0), 0x10u);
    EXPECT_TRUE(sheets.NextSheet(0));
    EXPECT_EQ(sheets.RememberedSheet(0), 0x1u);  // wraps
    EXPECT_TRUE(sheets.PrevSheet(0));
    EXPECT_EQ(sheets.RememberedSheet(0), 0x10u);
    // Kind 5 has two tabs, so two steps forward return to the first.
    EXPECT_TRUE(sheets.NextSheet(5));
    EXPECT_EQ(sheets.RememberedSheet(5), 0x20000u);
    EXPECT_TRUE(sheets.NextSheet(5));
    EXPECT_EQ(sheets.RememberedSheet(5), 0x10000u);
    // Stepping back from the first tab wraps to the last, here 0x8000, which the strip filled
    // below must show as selected.
    EXPECT_TRUE(sheets.PrevSheet(6));
    EXPECT_EQ(sheets.RememberedSheet(6), 0x8000u);

    const ListTabStrip portfolio = sheets.FillTabs(6, 2);
    // An assertion that ends the test, because the checks below index tabs 0 and 3.
    ASSERT_EQ(portfolio.tabs.size(), 4u);
    EXPECT_EQ(portfolio.tabs[0].caption, "取引情報");
    EXPECT_EQ(portfolio.tabs[0].image, 10);
    EXPECT_EQ(portfolio.tabs[3].toolTip, "実現損益 (Ctrl+[←][→])");
    EXPECT_EQ(portfolio.selected, 3);

    // The comment list switches the notification kind to its sheet, ストップ高 back.
    EXPECT_EQ(sheets.FillTabs(1, 18).selected, 3);
    // FillTabs does more than describe the tabs: for a list with its own sheet it also changes the
    // remembered one. Sheet 0x8 is the fourth tab, hence selected 3.
    EXPECT_EQ(sheets.RememberedSheet(1), 0x8u);
    EXPECT_EQ(sheets.FillTabs(1, 1).selected, 0);
    EXPECT_EQ(sheets.RememberedSheet(1), 0x1u);
    // The root of the notification lists leaves the sheet as it was.
    sheets.SelectSheet(1, 0x4);
    EXPECT_EQ(sheets.FillTabs(1, 0).selected, 2);
    EXPECT_TRUE(sheets.FillTabs(10, 0).tabs.empty());
}

TEST(ListTabs, StepGeometryFollowsTheTableAndTheDpiFlags) {
    struct Case {
        int step;
        unsigned flags;
        ListTabGeometry want;
    };
    // Steps 2 to 5 fix the geometry whatever the flags say: step 4 with 0x700 keeps its own row.
    // Step 1 takes it from the flags, so 0x100 gives the geometry of step 3, 0x300 that of step 4
    // and 0x700 that of step 5.
    const Case cases[] = {
        {2, 0, {13, 21, 96, 13}},      {3, 0, {17, 27, 120, 17}},     {4, 0x700, {19, 31, 144, 20}},
        {5, 0, {26, 42, 192, 27}},     {1, 0, {13, 21, 96, 13}},      {1, 0x100, {17, 27, 120, 17}},
        {1, 0x300, {19, 31, 144, 20}}, {1, 0x700, {26, 42, 192, 27}},
    };
    for (const Case& c : cases) {
        const ListTabGeometry g = TabGeometry(c.step, c.flags);
        EXPECT_EQ(g.iconSize, c.want.iconSize) << c.step << "/" << c.flags;
        EXPECT_EQ(g.height, c.want.height) << c.step << "/" << c.flags;
        EXPECT_EQ(g.fontDpi, c.want.fontDpi) << c.step << "/" << c.flags;
        EXPECT_EQ(g.fontPixels, c.want.fontPixels) << c.step << "/" << c.flags;
    }
    listtest::FixedMeasurer measure(10);
    const ListTabGeometry g3 = TabGeometry(3, 0);
    // Four characters of 10 pixels make the 40, so the tab is 17 + 6 + 40 + 6 = 69 wide. Without a
    // caption only the icon and 8 pixels remain, 25 in all.
    EXPECT_EQ(TabWidth({0x1, 0, "株価情報", ""}, g3, measure), 17 + 6 + 40 + 6);
    EXPECT_EQ(TabWidth({0x1, 0, "", ""}, g3, measure), 17 + 8);
}
