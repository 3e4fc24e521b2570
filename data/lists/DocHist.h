// The user's account history ("口座管理"): the entries of the brokerage accounts (the account
// folders), kept in HLIST.DAT in the data folder. It computes the running principal and balance
// of the shown account and the overall total of all accounts, which the portfolio shows as the
// cash balance (it reads OverallTotal when the balance listener tells it to).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/lists/ListRecords.h"
#include "data/lists/Quote.h"

class CDataFolder;
class CDocCom;

namespace HistSheet {
constexpr uint32_t kDepositsWithdrawals = 0x200000;  // 入出履歴
}  // namespace HistSheet

class CDocHist {
public:
    static constexpr const char* kFileName = "HLIST.DAT";

    // The name of an account folder; false when the folder does not exist.
    using AccountNameFn = std::function<bool(int folder, std::string& name)>;

    CDocHist();
    virtual ~CDocHist();
    CDocHist(const CDocHist&) = delete;
    CDocHist& operator=(const CDocHist&) = delete;

    void SetDocument(CDocCom* universe) { universe_ = universe; }
    // Told after every Recalc, when the overall total may have changed: the document has the
    // portfolio refresh its cash balance (the history itself knows no portfolio).
    void SetBalanceListener(std::function<void()> listener) {
        balanceChanged_ = std::move(listener);
    }
    // The folder tree tells the account names.
    void SetAccountNames(AccountNameFn fn) { accountName_ = std::move(fn); }
    // The data folder of HLIST.DAT (the document's); unset, the running one (TheDataFolder).
    void SetDataFolder(const CDataFolder* folder) { dataFolder_ = folder; }
    std::string FilePath() const;

    int Load(bool clear);
    // False when a write was needed and failed (the user has been told).
    bool Save(bool force);
    // The next save formats every row, not only those that changed since the last.
    void ForgetSavedLines();

    // A new entry; code "0" or any text that is not 4 characters is a cash entry. An unknown
    // stock code is refused with a message (null).
    CQuote* AddEntry(int folder, const std::string& code, int year, int month, int day, int kind,
                     int amount, int shares, const char* memo);
    bool RemoveRows(const std::vector<CQuote*>& rows);
    void DeleteFolder(int folder);
    void MoveFolder(int from, int to);
    bool MoveRows(int folder, const std::vector<CQuote*>& rows);
    void SetCurrentFolder(int folder);
    int CurrentFolder() const { return currentFolder_; }

    // Computes the running totals in date order (the stored order of the entries stays).
    void Recalc();
    // The entries of the current folder (every account for 0), newest first, as of the last
    // Recalc (every change recalculates).
    int GetRows(std::vector<CQuote*>& out, uint32_t sheet) const;

    int64_t Principal() const { return principal_; }
    int64_t Balance() const { return balance_; }
    int64_t OverallTotal() const { return overall_; }
    // Every entry in list order: the order of loading and adding, kept in HLIST.DAT.
    const std::vector<std::unique_ptr<CQuote>>& Rows() const { return rows_; }
    bool IsLoaded() const { return loaded_; }
    bool IsDirty() const { return dirty_; }
    // Marks the rows changed and notes it (data/common/DataChanges.h).
    void SetDirty() { MarkChanged(); }

private:
    void MarkChanged();
    std::vector<std::unique_ptr<CQuote>> rows_;
    listfile::SavedHistLines savedLines_;
    std::vector<CQuote*> dated_;  // rows_ in date order, made by Recalc
    CDocCom* universe_ = nullptr;
    AccountNameFn accountName_;
    std::function<void()> balanceChanged_;
    const CDataFolder* dataFolder_ = nullptr;
    int currentFolder_ = 0;
    int64_t principal_ = 0;
    int64_t balance_ = 0;
    int64_t overall_ = 0;
    bool loaded_ = false;
    bool dirty_ = false;
};
