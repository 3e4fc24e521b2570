// What the find pane decides apart from its window: the entries of its ten filter lists, the
// filter over a candidate list, which stock may be the reference of a similar search, when a
// typed text searches, and how a bound field's text becomes a number.
//
// Contract: the filter reads the records and writes only their result marks (atomic flag bits)
// and, for the file attributes, the memo and financial-file marks the record's own checks
// clear; the caller holds the record lock shared while it runs. Nothing here shows anything.
// UI thread only (the file checks touch the data folder).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/universe/DocCom.h"

class CStock;

// The ten filter lists, in the dialog's order.
enum FindList {
    kFindMarket,         // 市場
    kFindSector,         // 業種
    kFindMonth,          // 決算月
    kFindAttribute,      // 属性
    kFindCheapness,      // 割安性
    kFindSafety,         // 安全性
    kFindProfitability,  // 収益性
    kFindGrowth,         // 持続成長
    kFindScale,          // 企業規模
    kFindVolume,         // 出来異常
    kFindLists
};

// The selection of each list; 0 means no condition.
struct FindConditions {
    int selection[kFindLists] = {};
};

// The caption of a list ("市場:") and its entries (the index of an entry is its value).
const char* FindListLabel(int list);
const std::vector<std::string>& FindListEntries(int list);

// The rating lists' entries: 0 指定なし, 1-5 Ａ-Ｅ, 6 －, 7-11 Ａ以上-Ｅ以上, 12-16 Ａ以下-Ｅ以下.
// Whether a rating r (0-5; 6 "excluded") passes the selection of 割安性, 安全性, 持続成長 and
// 企業規模; of 収益性, where "－" passes nothing and 6 counts as the lowest grade; and whether
// a volume-signal grade g (0-6) passes the selection of 出来異常, where every "以下" needs a
// grade (0 is no signal).
bool RatingPasses(int selection, int r);
bool ProfitabilityPasses(int selection, int r);
bool VolumeSignalPasses(int selection, int g);

// Whether the stock passes every condition, tested in the dialog's order (a failed condition
// ends the test, so the file attributes are checked only for stocks that got that far).
bool PassesFilter(CStock& stock, const FindConditions& conditions);

// Empties results and fills them with the candidates that pass, each marked as a result
// (StockFlag::kFound); a candidate that fails loses the mark. The results run from the largest
// market value down; equal values keep the candidates' order.
void FilterStocks(const StockList& candidates, const FindConditions& conditions,
                  StockList& results);

// Whether a stock may be the reference of a similar search: an ordinary four-character code
// of a domestic market (not 全市場, the foreign section, the US and world markets or delisted),
// a regular sector (1-33), and ratings whose score is not 0 (-1, no ratings, passes).
bool IsReferenceStock(const CStock* stock);

// The text search field holds at most 259 CP932 bytes and searches from 2 bytes on, so one
// ASCII character searches nothing and one kanji searches.
constexpr size_t kFindTextBytes = 259;
constexpr size_t kFindTextMinBytes = 2;
// The text cut to the field's bytes on a whole character.
std::string CutFindText(std::string_view utf8);
// Whether the text starts a search.
bool SearchesText(std::string_view utf8);

// A bound field's text as the screening reads it: an unsigned number from its leading digits
// (none: 0), held at the int maximum so that a huge bound never turns negative.
int ReadBound(std::string_view text);
// What a bound field keeps of a typed or pasted text: its digits, full-width ones as ASCII.
std::string BoundDigits(std::string_view utf8);
