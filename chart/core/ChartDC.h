// The drawing target of one paint or copy, as the headless drawers see it: the GUI's device
// context and its graphics context behind one object, opaque but for text metrics. The canvas
// (chart/core/Canvas.h) draws on it; the GUI implements it on a wx device context
// (gui/ChartDC.h), the tests with fixed metrics.
//
// Texts are UTF-8. Sizes are pixels. A target is used on the UI thread only.
#pragma once

#include <string_view>

struct TextExtent {
    int cx = 0;
    int cy = 0;
};

class ChartDC {
public:
    virtual ~ChartDC() = default;

    // The size of the text in the font selected now (one line).
    virtual TextExtent GetTextExtent(std::string_view utf8) = 0;
    // Selects the chart font: bold, the UI face, a character height of pixelHeight pixels (a
    // LOGFONT height of -pixelHeight). 0 goes back to the font the target started with.
    virtual void SelectChartFont(int pixelHeight) = 0;
};
