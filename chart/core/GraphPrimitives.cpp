/*
 * Draws the chart's series lines, bands, columns, candles and framed boxes. For series, Slots
 * turns a bar index into a column position and Scale turns a value into a row; Runs and BandFill
 * then collect the points of neighbouring slots and hand them to the canvas when flushed. The
 * series methods return early when max equals min, because Scale divides by that range. Where
 * there is a glow or a fill, it is painted before the line so that the line stays on top. Candles
 * and columns instead take pixel positions from their caller and share DrawGradientBox for their
 * bodies.
 */
#include <algorithm>

#include "chart/core/Graph.h"
#include "chart/core/GraphMath.h"

namespace {

// The slots of a pane: pitch = w / slots, slot i's centre at x + pitch/2 + i * pitch.
struct Slots {
    // The declaration order matters: members are initialised in this order, and pitch needs n
    // while x0 needs pitch.
    int n, pitch, x0;
    Slots(int x, int w, int slots)
        : n(std::clamp(slots, 0, kGraphSlots)), pitch(n > 0 ? w / n : 0), x0(x + pitch / 2) {}
    // The pitch is whole pixels, so the remainder stays empty at the right: 50 slots in 205 pixels
    // are 4 wide and end at 200.
    int Centre(int i) const { return x0 + i * pitch; }
};

// Values to rows: y(v) = y + h - (v - min) * h / range, in 64 bits, truncated; clamped to the
// pane on request.
struct Scale {
    int y, h;
    // range must not be 0. With y 10, h 100, min 1000 and range 500, the value 1250 has offset 50
    // and row 60; the maximum lands on y and the minimum on y + h.
    int64_t min, range;
    int Offset(int64_t v) const { return static_cast<int>((v - min) * h / range); }
    int Y(int64_t v) const { return y + h - Offset(v); }
    // Clamped while still in 64 bits, so a value outside the scale lands on the pane's top or
    // bottom edge.
    int Clamped(int64_t v) const { return y + std::clamp<int64_t>(h - Offset(v), 0, h); }
};

// Both 0 and -1 mark a slot without a value, so a series that truly reaches either one shows a gap
// there.
bool Valued(int64_t v) {
    return v != 0 && v != -1;
}

// Callers stroke this faint colour at five and then three times the line's width; the overlap
// makes the glow denser towards the line.
uint32_t GlowColour(uint32_t colour) {
    return graph::WithAlpha(colour, 12);
}

// Points gathered into runs and drawn as smooth polylines of at most 120 points.
class Runs {
public:
    // The canvas and the drawing context are borrowed and must outlive the object. There is no
    // drawing on destruction, so a pass has to end with Flush or its last run is lost.
    Runs(const CCanvas* canvas, ChartDC& g, uint32_t colour, float width)
        : canvas_(canvas), g_(g), colour_(colour), width_(width) {}
    void Add(int x, int y) {
        // Points past the array's capacity are dropped rather than written beyond it.
        if (count_ < kGraphSlots) points_[count_++] = {x, y};
    }
    int Count() const { return count_; }
    // Needs at least one point in the open run.
    const ChartPoint& Last() const { return points_[count_ - 1]; }
    // Draws the open run (one point leaves no mark) and starts an empty one.
    void Flush() {
        if (count_ >= 2 && canvas_)
            canvas_->DrawPolyline(g_, count_, points_, colour_, width_, true);
        // Reset even when nothing was drawn, so a lone point cannot join the next run across a
        // gap.
        count_ = 0;
    }

private:
    const CCanvas* canvas_;
    ChartDC& g_;
    uint32_t colour_;
    float width_;
    ChartPoint points_[kGraphSlots];
    int count_ = 0;
};

// The area between two lines over the slots where both have a value, filled as one polygon per
// run of such slots: up from the lower line's first point, along the upper line left to right,
// then back along the lower one. The odd-even fill covers each part between the lines once, also
// where they cross, and leaves no seam at the slots (a quad per pair of slots, filled one by one,
// could leave a pixel on their shared edge to neither or blend it twice).
class BandFill {
public:
    BandFill(const CCanvas& canvas, ChartDC& g, uint32_t colour)
        : canvas_(canvas), g_(g), colour_(colour) {}
    void Add(int x, int upper, int lower) {
        // Both arrays are written at the same index; the count moves on only with the second
        // write.
        if (count_ < kGraphSlots) upper_[count_] = {x, upper}, lower_[count_++] = {x, lower};
    }
    // Fills the open run (one slot has no area) and starts an empty one.
    void Flush() {
        if (count_ >= 2) {
            // Two points per slot. Three slots give L0, U0, U1, U2, L2, L1: six points, with L0
            // not repeated because the polygon closes back to it.
            ChartPoint outline[2 * kGraphSlots];
            outline[0] = lower_[0];
            std::copy(upper_, upper_ + count_, outline + 1);
            std::reverse_copy(lower_ + 1, lower_ + count_, outline + 1 + count_);
            canvas_.FillPolygon(g_, 2 * count_, outline, colour_);
        }
        count_ = 0;
    }

private:
    const CCanvas& canvas_;
    ChartDC& g_;
    uint32_t colour_;
    ChartPoint upper_[kGraphSlots], lower_[kGraphSlots];
    int count_ = 0;
};

}  // namespace

