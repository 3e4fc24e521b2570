/*
 * Values and formats the rows of the stock lists and edits the row collections that hold them. For
 * a position, Update refreshes the open side's price from its stock, computes amounts, costs, tax
 * and profits, then turns the numbers into the texts that GetColumnText hands out by column. A
 * summary row skips the valuation: ClearValues and AddValues build its sums from other rows, and
 * Update then only formats them. Account history rows get their texts from FormatDates instead.
 * The functions at the end remove rows or change their folder numbers, clearing the stock flag of
 * the rows they remove.
 */
#include "data/lists/Quote.h"

#include <algorithm>
#include <climits>

#include "data/common/Helpers.h"
#include "data/common/NumberTexts.h"
#include "data/lists/ListColumn.h"
#include "data/lists/ListRecords.h"
#include "data/money/Calc.h"
#include "data/stock/Stock.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"

namespace {

// Indexed by the row's kind; the bounds in FolioKindText, HistKindText and TaxTypeText must grow
// with these three tables.
const char* const kFolioKinds[] = {"---", "現買", "信買", "信売", "確定"};
const char* const kHistKinds[] = {"---",  "売付", "買付", "入金", "出金",
                                  "収入", "支出", "配当", "税金"};
const char* const kTaxTypes[] = {"源泉(みなし)",  "申告(26%)",    "源泉(20%)", "源泉(15%)",
                                 "源泉(10%)",     "源泉(7%)",     "申告(20%)", "申告(10%)",
                                 "源泉(20.315%)", "申告(20.315%)"};

constexpr const char* kNone = "---";

bool IsToday(int y, int m, int d, const plat::LocalTime& today) {
    return y == today.year && m == today.month && d == today.day;
}

// One zero part is enough to make a date count as not set, so 2020, 5, 0 is shown as no date.
bool IsComplete(int y, int m, int d) {
    return y != 0 && m != 0 && d != 0;
}

// A price in tenths as "1,234.5"; "---" for 0.
std::string PriceText(int price, bool star) {
    if (price == 0) return kNone;
    return (star ? "*" : "") + FixedPointText(price, 1);
}

// An amount with thousands separators; "---" for 0.
std::string AmountText(int64_t v, bool star) {
    if (v == 0) return kNone;
    return (star ? "*" : "") + SignedThousandsText(v);
}

// A profit: "+" before a positive value; "---" for 0.
std::string ProfitText(int64_t v) {
    return NumberText(v, NumberForms::kGain);
}

// A cost shown as a deduction: "-1,234", a refund "+56"; "---" for 0.
std::string CostText(int64_t v) {
    return NumberText(v, NumberForms::kDeduction);
}

// The int fields of a row hold sums formed in 64 bits: a stored fee, rate or share count can
// be any int, and the sum must not overflow.
void AddClamped(int& sum, int value) {
    // The sum's type picks the overload: an int sum of 2,000,000,000 plus 1,000,000,000 is formed
    // in 64 bits and then held at the int limit, while a 64-bit sum saturates in the overload
    // below.
    sum = ClampToInt(int64_t{sum} + value);
}

void AddClamped(int64_t& sum, int64_t value) {
    sum = SaturatingAdd(sum, value);
}

// A commission that no bracket of the plan covers is unknown; it counts as 0 in every figure.
int KnownFee(int commission) {
    // Callers that must tell an unknown fee from a free trade have to test for kNoFee before this
    // call, as UpdatePosition does for feeUnknown.
    return commission == CCalc::kNoFee ? 0 : commission;
}

}  // namespace

const char* FolioKindText(int kind) {
    return kind >= 0 && kind <= 4 ? kFolioKinds[kind] : kNone;
}

const char* HistKindText(int kind) {
    return kind >= 0 && kind <= 8 ? kHistKinds[kind] : kNone;
}

const char* TaxTypeText(int taxType) {
    return taxType >= 0 && taxType <= 9 ? kTaxTypes[taxType] : kNone;
}

CQuote::CQuote() = default;

const QuoteTexts& CQuote::Texts() const {
    return texts_.Get();
}

QuoteTexts& CQuote::MutableTexts() {
    return texts_.Mutable();
}

