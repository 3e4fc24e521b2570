// What a folder shows in the list, by its kind: stocks from the universe's queries (alerts,
// markets, rankings, memo periods, sticky notes, search results), rows of the watch list, the
// portfolio or the history, or holding rows with the portfolio's summary records. The window
// side (the document's folder display) fills the list from these answers.
#pragma once

#include <cstdint>
#include <vector>

#include "data/lists/DocFolio.h"
#include "data/universe/DocCom.h"

enum class FolderFill {
    kNone,         // an empty list (a kind outside 0-9)
    kStocks,       // CollectFolderStocks
    kWatchRows,    // the watch list's rows of the folder
    kHoldings,     // the holding fill: one row per stock with positions, then summary records
    kFolioRows,    // the portfolio's rows of the folder for the sheet
    kHistoryRows,  // the history's rows of the folder for the sheet
};

// The holding sheets of the portfolio kinds.
namespace HoldingSheet {
constexpr uint32_t kOpen = 0x10000;  // 持株損益
constexpr uint32_t kAll = 0x20000;   // 通算損益
}  // namespace HoldingSheet

// The fill of a folder kind on a sheet (kind 6 shows holdings on a holding sheet).
FolderFill FolderFillOf(int kind, uint32_t sheet);

// The alert list a notification folder shows: caption entry number + 11 (folders 1 to 19 are
// entries 12 to 30).
constexpr int SignalListOf(int number) {
    return number + 11;
}

// Appends the stocks of a folder of a stock kind (the notification root lists none). False,
// and nothing appended, for a kind that lists no stocks.
bool CollectFolderStocks(CDocCom& universe, int kind, int number, StockList& out);

// The holding fill: whether a stock with positions is shown on the sheet, and the summary
// records after the holdings ("---- 【持株】" always; "---- 【通算】" on 通算損益; at the root
// "---- 【残高】", "---- 【資産】" on 持株損益, "---- 【累計】").
bool ShowsHolding(uint32_t sheet, bool hasOpenPosition);
std::vector<CDocFolio::SummaryRecord> HoldingSummaries(uint32_t sheet, bool rootFolder);
