/*
 * Checks when each menu or tool bar command is enabled and when it carries a check mark, as a
 * function of a plain CommandState. Most tests are tables of cases: Check builds a default state,
 * lets the case change it, and compares CommandRule's answer for the case's commands. A separate
 * test ties the command table to the areas that own the rules. The last part covers the step
 * before the rules, in which GatherCommandState fills the state from the document, the views, the
 * probes and the settings, with small fakes standing in for the engine, tree and list.
 */
#include "app/core/CommandRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/core/CommandArea.h"
#include "app/core/CommandTable.h"
#include "data/lists/Quote.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "doc/QuoDoc.h"
#include "support/NullListView.h"
#include "support/TestEnv.h"

namespace {

using Setup = std::function<void(CommandState&)>;
// The first value is enabled and the second is checked. Both are compared, so a case expecting kOn
// also demands that the command is not checked.
constexpr CommandStatus kOn{true, false};
constexpr CommandStatus kOff{false, false};
constexpr CommandStatus kChecked{true, true};

// One row applies the same setup and the same expected status to all its commands, which is how
// commands sharing a rule are tested together.
struct Case {
    const char* name;
    std::vector<int> commands;
    Setup setup;
    CommandStatus expected;
};

// Runs the rows independently of each other. The message carries the case name, the command number
// and both halves of the answer, since one row may cover many commands.
void Check(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        // A fresh state for each row keeps one setup from leaking into the next, so a setup only
        // has to name what differs from the defaults.
        CommandState s;
        // A null setup means the default state: nothing updating, no folder shown, no rows and no
        // focus on list, tree or chart.
        if (c.setup) c.setup(s);
        for (int id : c.commands) {
            EXPECT_EQ(CommandRule(id, s), c.expected)
                << c.name << ": " << id << " gave enabled " << CommandRule(id, s).enabled
                << " checked " << CommandRule(id, s).checked;
        }
    }
}

// A list with rows and a selection, the focus on it, a watch folder shown.
void ListWithSelection(CommandState& s) {
    // Many cases call this first and then overwrite a single field, so the expected change can be
    // put down to that field. The busy flags are left at their defaults.
    s.shownKind = 0;
    s.currentFolder = 1;
    s.rowCount = 10;
    s.selectedCount = 2;
    s.focus = CommandFocus::kList;
}

// The update commands fall into three groups by what blocks them: a running quote update, a
// running chart update, or either of the two.
const std::vector<int> kQuoteOnly = {cmd::kUpdateWatch, cmd::kUpdateAll, cmd::kUpdateErrorStocks};
const std::vector<int> kChartOnly = {cmd::kUpdateWatchCharts, cmd::kUpdateAllCharts,
                                     cmd::kUpdateFundamentals, cmd::kImportChartCsv};
const std::vector<int> kNeitherBusy = {cmd::kSave,
                                       cmd::kImport,
                                       cmd::kExport,
                                       cmd::kOptionFirst,
                                       cmd::kOptionFirst + 1,
                                       cmd::kOptionFirst + 2,
                                       cmd::kOptionFirst + 3,
                                       cmd::kOptionAlarm,
                                       cmd::kOptionFirst + 5,
                                       cmd::kOptionFirst + 6,
                                       cmd::kOptionLast};

}  // namespace

// The two kinds of update run independently, so a busy quote update leaves the chart commands
// enabled and the reverse. Cancel is the mirror image of the third group: it is enabled exactly
// when at least one of the two flags is set.
TEST(CommandRules, UpdateCommandsFollowTheirOwnBusyFlag) {
    Check({
        {"idle", kQuoteOnly, nullptr, kOn},
        {"idle", kChartOnly, nullptr, kOn},
        {"idle", kNeitherBusy, nullptr, kOn},
        {"idle: nothing to cancel", {cmd::kCancelUpdate}, nullptr, kOff},
        {"quote busy", kQuoteOnly, [](auto& s) { s.quoteUpdating = true; }, kOff},
        {"quote busy: charts stay", kChartOnly, [](auto& s) { s.quoteUpdating = true; }, kOn},
        {"chart busy", kChartOnly, [](auto& s) { s.chartUpdating = true; }, kOff},
        {"chart busy: quotes stay", kQuoteOnly, [](auto& s) { s.chartUpdating = true; }, kOn},
        {"quote busy", kNeitherBusy, [](auto& s) { s.quoteUpdating = true; }, kOff},
        {"chart busy", kNeitherBusy, [](auto& s) { s.chartUpdating = true; }, kOff},
        {"quote busy: cancel", {cmd::kCancelUpdate}, [](auto& s) { s.quoteUpdating = true; }, kOn},
        {"chart busy: cancel", {cmd::kCancelUpdate}, [](auto& s) { s.chartUpdating = true; }, kOn},
    });
}

