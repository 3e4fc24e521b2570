// The update popup's rules: each update waits for its own kind (quotes or charts) to be idle;
// the folder updates need something to update, the selected-stock updates a selection in the
// list or the chart view. Their handlers: app/UpdateHandlers.cpp.
#include "app/core/CommandArea.h"
#include "doc/CommandIds.h"

namespace {

using namespace cmdrule;

// Something to update: rows in the list, or a root folder whose sub-folders hold the stocks
// (the watch list's root takes every folder, and needs at least two to differ from one).
bool HasUpdateTarget(const CommandState& s) {
    return s.rowCount > 0 || (s.currentFolder == 0 && s.watchFolderCount >= 2);
}
bool SelectionFromListOrChart(const CommandState& s) {
    return (s.focus == CommandFocus::kList || s.focus == CommandFocus::kChart) &&
           s.selectedCount > 0;
}

CommandStatus UpdateFolder(int, const CommandState& s) {
    return Enabled(!s.quoteUpdating && HasUpdateTarget(s));
}
CommandStatus UpdateFolderCharts(int, const CommandState& s) {
    return Enabled(!s.chartUpdating && HasUpdateTarget(s));
}
CommandStatus QuotesIdle(int, const CommandState& s) {
    return Enabled(!s.quoteUpdating);
}
CommandStatus ChartsIdle(int, const CommandState& s) {
    return Enabled(!s.chartUpdating);
}
CommandStatus UpdateSelected(int, const CommandState& s) {
    return Enabled(!s.quoteUpdating && SelectionFromListOrChart(s));
}
CommandStatus UpdateSelectedChart(int, const CommandState& s) {
    return Enabled(!s.chartUpdating && SelectionFromListOrChart(s));
}
CommandStatus CancelUpdate(int, const CommandState& s) {
    return Enabled(s.Busy());
}

}  // namespace

const CommandArea& UpdateCommandArea() {
    using namespace cmd;
    static const CommandArea area = [] {
        CommandArea a("update");
        a.Add(kUpdateSelected, UpdateSelected);
        a.Add(kUpdateFolder, UpdateFolder);
        a.Add({kUpdateWatch, kUpdateAll, kUpdateErrorStocks}, QuotesIdle);
        a.Add(kCancelUpdate, CancelUpdate);
        a.Add({kUpdateSelectedChart, kResetSelectedChart}, UpdateSelectedChart);
        a.Add(kUpdateFolderCharts, UpdateFolderCharts);
        a.Add({kUpdateWatchCharts, kUpdateAllCharts, kUpdateFundamentals}, ChartsIdle);
        return a;
    }();
    return area;
}
