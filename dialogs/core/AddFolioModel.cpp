/*
 * Keeps the state behind the position dialog and turns it into one portfolio position with one or
 * two account entries. Init has to run first: it fills the lists and takes defaults from the
 * settings, the row and its stock. The handlers then work on the edits' texts and bring the shown
 * amount up to date through UpdateAmount. kindIndex_ steers them: 0 and 1 open with a buy, 2 opens
 * with a sale, 3 records both sides. OnAdd reads the fields afresh, refuses incomplete input and
 * writes through the document.
 */
#include "dialogs/core/AddFolioModel.h"

#include <limits>

#include "data/common/Helpers.h"
#include "data/lists/Quote.h"
#include "data/money/Calc.h"
#include "data/money/DocSec.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "dialogs/core/TaxTypes.h"
#include "doc/QuoDoc.h"
#include "platform/Cp932.h"
#include "platform/RecordLock.h"

namespace {

constexpr const char* kKinds[] = {"現物買付(現買)", "信用買建(信買)", "信用売建(信売)",
                                  "売買確定(確定)"};
constexpr size_t kCodeBytes = 31;  // CP932 bytes of the code edit's text looked up

// A field's unsigned number as an int; a number past int is no number a position can hold.
int UnsignedInt(const CDialogFields& f, int id) {
    // A value of 3000000000 fits uint32_t but exceeds 2147483647, so it gives 0, which OnAdd
    // treats like a missing price or share count.
    const uint32_t value = FieldUnsigned(f.Text(id));
    return value <= static_cast<uint32_t>(std::numeric_limits<int>::max()) ? static_cast<int>(value)
                                                                           : 0;
}

std::string DateNumber(int part) {
    return std::to_string(part);
}

// Rows of the stock lists, the history, summaries and placeholders are no positions.
constexpr uint32_t kNotAPosition = 0x117782;

}  // namespace

// The document is kept by reference and must outlive the model.
CAddFolioModel::CAddFolioModel(ITradeDoc& doc) : doc_(doc), finder_(doc.Universe()) {}

