// The stock list's rules: the watch-list and position entries of the rows selected, the
// delete key by focus, sticky notes, copies, column toggles and display styles. Their
// handlers: app/ListHandlers.cpp.
#include "app/core/CommandArea.h"
#include "app/core/CommandTable.h"
#include "doc/CommandIds.h"

namespace {

using namespace cmdrule;
using cmd::ColumnMask;

// Kinds 5-7 (assets, portfolio, accounts) hold positions, not watch-list entries.
bool WatchListApplies(const CommandState& s) {
    // Kinds 4 and 8 pass, while 5, 6 and 7 do not. Both watch-list commands share this test, so
    // they agree on where the list applies.
    return s.shownKind < 5 || s.shownKind > 7;
}

// Needs no selected row, unlike the removal below.
CommandStatus WatchAdd(int, const CommandState& s) {
    return Enabled(WatchListApplies(s));
}
CommandStatus WatchRemove(int, const CommandState& s) {
    return Enabled(WatchListApplies(s) && s.selectedCount > 0);
}
// This rule and HistRemove each accept a single kind, 6 here and 7 there, so at most one of the
// two is enabled at a time.
CommandStatus FolioRemove(int, const CommandState& s) {
    return Enabled(s.shownKind == 6 && s.selectedCount > 0);
}
CommandStatus HistRemove(int, const CommandState& s) {
    return Enabled(s.shownKind == 7 && s.selectedCount > 0);
}
// The list deletes rows of the user's lists or the sticky notes of kind 8; the tree deletes
// the current sub-folder.
CommandStatus Delete(int, const CommandState& s) {
    if (s.focus == CommandFocus::kList)
        return Enabled((s.ShowsUserList() || s.shownKind == 8) && s.selectedCount > 0);
    // The tree ignores the list's selection; with focus in neither place the command is disabled.
    if (s.focus == CommandFocus::kTree) return Enabled(s.FolderEditable());
    return Enabled(false);
}
// Requires exactly one row; with several selected the command is disabled.
CommandStatus FusenStep(int, const CommandState& s) {
    return Enabled(s.selectedCount == 1);
}
CommandStatus FusenColour(int command, const CommandState& s) {
    using namespace cmd;
    if (!s.hasCurrentStock) return Enabled(false);
    // The colours are numbered from 1 in command order: kFusenRed gives 1 and the next id gives 2.
    // The colour ids must therefore stay consecutive and in the order of the stored numbers.
    // kFusenNone is compared with 0 separately because it stands for no colour.
    return Checked(s.currentFusen == command - kFusenRed + 1 ||
                   (command == kFusenNone && s.currentFusen == 0));
}
CommandStatus Properties(int, const CommandState& s) {
    return Enabled(!s.propertiesVisible);
}
// Needs rows in the list but no selection; CopySelected is the one that needs a selection. Both
// require the list to have the focus.
CommandStatus CopyList(int, const CommandState& s) {
    return Enabled(s.focus == CommandFocus::kList && s.rowCount > 0);
}
CommandStatus CopySelected(int, const CommandState& s) {
    return Enabled(s.focus == CommandFocus::kList && s.selectedCount > 0);
}
// Depends on the folder and its kind, not on focus or rows, so it stays available from the tree
// and for an empty list.
CommandStatus CopyAll(int, const CommandState& s) {
    const int k = s.shownKind;
    return Enabled(s.HasFolder() && (k == 0 || k == 2 || k == 5 || k == 6 || k == 7));
}
CommandStatus CopyHtml(int, const CommandState& s) {
    return Checked(s.copyType != 0);
}

// The pairs do not follow the names: kQuoteSheet reads masks.trade and kTradeSheet reads
// masks.portfolio. Matching them by name would show the check marks of the wrong sheet.
uint32_t MaskOf(const CommandState& s, ColumnMask mask) {
    switch (mask) {
        case ColumnMask::kCommon:
            return s.masks.stock;
        case ColumnMask::kQuoteSheet:
            return s.masks.trade;
        case ColumnMask::kTradeSheet:
            return s.masks.portfolio;
    }
    return 0;
}
CommandStatus ColumnShown(int command, const CommandState& s) {
    const cmd::ColumnToggle* toggle = cmd::FindColumnToggle(command);
    // A command without a table entry gives null and shows as unchecked; the null test must come
    // before the mask is read.
    return Checked(toggle != nullptr && (MaskOf(s, toggle->mask) & toggle->bit) != 0);
}
CommandStatus AutoColumnWidth(int, const CommandState& s) {
    return Checked(s.adjustColumn != 0);
}
// Reads the same bit as kColorScale but inverted, so exactly one of the two commands is checked.
CommandStatus Stripes(int, const CommandState& s) {
    return Checked(!(s.masks.disp & ListDisp::kColorScale));
}
// The display style bit of each style command.
uint32_t StyleBit(int command) {
    switch (command) {
        case cmd::kColorScale:
            return ListDisp::kColorScale;
        case cmd::kBold:
            return ListDisp::kBold;
        case cmd::kInvertSignals:
            return ListDisp::kInverted;
        case cmd::kAutoSort:
            return ListDisp::kAutoSort;
    }
    // With no bit for the command, the test in DisplayStyle is always 0 and the item stays
    // unchecked.
    return 0;
}
CommandStatus DisplayStyle(int command, const CommandState& s) {
    return Checked((s.masks.disp & StyleBit(command)) != 0);
}

}  // namespace

// The table is built on the first call and kept for the rest of the program, so callers can hold
// the reference. Rules read the state passed to them, so nothing here needs rebuilding when the
// selection changes.
const CommandArea& ListCommandArea() {
    using namespace cmd;
    static const CommandArea area = [] {
        CommandArea a("list");
        a.Add(kWatchAdd, WatchAdd);
        a.Add(kWatchRemove, WatchRemove);
        a.Add({kFusenRed, kFusenGreen, kFusenBlue, kFusenNone}, FusenColour);
        a.Add(kFusenStep, FusenStep);
        a.Add(kFolioRemove, FolioRemove);
        a.Add(kHistRemove, HistRemove);
        a.Add(kCopyList, CopyList);
        a.Add(kCopyAll, CopyAll);
        a.Add(kCopySelected, CopySelected);
        a.Add(kCopyHtml, CopyHtml);
        a.Add(kDelete, Delete);
        a.Add(kProperties, Properties);
        a.Add(kAutoColumnWidth, AutoColumnWidth);
        // The ids come from the toggle table, so a column added there gets its rule here without
        // another edit.
        for (const ColumnToggle& toggle : ColumnToggles()) a.Add(toggle.id, ColumnShown);
        a.Add(kStripes, Stripes);
        a.Add({kColorScale, kBold, kInvertSignals, kAutoSort}, DisplayStyle);
        return a;
    }();
    return area;
}
