/*
 * Builds the entry texts of the ten filter lists, tests stock records against the chosen entries,
 * and reduces typed search texts and bounds to usable values. An entry's position in its list is
 * the number the tests compare, so the tables and the tests must change together. FilterStocks
 * runs PassesFilter on each candidate, which compares market, sector and month directly and hands
 * the other selections to the attribute and rating tests. The profitability and volume tests
 * settle their special cases and leave the rest to RatingPasses.
 */
#include "views/core/FindFilter.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "data/stock/Markets.h"
#include "data/stock/Stock.h"
#include "data/stock/StockNames.h"
#include "platform/Cp932.h"

namespace {

const char* const kLabels[kFindLists] = {
    "市場:",   "業種:",   "決算月:",   "属性:",     "割安性:",
    "安全性:", "収益性:", "持続成長:", "企業規模:", "出来異常:"};

// The index is the case number in AttributePasses: "コメント" is entry 7, and case 7 tests
// HasMemoLine. An entry inserted here shifts the cases after it.
const char* const kAttributes[] = {
    "全属性",           "シグナル", "注目銘柄", "ポートフォリオ", "取引履歴",
    "通知銘柄",         "ニュース", "コメント", "銘柄メモ",       "財務ユーザー設定",
    "財務３点ファイル", "エラー",   "エラー2"};

// The constants from kExactFirst to kLast are indexes into this table: "Ａ以上" at 7 is
// kAtLeastFirst, "Ａ以下" at 12 is kAtMostFirst.
const char* const kRatingEntries[] = {"指定なし", "Ａ",     "Ｂ",     "Ｃ",     "Ｄ",     "Ｅ",
                                      "－",       "Ａ以上", "Ｂ以上", "Ｃ以上", "Ｄ以上", "Ｅ以上",
                                      "Ａ以下",   "Ｂ以下", "Ｃ以下", "Ｄ以下", "Ｅ以下"};

std::vector<std::string> BuildEntries(int list) {
    std::vector<std::string> entries;
    switch (list) {
        case kFindMarket:
            // Runs from 0 without gaps, so that the index equals the market number PassesFilter
            // compares with.
            for (int m = 0; m <= StockMarket::kBankrupt; ++m) entries.emplace_back(MarketName(m));
            break;
        case kFindSector:
            for (int s = 0; s <= 39; ++s) entries.emplace_back(SectorName(s));
            break;
        case kFindMonth:
            // Takes index 0, so that month m stands at index m.
            entries.emplace_back("全月");
            for (int m = 1; m <= 12; ++m) entries.push_back(std::to_string(m) + "月");
            break;
        case kFindAttribute:
            entries.assign(std::begin(kAttributes), std::end(kAttributes));
            break;
        default:
            entries.assign(std::begin(kRatingEntries), std::end(kRatingEntries));
            break;
    }
    return entries;
}

// The grade of an entry of the "Ａ".."Ｅ" families: Ａ is 5, Ｅ is 1.
constexpr int kExactFirst = 1, kNone = 6, kAtLeastFirst = 7, kAtMostFirst = 12, kLast = 16;
// Within a family the grade falls by one per entry: "Ｃ以上" is 9, so 5 - (9 - 7) = 3.
int GradeOf(int selection, int first) {
    return 5 - (selection - first);
}

bool AttributePasses(int attribute, CStock& s) {
    switch (attribute) {
        case 1:
            return s.funda.signalGrade != 0;
        case 2:
            return s.HasFlag(StockFlag::kWatch);
        case 3:
            return s.HasFlag(StockFlag::kPortfolio);
        case 4:
            return s.HasFlag(StockFlag::kHistory);
        case 5:
            return s.alarm.IsNotified();
        case 6:
            return false;  // the record holds no news
        case 7:
            return s.HasMemoLine();
        case 8:
            return s.CheckMemoFile() != 0;
        case 9:
            return s.LacksZaimu() != 0;
        case 10:
            return s.CheckZaimuFile() != 0;
        case 11:
            return s.HasFlag(StockFlag::kError);
        case 12:
            return s.HasFlag(StockFlag::kDividendReplaced);
        default:
            return true;
    }
}

}  // namespace

const char* FindListLabel(int list) {
    return list >= 0 && list < kFindLists ? kLabels[list] : "";
}

const std::vector<std::string>& FindListEntries(int list) {
    // Built on the first call and kept, so the returned references stay valid. A list without its
    // BuildEntries call here would have no entries.
    static const std::vector<std::string> tables[kFindLists] = {
        BuildEntries(0), BuildEntries(1), BuildEntries(2), BuildEntries(3), BuildEntries(4),
        BuildEntries(5), BuildEntries(6), BuildEntries(7), BuildEntries(8), BuildEntries(9)};
    static const std::vector<std::string> none;
    return list >= 0 && list < kFindLists ? tables[list] : none;
}

