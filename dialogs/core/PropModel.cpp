/*
 * Fills and applies the property window for one list row, which is shown as a stock, a portfolio
 * position or a history entry. SetItem and Refresh lead to ShowItem, which picks the page and
 * copies the row into text fields; edits stay in those fields and in the working copies of taxes,
 * plans and tax type until ApplyPage checks them and writes them back. Stock records are read
 * under the shared record lock and changed under the exclusive one, while list refreshes run after
 * the exclusive lock is released. The buttons build on ApplyPage, so a refused entry keeps the
 * window on its row.
 */
#include "dialogs/core/PropModel.h"

#include <optional>

#include "data/common/MessageBox.h"
#include "data/lists/DocFolio.h"
#include "data/lists/DocHist.h"
#include "data/lists/DocSelect.h"
#include "data/lists/Quote.h"
#include "data/money/DocSec.h"
#include "data/settings/RegData.h"
#include "data/stock/QuoteRecord.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "data/universe/UserMarks.h"
#include "dialogs/core/TaxTypes.h"
#include "doc/QuoDoc.h"
#include "platform/RecordLock.h"

using namespace prop;

namespace {

constexpr const char* kNone = "---";

// Indexed by the stock's market number, so the order is fixed: 0 is 全市場, 12 is 札幌 and 13 is NYSE.
// A new market has to go at the position of its number.
const char* const kMarketShortNames[] = {"全市場", "東証Ｐ", "東証Ｓ", "大証１", "大証２", "東証Ｇ",
                                         "名証Ｐ", "名証MN", "マザー", "ヘラク", "東証外", "福岡",
                                         "札幌",   "NYSE",   "NAS",    "WORLD",  "廃止",   "倒産"};

// Indexed by the position's kind, 1 to 4; slot 0 only fills the gap, and FillPortfolio shows an
// empty text for kinds outside that range.
const char* const kTradeKindTexts[] = {"", "現物買付(現買)", "信用買建(信買)", "信用売建(信売)",
                                       "売買確定(確定)"};

// These controls are enabled only while the stock carries the watch flag, and ApplyStock writes
// their values under the same condition. A new watch-only field belongs in both places.
constexpr int kStockWatchControls[] = {kUpperLabel,     kUpperTarget, kUpperUnit,      kLowerLabel,
                                       kLowerTarget,    kLowerUnit,   kClearTargets,   kResetBase,
                                       kBaseDateLabel,  kBaseYear,    kBaseMonth,      kBaseDay,
                                       kBasePriceLabel, kBasePrice,   kStockMemoLabel, kStockMemo};

// The notification bits a new target starts over from.
constexpr int kTargetSignalBits = AlarmBit::kNotifyMask | AlarmBit::kSeen;

std::string DateText(int part) {
    return std::to_string(static_cast<unsigned>(part));
}

// A stored override as its field shows it: the number, "---" for none.
std::string OverrideText(int value) {
    return value == -1 ? std::string(kNone) : std::to_string(value);
}

// Tenths and hundredths of the downloaded values; "---" for 0.
std::string TenthsOrDash(int value) {
    return value == 0 ? std::string(kNone) : TenthsText(value);
}
std::string HundredthsOrDash(int value) {
    return value == 0 ? std::string(kNone) : HundredthsText(value);
}

// The same six values of two snapshots: only these say that the tax-and-fee dialog changed one.
bool TaxValuesDiffer(const CTax& a, const CTax& b) {
    // The plan pointer and ownPlan are left out on purpose of this comparison: ApplyPortfolio
    // handles a changed plan through the plan indexes and sets ownPlan itself.
    return a.SyohiZei != b.SyohiZei || a.TorihikiZei != b.TorihikiZei || a.JotoZei != b.JotoZei ||
           a.JotoZei2 != b.JotoZei2 || a.fixedFeeFlag != b.fixedFeeFlag || a.fixedFee != b.fixedFee;
}

// A field's override against the stored one: the new override, or nothing when it stays.
std::optional<int> OverrideChange(const std::string& text, int stored) {
    // With 150 stored, a field reading 150 gives nothing, 180 gives 180, and a field without a
    // number gives -1, which removes the override. With -1 stored, a field without a number gives
    // nothing, so an untouched "---" does not count as a change.
    const std::optional<int> value = FieldInteger(text);
    if (value) return *value != stored ? value : std::nullopt;
    return stored != -1 ? std::optional<int>(-1) : std::nullopt;
}

// The busy cursor for the length of a scope.
class HostBusyScope {
public:
    // The destructor switches the cursor back on every way out of the scope, including an
    // exception, and copying is disabled so that it happens once per scope.
    explicit HostBusyScope(IPropHost& host) : host_(host) { host_.SetBusy(true); }
    ~HostBusyScope() { host_.SetBusy(false); }
    HostBusyScope(const HostBusyScope&) = delete;
    HostBusyScope& operator=(const HostBusyScope&) = delete;

private:
    IPropHost& host_;
};

}  // namespace

