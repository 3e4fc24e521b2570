// The find pane apart from its window: the rating rules of the filter lists, the filter's
// conditions, marks and order, the presets and the record kept across a restart, the
// reference stock, the text rule and the bounds, over a generated universe.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"
#include "views/core/FindFilter.h"
#include "views/core/FindPresets.h"
#include "views/core/FindSearch.h"

namespace {

// Entries of the rating lists by name.
enum RatingEntry {
    kAny = 0,
    kA = 1,
    kC = 3,
    kE = 5,
    kDash = 6,
    kAOrMore = 7,
    kCOrMore = 9,
    kAOrLess = 12,
    kBOrLess = 13,
    kDOrLess = 15,
};

class RecordingList : public IFindList {
public:
    void ShowStockList(const StockList& stocks) override {
        shown.push_back(stocks);
        calls.push_back("show " + std::to_string(stocks.size()));
    }
    void SelectStock(CStock* stock) override { calls.push_back("select " + stock->code); }
    std::vector<StockList> shown;
    std::vector<std::string> calls;
};

class FindTest : public testenv::TempHomeTest {
protected:
    void SetUp() override {
        ASSERT_GT(TheRegData().GetSaveFolder(folder_, 260), 0);
        testenv::WriteGeneratedMaster(folder_, 300);
        ASSERT_EQ(universe_.LoadMaster(), 1);
        testenv::FillGeneratedQuotes(universe_);
        // Ratings, grades and closing months spread over the stocks, by list position.
        int i = 0;
        for (CStock* s : universe_.Stocks()) {
            if (!s->IsEquity()) continue;
            CFundamental& f = s->funda;
            f.wariyasu = i % 6;
            f.anzen = (i / 2) % 6;
            f.syuueki = i % 7;  // 6: left out of the rating
            f.seicho = (i / 3) % 6;
            f.scale = (i / 5) % 6;
            f.signalGrade = i % 6;
            f.closingMonth = 1 + i % 12;
            f.score = i % 4 == 0 ? -1 : i % 4;
            ++i;
        }
    }
    CStock* Find(const char* code) { return universe_.FindStock(code, kNoRefresh); }
    StockList Marked() {
        StockList marked;
        universe_.GetMarkedStocks(marked);
        return marked;
    }
    // The first ordinary stock that may be a reference.
    CStock* AnyReference() {
        for (CStock* s : universe_.Stocks())
            if (IsReferenceStock(s)) return s;
        return nullptr;
    }

    testenv::CaptureMessages messages_;
    std::string folder_;
    CDocCom universe_;
    RecordingList list_;
    CFindSearch find_{universe_, list_};
};

FindConditions With(int list, int selection) {
    FindConditions c;
    c.selection[list] = selection;
    return c;
}

}  // namespace

TEST(FindRules, RatingEntriesByList) {
    struct Case {
        const char* name;
        bool (*rule)(int, int);
        int selection;
        std::vector<int> passing;  // of the grades 0-6
    } cases[] = {
        {"no condition", RatingPasses, kAny, {0, 1, 2, 3, 4, 5, 6}},
        {"Ａ is 5", RatingPasses, kA, {5}},
        {"Ｅ is 1", RatingPasses, kE, {1}},
        {"－ is 0", RatingPasses, kDash, {0}},
        {"Ｃ以上", RatingPasses, kCOrMore, {3, 4, 5, 6}},
        {"Ｂ以下", RatingPasses, kBOrLess, {0, 1, 2, 3, 4}},
        {"収益性 Ｃ", ProfitabilityPasses, kC, {3}},
        {"収益性 － passes nothing", ProfitabilityPasses, kDash, {}},
        {"収益性 Ｃ以上 leaves out 6", ProfitabilityPasses, kCOrMore, {3, 4, 5}},
        {"収益性 Ｄ以下 takes 6", ProfitabilityPasses, kDOrLess, {0, 1, 2, 6}},
        {"出来異常 － is no signal", VolumeSignalPasses, kDash, {0}},
        {"出来異常 Ａ以上", VolumeSignalPasses, kAOrMore, {5, 6}},
        {"出来異常 Ａ以下 is any signal", VolumeSignalPasses, kAOrLess, {1, 2, 3, 4, 5, 6}},
        {"出来異常 Ｄ以下 needs a signal", VolumeSignalPasses, kDOrLess, {1, 2}},
    };
    for (const auto& c : cases) {
        std::vector<int> passing;
        for (int g = 0; g <= 6; ++g)
            if (c.rule(c.selection, g)) passing.push_back(g);
        EXPECT_EQ(passing, c.passing) << c.name;
    }
}

