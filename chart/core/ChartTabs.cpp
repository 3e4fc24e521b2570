/*
 * Turns tab choices, by index or by stepping left and right, into calls on the chart view, and
 * loads and stores the last choice. Every route ends in Apply, which records the current tab and
 * then picks either a single chart or the multi-chart arrangement.
 */
#include "chart/core/ChartTabs.h"

#include "data/settings/RegData.h"
#include "doc/ViewInterfaces.h"

namespace {

constexpr int kSingle = -1;  // the arrangement of the single chart

}  // namespace

const std::array<ChartTab, kChartTabCount>& ChartTabTable() {
    static const std::array<ChartTab, kChartTabCount> table{{
        {"財　務", 4, 0, "財務チャート ([←][→])"},
        {"日　足", 1, 1, "日足 ([←][→])"},
        {"週　足", 2, 2, "週足 ([←][→])"},
        {"月　足", 3, 3, "月足 ([←][→])"},
        {"マ ル チ", 6, 4, "マルチ画面 ([←][→])"},
    }};
    return table;
}

CChartTabs::CChartTabs(IChartView& view, CRegData& settings, std::function<void(int)> showTab)
    : view_(view), settings_(settings), showTab_(std::move(showTab)) {}

int CChartTabs::MultiArrangement(int multiLayout) {
    return multiLayout >= 0 && multiLayout <= 3 ? multiLayout : 4;
}

// The parameter is kept as current_, which NextTab and PrevTab use as a tab index, so each table
// row's parameter must equal its position.
void CChartTabs::Apply(int parameter) {
    current_ = parameter;
    if (parameter == kMultiTab)
        view_.SetArrangement(MultiArrangement(settings_.GetMultiLayout()));
    else
        view_.SelectKind(parameter, kSingle);
}

void CChartTabs::SelectTab(int tab) {
    if (tab < 0 || tab >= kChartTabCount) return;
    if (showTab_) showTab_(tab);
    Apply(ChartTabTable()[static_cast<size_t>(tab)].parameter);
}

// Unlike SelectTab, changes the view without calling showTab_.
void CChartTabs::ApplyTab(int index) {
    if (index < 0 || index >= kChartTabCount) return;
    Apply(ChartTabTable()[static_cast<size_t>(index)].parameter);
}

// Wraps round: from kMultiTab the next tab is 0, and PrevTab goes from 0 back to kMultiTab.
void CChartTabs::NextTab() {
    SelectTab(current_ < kMultiTab ? current_ + 1 : 0);
}

void CChartTabs::PrevTab() {
    SelectTab(current_ > 0 ? current_ - 1 : kMultiTab);
}

void CChartTabs::InitialUpdate() {
    SelectTab(settings_.GetChartViewType(3));
    applied_ = true;
}

void CChartTabs::Store() {
    // Before InitialUpdate has run, nothing is written, so the stored choice is not overwritten by
    // a tab nobody applied.
    if (applied_) settings_.SetChartViewType(current_);
}
