// The canvas of the windows drawn onto an offscreen bitmap, probed where a pixel shows a fault.
#include <cairo.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "PicturesTestApp.h"
#include "chart/core/GraphBase.h"
#include "chart/core/GraphMath.h"
#include "gui/CanvasGdi.h"
#include "gui/ChartDC.h"
#include "gui/StrokeBatch.h"

namespace {

class CanvasGdi : public picturestest::WxSuite {};

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// A white bitmap with a canvas target on it; Image() ends the drawing and reads it back.
class Surface {
public:
    explicit Surface(int w = 80, int h = 60) : bitmap_(w, h, 24) {
        dc_.SelectObject(bitmap_);
        dc_.SetBackground(*wxWHITE_BRUSH);
        dc_.Clear();
        target_ = std::make_unique<WxChartDC>(dc_);
    }
    WxChartDC& Target() { return *target_; }
    wxDC& DC() { return dc_; }
    const wxImage& Image() {
        if (target_) {
            target_.reset();
            dc_.SelectObject(wxNullBitmap);
            image_ = bitmap_.ConvertToImage();
        }
        return image_;
    }
    uint32_t At(int x, int y) {
        const wxImage& im = Image();
        return 0xFF000000u | uint32_t(im.GetRed(x, y)) << 16 | uint32_t(im.GetGreen(x, y)) << 8 |
               im.GetBlue(x, y);
    }
    bool White(int x, int y) { return At(x, y) == 0xFFFFFFFFu; }
    int NonWhite() {
        const wxImage& im = Image();
        int n = 0;
        for (int y = 0; y < im.GetHeight(); ++y)
            for (int x = 0; x < im.GetWidth(); ++x) n += !White(x, y);
        return n;
    }

private:
    wxBitmap bitmap_;
    wxMemoryDC dc_;
    std::unique_ptr<WxChartDC> target_;
    wxImage image_;
};

const CCanvas& Gdi() {
    return *CCanvasGdi::Shared();
}

// A white bitmap under a graphics DC, the chart pane's kind of target: there the target lays
// its texts out once and draws them itself. DC() is the graphics DC, for the DC's own calls.
class GraphicsSurface {
public:
    explicit GraphicsSurface(int w = 120, int h = 60) : bitmap_(w, h, 24), memory_(bitmap_) {
        memory_.SetBackground(*wxWHITE_BRUSH);
        memory_.Clear();
        dc_ = std::make_unique<wxGCDC>(memory_);
        dc_->SetFont(wxFont(wxFontInfo(10).FaceName(wxString::FromUTF8("IPAGothic"))));
        target_ = std::make_unique<WxChartDC>(*dc_);
    }
    WxChartDC& Target() { return *target_; }
    wxDC& DC() { return *dc_; }
    wxImage Image() {
        target_.reset();
        dc_.reset();
        memory_.SelectObject(wxNullBitmap);
        return bitmap_.ConvertToImage();
    }

private:
    wxBitmap bitmap_;
    wxMemoryDC memory_;
    std::unique_ptr<wxGCDC> dc_;
    std::unique_ptr<WxChartDC> target_;
};

// A white image under a graphics DC whose Cairo surface has a device scale, as a window's
// paint has under GDK_SCALE=2: the context's matrix stays whole while each unit is `scale`
// pixels.
class DeviceScaledSurface {
public:
    DeviceScaledSurface(int w, int h, double scale)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(w * scale),
                                              static_cast<int>(h * scale))) {
        cairo_surface_set_device_scale(surface_, scale, scale);
        cairo_t* cr = cairo_create(surface_);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        dc_ = std::make_unique<wxGCDC>(
            wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
        cairo_destroy(cr);  // the context holds its own reference
        dc_->SetFont(wxFont(wxFontInfo(10).FaceName(wxString::FromUTF8("IPAGothic"))));
        target_ = std::make_unique<WxChartDC>(*dc_);
    }
    ~DeviceScaledSurface() { cairo_surface_destroy(surface_); }
    DeviceScaledSurface(const DeviceScaledSurface&) = delete;
    DeviceScaledSurface& operator=(const DeviceScaledSurface&) = delete;
    WxChartDC& Target() { return *target_; }
    wxDC& DC() { return *dc_; }
    // The surface's pixels (each device pixel one image pixel).
    wxImage Image() {
        target_.reset();
        dc_.reset();
        cairo_surface_flush(surface_);
        const int w = cairo_image_surface_get_width(surface_);
        const int h = cairo_image_surface_get_height(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        wxImage image(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint32_t p = 0;
                std::memcpy(&p, data + static_cast<size_t>(y) * stride + 4 * x, 4);
                image.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            }
        }
        return image;
    }

private:
    cairo_surface_t* surface_;
    std::unique_ptr<wxGCDC> dc_;
    std::unique_ptr<WxChartDC> target_;
};

// A text placed in a rectangle by the flags and clipped to it, by the DC's own calls: what
// the canvas drew on a graphics DC before it kept its texts' layouts.
void DcText(wxDC& dc, const std::string& utf8, const wxRect& r, unsigned flags,
            const wxColour& colour, const wxColour* background = nullptr) {
    const wxString text = wxString::FromUTF8(utf8);
    const wxSize extent = dc.GetTextExtent(text);
    int x = r.x, y = r.y;
    if (flags & textflag::kRight)
        x = r.x + r.width - extent.GetWidth();
    else if (flags & textflag::kCenter)
        x = r.x + (r.width - extent.GetWidth()) / 2;
    if (flags & textflag::kVCenter) y = r.y + (r.height - extent.GetHeight()) / 2;
    dc.SetTextForeground(colour);
    dc.SetBackgroundMode(background ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
    if (background) dc.SetTextBackground(*background);
    wxDCClipper clip(dc, r);
    dc.DrawText(text, x, y);
}

int DifferingPixels(const wxImage& a, const wxImage& b) {
    int n = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            n += a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                 a.GetBlue(x, y) != b.GetBlue(x, y);
    return n;
}

// The pictures of one 80 x 60 case drawn through the canvas (draw(surface, true)) and the
// reference way (draw(surface, false)), each on a surface of its own: device-scaled where the
// case has a scale, else a graphics DC on a bitmap.
template <class Draw>
std::pair<wxImage, wxImage> DrawnAndExpected(double deviceScale, const Draw& draw) {
    if (deviceScale > 0) {
        DeviceScaledSurface canvas(80, 60, deviceScale), reference(80, 60, deviceScale);
        draw(canvas, true);
        draw(reference, false);
        return {canvas.Image(), reference.Image()};
    }
    GraphicsSurface canvas(80, 60), reference(80, 60);
    draw(canvas, true);
    draw(reference, false);
    return {canvas.Image(), reference.Image()};
}

// Pixels whose red or green is not full: what a fill coloured on white.
int ColouredPixels(const wxImage& image) {
    int coloured = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            coloured += image.GetRed(x, y) != 255 || image.GetGreen(x, y) != 255;
    return coloured;
}

}  // namespace

TEST_F(CanvasGdi, LinesCoverTheirSpansAndNothingBeside) {
    Surface s;
    Gdi().DrawHLine(s.Target(), 10, 5, 20, kRed, 1.0f);    // columns 11-28 of row 5
    Gdi().DrawVLine(s.Target(), 40, 10, 8, kBlue);         // rows 11-16 of column 40
    Gdi().DrawTick(s.Target(), 50, 20, 3, 5, kRed, 1.0f);  // column 51, rows 20-24
    Gdi().DrawRect(s.Target(), 60, 30, 10, 4, kBlue);      // outline 60-69 x 30-33
    Gdi().DrawHLine(s.Target(), 10, 40, 20, kRed, 2.0f);   // two rows thick
    EXPECT_TRUE(s.White(10, 5));
    EXPECT_EQ(s.At(11, 5), kRed);
    EXPECT_EQ(s.At(28, 5), kRed);
    EXPECT_TRUE(s.White(29, 5));
    EXPECT_TRUE(s.White(20, 4));
    EXPECT_TRUE(s.White(20, 6));
    EXPECT_TRUE(s.White(40, 10));
    EXPECT_EQ(s.At(40, 11), kBlue);
    EXPECT_EQ(s.At(40, 16), kBlue);
    EXPECT_TRUE(s.White(40, 17));
    EXPECT_TRUE(s.White(41, 12));
    EXPECT_EQ(s.At(51, 20), kRed);
    EXPECT_EQ(s.At(51, 24), kRed);
    EXPECT_TRUE(s.White(51, 25));
    EXPECT_TRUE(s.White(50, 22));
    EXPECT_EQ(s.At(60, 30), kBlue);
    EXPECT_EQ(s.At(69, 33), kBlue);
    EXPECT_TRUE(s.White(65, 31));
    EXPECT_TRUE(s.White(70, 31));
    EXPECT_TRUE(s.White(65, 34));
    EXPECT_EQ(s.At(15, 40), kRed);
    EXPECT_EQ(s.At(15, 41), kRed);
    EXPECT_TRUE(s.White(15, 39));
    EXPECT_TRUE(s.White(15, 42));
}

