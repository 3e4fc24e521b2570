/*
 * Holds the user's trades as rows tied to stock records, reads and writes them as lines of a list
 * file, and derives the sums shown with them. InitSummaryRows supplies the universe, plans and
 * history first; Load then builds rows, and edits go through the add, remove and folder methods.
 * Changes that affect figures end in Recalc, which rebuilds the six summary rows, the position
 * totals inside the stocks' records and the five summary records from the rows. RefreshBalance
 * finishes that pass by adding the cash balance from the history. The row getters hand out
 * pointers into this object's own rows and sums, not copies.
 */
#include "data/lists/DocFolio.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "data/DataFolder.h"
#include "data/common/DataChanges.h"
#include "data/common/Helpers.h"
#include "data/common/MessageBox.h"
#include "data/lists/DocHist.h"
#include "data/lists/ListRecords.h"
#include "data/money/DocSec.h"
#include "data/money/Fees.h"
#include "data/settings/RegData.h"
#include "data/universe/DocCom.h"
#include "platform/RecordLock.h"

namespace {

// Entry i goes to summary_[i], so the order has to follow the SummaryRow values that Recalc and
// GetRows use as indexes.
constexpr uint32_t kSummaryRowFlags[6] = {RowFlag::kSumOpen,    RowFlag::kSumSettled,
                                          RowFlag::kSumTotal,   RowFlag::kAllOpen,
                                          RowFlag::kAllSettled, RowFlag::kAllTotal};

// Runs parallel to kSummaryRecordNames: entry i of both arrays describes records_[i], so they must
// be reordered together. The first two records share one set of flags and the last two share
// another.
constexpr uint32_t kSummaryRecordFlags[5] = {
    StockFlag::kSummary1 | StockFlag::kPortfolio, StockFlag::kSummary1 | StockFlag::kPortfolio,
    StockFlag::kSummary2, StockFlag::kSummary3, StockFlag::kSummary3};

const char* const kSummaryRecordNames[5] = {"---- 【持株】", "---- 【通算】", "---- 【残高】",
                                            "---- 【資産】", "---- 【累計】"};

// Tells for which tax types the single gains rate of a file line belongs to JotoZei2. Load and
// Save both ask here, so a rate goes back to the field it came from; type 0 uses JotoZei instead,
// and for the remaining types Save writes 0.
bool IsWithholding(int taxType) {
    return taxType == 2 || taxType == 3 || taxType == 4 || taxType == 5 || taxType == 8;
}

// The side still to be traded follows the default plan unless a plan was chosen for it.
bool BuyFollowsDefault(const CQuote& r) {
    // A margin sell was opened by selling, so the purchase that closes it is the side still to
    // come.
    return r.kind == FolioKind::kMarginSell && r.buyTax.ownPlan == 0;
}
bool SellFollowsDefault(const CQuote& r) {
    return r.IsLongPosition() && r.sellTax.ownPlan == 0;
}

}  // namespace

CDocFolio::CDocFolio() = default;
CDocFolio::~CDocFolio() = default;

// Has to run before Load, which returns 0 without reading anything while universe_ is null. Plans
// and history may be null: PlanNamed then falls back to the built-in plan and RefreshBalance to a
// balance of 0.
void CDocFolio::InitSummaryRows(CDocCom* universe, CDocSec* plans, CDocHist* history) {
    universe_ = universe;
    plans_ = plans;
    history_ = history;
    for (int i = 0; i < 6; ++i) summary_[i].flags = kSummaryRowFlags[i];
    for (int i = 0; i < 5; ++i) {
        records_[i].SetFlags(kSummaryRecordFlags[i]);
        records_[i].displayName = kSummaryRecordNames[i];
    }
}

// An unforced Save writes only once dirty_ is set, so a change to saved data that skips this call
// may never reach the file.
void CDocFolio::MarkChanged() {
    dirty_ = true;
    NoteDataChange();
}

