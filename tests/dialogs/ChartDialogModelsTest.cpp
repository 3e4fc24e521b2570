// The three chart-setting dialogs' models over a recording chart view: what each shows when it
// opens (the guards on stored values, the tab it brings to the front, the list's selection
// narrowed), each change stored and acted on at once, the term bar's steps and bounds, the
// span and deviation bars without a period, and each "元に戻す".
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/lists/Quote.h"
#include "data/settings/RegData.h"
#include "dialogs/core/ChartColorModel.h"
#include "dialogs/core/MultiModel.h"
#include "dialogs/core/TechLineModel.h"
#include "platform/Hive.h"
#include "support/NullChartView.h"
#include "support/NullListView.h"
#include "support/TestEnv.h"

namespace {

using Calls = std::vector<std::string>;

// Records what the dialogs ask of the chart view and its tab view, in order.
class RecordingChart : public NullChartView {
public:
    // The settings are held by reference, so they must outlive this object; RecolorKind reads them
    // at the moment it is called.
    explicit RecordingChart(CRegData& settings) : settings_(settings) {}
    int CurrentKind() const override { return tab; }
    ChartViewSnapshot Snapshot() const override {
        ChartViewSnapshot s;
        // Copied from the array a test can edit before opening a dialog; the rest of the snapshot
        // keeps its defaults.
        for (int i = 0; i < 4; ++i) s.paneKinds[i] = paneKinds[i];
        return s;
    }
    // Logs the request without changing tab, so CurrentKind goes on returning what the test set. A
    // model that needs the new tab cannot read it back from here.
    void SelectTab(int t) override { Add("tab " + std::to_string(t)); }
    void SetMultiKind(int pane, int kind) override {
        Add("kind " + std::to_string(pane) + " " + std::to_string(kind));
    }
    void SetChartBackColor(int v) override { Add("back " + std::to_string(v)); }
    void SetChartShadow(int v) override { Add("shadow " + std::to_string(v)); }
    void SetChartStripe(int v) override { Add("stripe " + std::to_string(v)); }
    // A recolour reads the scheme stored by then.
    void RecolorKind(int kind) override {
        // Kinds 1 and 2 read the daily and weekly scheme, anything else the monthly one. Putting
        // the value into the log lets a test prove that the model stored it before asking for the
        // recolour.
        const int scheme = kind == 1   ? settings_.GetDailyColor()
                           : kind == 2 ? settings_.GetWeeklyColor()
                                       : settings_.GetMonthlyColor();
        Add("recolor " + std::to_string(kind) + " scheme " + std::to_string(scheme));
    }
    void RecalculateKind(int kind) override { Add("recalc " + std::to_string(kind)); }
    void ReloadKind(int kind) override { Add("reload " + std::to_string(kind)); }
    void ReloadPanes() override { Add("refresh"); }

    int tab = 1;
    // Descending, so a pane's kind differs from its index except by chance: pane 0 holds 3 and
    // pane 3 holds 0. Mixing up the two shows in the expectations.
    int paneKinds[4] = {3, 2, 1, 0};
    Calls calls;

private:
    void Add(std::string call) { calls.push_back(std::move(call)); }
    CRegData& settings_;
};

// A list with a selection and a current row; what the dialog does to them is logged into the
// chart's record, so that the order against the tab change shows.
class SelectionList : public NullListView {
public:
    // Holds a reference to the chart's own vector, not a copy; with a separate log the order
    // between the two views would be lost.
    explicit SelectionList(Calls& calls) : calls_(calls) {}
    int GetSelectedCount() const override { return selected; }
    CQuote* GetCurrentItem() const override { return current; }
    void ClearSelection() override {
        selected = 0;
        calls_.push_back("clear");
    }
    void SelectItem(CQuote* row) override {
        // Counts the row as selected but leaves current alone. Rows are told apart by address, so
        // the log shows whether the model picked the current one.
        ++selected;
        calls_.push_back(row == current ? "select current" : "select other");
    }
    int selected = 0;
    CQuote* current = nullptr;

private:
    Calls& calls_;
};

// Reads a stored number straight from the hive, past CRegData, whose getters may adjust it: a term
// stored as 70 comes back from them as 60. An absent value, another type or a size other than four
// bytes gives nullopt.
std::optional<uint32_t> RawChartValue(const char* name) {
    auto value = plat::Hive::Get(plat::HiveRoot::User)
                     .QueryValue("SoftWare\\vantrel soft\\MIREL\\Window\\ChartView", name);
    if (!value || value->type != plat::HiveType::Dword || value->data.size() != 4)
        return std::nullopt;
    const auto& d = value->data;
    // The bytes are little-endian: 70 is stored as 70, 0, 0, 0. The top byte is widened to
    // unsigned first, because shifting 128 or more by 24 as an int would run into the sign bit.
    return d[0] | d[1] << 8 | d[2] << 16 | static_cast<uint32_t>(d[3]) << 24;
}

class ChartDialogs : public testenv::TempHomeTest {
protected:
    // A fatal failure here keeps the test body from running against settings that never opened.
    void SetUp() override { ASSERT_NE(reg_.Open(kProductKey), 0); }
    CRegData reg_;
    // Declared after reg_, because members are built in order and this one binds to it;
    // destruction runs the other way, so the reference stays valid throughout.
    RecordingChart chart_{reg_};
};

}  // namespace

