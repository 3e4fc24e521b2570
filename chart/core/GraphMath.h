// The colour and geometry arithmetic of the drawing interface (chart/core/Canvas.h): the
// two-colour gradients of the six blend modes, the cell inset and tick rules, and the walk of a
// vertical text. Pure functions, no GUI: the canvases turn the results into brushes and glyphs.
//
// Colours are 0xAARRGGBB. An integer coordinate is a pixel's centre. A gradient's brush runs one
// pixel beyond the filled rectangle on each side (BrushSpan), so the rectangle's edges never
// show the pure end colours of a blend that ends there.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace graph {

constexpr uint8_t Alpha(uint32_t argb) {
    return static_cast<uint8_t>(argb >> 24);
}
constexpr uint8_t Red(uint32_t argb) {
    return static_cast<uint8_t>(argb >> 16);
}
constexpr uint8_t Green(uint32_t argb) {
    return static_cast<uint8_t>(argb >> 8);
}
constexpr uint8_t Blue(uint32_t argb) {
    return static_cast<uint8_t>(argb);
}
constexpr uint32_t Argb(int a, int r, int g, int b) {
    return uint32_t(a & 0xFF) << 24 | uint32_t(r & 0xFF) << 16 | uint32_t(g & 0xFF) << 8 |
           uint32_t(b & 0xFF);
}
// The colour with another alpha.
constexpr uint32_t WithAlpha(uint32_t argb, int alpha) {
    return (argb & 0x00FFFFFFu) | uint32_t(alpha & 0xFF) << 24;
}

// A box of w x h pixels from (x, y).
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};
// The box less the holes (count of them, each inside, across or outside it) as boxes that do not
// overlap: row bands from one hole edge to the next, each cut where holes span it.
std::vector<Box> BoxesAround(const Box& box, const Box* holes, int count);

// The colour at three quarters of its alpha (labels' boxes over the bars).
constexpr uint32_t ThreeQuarters(uint32_t argb) {
    return WithAlpha(argb, Alpha(argb) * 3 / 4);
}

// first..second by weight 0 (first) to 1 (second), each channel rounded.
uint32_t MixArgb(uint32_t first, uint32_t second, double weight);

// The sigma bell blend of a linear brush: the share of the second colour (0-1) at t (0 the
// brush's start, 1 its end) when the second colour is reached at focus. It rises from 0 at the
// start to 1 at the focus and falls back to 0 at the end as a normal distribution's cumulative
// curve over two standard deviations each side; a focus of 0 has no rise, 1 no fall.
double SigmaBlend(double focus, double t);

// Whether a blend mode draws at all (modes above 5 and below 0 draw nothing).
constexpr bool DrawsGradient(int mode) {
    return mode >= 0 && mode <= 5;
}

struct GradientStop {
    double position;  // 0-1 along the brush
    uint32_t colour;
};

// The stops of a brush from first to second colour with a sigma bell at focus: at least 32,
// close enough that a linear interpolation between neighbours stays within one colour step.
std::vector<GradientStop> GradientStops(double focus, uint32_t first, uint32_t second);

// The brush span of a gradient over [start, start + length): one pixel more on each side.
struct Span {
    int from, to;  // from inclusive, to exclusive
};
constexpr Span BrushSpan(int start, int length) {
    return {start - 1, start + length + 1};
}

// One brush fill of a gradient: the rectangle filled, and the brush along the gradient's axis
// (from the pixel centre `brush.from` at the first colour's end to `brush.to`).
struct GradientFill {
    int x, y, w, h;
    Span brush;
    uint32_t first, second;
    double focus;
};
struct GradientPlan {
    int count = 0;
    GradientFill fills[2];
};
// The fills of FillGradientH (vertical = false) or FillGradientV in a mode: modes 0 and 5 focus
// 1, 1 focus 0, 2 focus 0.5, each on the brush one pixel larger; mode 3 two focus-1 brushes,
// the second from colour2 back to colour1 starting at the seam (half the size, rounded down,
// belongs to the first); mode 4 focus 0.5, horizontally on a brush one pixel narrower (x - 1 to
// x + w), vertically as mode 2. Nothing for another mode or an empty rectangle.
GradientPlan PlanGradient(bool vertical, int x, int y, int w, int h, uint32_t colour1,
                          uint32_t colour2, int mode);
// The colour a fill gives the pixel at `along` (a column for a horizontal gradient, a row for a
// vertical one).
uint32_t GradientColourAt(const GradientFill& fill, int along);

// A one-pixel vertical line of a cell at x, top y, height: rows y + 1 to y + height - 2.
constexpr Span VLineSpan(int y, int height) {
    return {y + 1, y + height - 1};
}
// A horizontal line at x, width: columns x + 1 to x + width - 2.
constexpr Span HLineSpan(int x, int width) {
    return {x + 1, x + width - 1};
}

// The column of a tick in the cell (x, w): x when w / 2 is 0, else x - 1 + (w + 1) / 2.
constexpr int TickColumn(int x, int w) {
    return w / 2 == 0 ? x : x - 1 + (w + 1) / 2;
}

// A bar cell narrowed so that what is drawn in it keeps a gap to its neighbours and has an odd
// width: w > 10 loses k = w / 11 on each side (and one more when even); 6-10 becomes 5, 5, 7, 7,
// 9 one pixel in; 2-5 loses one pixel on the left; 1 or less stays.
struct Cell {
    int x, w;
};
constexpr Cell CellInset(int x, int w) {
    if (w > 10) {
        const int k = w / 11;
        x += k;
        w -= 2 * k;
        if (w % 2 == 0) --w;
        return {x, w};
    }
    if (w >= 6) return {x + 1, (w - 2) % 2 != 0 ? w - 2 : w - 1};
    if (w >= 2) return {x + 1, w - 1};
    return {x, w};
}

// Thickness in whole pixels of a pen width (at least 1).
int PenPixels(float width);

// The rows of a vertical text: each double-byte character (in the CP932 the texts are stored
// in) takes a row; single-byte characters share a row two at a time, and one left over before a
// double-byte character or at the end takes a row alone. "SQ日" is "SQ", "日"; "3月SQ" is "3",
// "月", "SQ".
enum class VerticalGlyph { kNormal, kSmallKana, kLongVowel };
struct VerticalRow {
    std::string_view text;  // UTF-8, a slice of the walked text
    VerticalGlyph glyph;
};
std::vector<VerticalRow> VerticalTextRows(std::string_view utf8);

}  // namespace graph
