// The user's portfolio ("ポートフォリオ"): the positions of the portfolio folders, one row per
// trade, kept in PLIST.DAT in the data folder. Besides the rows it keeps six summary rows for
// the list (the shown folder and all folders) and five summary stock records for the asset
// folder, and it adds every row into its stock's position totals.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/lists/ListRecords.h"
#include "data/lists/Quote.h"
#include "data/stock/Stock.h"

class CDataFolder;
class CDocCom;
class CDocSec;
class CDocHist;
class CFees;
class CTax;

// Sheets of the list that the portfolio answers differently.
namespace FolioSheet {
constexpr uint32_t kTrade = 0x1000;    // 取引情報
constexpr uint32_t kOpen = 0x4000;     // 含み損益
constexpr uint32_t kSettled = 0x8000;  // 実現損益
}  // namespace FolioSheet

class CDocFolio {
public:
    static constexpr const char* kFileName = "PLIST.DAT";

    // The summary rows, in the order of their flags.
    enum SummaryRow { kSumOpen, kSumSettled, kSumTotal, kAllOpen, kAllSettled, kAllTotal };
    // The summary stock records of the asset folder.
    enum SummaryRecord { kHoldings, kThrough, kBalance, kAssets, kCumulative };

    CDocFolio();
    virtual ~CDocFolio();
    CDocFolio(const CDocFolio&) = delete;
    CDocFolio& operator=(const CDocFolio&) = delete;

    // Links the portfolio to the universe, the fee plans and the account history, and gives
    // the summary rows and records their flags and names.
    void InitSummaryRows(CDocCom* universe, CDocSec* plans, CDocHist* history);
    // The data folder of PLIST.DAT (the document's); unset, the running one (TheDataFolder).
    void SetDataFolder(const CDataFolder* folder) { dataFolder_ = folder; }
    std::string FilePath() const;

    int Load(bool clear);
    // False when a write was needed and failed (the user has been told).
    bool Save(bool force);
    // The next save formats every row, not only those that changed since the last.
    void ForgetSavedLines();

    // A new row from the trade fields of `trade` (folder, code, kind, prices, shares, tax type,
    // both snapshots, dates, take-profit and stop-loss prices, memo); an unknown code is
    // refused with a message (null).
    CQuote* AddPosition(const CQuote& trade);
    bool RemoveRows(const std::vector<CQuote*>& rows);
    void DeleteFolder(int folder);
    void MoveFolder(int from, int to);
    bool MoveRows(int folder, const std::vector<CQuote*>& rows);
    void SetCurrentFolder(int folder);
    void SetTotalsFolder(int folder);
    int CurrentFolder() const { return currentFolder_; }
    int TotalsFolder() const { return totalsFolder_; }

    void Recalc();
    // The cash balance records after the account history changed.
    void RefreshBalance();
    // Re-bases the snapshots of the sides still to be traded on a new default plan.
    void ReloadTaxes(CFees* plan);

    // The rows and summary rows the list shows for a portfolio sheet.
    int GetRows(std::vector<CQuote*>& out, uint32_t sheet);
    void GetRowsByFolder(std::vector<CQuote*>& out, int folderCount) const;
    // The first row of every stock whose all-row share total is not 0.
    void GetPositionStocks(std::vector<CQuote*>& out) const;

    const std::vector<std::unique_ptr<CQuote>>& Rows() const { return rows_; }
    CQuote& Summary(SummaryRow which) { return summary_[which]; }
    CStock& SummaryStock(SummaryRecord which) { return records_[which]; }
    bool IsLoaded() const { return loaded_; }
    bool IsDirty() const { return dirty_; }
    // Marks the rows changed and notes it (data/common/DataChanges.h).
    void SetDirty() { MarkChanged(); }

private:
    void MarkChanged();
    CFees* DefaultPlan() const;
    CFees* PlanNamed(const std::string& name) const;
    // A stored snapshot's own plan, found by name.
    void SetStoredPlan(CTax& tax, const std::string& name) const;
    CStock* StockFor(const std::string& code, bool* placeholder);

    std::vector<std::unique_ptr<CQuote>> rows_;
    listfile::SavedFolioLines savedLines_;
    std::array<CQuote, 6> summary_;
    std::array<CStock, 5> records_;
    CDocCom* universe_ = nullptr;
    CDocSec* plans_ = nullptr;
    CDocHist* history_ = nullptr;
    const CDataFolder* dataFolder_ = nullptr;
    int currentFolder_ = 0;
    int totalsFolder_ = 0;
    bool loaded_ = false;
    bool dirty_ = false;
};
