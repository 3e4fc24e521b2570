#include "gui/CanvasGdi.h"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/thread.h>

#include "chart/core/GraphMath.h"
#include "gui/CairoNative.h"
#include "gui/ChartDC.h"
#include "gui/StrokeBatch.h"
#include "gui/StrokeMask.h"
#include "gui/UiFont.h"
#include "platform/Cp932.h"

namespace {

wxString Wx(std::string_view utf8) {
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

// The wx target of a canvas call, the strokes it holds back drawn first; null for a target the
// GUI did not make (nothing is drawn).
WxChartDC* Target(ChartDC& g) {
    WxChartDC* t = dynamic_cast<WxChartDC*>(&g);
    if (t) t->DrawHeld();
    return t;
}

// Shapes are drawn on the graphics context with coordinates worked out here, so its own
// half-pixel offset stays off for the call; the DC's pen and brush are given back to the
// context afterwards, since the DC draws with whatever the context holds.
class ShapeScope {
public:
    explicit ShapeScope(WxChartDC& target) : target_(target), gc_(target.Graphics()) {
        if (!gc_) return;
        offset_ = gc_->OffsetEnabled();
        gc_->DisableOffset();
    }
    ~ShapeScope() {
        if (!gc_) return;
        gc_->EnableOffset(offset_);
        gc_->SetPen(target_.DcPen());
        gc_->SetBrush(target_.DcBrush());
    }
    ShapeScope(const ShapeScope&) = delete;
    ShapeScope& operator=(const ShapeScope&) = delete;
    wxGraphicsContext* gc() const { return gc_; }

private:
    WxChartDC& target_;
    wxGraphicsContext* gc_;
    bool offset_ = false;
};

// Solid rectangles of one colour that do not overlap. On a Cairo context that draws straight into
// an image surface's pixels (CairoDirectBlend) those on whole pixels are filled in place as they
// come; the others are one path and one fill straight on the context when it goes, with the colour
// as the context's solid brush sets it: each pixel is covered once, as by a fill of each.
// Elsewhere each is the context's own rectangle fill with the kept brush and no pen. The shape
// scope gives the DC's pen and brush back.
class SolidBoxes {
public:
    // `argb` is the colour with its alpha in the top byte (as ArgbColour takes it).
    SolidBoxes(WxChartDC& target, uint32_t argb)
        : target_(target), argb_(argb), cr_(target.Cairo()) {}
    ~SolidBoxes() {
        direct_.reset();  // its pixels marked before Cairo draws again
        if (!cr_ || !any_) return;
        const auto channel = [&](int shift) { return ((argb_ >> shift) & 0xFFu) / 255.0; };
        cairo_set_source_rgba(cr_, channel(16), channel(8), channel(0), channel(24));
        cairo_fill(cr_);
    }
    SolidBoxes(const SolidBoxes&) = delete;
    SolidBoxes& operator=(const SolidBoxes&) = delete;

    void Add(double x, double y, double w, double h) {
        if (w <= 0 || h <= 0) return;
        if (cr_) {
            if (Direct(x, y, w, h)) return;
            if (!any_) cairo_new_path(cr_);
            any_ = true;
            cairo_rectangle(cr_, x, y, w, h);
            return;
        }
        wxGraphicsContext& gc = *target_.Graphics();
        gc.SetBrush(target_.SolidBrush(ArgbColour(argb_)));
        gc.SetPen(wxNullGraphicsPen);
        gc.DrawRectangle(x, y, w, h);
    }

private:
    // Fills a rectangle of whole pixels in place; false where Cairo must.
    bool Direct(double x, double y, double w, double h) {
        constexpr double kMost = 1 << 24;
        for (double v : {x, y, w, h})
            if (v != std::floor(v) || std::abs(v) > kMost) return false;
        if (!direct_) {
            const CairoPixels* pixels = target_.Pixels();
            if (!pixels) return false;
            direct_.emplace(*pixels, argb_);
        }
        direct_->Fill(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
                      static_cast<int>(h));
        return true;
    }

    WxChartDC& target_;
    const uint32_t argb_;
    cairo_t* const cr_;
    std::optional<CairoDirectBlend> direct_;
    bool any_ = false;
};

// A polygon through pixel centres filled odd-even without anti-aliasing straight into the pixels
// of an image surface, as Cairo's one-bit scan converter fills it; false where Cairo must fill it
// (no such pixels, anti-aliasing on, an outline reaching out of the clip, whose sides Cairo cuts
// at it, or one of level and upright sides only but a rectangle, which Cairo fills as boxes; a
// rectangle's box is its pixels from its first corner to its opposite one, that one excluded, as
// Cairo's box and its scan converter both give it). In Cairo's fixed point (1/256 of a pixel) an
// edge covers the rows from its top's pixel row to its bottom's, where it crosses the row at
// x = p1.x + floor((row + 127/256 - p1.y) * dx / dy); a row's spans run from the pixel of one
// crossing, floor(x + 127/256), to that of the next inside, cut to the columns of the sides'
// ends (level ones left out), and two spans a pixel or less apart are one.
//
// Whether the polygon can be filled so on the context drawing into those pixels (FillPolygonPixels
// then fills it).
bool PolygonFitsPixels(cairo_t* cr, const CairoPixels& pixels, int count,
                       const ChartPoint* points) {
    if (!cr || cairo_get_antialias(cr) != CAIRO_ANTIALIAS_NONE || !pixels.ok()) return false;
    bool slanted = false;
    for (int i = 0; i < count; ++i) {
        // Each point's pixel inside the clip (so is the fill's whole extent).
        const ChartPoint& p = points[i];
        const ChartPoint& q = points[(i + 1) % count];
        if (p.x < pixels.left() || p.x >= pixels.right() || p.y < pixels.top() ||
            p.y >= pixels.bottom())
            return false;
        slanted |= p.x != q.x && p.y != q.y;
    }
    if (slanted) return true;
    const ChartPoint* p = points;
    return count == 4 &&
           ((p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y) ||
            (p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x));
}

// Whole pixels to fill: columns from..to-1 of `rows` rows from `row`.
struct Span {
    int row, from, to, rows;
};

// The spans of such a polygon, top to bottom (they depend on the points alone, not on the
// pixels: the clip cuts them when they are filled).
void PolygonSpans(int count, const ChartPoint* points, std::vector<Span>& spans) {
    spans.clear();
    bool slanted = false;
    for (int i = 0; i < count; ++i) {
        const ChartPoint& p = points[i];
        const ChartPoint& q = points[(i + 1) % count];
        slanted |= p.x != q.x && p.y != q.y;
    }
    if (!slanted) {  // a box
        const ChartPoint* p = points;
        const int x0 = std::min(p[0].x, p[2].x), y0 = std::min(p[0].y, p[2].y);
        const int w = std::abs(p[2].x - p[0].x), h = std::abs(p[2].y - p[0].y);
        if (w > 0 && h > 0) spans.push_back({y0, x0, x0 + w, h});
        return;
    }

    // Each side as Cairo steps it down its rows: the crossing's whole and remainder parts.
    struct Edge {
        int top, bottom;  // the rows it crosses, bottom excluded
        int64_t x = 0, rem = 0, stepX = 0, stepRem = 0, dy = 0;
    };
    std::vector<Edge> edges;
    edges.reserve(count);
    const auto floorDiv = [](int64_t a, int64_t b) {  // b > 0
        const int64_t q = a / b;
        return q * b > a ? q - 1 : q;
    };
    // Cairo cuts the spans to the columns its sides' ends span: a crossing sampled just above a
    // shallow side's top can lie a pixel or more beyond them.
    int minX = INT_MAX, maxX = INT_MIN;
    for (int i = 0; i < count; ++i) {
        ChartPoint p = points[i], q = points[(i + 1) % count];
        if (p.y == q.y) continue;  // a level side crosses no row's sample
        if (p.y > q.y) std::swap(p, q);
        minX = std::min({minX, p.x, q.x}), maxX = std::max({maxX, p.x, q.x});
        Edge e{p.y, q.y};
        const int64_t x1 = int64_t{p.x} * 256 + 128, dx = int64_t{q.x - p.x} * 256;
        e.dy = int64_t{q.y - p.y} * 256;
        // Sampled 127/256 below the row's top: (row + 127/256 - p1.y) is 127 - 128 at the first.
        const int64_t a = -1 * dx;
        e.x = x1 + floorDiv(a, e.dy);
        e.rem = a - floorDiv(a, e.dy) * e.dy - e.dy;  // in [-dy, 0)
        e.stepX = floorDiv(256 * dx, e.dy);
        e.stepRem = 256 * dx - e.stepX * e.dy;  // in [0, dy)
        edges.push_back(e);
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& l, const Edge& r) { return l.top < r.top; });
    std::vector<Edge> active;
    std::vector<int64_t> crossings;
    size_t next = 0;
    while (next < edges.size() || !active.empty()) {
        const int row = active.empty() ? edges[next].top : active.front().top;
        while (next < edges.size() && edges[next].top <= row) active.push_back(edges[next++]);
        crossings.clear();
        for (Edge& e : active) {
            crossings.push_back(e.x);
            e.top = row + 1;  // stepped to the next row
            e.x += e.stepX;
            e.rem += e.stepRem;
            if (e.rem >= 0) ++e.x, e.rem -= e.dy;
        }
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [](const Edge& e) { return e.top >= e.bottom; }),
                     active.end());
        std::sort(crossings.begin(), crossings.end());
        // Cairo's converter takes the pixel of a crossing at x + 127/256.
        const auto pixel = [](int64_t fixed) { return static_cast<int>((fixed + 127) >> 8); };
        // Odd-even: inside after each odd crossing.
        int start = 0;
        for (size_t k = 0; k < crossings.size(); ++k) {
            const int at = pixel(crossings[k]);
            if (k % 2 == 0) {
                if (k == 0 || pixel(crossings[k - 1]) + 1 < at) start = at;
                continue;
            }
            const bool joined = k + 1 < crossings.size() && pixel(crossings[k + 1]) <= at + 1;
            if (joined) continue;
            const int from = std::max(start, minX), to = std::min(at, maxX + 1);
            if (from < to) spans.push_back({row, from, to, 1});
        }
    }
}

