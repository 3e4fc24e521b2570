// The model of the properties window: the row behind the stock list's focused row shown on one
// of three pages (a stock, a portfolio position, an account-history entry), its fields as
// control texts keyed by control id, the groups shown and the controls enabled, and the
// handlers of the window's buttons and lists, which write through the document.
//
// Contract: SetItem with the row already shown does nothing (unapplied edits stay); a null
// row shows the empty page, and the list passes null wherever it deletes or clears rows, so
// the model never keeps a row that is gone. Apply writes only what differs from the row; a
// refused history amount writes nothing of the page. Stock records are written under the
// universe's record lock held exclusively, for the writes only, and read under it shared;
// the quote store is written after the lock is let go. Texts are UTF-8. UI thread only.
#pragma once

#include <string>
#include <vector>

#include "data/money/Tax.h"
#include "dialogs/core/FieldCheck.h"
#include "dialogs/core/TradeKit.h"

class CFees;
class CQuoDoc;
class CQuote;
class CStock;

namespace prop {

// ---- Control ids ----
// Shown on every page.
constexpr int kTitle = 1239;
constexpr int kCancel = 1290;
// The common group.
constexpr int kName = 1008;
constexpr int kPrev = 1025;
constexpr int kNext = 1027;
constexpr int kOk = 1291;
constexpr int kApply = 1238;
// The stock page.
constexpr int kPrice = 1017;
constexpr int kEquityDownloaded = 1364;
constexpr int kBpsDownloaded = 1366;
constexpr int kEpsDownloaded = 1368;
constexpr int kDividendDownloaded = 1370;
constexpr int kEquityUser = 1083;
constexpr int kBpsUser = 1091;
constexpr int kEpsUser = 1087;
constexpr int kDividendUser = 1095;
constexpr int kUpperTarget = 1152;
constexpr int kUpperUnit = 3018;
constexpr int kLowerTarget = 1021;
constexpr int kLowerUnit = 3019;
constexpr int kClearTargets = 1165;
constexpr int kResetBase = 1166;
constexpr int kBaseYear = 1240;
constexpr int kBaseMonth = 1241;
constexpr int kBaseDay = 1242;
constexpr int kBasePrice = 1224;
constexpr int kStockMemo = 1266;
// Labels of the stock page that follow the watch-list state.
constexpr int kUpperLabel = 2021;
constexpr int kLowerLabel = 2022;
constexpr int kBaseDateLabel = 2029;
constexpr int kBasePriceLabel = 2033;
constexpr int kStockMemoLabel = 2042;
// The portfolio page.
constexpr int kTradeKind = 1143;
constexpr int kProfit = 1063;
constexpr int kBuyPrice = 1005;
constexpr int kSellPrice = 1006;
constexpr int kBuyPlan = 1146;
constexpr int kSellPlan = 1148;
constexpr int kShares = 1058;
constexpr int kTaxType = 1004;
constexpr int kBuyYear = 1170;
constexpr int kBuyMonth = 1171;
constexpr int kBuyDay = 1172;
constexpr int kSellYear = 1175;
constexpr int kSellMonth = 1176;
constexpr int kSellDay = 1177;
constexpr int kTakeProfit = 1181;
constexpr int kStopLoss = 1182;
constexpr int kFolioMemo = 1287;
constexpr int kDetails = 1113;
constexpr int kSettle = 1213;
constexpr int kBuyPriceLabel = 2027;
constexpr int kBuyPriceUnit = 3021;
constexpr int kSellPriceLabel = 2028;
constexpr int kSellPriceUnit = 3022;
constexpr int kBuyDateLabel = 2030;
constexpr int kSellDateLabel = 2031;
// The history page.
constexpr int kHistKind = 1289;
constexpr int kAccount = 1131;
constexpr int kHistYear = 1252;
constexpr int kHistMonth = 1253;
constexpr int kHistDay = 1254;
constexpr int kAmount = 1138;
constexpr int kHistMemo = 1264;

enum class Page { kNone = 0, kStock = 1, kPortfolio = 2, kHistory = 3 };
enum class Group { kCommon, kStock, kPortfolio, kHistory };

// The market short names of the name line, by market number 0-17.
const char* MarketShortName(int market);

}  // namespace prop

