/*
 * Pins down the frame's window arithmetic and lookup tables without creating a window. Layout
 * plans are turned into text and compared with the expected arrangement, then their splitter sizes
 * are computed from the stored widths. The remaining tests cover the width kept for the last
 * column, the show commands at start and exit, what each layout writes back, the mapping from menu
 * commands to values, and the title texts.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/core/FrameLayout.h"
#include "doc/CommandIds.h"

using namespace frame;

namespace {

// The layout's tree as text, outer splitter first: "A|(tree tabs,B)" style, which reads like
// the arrangement it builds ('|' columns, '/' rows, '*' marks the splitter keeping F).
std::string Describe(const LayoutPlan& plan, const Child& child);

// Finds the splitter by id and describes both children, calling back through Describe for a child
// that is itself a splitter. The recursion ends at the panes. An id that the plan does not contain
// gives "?", so a broken reference appears in the compared text instead of crashing the test.
std::string DescribeSplitter(const LayoutPlan& plan, SplitterId id) {
    for (int i = 0; i < plan.count; ++i) {
        const SplitterPlan& s = plan.splitters[i];
        if (s.id != id) continue;
        return std::string("(") + Describe(plan, s.first) + (s.sideBySide ? " | " : " / ") +
               Describe(plan, s.second) + ")" + (s.keepsLast ? "*" : "");
    }
    return "?";
}

std::string Describe(const LayoutPlan& plan, const Child& child) {
    return child.isPane ? PaneName(child.pane) : DescribeSplitter(plan, child.splitter);
}

}  // namespace

TEST(FrameLayout, EachLayoutArrangesTheFourPanesOnce) {
    struct Case {
        int layout;
        std::string main, dual;
    };
    // The second text is the tree of the dual window. Only layout 3 has one: its plan holds two
    // separate trees, rooted at splitters A and D, while the other layouts hang all four panes
    // under A.
    const std::vector<Case> cases = {
        {0, "(tree tabs | ((list container / chart container) | form tabs)*)", ""},
        {1, "(tree tabs | (list container / (chart container | form tabs)*))", ""},
        {2, "((tree tabs | list container) / (form tabs | chart container))", ""},
        {3, "(tree tabs | list container)", "(chart container | form tabs)*"},
        {4, "((tree tabs | (list container | form tabs)*) / chart container)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        const LayoutPlan& plan = Layout(c.layout);
        EXPECT_EQ(DescribeSplitter(plan, SplitterId::kA), c.main);
        EXPECT_EQ(c.dual.empty() ? "" : DescribeSplitter(plan, SplitterId::kD), c.dual);
        int keeping = 0;
        // keepsLast counts as 0 or 1 here. Layout 2 expects none because form tabs is the first
        // child of its splitter there, not the last, so no last column has a width to keep.
        for (int i = 0; i < plan.count; ++i) keeping += plan.splitters[i].keepsLast;
        EXPECT_EQ(keeping, c.layout == 2 ? 0 : 1);
    }
}

TEST(FrameLayout, SizesAndMinimaFollowTheStoredWidths) {
    const StoredSizes sizes{200, 150, 170};  // T, H, F
    struct Case {
        int layout;
        std::vector<std::pair<int, int>> sizeAndMinimum;  // per splitter in creation order
    };
    // Each pair is the initial size and the minimum pane. The 654 in layouts 1, 3 and 4 is the
    // same sum that layout 0 spells out: 1024 - 170 - 200, the width left once F and T are taken
    // off.
    const std::vector<Case> cases = {
        {0, {{200, 0}, {1024 - 170 - 200, 100}, {150, 0}}},
        {1, {{200, 0}, {150, 0}, {654, 0}}},
        {2, {{150, 10}, {200, 0}, {170, 0}}},
        {3, {{200, 0}, {654, 100}}},
        {4, {{150, 10}, {200, 10}, {654, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        const LayoutPlan& plan = Layout(c.layout);
        // This has to stop the test on a mismatch, because the loop below uses plan.count to index
        // the expected pairs.
        ASSERT_EQ(plan.count, static_cast<int>(c.sizeAndMinimum.size()));
        for (int i = 0; i < plan.count; ++i) {
            EXPECT_EQ(InitialSize(plan.splitters[i].size, sizes), c.sizeAndMinimum[i].first);
            EXPECT_EQ(plan.splitters[i].minimumPane, c.sizeAndMinimum[i].second);
        }
    }
}

TEST(FrameLayout, AHandWrittenLayoutOutsideTheRangeBuildsTheWideOne) {
    // Comparing addresses demands the very same plan object, not just an equal one, so Layout must
    // return a reference to a plan that outlives the call.
    for (int bad : {-1, 5, 99}) EXPECT_EQ(&Layout(bad), &Layout(0)) << bad;
}

TEST(FrameLayout, KeptWidthLeavesTheRestToTheFirstColumn) {
    // The first column is the total less the splitter and the kept width: 800 - 5 - 185 = 610.
    EXPECT_EQ(KeptFirstColumn(800, 5, 185), 610);
    EXPECT_EQ(KeptFirstColumn(1000, 5, 185), 810);  // 200 wider: the first column takes it all
    // With a kept width of zero or less one more pixel comes off: 800 - 5 - 0 - 1 = 794, and 800 -
    // 5 + 3 - 1 = 797 in the next line.
    EXPECT_EQ(KeptFirstColumn(800, 5, 0), 794);     // nothing kept: one pixel less
    EXPECT_EQ(KeptFirstColumn(800, 5, -3), 797);
    // 190 - 5 - 185 leaves exactly 0, which already counts as no room. The caller gets no value
    // rather than a zero or negative width.
    EXPECT_EQ(KeptFirstColumn(190, 5, 185), std::nullopt);  // too narrow: left alone
    EXPECT_EQ(KeptFirstColumn(100, 5, 185), std::nullopt);
}

TEST(FramePlacement, ShowCommandsAtActivationAndExit) {
    EXPECT_EQ(ActivationShowCommand(1, 3), 3);  // the normal command takes the stored one
    EXPECT_EQ(ActivationShowCommand(2, 3), 2);
    EXPECT_EQ(ShowStateOf(2), ShowState::kMinimized);
    EXPECT_EQ(ShowStateOf(6), ShowState::kMinimized);
    EXPECT_EQ(ShowStateOf(7), ShowState::kMinimized);
    EXPECT_EQ(ShowStateOf(3), ShowState::kMaximized);
    EXPECT_EQ(ShowStateOf(0), ShowState::kNormal);  // never start hidden
    EXPECT_EQ(ShowStateOf(1), ShowState::kNormal);

    // Minimised outranks maximised: with both flags set the stored command is still 1, so the next
    // start does not come up maximised.
    EXPECT_EQ(StoredShowCommand(true, false), 1);  // a minimised window comes back normal
    EXPECT_EQ(StoredShowCommand(true, true), 1);
    EXPECT_EQ(StoredShowCommand(false, true), 3);
    EXPECT_EQ(StoredShowCommand(false, false), 1);

    // A default Rect counts as usable, while one with an equal left and right, or an equal top and
    // bottom, does not.
    EXPECT_TRUE(UsesStoredRect(Rect{}));
    EXPECT_FALSE(UsesStoredRect(Rect{100, 100, 100, 850}));  // Right == Left
    EXPECT_FALSE(UsesStoredRect(Rect{100, 200, 1060, 200}));
}

TEST(FramePlacement, WhatEachLayoutStoresAtExit) {
    // The source of the form width follows the splitter that keeps its last column. Layout 2 has
    // no such splitter, so the width of the form pane itself is taken.
    EXPECT_EQ(ExitWritesOf(0).formWidth, FormWidthSource::kKeptOfB);
    EXPECT_EQ(ExitWritesOf(1).formWidth, FormWidthSource::kKeptOfC);
    EXPECT_EQ(ExitWritesOf(2).formWidth, FormWidthSource::kFormPaneWidth);
    EXPECT_EQ(ExitWritesOf(4).formWidth, FormWidthSource::kKeptOfC);
    for (int layout : {0, 1, 2, 4}) EXPECT_TRUE(ExitWritesOf(layout).listHeight) << layout;
    // Layout 3 writes neither the list height nor the form width, so the values stored by another
    // layout survive a session in it.
    EXPECT_FALSE(ExitWritesOf(3).listHeight);
    EXPECT_EQ(ExitWritesOf(3).formWidth, FormWidthSource::kNone);
    EXPECT_EQ(StatusBarShowValue(true), 0x10000000);
    EXPECT_EQ(StatusBarShowValue(false), 0);
}

TEST(FrameCommands, SizeAndLayoutCommandsMapToTheirValues) {
    // A command outside the group gives no value rather than 0, because 0 is a real answer here:
    // the hidden tool bar.
    const std::vector<std::pair<int, std::optional<int>>> toolBar = {
        {cmd::kImportChartCsv, std::nullopt},
        {cmd::kToolBarAuto, 1},
        {cmd::kToolBarAuto + 1, 2},
        {cmd::kToolBarAuto + 4, 5},
        {cmd::kToolBarHidden, 0},
        {cmd::kTabAuto, std::nullopt}};
    for (auto [command, size] : toolBar) EXPECT_EQ(ToolBarSizeOfCommand(command), size) << command;
    const std::vector<std::pair<int, std::optional<int>>> tabs = {
        {cmd::kToolBarHidden, std::nullopt},
        {cmd::kTabAuto, 1},
        {cmd::kTabLargest, 5},
        {cmd::kAutoColumnWidth, std::nullopt}};
    for (auto [command, size] : tabs) EXPECT_EQ(TabSizeOfCommand(command), size) << command;
    const std::vector<std::pair<int, std::optional<int>>> layouts = {
        {cmd::kLayoutWide, 0}, {cmd::kLayoutCompact, 1},   {cmd::kLayoutClassic, 2},
        {cmd::kLayoutDual, 3}, {cmd::kLayoutChartWide, 4}, {cmd::kCalendar, std::nullopt}};
    for (auto [command, layout] : layouts) EXPECT_EQ(LayoutOfCommand(command), layout) << command;
}

TEST(FrameTitle, BaseTitleWithItsSuffix) {
    // The " - " separator belongs to the suffix, so an empty suffix must leave the base title
    // without a trailing dash.
    EXPECT_EQ(MainTitle("【ミレルv10.10】", ""), "【ミレルv10.10】");
    EXPECT_EQ(MainTitle("【ミレルv10.10】", "[更新中 12/345]"),
              "【ミレルv10.10】 - [更新中 12/345]");
    EXPECT_EQ(DualTitle("7203 トヨタ"), "【ミレルチャート】 - 7203 トヨタ");
    EXPECT_EQ(DualTitle(""), "【ミレルチャート】");
}
