/*
 * Collects what the command rules need to know into one CommandState, and answers for a command by
 * handing that state to its owner's rule. The state is a snapshot: it must be gathered again after
 * a window, an update or a setting changes, or the rules answer from old values. Views and probes
 * may be absent, and their fields then keep a default or take a fallback.
 */
#include "app/core/CommandRules.h"

#include "app/core/CommandArea.h"
#include "data/lists/Quote.h"
#include "data/settings/RegData.h"
#include "doc/QuoDoc.h"

CommandStatus CommandRule(int command, const CommandState& state) {
    const CommandArea* area = OwnerOf(command);
    // RuleOf needs no null test here, since OwnerOf finds only commands that were added to the
    // area together with a rule. A number no area owns counts as enabled and unchecked.
    return area ? area->RuleOf(command)(command, state) : cmdrule::Always(command, state);
}

void GatherCommandSettings(CommandState& s, CRegData& settings) {
    s.layout = settings.GetLayout();
    s.splash = settings.GetSplash();
    s.adjustColumn = settings.GetAdjustColumn(1);
    s.colorSet = settings.GetColorSet();
    s.copyType = settings.GetCopyType();
    s.lineType = settings.GetLineType();
    s.histData = settings.GetHistData();
    s.financeData = settings.GetFinanceDataDisp();
    s.labelAuto = settings.GetLabelAuto();
    s.chartNumber = settings.GetChartNumber();
    s.bsNumber = settings.GetBsNumber();
    s.chartBarText = settings.GetBar();
}

void GatherCommandState(CommandState& s, const CQuoDoc& doc, const CommandStateProbes& p,
                        CRegData* settings) {
    // Starts from the defaults, so that a reused state keeps nothing from the last gathering where
    // a view or probe is now missing.
    s = CommandState{};
    const IUpdateEngine& engine = doc.UpdateEngine();
    s.quoteUpdating = engine.IsQuoteUpdating();
    s.chartUpdating = engine.IsChartUpdating();

    const ITreeView* tree = doc.TreeView();
    const IListView* list = doc.ListView();
    // A focus probe, when set, decides alone, and the views are not asked even if it reports no
    // focus.
    if (p.focus) {
        s.focus = p.focus();
    } else if (list != nullptr && list->HasFocus()) {
        s.focus = CommandFocus::kList;
    } else if (tree != nullptr && tree->HasFocus()) {
        s.focus = CommandFocus::kTree;
    }

    if (tree != nullptr) {
        s.shownKind = tree->CurrentKind();
        // The folder number is asked for only when the tree shows a kind; a negative kind gives
        // -1.
        s.currentFolder = s.shownKind >= 0 ? tree->CurrentFolderNumber() : -1;
        if (p.watchFolderCount) s.watchFolderCount = p.watchFolderCount();
    }

    if (list != nullptr) {
        s.rowCount = p.rowCount ? p.rowCount() : list->RowCounts().total;
        s.selectedCount = list->GetSelectedCount();
        if (const CStock* stock = list->GetCurrentStock()) {
            s.hasCurrentStock = true;
            s.currentFusen = stock->FusenColor();
        }
        if (p.currentRow) s.hasCurrentRow = p.currentRow(s.currentRowFlags, s.currentRowCodeLength);
        if (p.listMasks) {
            // The masks are copied into the state; a null answer leaves the default ones.
            if (const ListMasks* masks = p.listMasks()) s.masks = *masks;
        }
    }

    if (p.chartSignal) s.chartSignal = p.chartSignal();
    if (p.chartEvent) s.chartEvent = p.chartEvent();
    if (p.calendarShown) s.calendarShown = p.calendarShown();
    if (p.fullChart) s.fullChart = p.fullChart();
    if (p.findShown) s.findShown = p.findShown();
    if (p.statusBarShown) s.statusBarShown = p.statusBarShown();
    if (p.toolBarSize) s.toolBarSize = p.toolBarSize();
    if (p.tabSize) s.tabSize = p.tabSize();
    s.propertiesVisible = doc.IsPropertiesVisible();
    s.fontInUse = p.fontInUse;
    s.systemAbove5 = p.systemAbove5;

    // With null settings, the fields GatherCommandSettings fills stay at their defaults.
    if (settings != nullptr) GatherCommandSettings(s, *settings);
}
