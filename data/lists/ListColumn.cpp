/*
 * Holds the fixed tables behind the lists: the columns, the sheets that group them, the tabs of
 * each folder kind and the column switches of the menu. A column's place in kListColumns is its
 * ListCol number, so adding or moving a row needs the same change in the enum; the compiler checks
 * the enum's length through Dummy, but not that the two orders agree. The low 22 flag bits of a
 * row name its sheets, and the marks lie above them. The two functions only look things up and
 * return pointers into these constant tables, which live as long as the program.
 */
#include "data/lists/ListColumn.h"

#include <cstring>
#include <iterator>

// clang-format off
const ListColumn kListColumns[kListColumnCount] = {
    {"銘柄", "Name", "1605 国際石開帝石", 0, ListColumnMark::kNotified},  // 0
    {"No.", "Rank", "888", 0, 0},  // 1
    {"Sig.", "Signal", "■■", 0, ListColumnMark::kNotified | ListColumnMark::kForm},  // 2
    {"Sc.", "Score", "888", 0, ListColumnMark::kNotified | ListColumnMark::kForm},  // 3
    {"市場", "Market", "■■■", 0, ListColumnMark::kNotified | ListColumnMark::kForm},  // 4
    {"業種", "Sector", "■■■■■", 0, ListColumnMark::kNotified | ListColumnMark::kForm},  // 5
    {"決算月", "Closing", "■■", 1, ListColumnMark::kForm},  // 6
    {"現在値", "Trade", "8,888,888", 1, ListColumnMark::kNotified},  // 7
    {"始値", "Open", "8,888,888", 1, ListColumnMark::kForm},  // 8
    {"高値", "High", "8,888,888", 1, ListColumnMark::kForm},  // 9
    {"安値", "Low", "8,888,888", 1, ListColumnMark::kForm},  // 10
    {"終値", "Close", "8,888,888", 1, ListColumnMark::kForm},  // 11
    {"前日比", "Change", "+888,888", 1, 0x188 | ListColumnMark::kNotified | ListColumnMark::kForm},  // 12
    {"騰落率", "Ratio", "+888.88%", 1, 0x1c8 | ListColumnMark::kNotified | ListColumnMark::kForm},  // 13
    {"変動幅", "RatioM", "+888.88%", 1, 0x100 | ListColumnMark::kNotified | ListColumnMark::kForm},  // 14
    {"ストップ高", "StopH", "8,888,888", 1, ListColumnMark::kForm},  // 15
    {"ストップ安", "StopL", "8,888,888", 1, ListColumnMark::kForm},  // 16
    {"陽線率", "YosenRatio", "88.88%", 1, 0},  // 17
    {"陰線率", "InsenRatio", "88.88%", 1, 0},  // 18
    {"上髭", "UHide", "+888.88%", 1, 0},  // 19
    {"月陽線", "YosenM", "+888.88%", 1, 0},  // 20
    {"当日比", "RatioS", "+888.88%", 1, 0x100 | ListColumnMark::kForm},  // 21
    {"高値比", "RatioT", "+888.88%", 1, 0x100 | ListColumnMark::kForm},  // 22
    {"安値比", "RatioB", "+888.88%", 1, 0x100 | ListColumnMark::kForm},  // 23
    {"高値(率)", "RatioH", "+888.88%", 1, 0x100 | ListColumnMark::kForm},  // 24
    {"安値(率)", "RatioL", "+888.88%", 1, 0x100 | ListColumnMark::kForm},  // 25
    {"出来高", "Volume", "888,888,888", 1, 0x100 | ListColumnMark::kForm},  // 26
    {"単位高", "UnitVol", "888,888", 1, 0},  // 27
    {"回転率", "VRatio", "888.88%", 1, 0x100 | ListColumnMark::kNotified | ListColumnMark::kForm},  // 28
    {"売買代金", "Baibai", "888,888百万", 1, ListColumnMark::kForm},  // 29
    {"取引時間", "Time", "88/88 88:88", 1, ListColumnMark::kForm},  // 30
    {"売気配", "Ask", "8,888,888", 1, 0},  // 31
    {"買気配", "Bid", "8,888,888", 1, 0},  // 32
    {"ニュース", "News", "■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■", 0, 0},  // 33
    {"コメント", "Comment", "■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■■", 0, 0},  // 34
    {"単位", "Unit", "8,888", 1, 0},  // 35
    {"単位額", "UnitPrice", "888,888,888", 1, 0},  // 36
    {"発行株数", "AllStocks", "88,888,888,888", 1, 0x2 | ListColumnMark::kForm},  // 37
    {"時価総額", "TotalPrice", "88,888,888百万", 1, 0x202 | ListColumnMark::kForm},  // 38
    {"純資産", "Junsisan", "88,888,888百万", 1, 0x200 | ListColumnMark::kForm},  // 39
    {"配当", "Div", "予 888.88", 1, 0x202 | ListColumnMark::kForm},  // 40
    {"利回り", "DivProfit", "88.88%", 1, 0x202 | ListColumnMark::kForm},  // 41
    {"優待", "Yutai", "あり", 1, 0x202 | ListColumnMark::kForm},  // 42
    {"上場日", "PublicDate", "8888/88/88", 1, 0x2 | ListColumnMark::kHidden},  // 43
    {"従業員数", "Employees", "888,888", 1, 0x2 | ListColumnMark::kHidden},  // 44
    {"平均年収", "AveIncome", "8,888", 1, 0x2 | ListColumnMark::kHidden},  // 45
    {"平均年齢", "AveAge", "88.8", 1, 0x2 | ListColumnMark::kHidden},  // 46
    {"海外", "OverSeas", "100%", 1, 0x2 | ListColumnMark::kHidden},  // 47
    {"予定日", "ClosingDate", "8888/88/88", 1, 0},  // 48
    {"配当性向", "Seiko", "888.88%", 1, 0x200 | ListColumnMark::kForm},  // 49
    {"配当格付", "Kakuzuke", "■■", 0, 0},  // 50
    {"1株資産", "APS", "8,888,888", 1, 0x200 | ListColumnMark::kForm},  // 51
    {"1株負債", "LPS", "8,888,888", 1, 0x200 | ListColumnMark::kForm},  // 52
    {"1株純資", "BPS", "8,888,888", 1, 0x204 | ListColumnMark::kForm},  // 53
    {"資本比率", "Shihon", "+888.8%", 1, 0x204 | ListColumnMark::kForm},  // 54
    {"レバレジ", "Lever", "888.88", 1, 0},  // 55
    {"1株利益", "EPS", "予 +8,888.88", 1, 0x204 | ListColumnMark::kForm},  // 56
    {"ＰＢＲ", "PBR", "888.88", 1, 0x4 | ListColumnMark::kForm},  // 57
    {"ＰＥＲ", "PER", "予 +888.88", 1, 0x4 | ListColumnMark::kForm},  // 58
    {"MIX指数", "MIX", "+888.88", 1, 0x4 | ListColumnMark::kForm},  // 59
    {"ＲＯＡ", "ROA", "予 +888.88", 1, 0x4 | ListColumnMark::kForm},  // 60
    {"ＲＯＥ", "ROE", "予 +888.88%", 1, 0x4 | ListColumnMark::kForm},  // 61
    {"基準日", "BasisDate", "8888/88/88", 1, 0x10 | ListColumnMark::kForm},  // 62
    {"基準株価", "Basis", "8,888,888", 1, 0x10 | ListColumnMark::kForm},  // 63
    {"基準変動率", "BsRatio", "+888.88%", 1, 0x10 | ListColumnMark::kForm},  // 64
    {"上値目標", "TargetSell", "8,888,888", 1, 0x10 | ListColumnMark::kForm},  // 65
    {"上目標比", "SellRatio", "+888.88%", 1, 0x10 | ListColumnMark::kForm},  // 66
    {"下値目標", "TargetBuy", "8,888,888", 1, 0x10 | ListColumnMark::kForm},  // 67
    {"下目標比", "BuyRatio", "+888.88%", 1, 0x10 | ListColumnMark::kForm},  // 68
    {"上限株価", "Jogen", "*8,888,888", 1, 0},  // 69
    {"上限α値", "SpareUp", "+888.8%", 1, 0},  // 70
    {"理論株価", "Riron", "*8,888,888", 1, 0},  // 71
    {"α値", "SpareMid", "+888.8%", 1, 0},  // 72
    {"資産価値", "ValueSh", "8,888,888", 1, 0},  // 73
    {"事業価値", "ValueJi", "8,888,888", 1, 0},  // 74
    {"事業比率", "JiRatio", "100.0%", 1, 0},  // 75
    {"リスク水準", "Risk", "実質破綻", 1, 0},  // 76
    {"評価率", "Hyouka", "+888.8%", 1, 0},  // 77
    {"株価水準", "Sindan", "やや割高", 1, 0},  // 78
    {"倒産確率", "Tosan", "888.8%", 1, 0},  // 79
    {"割安性", "Wariyasu", "■■■", 1, 0x20 | ListColumnMark::kForm},  // 80
    {"安全性", "Anzen", "■■■", 1, 0x20 | ListColumnMark::kForm},  // 81
    {"収益性", "Syuueki", "■■■", 1, 0x20 | ListColumnMark::kForm},  // 82
    {"持続性", "Seicho", "■■■", 1, 0x20 | ListColumnMark::kForm},  // 83
    {"規模", "Scale", "■■■", 1, 0x20 | ListColumnMark::kForm},  // 84
    {"難易度", "Difficul", "■■■", 1, 0},  // 85
    {"流動単位", "FlowVolume", "888,888,888", 1, 0},  // 86
    {"流動金額", "FlowPrice", "88,888,888万", 1, 0},  // 87
    {"取引", "Dealing", "■■", 0, 0},  // 88
    {"買付日", "BuyDate", "8888/88/88", 1, 0xe000},  // 89
    {"売付日", "SellDate", "8888/88/88", 1, 0xe000},  // 90
    {"買値", "Buy", "8,888,888", 1, 0xe000},  // 91
    {"売値", "Sell", "8,888,888", 1, 0xe000},  // 92
    {"株数", "Num", "888,888,888", 1, 0xe000},  // 93
    {"取得額", "BuyHyoka", "888,888,888", 1, 0xa000},  // 94
    {"譲渡額", "SellHyoka", "888,888,888", 1, 0xa000},  // 95
    {"買付額", "BuyValue", "888,888,888", 1, 0x4000},  // 96
    {"売付額", "SellValue", "888,888,888", 1, 0x4000},  // 97
    {"税区分", "TaxType", "■■■■", 0, 0},  // 98
    {"純損益", "Junson", "888,888,888", 1, 0x2000},  // 99
    {"純損益率", "JunPro", "++888.88%", 1, 0x2000},  // 100
    {"前日比", "JunChange", "+888,888,888", 1, 0x2000},  // 101
    {"手数料", "Fee", "88,888,888", 1, 0x8000},  // 102
    {"税金", "Tax", "88,888,888", 1, 0x8000},  // 103
    {"損益", "Soneki", "888,888,888", 1, 0xc000},  // 104
    {"損益率", "Profit", "+888.88%", 1, 0xc000},  // 105
    {"前日比", "ChangeS", "+888,888,888", 1, 0},  // 106
    {"利食い", "Eat", "888,888,888", 1, 0x4000},  // 107
    {"損切り", "Cut", "888,888,888", 1, 0x4000},  // 108
    {"買単価", "HoldBuyAvg", "8,888,888.00", 1, 0x10000},  // 109
    {"売単価", "HoldSellAvg", "8,888,888.00", 1, 0x10000},  // 110
    {"買株数", "BuyNum", "888,888,888", 1, 0x10000},  // 111
    {"売株数", "SellNum", "888,888,888", 1, 0x10000},  // 112
    {"持株数", "HoldNum", "888,888,888", 1, 0x10000},  // 113
    {"評価額", "HoldHyoka", "8,888,888,888", 1, 0x10000},  // 114
    {"純損益", "HoldJunson", "88,888,888", 1, 0x10000},  // 115
    {"手数料", "HoldFee", "88,888,888", 1, 0x10000},  // 116
    {"税金", "HoldTax", "88,888,888", 1, 0x10000},  // 117
    {"損益", "HoldSoneki", "+88,888,888", 1, 0x10000},  // 118
    {"損益率", "HoldProfit", "+888.88%", 1, 0x10000},  // 119
    {"買単価", "BuyAvg", "8,888,888.88", 1, 0x20000},  // 120
    {"売単価", "SellAvg", "8,888,888.88", 1, 0x20000},  // 121
    {"株数", "AllNum", "88,888,888", 1, 0x20000},  // 122
    {"評価額", "AllHyoka", "8,888,888,888", 1, 0x20000},  // 123
    {"純損益", "AllJunson", "88,888,888", 1, 0x20000},  // 124
    {"手数料", "AllFee", "88,888,888", 1, 0x20000},  // 125
    {"税金", "AllTax", "88,888,888", 1, 0x20000},  // 126
    {"損益", "AllSoneki", "+88,888,888", 1, 0x20000},  // 127
    {"損益率", "AllProfit", "+888.88%", 1, 0x20000},  // 128
    {"取引日", "Date", "8888/88/88", 0, 0x300000},  // 129
    {"取引額", "Bill", "888,888,888", 1, 0x300000},  // 130
    {"残高", "Zandaka", "8,888,888,888", 1, 0x300000},  // 131
    {"元本", "Ganpon", "8,888,888,888", 1, 0x300000},  // 132
    {"口座", "Account", "■■■■■■■■■", 0, 0x300000},  // 133
    {"更新日", "ReleaseGetuji", "8888/88/88", 1, 0x800},  // 134
    {"予定", "Sche", "888", 1, 0x800},  // 135
    {"〆", "Hosei", "888", 1, 0x800},  // 136
    {"月度", "Monthly", "88月度", 1, 0x800},  // 137
    {"全店", "Zenten", "888.8%", 1, 0x800},  // 138
    {"既存店", "Kisonten", "888.8%", 1, 0x800},  // 139
    {"全店2", "Zenten2", "888.8%", 1, 0x800},  // 140
    {"既存店2", "Kisonten2", "888.8%", 1, 0x800},  // 141
    {"業種", "SectorG", "■■■■■■", 0, 0x800},  // 142
    {"業態", "SecName", "■■■■■■", 0, 0x800},  // 143
    {"Q", "Quater", "8Q", 1, 0x40},  // 144
    {"発表日", "ReleaseDate", "8888/88/88", 1, 0x40},  // 145
    {"10年Sc", "AIScore", "+888", 1, 0x840},  // 146
    {"4条件", "AIAttri", "+888", 1, 0x840},  // 147
    {"理論増減", "GrowthCt", "+888", 1, 0x40},  // 148
    {"配当増減", "ZohaiCt", "+888", 1, 0x40},  // 149
    {"株価倍率", "KabuBai", "+199.9%", 1, 0x40},  // 150
    {"理論倍率", "RironBai", "+199.9%", 1, 0x40},  // 151
    {"理論直近", "RironNew", "+199.9%", 1, 0x40},  // 152
    {"相関度", "SokanAll", "+199.9%", 1, 0x40},  // 153
    {"平均α", "AlphaAVG", "+199.9%", 1, 0x40},  // 154
    {"符号率", "Vector", "+199.9%", 1, 0x40},  // 155
    {"修正", "Correct", "無", 1, 0x40},  // 156
    {"増収率", "Zosyu", "+999.9%", 1, 0x40},  // 157
    {"増益率", "Zoeki", "+999.9%", 1, 0x40},  // 158
    {"進捗率", "Progress", "+199.9%", 1, 0x40},  // 159
    {" ", "Dummy", " ", 0, 0},  // 160
};
// clang-format on