// A position without a four-byte code or without a stock keeps its old numbers and texts, because
// UpdatePosition reads the stock without a check of its own. UpdatePosition must run before
// FormatValues, which only formats the stored numbers.
void CQuote::Update() {
    if (!IsSummary()) {
        if (!IsCodeLength4() || stock == nullptr) return;
        UpdatePosition();
    }
    FormatValues();
}

bool CQuote::IsCodeLength4() const {
    return plat::Cp932Length(code) == 4;
}

// Works in a fixed order: the open side's price, the buy side, the sell side, then the profits.
// The sell side needs buyValue for the taxable gain, and the profits need both sides.
void CQuote::UpdatePosition() {
    QuoteTexts& t = MutableTexts();
    // Read once, so that the day comparisons and the date texts of a row agree even when midnight
    // passes during the update.
    const plat::LocalTime today = plat::Clock().Now();
    // An open position is valued at the current price.
    if (kind == FolioKind::kMarginSell) buyPrice = stock->price;
    // This overwrites the row's own price field: a held purchase is computed as if sold now, and
    // an open margin sale, above, as if bought back now.
    if (IsLongPosition()) sellPrice = stock->price;
    // Prices of a trade are ints; a previous close beyond them is no real price.
    const int prevClose = ClampToInt(stock->PreviousClose());

    t.buyPriceText = PriceText(buyPrice, kind == FolioKind::kMarginSell);
    t.sellPriceText = PriceText(sellPrice, IsLongPosition());
    t.taxTypeText = TaxTypeText(taxType);
    t.takeProfitText = PriceText(takeProfit, false);
    t.stopLossText = PriceText(stopLoss, false);

    // Reset on each update because the two sides below can only add to it; one side without a
    // known commission is enough to hide the row's fee text.
    feeUnknown = false;
    if (buyPrice != 0 && shares != 0) {
        // Costs of the buy side come from buyTax and those of the sell side from sellTax, so a fee
        // plan stored for one side does not touch the other.
        buyAmount = CCalc::Amount(buyPrice, shares);
        const int fee = CCalc::CommissionOf(buyAmount, &buyTax);
        feeUnknown = fee == CCalc::kNoFee;
        buyCommission = KnownFee(fee);
        buyCommissionTax = CCalc::SyohiZeiOf(buyCommission, &buyTax);
        buyValue = CCalc::AmountWithFee(buyPrice, shares, &buyTax);
    } else {
        buyAmount = buyValue = 0;
        buyCommission = buyCommissionTax = 0;
    }

    // Declared outside the branch because the tax total further down adds it, also when there is
    // no sell side and it stays 0.
    int64_t transactionTax = 0;
    if (sellPrice != 0 && shares != 0) {
        sellAmount = CCalc::Amount(sellPrice, shares);
        const int fee = CCalc::CommissionOf(sellAmount, &sellTax);
        feeUnknown = feeUnknown || fee == CCalc::kNoFee;
        sellCommission = KnownFee(fee);
        sellCommissionTax = CCalc::SyohiZeiOf(sellCommission, &sellTax);
        transactionTax = CCalc::TorihikiZeiOf(sellAmount, &sellTax);
        // Three cases: type 0 is taxed on the sale amount, withholding types on the gain, and the
        // others show no gains tax here.
        if (taxType == 0) {
            gainsTax = ClampToInt(CCalc::JotoZeiOf(sellAmount, &sellTax));
        } else if (CCalc::IsWithholding(taxType)) {
            // The gain is what is left after the costs of both sides, as buyValue already includes
            // the buy fee. A sale of 1,200,000 with commission 1,000, its tax 100, no transaction
            // tax and a buyValue of 1,000,000 leaves 198,900. A loss or a zero gain is not taxed.
            int64_t gain =
                sellAmount - sellCommissionTax - sellCommission - buyValue - transactionTax;
            gainsTax = gain > 0 ? ClampToInt(CCalc::JotoZei2Of(gain, &sellTax)) : 0;
        } else {
            gainsTax = 0;
        }
        sellValue = CCalc::ProfitLoss(buyPrice, sellPrice, shares, taxType, &sellTax);
    } else {
        sellAmount = sellValue = 0;
        sellCommission = sellCommissionTax = gainsTax = 0;
    }

    if (shares != 0) {
        grossProfit = sellAmount - buyAmount;
        fees = ClampToInt(int64_t{buyCommission} + sellCommission);
        taxes =
            ClampToInt(int64_t{gainsTax} + sellCommissionTax + buyCommissionTax + transactionTax);
        netProfit = CCalc::ProfitLoss2(buyPrice, sellPrice, shares, taxType, &buyTax, &sellTax);
        // The stock's change is in tenths of a yen: a change of 15 on 1,000 shares is 15,000
        // tenths, or 1,500 yen.
        const int64_t changeValue = DivRound64(int64_t{stock->change} * shares, 10, true);
        // Net profit of the same shares at other prices. Tax type and both fee snapshots stay the
        // same, so subtracting its result from netProfit leaves the effect of the price move,
        // including what that move does to the costs.
        auto profitAt = [&](int buy, int sell) {
            return CCalc::ProfitLoss2(buy, sell, shares, taxType, &buyTax, &sellTax);
        };
        const bool boughtToday = IsToday(buyYear, buyMonth, buyDay, today);
        const bool soldToday = IsToday(sellYear, sellMonth, sellDay, today);
        // Set when the position was opened today: no earlier close applies to it, so its whole
        // profit belongs to the day.
        bool whole = false;
        if (kind == FolioKind::kMarginSell) {
            if (soldToday) {
                whole = true;
            } else {
                // A margin sale gains when the price falls, so the previous close takes the place
                // of the buy price. Sold at 1,000 yen, with a previous close of 950 and a price of
                // 940 now, 100 shares earn 6,000 - 5,000 = 1,000 yen today before costs; the
                // change of -10 yen gives the same through the minus sign below.
                dayNet = SaturatingSub(netProfit, profitAt(prevClose, sellPrice));
                dayGross = -changeValue;
            }
        } else if (IsLongPosition() || soldToday) {
            // A held purchase, and a settled one sold today, count from the previous close.
            if (boughtToday) {
                whole = true;
            } else {
                dayNet = SaturatingSub(netProfit, profitAt(buyPrice, prevClose));
                dayGross = changeValue;
            }
        } else if (boughtToday) {
            dayNet = SaturatingSub(netProfit, profitAt(prevClose, sellPrice));
            dayGross = changeValue;
        } else {
            dayNet = dayGross = 0;
        }
        if (whole) {
            dayNet = netProfit;
            dayGross = grossProfit;
        }
    } else {
        grossProfit = netProfit = dayNet = dayGross = 0;
        fees = taxes = 0;
    }

    const std::string todayText = DateText(today.year, today.month, today.day);
    // The side still open is marked with "*" and shows today when it has no date of its own; a
    // closed side without a date shows "---".
    if (IsComplete(buyYear, buyMonth, buyDay)) {
        t.buyDateText =
            (kind == FolioKind::kMarginSell ? "*" : "") + DateText(buyYear, buyMonth, buyDay);
    } else {
        t.buyDateText = kind == FolioKind::kMarginSell ? "*" + todayText : kNone;
    }
    if (IsComplete(sellYear, sellMonth, sellDay)) {
        t.sellDateText = (IsLongPosition() ? "*" : "") + DateText(sellYear, sellMonth, sellDay);
    } else {
        t.sellDateText = IsLongPosition() ? "*" + todayText : kNone;
    }
    t.kindText = FolioKindText(kind);
}