TEST(FindRules, ListEntries) {
    EXPECT_EQ(FindListEntries(kFindMarket).size(), 18u);
    EXPECT_EQ(FindListEntries(kFindMarket).front(), "全市場");
    EXPECT_EQ(FindListEntries(kFindMarket).back(), "倒産");
    EXPECT_EQ(FindListEntries(kFindSector).size(), 40u);
    EXPECT_EQ(FindListEntries(kFindSector)[0], "全業種");
    EXPECT_EQ(FindListEntries(kFindSector)[39], "海外指標");
    EXPECT_EQ(FindListEntries(kFindMonth).size(), 13u);
    EXPECT_EQ(FindListEntries(kFindMonth)[12], "12月");
    EXPECT_EQ(FindListEntries(kFindAttribute).size(), 13u);
    EXPECT_EQ(FindListEntries(kFindAttribute)[12], "エラー2");
    for (int list = kFindCheapness; list < kFindLists; ++list) {
        EXPECT_EQ(FindListEntries(list).size(), 17u) << list;
        EXPECT_EQ(FindListEntries(list)[16], "Ｅ以下") << list;
    }
    EXPECT_STREQ(FindListLabel(kFindVolume), "出来異常:");
}

TEST(FindRules, TextAndBounds) {
    struct Text {
        const char* text;
        bool searches;
    } texts[] = {{"", false}, {"7", false}, {"72", true}, {"株", true}, {"ｱ", false}};
    for (const auto& t : texts) EXPECT_EQ(SearchesText(t.text), t.searches) << t.text;
    const std::string kanji(300, 'x');
    EXPECT_EQ(CutFindText(kanji).size(), kFindTextBytes);
    std::string wide;
    for (int i = 0; i < 200; ++i) wide += "株";  // two bytes each
    EXPECT_EQ(CutFindText(wide).size(), 129u * 3);

    struct Bound {
        const char* text;
        int value;
    } bounds[] = {
        {"", 0},
        {"0", 0},
        {"1500", 1500},
        {" 12", 12},
        {"12a3", 12},
        {"-5", 0},
        {"2147483646", 2147483646},
        {"2147483647", INT_MAX},
        {"4294967295", INT_MAX},
        {"99999999999999999999", INT_MAX},
    };
    for (const auto& b : bounds) EXPECT_EQ(ReadBound(b.text), b.value) << b.text;
    EXPECT_EQ(BoundDigits("１２3a-４"), "1234");
    EXPECT_EQ(BoundDigits("株価"), "");
}