const ListSheetInfo kListSheets[kListSheetCount] = {
    {ListSheet::kQuote, "株価情報", "株価情報 (Ctrl+[←][→])"},
    {ListSheet::kBasic, "基本情報", "基本情報 (Ctrl+[←][→])"},
    {ListSheet::kFinance, "財務情報", "財務指標 (Ctrl+[←][→])"},
    {ListSheet::kComment, "コメント", "コメント (Ctrl+[←][→])"},
    {ListSheet::kBasis, "基準株価", "基準株価 (Ctrl+[←][→])"},
    {ListSheet::kRating, nullptr, "財務評価 (Ctrl+[←][→])"},
    {ListSheet::kResults, nullptr, "決算情報 (Ctrl+[←][→])"},
    {ListSheet::kNews, nullptr, "ニュース (Ctrl+[←][→])"},
    {ListSheet::kMove, nullptr, "騰落情報 (Ctrl+[←][→])"},
    {ListSheet::kCapital, nullptr, "資本情報 (Ctrl+[←][→])"},
    {ListSheet::kTheory, nullptr, "理論株価 (Ctrl+[←][→])"},
    {ListSheet::kMonthly, nullptr, "月次情報 (Ctrl+[←][→])"},
    {ListSheet::kTrade, "取引情報", "取引情報 (Ctrl+[←][→])"},
    {ListSheet::kPriceGain, "株価損益", "株価損益 (Ctrl+[←][→])"},
    {ListSheet::kOpenGain, "含み損益", "含み損益 (Ctrl+[←][→])"},
    {ListSheet::kRealized, "実現損益", "実現損益 (Ctrl+[←][→])"},
    {ListSheet::kHolding, "持株損益", "持株損益 (Ctrl+[←][→])"},
    {ListSheet::kTotal, "通算損益", "通算損益 (Ctrl+[←][→])"},
    {ListSheet::kTradeHistory, "取引履歴", "取引履歴 (Ctrl+[←][→])"},
    {ListSheet::kCashHistory, "入出履歴", "入出履歴 (Ctrl+[←][→])"},
};

