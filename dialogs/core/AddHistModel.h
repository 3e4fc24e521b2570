// The trade-history dialog's model: adds one account-history entry (a sale, a purchase, a
// deposit, a withdrawal, income, an expense, a dividend or a tax) to the account chosen in its
// folder tree.
//
// Contract: the opener may set the account folder and a preselected row before Init; without
// a row the list's current row is taken unless it is a summary row. A row fills the kind, the
// date, the amount and the comment from itself. OnAdd checks in order (the stock of a sale or
// purchase, the amount and its sign by kind, the date), adds through the document and either
// closes (a row was preselected) or clears the stock, amount and comment for the next entry.
#pragma once

#include <string>

#include "dialogs/core/FieldCheck.h"
#include "dialogs/core/TradeKit.h"

class CAddHistModel {
public:
    enum : int {
        kStockLabel = 2023,
        kCode = CStockFinder::kCodeEdit,
        kResults = CStockFinder::kResultList,
        kTree = 1324,
        kKind = 1143,
        kAmount = 1138,
        kDate = 1325,
        kComment = 1104,
        kStatus = 1108,
        kAdd = 1002,
        kClose = 1003,
    };
    static constexpr const char* kPrompt = "取引情報を入力してください。";
    static constexpr const char* kAdded = "取引履歴を追加しました。";
    static constexpr const char* kNoStock = "該当する銘柄がありません";
    static constexpr const char* kNoAmount = "取引額を入力してください";
    static constexpr const char* kPlusOnly = "取引額をプラス値で入力してください";
    static constexpr const char* kMinusOnly = "取引額をマイナス値で入力してください";
    static constexpr const char* kBadDate = "取引日を正しく入力してください";

    explicit CAddHistModel(ITradeDoc& doc) : doc_(doc), finder_(doc.Universe()) {}

    // ---- Set by the opener ----
    int folder = -1;        // account folder; -1: the one last used
    CQuote* row = nullptr;  // preselected row (not owned)

    // The date picker's date; the window copies it both ways.
    DateParts date;

    void Init();
    // What the add checks before it runs: the signed amount and the comment.
    std::vector<FieldCheck> Checks() const;
    void OnCodeChange();
    void OnResultClick(int row);
    void OnKindChange(int index);

    enum class AddResult { kRefused, kAddedStay, kAddedClose };
    struct Added {
        AddResult result;
        std::string message;
    };
    Added OnAdd();

    CDialogFields& Fields() { return fields_; }
    const CDialogFields& Fields() const { return fields_; }
    bool ClosesAfterAdd() const { return closeAfterAdd_; }

private:
    // The date and amount a held portfolio row gives the kind (sale: its sale, purchase: its
    // purchase); other kinds take today and keep the amount.
    void FillFromPosition();
    void EnableStock();
    int KindIndex() const { return fields_.State(kKind); }

    ITradeDoc& doc_;
    CDialogFields fields_;
    CStockFinder finder_;
    bool closeAfterAdd_ = false;
};