// Numbers below 0 or past the table's end give "---", so a market value taken from a record can be
// passed unchecked.
const char* prop::MarketShortName(int market) {
    return market >= 0 && market < static_cast<int>(std::size(kMarketShortNames))
               ? kMarketShortNames[market]
               : kNone;
}

CPropModel::CPropModel(CQuoDoc& doc, IPropHost& host) : doc_(doc), host_(host) {
    ShowItem();
}

// ---- The row shown ----

void CPropModel::SetItem(CQuote* row) {
    // Only a different pointer refills the window, so entries survive being handed the same row
    // again. A row whose contents changed in place needs Refresh. Nothing is applied here: filling
    // in a new row overwrites entries still in the fields.
    if (row == item_) return;
    item_ = row;
    ShowItem();
}

void CPropModel::Refresh() {
    if (item_ != nullptr) ShowItem();
}

void CPropModel::ShowItem() {
    page_ = Page::kNone;
    // Summary rows stand for totals, not for a record the page could edit.
    if (item_ != nullptr && item_->stock != nullptr && !item_->IsSummary()) {
        // The position flag is tested before the history flag, so a row with both is shown as a
        // position; a row with neither is shown as a plain stock.
        if (item_->HasFlag(RowFlag::kPosition))
            page_ = Page::kPortfolio;
        else if (item_->HasFlag(RowFlag::kHistory))
            page_ = Page::kHistory;
        else
            page_ = Page::kStock;
    }
    // Without a page only the title is set. The other fields keep their last texts, and GroupShown
    // answers false for every group so that they are not displayed.
    switch (page_) {
        case Page::kNone:
            SetText(kTitle, "[プロパティの設定]");
            break;
        case Page::kStock:
            FillStock();
            break;
        case Page::kPortfolio:
            FillPortfolio();
            break;
        case Page::kHistory:
            FillHistory();
            break;
    }
}

bool CPropModel::GroupShown(Group group) const {
    switch (group) {
        case Group::kCommon:
            return page_ != Page::kNone;
        case Group::kStock:
            return page_ == Page::kStock;
        case Group::kPortfolio:
            return page_ == Page::kPortfolio;
        case Group::kHistory:
            return page_ == Page::kHistory;
    }
    return false;
}

std::string CPropModel::NameLine(const CStock& stock, bool equityOnly) const {
    // Reads the stock record, so the callers hold the shared record lock. A four-character code
    // with market 1 gives "name (東証Ｐ)", a code of another length gives "name (---)", and with
    // equityOnly a code that is not an equity's gives an empty line.
    if (equityOnly && !IsEquityCode(stock.code)) return {};
    const char* market = stock.code.size() == 4 ? MarketShortName(stock.market) : kNone;
    return stock.displayName + " (" + market + ")";
}

int CPropModel::PlanIndex(const CFees* plan) const {
    return PlanIndexOf(doc_.FeePlans(), plan);
}

// ---- Fills ----