// Also serves summary rows, whose kind says nothing about an open side; the "*" marks are
// therefore left out for them.
void CQuote::FormatValues() {
    QuoteTexts& t = MutableTexts();
    const bool summary = IsSummary();
    t.sharesText = shares != 0 ? SignedThousandsText(shares) : kNone;
    const bool starBuy = !summary && kind == FolioKind::kMarginSell;
    const bool starSell = !summary && IsLongPosition();
    t.buyAmountText = AmountText(buyAmount, starBuy);
    t.buyValueText = AmountText(buyValue, starBuy);
    t.sellAmountText = AmountText(sellAmount, starSell);
    t.sellValueText = AmountText(sellValue, starSell);
    t.grossProfitText = ProfitText(grossProfit);
    t.netProfitText = ProfitText(netProfit);
    t.dayNetText = ProfitText(dayNet);
    t.dayGrossText = ProfitText(dayGross);
    // An unknown commission is no figure; the sums of the summary rows are.
    t.feesText = feeUnknown && !summary ? std::string(kNone) : CostText(fees);
    t.taxesText = CostText(taxes);
    // Ratios are worked out from the amounts each time, so a summary row gets the ratio of its
    // sums, not a sum of ratios. A net profit of 50,000 on a buyValue of 1,000,000 gives 500,
    // which is 5.00 percent. Without a buyValue both ratios are 0 and shown as "---"; buyAmount is
    // the other divisor and is tested separately.
    if (buyValue != 0) {
        netRatio = RatioPermyriad64(netProfit, buyValue);
        grossRatio = buyAmount != 0 ? RatioPermyriad64(grossProfit, buyAmount) : 0;
        // A ratio in 1/10 000 with the sign of its profit: +12.34.
        t.netRatioText = NumberText(netRatio, NumberForms::kProfitRatio, netProfit);
        t.grossRatioText = NumberText(grossRatio, NumberForms::kProfitRatio, grossProfit);
    } else {
        netRatio = grossRatio = 0;
        t.netRatioText = t.grossRatioText = kNone;
    }
}