// Compares the whole value, because a sheet's place in kListSheets is not its bit number: bits 18
// and 19 have no sheet, so kTradeHistory, bit 20, stands at index 18. Pass a single sheet bit, not
// a column's flags. For example, 0x4 finds the finance sheet, while 0x6, basic and finance
// together, finds nothing.
const ListSheetInfo* FindListSheet(uint32_t bit) {
    // The loop variable must stay a reference, since its address is returned; a copy would be gone
    // when the function ends.
    for (const auto& s : kListSheets) {
        if (s.bit == bit) return &s;
    }
    // Zero, a mark such as kForm and the unused bits 0x40000 and 0x80000 all end here, so a caller
    // with a value that may not be a sheet must test for null. An entry that is found can still
    // have a null caption.
    return nullptr;
}

namespace {
// The image indices are set by hand and do not follow the tab position: the fourth tab, comments,
// uses image 4, and image 3 is used by none of these tables. A sheet listed in a tab table needs a
// caption in kListSheets, where the sheets without a tab have null.
const ListSheetTab kStockTabs[] = {{ListSheet::kQuote, 0},
                                   {ListSheet::kBasic, 1},
                                   {ListSheet::kFinance, 2},
                                   {ListSheet::kComment, 4},
                                   {ListSheet::kBasis, 5}};
// Each of the two sheets has its own run of columns: 0x10000 marks HoldBuyAvg to HoldProfit and
// 0x20000 marks BuyAvg to AllProfit. Titles such as 損益 and 手数料 occur in both runs, so a column has
// to be identified by its index or key, not by its title.
const ListSheetTab kAssetTabs[] = {{ListSheet::kHolding, 14}, {ListSheet::kTotal, 15}};
// The trade sheet differs from the three gain sheets beside it: no row of kListColumns carries its
// bit 0x1000, and its optional columns come from kPortfolioDispBits. The gain sheets are named in
// the column flags. There 0xe000 is 0x2000, 0x4000 and 0x8000 together, so Buy, Sell and Num
// belong to all three, while 0xa000 on BuyHyoka leaves out the open-gain sheet.
const ListSheetTab kPortfolioTabs[] = {{ListSheet::kTrade, 10},
                                       {ListSheet::kPriceGain, 11},
                                       {ListSheet::kOpenGain, 12},
                                       {ListSheet::kRealized, 13}};
// Both sheets hold the same five columns, since Date to Account all carry 0x300000, which is
// 0x100000 plus 0x200000. A column meant for just one of them would take only that sheet's bit.
const ListSheetTab kAccountTabs[] = {{ListSheet::kTradeHistory, 16}, {ListSheet::kCashHistory, 17}};
}  // namespace

