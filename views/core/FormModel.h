// What the stock form shows and decides, apart from its windows: the texts of the shown stock,
// the change icon's cache position, the information rows, the event page's market rows, the
// dates of event rows, and the code entry's search (its byte rules, the marks, the list and
// the row to select).
//
// Threads: UI thread. The stock texts and information rows read records: the caller holds the
// universe's record lock shared (RunCodeSearch takes it itself).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/stock/ChangeIcon.h"
#include "doc/CalendarDateHolder.h"

class CKabuEvent;
class CQuoDoc;
class CStock;

namespace form {

// The code entry takes at most this many CP932 bytes and searches from kSearchMinBytes.
inline constexpr size_t kEntryMaxBytes = 31;
inline constexpr size_t kSearchMinBytes = 2;

inline constexpr const char* kCodePrompt = " ≪ 銘柄コード(F3)";
inline constexpr const char* kInfoTitle = "【銘柄情報】";
inline constexpr const char* kEventsTitle = "【イベント】";
inline constexpr const char* kMemoCaption = "【銘柄メモ】";
inline constexpr const char* kEventCaption = "【出来事CSV】";
inline constexpr const char* kToday = "0 今日";

// Whether the form shows the stock's own texts (a four-character code, no summary record).
bool ShowsStock(const CStock* stock);

// The labels of a shown stock.
struct StockTexts {
    std::string code;      // the code entry: the first four characters of the display name
    std::string name;      // the display name from its fifth character, " (", market, ")"
    std::string price;     // "【price】　change (ratio)", "---" for each without a price
    std::string time;      // the quote time
    int iconPosition = 2;  // image cache position of the change icon
};
StockTexts TextsOf(const CStock& stock, int colorSet);

// The change icon's cache position (data/stock/ChangeIcon.h).
using ::ChangeIconPosition;

// The signal grade 0-6 as the form names it ("－" .. "除外"); empty outside.
const char* SignalGradeText(int grade);

// One (title, text) pair per column of the form's information list, in table order; the texts
// empty when no stock is shown.
std::vector<std::pair<std::string, std::string>> InfoRows(const CStock* stock);

// The event page's market rows: today ("YYYY/MM/DD", "0 今日"), then the events by day key,
// newest first (events of one day keep their order), as (day key, "rank text").
std::vector<std::pair<std::string, std::string>> MarketEventRows(
    const std::vector<CKabuEvent>& events, const CalendarDate& today);

// The day an event row's date text names ("YYYY/MM/DD": numbers at positions 0, 5 and 8, in
// 1900-2200, 1-12 and 1-31, and a real day); none for any other text.
std::optional<CalendarDate> EventRowDate(std::string_view text);

// The code entry's text as the search takes it: cut to kEntryMaxBytes on a whole character.
std::string EntryText(std::string_view typed);
// Whether the text searches (kSearchMinBytes CP932 bytes or more).
bool Searches(std::string_view text);

// A code-entry search: what was found and which stock the form selects.
struct CodeSearch {
    bool searched = false;
    std::vector<CStock*> found;
    CStock* select = nullptr;  // the one hit, or the first whose name equals the text exactly
};
// Searches the universe for the text, marks the stocks found (the tree's "検索結果" folder
// shows them again) and fills the list with them; nothing for a text that does not search.
CodeSearch RunCodeSearch(CQuoDoc& doc, std::string_view text);

}  // namespace form
