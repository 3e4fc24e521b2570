// The picture of a chart copy: the chart background under the panes of a copy plan
// (chart/core/ChartViewModel.h CopyPlan), each pane drawn into its rectangle as it draws for a
// copy (CWinChart::DrawTo), and the one way it reaches the clipboard. The clipboard is touched
// only with a complete picture, so a copy that draws nothing leaves what it held.
//
// Threads: UI thread only.
#pragma once

#include <functional>

#include <wx/bitmap.h>

#include "chart/core/ChartViewModel.h"

class wxDC;

// Draws one pane of the plan into its rectangle (the view: the pane's CWinChart::DrawTo).
using ChartCopyDraw = std::function<void(wxDC& dc, const ChartCopyPlan::Pane& pane)>;

// A bitmap of the plan's size on the background of ChartBackColor (0-3) with the plan's panes
// drawn in order; an invalid bitmap for an empty plan.
wxBitmap ComposeChartCopy(const ChartCopyPlan& plan, const ChartCopyDraw& draw, int chartBackColor);

// Replaces what the clipboard holds with the bitmap, which the clipboard then owns; false when
// the bitmap is invalid or the clipboard could not be opened (nothing is reported to the user).
bool PutChartCopyOnClipboard(const wxBitmap& bitmap);
