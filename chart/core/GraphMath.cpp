/*
 * Turns a blend mode and a rectangle into gradient fills, splits a text into rows for vertical
 * writing, and cuts holes out of a box. PlanGradient picks the rectangles and brushes;
 * GradientStops and GradientColourAt both take their colours through SigmaBlend and MixArgb, so a
 * brush and a single pixel follow the same curve. The text and box functions stand apart from the
 * gradients. No call depends on an earlier one: the only lasting values are the constants in
 * BellRise.
 */
#include "chart/core/GraphMath.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Cp932.h"

namespace graph {

namespace {

// The subtraction is done in int, so a falling channel works too: 200 to 100 at 0.25 gives 175. w
// must be within 0..1 for the result to fit a byte; MixArgb clamps it.
uint8_t MixChannel(uint8_t a, uint8_t b, double w) {
    return static_cast<uint8_t>(std::lround(a + (b - a) * w));
}

// The rise of a sigma bell from 0 at u = 0 to 1 at u = 1: the normal distribution's cumulative
// curve from two standard deviations below the mean to two above, stretched to 0..1.
double BellRise(double u) {
    static const double r = std::sqrt(2.0);  // erf(x / sqrt 2) at x = 2 sigma
    static const double low = std::erf(-r);
    static const double high = std::erf(r);
    u = std::clamp(u, 0.0, 1.0);
    // u = 0.5 makes the argument 0, and as low is -high the result is 0.5.
    return (std::erf(2.0 * r * u - r) - low) / (high - low);
}

// Mode 3 and the horizontal mode 4 return from PlanGradient before this is asked.
double FocusOf(int mode) {
    switch (mode) {
        case 1:
            return 0.0;
        case 2:
        case 4:
            return 0.5;
        default:  // 0 and 5
            return 1.0;
    }
}

}  // namespace

uint32_t MixArgb(uint32_t first, uint32_t second, double weight) {
    const double w = std::clamp(weight, 0.0, 1.0);
    return uint32_t{MixChannel(Alpha(first), Alpha(second), w)} << 24 |
           uint32_t{MixChannel(Red(first), Red(second), w)} << 16 |
           uint32_t{MixChannel(Green(first), Green(second), w)} << 8 |
           uint32_t{MixChannel(Blue(first), Blue(second), w)};
}

double SigmaBlend(double focus, double t) {
    focus = std::clamp(focus, 0.0, 1.0);
    t = std::clamp(t, 0.0, 1.0);
    // With focus 0 only t = 0 gets here, and the early 1.0 avoids 0 / 0. On the falling side,
    // focus 0.5 and t 0.75 give BellRise(0.5), half of the second colour.
    if (t <= focus) return focus <= 0.0 ? 1.0 : BellRise(t / focus);
    return focus >= 1.0 ? 1.0 : BellRise((1.0 - t) / (1.0 - focus));
}

std::vector<GradientStop> GradientStops(double focus, uint32_t first, uint32_t second) {
    // 48 even steps and the focus itself, where the bell turns.
    constexpr int kSteps = 48;
    std::vector<GradientStop> stops;
    stops.reserve(kSteps + 2);
    bool focusAdded = false;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps;
        if (!focusAdded && t >= focus) {
            // A focus between two steps gets its own stop, or the peak would be cut off: 0.3 goes
            // in before 15/48 = 0.3125. A focus of 0.5 is step 24 itself and adds none.
            if (t > focus) stops.push_back({focus, MixArgb(first, second, 1.0)});
            focusAdded = true;
        }
        stops.push_back({t, MixArgb(first, second, SigmaBlend(focus, t))});
    }
    return stops;
}

GradientPlan PlanGradient(bool vertical, int x, int y, int w, int h, uint32_t colour1,
                          uint32_t colour2, int mode) {
    GradientPlan plan;
    if (!DrawsGradient(mode) || w <= 0 || h <= 0) return plan;
    const int start = vertical ? y : x;
    const int length = vertical ? h : w;
    const auto fill = [&](int from, int size, Span brush, uint32_t a, uint32_t b, double focus) {
        // Each call takes the next of the plan's two slots, so no mode may call this more than
        // twice.
        GradientFill& f = plan.fills[plan.count++];
        f = vertical ? GradientFill{x, from, w, size, brush, a, b, focus}
                     : GradientFill{from, y, size, h, brush, a, b, focus};
    };
    if (mode == 3) {
        const int half = length / 2;
        // Both brushes are as long as the whole gradient, so each half shows only the early part
        // of its bell. For start 10 and length 5, the fills are 2 and 3 pixels on brushes 9..16
        // and 11..18. A length of 1 leaves only the second fill.
        if (half > 0) fill(start, half, BrushSpan(start, length), colour1, colour2, 1.0);
        fill(start + half, length - half, BrushSpan(start + half, length), colour2, colour1, 1.0);
        return plan;
    }
    if (mode == 4 && !vertical) {
        // Nine columns from 0 get the brush -1..9, whose middle is exactly column 4.
        fill(start, length, Span{start - 1, start + length}, colour1, colour2, 0.5);
        return plan;
    }
    fill(start, length, BrushSpan(start, length), colour1, colour2, FocusOf(mode));
    return plan;
}

