// The queries behind the tree's folders, the update commands' stock sets and the find view.
// Each walks the universe once in code order and appends the matching records to the
// caller's list, sorted where a key is given. They read the records as the document's start
// loaded them (CDocCom::LoadStoredQuotes) and write no value of one, so that several threads
// holding the shared record lock may run them at once; see data/universe/DocCom.h.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "data/common/Helpers.h"
#include "data/stock/Markets.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "data/universe/FolderNumbers.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"

namespace {

using Key = std::function<int64_t(const CStock*)>;

// Inserts in front of the first stock of the query's part of the list whose key is strictly
// smaller (descending) or greater (ascending), so equal keys keep the universe's order. With
// a cap, a stock that would go to the end of a full list is dropped, and an insertion into a
// full list drops the last one.
class SortedAppender {
public:
    // The list's length at construction marks where this query's part begins, so build the
    // appender before the first stock is added. What the caller already had in the list is neither
    // compared nor moved. A cap of 0 means no limit.
    SortedAppender(StockList& list, bool descending, size_t cap, Key key, Key key2 = nullptr)
        : list_(list),
          start_(list.size()),
          descending_(descending),
          cap_(cap),
          key_(std::move(key)),
          key2_(std::move(key2)) {}

    void Add(CStock* s) {
        auto begin = list_.begin() + static_cast<ptrdiff_t>(start_);
        // upper_bound passes the new stock first and a listed one second, so it stops at the first
        // listed stock that the new one beats. With keys 9, 7, 7, 5 in descending order a new 7
        // lands behind both older sevens; lower_bound would reverse the order of ties.
        auto pos = std::upper_bound(begin, list_.end(), s,
                                    [this](CStock* a, CStock* b) { return Before(a, b); });
        size_t count = list_.size() - start_;
        // With a cap of 3 and keys 9, 7, 5, a new 5 belongs at the end and is dropped, while a new
        // 8 gives 9, 8, 7, 5 for a moment before the 5 is popped.
        if (cap_ && count >= cap_) {
            if (pos == list_.end()) return;
            list_.insert(pos, s);
            list_.pop_back();
            return;
        }
        list_.insert(pos, s);
    }

private:
    // True when a goes strictly in front of b.
    bool Before(CStock* a, CStock* b) const {
        // The second key decides between equal first keys and runs in the same direction. Equal
        // stocks must give false both ways, since the binary search needs a strict order.
        int64_t ka = key_(a), kb = key_(b);
        if (ka != kb) return descending_ ? ka > kb : ka < kb;
        if (!key2_) return false;
        int64_t la = key2_(a), lb = key2_(b);
        return descending_ ? la > lb : la < lb;
    }