// A line's glow (a smooth stroke at alpha 12) is anti-aliased more coarsely than a line: it
// must still cover the line's shape, blend at its edges and not darken where it crosses itself.
TEST_F(CanvasGdi, FaintSmoothLinesKeepTheShapeOfTheLine) {
    const ChartPoint bowtie[] = {{10, 10}, {70, 50}, {70, 10}, {10, 50}};  // crosses at (40, 30)
    Surface line, glow;
    Gdi().DrawPolyline(line.Target(), 4, bowtie, kBlue, 10.0f, true);
    Gdi().DrawPolyline(glow.Target(), 4, bowtie, 0x0C0000FFu, 10.0f, true);
    const uint32_t once = glow.At(25, 20);  // inside the first segment only
    EXPECT_NE(once, 0xFFFFFFFFu);
    EXPECT_EQ(glow.At(40, 30), once);
    int inside = 0, outside = 0, edge = 0, blended = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
            const uint32_t c = glow.At(x, y);
            if (line.At(x, y) == kBlue) {
                ++inside;
                EXPECT_EQ(c, once) << x << "," << y;
            } else if (line.White(x, y)) {
                // A corner the line's finer sampling leaves untouched may get a colour level.
                ++outside;
                EXPECT_GE(c & 0xFFu, 0xFEu) << x << "," << y;
                EXPECT_GE(c >> 8 & 0xFFu, 0xFEu) << x << "," << y;
                EXPECT_GE(c >> 16 & 0xFFu, 0xFEu) << x << "," << y;
            } else {
                ++edge;
                blended += c != once && c != 0xFFFFFFFFu;
            }
        }
    EXPECT_GT(inside, 500);
    EXPECT_GT(outside, 1000);
    EXPECT_GT(blended, edge / 4);
}

TEST_F(CanvasGdi, TranslucentOutlinesAndDashesCoverEachPixelOnce) {
    // Each pixel of an outline or a dash is blended once: corners and joins are no darker.
    Surface s;
    Gdi().DrawRect(s.Target(), 10, 10, 30, 20, 0x80FF0000);
    Gdi().DrawHDashLine(s.Target(), 0, 45, 60, 0x80FF0000, 2.0f);
    const uint32_t blended = s.At(20, 10);
    EXPECT_NE(blended, kRed);
    EXPECT_FALSE(s.White(20, 10));
    for (const auto& [x, y] : {std::pair{10, 10},
                               {39, 10},
                               {10, 29},
                               {39, 29},
                               {10, 20},
                               {39, 20},
                               {25, 29},
                               {1, 45},
                               {8, 45},
                               {1, 46}})
        EXPECT_EQ(s.At(x, y), blended) << x << "," << y;
    EXPECT_TRUE(s.White(25, 20));
    EXPECT_TRUE(s.White(9, 45));  // the gap after the first dash
}

// On a context that does not draw at whole pixels (here scaled), a glow is stroked instead of
// masked: still there, at the scaled place.
TEST_F(CanvasGdi, FaintSmoothLinesDrawOnAScaledTarget) {
    const ChartPoint points[] = {{5, 5}, {30, 5}};
    Surface s;
    s.Target().Graphics()->Scale(2, 2);
    Gdi().DrawPolyline(s.Target(), 2, points, 0x0C0000FFu, 4.0f, true);
    EXPECT_NE(s.At(40, 10), 0xFFFFFFFFu);
    EXPECT_EQ(s.At(40, 10), s.At(20, 8));
    EXPECT_TRUE(s.White(40, 20));
    EXPECT_TRUE(s.White(70, 10));
}

// The share of the pixel (x, y) inside a round-joined, butt-ended stroke of the points (pixel
// corners), counted on a 16 x 16 grid: the bands of its segments and the discs at its inner
// points.
double StrokeShare(const std::vector<ChartPoint>& points, double width, int x, int y) {
    int inside = 0;
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) {
            const double px = x + (i + 0.5) / 16, py = y + (j + 0.5) / 16;
            bool in = false;
            for (size_t k = 0; k + 1 < points.size() && !in; ++k) {
                const double ax = points[k].x, ay = points[k].y;
                const double dx = points[k + 1].x - ax, dy = points[k + 1].y - ay;
                const double length = std::hypot(dx, dy);
                const double along = ((px - ax) * dx + (py - ay) * dy) / length;
                const double across = ((px - ax) * dy - (py - ay) * dx) / length;
                in = along >= 0 && along <= length && std::abs(across) <= width / 2;
                if (k > 0) in = in || std::hypot(px - ax, py - ay) <= width / 2;
            }
            inside += in;
        }
    return inside / 256.0;
}

TEST_F(CanvasGdi, SmoothLinesCoverEachPixelByItsShareOfTheStroke) {
    struct Case {
        const char* name;
        std::vector<ChartPoint> points;
        float width;
    };
    const std::vector<Case> cases = {
        {"an average's gentle run",
         {{4, 30}, {16, 28}, {28, 27}, {40, 29}, {52, 35}, {64, 38}, {76, 38}},
         2},
        {"a sharp peak", {{5, 55}, {40, 5}, {75, 55}}, 2},
        {"a crossing glow", {{10, 10}, {70, 50}, {70, 10}, {10, 50}}, 6},
    };
    for (const Case& c : cases) {
        Surface s;
        Gdi().DrawPolyline(s.Target(), static_cast<int>(c.points.size()), c.points.data(),
                           0xFF000000u, c.width, true);
        int touched = 0, close = 0, worst = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) {
                const int drawn = 255 - static_cast<int>(s.At(x, y) & 0xFF);
                const int share =
                    static_cast<int>(std::lround(255 * StrokeShare(c.points, c.width, x, y)));
                if (!drawn && !share) continue;
                ++touched;
                close += std::abs(drawn - share) <= 2;
                worst = std::max(worst, std::abs(drawn - share));
            }
        EXPECT_GT(touched, 100) << c.name;
        // Round joins are shaded as if their arc ran straight across a pixel: a few levels.
        EXPECT_LE(worst, 8) << c.name;
        EXPECT_GE(close * 100, touched * 98) << c.name << ": " << close << " of " << touched;
    }
}

TEST_F(CanvasGdi, DashesRunFourOnTwoOff) {
    Surface s;
    Gdi().DrawHDashLine(s.Target(), 0, 5, 40, kRed, 1.0f);  // from column 1
    const std::string want = "xxxx..xxxx..";
    std::string got;
    for (int x = 1; x <= 12; ++x) got += s.At(x, 5) == kRed ? 'x' : '.';
    EXPECT_EQ(got, want);
}

TEST_F(CanvasGdi, AliasingIsOffButForSmoothLinesAndRings) {
    const ChartPoint points[] = {{5, 5}, {70, 40}, {10, 55}};
    const auto blended = [](Surface& s) {
        int n = 0;
        const wxImage& im = s.Image();
        for (int y = 0; y < im.GetHeight(); ++y)
            for (int x = 0; x < im.GetWidth(); ++x) {
                const uint32_t c = s.At(x, y);
                n += c != 0xFFFFFFFFu && c != kRed;
            }
        return n;
    };
    Surface hard;
    Gdi().DrawPolyline(hard.Target(), 3, points, kRed, 1.0f, false);
    Gdi().FillPolygon(hard.Target(), 3, points, kRed);
    EXPECT_GT(hard.NonWhite(), 100);
    EXPECT_EQ(blended(hard), 0);

    Surface smooth;
    Gdi().DrawPolyline(smooth.Target(), 3, points, kRed, 2.0f, true);
    EXPECT_GT(blended(smooth), 10);

    // After a smooth line the target draws hard again.
    Surface after;
    Gdi().DrawPolyline(after.Target(), 2, points, kRed, 2.0f, true);
    Surface reference;
    Gdi().DrawPolyline(after.Target(), 2, points + 1, kRed, 1.0f, false);
    Gdi().DrawPolyline(reference.Target(), 2, points + 1, kRed, 1.0f, false);
    int differing = 0;
    for (int y = 41; y < 60; ++y)
        for (int x = 0; x < 80; ++x) differing += after.At(x, y) != reference.At(x, y);
    EXPECT_EQ(differing, 0);
}

TEST_F(CanvasGdi, EmptyAndNegativeSizesDrawNothing) {
    Surface s;
    const uint32_t c = kRed;
    Gdi().FillRect(s.Target(), 10, 10, -5, 8, kRed);
    Gdi().FillRect(s.Target(), 10, 10, 5, 0, kRed);
    Gdi().DrawRect(s.Target(), 10, 10, -3, 5, kRed);
    Gdi().FillGradientV(s.Target(), 10, 10, 20, -2, kRed, kBlue, 2);
    Gdi().FillGradientH(s.Target(), 10, 10, 0, 20, kRed, kBlue, 3);
    Gdi().FillGradientH(s.Target(), 10, 10, 20, 20, kRed, kBlue, 6);
    Gdi().FillGlow(s.Target(), 0, 0, 80, 60, 30, 30, -10, 10, &c);
    Gdi().FillGlow(s.Target(), 0, 0, -80, 60, 30, 30, 10, 10, &c);
    Gdi().FillGlow(s.Target(), 0, 0, 80, 60, 30, 30, 10, 10, nullptr);
    Gdi().DrawRing(s.Target(), 10, 10, 0, 10, &c, 255);
    Gdi().DrawRing(s.Target(), 10, 10, 10, 10, nullptr, 255);
    Gdi().DrawBevelPanel(s.Target(), 10, 10, 9, 30, kRed, true);
    EXPECT_EQ(s.NonWhite(), 0);
}

TEST_F(CanvasGdi, GlowsAndRingsStayInsideTheirBoxes) {
    Surface s;
    const uint32_t c = kRed;
    // A glow clipped to the left half of its ellipse.
    Gdi().FillGlow(s.Target(), 0, 0, 30, 60, 30, 30, 20, 20, &c);
    Gdi().DrawRing(s.Target(), 50, 10, 20, 20, &c, 255);
    EXPECT_FALSE(s.White(29, 30));
    EXPECT_TRUE(s.White(31, 30));
    EXPECT_TRUE(s.White(10, 30));  // outside the ellipse
    EXPECT_FALSE(s.White(50, 20));
    EXPECT_TRUE(s.White(60, 20));  // the ring's inside
}

TEST_F(CanvasGdi, GradientModeThreeStepsAtTheSeam) {
    Surface s;
    Gdi().FillGradientV(s.Target(), 0, 0, 10, 40, 0xFFFFFFFF, 0xFF000000, 3);
    const int top = s.At(5, 0) & 0xFF, beforeSeam = s.At(5, 19) & 0xFF, seam = s.At(5, 20) & 0xFF,
              bottom = s.At(5, 39) & 0xFF;
    EXPECT_GT(top, 0xE0);
    EXPECT_GT(beforeSeam, 0x60);
    EXPECT_LT(seam, 0x20);
    EXPECT_GT(bottom, 0x60);
    EXPECT_LT(bottom, 0xA0);
}

