/*
 * Turns pane kinds, stock copies and stored chart settings into the captions, labels and number
 * texts a chart shows, and picks the download mode and the reload source of a chart. The functions
 * keep no state: the result depends on the arguments, plus, for the download questions, the
 * settings read at each call. Names come from fixed tables read through one bounds-checked lookup
 * that gives null outside the table, so the text builders test for null before they append.
 */
#include "chart/core/ChartTexts.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "chart/core/ChartStock.h"
#include "data/common/NumberTexts.h"
#include "data/settings/RegData.h"
#include "data/stock/ChangeIcon.h"
#include "data/stock/Markets.h"
#include "data/stock/Stock.h"
#include "data/stock/StockNames.h"
#include "data/store/ChartDB.h"

namespace {

// The bound is deduced from the array, so a table that grows widens its own valid range. The
// negative test comes first because the cast would turn -1 into a huge unsigned number.
template <size_t N>
const char* Lookup(const char* const (&table)[N], int index) {
    return index >= 0 && static_cast<size_t>(index) < N ? table[index] : nullptr;
}

// The display name from its fifth character: a blank and the name.
std::string NamePart(const std::string& displayName) {
    // Counts bytes, which suits a code of four single-byte characters. The size test is needed
    // because substr(4) throws on a shorter string; a name of exactly four bytes gives an empty
    // text.
    return displayName.size() > 4 ? displayName.substr(4) : std::string();
}

}  // namespace

// ---- Pane ----

const char* ChartKindName(int kind) {
    static const char* const kNames[] = {"財務チャート", "日足チャート", "週足チャート",
                                         "月足チャート"};
    return Lookup(kNames, kind);
}

const char* LineTypeCaption(int lineType) {
    static const char* const kCaptions[] = {
        "表示線なし",         "移動平均線",    "多重移動線",   "売買注目チャート",
        "ボリンジャーバンド", "エンベロープ1", "エンベロープ2"};
    if (lineType > 6) lineType = 1;
    return Lookup(kCaptions, lineType);
}

std::string EmptyPaneCaption(int kind, int lineType, const std::optional<CalendarDate>& calendar,
                             const CalendarDate& today) {
    const char* name = ChartKindName(kind);
    std::string text = name ? name : "";
    // The month text replaces the line-type caption, for kind 0 as well: with today in 2024/05 and
    // a day of 2024/03 selected, kind 1 gives "日足チャート[2024/03]". A day of the current month falls
    // through to the line type.
    if (calendar && (calendar->year != today.year || calendar->month != today.month)) {
        char month[32];
        std::snprintf(month, sizeof month, "[%.4d/%.2d]", calendar->year, calendar->month);
        return text + month;
    }
    if (kind >= 1 && kind <= 3) {
        if (const char* caption = LineTypeCaption(lineType))
            text += std::string(" [") + caption + "]";
    }
    return text;
}

int ChartDownloadMode(int kind, CRegData& settings) {
    switch (kind) {
        case 1:
            return settings.GetDailyMode(1);
        case 2:
            return settings.GetWeeklyMode(1);
        case 3:
        case 4:
            return settings.GetMonthlyMode(1);
        default:
            return -1;
    }
}

bool IsChartDownloadWanted(int kind, const char* code, CRegData& settings) {
    // Kinds outside 1-4 stop here, so the -1 of ChartDownloadMode never reaches the download rule,
    // and no setting is read for a null code.
    if (!code || kind < 1 || kind > 4) return false;
    return ChartDownloadWanted(ChartDownloadMode(kind, settings), kind, code);
}

bool ReloadsFromChartDb(std::string_view code, int market) {
    // The range test relies on the market numbers from kNyse to kWorld being consecutive.
    return IsEquityCode(code) || IsIndexCode1001(code) || IsIndexCode1003(code) ||
           (market >= StockMarket::kNyse && market <= StockMarket::kWorld);
}

// ---- Header ----

const char* ShortMarketName(int market) {
    static const char* const kNames[] = {"全市場", "東P",  "東S",  "大1",   "大2",  "東G",
                                         "名1",    "名2",  "マザ", "ヘラ",  "東外", "福岡",
                                         "札幌",   "NYSE", "NAS",  "WORLD", "廃止", "倒産"};
    // The array takes its size from its entries, so a dropped or doubled name would shift the
    // later ones unnoticed; the assertion stops the build instead.
    static_assert(std::size(kNames) == 18);
    return Lookup(kNames, market);
}