// Rows in the shown folder are enough by themselves. Without rows, the root of kind 0 still
// qualifies if there are at least two watch folders. On top of that, each of the two commands
// obeys its own busy flag.
TEST(CommandRules, FolderUpdatesNeedRowsOrARootWithTwoWatchFolders) {
    Check({
        {"rows",
         {cmd::kUpdateFolder, cmd::kUpdateFolderCharts},
         [](auto& s) {
             // A single row is the smallest count that enables the update, even though folder 3 is
             // not a root.
             s.rowCount = 1;
             s.currentFolder = 3;
         },
         kOn},
        {"empty sub-folder",
         {cmd::kUpdateFolder, cmd::kUpdateFolderCharts},
         [](auto& s) { s.currentFolder = 3; },
         kOff},
        {"empty root, one watch folder",
         {cmd::kUpdateFolder, cmd::kUpdateFolderCharts},
         [](auto& s) {
             // One watch folder is just below the limit; the next case differs only in having two
             // and turns the commands on.
             s.shownKind = 0;
             s.currentFolder = 0;
             s.watchFolderCount = 1;
         },
         kOff},
        {"empty root, two watch folders",
         {cmd::kUpdateFolder, cmd::kUpdateFolderCharts},
         [](auto& s) {
             s.shownKind = 0;
             s.currentFolder = 0;
             s.watchFolderCount = 2;
         },
         kOn},
        {"no folder at all",
         {cmd::kUpdateFolder, cmd::kUpdateFolderCharts},
         [](auto& s) { s.watchFolderCount = 5; },
         kOff},
        {"rows, quote busy",
         {cmd::kUpdateFolder},
         [](auto& s) {
             // Only the quote command goes off here. The following case sets the same state and
             // expects the chart command to stay on.
             s.rowCount = 5;
             s.quoteUpdating = true;
         },
         kOff},
        {"rows, quote busy: chart update stays",
         {cmd::kUpdateFolderCharts},
         [](auto& s) {
             s.rowCount = 5;
             s.quoteUpdating = true;
         },
         kOn},
        {"rows, chart busy",
         {cmd::kUpdateFolderCharts},
         [](auto& s) {
             s.rowCount = 5;
             s.chartUpdating = true;
         },
         kOff},
    });
}

// Three conditions must hold together: the focus on the list or the chart, at least one selected
// row, and the matching kind of update not running. Resetting a chart counts as a chart update, so
// a busy quote update does not block it.
TEST(CommandRules, SelectedUpdatesNeedAFocusedListOrChartWithASelection) {
    Check({
        {"list focus",
         {cmd::kUpdateSelected, cmd::kUpdateSelectedChart, cmd::kResetSelectedChart},
         ListWithSelection,
         kOn},
        {"chart focus",
         {cmd::kUpdateSelected, cmd::kUpdateSelectedChart, cmd::kResetSelectedChart},
         [](auto& s) {
             // The helper has to run before the override, because it sets the focus to the list
             // itself and would undo the change.
             ListWithSelection(s);
             s.focus = CommandFocus::kChart;
         },
         kOn},
        {"tree focus",
         {cmd::kUpdateSelected, cmd::kUpdateSelectedChart, cmd::kResetSelectedChart},
         [](auto& s) {
             ListWithSelection(s);
             s.focus = CommandFocus::kTree;
         },
         kOff},
        {"form focus",
         {cmd::kUpdateSelected, cmd::kUpdateSelectedChart, cmd::kResetSelectedChart},
         [](auto& s) {
             ListWithSelection(s);
             s.focus = CommandFocus::kOther;
         },
         kOff},
        {"nothing selected",
         {cmd::kUpdateSelected, cmd::kUpdateSelectedChart, cmd::kResetSelectedChart},
         [](auto& s) {
             // The ten rows and the list focus stay in place, so the missing selection alone turns
             // the commands off.
             ListWithSelection(s);
             s.selectedCount = 0;
         },
         kOff},
        {"quote busy",
         {cmd::kUpdateSelected},
         [](auto& s) {
             // Only the command that fetches quotes is listed here; the two chart commands have
             // their own case below with the same state and the opposite result.
             ListWithSelection(s);
             s.quoteUpdating = true;
         },
         kOff},
        {"quote busy: chart ones stay",
         {cmd::kUpdateSelectedChart, cmd::kResetSelectedChart},
         [](auto& s) {
             ListWithSelection(s);
             s.quoteUpdating = true;
         },
         kOn},
        {"chart busy",
         {cmd::kUpdateSelectedChart, cmd::kResetSelectedChart},
         [](auto& s) {
             ListWithSelection(s);
             s.chartUpdating = true;
         },
         kOff},
    });
}