// The conditions go in the dialog's order; a failed one drops the stock and its mark; the
// results run from the largest market value down, equal values in the candidates' order.
TEST(FindRules, FilterMarksAndOrdersByMarketValue) {
    CStock stocks[5];
    const int values[] = {100, 300, 100, 200, 300};
    const int markets[] = {1, 1, 1, 2, 1};
    StockList candidates;
    for (int i = 0; i < 5; ++i) {
        stocks[i].code = "130" + std::to_string(i);
        stocks[i].market = markets[i];
        stocks[i].funda.marketValue = values[i];
        stocks[i].SetFlags(StockFlag::kFound);
        candidates.push_back(&stocks[i]);
    }
    StockList results = {&stocks[3]};  // emptied first
    FilterStocks(candidates, With(kFindMarket, 1), results);
    EXPECT_EQ(results, (StockList{&stocks[1], &stocks[4], &stocks[0], &stocks[2]}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(stocks[i].HasFlag(StockFlag::kFound), i != 3) << i;

    struct Attribute {
        int attribute;
        void (*set)(CStock&);
    } attributes[] = {
        {1, [](CStock& s) { s.funda.signalGrade = 2; }},
        {2, [](CStock& s) { s.SetFlags(StockFlag::kWatch); }},
        {3, [](CStock& s) { s.SetFlags(StockFlag::kPortfolio); }},
        {4, [](CStock& s) { s.SetFlags(StockFlag::kHistory); }},
        {5, [](CStock& s) { s.alarm.SetSignal(0x40); }},
        {7, [](CStock& s) { s.memo = "memo"; }},
        {11, [](CStock& s) { s.SetFlags(StockFlag::kError); }},
        {12, [](CStock& s) { s.SetFlags(StockFlag::kDividendReplaced); }},
    };
    for (const auto& a : attributes) {
        CStock plain, marked;
        plain.code = marked.code = "7203";
        a.set(marked);
        EXPECT_FALSE(PassesFilter(plain, With(kFindAttribute, a.attribute))) << a.attribute;
        EXPECT_TRUE(PassesFilter(marked, With(kFindAttribute, a.attribute))) << a.attribute;
    }
    CStock any;
    any.memo = "x";
    EXPECT_FALSE(PassesFilter(any, With(kFindAttribute, 6)));  // ニュース: no stock
}

TEST(FindRules, ReferenceEligibility) {
    struct Case {
        const char* name;
        const char* code;
        int market, sector, score;
        bool eligible;
    } cases[] = {
        {"ordinary", "7203", 1, 16, 3, true},   {"no ratings (-1)", "7203", 1, 16, -1, true},
        {"score 0", "7203", 1, 16, 0, false},   {"index", "1001", 1, 38, 3, false},
        {"全市場", "7203", 0, 16, 3, false},    {"foreign section", "7203", 10, 16, 3, false},
        {"US", "AAPL", 13, 16, 3, false},       {"delisted", "7203", 16, 16, 3, false},
        {"sector 34", "1343", 1, 34, 3, false}, {"five characters", "72030", 1, 16, 3, false},
    };
    for (const auto& c : cases) {
        CStock s;
        s.code = c.code;
        s.market = c.market;
        s.sector = c.sector;
        s.funda.score = c.score;
        EXPECT_EQ(IsReferenceStock(&s), c.eligible) << c.name;
    }
    EXPECT_FALSE(IsReferenceStock(nullptr));
}

TEST(FindRules, PresetTable) {
    CScreening fresh;
    // 優良株: price, unit amount, market value, equity ratio and ROA, over the default bounds.
    const ScreeningRanges good = PresetRanges(3, fresh.user);
    EXPECT_EQ(std::vector<int>(good.enabled, good.enabled + kScreenCriteria),
              (std::vector<int>{1, 1, 1, 0, 1, 0, 0, 1, 0}));
    const int lower[] = {100, 10000, 1000, 300, 500, 30, 100, 750, 1500};
    const int upper[] = {1000000, 10000000, 100000000, 1000, 1000, 100, 1000, 10000, 10000};
    for (int k = 0; k < kScreenCriteria; ++k) {
        EXPECT_EQ(good.lower[k], lower[k]) << k;
        EXPECT_EQ(good.upper[k], upper[k]) << k;
    }
    const int switches[7][kScreenCriteria] = {
        {1, 1, 1, 0, 1, 1, 1, 0, 0}, {1, 1, 1, 0, 0, 0, 1, 0, 1}, {1, 1, 1, 1, 1, 1, 0, 0, 0},
        {1, 1, 1, 0, 1, 0, 0, 1, 0}, {1, 1, 1, 0, 0, 0, 0, 1, 1}, {1, 1, 1, 0, 1, 1, 1, 1, 0},
        {1, 1, 1, 0, 0, 1, 1, 1, 1}};
    ScreeningRanges user;
    user.lower[0] = 7;  // never shown by a fixed preset
    for (int p = 0; p < 7; ++p) {
        const ScreeningRanges r = PresetRanges(p, user);
        EXPECT_EQ(std::vector<int>(r.enabled, r.enabled + kScreenCriteria),
                  std::vector<int>(switches[p], switches[p] + kScreenCriteria))
            << PresetName(p);
        EXPECT_EQ(r.lower[0], 100) << p;
    }
    EXPECT_EQ(PresetRanges(kUserPreset, user).lower[0], 7);
    EXPECT_STREQ(PresetName(6), "高収益バリュー");
}

// Edits under "ユーザー設定" survive a switch to "優良株" and back, and a restart; a change
// made under "優良株" is not kept.
TEST_F(FindTest, UserPresetSurvivesASwitchAndARestart) {
    CRegData settings;
    ASSERT_EQ(settings.Open(kProductKey), 1);
    find_.LoadRecord(settings);
    ScreeningRanges form = find_.Presets().Apply(find_.Record().type, {});
    EXPECT_EQ(find_.Presets().Selection(), 0);
    form = find_.Presets().Apply(kUserPreset, form);
    form.enabled[kScreenRoe] = 1;
    form.lower[kScreenPrice] = 250;
    form.upper[kScreenMarketValue] = INT_MAX;

    ScreeningRanges good = find_.Presets().Apply(3, form);
    EXPECT_EQ(good.lower[kScreenPrice], 100);
    EXPECT_EQ(good.enabled[kScreenRoe], 0);
    good.lower[kScreenPrice] = 999;  // not kept: 優良株 is not the user's
    const ScreeningRanges back = find_.Presets().Apply(kUserPreset, good);
    EXPECT_EQ(back.lower[kScreenPrice], 250);
    EXPECT_EQ(back.enabled[kScreenRoe], 1);
    EXPECT_EQ(back.upper[kScreenMarketValue], INT_MAX);

    ScreeningRanges edited = back;
    edited.upper[kScreenRoa] = 4321;
    ASSERT_EQ(find_.SaveRecord(settings, edited), 1);

    // A new pane over a new settings object reads the same store.
    CRegData restarted;
    ASSERT_EQ(restarted.Open(kProductKey), 1);
    CFindSearch again(universe_, list_);
    again.LoadRecord(restarted);
    EXPECT_EQ(again.Record().type, kUserPreset);
    const ScreeningRanges shown = again.Presets().Apply(again.Record().type, {});
    EXPECT_EQ(shown.lower[kScreenPrice], 250);
    EXPECT_EQ(shown.enabled[kScreenRoe], 1);
    EXPECT_EQ(shown.upper[kScreenMarketValue], INT_MAX);
    EXPECT_EQ(shown.upper[kScreenRoa], 4321);

    // Leaving for a fixed preset keeps the type it ends on.
    again.Presets().Apply(4, shown);
    ASSERT_EQ(again.SaveRecord(restarted, PresetRanges(4, {})), 1);
    CFindSearch third(universe_, list_);
    third.LoadRecord(restarted);
    EXPECT_EQ(third.Record().type, 4);
    EXPECT_EQ(third.Record().user.upper[kScreenRoa], 4321);
}

TEST_F(FindTest, AStoredTypeOutsideThePresetsReadsAsTheFirst) {
    find_.Record().type = 42;
    find_.Presets().Apply(find_.Record().type, {});
    EXPECT_EQ(find_.Presets().Selection(), 0);
    EXPECT_EQ(find_.Record().type, 0);
}

// A list change before the first run does nothing; the button takes every stock; every later
// change filters the same candidates again.
TEST_F(FindTest, FilterRunsOnTheButtonThenOnEveryChange) {
    EXPECT_FALSE(find_.ConditionsChanged(With(kFindMarket, 1)));
    EXPECT_TRUE(list_.calls.empty());

    find_.RunFilter(With(kFindMarket, 1));
    ASSERT_EQ(list_.shown.size(), 1u);
    const size_t candidates = find_.Candidates().size();
    EXPECT_EQ(candidates, 303u);  // 300 stocks and three indices
    const StockList& prime = list_.shown.back();
    ASSERT_FALSE(prime.empty());
    for (size_t i = 0; i < prime.size(); ++i) {
        EXPECT_EQ(prime[i]->market, 1);
        if (i > 0) {
            EXPECT_GE(prime[i - 1]->funda.marketValue, prime[i]->funda.marketValue);
        }
    }
    EXPECT_EQ(Marked().size(), prime.size());

    FindConditions c = With(kFindMarket, 2);
    c.selection[kFindMonth] = 3;
    EXPECT_TRUE(find_.ConditionsChanged(c));
    ASSERT_EQ(list_.shown.size(), 2u);
    for (CStock* s : list_.shown.back()) {
        EXPECT_EQ(s->market, 2);
        EXPECT_EQ(s->funda.closingMonth, 3);
    }
    EXPECT_EQ(find_.Candidates().size(), candidates);
    EXPECT_EQ(Marked().size(), list_.shown.back().size());

    // 収益性 "－" passes nothing.
    EXPECT_TRUE(find_.ConditionsChanged(With(kFindProfitability, kDash)));
    EXPECT_TRUE(list_.shown.back().empty());
    EXPECT_TRUE(Marked().empty());

    // 出来異常 "Ａ以下" keeps every stock with a signal grade.
    EXPECT_TRUE(find_.ConditionsChanged(With(kFindVolume, kAOrLess)));
    size_t signalled = 0;
    for (CStock* s : find_.Candidates()) signalled += s->funda.signalGrade >= 1;
    EXPECT_EQ(list_.shown.back().size(), signalled);
    for (CStock* s : list_.shown.back()) EXPECT_GE(s->funda.signalGrade, 1);
}

// One byte searches nothing; two bytes (one kanji) search; the found stocks are marked and
// shown, and no row is selected.
TEST_F(FindTest, TextSearchFromTwoBytes) {
    EXPECT_FALSE(find_.SearchText("7"));
    EXPECT_TRUE(list_.calls.empty());
    EXPECT_TRUE(find_.SearchText("銘柄1工"));
    ASSERT_EQ(list_.calls, (std::vector<std::string>{"show 1"}));
    EXPECT_NE(find_.TextResults().front()->displayName.find("銘柄1工業"), std::string::npos);
    EXPECT_EQ(Marked(), find_.TextResults());

    EXPECT_TRUE(find_.SearchText("工"));  // one kanji: two bytes
    size_t traded = 0;  // every generated name holds it; delisted stocks are not searched
    for (CStock* s : universe_.Stocks()) traded += s->IsEquity() && s->market <= 15;
    EXPECT_EQ(find_.TextResults().size(), traded);
    EXPECT_EQ(Marked().size(), traded);
}

// An index as the reference: no reference, and the button tells the user. A stock that may be
// the reference shows the stocks of its ratings with its row selected, and the marks of the
// last text search stay for "検索結果".
TEST_F(FindTest, SimilarSearchAroundTheReference) {
    find_.SetReferenceStock(Find("1001"));
    EXPECT_EQ(find_.ReferenceStock(), nullptr);
    find_.RefreshSimilar();
    EXPECT_TRUE(messages_.shown.empty());
    find_.SearchSimilar();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, kNoReferenceMessage);
    EXPECT_TRUE(list_.calls.empty());

    ASSERT_TRUE(find_.SearchText("銘柄2"));
    const StockList marked = Marked();
    ASSERT_FALSE(marked.empty());

    CStock* reference = AnyReference();
    ASSERT_NE(reference, nullptr);
    find_.SetReferenceStock(reference);
    EXPECT_EQ(find_.ReferenceStock(), reference);
    list_.calls.clear();
    find_.RefreshSimilar();
    ASSERT_EQ(list_.calls.size(), 2u);
    EXPECT_EQ(list_.calls[1], "select " + reference->code);
    for (CStock* s : find_.SimilarResults()) {
        EXPECT_EQ(s->funda.wariyasu, reference->funda.wariyasu);
        EXPECT_EQ(s->funda.scale, reference->funda.scale);
    }
    EXPECT_EQ(Marked(), marked);

    // The same stock again changes nothing; an ineligible one clears the reference.
    find_.SetReferenceStock(reference);
    EXPECT_EQ(find_.ReferenceStock(), reference);
    find_.SetReferenceStock(Find("1003"));
    EXPECT_EQ(find_.ReferenceStock(), nullptr);
}

// The form's ranges become the record's current criteria; what the universe's screening finds
// is marked and shown; the reference's row is selected when it is among them.
TEST_F(FindTest, ScreeningUsesTheFormAndMarks) {
    ScreeningRanges form;
    form.enabled[kScreenMarketValue] = 1;
    form.lower[kScreenMarketValue] = 2000000;
    form.upper[kScreenMarketValue] = INT_MAX;
    CStock* reference = nullptr;
    for (CStock* s : universe_.Stocks())
        if (IsReferenceStock(s) && s->funda.marketValue >= 2000000) reference = s;
    ASSERT_NE(reference, nullptr);
    find_.SetReferenceStock(reference);
    find_.Screen(form);
    EXPECT_EQ(find_.Record().current.lower[kScreenMarketValue], 2000000);
    ASSERT_FALSE(find_.ScreenResults().empty());
    for (CStock* s : find_.ScreenResults()) EXPECT_GE(s->funda.marketValue, 2000000);
    EXPECT_EQ(Marked().size(), find_.ScreenResults().size());
    EXPECT_EQ(list_.calls.back(), "select " + reference->code);
}