void CAddFolioModel::Init() {
    CRegData& settings = doc_.Settings();
    fields_.SetEntries(kFolder, doc_.FolderNames(6));
    if (folder == -1) folder = doc_.CurrentFolder(6);
    fields_.SetState(kFolder, EntryIndexWithin(folder, fields_.Entries(kFolder).size()));
    fields_.SetEntries(kAccount, doc_.FolderNames(7));
    fields_.SetState(kAccount,
                     EntryIndexWithin(settings.GetFolder(), fields_.Entries(kAccount).size()));

    fields_.SetEntries(kKind, {std::begin(kKinds), std::end(kKinds)});
    kindIndex_ = 0;
    fields_.SetState(kKind, 0);

    const std::vector<std::string> plans = PlanNames(doc_.FeePlans());
    fields_.SetEntries(kBuyPlan, plans);
    fields_.SetEntries(kSellPlan, plans);
    std::string feeName;
    settings.GetFee(feeName, 32);
    // Kept as a pointer: OnAdd compares the chosen plans with it by identity to set ownPlan.
    defaultPlan_ = doc_.FeePlans().FindFees(feeName);
    const int defaultIndex = PlanIndexOf(doc_.FeePlans(), defaultPlan_);
    fields_.SetState(kBuyPlan, defaultIndex);
    fields_.SetState(kSellPlan, defaultIndex);
    std::vector<std::string> classes;
    for (int i = 0; i < kTaxTypeCount; ++i) classes.push_back(TaxTypeListText(i));
    fields_.SetEntries(kTaxClass, std::move(classes));
    // The list starts at tax type -1, so type 1 is at index 2. TaxType() takes the one off again.
    fields_.SetState(kTaxClass, settings.GetTaxType() + 1);
    eat_ = settings.GetEat();
    cut_ = settings.GetCut();

    if (row == nullptr) row = FolioDialogPreselection(doc_.CurrentRow());
    bool rowMemo = false;
    if (row != nullptr) {
        // This also holds when the row came from the list's current row, so the dialog stays open
        // after an add only if Init found no row at all.
        closeAfterAdd_ = true;
        if ((row->flags & kNotAPosition) == 0) {
            // Only a real position passes on its plans and memo. Other rows can still supply the
            // stock below.
            fields_.SetState(kBuyPlan, PlanIndexOf(doc_.FeePlans(), row->buyTax.fees));
            fields_.SetState(kSellPlan, PlanIndexOf(doc_.FeePlans(), row->sellTax.fees));
            fields_.SetText(kComment, row->Memo());
            rowMemo = true;
        }
        if (row->stock != nullptr && row->stock->IsEquity()) stock_ = row->stock;
    }

    fields_.SetText(kBuyDateLabel, "買付日(&Y)");
    fields_.SetText(kSellDateLabel, "売予定(&M)");
    fields_.Enable({kBuyLabel, kBuyPrice, kBuyUnit}, true);
    fields_.Enable({kSellLabel, kSellPrice, kSellUnit}, false);
    // Kept in a member because OnKindChange puts this date on whichever side is still to come.
    planned_ = DaysFromToday(settings.GetReverse());
    SetDates(Today(), planned_);

    // Loaded before SelectStock, whose price handlers already compute the amount from these
    // values. The plan boxes must have their final state by now.
    buyTax_.Load(doc_.FeePlans().GetFees(fields_.State(kBuyPlan)), 0);
    sellTax_.Load(doc_.FeePlans().GetFees(fields_.State(kSellPlan)), 0);

    if (stock_ != nullptr) {
        fields_.SetText(kCode, stock_->code);
        // A position's own memo, even an empty one, takes precedence over the stock's memo.
        if (!rowMemo) {
            plat::SharedRecordLock lock(doc_.Universe().RecordLock());
            fields_.SetText(kComment, stock_->memo);
        }
        SelectStock(stock_, true);
    }
    UpdateAmount();
}

int CAddFolioModel::StockPrice() const {
    if (stock_ == nullptr) return 0;
    plat::SharedRecordLock lock(doc_.Universe().RecordLock());
    return stock_->price;
}

// With fill, overwrites shares and prices with the stock's values, then calls the price handlers
// itself, since setting a field's text does not trigger them.
void CAddFolioModel::SelectStock(CStock* stock, bool fill) {
    stock_ = stock;
    if (!fill) return;
    int unit = 0;
    {
        // The lock ends with this block; StockPrice takes its own for the price.
        plat::SharedRecordLock lock(doc_.Universe().RecordLock());
        unit = stock->funda.tradingUnit;
    }
    // A stock without a trading unit leaves the field blank instead of showing 0.
    fields_.SetText(kShares, unit != 0 ? std::to_string(unit) : std::string());
    const std::string price = PriceFieldText(StockPrice());
    // Kind 2 fills only the sell price, kinds 0 and 1 only the buy price, and kind 3 both.
    if (kindIndex_ == 2 || kindIndex_ == 3) {
        fields_.SetText(kSellPrice, price);
        OnSellPriceChange();
    }
    if (kindIndex_ != 2) {
        fields_.SetText(kBuyPrice, price);
        OnBuyPriceChange();
    }
}

void CAddFolioModel::SetDates(const DateParts& buy, const DateParts& sell) {
    fields_.SetText(kBuyYear, DateNumber(buy.year));
    fields_.SetText(kBuyMonth, DateNumber(buy.month));
    fields_.SetText(kBuyDay, DateNumber(buy.day));
    fields_.SetText(kSellYear, DateNumber(sell.year));
    fields_.SetText(kSellMonth, DateNumber(sell.month));
    fields_.SetText(kSellDay, DateNumber(sell.day));
}

void CAddFolioModel::SetTargets(int64_t takeProfit, int64_t stopLoss) {
    // Targets arrive as 64-bit values and are brought into int range before they become text.
    fields_.SetText(kTakeProfit, PriceFieldText(ClampToInt(takeProfit)));
    fields_.SetText(kStopLoss, PriceFieldText(ClampToInt(stopLoss)));
}

