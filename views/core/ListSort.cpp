/*
 * Orders the rows of the list by one column. SortOrder makes a key per row, sorts row numbers by
 * those keys and leaves the rows themselves untouched. A key holds a text for the text columns and
 * otherwise a number, looked up first in the row's own record and then in its stock. The same
 * lookups, called with a null record, tell whether a column can be sorted at all, and
 * SortOrderOfColumn keeps the answers with each column's natural direction in a table. Summary
 * rows end up last whatever the column or direction.
 */
#include "views/core/ListSort.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>

#include "data/lists/ListColumn.h"
#include "data/lists/Quote.h"
#include "data/stock/Stock.h"
#include "platform/Cp932.h"

namespace {

using namespace ListCol;

bool IsAsciiText(std::string_view s) {
    for (unsigned char c : s)
        if (c & 0x80) return false;
    return true;
}

// The CP932 form of a text; ASCII is its own form, which spares the conversion for codes,
// dates and times.
std::string Cp932Key(std::string_view utf8) {
    return IsAsciiText(utf8) ? std::string(utf8) : plat::Utf8ToCp932(utf8);
}

// Drops one leading star so that a marked date sorts next to the same date without the mark. The
// result views the argument's memory and must not outlive it.
std::string_view SkipStar(std::string_view s) {
    if (!s.empty() && s.front() == '*') s.remove_prefix(1);
    return s;
}

// Prices of codes below "1050" are indices kept in hundredths: in tenths they compare with the
// stocks. A pair of codes both at or above "1300" compares as it is, which this key gives too,
// since neither is below "1050".
int64_t IndexRulePrice(const CStock& s, int price) {
    // The codes are compared as text, byte by byte. Code "1001" with 2850055 gives 285005, the
    // last digit being cut off, while a code of "1300" keeps its price unchanged.
    return std::string_view(s.code) < std::string_view("1050") ? int64_t{price} / 10
                                                               : int64_t{price};
}

// The value key of a stock column; false when the column has none. A null stock only asks
// whether the column has a key.
bool StockValue(const CStock* sp, int column, int64_t& v, int64_t& tie) {
    // Each case returns true with or without a stock and reads the stock only behind the test. A
    // new column must do both: without the test the null query would crash, and without the true
    // it would count as unsortable.
    switch (column) {
        case Signal:
            if (sp) v = sp->funda.signalGrade;
            return true;
        case Score:
            // The only column that sets a tie: equal scores are ordered by market value.
            if (sp) v = sp->funda.score;
            if (sp) tie = sp->funda.marketValue;
            return true;
        case Market:
            if (sp) v = sp->market;
            return true;
        case Sector:
            if (sp) v = sp->sector;
            return true;
        case Closing:
            if (sp) v = sp->funda.closingMonth;
            return true;
        case Trade:
        case Close:
            if (sp) v = IndexRulePrice(*sp, sp->price);
            return true;
        case Open:
            if (sp) v = IndexRulePrice(*sp, sp->open);
            return true;
        case High:
            if (sp) v = IndexRulePrice(*sp, sp->high);
            return true;
        case Low:
            if (sp) v = IndexRulePrice(*sp, sp->low);
            return true;
        // The change is scaled like the prices so that index rows and stock rows stay comparable.
        // The division rounds toward zero, so -25 becomes -2.
        case Change:
            if (sp) v = IndexRulePrice(*sp, sp->change);
            return true;
        case Ratio:
            if (sp) v = sp->changeRatio;
            return true;
        case RatioM:
            if (sp) v = sp->rangeRatio;
            return true;
        case RatioS:
            if (sp) v = sp->openRatio;
            return true;
        case RatioT:
            if (sp) v = sp->highRatio;
            return true;
        case RatioB:
            if (sp) v = sp->lowRatio;
            return true;
        case RatioH:
            if (sp) v = sp->highPrevRatio;
            return true;
        case RatioL:
            if (sp) v = sp->lowPrevRatio;
            return true;
        case Volume:
            if (sp) v = sp->volume;
            return true;
        case UnitVol:
            if (sp) v = sp->funda.volumeUnits;
            return true;
        case VRatio:
            if (sp) v = sp->funda.turnoverRatio;
            return true;
        case Baibai:
            if (sp) v = sp->funda.turnoverValue;
            return true;
        case Ask:
            if (sp) v = sp->ask;
            return true;
        case Bid:
            if (sp) v = sp->bid;
            return true;
        case AllStocks:
            if (sp) v = sp->funda.shares;
            return true;
        case TotalPrice:
            if (sp) v = sp->funda.marketValue;
            return true;
        case DivProfit:
            if (sp) v = sp->funda.dividendYield;
            return true;
        case Yutai:
            if (sp) v = sp->benefit;
            return true;
        case Div:
            if (sp) v = sp->funda.EffectiveDividend();
            return true;
        case BPS:
            if (sp) v = sp->funda.EffectiveBps();
            return true;
        case Shihon:
            if (sp) v = sp->funda.EffectiveEquityRatio();
            return true;
        case EPS:
            if (sp) v = sp->funda.EffectiveEps();
            return true;
        case PBR:
            if (sp) v = sp->funda.pbr;
            return true;
        case PER:
            if (sp) v = sp->funda.per;
            return true;
        case MIX:
            if (sp) v = sp->funda.mix;
            return true;
        case ROA:
            if (sp) v = sp->funda.roa;
            return true;
        case ROE:
            if (sp) v = sp->funda.roe;
            return true;
        case Basis:
            if (sp) v = sp->alarm.BasePrice();
            return true;
        case BsRatio:
            if (sp) v = sp->alarm.BaseDistance();
            return true;
        case BuyRatio:
            if (sp) v = sp->alarm.LowerDistance();
            return true;
        // Both targets go through the same index rule as the traded price, so they too compare in
        // one unit.
        case TargetSell:
            if (sp) v = IndexRulePrice(*sp, sp->alarm.UpperTarget());
            return true;
        case TargetBuy:
            if (sp) v = IndexRulePrice(*sp, sp->alarm.LowerTarget());
            return true;
        case SellRatio:
            if (sp) v = sp->alarm.UpperDistance();
            return true;
        // The Hold columns read openTotals, while BuyAvg, SellAvg and the All columns further down
        // read allTotals. Mixing up the two would sort a column by sums other than its own.
        case HoldBuyAvg:
            if (sp) v = sp->Positions().openTotals.avgBuy;
            return true;
        case HoldSellAvg:
            if (sp) v = sp->Positions().openTotals.avgSell;
            return true;
        case BuyNum:
            if (sp) v = sp->Positions().boughtShares;
            return true;
        case SellNum:
            if (sp) v = sp->Positions().soldShares;
            return true;
        case HoldNum:
            if (sp) v = sp->Positions().openTotals.shares;
            return true;
        case HoldHyoka:
            if (sp) v = sp->Positions().openTotals.valuation;
            return true;
        case HoldJunson:
            if (sp) v = sp->Positions().openTotals.netProfit;
            return true;
        case HoldFee:
            if (sp) v = sp->Positions().openTotals.fee;
            return true;
        case HoldTax:
            if (sp) v = sp->Positions().openTotals.tax;
            return true;
        case HoldSoneki:
            if (sp) v = sp->Positions().openTotals.profit;
            return true;
        case HoldProfit:
            if (sp) v = sp->Positions().openTotals.profitRatio;
            return true;
        case BuyAvg:
            if (sp) v = sp->Positions().allTotals.avgBuy;
            return true;
        case SellAvg:
            if (sp) v = sp->Positions().allTotals.avgSell;
            return true;
        case AllNum:
            if (sp) v = sp->Positions().allTotals.shares;
            return true;
        case AllHyoka:
            if (sp) v = sp->Positions().allTotals.valuation;
            return true;
        case AllJunson:
            if (sp) v = sp->Positions().allTotals.netProfit;
            return true;
        case AllFee:
            if (sp) v = sp->Positions().allTotals.fee;
            return true;
        case AllTax:
            if (sp) v = sp->Positions().allTotals.tax;
            return true;
        case AllSoneki:
            if (sp) v = sp->Positions().allTotals.profit;
            return true;
        case AllProfit:
            if (sp) v = sp->Positions().allTotals.profitRatio;
            return true;
        // v and tie stay as the caller set them, so a caller that ignores the result still has its
        // starting values.
        default:
            return false;
    }
}

// The value key of a row column; false when the column has none.
bool RowValue(const CQuote* rp, int column, int64_t& v) {
    switch (column) {
        case Dealing:
            if (rp) v = rp->kind;
            return true;
        case Buy:
            if (rp) v = rp->buyPrice;
            return true;
        case Sell:
            if (rp) v = rp->sellPrice;
            return true;
        case Num:
            if (rp) v = rp->shares;
            return true;
        case BuyHyoka:
            if (rp) v = rp->buyAmount;
            return true;
        case SellHyoka:
            if (rp) v = rp->sellAmount;
            return true;
        case BuyValue:
            if (rp) v = rp->buyValue;
            return true;
        case SellValue:
            if (rp) v = rp->sellValue;
            return true;
        case Junson:
            if (rp) v = rp->grossProfit;
            return true;
        case JunPro:
            if (rp) v = rp->grossRatio;
            return true;
        case JunChange:
            if (rp) v = rp->dayGross;
            return true;
        case Fee:
            if (rp) v = rp->fees;
            return true;
        case Tax:
            if (rp) v = rp->taxes;
            return true;
        case Soneki:
            if (rp) v = rp->netProfit;
            return true;
        case Profit:
            if (rp) v = rp->netRatio;
            return true;
        case ChangeS:
            if (rp) v = rp->dayNet;
            return true;
        case Eat:
            if (rp) v = rp->takeProfit;
            return true;
        case Cut:
            if (rp) v = rp->stopLoss;
            return true;
        case Bill:
            if (rp) v = rp->amount;
            return true;
        case Zandaka:
            if (rp) v = rp->balance;
            return true;
        case Ganpon:
            if (rp) v = rp->principal;
            return true;
        case Account:
            if (rp) v = rp->folder;
            return true;
        default:
            return false;
    }
}

// Tells CompareSortKeys which half of the key to read, so it must list exactly the columns for
// which MakeSortKey fills the text. A column listed only here would compare empty texts, and one
// missing here would compare numbers that were never set; in both cases its rows would count as
// equal.
bool IsTextColumn(int column) {
    switch (column) {
        case Name:
        case Rank:
        case Time:
        case News:
        case Comment:
        case BasisDate:
        case BuyDate:
        case Date:
        case SellDate:
            return true;
        default:
            return false;
    }
}

template <typename T>
int Sign(T a, T b) {
    // Compares instead of subtracting, because the difference of two large 64-bit values could
    // overflow.
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

namespace {

ListSortOrder ComputeSortOrder(int column) {
    // These columns start in ascending order and return before any key lookup, so a column added
    // here must have a key in MakeSortKey.
    switch (column) {
        case Name:
        case Rank:
        case Market:
        case Sector:
        case Closing:
        case News:
        case Comment:
        case SellRatio:
        case Dealing:
            return ListSortOrder::kAscending;
        default:
            break;
    }
    // Only there to satisfy the signatures: with null records neither function writes to them.
    int64_t v = 0, tie = 0;
    // PER, for example, is not in the list above and is no text column, but StockValue has a case
    // for it, so it sorts in descending order. A column unknown to all three gets no order.
    if (IsTextColumn(column) || StockValue(nullptr, column, v, tie) || RowValue(nullptr, column, v))
        return ListSortOrder::kDescending;
    return ListSortOrder::kNone;
}

}  // namespace

ListSortOrder SortOrderOfColumn(int column) {
    // Has to come before the table access, since the column is used as an index without a further
    // check.
    if (column < 0 || column >= kListColumnCount) return ListSortOrder::kNone;
    // Asked once per comparison: the table is made once.
    static const auto table = [] {
        std::array<ListSortOrder, kListColumnCount> t{};
        for (int c = 0; c < kListColumnCount; ++c) t[static_cast<size_t>(c)] = ComputeSortOrder(c);
        return t;
    }();
    return table[static_cast<size_t>(column)];
}

// Builds all that a comparison needs from one row, so that comparing touches neither the row nor
// its stock again. The text columns return from inside the switch; the others fall through to the
// number lookups at the end.
ListSortKey MakeSortKey(const CQuote& r, int column) {
    ListSortKey k;
    k.summary = r.IsSummary();
    if (k.summary) return k;  // summary rows compare only among themselves, as equal
    const CStock* s = r.stock;
    switch (column) {
        case Name:
            k.text = s ? s->code : r.code;  // codes are ASCII
            return k;
        case Rank:
            // Taken without conversion, unlike the texts below, so it compares by the bytes it is
            // stored in.
            k.text = s ? s->GetColumnText(Rank) : "";
            return k;
        case Time:
            // A row without a stock keeps an empty text but is not marked as missing. It therefore
            // moves with the direction: last in the natural descending order, first when that is
            // reversed.
            if (s) k.text = Cp932Key(s->timeText);
            return k;
        case News: {
            const char* news = s ? s->GetColumnText(News) : "---";
            // Both the placeholder and an empty text count as no news. The mark keeps such rows at
            // the end in both directions, where "---" as a text would sort among the real
            // headlines.
            k.missing = std::string_view(news) == "---" || *news == '\0';
            if (!k.missing) k.text = Cp932Key(news);
            return k;
        }
        case Comment: {
            // A stock row shows the memo kept with the stock; other rows, and a stock row without
            // a stock, use the row's own.
            const std::string& memo = r.HasFlag(RowFlag::kStockRow) && s ? s->memo : r.Memo();
            k.missing = memo.empty();
            if (!k.missing) k.text = Cp932Key(memo);
            return k;
        }
        case BasisDate:
            if (s) k.text = Cp932Key(SkipStar(s->GetColumnText(BasisDate)));
            return k;
        // Both columns show the same date and share one key. Dates compare as text, byte by byte.
        case BuyDate:
        case Date:
            k.text = Cp932Key(SkipStar(r.Texts().buyDateText));
            return k;
        case SellDate:
            k.text = Cp932Key(SkipStar(r.Texts().sellDateText));
            return k;
        default:
            break;
    }
    // The row is asked first and the stock only when the row has no such column. Without a stock
    // the number keeps the key's initial value, so all rows lacking one compare as equal.
    if (RowValue(&r, column, k.value)) return k;
    if (s) StockValue(s, column, k.value, k.tie);
    return k;
}

// Returns -1, 0 or 1 for a before, equal to or after b. Both keys must have been made for the same
// column. The checks run from strongest to weakest: summary, then missing text, then the value and
// its tie, and only the last two are subject to the direction.
int CompareSortKeys(const ListSortKey& a, const ListSortKey& b, int column, int direction) {
    // Returns before any direction is applied, which is what keeps the summary rows at the end
    // when the order is reversed.
    if (a.summary || b.summary) return a.summary == b.summary ? 0 : (a.summary ? 1 : -1);
    const ListSortOrder order = SortOrderOfColumn(column);
    if (order == ListSortOrder::kNone) return 0;
    // Rows without the text come after those with it, whichever the direction.
    if (a.missing || b.missing) return a.missing == b.missing ? 0 : (a.missing ? 1 : -1);
    int c = IsTextColumn(column) ? a.text.compare(b.text) : Sign(a.value, b.value);
    // Merged before the flips, so the tie follows the direction of the main value: of two rows
    // with score 80, the one with the larger market value comes first in the natural order and
    // second in the reversed one.
    if (c == 0) c = Sign(a.tie, b.tie);
    // The text comparison may return any int. Reducing it to -1, 0 or 1 keeps the negations below
    // from overflowing.
    c = c < 0 ? -1 : (c > 0 ? 1 : 0);
    if (order == ListSortOrder::kDescending) c = -c;
    // A direction of -1 reverses the column's natural order and any other value keeps it. For 5
    // against 9 in a descending column, c goes from -1 to 1, so 9 comes first; with -1 it goes
    // back to -1 and 5 comes first.
    return direction == -1 ? -c : c;
}

// Gives the same order as SortOrder but builds both keys on each call, text conversion included,
// so it suits single comparisons rather than a whole list.
int CompareItems(const CQuote& a, const CQuote& b, int column, int direction) {
    return CompareSortKeys(MakeSortKey(a, column), MakeSortKey(b, column), column, direction);
}

// Returns row numbers: element k is the index in rows of the row to show at place k. The pointers
// are dereferenced unchecked, so none may be null. An empty list gives an empty result.
std::vector<size_t> SortOrder(const std::vector<const CQuote*>& rows, int column, int direction) {
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    if (column < 0 || column >= kListColumnCount ||
        SortOrderOfColumn(column) == ListSortOrder::kNone) {
        // No key to sort by: the rows keep their order, the summary rows go last all the same.
        std::stable_partition(order.begin(), order.end(),
                              [&](size_t i) { return !rows[i]->IsSummary(); });
        return order;
    }
    // Made once per row, because a sort compares each row many times and would otherwise repeat
    // the text conversions.
    std::vector<ListSortKey> keys;
    keys.reserve(rows.size());
    for (const CQuote* r : rows) keys.push_back(MakeSortKey(*r, column));
    // The keys stay in the order of rows and only the numbers move, so keys[x] belongs to rows[x]
    // throughout. Stability keeps rows with equal keys in their incoming order, and the strict "<
    // 0" makes equal keys return false, as the sort requires.
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        return CompareSortKeys(keys[x], keys[y], column, direction) < 0;
    });
    return order;
}
