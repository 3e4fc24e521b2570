// The period and technical-line dialog's model: for the daily, weekly or monthly chart, the
// bars it shows and the spans of its three moving averages, its Bollinger band and its two
// envelopes, each on a horizontal scroll bar with its value beside it. There is no cancel:
// every change is stored at once and the chart behind the dialog follows it; closing the
// dialog rolls nothing back.
//
// Contract: the period is the chart tab in front less one (0 daily, 1 weekly, 2 monthly); with
// the finance or the multi-chart tab in front there is none, no period radio is checked, the
// term shows 60 and the other bars store nothing and touch no chart until a period is chosen.
// The term bar steps 10 a line and 20 a page and holds 20-120; it stores the term of the period
// (nothing without one) and always reloads the three period charts, which read the term
// rounded down to a multiple of 20. Span bars step 1 and 5 within 5-50; the deviation bars do
// the same within 3-50. UI thread only.
#pragma once

#include <array>
#include <string>

class CRegData;
class IChartView;

namespace techline {
// Control ids.
constexpr int kPeriodFirst = 1407;  // 1407-1409: daily, weekly, monthly
constexpr int kYearly = 1423;       // the yearly radio, never shown
constexpr int kReset = 1045;
constexpr int kEnd = 1003;

// The seven bars, in the dialog's order.
enum Bar : int {
    kTerm,
    kShortSpan,
    kMiddleSpan,
    kLongSpan,
    kBandSpan,
    kShortKairi,
    kLongKairi,
    kBarCount
};

// A bar's control ids and numbers: its value's range, the bar's own range (the thumb holds
// within it) and its steps.
struct TechBar {
    int barId;
    int valueId;
    int unitId;  // 0: a fixed "％"
    int min, max;
    int barMin, barMax;
    int line, page;
};
const TechBar& BarOf(int bar);

// The scroll codes a bar reports.
enum class Scroll {
    kLineLeft,
    kLineRight,
    kPageLeft,
    kPageRight,
    kThumbPosition,
    kThumbTrack,
    kOther
};
}  // namespace techline

class CTechLineModel {
public:
    static constexpr int kDefaultTerm = 60;

    CTechLineModel(IChartView& chart, CRegData& settings) : chart_(chart), settings_(settings) {}
    CTechLineModel(const CTechLineModel&) = delete;
    CTechLineModel& operator=(const CTechLineModel&) = delete;

    void OnInitDialog();

    // What the controls show. The period index: 0-2 a period, anything else none (the hidden
    // yearly radio is the one checked).
    int Period() const { return period_; }
    bool HasPeriod() const { return period_ >= 0 && period_ <= 2; }
    // A bar's value as its text shows it (0: nothing shown yet) and its thumb, both in the
    // value's units.
    int Value(int bar) const;
    int Thumb(int bar) const;
    std::string ValueText(int bar) const;
    // "日", "週" or "ヶ月"; "％" for the deviation bars.
    std::string UnitText(int bar) const;

    // ---- The controls' handlers ----
    // The stored values of the period shown again.
    void RefreshValues();
    void OnPeriod(int period);
    // A bar moved: `thumb` is the thumb's value for the thumb codes.
    void OnHScroll(int bar, techline::Scroll code, int thumb);
    // "元に戻す": every term 60, the period's spans and deviations their defaults.
    void OnReset();

private:
    void ReloadPeriods();

    IChartView& chart_;
    CRegData& settings_;
    int period_ = -1;
    std::array<int, techline::kBarCount> values_{};
    int unit_ = 0;  // the period whose unit the texts show
};