void CAddFolioModel::OnCodeChange() {
    const std::string& text = fields_.Text(kCode);
    {
        plat::SharedRecordLock lock(doc_.Universe().RecordLock());
        if (finder_.OnCodeChange(text)) fields_.SetEntries(kResults, finder_.RowTexts());
    }
    // The edit's buffer held 31 bytes: the cut falls on a whole character.
    const std::string code = plat::Cp932Cut(text, kCodeBytes);
    CStock* found = nullptr;
    {
        // The lookup may load a stored quote into the record.
        plat::ExclusiveRecordLock lock(doc_.Universe().RecordLock());
        found = doc_.Universe().FindStock(code, kRefresh);
    }
    // Finding the same stock again changes nothing, so prices and shares edited by hand survive
    // further changes to the code text.
    if (found != nullptr && found->IsEquity() && found != stock_) SelectStock(found, true);
}

void CAddFolioModel::OnResultClick(int index) {
    const std::optional<std::string> code = finder_.CodeOfRow(index);
    if (!code) return;
    // Setting the text raises no change event, so the handler is called directly to look up the
    // stock.
    fields_.SetText(kCode, *code);
    OnCodeChange();
}

void CAddFolioModel::OnKindChange(int index) {
    // Also drops the -1 that a list without a selection reports.
    if (index < 0 || index > 3) return;
    // Set before the price handlers run below, because they choose their formula by it.
    kindIndex_ = index;
    fields_.SetState(kKind, index);
    const std::string price = PriceFieldText(StockPrice());
    const DateParts today = Today();
    // The side that opens the position gets the current price, today's date and enabled controls.
    // The other side is blanked, disabled and given the planned date. Kind 3 has both sides done,
    // so both get price and today.
    switch (index) {
        case 0:
        case 1:
            fields_.SetText(kBuyPrice, price);
            fields_.SetText(kSellPrice, "");
            fields_.SetText(kBuyDateLabel, "買付日(&Y)");
            fields_.SetText(kSellDateLabel, "売予定(&M)");
            fields_.Enable({kBuyLabel, kBuyPrice, kBuyUnit}, true);
            fields_.Enable({kSellLabel, kSellPrice, kSellUnit}, false);
            SetDates(today, planned_);
            OnBuyPriceChange();
            break;
        case 2:
            fields_.SetText(kSellPrice, price);
            fields_.SetText(kBuyPrice, "");
            fields_.SetText(kBuyDateLabel, "買予定(&Y)");
            fields_.SetText(kSellDateLabel, "売付日(&M)");
            fields_.Enable({kBuyLabel, kBuyPrice, kBuyUnit}, false);
            fields_.Enable({kSellLabel, kSellPrice, kSellUnit}, true);
            SetDates(planned_, today);
            OnSellPriceChange();
            break;
        case 3:
            fields_.SetText(kBuyPrice, price);
            fields_.SetText(kSellPrice, price);
            fields_.SetText(kBuyDateLabel, "買付日(&Y)");
            fields_.SetText(kSellDateLabel, "売付日(&M)");
            fields_.Enable({kBuyLabel, kBuyPrice, kBuyUnit, kSellLabel, kSellPrice, kSellUnit},
                           true);
            SetDates(today, today);
            // A settled trade has nothing left to aim for, and the price handlers leave the
            // targets alone for kind 3.
            fields_.SetText(kTakeProfit, "");
            fields_.SetText(kStopLoss, "");
            break;
    }
    UpdateAmount();
}

void CAddFolioModel::OnBuyPriceChange() {
    if (kindIndex_ == 0 || kindIndex_ == 1) {
        const int64_t b = UnsignedInt(fields_, kBuyPrice);
        // With eat_ 15 and cut_ 10, a price of 12345 gives 14196 and 11110, as the division drops
        // the fraction. The 64-bit type matters: 2000000000 times 115 does not fit an int.
        SetTargets(b * (100 + eat_) / 100, b * (100 - cut_) / 100);
    }
    UpdateAmount();
}