TEST_F(CanvasGdi, TextOperationsGiveBackTheTargetsState) {
    Surface s;
    wxDC& dc = s.DC();
    dc.SetFont(wxFont(wxFontInfo(9)));
    dc.SetTextForeground(*wxGREEN);
    dc.SetTextBackground(*wxCYAN);
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc.SetPen(wxPen(wxColour(0, 0, 255)));
    const uint32_t halo = 0xFFFFFF00;
    const uint32_t back = 0xFF00FF00;
    Gdi().DrawText(s.Target(), 2, 2, 30, 14, kRed, &halo, "株価", textflag::kCenter);
    Gdi().DrawVerticalText(s.Target(), 40, 0, 2, 12, 10, kRed, halo, "決算ー");
    Gdi().DrawValueLabel(s.Target(), false, 10, 40, 30, 14, 0xFFFFFFFF, &back, "1,234");
    Gdi().DrawValueLabel(s.Target(), true, 50, 40, 25, 14, kRed, &back, "99");
    Gdi().DrawLabelBox(s.Target(), 2, 20, 30, 14, 0xFFFFFFFF, kBlue, "12", 0xFFEEEEEE);
    EXPECT_EQ(dc.GetTextForeground(), *wxGREEN);
    EXPECT_EQ(dc.GetTextBackground(), *wxCYAN);
    EXPECT_EQ(dc.GetBackgroundMode(), wxBRUSHSTYLE_SOLID);
    EXPECT_EQ(dc.GetFont().GetPointSize(), 9);
    // The DC's own pen still draws its colour.
    dc.DrawLine(0, 58, 79, 58);
    EXPECT_EQ(s.At(40, 58), kBlue);
    // The DC form of the value label: a line of the back colour just left of the box.
    EXPECT_EQ(s.At(9, 45), back);
    EXPECT_EQ(s.At(9, 53), back);
    // The label box's fill and separator.
    EXPECT_EQ(s.At(3, 21), 0xFFEEEEEE);
    // Text drew something: red glyph pixels inside the text rectangle, none outside it.
    int red = 0;
    for (int y = 2; y < 16; ++y)
        for (int x = 2; x < 32; ++x) red += s.At(x, y) == kRed;
    EXPECT_GT(red, 5);
    EXPECT_TRUE(s.White(0, 0));
    // The column was written down from its top.
    int column = 0;
    for (int y = 2; y < 40; ++y)
        for (int x = 41; x < 60; ++x) column += s.At(x, y) == kRed;
    EXPECT_GT(column, 10);
}

TEST_F(CanvasGdi, HolderWithoutCanvasDrawsNothing) {
    Surface s;
    const CGraphBase none(nullptr);
    none.FillRect(s.Target(), 0, 0, 80, 60, kRed);
    none.FillGradientV(s.Target(), 0, 0, 80, 60, kRed, kBlue, 2);
    none.DrawText(s.Target(), 0, 0, 80, 60, kRed, nullptr, "x", 0);
    EXPECT_EQ(s.NonWhite(), 0);
    const CGraphBase gdi(CCanvasGdi::Shared());
    EXPECT_EQ(gdi.barCount, 60);
    EXPECT_EQ(gdi.termPages, 3);
    Surface drawn;
    gdi.FillRect(drawn.Target(), 0, 0, 4, 4, kRed);
    EXPECT_EQ(drawn.At(3, 3), kRed);
}

