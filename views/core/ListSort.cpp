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

std::string_view SkipStar(std::string_view s) {
    if (!s.empty() && s.front() == '*') s.remove_prefix(1);
    return s;
}

// Prices of codes below "1050" are indices kept in hundredths: in tenths they compare with the
// stocks. A pair of codes both at or above "1300" compares as it is, which this key gives too,
// since neither is below "1050".
int64_t IndexRulePrice(const CStock& s, int price) {
    return std::string_view(s.code) < std::string_view("1050") ? int64_t{price} / 10
                                                               : int64_t{price};
}

// The value key of a stock column; false when the column has none.
bool StockValue(const CStock& s, int column, int64_t& v, int64_t& tie) {
    const CFundamental& f = s.funda;
    switch (column) {
        case Signal:
            v = f.signalGrade;
            return true;
        case Score:
            v = f.score;
            tie = f.marketValue;
            return true;
        case Market:
            v = s.market;
            return true;
        case Sector:
            v = s.sector;
            return true;
        case Closing:
            v = f.closingMonth;
            return true;
        case Trade:
        case Close:
            v = IndexRulePrice(s, s.price);
            return true;
        case Open:
            v = IndexRulePrice(s, s.open);
            return true;
        case High:
            v = IndexRulePrice(s, s.high);
            return true;
        case Low:
            v = IndexRulePrice(s, s.low);
            return true;
        case Change:
            v = IndexRulePrice(s, s.change);
            return true;
        case Ratio:
            v = s.changeRatio;
            return true;
        case RatioM:
            v = s.rangeRatio;
            return true;
        case RatioS:
            v = s.openRatio;
            return true;
        case RatioT:
            v = s.highRatio;
            return true;
        case RatioB:
            v = s.lowRatio;
            return true;
        case RatioH:
            v = s.highPrevRatio;
            return true;
        case RatioL:
            v = s.lowPrevRatio;
            return true;
        case Volume:
            v = s.volume;
            return true;
        case UnitVol:
            v = f.volumeUnits;
            return true;
        case VRatio:
            v = f.turnoverRatio;
            return true;
        case Baibai:
            v = f.turnoverValue;
            return true;
        case Ask:
            v = s.ask;
            return true;
        case Bid:
            v = s.bid;
            return true;
        case AllStocks:
            v = f.shares;
            return true;
        case TotalPrice:
            v = f.marketValue;
            return true;
        case DivProfit:
            v = f.dividendYield;
            return true;
        case Yutai:
            v = s.benefit;
            return true;
        case Div:
            v = f.EffectiveDividend();
            return true;
        case BPS:
            v = f.EffectiveBps();
            return true;
        case Shihon:
            v = f.EffectiveEquityRatio();
            return true;
        case EPS:
            v = f.EffectiveEps();
            return true;
        case PBR:
            v = f.pbr;
            return true;
        case PER:
            v = f.per;
            return true;
        case MIX:
            v = f.mix;
            return true;
        case ROA:
            v = f.roa;
            return true;
        case ROE:
            v = f.roe;
            return true;
        case Basis:
            v = s.alarm.BasePrice();
            return true;
        case BsRatio:
            v = s.alarm.BaseDistance();
            return true;
        case BuyRatio:
            v = s.alarm.LowerDistance();
            return true;
        case TargetSell:
            v = IndexRulePrice(s, s.alarm.UpperTarget());
            return true;
        case TargetBuy:
            v = IndexRulePrice(s, s.alarm.LowerTarget());
            return true;
        case SellRatio:
            v = s.alarm.UpperDistance();
            return true;
        case HoldBuyAvg:
            v = s.openTotals.avgBuy;
            return true;
        case HoldSellAvg:
            v = s.openTotals.avgSell;
            return true;
        case BuyNum:
            v = s.boughtShares;
            return true;
        case SellNum:
            v = s.soldShares;
            return true;
        case HoldNum:
            v = s.openTotals.shares;
            return true;
        case HoldHyoka:
            v = s.openTotals.valuation;
            return true;
        case HoldJunson:
            v = s.openTotals.netProfit;
            return true;
        case HoldFee:
            v = s.openTotals.fee;
            return true;
        case HoldTax:
            v = s.openTotals.tax;
            return true;
        case HoldSoneki:
            v = s.openTotals.profit;
            return true;
        case HoldProfit:
            v = s.openTotals.profitRatio;
            return true;
        case BuyAvg:
            v = s.allTotals.avgBuy;
            return true;
        case SellAvg:
            v = s.allTotals.avgSell;
            return true;
        case AllNum:
            v = s.allTotals.shares;
            return true;
        case AllHyoka:
            v = s.allTotals.valuation;
            return true;
        case AllJunson:
            v = s.allTotals.netProfit;
            return true;
        case AllFee:
            v = s.allTotals.fee;
            return true;
        case AllTax:
            v = s.allTotals.tax;
            return true;
        case AllSoneki:
            v = s.allTotals.profit;
            return true;
        case AllProfit:
            v = s.allTotals.profitRatio;
            return true;
        default:
            return false;
    }
}