void FillSpans(const CairoPixels& pixels, const std::vector<Span>& spans, uint32_t argb) {
    if (spans.empty()) return;
    CairoDirectBlend blend(pixels, argb);
    for (const Span& s : spans) blend.Fill(s.from, s.row, s.to - s.from, s.rows);
}

void FillPolygonPixels(const CairoPixels& pixels, int count, const ChartPoint* points,
                       uint32_t argb) {
    std::vector<Span> spans;
    PolygonSpans(count, points, spans);
    FillSpans(pixels, spans, argb);
}

// The polygon filled in place where it can be; false where Cairo must fill it.
bool FillPolygonInPlace(WxChartDC& target, int count, const ChartPoint* points, uint32_t argb) {
    cairo_t* cr = target.Cairo();
    const CairoPixels* pixels = target.Pixels();
    if (!pixels || !PolygonFitsPixels(cr, *pixels, count, points)) return false;
    FillPolygonPixels(*pixels, count, points, argb);
    return true;
}

void Fill(WxChartDC& target, double x, double y, double w, double h, uint32_t argb) {
    SolidBoxes(target, argb).Add(x, y, w, h);
}

// A horizontal or vertical line from (x1, y1) to (x2, y2), both ends included, as a fill of
// whole pixels across the pen's width.
void AxisLine(SolidBoxes& boxes, int x1, int y1, int x2, int y2, float width) {
    const int t = graph::PenPixels(width);
    const int off = (t - 1) / 2;
    if (y1 == y2) {
        const int lo = std::min(x1, x2), hi = std::max(x1, x2);
        boxes.Add(lo, y1 - off, hi - lo + 1, t);
    } else {
        const int lo = std::min(y1, y2), hi = std::max(y1, y2);
        boxes.Add(x1 - off, lo, t, hi - lo + 1);
    }
}