// The shown kind picks the family of edit commands. Adding to the watch list is refused in kinds
// 5, 6 and 7, portfolio edits belong to kind 6, and removing history belongs to kind 7. Removing
// needs a selection while adding does not, and the sticky step wants exactly one selected row: 1
// is on, 0 and 2 are off.
TEST(CommandRules, EditCommandsByShownKindAndSelection) {
    // Folder and row count are the same in each state built here, so results differ only by kind
    // and selection.
    auto kind = [](int k, int selected) {
        return [k, selected](CommandState& s) {
            s.shownKind = k;
            s.currentFolder = 1;
            s.rowCount = 3;
            s.selectedCount = selected;
        };
    };
    Check({
        {"watch add outside 5-7", {cmd::kWatchAdd}, kind(0, 0), kOn},
        {"watch add outside 5-7", {cmd::kWatchAdd}, kind(9, 0), kOn},
        {"watch add with no folder", {cmd::kWatchAdd}, nullptr, kOn},
        {"watch add in 5", {cmd::kWatchAdd}, kind(5, 1), kOff},
        {"watch add in 6", {cmd::kWatchAdd}, kind(6, 1), kOff},
        {"watch add in 7", {cmd::kWatchAdd}, kind(7, 1), kOff},
        {"watch remove with a selection", {cmd::kWatchRemove}, kind(2, 1), kOn},
        {"watch remove without", {cmd::kWatchRemove}, kind(2, 0), kOff},
        {"watch remove in 6", {cmd::kWatchRemove}, kind(6, 1), kOff},
        {"portfolio add", {cmd::kFolioAdd}, kind(6, 0), kOn},
        {"portfolio add in accounts", {cmd::kFolioAdd}, kind(7, 0), kOff},
        {"portfolio remove", {cmd::kFolioRemove}, kind(6, 1), kOn},
        {"portfolio remove elsewhere", {cmd::kFolioRemove}, kind(0, 1), kOff},
        {"portfolio remove unselected", {cmd::kFolioRemove}, kind(6, 0), kOff},
        {"history remove", {cmd::kHistRemove}, kind(7, 1), kOn},
        {"history remove elsewhere", {cmd::kHistRemove}, kind(6, 1), kOff},
        {"history add always", {cmd::kHistAdd}, kind(5, 0), kOn},
        {"sticky step, one selected", {cmd::kFusenStep}, kind(2, 1), kOn},
        {"sticky step, two selected", {cmd::kFusenStep}, kind(2, 2), kOff},
        {"sticky step, none", {cmd::kFusenStep}, kind(2, 0), kOff},
        {"copy all in 0, 2, 5, 6, 7", {cmd::kCopyAll}, kind(5, 0), kOn},
        {"copy all in 1", {cmd::kCopyAll}, kind(1, 0), kOff},
        {"copy all in 8", {cmd::kCopyAll}, kind(8, 0), kOff},
        {"copy all without a folder",
         {cmd::kCopyAll},
         [](auto& s) {
             // Kind 2 is one that allows copying everything, so it is the folder number -1 that
             // switches the command off.
             s.shownKind = 2;
             s.currentFolder = -1;
         },
         kOff},
    });
}

// The same key deletes different things. With the list focused it needs a selection and a kind
// whose entries can be removed; with the tree focused it needs a sub-folder, numbered above 0, of
// a kind that lets folders be deleted. With the chart focused it is off.
TEST(CommandRules, DeleteFollowsTheFocus) {
    // Static, because the last case calls it from a lambda that captures nothing; a local with
    // automatic storage could not be used there. The tree helper is used only directly in the
    // table and does not need this.
    static auto list = [](int k, int selected) {
        return [k, selected](CommandState& s) {
            s.focus = CommandFocus::kList;
            s.shownKind = k;
            s.currentFolder = 1;
            s.selectedCount = selected;
        };
    };
    auto tree = [](int k, int folder) {
        return [k, folder](CommandState& s) {
            s.focus = CommandFocus::kTree;
            s.shownKind = k;
            s.currentFolder = folder;
            // A selected row is present in the tree cases too, so a root or a fixed kind is
            // refused despite the selection and not for lack of one.
            s.selectedCount = 1;
        };
    };
    Check({
        {"list, kind 0", {cmd::kDelete}, list(0, 1), kOn},
        {"list, kind 6", {cmd::kDelete}, list(6, 1), kOn},
        {"list, kind 7", {cmd::kDelete}, list(7, 1), kOn},
        {"list, sticky notes", {cmd::kDelete}, list(8, 1), kOn},
        {"list, market kind", {cmd::kDelete}, list(2, 1), kOff},
        {"list, nothing selected", {cmd::kDelete}, list(0, 0), kOff},
        {"tree, watch sub-folder", {cmd::kDelete}, tree(0, 2), kOn},
        {"tree, account sub-folder", {cmd::kDelete}, tree(7, 1), kOn},
        {"tree, root", {cmd::kDelete}, tree(0, 0), kOff},
        {"tree, kind 1", {cmd::kDelete}, tree(1, 3), kOff},
        {"tree, kind 5", {cmd::kDelete}, tree(5, 3), kOff},
        {"tree, kind 8", {cmd::kDelete}, tree(8, 3), kOff},
        {"tree, kind 9", {cmd::kDelete}, tree(9, 3), kOff},
        {"tree, no folder", {cmd::kDelete}, tree(0, -1), kOff},
        {"elsewhere",
         {cmd::kDelete},
         [](auto& s) {
             // This state would enable the command as it stands, as the first row shows; moving
             // the focus to the chart is what disables it.
             list(0, 1)(s);
             s.focus = CommandFocus::kChart;
         },
         kOff},
    });
}

