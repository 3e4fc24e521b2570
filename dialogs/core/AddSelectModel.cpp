/*
 * Backs two ways of filling a watch-list folder. In the first, each change of the code text runs
 * the finder and a single match fills the base price and memo; OnAdd then looks the stock up again
 * from the text, checks it against the folder and passes the entry to the document. The second
 * takes its rows once, at construction, and adds them in one call. Both copy the folder list when
 * built and keep the choice as a position in that copy, -1 meaning none, so folders added later do
 * not appear.
 */
#include "dialogs/core/AddSelectModel.h"

#include "data/common/Helpers.h"
#include "data/lists/Quote.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "doc/FolderTree.h"
#include "doc/FrameInterface.h"
#include "doc/QuoDoc.h"
#include "platform/Cp932.h"
#include "platform/RecordLock.h"

using namespace addselect;

namespace {

// Markets from 16 on are delisted and bankrupt stocks.
constexpr int kFirstDelistedMarket = 16;

// The first `count` characters of a UTF-8 text.
std::string FirstChars(const std::string& text, size_t count) {
    size_t end = 0;
    // Each pass takes a lead byte and then its continuation bytes (10xxxxxx), so the cut cannot
    // split a character. For "あB" and a count of 1 it takes three bytes and returns "あ".
    for (size_t chars = 0; end < text.size() && chars < count; ++chars) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(0, end);
}

}  // namespace

std::vector<WatchFolderItem> WatchFolderItems(const CFolderTree* tree) {
    std::vector<WatchFolderItem> items;
    const FolderList* list = tree ? tree->GetFolderList(FolderKind::kWatch) : nullptr;
    // A null tree and a tree without a watch list both end here with an empty result.
    if (list == nullptr) return items;
    for (const auto& folder : *list) items.push_back({folder->number, folder->name});
    return items;
}

int CurrentWatchFolderItem(const CFolderTree* tree) {
    const CTreeFolder* current = tree ? tree->Remembered(FolderKind::kWatch) : nullptr;
    if (current == nullptr) return -1;
    const std::vector<WatchFolderItem> items = WatchFolderItems(tree);
    // The choice is kept as a position, not a folder number, so the number is searched for: with
    // folders 0, 2 and 5 and the tree on 5, the result is 2.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].folder == current->number) return static_cast<int>(i);
    return -1;
}

int AddSelectBasePrice(const CStock& stock) {
    // A notification base price is returned as stored, with no scaling. An ordinary stock's price
    // is in tenths of a yen, so 12345 gives 1235.
    if (stock.alarm.BasePrice() != 0) return stock.alarm.BasePrice();
    return stock.IsEquity() ? DivRound(stock.price, 10, true) : stock.price;
}

// ---- 504: one stock at a time ----

CAddSelectModel::CAddSelectModel(CQuoDoc& doc, const CFolderTree* tree, const CQuote* current)
    : doc_(doc),
      finder_(doc.Universe()),
      folders_(WatchFolderItems(tree)),
      folderItem_(CurrentWatchFolderItem(tree)) {
    SetText(kStatus, kPrompt);
    std::string code;
    if (current != nullptr && current->stock != nullptr) {
        // The code is copied out in its own scope so that this lock is released before
        // OnCodeChange takes it again.
        plat::SharedRecordLock lock(doc_.Universe().RecordLock());
        code = current->stock->code;
    }
    OnCodeChange(code);
}

void CAddSelectModel::SelectFolderItem(int item) {
    // An item out of range becomes -1, so the other methods can index folders_ after testing the
    // sign alone.
    folderItem_ = item >= 0 && item < static_cast<int>(folders_.size()) ? item : -1;
}

bool CAddSelectModel::TakeFocusRequest() {
    // Reading the request also clears it, so one add moves the focus once.
    const bool request = focusRequest_;
    focusRequest_ = false;
    return request;
}

void CAddSelectModel::ClearStockFields() {
    for (int id : {kBasePrice, kLowerTarget, kUpperTarget, kMemo}) SetText(id, "");
}

void CAddSelectModel::OnCodeChange(std::string text) {
    SetText(kCode, text);
    if (plat::Cp932Length(text) < CStockFinder::kMinSearchBytes) {
        ClearStockFields();
        return;
    }
    // Held to the end of the method, because ShowStockInfo reads the stock's price, flags and memo
    // without locking for itself.
    plat::SharedRecordLock lock(doc_.Universe().RecordLock());
    finder_.OnCodeChange(text);
    fields_.SetEntries(kResults, finder_.RowTexts());
    // Several matches are treated like none: the fields describe one stock or stay blank.
    if (finder_.Results().size() == 1)
        ShowStockInfo(*finder_.Results().front());
    else
        ClearStockFields();
}