void AxisLine(WxChartDC& target, int x1, int y1, int x2, int y2, uint32_t colour, float width) {
    SolidBoxes boxes(target, colour);
    AxisLine(boxes, x1, y1, x2, y2, width);
}

// The same dashed: 4 widths on, 2 off, from the first end.
void DashLine(WxChartDC& target, int x1, int y1, int x2, int y2, uint32_t colour, float width) {
    const bool across = y1 == y2;
    const int from = across ? x1 : y1, to = across ? x2 : y2;
    const int step = to >= from ? 1 : -1;
    const int length = std::abs(to - from) + 1;
    const double on = 4.0 * std::max(width, 1.0f), off = 2.0 * std::max(width, 1.0f);
    SolidBoxes dashes(target, colour);
    for (double p = 0; p < length; p += on + off) {
        const int a = static_cast<int>(p);
        const int b = std::min(length, static_cast<int>(p + on)) - 1;
        if (b < a) continue;
        const int pa = from + step * a, pb = from + step * b;
        if (across)
            AxisLine(dashes, pa, y1, pb, y1, width);
        else
            AxisLine(dashes, x1, pa, x1, pb, width);
    }
}

// The wx stops of a gradient, worked out once per (focus, colours) and kept: a chart's columns
// and candles share a few. UI thread only, like all drawing.
const wxGraphicsGradientStops& KeptStops(double focus, uint32_t first, uint32_t second) {
    static std::map<std::tuple<double, uint32_t, uint32_t>, wxGraphicsGradientStops> kept;
    const auto key = std::make_tuple(focus, first, second);
    auto found = kept.find(key);
    if (found != kept.end()) return found->second;
    if (kept.size() >= 512) kept.clear();  // a bound for ever-changing colours
    const auto stops = graph::GradientStops(focus, first, second);
    wxGraphicsGradientStops gs(ArgbColour(stops.front().colour), ArgbColour(stops.back().colour));
    for (size_t i = 1; i + 1 < stops.size(); ++i)
        gs.Add(ArgbColour(stops[i].colour), static_cast<float>(stops[i].position));
    return kept.emplace(key, gs).first->second;
}

// A Cairo linear pattern of a gradient over [0, length) along its axis, with the stops a
// graphics brush of the kept stops gets; kept per (focus, colours, length, axis), like the
// stops: the columns and candles of a chart share a few widths. UI thread only.
cairo_pattern_t* KeptPattern(double focus, uint32_t first, uint32_t second, int length,
                             bool vertical) {
    wxASSERT_MSG(wxIsMainThread(), "chart gradients are drawn on the UI thread");
    using Owned = std::unique_ptr<cairo_pattern_t, void (*)(cairo_pattern_t*)>;
    static std::map<std::tuple<double, uint32_t, uint32_t, int, bool>, Owned> kept;
    const auto key = std::make_tuple(focus, first, second, length, vertical);
    auto found = kept.find(key);
    if (found != kept.end()) return found->second.get();
    if (kept.size() >= 512) kept.clear();  // a bound for ever-changing colours
    Owned pattern(vertical ? cairo_pattern_create_linear(0, 0, 0, length)
                           : cairo_pattern_create_linear(0, 0, length, 0),
                  cairo_pattern_destroy);
    const wxGraphicsGradientStops& stops = KeptStops(focus, first, second);
    for (unsigned i = 0; i < stops.GetCount(); ++i) {
        const wxGraphicsGradientStop stop = stops.Item(i);
        const wxColour c = stop.GetColour();
        cairo_pattern_add_color_stop_rgba(pattern.get(), stop.GetPosition(), c.Red() / 255.0,
                                          c.Green() / 255.0, c.Blue() / 255.0, c.Alpha() / 255.0);
    }
    return kept.emplace(key, std::move(pattern)).first->second.get();
}

// The premultiplied pixels of n places of a gradient pattern along its axis from place `first`
// (place k is the pixel whose centre lies k + 1/2 along), as Cairo's fill fetches them: the
// pattern filled into a line of its own. Empty if it could not be drawn.
std::vector<uint32_t> DrawnGradientLine(cairo_pattern_t* pattern, int first, int n, bool vertical) {
    std::vector<uint32_t> line;
    CairoSurface surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, vertical ? 1 : n, vertical ? n : 1));
    if (!surface.ok()) return line;
    cairo_t* cr = cairo_create(surface.get());
    cairo_matrix_t place;
    cairo_matrix_init_translate(&place, vertical ? 0 : first - 0.5, vertical ? first - 0.5 : 0);
    cairo_pattern_set_matrix(pattern, &place);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, 0, 0, vertical ? 1 : n, vertical ? n : 1);
    cairo_fill(cr);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    if (!drawn) return line;
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int step = vertical ? cairo_image_surface_get_stride(surface.get()) : 4;
    line.resize(n);
    for (int k = 0; k < n; ++k) std::memcpy(&line[k], data + static_cast<size_t>(k) * step, 4);
    return line;
}

// A gradient fill written straight into the pixels of an image surface: the pattern's pixels
// along the axis, drawn once per paint for each place and size on its brush (a chart's candles
// and columns share a few), blended over each row (or across each row of a vertical one) as
// Cairo's fill blends them. Every row of a horizontal gradient takes the same places, each row
// of a vertical one a place of its own; the line starts where the fill, cut to the clip, starts,
// as Cairo's fill steps along it. False where the pixels cannot be written.
bool GradientInPlace(WxChartDC& target, cairo_pattern_t* pattern, const graph::GradientFill& f,
                     bool vertical) {
    const CairoPixels* pixels = target.Pixels();
    if (!pixels) return false;
    int x0 = f.x, y0 = f.y, x1 = f.x + f.w, y1 = f.y + f.h;
    if (!pixels->Cut(x0, y0, x1, y1)) return true;  // wholly clipped
    const int first = (vertical ? y0 : x0) - f.brush.from, n = vertical ? y1 - y0 : x1 - x0;
    const WxChartDC::GradientLineKey key{f.focus,  f.first, f.second, f.brush.to - f.brush.from,
                                         vertical, first,   n};
    auto& lines = target.GradientLines();
    auto found = lines.find(key);
    if (found == lines.end())
        found = lines.emplace(key, DrawnGradientLine(pattern, first, n, vertical)).first;
    if (found->second.size() != static_cast<size_t>(n)) return false;
    CairoBlendLine(*pixels, found->second.data(), vertical, x0, y0, x1 - x0, y1 - y0);
    return true;
}