// The value key of a row column; false when the column has none.
bool RowValue(const CQuote& r, int column, int64_t& v) {
    switch (column) {
        case Dealing:
            v = r.kind;
            return true;
        case Buy:
            v = r.buyPrice;
            return true;
        case Sell:
            v = r.sellPrice;
            return true;
        case Num:
            v = r.shares;
            return true;
        case BuyHyoka:
            v = r.buyAmount;
            return true;
        case SellHyoka:
            v = r.sellAmount;
            return true;
        case BuyValue:
            v = r.buyValue;
            return true;
        case SellValue:
            v = r.sellValue;
            return true;
        case Junson:
            v = r.grossProfit;
            return true;
        case JunPro:
            v = r.grossRatio;
            return true;
        case JunChange:
            v = r.dayGross;
            return true;
        case Fee:
            v = r.fees;
            return true;
        case Tax:
            v = r.taxes;
            return true;
        case Soneki:
            v = r.netProfit;
            return true;
        case Profit:
            v = r.netRatio;
            return true;
        case ChangeS:
            v = r.dayNet;
            return true;
        case Eat:
            v = r.takeProfit;
            return true;
        case Cut:
            v = r.stopLoss;
            return true;
        case Bill:
            v = r.amount;
            return true;
        case Zandaka:
            v = r.balance;
            return true;
        case Ganpon:
            v = r.principal;
            return true;
        case Account:
            v = r.folder;
            return true;
        default:
            return false;
    }
}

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
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

namespace {

ListSortOrder ComputeSortOrder(int column) {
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
    int64_t v = 0, tie = 0;
    static const CStock probe;
    static const CQuote row;
    if (IsTextColumn(column) || StockValue(probe, column, v, tie) || RowValue(row, column, v))
        return ListSortOrder::kDescending;
    return ListSortOrder::kNone;
}

}  // namespace

ListSortOrder SortOrderOfColumn(int column) {
    if (column < 0 || column >= kListColumnCount) return ListSortOrder::kNone;
    // Asked once per comparison: the table is made once.
    static const auto table = [] {
        std::array<ListSortOrder, kListColumnCount> t{};
        for (int c = 0; c < kListColumnCount; ++c) t[static_cast<size_t>(c)] = ComputeSortOrder(c);
        return t;
    }();
    return table[static_cast<size_t>(column)];
}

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
            k.text = s ? s->GetColumnText(Rank) : "";
            return k;
        case Time:
            if (s) k.text = Cp932Key(s->timeText);
            return k;
        case News: {
            const char* news = s ? s->GetColumnText(News) : "---";
            k.missing = std::string_view(news) == "---" || *news == '\0';
            if (!k.missing) k.text = Cp932Key(news);
            return k;
        }
        case Comment: {
            const std::string& memo = r.HasFlag(RowFlag::kStockRow) && s ? s->memo : r.Memo();
            k.missing = memo.empty();
            if (!k.missing) k.text = Cp932Key(memo);
            return k;
        }
        case BasisDate:
            if (s) k.text = Cp932Key(SkipStar(s->GetColumnText(BasisDate)));
            return k;
        case BuyDate:
        case Date:
            k.text = Cp932Key(SkipStar(r.buyDateText));
            return k;
        case SellDate:
            k.text = Cp932Key(SkipStar(r.sellDateText));
            return k;
        default:
            break;
    }
    if (RowValue(r, column, k.value)) return k;
    if (s) StockValue(*s, column, k.value, k.tie);
    return k;
}

int CompareSortKeys(const ListSortKey& a, const ListSortKey& b, int column, int direction) {
    if (a.summary || b.summary) return a.summary == b.summary ? 0 : (a.summary ? 1 : -1);
    const ListSortOrder order = SortOrderOfColumn(column);
    if (order == ListSortOrder::kNone) return 0;
    // Rows without the text come after those with it, whichever the direction.
    if (a.missing || b.missing) return a.missing == b.missing ? 0 : (a.missing ? 1 : -1);
    int c = IsTextColumn(column) ? a.text.compare(b.text) : Sign(a.value, b.value);
    if (c == 0) c = Sign(a.tie, b.tie);
    c = c < 0 ? -1 : (c > 0 ? 1 : 0);
    if (order == ListSortOrder::kDescending) c = -c;
    return direction == -1 ? -c : c;
}

int CompareItems(const CQuote& a, const CQuote& b, int column, int direction) {
    return CompareSortKeys(MakeSortKey(a, column), MakeSortKey(b, column), column, direction);
}

std::vector<size_t> SortOrder(const std::vector<const CQuote*>& rows, int column, int direction) {
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    if (column < 0 || column >= kListColumnCount ||
        SortOrderOfColumn(column) == ListSortOrder::kNone)
        return order;
    std::vector<ListSortKey> keys;
    keys.reserve(rows.size());
    for (const CQuote* r : rows) keys.push_back(MakeSortKey(*r, column));
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        return CompareSortKeys(keys[x], keys[y], column, direction) < 0;
    });
    return order;
}
