// What the chart commands decide and do without windows: which data displays the data button
// flips, the overlay of each line-type command, and the reset of the chart store behind the
// chart shown (delete it, fold in the current quote, reload; the caller then fetches it again).
//
// Contract: the reset asks before it deletes anything, never deletes outside the data folder's
// chart stores (the path is built from a checked code), and reads the stock's quote under the
// universe's shared record lock but writes the stores after releasing it. UI thread only.
#pragma once

class CQuoDoc;
class CRegData;
class IChartView;

namespace chartact {

inline constexpr const char* kResetChartQuestion =
    "選択チャートを初期化(削除)後に更新します。\nよろしいですか？";

// The data button: every kind the view shows flips its data display, the finance data on the
// finance chart and the price history on a chart of period 1-4 (a multi screen showing both
// flips both); then the panes reload.
void ToggleDataDisplay(IChartView& view, CRegData& settings);

// The line type 0-6 of an overlay command; -1 for another command.
int LineTypeOfCommand(int command);

// The chart period whose store the reset acts on for the tab shown: the daily, weekly and
// monthly tabs give 1-3; the finance tab (no store) and the multi tab (no one period; the
// yearly store its number would name is never shown) give 0, and nothing is reset.
int ResetPeriodOfTab(int tab);

// The reset of the chart shown for the list's current stock: on a period tab, with a current
// stock, after a yes to kResetChartQuestion, the stock's store of that period goes, an ordinary
// stock's current quote is folded into its stores, and the view reloads that period. True when
// it ran, and the caller fetches the chart again.
bool ResetSelectedChart(CQuoDoc& doc);

}  // namespace chartact