// A linear brush of a gradient fill along its axis; pixel centres sit half a pixel in. On a
// Cairo context the kept pattern of its length is moved onto the fill (a translation by the
// brush's start, which gives each pixel the same place on the gradient as a brush made
// there), or its pixels written in place; elsewhere the context makes the brush.
void FillGradient(WxChartDC& target, const graph::GradientFill& f, bool vertical) {
    if (f.w <= 0 || f.h <= 0) return;
    wxGraphicsContext& gc = *target.Graphics();
    if (f.first == f.second) {
        Fill(target, f.x, f.y, f.w, f.h, f.first);
        return;
    }
    const double from = f.brush.from + 0.5, to = f.brush.to + 0.5;
    if (cairo_t* cr = target.Cairo()) {
        cairo_pattern_t* pattern =
            KeptPattern(f.focus, f.first, f.second, f.brush.to - f.brush.from, vertical);
        if (GradientInPlace(target, pattern, f, vertical)) return;
        cairo_matrix_t place;
        if (vertical)
            cairo_matrix_init_translate(&place, 0, -from);
        else
            cairo_matrix_init_translate(&place, -from, 0);
        cairo_pattern_set_matrix(pattern, &place);
        CairoSave saved(cr);
        cairo_set_source(cr, pattern);
        cairo_rectangle(cr, f.x, f.y, f.w, f.h);
        cairo_fill(cr);
        return;
    }
    const wxGraphicsGradientStops& gs = KeptStops(f.focus, f.first, f.second);
    if (vertical)
        gc.SetBrush(gc.CreateLinearGradientBrush(0, from, 0, to, gs));
    else
        gc.SetBrush(gc.CreateLinearGradientBrush(from, 0, to, 0, gs));
    wxGraphicsPath path = gc.CreatePath();
    path.AddRectangle(f.x, f.y, f.w, f.h);
    gc.FillPath(path);
}

// The rectangle (rx, ry, rw, rh) filled with a radial fade from the colour at the centre of
// the ellipse box (ex, ey, ew, eh) to transparent at its edge; nothing outside the ellipse.
void Glow(WxChartDC& target, int rx, int ry, int rw, int rh, double ex, double ey, double ew,
          double eh, const uint32_t* colour) {
    if (!colour || rw <= 0 || rh <= 0 || ew <= 0 || eh <= 0) return;
    ShapeScope scope(target);
    wxGraphicsContext* gc = scope.gc();
    if (!gc) return;
    gc->PushState();
    gc->Clip(rx, ry, rw, rh);
    gc->Translate(ex + ew / 2.0, ey + eh / 2.0);
    gc->Scale(ew / 2.0, eh / 2.0);
    gc->SetBrush(gc->CreateRadialGradientBrush(0, 0, 0, 0, 1.0, ArgbColour(*colour),
                                               ArgbColour(*colour & 0x00FFFFFFu)));
    wxGraphicsPath path = gc->CreatePath();
    path.AddCircle(0, 0, 1.0);
    gc->FillPath(path);
    gc->PopState();
}

// A smooth stroke is drawn as a coverage mask of its own (see gui/StrokeMask.h: each pixel's
// exact share at the edges, closer to the true area than Cairo's finest stroke, which samples 15
// rows per pixel) composited in its colour, for a fraction of the stroke's cost. Where that cannot
// be, Cairo strokes it, one this faint (a line's glow) on its 4x4 sample grid instead of its
// finest: about a tenth off at the edges, which at this alpha moves a pixel by about a colour
// level.
constexpr uint32_t kFaintAlpha = 16;

// The smooth stroke as a mask composited on the Cairo context; false when the context is not
// drawn at whole pixels (a scale, a turn or a fractional shift) or the stroke's box is too big,
// and then nothing is drawn.
bool MaskOnCairo(cairo_t* cr, StrokeMask& mask, int count, const ChartPoint* points,
                 uint32_t colour, float width) {
    StrokeMask::Box clip;
    switch (PlanStrokeMask(cr, count, points, width, clip)) {
        case StrokePlan::kNothing:
            return true;
        case StrokePlan::kCairo:
            return false;
        case StrokePlan::kMask:
            break;
    }
    const wxColour c = ArgbColour(colour);
    const std::vector<StrokeMask::Band>& bands = mask.Stroke(points, count, width, clip);
    {
        CairoDirectBlend direct(cr, static_cast<uint32_t>(c.Alpha()) << 24 |
                                        static_cast<uint32_t>(c.Red()) << 16 |
                                        static_cast<uint32_t>(c.Green()) << 8 | c.Blue());
        if (direct.ok()) {
            for (const StrokeMask::Band& band : bands)
                direct.Mask(band.bits, band.stride, band.box.x, band.box.y, band.box.w, band.box.h);
            return true;
        }
    }
    CairoSave keep(cr);
    cairo_set_source_rgba(cr, c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0,
                          c.Alpha() / 255.0);
    for (const StrokeMask::Band& band : bands) {
        CairoSurface surface(cairo_image_surface_create_for_data(
            const_cast<unsigned char*>(band.bits), CAIRO_FORMAT_A8, band.box.w, band.box.h,
            band.stride));
        if (surface.ok()) cairo_mask_surface(cr, surface.get(), band.box.x, band.box.y);
    }
    return true;
}

