// The chart drawing kit on one picture, for the screenshot program and for looking at the kit
// while the charts are built: the canvas operations at a few sizes, the 24 colour schemes on
// the four backgrounds, and candles, columns, series, bands, the price grid and its labels at
// several bar pitches, drawn from a generated chart.
#pragma once

#include <wx/image.h>

wxImage RenderChartKit();
