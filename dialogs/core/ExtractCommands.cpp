#include "dialogs/core/ExtractCommands.h"

#include <unordered_set>

#include "data/lists/DocSelect.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "doc/QuoDoc.h"
#include "platform/RecordLock.h"

namespace extract {

std::vector<CStock*> SignalStocks(CQuoDoc& doc) {
    std::vector<CStock*> stocks;
    plat::SharedRecordLock lock(doc.Universe().RecordLock());
    doc.Universe().GetSignalStocks(stocks);
    return stocks;
}

std::vector<CStock*> CheckSignals(CQuoDoc& doc, bool allStocks) {
    std::vector<CStock*> stocks;
    bool changed = false;
    {
        plat::ExclusiveRecordLock lock(doc.Universe().RecordLock());
        if (allStocks) {
            doc.Universe().GetAllStocks(stocks, 1);
        } else {
            doc.WatchList().GetAllStocks(stocks);
        }
        // A second evaluation of the same stock would clear a target the first one reached
        // and replaced, and with it the signal: each stock once.
        std::unordered_set<CStock*> seen;
        for (CStock* stock : stocks)
            if (stock != nullptr && seen.insert(stock).second && stock->CheckAlarm(1) != 0)
                changed = true;
    }
    if (changed) SetWatchListDirty();
    return SignalStocks(doc);
}

void ResetSignals(CQuoDoc& doc) {
    // Only atomic signal words change, and the settings behind their own guard: no record lock.
    doc.Universe().ResetSignals();
}

}  // namespace extract
