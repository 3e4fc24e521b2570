/*
 * Keeps the watch list as rows that each tie a folder to a stock. The targets, base price, base
 * date and memo live in the stock, so several rows of one stock share them, and Save reads them
 * back from there. Each stock also carries a watch mark and one watch folder, which adding,
 * removing and renumbering keep in step with the rows. Changes are noted in one flag for the whole
 * process, not in the object, and an unforced Save depends on it.
 */
#include "data/lists/DocSelect.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

#include "data/DataFolder.h"
#include "data/common/DataChanges.h"
#include "data/common/Helpers.h"
#include "data/common/MessageBox.h"
#include "data/lists/ListRecords.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"

namespace {
// Set by the quote workers as well as the UI thread.
std::atomic<bool> g_watchDirty{false};

constexpr const char* kNoSuchStock = "該当する銘柄がありません";

}  // namespace

void SetWatchListDirty() {
    // Relaxed order is enough because the flag stands alone: no reader uses it to decide whether
    // other data is ready.
    g_watchDirty.store(true, std::memory_order_relaxed);
    NoteDataChange();
}
bool IsWatchListDirty() {
    return g_watchDirty.load(std::memory_order_relaxed);
}
void ClearWatchListDirty() {
    g_watchDirty.store(false, std::memory_order_relaxed);
}

CDocSelect::CDocSelect() {
    // This resets the flag shared by the process, so changes noted before the construction no
    // longer cause an unforced save.
    ClearWatchListDirty();
}

CDocSelect::~CDocSelect() = default;

std::string CDocSelect::FilePath() const {
    return (dataFolder_ ? *dataFolder_ : TheDataFolder()).FilePath(kFileName);
}

int CDocSelect::Load(bool clear) {
    if (universe_ == nullptr) return 0;
    loaded_ = true;
    if (clear) {
        // The rows' stocks leave the watch list with them, so that none keeps its mark or its
        // folder when the new file does not hold it.
        for (const auto& row : rows_) {
            if (row->stock != nullptr) row->stock->SetWatchListed(false, -1);
        }
        rows_.clear();
    }
    // Whether a line of a work file left by a stopped save reads, without taking it in.
    const auto readable = [](std::string_view line) {
        listfile::WatchRecord rec;
        return listfile::ParseWatchLine(line, rec);
    };
    const bool found = listfile::LoadListFile(FilePath(), readable, [&](std::string_view line) {
        listfile::WatchRecord rec;
        if (!listfile::ParseWatchLine(line, rec)) return false;
        CStock* stock = universe_->FindStock(rec.code, kRefresh);
        const bool placeholder = stock == nullptr;
        if (placeholder) stock = universe_->AddStock(rec.code);
        if (stock == nullptr) return false;
        stock->SetFlags(StockFlag::kWatch);
        // A stock listed in several folders has one line for each, and the values of the last line
        // read stay in the stock.
        stock->alarm.SetLowerTarget(rec.lowerTarget);
        stock->alarm.SetUpperTarget(rec.upperTarget);
        stock->alarm.SetBasePrice(rec.basePrice);
        stock->alarm.SetBaseDate(rec.year, rec.month, rec.day);
        if (rec.memo != listfile::kNoMemo) stock->SetMemoLine(rec.memo);
        // The first line wins here: a stock without a folder that is read in folder 2 and then in
        // folder 5 keeps 2.
        if (stock->watchFolder == -1) stock->watchFolder = rec.folder;
        auto row = std::make_unique<CQuote>();
        row->flags =
            RowFlag::kStockRow | RowFlag::kWatch | (placeholder ? RowFlag::kPlaceholder : 0);
        row->folder = rec.folder;
        row->stock = stock;
        row->code = stock->code;
        rows_.push_back(std::move(row));
        return true;
    });
    if (!found) return 0;
    // Now that their watch flags and targets are set, the stocks' notification figures are
    // computed again (a placeholder added above gets its stored quote first).
    std::unordered_set<CStock*> done;
    // The insertion succeeds only the first time, so a stock with several rows is computed once.
    for (const auto& row : rows_)
        if (done.insert(row->stock).second) universe_->Recompute(row->stock);
    if (clear) SetWatchListDirty();
    return static_cast<int>(rows_.size());
}