void CAddSelectModel::ShowStockInfo(const CStock& stock) {
    SetText(kBasePrice, std::to_string(AddSelectBasePrice(stock)));
    const bool watched = (stock.Flags() & StockFlag::kWatch) != 0;
    // Being watched takes precedence: a watched stock does not get the delisted note, even in
    // market 16 or above.
    if (watched) {
        if (stock.HasMemoLine()) SetText(kMemo, stock.memo);
    } else if (stock.market >= kFirstDelistedMarket) {
        SetText(kMemo, kDelisted);
    }
}

void CAddSelectModel::OnResultClick(int row) {
    // Goes through the same path as typing, so the search and the stock fields follow the clicked
    // code.
    if (const std::optional<std::string> code = finder_.CodeOfRow(row)) OnCodeChange(*code);
}

void CAddSelectModel::OnSetTargets() {
    // Targets come from a single stock's alarm; with no match or several, the target fields are
    // left alone.
    if (finder_.Results().size() != 1) return;
    plat::SharedRecordLock lock(doc_.Universe().RecordLock());
    const CAlarm& alarm = finder_.Results().front()->alarm;
    SetText(kLowerTarget, std::to_string(alarm.AutoLowerTarget()));
    SetText(kUpperTarget, std::to_string(alarm.AutoUpperTarget()));
}

std::vector<FieldCheck> CAddSelectModel::Checks() {
    return {FieldCheck::Optional(kUpperTarget, 0, kFieldMax),
            FieldCheck::Optional(kLowerTarget, 0, kFieldMax),
            FieldCheck::Text(kMemo, kCommentBytes)};
}

void CAddSelectModel::OnAdd() {
    // The shortened code serves both the lookup and the new entry, so the two cannot differ.
    const std::string code = FirstChars(Text(kCode), kCodeChars);
    CStock* stock = nullptr;
    {
        // The lookup may load a stored quote into the record.
        plat::ExclusiveRecordLock lock(doc_.Universe().RecordLock());
        stock = doc_.Universe().FindStock(code, kRefresh);
    }
    const int lower = static_cast<int>(FieldUnsigned(Text(kLowerTarget)));
    const int upper = static_cast<int>(FieldUnsigned(Text(kUpperTarget)));
    const std::string memo = CutComment(Text(kMemo));
    const char* refusal = nullptr;
    // The first test that fails gives the message. The folder test must stand before FolderHolds,
    // whose argument indexes folders_ with folderItem_.
    if (stock == nullptr || stock->code.size() != 4)
        refusal = kNoStock;
    else if (folderItem_ < 0)
        refusal = kNoFolder;
    else if (FolderHolds(folders_[folderItem_].folder, stock))
        refusal = kAlreadyThere;
    // Requested on a refusal as well as after an add, so the user is back at the code either way.
    focusRequest_ = true;
    if (refusal != nullptr) {
        SetText(kStatus, refusal);
        return;
    }
    doc_.AddWatchEntry(folders_[folderItem_].folder, code.c_str(), lower, upper, memo.c_str());
    SetText(kStatus, kAdded);
    if (IMainFrame* frame = doc_.Frame()) frame->UpdateStatusBar();
    OnCodeChange("");
    SetText(kLowerTarget, "");
    SetText(kUpperTarget, "");
    SetText(kMemo, "");
}

bool CAddSelectModel::FolderHolds(int folder, const CStock* stock) const {
    std::vector<CQuote*> rows;
    doc_.WatchList().GetRows(folder, rows);
    // Rows are compared by record pointer, not by code, so the stock passed in must be the
    // universe's own record.
    for (const CQuote* row : rows)
        if (row != nullptr && row->stock == stock) return true;
    return false;
}

// ---- 505: the selected rows ----

CAddSelect2Model::CAddSelect2Model(CQuoDoc& doc, const CFolderTree* tree, std::vector<CQuote*> rows)
    : doc_(doc),
      folders_(WatchFolderItems(tree)),
      folderItem_(CurrentWatchFolderItem(tree)),
      rows_(std::move(rows)) {
    plat::SharedRecordLock lock(doc_.Universe().RecordLock());
    // Loops over rows_ because the parameter has been moved from. Rows skipped here remain in
    // rows_, so position i in texts_ need not be row i.
    for (const CQuote* row : rows_) {
        if (row == nullptr || row->IsSummary() || row->stock == nullptr) continue;
        if (row->stock->code.size() == 4) texts_.push_back(row->stock->displayName);
    }
}

void CAddSelect2Model::SelectFolderItem(int item) {
    folderItem_ = item >= 0 && item < static_cast<int>(folders_.size()) ? item : -1;
}

void CAddSelect2Model::OnAddAll() {
    // Without a chosen folder the call does nothing.
    if (folderItem_ >= 0) doc_.AddItemsToWatchFolder(folders_[folderItem_].folder, rows_);
}