// ---- The colour dialog ----

TEST_F(ChartDialogs, ColourDialogShowsStoredValuesWithinTheirControls) {
    // The unwritten mark is -2 because -1 is itself one of the stored values under test.
    struct Case {
        const char* name;
        int back, stripe, shadow, daily, weekly, monthly;  // stored; -2: left unwritten
        int shownBack, shownStripe;
        bool shownShadow;
        int shownDaily, shownWeekly, shownMonthly;
    };
    // The accepted ranges are 0 to 3 for the background, 0 to 2 for the stripes and 0 to 23 for
    // the schemes. Outside them the background falls back to 0 and the stripes to 1, while a
    // scheme shows -1, no entry. The valid weekly 3 among bad neighbours shows that each scheme is
    // judged alone.
    const Case cases[] = {
        {"fresh profile", -2, -2, -2, -2, -2, -2, 0, 1, true, 1, 5, 9},
        {"last entries", 3, 2, 0, 23, 0, 15, 3, 2, false, 23, 0, 15},
        {"above the ranges", 4, 3, 1, 24, 24, 24, 0, 1, true, -1, -1, -1},
        {"below the ranges", -1, -1, 1, -1, 3, -1, 0, 1, true, -1, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new home and new settings for each row keep one row's values out of the next, so the
        // unwritten row really finds nothing stored.
        testenv::TempHome home;
        CRegData reg;
        ASSERT_NE(reg.Open(kProductKey), 0);
        // The background stands for the whole row: either all six values are written or none is.
        if (c.back != -2) {
            reg.SetChartBackColor(c.back);
            reg.SetChartStripe(c.stripe);
            reg.SetChartShadow(c.shadow);
            reg.SetDailyColor(c.daily);
            reg.SetWeeklyColor(c.weekly);
            reg.SetMonthlyColor(c.monthly);
        }
        RecordingChart chart(reg);
        CChartColorModel model(chart, reg);
        model.OnInitDialog();
        EXPECT_EQ(model.BackColor(), c.shownBack);
        EXPECT_EQ(model.Stripe(), c.shownStripe);
        EXPECT_EQ(model.Shadow(), c.shownShadow);
        EXPECT_EQ(model.Scheme(1), c.shownDaily);
        EXPECT_EQ(model.Scheme(2), c.shownWeekly);
        EXPECT_EQ(model.Scheme(3), c.shownMonthly);
        EXPECT_TRUE(chart.calls.empty());                               // opening changes nothing
        // The getter hands back 4 or -1 as stored, so the narrowing to 0 happens in the model and
        // not in the settings.
        EXPECT_EQ(reg.GetChartBackColor(), c.back == -2 ? 0 : c.back);  // nor stores anything
    }
}

TEST_F(ChartDialogs, ASchemeBringsItsChartToTheFrontStoredThenRecoloured) {
    CChartColorModel model(chart_, reg_);
    model.OnInitDialog();
    // Pins the text at index 15, so that reordering the list, which would change the meaning of
    // stored numbers, fails here.
    ASSERT_STREQ(chartcolor::SchemeNames()[15], "[ネオン]　白・青・青");
    model.OnSchemeChange(2, 15);
    // The logged scheme is read from the settings during the recolour; 15 rather than the default
    // 5 proves that the store came first.
    EXPECT_EQ(chart_.calls, (Calls{"tab 2", "recolor 2 scheme 15"}));
    EXPECT_EQ(reg_.GetWeeklyColor(), 15);
    EXPECT_EQ(model.Scheme(2), 15);
    EXPECT_EQ(reg_.GetDailyColor(), 1);

    // 0 and 23 are the first and last entries, so both ends of the list must be accepted.
    model.OnSchemeChange(3, 0);
    model.OnSchemeChange(1, 23);
    EXPECT_EQ(reg_.GetMonthlyColor(), 0);
    EXPECT_EQ(reg_.GetDailyColor(), 23);

    // Nothing outside the lists and kinds.
    chart_.calls.clear();
    // Kinds 0 and 4 lie just outside 1 to 3, and schemes 24 and -1 just outside 0 to 23. The first
    // element is spelled as a pair to give the list its type; the bare braces then convert to it.
    for (auto [kind, scheme] : {std::pair{0, 3}, {4, 3}, {1, 24}, {1, -1}})
        model.OnSchemeChange(kind, scheme);
    EXPECT_TRUE(chart_.calls.empty());
    EXPECT_EQ(reg_.GetDailyColor(), 23);
}

TEST_F(ChartDialogs, BackgroundStripesAndShadowGoThroughTheView) {
    CChartColorModel model(chart_, reg_);
    model.OnInitDialog();
    model.OnBackColor(2);
    model.OnStripe(0);
    model.OnShadow(false);
    model.OnBackColor(4);  // no such radio
    model.OnStripe(3);
    // Comparing the whole log also shows that the two rejected values, background 4 and stripe 3,
    // never reached the view.
    EXPECT_EQ(chart_.calls, (Calls{"back 2", "stripe 0", "shadow 0"}));
    EXPECT_EQ(model.BackColor(), 2);
    EXPECT_EQ(model.Stripe(), 0);
    EXPECT_FALSE(model.Shadow());
}

TEST_F(ChartDialogs, ColourResetStoresTheDefaultsAndDrawsAgain) {
    // 7 is none of the defaults 1, 5 and 9, so the reset has to write all three schemes to pass.
    reg_.SetDailyColor(7);
    reg_.SetWeeklyColor(7);
    reg_.SetMonthlyColor(7);
    CChartColorModel model(chart_, reg_);
    model.OnInitDialog();
    model.OnBackColor(3);
    model.OnStripe(2);
    model.OnShadow(false);
    chart_.calls.clear();

    model.OnReset();
    // No tab change and no recolour per kind: one refresh at the end redraws the panes, after the
    // three settings have gone to the view.
    EXPECT_EQ(chart_.calls, (Calls{"back 0", "stripe 1", "shadow 1", "refresh"}));
    EXPECT_EQ(reg_.GetDailyColor(), 1);
    EXPECT_EQ(reg_.GetWeeklyColor(), 5);
    EXPECT_EQ(reg_.GetMonthlyColor(), 9);
    EXPECT_EQ(model.Scheme(1), 1);
    EXPECT_EQ(model.Scheme(2), 5);
    EXPECT_EQ(model.Scheme(3), 9);
    EXPECT_EQ(model.BackColor(), 0);
    EXPECT_EQ(model.Stripe(), 1);
    EXPECT_TRUE(model.Shadow());
}

// ---- The multi-chart dialog ----

TEST_F(ChartDialogs, MultiDialogOpensOnTheMultiTabWithTheViewsPaneKinds) {
    struct Case {
        const char* name;
        int stored;  // -2: left unwritten
        int shown;
    };
    // Layouts 0 to 4 are shown as stored and anything else as 4. The rows share one set of
    // settings, so the unwritten row must stay first: once a later row has stored a layout, there
    // is no unwritten state left.
    const Case cases[] = {
        {"fresh profile", -2, 4}, {"two down", 0, 0},  {"three across", 3, 3},
        {"above four", 5, 4},     {"negative", -1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored != -2) reg_.SetMultiLayout(c.stored);
        chart_.calls.clear();
        // The list is optional; with a null pointer the opening skips the narrowing and just
        // selects the tab.
        CMultiModel model(chart_, reg_, nullptr);
        model.OnInitDialog();
        EXPECT_EQ(model.Layout(), c.shown);
        EXPECT_EQ(chart_.calls, Calls{"tab 4"});
        EXPECT_EQ(reg_.GetMultiLayout(), c.stored == -2 ? 4 : c.stored);  // shown, not stored
    }

    // The panes now hold 0, 2, 1 and 7. Kinds run from 0 to 3, so the 7 shows as -1 and leaves its
    // neighbours as they are.
    chart_.paneKinds[0] = 0;
    chart_.paneKinds[3] = 7;  // a kind no list entry shows
    CMultiModel model(chart_, reg_, nullptr);
    model.OnInitDialog();
    EXPECT_EQ(model.PaneKind(0), 0);
    EXPECT_EQ(model.PaneKind(1), 2);
    EXPECT_EQ(model.PaneKind(2), 1);
    EXPECT_EQ(model.PaneKind(3), -1);
}

TEST_F(ChartDialogs, MultiDialogNarrowsSeveralSelectedRowsToTheCurrentOne) {
    CQuote row;
    struct Case {
        const char* name;
        int selected;
        bool current;
        Calls calls;
    };
    // Narrowing needs both more than one selected row and a current row. Without a current row the
    // selection is left alone, since clearing it would leave nothing selected. Where it happens,
    // it comes before the tab change.
    const Case cases[] = {
        {"three rows", 3, true, {"clear", "select current", "tab 4"}},
        {"one row", 1, true, {"tab 4"}},
        {"no current row", 3, false, {"tab 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart_.calls.clear();
        // Built anew for each row, because ClearSelection and SelectItem change its count.
        SelectionList list(chart_.calls);
        list.selected = c.selected;
        list.current = c.current ? &row : nullptr;
        CMultiModel model(chart_, reg_, &list);
        model.OnInitDialog();
        EXPECT_EQ(chart_.calls, c.calls);
    }
}

TEST_F(ChartDialogs, MultiLayoutIsStoredAndThePaneKindsGoToTheView) {
    CMultiModel model(chart_, reg_, nullptr);
    model.OnInitDialog();
    chart_.calls.clear();
    model.OnLayout(1);
    EXPECT_EQ(reg_.GetMultiLayout(), 1);
    EXPECT_EQ(model.Layout(), 1);
    model.OnPaneKind(2, 3);
    EXPECT_EQ(model.PaneKind(2), 3);
    // Nothing outside the radios, panes and kinds.
    model.OnLayout(5);
    // These four calls go just past the limits: layouts 5 and -1 against 0 to 4, then pane 4 and
    // kind 4 against 0 to 3.
    model.OnLayout(-1);
    model.OnPaneKind(4, 1);
    model.OnPaneKind(0, 4);
    // The opening's own tab change was cleared above, so this one belongs to the accepted changes.
    EXPECT_EQ(chart_.calls, (Calls{"tab 4", "kind 2 3"}));
    EXPECT_EQ(reg_.GetMultiLayout(), 1);
}

TEST_F(ChartDialogs, MultiResetSetsFourPanesMonthlyWeeklyDailyFinance) {
    reg_.SetMultiLayout(0);
    // Only pane 0 differs from its reset kind; panes 1 to 3 already hold 2, 1 and 0. The reset
    // sends all four regardless.
    chart_.paneKinds[0] = 1;
    CMultiModel model(chart_, reg_, nullptr);
    model.OnInitDialog();
    chart_.calls.clear();
    model.OnReset();
    EXPECT_EQ(chart_.calls,
              (Calls{"tab 4", "kind 0 3", "kind 1 2", "kind 2 1", "kind 3 0", "refresh"}));
    EXPECT_EQ(reg_.GetMultiLayout(), 4);
    EXPECT_EQ(model.Layout(), 4);
    for (int pane = 0; pane < 4; ++pane) EXPECT_EQ(model.PaneKind(pane), 3 - pane);
}

// ---- The period and technical-line dialog ----

TEST_F(ChartDialogs, TechLineOpensOnThePeriodOfTheTabInFront) {
    reg_.SetTermDaily(70);  // read back rounded down to 60
    reg_.SetTermMonthly(120);
    reg_.SetDailyShortSpan(2);   // shown as 5
    reg_.SetDailyLongSpan(60);   // shown as 50
    reg_.SetDailyShortKairi(3);  // shown as 3, its thumb at 3
    reg_.SetDailyLongKairi(1);   // shown as 3
    struct Case {
        const char* name;
        int tab;
        int period;
        Calls calls;
        std::string term, shortSpan, longSpan, shortKairi, longKairi, unit;
        int shortKairiThumb;
    };
    // The period is the tab number less one, so the multi-chart tab gives 3 and the finance tab
    // -1. Neither has span or deviation values: the texts are empty, the unit falls back to days
    // and the thumb rests at the low end, 3. Just these two select their tab again on opening.
    const Case cases[] = {
        {"daily", 1, 0, {}, "60", "5", "50", "3", "3", "日", 3},
        {"weekly", 2, 1, {}, "60", "6", "26", "10", "20", "週", 10},
        {"monthly", 3, 2, {}, "120", "5", "25", "15", "30", "ヶ月", 15},
        {"finance", 0, -1, {"tab 0"}, "60", "", "", "", "", "日", 3},
        {"multi-chart", 4, 3, {"tab 4"}, "60", "", "", "", "", "日", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart_.tab = c.tab;
        chart_.calls.clear();
        CTechLineModel model(chart_, reg_);
        model.OnInitDialog();
        EXPECT_EQ(model.Period(), c.period);
        EXPECT_EQ(chart_.calls, c.calls);
        using namespace techline;
        EXPECT_EQ(model.ValueText(kTerm), c.term);
        EXPECT_EQ(model.ValueText(kShortSpan), c.shortSpan);
        EXPECT_EQ(model.ValueText(kLongSpan), c.longSpan);
        EXPECT_EQ(model.ValueText(kShortKairi), c.shortKairi);
        EXPECT_EQ(model.ValueText(kLongKairi), c.longKairi);
        // Checked apart from the text, because without a period the text is empty while the thumb
        // still has a position.
        EXPECT_EQ(model.Thumb(kShortKairi), c.shortKairiThumb);
        EXPECT_EQ(model.UnitText(kTerm), c.unit);
        EXPECT_EQ(model.UnitText(kBandSpan), c.unit);
        // Deviations are percentages in any period; just the term and span units follow the
        // period.
        EXPECT_EQ(model.UnitText(kLongKairi), "％");
    }
    EXPECT_EQ(reg_.GetDailyShortSpan(), 2);  // what was shown clamped stays stored as it was
}

TEST_F(ChartDialogs, TheTermBarStepsWithinItsRangeAndReloadsEveryPeriod) {
    using techline::Scroll;
    struct Case {
        const char* name;
        int stored;  // TermDaily before the dialog opens
        Scroll code;
        int thumb;
        int value;  // stored and shown
    };
    // A line moves the term by 10 and a page by 20, held within 20 to 120: a page right takes 40
    // to 60, but 120 stays put. A thumb position is taken as it is, so 73 is not rounded to a
    // step.
    const Case cases[] = {
        {"line right at 60", 60, Scroll::kLineRight, 0, 70},
        {"line left at 120", 120, Scroll::kLineLeft, 0, 110},
        {"page left at 120", 120, Scroll::kPageLeft, 0, 100},
        {"line left at 20", 20, Scroll::kLineLeft, 0, 20},
        {"page right at 120", 120, Scroll::kPageRight, 0, 120},
        {"page right at 40", 40, Scroll::kPageRight, 0, 60},
        {"thumb dropped", 60, Scroll::kThumbPosition, 73, 73},
        {"thumb dragged", 60, Scroll::kThumbTrack, 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reg_.SetTermDaily(c.stored);
        chart_.tab = 1;
        CTechLineModel model(chart_, reg_);
        model.OnInitDialog();
        chart_.calls.clear();
        // The thumb argument counts for the two thumb codes alone; the other rows pass 0, which
        // lies below the range and would show up if it were used.
        model.OnHScroll(techline::kTerm, c.code, c.thumb);
        EXPECT_EQ(model.Value(techline::kTerm), c.value);
        // Read raw, since the getter would round some of these values, such as 70, and hide what
        // was written.
        EXPECT_EQ(RawChartValue("TermDaily"), static_cast<uint32_t>(c.value));
        // All three charts reload though just the daily term changed, and they do so even when the
        // bar was already at its end.
        EXPECT_EQ(chart_.calls, (Calls{"reload 1", "reload 2", "reload 3"}));
    }
    // The chart reads the stored 70 as 60; the bar steps on from where it is.
    reg_.SetTermDaily(60);
    CTechLineModel model(chart_, reg_);
    model.OnInitDialog();
    model.OnHScroll(techline::kTerm, Scroll::kLineRight, 0);
    // The raw value is 70 at this point. Had the next step started from the 60 read here, it would
    // end at 70 and not at 80.
    EXPECT_EQ(reg_.GetTerm(1), 60);
    model.OnHScroll(techline::kTerm, Scroll::kLineRight, 0);
    EXPECT_EQ(RawChartValue("TermDaily"), 80u);
    // Codes other than lines, pages and the thumb do nothing.
    chart_.calls.clear();
    model.OnHScroll(techline::kTerm, Scroll::kOther, 0);
    EXPECT_TRUE(chart_.calls.empty());
    EXPECT_EQ(model.Value(techline::kTerm), 80);
}

TEST_F(ChartDialogs, SpanAndDeviationBarsStoreThePeriodsValueAndRecalculateItsChart) {
    using namespace techline;
    struct Case {
        const char* name;
        int bar;
        Scroll code;
        int thumb;
        int value, thumbAfter;
        // A pointer to the getter that belongs to the row's bar, so one loop can check different
        // settings.
        int (CRegData::*stored)();
    };
    reg_.SetWeeklyShortSpan(5);
    reg_.SetWeeklyBandSpan(50);
    reg_.SetWeeklyShortKairi(5);
    reg_.SetWeeklyLongKairi(4);
    // Spans run from 5 to 50 and deviations start at 3. A line is 1 and a page of the span bar is
    // 5, so the default middle span of 13 becomes 18. The starting values are written once, so
    // rows on the same bar depend on their order: the last one drags to the 3 that an earlier row
    // already stored, and still recalculates.
    const Case cases[] = {
        {"span at 5 a line left", kShortSpan, Scroll::kLineLeft, 0, 5, 5,
         &CRegData::GetWeeklyShortSpan},
        {"span a page right", kMiddleSpan, Scroll::kPageRight, 0, 18, 18,
         &CRegData::GetWeeklyMiddleSpan},
        {"span at 50 a line right", kBandSpan, Scroll::kLineRight, 0, 50, 50,
         &CRegData::GetWeeklyBandSpan},
        {"span's thumb", kLongSpan, Scroll::kThumbTrack, 33, 33, 33, &CRegData::GetWeeklyLongSpan},
        {"deviation at 5 a page left", kShortKairi, Scroll::kPageLeft, 0, 3, 3,
         &CRegData::GetWeeklyShortKairi},
        {"deviation at 4 a line left", kLongKairi, Scroll::kLineLeft, 0, 3, 3,
         &CRegData::GetWeeklyLongKairi},
        {"deviation dragged to the bar's low end", kShortKairi, Scroll::kThumbTrack, 3, 3, 3,
         &CRegData::GetWeeklyShortKairi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chart_.tab = 2;
        CTechLineModel model(chart_, reg_);
        model.OnInitDialog();
        chart_.calls.clear();
        model.OnHScroll(c.bar, c.code, c.thumb);
        EXPECT_EQ(model.Value(c.bar), c.value);
        EXPECT_EQ(model.Thumb(c.bar), c.thumbAfter);
        // The outer parentheses are needed because a call binds tighter than the member-pointer
        // operator.
        EXPECT_EQ((reg_.*c.stored)(), c.value);
        // One recalculation of the weekly chart and no reload, unlike the term bar; it also comes
        // when the value was held at its limit.
        EXPECT_EQ(chart_.calls, Calls{"recalc 2"});
    }
    EXPECT_EQ(reg_.GetDailyShortSpan(), 5);  // the other periods keep theirs
    EXPECT_EQ(reg_.GetMonthlyShortKairi(), 15);
}

TEST_F(ChartDialogs, WithoutAPeriodTheBarsMoveButStoreAndTouchNothingButTheReload) {
    using namespace techline;
    // These tabs give the periods -1 and 3, and both must behave as having no period.
    for (int tab : {0, 4}) {
        SCOPED_TRACE(tab);
        chart_.tab = tab;
        CTechLineModel model(chart_, reg_);
        model.OnInitDialog();
        const std::vector<const char*> names = {
            "TermDaily",       "TermWeekly",       "TermMonthly",    "DailyShortSpan",
            "WeeklyShortSpan", "MonthlyShortSpan", "DailyShortKairi"};
        // Kept as optionals, so a value that was absent must still be absent afterwards; creating
        // it with its default would count as a change.
        std::vector<std::optional<uint32_t>> before;
        for (const char* name : names) before.push_back(RawChartValue(name));
        chart_.calls.clear();
        model.OnHScroll(kShortSpan, Scroll::kPageRight, 0);
        model.OnHScroll(kShortKairi, Scroll::kThumbPosition, 40);
        // A page of 5 from the low end of 5.
        EXPECT_EQ(model.Value(kShortSpan), 10);  // from the bar's low end
        EXPECT_EQ(model.Value(kShortKairi), 40);
        EXPECT_TRUE(chart_.calls.empty());
        model.OnHScroll(kTerm, Scroll::kLineRight, 0);
        // The shown term goes from 60 to 70 and the reload still goes out, although the comparison
        // below finds no term written.
        EXPECT_EQ(model.Value(kTerm), 70);
        EXPECT_EQ(chart_.calls, (Calls{"reload 1", "reload 2", "reload 3"}));
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(RawChartValue(names[i]), before[i]) << names[i];

        // Choosing a period brings its chart forward and shows its values.
        chart_.calls.clear();
        // Period 2 is the monthly one, whose chart is tab 3. Its stored deviation of 15 replaces
        // the 40 the bar was left at above.
        model.OnPeriod(2);
        EXPECT_EQ(model.Period(), 2);
        EXPECT_EQ(chart_.calls, Calls{"tab 3"});
        EXPECT_EQ(model.ValueText(kShortKairi), "15");
        EXPECT_EQ(model.UnitText(kShortSpan), "ヶ月");
        model.OnPeriod(3);  // the hidden yearly radio is never chosen
        EXPECT_EQ(model.Period(), 2);
    }
}

TEST_F(ChartDialogs, TechLineResetWritesEveryTermAndThePeriodsDefaultsOnly) {
    using namespace techline;
    struct Case {
        const char* name;
        int tab;
        std::vector<int> spans;  // the weekly values after the reset, bar order
        int dailyShort;
    };
    // With the weekly tab in front its six values return to their defaults while the daily span
    // keeps its 9. Without a period all the nines stay, yet the terms are reset in both rows.
    const Case cases[] = {
        {"weekly", 2, {6, 13, 26, 13, 10, 20}, 9},
        {"finance", 0, {9, 9, 9, 9, 9, 9}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reg_.SetTermDaily(100);
        reg_.SetTermWeekly(20);
        reg_.SetTermMonthly(120);
        // 9 matches none of the weekly defaults, so an untouched value cannot pass for a reset
        // one. The daily span is included to catch a reset that reaches into another period.
        for (auto set : {&CRegData::SetWeeklyShortSpan, &CRegData::SetWeeklyMiddleSpan,
                         &CRegData::SetWeeklyLongSpan, &CRegData::SetWeeklyBandSpan,
                         &CRegData::SetWeeklyShortKairi, &CRegData::SetWeeklyLongKairi,
                         &CRegData::SetDailyShortSpan})
            (reg_.*set)(9);
        chart_.tab = c.tab;
        CTechLineModel model(chart_, reg_);
        model.OnInitDialog();
        chart_.calls.clear();
        model.OnReset();
        EXPECT_EQ(reg_.GetTermDaily(), 60);
        EXPECT_EQ(reg_.GetTermWeekly(), 60);
        EXPECT_EQ(reg_.GetTermMonthly(), 60);
        // Must follow the order of the spans column: short, middle, long, band, then the two
        // deviations.
        const std::vector<int> weekly = {reg_.GetWeeklyShortSpan(),  reg_.GetWeeklyMiddleSpan(),
                                         reg_.GetWeeklyLongSpan(),   reg_.GetWeeklyBandSpan(),
                                         reg_.GetWeeklyShortKairi(), reg_.GetWeeklyLongKairi()};
        EXPECT_EQ(weekly, c.spans);
        EXPECT_EQ(reg_.GetDailyShortSpan(), c.dailyShort);
        EXPECT_EQ(model.Value(kTerm), 60);
        // The reloads cover the changed spans too: no separate recalculation is logged, and no tab
        // change.
        EXPECT_EQ(chart_.calls, (Calls{"reload 1", "reload 2", "reload 3"}));
    }
}
