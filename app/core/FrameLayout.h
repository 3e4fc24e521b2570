// The main window's five layouts as data, and the rules of its placement and of the sizes it
// stores at exit. The wx frame builds its splitters from this table and asks these functions
// what to store, so that every decision here is tested without a display.
//
// A layout is a tree of splitters whose leaves are the four panes. Splitter A is the outer one
// of the main window; B and C are nested in it; D is the dual window's own splitter (layout 3).
// One splitter per layout at most keeps the width F of its last column when resized.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace frame {

constexpr int kLayouts = 5;  // 0 wide, 1 compact, 2 classic, 3 dual, 4 chart-wide
constexpr int kDualLayout = 3;

enum class Pane { kTreeTabs, kListContainer, kFormTabs, kChartContainer };
// The placeholder names of the panes (the window names the tests find them by).
const char* PaneName(Pane pane);

enum class SplitterId { kA, kB, kC, kD };
const char* SplitterName(SplitterId id);

// The stored sizes a splitter's first part starts with.
enum class SizeSource {
    kTreeWidth,   // T: Window\TreeView Width
    kListHeight,  // H: Window\ListView Height
    kFormWidth,   // F: Window\FormView Width
    kRest,        // W = 1024 - F - T
};

// One child of a splitter: a pane or another splitter.
struct Child {
    bool isPane = true;
    Pane pane = Pane::kTreeTabs;
    SplitterId splitter = SplitterId::kA;
};

struct SplitterPlan {
    SplitterId id = SplitterId::kA;
    bool sideBySide = true;  // 1x2 (columns); false: 2x1 (rows)
    Child first, second;
    SizeSource size = SizeSource::kTreeWidth;  // of the first column or row
    int minimumPane = 0;
    bool keepsLast = false;  // keeps F for its last column
    bool inDualWindow = false;
};

struct LayoutPlan {
    int count = 0;  // splitters used, in creation order (outer first)
    std::array<SplitterPlan, 3> splitters;
};

// A layout value outside 0-4 (written by hand) builds layout 0; the value itself stays.
int NormaliseLayout(int layout);
const LayoutPlan& Layout(int layout);

struct StoredSizes {
    int treeWidth = 185;   // T
    int listHeight = 190;  // H
    int formWidth = 185;   // F
};
int InitialSize(SizeSource source, const StoredSizes& sizes);

// Width of the first column of a splitter that keeps its last column at `kept`, in a client
// `total` wide with a sash `gap`; nothing when it would not be positive. A kept width of 0 or
// less gives the first column one pixel less.
std::optional<int> KeptFirstColumn(int total, int gap, int kept);

// ---- Placement ----
// Show commands as stored: 1 normal, 2 minimised, 3 maximised.
constexpr int kShowNormal = 1;
constexpr int kShowMinimized = 2;
constexpr int kShowMaximized = 3;
enum class ShowState { kNormal, kMinimized, kMaximized };
// A stored or given show command (SW_* numbers): the minimising ones (2, 6, 7) minimise, 3
// maximises, everything else (0 hide among them: a hidden main window is never wanted) shows
// normally.
ShowState ShowStateOf(int showCommand);
// The first activation's show command: the normal one (1) is replaced by the stored one.
int ActivationShowCommand(int given, int stored);
// What is stored at exit: a minimised window as the normal show command.
int StoredShowCommand(bool minimized, bool maximized);

struct Rect {
    int left = 100, top = 100, right = 1060, bottom = 850;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};
// False when the stored rectangle is empty in width or height: the window is then shown at
// the desktop's default size and place.
bool UsesStoredRect(const Rect& stored);

// ---- Sizes written at exit ----
enum class FormWidthSource { kNone, kKeptOfB, kKeptOfC, kFormPaneWidth };
struct ExitWrites {
    bool listHeight = true;  // Window\ListView Height from the list container
    FormWidthSource formWidth = FormWidthSource::kNone;
};
ExitWrites ExitWritesOf(int layout);
// Window\StatusBar Show: the visible style bit, as the program has always stored it.
constexpr int kStatusBarVisible = 0x10000000;
inline int StatusBarShowValue(bool visible) {
    return visible ? kStatusBarVisible : 0;
}

// ---- Commands of the frame ----
// The tool-bar size of a size command: kToolBarAuto up to kToolBarLargest give sizes 1-5,
// kToolBarHidden 0; nothing for another command.
std::optional<int> ToolBarSizeOfCommand(int command);
// The tab size of kTabAuto up to kTabLargest: 1-5.
std::optional<int> TabSizeOfCommand(int command);
// The layout of kLayoutWide, kLayoutCompact, kLayoutClassic, kLayoutDual, kLayoutChartWide: 0-4.
std::optional<int> LayoutOfCommand(int command);

// The main window's title: the base title, " - " and the suffix (the base alone without one).
std::string MainTitle(const std::string& base, const std::string& suffix);
// The dual window's title.
std::string DualTitle(const std::string& suffix);

}  // namespace frame