const char* ShortSectorName(int sector) {
    static const char* const kNames[] = {
        "全業", "農水", "鉱業", "建設", "食品", "繊維", "紙パ", "化学", "医薬", "石油",
        "ゴム", "窯業", "鉄鋼", "非鉄", "金製", "機械", "電機", "輸送", "精密", "他製",
        "卸売", "小売", "銀行", "他金", "証券", "保険", "不動", "陸運", "海運", "空運",
        "運輸", "情通", "電ガ", "サビ", "優証", "ETF",  "REIT", "外企", "国指", "海指"};
    static_assert(std::size(kNames) == 40);
    return Lookup(kNames, sector);
}

std::string HeaderTitle(const ChartStockCopy& stock) {
    const std::string& code = stock.code;
    // The code is compared as text, not as a number: "1001" is below "1100", while "999" is above
    // it because '9' sorts after '1'.
    if ((stock.market == StockMarket::kNyse || stock.market == StockMarket::kNasdaq) &&
        code >= "1100") {
        bool digits = code.size() == 4;
        for (char c : code) digits = digits && c >= '0' && c <= '9';
        // Only four digits reach atoi, so it cannot overflow. Without a symbol the whole display
        // name is the title; with one, NamePart brings its own leading blank, so no separator is
        // added.
        const char* symbol = digits ? WebSymbolOf(std::atoi(code.c_str())) : nullptr;
        return symbol ? symbol + NamePart(stock.displayName) : stock.displayName;
    }
    if (IsCode1005(code) || IsCode1010(code)) return NamePart(stock.displayName) + "チャート";
    return stock.displayName;
}

std::string HeaderMarketLabel(const ChartStockCopy& stock, int lineType) {
    const std::string& code = stock.code;
    // Line type 0 leaves room only for the index mark: other codes get no label, whatever their
    // market and sector.
    if (lineType == 0) {
        return code == "1001" || code == "1003" || code == "1006" || code == "1007" ||
                       code == "1009"
                   ? " [指数] "
                   : "";
    }
    if (code == "1002") return " 東P ";
    if (code == "1005" || code == "1008") return " 指数 ";
    if (code == "1010") return " 日本 ";
    if (code == "1020") return " 通貨 ";
    const char* market = ShortMarketName(stock.market);
    const char* sector = ShortSectorName(stock.sector);
    // One unknown number drops the whole label, so a half-filled one is never shown.
    if (!market || !sector) return "";
    return std::string(" ") + market + "・" + sector + " ";
}

std::string HeaderTermLabel(int kind, std::string_view barDate) {
    const char* label = kind == 1 ? "[日足]" : kind == 2 ? "[週足]" : kind == 3 ? "[月足]" : "";
    // "2024/05/17" becomes "2024/05". A shorter date is kept whole, since substr from 0 does not
    // throw.
    if (kind == 3) barDate = barDate.substr(0, 7);
    return std::string(label) + std::string(barDate);
}

std::string HeaderChangeText(int kind, int c) {
    const char* prefix = kind == 1 ? "　前日比 " : kind == 2 ? "　前週比 " : "　前月比 ";
    // Widened before it is negated, because the lowest int has no positive counterpart. The sign
    // is printed apart since -5 / 100 is 0 and would lose it: -5 gives "-0.05%", and 0 gives
    // "+0.00%".
    const int64_t m = c < 0 ? -int64_t{c} : int64_t{c};
    char text[48];
    std::snprintf(text, sizeof text, "%c%lld.%.2lld%%", c < 0 ? '-' : '+',
                  static_cast<long long>(m / 100), static_cast<long long>(m % 100));
    return prefix + std::string(text);
}

bool HeaderPricesInHundredths(const ChartStockCopy& stock, int close, int64_t volume) {
    // An ordinary stock's file holds whole yen whatever the day's volume: a day without trades
    // does not turn its prices into hundredths.
    if (IsEquityCode(stock.code)) return false;
    const bool foreign = stock.market >= StockMarket::kNyse && stock.market <= StockMarket::kWorld;
    if (foreign || IsIndexCode1001(stock.code) || IsIndexCode1003(stock.code)) return true;
    // For the remaining codes, a non-zero close without volume marks prices in hundredths: close
    // 12345 with volume 0 gives true, with volume 10 false.
    return !(close == 0 || volume != 0);
}

std::string HeaderPriceText(int value, bool hundredths) {
    NumberForm form;
    form.decimals = hundredths ? 2 : 0;
    return NumberText(value, form);
}

int HeaderTrendIcon(const ChartStockCopy& stock, int colorSet) {
    // Volume 1: the header has no no-trade icon.
    return 402 + ChangeIconPosition(stock.change, stock.changeRatio, 1, stock.code,
                                    colorSet == 1 ? 1 : 0);
}
