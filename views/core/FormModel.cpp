/*
 * Turns stock and event records into the strings the form displays, and runs the code entry's
 * search. InfoRows asks ShowsStock before it reads a record, while TextsOf makes no such check.
 * MarketEventRows writes today's date in the layout EventRowDate reads back at fixed positions.
 * RunCodeSearch is the function here that changes shared state: it selects a folder, marks stocks
 * and fills the document's list.
 */
#include "views/core/FormModel.h"

#include <algorithm>
#include <cstdio>

#include "data/lists/ListColumn.h"
#include "data/stock/Stock.h"
#include "data/stock/StockNames.h"
#include "data/universe/DocCom.h"
#include "data/universe/KabuEvent.h"
#include "doc/QuoDoc.h"
#include "platform/Cp932.h"
#include "platform/RecordLock.h"

namespace form {

namespace {

// atoi at a position: blanks, a sign, then digits (no digits read as 0).
int NumberAt(std::string_view text, size_t pos) {
    size_t i = pos;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long value = 0;
    // The bound keeps long digit runs from overflowing: 99999999 stops at 999999, which then fails
    // EventRowDate's ranges.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100000; ++i)
        value = value * 10 + (text[i] - '0');
    return static_cast<int>(negative ? -value : value);
}

// The month indexes the table, so it must already be 1 to 12; EventRowDate checks that first. 2000
// is a leap year, 1900 is not.
int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

std::string DateText(int year, int month, int day) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", year, month, day);
    return text;
}

}  // namespace

bool ShowsStock(const CStock* stock) {
    return stock && stock->code.size() == 4 && !stock->IsSummaryRecord();
}

StockTexts TextsOf(const CStock& stock, int colorSet) {
    StockTexts t;
    t.code = stock.displayName.substr(0, 4);
    // substr throws when it starts past the end, so a short display name takes the empty branch.
    t.name = (stock.displayName.size() > 4 ? stock.displayName.substr(4) : std::string()) + " (" +
             MarketName(stock.market) + ")";
    // A price of zero stands for no quote, and then the change and ratio are dashed out too.
    const bool priced = stock.price != 0;
    t.price = "【" + (priced ? stock.QuoteTexts().priceText : std::string("---")) + "】　" +
              (priced ? stock.QuoteTexts().changeText : std::string("---")) + " (" +
              (priced ? stock.RatioTexts().changeRatioText : std::string("---")) + ")";
    t.time = stock.timeText;
    t.iconPosition =
        ChangeIconPosition(stock.change, stock.changeRatio, stock.volume, stock.code, colorSet);
    return t;
}

const char* SignalGradeText(int grade) {
    static const char* const kTexts[] = {"－", "Ｅ", "Ｄ", "Ｃ", "Ｂ", "Ａ", "除外"};
    return grade >= 0 && grade <= 6 ? kTexts[grade] : "";
}

std::vector<std::pair<std::string, std::string>> InfoRows(const CStock* stock) {
    const bool shown = ShowsStock(stock);
    std::vector<std::pair<std::string, std::string>> rows;
    for (int column = 0; column < kListColumnCount; ++column) {
        const ListColumn& c = kListColumns[column];
        if (!(c.flags & ListColumnMark::kForm)) continue;
        std::string text;
        if (shown) {
            text = column == ListCol::Signal ? SignalGradeText(stock->funda.signalGrade)
                                             : stock->GetColumnText(column);
        }
        rows.emplace_back(c.title, std::move(text));
    }
    return rows;
}

std::vector<std::pair<std::string, std::string>> MarketEventRows(
    const std::vector<CKabuEvent>& events, const CalendarDate& today) {
    std::vector<const CKabuEvent*> sorted;
    sorted.reserve(events.size());
    for (const CKabuEvent& e : events) sorted.push_back(&e);
    // Sorting pointers leaves the caller's events in place and moves no event records.
    std::stable_sort(sorted.begin(), sorted.end(), [](const CKabuEvent* a, const CKabuEvent* b) {
        return a->DayKey() > b->DayKey();
    });
    std::vector<std::pair<std::string, std::string>> rows;
    rows.reserve(sorted.size() + 1);
    rows.emplace_back(DateText(today.year, today.month, today.day), kToday);
    for (const CKabuEvent* e : sorted)
        rows.emplace_back(e->DayKey(), std::to_string(e->Rank()) + " " + e->Text());
    return rows;
}

std::optional<CalendarDate> EventRowDate(std::string_view text) {
    // Ten bytes guarantee two characters at position 8. The separators are not examined, so
    // 2024-05-07 gives the same day as 2024/05/07.
    if (text.size() < 10) return std::nullopt;
    const int year = NumberAt(text, 0), month = NumberAt(text, 5), day = NumberAt(text, 8);
    if (year < 1900 || year > 2200 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    // The calendar cannot select a day the month lacks.
    if (day > DaysInMonth(year, month)) return std::nullopt;
    return CalendarDate{year, month, day};
}

std::string EntryText(std::string_view typed) {
    return plat::Cp932Cut(typed, kEntryMaxBytes);
}

bool Searches(std::string_view text) {
    // Counted in CP932 bytes, one kanji is two bytes and already searches, while a single ASCII
    // letter does not.
    return plat::Cp932Length(text) >= kSearchMinBytes;
}

CodeSearch RunCodeSearch(CQuoDoc& doc, std::string_view typed) {
    CodeSearch result;
    const std::string text = EntryText(typed);
    if (!Searches(text)) return result;
    result.searched = true;
    CDocCom& universe = doc.Universe();
    {
        // The block ends the lock right after the search, so the tree, the flags and the list are
        // handled without it.
        plat::SharedRecordLock lock(universe.RecordLock());
        universe.SearchStocks(text.c_str(), &result.found, kRefresh);
    }
    if (ITreeView* tree = doc.TreeView()) tree->SelectFolder(FolderKind::kFound, 0);
    for (CStock* s : result.found) s->SetFlags(StockFlag::kFound);
    doc.ShowStockList(result.found);
    // A single hit is selected whatever its name; with several, the name has to match, and without
    // a match select stays null.
    if (result.found.size() == 1) {
        result.select = result.found.front();
    } else {
        for (CStock* s : result.found) {
            // The comparison skips the four code bytes and the one after them: "1234 ABC" matches
            // the text "ABC". The size test keeps substr in range.
            if (s->displayName.size() > 5 && std::string_view(s->displayName).substr(5) == text) {
                result.select = s;
                break;
            }
        }
    }
    return result;
}

}  // namespace form