void CGraph::DrawSeriesLine(ChartDC& g, int, int x, int y, int w, int h, int max, int min,
                            const int* series, uint32_t colour, int style, float width,
                            bool glow) const {
    if (max == min || !series) return;
    const StrokeRun run(canvas, g);
    const Slots slots(x, w, barCount);
    // The range is widened before subtracting, since the difference of two ints may not fit an
    // int. Rows are not clamped here, so a value outside min to max is drawn outside the pane.
    const Scale scale{y, h, min, int64_t{max} - min};
    const auto pass = [&](uint32_t c, float wd) {
        Runs runs(canvas, g, c, wd);
        for (int i = 0; i < slots.n; ++i) {
            // A slot without a value ends the run, so the line breaks there, and a single value
            // between two gaps leaves no mark.
            if (Valued(series[i]))
                runs.Add(slots.Centre(i), scale.Y(series[i]));
            else
                runs.Flush();
        }
        runs.Flush();
    };
    if (glow) {
        pass(GlowColour(colour), 5 * width);
        pass(GlowColour(colour), 3 * width);
    }
    // Style 4 draws the line at half its alpha; the glow is unaffected.
    pass(style == 4 ? graph::WithAlpha(colour, graph::Alpha(colour) / 2) : colour, width);
}

void CGraph::DrawSeriesLine64(ChartDC& g, int, int x, int y, int w, int h, int64_t max, int64_t min,
                              const int64_t* series, uint32_t colour, int style, float width,
                              bool glow) const {
    if (max == min || !series) return;
    const StrokeRun run(canvas, g);
    const Slots slots(x, w, barCount);
    const Scale scale{y, h, min, max - min};
    // One line through every slot with a value: the glow skips -1 too, the line only 0.
    const auto pass = [&](uint32_t c, float wd, bool skipMinusOne) {
        Runs runs(canvas, g, c, wd);
        for (int i = 0; i < slots.n; ++i) {
            // Skipping does not flush, so the values 5, 0, 7 join slot 0 directly to slot 2, where
            // DrawSeriesLine would break the line.
            if (series[i] == 0 || (skipMinusOne && series[i] == -1)) continue;
            runs.Add(slots.Centre(i), scale.Y(series[i]));
        }
        runs.Flush();
    };
    if (glow) {
        pass(GlowColour(colour), 5 * width, true);
        pass(GlowColour(colour), 3 * width, true);
    }
    pass(style == 4 ? graph::WithAlpha(colour, graph::Alpha(colour) / 2) : colour, width, false);
}

void CGraph::DrawSeriesBand(ChartDC& g, int, int x, int y, int w, int h, int max, int min,
                            const int* seriesA, const int* seriesB, uint32_t colour,
                            const uint32_t* fillColour, float width, bool drawB, bool glow) const {
    if (max == min || !seriesA || !seriesB) return;
    const StrokeRun run(canvas, g);
    const Slots slots(x, w, barCount);
    const Scale scale{y, h, min, int64_t{max} - min};
    // One test serves both lines and the fill, so they break at the same slots even when only one
    // series lacks its value.
    const auto has = [&](int i) { return Valued(seriesA[i]) && Valued(seriesB[i]); };
    const auto pass = [&](const int* series, uint32_t c, float wd) {
        Runs runs(canvas, g, c, wd);
        for (int i = 0; i < slots.n; ++i) {
            if (has(i))
                runs.Add(slots.Centre(i), scale.Clamped(series[i]));
            else
                runs.Flush();
        }
        // A lone newest value shows as a level line back to the first slot.
        if (runs.Count() == 1) runs.Add(slots.x0, runs.Last().y);
        runs.Flush();
    };
    if (glow) {
        for (float k : {5.0f, 3.0f}) pass(seriesA, GlowColour(colour), k * width);
        if (drawB)
            for (float k : {5.0f, 3.0f}) pass(seriesB, GlowColour(colour), k * width);
    }
    // A null fillColour means no fill. The canvas is tested here because BandFill holds it by
    // reference, while Runs accepts a null pointer.
    if (fillColour && canvas) {
        BandFill band(*canvas, g, *fillColour);
        for (int i = 0; i < slots.n; ++i) {
            if (has(i))
                band.Add(slots.Centre(i), scale.Clamped(seriesA[i]), scale.Clamped(seriesB[i]));
            else
                band.Flush();
        }
        band.Flush();
    }
    // The outlines come after the fill, which would otherwise tint them.
    pass(seriesA, colour, width);
    if (drawB) pass(seriesB, colour, width);
}

