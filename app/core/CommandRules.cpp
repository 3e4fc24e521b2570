#include "app/core/CommandRules.h"

#include "app/core/CommandTable.h"
#include "data/lists/Quote.h"
#include "data/settings/RegData.h"
#include "doc/QuoDoc.h"

namespace {

using cmd::ColumnMask;

CommandStatus Enabled(bool on) {
    return {on, false};
}
CommandStatus Checked(bool on) {
    return {true, on};
}

bool IsUserListKind(int kind) {
    return kind == 0 || kind == 6 || kind == 7;
}
bool HasFolder(const CommandState& s) {
    return s.currentFolder >= 0;
}
bool HasSubFolder(const CommandState& s) {
    return s.currentFolder > 0;
}
bool Busy(const CommandState& s) {
    return s.quoteUpdating || s.chartUpdating;
}
// Something to update: rows in the list, or a root folder whose sub-folders hold the stocks
// (the watch list's root takes every folder, and needs at least two to differ from one).
bool HasUpdateTarget(const CommandState& s) {
    return s.rowCount > 0 || (s.currentFolder == 0 && s.watchFolderCount >= 2);
}
bool SelectionFromListOrChart(const CommandState& s) {
    return (s.focus == CommandFocus::kList || s.focus == CommandFocus::kChart) &&
           s.selectedCount > 0;
}
bool FolderEditable(const CommandState& s) {
    return IsUserListKind(s.shownKind) && HasSubFolder(s);
}
// A row a link can use: no summary row, no placeholder stock, no history row whose code is not
// a stock code.
bool LinkableRow(const CommandState& s) {
    if (!s.hasCurrentRow) return false;
    if (s.currentRowFlags & (RowFlag::kSummaryMask | RowFlag::kPlaceholder)) return false;
    return !(s.currentRowFlags & RowFlag::kHistory) || s.currentRowCodeLength == 4;
}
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

}  // namespace

