// The canvas of the windows (chart/core/Canvas.h) on a WxChartDC (gui/ChartDC.h): shapes on its
// graphics context (Cairo), text on its device context, in call order.
//
// How the GDI+ look is kept on Cairo: anti-aliasing stays off but for a smooth DrawPolyline and
// DrawRing (a smooth line is drawn from its own coverage mask, gui/StrokeMask.h, or where the
// context is scaled or turned stroked by Cairo: a faint one, a line's glow, on Cairo's coarser
// sample grid, kFaintAlpha); integer coordinates are pixel
// centres, so a one-pixel line is a one-pixel-wide fill and an axis-aligned line of any width is a
// fill of whole pixels; pens have butt caps and miter joins; dashes run 4 widths on, 2 off;
// polygons fill odd-even; glows are radial gradients scaled to their ellipse; gradients sample the
// sigma bell (chart/core/GraphMath.h). Text operations give back the DC's text colour, background
// colour and mode, and the context's pen, brush and font; the DC's own font is the text font but
// for DrawVerticalText (a bold UI font of the asked height) and the graphics form of DrawValueLabel
// (15-point UI font of the "MS UI Gothic" choice).
//
// On wx's Cairo renderer the hot shapes go straight to the context's Cairo context with the calls
// the context itself would make, so the pixels are the same: polylines (no wx path object), solid
// fills (an outline or a dashed line as one fill of its non-overlapping boxes), gradient fills (a
// kept pattern per stops and length, moved onto the fill), and a graphics DC's texts (laid out once
// per paint by the target, gui/ChartDC.h).
//
// Inside a stroke run the smooth lines that would be drawn from masks wait on the target and are
// drawn together (gui/StrokeBatch.h); every other call draws them first.
//
// Stateless: one shared instance serves every window (Shared()); the kept stops and patterns are
// the UI thread's.
#pragma once

#include "chart/core/Canvas.h"

class CCanvasGdi : public CCanvas {
public:
    static const CCanvasGdi* Shared();

    void DrawHLine(ChartDC& g, int x, int y, int w, uint32_t colour, float width) const override;
    void DrawVLine(ChartDC& g, int x, int y, int h, uint32_t colour) const override;
    void DrawHDashLine(ChartDC& g, int x, int y, int w, uint32_t colour,
                       float width) const override;
    void DrawVDashLine(ChartDC& g, int x, int y, int h, uint32_t colour,
                       float width) const override;
    void DrawTick(ChartDC& g, int x, int y, int w, int h, uint32_t colour,
                  float width) const override;
    void DrawPolyline(ChartDC& g, int count, const ChartPoint* points, uint32_t colour, float width,
                      bool smooth) const override;
    void DrawRect(ChartDC& g, int x, int y, int w, int h, uint32_t colour) const override;
    void FillRect(ChartDC& g, int x, int y, int w, int h, uint32_t colour) const override;
    void FillPolygon(ChartDC& g, int count, const ChartPoint* points,
                     uint32_t colour) const override;
    void DrawRing(ChartDC& g, int x, int y, int w, int h, const uint32_t* colour,
                  int alpha) const override;
    void FillGlow(ChartDC& g, int rx, int ry, int rw, int rh, int cx, int cy, int ew, int eh,
                  const uint32_t* colour) const override;
    void FillGlowDown(ChartDC& g, int rx, int ry, int rw, int rh, int cx, int cy, int ew, int eh,
                      const uint32_t* colour) const override;
    void FillGlowUp(ChartDC& g, int rx, int ry, int rw, int rh, int cx, int cy, int ew, int eh,
                    const uint32_t* colour) const override;
    void FillGradientH(ChartDC& g, int x, int y, int w, int h, uint32_t colour1, uint32_t colour2,
                       int mode) const override;
    void FillGradientV(ChartDC& g, int x, int y, int w, int h, uint32_t colour1, uint32_t colour2,
                       int mode) const override;
    void DrawBevelPanel(ChartDC& g, int x, int y, int w, int h, uint32_t colour,
                        bool bottom) const override;
    void DrawText(ChartDC& dc, int x, int y, int w, int h, uint32_t textColour,
                  const uint32_t* haloColour, std::string_view text, unsigned flags) const override;
    void DrawVerticalText(ChartDC& dc, int x, int minTop, int top, int w, int fontHeight,
                          uint32_t textColour, uint32_t haloColour,
                          std::string_view text) const override;
    void DrawValueLabel(ChartDC& dc, bool graphics, int x, int y, int w, int h, uint32_t textColour,
                        const uint32_t* backColour, std::string_view text) const override;
    void DrawLabelBox(ChartDC& dc, int x, int y, int w, int h, uint32_t textColour,
                      uint32_t lineColour, std::string_view text,
                      uint32_t fillColour) const override;
    void BeginStrokeRun(ChartDC& g) const override;
    void EndStrokeRun(ChartDC& g) const override;
};