// Creating works from a root, folder 0, while deleting and renaming need a sub-folder, and all
// three need a kind whose folders can be edited. F2 follows the folder rule only while the tree
// has the focus. Elsewhere it stays enabled even for kind 4 and folder 0, where the folder rule
// would refuse it.
TEST(CommandRules, FolderCommandsAndRename) {
    auto at = [](int k, int folder, CommandFocus focus) {
        // Captured by value, since the returned lambda runs inside Check, long after the
        // parameters of this call are gone.
        return [=](CommandState& s) {
            s.shownKind = k;
            s.currentFolder = folder;
            s.focus = focus;
        };
    };
    Check({
        {"create under a root", {cmd::kFolderCreate}, at(6, 0, CommandFocus::kOther), kOn},
        {"create in kind 2", {cmd::kFolderCreate}, at(2, 1, CommandFocus::kOther), kOff},
        {"create without folder", {cmd::kFolderCreate}, at(0, -1, CommandFocus::kOther), kOff},
        {"delete, rename a sub-folder",
         {cmd::kFolderDelete, cmd::kFolderRename},
         at(7, 2, CommandFocus::kOther),
         kOn},
        {"delete, rename a root",
         {cmd::kFolderDelete, cmd::kFolderRename},
         at(0, 0, CommandFocus::kOther),
         kOff},
        {"delete, rename kind 3",
         {cmd::kFolderDelete, cmd::kFolderRename},
         at(3, 2, CommandFocus::kOther),
         kOff},
        {"F2 in the tree on a sub-folder", {cmd::kRename}, at(0, 1, CommandFocus::kTree), kOn},
        {"F2 in the tree on a root", {cmd::kRename}, at(0, 0, CommandFocus::kTree), kOff},
        {"F2 in the tree on kind 4", {cmd::kRename}, at(4, 1, CommandFocus::kTree), kOff},
        {"F2 elsewhere goes to the memo", {cmd::kRename}, at(4, 0, CommandFocus::kOther), kOn},
        {"F3 and find", {cmd::kFocusCode, cmd::kFind}, nullptr, kOn},
    });
}

// The chart copy and its seven variants share one rule.
const std::vector<int> kChartCopies = {cmd::kCopyChart,
                                       cmd::kCopyChartBaseSize,
                                       cmd::kCopyChartYouTube,
                                       cmd::kCopyChartTwitter,
                                       cmd::kCopyChartInstagram,
                                       cmd::kCopyChartPublishPrice,
                                       cmd::kCopyChartPublishTheory,
                                       cmd::kCopyChartPlain};

// The two list copies need the list itself focused, and then differ: copying the list asks for
// rows, copying the selection asks for selected rows. The chart copies ask only for the chart's
// focus. The HTML entry is a switch that stays enabled and shows its check for copy type 2.
TEST(CommandRules, CopyNeedsTheListFocused) {
    Check({
        {"list focus", {cmd::kCopyList, cmd::kCopySelected}, ListWithSelection, kOn},
        {"form focus",
         {cmd::kCopyList, cmd::kCopySelected},
         [](auto& s) {
             ListWithSelection(s);
             s.focus = CommandFocus::kOther;
         },
         kOff},
        {"chart focus",
         {cmd::kCopyList, cmd::kCopySelected},
         [](auto& s) {
             ListWithSelection(s);
             s.focus = CommandFocus::kChart;
         },
         kOff},
        {"rows but no selection: copy list only",
         {cmd::kCopyList},
         [](auto& s) {
             // With ten rows and no selection the list copy stays on; the next case has the same
             // state and turns the selection copy off.
             ListWithSelection(s);
             s.selectedCount = 0;
         },
         kOn},
        {"rows but no selection",
         {cmd::kCopySelected},
         [](auto& s) {
             ListWithSelection(s);
             s.selectedCount = 0;
         },
         kOff},
        {"empty list", {cmd::kCopyList}, [](auto& s) { s.focus = CommandFocus::kList; }, kOff},
        {"chart copies with chart focus", kChartCopies,
         [](auto& s) { s.focus = CommandFocus::kChart; }, kOn},
        {"chart copies elsewhere", kChartCopies, ListWithSelection, kOff},
        {"chart copies with the tree's focus", kChartCopies,
         [](auto& s) { s.focus = CommandFocus::kTree; }, kOff},
        {"HTML copy on", {cmd::kCopyHtml}, [](auto& s) { s.copyType = 2; }, kChecked},
        {"HTML copy off", {cmd::kCopyHtml}, [](auto& s) { s.copyType = 0; }, kOn},
    });
}

// Colours are numbered 0 for none, 1 red, 2 green and 3 blue, and exactly the matching command is
// checked. Without a current stock all four are disabled, and the entry for no note is not checked
// either, although there is no colour to show.
TEST(CommandRules, StickyNotesCheckTheCurrentStocksColour) {
    auto colour = [](int c) {
        return [c](CommandState& s) {
            // The colour only counts together with this flag, so a state with a colour number but
            // no stock would not be a usable one for these cases.
            s.hasCurrentStock = true;
            s.currentFusen = c;
        };
    };
    Check({
        {"no stock",
         {cmd::kFusenRed, cmd::kFusenGreen, cmd::kFusenBlue, cmd::kFusenNone},
         nullptr,
         kOff},
        {"red", {cmd::kFusenRed}, colour(1), kChecked},
        {"red: others", {cmd::kFusenGreen, cmd::kFusenBlue, cmd::kFusenNone}, colour(1), kOn},
        {"green", {cmd::kFusenGreen}, colour(2), kChecked},
        {"blue", {cmd::kFusenBlue}, colour(3), kChecked},
        {"none", {cmd::kFusenNone}, colour(0), kChecked},
        {"none: others", {cmd::kFusenRed, cmd::kFusenGreen, cmd::kFusenBlue}, colour(0), kOn},
    });
}