std::string CDocFolio::FilePath() const {
    return (dataFolder_ ? *dataFolder_ : TheDataFolder()).FilePath(kFileName);
}

// The name is read from the settings at each call, so a newly chosen default counts from the next
// call on.
CFees* CDocFolio::DefaultPlan() const {
    std::string name;
    TheRegData().GetFee(name, 32);
    return PlanNamed(name);
}

// SetStoredPlan uses the result without a null check, so a plan has to come back for an unknown
// name too.
CFees* CDocFolio::PlanNamed(const std::string& name) const {
    return plans_ != nullptr ? plans_->FindFees(name) : &BuiltInFees();
}

void CDocFolio::SetStoredPlan(CTax& tax, const std::string& name) const {
    CFees* plan = PlanNamed(name);
    tax.Set(plan, 1);
    // The built-in plan prices a plan whose file is missing, under the name the user chose.
    if (plan->Name() != name) tax.KeepMissingPlanName(name);
}

// Sets placeholder when the code was not in the universe and a stock had to be added for it; Load
// turns that into the row's kPlaceholder flag. This keeps a stored position in the list even
// though its stock is not known.
CStock* CDocFolio::StockFor(const std::string& code, bool* placeholder) {
    *placeholder = false;
    CStock* stock = universe_->FindStock(code, kRefresh);
    if (stock == nullptr) {
        stock = universe_->AddStock(code);
        *placeholder = true;
        // Added after the start loaded the stored quotes: its own is looked up here.
        universe_->Refresh(stock);
    }
    return stock;
}

// With clear set, the file replaces the rows and the list counts as changed; without it, the
// file's rows are appended to those already there. The result is the number of rows in the whole
// list afterwards, not the number read.
int CDocFolio::Load(bool clear) {
    if (universe_ == nullptr) return 0;
    // Until this is set an unforced Save does nothing, so a save before the first load cannot
    // replace the file with an empty list.
    loaded_ = true;
    if (clear) rows_.clear();
    // A snapshot on the default plan with the configured rates, read once for every side
    // that follows the default plan.
    CTax undecided;
    undecided.Load(DefaultPlan(), 0);
    // Whether a line of a work file left by a stopped save reads, without taking it in.
    const auto readable = [](std::string_view line) {
        listfile::FolioRecord rec;
        return listfile::ParseFolioLine(line, rec);
    };
    listfile::LoadListFile(FilePath(), readable, [&](std::string_view line) {
        listfile::FolioRecord rec;
        if (!listfile::ParseFolioLine(line, rec)) return false;
        bool placeholder = false;
        CStock* stock = StockFor(rec.code, &placeholder);
        if (stock == nullptr) return false;
        auto row = std::make_unique<CQuote>();
        CQuote& r = *row;
        r.flags = RowFlag::kPosition | (placeholder ? RowFlag::kPlaceholder : 0);
        r.stock = stock;
        r.code = rec.code;
        r.folder = rec.folder;
        r.kind = rec.kind;
        r.buyPrice = rec.buyPrice;
        r.sellPrice = rec.sellPrice;
        r.shares = rec.shares;
        r.taxType = rec.taxType;
        r.buyYear = rec.buyYear, r.buyMonth = rec.buyMonth, r.buyDay = rec.buyDay;
        r.sellYear = rec.sellYear, r.sellMonth = rec.sellMonth, r.sellDay = rec.sellDay;
        r.takeProfit = rec.takeProfit;
        r.stopLoss = rec.stopLoss;
        if (rec.memo != listfile::kNoMemo) r.SetMemo(rec.memo);

        // For an undecided side the rates in the line are ignored and today's default plan is
        // taken. A margin sell saved under one default is therefore priced by another if the
        // setting changed in between.
        if (r.kind == FolioKind::kMarginSell && rec.buyPlan == listfile::kUndecidedPlan) {
            r.buyTax = undecided;
        } else {
            r.buyTax.SyohiZei = rec.buySyohiZei;
            // An older line has no buy-side JotoZei: the new row's default stays, so that a
            // load and save does not rewrite the rate.
            if (!rec.oldForm) r.buyTax.JotoZei = rec.buyJotoZei;
            r.buyTax.TorihikiZei = rec.buyTorihikiZei;
            r.buyTax.fixedFeeFlag = rec.buyFixedFlag;
            r.buyTax.fixedFee = rec.buyFixedFee;
            SetStoredPlan(r.buyTax, rec.buyPlan);
        }
        if (r.IsLongPosition() && rec.sellPlan == listfile::kUndecidedPlan) {
            r.sellTax = undecided;
        } else {
            r.sellTax.SyohiZei = rec.sellSyohiZei;
            // -1 means that the line carries no such rate, and the new row's default is kept.
            if (rec.oldSellJotoZei != -1) r.sellTax.JotoZei = rec.oldSellJotoZei;
            r.sellTax.TorihikiZei = rec.sellTorihikiZei;
            r.sellTax.fixedFeeFlag = rec.sellFixedFlag;
            r.sellTax.fixedFee = rec.sellFixedFee;
            SetStoredPlan(r.sellTax, rec.sellPlan);
        }
        // Must come after the plan has been settled above: assigning undecided replaces the whole
        // sellTax and would wipe a rate stored earlier. For type 0 it also overrides the rate
        // taken from oldSellJotoZei.
        if (r.taxType == 0) {
            r.sellTax.JotoZei = rec.sellGainsRate;
        } else if (IsWithholding(r.taxType)) {
            r.sellTax.JotoZei2 = rec.sellGainsRate;
        }
        rows_.push_back(std::move(row));
        return true;
    });
    Recalc();
    if (clear) MarkChanged();
    return static_cast<int>(rows_.size());
}