// Draws the line mean + k * sigma, where a negative k gives the line below the mean: mean 1000,
// sigma 20 and k -2 give 960. The optional fill covers the strip between this line and the one a
// sigma nearer the mean, here 980.
void CGraph::DrawSigmaLine(ChartDC& g, int, int x, int y, int w, int h, int max, int min,
                           const int* mean, const int* sigma, int k, uint32_t colour,
                           const uint32_t* fillColour, float width, bool glow) const {
    if (max == min || !mean || !sigma) return;
    const StrokeRun run(canvas, g);
    const Slots slots(x, w, barCount);
    const Scale scale{y, h, min, int64_t{max} - min};
    // A sigma of 0 counts as no value, so the line breaks there instead of falling onto the mean.
    const auto has = [&](int i) { return Valued(mean[i]) && Valued(sigma[i]); };
    // Computed in 64 bits, as the multiple of sigma may leave the range of an int.
    const auto level = [&](int i, int times) {
        return int64_t{mean[i]} + int64_t{times} * sigma[i];
    };
    const auto pass = [&](uint32_t c, float wd) {
        Runs runs(canvas, g, c, wd);
        for (int i = 0; i < slots.n; ++i) {
            if (!has(i)) {
                runs.Flush();
                continue;
            }
            const int at = scale.Y(level(i, k));
            // Both edges count as inside, so a level exactly at min or max is an ordinary point.
            if (at >= y && at <= y + h) {
                runs.Add(slots.Centre(i), at);
                continue;
            }
            // Cut at the pane's edge: the run ends there, or starts again from it.
            const int edge = at < y ? y : y + h;
            // A run of two or more points is finished with a point on the edge. Otherwise it is
            // dropped and a new one starts at the edge, so over several slots outside only the
            // last edge point remains, and the line re-enters from there without running along the
            // edge.
            if (runs.Count() >= 2) {
                runs.Add(slots.Centre(i), edge);
                runs.Flush();
            } else {
                runs.Flush();
                runs.Add(slots.Centre(i), edge);
            }
        }
        runs.Flush();
    };
    if (glow) {
        pass(GlowColour(colour), 5 * width);
        pass(GlowColour(colour), 3 * width);
    }
    // Unlike the line, the fill is clamped, so it follows the pane's edge where the level lies
    // outside.
    if (fillColour && canvas) {
        const int inner = k > 0 ? k - 1 : k + 1;  // one sigma nearer the mean
        BandFill band(*canvas, g, *fillColour);
        for (int i = 0; i < slots.n; ++i) {
            if (has(i))
                band.Add(slots.Centre(i), scale.Clamped(level(i, inner)),
                         scale.Clamped(level(i, k)));
            else
                band.Flush();
        }
        band.Flush();
    }
    pass(colour, width);
}

namespace {

// A column per slot with a value, from the row `base` to the value (clamped to the pane); the
// first slot's column starts one pixel in.
void FillColumns(const CCanvas& canvas, ChartDC& g, const Slots& slots, const Scale& scale, int x,
                 int base, const int* series, uint32_t colour) {
    for (int i = 0; i < slots.n; ++i) {
        if (!Valued(series[i])) continue;
        // Each column ends where the next begins, so neighbours leave no gap between them.
        const int left = x + i * slots.pitch + (i == 0 ? 1 : 0), right = x + (i + 1) * slots.pitch;
        const int top = scale.Clamped(series[i]);
        // The corners go around from the base, so a value below the base row gives a column
        // hanging down from it.
        const ChartPoint quad[] = {{left, base}, {left, top}, {right, top}, {right, base}};
        canvas.FillPolygon(g, 4, quad, colour);
    }
}

}  // namespace