// A polyline stroked straight on the Cairo context, as wx would stroke it with the line pen
// (butt caps; round joins and anti-aliased when smooth, else miter joins and aliased) but
// without a wx path object, which makes a Cairo context of its own for every path. The
// context's state is given back.
void StrokeOnCairo(cairo_t* cr, int count, const ChartPoint* points, double shift, uint32_t colour,
                   float width, bool smooth) {
    CairoSave keep(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, points[0].x + shift, points[0].y + shift);
    for (int i = 1; i < count; ++i) cairo_line_to(cr, points[i].x + shift, points[i].y + shift);
    const wxColour c = ArgbColour(colour);
    cairo_set_source_rgba(cr, c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0,
                          c.Alpha() / 255.0);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, smooth ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
    cairo_set_dash(cr, nullptr, 0, 0.0);
    if (!smooth)
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    else if (graph::Alpha(colour) < kFaintAlpha)
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
    else
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_stroke(cr);
}

// A graphics DC hands a text colour on to its context by making the font again: skipped when the
// colour is already the DC's.
void SetTextColour(wxDC& dc, const wxColour& colour) {
    if (dc.GetTextForeground() != colour) dc.SetTextForeground(colour);
}

// The text at (x, y) as the DC draws it. On a graphics DC it goes straight to the DC's context:
// the same drawing, less the DC's bounding-box update, which measures the text again. Other
// DCs, other logical functions (a graphics DC draws no text under some) and multi-line texts
// go the DC's way.
void DrawDcText(wxDC& dc, const wxString& text, int x, int y) {
    wxGraphicsContext* gc = dynamic_cast<wxGCDC*>(&dc) ? dc.GetGraphicsContext() : nullptr;
    if (!gc || dc.GetLogicalFunction() != wxCOPY ||
        gc->GetCompositionMode() != wxCOMPOSITION_OVER || text.find('\n') != wxString::npos) {
        dc.DrawText(text, x, y);
        return;
    }
    if (dc.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT)
        gc->DrawText(text, x, y);
    else
        gc->DrawText(text, x, y, gc->CreateBrush(wxBrush(dc.GetTextBackground())));
}

// Restores the DC's text colours and background mode.
class TextScope {
public:
    explicit TextScope(wxDC& dc)
        : dc_(dc),
          fore_(dc.GetTextForeground()),
          back_(dc.GetTextBackground()),
          mode_(dc.GetBackgroundMode()) {}
    ~TextScope() {
        SetTextColour(dc_, fore_);
        dc_.SetTextBackground(back_);
        dc_.SetBackgroundMode(mode_);
    }
    TextScope(const TextScope&) = delete;
    TextScope& operator=(const TextScope&) = delete;

private:
    wxDC& dc_;
    wxColour fore_, back_;
    int mode_;
};

// One text of a canvas call in the DC's font. Where the target keeps laid-out texts, its
// measure and each of its draws share one layout; else the DC measures it once and draws it.
class CanvasText {
public:
    CanvasText(WxChartDC& target, std::string_view utf8)
        : target_(target), laid_(target.LaidOut(utf8)) {
        if (laid_) {
            extent_ = wxSize(laid_->width, laid_->height);
        } else {
            text_ = Wx(utf8);
            if (!text_.empty()) extent_ = target.DC().GetTextExtent(text_);
        }
    }
    CanvasText(const CanvasText&) = delete;
    CanvasText& operator=(const CanvasText&) = delete;

    bool empty() const { return !laid_ && text_.empty(); }
    // The target's layout of the text, or null where the DC measures and draws it.
    WxChartDC::LaidText* Laid() const { return laid_; }
    const wxSize& Extent() const { return extent_; }

    // The text with its top left at (x, y), clipped to the rectangle, in the colour, on a
    // background of its extent when one is given. The DC's way sets the DC's text colours and
    // background mode for it: callers keep them with a TextScope.
    void Draw(int x, int y, const wxRect& clip, const wxColour& colour,
              const wxColour* background) const {
        if (laid_) {
            target_.DrawLaid(*laid_, x, y, colour, background, clip);
            return;
        }
        wxDC& dc = target_.DC();
        SetTextColour(dc, colour);
        if (background) {
            dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
            dc.SetTextBackground(*background);
        } else {
            dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        }
        wxDCClipper clipper(dc, clip);
        DrawDcText(dc, text_, x, y);
    }

private:
    WxChartDC& target_;
    WxChartDC::LaidText* laid_;
    wxString text_;
    wxSize extent_;
};

// Where the format flags place a text of an extent in the rectangle (one line).
wxPoint Placed(const wxSize& extent, int x, int y, int w, int h, unsigned flags) {
    int tx = x, ty = y;
    if (flags & textflag::kRight)
        tx = x + w - extent.GetWidth();
    else if (flags & textflag::kCenter)
        tx = x + (w - extent.GetWidth()) / 2;
    if (flags & textflag::kVCenter) ty = y + (h - extent.GetHeight()) / 2;
    return {tx, ty};
}

// The text placed in the rectangle by the format flags, one line, clipped to the rectangle.
void PlaceText(const CanvasText& text, int x, int y, int w, int h, unsigned flags,
               const wxColour& colour, const wxColour* background = nullptr) {
    if (w <= 0 || h <= 0 || text.empty()) return;
    const wxPoint at = Placed(text.Extent(), x, y, w, h, flags);
    text.Draw(at.x, at.y, wxRect(x, y, w, h), colour, background);
}

// A text with a halo: the text placed as PlaceText places it, drawn in the halo colour at each
// one-pixel offset of the halo with its rectangle moved alike, then in its colour. One layout
// (or one measure) serves the nine draws.
void HaloText(WxChartDC& target, std::string_view utf8, int x, int y, int w, int h,
              uint32_t textColour, const uint32_t* haloColour, unsigned flags) {
    if (w <= 0 || h <= 0 || utf8.empty()) return;
    const CanvasText text(target, utf8);
    if (text.empty()) return;
    const wxPoint at = Placed(text.Extent(), x, y, w, h, flags);
    const wxRect rect(x, y, w, h);
    if (!haloColour) {
        text.Draw(at.x, at.y, rect, RgbColour(textColour), nullptr);
        return;
    }
    if (WxChartDC::LaidText* laid = text.Laid()) {
        target.DrawLaidHaloed(*laid, at.x, at.y, RgbColour(*haloColour), RgbColour(textColour),
                              rect);
        return;
    }
    const wxColour halo = RgbColour(*haloColour);
    for (const auto& d : WxChartDC::kHalo)
        text.Draw(at.x + d[0], at.y + d[1], wxRect(x + d[0], y + d[1], w, h), halo, nullptr);
    text.Draw(at.x, at.y, rect, RgbColour(textColour), nullptr);
}

}  // namespace