// True without force can also mean that there was nothing to write, because the list was not
// loaded or not changed.
bool CDocFolio::Save(bool force) {
    if (!force && !(loaded_ && dirty_)) return true;
    return savedLines_.Save(FilePath(), rows_, [](const auto& row, listfile::FolioRecord& rec) {
        const CQuote& r = *row;
        rec.code = r.code;
        rec.folder = r.folder;
        rec.kind = r.kind;
        rec.buyPrice = r.buyPrice;
        rec.sellPrice = r.sellPrice;
        rec.shares = r.shares;
        rec.taxType = r.taxType;
        rec.buySyohiZei = r.buyTax.SyohiZei;
        rec.buyJotoZei = r.buyTax.JotoZei;
        rec.buyTorihikiZei = r.buyTax.TorihikiZei;
        // Writes the marker instead of the current plan's name; with the name, the next Load would
        // take the side as having a plan chosen by the user and it would stop following the
        // default.
        if (BuyFollowsDefault(r)) {
            rec.buyPlan = listfile::kUndecidedPlan;
        } else {
            rec.buyPlan = r.buyTax.PlanName();
        }
        rec.buyFixedFlag = r.buyTax.fixedFeeFlag;
        rec.buyFixedFee = r.buyTax.fixedFee;
        rec.sellSyohiZei = r.sellTax.SyohiZei;
        // The counterpart of the last step of Load: one field of the line serves both rates,
        // chosen by the tax type.
        rec.sellGainsRate = r.taxType == 0             ? r.sellTax.JotoZei
                            : IsWithholding(r.taxType) ? r.sellTax.JotoZei2
                                                       : 0;
        rec.sellTorihikiZei = r.sellTax.TorihikiZei;
        if (SellFollowsDefault(r)) {
            rec.sellPlan = listfile::kUndecidedPlan;
        } else {
            rec.sellPlan = r.sellTax.PlanName();
        }
        rec.sellFixedFlag = r.sellTax.fixedFeeFlag;
        rec.sellFixedFee = r.sellTax.fixedFee;
        rec.buyYear = r.buyYear, rec.buyMonth = r.buyMonth, rec.buyDay = r.buyDay;
        rec.sellYear = r.sellYear, rec.sellMonth = r.sellMonth, rec.sellDay = r.sellDay;
        rec.takeProfit = r.takeProfit;
        rec.stopLoss = r.stopLoss;
        rec.memo = r.Memo();
        return true;
    });
}

