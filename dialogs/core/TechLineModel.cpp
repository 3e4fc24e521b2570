#include "dialogs/core/TechLineModel.h"

#include <algorithm>

#include "data/settings/RegData.h"
#include "doc/ViewInterfaces.h"

using namespace techline;

namespace {

constexpr TechBar kSpecs[kBarCount] = {
    {1417, 2053, 3052, 20, 120, 20, 120, 10, 20},  // bars shown
    {1230, 2034, 3028, 5, 50, 5, 50, 1, 5},        // short moving average
    {1233, 2035, 3029, 5, 50, 5, 50, 1, 5},        // middle moving average
    {1236, 2036, 3030, 5, 50, 5, 50, 1, 5},        // long moving average
    {1334, 2049, 3047, 5, 50, 5, 50, 1, 5},        // Bollinger band
    // The deviations run 3-50 on their bars too: GTK's scroll bars have no arrow buttons, so
    // values below a bar's low end could never be reached.
    {1375, 2051, 0, 3, 50, 3, 50, 1, 5},  // envelope 1
    {1377, 2052, 0, 3, 50, 3, 50, 1, 5},  // envelope 2
};

const char* const kUnits[] = {"日", "週", "ヶ月"};

// The stored span or deviation of a period, with its default: the Window\ChartView values.
struct LineSetting {
    int (CRegData::*get)();
    int (CRegData::*set)(int);
    int def;
};
using R = CRegData;
// By period, then by bar less one.
constexpr LineSetting kLines[3][kBarCount - 1] = {
    {{&R::GetDailyShortSpan, &R::SetDailyShortSpan, 5},
     {&R::GetDailyMiddleSpan, &R::SetDailyMiddleSpan, 15},
     {&R::GetDailyLongSpan, &R::SetDailyLongSpan, 25},
     {&R::GetDailyBandSpan, &R::SetDailyBandSpan, 15},
     {&R::GetDailyShortKairi, &R::SetDailyShortKairi, 5},
     {&R::GetDailyLongKairi, &R::SetDailyLongKairi, 10}},
    {{&R::GetWeeklyShortSpan, &R::SetWeeklyShortSpan, 6},
     {&R::GetWeeklyMiddleSpan, &R::SetWeeklyMiddleSpan, 13},
     {&R::GetWeeklyLongSpan, &R::SetWeeklyLongSpan, 26},
     {&R::GetWeeklyBandSpan, &R::SetWeeklyBandSpan, 13},
     {&R::GetWeeklyShortKairi, &R::SetWeeklyShortKairi, 10},
     {&R::GetWeeklyLongKairi, &R::SetWeeklyLongKairi, 20}},
    {{&R::GetMonthlyShortSpan, &R::SetMonthlyShortSpan, 5},
     {&R::GetMonthlyMiddleSpan, &R::SetMonthlyMiddleSpan, 15},
     {&R::GetMonthlyLongSpan, &R::SetMonthlyLongSpan, 25},
     {&R::GetMonthlyBandSpan, &R::SetMonthlyBandSpan, 15},
     {&R::GetMonthlyShortKairi, &R::SetMonthlyShortKairi, 15},
     {&R::GetMonthlyLongKairi, &R::SetMonthlyLongKairi, 30}},
};

bool IsBar(int bar) {
    return bar >= 0 && bar < kBarCount;
}

}  // namespace

const TechBar& techline::BarOf(int bar) {
    return kSpecs[IsBar(bar) ? bar : kTerm];
}

void CTechLineModel::OnInitDialog() {
    period_ = chart_.CurrentKind() - 1;
    // The finance or the multi-chart tab: shown again as it is.
    if (!HasPeriod()) chart_.SelectTab(period_ + 1);
    RefreshValues();
}

int CTechLineModel::Value(int bar) const {
    return IsBar(bar) ? values_[bar] : 0;
}

int CTechLineModel::Thumb(int bar) const {
    const TechBar& tb = BarOf(bar);
    return std::clamp(Value(bar), tb.barMin, tb.barMax);
}

std::string CTechLineModel::ValueText(int bar) const {
    const int value = Value(bar);
    return value > 0 ? std::to_string(value) : std::string();
}

std::string CTechLineModel::UnitText(int bar) const {
    return BarOf(bar).unitId != 0 ? kUnits[unit_] : "％";
}

void CTechLineModel::RefreshValues() {
    values_[kTerm] = HasPeriod() ? settings_.GetTerm(period_ + 1) : kDefaultTerm;
    if (!HasPeriod()) return;
    for (int bar = kShortSpan; bar < kBarCount; ++bar) {
        const TechBar& tb = BarOf(bar);
        const LineSetting& line = kLines[period_][bar - 1];
        values_[bar] = std::clamp((settings_.*line.get)(), tb.min, tb.max);
    }
    unit_ = period_;
}

void CTechLineModel::OnPeriod(int period) {
    if (period < 0 || period > 2) return;
    period_ = period;
    chart_.SelectTab(period + 1);  // that period's chart in front
    RefreshValues();
}

void CTechLineModel::ReloadPeriods() {
    for (int kind = 1; kind <= 3; ++kind) chart_.ReloadKind(kind);
}

void CTechLineModel::OnHScroll(int bar, Scroll code, int thumb) {
    if (!IsBar(bar)) return;
    const TechBar& tb = BarOf(bar);
    const int current = Thumb(bar);
    int value = 0;
    switch (code) {
        case Scroll::kLineLeft:
            value = current - tb.line;
            break;
        case Scroll::kLineRight:
            value = current + tb.line;
            break;
        case Scroll::kPageLeft:
            value = current - tb.page;
            break;
        case Scroll::kPageRight:
            value = current + tb.page;
            break;
        case Scroll::kThumbPosition:
        case Scroll::kThumbTrack:
            value = thumb;
            break;
        case Scroll::kOther:
            return;
    }
    values_[bar] = std::clamp(value, tb.min, tb.max);
    if (bar == kTerm) {
        settings_.SetTerm(period_ + 1, values_[bar]);  // nothing without a period
        ReloadPeriods();
        return;
    }
    if (!HasPeriod()) return;
    // Through a reference: GCC's bounds sanitizer misreads the index of a member-function
    // pointer called straight out of a two-level array.
    const LineSetting& line = kLines[period_][bar - 1];
    (settings_.*line.set)(values_[bar]);
    chart_.RecalculateKind(period_ + 1);
}

void CTechLineModel::OnReset() {
    settings_.SetTermDaily(kDefaultTerm);
    settings_.SetTermWeekly(kDefaultTerm);
    settings_.SetTermMonthly(kDefaultTerm);
    if (HasPeriod())
        for (const LineSetting& line : kLines[period_]) (settings_.*line.set)(line.def);
    RefreshValues();
    ReloadPeriods();
}