const CCanvasGdi* CCanvasGdi::Shared() {
    static const CCanvasGdi canvas;
    return &canvas;
}

void CCanvasGdi::BeginStrokeRun(ChartDC& g) const {
    if (auto* t = dynamic_cast<WxChartDC*>(&g)) t->BeginStrokeRun();
}

void CCanvasGdi::EndStrokeRun(ChartDC& g) const {
    if (auto* t = dynamic_cast<WxChartDC*>(&g)) t->EndStrokeRun();
}

void CCanvasGdi::DrawHLine(ChartDC& g, int x, int y, int w, uint32_t colour, float width) const {
    WxChartDC* t = Target(g);
    if (!t) return;
    ShapeScope s(*t);
    if (s.gc()) AxisLine(*t, x + 1, y, x + w - 2, y, colour, width);
}

void CCanvasGdi::DrawVLine(ChartDC& g, int x, int y, int h, uint32_t colour) const {
    WxChartDC* t = Target(g);
    if (!t) return;
    ShapeScope s(*t);
    if (s.gc()) AxisLine(*t, x, y + 1, x, y + h - 2, colour, 1.0f);
}

void CCanvasGdi::DrawHDashLine(ChartDC& g, int x, int y, int w, uint32_t colour,
                               float width) const {
    WxChartDC* t = Target(g);
    if (!t) return;
    ShapeScope s(*t);
    if (s.gc()) DashLine(*t, x + 1, y, x + w - 2, y, colour, width);
}

void CCanvasGdi::DrawVDashLine(ChartDC& g, int x, int y, int h, uint32_t colour,
                               float width) const {
    WxChartDC* t = Target(g);
    if (!t) return;
    ShapeScope s(*t);
    if (s.gc()) DashLine(*t, x, y + 1, x, y + h - 2, colour, width);
}

void CCanvasGdi::DrawTick(ChartDC& g, int x, int y, int w, int h, uint32_t colour,
                          float width) const {
    WxChartDC* t = Target(g);
    if (!t) return;
    ShapeScope s(*t);
    if (!s.gc()) return;
    const int cx = graph::TickColumn(x, w);
    if (h == 1)
        Fill(*t, cx, y, 1, 1, colour);
    else
        AxisLine(*t, cx, y, cx, y + h - 1, colour, width);
}

void CCanvasGdi::DrawPolyline(ChartDC& g, int count, const ChartPoint* points, uint32_t colour,
                              float width, bool smooth) const {
    WxChartDC* t = dynamic_cast<WxChartDC*>(&g);
    if (!t || count < 2 || !points) return;
    // Inside a stroke run a smooth stroke's mask may wait to be made with the others.
    if (smooth && t->HoldStroke(count, points, colour, width)) return;
    t->DrawHeld();
    wxGraphicsContext* gc = t->Graphics();
    if (!gc) return;
    // Smooth lines take pixel corners as their coordinates (half-pixel offset), the others
    // pixel centres.
    const double shift = smooth ? 0.0 : 0.5;
    if (cairo_t* cr = NativeCairo(*gc)) {
        if (!smooth || !MaskOnCairo(cr, t->LineMask(), count, points, colour, width))
            StrokeOnCairo(cr, count, points, shift, colour, width, smooth);
        return;
    }
    ShapeScope s(*t);
    wxGraphicsPath path = gc->CreatePath();
    path.MoveToPoint(points[0].x + shift, points[0].y + shift);
    for (int i = 1; i < count; ++i) path.AddLineToPoint(points[i].x + shift, points[i].y + shift);
    if (smooth) gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    gc->SetPen(t->LinePen(ArgbColour(colour), width, smooth ? wxJOIN_ROUND : wxJOIN_MITER));
    gc->StrokePath(path);
    if (smooth) gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

void CCanvasGdi::DrawRect(ChartDC& g, int x, int y, int w, int h, uint32_t colour) const {
    WxChartDC* t = Target(g);
    if (!t || w <= 0 || h <= 0) return;
    ShapeScope s(*t);
    wxGraphicsContext* gc = s.gc();
    if (!gc) return;
    if (w == 1 || h == 1) {
        Fill(*t, x, y, w, h, colour);
        return;
    }
    SolidBoxes outline(*t, colour);
    outline.Add(x, y, w, 1);
    outline.Add(x, y + h - 1, w, 1);
    outline.Add(x, y + 1, 1, h - 2);
    outline.Add(x + w - 1, y + 1, 1, h - 2);
}

void CCanvasGdi::FillRect(ChartDC& g, int x, int y, int w, int h, uint32_t colour) const {
    WxChartDC* t = Target(g);
    if (!t) return;
    ShapeScope s(*t);
    if (s.gc()) Fill(*t, x, y, w, h, colour);
}

void CCanvasGdi::FillPolygon(ChartDC& g, int count, const ChartPoint* points,
                             uint32_t colour) const {
    WxChartDC* t = dynamic_cast<WxChartDC*>(&g);
    if (!t || count < 3 || !points) return;
    // Between held strokes a fill filled in place waits with them (a series band between its
    // glows and its line), so the run's masks are still made together; its spans are worked out
    // with the masks, on any thread, and filled at its turn.
    struct Held {
        std::vector<ChartPoint> outline;
        std::vector<Span> spans;
    };
    if (t->HoldsStrokes()) {
        auto held = std::make_shared<Held>();
        const bool waits = t->HoldDrawing(
            [&](const CairoPixels& pixels) {
                return PolygonFitsPixels(t->HeldCairo(), pixels, count, points);
            },
            [held, outline = std::vector<ChartPoint>(points, points + count)]() mutable {
                held->outline = std::move(outline);
                PolygonSpans(static_cast<int>(held->outline.size()), held->outline.data(),
                             held->spans);
            },
            [held, colour](const CairoPixels& pixels) { FillSpans(pixels, held->spans, colour); });
        if (waits) return;
    }
    t->DrawHeld();
    if (FillPolygonInPlace(*t, count, points, colour)) return;
    if (cairo_t* cr = t->Cairo()) {
        // The context's own path fill with the solid brush, without a wx path object.
        const wxColour c = ArgbColour(colour);
        CairoSave keep(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, points[0].x + 0.5, points[0].y + 0.5);
        for (int i = 1; i < count; ++i) cairo_line_to(cr, points[i].x + 0.5, points[i].y + 0.5);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0,
                              c.Alpha() / 255.0);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
        return;
    }
    ShapeScope s(*t);
    wxGraphicsContext* gc = s.gc();
    if (!gc) return;
    wxGraphicsPath path = gc->CreatePath();
    path.MoveToPoint(points[0].x + 0.5, points[0].y + 0.5);
    for (int i = 1; i < count; ++i) path.AddLineToPoint(points[i].x + 0.5, points[i].y + 0.5);
    path.CloseSubpath();
    gc->SetBrush(t->SolidBrush(ArgbColour(colour)));
    gc->FillPath(path, wxODDEVEN_RULE);
}