void CPropModel::FillStock() {
    const CStock& stock = *item_->stock;
    // Held to the end of the fill, so that price, fundamentals and alarm values come from one
    // state of the record and not from the middle of a worker's update.
    plat::SharedRecordLock lock(doc_.Universe().RecordLock());
    const bool watched = (stock.Flags() & StockFlag::kWatch) != 0;
    const bool equity = stock.IsEquity();
    SetText(kTitle, "[銘柄のプロパティ]");
    SetText(kName, NameLine(stock, false));
    SetText(kPrice, NumberOrDash(stock.price));
    const CFundamental& f = stock.funda;
    SetText(kEquityDownloaded, TenthsOrDash(f.equityRatio));
    SetText(kEquityUser, OverrideText(f.userEquityRatio));
    SetText(kBpsDownloaded, HundredthsOrDash(f.bps));
    SetText(kBpsUser, OverrideText(f.userBps));
    SetText(kEpsDownloaded, HundredthsOrDash(f.eps));
    SetText(kEpsUser, OverrideText(f.userEps));
    SetText(kDividendDownloaded, HundredthsOrDash(f.dividend));
    SetText(kDividendUser, OverrideText(f.userDividend));
    SetText(kUpperUnit, equity ? "円以上" : "銭以上");
    SetText(kLowerUnit, equity ? "円以下" : "銭以下");
    const CAlarm& alarm = stock.alarm;
    SetText(kLowerTarget, NumberOrDash(alarm.LowerTarget()));
    SetText(kUpperTarget, NumberOrDash(alarm.UpperTarget()));
    // Each part of the base date is tested for itself, unlike the portfolio's dates, where one
    // missing part blanks all three.
    SetText(kBaseYear, alarm.BaseYear() ? DateText(alarm.BaseYear()) : kNone);
    SetText(kBaseMonth, alarm.BaseMonth() ? DateText(alarm.BaseMonth()) : kNone);
    SetText(kBaseDay, alarm.BaseDay() ? DateText(alarm.BaseDay()) : kNone);
    SetText(kBasePrice, NumberOrDash(alarm.BasePrice()));
    // The memo of an unwatched stock is hidden as well as disabled; ApplyStock leaves the stored
    // one alone because it skips the whole watch block.
    SetText(kStockMemo, watched ? stock.memo : std::string());
    ShowStockGroup(watched);
}

void CPropModel::ShowStockGroup(bool watched) {
    // The price stays editable for every stock; only the watch controls follow the flag.
    fields_.Enable(std::initializer_list<int>{kPrice}, true);
    for (int id : kStockWatchControls) fields_.Enable(id, watched);
}

void CPropModel::FillPortfolio() {
    CQuote& row = *item_;
    // The default plan is looked up at the first portfolio fill and then kept. ApplyPortfolio
    // compares plan pointers with it to decide whether a side still to be traded has a plan of its
    // own.
    if (!defaultLooked_) {
        std::string name;
        if (doc_.Settings().GetFee(name, 260) == 0) name.clear();
        defaultPlan_ = doc_.FeePlans().FindFees(name);
        defaultLooked_ = true;
    }
    SetText(kTitle, "[ポートフォリオのプロパティ]");
    {
        // Only the name line needs the stock record, so the lock ends with this block; the rest of
        // the fill reads the row itself.
        plat::SharedRecordLock lock(doc_.Universe().RecordLock());
        SetText(kName, NameLine(*row.stock, true));
    }
    SetText(kTradeKind, row.kind >= 1 && row.kind <= 4 ? kTradeKindTexts[row.kind] : "");
    SetText(kProfit, row.netProfit != 0 ? row.Texts().netProfitText : std::string(kNone));
    SetText(kBuyPrice, NumberOrDash(row.buyPrice));
    SetText(kSellPrice, NumberOrDash(row.sellPrice));

    // Working copies: the tax-and-fee dialog and the lists change these, and the row takes them
    // over only in ApplyPortfolio. Cancelling therefore leaves the row as it was.
    buyWork_ = row.buyTax;
    sellWork_ = row.sellTax;
    buyPlan_ = PlanIndex(row.buyTax.fees);
    sellPlan_ = PlanIndex(row.sellTax.fees);
    taxType_ = row.taxType;

    const std::vector<std::string> plans = PlanNames(doc_.FeePlans());
    fields_.SetEntries(kBuyPlan, plans);
    fields_.SetEntries(kSellPlan, plans);
    fields_.SetState(kBuyPlan, buyPlan_);
    fields_.SetState(kSellPlan, sellPlan_);
    std::vector<std::string> taxTypes;
    for (int i = 0; i < kTaxTypeCount; ++i) taxTypes.emplace_back(TaxTypeListText(i));
    fields_.SetEntries(kTaxType, std::move(taxTypes));
    // The list's order differs from the stored numbering, so the type is converted here and
    // converted back in OnTaxTypeChange.
    fields_.SetState(kTaxType, ListIndexOfTaxType(taxType_));

    SetText(kShares, std::to_string(row.shares));
    // The label tells a planned date from a real one: a long position has yet to be sold, a margin
    // sale has yet to be bought back.
    SetText(kSellDateLabel, row.IsLongPosition() ? "売予定(&M)" : "売付日(&M)");
    SetText(kBuyDateLabel, row.kind == FolioKind::kMarginSell ? "買予定(&Y)" : "買付日(&Y)");
    // A date is shown whole or not at all: 2024/5/0 appears as three "---" fields.
    const bool buyDate = row.buyYear != 0 && row.buyMonth != 0 && row.buyDay != 0;
    SetText(kBuyYear, buyDate ? DateText(row.buyYear) : kNone);
    SetText(kBuyMonth, buyDate ? DateText(row.buyMonth) : kNone);
    SetText(kBuyDay, buyDate ? DateText(row.buyDay) : kNone);
    const bool sellDate = row.sellYear != 0 && row.sellMonth != 0 && row.sellDay != 0;
    SetText(kSellYear, sellDate ? DateText(row.sellYear) : kNone);
    SetText(kSellMonth, sellDate ? DateText(row.sellMonth) : kNone);
    SetText(kSellDay, sellDate ? DateText(row.sellDay) : kNone);
    SetText(kTakeProfit, NumberOrDash(row.takeProfit));
    SetText(kStopLoss, NumberOrDash(row.stopLoss));
    SetText(kFolioMemo, row.Memo());
    ShowPortfolioGroup(row.kind);
}

