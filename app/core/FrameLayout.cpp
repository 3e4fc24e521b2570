/*
 * Describes the window layouts as a constant table and answers the frame's questions about sizes,
 * show commands, exit values and titles. Layout picks a plan by number, InitialSize turns a
 * splitter's size source into pixels, and KeptFirstColumn recomputes the first column on a resize.
 * ExitWritesOf names what to measure at exit and has to agree with the table. The functions keep
 * no state between calls.
 */
#include "app/core/FrameLayout.h"

#include "doc/CommandIds.h"

namespace frame {

namespace {

// A pane leaf: with isPane true, the splitter id is only a filler. In S below, the pane is the
// filler.
Child P(Pane pane) {
    return Child{true, pane, SplitterId::kA};
}
Child S(SplitterId id) {
    return Child{false, Pane::kTreeTabs, id};
}

SplitterPlan Split(SplitterId id, bool sideBySide, Child first, Child second, SizeSource size,
                   int minimum, bool keepsLast = false) {
    SplitterPlan s;
    s.id = id;
    s.sideBySide = sideBySide;
    s.first = first;
    s.second = second;
    s.size = size;
    s.minimumPane = minimum;
    s.keepsLast = keepsLast;
    // Derived from the id, so a table row cannot disagree with it: only splitter D stands in the
    // dual window.
    s.inDualWindow = id == SplitterId::kD;
    return s;
}

constexpr bool kColumns = true;
constexpr bool kRows = false;
using enum Pane;
using enum SplitterId;
using enum SizeSource;

// The position in the table is the layout number that LayoutOfCommand returns, so rows must not be
// reordered. The leading number has to equal the splitters listed; layout 3 uses two and leaves
// the third slot at its defaults. An outer splitter comes before those nested in it.
const LayoutPlan kTable[kLayouts] = {
    // 0 wide: tree | (list / chart) | form
    {3,
     {Split(kA, kColumns, P(kTreeTabs), S(kB), kTreeWidth, 0),
      Split(kB, kColumns, S(kC), P(kFormTabs), kRest, 100, true),
      Split(kC, kRows, P(kListContainer), P(kChartContainer), kListHeight, 0)}},
    // 1 compact: tree | (list / (chart | form))
    {3,
     {Split(kA, kColumns, P(kTreeTabs), S(kB), kTreeWidth, 0),
      Split(kB, kRows, P(kListContainer), S(kC), kListHeight, 0),
      Split(kC, kColumns, P(kChartContainer), P(kFormTabs), kRest, 0, true)}},
    // 2 classic: (tree | list) / (form | chart)
    {3,
     {Split(kA, kRows, S(kB), S(kC), kListHeight, 10),
      Split(kB, kColumns, P(kTreeTabs), P(kListContainer), kTreeWidth, 0),
      Split(kC, kColumns, P(kFormTabs), P(kChartContainer), kFormWidth, 0)}},
    // 3 dual: tree | list in the main window; chart | form in the dual window
    {2,
     {Split(kA, kColumns, P(kTreeTabs), P(kListContainer), kTreeWidth, 0),
      Split(kD, kColumns, P(kChartContainer), P(kFormTabs), kRest, 100, true)}},
    // 4 chart-wide: (tree | (list | form)) / chart
    {3,
     {Split(kA, kRows, S(kB), P(kChartContainer), kListHeight, 10),
      Split(kB, kColumns, P(kTreeTabs), S(kC), kTreeWidth, 10),
      Split(kC, kColumns, P(kListContainer), P(kFormTabs), kRest, 0, true)}},
};

}  // namespace

const char* PaneName(Pane pane) {
    switch (pane) {
        case Pane::kTreeTabs:
            return "tree tabs";
        case Pane::kListContainer:
            return "list container";
        case Pane::kFormTabs:
            return "form tabs";
        case Pane::kChartContainer:
            return "chart container";
    }
    // Reached only by a value outside the enum; leaving out a default label lets compilers warn
    // when a new pane has no case.
    return "";
}

const char* SplitterName(SplitterId id) {
    switch (id) {
        case SplitterId::kA:
            return "splitter A";
        case SplitterId::kB:
            return "splitter B";
        case SplitterId::kC:
            return "splitter C";
        case SplitterId::kD:
            return "splitter D";
    }
    return "";
}

// Keeps the index into kTable in range: 4 stays 4, while 5 and -1 become 0.
int NormaliseLayout(int layout) {
    return layout >= 0 && layout < kLayouts ? layout : 0;
}

const LayoutPlan& Layout(int layout) {
    return kTable[NormaliseLayout(layout)];
}

int InitialSize(SizeSource source, const StoredSizes& sizes) {
    switch (source) {
        case SizeSource::kTreeWidth:
            return sizes.treeWidth;
        case SizeSource::kListHeight:
            return sizes.listHeight;
        case SizeSource::kFormWidth:
            return sizes.formWidth;
        case SizeSource::kRest:
            // With the default widths of 185 each, this gives 1024 - 185 - 185 = 654.
            return 1024 - sizes.formWidth - sizes.treeWidth;
    }
    return 0;
}

// A total of 1000 with a gap of 5 and 185 kept gives 810; with 0 kept it gives 994. A total of 190
// with the same gap and 185 kept leaves 0, so there is no result.
std::optional<int> KeptFirstColumn(int total, int gap, int kept) {
    int first = total - gap - kept;
    if (kept <= 0) --first;
    if (first <= 0) return std::nullopt;
    return first;
}

ShowState ShowStateOf(int showCommand) {
    switch (showCommand) {
        case 2:  // minimised
        case 6:  // minimise
        case 7:  // minimised without activation
            return ShowState::kMinimized;
        case 3:
            return ShowState::kMaximized;
        default:
            return ShowState::kNormal;
    }
}

int ActivationShowCommand(int given, int stored) {
    // Given 1 and stored 3, the window opens maximised; a given 3 wins over whatever is stored.
    return given == kShowNormal ? stored : given;
}

int StoredShowCommand(bool minimized, bool maximized) {
    // Tested first, so a window reported as both minimised and maximised is stored as normal.
    if (minimized) return kShowNormal;
    return maximized ? kShowMaximized : kShowNormal;
}

bool UsesStoredRect(const Rect& stored) {
    return stored.Width() != 0 && stored.Height() != 0;
}

// Follows the keepsLast flags in kTable: B keeps the form's width in layout 0, C in layouts 1 and
// 4. In layout 2 no splitter keeps it, so the form pane itself is measured. Layout 3 has no row
// splitter, hence no list height to store.
ExitWrites ExitWritesOf(int layout) {
    switch (NormaliseLayout(layout)) {
        case 0:
            return {true, FormWidthSource::kKeptOfB};
        case 1:
            return {true, FormWidthSource::kKeptOfC};
        case 2:
            return {true, FormWidthSource::kFormPaneWidth};
        case 3:
            return {false, FormWidthSource::kNone};  // the dual window stores its own
        case 4:
            return {true, FormWidthSource::kKeptOfC};
    }
    return {};
}

// Counts on the size commands being numbered consecutively: kToolBarAuto gives 1 and the next
// number 2. Hidden is the valid size 0, so callers must tell it from an empty result.
std::optional<int> ToolBarSizeOfCommand(int command) {
    if (command >= cmd::kToolBarAuto && command <= cmd::kToolBarLargest)
        return command - cmd::kToolBarAuto + 1;
    if (command == cmd::kToolBarHidden) return 0;
    return std::nullopt;
}

std::optional<int> TabSizeOfCommand(int command) {
    if (command >= cmd::kTabAuto && command <= cmd::kTabLargest) return command - cmd::kTabAuto + 1;
    return std::nullopt;
}

std::optional<int> LayoutOfCommand(int command) {
    switch (command) {
        case cmd::kLayoutWide:
            // Layout 0 is a real answer; only the empty optional means that the command is not a
            // layout command.
            return 0;
        case cmd::kLayoutCompact:
            return 1;
        case cmd::kLayoutClassic:
            return 2;
        case cmd::kLayoutDual:
            return 3;
        case cmd::kLayoutChartWide:
            return 4;
    }
    return std::nullopt;
}

std::string MainTitle(const std::string& base, const std::string& suffix) {
    return suffix.empty() ? base : base + " - " + suffix;
}

std::string DualTitle(const std::string& suffix) {
    static const std::string kBase = "【ミレルチャート】";
    return suffix.empty() ? kBase : kBase + " - " + suffix;
}

}  // namespace frame
