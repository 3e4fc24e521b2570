#include "chart/core/GraphBars.h"

#include <algorithm>

#include "data/store/ChartDB.h"

std::string GraphBarKey(int period, const std::string& date) {
    if (period == kChartYearly && date.size() > 4 && date[4] == '/')
        return date.substr(0, 7) + "/01";
    return date;
}

bool SaveGraphBars(int period, const char* code, const IGraphBars* graph) {
    if (code == nullptr || graph == nullptr) return false;
    const int count = graph->BarCount();
    // A count of new bars beyond the bars held stores what is held.
    const int fresh = std::min(graph->NewBarCount(), count);
    if (fresh <= 0) return false;
    std::string path;
    if (!GetChartDbPath(period, code, path)) return false;
    CChartDB db;
    if (!db.Open(path)) return false;
    if (!db.BeginTransaction()) return false;
    for (int i = count - fresh; i < count; ++i) {
        const GraphBar& bar = graph->Bar(i);
        if (bar.date.empty()) continue;
        const std::string key = GraphBarKey(period, bar.date);
        // Closing without the commit rolls the transaction back: no half-stored download.
        if (!db.UpsertBar(key.c_str(), bar.open, bar.high, bar.low, bar.close, bar.volume,
                          bar.divide, bar.divrate))
            return false;
    }
    return db.Commit();
}