void CPropModel::ShowPortfolioGroup(int kind) {
    // The closing price stays locked while a position is open: the sell price for cash and margin
    // purchases, the buy price for a margin sale. A settled position has both prices enabled and
    // the settle button disabled.
    const bool sellPrice = !(kind == FolioKind::kCashBuy || kind == FolioKind::kMarginBuy);
    fields_.Enable({kSellPriceLabel, kSellPrice, kSellPriceUnit}, sellPrice);
    fields_.Enable({kBuyPriceLabel, kBuyPrice, kBuyPriceUnit}, kind != FolioKind::kMarginSell);
    fields_.Enable(kSettle, kind != FolioKind::kSettled);
}

void CPropModel::FillHistory() {
    const CQuote& row = *item_;
    SetText(kTitle, "[取引履歴のプロパティ]");
    {
        plat::SharedRecordLock lock(doc_.Universe().RecordLock());
        SetText(kName, NameLine(*row.stock, true));
    }
    SetText(kHistKind, HistKindText(row.kind));
    SetText(kAccount, row.Texts().accountText);
    // A history entry keeps its only date in the row's buy-date fields, and ApplyHistory writes it
    // back there.
    SetText(kHistYear, DateText(row.buyYear));
    SetText(kHistMonth, DateText(row.buyMonth));
    SetText(kHistDay, DateText(row.buyDay));
    SetText(kAmount, std::to_string(row.amount));
    SetText(kHistMemo, row.Memo());
}

// ---- Applies ----

std::vector<FieldCheck> CPropModel::Checks() const {
    // The lower bounds match how the applies read the fields: those starting at kFieldMin go
    // through FieldSigned or FieldInteger and may be negative, those starting at 0 go through
    // FieldUnsigned. Changing one side calls for changing the other.
    switch (page_) {
        case Page::kStock:
            return {FieldCheck::Optional(kPrice, kFieldMin, kFieldMax),
                    FieldCheck::Optional(kEquityUser, kFieldMin, kFieldMax),
                    FieldCheck::Optional(kBpsUser, kFieldMin, kFieldMax),
                    FieldCheck::Optional(kEpsUser, kFieldMin, kFieldMax),
                    FieldCheck::Optional(kDividendUser, kFieldMin, kFieldMax),
                    FieldCheck::Optional(kUpperTarget, 0, kFieldMax),
                    FieldCheck::Optional(kLowerTarget, 0, kFieldMax),
                    FieldCheck::Date(kBaseYear, kBaseMonth, kBaseDay, true),
                    FieldCheck::Optional(kBasePrice, 0, kFieldMax),
                    FieldCheck::Text(kStockMemo, kCommentBytes)};
        case Page::kPortfolio:
            return {FieldCheck::Optional(kBuyPrice, 0, kFieldMax),
                    FieldCheck::Optional(kSellPrice, 0, kFieldMax),
                    FieldCheck::Optional(kShares, 0, kFieldMax),
                    FieldCheck::Date(kBuyYear, kBuyMonth, kBuyDay, true),
                    FieldCheck::Date(kSellYear, kSellMonth, kSellDay, true),
                    FieldCheck::Optional(kTakeProfit, 0, kFieldMax),
                    FieldCheck::Optional(kStopLoss, 0, kFieldMax),
                    FieldCheck::Text(kFolioMemo, kCommentBytes)};
        case Page::kHistory:
            return {FieldCheck::Optional(kAmount, kFieldMin, kFieldMax),
                    FieldCheck::Date(kHistYear, kHistMonth, kHistDay),
                    FieldCheck::Text(kHistMemo, kCommentBytes)};
        case Page::kNone:
            break;
    }
    return {};
}