// The struct is returned by value, but its tabs pointer leads into the constant arrays above, so
// the caller may keep it and must not free it. The count comes from the array itself and follows
// when a tab is added. initialSheet is written out separately and names the first tab in every
// case; it has to be a sheet of the same tab table, so check it whenever the first tab is replaced
// or removed.
FolderSheetTabs SheetTabsOfFolderKind(int kind) {
    switch (kind) {
        // With two tabs the valid positions are 0 and 1; the image indices 14 and 15 say nothing
        // about the place in the array.
        case 5:
            return {kAssetTabs, static_cast<int>(std::size(kAssetTabs)), ListSheet::kHolding};
        case 6:
            return {kPortfolioTabs, static_cast<int>(std::size(kPortfolioTabs)), ListSheet::kTrade};
        case 7:
            return {kAccountTabs, static_cast<int>(std::size(kAccountTabs)),
                    ListSheet::kTradeHistory};
        // Kinds 0 to 4, 8 and 9 end here together with numbers outside the range, so the result
        // always has a tab table and a count above zero. A new folder kind with sheets of its own
        // needs its own case, or it gets the stock tabs without any warning.
        default:
            return {kStockTabs, static_cast<int>(std::size(kStockTabs)), ListSheet::kQuote};
    }
}

// The bit is not derived from the row's position: Signal comes first but has 0x20, so the mask
// must be tested with the bit field. The default 39 is 0x27, or 0x20 + 0x4 + 0x2 + 0x1. It turns
// on Signal and Market, leaves the other four columns off, and its bits 0x1 and 0x2 have no row
// here. The mask is a setting, so giving a bit to another column would change what an existing
// mask shows.
const ColumnMaskBit kStockDispBits[6] = {
    {0x20, ListCol::Signal, "出来高異常シグナル(&1)"},
    {0x10, ListCol::Score, "評価スコア(&2)"},
    {0x4, ListCol::Market, "市場(&3)"},
    {0x8, ListCol::Sector, "業種(&4)"},
    {0x100, ListCol::Closing, "決算月(&5)"},
    {0x40, ListCol::Comment, "コメント(&6)"},
};