    StockList& list_;
    // An index rather than an iterator, because an insertion may reallocate the vector and
    // invalidate iterators.
    size_t start_;
    bool descending_;
    size_t cap_;
    Key key_, key2_;
};

// Appends in universe order up to a cap (0: none).
bool AppendCapped(StockList& list, size_t start, size_t cap, CStock* s) {
    // False tells a walk in universe order that it can stop, as no later stock would fit either.
    if (cap && list.size() - start >= cap) return false;
    list.push_back(s);
    return true;
}

bool IsRegularSector(int sector) {
    return sector >= 1 && sector <= 33;
}

int Count(const StockList& list, size_t start) {
    return static_cast<int>(list.size() - start);
}

// Markets of the four market groups with sector folders (group lists 2 to 5).
bool InGroupMarkets(int groupList, int market) {
    // List 2 takes whatever IsTradedMarket accepts, so it overlaps lists 3 to 5. The regional
    // folder in InMarketFolder repeats markets of lists 3 and 4, so one stock may appear in
    // several folders.
    switch (groupList) {
        case 2:
            return IsTradedMarket(market);
        case 3:
            return market == StockMarket::kTsePrime || market == StockMarket::kOse1 ||
                   market == StockMarket::kNsePremier || market == StockMarket::kFukuoka ||
                   market == StockMarket::kSapporo;
        case 4:
            return market == StockMarket::kTseStandard || market == StockMarket::kOse2 ||
                   market == StockMarket::kNseMain;
        case 5:
            return market == StockMarket::kTseGrowth;
        default:
            return false;
    }
}

// Which stocks a market folder 1 to 12 lists (before its sector groups are taken into account).
bool InMarketFolder(int folder, const CStock& s) {
    // The test sec <= 37 keeps the index records of sectors 38 and 39 out of the folders chosen by
    // market. It has no lower limit, so sector 0 passes. The ETF and REIT folder goes by sector
    // and accepts any market that is not delisted.
    int m = s.market, sec = s.sector;
    switch (folder) {
        case MarketFolder::kDomesticIndices:
            return sec == 38;
        case MarketFolder::kWorldIndices:
            return sec == 39;
        case MarketFolder::kAllMarkets:
        case MarketFolder::kPrime:
        case MarketFolder::kStandard:
        case MarketFolder::kGrowth:
            return sec <= 37 && InGroupMarkets(MarketFolder::GroupListOf(folder), m);
        case MarketFolder::kRegional:
            return sec <= 37 && (m == StockMarket::kNsePremier || m == StockMarket::kNseMain ||
                                 m == StockMarket::kFukuoka || m == StockMarket::kSapporo);
        case MarketFolder::kEtfReit:
            return (sec == 35 || sec == 36) && !IsDelisted(m);
        case MarketFolder::kForeignSection:
            return sec <= 37 && m == StockMarket::kTseForeign;
        case MarketFolder::kNyse:
            return sec <= 37 && m == StockMarket::kNyse;
        case MarketFolder::kNasdaq:
            return sec <= 37 && m == StockMarket::kNasdaq;
        case MarketFolder::kDelisted:
            return sec <= 37 && IsDelisted(m);
        default:
            return false;
    }
}

bool InRankingScope(int scope, int market) {
    // Scope 1 is whatever s and g leave over, so a market constant added later lands there until
    // it is named here. Unlike group list 5, which is kTseGrowth alone, g also takes kMothers and
    // kHercules.
    bool s = market == StockMarket::kTseStandard || market == StockMarket::kOse2 ||
             market == StockMarket::kNseMain;
    bool g = market == StockMarket::kTseGrowth || market == StockMarket::kMothers ||
             market == StockMarket::kHercules;
    switch (scope) {
        case 0:
            return true;
        case 1:
            return !s && !g;
        case 2:
            return s;
        case 3:
            return g;
        default:
            return false;
    }
}

bool CodeCharsEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        // A byte of 0x80 or above fails even against the same byte, so tolower sees ASCII only and
        // part of a multi-byte character cannot match.
        if (x >= 0x80 || y >= 0x80) return false;
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

}  // namespace

// ---- Folder queries ----