void CCanvasGdi::DrawRing(ChartDC& g, int x, int y, int w, int h, const uint32_t* colour,
                          int alpha) const {
    WxChartDC* t = Target(g);
    if (!t || !colour || w <= 0 || h <= 0) return;
    ShapeScope s(*t);
    wxGraphicsContext* gc = s.gc();
    if (!gc) return;
    const uint32_t ring = graph::WithAlpha(*colour, std::clamp(alpha, 0, 255));
    if (w == 1 && h == 1) {
        Fill(*t, x, y, 1, 1, ring);
        return;
    }
    const float pen = w < 24 ? 2.0f : 3.0f;
    if (w == 1) {
        AxisLine(*t, x, y, x, y + h - 1, ring, pen);
        return;
    }
    if (h == 1) {
        AxisLine(*t, x, y, x + w - 1, y, ring, pen);
        return;
    }
    const bool switched = gc->GetAntialiasMode() == wxANTIALIAS_NONE;
    if (switched) gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    wxGraphicsPath halo = gc->CreatePath();
    halo.AddEllipse(x + 1, y + 1, w - 1, h - 1);
    gc->SetPen(t->LinePen(ArgbColour(graph::WithAlpha(*colour, 32)), 2.0 * pen, wxJOIN_MITER));
    gc->StrokePath(halo);
    wxGraphicsPath outline = gc->CreatePath();
    outline.AddEllipse(x, y, w - 1, h - 1);
    gc->SetPen(t->LinePen(ArgbColour(ring), pen, wxJOIN_MITER));
    gc->StrokePath(outline);
    if (switched) gc->SetAntialiasMode(wxANTIALIAS_NONE);
}

void CCanvasGdi::FillGlow(ChartDC& g, int rx, int ry, int rw, int rh, int cx, int cy, int ew,
                          int eh, const uint32_t* colour) const {
    WxChartDC* t = Target(g);
    if (!t || ew <= 0 || eh <= 0) return;
    Glow(*t, rx, ry, rw, rh, cx - ew / 2 - 1, cy - eh / 2 - 1, 2 * (ew / 2) + 2, 2 * (eh / 2) + 2,
         colour);
}

void CCanvasGdi::FillGlowDown(ChartDC& g, int rx, int ry, int rw, int rh, int cx, int cy, int ew,
                              int eh, const uint32_t* colour) const {
    WxChartDC* t = Target(g);
    if (!t || ew <= 0 || eh <= 0) return;
    Glow(*t, rx, ry, rw, rh, cx - ew / 2 - 1, cy - eh / 2 - 1, 2 * (ew / 2) + 2, 2 * eh, colour);
}

void CCanvasGdi::FillGlowUp(ChartDC& g, int rx, int ry, int rw, int rh, int cx, int cy, int ew,
                            int eh, const uint32_t* colour) const {
    WxChartDC* t = Target(g);
    if (!t || ew <= 0 || eh <= 0) return;
    Glow(*t, rx, ry, rw, rh, cx - ew / 2 - 1, cy - eh / 2 - eh, 2 * (ew / 2) + 2, 2 * eh, colour);
}

void CCanvasGdi::FillGradientH(ChartDC& g, int x, int y, int w, int h, uint32_t colour1,
                               uint32_t colour2, int mode) const {
    WxChartDC* t = Target(g);
    if (!t) return;
    ShapeScope s(*t);
    if (!s.gc()) return;
    const graph::GradientPlan plan = graph::PlanGradient(false, x, y, w, h, colour1, colour2, mode);
    for (int i = 0; i < plan.count; ++i) FillGradient(*t, plan.fills[i], false);
}

void CCanvasGdi::FillGradientV(ChartDC& g, int x, int y, int w, int h, uint32_t colour1,
                               uint32_t colour2, int mode) const {
    WxChartDC* t = Target(g);
    if (!t) return;
    ShapeScope s(*t);
    if (!s.gc()) return;
    const graph::GradientPlan plan = graph::PlanGradient(true, x, y, w, h, colour1, colour2, mode);
    for (int i = 0; i < plan.count; ++i) FillGradient(*t, plan.fills[i], true);
}

