/*
 * Keeps the account entries as owned rows in list order, beside a second view of plain pointers
 * sorted by date. Loading, adding, removing, deleting a folder and moving rows all change the row
 * list and finish in Recalc, which rebuilds the view, the running figures in each row and the
 * three totals, then calls the balance listener. GetRows reads only that view. The universe must
 * be set before Load or AddEntry, because every entry is tied to one of its stock records.
 */
#include "data/lists/DocHist.h"

#include <algorithm>
#include <tuple>

#include "data/DataFolder.h"
#include "data/common/DataChanges.h"
#include "data/common/MessageBox.h"
#include "data/lists/ListRecords.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"

namespace {
// Year, then month, then day; compared field by field, since a stored date can hold any ints.
bool IsEarlier(const CQuote& a, const CQuote& b) {
    // The year decides first, so 2023/12/31 comes before 2024/1/1. Equal dates are earlier in
    // neither direction, which lets the stable sort keep their list order.
    return std::tie(a.buyYear, a.buyMonth, a.buyDay) < std::tie(b.buyYear, b.buyMonth, b.buyDay);
}

bool IsPrincipalKind(int kind) {
    return kind == HistKind::kDeposit || kind == HistKind::kWithdrawal;
}
}  // namespace

CDocHist::CDocHist() = default;
CDocHist::~CDocHist() = default;

void CDocHist::MarkChanged() {
    dirty_ = true;
    NoteDataChange();
}

std::string CDocHist::FilePath() const {
    return (dataFolder_ ? *dataFolder_ : TheDataFolder()).FilePath(kFileName);
}

int CDocHist::Load(bool clear) {
    // loaded_ stays false here, so a later unforced Save does not write a list that was never
    // read.
    if (universe_ == nullptr) return 0;
    loaded_ = true;
    if (clear) {
        // The view points into rows_, so it is emptied before the rows are destroyed.
        dated_.clear();
        rows_.clear();
    }
    // Whether a line of a work file left by a stopped save reads, without taking it in.
    const auto readable = [](std::string_view line) {
        listfile::HistRecord rec;
        return listfile::ParseHistLine(line, rec);
    };
    listfile::LoadListFile(FilePath(), readable, [&](std::string_view line) {
        listfile::HistRecord rec;
        if (!listfile::ParseHistLine(line, rec)) return false;
        auto row = std::make_unique<CQuote>();
        CQuote& r = *row;
        r.flags = RowFlag::kHistory;
        r.folder = rec.folder;
        r.buyYear = rec.year, r.buyMonth = rec.month, r.buyDay = rec.day;
        r.kind = rec.kind;
        r.amount = rec.amount;
        r.shares = rec.shares;
        if (rec.memo != listfile::kNoMemo) r.SetMemo(rec.memo);
        CStock* stock = universe_->FindStock(rec.code, kRefresh);
        // An unknown code does not lose the entry: the universe gets a new record for it and the
        // row is marked as a placeholder.
        if (stock == nullptr) {
            stock = universe_->AddStock(rec.code);
            if (stock == nullptr) return false;
            r.flags |= RowFlag::kPlaceholder;
            // Added after the start loaded the stored quotes: its own is looked up here.
            universe_->Refresh(stock);
        }
        r.stock = stock;
        // Only a four-character code is kept as it stands; any other becomes "0", the same form
        // AddEntry gives a cash entry.
        if (rec.code.size() == 4) {
            r.code = rec.code;
        } else {
            // A cash entry.
            r.code.assign(1, '0');  // (GCC 12 warns wrongly on assigning the literal)
            r.flags |= RowFlag::kPlaceholder;
        }
        rows_.push_back(std::move(row));
        return true;
    });
    Recalc();
    if (clear) MarkChanged();
    return static_cast<int>(rows_.size());
}

bool CDocHist::Save(bool force) {
    // True also means that there was nothing to write.
    if (!force && !(loaded_ && dirty_)) return true;
    return savedLines_.Save(FilePath(), rows_, [](const auto& row, listfile::HistRecord& rec) {
        const CQuote& r = *row;
        if (r.code.size() == 4) {
            rec.code = r.code;
        } else {
            rec.code.assign(1, '0');
        }
        rec.folder = r.folder;
        rec.year = r.buyYear, rec.month = r.buyMonth, rec.day = r.buyDay;
        rec.kind = r.kind;
        rec.amount = r.amount;
        rec.shares = r.shares;
        rec.memo = r.Memo();
        return true;
    });
}

void CDocHist::ForgetSavedLines() {
    savedLines_.Forget();
}