bool CPropModel::ApplyPage() {
    // All fields of the page are checked before the first write, so a failed check leaves the row
    // untouched. focusField_ remembers which field to return to. With no page there is nothing to
    // check and the result is true, so OK still closes the window.
    if (const auto problem = CheckFields(Checks(), [this](int id) { return Text(id); })) {
        MessageBoxOk(problem->message);
        focusField_ = problem->id;
        return false;
    }
    switch (page_) {
        case Page::kStock:
            ApplyStock();
            return true;
        case Page::kPortfolio:
            ApplyPortfolio();
            return true;
        case Page::kHistory:
            return ApplyHistory();
        case Page::kNone:
            break;
    }
    return true;
}

void CPropModel::ApplyStock() {
    CStock& stock = *item_->stock;
    // The fields are read before the lock: nothing here waits on a worker.
    const int price = FieldSigned(Text(kPrice));
    // These strings must outlive the override table below, which holds references to them.
    const std::string equityText = Text(kEquityUser), bpsText = Text(kBpsUser),
                      epsText = Text(kEpsUser), dividendText = Text(kDividendUser);
    const int lower = static_cast<int>(FieldUnsigned(Text(kLowerTarget)));
    const int upper = static_cast<int>(FieldUnsigned(Text(kUpperTarget)));
    const DateParts base = ReadDateFields(Text(kBaseYear), Text(kBaseMonth), Text(kBaseDay));
    const int basePrice = static_cast<int>(FieldUnsigned(Text(kBasePrice)));
    const std::string memo = CutComment(Text(kStockMemo));

    bool watchChanged = false;
    PendingQuoteRecord pending;
    bool store = false;
    {
        plat::ExclusiveRecordLock lock(doc_.Universe().RecordLock());
        bool changed = false;
        // A price of 0 or less is ignored, so the field cannot erase the stored price. The day's
        // range is widened to hold a new one: 1200 against a high of 1150 and a low of 1100 raises
        // the high to 1200 and leaves the low.
        if (price > 0 && price != stock.price) {
            stock.SetPrice(price);
            if (stock.high < price) stock.SetHigh(price);
            if (price < stock.low) stock.SetLow(price);
            changed = true;
        }
        CFundamental& f = stock.funda;
        // Pairs a field's text with the value stored before any change and the setter for it, so
        // that the four overrides share one loop. The setter is called on the stock's own
        // fundamentals.
        struct Override {
            const std::string& text;
            int stored;
            void (CFundamental::*set)(int);
        };
        const Override overrides[] = {
            {equityText, f.userEquityRatio, &CFundamental::SetUserEquityRatio},
            {bpsText, f.userBps, &CFundamental::SetUserBps},
            {epsText, f.userEps, &CFundamental::SetUserEps},
            {dividendText, f.userDividend, &CFundamental::SetUserDividend},
        };
        for (const Override& o : overrides) {
            if (const std::optional<int> value = OverrideChange(o.text, o.stored)) {
                (f.*o.set)(*value);
                MarkUserMarksDirty(UserMarkFile::Funda);
                changed = true;
            }
        }
        // One recalculation covers all changed values. The record is built while the lock is still
        // held and after Recalc, so it holds a consistent set of the new numbers.
        if (changed) {
            f.Recalc();
            stock.SetFlags(StockFlag::kQuoteValid);
            pending = BuildQuoteRecord(stock);
            store = true;
        }

        // The flag is read again under the lock rather than taken from the fill, since it decides
        // whether the record may be changed now.
        if (stock.Flags() & StockFlag::kWatch) {
            CAlarm& alarm = stock.alarm;
            bool targets = false;
            if (lower != alarm.LowerTarget()) {
                alarm.SetLowerTarget(lower);
                targets = true;
            }
            if (upper != alarm.UpperTarget()) {
                alarm.SetUpperTarget(upper);
                targets = true;
            }
            // Only a new upper or lower target clears the notification bits, so that it can notify
            // afresh. A new base date, base price or memo leaves them as they are.
            if (targets) alarm.ClearSignal(kTargetSignalBits);
            watchChanged = targets;
            if (base.year != alarm.BaseYear() || base.month != alarm.BaseMonth() ||
                base.day != alarm.BaseDay()) {
                alarm.SetBaseDate(base.year, base.month, base.day);
                watchChanged = true;
            }
            if (basePrice != alarm.BasePrice()) {
                alarm.SetBasePrice(basePrice);
                watchChanged = true;
            }
            if (stock.SetMemoLine(memo)) watchChanged = true;
            // The distances and band shown in the list follow the new targets at once.
            if (watchChanged) alarm.Evaluate();
        }
    }
    // Writing waits until the lock is released, so that storing the record does not hold up other
    // users of the stock records; pending was prepared for this.
    if (store) WriteQuoteRecord(pending, doc_.Data().QuoteStore());
    if (watchChanged) SetWatchListDirty();
    // The row and the chart are refreshed even when nothing changed.
    if (IListView* list = doc_.ListView()) list->RefreshItem(item_);
    host_.RefreshChart();
}