// Rows go up by column index, which gives the header order when the table is walked from the
// start, although the bits jump: RatioM has 0x10000 between 0x20 and 0x4000. The default 0x2336 is
// 0x2000 + 0x200 + 0x100 + 0x20 + 0x10 + 0x4 + 0x2, so VRatio, Time, Volume, Ratio, Change, Low
// and High are on and the other eight are off. No row of kListColumns carries the sheet bit 0x1,
// so it is this table that ties these columns to the sheet.
const ColumnMaskBit kTradeDispBits[15] = {
    {0x1, ListCol::Open, "始値(&1)"},         {0x2, ListCol::High, "高値(&2)"},
    {0x4, ListCol::Low, "安値(&3)"},          {0x8, ListCol::Close, "終値(&4)"},
    {0x10, ListCol::Change, "前日比(&5)"},    {0x20, ListCol::Ratio, "騰落率(&6)"},
    {0x10000, ListCol::RatioM, "変動幅(&7)"}, {0x4000, ListCol::RatioS, "当日比(&8)"},
    {0x100, ListCol::Volume, "出来高(&9)"},   {0x8000, ListCol::UnitVol, "単位高(&A)"},
    {0x2000, ListCol::VRatio, "回転率(&B)"},  {0x400, ListCol::Baibai, "売買代金(&C)"},
    {0x200, ListCol::Time, "取引時間(&D)"},   {0x40, ListCol::Ask, "売気配(&E)"},
    {0x80, ListCol::Bid, "買気配(&F)"},
};

