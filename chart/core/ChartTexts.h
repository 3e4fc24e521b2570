// The texts of a chart pane and of a chart's header, and the pane's choices of where a chart
// comes from, apart from any drawing: each reads its inputs and returns what a user sees.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "doc/CalendarDateHolder.h"

class CRegData;
struct ChartStockCopy;

// ---- Pane ----

// "財務チャート", "日足チャート", "週足チャート", "月足チャート" by kind 0-3; null for any other
// kind (a hand-edited pane kind).
const char* ChartKindName(int kind);
// The caption of a stored LineType (values above 6 read as 1); null below 0.
const char* LineTypeCaption(int lineType);
// The caption of an empty pane: the kind's name, then "[YYYY/MM]" when a calendar day is
// selected in another month than today's, else for kinds 1-3 " [" line-type caption "]".
std::string EmptyPaneCaption(int kind, int lineType, const std::optional<CalendarDate>& calendar,
                             const CalendarDate& today);

// The download mode of a chart kind (1 DailyMode, 2 WeeklyMode, 3 and 4 MonthlyMode of
// Option\Chart, 1 written when missing); -1 for any other kind.
int ChartDownloadMode(int kind, CRegData& settings);
// The download rule of a pane's kind for a code: the same rule the update engine's chart
// workers apply (ChartDownloadWanted, data/store/ChartDB.h).
bool IsChartDownloadWanted(int kind, const char* code, CRegData& settings);

// Whether a reload reads the stock's chart file: ordinary stock codes, the indices "1001" and
// "1003", and the US and world markets (13-15). Others only have the page-cache road.
bool ReloadsFromChartDb(std::string_view code, int market);

// ---- Header ----

// The two indices drawn as charts of their own name, whose axis shows two decimals.
inline bool IsCode1005(std::string_view code) {
    return code == "1005";
}
inline bool IsCode1010(std::string_view code) {
    return code == "1010";
}

// Short market names by market 0-17 and sector names by sector 0-39; null outside.
const char* ShortMarketName(int market);
const char* ShortSectorName(int sector);

// The title after its leading full-width blank: the ticker and the name of a US stock (markets
// 13 and 14, codes from "1100"), "name" + "チャート" for "1005" and "1010", else the display
// name.
std::string HeaderTitle(const ChartStockCopy& stock);
// The market label right of the title (blanks included); empty for none.
std::string HeaderMarketLabel(const ChartStockCopy& stock, int lineType);
// "[日足]" / "[週足]" / "[月足]" and the cursor bar's date (year and month on monthly charts).
std::string HeaderTermLabel(int kind, std::string_view barDate);
// The change of the cursor bar: "　前日比 +1.23%" and so on, from 1/10 000.
std::string HeaderChangeText(int kind, int changeRate);
// Whether the header shows a bar's prices in hundredths (as the chart file holds them for
// indices and foreign quotes) rather than in whole yen.
bool HeaderPricesInHundredths(const ChartStockCopy& stock, int close, int64_t volume);
// A price of the header: whole yen with separators, or hundredths as "1,234.05".
std::string HeaderPriceText(int value, bool hundredths);
// The trend icon's resource (404-433) by the stock's change; ColorSet 1 picks the second set.
int HeaderTrendIcon(const ChartStockCopy& stock, int colorSet);
