// Whether a command is enabled and checked at this moment: a pure rule over a snapshot of what
// the rules read (CommandState), and the gatherer that fills the snapshot from the document's
// views, the frame's probes and the settings. Each command's rule lives with its area
// (CommandArea.h); CommandRule asks the area that owns the command.
//
// Contract: CommandRule is a pure function of (command, state) and answers for every command of
// the command table; a command it does not know is enabled and unchecked. A command whose rule
// leaves it disabled is never run, whatever sent it (the wx side's gate asks this rule before
// a command from a menu, an accelerator or code runs; tool-bar and chart-bar clicks are not
// gated). Nothing here takes a lock: the update flags are atomics read as they are, so a
// command may show enabled for the instant around a worker's start or end, and the starters
// test again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "views/core/ListHeader.h"

class CQuoDoc;
class CRegData;

// Where the keyboard focus is, compared with the three views (their children count as them).
enum class CommandFocus { kOther, kList, kTree, kChart };

struct CommandState {
    // ---- Update state ----
    bool quoteUpdating = false;
    bool chartUpdating = false;  // the fundamentals download counts as a chart update

    CommandFocus focus = CommandFocus::kOther;

    // ---- Folder tree ----
    int shownKind = -1;      // kind 0-9 of the tree's current folder, -1 without one
    int currentFolder = -1;  // its number within the kind (0 the root), -1 without one
    int watchFolderCount = 0;

    // ---- Stock list ----
    int rowCount = 0;       // rows that are not summary rows
    int selectedCount = 0;  // selected rows that are not summary rows
    bool hasCurrentRow = false;
    uint32_t currentRowFlags = 0;  // the current row record's flags (RowFlag)
    size_t currentRowCodeLength = 0;
    bool hasCurrentStock = false;
    int currentFusen = 0;  // the current stock's sticky-note colour, 0 none, 1-3
    ListMasks masks;       // column masks and display styles

    // ---- Chart view, form and frame ----
    int chartSignal = 0;  // the chart view's signal and event settings
    int chartEvent = 0;
    bool calendarShown = false;
    bool fullChart = false;
    bool propertiesVisible = false;
    bool findShown = false;  // the tree tab pane shows the find view
    bool statusBarShown = true;
    int toolBarSize = 1;  // 0 hidden, 1 automatic, 2-5
    int tabSize = 1;      // 1 automatic, 2-5

    // ---- Application ----
    int fontInUse = 0;         // the UI font chosen at start: 0 Yu Gothic UI, 1 Meiryo UI, 2 MS UI
    bool systemAbove5 = true;  // the platform offers what the Meiryo choice needs

    // ---- Settings (only when gathered with settings) ----
    int layout = 0;
    int splash = 1;
    int adjustColumn = 1;
    int colorSet = 0;
    int copyType = 1;
    int lineType = 0;
    int histData = 0;
    int financeData = 0;
    int labelAuto = 0;
    int chartNumber = 1;
    int bsNumber = 1;
    int chartBarText = 1;

    // ---- What the rules of several areas ask ----
    bool Busy() const { return quoteUpdating || chartUpdating; }
    bool HasFolder() const { return currentFolder >= 0; }
    // The watch list, the portfolio or the accounts: the kinds whose folders the user makes.
    bool ShowsUserList() const { return shownKind == 0 || shownKind == 6 || shownKind == 7; }
    // A sub-folder of those kinds, which the user may delete and rename.
    bool FolderEditable() const { return ShowsUserList() && currentFolder > 0; }
};

struct CommandStatus {
    bool enabled = true;
    bool checked = false;
    bool operator==(const CommandStatus& o) const {
        return enabled == o.enabled && checked == o.checked;
    }
};

CommandStatus CommandRule(int command, const CommandState& state);

// What the view interfaces do not answer, asked of the windows through callbacks that the wx
// side sets as the windows come; an unset one contributes nothing (the field keeps its
// default). All run on the UI thread.
struct CommandStateProbes {
    std::function<CommandFocus()> focus;  // unset: from the tree's and list's HasFocus
    std::function<int()> watchFolderCount;
    // The list's rows less summary rows, now (GetRowCount); unset: its last status counts.
    std::function<int()> rowCount;
    // The list's current row record: flags and code length; false when there is none.
    std::function<bool(uint32_t& flags, size_t& codeLength)> currentRow;
    std::function<const ListMasks*()> listMasks;
    std::function<int()> chartSignal;
    std::function<int()> chartEvent;
    std::function<bool()> calendarShown;
    std::function<bool()> fullChart;
    std::function<bool()> findShown;
    std::function<bool()> statusBarShown;
    std::function<int()> toolBarSize;
    std::function<int()> tabSize;
    int fontInUse = 0;
    bool systemAbove5 = true;
};

// Fills a state from the document (update engine, tree, list, frame), the probes and, with
// withSettings, the settings store. The settings are only needed for check marks, never for
// an enabled state: the idle update of the bars and the gate gather without them (no store
// read per idle); a menu about to open gathers with them.
void GatherCommandState(CommandState& state, const CQuoDoc& doc, const CommandStateProbes& probes,
                        CRegData* settings);
// The settings part alone.
void GatherCommandSettings(CommandState& state, CRegData& settings);
