// The chart tab view's decisions, apart from its window: the five tabs under the chart (the
// finance, daily, weekly and monthly chart and the multi screen), which one is current, what
// selecting one does to the chart view, and the tab kept across runs (Window\ChartView Type).
//
// Contract: the current tab is always 0-4 (1 until a tab is selected); a tab outside 0-4
// changes nothing, so a stored Type out of range leaves the view on its daily chart. The tab
// is stored only once the stored one has been applied, so a view that never opened keeps the
// user's value. UI thread only.
#pragma once

#include <array>
#include <functional>

class CRegData;
class IChartView;

// A tab of the strip: its caption, its picture (an index of the tab pictures), the parameter
// that decides what it shows (0-3 the single chart of that kind, 4 the multi screen), its tip.
struct ChartTab {
    const char* caption;
    int image;
    int parameter;
    const char* toolTip;
};
inline constexpr int kChartTabCount = 5;
inline constexpr int kMultiTab = 4;
const std::array<ChartTab, kChartTabCount>& ChartTabTable();

class CChartTabs {
public:
    // `showTab` marks a tab selected on the strip (without the strip's own change event).
    CChartTabs(IChartView& view, CRegData& settings, std::function<void(int tab)> showTab);

    int Current() const { return current_; }
    // Tab 0-3: the single chart of that kind; tab 4: the multi screen in the arrangement of
    // MultiLayout. Marks the tab on the strip. Other tabs change nothing.
    void SelectTab(int tab);
    // A tab the user picked on the strip (already marked there): its parameter is applied.
    void ApplyTab(int index);
    // The next or previous tab, the multi tab and the finance tab wrapping to each other.
    void NextTab();
    void PrevTab();
    // The view's first update: the stored tab (monthly when none is stored).
    void InitialUpdate();
    // The view goes: the current tab is stored for the next run.
    void Store();

    // The multi screen's arrangement for a stored MultiLayout: 0-3 as stored, else 4 (2 x 2).
    static int MultiArrangement(int multiLayout);

private:
    void Apply(int parameter);

    IChartView& view_;
    CRegData& settings_;
    std::function<void(int)> showTab_;
    int current_ = 1;
    bool applied_ = false;
};
