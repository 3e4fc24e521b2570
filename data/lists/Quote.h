// One row of a user list: a watch-list entry, a portfolio position or an account-history entry,
// and also the row the stock list makes for a plain stock and the portfolio's summary rows.
// It points to its stock, carries the trade fields the user entered, a memo and the fee and
// tax snapshots of both sides, computes the values of a position, and keeps a ready-made
// display text for every position column of the list.
//
// Units: prices in tenths of a yen; amounts, commissions and taxes in yen (64-bit where prices
// and shares multiply); ratios in 1/10 000. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/common/Bill.h"
#include "data/common/RecordPart.h"
#include "data/money/Tax.h"

class CStock;
struct PositionRowValues;

// Bits of a row's flags word.
namespace RowFlag {
constexpr uint32_t kListOwned = 0x1;      // made by the list view, which deletes it with its row
constexpr uint32_t kStockRow = 0x2;       // stands for its stock: the comment is the stock's memo
constexpr uint32_t kWatch = 0x4;          // watch-list row
constexpr uint32_t kHoldOpen = 0x10;      // holding row of the asset folder, sheet 持株損益
constexpr uint32_t kHoldAll = 0x20;       // holding row of the asset folder, sheet 通算損益
constexpr uint32_t kPosition = 0x40;      // portfolio position
constexpr uint32_t kHistory = 0x80;       // history entry
constexpr uint32_t kSumOpen = 0x100;      // "合計 【含み損益】"
constexpr uint32_t kSumSettled = 0x200;   // "合計 【実現損益】"
constexpr uint32_t kSumTotal = 0x400;     // "合計 【損益】"
constexpr uint32_t kAllOpen = 0x1000;     // "全体 【含み損益】"
constexpr uint32_t kAllSettled = 0x2000;  // "全体 【実現損益】"
constexpr uint32_t kAllTotal = 0x4000;    // "全体 【損益】"
constexpr uint32_t kSummaryRecord = 0x10000;  // row of a summary stock record (asset folder)
constexpr uint32_t kPlaceholder = 0x100000;   // the code is not in the universe
constexpr uint32_t kSummaryMask = 0x17700;    // any summary row
}  // namespace RowFlag

// Portfolio kinds.
namespace FolioKind {
constexpr int kCashBuy = 1;
constexpr int kMarginBuy = 2;
constexpr int kMarginSell = 3;
constexpr int kSettled = 4;
}  // namespace FolioKind

// History kinds.
namespace HistKind {
constexpr int kSale = 1;
constexpr int kPurchase = 2;
constexpr int kDeposit = 3;
constexpr int kWithdrawal = 4;
constexpr int kIncome = 5;
constexpr int kExpense = 6;
constexpr int kDividend = 7;
constexpr int kTax = 8;
}  // namespace HistKind

// Kind and tax-type texts; "---" outside the tables.
const char* FolioKindText(int kind);
const char* HistKindText(int kind);
const char* TaxTypeText(int taxType);

// The display texts of a position or history row. A plain stock row never has them: they are
// made by the row's first formatting (Update, FormatDates, SetAccountName) and read as their
// defaults until then, so the thousands of rows of a market folder do not each carry them.
struct QuoteTexts {
    std::string kindText = "---";
    std::string buyDateText = "---";
    std::string sellDateText = "---";
    std::string buyPriceText = "---";
    std::string sellPriceText = "---";
    std::string sharesText = "---";
    std::string taxTypeText = TaxTypeText(7);
    std::string takeProfitText = "---";
    std::string stopLossText = "---";
    std::string buyAmountText = "---";
    std::string buyValueText = "---";
    std::string sellAmountText = "---";
    std::string sellValueText = "---";
    std::string grossProfitText = "---";
    std::string feesText = "---";
    std::string taxesText = "---";
    std::string netProfitText = "---";
    std::string netRatioText = "---";
    std::string grossRatioText = "---";
    std::string dayNetText = "---";
    std::string dayGrossText = "---";
    // History.
    std::string amountText = "---";
    std::string principalText = "---";
    std::string balanceText = "---";
    std::string accountText = "---";
};

class CQuote : public CBill {
public:
    static constexpr size_t kMemoBytes = 127;  // CP932 bytes

    CQuote();
    ~CQuote() override = default;
    CQuote(const CQuote&) = default;
    CQuote& operator=(const CQuote&) = default;

