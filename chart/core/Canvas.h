// The drawing interface of the charts, the list cells, the tab strips and the tool bars: twenty
// stateless operations, each given its target (chart/core/ChartDC.h) first. Lines, dashed lines,
// ticks, polylines, rectangles, polygons, rings, radial glows, two-colour gradients, a soft
// frame and four text operations. The GUI's implementation is CCanvasGdi (gui/CanvasGdi.h); the
// tests record the calls instead.
//
// Invariants every implementation keeps:
// - Coordinates are integer pixels; an integer coordinate is a pixel's centre.
// - Colours are 0xAARRGGBB; a colour given by pointer may be null where an operation says so.
// - Nothing is kept between calls, and every operation leaves the target as it found it, but
//   that a smooth DrawPolyline leaves smoothing at its default (off). Inside a stroke run (see
//   StrokeRun) the smooth polylines may be held back and drawn together, in order, before the
//   next other call on the target or at the run's end: the same pixels.
// - Sizes of 0 or less: fills, rectangles, ellipses, gradients and glows draw nothing.
// - Texts are UTF-8, of any length; text is clipped to its rectangle.
#pragma once

#include <cstdint>
#include <exception>
#include <string_view>

#include "chart/core/ChartDC.h"

struct ChartPoint {
    int x = 0;
    int y = 0;
};

// The text format flags of DrawText (the values the Windows text call used).
namespace textflag {
constexpr unsigned kLeft = 0x00;
constexpr unsigned kCenter = 0x01;
constexpr unsigned kRight = 0x02;
constexpr unsigned kVCenter = 0x04;
constexpr unsigned kSingleLine = 0x20;
}  // namespace textflag

class CCanvas {
public:
    virtual ~CCanvas() = default;