// Esc is enabled as soon as any one of the three modes is on. The commands that open a properties
// page work the other way round and are disabled while the properties are shown.
TEST(CommandRules, EscAndThePropertiesWindow) {
    Check({
        {"Esc with nothing to leave", {cmd::kLeaveMode}, nullptr, kOff},
        {"Esc in full-chart mode", {cmd::kLeaveMode}, [](auto& s) { s.fullChart = true; }, kOn},
        {"Esc with properties",
         {cmd::kLeaveMode},
         [](auto& s) { s.propertiesVisible = true; },
         kOn},
        {"Esc with the find view", {cmd::kLeaveMode}, [](auto& s) { s.findShown = true; }, kOn},
        {"properties shown",
         {cmd::kProperties, cmd::kChartColor, cmd::kTechLine, cmd::kMultiSetup},
         [](auto& s) { s.propertiesVisible = true; },
         kOff},
        {"properties hidden",
         {cmd::kProperties, cmd::kChartColor, cmd::kTechLine, cmd::kMultiSetup},
         nullptr,
         kOn},
        {"full chart checked", {cmd::kFullChart}, [](auto& s) { s.fullChart = true; }, kChecked},
    });
}

// These commands behave like radio groups or switches: the stored number selects the checked entry
// and the others stay enabled. Tool bar sizes are offset by one from the commands, since 0 means
// hidden; size 3 therefore checks kToolBarAuto + 2. Meiryo is the one entry here that can be
// disabled, by the system flag.
TEST(CommandRules, ViewChecksFollowSettingsAndTheFontInUse) {
    // The setups capture the number by value, so each table row keeps its own layout or font after
    // the helper has returned.
    auto layout = [](int v) { return [v](CommandState& s) { s.layout = v; }; };
    auto font = [](int v) { return [v](CommandState& s) { s.fontInUse = v; }; };
    Check({
        {"wide", {cmd::kLayoutWide}, layout(0), kChecked},
        {"compact", {cmd::kLayoutCompact}, layout(1), kChecked},
        {"classic", {cmd::kLayoutClassic}, layout(2), kChecked},
        {"dual", {cmd::kLayoutDual}, layout(3), kChecked},
        {"chart wide", {cmd::kLayoutChartWide}, layout(4), kChecked},
        {"chart wide: others",
         {cmd::kLayoutWide, cmd::kLayoutCompact, cmd::kLayoutClassic, cmd::kLayoutDual},
         layout(4),
         kOn},
        {"colour set 0", {cmd::kColorGreenRed}, [](auto& s) { s.colorSet = 0; }, kChecked},
        {"colour set 1", {cmd::kColorRedBlue}, [](auto& s) { s.colorSet = 1; }, kChecked},
        {"colour set 1: other", {cmd::kColorGreenRed}, [](auto& s) { s.colorSet = 1; }, kOn},
        {"splash", {cmd::kSplash}, [](auto& s) { s.splash = 1; }, kChecked},
        {"no splash", {cmd::kSplash}, [](auto& s) { s.splash = 0; }, kOn},
        {"calendar", {cmd::kCalendar}, [](auto& s) { s.calendarShown = true; }, kChecked},
        // The check stays on the face chosen at start whatever the store now holds.
        {"font in use 0 after choosing 2",
         {cmd::kFontYuGothic},
         [](auto& s) { s.fontInUse = 0; },
         kChecked},
        {"font in use 0: MS UI Gothic unchecked", {cmd::kFontMsGothic}, font(0), kOn},
        {"font in use 1", {cmd::kFontMeiryo}, font(1), kChecked},
        {"font in use 2", {cmd::kFontMsGothic}, font(2), kChecked},
        {"Meiryo on an old system",
         {cmd::kFontMeiryo},
         [](auto& s) { s.systemAbove5 = false; },
         kOff},
        {"tool bar size 3", {cmd::kToolBarAuto + 2}, [](auto& s) { s.toolBarSize = 3; }, kChecked},
        {"tool bar hidden", {cmd::kToolBarHidden}, [](auto& s) { s.toolBarSize = 0; }, kChecked},
        {"tool bar hidden: auto", {cmd::kToolBarAuto}, [](auto& s) { s.toolBarSize = 0; }, kOn},
        {"tab size 5", {cmd::kTabLargest}, [](auto& s) { s.tabSize = 5; }, kChecked},
        {"status bar", {cmd::kStatusBar}, [](auto& s) { s.statusBarShown = true; }, kChecked},
        {"no status bar", {cmd::kStatusBar}, [](auto& s) { s.statusBarShown = false; }, kOn},
    });
}

// Each check is read from one bit of one mask. Stripes and colour scale share a bit with opposite
// meaning, so exactly one of them is checked: disp 0 checks the stripes, disp 1 the colour scale.
// The value 0x62 leaves that lowest bit clear and still checks bold, inverted signals and auto
// sort together.
TEST(CommandRules, ListChecksFollowMasksAndStyles) {
    auto disp = [](uint32_t bits) { return [bits](CommandState& s) { s.masks.disp = bits; }; };
    Check({
        {"auto width", {cmd::kAutoColumnWidth}, [](auto& s) { s.adjustColumn = 1; }, kChecked},
        {"no auto width", {cmd::kAutoColumnWidth}, [](auto& s) { s.adjustColumn = 0; }, kOn},
        {"stripes when bit 1 clear", {cmd::kStripes}, disp(0), kChecked},
        {"colour scale when bit 1 clear", {cmd::kColorScale}, disp(0), kOn},
        {"stripes when bit 1 set", {cmd::kStripes}, disp(1), kOn},
        {"colour scale when bit 1 set", {cmd::kColorScale}, disp(1), kChecked},
        {"bold, inverted, auto sort",
         {cmd::kBold, cmd::kInvertSignals, cmd::kAutoSort},
         disp(0x62),
         kChecked},
        {"none of them", {cmd::kBold, cmd::kInvertSignals, cmd::kAutoSort}, disp(0x1), kOn},
        {"common column on", {32894}, [](auto& s) { s.masks.stock = 32; }, kChecked},
        {"common column off", {32938}, [](auto& s) { s.masks.stock = 32; }, kOn},
        {"sheet-1 column 0x10000", {32940}, [](auto& s) { s.masks.trade = 0x10000; }, kChecked},
        {"sheet-1 column in another mask",
         {32940},
         [](auto& s) {
             // The bit that checked this column a moment ago is now set in the portfolio mask
             // only. The column must stay unchecked, which shows that the mask is chosen as well
             // as the bit.
             s.masks.trade = 0;
             s.masks.portfolio = 0x10000;
         },
         kOn},
        {"trade column 0x10000000",
         {32870},
         [](auto& s) { s.masks.portfolio = 0x10000000; },
         kChecked},
    });
}