void CPropModel::ApplyPortfolio() {
    CQuote& row = *item_;
    bool changed = false;
    // The snapshots are copied before the plans are compared. In the other order, this assignment
    // would overwrite a plan just set below with the older one held in the working copy.
    if (TaxValuesDiffer(buyWork_, row.buyTax)) {
        row.buyTax = buyWork_;
        changed = true;
    }
    if (TaxValuesDiffer(sellWork_, row.sellTax)) {
        row.sellTax = sellWork_;
        changed = true;
    }
    CDocSec& plans = doc_.FeePlans();
    // The index chosen in the list is compared with that of the row's plan, so picking another
    // plan and then the first one again changes nothing.
    if (buyPlan_ != PlanIndex(row.buyTax.fees)) {
        row.buyTax.Set(plans.GetFees(buyPlan_), row.buyTax.ownPlan);
        changed = true;
    }
    if (sellPlan_ != PlanIndex(row.sellTax.fees)) {
        row.sellTax.Set(plans.GetFees(sellPlan_), row.sellTax.ownPlan);
        changed = true;
    }
    if (taxType_ != row.taxType) {
        row.taxType = taxType_;
        // A type with no withholding rate leaves the stored rate alone. Because this runs after
        // the copy of sellWork_, a newly chosen type wins over a rate entered in the dialog.
        if (const std::optional<int> rate = WithholdingRate(ListIndexOfTaxType(taxType_)))
            row.sellTax.JotoZei2 = *rate;
        changed = true;
    }

    const int buyPrice = static_cast<int>(FieldUnsigned(Text(kBuyPrice)));
    if (buyPrice != row.buyPrice) {
        row.buyPrice = buyPrice;
        changed = true;
    }
    // A side still to be traded follows the default plan unless the user chose another.
    row.buyTax.ownPlan =
        row.kind == FolioKind::kMarginSell ? (row.buyTax.fees != defaultPlan_ ? 1 : 0) : 1;
    const int sellPrice = static_cast<int>(FieldUnsigned(Text(kSellPrice)));
    if (sellPrice != row.sellPrice) {
        row.sellPrice = sellPrice;
        changed = true;
    }
    // For a long position this is 0 while the sale uses the default plan and 1 with another plan.
    // Once the sale is made, or for a margin sale, it is 1 whichever plan is used.
    row.sellTax.ownPlan = row.IsLongPosition() ? (row.sellTax.fees != defaultPlan_ ? 1 : 0) : 1;

    const int shares = static_cast<int>(FieldUnsigned(Text(kShares)));
    if (shares != row.shares) {
        row.shares = shares;
        changed = true;
    }
    const DateParts buy = ReadDateFields(Text(kBuyYear), Text(kBuyMonth), Text(kBuyDay));
    if (buy.year != row.buyYear || buy.month != row.buyMonth || buy.day != row.buyDay) {
        row.buyYear = buy.year;
        row.buyMonth = buy.month;
        row.buyDay = buy.day;
        changed = true;
    }
    const DateParts sell = ReadDateFields(Text(kSellYear), Text(kSellMonth), Text(kSellDay));
    if (sell.year != row.sellYear || sell.month != row.sellMonth || sell.day != row.sellDay) {
        row.sellYear = sell.year;
        row.sellMonth = sell.month;
        row.sellDay = sell.day;
        changed = true;
    }
    const int takeProfit = static_cast<int>(FieldUnsigned(Text(kTakeProfit)));
    if (takeProfit != row.takeProfit) {
        row.takeProfit = takeProfit;
        changed = true;
    }
    const int stopLoss = static_cast<int>(FieldUnsigned(Text(kStopLoss)));
    if (stopLoss != row.stopLoss) {
        row.stopLoss = stopLoss;
        changed = true;
    }
    if (row.SetMemo(CutComment(Text(kFolioMemo)))) changed = true;
    // Leaving early spares the recalculation, the dirty mark and the redraw of the whole list when
    // the entries equal the stored values.
    if (!changed) return;

    {
        HostBusyScope busy(host_);
        {
            // The totals of the row's stock are record fields.
            plat::ExclusiveRecordLock lock(doc_.Universe().RecordLock());
            // The row is brought up to date first, since the portfolio's totals are computed from
            // its rows. The lock ends with this block because the list refresh can lead back to
            // this window, whose fills take the shared lock.
            row.Update();
            doc_.Portfolio().Recalc();
        }
        doc_.Portfolio().SetDirty();
        if (IListView* list = doc_.ListView()) list->RefreshAllRows(true);
    }
    // The list's refresh may have let the row go (null item).
    if (item_ == &row && page_ == Page::kPortfolio) FillPortfolio();
}

