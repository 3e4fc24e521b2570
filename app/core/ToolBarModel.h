// What the main window's tool bar is, without any window: its 22 positions (commands and
// texts, separators at 4, 11 and 15), its four size rows and how a size step or a screen
// density picks one, and which button takes a dragged stock or folder (HitTestDrop).
//
// Contract: every function is pure (the application flags are passed in), so the window class
// and the tests ask the same table. Invariant: the rows are ordered by DPI, each row's button
// holds its image, and a drop never sends a command outside DropCommands().
#pragma once

#include <array>
#include <optional>

namespace toolbar {

constexpr int kPositions = 22;
constexpr int kSeparator = 0;  // command of a separator position

struct Button {
    int command;       // kSeparator for a separator
    const char* text;  // UTF-8; null for a separator
};
const std::array<Button, kPositions>& Buttons();
// Position of a command, -1 when no button sends it.
int PositionOf(int command);

struct SizeRow {
    int step;  // 2 small .. 5 extra large
    int dpi;   // the density the row is made for
    int buttonWidth, buttonHeight;
    int imageWidth, imageHeight;
    int fontHeight;  // button text height in logical units, negative: 9 points at the row's DPI
};
// The four rows, small to extra large.
const std::array<SizeRow, 4>& SizeRows();
// The row the application's DPI flags ask for (step 1, automatic).
const SizeRow& AutomaticRow(unsigned appFlags);
// The row of a density; 0 means the automatic row.
const SizeRow& RowOfDpi(int dpi, unsigned appFlags);
// The row a size step selects: 2-5 their row, 0 and 1 the automatic one; any other step
// (a hand-written 6, say) selects nothing and the bar keeps its size.
std::optional<SizeRow> RowOfStep(int step, unsigned appFlags);

// Effect a drop would have, reported while dragging.
enum class DropEffect { kNone, kCopy, kMove };
struct DropHit {
    int command = 0;  // 0: no button takes the drop
    DropEffect effect = DropEffect::kNone;
    bool operator==(const DropHit& o) const { return command == o.command && effect == o.effect; }
};
// The button that takes a drop: `treeHasFocus` means a folder is dragged (from the tree),
// otherwise stocks are (from the list or the notified-stocks window); `kind` is the tree's
// current folder kind (-1 none); `position` the button under the point, -1 none.
DropHit HitTestDrop(bool treeHasFocus, int kind, int position);
// The commands a drop may send; a pressed button outside these ("値幅") sends nothing.
const std::array<int, 6>& DropCommands();
bool IsDropCommand(int command);

}  // namespace toolbar