// Each chart setting is an integer that drives the check mark of its own command and leaves the
// command enabled. Line types map by index, so type 3 checks kLineTypes[3], and out-of-range
// numbers on either side, 7 or -1, fall back to index 1.
TEST(CommandRules, ChartChecksAndLineTypesAsStored) {
    Check({
        {"hist data", {cmd::kHistData}, [](auto& s) { s.histData = 1; }, kChecked},
        {"finance data", {cmd::kFinanceData}, [](auto& s) { s.financeData = 1; }, kChecked},
        {"label auto", {cmd::kLabelAuto}, [](auto& s) { s.labelAuto = 1; }, kChecked},
        {"chart number", {cmd::kChartNumber}, [](auto& s) { s.chartNumber = 1; }, kChecked},
        {"bs number", {cmd::kBsNumber}, [](auto& s) { s.bsNumber = 1; }, kChecked},
        {"bar text", {cmd::kChartBarText}, [](auto& s) { s.chartBarText = 1; }, kChecked},
        {"all off",
         {cmd::kHistData, cmd::kFinanceData, cmd::kLabelAuto, cmd::kChartNumber, cmd::kBsNumber,
          cmd::kChartBarText},
         [](auto& s) {
             // The settings are written out as 0 rather than left to the defaults, so the case
             // holds even if a default in CommandState is changed.
             s.histData = s.financeData = s.labelAuto = s.chartNumber = s.bsNumber =
                 s.chartBarText = 0;
         },
         kOn},
        {"signal", {cmd::kChartSignal}, [](auto& s) { s.chartSignal = 1; }, kChecked},
        {"event", {cmd::kChartEvent}, [](auto& s) { s.chartEvent = 2; }, kChecked},
        {"line type 0", {cmd::kLineTypes[0]}, [](auto& s) { s.lineType = 0; }, kChecked},
        {"line type 3", {cmd::kLineTypes[3]}, [](auto& s) { s.lineType = 3; }, kChecked},
        {"line type 6", {cmd::kLineTypes[6]}, [](auto& s) { s.lineType = 6; }, kChecked},
        // A stored value outside 0-6 is read as the moving averages, as the bar and the
        // charts read it.
        {"line type 7 reads as 1", {cmd::kLineTypes[1]}, [](auto& s) { s.lineType = 7; }, kChecked},
        {"line type 9 checks no other",
         {cmd::kLineTypes[0], cmd::kLineTypes[2], cmd::kLineTypes[3], cmd::kLineTypes[4],
          cmd::kLineTypes[5], cmd::kLineTypes[6]},
         [](auto& s) { s.lineType = 9; },
         kOn},
        {"line type -1 reads as 1",
         {cmd::kLineTypes[1]},
         [](auto& s) { s.lineType = -1; },
         kChecked},
        {"data display and the lower band: enabled, never checked",
         {cmd::kDataDisplay, cmd::kChartArea2Volume, cmd::kChartArea2Oscillators},
         [](auto& s) { s.chartBarText = s.histData = s.financeData = 1; },
         kOn},
    });
}

// A link needs a row that stands for one stock. Summary rows and placeholders are refused by their
// flags, although their code length of 4 would do. History rows are decided by the length: 4 is
// taken as a stock, 1 as a cash entry. A position with a 5-character code is accepted.
TEST(CommandRules, LinksNeedAUsableCurrentRow) {
    auto row = [](uint32_t flags, size_t codeLength) {
        return [=](CommandState& s) {
            s.hasCurrentRow = true;
            // Only the flags and the length of the code reach the rule, not the row itself, so the
            // cases need no real row object.
            s.currentRowFlags = flags;
            s.currentRowCodeLength = codeLength;
        };
    };
    // The whole set goes through each case, so a link command given a different rule would fail
    // here.
    const std::vector<int> links = {cmd::kLinkHome,    cmd::kLinkSearch,   cmd::kLinkMap,
                                    cmd::kLinkChart1,  cmd::kLinkChart2,   cmd::kLinkQuote,
                                    cmd::kLinkHistory, cmd::kLinkProfile,  cmd::kLinkNews,
                                    cmd::kLinkIr,      cmd::kLinkBenefits, cmd::kLinkResearch,
                                    cmd::kLinkBoard,   cmd::kLinkUser};
    Check({
        {"stock row", links, row(RowFlag::kStockRow | RowFlag::kListOwned, 4), kOn},
        {"no row", links, nullptr, kOff},
        {"summary row", links, row(RowFlag::kSumOpen, 4), kOff},
        {"summary record row", links, row(RowFlag::kSummaryRecord | RowFlag::kHoldOpen, 4), kOff},
        {"placeholder", links, row(RowFlag::kPosition | RowFlag::kPlaceholder, 4), kOff},
        {"history row of a stock", links, row(RowFlag::kHistory, 4), kOn},
        {"history cash entry", links, row(RowFlag::kHistory, 1), kOff},
        {"position with an odd code", links, row(RowFlag::kPosition, 5), kOn},
    });
}