// The brush must not be empty, as its length is the divisor; PlanGradient's brushes are at least 2
// long.
uint32_t GradientColourAt(const GradientFill& fill, int along) {
    const double t =
        static_cast<double>(along - fill.brush.from) / (fill.brush.to - fill.brush.from);
    return MixArgb(fill.first, fill.second, SigmaBlend(fill.focus, t));
}

int PenPixels(float width) {
    return std::max(1, static_cast<int>(std::lround(width)));
}

// The rows point into the caller's text, which must outlive them.
std::vector<VerticalRow> VerticalTextRows(std::string_view utf8) {
    std::vector<VerticalRow> rows;
    size_t pendingStart = 0;
    int pending = 0;  // single-byte characters waiting to share a row
    const auto flush = [&](size_t end) {
        if (pending > 0)
            rows.push_back({utf8.substr(pendingStart, end - pendingStart), VerticalGlyph::kNormal});
        pending = 0;
    };
    for (size_t i = 0; i < utf8.size();) {
        // At least one byte, so the loop advances, and no more than remain, so a sequence cut
        // short at the end stays inside the text.
        const size_t n = std::min<size_t>(
            std::max<size_t>(1, plat::Utf8CharLength(static_cast<unsigned char>(utf8[i]))),
            utf8.size() - i);
        const std::string_view ch = utf8.substr(i, n);
        // A character CP932 cannot hold is written as "?", one byte.
        const bool doubleByte = n > 1 && plat::Cp932Length(ch) == 2;
        if (doubleByte) {
            // The waiting character must be written first to keep the reading order.
            flush(i);
            VerticalGlyph glyph = VerticalGlyph::kNormal;
            static constexpr std::string_view kSmallKana[] = {
                "ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "っ", "ゃ", "ゅ", "ょ", "ゎ", "ァ",
                "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ", "ヮ", "ヵ", "ヶ"};
            if (ch == "ー")
                glyph = VerticalGlyph::kLongVowel;
            else if (std::find(std::begin(kSmallKana), std::end(kSmallKana), ch) !=
                     std::end(kSmallKana))
                glyph = VerticalGlyph::kSmallKana;
            rows.push_back({ch, glyph});
        } else {
            if (pending == 0) pendingStart = i;
            ++pending;
            if (pending == 2) flush(i + n);
        }
        i += n;
    }
    flush(utf8.size());
    return rows;
}

std::vector<Box> BoxesAround(const Box& box, const Box* holes, int count) {
    std::vector<Box> out;
    if (box.w <= 0 || box.h <= 0) return out;
    const int right = box.x + box.w, bottom = box.y + box.h;
    // The holes cut to the box; the row edges they make.
    std::vector<Box> cut;
    std::vector<int> edges = {box.y, bottom};
    for (int i = 0; i < count; ++i) {
        const Box& h = holes[i];
        const int x0 = std::max(box.x, h.x), x1 = std::min(right, h.x + h.w);
        const int y0 = std::max(box.y, h.y), y1 = std::min(bottom, h.y + h.h);
        // Holes that are empty, outside the box or merely touching it leave no overlap and add no
        // edges.
        if (x0 >= x1 || y0 >= y1) continue;
        cut.push_back({x0, y0, x1 - x0, y1 - y0});
        edges.push_back(y0);
        edges.push_back(y1);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    // No hole starts or ends inside a band, so each one spans it fully or not at all. A 10 x 10
    // box at (0, 0) with a hole {2, 3, 4, 5} has edges 0, 3, 8, 10 and yields four boxes, two of
    // them beside the hole.
    for (size_t e = 0; e + 1 < edges.size(); ++e) {
        const int y0 = edges[e], y1 = edges[e + 1];
        // The spans of the holes over this band, left to right; the gaps between them filled.
        std::vector<std::pair<int, int>> spans;
        for (const Box& h : cut)
            if (h.y <= y0 && h.y + h.h >= y1) spans.emplace_back(h.x, h.x + h.w);
        std::sort(spans.begin(), spans.end());
        int x = box.x;
        for (const auto& [from, to] : spans) {
            if (from > x) out.push_back({x, y0, from - x, y1 - y0});
            // The maximum keeps x from moving back when a hole lies within or overlaps an earlier
            // one.
            x = std::max(x, to);
        }
        if (x < right) out.push_back({x, y0, right - x, y1 - y0});
    }
    return out;
}

}  // namespace graph
