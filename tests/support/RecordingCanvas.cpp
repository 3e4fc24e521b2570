/*
 * Stands in for the real drawing target and canvas in drawer tests. FakeChartDC answers text
 * measuring from fixed sizes, so layouts come out the same on any machine, and each
 * RecordingCanvas method turns its arguments into one line through the small formatters and
 * appends it with Log. The lines stay in call order until Clear. Tests compare them as text, so a
 * change of format here changes what they have to expect.
 */
#include "support/RecordingCanvas.h"

#include <cstdio>

#include "platform/Cp932.h"

namespace {

std::string C(uint32_t colour) {
    // Room for '#', eight hex digits and the terminator. The zero padding keeps a colour with no
    // alpha at full length: 0xFF becomes #000000FF.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%08X", colour);
    return buffer;
}
std::string C(const uint32_t* colour) {
    // A null pointer means that no colour was given, which differs from black or a transparent
    // colour, so it gets a mark of its own.
    return colour ? C(*colour) : "-";
}
std::string N(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        if (!out.empty()) out += ',';
        out += std::to_string(v);
    }
    return out;
}
std::string W(float width) {
    char buffer[16];
    // %g drops needless zeros, so 1.0f reads w1 and 1.5f reads w1.5.
    std::snprintf(buffer, sizeof buffer, "w%g", width);
    return buffer;
}
std::string P(int count, const ChartPoint* points) {
    std::string out;
    // Two points (1,2) and (3,4) give "1:2 3:4"; a count of 0 gives an empty string and never
    // reads the pointer.
    for (int i = 0; i < count; ++i) {
        if (i) out += ' ';
        out += std::to_string(points[i].x) + ":" + std::to_string(points[i].y);
    }
    return out;
}
std::string T(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

TextExtent FakeChartDC::GetTextExtent(std::string_view utf8) {
    int chars = 0;
    for (size_t i = 0; i < utf8.size();) {
        // Steps over a whole UTF-8 sequence by its lead byte. The minimum of 1 keeps the loop
        // moving should the length come back as 0, and a sequence cut off at the end still counts
        // as one character.
        i += std::max<size_t>(1, plat::Utf8CharLength(static_cast<unsigned char>(utf8[i])));
        ++chars;
    }
    // With the default sizes three characters measure 18 by 12; an empty text is 0 wide but keeps
    // the full height.
    return {chars * charWidth, height};
}

// The blank after the name is compared too, so asking for FillGlow does not also give the
// FillGlowDown and FillGlowUp lines. The result holds copies and outlives a later Clear.
std::vector<std::string> RecordingCanvas::Of(const std::string& name) const {
    std::vector<std::string> out;
    for (const std::string& call : calls)
        if (call.compare(0, name.size() + 1, name + " ") == 0) out.push_back(call);
    return out;
}

void RecordingCanvas::DrawHLine(ChartDC&, int x, int y, int w, uint32_t c, float width) const {
    Log("DrawHLine " + N({x, y, w}) + " " + C(c) + " " + W(width));
}
void RecordingCanvas::DrawVLine(ChartDC&, int x, int y, int h, uint32_t c) const {
    Log("DrawVLine " + N({x, y, h}) + " " + C(c));
}
void RecordingCanvas::DrawHDashLine(ChartDC&, int x, int y, int w, uint32_t c, float width) const {
    Log("DrawHDashLine " + N({x, y, w}) + " " + C(c) + " " + W(width));
}
void RecordingCanvas::DrawVDashLine(ChartDC&, int x, int y, int h, uint32_t c, float width) const {
    Log("DrawVDashLine " + N({x, y, h}) + " " + C(c) + " " + W(width));
}
void RecordingCanvas::DrawTick(ChartDC&, int x, int y, int w, int h, uint32_t c,
                               float width) const {
    Log("DrawTick " + N({x, y, w, h}) + " " + C(c) + " " + W(width));
}
void RecordingCanvas::DrawPolyline(ChartDC&, int count, const ChartPoint* points, uint32_t c,
                                   float width, bool smooth) const {
    // The last word appears only for a smoothed line: two points, black and width 1.5 give
    // "DrawPolyline 1:2 3:4 #FF000000 w1.5 smooth".
    Log("DrawPolyline " + P(count, points) + " " + C(c) + " " + W(width) +
        (smooth ? " smooth" : ""));
}
void RecordingCanvas::DrawRect(ChartDC&, int x, int y, int w, int h, uint32_t c) const {
    Log("DrawRect " + N({x, y, w, h}) + " " + C(c));
}
void RecordingCanvas::FillRect(ChartDC&, int x, int y, int w, int h, uint32_t c) const {
    Log("FillRect " + N({x, y, w, h}) + " " + C(c));
}
void RecordingCanvas::FillPolygon(ChartDC&, int count, const ChartPoint* points, uint32_t c) const {
    Log("FillPolygon " + P(count, points) + " " + C(c));
}
void RecordingCanvas::DrawRing(ChartDC&, int x, int y, int w, int h, const uint32_t* c,
                               int alpha) const {
    Log("DrawRing " + N({x, y, w, h}) + " " + C(c) + " a" + std::to_string(alpha));
}
void RecordingCanvas::FillGlow(ChartDC&, int rx, int ry, int rw, int rh, int cx, int cy, int ew,
                               int eh, const uint32_t* c) const {
    // The first four numbers are the rectangle rx, ry, rw, rh, the next four cx, cy, ew, eh. The
    // two variants below keep this order.
    Log("FillGlow " + N({rx, ry, rw, rh, cx, cy, ew, eh}) + " " + C(c));
}
void RecordingCanvas::FillGlowDown(ChartDC&, int rx, int ry, int rw, int rh, int cx, int cy, int ew,
                                   int eh, const uint32_t* c) const {
    Log("FillGlowDown " + N({rx, ry, rw, rh, cx, cy, ew, eh}) + " " + C(c));
}
void RecordingCanvas::FillGlowUp(ChartDC&, int rx, int ry, int rw, int rh, int cx, int cy, int ew,
                                 int eh, const uint32_t* c) const {
    Log("FillGlowUp " + N({rx, ry, rw, rh, cx, cy, ew, eh}) + " " + C(c));
}
void RecordingCanvas::FillGradientH(ChartDC&, int x, int y, int w, int h, uint32_t c1, uint32_t c2,
                                    int mode) const {
    Log("FillGradientH " + N({x, y, w, h}) + " " + C(c1) + " " + C(c2) + " m" +
        std::to_string(mode));
}
void RecordingCanvas::FillGradientV(ChartDC&, int x, int y, int w, int h, uint32_t c1, uint32_t c2,
                                    int mode) const {
    Log("FillGradientV " + N({x, y, w, h}) + " " + C(c1) + " " + C(c2) + " m" +
        std::to_string(mode));
}
void RecordingCanvas::DrawBevelPanel(ChartDC&, int x, int y, int w, int h, uint32_t c,
                                     bool bottom) const {
    Log("DrawBevelPanel " + N({x, y, w, h}) + " " + C(c) + (bottom ? " bottom" : ""));
}
void RecordingCanvas::DrawText(ChartDC&, int x, int y, int w, int h, uint32_t text,
                               const uint32_t* halo, std::string_view s, unsigned flags) const {
    Log("DrawText " + N({x, y, w, h}) + " " + C(text) + " " + C(halo) + " " + T(s) + " f" +
        std::to_string(flags));
}
void RecordingCanvas::DrawVerticalText(ChartDC&, int x, int minTop, int top, int w, int fontHeight,
                                       uint32_t text, uint32_t halo, std::string_view s) const {
    Log("DrawVerticalText " + N({x, minTop, top, w, fontHeight}) + " " + C(text) + " " + C(halo) +
        " " + T(s));
}
void RecordingCanvas::DrawValueLabel(ChartDC&, bool graphics, int x, int y, int w, int h,
                                     uint32_t text, const uint32_t* back,
                                     std::string_view s) const {
    // The flag comes first, as G or DC, so a test can tell which of the two ways of drawing the
    // caller asked for.
    Log("DrawValueLabel " + std::string(graphics ? "G " : "DC ") + N({x, y, w, h}) + " " + C(text) +
        " " + C(back) + " " + T(s));
}
void RecordingCanvas::DrawLabelBox(ChartDC&, int x, int y, int w, int h, uint32_t text,
                                   uint32_t line, std::string_view s, uint32_t fill) const {
    Log("DrawLabelBox " + N({x, y, w, h}) + " " + C(text) + " " + C(line) + " " + T(s) + " " +
        C(fill));
}