CommandStatus CommandRule(int command, const CommandState& s) {
    using namespace cmd;
    if (command >= kOptionFirst && command <= kOptionLast) return Enabled(!Busy(s));
    if (command >= kToolBarAuto && command <= kToolBarHidden) {
        // Sizes 1-5, then hidden (0).
        int size = command == kToolBarHidden ? 0 : command - kToolBarAuto + 1;
        return Checked(s.toolBarSize == size);
    }
    if (command >= kTabAuto && command <= kTabLargest) {
        return Checked(s.tabSize == command - kTabAuto + 1);
    }
    for (int value = 0; value < 7; ++value) {
        if (command == kLineTypes[value]) return Checked(s.lineType == value);
    }
    if (const ColumnToggle* toggle = FindColumnToggle(command)) {
        return Checked((MaskOf(s, toggle->mask) & toggle->bit) != 0);
    }

    switch (command) {
        // ---- Update and data ----
        case kUpdateFolder:
            return Enabled(!s.quoteUpdating && HasUpdateTarget(s));
        case kUpdateFolderCharts:
            return Enabled(!s.chartUpdating && HasUpdateTarget(s));
        case kUpdateWatch:
        case kUpdateAll:
        case kUpdateErrorStocks:
            return Enabled(!s.quoteUpdating);
        case kUpdateWatchCharts:
        case kUpdateAllCharts:
        case kUpdateFundamentals:
        case kImportChartCsv:
            return Enabled(!s.chartUpdating);
        case kUpdateSelected:
            return Enabled(!s.quoteUpdating && SelectionFromListOrChart(s));
        case kUpdateSelectedChart:
        case kResetSelectedChart:
            return Enabled(!s.chartUpdating && SelectionFromListOrChart(s));
        case kCancelUpdate:
            return Enabled(Busy(s));
        case kSave:
        case kImport:
        case kExport:
            return Enabled(!Busy(s));

        // ---- Edit, folders, copy ----
        case kWatchAdd:
            return Enabled(s.shownKind < 5 || s.shownKind > 7);
        case kWatchRemove:
            return Enabled((s.shownKind < 5 || s.shownKind > 7) && s.selectedCount > 0);
        case kFolioAdd:
            return Enabled(s.shownKind != 7);
        case kFolioRemove:
            return Enabled(s.shownKind == 6 && s.selectedCount > 0);
        case kHistRemove:
            return Enabled(s.shownKind == 7 && s.selectedCount > 0);
        case kHistAdd:
            return Enabled(true);
        case kDelete:
            if (s.focus == CommandFocus::kList) {
                int k = s.shownKind;
                return Enabled((IsUserListKind(k) || k == 8) && s.selectedCount > 0);
            }
            if (s.focus == CommandFocus::kTree) return Enabled(FolderEditable(s));
            return Enabled(false);
        case kFusenStep:
            return Enabled(s.selectedCount == 1);
        case kFusenRed:
        case kFusenGreen:
        case kFusenBlue:
        case kFusenNone:
            if (!s.hasCurrentStock) return Enabled(false);
            return Checked(s.currentFusen == command - kFusenRed + 1 ||
                           (command == kFusenNone && s.currentFusen == 0));
        case kProperties:
            return Enabled(!s.propertiesVisible);
        case kFolderCreate:
            return Enabled(IsUserListKind(s.shownKind) && HasFolder(s));
        case kFolderDelete:
        case kFolderRename:
            return Enabled(FolderEditable(s));
        case kRename:
            return Enabled(s.focus != CommandFocus::kTree || FolderEditable(s));
        case kFocusCode:
        case kFind:
            return Enabled(true);
        case kLeaveMode:
            return Enabled(s.fullChart || s.propertiesVisible || s.findShown);
        case kCopyList:
            return Enabled(s.focus == CommandFocus::kList && s.rowCount > 0);
        case kCopySelected:
            return Enabled(s.focus == CommandFocus::kList && s.selectedCount > 0);
        case kCopyAll: {
            int k = s.shownKind;
            return Enabled(HasFolder(s) && (k == 0 || k == 2 || k == 5 || k == 6 || k == 7));
        }
        case kCopyHtml:
            return Checked(s.copyType != 0);
        case kCopyChart:
            return Enabled(s.focus == CommandFocus::kChart);

        // ---- View ----
        case kLayoutWide:
            return Checked(s.layout == 0);
        case kLayoutCompact:
            return Checked(s.layout == 1);
        case kLayoutClassic:
            return Checked(s.layout == 2);
        case kLayoutDual:
            return Checked(s.layout == 3);
        case kLayoutChartWide:
            return Checked(s.layout == 4);
        case kColorGreenRed:
            return Checked(s.colorSet == 0);
        case kColorRedBlue:
            return Checked(s.colorSet == 1);
        case kSplash:
            return Checked(s.splash != 0);
        case kCalendar:
            return Checked(s.calendarShown);
        case kStatusBar:
            return Checked(s.statusBarShown);
        case kFontYuGothic:
            return Checked(s.fontInUse == 0);
        case kFontMeiryo:
            return {s.systemAbove5, s.fontInUse == 1};
        case kFontMsGothic:
            return Checked(s.fontInUse == 2);

        // ---- List ----
        case kAutoColumnWidth:
            return Checked(s.adjustColumn != 0);
        case kStripes:
            return Checked(!(s.masks.disp & ListDisp::kColorScale));
        case kColorScale:
            return Checked((s.masks.disp & ListDisp::kColorScale) != 0);
        case kBold:
            return Checked((s.masks.disp & ListDisp::kBold) != 0);
        case kInvertSignals:
            return Checked((s.masks.disp & ListDisp::kInverted) != 0);
        case kAutoSort:
            return Checked((s.masks.disp & ListDisp::kAutoSort) != 0);

        // ---- Chart ----
        case kHistData:
            return Checked(s.histData != 0);
        case kFinanceData:
            return Checked(s.financeData != 0);
        case kLabelAuto:
            return Checked(s.labelAuto != 0);
        case kChartNumber:
            return Checked(s.chartNumber != 0);
        case kBsNumber:
            return Checked(s.bsNumber != 0);
        case kChartBarText:
            return Checked(s.chartBarText != 0);
        case kChartSignal:
            return Checked(s.chartSignal != 0);
        case kChartEvent:
            return Checked(s.chartEvent != 0);
        case kFullChart:
            return Checked(s.fullChart);
        case kTechLine:
        case kChartColor:
        case kMultiSetup:
            return Enabled(!s.propertiesVisible);

        // ---- Links ----
        case kLinkHome:
        case kLinkSearch:
        case kLinkMap:
        case kLinkChart1:
        case kLinkChart2:
        case kLinkQuote:
        case kLinkHistory:
        case kLinkProfile:
        case kLinkNews:
        case kLinkIr:
        case kLinkBenefits:
        case kLinkResearch:
        case kLinkBoard:
        case kLinkUser:
            return Enabled(LinkableRow(s));

        default:
            // Notifications, calculators, help, the data display of the chart bar, about and
            // exit: always enabled, never checked.
            return Enabled(true);
    }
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
    s = CommandState{};
    const IUpdateEngine& engine = doc.UpdateEngine();
    s.quoteUpdating = engine.IsQuoteUpdating();
    s.chartUpdating = engine.IsChartUpdating();

    const ITreeView* tree = doc.TreeView();
    const IListView* list = doc.ListView();
    if (p.focus) {
        s.focus = p.focus();
    } else if (list != nullptr && list->HasFocus()) {
        s.focus = CommandFocus::kList;
    } else if (tree != nullptr && tree->HasFocus()) {
        s.focus = CommandFocus::kTree;
    }

    if (tree != nullptr) {
        s.shownKind = tree->CurrentKind();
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

    if (settings != nullptr) GatherCommandSettings(s, *settings);
}