CQuote* CDocHist::AddEntry(int folder, const std::string& code, int year, int month, int day,
                           int kind, int amount, int shares, const char* memo) {
    if (universe_ == nullptr) return nullptr;
    const bool stockCode = code.size() == 4;
    // A cash entry belongs to the universe's blank record.
    CStock* stock = universe_->FindStock(stockCode ? code : std::string(), kRefresh);
    if (stock == nullptr) {
        MessageBoxOk("該当する銘柄がありません");
        return nullptr;
    }
    auto row = std::make_unique<CQuote>();
    CQuote& r = *row;
    r.folder = folder;
    r.code = stockCode ? code : "0";
    r.buyYear = year, r.buyMonth = month, r.buyDay = day;
    r.kind = kind;
    r.amount = amount;
    r.shares = shares;
    r.stock = stock;
    r.flags = RowFlag::kHistory | (stockCode ? 0 : RowFlag::kPlaceholder);
    if (memo != nullptr) r.SetMemo(std::string_view(memo));
    // Taken before the move empties the pointer. It stays valid when the vector grows, since only
    // the owning pointers are relocated.
    CQuote* added = row.get();
    rows_.push_back(std::move(row));
    MarkChanged();
    Recalc();
    return added;
}

bool CDocHist::RemoveRows(const std::vector<CQuote*>& rows) {
    // The view still points at removed rows until Recalc rebuilds it, so nothing may read it in
    // between.
    if (!RemoveQuoteRows(rows_, rows, StockFlag::kHistory)) return false;
    MarkChanged();
    Recalc();
    return true;
}

void CDocHist::DeleteFolder(int n) {
    DeleteFolderRows(rows_, n, StockFlag::kHistory);
    MarkChanged();
    Recalc();
}

void CDocHist::MoveFolder(int from, int to) {
    RenumberMovedFolder(rows_, from, to);
    MarkChanged();
}

bool CDocHist::MoveRows(int folder, const std::vector<CQuote*>& rows) {
    if (!MoveRowsToFolder(rows, folder)) return false;
    MarkChanged();
    Recalc();
    return true;
}

void CDocHist::SetCurrentFolder(int folder) {
    // The running figures depend on the shown folder, so only a real change of folder needs a new
    // pass.
    if (folder == currentFolder_) return;
    currentFolder_ = folder;
    Recalc();
}

void CDocHist::Recalc() {
    // Amounts are added with their sign. A deposit of 1000, another kind of entry of -300 and a
    // withdrawal of -200 give balances 1000, 700, 500 and principals 1000, 1000, 800. Folder 0
    // takes in every account.
    principal_ = balance_ = overall_ = 0;
    // Date order, entries of one date in list order. Only this view is sorted: the list keeps
    // the order of loading and adding, which is the order of the file.
    dated_.clear();
    dated_.reserve(rows_.size());
    for (const auto& row : rows_) dated_.push_back(row.get());
    std::stable_sort(dated_.begin(), dated_.end(),
                     [](const CQuote* a, const CQuote* b) { return IsEarlier(*a, *b); });
    std::string name;
    for (CQuote* row : dated_) {
        CQuote& r = *row;
        if (r.stock != nullptr) r.stock->SetFlags(StockFlag::kHistory);
        if (currentFolder_ == 0 || currentFolder_ == r.folder) {
            if (IsPrincipalKind(r.kind)) principal_ += r.amount;
            r.principal = principal_;
            balance_ += r.amount;
            r.balance = balance_;
        } else {
            // Running totals belong to the shown account only.
            r.principal = r.balance = 0;
        }
        overall_ += r.amount;
        r.FormatDates();
        // The string is reused for each row, so it is emptied to keep one account's name from
        // reaching the next.
        name.clear();
        const bool exists = accountName_ && accountName_(r.folder, name);
        r.SetAccountName(exists ? name.c_str() : nullptr);
    }
    // Called last, because the listener may read the totals and needs them complete.
    if (balanceChanged_) balanceChanged_();
}

int CDocHist::GetRows(std::vector<CQuote*>& out, uint32_t sheet) const {
    int n = 0;
    // Walking the view backwards also puts the later of two entries of one date first. Rows are
    // appended to out, and the result counts only those added here.
    for (auto it = dated_.rbegin(); it != dated_.rend(); ++it) {
        CQuote* r = *it;
        if (currentFolder_ != 0 && r->folder != currentFolder_) continue;
        if (sheet == HistSheet::kDepositsWithdrawals && !IsPrincipalKind(r->kind)) continue;
        out.push_back(r);
        ++n;
    }
    return n;
}