bool CDocSelect::Save(bool force) {
    if (!force && !(loaded_ && IsWatchListDirty())) return true;
    return savedLines_.Save(FilePath(), rows_, [](const auto& row, listfile::WatchRecord& rec) {
        const CStock* s = row->stock;
        // A row without a stock, or whose stock has lost its watch mark, supplies no record.
        if (s == nullptr || !s->HasFlag(StockFlag::kWatch)) return false;
        rec.code = s->code;
        rec.folder = row->folder;
        rec.lowerTarget = s->alarm.LowerTarget();
        rec.upperTarget = s->alarm.UpperTarget();
        rec.year = s->alarm.BaseYear();
        rec.month = s->alarm.BaseMonth();
        rec.day = s->alarm.BaseDay();
        rec.basePrice = s->alarm.BasePrice();
        rec.memo = s->memo;
        return true;
    });
}

void CDocSelect::ForgetSavedLines() {
    savedLines_.Forget();
}

CQuote* CDocSelect::AddCode(int folder, const std::string& code) {
    CStock* stock = universe_ != nullptr ? universe_->FindStock(code, kRefresh) : nullptr;
    if (stock == nullptr) {
        MessageBoxOk(kNoSuchStock);
        return nullptr;
    }
    return AddStock(folder, stock);
}

CQuote* CDocSelect::AddStock(int folder, CStock* stock) {
    if (stock == nullptr) return nullptr;
    // Stocks whose code is not four characters long are refused with the same message as an
    // unknown code.
    if (stock->code.size() != 4) {
        MessageBoxOk(kNoSuchStock);
        return nullptr;
    }
    auto row = std::make_unique<CQuote>();
    row->flags = RowFlag::kStockRow | RowFlag::kWatch;
    row->folder = folder;
    row->stock = stock;
    row->code = stock->code;
    // The mark and folder are set before the figures below are computed, as Load also does.
    stock->SetWatchListed(true, folder);
    stock->funda.Recalc();
    stock->alarm.Evaluate();
    // Zero stands for no base price yet, so a stock that already has one keeps it when it is added
    // to another folder. For an ordinary stock a price of 12340 gives a base price of 1234.
    if (stock->alarm.BasePrice() == 0) {
        // The base price is kept in the target unit: whole yen for ordinary stocks.
        stock->alarm.SetBasePrice(stock->IsEquity() ? DivRound(stock->price, 10, true)
                                                    : stock->price);
        stock->alarm.SetBaseDate(0, 0, 0);
    }
    SetWatchListDirty();
    // The row goes before the first one with a higher record number, or at the end if there is
    // none. Adding number 20 to 10, 20, 30 puts it after the existing 20.
    auto pos = std::find_if(rows_.begin(), rows_.end(), [&](const auto& r) {
        return r->stock != nullptr && r->stock->recordNumber > stock->recordNumber;
    });
    CQuote* added = row.get();
    rows_.insert(pos, std::move(row));
    return added;
}

bool CDocSelect::AddStocks(int folder, const std::vector<CStock*>& stocks) {
    bool any = false;
    for (CStock* s : stocks) {
        // Null or refused stocks are passed over; one success is enough for true.
        if (s != nullptr && AddStock(folder, s) != nullptr) any = true;
    }
    return any;
}

bool CDocSelect::MoveRows(int folder, const std::vector<CQuote*>& rows) {
    bool any = false;
    for (CQuote* r : rows) {
        if (r->stock != nullptr && r->stock->HasFlag(StockFlag::kWatch)) {
            r->folder = folder;
            any = true;
        }
    }
    if (any) SetWatchListDirty();
    return any;
}

// Takes the stock off the list, then puts it back with the folder of the first row that still
// holds it. `except` is a row about to be erased, which must not count; it is null when the rows
// are already gone.
void CDocSelect::ReleaseStock(CStock* stock, const CQuote* except) {
    stock->SetWatchListed(false, -1);
    for (const auto& r : rows_) {
        if (r.get() != except && r->stock == stock) {
            stock->SetWatchListed(true, r->folder);
            return;
        }
    }
}

