/*
 * Carries out the chart commands on the view, the settings and the store files. The reset runs its
 * checks and the question first, then copies the quote, deletes the store, merges the quote and
 * reloads the view; a failure before the merge returns false and leaves the view as it was.
 */
#include "app/core/ChartActions.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "data/common/MessageBox.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/store/ChartDB.h"
#include "data/store/ChartMerge.h"
#include "data/universe/DocCom.h"
#include "doc/CommandIds.h"
#include "doc/QuoDoc.h"
#include "doc/ViewInterfaces.h"
#include "platform/Messages.h"
#include "platform/RecordLock.h"

namespace chartact {

namespace {

// Removes the store and its journal; false when the store is there and stays.
bool RemoveChartStore(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    // Removing a file that does not exist sets no error, so a store never made counts as removed.
    if (ec) return false;
    // A journal left without its file would be rolled into the fresh store.
    for (const char* side : {"-journal", "-wal", "-shm"}) std::filesystem::remove(path + side, ec);
    return true;
}

}  // namespace

void ToggleDataDisplay(IChartView& view, CRegData& settings) {
    const ChartViewSnapshot shown = view.Snapshot();
    if (shown.IsKindShown(0)) settings.SetFinanceDataDisp(settings.GetFinanceDataDisp() ? 0 : 1);
    bool period = false;
    // The kinds are gathered into one flag so the setting flips once: a screen showing kinds 1 and
    // 2 would otherwise flip it twice and end unchanged.
    for (int kind = 1; kind <= 4; ++kind) period = period || shown.IsKindShown(kind);
    if (period) settings.SetHistData(settings.GetHistData() ? 0 : 1);
    view.ReloadPanes();
}

int LineTypeOfCommand(int command) {
    for (int value = 0; value < 7; ++value)
        if (cmd::kLineTypes[value] == command) return value;
    return -1;
}

int ResetPeriodOfTab(int tab) {
    return tab >= kChartDaily && tab <= kChartMonthly ? tab : 0;
}

bool ResetSelectedChart(CQuoDoc& doc) {
    IChartView* view = doc.ChartView();
    IListView* list = doc.ListView();
    if (view == nullptr || list == nullptr) return false;
    const int period = ResetPeriodOfTab(view->CurrentKind());
    CStock* stock = list->GetCurrentStock();
    if (period == 0 || stock == nullptr) return false;
    if (MessageBoxYesNo(kResetChartQuestion) != plat::kIdYes) return false;

    // The values are copied so that the lock is held only for this block and not during the file
    // work below.
    ChartMergeQuote quote;
    {
        plat::SharedRecordLock reading(doc.Universe().RecordLock());
        quote.code = stock->code;
        quote.price = stock->price;
        quote.open = stock->open;
        quote.high = stock->high;
        quote.low = stock->low;
        quote.volume = stock->volume;
        quote.timeText = stock->timeText;
    }
    std::string path;
    // The order matters: nothing is deleted unless the path could be built, and nothing is merged
    // unless the old store is gone.
    if (!GetChartDbPath(period, quote.code, path) || !RemoveChartStore(path)) return false;
    if (IsEquityCode(quote.code)) MergeQuoteValuesIntoCharts(quote, true);
    view->ReloadPeriod(period, stock);
    return true;
}

}  // namespace chartact