void CCanvasGdi::DrawBevelPanel(ChartDC& g, int x, int y, int w, int h, uint32_t colour,
                                bool bottom) const {
    WxChartDC* t = Target(g);
    if (!t || w < 10 || h < 10) return;
    ShapeScope s(*t);
    wxGraphicsContext* gc = s.gc();
    if (!gc) return;
    // The colour holds inside a box (1 - 14/w, 1 - 14/h) of the outline's size and fades out
    // to its edge: over 7 pixels, or over half the side of a panel narrower than 14.
    const double fadeX = std::min(7.0, w / 2.0), fadeY = std::min(7.0, h / 2.0);
    wxImage image(w, h);
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    const auto inStrip = [&](int i, int j) {
        if (j < 4) return true;                               // top
        if (j < h - 6 && (i < 4 || i >= w - 6)) return true;  // left and right
        return bottom && j >= h - 6;                          // bottom
    };
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const size_t at = static_cast<size_t>(j) * w + i;
            rgb[at * 3] = graph::Red(colour);
            rgb[at * 3 + 1] = graph::Green(colour);
            rgb[at * 3 + 2] = graph::Blue(colour);
            if (!inStrip(i, j)) {
                alpha[at] = 0;
                continue;
            }
            // Distances of the pixel's centre from the outline, which runs from x to x + w.
            const double dx = std::min<double>(i, w - i), dy = std::min<double>(j, h - j);
            const double u = std::min(dx / fadeX, dy / fadeY);
            alpha[at] = static_cast<unsigned char>(
                std::lround(graph::Alpha(colour) * graph::SigmaBlend(1.0, std::min(u, 1.0))));
        }
    }
    gc->DrawBitmap(wxBitmap(image), x, y, w, h);
}

void CCanvasGdi::DrawText(ChartDC& g, int x, int y, int w, int h, uint32_t textColour,
                          const uint32_t* haloColour, std::string_view text, unsigned flags) const {
    WxChartDC* t = Target(g);
    if (!t || text.empty()) return;
    TextScope keep(t->DC());
    HaloText(*t, text, x, y, w, h, textColour, haloColour, flags | textflag::kSingleLine);
}

void CCanvasGdi::DrawVerticalText(ChartDC& g, int x, int minTop, int top, int w, int fontHeight,
                                  uint32_t textColour, uint32_t haloColour,
                                  std::string_view text) const {
    WxChartDC* t = Target(g);
    if (!t || text.empty() || fontHeight <= 0) return;
    wxDC& dc = t->DC();
    const graph::Cell cell = graph::CellInset(x, w);
    TextScope keep(dc);
    const wxFont previous = dc.GetFont();
    const wxFont font = ChartUiFont(UiFontChoice(), fontHeight, true);
    if (!font.IsOk()) return;
    dc.SetFont(font);

    const int cy = t->GetTextExtent(text).cy;
    const wxFontMetrics metrics = dc.GetFontMetrics();
    const int glyph = metrics.height - metrics.internalLeading + 1;
    const int step = glyph > 1 && glyph < cy ? glyph : cy;
    const int length = static_cast<int>(plat::Cp932Length(text));
    int cellTop = top >= 0 ? top + cy / 2 : std::max(minTop, -top - cy / 2 - (length * step) / 2);
    int cellLeft = cell.x;
    if (cell.w > cy) cellLeft += (cell.w - cy) / 2;

    ShapeScope shapes(*t);
    for (const graph::VerticalRow& row : graph::VerticalTextRows(text)) {
        const int u = row.glyph == graph::VerticalGlyph::kSmallKana ? cy / 10 : 0;
        const int left = cellLeft + u, rowTop = cellTop - u;
        if (row.glyph == graph::VerticalGlyph::kLongVowel) {
            const int b = std::max(1, cy / 10), l = (2 * cy) / 3;
            const int barLeft = left + (cy - b) / 2, barTop = rowTop + (cy - l) / 2;
            if (shapes.gc()) {
                Fill(*t, barLeft - 1, barTop - 1, b + 2, l + 2, haloColour | 0xFF000000u);
                Fill(*t, barLeft, barTop, b, l, textColour | 0xFF000000u);
            }
        } else {
            const unsigned flags = textflag::kCenter | textflag::kSingleLine;
            HaloText(*t, row.text, left, rowTop, cy, cy, textColour, &haloColour, flags);
        }
        cellTop += step;
    }
    dc.SetFont(previous);
}

void CCanvasGdi::DrawValueLabel(ChartDC& g, bool graphics, int x, int y, int w, int h,
                                uint32_t textColour, const uint32_t* backColour,
                                std::string_view text) const {
    WxChartDC* t = Target(g);
    if (!t) return;
    wxDC& dc = t->DC();
    if (graphics) {
        if (backColour) FillRect(g, x - 1, y, w + 1, h, *backColour);
        wxGraphicsContext* gc = t->Graphics();
        if (!gc || text.empty()) return;
        const wxString label = Wx(text);
        gc->SetFont(ChartUiFontPoints(2, 15.0, false), ArgbColour(textColour));
        wxDouble tw = 0, th = 0;
        gc->GetTextExtent(label, &tw, &th);
        // Ends at x + w - 1, centred on y + h/2 + 1.
        gc->DrawText(label, x + w - 1 - tw, y + h / 2 + 1 - th / 2);
        gc->SetFont(dc.GetFont(), dc.GetTextForeground());
        return;
    }
    if (!backColour) return;
    {
        TextScope keep(dc);
        const wxColour back = RgbColour(*backColour);
        PlaceText(CanvasText(*t, text), x, y, w, h, textflag::kRight | textflag::kSingleLine,
                  RgbColour(textColour), &back);
    }
    ShapeScope s(*t);
    if (s.gc() && h > 0) Fill(*t, x - 1, y, 1, h, *backColour | 0xFF000000u);
}

void CCanvasGdi::DrawLabelBox(ChartDC& g, int x, int y, int w, int h, uint32_t textColour,
                              uint32_t lineColour, std::string_view text,
                              uint32_t fillColour) const {
    WxChartDC* t = Target(g);
    if (!t) return;
    wxDC& dc = t->DC();
    {
        ShapeScope s(*t);
        if (s.gc()) Fill(*t, x, y, w, h, fillColour | 0xFF000000u);
    }
    const CanvasText label(*t, text);
    const int cx = label.Extent().GetWidth();
    {
        TextScope keep(dc);
        const wxColour back = RgbColour(lineColour);
        PlaceText(label, x + w - cx, y + 1, cx, h - 2, textflag::kRight | textflag::kSingleLine,
                  RgbColour(textColour), &back);
    }
    ShapeScope s(*t);
    if (s.gc() && h > 2) Fill(*t, x + w - cx - 1, y + 1, 1, h - 2, lineColour | 0xFF000000u);
}