void CDocFolio::ForgetSavedLines() {
    savedLines_.Forget();
}

// Copies the trade into a new row and returns that row, or null with the list unchanged when the
// code is not four bytes long or matches no stock. The stock pointer and flags of the trade are
// not used. The message appears before the record lock is taken, so workers do not wait for the
// user to close it.
CQuote* CDocFolio::AddPosition(const CQuote& trade) {
    CStock* stock = universe_ != nullptr && trade.code.size() == 4
                        ? universe_->FindStock(trade.code, kRefresh)
                        : nullptr;
    if (stock == nullptr) {
        MessageBoxOk("該当する銘柄がありません");
        return nullptr;
    }
    auto row = std::make_unique<CQuote>();
    CQuote& r = *row;
    r.stock = stock;
    r.code = stock->code;
    r.folder = trade.folder;
    r.kind = trade.kind;
    r.buyPrice = trade.buyPrice;
    r.sellPrice = trade.sellPrice;
    r.shares = trade.shares;
    r.taxType = trade.taxType;
    r.buyTax = trade.buyTax;
    r.sellTax = trade.sellTax;
    r.buyYear = trade.buyYear, r.buyMonth = trade.buyMonth, r.buyDay = trade.buyDay;
    r.sellYear = trade.sellYear, r.sellMonth = trade.sellMonth, r.sellDay = trade.sellDay;
    r.takeProfit = trade.takeProfit;
    r.stopLoss = trade.stopLoss;
    r.SetMemo(trade.Memo());
    r.flags = RowFlag::kPosition;
    // Stays valid after the move below: the vector takes over the owning pointer, while the row
    // itself keeps its place in memory, even when the vector grows later.
    CQuote* added = row.get();
    // The totals are written into the stocks' records, which workers update meanwhile.
    plat::ExclusiveRecordLock lock(universe_->RecordLock());
    rows_.push_back(std::move(row));
    MarkChanged();
    Recalc();
    return added;
}

// Recalc has to follow the removal, since it sets kPortfolio again on the stock of each row that
// remains. When RemoveQuoteRows reports false, the list is not marked as changed.
bool CDocFolio::RemoveRows(const std::vector<CQuote*>& rows) {
    if (!RemoveQuoteRows(rows_, rows, StockFlag::kPortfolio)) return false;
    MarkChanged();
    Recalc();
    return true;
}

// The changes below recompute the totals held in the stocks' records, which workers update
// meanwhile: they run under the exclusive record lock (their callers hold none).
void CDocFolio::DeleteFolder(int n) {
    // Optional because without a universe there is no lock to take. Declared at function level so
    // that it is held until Recalc has finished.
    std::optional<plat::ExclusiveRecordLock> lock;
    if (universe_) lock.emplace(universe_->RecordLock());
    DeleteFolderRows(rows_, n, StockFlag::kPortfolio);
    MarkChanged();
    Recalc();
}

void CDocFolio::MoveFolder(int from, int to) {
    RenumberMovedFolder(rows_, from, to);
    MarkChanged();
}

bool CDocFolio::MoveRows(int folder, const std::vector<CQuote*>& rows) {
    std::optional<plat::ExclusiveRecordLock> lock;
    if (universe_) lock.emplace(universe_->RecordLock());
    if (!MoveRowsToFolder(rows, folder)) return false;
    MarkChanged();
    Recalc();
    return true;
}

// Changes which rows count in the kSum rows, hence the Recalc. The folder shown is not part of the
// saved lines, so the list is not marked as changed.
void CDocFolio::SetCurrentFolder(int folder) {
    if (folder == currentFolder_) return;
    std::optional<plat::ExclusiveRecordLock> lock;
    if (universe_) lock.emplace(universe_->RecordLock());
    currentFolder_ = folder;
    Recalc();
}