int CDocCom::GetSignalRanking(int entry, StockList& list) {
    size_t start = list.size();
    // This range has a case below for each of its numbers. A new entry needs both a wider range
    // and its own case, because calling an empty std::function throws std::bad_function_call.
    if (entry < 12 || entry > 30) return 0;
    auto sig = [](int bit) {
        return [bit](const CStock* s) { return (s->alarm.Signal() & bit) != 0; };
    };
    std::function<bool(const CStock*)> match;
    Key key, key2;
    // Entries 12 to 17 are limited to sectors 1 to 33; from 18 on any equity of a traded market
    // may match. Entries that should show the smallest value first switch descending off.
    bool descending = true, sectorOnly = entry <= 17, keyed = true;
    switch (entry) {
        case 12:
            match = sig(AlarmBit::kStopHigh);
            key = [](const CStock* s) { return s->highRatio; };
            key2 = [](const CStock* s) { return s->changeRatio; };
            break;
        case 13:
            match = sig(AlarmBit::kStopLow);
            key = [](const CStock* s) { return s->lowRatio; };
            key2 = [](const CStock* s) { return s->changeRatio; };
            descending = false;
            break;
        case 14:
            match = sig(AlarmBit::kLongWhite);
            key = [](const CStock* s) { return s->openRatio; };
            break;
        case 15:
            match = sig(AlarmBit::kLongBlack);
            key = [](const CStock* s) { return s->openRatio; };
            descending = false;
            break;
        case 16:
            match = sig(AlarmBit::kLongLowerShadow);
            key = [](const CStock* s) { return s->lowRatio; };
            break;
        case 17:
            match = sig(AlarmBit::kLongUpperShadow);
            key = [](const CStock* s) { return s->highRatio; };
            descending = false;
            break;
        case 18:
            match = sig(AlarmBit::kPatternHighRatio);
            key = [](const CStock* s) { return s->highPrevRatio; };
            break;
        case 19:
            match = sig(AlarmBit::kPatternLowRatio);
            key = [](const CStock* s) { return s->lowPrevRatio; };
            descending = false;
            break;
        case 20:
            match = sig(AlarmBit::kPatternRangeRatio);
            key = [](const CStock* s) { return s->rangeRatio; };
            break;
        case 21:
        case 22:
        case 23:
        case 24:
        case 25: {
            // The lambdas run after this block has ended, so grade is captured by value; a
            // reference to it would dangle.
            int grade = 26 - entry;  // Ａ (5) down to Ｅ (1)
            match = [grade](const CStock* s) { return s->funda.signalGrade == grade; };
            key = [](const CStock* s) { return s->funda.turnoverRatio; };
            break;
        }
        case 26:
            // Entries 26 to 28 need a reference price other than 0; without this test, stocks that
            // have none would be ranked among the others by their distance.
            match = [](const CStock* s) { return s->alarm.BasePrice() != 0; };
            key = [](const CStock* s) { return s->alarm.BaseDistance(); };
            break;
        case 27:
            match = [](const CStock* s) { return s->alarm.UpperTarget() != 0; };
            key = [](const CStock* s) { return s->alarm.UpperDistance(); };
            break;
        case 28:
            match = [](const CStock* s) { return s->alarm.LowerTarget() != 0; };
            key = [](const CStock* s) { return s->alarm.LowerDistance(); };
            descending = false;
            break;
        case 29:
            match = [](const CStock* s) { return !s->memo.empty(); };
            keyed = false;
            break;
        case 30:
            match = [](const CStock* s) { return s->HasFlag(StockFlag::kSpecialQuote); };
            key = [](const CStock* s) { return s->changeRatio; };
            break;
    }
    // For the memo entry, which has no key, the appender is built but not used: its stocks go
    // through AppendCapped in universe order.
    SortedAppender sorted(list, descending, kListCap,
                          keyed ? key : Key([](const CStock*) { return 0; }), key2);
    for (CStock* s : stocks_) {
        if (!IsFourCharCode(s->code)) continue;
        if (!s->IsEquity() || !IsTradedMarket(s->market)) continue;
        if (sectorOnly && !IsRegularSector(s->sector)) continue;
        if (!match(s)) continue;
        if (keyed)
            sorted.Add(s);
        else
            AppendCapped(list, start, kListCap, s);
    }
    return Count(list, start);
}

// The folder numbering and the group lists each have their own sector count; the build stops here
// if one is changed without the other.
static_assert(MarketFolder::kSectorsPerList == CDocCom::kSectorGroups);

int CDocCom::GetGroupStocks(int folder, StockList& list) {
    int groupList = -1, sector = -1;
    // A group folder whose list has sector groups yields nothing itself. Without such groups
    // groupList stays -1, and InMarketFolder picks the stocks directly.
    if (MarketFolder::IsGroupFolder(folder)) {
        // Its sector folders list the stocks.
        if (!groups_[MarketFolder::GroupListOf(folder)].empty()) return 0;
    } else if (const auto id = MarketFolder::DecodeSectorFolder(folder)) {
        groupList = id->groupList;
        sector = id->sector;
    } else {
        return 0;
    }
    for (CStock* s : stocks_) {
        if (!IsFourCharCode(s->code)) continue;
        bool in;
        if (groupList < 0) {
            in = InMarketFolder(folder, *s);
        } else {
            in = s->sector <= 37 && InGroupMarkets(groupList, s->market);
            // Sector 0 stands for sectors 1 to 33 together. List 2 takes its markets from
            // IsTradedMarket, so the domestic test narrows it further; lists 3 to 5 name their
            // markets one by one.
            if (in && sector == 0) {
                in = IsRegularSector(s->sector) && (groupList != 2 || IsDomesticMarket(s->market));
            } else if (in) {
                in = s->sector == sector;
            }
        }
        if (!in) continue;
        list.push_back(s);
    }
    return 0;
}

