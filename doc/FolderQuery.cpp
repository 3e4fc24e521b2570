/*
 * Turns a folder's kind, number and sheet into an answer about what the list shows. FolderFillOf
 * names the source of the rows; for a stock fill CollectFolderStocks then asks the universe for
 * them, and for a holding fill ShowsHolding picks the stocks and HoldingSummaries gives the
 * records below them. No state is kept between calls.
 */
#include "doc/FolderQuery.h"

#include "doc/FolderTree.h"

FolderFill FolderFillOf(int kind, uint32_t sheet) {
    switch (kind) {
        case FolderKind::kWatch:
            return FolderFill::kWatchRows;
        case FolderKind::kSignal:
        case FolderKind::kMarket:
        case FolderKind::kRanking:
        case FolderKind::kMemo:
        case FolderKind::kFusen:
        case FolderKind::kFound:
            return FolderFill::kStocks;
        case FolderKind::kAssets:
            return FolderFill::kHoldings;
        case FolderKind::kFolio:
            // The sheet is compared whole, not tested as bits: 0x10000 and 0x20000 give holdings,
            // any other value the portfolio's own rows.
            return sheet == HoldingSheet::kOpen || sheet == HoldingSheet::kAll
                       ? FolderFill::kHoldings
                       : FolderFill::kFolioRows;
        case FolderKind::kAccounts:
            return FolderFill::kHistoryRows;
        default:
            return FolderFill::kNone;
    }
}

// The kinds handled here must stay the ones FolderFillOf answers with kStocks.
bool CollectFolderStocks(CDocCom& universe, int kind, int number, StockList& out) {
    switch (kind) {
        case FolderKind::kSignal:
            // Number 0 would ask for list 11, just below the alert lists 12 to 30, so the root
            // returns true with nothing added.
            if (number != 0) universe.GetSignalRanking(SignalListOf(number), out);
            return true;
        case FolderKind::kMarket:
            universe.GetGroupStocks(number, out);
            return true;
        case FolderKind::kRanking:
            universe.GetRanking(number, out);
            return true;
        case FolderKind::kMemo:
            universe.GetMemoStocks(number, out);
            return true;
        case FolderKind::kFusen:
            universe.GetFusenStocks(number, out);
            return true;
        case FolderKind::kFound:
            universe.GetMarkedStocks(out);
            return true;
        default:
            return false;
    }
}

bool ShowsHolding(uint32_t sheet, bool hasOpenPosition) {
    return sheet == HoldingSheet::kAll || hasOpenPosition;
}

// The order here is the display order: the root on kOpen gives kHoldings, kBalance, kAssets,
// kCumulative.
std::vector<CDocFolio::SummaryRecord> HoldingSummaries(uint32_t sheet, bool rootFolder) {
    std::vector<CDocFolio::SummaryRecord> out{CDocFolio::kHoldings};
    if (sheet == HoldingSheet::kAll) out.push_back(CDocFolio::kThrough);
    if (rootFolder) {
        out.push_back(CDocFolio::kBalance);
        if (sheet == HoldingSheet::kOpen) out.push_back(CDocFolio::kAssets);
        out.push_back(CDocFolio::kCumulative);
    }
    return out;
}
