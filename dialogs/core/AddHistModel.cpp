/*
 * Carries one account-history entry from the dialog's controls to the document. Init settles which
 * row the dialog works from and fills the texts, lists and states; the handlers keep them in step
 * when the kind or the code changes; OnAdd validates what is there and hands it over. The index of
 * the kind list ties these together: it decides whether the code box is live, what a portfolio row
 * supplies, and the stored kind, which is the index plus one. Init has to run before the handlers,
 * since it loads the lists they index and settles the row.
 */
#include "dialogs/core/AddHistModel.h"

#include "data/common/Helpers.h"
#include "data/lists/Quote.h"
#include "data/money/Calc.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "doc/QuoDoc.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/RecordLock.h"

namespace {

// The order is the kind code: entry i is stored as kind i + 1. Odd kinds bring money in and even
// kinds take it out, which OnAdd uses for its sign check.
constexpr const char* kKinds[] = {"売付", "買付", "入金", "出金", "収入", "支出", "配当", "税金"};
constexpr size_t kCodeBytes = 31;

bool IsPortfolioRow(const CQuote& row) {
    return (row.flags & (RowFlag::kStockRow | RowFlag::kHistory)) == 0;
}

bool IsCode4(const std::string& code) {
    return code.size() == 4 && IsEquityCode(code);
}

}  // namespace

void CAddHistModel::Init() {
    // A row the opener set wins; the fallback may still be null, so the uses below test for it.
    if (row == nullptr) row = HistDialogPreselection(doc_.CurrentRow());
    fields_.SetEntries(kKind, {std::begin(kKinds), std::end(kKinds)});
    // Purchase is the default. A history row's kind 3 selects index 2, while a kind outside 1 to 8
    // leaves the default.
    int kindIndex = 1;
    if (row != nullptr) {
        // Set for a row taken from the list too, so OnAdd then ends the dialog after one entry.
        closeAfterAdd_ = true;
        if (row->HasFlag(RowFlag::kHistory) && row->kind >= 1 && row->kind <= 8)
            kindIndex = row->kind - 1;
    }
    fields_.SetState(kKind, kindIndex);

    date = Today();
    if (row != nullptr && !row->HasFlag(RowFlag::kStockRow) && row->HasFlag(RowFlag::kHistory)) {
        const DateParts own{row->buyYear, row->buyMonth, row->buyDay};
        if (own.IsComplete()) date = own;
    }

    fields_.SetEntries(kTree, doc_.FolderNames(7));
    // Later sources win: the settings' folder, then the opener's, then that of a history row.
    int account = doc_.Settings().GetFolder();
    if (folder >= 0) account = folder;
    if (row != nullptr && row->HasFlag(RowFlag::kHistory)) account = row->folder;
    fields_.SetState(kTree, EntryIndexWithin(account, fields_.Entries(kTree).size()));

    if (row != nullptr) {
        if (row->HasMemo()) {
            fields_.SetText(kComment, row->Memo());
        } else if (row->stock != nullptr) {
            plat::SharedRecordLock lock(doc_.Universe().RecordLock());
            fields_.SetText(kComment, row->stock->memo);
        }
        if (row->stock != nullptr && IsCode4(row->stock->code))
            fields_.SetText(kCode, row->stock->code);
        if (!row->HasFlag(RowFlag::kStockRow)) {
            if (row->HasFlag(RowFlag::kHistory)) {
                if (row->amount != 0) fields_.SetText(kAmount, std::to_string(row->amount));
            } else {
                // Reads the kind list's state and replaces the date, so it must come after both
                // were set above.
                FillFromPosition();
            }
        }
    }
    fields_.SetText(kStatus, kPrompt);
    EnableStock();
}

