/*
 * Checks the toolbar's rules without creating a window: what sits at each position, which size row
 * is used, and what a drag may be dropped on. The expected tables address buttons by command and
 * turn them into positions through the model's own lookup, so the first test pins some positions
 * as plain numbers. Size rows are reached by a stored step, by a density or through DPI flags, and
 * these ways must agree. For drops, the hit test decides what a button accepts, while a separate
 * predicate decides which commands are sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/ToolBarModel.h"
#include "doc/AppFlags.h"
#include "doc/CommandIds.h"

using toolbar::DropEffect;
using toolbar::DropHit;

namespace {

// Local tags that keep the rows of the drop table short; Hit turns them into the model's
// DropEffect.
constexpr int kCopy = 1, kMove = 2;
// Builds the expected answer for an accepted drop. An effect other than kCopy becomes a move, so
// pass only the two tags above. A refused drop is written as {} in the tables, not through this
// helper.
DropHit Hit(int command, int effect) {
    return {command, effect == kCopy ? DropEffect::kCopy : DropEffect::kMove};
}
// Gives -1 for a command that has no button, and HitTestDrop must answer that position with an
// empty hit.
int Pos(int command) {
    return toolbar::PositionOf(command);
}

}  // namespace

// Pins positions as literal numbers because the drop tests find their buttons through PositionOf.
// Moving, adding or removing a button means updating the numbers here and the separator positions
// in HitTestTable.
TEST(ToolBarButtons, PositionsCommandsAndSeparators) {
    const auto& b = toolbar::Buttons();
    std::vector<int> separators;
    for (int i = 0; i < toolbar::kPositions; ++i)
        if (b[i].command == toolbar::kSeparator) separators.push_back(i);
    // Comparing the whole list catches an extra or missing separator as well as one that moved.
    EXPECT_EQ(separators, (std::vector<int>{4, 11, 15}));
    EXPECT_EQ(b[0].command, cmd::kUpdateFolder);
    EXPECT_STREQ(b[0].text, "更新");
    EXPECT_EQ(b[3].command, cmd::kCancelUpdate);
    EXPECT_STREQ(b[3].text, "中止");
    EXPECT_EQ(b[14].command, cmd::kCalcStop);
    EXPECT_STREQ(b[14].text, "値幅");
    EXPECT_EQ(b[18].command, cmd::kLinkNews);
    EXPECT_STREQ(b[18].text, "ニュース");
    EXPECT_EQ(b[21].command, cmd::kLinkBoard);
    EXPECT_STREQ(b[21].text, "掲示板");
    EXPECT_EQ(Pos(cmd::kFusenStep), 6);
    EXPECT_EQ(Pos(cmd::kLinkBoard), 21);
    // Three positions hold kSeparator, yet looking it up must give -1 rather than the first of
    // them, 4.
    EXPECT_EQ(Pos(toolbar::kSeparator), -1);
    EXPECT_EQ(Pos(12345), -1);
}

// Steps 0 and 1 follow the DPI flags, while steps 2 to 5 name a fixed row: step 2 with the 192
// flags still gives the 96 row. Steps outside 0 to 5 give an empty result, which leaves the caller
// to decide what to do.
TEST(ToolBarRows, SizeStepsPickTheirRowAndOthersNothing) {
    struct Case {
        const char* name;
        int step;
        unsigned flags;
        int dpi;  // 0: no row
    };
    const unsigned f120 = DpiFlags(120), f144 = DpiFlags(144), f192 = DpiFlags(192);
    const Case cases[] = {
        {"automatic at 96", 1, 0, 96},
        {"automatic at 120", 1, f120, 120},
        {"automatic at 144", 1, f144, 144},
        {"automatic at 192", 1, f192, 192},
        {"step 0 is automatic", 0, f144, 144},
        {"small ignores DPI", 2, f192, 96},
        {"medium", 3, 0, 120},
        {"large", 4, 0, 144},
        {"extra large", 5, 0, 192},
        {"hand-written 6", 6, f144, 0},
        {"negative", -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = toolbar::RowOfStep(c.step, c.flags);
        // An empty optional must not be dereferenced, so rows that expect nothing stop here, and
        // the ASSERT below guards the remaining ones.
        if (c.dpi == 0) {
            EXPECT_FALSE(row.has_value());
            continue;
        }
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->dpi, c.dpi);
    }
}

// A density takes the largest row that does not exceed it: 143 stays on the 120 row and 144 moves
// to the next. Below the smallest row, 72 takes the 96 row, and above the largest, 300 takes the
// 192 row.
TEST(ToolBarRows, RowsOfTheScreenDensity) {
    struct Case {
        int dpi;
        int rowDpi, button[2], image[2], font;
    };
    const Case cases[] = {
        {96, 96, {47, 38}, {40, 16}, -12},   {119, 96, {47, 38}, {40, 16}, -12},
        {120, 120, {57, 46}, {50, 20}, -15}, {143, 120, {57, 46}, {50, 20}, -15},
        {144, 144, {67, 54}, {60, 24}, -18}, {191, 144, {67, 54}, {60, 24}, -18},
        {192, 192, {87, 70}, {80, 32}, -24}, {300, 192, {87, 70}, {80, 32}, -24},
        {72, 96, {47, 38}, {40, 16}, -12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        // The flags say 192 on purpose: a nonzero density must win over them, so 96 still gives
        // the 96 row.
        const auto& r = toolbar::RowOfDpi(c.dpi, DpiFlags(192));
        EXPECT_EQ(r.dpi, c.rowDpi);
        EXPECT_EQ(r.buttonWidth, c.button[0]);
        EXPECT_EQ(r.buttonHeight, c.button[1]);
        EXPECT_EQ(r.imageWidth, c.image[0]);
        EXPECT_EQ(r.imageHeight, c.image[1]);
        EXPECT_EQ(r.fontHeight, c.font);
        // The automatic row of the same density's flags is the same row, and 0 asks for it.
        EXPECT_EQ(toolbar::AutomaticRow(DpiFlags(c.dpi)).dpi, c.rowDpi);
        EXPECT_EQ(toolbar::RowOfDpi(0, DpiFlags(c.dpi)).dpi, c.rowDpi);
    }
    // 9 points at each row's density, and every row's image fits its button.
    for (const auto& r : toolbar::SizeRows()) {
        // Font heights are stored negative, hence the sign. Adding 36, half of 72, makes the
        // integer division round to the nearest: at 96 dpi, (864 + 36) / 72 gives 12.
        EXPECT_EQ(-r.fontHeight, (9 * r.dpi + 36) / 72);
        // The comparison is strict, so an image as wide as its button fails too; some margin must
        // remain.
        EXPECT_LT(r.imageWidth, r.buttonWidth);
        EXPECT_LT(r.imageHeight, r.buttonHeight);
    }
}

// The result depends on where the drag started, on the kind of the selected folder (-1 when
// nothing is selected) and on the button. Delete is accepted for kinds 0, 6 and 7 and refused for
// 2 and 3, whichever side the drag comes from. The calculation buttons accept stocks for the kinds
// tried here but refuse a folder.
TEST(ToolBarDrop, HitTestTable) {
    struct Case {
        const char* name;
        bool treeFocus;
        int kind;
        int command;  // button under the point, 0 none
        DropHit want;
    };
    const Case cases[] = {
        // Folders dragged from the tree: only 削除, only for the user's lists, as a move.
        {"folder over 注目", true, 0, cmd::kWatchAdd, {}},
        {"folder over 削除, watch list", true, 0, cmd::kDelete, Hit(cmd::kDelete, kMove)},
        {"folder over 削除, portfolio", true, 6, cmd::kDelete, Hit(cmd::kDelete, kMove)},
        {"folder over 削除, accounts", true, 7, cmd::kDelete, Hit(cmd::kDelete, kMove)},
        {"folder over 削除, market folder", true, 2, cmd::kDelete, {}},
        {"folder over 削除, nothing selected", true, -1, cmd::kDelete, {}},
        {"folder over 損益", true, 0, cmd::kCalcProfit, {}},
        // Stocks from the list.
        {"stocks over 注目, watch list", false, 0, cmd::kWatchAdd, Hit(cmd::kWatchAdd, kCopy)},
        {"stocks over 注目, market", false, 2, cmd::kWatchAdd, Hit(cmd::kWatchAdd, kCopy)},
        {"stocks over 注目, portfolio", false, 6, cmd::kWatchAdd, {}},
        {"stocks over 注目, accounts", false, 7, cmd::kWatchAdd, {}},
        {"stocks over 売買, portfolio", false, 6, cmd::kFolioAdd, Hit(cmd::kFolioAdd, kCopy)},
        {"stocks over 売買, accounts", false, 7, cmd::kFolioAdd, {}},
        {"stocks over 口座, accounts", false, 7, cmd::kHistAdd, Hit(cmd::kHistAdd, kCopy)},
        {"stocks over 削除, watch list", false, 0, cmd::kDelete, Hit(cmd::kDelete, kMove)},
        {"stocks over 削除, accounts", false, 7, cmd::kDelete, Hit(cmd::kDelete, kMove)},
        {"stocks over 削除, market", false, 3, cmd::kDelete, {}},
        {"stocks over 損益", false, 3, cmd::kCalcProfit, Hit(cmd::kCalcProfit, kCopy)},
        {"stocks over 財務", false, 7, cmd::kCalcRatios, Hit(cmd::kCalcRatios, kCopy)},
        {"stocks over 値幅", false, 6, cmd::kCalcStop, Hit(cmd::kCalcStop, kCopy)},
        {"stocks over 更新", false, 0, cmd::kUpdateFolder, {}},
        {"stocks over ふせん", false, 0, cmd::kFusenStep, {}},
        {"stocks over 通知", false, 0, cmd::kShowExtract, {}},
        {"stocks over 掲示板", false, 0, cmd::kLinkBoard, {}},
        {"stocks, no tree selection, 注目", false, -1, cmd::kWatchAdd, Hit(cmd::kWatchAdd, kCopy)},
        {"stocks over no button", false, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Command 0 stands for a point over no button and is passed as position -1 without a
        // lookup.
        EXPECT_EQ(toolbar::HitTestDrop(c.treeFocus, c.kind, c.command ? Pos(c.command) : -1),
                  c.want);
    }
    // Separators and positions off the bar take nothing.
    for (int position : {4, 11, 15, 22, 100, -2})
        EXPECT_EQ(toolbar::HitTestDrop(false, 0, position), DropHit{}) << position;
}

// The list is gathered by walking the bar, so the expected commands must stand in bar order as
// well as be complete.
TEST(ToolBarDrop, OnlyTheListedCommandsAreSent) {
    std::vector<int> sent;
    for (const auto& b : toolbar::Buttons())
        if (toolbar::IsDropCommand(b.command)) sent.push_back(b.command);
    EXPECT_EQ(sent, (std::vector<int>{cmd::kWatchAdd, cmd::kFolioAdd, cmd::kHistAdd, cmd::kDelete,
                                      cmd::kCalcProfit, cmd::kCalcRatios}));
    // 値幅 takes a drop (it is pressed) but sends nothing.
    EXPECT_EQ(toolbar::HitTestDrop(false, 0, Pos(cmd::kCalcStop)).command, cmd::kCalcStop);
    EXPECT_FALSE(toolbar::IsDropCommand(cmd::kCalcStop));
}