void CGraph::DrawAreaColumns(ChartDC& g, int, int x, int y, int w, int h, int max, int min,
                             int baseOffset, const int* series, uint32_t colour) const {
    if (max == min || !series || !canvas) return;
    const Slots slots(x, w, barCount);
    const Scale scale{y, h, min, int64_t{max} - min};
    // baseOffset moves only the foot of the columns; their tops still follow the scale.
    FillColumns(*canvas, g, slots, scale, x, y + baseOffset + h - 1, series, colour);
}

void CGraph::DrawAreaColumnsFromZero(ChartDC& g, int, int x, int y, int w, int h, int max, int min,
                                     int baseOffset, const int* series, uint32_t colour) const {
    if (max == min || !series || !canvas) return;
    const Slots slots(x, w, barCount);
    const Scale scale{y, h, min, int64_t{max} - min};
    // With min -50, max 150 and h 200, zero has offset 50 and the foot lies at y + 149 before
    // baseOffset. The max keeps the foot from rising above the pane when every scale value is
    // negative.
    const int zero = y + baseOffset - 1 + std::max(0, h - scale.Offset(0));
    FillColumns(*canvas, g, slots, scale, x, zero, series, colour);
}

// Draws columns from the row of a reference value, coloured by the side of it they lie on. From
// exitSlot on, the columns stay at exitValue instead of following the series; an exitSlot at or
// past the slot count leaves the series in use throughout.
void CGraph::DrawPositionColumns(ChartDC& g, int, int x, int y, int w, int h, int max, int min,
                                 int baseOffset, int reference, const int* series,
                                 uint32_t gainColour, uint32_t lossColour, int firstSlot,
                                 int exitSlot, int exitValue) const {
    if (max == min || !series || !canvas) return;
    const Slots slots(x, w, barCount);
    const Scale scale{y, h, min, int64_t{max} - min};
    const int base = y + baseOffset + std::max(0, h - scale.Offset(reference));
    for (int i = std::max(0, firstSlot); i < slots.n; ++i) {
        // The series decides whether a slot is drawn, also after the exit, where its value is not
        // used.
        if (!Valued(series[i])) continue;
        const int value = i >= exitSlot ? exitValue : series[i];
        // A column at the reference would have no height and belongs to neither colour.
        if (value == reference) continue;
        const int left = x + i * slots.pitch, right = x + (i + 1) * slots.pitch;
        const int top = scale.Clamped(value);
        const ChartPoint quad[] = {{left, base}, {left, top}, {right, top}, {right, base}};
        canvas->FillPolygon(g, 4, quad, value > reference ? gainColour : lossColour);
    }
}

namespace {

// Works on the caller's array: the six components, light colour first and deep colour second, stay
// clamped after the call.
void ClampComponents(int* c) {
    for (int i = 0; i < 6; ++i) c[i] = std::clamp(c[i], 0, 255);
}

// The light and the deep colour of a group's components at the style's alphas.
void BodyColours(const int* c, int style, int alpha, uint32_t& a, uint32_t& b) {
    const uint32_t light = graph::Argb(alpha, c[0], c[1], c[2]);
    const uint32_t deep = graph::Argb(alpha, c[3], c[4], c[5]);
    // Style 4 swaps the two colours and uses fixed alphas, so the alpha argument has no effect on
    // it.
    if (style == 4) {
        a = graph::WithAlpha(deep, 128);
        b = graph::WithAlpha(light, 160);
    } else {
        a = light;
        b = deep;
    }
}

}  // namespace