// These commands are tested in the state that disables the most others, with both updates running
// and the properties shown. A number that belongs to no command is answered as enabled and
// unchecked, so a command added without a rule would not look disabled.
TEST(CommandRules, AlwaysEnabledCommands) {
    Check({
        {"notifications, calculators, help",
         {cmd::kShowExtract,   cmd::kResetSignals,    cmd::kCheckWatch,   cmd::kCheckAll,
          cmd::kSetBasePrices, cmd::kResetBasePrices, cmd::kResetTargets, cmd::kSetTargets,
          cmd::kCalcProfit,    cmd::kCalcRatios,      cmd::kCalcStop,     cmd::kHelpManual,
          cmd::kHelpQuick,     cmd::kHelpWindow,      cmd::kHelpCommands, cmd::kHelpFaq,
          cmd::kHelpErrors,    cmd::kProductHome,     cmd::kAppAbout,     cmd::kAppExit},
         [](auto& s) {
             s.quoteUpdating = s.chartUpdating = true;
             s.propertiesVisible = true;
         },
         kOn},
        {"unknown command", {12345}, nullptr, kOn},
    });
}

// Every command of the table has exactly one area, and only commands of the table have one;
// the rule CommandRule answers with is its area's.
TEST(CommandAreas, EachCommandOfTheTableHasOneOwner) {
    // Counts the owners of each number. Looking up a number that no area listed yields 0, so the
    // comparison with 1 below catches an unowned command as well as one claimed twice.
    std::map<int, int> owned;
    for (const CommandArea* area : CommandAreas()) {
        for (int id : area->Commands()) {
            ++owned[id];
            // This is the reverse direction: an area must not list a number the command table does
            // not know.
            EXPECT_NE(cmd::FindCommand(id), nullptr) << area->Name() << " owns " << id;
        }
    }
    // Both busy flags are set so that the update commands leave their idle answers. With a default
    // state, many wrong rules would give the same result as the right one.
    CommandState busy;
    busy.quoteUpdating = busy.chartUpdating = true;
    for (const cmd::Command& c : cmd::CommandTable()) {
        EXPECT_EQ(owned[c.id], 1) << c.id;
        const CommandArea* owner = OwnerOf(c.id);
        ASSERT_NE(owner, nullptr) << c.id;
        // The general entry point and the rule fetched from the owning area must agree, which ties
        // CommandRule to the areas instead of to a second table.
        EXPECT_EQ(CommandRule(c.id, busy), owner->RuleOf(c.id)(c.id, busy)) << c.id;
    }
    EXPECT_EQ(OwnerOf(12345), nullptr);
}

// ---- The gatherer ----

namespace {

// Only the two flags matter here; the rest does nothing and exists because the interface asks for
// it. Waiting for workers reports success at once, since there are none.
class Engine : public IUpdateEngine {
public:
    bool IsQuoteUpdating() const override { return quote; }
    bool IsChartUpdating() const override { return chart; }
    void CancelUpdate() override {}
    bool WaitForWorkers(std::chrono::milliseconds) override { return true; }
    void UpdateWatchList() override {}
    void UpdateAllStocks() override {}
    void FetchAgain(int) override {}
    int FetchLatestVersion() override { return 0; }
    bool quote = false, chart = false;
};

// The defaults of -1 mean that no kind and no folder is shown, the same values a fresh
// CommandState has.
class Tree : public ITreeView {
public:
    int CurrentKind() const override { return kind; }
    int CurrentFolderNumber() const override { return number; }
    void SelectFolder(int, int) override {}
    bool SaveTree(bool) override { return true; }
    bool HasFocus() const override { return focus; }
    int kind = -1, number = -1;
    bool focus = false;
};

class List : public NullListView {
public:
    ListRowCounts RowCounts() const override { return counts; }
    // Taken from the same counts as RowCounts, so the two ways of asking for the selection cannot
    // disagree.
    int GetSelectedCount() const override { return counts.selected; }
    CStock* GetCurrentStock() const override { return stock; }
    bool HasFocus() const override { return focus; }
    ListRowCounts counts;
    CStock* stock = nullptr;
    bool focus = false;
};

// Builds a document over its own settings object and the fake engine. The document is declared
// last and therefore destroyed first, while the settings and the engine it was given still exist.
class GatherTest : public testenv::TempHomeTest {
protected:
    void SetUp() override {
        // The settings must be open before the document is built on them; a result of 0 stops the
        // test here.
        ASSERT_NE(reg_.Open(kProductKey), 0);
        doc_ = std::make_unique<CQuoDoc>(reg_);
        doc_->SetUpdateEngine(&engine_);
    }
    void TearDown() override {
        // The views are locals of the test body and no longer exist at this point, so the document
        // has to let go of them before it is destroyed itself.
        doc_->SetTreeView(nullptr);
        doc_->SetListView(nullptr);
    }
    CRegData reg_;
    Engine engine_;
    std::unique_ptr<CQuoDoc> doc_;
};

}  // namespace