// Selection 14, "Ｃ以下", gives grade 3 and passes r from 3 down, 0 included. Selection 0 and numbers
// outside the table set no condition.
bool RatingPasses(int selection, int r) {
    if (selection >= kExactFirst && selection < kNone) return r == GradeOf(selection, kExactFirst);
    if (selection == kNone) return r == 0;
    if (selection >= kAtLeastFirst && selection < kAtMostFirst)
        return r >= GradeOf(selection, kAtLeastFirst);
    if (selection >= kAtMostFirst && selection <= kLast)
        return r <= GradeOf(selection, kAtMostFirst);
    return true;
}

bool ProfitabilityPasses(int selection, int r) {
    // 6 is a profitability left out of the rating: it never passes a floor, and counts under
    // every ceiling.
    if (selection == kNone) return false;
    if (selection >= kAtLeastFirst && selection < kAtMostFirst)
        return r >= GradeOf(selection, kAtLeastFirst) && r != 6;
    if (selection >= kAtMostFirst && selection <= kLast)
        return r <= GradeOf(selection, kAtMostFirst) || r == 6;
    // Of the table's entries, "指定なし" and the exact grades 1 to 5 get this far; 6 equals none of
    // those grades.
    return RatingPasses(selection, r);
}

bool VolumeSignalPasses(int selection, int g) {
    // A ceiling asks for a signal (grade 0 is none); "Ａ以下" is any signal, 6 included.
    if (selection == kAtMostFirst) return g != 0;
    // "Ｂ以下" is 13 and gives grade 4: grades 1 to 4 pass, 0 and 6 do not.
    if (selection > kAtMostFirst && selection <= kLast)
        return g != 0 && g <= GradeOf(selection, kAtMostFirst);
    // Here "－" passes grade 0, and "Ａ以上" passes both 5 and 6.
    return RatingPasses(selection, g);
}

// The first four lists test selection 0 apart, since a plain comparison would ask for the value 0;
// the rating tests let 0 through themselves.
bool PassesFilter(CStock& s, const FindConditions& c) {
    const int* sel = c.selection;
    const CFundamental& f = s.funda;
    return (sel[kFindMarket] == 0 || s.market == sel[kFindMarket]) &&
           (sel[kFindSector] == 0 || s.sector == sel[kFindSector]) &&
           (sel[kFindMonth] == 0 || f.closingMonth == sel[kFindMonth]) &&
           (sel[kFindAttribute] == 0 || AttributePasses(sel[kFindAttribute], s)) &&
           RatingPasses(sel[kFindCheapness], f.wariyasu) &&
           RatingPasses(sel[kFindSafety], f.anzen) &&
           ProfitabilityPasses(sel[kFindProfitability], f.syuueki) &&
           RatingPasses(sel[kFindGrowth], f.seicho) && RatingPasses(sel[kFindScale], f.scale) &&
           VolumeSignalPasses(sel[kFindVolume], f.signalGrade);
}

void FilterStocks(const StockList& candidates, const FindConditions& conditions,
                  StockList& results) {
    // results must not be the candidate list itself, which this would empty before the loop.
    results.clear();
    for (CStock* s : candidates) {
        if (PassesFilter(*s, conditions)) {
            s->SetFlags(StockFlag::kFound);
            results.push_back(s);
        } else {
            // Stocks outside the candidates are not touched and keep whatever mark they have.
            s->ClearFlags(StockFlag::kFound);
        }
    }
    // Each result goes before the first one of a smaller market value: a stable order from
    // the largest down.
    std::stable_sort(results.begin(), results.end(), [](const CStock* a, const CStock* b) {
        // Strictly greater: with >= two equal values would each come before the other, which
        // std::stable_sort does not allow.
        return a->funda.marketValue > b->funda.marketValue;
    });
}

bool IsReferenceStock(const CStock* s) {
    return s != nullptr && s->code.size() == 4 && IsDomesticMarket(s->market) && s->sector >= 1 &&
           s->sector <= 33 && s->funda.score != 0;
}

std::string CutFindText(std::string_view utf8) {
    return plat::Cp932Cut(utf8, kFindTextBytes);
}

bool SearchesText(std::string_view utf8) {
    // Counted in CP932, where a kanji is 2 bytes, not in UTF-8, where it is 3.
    return plat::Cp932Length(utf8) >= kFindTextMinBytes;
}

// Reading stops at the first character that is no digit: " 12a3" gives 12, and a leading sign
// gives 0.
int ReadBound(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Tested after each digit, so value is below INT_MAX before the next multiplication and
        // cannot overflow 64 bits however long the text is.
        if (value >= INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

std::string BoundDigits(std::string_view utf8) {
    std::string digits;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c >= '0' && c <= '9') {
            digits += static_cast<char>(c);
            ++i;
            continue;
        }
        // "０".."９" are EF BC 90..99.
        if (c == 0xEF && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0xBC) {
            // For "５" the third byte is 0x95, and 0x95 - 0x90 gives 5.
            const unsigned char d = static_cast<unsigned char>(utf8[i + 2]);
            if (d >= 0x90 && d <= 0x99) digits += static_cast<char>('0' + (d - 0x90));
        }
        // Steps over the whole character, a full-width digit included, and by at least one byte so
        // that the loop ends.
        i += std::max<size_t>(1, plat::Utf8CharLength(c));
    }
    return digits;
}