int CDocCom::GetRanking(int folder, StockList& list) {
    size_t start = list.size();
    const auto id = RankingFolder::Decode(folder);
    if (!id) return 0;
    int scope = id->scope, kind = id->kind;
    std::function<bool(const CStock*)> match;
    Key key;
    // Kinds 1 and 4 hold negative ratios, so ascending order puts the largest fall first. Kinds 9
    // and 11 share test and key with 8 and 10 and differ from them in direction alone.
    bool descending = kind != 1 && kind != 4 && kind != 9 && kind != 11;
    switch (kind) {
        case 0:
            match = [](const CStock* s) { return s->volume > 0 && s->changeRatio > 0; };
            key = [](const CStock* s) { return s->changeRatio; };
            break;
        case 1:
            match = [](const CStock* s) { return s->volume > 0 && s->changeRatio < 0; };
            key = [](const CStock* s) { return s->changeRatio; };
            break;
        case 2:
            match = [](const CStock* s) { return s->high != 0 && s->low != 0; };
            key = [](const CStock* s) { return s->rangeRatio; };
            break;
        case 3:
            match = [](const CStock* s) { return s->volume > 0 && s->openRatio > 0; };
            key = [](const CStock* s) { return s->openRatio; };
            break;
        case 4:
            match = [](const CStock* s) { return s->volume > 0 && s->openRatio < 0; };
            key = [](const CStock* s) { return s->openRatio; };
            break;
        case 5:
            match = [](const CStock* s) { return s->volume > 0; };
            key = [](const CStock* s) { return s->volume; };
            break;
        case 6:
            match = [](const CStock* s) { return s->volume > 0 && s->funda.turnoverRatio > 0; };
            key = [](const CStock* s) { return s->funda.turnoverRatio; };
            break;
        case 7:
            // From this kind on the tests look at the ranked value and not at the volume, so a
            // stock with no volume can still be listed.
            match = [](const CStock* s) { return s->funda.turnoverValue > 0; };
            key = [](const CStock* s) { return s->funda.turnoverValue; };
            break;
        case 8:
        case 9:
            match = [](const CStock* s) { return s->price > 0; };
            key = [](const CStock* s) { return s->price; };
            break;
        case 10:
        case 11:
            match = [](const CStock* s) { return s->funda.marketValue > 0; };
            key = [](const CStock* s) { return s->funda.marketValue; };
            break;
        case 12:
            match = [](const CStock* s) { return s->funda.dividendYield > 0; };
            key = [](const CStock* s) { return s->funda.dividendYield; };
            break;
    }
    // When more stocks match than the cap allows, a tie at the border goes to the stock that comes
    // earlier in the universe.
    SortedAppender sorted(list, descending, kRankingCap, key);
    for (CStock* s : stocks_) {
        if (!IsFourCharCode(s->code)) continue;
        if (!s->IsEquity() || !IsTradedMarket(s->market)) continue;
        if (!InRankingScope(scope, s->market) || !match(s)) continue;
        sorted.Add(s);
    }
    // Ranks count within this result: with 5 stocks already in the list, list[5] gets rank 1. They
    // are given after the walk because insertions shift places until then. Stocks outside the
    // result are not touched and keep their rank mark.
    for (size_t i = start; i < list.size(); ++i)
        list[i]->SetRankPosition(static_cast<int>(i - start + 1));
    return Count(list, start);
}

int CDocCom::GetMemoStocks(int period, StockList& list) {
    size_t start = list.size();
    if (period < 0 || period > 5) return 0;
    const plat::LocalTime today = plat::Clock().Now();
    // In January month - 1 would be 0, so the previous month becomes 12 of the year before.
    const int prevMonthYear = today.month == 1 ? today.year - 1 : today.year;
    const int prevMonth = today.month == 1 ? 12 : today.month - 1;
    for (CStock* s : stocks_) {
        if (!IsFourCharCode(s->code)) continue;
        plat::LocalTime written;
        if (!s->CheckMemoFile(&written)) continue;
        bool in = false;
        // The periods overlap: a memo written this month is in 0, 1 and 3, and in January a
        // December memo from the year before is in 2 and 4.
        switch (period) {
            case 0:
                in = true;
                break;
            case 1:
                in = written.year == today.year && written.month == today.month;
                break;
            case 2:
                in = written.year == prevMonthYear && written.month == prevMonth;
                break;
            case 3:
                in = written.year == today.year;
                break;
            case 4:
                in = written.year == today.year - 1;
                break;
            case 5:
                in = written.year <= today.year - 2;
                break;
        }
        // Stopping at the first match that no longer fits also saves the memo check for the
        // remaining stocks.
        if (in && !AppendCapped(list, start, kListCap, s)) break;
    }
    return Count(list, start);
}