void CAddFolioModel::OnSellPriceChange() {
    if (kindIndex_ == 2) {
        const int64_t s = UnsignedInt(fields_, kSellPrice);
        // A short sale gains when the price falls, so the directions swap: 1000 gives a
        // take-profit of 850 and a stop-loss of 1100 with the same percentages.
        SetTargets((100 - eat_) * s / 100, s * (cut_ + 100) / 100);
    }
    UpdateAmount();
}

void CAddFolioModel::OnBuyPlanChange(int index) {
    // Compared before the new index is stored, or the boxes would already differ. With both on
    // plan 1, choosing 3 moves both; with the sell side on 2, it stays there.
    const bool same = fields_.State(kSellPlan) == fields_.State(kBuyPlan);
    fields_.SetState(kBuyPlan, index);
    buyTax_.fees = doc_.FeePlans().GetFees(index);
    // Only the opening side leads: buy for kinds 0 and 1, sell for kind 2. For kind 3 the two
    // plans are chosen independently.
    if (same && (kindIndex_ == 0 || kindIndex_ == 1)) {
        fields_.SetState(kSellPlan, index);
        sellTax_.fees = buyTax_.fees;
    }
    UpdateAmount();
}

void CAddFolioModel::OnSellPlanChange(int index) {
    const bool same = fields_.State(kSellPlan) == fields_.State(kBuyPlan);
    fields_.SetState(kSellPlan, index);
    sellTax_.fees = doc_.FeePlans().GetFees(index);
    if (same && kindIndex_ == 2) {
        fields_.SetState(kBuyPlan, index);
        buyTax_.fees = sellTax_.fees;
    }
    UpdateAmount();
}

void CAddFolioModel::OnTaxClassChange(int index) {
    fields_.SetState(kTaxClass, index);
    // A class without a withholding rate keeps the rate set before.
    if (const std::optional<int> rate = WithholdingRate(index)) sellTax_.JotoZei2 = *rate;
    UpdateAmount();
}

// Hands out copies, so edits in the details dialog reach this model only through OnDetailsClosed
// with ok. A side without a price has its section switched off.
CTaxFeeModel CAddFolioModel::DetailsModel() const {
    CTaxFeeModel details;
    details.buySection = UnsignedInt(fields_, kBuyPrice) != 0;
    details.sellSection = UnsignedInt(fields_, kSellPrice) != 0;
    details.buy = buyTax_;
    details.sell = sellTax_;
    return details;
}

void CAddFolioModel::OnDetailsClosed(const CTaxFeeModel& details, bool ok) {
    if (ok) {
        buyTax_ = details.buy;
        sellTax_ = details.sell;
    }
    UpdateAmount();
}

void CAddFolioModel::UpdateAmount() {
    const int b = UnsignedInt(fields_, kBuyPrice);
    const int s = UnsignedInt(fields_, kSellPrice);
    const int n = UnsignedInt(fields_, kShares);
    int64_t amount = 0;
    if (n != 0 && (b != 0 || s != 0)) {
        // A purchase shows as a negative amount, the money going out. Kind 2 shows the result of
        // the sale, and kind 3 shows its purchase side only. Without shares or any price the
        // amount is 0.
        amount = kindIndex_ == 2 ? CCalc::ProfitLoss(b, s, n, TaxType(), &sellTax_)
                                 : -CCalc::AmountWithFee(b, n, &buyTax_);
    }
    fields_.SetText(kAmount, AmountText(amount));
}

std::vector<FieldCheck> CAddFolioModel::Checks() const {
    // The order matters to the user: the first failing check is the one reported.
    return {FieldCheck::Optional(kBuyPrice, 0, kFieldMax),
            FieldCheck::Optional(kSellPrice, 0, kFieldMax),
            FieldCheck::Optional(kShares, 0, kFieldMax),
            FieldCheck::Date(kBuyYear, kBuyMonth, kBuyDay, true),
            FieldCheck::Date(kSellYear, kSellMonth, kSellDay, true),
            FieldCheck::Optional(kTakeProfit, 0, kFieldMax),
            FieldCheck::Optional(kStopLoss, 0, kFieldMax),
            FieldCheck::Text(kComment, kCommentBytes)};
}

