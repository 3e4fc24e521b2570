/*
 * Decides from the copied view state which chart kinds count as shown and which a worker should
 * download.
 */
#include "doc/ChartViewSnapshot.h"

#include "data/stock/Stock.h"
#include "data/store/ChartDB.h"

bool ChartViewSnapshot::IsKindShown(int period) const {
    if (!IsMultiChart()) return period == currentKind;
    // Hidden panes count here too, unlike in NeedChartDownload.
    for (int k : paneKinds)
        if (k == period) return true;
    return false;
}

bool ChartViewSnapshot::NeedChartDownload(int period, const CStock& stock) const {
    if (stock.code.empty()) return false;
    if (IsMultiChart()) {
        bool onScreen = false;
        for (int i = 0; i < 4; ++i)
            onScreen = onScreen || (paneVisible[i] && paneKinds[i] == period);
        if (!onScreen) return false;
    }
    // Keeps the index below inside periodModes: period 0 would read index -1, period 4 reads index
    // 3.
    if (period < 1 || period > 4) return false;
    return ChartDownloadWanted(periodModes[period - 1], period, stock.code.c_str());
}