TEST_F(CanvasGdi, ChartFontsGrowWithTheirHeightAndTheDcFontComesBack) {
    wxBitmap bitmap(40, 40, 24);
    wxMemoryDC dc(bitmap);
    dc.SetFont(wxFont(wxFontInfo(9)));
    {
        WxChartDC target(dc);
        target.SelectChartFont(10);
        const TextExtent small = target.GetTextExtent("株価");
        target.SelectChartFont(30);
        const TextExtent large = target.GetTextExtent("株価");
        EXPECT_GT(large.cy, 2 * small.cy);
        EXPECT_GT(large.cx, 2 * small.cx);
        EXPECT_TRUE(dc.GetFont().GetWeight() == wxFONTWEIGHT_BOLD);
    }
    EXPECT_EQ(dc.GetFont().GetPointSize(), 9);
    EXPECT_NE(dc.GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
}

TEST_F(CanvasGdi, BevelPanelPaintsOnlyItsStripsAndGlowsHangWhereTheySay) {
    Surface s;
    Gdi().DrawBevelPanel(s.Target(), 10, 10, 40, 30, 0xFF000000, false);
    const uint32_t down = kRed, up = kBlue;
    Gdi().FillGlowDown(s.Target(), 55, 0, 25, 60, 67, 20, 10, 10, &down);
    EXPECT_FALSE(s.White(30, 13));  // the top strip, inside its fade
    EXPECT_FALSE(s.White(13, 25));  // the left strip
    EXPECT_FALSE(s.White(46, 25));  // the right strip
    EXPECT_TRUE(s.White(30, 25));   // the inside is not painted
    EXPECT_TRUE(s.White(30, 37));   // no bottom strip without `bottom`
    EXPECT_TRUE(s.White(10, 10));   // the outer edge has faded out
    // The downward glow reaches about 1.5 heights below its centre, nothing above its box.
    EXPECT_FALSE(s.White(67, 30));
    EXPECT_TRUE(s.White(67, 13));
    Surface t;
    Gdi().FillGlowUp(t.Target(), 0, 0, 80, 60, 40, 40, 10, 10, &up);
    EXPECT_FALSE(t.White(40, 30));
    EXPECT_TRUE(t.White(40, 47));
}

TEST_F(CanvasGdi, TextsOnAGraphicsDcDrawPixelForPixelAsTheDcsOwnCalls) {
    const uint32_t halo = 0xFFFFFF00;
    const wxColour red(255, 0, 0), yellow(255, 255, 0), green(0, 255, 0);
    struct Case {
        const char* name;
        std::string text;
        wxRect rect;
        unsigned flags;
        bool haloed;
        int height;           // a chart font of that pixel height, or the DC's font (0)
        bool smooth = false;  // with the context's anti-aliasing on (the text takes it)
    };
    const std::vector<Case> cases = {
        {"plain", "株価 1,234", {2, 2, 110, 20}, 0, false, 0},
        {"centred, haloed",
         "決算 +12.5%",
         {2, 5, 110, 30},
         textflag::kCenter | textflag::kVCenter,
         true,
         0},
        {"right, clipped on both sides",
         "1234567890123456",
         {20, 10, 50, 8},
         textflag::kRight,
         true,
         0},
        {"chart font", "日経平均", {0, 0, 120, 60}, textflag::kCenter, true, 24},
        {"anti-aliased, haloed", "決算 +12.5%", {2, 5, 110, 30}, textflag::kCenter, true, 16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsSurface canvas, reference;
        if (c.height) {
            canvas.Target().SelectChartFont(c.height);
            reference.Target().SelectChartFont(c.height);
        }
        if (c.smooth) {
            canvas.Target().Graphics()->SetAntialiasMode(wxANTIALIAS_DEFAULT);
            reference.Target().Graphics()->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        }
        Gdi().DrawText(canvas.Target(), c.rect.x, c.rect.y, c.rect.width, c.rect.height, kRed,
                       c.haloed ? &halo : nullptr, c.text, c.flags);
        if (c.haloed) {
            for (const auto& d : {wxPoint(-1, -1), wxPoint(1, -1), wxPoint(-1, 1), wxPoint(1, 1),
                                  wxPoint(0, -1), wxPoint(1, 0), wxPoint(-1, 0), wxPoint(0, 1)})
                DcText(reference.DC(), c.text, wxRect(c.rect.GetPosition() + d, c.rect.GetSize()),
                       c.flags, yellow);
        }
        DcText(reference.DC(), c.text, c.rect, c.flags, red);
        const wxImage drawn = canvas.Image(), expected = reference.Image();
        EXPECT_EQ(DifferingPixels(drawn, expected), 0);
        int coloured = 0;
        for (int y = 0; y < drawn.GetHeight(); ++y)
            for (int x = 0; x < drawn.GetWidth(); ++x) coloured += drawn.GetBlue(x, y) == 0;
        EXPECT_GT(coloured, 10);
    }
}

TEST_F(CanvasGdi, KeptTextLayoutsFollowTheContextAndTheFont) {
    // One target draws a text, switches fonts, draws it again on a background, then once more
    // after a smooth line and with the context's anti-aliasing on (which the text takes):
    // each draw is the DC's own.
    const ChartPoint line[] = {{0, 59}, {119, 40}};
    const wxColour red(255, 0, 0), white(255, 255, 255), blue(0, 0, 255);
    GraphicsSurface canvas, reference;
    const auto both = [&](const std::function<void(GraphicsSurface&, bool)>& step) {
        step(canvas, true);
        step(reference, false);
    };
    const auto text = [](GraphicsSurface& s, bool kept, const wxRect& r, const wxColour& colour,
                         const wxColour* back) {
        if (kept) {
            WxChartDC::LaidText* laid = s.Target().LaidOut("12,345");
            ASSERT_NE(laid, nullptr);
            s.Target().DrawLaid(*laid, r.x, r.y, colour, back, r);
        } else {
            DcText(s.DC(), "12,345", r, 0, colour, back);
        }
    };
    both([&](GraphicsSurface& s, bool kept) {
        s.Target().SelectChartFont(12);
        text(s, kept, {0, 0, 60, 20}, red, nullptr);
        s.Target().SelectChartFont(20);
        text(s, kept, {60, 0, 60, 30}, blue, &white);
        Gdi().DrawPolyline(s.Target(), 2, line, kRed, 2.0f, true);
        s.Target().SelectChartFont(12);
        text(s, kept, {0, 30, 60, 20}, white, &blue);
        s.Target().Graphics()->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        text(s, kept, {60, 30, 60, 20}, red, nullptr);
    });
    EXPECT_EQ(DifferingPixels(canvas.Image(), reference.Image()), 0);
}

TEST_F(CanvasGdi, KeptTextsMeasureAsTheDcAndLeaveOtherTextsToIt) {
    GraphicsSurface s;
    wxDC& dc = s.DC();
    const wxFont face = dc.GetFont();
    const wxFont sameFaceMadeAgain(wxFontInfo(10).FaceName(wxString::FromUTF8("IPAGothic")));
    const wxFont bold(wxFontInfo(14).FaceName(wxString::FromUTF8("IPAGothic")).Bold());
    for (const wxFont& font : {face, bold, sameFaceMadeAgain, face}) {
        dc.SetFont(font);
        for (const char* text : {"株価", "1,234.5", "ー", "W"}) {
            SCOPED_TRACE(text);
            const wxSize want = dc.GetTextExtent(wxString::FromUTF8(text));
            const TextExtent got = s.Target().GetTextExtent(text);
            EXPECT_EQ(got.cx, want.GetWidth());
            EXPECT_EQ(got.cy, want.GetHeight());
            ASSERT_NE(s.Target().LaidOut(text), nullptr);
        }
    }
    EXPECT_EQ(s.Target().GetTextExtent("").cy, dc.GetCharHeight());
    // Not UTF-8, several lines, another logical function: the DC's calls, not a kept layout.
    EXPECT_EQ(s.Target().LaidOut("\xff\xfe"), nullptr);
    EXPECT_EQ(s.Target().LaidOut("two\nlines"), nullptr);
    dc.SetLogicalFunction(wxXOR);
    EXPECT_EQ(s.Target().LaidOut("株価"), nullptr);
    dc.SetLogicalFunction(wxCOPY);
    Gdi().DrawText(s.Target(), 0, 0, 120, 60, kRed, nullptr, "\xff\xfe", 0);
    const wxImage im = s.Image();
    int drawn = 0;
    for (int y = 0; y < im.GetHeight(); ++y)
        for (int x = 0; x < im.GetWidth(); ++x) drawn += im.GetBlue(x, y) != 255;
    EXPECT_EQ(drawn, 0);
}

TEST_F(CanvasGdi, ShapedAsciiLabelsMeasureAndDrawAsTheDc) {
    // Labels of plain ASCII are set from their glyphs without a layout: each measures and
    // draws (plain, on a background, haloed; smooth and not) as the DC's own text, in the
    // chart's fonts at several heights, bold and regular.
    std::mt19937 random(34);
    const std::string alphabet =
        "0123456789+-.,%/:() abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::vector<std::string> labels = {"2,134", "-2.28%", "12/01", "397,000", " ", "W", "1 / 2"};
    for (int i = 0; i < 40; ++i) {
        std::string label;
        const int length = 1 + static_cast<int>(random() % 12);
        for (int k = 0; k < length; ++k) label += alphabet[random() % alphabet.size()];
        labels.push_back(label);
    }
    const wxColour red(255, 0, 0), yellow(255, 255, 0), white(255, 255, 255);
    int shaped = 0;
    for (const int height : {9, 10, 12, 13, 16, 20}) {
        for (const bool bold : {false, true}) {
            for (const bool smooth : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << height << (bold ? " bold" : "") << (smooth ? " smooth" : ""));
                const wxFont font = ChartUiFont(0, height, bold);
                GraphicsSurface canvas(400, 60), reference(400, 60);
                for (GraphicsSurface* s : {&canvas, &reference}) {
                    s->DC().SetFont(font);
                    s->Target().Graphics()->SetAntialiasMode(smooth ? wxANTIALIAS_DEFAULT
                                                                    : wxANTIALIAS_NONE);
                }
                // The DC's own text at (px, py) clipped to a rectangle.
                const auto dcDraw = [&](const std::string& label, int px, int py,
                                        const wxRect& clip, const wxColour& colour,
                                        const wxColour* back) {
                    wxDC& dc = reference.DC();
                    dc.SetTextForeground(colour);
                    dc.SetBackgroundMode(back ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
                    if (back) dc.SetTextBackground(*back);
                    wxDCClipper clipper(dc, clip);
                    dc.DrawText(wxString::FromUTF8(label), px, py);
                };
                int x = 2;
                for (size_t i = 0; i < labels.size(); ++i) {
                    const std::string& label = labels[i];
                    SCOPED_TRACE(label);
                    const wxSize want = reference.DC().GetTextExtent(wxString::FromUTF8(label));
                    WxChartDC::LaidText* laid = canvas.Target().LaidOut(label);
                    ASSERT_NE(laid, nullptr);
                    shaped += laid->glyphs != nullptr;
                    EXPECT_EQ(laid->width, want.GetWidth());
                    EXPECT_EQ(laid->height, want.GetHeight());
                    const int y = 2 + static_cast<int>(i % 3) * 19;
                    const wxRect rect(x, y, want.GetWidth() + 4, want.GetHeight() + 2);
                    if (i % 3 == 2) {
                        canvas.Target().DrawLaidHaloed(*laid, x + 2, y + 1, white, red, rect);
                        for (const auto& d : WxChartDC::kHalo)
                            dcDraw(label, x + 2 + d[0], y + 1 + d[1],
                                   wxRect(rect.GetPosition() + wxPoint(d[0], d[1]), rect.GetSize()),
                                   white, nullptr);
                        dcDraw(label, x + 2, y + 1, rect, red, nullptr);
                    } else {
                        const wxColour* back = i % 3 == 1 ? &yellow : nullptr;
                        canvas.Target().DrawLaid(*laid, x + 2, y + 1, red, back, rect);
                        dcDraw(label, x + 2, y + 1, rect, red, back);
                    }
                    if (i % 3 == 2) x = (x + want.GetWidth() + 8) % 330;
                }
                EXPECT_EQ(DifferingPixels(canvas.Image(), reference.Image()), 0);
            }
        }
    }
    // Nearly every label takes the glyphs' way.
    EXPECT_GT(shaped, 24 * static_cast<int>(labels.size()) * 9 / 10);
}

TEST_F(CanvasGdi, ShapedAsciiLabelsInOtherFacesMeasureAndDrawAsTheDc) {
    // Another face than the chart's: ligatures ("fi", "ffl") and kerning ("AV", "To") as the
    // layout sets them; a face with the space but no letters or digits (the layout sets them in
    // a fallback font, the spaces in the face), and a face that does not exist, measure and draw
    // as the DC's own text.
    const wxColour red(255, 0, 0);
    const char* const texts[] = {"fi",   "office", "ffl",    "AVAWAY To", "Ty, Yo.",    "1/2",
                                 "a  b", " ",      "`^~|{}", "@#$&*_=",   "Vol 12,345", "\"fj\""};
    for (const char* face : {"DejaVu Serif", "Droid Sans Fallback", "No Such Face"}) {
        for (const int points : {8, 13}) {
            for (const bool smooth : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << face << " " << points << (smooth ? " smooth" : ""));
                const wxFont font(wxFontInfo(points).FaceName(wxString::FromUTF8(face)));
                GraphicsSurface canvas(400, 40), reference(400, 40);
                for (GraphicsSurface* s : {&canvas, &reference}) {
                    s->DC().SetFont(font);
                    s->Target().Graphics()->SetAntialiasMode(smooth ? wxANTIALIAS_DEFAULT
                                                                    : wxANTIALIAS_NONE);
                }
                reference.DC().SetTextForeground(red);
                reference.DC().SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
                int x = 2;
                for (const char* text : texts) {
                    SCOPED_TRACE(text);
                    const wxSize want = reference.DC().GetTextExtent(wxString::FromUTF8(text));
                    WxChartDC::LaidText* laid = canvas.Target().LaidOut(text);
                    ASSERT_NE(laid, nullptr);
                    EXPECT_EQ(laid->width, want.GetWidth());
                    EXPECT_EQ(laid->height, want.GetHeight());
                    canvas.Target().DrawLaid(*laid, x, 4 + x % 3 * 9, red, nullptr,
                                             wxRect(0, 0, 400, 40));
                    reference.DC().DrawText(wxString::FromUTF8(text), x, 4 + x % 3 * 9);
                    x = (x + 35) % 370;
                }
                EXPECT_EQ(DifferingPixels(canvas.Image(), reference.Image()), 0);
            }
        }
    }
}

TEST_F(CanvasGdi, TextsFirstLaidOutAfterTheAntialiasingChangedDrawAsTheDc) {
    // The smooth lines switch the context's anti-aliasing within a paint: a text laid out for
    // the first time after the switch (an old one's font, a new font; ASCII and not) is set in
    // the new state, as the DC's own text is.
    const wxColour red(255, 0, 0);
    const wxFont face = ChartUiFont(0, 12, false), other = ChartUiFont(0, 16, true);
    for (const bool smoothFirst : {true, false}) {
        SCOPED_TRACE(smoothFirst ? "smooth, then not" : "sharp, then smooth");
        GraphicsSurface canvas(300, 80), reference(300, 80);
        const auto draw = [&](const wxFont& font, const char* text, int x, int y, bool smooth) {
            for (GraphicsSurface* s : {&canvas, &reference}) {
                s->DC().SetFont(font);
                s->Target().Graphics()->SetAntialiasMode(smooth ? wxANTIALIAS_DEFAULT
                                                                : wxANTIALIAS_NONE);
            }
            WxChartDC::LaidText* laid = canvas.Target().LaidOut(text);
            ASSERT_NE(laid, nullptr);
            const wxRect clip(0, 0, 300, 80);
            canvas.Target().DrawLaid(*laid, x, y, red, nullptr, clip);
            reference.DC().SetTextForeground(red);
            reference.DC().SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
            reference.DC().DrawText(wxString::FromUTF8(text), x, y);
        };
        draw(face, "1,234", 2, 2, smoothFirst);
        draw(face, "Vol 5", 2, 22, !smoothFirst);
        draw(face, "6,789", 100, 2, !smoothFirst);
        draw(other, "MA 25", 100, 22, !smoothFirst);
        draw(other, "株価", 200, 22, !smoothFirst);
        draw(face, "1,234", 2, 42, smoothFirst);
        EXPECT_EQ(DifferingPixels(canvas.Image(), reference.Image()), 0);
    }
}

TEST_F(CanvasGdi, GradientsOnAGraphicsDcDrawPixelForPixelAsTheContextsOwnBrushes) {
    // Kept patterns moved onto each fill against a brush made for it, as the context makes it:
    // every mode, both axes, at odd places and lengths (the kept pattern of one length serves
    // fills anywhere).
    struct Box {
        int x, y, w, h;
    };
    const Box boxes[] = {{0, 0, 1, 60},   {3, 2, 7, 40},   {17, 5, 7, 33},
                         {31, 0, 26, 59}, {60, 11, 59, 2}, {70, 20, 45, 31}};
    for (int mode = 0; mode <= 5; ++mode) {
        for (bool vertical : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << (vertical ? " V" : " H"));
            GraphicsSurface canvas, reference;
            wxGraphicsContext& gc = *reference.Target().Graphics();
            gc.SetAntialiasMode(wxANTIALIAS_NONE);
            gc.DisableOffset();
            for (const Box& b : boxes) {
                const uint32_t from = 0xFF102030u + static_cast<uint32_t>(b.x) * 0x030201u,
                               to = 0xC0F0E0D0u;
                if (vertical)
                    Gdi().FillGradientV(canvas.Target(), b.x, b.y, b.w, b.h, from, to, mode);
                else
                    Gdi().FillGradientH(canvas.Target(), b.x, b.y, b.w, b.h, from, to, mode);
                const graph::GradientPlan plan =
                    graph::PlanGradient(vertical, b.x, b.y, b.w, b.h, from, to, mode);
                for (int i = 0; i < plan.count; ++i) {
                    const graph::GradientFill& f = plan.fills[i];
                    const auto stops = graph::GradientStops(f.focus, f.first, f.second);
                    wxGraphicsGradientStops gs(ArgbColour(stops.front().colour),
                                               ArgbColour(stops.back().colour));
                    for (size_t k = 1; k + 1 < stops.size(); ++k)
                        gs.Add(ArgbColour(stops[k].colour), static_cast<float>(stops[k].position));
                    const double a = f.brush.from + 0.5, z = f.brush.to + 0.5;
                    gc.SetBrush(vertical ? gc.CreateLinearGradientBrush(0, a, 0, z, gs)
                                         : gc.CreateLinearGradientBrush(a, 0, z, 0, gs));
                    wxGraphicsPath path = gc.CreatePath();
                    path.AddRectangle(f.x, f.y, f.w, f.h);
                    gc.FillPath(path);
                }
            }
            EXPECT_EQ(DifferingPixels(canvas.Image(), reference.Image()), 0);
        }
    }
}

