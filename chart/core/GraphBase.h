// The holder through which drawing code reaches a canvas (chart/core/Canvas.h): the canvas its
// owner hands it, the number of bar slots and of 20-bar pages, and a forwarder for each
// operation that draws nothing while no canvas is set. The chart engine derives from it; the
// list painter, the tab strips and the tool bars hold one with the GUI's canvas.
//
// The canvas is not owned: the owner outlives it. There is no default canvas, so a holder
// built without one (a pane made without the program, a test) draws nothing.
#pragma once

#include <string_view>

#include "chart/core/Canvas.h"
#include "data/common/Bill.h"

class CGraphBase : public CBill {
public:
    explicit CGraphBase(const CCanvas* canvas) : canvas(canvas) {}

    void DrawHLine(ChartDC& g, int x, int y, int w, uint32_t colour, float width) const {
        if (canvas) canvas->DrawHLine(g, x, y, w, colour, width);
    }
    void DrawVLine(ChartDC& g, int x, int y, int h, uint32_t colour) const {
        if (canvas) canvas->DrawVLine(g, x, y, h, colour);
    }
    void DrawHDashLine(ChartDC& g, int x, int y, int w, uint32_t colour, float width) const {
        if (canvas) canvas->DrawHDashLine(g, x, y, w, colour, width);
    }
    void DrawVDashLine(ChartDC& g, int x, int y, int h, uint32_t colour, float width) const {
        if (canvas) canvas->DrawVDashLine(g, x, y, h, colour, width);
    }
    void DrawRect(ChartDC& g, int x, int y, int w, int h, uint32_t colour) const {
        if (canvas) canvas->DrawRect(g, x, y, w, h, colour);
    }
    void FillRect(ChartDC& g, int x, int y, int w, int h, uint32_t colour) const {
        if (canvas) canvas->FillRect(g, x, y, w, h, colour);
    }
    void DrawRing(ChartDC& g, int x, int y, int w, int h, const uint32_t* colour, int alpha) const {
        if (canvas) canvas->DrawRing(g, x, y, w, h, colour, alpha);
    }
    void FillGlow(ChartDC& g, int rx, int ry, int rw, int rh, int cx, int cy, int ew, int eh,
                  const uint32_t* colour) const {
        if (canvas) canvas->FillGlow(g, rx, ry, rw, rh, cx, cy, ew, eh, colour);
    }
    void FillGlowDown(ChartDC& g, int rx, int ry, int rw, int rh, int cx, int cy, int ew, int eh,
                      const uint32_t* colour) const {
        if (canvas) canvas->FillGlowDown(g, rx, ry, rw, rh, cx, cy, ew, eh, colour);
    }
    void FillGlowUp(ChartDC& g, int rx, int ry, int rw, int rh, int cx, int cy, int ew, int eh,
                    const uint32_t* colour) const {
        if (canvas) canvas->FillGlowUp(g, rx, ry, rw, rh, cx, cy, ew, eh, colour);
    }
    void FillGradientH(ChartDC& g, int x, int y, int w, int h, uint32_t colour1, uint32_t colour2,
                       int mode) const {
        if (canvas) canvas->FillGradientH(g, x, y, w, h, colour1, colour2, mode);
    }
    void FillGradientV(ChartDC& g, int x, int y, int w, int h, uint32_t colour1, uint32_t colour2,
                       int mode) const {
        if (canvas) canvas->FillGradientV(g, x, y, w, h, colour1, colour2, mode);
    }
    void DrawBevelPanel(ChartDC& g, int x, int y, int w, int h, uint32_t colour,
                        bool bottom) const {
        if (canvas) canvas->DrawBevelPanel(g, x, y, w, h, colour, bottom);
    }
    void DrawText(ChartDC& dc, int x, int y, int w, int h, uint32_t textColour,
                  const uint32_t* haloColour, std::string_view text, unsigned flags) const {
        if (canvas) canvas->DrawText(dc, x, y, w, h, textColour, haloColour, text, flags);
    }
    void DrawVerticalText(ChartDC& dc, int x, int minTop, int top, int w, int fontHeight,
                          uint32_t textColour, uint32_t haloColour, std::string_view text) const {
        if (canvas)
            canvas->DrawVerticalText(dc, x, minTop, top, w, fontHeight, textColour, haloColour,
                                     text);
    }
    void DrawValueLabel(ChartDC& dc, bool graphics, int x, int y, int w, int h, uint32_t textColour,
                        const uint32_t* backColour, std::string_view text) const {
        if (canvas) canvas->DrawValueLabel(dc, graphics, x, y, w, h, textColour, backColour, text);
    }
    void DrawLabelBox(ChartDC& dc, int x, int y, int w, int h, uint32_t textColour,
                      uint32_t lineColour, std::string_view text, uint32_t fillColour) const {
        if (canvas) canvas->DrawLabelBox(dc, x, y, w, h, textColour, lineColour, text, fillColour);
    }

    // The canvas the forwarders and the chart primitives draw with (null: nothing is drawn).
    const CCanvas* canvas;
    // Bar slots shown; the chart engine sets it at every load.
    int barCount = 60;
    // 20-bar pages of the period; the chart engine sets it.
    int termPages = 3;
};