CAddFolioModel::Added CAddFolioModel::OnAdd() {
    const int b = UnsignedInt(fields_, kBuyPrice);
    const int s = UnsignedInt(fields_, kSellPrice);
    const int n = UnsignedInt(fields_, kShares);
    // All refusals come before the first change, so a refused add leaves model and document as
    // they were.
    if (stock_ == nullptr) return {AddResult::kRefused, kNoStock};
    if (b == 0 && s == 0) return {AddResult::kRefused, kNoPrice};
    if (n == 0) return {AddResult::kRefused, kNoShares};

    const int kind = kindIndex_ + 1;
    // The side traded now always keeps its own plan. The side still to come is marked only if its
    // plan differs from the default; for a settled trade both are marked. This must precede the
    // copies into the position.
    if (kind == FolioKind::kMarginSell) {
        buyTax_.ownPlan = buyTax_.fees != defaultPlan_ ? 1 : 0;
        sellTax_.ownPlan = 1;
    } else {
        buyTax_.ownPlan = 1;
        sellTax_.ownPlan =
            kind == FolioKind::kSettled ? 1 : (sellTax_.fees != defaultPlan_ ? 1 : 0);
    }

    const DateParts buyDate =
        ReadDateFields(fields_.Text(kBuyYear), fields_.Text(kBuyMonth), fields_.Text(kBuyDay));
    const DateParts sellDate =
        ReadDateFields(fields_.Text(kSellYear), fields_.Text(kSellMonth), fields_.Text(kSellDay));
    const std::string comment = CutComment(fields_.Text(kComment));
    const std::string code = stock_->code;

    CQuote position;
    position.kind = kind;
    position.buyPrice = b;
    position.sellPrice = s;
    position.shares = n;
    position.taxType = TaxType();
    position.buyTax = buyTax_;
    position.sellTax = sellTax_;
    position.buyYear = buyDate.year, position.buyMonth = buyDate.month,
    position.buyDay = buyDate.day;
    position.sellYear = sellDate.year, position.sellMonth = sellDate.month,
    position.sellDay = sellDate.day;
    position.takeProfit = UnsignedInt(fields_, kTakeProfit);
    position.stopLoss = UnsignedInt(fields_, kStopLoss);
    position.SetMemo(comment);
    doc_.AddFolioEntry(fields_.State(kFolder), code, position);

    const int account = fields_.State(kAccount);
    // Kinds 0 and 1 write a purchase, kind 2 a sale, and kind 3 both, each under its own date. The
    // purchase is negated because it takes money from the account.
    if (kindIndex_ != 2) {
        doc_.AddHistoryEntry(account, code, buyDate, HistKind::kPurchase,
                             ClampToInt(-CCalc::AmountWithFee(b, n, &buyTax_)), n, comment);
    }
    if (kindIndex_ == 2 || kindIndex_ == 3) {
        doc_.AddHistoryEntry(account, code, sellDate, HistKind::kSale,
                             ClampToInt(CCalc::ProfitLoss(b, s, n, TaxType(), &sellTax_)), n,
                             comment);
    }
    // Init preselects this account the next time the dialog opens.
    doc_.Settings().SetFolder(account);

    if (closeAfterAdd_) return {AddResult::kAddedClose, {}};
    row = nullptr;
    // Without this reset, typing the same code again would count as no change and fill nothing.
    // Until a new stock is found, OnAdd refuses. Shares, dates, plans, folder and account stay for
    // the next position.
    stock_ = nullptr;
    for (int id : {kCode, kBuyPrice, kSellPrice, kComment}) fields_.SetText(id, "");
    UpdateAmount();
    return {AddResult::kAddedStay, {}};
}