void CGraph::DrawCandle(ChartDC& g, int x, int yHigh, int w, int rangeHeight, int bodyTop,
                        int bodyHeight, uint32_t colour, int* components, int style, float width,
                        bool highlight) const {
    if (components) ClampComponents(components);
    if (style == 4) colour = graph::WithAlpha(colour, 128);
    const graph::Cell cell = graph::CellInset(x, w);
    x = cell.x;
    w = cell.w;
    if (style == 5) {
        if (rangeHeight > 0 && canvas) canvas->DrawTick(g, x, yHigh, w, rangeHeight, colour, width);
        if (bodyHeight > 0) {
            // A body thinner than the stroke is thickened around its middle: with width 3 and a
            // height of 1, the top moves up by 1 and the height becomes 3.
            const int least = std::max(2, static_cast<int>(width + 0.5f));
            if (bodyHeight < least) {
                bodyTop -= (least - bodyHeight) / 2;
                bodyHeight = least;
            }
            FillRect(g, x, bodyTop, w, bodyHeight, colour);
        }
        return;
    }
    // With a stroke wider than 1 the upper wick reaches one pixel into the body. The extra pixel
    // in the lower length cancels that one: for a range of 40, a body of 15 and 10 above it, the
    // lower wick is 15 either way.
    const int upper = bodyTop - yHigh + (width <= 1.0f ? 0 : 1);
    const int lower = rangeHeight - upper - bodyHeight + (width <= 1.0f ? 0 : 1);
    const auto wick = [&](int top, int length) {
        if (length <= 0 || !canvas) return;
        // Width 3 is built from three one-pixel ticks, the outer two at three quarters of the
        // alpha, which softens the sides.
        if (width == 3.0f) {
            const uint32_t side = graph::WithAlpha(colour, graph::Alpha(colour) * 3 / 4);
            canvas->DrawTick(g, x - 1, top, w, length, side, 1.0f);
            canvas->DrawTick(g, x, top, w, length, colour, 1.0f);
            canvas->DrawTick(g, x + 1, top, w, length, side, 1.0f);
        } else {
            canvas->DrawTick(g, x, top, w, length, colour, width);
        }
    };
    // The wicks come first so that the body is painted over the pixel they share.
    wick(yHigh, upper);
    wick(bodyTop + bodyHeight, lower);
    uint32_t a = 0, b = 0;
    if (components) BodyColours(components, style, style == 0 ? 255 : 224, a, b);
    // A one-pixel body has no inside to fill, so it becomes a plain line at the stroke's width.
    if (bodyHeight == 1)
        DrawHLine(g, x, bodyTop, w, colour, width);
    else
        DrawGradientBox(g, x, bodyTop, w, bodyHeight, colour, a, b, style, highlight);
}

void CGraph::DrawColumn(ChartDC& g, int x, int y, int w, int h, uint32_t colour, int* components,
                        int style, bool highlight) const {
    if (components) ClampComponents(components);
    if (style == 4) colour = graph::WithAlpha(colour, 128);
    const graph::Cell cell = graph::CellInset(x, w);
    x = cell.x;
    w = cell.w;
    uint32_t a = 0, b = 0;
    if (components) BodyColours(components, style, style == 5 ? 144 : 224, a, b);
    if (w > 3 && h > 3 && style == 4) DrawHLine(g, x, y + 1, w, a, 1.0f);
    // The box starts one row below y; the extra style 4 line above uses that same row.
    DrawGradientBox(g, x, y + 1, w, h, colour, a, b, style, highlight);
}

void CGraph::DrawGradientBox(ChartDC& g, int x, int y, int w, int h, uint32_t outline,
                             uint32_t colourA, uint32_t colourB, int mode, bool highlight) const {
    DrawRect(g, x, y, w, h, outline);
    // Highlight lines take rows or columns from the inside, and the box is then narrowed so that
    // the gradient does not cover them. In mode 4 with h 10, they lie on y + 1 and y + 8 and the
    // gradient fills y + 2 to y + 7. Small boxes go without.
    if (highlight && w > 3 && h >= 4) {
        if (mode == 4) {
            DrawHLine(g, x, y + 1, w, colourA, 1.0f);
            DrawHLine(g, x, y + h - 2, w, colourA, 1.0f);
            y += 1;
            h -= 2;
        } else if (mode == 1) {
            DrawHLine(g, x, y + 1, w, colourA, 1.0f);
            DrawVLine(g, x + 1, y, h, colourA);
            x += 1;
            y += 1;
            w -= 1;
            h -= 1;
        } else {
            DrawHLine(g, x, y + 1, w, colourA, 1.0f);
            y += 1;
            h -= 1;
        }
    }
    // A box under 3 pixels wide or high is all outline.
    if (w < 3) return;
    if (h > 2) FillGradientH(g, x + 1, y + 1, w - 2, h - 2, colourA, colourB, mode);
}

void CGraph::DrawBox(ChartDC& g, int x, int y, int w, int h, uint32_t outline,
                     uint32_t fill) const {
    DrawRect(g, x, y, w, h, outline);
    // The fill starts inside the outline, so a translucent fill does not blend with it.
    if (w > 2 && h > 2) FillRect(g, x + 1, y + 1, w - 2, h - 2, fill);
}

void CGraph::DrawShadowBox(ChartDC& g, int x, int y, int w, int h, uint32_t outline, uint32_t fill,
                           bool shadow) const {
    // Painted first so the box covers its middle. It reaches 4 pixels past the box at the left and
    // top but 6 at the right and bottom, so the shadow falls to the lower right.
    if (shadow) DrawBevelPanel(g, x - 4, y - 4, w + 10, h + 10, 0x48000000u, false);
    DrawBox(g, x, y, w, h, outline, fill);
}