int CDocCom::GetFusenStocks(int color, StockList& list) {
    size_t start = list.size();
    // The color is the index, so the order of this table is part of what callers rely on: 0 tests
    // the mask, 1 to 3 a single flag. The range check must stay ahead of the lookup.
    static const uint32_t kBits[] = {StockFlag::kFusenMask, StockFlag::kFusen1, StockFlag::kFusen2,
                                     StockFlag::kFusen3};
    if (color < 0 || color > 3) return 0;
    for (CStock* s : stocks_) {
        if (!IsFourCharCode(s->code)) continue;
        if (s->HasFlag(kBits[color])) list.push_back(s);
    }
    return Count(list, start);
}

int CDocCom::GetMarkedStocks(StockList& list) {
    // No query here sets kFound, and several clear it as they walk. So this must run before the
    // next of those, and it leaves the marks in place, so calling it again gives the same stocks.
    size_t start = list.size();
    for (CStock* s : stocks_) {
        if (!IsFourCharCode(s->code)) continue;
        if (s->HasFlag(StockFlag::kFound) && !AppendCapped(list, start, kListCap, s)) break;
    }
    return Count(list, start);
}

// ---- Other queries ----

int CDocCom::GetAllStocks(StockList& list, int /*refresh: loaded at the start*/) {
    size_t start = list.size();
    for (CStock* s : stocks_) {
        if (!IsFourCharCode(s->code)) continue;
        s->ClearFlags(StockFlag::kFound);
        list.push_back(s);
    }
    return Count(list, start);
}

int CDocCom::GetErrorStocks(StockList& list) {
    size_t start = list.size();
    for (CStock* s : stocks_) {
        if (!s->HasFlag(StockFlag::kError)) continue;
        list.push_back(s);
    }
    return Count(list, start);
}

int CDocCom::GetSignalStocks(StockList& list) {
    size_t start = list.size();
    for (CStock* s : stocks_)
        if (IsFourCharCode(s->code) && s->alarm.IsNotified()) list.push_back(s);
    return Count(list, start);
}

int CDocCom::GetDomesticStocks(StockList* list, int all) {
    // A null list turns the query into a count with the same filters; the result marks are cleared
    // in that case too.
    int n = 0;
    for (CStock* s : stocks_) {
        if (!IsFourCharCode(s->code)) continue;
        // Cleared ahead of the filters, so that a stock which fails them loses an old mark as
        // well.
        s->ClearFlags(StockFlag::kFound);
        if (!IsDomesticMarket(s->market) || (!all && !IsRegularSector(s->sector))) continue;
        if (list) list->push_back(s);
        ++n;
    }
    return n;
}

int CDocCom::SearchStocks(const char* text, StockList* list, int refresh) {
    if (!text || !list) return 0;
    std::string_view t(text);
    // Short text is a code when it starts with a star or when atoi reads a number other than 0
    // from its front: "130A" gives 130 and is a code, while "A130" gives 0 and is a name, as is
    // the five-character "12345". A code search that finds nothing is final; names are not tried
    // afterwards.
    if (Utf8CharCount(t) <= 4 && (std::atoi(text) != 0 || t.substr(0, 1) == "*"))
        return SearchCodes(*list, t, refresh) > 0 ? 1 : 0;

    std::string wanted;
    ToFullWidthLetters(wanted, t);
    const size_t wantedChars = Utf8CharCount(wanted);
    size_t start = list->size();
    for (CStock* s : stocks_) {
        if (!IsFourCharCode(s->code)) continue;
        s->ClearFlags(StockFlag::kFound);
        if (!IsTradedMarket(s->market)) continue;
        // A string_view need not end in a zero byte, which the C-string search below requires;
        // hence the copy.
        std::string name(StockNameOf(*s));
        // Equal, or the shorter one found in the longer one, without regard to case.
        bool match = Utf8CharCount(name) >= wantedChars
                         ? FindTextNoCase(name.c_str(), wanted.c_str()) != nullptr
                         : FindTextNoCase(wanted.c_str(), name.c_str()) != nullptr;
        if (!match) continue;
        list->push_back(s);
    }
    return list->size() > start ? 1 : 0;
}