// Chooses the folder whose rows count in the stocks' totals and the summary records; 0 takes every
// folder. The summary_ rows do not depend on it.
void CDocFolio::SetTotalsFolder(int folder) {
    if (folder == totalsFolder_) return;
    std::optional<plat::ExclusiveRecordLock> lock;
    if (universe_) lock.emplace(universe_->RecordLock());
    totalsFolder_ = folder;
    Recalc();
}

void CDocFolio::Recalc() {
    for (CQuote& s : summary_) s.ClearValues();
    // Clears in a pass of its own: several rows can share a stock, and clearing inside the adding
    // loop would drop what an earlier row had just added. Only stocks that still have a row are
    // reached.
    for (const auto& r : rows_) {
        if (r->stock != nullptr) r->stock->ClearPositionTotals();
    }
    for (CStock& rec : records_) rec.ClearPositionTotals();

    CStock& holdings = records_[kHoldings];
    CStock& through = records_[kThrough];
    for (const auto& row : rows_) {
        CQuote& r = *row;
        if (r.stock != nullptr) r.stock->SetFlags(StockFlag::kPortfolio);
        r.Update();
        const bool settled = r.kind == FolioKind::kSettled;
        // Two independent folder filters apply. With currentFolder_ 2 and totalsFolder_ 0, a
        // settled row in folder 3 adds to kAllSettled, kAllTotal, its stock and the through
        // record, but to no kSum row and not to the holdings.
        if (r.folder == currentFolder_) summary_[settled ? kSumSettled : kSumOpen].AddValues(r);
        summary_[settled ? kAllSettled : kAllOpen].AddValues(r);
        summary_[kAllTotal].AddValues(r);
        if (totalsFolder_ == 0 || totalsFolder_ == r.folder) {
            const PositionRowValues values = r.PositionValues();
            if (r.stock != nullptr) r.stock->AddPositionRow(values);
            through.AddPositionRow(values);
            // A range test on the enumerators, so a new kind placed between these two would count
            // as a holding.
            if (r.kind >= FolioKind::kCashBuy && r.kind <= FolioKind::kMarginSell) {
                holdings.AddPositionRow(values);
            }
        }
    }
    summary_[kSumTotal].AddValues(summary_[kSumOpen]);
    summary_[kSumTotal].AddValues(summary_[kSumSettled]);
    for (CQuote& s : summary_) s.Update();
    // Has to come last, as it builds on the finished holdings and through records.
    RefreshBalance();
}

// Rebuilds only the balance, assets and cumulative records. It reads the holdings and through
// records without changing them, so repeated calls do not add the cash twice.
void CDocFolio::RefreshBalance() {
    const int64_t balance = history_ != nullptr ? history_->OverallTotal() : 0;

    CStock& cash = records_[kBalance];
    cash.ClearPositionTotals();
    cash.MutablePositions().allTotals.valuation = balance;
    cash.MutablePositions().openTotals.valuation = balance;
    cash.FormatPositionTotals();

    // Holdings plus cash.
    const CStock& holdings = records_[kHoldings];
    CStock& assets = records_[kAssets];
    assets.ClearPositionTotals();
    PositionTotals& a = assets.MutablePositions().openTotals;
    const PositionTotals& h = holdings.Positions().openTotals;
    a.avgBuy = h.avgBuy;
    a.avgSell = h.avgSell;
    a.shares = h.shares;
    a.netProfit = h.netProfit;
    // Cash goes into both cost and valuation, so it creates no apparent gain: a cost of 500 and a
    // valuation of 600 with a balance of 1,000 become 1,500 and 1,600, still 100 apart. The net
    // profit is taken over as it is. The sums stop at the int64 limits.
    a.acquisition = SaturatingAdd(h.acquisition, balance);
    a.valuation = SaturatingAdd(h.valuation, balance);
    assets.MutablePositions().boughtShares = holdings.Positions().boughtShares;
    assets.MutablePositions().soldShares = holdings.Positions().soldShares;
    assets.FormatPositionTotals();

    // Everything traded plus cash.
    const CStock& through = records_[kThrough];
    CStock& cumulative = records_[kCumulative];
    cumulative.ClearPositionTotals();
    // A copy, so that the balance is added to it and not to the through record.
    PositionTotals t = through.Positions().allTotals;
    t.acquisition = SaturatingAdd(t.acquisition, balance);
    t.valuation = SaturatingAdd(t.valuation, balance);
    cumulative.MutablePositions().allTotals = t;
    cumulative.MutablePositions().openTotals = t;
    cumulative.MutablePositions().boughtShares = through.Positions().boughtShares;
    cumulative.MutablePositions().soldShares = through.Positions().soldShares;
    cumulative.FormatPositionTotals();
}