bool CPropModel::ApplyHistory() {
    CQuote& row = *item_;
    const int amount = FieldSigned(Text(kAmount));
    // The three refusals come before any write, so a rejected amount leaves date and memo
    // unchanged too. The sign must fit the kind: kind 1 with -5000 and kind 2 with 5000 are both
    // refused.
    if (amount == 0) {
        MessageBoxOk("取引額を入力してください");
        return false;
    }
    // Sales, deposits, income and dividends (odd kinds) bring money in.
    if (row.kind % 2 == 1 && amount < 0) {
        MessageBoxOk("取引額をプラス値で入力してください");
        return false;
    }
    if (row.kind % 2 == 0 && amount > 0) {
        MessageBoxOk("取引額をマイナス値で入力してください");
        return false;
    }
    bool changed = false;
    if (amount != row.amount) {
        row.amount = amount;
        changed = true;
    }
    // A part out of its range keeps the stored one, and the page shows it again.
    bool refill = false;
    const DateParts read = ReadDateFields(Text(kHistYear), Text(kHistMonth), Text(kHistDay));
    // A part read as 0 stands for an unusable entry. With 2023/6/10 stored and 2024, 0 and 15
    // read, the result is 2024/6/15 and refill is set, so that the window shows the month actually
    // kept.
    auto keep = [&refill](int part, int old) {
        if (part != 0) return part;
        refill = true;
        return old;
    };
    const int year = keep(read.year, row.buyYear);
    const int month = keep(read.month, row.buyMonth);
    const int day = keep(read.day, row.buyDay);
    if (year != row.buyYear || month != row.buyMonth || day != row.buyDay) {
        row.buyYear = year;
        row.buyMonth = month;
        row.buyDay = day;
        changed = true;
    }
    if (row.SetMemo(CutComment(Text(kHistMemo)))) changed = true;
    // Comes after amount, date and memo are stored, because FillHistory rewrites every field from
    // the row and would otherwise drop the new entries. It runs even when nothing changed, to
    // replace the unusable part on screen.
    if (refill) FillHistory();
    if (changed) {
        HostBusyScope busy(host_);
        // The date texts are renewed before the list is redrawn below, so that the redraw can show
        // the new date.
        row.FormatDates();
        {
            // The balance follows into the portfolio's summary records.
            plat::ExclusiveRecordLock lock(doc_.Universe().RecordLock());
            doc_.History().Recalc();
        }
        doc_.History().SetDirty();
        if (IListView* list = doc_.ListView()) list->RefreshAllRows(true);
    }
    return true;
}

// ---- Buttons ----

