// The drawing interface the bars, tab strips and list cells paint through: two-colour gradients
// in six blend modes and one-pixel grid lines, on a wxGraphicsContext (anti-aliased work) or a
// wxDC (which on this toolkit draws through Cairo too, so alpha colours blend either way).
// A painter builds one on the stack for a paint; the chart engine extends it.
//
// Colours are 0xAARRGGBB. A mode outside 0-5 draws nothing (chart/core/GraphMath.h has the
// arithmetic).
#pragma once

#include <cstdint>

#include <wx/colour.h>

class wxDC;
class wxGraphicsContext;

class CGraphBase {
public:
    static wxColour Colour(uint32_t argb);

    // The rectangle filled top to bottom (V) or left to right (H) with the gradient of the
    // two colours in the blend mode.
    void FillGradientV(wxGraphicsContext& gc, int x, int y, int width, int height, uint32_t first,
                       uint32_t second, int mode) const;
    void FillGradientH(wxGraphicsContext& gc, int x, int y, int width, int height, uint32_t first,
                       uint32_t second, int mode) const;
    void FillGradientV(wxDC& dc, int x, int y, int width, int height, uint32_t first,
                       uint32_t second, int mode) const;
    void FillGradientH(wxDC& dc, int x, int y, int width, int height, uint32_t first,
                       uint32_t second, int mode) const;

    // A vertical line at x from y + 1 to y + height - 2.
    void DrawVLine(wxGraphicsContext& gc, int x, int y, int height, uint32_t colour) const;
    void DrawVLine(wxDC& dc, int x, int y, int height, uint32_t colour) const;
    // A horizontal line at y from x + 1 to x + width - 2, penWidth thick.
    void DrawHLine(wxGraphicsContext& gc, int x, int y, int width, uint32_t colour,
                   float penWidth) const;
    void DrawHLine(wxDC& dc, int x, int y, int width, uint32_t colour, float penWidth) const;

private:
    void FillGradient(wxGraphicsContext& gc, int x, int y, int width, int height, uint32_t first,
                      uint32_t second, int mode, bool vertical) const;
    void FillGradient(wxDC& dc, int x, int y, int width, int height, uint32_t first,
                      uint32_t second, int mode, bool vertical) const;
};