bool CDocSelect::RemoveRows(const std::vector<CQuote*>& rows) {
    bool any = false;
    for (CQuote* victim : rows) {
        // The search compares addresses only, so a pointer that is not in the list is skipped
        // without being read.
        auto it = std::find_if(rows_.begin(), rows_.end(),
                               [&](const auto& r) { return r.get() == victim; });
        if (it == rows_.end()) continue;
        CStock* stock = victim->stock;
        if (stock == nullptr || !stock->HasFlag(StockFlag::kWatch)) continue;
        // Must come before the erase, which destroys the row that `victim` points to.
        ReleaseStock(stock, victim);
        rows_.erase(it);
        any = true;
    }
    if (any) SetWatchListDirty();
    return any;
}

bool CDocSelect::RemoveStocks(const std::vector<CStock*>& stocks) {
    for (CStock* stock : stocks) {
        if (stock == nullptr) continue;
        stock->SetWatchListed(false, -1);
        // Every row of the stock goes, in all folders, so no other row has to be looked for as
        // ReleaseStock does.
        std::erase_if(rows_, [&](const auto& r) { return r->stock == stock; });
    }
    if (!stocks.empty()) SetWatchListDirty();
    return !stocks.empty();
}

void CDocSelect::DeleteFolder(int n) {
    // The stocks' watch folders follow the renumbering; a stock that loses its row in the
    // deleted folder takes the folder of the first row still holding it.
    std::unordered_set<CStock*> released;
    // Limits the step down to once per stock. When folder 2 is deleted, a stock with rows in 4 and
    // 5 and watch folder 4 must end at 3, not 2.
    std::unordered_set<CStock*> seen;
    for (const auto& r : rows_) {
        CStock* s = r->stock;
        if (s == nullptr) continue;
        if (r->folder == n) released.insert(s);
        if (seen.insert(s).second && s->watchFolder > n) --s->watchFolder;
    }
    // Erasing comes before renumbering: otherwise a row of folder n + 1 would become n and be
    // deleted too.
    std::erase_if(rows_, [&](const auto& r) { return r->folder == n; });
    for (const auto& r : rows_) {
        if (r->folder > n) --r->folder;
    }
    // Runs after the renumbering, so that the stocks take the new folder numbers.
    for (CStock* s : released) ReleaseStock(s, nullptr);
    SetWatchListDirty();
}

void CDocSelect::MoveFolder(int from, int to) {
    std::unordered_set<CStock*> seen;
    for (const auto& r : rows_) {
        r->folder = listfile::MovedFolderNumber(r->folder, from, to);
        CStock* s = r->stock;
        // Each stock is mapped once, since a second mapping would move its folder again. The value
        // -1 means no folder and is left alone.
        if (s != nullptr && seen.insert(s).second && s->watchFolder != -1) {
            s->watchFolder = listfile::MovedFolderNumber(s->watchFolder, from, to);
        }
    }
    SetWatchListDirty();
}

int CDocSelect::GetRows(int folder, std::vector<CQuote*>& out) const {
    int n = 0;
    for (const auto& r : rows_) {
        // Folder 0 is matched like any other number here and does not stand for all folders.
        if (r->folder == folder) {
            out.push_back(r.get());
            ++n;
        }
    }
    return n;
}

void CDocSelect::GetFolderStocks(std::vector<CStock*>& out, int folderCount) const {
    // The result is ordered by folder and, within a folder, by list order. A stock held in two
    // folders appears twice, and rows numbered folderCount or higher are left out.
    for (int f = 0; f < folderCount; ++f) {
        for (const auto& r : rows_) {
            if (r->folder != f || r->stock == nullptr) continue;
            out.push_back(r->stock);
        }
    }
}

int CDocSelect::GetAllStocks(std::vector<CStock*>& out) const {
    // Gives one entry per row, so a stock repeats for each folder that holds it.
    for (const auto& r : rows_) out.push_back(r->stock);
    return static_cast<int>(rows_.size());
}