// With no views, empty probes and no settings, only the engine contributes. The state must then
// hold the neutral defaults, and the rules that depend on a focus or a row must come out disabled.
TEST_F(GatherTest, AbsentViewsContributeNothing) {
    // One flag is set and the other left clear, so swapping the two would be noticed.
    engine_.chart = true;
    CommandState s;
    s.rowCount = 99;  // overwritten: the gatherer starts from a fresh state
    GatherCommandState(s, *doc_, {}, nullptr);
    EXPECT_TRUE(s.chartUpdating);
    EXPECT_FALSE(s.quoteUpdating);
    EXPECT_EQ(s.focus, CommandFocus::kOther);
    EXPECT_EQ(s.shownKind, -1);
    EXPECT_EQ(s.currentFolder, -1);
    EXPECT_EQ(s.rowCount, 0);
    EXPECT_FALSE(s.hasCurrentRow);
    EXPECT_FALSE(CommandRule(cmd::kDelete, s).enabled);
    EXPECT_FALSE(CommandRule(cmd::kLinkQuote, s).enabled);
}

// Each source gets a value that differs from the default, so a field that was not copied shows up.
// The rules are then asked about the result, which covers the path from views and settings to a
// command's status.
TEST_F(GatherTest, ViewsProbesAndSettingsFillTheState) {
    Tree tree;
    tree.kind = 6;
    tree.number = 2;
    tree.focus = true;
    List list;
    list.counts.total = 40;
    list.counts.selected = 3;
    CStock stock;
    stock.code = "7203";
    // The note is given as a flag on the stock and comes back as colour number 2, which is why the
    // green command is expected to be checked further down.
    stock.SetFlags(StockFlag::kFusen2);
    list.stock = &stock;
    doc_->SetTreeView(&tree);
    doc_->SetListView(&list);
    ListMasks masks;
    masks.disp = 0x41;

    CommandStateProbes probes;
    probes.watchFolderCount = [] { return 4; };
    // The probe hands back flags and code length through its references, and its return value says
    // whether there is a current row at all.
    probes.currentRow = [](uint32_t& flags, size_t& length) {
        flags = RowFlag::kPosition;
        length = 4;
        return true;
    };
    // Returns the address of the local masks, so they have to outlive each gathering that uses
    // these probes.
    probes.listMasks = [&] { return &masks; };
    probes.fullChart = [] { return true; };
    probes.toolBarSize = [] { return 0; };
    probes.fontInUse = 2;
    // Deliberately outside 0 to 6: the gatherer has to pass the stored 7 on unchanged, because
    // mapping it to the moving averages is the rule's task.
    reg_.SetLineType(7);
    reg_.SetLayout(3);

    CommandState s;
    GatherCommandState(s, *doc_, probes, &reg_);
    EXPECT_EQ(s.focus, CommandFocus::kTree);
    EXPECT_EQ(s.shownKind, 6);
    EXPECT_EQ(s.currentFolder, 2);
    EXPECT_EQ(s.watchFolderCount, 4);
    EXPECT_EQ(s.rowCount, 40);
    EXPECT_EQ(s.selectedCount, 3);
    EXPECT_TRUE(s.hasCurrentStock);
    EXPECT_EQ(s.currentFusen, 2);
    EXPECT_TRUE(s.hasCurrentRow);
    EXPECT_EQ(s.currentRowFlags, RowFlag::kPosition);
    EXPECT_EQ(s.masks.disp, 0x41u);
    EXPECT_TRUE(s.fullChart);
    EXPECT_EQ(s.toolBarSize, 0);
    EXPECT_EQ(s.fontInUse, 2);
    EXPECT_EQ(s.lineType, 7);
    EXPECT_EQ(s.layout, 3);
    EXPECT_TRUE(CommandRule(cmd::kDelete, s).enabled);  // tree focus on a portfolio sub-folder
    EXPECT_TRUE(CommandRule(cmd::kFusenGreen, s).checked);
    EXPECT_TRUE(CommandRule(cmd::kLayoutDual, s).checked);

    // Without settings the check-only fields keep their defaults; the enabled states agree.
    CommandState bare;
    // The probes stay the same and only the settings are left out. Layout 3 falls back to 0, which
    // may move a check mark but must not enable or disable any command in the table.
    GatherCommandState(bare, *doc_, probes, nullptr);
    EXPECT_EQ(bare.layout, 0);
    for (const auto& c : cmd::CommandTable()) {
        EXPECT_EQ(CommandRule(c.id, bare).enabled, CommandRule(c.id, s).enabled) << c.id;
    }

    // Probes win over the views' own answers (the chart view has no focus query; the list's
    // status counts may lag behind its rows).
    probes.focus = [] { return CommandFocus::kChart; };
    // The tree fake still claims the focus and the list fake still reports 40 rows, so the chart
    // focus and the 0 can only come from the probes.
    probes.rowCount = [] { return 0; };
    // The state from the first gathering is reused, so its old focus and its 40 rows must be
    // replaced and not kept.
    GatherCommandState(s, *doc_, probes, nullptr);
    EXPECT_EQ(s.focus, CommandFocus::kChart);
    EXPECT_EQ(s.rowCount, 0);
}