// Refreshes only the side still to be traded; rows with no such side keep the rates they have. A
// side with its own plan reloads that one, the others take the plan passed in, which is the
// default.
void CDocFolio::ReloadTaxes(CFees* plan) {
    for (const auto& row : rows_) {
        CQuote& r = *row;
        CTax* side = r.kind == FolioKind::kMarginSell ? &r.buyTax
                     : r.IsLongPosition()             ? &r.sellTax
                                                      : nullptr;
        if (side == nullptr) continue;
        if (side->ownPlan != 0) {
            side->Reload();
        } else {
            side->Load(plan, 0);
        }
    }
    Recalc();
}

// Appends to out without clearing it and returns how many pointers were added. Rows of the current
// folder come first, the last added on top, followed by the sums for the sheet. A sheet other than
// open or settled lists both kinds.
int CDocFolio::GetRows(std::vector<CQuote*>& out, uint32_t sheet) {
    int n = 0;
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
        CQuote* r = it->get();
        if (r->folder != currentFolder_) continue;
        const bool settled = r->kind == FolioKind::kSettled;
        if (sheet == FolioSheet::kOpen && settled) continue;
        if (sheet == FolioSheet::kSettled && !settled) continue;
        out.push_back(r);
        ++n;
    }
    auto add = [&](SummaryRow s) {
        out.push_back(&summary_[s]);
        ++n;
    };
    SummaryRow whole;
    if (sheet == FolioSheet::kOpen) {
        add(kSumOpen);
        whole = kAllOpen;
    } else if (sheet == FolioSheet::kSettled) {
        add(kSumSettled);
        whole = kAllSettled;
    } else if (sheet == FolioSheet::kTrade) {
        add(kSumOpen);
        add(kSumSettled);
        add(kSumTotal);
        whole = kAllTotal;
    } else {
        add(kSumTotal);
        whole = kAllTotal;
    }
    // The whole-portfolio row only says something when positions lie in other folders.
    if (currentFolder_ == 0 && summary_[kAllTotal].shares != summary_[kSumTotal].shares) {
        add(whole);
    }
    return n;
}

// Orders by folder number, and within a folder in list order, oldest first, unlike GetRows. Rows
// in folder folderCount or beyond are left out.
void CDocFolio::GetRowsByFolder(std::vector<CQuote*>& out, int folderCount) const {
    for (int f = 0; f < folderCount; ++f) {
        for (const auto& r : rows_) {
            if (r->folder == f) out.push_back(r.get());
        }
    }
}

// Gives one row per stock, the first in the list. The share count comes from the totals Recalc
// wrote, so the totals folder matters: a stock traded only in other folders has cleared totals and
// is skipped.
void CDocFolio::GetPositionStocks(std::vector<CQuote*>& out) const {
    std::unordered_set<const CStock*> seen;
    for (const auto& r : rows_) {
        if (r->stock == nullptr || r->stock->Positions().allTotals.shares == 0) continue;
        if (seen.insert(r->stock).second) out.push_back(r.get());
    }
}