// Formats a history entry, which keeps its date in the buy date fields. It reads kind through the
// history table and writes the same kindText that UpdatePosition fills for a position. The amount,
// principal and balance must be set before the call.
void CQuote::FormatDates() {
    QuoteTexts& t = MutableTexts();
    t.buyDateText = IsComplete(buyYear, buyMonth, buyDay) ? DateText(buyYear, buyMonth, buyDay)
                                                          : std::string(kNone);
    t.kindText = HistKindText(kind);
    t.amountText = ProfitText(amount);
    t.principalText = ProfitText(principal);
    t.balanceText = ProfitText(balance);
}

// Summary rows keep their account text; a null name shows as "ERR".
void CQuote::SetAccountName(const char* name) {
    if (IsSummary()) return;
    MutableTexts().accountText = name != nullptr ? name : "ERR";
}

// Cleans text in place, so the caller also gets back the memo as it is kept. The comparison comes
// after the blanks and the cut, so input that differs only in what these remove returns false and
// counts as no change.
bool CQuote::SetMemo(std::string& text) {
    for (char& c : text) {
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    }
    text = plat::Cp932Cut(text, kMemoBytes);
    if (text == memo_) return false;
    memo_ = text;
    return true;
}

// The pointer refers to text held by the row, or to a constant, so use it before the row is
// formatted or its memo is set again.
const char* CQuote::GetColumnText(int column) const {
    const QuoteTexts& t = Texts();
    static_assert(ListCol::Comment == 34 && ListCol::Dealing == 88 && ListCol::BuyDate == 89 &&
                  ListCol::Cut == 108 && ListCol::Date == 129 && ListCol::Account == 133);
    switch (column) {
        case ListCol::Comment:
            return memo_.empty() ? kNone : memo_.c_str();
        case ListCol::Dealing:
            return t.kindText.c_str();
        case ListCol::BuyDate:
        // Both columns share one text because a history row stores its entry date as the buy date.
        case ListCol::Date:
            return t.buyDateText.c_str();
        case ListCol::SellDate:
            return t.sellDateText.c_str();
        case ListCol::Buy:
            return t.buyPriceText.c_str();
        case ListCol::Sell:
            return t.sellPriceText.c_str();
        case ListCol::Num:
            return t.sharesText.c_str();
        case ListCol::BuyHyoka:
            return t.buyAmountText.c_str();
        case ListCol::SellHyoka:
            return t.sellAmountText.c_str();
        case ListCol::BuyValue:
            return t.buyValueText.c_str();
        case ListCol::SellValue:
            return t.sellValueText.c_str();
        case ListCol::TaxType:
            return t.taxTypeText.c_str();
        case ListCol::Junson:
            return t.grossProfitText.c_str();
        case ListCol::JunPro:
            return t.grossRatioText.c_str();
        case ListCol::JunChange:
            return t.dayGrossText.c_str();
        case ListCol::Fee:
            return t.feesText.c_str();
        case ListCol::Tax:
            return t.taxesText.c_str();
        case ListCol::Soneki:
            return t.netProfitText.c_str();
        case ListCol::Profit:
            return t.netRatioText.c_str();
        case ListCol::ChangeS:
            return t.dayNetText.c_str();
        case ListCol::Eat:
            return t.takeProfitText.c_str();
        case ListCol::Cut:
            return t.stopLossText.c_str();
        case ListCol::Bill:
            return t.amountText.c_str();
        case ListCol::Zandaka:
            return t.balanceText.c_str();
        case ListCol::Ganpon:
            return t.principalText.c_str();
        case ListCol::Account:
            return t.accountText.c_str();
        default:
            return kNone;
    }
}