namespace {

// A polygon filled as the context's own path and solid brush fill it: the context's offset off,
// odd-even rule, points at pixel centres.
void FillAsTheContextsPath(WxChartDC& target, int count, const ChartPoint* points,
                           uint32_t colour) {
    wxGraphicsContext& gc = *target.Graphics();
    const bool offset = gc.OffsetEnabled();
    gc.DisableOffset();
    wxGraphicsPath path = gc.CreatePath();
    path.MoveToPoint(points[0].x + 0.5, points[0].y + 0.5);
    for (int i = 1; i < count; ++i) path.AddLineToPoint(points[i].x + 0.5, points[i].y + 0.5);
    path.CloseSubpath();
    gc.SetBrush(target.SolidBrush(ArgbColour(colour)));
    gc.FillPath(path, wxODDEVEN_RULE);
    gc.EnableOffset(offset);
}

}  // namespace

TEST_F(CanvasGdi, PolygonsFillPixelForPixelAsTheContextsOwnPathUnderEachDcState) {
    // A self-crossing outline (its inner pentagon is a hole under the odd-even rule) in opaque
    // and translucent colours, under the states a DC or its context may be in; the context's
    // Cairo state is left as found.
    const ChartPoint star[] = {{5, 50}, {40, 2}, {70, 55}, {2, 20}, {78, 18}};
    struct Case {
        const char* name;
        std::function<void(wxDC&, wxGraphicsContext&)> setUp;
        double deviceScale = 0;  // else a graphics DC on a bitmap
    };
    const Case cases[] = {
        {"plain", [](wxDC&, wxGraphicsContext&) {}},
        {"anti-aliased",
         [](wxDC&, wxGraphicsContext& gc) { gc.SetAntialiasMode(wxANTIALIAS_DEFAULT); }},
        {"user scale", [](wxDC& dc, wxGraphicsContext&) { dc.SetUserScale(1.5, 1.25); }},
        {"device origin", [](wxDC& dc, wxGraphicsContext&) { dc.SetDeviceOrigin(3, -2); }},
        {"clip", [](wxDC& dc, wxGraphicsContext&) { dc.SetClippingRegion(10, 7, 31, 25); }},
        {"xor", [](wxDC& dc, wxGraphicsContext&) { dc.SetLogicalFunction(wxXOR); }},
        {"device scale 2", [](wxDC&, wxGraphicsContext&) {}, 2},
    };
    const auto draw = [&](auto& surface, const Case& c, bool canvas) {
        c.setUp(surface.DC(), *surface.Target().Graphics());
        cairo_t* cr = surface.Target().Cairo();
        ASSERT_NE(cr, nullptr);
        const cairo_fill_rule_t rule = cairo_get_fill_rule(cr);
        const cairo_antialias_t antialias = cairo_get_antialias(cr);
        const cairo_operator_t op = cairo_get_operator(cr);
        for (uint32_t colour : {0xFF0000FFu, 0x80FF0000u, 0x2000FF00u}) {
            if (canvas)
                Gdi().FillPolygon(surface.Target(), 5, star, colour);
            else
                FillAsTheContextsPath(surface.Target(), 5, star, colour);
        }
        if (!canvas) return;  // the context's own fill leaves its rule set
        EXPECT_EQ(cairo_get_fill_rule(cr), rule);
        EXPECT_EQ(cairo_get_antialias(cr), antialias);
        EXPECT_EQ(cairo_get_operator(cr), op);
        EXPECT_FALSE(cairo_has_current_point(cr));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [drawn, expected] = DrawnAndExpected(
            c.deviceScale, [&](auto& surface, bool canvas) { draw(surface, c, canvas); });
        EXPECT_EQ(DifferingPixels(drawn, expected), 0);
        EXPECT_GT(ColouredPixels(drawn), 200);
        if (&c == &cases[0]) {
            // The inner pentagon is a hole: the star's middle stays white.
            EXPECT_EQ(drawn.GetRed(38, 28), 255);
            EXPECT_EQ(drawn.GetGreen(38, 28), 255);
        }
    }
}

// A smooth line on a window's surface under GDK_SCALE=2 covers the surface's pixels its stroke
// covers: 2 units wide along y = 20 it covers pixel rows 38-41 and nothing a pixel beyond (a mask
// of one pixel per unit stretched onto the surface would).
TEST_F(CanvasGdi, SmoothLinesOnADeviceScaledSurfaceStayAtTheirPixels) {
    for (uint32_t colour : {0x0F000000u, 0xFF000000u}) {
        SCOPED_TRACE(colour);
        DeviceScaledSurface s(120, 40, 2);
        const ChartPoint line[] = {{10, 20}, {100, 20}};
        Gdi().DrawPolyline(s.Target(), 2, line, colour, 2.0f, true);
        const wxImage im = s.Image();
        for (int y = 30; y < 50; ++y) {
            SCOPED_TRACE(y);
            EXPECT_EQ(im.GetRed(110, y) != 255, y >= 38 && y <= 41);
        }
    }
}

TEST_F(CanvasGdi, HaloedTextsOnADeviceScaledSurfaceDrawAsNineDraws) {
    // A window's paint under GDK_SCALE=2 draws on a surface of two pixels per unit: a haloed
    // text is drawn at the surface's pixels, as its nine draws would draw it, not at one pixel
    // per unit and stretched. A move of the context by whole units, or by half a unit (a whole
    // pixel at this scale), changes nothing.
    const wxColour yellow(255, 255, 0), red(255, 0, 0);
    const wxRect rect(2, 5, 110, 30);
    struct Case {
        const char* name;
        double scale, shift;
    };
    for (const Case& c :
         {Case{"scale 1", 1, 0}, Case{"scale 2", 2, 0}, Case{"scale 2, moved 3 units", 2, 3},
          Case{"scale 2, moved half a unit", 2, 0.5}}) {
        SCOPED_TRACE(c.name);
        DeviceScaledSurface canvas(120, 40, c.scale), reference(120, 40, c.scale);
        const auto draw = [&](DeviceScaledSurface& s, bool nine) {
            s.Target().Graphics()->Translate(c.shift, 0);
            WxChartDC::LaidText* laid = s.Target().LaidOut("決算 +12.5%");
            ASSERT_NE(laid, nullptr);
            if (!nine) {
                s.Target().DrawLaidHaloed(*laid, 20, 10, yellow, red, rect);
                return;
            }
            for (const auto& d : WxChartDC::kHalo)
                s.Target().DrawLaid(
                    *laid, 20 + d[0], 10 + d[1], yellow, nullptr,
                    wxRect(rect.GetPosition() + wxPoint(d[0], d[1]), rect.GetSize()));
            s.Target().DrawLaid(*laid, 20, 10, red, nullptr, rect);
        };
        draw(canvas, false);
        draw(reference, true);
        const wxImage drawn = canvas.Image(), expected = reference.Image();
        EXPECT_EQ(DifferingPixels(drawn, expected), 0);
        int reds = 0;
        for (int y = 0; y < drawn.GetHeight(); ++y)
            for (int x = 0; x < drawn.GetWidth(); ++x)
                reds += drawn.GetRed(x, y) == 255 && drawn.GetGreen(x, y) == 0;
        EXPECT_GT(reds, 10 * c.scale * c.scale);
    }
}

