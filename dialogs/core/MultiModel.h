// The multi-chart dialog's model: how the multi-chart screen arranges its panes (two across or
// down, three across or down, four) and which chart each of the four panes shows. There is no
// cancel: every change is stored at once and the multi-chart screen behind the dialog shows
// it; closing the dialog rolls nothing back.
//
// Contract: OnInitDialog narrows a selection of several list rows to the list's current row,
// so that the screen shows one stock in its panes, and brings the multi-chart tab to the front;
// the arrangement shown is the stored one (above 4, or below 0, shows 4) and each pane's kind
// is the one the chart view shows. An arrangement is stored and the tab laid out again; a
// pane's kind goes to the chart view, which stores it. A value outside its control's range
// changes nothing. UI thread only.
#pragma once

#include <array>

class CRegData;
class IChartView;
class IListView;

namespace multi {
// Control ids.
constexpr int kLayoutFirst = 1402;    // 1402-1406: 2 down, 2 across, 3 down, 3 across, 4
constexpr int kPaneListFirst = 1358;  // 1358-1361: panes 1-4
constexpr int kReset = 1045;
constexpr int kEnd = 1003;

constexpr int kMultiTab = 4;
// The pane lists' entries, by chart kind 0-3.
const std::array<const char*, 4>& KindNames();
}  // namespace multi

class CMultiModel {
public:
    static constexpr int kDefaultLayout = 4;
    // The panes' kinds after "元に戻す": monthly, weekly, daily, finance.
    static constexpr std::array<int, 4> kDefaultKinds{3, 2, 1, 0};

    // The list may be null (no list view): nothing is narrowed.
    CMultiModel(IChartView& chart, CRegData& settings, IListView* list)
        : chart_(chart), settings_(settings), list_(list) {}
    CMultiModel(const CMultiModel&) = delete;
    CMultiModel& operator=(const CMultiModel&) = delete;

    void OnInitDialog();

    // What the controls show: the arrangement radio 0-4; the kind 0-3 selected in pane p's
    // list (-1 none).
    int Layout() const { return layout_; }
    int PaneKind(int pane) const;

    // ---- The controls' handlers ----
    void OnLayout(int layout);
    void OnPaneKind(int pane, int kind);
    // "元に戻す": four panes of kDefaultKinds, stored and shown, then the panes drawn again.
    void OnReset();

private:
    void NarrowListSelection();

    IChartView& chart_;
    CRegData& settings_;
    IListView* list_;
    int layout_ = kDefaultLayout;
    std::array<int, 4> kinds_{-1, -1, -1, -1};
};
