// The colour and geometry arithmetic of the drawing interface (gui/GraphBase.h): two-colour
// gradients in the six blend modes the bars, tab strips and list cells use, and the spans of
// the one-pixel grid lines. Pure functions, no GUI: the painters turn the results into brushes.
//
// Colours are 0xAARRGGBB. A gradient's brush runs one pixel beyond the filled rectangle on each
// side, so the rectangle's edges never show the pure end colours of a blend that ends there.
#pragma once

#include <cstdint>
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

// first..second by weight 0 (first) to 1 (second), each channel rounded.
uint32_t MixArgb(uint32_t first, uint32_t second, double weight);

// The share of the second colour (0-1) at a position t (0 start edge, 1 end edge) of the
// brush in a blend mode: modes 0 and 5 peak at the end edge, 1 at the start edge, 2 and 4 in
// the middle, all with a bell-shaped fall-off; mode 3 rises linearly to the middle and falls
// back (mirrored halves). Modes outside 0-5 give 0.
double BlendWeight(int mode, double t);

// Whether a blend mode draws at all (modes above 5 and below 0 draw nothing).
constexpr bool DrawsGradient(int mode) {
    return mode >= 0 && mode <= 5;
}

struct GradientStop {
    double position;  // 0-1 along the brush
    uint32_t colour;
};

// The stops of a mode's brush from first to second colour, enough of them that a linear
// interpolation between neighbours stays within one colour step of the bell curve.
std::vector<GradientStop> GradientStops(int mode, uint32_t first, uint32_t second);

// The brush span of a gradient over [start, start + length): one pixel more on each side.
struct Span {
    int from, to;  // from inclusive, to exclusive
};
constexpr Span BrushSpan(int start, int length) {
    return {start - 1, start + length + 1};
}
// A vertical grid line of a cell at x, top y, height: rows y + 1 to y + height - 2.
constexpr Span VLineSpan(int y, int height) {
    return {y + 1, y + height - 1};
}
// A horizontal grid line at x, width: columns x + 1 to x + width - 2.
constexpr Span HLineSpan(int x, int width) {
    return {x + 1, x + width - 1};
}

}  // namespace graph
