// The position dialog's model: adds a portfolio position and its account-history entries (the
// purchase, the sale, or both for a round trip already settled).
//
// Contract: the opener may set the folder and a preselected row before Init; without a row
// the list's current row is taken unless it is a summary row (or of a stock not in the
// universe). Prices are in tenths of a yen; the targets follow the price as it is typed
// (take-profit and stop-loss by Option\Calc Eat and Cut); the fee boxes follow each other
// while they show the same plan. OnAdd checks, adds through the document and either closes
// (a row was preselected) or clears the entry fields for the next position. Texts are UTF-8.
#pragma once

#include <optional>
#include <string>

#include "data/money/Tax.h"
#include "dialogs/core/FieldCheck.h"
#include "dialogs/core/TaxFeeModel.h"
#include "dialogs/core/TradeKit.h"

class CAddFolioModel {
public:
    enum : int {
        kCode = CStockFinder::kCodeEdit,
        kResults = CStockFinder::kResultList,
        kKind = 1143,
        kFolder = 1131,
        kAccount = 1192,
        kAmount = 1010,
        kBuyLabel = 2027,
        kBuyPrice = 1005,
        kBuyUnit = 3021,
        kBuyPlan = 1146,
        kSellLabel = 2028,
        kSellPrice = 1006,
        kSellUnit = 3022,
        kSellPlan = 1148,
        kShares = 1058,
        kTaxClass = 1004,
        kBuyDateLabel = 2030,
        kBuyYear = 1170,
        kBuyMonth = 1171,
        kBuyDay = 1172,
        kBuyYearSpin = 1139,
        kBuyMonthSpin = 1140,
        kBuyDaySpin = 1141,
        kSellDateLabel = 2031,
        kSellYear = 1175,
        kSellMonth = 1176,
        kSellDay = 1177,
        kSellYearSpin = 1178,
        kSellMonthSpin = 1179,
        kSellDaySpin = 1180,
        kTakeProfit = 1181,
        kStopLoss = 1182,
        kComment = 1104,
        kAdd = 1002,
        kDetails = 1113,
        kClose = 1003,
    };
    static constexpr const char* kNoStock = "該当する銘柄がありません";
    static constexpr const char* kNoPrice = "買値または売値を入力してください";
    static constexpr const char* kNoShares = "株数を入力してください";

    explicit CAddFolioModel(ITradeDoc& doc);

    // ---- Set by the opener ----
    int folder = -1;        // portfolio folder; -1: the tree's current one
    CQuote* row = nullptr;  // preselected row (not owned)

    void Init();
    // What the add checks before it runs: prices, shares, the two dates, targets, comment.
    std::vector<FieldCheck> Checks() const;
    // Handlers (the window calls them with the edits' texts copied in).
    void OnCodeChange();
    void OnResultClick(int row);
    void OnKindChange(int index);
    void OnBuyPriceChange();
    void OnSellPriceChange();
    void OnSharesChange() { UpdateAmount(); }
    void OnBuyPlanChange(int index);
    void OnSellPlanChange(int index);
    void OnTaxClassChange(int index);
    CTaxFeeModel DetailsModel() const;
    void OnDetailsClosed(const CTaxFeeModel& details, bool ok);

    enum class AddResult { kRefused, kAddedStay, kAddedClose };
    struct Added {
        AddResult result;
        std::string message;  // the refusal's text
    };
    Added OnAdd();

    CDialogFields& Fields() { return fields_; }
    const CDialogFields& Fields() const { return fields_; }
    CStock* SelectedStock() const { return stock_; }
    int KindIndex() const { return kindIndex_; }
    bool ClosesAfterAdd() const { return closeAfterAdd_; }

private:
    void SetDates(const DateParts& buy, const DateParts& sell);
    void SetTargets(int64_t takeProfit, int64_t stopLoss);
    void SelectStock(CStock* stock, bool fill);
    int StockPrice() const;
    int TaxType() const { return fields_.State(kTaxClass) - 1; }
    void UpdateAmount();

    ITradeDoc& doc_;
    CDialogFields fields_;
    CStockFinder finder_;
    CStock* stock_ = nullptr;
    CFees* defaultPlan_ = nullptr;
    CTax buyTax_;
    CTax sellTax_;
    int kindIndex_ = 0;
    bool closeAfterAdd_ = false;
    int eat_ = 15, cut_ = 10;
    DateParts planned_;
};