int CDocCom::SearchCodes(StockList& list, std::string_view text,
                         int /*refresh: loaded at the start*/) {
    size_t chars = Utf8CharCount(text);
    // Byte and character counts must agree, which admits ASCII text only. Refused text returns
    // before the walk, so old result marks stay in that case.
    if (chars < 2 || chars > 4 || text.size() != chars) return 0;
    bool star = text[0] == '*';
    // A star with one character behind it is refused, just as a single character alone is: at
    // least two characters of the code must be given.
    if (star && chars == 2) return 0;
    size_t start = list.size();
    for (CStock* s : stocks_) {
        if (!IsFourCharCode(s->code)) continue;
        s->ClearFlags(StockFlag::kFound);
        // The substr calls rely on the four-character test above. Without a star the text is a
        // prefix, so "12" finds 1200 to 1299 and codes such as 12A0.
        std::string_view code(s->code);
        bool match;
        if (star)  // "*03": the last two; "*203": the last three
            match = CodeCharsEqual(code.substr(4 - (chars - 1)), text.substr(1));
        else
            match = CodeCharsEqual(code.substr(0, chars), text);
        if (match) list.push_back(s);
    }
    return Count(list, start);
}

int CDocCom::Screen(const ScreeningRanges& c, StockList& list) {
    size_t start = list.size();
    auto value = [](const CStock* s, int criterion) -> int64_t {
        switch (criterion) {
            case kScreenPrice:
                return s->price;
            case kScreenUnitAmount:
                return s->funda.unitAmount;
            case kScreenMarketValue:
                return s->funda.marketValue;
            case kScreenYield:
                return s->funda.dividendYield;
            case kScreenEquityRatio:
                return s->funda.EffectiveEquityRatio();
            case kScreenPbr:
                return s->funda.pbr;
            case kScreenPer:
                return s->funda.per;
            case kScreenRoa:
                return s->funda.roa;
            case kScreenRoe:
                return s->funda.roe;
            default:
                return 0;
        }
    };
    auto passes = [&](const CStock* s) {
        // A stock must pass each enabled criterion; with none enabled, any four-character record
        // passes, whatever its market or sector.
        for (int k = 0; k < kScreenCriteria; ++k) {
            if (!c.enabled[k]) continue;
            // The price bounds are whole yen; the price is in tenths.
            const int64_t scale = k == kScreenPrice ? 10 : 1;
            // Both bounds belong to the range: a price range of 500 to 800 becomes 5000 to 8000,
            // so a stored price of 8000 passes and 8001 fails.
            const int64_t v = value(s, k), lo = c.lower[k] * scale, hi = c.upper[k] * scale;
            const bool amount =
                k == kScreenPrice || k == kScreenUnitAmount || k == kScreenMarketValue;
            // For the amounts an upper bound of 0 means no limit. For the other criteria 0 is a
            // real limit, and a negative bound switches it off.
            const bool highInForce = amount ? hi > 0 : hi >= 0;
            // An amount of 0 counts as missing and fails once an upper bound is in force, rather
            // than passing as a very small value. The other criteria let it pass: with an upper
            // bound of 15, a value of -3 stays in.
            if (highInForce && (v > hi || (amount && v == 0))) return false;
            // A lower bound of 0 or less is no limit. One above 0 also removes the zero and
            // negative values that the upper test lets through.
            if (lo > 0 && (v <= 0 || v < lo)) return false;
        }
        return true;
    };
    SortedAppender sorted(list, true, 0, [](const CStock* s) { return s->funda.marketValue; });
    for (CStock* s : stocks_) {
        if (!IsFourCharCode(s->code)) continue;
        s->ClearFlags(StockFlag::kFound);
        if (passes(s)) sorted.Add(s);
    }
    return list.size() > start ? 1 : 0;
}

int CDocCom::GetSimilarStocks(CStock* stock, StockList& list) {
    if (!stock) return 0;
    size_t start = list.size();
    const CFundamental& f = stock->funda;
    SortedAppender sorted(list, true, 0, [](const CStock* s) { return s->funda.marketValue; });
    for (CStock* s : stocks_) {
        if (!IsFourCharCode(s->code)) continue;
        if (!IsDomesticMarket(s->market) || !IsRegularSector(s->sector)) continue;
        const CFundamental& g = s->funda;
        // The five values must be equal, not merely close. The given stock matches itself, so it
        // appears in its own result when it passes the filters above; a caller that wants the
        // others alone has to skip it.
        if (g.wariyasu == f.wariyasu && g.anzen == f.anzen && g.syuueki == f.syuueki &&
            g.seicho == f.seicho && g.scale == f.scale)
            sorted.Add(s);
    }
    return list.size() > start ? 1 : 0;
}
