// What the chart view shows, copied on the UI thread when a chart run starts, so that the chart
// workers never read the view: the tab, the kind and arrangement behind it, the multi-chart
// panes and how many stocks are shown. A run keeps its copy: a tab changed during a run counts
// from the next run. Without a chart view the copy is one daily chart.
#pragma once

class CStock;

struct ChartViewSnapshot {
    int tab = 1;           // the tab shown: 0 finance, 1-3 daily, weekly, monthly, 4 multi-chart
    int currentKind = 1;   // kind of the single chart and of the multi-stock screen (0-3)
    int arrangement = -1;  // -1 single chart, 0-4 the multi-chart layouts
    int paneKinds[4] = {1, 1, 1, 1};                    // the multi-chart panes' kinds
    bool paneVisible[4] = {true, false, false, false};  // panes 0-3 on screen
    int shownStocks = 1;
    int periodModes[4] = {1, 1, 1, 1};  // Option\Chart DailyMode, WeeklyMode, MonthlyMode (3, 4)

    // The multi-chart screen: one stock (or none) in the panes of an arrangement.
    bool IsMultiChart() const { return arrangement != -1 && shownStocks <= 1; }
    // The period is on screen: the current kind, or on the multi-chart screen a pane's kind.
    bool IsKindShown(int period) const;
    // The view wants the period of this stock downloaded: on the multi-chart screen only the
    // kinds of its visible panes; then the download rule of the period's mode (mode 2 always,
    // mode 1 while its chart file holds fewer than 5 rows, mode 0 never). Reads the chart file:
    // workers only.
    bool NeedChartDownload(int period, const CStock& stock) const;
};