// A bit has a meaning only together with its own table: 0x10 is Score in the stock mask, Change in
// the trade mask and Eat here, so a mask must not be tested against another table. The default
// 0x1000DCC7 leaves off BuyDate, SellDate, BuyValue, SellValue, Eat and Cut and turns on the other
// eleven. The access keys after & run from 1 to 9 and then A to H; a new row needs a character
// that is not yet taken in this menu.
const ColumnMaskBit kPortfolioDispBits[17] = {
    {0x10000000, ListCol::Dealing, "取引(&1)"},
    {0x1000000, ListCol::BuyDate, "買付日(&2)"},
    {0x2000000, ListCol::SellDate, "売付日(&3)"},
    {0x1, ListCol::Buy, "買値(&4)"},
    {0x2, ListCol::Sell, "売値(&5)"},
    {0x4, ListCol::Num, "株数(&6)"},
    {0x40, ListCol::BuyHyoka, "取得額(&7)"},
    {0x80, ListCol::SellHyoka, "譲渡額(&8)"},
    {0x100, ListCol::BuyValue, "買付額(&9)"},
    {0x200, ListCol::SellValue, "売付額(&A)"},
    {0x4000, ListCol::Fee, "手数料(&B)"},
    {0x8000, ListCol::Tax, "税金(&C)"},
    {0x400, ListCol::Soneki, "損益(&D)"},
    {0x800, ListCol::Profit, "損益率(&E)"},
    {0x1000, ListCol::ChangeS, "前日比(&F)"},
    {0x10, ListCol::Eat, "利食い(&G)"},
    {0x20, ListCol::Cut, "損切り(&H)"},
};