    // A horizontal line at y from x + 1 to x + w - 2, width pixels thick.
    virtual void DrawHLine(ChartDC& g, int x, int y, int w, uint32_t colour, float width) const = 0;
    // A one-pixel vertical line at x from y + 1 to y + h - 2.
    virtual void DrawVLine(ChartDC& g, int x, int y, int h, uint32_t colour) const = 0;
    // As DrawHLine / a DrawVLine of the given width, dashed: 4 widths on, 2 off.
    virtual void DrawHDashLine(ChartDC& g, int x, int y, int w, uint32_t colour,
                               float width) const = 0;
    virtual void DrawVDashLine(ChartDC& g, int x, int y, int h, uint32_t colour,
                               float width) const = 0;
    // A vertical tick in the centre column of the cell (x, w) from y to y + h - 1 (a dot when
    // h is 1); see TickColumn (chart/core/GraphMath.h).
    virtual void DrawTick(ChartDC& g, int x, int y, int w, int h, uint32_t colour,
                          float width) const = 0;
    // One connected line through the points; smooth: anti-aliased with round joins.
    virtual void DrawPolyline(ChartDC& g, int count, const ChartPoint* points, uint32_t colour,
                              float width, bool smooth) const = 0;
    // The one-pixel outline covering columns x..x+w-1 and rows y..y+h-1.
    virtual void DrawRect(ChartDC& g, int x, int y, int w, int h, uint32_t colour) const = 0;
    virtual void FillRect(ChartDC& g, int x, int y, int w, int h, uint32_t colour) const = 0;
    // Odd-even fill.
    virtual void FillPolygon(ChartDC& g, int count, const ChartPoint* points,
                             uint32_t colour) const = 0;
    // An anti-aliased ellipse outline with a soft halo, at alpha; nothing for a null colour.
    virtual void DrawRing(ChartDC& g, int x, int y, int w, int h, const uint32_t* colour,
                          int alpha) const = 0;
    // The rectangle (rx, ry, rw, rh) filled with a radial glow, the colour at (cx, cy) fading to
    // transparent at an ellipse of ew x eh (FillGlow), hanging down from it (FillGlowDown) or
    // rising above it (FillGlowUp); nothing for a null colour.
    virtual void FillGlow(ChartDC& g, int rx, int ry, int rw, int rh, int cx, int cy, int ew,
                          int eh, const uint32_t* colour) const = 0;
    virtual void FillGlowDown(ChartDC& g, int rx, int ry, int rw, int rh, int cx, int cy, int ew,
                              int eh, const uint32_t* colour) const = 0;
    virtual void FillGlowUp(ChartDC& g, int rx, int ry, int rw, int rh, int cx, int cy, int ew,
                            int eh, const uint32_t* colour) const = 0;
    // Two-colour gradients left to right (H) and top to bottom (V) in blend mode 0-5 (see
    // chart/core/GraphMath.h); another mode draws nothing.
    virtual void FillGradientH(ChartDC& g, int x, int y, int w, int h, uint32_t colour1,
                               uint32_t colour2, int mode) const = 0;
    virtual void FillGradientV(ChartDC& g, int x, int y, int w, int h, uint32_t colour1,
                               uint32_t colour2, int mode) const = 0;
    // A soft frame: the colour fading out over the outer ~7 pixels of the box, painted on the
    // top, left and right strips and, with bottom, the bottom strip; nothing below 10 x 10.
    virtual void DrawBevelPanel(ChartDC& g, int x, int y, int w, int h, uint32_t colour,
                                bool bottom) const = 0;
    // Text in the rectangle in the target's font, single line, by the format flags; with a
    // halo colour first eight times offset by one pixel in it.
    virtual void DrawText(ChartDC& dc, int x, int y, int w, int h, uint32_t textColour,
                          const uint32_t* haloColour, std::string_view text,
                          unsigned flags) const = 0;
    // Text down a column, one double-byte character or two single-byte ones per row (see
    // VerticalTextRows, chart/core/GraphMath.h), in a bold UI font fontHeight pixels high.
    // top >= 0: the column starts there; top < 0: the column ends just above the line -top,
    // starting no higher than minTop.
    virtual void DrawVerticalText(ChartDC& dc, int x, int minTop, int top, int w, int fontHeight,
                                  uint32_t textColour, uint32_t haloColour,
                                  std::string_view text) const = 0;
    // A value label ending at the right edge of the box: with graphics in a 15-point UI font,
    // anti-aliased, on an optional box of the back colour; without, in the target's font on a
    // solid back colour (required then) with a line of it just left of the box.
    virtual void DrawValueLabel(ChartDC& dc, bool graphics, int x, int y, int w, int h,
                                uint32_t textColour, const uint32_t* backColour,
                                std::string_view text) const = 0;
    // The box filled, the text right-aligned on a solid line-colour background, a separator of
    // the line colour just left of the text.
    virtual void DrawLabelBox(ChartDC& dc, int x, int y, int w, int h, uint32_t textColour,
                              uint32_t lineColour, std::string_view text,
                              uint32_t fillColour) const = 0;

    // The start and end of a stroke run on the target (StrokeRun); runs nest, the outermost
    // one's end draws what was held back (and throws what that drawing throws). Nothing here.
    virtual void BeginStrokeRun(ChartDC&) const {}
    virtual void EndStrokeRun(ChartDC&) const {}
};

// Marks a stretch of drawing that strokes smooth polylines in a row (a series line's glows and
// line, a fan of averages): the canvas may make their masks together, on several cores, and
// still composite them one by one in call order. Inside it, draw only through the canvas and
// the target. A null canvas marks nothing.
class StrokeRun {
public:
    StrokeRun(const CCanvas* canvas, ChartDC& g)
        : canvas_(canvas), g_(g), exceptions_(std::uncaught_exceptions()) {
        if (canvas_) canvas_->BeginStrokeRun(g_);
    }
    // Draws what the run held back. Left by an exception, the drawing's own failure is dropped
    // (the first one goes on); else it is thrown from here.
    ~StrokeRun() noexcept(false) {
        if (!canvas_) return;
        if (std::uncaught_exceptions() == exceptions_) {
            canvas_->EndStrokeRun(g_);
            return;
        }
        try {
            canvas_->EndStrokeRun(g_);
        } catch (...) {
        }
    }
    StrokeRun(const StrokeRun&) = delete;
    StrokeRun& operator=(const StrokeRun&) = delete;

private:
    const CCanvas* canvas_;
    ChartDC& g_;
    int exceptions_;
};