TEST_F(CanvasGdi, HaloedTextsPartlyOffTheSurfaceOrClipDrawAsNineDraws) {
    // The halo and text masks blended straight into the pixels give what the nine draws give
    // where the text or its clip reach past the surface's edges, a clip cuts through the
    // glyphs, lies wholly off the surface, or the text is a single space.
    const wxColour yellow(255, 255, 0), red(255, 0, 0);
    struct Case {
        const char* name;
        const char* text;
        int x, y;
        wxRect clip;
    };
    const Case cases[] = {
        {"off the left and top", "決算 +12.5%", -17, -6, wxRect(-40, -40, 200, 100)},
        {"off the right and bottom", "決算 +12.5%", 80, 30, wxRect(0, 0, 300, 300)},
        {"clip through the glyphs", "決算 +12.5%", 10, 8, wxRect(17, 11, 23, 6)},
        {"clip at the surface's edge", "決算 +12.5%", 30, 5, wxRect(119, 0, 40, 40)},
        {"clip off the surface", "決算 +12.5%", 30, 5, wxRect(130, 50, 40, 40)},
        {"a space", " ", 30, 5, wxRect(0, 0, 120, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceScaledSurface canvas(120, 40, 1), reference(120, 40, 1);
        const auto draw = [&](DeviceScaledSurface& s, bool nine) {
            WxChartDC::LaidText* laid = s.Target().LaidOut(c.text);
            ASSERT_NE(laid, nullptr);
            if (!nine) {
                s.Target().DrawLaidHaloed(*laid, c.x, c.y, yellow, red, c.clip);
                return;
            }
            for (const auto& d : WxChartDC::kHalo)
                s.Target().DrawLaid(
                    *laid, c.x + d[0], c.y + d[1], yellow, nullptr,
                    wxRect(c.clip.GetPosition() + wxPoint(d[0], d[1]), c.clip.GetSize()));
            s.Target().DrawLaid(*laid, c.x, c.y, red, nullptr, c.clip);
        };
        draw(canvas, false);
        draw(reference, true);
        EXPECT_EQ(DifferingPixels(canvas.Image(), reference.Image()), 0);
    }
}

namespace {

// A rectangle filled as the context's own rectangle fill with the solid brush fills it.
void FillAsTheContextsRectangle(WxChartDC& target, int x, int y, int w, int h, uint32_t colour) {
    wxGraphicsContext& gc = *target.Graphics();
    const bool offset = gc.OffsetEnabled();
    gc.DisableOffset();
    gc.SetBrush(target.SolidBrush(ArgbColour(colour)));
    gc.SetPen(wxNullGraphicsPen);
    gc.DrawRectangle(x, y, w, h);
    gc.EnableOffset(offset);
}

}  // namespace

TEST_F(CanvasGdi, SolidFillsDrawPixelForPixelAsTheContextsOwnUnderEachDcState) {
    // Filled boxes and outlines in opaque and translucent colours, some reaching past the
    // bitmap, written straight into the pixels where the context allows it and else drawn by
    // Cairo: the same pixels either way, and the clip set between two draws is kept to.
    struct Case {
        const char* name;
        std::function<void(wxDC&, wxGraphicsContext&)> setUp;
        double deviceScale = 0;  // else a graphics DC on a bitmap
    };
    const Case cases[] = {
        {"plain", [](wxDC&, wxGraphicsContext&) {}},
        {"anti-aliased",
         [](wxDC&, wxGraphicsContext& gc) { gc.SetAntialiasMode(wxANTIALIAS_DEFAULT); }},
        {"user scale", [](wxDC& dc, wxGraphicsContext&) { dc.SetUserScale(1.5, 1.25); }},
        {"device origin", [](wxDC& dc, wxGraphicsContext&) { dc.SetDeviceOrigin(3, -2); }},
        {"clip", [](wxDC& dc, wxGraphicsContext&) { dc.SetClippingRegion(10, 7, 31, 25); }},
        {"clip of two rectangles",
         [](wxDC& dc, wxGraphicsContext&) {
             wxRegion region(5, 5, 20, 20);
             region.Union(40, 30, 25, 20);
             dc.SetDeviceClippingRegion(region);
         }},
        {"xor", [](wxDC& dc, wxGraphicsContext&) { dc.SetLogicalFunction(wxXOR); }},
        {"device scale 2", [](wxDC&, wxGraphicsContext&) {}, 2},
    };
    const auto draw = [&](auto& surface, const Case& c, bool canvas) {
        c.setUp(surface.DC(), *surface.Target().Graphics());
        std::mt19937 random(11);
        for (int i = 0; i < 60; ++i) {
            if (i == 30) surface.DC().SetClippingRegion(20, 12, 40, 30);
            const int x = static_cast<int>(random() % 90) - 5,
                      y = static_cast<int>(random() % 70) - 5;
            const int w = static_cast<int>(random() % 25) + 1,
                      h = static_cast<int>(random() % 20) + 1;
            const uint32_t colours[] = {0xFF0000FFu, 0x80FF0000u, 0x2000A000u, 0xFFFFC000u};
            const uint32_t colour = colours[random() % 4];
            const bool outline = i % 3 == 0;
            if (canvas && outline) {
                Gdi().DrawRect(surface.Target(), x, y, w, h, colour);
            } else if (canvas) {
                Gdi().FillRect(surface.Target(), x, y, w, h, colour);
            } else if (outline && w > 1 && h > 1) {
                FillAsTheContextsRectangle(surface.Target(), x, y, w, 1, colour);
                FillAsTheContextsRectangle(surface.Target(), x, y + h - 1, w, 1, colour);
                FillAsTheContextsRectangle(surface.Target(), x, y + 1, 1, h - 2, colour);
                FillAsTheContextsRectangle(surface.Target(), x + w - 1, y + 1, 1, h - 2, colour);
            } else {
                FillAsTheContextsRectangle(surface.Target(), x, y, w, h, colour);
            }
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [drawn, expected] = DrawnAndExpected(
            c.deviceScale, [&](auto& surface, bool canvas) { draw(surface, c, canvas); });
        EXPECT_EQ(DifferingPixels(drawn, expected), 0);
        EXPECT_GT(ColouredPixels(drawn), 150);
    }
}

namespace {

// An image surface of random pixels (premultiplied for ARGB32) under a graphics DC on its own
// Cairo context; Bytes() ends the drawing and gives every byte of it, the unused one of RGB24
// included.
class RandomPixelsSurface {
public:
    RandomPixelsSurface(cairo_format_t format, int w, int h, unsigned seed)
        : surface_(cairo_image_surface_create(format, w, h)) {
        std::mt19937 random(seed);
        cairo_surface_flush(surface_);
        unsigned char* data = cairo_image_surface_get_data(surface_);
        const size_t size = static_cast<size_t>(cairo_image_surface_get_stride(surface_)) * h;
        for (size_t i = 0; i < size; i += 4) {
            const uint8_t a = format == CAIRO_FORMAT_ARGB32 ? random() % 256 : 255;
            for (int c = 0; c < 3; ++c) data[i + c] = static_cast<uint8_t>(random() % (a + 1));
            data[i + 3] = a;
        }
        cairo_surface_mark_dirty(surface_);
        cairo_t* cr = cairo_create(surface_);
        dc_ = std::make_unique<wxGCDC>(
            wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
        cairo_destroy(cr);
        target_ = std::make_unique<WxChartDC>(*dc_);
    }
    ~RandomPixelsSurface() { cairo_surface_destroy(surface_); }
    RandomPixelsSurface(const RandomPixelsSurface&) = delete;
    RandomPixelsSurface& operator=(const RandomPixelsSurface&) = delete;
    WxChartDC& Target() { return *target_; }
    wxDC& DC() { return *dc_; }
    std::vector<unsigned char> Bytes() {
        target_.reset();
        dc_.reset();
        cairo_surface_flush(surface_);
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        return {data, data + static_cast<size_t>(cairo_image_surface_get_stride(surface_)) *
                                 cairo_image_surface_get_height(surface_)};
    }

private:
    cairo_surface_t* surface_;
    std::unique_ptr<wxGCDC> dc_;
    std::unique_ptr<WxChartDC> target_;
};

// The bytes in which a drawn surface differs from its reference (drawing on both ends here);
// surfaces of different sizes differ in every byte one has and the other lacks.
size_t DifferingBytes(RandomPixelsSurface& drawn, RandomPixelsSurface& reference) {
    const std::vector<unsigned char> a = drawn.Bytes(), b = reference.Bytes();
    EXPECT_EQ(a.size(), b.size());
    const size_t common = std::min(a.size(), b.size());
    size_t differing = std::max(a.size(), b.size()) - common;
    for (size_t i = 0; i < common; ++i) differing += a[i] != b[i];
    return differing;
}

// A surface's state for a fill test: its pixels' format and what is set on its DC before
// drawing.
struct SurfaceState {
    const char* name;
    cairo_format_t format;
    std::function<void(wxDC&)> setUp;
};

// RGB and premultiplied ARGB pixels, a clip cutting the fills, a whole-pixel move, and the xor
// function (where the pixels are not written in place).
std::vector<SurfaceState> SurfaceStates() {
    return {
        {"RGB", CAIRO_FORMAT_RGB24, [](wxDC&) {}},
        {"premultiplied ARGB", CAIRO_FORMAT_ARGB32, [](wxDC&) {}},
        {"clip", CAIRO_FORMAT_RGB24, [](wxDC& dc) { dc.SetClippingRegion(13, 9, 50, 37); }},
        {"device origin", CAIRO_FORMAT_RGB24, [](wxDC& dc) { dc.SetDeviceOrigin(5, -3); }},
        {"xor", CAIRO_FORMAT_RGB24, [](wxDC& dc) { dc.SetLogicalFunction(wxXOR); }},
    };
}

// A gradient fill as the context's own brush fills it (the brush made for the fill).
void FillAsTheContextsBrush(WxChartDC& target, const graph::GradientFill& f, bool vertical) {
    wxGraphicsContext& gc = *target.Graphics();
    const bool offset = gc.OffsetEnabled();
    gc.DisableOffset();
    const auto stops = graph::GradientStops(f.focus, f.first, f.second);
    wxGraphicsGradientStops gs(ArgbColour(stops.front().colour), ArgbColour(stops.back().colour));
    for (size_t k = 1; k + 1 < stops.size(); ++k)
        gs.Add(ArgbColour(stops[k].colour), static_cast<float>(stops[k].position));
    const double a = f.brush.from + 0.5, z = f.brush.to + 0.5;
    gc.SetBrush(vertical ? gc.CreateLinearGradientBrush(0, a, 0, z, gs)
                         : gc.CreateLinearGradientBrush(a, 0, z, 0, gs));
    gc.SetPen(wxNullGraphicsPen);
    gc.DrawRectangle(f.x, f.y, f.w, f.h);
    gc.EnableOffset(offset);
}

}  // namespace

TEST_F(CanvasGdi, GradientsWrittenInPlaceGiveTheBytesOfTheContextsOwnBrushes) {
    // Random gradient boxes of every mode and both axes over random pixels, many of one size
    // (they share their drawn lines), against the context's own brush, byte for byte; under a
    // clip cutting boxes at their start, a whole-pixel move, and states the pixels are not
    // written in (a clip of two rectangles, another logical function), where Cairo draws them.
    std::vector<SurfaceState> cases = SurfaceStates();
    cases.push_back({"clip of two rectangles", CAIRO_FORMAT_RGB24, [](wxDC& dc) {
                         wxRegion region(5, 5, 30, 20);
                         region.Union(40, 30, 35, 20);
                         dc.SetDeviceClippingRegion(region);
                     }});
    for (const SurfaceState& c : cases) {
        SCOPED_TRACE(c.name);
        RandomPixelsSurface canvas(c.format, 90, 60, 21), reference(c.format, 90, 60, 21);
        c.setUp(canvas.DC());
        c.setUp(reference.DC());
        std::mt19937 random(22);
        for (int i = 0; i < 80; ++i) {
            const bool vertical = i % 2 == 1;
            const int mode = static_cast<int>(random() % 6);
            const int x = static_cast<int>(random() % 95) - 5,
                      y = static_cast<int>(random() % 65) - 5;
            const int w = i % 4 < 2 ? 7 : static_cast<int>(random() % 40) + 1;
            const int h = i % 4 < 2 ? 23 : static_cast<int>(random() % 40) + 1;
            const uint32_t from = 0xFF000000u | static_cast<uint32_t>(random() % 0xFFFFFF);
            const uint32_t to = i % 3 == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(random());
            if (vertical)
                Gdi().FillGradientV(canvas.Target(), x, y, w, h, from, to, mode);
            else
                Gdi().FillGradientH(canvas.Target(), x, y, w, h, from, to, mode);
            const graph::GradientPlan plan =
                graph::PlanGradient(vertical, x, y, w, h, from, to, mode);
            for (int k = 0; k < plan.count; ++k) {
                const graph::GradientFill& f = plan.fills[k];
                if (f.first == f.second)
                    FillAsTheContextsRectangle(reference.Target(), f.x, f.y, f.w, f.h, f.first);
                else
                    FillAsTheContextsBrush(reference.Target(), f, vertical);
            }
        }
        EXPECT_EQ(DifferingBytes(canvas, reference), 0u);
    }
}

TEST_F(CanvasGdi, VerticalGradientsAndFillsCutIntoSideBySidePiecesGiveTheBytesOfOneFill) {
    // A chart fills neighbouring period stripes as one: a vertical gradient of any mode, or a
    // solid fill, over random pixels gives the same bytes drawn whole as cut at random columns
    // into pieces drawn one after another; also under a clip, a move and the xor function.
    for (const SurfaceState& c : SurfaceStates()) {
        SCOPED_TRACE(c.name);
        RandomPixelsSurface whole(c.format, 90, 60, 31), pieces(c.format, 90, 60, 31);
        c.setUp(whole.DC());
        c.setUp(pieces.DC());
        std::mt19937 random(32);
        for (int i = 0; i < 60; ++i) {
            const bool solid = i % 5 == 0;
            const int mode = static_cast<int>(random() % 6);
            const int x = static_cast<int>(random() % 95) - 5,
                      y = static_cast<int>(random() % 65) - 5;
            const int w = static_cast<int>(random() % 60) + 2,
                      h = static_cast<int>(random() % 50) + 1;
            const uint32_t top = 0xFF000000u | static_cast<uint32_t>(random() % 0xFFFFFF);
            const uint32_t bottom = i % 3 == 0 ? 0xFF000000u | static_cast<uint32_t>(random())
                                               : static_cast<uint32_t>(random());
            const auto draw = [&](WxChartDC& target, int left, int width) {
                if (solid)
                    Gdi().FillRect(target, left, y, width, h, bottom);
                else
                    Gdi().FillGradientV(target, left, y, width, h, top, bottom, mode);
            };
            draw(whole.Target(), x, w);
            for (int left = x; left < x + w;) {
                const int width = std::min(x + w - left, static_cast<int>(random() % 9) + 1);
                draw(pieces.Target(), left, width);
                left += width;
            }
        }
        EXPECT_EQ(DifferingBytes(whole, pieces), 0u);
    }
}

TEST_F(CanvasGdi, PolygonsFilledInPlaceGiveTheBytesOfTheContextsOwnFill) {
    // Random outlines through pixel centres over random pixels, against the context's own odd-even
    // fill without anti-aliasing, byte for byte: bands between two zigzags (as between a chart's
    // lines, crossing each other), random self-crossing outlines with steep, shallow and upright
    // sides and repeated points, outlines of level and upright sides only, outlines a pixel wide,
    // columns (empty ones too);
    // opaque, translucent and faint colours; inside a clip, reaching past it or past the surface,
    // after a whole-pixel move.
    struct Case {
        const char* name;
        cairo_format_t format;
        std::function<void(wxDC&)> setUp;
    };
    const Case cases[] = {
        {"plain", CAIRO_FORMAT_RGB24, [](wxDC&) {}},
        {"alpha pixels", CAIRO_FORMAT_ARGB32, [](wxDC&) {}},
        {"clip", CAIRO_FORMAT_RGB24, [](wxDC& dc) { dc.SetClippingRegion(13, 9, 50, 37); }},
        {"device origin", CAIRO_FORMAT_RGB24, [](wxDC& dc) { dc.SetDeviceOrigin(5, -3); }},
    };
    std::mt19937 random(17);
    const auto outline = [&](int kind) {
        std::vector<ChartPoint> p;
        const auto at = [&](int lo, int hi) { return lo + static_cast<int>(random() % (hi - lo)); };
        if (kind == 0) {  // a band: along an upper zigzag, back along a lower one
            const int n = at(2, 12), step = at(1, 9), x0 = at(-4, 20);
            std::vector<ChartPoint> lower;
            for (int i = 0; i < n; ++i) {
                const int x = x0 + i * step, a = at(-3, 62), b = at(-3, 62);
                p.push_back({x, a});
                lower.push_back({x, random() % 4 == 0 ? a : b});
            }
            p.insert(p.begin(), lower.front());
            p.insert(p.end(), lower.rbegin(), lower.rend() - 1);
        } else if (kind == 1) {  // anything, crossing itself
            const int n = at(3, 9);
            for (int i = 0; i < n; ++i) {
                p.push_back({at(-5, 95), at(-5, 65)});
                if (random() % 5 == 0) p.push_back(p.back());
                if (random() % 5 == 0) p.push_back({p.back().x, at(-5, 65)});
            }
        } else if (kind == 2) {  // level and upright sides only
            const int x = at(0, 60), y = at(0, 40), w = at(1, 30), h = at(1, 20);
            p = {{x, y},
                 {x + w, y},
                 {x + w, y + h},
                 {x + w / 2, y + h},
                 {x + w / 2, y + h / 2},
                 {x, y + h / 2}};
        } else if (kind == 3) {  // thin slivers
            const int x = at(0, 80), y = at(0, 50);
            p = {{x, y}, {x + at(1, 4), y + at(5, 30)}, {x + 1, y + at(1, 30)}};
        } else {  // a column as the chart's quads give it, upward, downward, empty or no wider
            const int left = at(0, 80), right = left + at(0, 6), base = at(0, 60), top = at(0, 60);
            p = {{left, base}, {left, top}, {right, top}, {right, base}};
            if (random() % 2) p = {{left, top}, {right, top}, {right, base}, {left, base}};
        }
        return p;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RandomPixelsSurface canvas(c.format, 90, 60, 23), reference(c.format, 90, 60, 23);
        for (auto* s : {&canvas, &reference}) c.setUp(s->DC());
        for (int i = 0; i < 300; ++i) {
            const std::vector<ChartPoint> p = outline(i % 5);
            const uint32_t alpha[] = {0xFF, 0x80, 0x20, 0x01};
            const uint32_t colour = alpha[random() % 4] << 24 | (random() & 0xFFFFFFu);
            Gdi().FillPolygon(canvas.Target(), static_cast<int>(p.size()), p.data(), colour);
            FillAsTheContextsPath(reference.Target(), static_cast<int>(p.size()), p.data(), colour);
        }
        EXPECT_EQ(DifferingBytes(canvas, reference), 0u);
    }
}

TEST_F(CanvasGdi, PolygonsFilledInPlaceKeepToTheSidesEndsAndTheBoxesGaps) {
    // Outlines where the scan converter's rules meet their limits, byte-equal to the context's
    // own fill: a side a row high and hundreds of pixels long, whose crossing sampled just above
    // its top lies two pixels past its end (Cairo cuts the span at the end's column); outlines of
    // level and upright sides a pixel apart (Cairo's boxes leave the gap, unlike the converter).
    struct Case {
        const char* name;
        std::vector<ChartPoint> outline;
    };
    const Case cases[] = {
        {"shallow side leftward", {{300, 10}, {2, 11}, {2, 20}}},
        {"shallow side rightward", {{10, 10}, {310, 11}, {310, 25}}},
        {"shallow sides in a band", {{14, 0}, {281, 36}, {24, 37}, {157, 39}}},
        {"columns a pixel apart",
         {{0, 0}, {3, 0}, {3, 10}, {4, 10}, {4, 0}, {7, 0}, {7, 12}, {0, 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const uint32_t colour : {0xFF2040C0u, 0x80C02040u}) {
            RandomPixelsSurface canvas(CAIRO_FORMAT_RGB24, 320, 40, 5),
                reference(CAIRO_FORMAT_RGB24, 320, 40, 5);
            const int n = static_cast<int>(c.outline.size());
            Gdi().FillPolygon(canvas.Target(), n, c.outline.data(), colour);
            FillAsTheContextsPath(reference.Target(), n, c.outline.data(), colour);
            EXPECT_EQ(DifferingBytes(canvas, reference), 0u);
        }
    }
}

namespace {

// One step of a random drawing: a smooth or plain polyline, a rectangle or polygon fill, a
// text, a clip set or removed (through the target, or on the DC behind its back), or a stroke
// run opened or closed.
struct Step {
    enum Kind { kSmooth, kPlain, kRect, kPolygon, kText, kClip, kUnclip, kBegin, kEnd };
    Kind kind = kSmooth;
    std::vector<ChartPoint> points;
    uint32_t colour = 0;
    float width = 1;
    wxRect box;
    bool behindTheTarget = false;
};

std::vector<Step> RandomSteps(unsigned seed, int w, int h) {
    std::mt19937 random(seed);
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<>(lo, hi)(random);
    };
    std::vector<Step> steps;
    int open = 0;
    for (int n = 0; n < 160; ++n) {
        Step s;
        s.kind = pick(0, 99) < 45 ? Step::kSmooth : static_cast<Step::Kind>(pick(1, 8));
        // Colours from faint glows to opaque lines.
        const uint32_t alpha = std::vector<uint32_t>{0x0C, 0x40, 0x80, 0xFF}[pick(0, 3)];
        s.colour = alpha << 24 | static_cast<uint32_t>(pick(0, 0xFFFFFF));
        s.width = std::vector<float>{0.5f, 1, 2, 3.5f, 6, 10, 14}[pick(0, 6)];
        const int points = s.kind == Step::kPolygon ? pick(3, 12) : pick(2, 40);
        // Some beyond the edges; half the polygons inside (those wait between held strokes).
        const bool inside = s.kind == Step::kPolygon && pick(0, 1) == 1;
        for (int k = 0; k < points; ++k) {
            s.points.push_back(inside ? ChartPoint{pick(1, w - 2), pick(1, h - 2)}
                                      : ChartPoint{pick(-20, w + 20), pick(-20, h + 20)});
        }
        s.box = wxRect(pick(0, w - 10), pick(0, h - 10), pick(5, w / 2), pick(5, h / 2));
        s.behindTheTarget = pick(0, 1) == 1;
        if (s.kind == Step::kBegin) ++open;
        if (s.kind == Step::kEnd) {
            if (open == 0) continue;
            --open;
        }
        steps.push_back(s);
    }
    for (; open > 0; --open) {
        steps.emplace_back();
        steps.back().kind = Step::kEnd;
    }
    return steps;
}

// Draws the steps on a surface; without runs, the run steps are left out.
template <class Surface>
wxImage DrawSteps(Surface& surface, const std::vector<Step>& steps, bool runs) {
    WxChartDC& t = surface.Target();
    wxDC& dc = surface.DC();  // the graphics DC itself, bypassing the target
    for (const Step& s : steps) {
        const ChartPoint* p = s.points.data();
        const int n = static_cast<int>(s.points.size());
        switch (s.kind) {
            case Step::kSmooth:
            case Step::kPlain:
                Gdi().DrawPolyline(t, n, p, s.colour, s.width, s.kind == Step::kSmooth);
                break;
            case Step::kRect:
                Gdi().FillRect(t, s.box.x, s.box.y, s.box.width, s.box.height, s.colour);
                break;
            case Step::kPolygon:
                Gdi().FillPolygon(t, n, p, s.colour);
                break;
            case Step::kText:
                Gdi().DrawText(t, s.box.x, s.box.y, s.box.width, s.box.height, 0xFF202020u,
                               &s.colour, "株価 7203", textflag::kLeft);
                break;
            case Step::kClip:
                (s.behindTheTarget ? dc : t.DC()).SetClippingRegion(s.box);
                break;
            case Step::kUnclip:
                (s.behindTheTarget ? dc : t.DC()).DestroyClippingRegion();
                break;
            case Step::kBegin:
                if (runs) Gdi().BeginStrokeRun(t);
                break;
            case Step::kEnd:
                if (runs) Gdi().EndStrokeRun(t);
                break;
        }
    }
    return surface.Image();
}

bool SameBytes(const wxImage& a, const wxImage& b) {
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
           std::memcmp(a.GetData(), b.GetData(), size_t{3} * a.GetWidth() * a.GetHeight()) == 0;
}

}  // namespace

TEST_F(CanvasGdi, StrokesHeldInRunsDrawTheBytesOfStrokesDrawnAtOnce) {
    // Random strokes with fills, texts and clip changes between them, drawn with stroke runs
    // (their masks made on the UI thread alone, and shared with the crew whatever their size)
    // and without: the same bytes. Also where the strokes cannot wait (a device scale).
    struct Sharing {
        const char* name;
        double from;
    };
    for (const Sharing sharing : {Sharing{"alone", 1e30}, Sharing{"shared", 0}}) {
        StrokeQueue::SetSharedFrom(sharing.from);
        for (unsigned seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(std::string(sharing.name) + ", seed " + std::to_string(seed));
            const std::vector<Step> steps = RandomSteps(seed, 160, 120);
            GraphicsSurface plain(160, 120), held(160, 120);
            const wxImage expected = DrawSteps(plain, steps, false);
            EXPECT_TRUE(SameBytes(DrawSteps(held, steps, true), expected));
            if (seed <= 3) {
                DeviceScaledSurface scaledPlain(160, 120, 2), scaledHeld(160, 120, 2);
                EXPECT_TRUE(SameBytes(DrawSteps(scaledHeld, steps, true),
                                      DrawSteps(scaledPlain, steps, false)));
            }
        }
    }
    StrokeQueue::SetSharedFrom(-1);
}

TEST_F(CanvasGdi, AStrokeRunEndingByAnExceptionStillDrawsItsStrokes) {
    GraphicsSurface plain(80, 60), held(80, 60);
    const ChartPoint line[] = {{5, 5}, {40, 50}, {75, 10}};
    Gdi().DrawPolyline(plain.Target(), 3, line, 0xFF0000FFu, 3.0f, true);
    try {
        const StrokeRun run(&Gdi(), held.Target());
        Gdi().DrawPolyline(held.Target(), 3, line, 0xFF0000FFu, 3.0f, true);
        throw std::runtime_error("a drawer failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(SameBytes(held.Image(), plain.Image()));
}

TEST_F(CanvasGdi, StrokesAtTheEdgesDrawTheSameBytesInARun) {
    // Odd strokes between two ordinary ones that cross them, drawn in a run (masks made alone
    // and shared) and at once: the same bytes.
    struct Case {
        const char* name;
        std::vector<ChartPoint> points;
        float width;
    };
    const Case cases[] = {
        {"points further apart than an int spans",
         {{-2000000000, 10}, {2000000000, 50}, {-2000000000, 55}},
         3.0f},
        {"a stroke of no length", {{30, 30}, {30, 30}, {30, 30}}, 6.0f},
        {"a stroke wholly outside", {{-500, -40}, {-100, -300}}, 10.0f},
        {"a stroke along the edge", {{0, 0}, {79, 0}, {79, 59}}, 2.0f},
    };
    const ChartPoint before[] = {{2, 58}, {40, 2}, {78, 58}};
    const ChartPoint after[] = {{2, 2}, {40, 58}, {78, 2}};
    for (const double sharedFrom : {1e30, 0.0}) {
        StrokeQueue::SetSharedFrom(sharedFrom);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (sharedFrom == 0 ? ", shared" : ", alone"));
            const auto draw = [&](WxChartDC& t) {
                Gdi().DrawPolyline(t, 3, before, 0x80C02000u, 5.0f, true);
                Gdi().DrawPolyline(t, static_cast<int>(c.points.size()), c.points.data(),
                                   0xC00040F0u, c.width, true);
                Gdi().DrawPolyline(t, 3, after, 0x0C000000u, 9.0f, true);
            };
            GraphicsSurface plain(80, 60), held(80, 60);
            draw(plain.Target());
            {
                const StrokeRun run(&Gdi(), held.Target());
                draw(held.Target());
            }
            EXPECT_TRUE(SameBytes(held.Image(), plain.Image()));
        }
    }
    StrokeQueue::SetSharedFrom(-1);
}