    bool HasFlag(uint32_t bits) const { return (flags & bits) != 0; }
    bool IsSummary() const { return HasFlag(RowFlag::kSummaryMask); }
    // Kind 1 or 2.
    bool IsLongPosition() const {
        return kind == FolioKind::kCashBuy || kind == FolioKind::kMarginBuy;
    }

    // Recomputes the values and texts of a portfolio row or a summary row (the values of a
    // summary row are summed by the portfolio; only its texts and ratios are made here).
    void Update();
    // The texts of a history row: date, kind, amount, principal and balance.
    void FormatDates();
    // History rows: the account folder's name, "ERR" when the folder does not exist (null).
    void SetAccountName(const char* name);
    // Tabs and line breaks become blanks in text (the caller's text, cut to kMemoBytes, is what
    // is kept); an empty text is no memo. False when the memo stays as it was.
    bool SetMemo(std::string& text);
    bool SetMemo(std::string_view text) {
        std::string s(text);
        return SetMemo(s);
    }
    bool HasMemo() const { return !memo_.empty(); }
    const std::string& Memo() const { return memo_; }

    // The row's text of a list column; "---" for a column the row has no value for.
    const char* GetColumnText(int column) const;
    // The texts as formatted; the defaults before the row's first formatting.
    const QuoteTexts& Texts() const;
    // The texts to write, made at the first call.
    QuoteTexts& MutableTexts();

    // The values a stock's position totals sum.
    PositionRowValues PositionValues() const;

    // Adds the value fields of another row (the portfolio's summary rows).
    void AddValues(const CQuote& row);
    void ClearValues();

    // ---- Fields ----
    CStock* stock = nullptr;  // not owned
    int folder = 0;
    std::string code;  // 4 characters; "0" for a cash entry of the history
    int kind = 0;
    int buyPrice = 0;
    int buyYear = 0, buyMonth = 0, buyDay = 0;
    int sellPrice = 0;
    int sellYear = 0, sellMonth = 0, sellDay = 0;
    int shares = 0;
    int taxType = 7;
    int takeProfit = 0;  // 0 = none
    int stopLoss = 0;

    int64_t buyAmount = 0;
    int buyCommission = 0;
    int buyCommissionTax = 0;
    int64_t buyValue = 0;
    int64_t sellAmount = 0;
    int sellCommission = 0;
    int sellCommissionTax = 0;
    int gainsTax = 0;
    int64_t sellValue = 0;
    int64_t grossProfit = 0;
    int fees = 0;             // both commissions, an unknown one counted as 0
    bool feeUnknown = false;  // a commission of the row is unknown: its fees show "---"
    int taxes = 0;
    int64_t netProfit = 0;
    int netRatio = 0;    // 1/10 000
    int grossRatio = 0;  // 1/10 000
    int64_t dayNet = 0;
    int64_t dayGross = 0;

private:
    std::string memo_;              // empty when there is none
    RecordPart<QuoteTexts> texts_;  // a copy of the row copies its texts

public:
    CTax buyTax;   // fee plan and tax rates of the buy side
    CTax sellTax;  // of the sell side

    // History.
    int amount = 0;         // signed yen
    int64_t principal = 0;  // running total of deposits and withdrawals
    int64_t balance = 0;    // running total of all amounts

    uint32_t flags = 0;

private:
    bool IsCodeLength4() const;
    void UpdatePosition();
    void FormatValues();
};

// Row-list operations shared by the portfolio and the account history, whose rows mark their
// stocks with one stock flag each.
using QuoteRows = std::vector<std::unique_ptr<CQuote>>;

// Removes the given rows that the list holds, clearing stockFlag on their stocks; true when
// any was removed.
bool RemoveQuoteRows(QuoteRows& rows, const std::vector<CQuote*>& victims, uint32_t stockFlag);
// Drops the rows of folder n, clearing stockFlag on their stocks, and renumbers the folders
// after it.
void DeleteFolderRows(QuoteRows& rows, int n, uint32_t stockFlag);
// Folder numbers after folder `from` moved to position `to` of the tree.
void RenumberMovedFolder(QuoteRows& rows, int from, int to);
// Puts the rows into the folder; true when any row changed folder.
bool MoveRowsToFolder(const std::vector<CQuote*>& rows, int folder);