// What the properties window reaches besides the document: the list's steps, the chart, the
// busy cursor, and the two dialogs it runs modally.
class IPropHost {
public:
    virtual ~IPropHost() = default;
    virtual void SelectPrevItem() = 0;
    virtual void SelectNextItem() = 0;
    virtual void RefreshChart() = 0;
    virtual void SetBusy(bool busy) = 0;
    // The tax-and-fee dialog on the working copies: OK writes into them, Cancel leaves them.
    virtual void RunTaxFee(CTax& buy, CTax& sell, bool buyEnabled, bool sellEnabled) = 0;
    // The settlement of an open position (its dialog, then the document's settlement).
    virtual void SettlePosition(CQuote* row) = 0;
};

class CPropModel {
public:
    CPropModel(CQuoDoc& doc, IPropHost& host);
    CPropModel(const CPropModel&) = delete;
    CPropModel& operator=(const CPropModel&) = delete;

    // A different row (or null) is shown; the same row again does nothing.
    void SetItem(CQuote* row);
    // Shows the row again (the page chosen anew and refilled) when one is shown.
    void Refresh();
    void ShowItem();

    prop::Page Page() const { return page_; }
    CQuote* Item() const { return item_; }
    bool GroupShown(prop::Group group) const;

    // The controls' texts, enable states and the entries and selections of lists 1146, 1148
    // and 1004 (state: the selected entry, -1 none).
    CDialogFields& Fields() { return fields_; }
    const CDialogFields& Fields() const { return fields_; }
    const std::string& Text(int id) const { return fields_.Text(id); }
    void SetText(int id, std::string text) { fields_.SetText(id, std::move(text)); }
    bool IsEnabled(int id) const { return fields_.IsEnabled(id); }

    // ---- Buttons and lists ----
    void OnApply();
    void OnOkButton();
    void OnCancelButton();
    void OnPrev();
    void OnNext();
    void OnClearTargets();
    void OnResetBase();
    void OnDetails();
    void OnSettle();
    void OnBuyPlanChange(int index);
    void OnSellPlanChange(int index);
    void OnTaxTypeChange(int index);

    // What applying the page shown checks first (a refusal is shown, the page stays).
    std::vector<FieldCheck> Checks() const;
    // The field a refused apply left to be focused (0 none); asking clears it.
    int TakeFocusField() {
        const int id = focusField_;
        focusField_ = 0;
        return id;
    }

    // The working state the tax-and-fee dialog and the applies use.
    int BuyPlanIndex() const { return buyPlan_; }
    int SellPlanIndex() const { return sellPlan_; }
    int TaxType() const { return taxType_; }

private:
    int focusField_ = 0;
    void FillStock();
    void FillPortfolio();
    void FillHistory();
    // False when the history page refused its amount (the user has been told).
    bool ApplyPage();
    void ApplyStock();
    void ApplyPortfolio();
    // False when the amount was refused (the user has been told).
    bool ApplyHistory();
    void ShowStockGroup(bool watched);
    void ShowPortfolioGroup(int kind);
    std::string NameLine(const CStock& stock, bool equityOnly) const;
    int PlanIndex(const CFees* plan) const;

    CQuoDoc& doc_;
    IPropHost& host_;
    int buyPlan_ = -1;
    int sellPlan_ = -1;
    int taxType_ = -1;
    CTax buyWork_;
    CTax sellWork_;
    prop::Page page_ = prop::Page::kNone;
    CQuote* item_ = nullptr;
    CFees* defaultPlan_ = nullptr;
    bool defaultLooked_ = false;
    CDialogFields fields_;
};