// A refused history amount keeps the window on the row with the user's entry.
void CPropModel::OnApply() {
    if (!ApplyPage()) return;
    if (IListView* list = doc_.ListView()) list->TakeFocus();
}

void CPropModel::OnOkButton() {
    // The window closes only after a successful apply; a failed check or a refused history amount
    // leaves it open with the entries in place.
    if (ApplyPage()) doc_.CloseProperties();
}

void CPropModel::OnCancelButton() {
    doc_.CloseProperties();
}

void CPropModel::OnPrev() {
    // Leaving the row applies its entries first, as OnNext does, because the fill for the next row
    // would overwrite them.
    if (ApplyPage()) host_.SelectPrevItem();
}

void CPropModel::OnNext() {
    if (ApplyPage()) host_.SelectNextItem();
}

void CPropModel::OnClearTargets() {
    if (page_ != Page::kStock) return;
    // Changes the fields only; the stock keeps its targets and base until the page is applied.
    // Fields already without a value are not rewritten.
    for (int id : {kLowerTarget, kUpperTarget, kBasePrice})
        if (FieldUnsigned(Text(id)) != 0) SetText(id, kNone);
    SetText(kBaseYear, "1968");
    SetText(kBaseMonth, "1");
    SetText(kBaseDay, "4");
}

void CPropModel::OnResetBase() {
    if (page_ != Page::kStock) return;
    const DateParts today = Today();
    SetText(kBaseYear, DateText(today.year));
    SetText(kBaseMonth, DateText(today.month));
    SetText(kBaseDay, DateText(today.day));
    // The price is read from the record, not from the price field, so an unapplied entry there has
    // no influence. The division drops the last digit: an equity price of 12345 tenths gives a
    // base of 1234 yen.
    plat::SharedRecordLock lock(doc_.Universe().RecordLock());
    const CStock& stock = *item_->stock;
    // Ordinary stocks keep the base price in whole yen, the price in tenths.
    SetText(kBasePrice, std::to_string(stock.IsEquity() ? stock.price / 10 : stock.price));
}

void CPropModel::OnDetails() {
    if (page_ != Page::kPortfolio) return;
    // The dialog works on the copies, not on the row. The two flags say whether a buy and a sell
    // price are entered at the moment, even if they are not applied yet.
    host_.RunTaxFee(buyWork_, sellWork_, FieldUnsigned(Text(kBuyPrice)) != 0,
                    FieldUnsigned(Text(kSellPrice)) != 0);
}

void CPropModel::OnSettle() {
    if (page_ != Page::kPortfolio || item_->kind == FolioKind::kSettled) return;
    // Kept to recognise the row afterwards: settling can change item_ through SetItem, and the
    // pointer is only compared until it is known to be the current row again.
    CQuote* row = item_;
    host_.SettlePosition(row);
    // The settlement may have cleared the list, which hands the window no row.
    if (item_ != row || page_ != Page::kPortfolio) return;
    ShowPortfolioGroup(row->kind);
    // Reloads the fields, the working taxes and the plan indexes from the settled row, which
    // replaces entries that were not applied.
    FillPortfolio();
}

void CPropModel::OnBuyPlanChange(int index) {
    // While both sides share a plan, choosing one for the purchase of a long position moves the
    // planned sale along: 2 and 2 become 3 and 3. With 2 and 1, only the purchase changes. The
    // test needs the old buyPlan_, so that is replaced afterwards.
    if (index != buyPlan_ && item_ != nullptr && item_->IsLongPosition() && buyPlan_ == sellPlan_) {
        sellPlan_ = index;
        fields_.SetState(kSellPlan, index);
    }
    buyPlan_ = index;
    fields_.SetState(kBuyPlan, index);
}

void CPropModel::OnSellPlanChange(int index) {
    // The mirror case: a margin sale is opened by selling, so here the buy side follows as long as
    // both plans were equal.
    if (index != sellPlan_ && item_ != nullptr && item_->kind == FolioKind::kMarginSell &&
        buyPlan_ == sellPlan_) {
        buyPlan_ = index;
        fields_.SetState(kBuyPlan, index);
    }
    sellPlan_ = index;
    fields_.SetState(kSellPlan, index);
}

void CPropModel::OnTaxTypeChange(int index) {
    // Only the working value changes; the row and its withholding rate follow when the page is
    // applied.
    taxType_ = TaxTypeOfListIndex(index);
    fields_.SetState(kTaxType, index);
}