// The valuation is the sale amount before costs, whereas the acquisition includes the buy fee;
// valuation minus acquisition is therefore not the profit field, which is the gross one.
PositionRowValues CQuote::PositionValues() const {
    PositionRowValues v;
    v.kind = kind;
    v.shares = shares;
    v.buyAmount = buyAmount;
    v.acquisition = buyValue;
    v.valuation = sellAmount;
    v.netProfit = netProfit;
    v.profit = grossProfit;
    v.fee = fees;
    v.tax = taxes;
    return v;
}

// Adds numbers only. Ratios are left to FormatValues, and feeUnknown is not passed on, since an
// unknown commission already counts as 0 in the sums. Call ClearValues before the first row, and
// Update after the last one to renew the texts.
void CQuote::AddValues(const CQuote& r) {
    AddClamped(shares, r.shares);
    AddClamped(buyAmount, r.buyAmount);
    AddClamped(buyCommission, r.buyCommission);
    AddClamped(buyCommissionTax, r.buyCommissionTax);
    AddClamped(buyValue, r.buyValue);
    AddClamped(sellAmount, r.sellAmount);
    AddClamped(sellCommission, r.sellCommission);
    AddClamped(sellCommissionTax, r.sellCommissionTax);
    AddClamped(gainsTax, r.gainsTax);
    AddClamped(sellValue, r.sellValue);
    AddClamped(grossProfit, r.grossProfit);
    AddClamped(fees, r.fees);
    AddClamped(taxes, r.taxes);
    AddClamped(netProfit, r.netProfit);
    AddClamped(dayNet, r.dayNet);
    AddClamped(dayGross, r.dayGross);
}

// The texts keep their old content until the row is formatted again.
void CQuote::ClearValues() {
    shares = 0;
    buyAmount = buyValue = sellAmount = sellValue = grossProfit = netProfit = 0;
    buyCommission = buyCommissionTax = sellCommission = sellCommissionTax = gainsTax = 0;
    fees = taxes = 0;
    dayNet = dayGross = 0;
    netRatio = grossRatio = 0;
}

// Rows are matched by address. A victim listed twice is removed once: the second search finds
// nothing, and the pointer is skipped without being followed.
bool RemoveQuoteRows(QuoteRows& rows, const std::vector<CQuote*>& victims, uint32_t stockFlag) {
    bool any = false;
    for (CQuote* victim : victims) {
        auto it = std::find_if(rows.begin(), rows.end(),
                               [&](const auto& r) { return r.get() == victim; });
        if (it == rows.end()) continue;
        // Must come before the erase, which may free the row that victim points to.
        if (victim->stock != nullptr) victim->stock->ClearFlags(stockFlag);
        rows.erase(it);
        any = true;
    }
    return any;
}

// Rows of folder n go, and later folders move down by one: after deleting folder 2, rows of folder
// 3 are in 2 and those of folder 1 stay. Renumbering has to follow the erase, or the rows coming
// from folder 3 would be removed as well.
void DeleteFolderRows(QuoteRows& rows, int n, uint32_t stockFlag) {
    for (const auto& r : rows) {
        if (r->folder == n && r->stock != nullptr) r->stock->ClearFlags(stockFlag);
    }
    std::erase_if(rows, [&](const auto& r) { return r->folder == n; });
    for (const auto& r : rows) {
        if (r->folder > n) --r->folder;
    }
}

// Changes only the folder numbers; the rows keep their order in the list.
void RenumberMovedFolder(QuoteRows& rows, int from, int to) {
    for (const auto& r : rows) r->folder = listfile::MovedFolderNumber(r->folder, from, to);
}

// Returns true only when at least one row really changed folder, so a move onto the same folder
// reports no change.
bool MoveRowsToFolder(const std::vector<CQuote*>& rows, int folder) {
    bool any = false;
    for (CQuote* r : rows) {
        if (r->folder != folder) {
            r->folder = folder;
            any = true;
        }
    }
    return any;
}