void CAddHistModel::FillFromPosition() {
    if (row == nullptr || !IsPortfolioRow(*row)) return;
    const int index = KindIndex();
    int64_t amount = 0;
    DateParts own;
    if (index == 0) {
        own = {row->sellYear, row->sellMonth, row->sellDay};
        amount = CCalc::ProfitLoss(row->buyPrice, row->sellPrice, row->shares, row->taxType,
                                   &row->sellTax);
    } else if (index == 1) {
        own = {row->buyYear, row->buyMonth, row->buyDay};
        // A purchase takes money out: a cost of 500000 with fee becomes -500000, the sign OnAdd
        // demands for kind 2.
        amount = -CCalc::AmountWithFee(row->buyPrice, row->shares, &row->buyTax);
    } else {
        date = Today();
        return;
    }
    date = own.IsComplete() ? own : Today();
    // OnAdd reads the text back into an int, hence the clamp of the 64-bit amount.
    if (amount != 0) fields_.SetText(kAmount, std::to_string(ClampToInt(amount)));
}

void CAddHistModel::EnableStock() {
    const bool stockKind = KindIndex() == 0 || KindIndex() == 1;
    fields_.Enable({kStockLabel, kCode}, stockKind);
}

void CAddHistModel::OnCodeChange() {
    plat::SharedRecordLock lock(doc_.Universe().RecordLock());
    if (finder_.OnCodeChange(fields_.Text(kCode))) fields_.SetEntries(kResults, finder_.RowTexts());
}

void CAddHistModel::OnResultClick(int index) {
    const std::optional<std::string> code = finder_.CodeOfRow(index);
    if (!code) return;
    // Stored first, because OnCodeChange searches by the field's text.
    fields_.SetText(kCode, *code);
    OnCodeChange();
}

void CAddHistModel::OnKindChange(int index) {
    if (index < 0 || index > 7) return;
    // Both calls below read the kind from this state, so it has to be set before them.
    fields_.SetState(kKind, index);
    FillFromPosition();
    EnableStock();
}

std::vector<FieldCheck> CAddHistModel::Checks() const {
    return {FieldCheck::Optional(kAmount, kFieldMin, kFieldMax),
            FieldCheck::Text(kComment, kCommentBytes)};
}

CAddHistModel::Added CAddHistModel::OnAdd() {
    const int kind = KindIndex() + 1;
    std::string code = "0";  // a cash entry
    if (kind == HistKind::kSale || kind == HistKind::kPurchase) {
        // The edit's buffer held 31 bytes: the cut falls on a whole character.
        const std::string text = plat::Cp932Cut(fields_.Text(kCode), kCodeBytes);
        const CStock* stock = nullptr;
        {
            plat::SharedRecordLock lock(doc_.Universe().RecordLock());
            stock = doc_.Universe().FindStockByName(text);
        }
        if (stock == nullptr || stock->code.size() != 4) return {AddResult::kRefused, kNoStock};
        // The entry gets the stock's own code, whatever form the typed text had.
        code = stock->code;
    }
    const int amount = FieldSigned(fields_.Text(kAmount));
    if (amount == 0) return {AddResult::kRefused, kNoAmount};
    // A deposit (kind 3) of -5000 is refused here, a withdrawal (kind 4) of 5000 on the next line.
    if (kind % 2 == 1 && amount < 0) return {AddResult::kRefused, kPlusOnly};
    if (kind % 2 == 0 && amount > 0) return {AddResult::kRefused, kMinusOnly};
    // The zero tests come first, so DaysInMonth is asked once each part has passed; 31 April then
    // fails as 31 > 30.
    if (YearPart(date.year) == 0 || MonthPart(date.month) == 0 || DayPart(date.day) == 0 ||
        date.day > plat::DaysInMonth(date.year, date.month))
        return {AddResult::kRefused, kBadDate};

    // Without an account chosen nothing is added, and what was typed stays.
    const int account = fields_.State(kTree);
    if (account < 0) return {AddResult::kRefused, {}};
    doc_.AddHistoryEntry(account, code, date, kind, amount, 0, CutComment(fields_.Text(kComment)));
    fields_.SetText(kStatus, kAdded);
    doc_.Settings().SetFolder(account);
    if (closeAfterAdd_) return {AddResult::kAddedClose, {}};
    row = nullptr;
    // Kind, date and account stay, ready for a run of similar entries.
    for (int id : {kCode, kAmount, kComment}) fields_.SetText(id, "");
    return {AddResult::kAddedStay, {}};
}
