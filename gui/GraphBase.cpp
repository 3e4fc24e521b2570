/*
 * Paints gradients and grid lines on either kind of wx drawing surface, with the colour and span
 * arithmetic left to the graph functions. The public gradient calls only choose a direction; the
 * shared fill then uses a graphics context's own brush where there is one, and otherwise draws
 * line by line. Nothing is kept between calls, but each drawing leaves its pen or brush set on the
 * target.
 */
#include "gui/GraphBase.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <wx/dc.h>
#include <wx/graphics.h>

#include "chart/core/GraphMath.h"

// The packed value has alpha in its top byte, while wxColour takes it last: 0x80FF0000 becomes red
// 255, green 0, blue 0, alpha 128.
wxColour CGraphBase::Colour(uint32_t argb) {
    return wxColour(graph::Red(argb), graph::Green(argb), graph::Blue(argb), graph::Alpha(argb));
}

void CGraphBase::FillGradient(wxGraphicsContext& gc, int x, int y, int width, int height,
                              uint32_t first, uint32_t second, int mode, bool vertical) const {
    if (!graph::DrawsGradient(mode) || width <= 0 || height <= 0) return;
    if (first == second) {
        // One colour: no brush of stops to build.
        gc.SetBrush(gc.CreateBrush(wxBrush(Colour(first))));
    } else {
        const auto stops = graph::GradientStops(mode, first, second);
        // The constructor takes the two end colours, so the loop adds just the stops between them:
        // of five stops, those at 1 to 3.
        wxGraphicsGradientStops gs(Colour(stops.front().colour), Colour(stops.back().colour));
        for (size_t i = 1; i + 1 < stops.size(); ++i)
            gs.Add(Colour(stops[i].colour), static_cast<float>(stops[i].position));
        // The brush runs along the span BrushSpan gives, which is worked out apart from the
        // rectangle filled below.
        const graph::Span span =
            vertical ? graph::BrushSpan(y, height) : graph::BrushSpan(x, width);
        if (vertical)
            gc.SetBrush(gc.CreateLinearGradientBrush(x, span.from, x, span.to, gs));
        else
            gc.SetBrush(gc.CreateLinearGradientBrush(span.from, y, span.to, y, gs));
    }
    // Without a null pen the rectangle would also be outlined with whatever pen was last set.
    gc.SetPen(wxNullPen);
    gc.DrawRectangle(x, y, width, height);
}

void CGraphBase::FillGradient(wxDC& dc, int x, int y, int width, int height, uint32_t first,
                              uint32_t second, int mode, bool vertical) const {
    if (!graph::DrawsGradient(mode) || width <= 0 || height <= 0) return;
    if (first == second) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(Colour(first)));
        dc.DrawRectangle(x, y, width, height);
        return;
    }
    // The context still belongs to the DC, so it is used here and not deleted.
    if (wxGraphicsContext* gc = dc.GetGraphicsContext()) {
        FillGradient(*gc, x, y, width, height, first, second, mode, vertical);
        return;
    }
    // A device context without a graphics context: one line per pixel row (column).
    const graph::Span span = vertical ? graph::BrushSpan(y, height) : graph::BrushSpan(x, width);
    const double length = span.to - 1 - span.from;
    const int count = vertical ? height : width;
    for (int i = 0; i < count; ++i) {
        const int at = (vertical ? y : x) + i;
        // A span one pixel long has length 0; t then stays 0 instead of dividing by zero.
        const double t = length > 0 ? (at - span.from) / length : 0.0;
        const wxColour c = Colour(graph::MixArgb(first, second, graph::BlendWeight(mode, t)));
        dc.SetPen(wxPen(c));
        // A vertical gradient changes colour down the rows, so its lines are horizontal. DrawLine
        // leaves out its end point, hence x + width and not x + width - 1.
        if (vertical)
            dc.DrawLine(x, at, x + width, at);
        else
            dc.DrawLine(at, y, at, y + height);
    }
}

void CGraphBase::FillGradientV(wxGraphicsContext& gc, int x, int y, int width, int height,
                               uint32_t first, uint32_t second, int mode) const {
    FillGradient(gc, x, y, width, height, first, second, mode, true);
}
void CGraphBase::FillGradientH(wxGraphicsContext& gc, int x, int y, int width, int height,
                               uint32_t first, uint32_t second, int mode) const {
    FillGradient(gc, x, y, width, height, first, second, mode, false);
}
void CGraphBase::FillGradientV(wxDC& dc, int x, int y, int width, int height, uint32_t first,
                               uint32_t second, int mode) const {
    FillGradient(dc, x, y, width, height, first, second, mode, true);
}
void CGraphBase::FillGradientH(wxDC& dc, int x, int y, int width, int height, uint32_t first,
                               uint32_t second, int mode) const {
    FillGradient(dc, x, y, width, height, first, second, mode, false);
}

void CGraphBase::DrawVLine(wxGraphicsContext& gc, int x, int y, int height, uint32_t colour) const {
    const graph::Span s = graph::VLineSpan(y, height);
    // A box too short for a line gives an empty or reversed span, and a reversed one would
    // otherwise still be stroked.
    if (s.to <= s.from) return;
    // Pixel centres: a one-pixel line on x covers x..x+1.
    gc.SetPen(wxPen(Colour(colour), 1));
    gc.StrokeLine(x + 0.5, s.from, x + 0.5, s.to);
}

void CGraphBase::DrawVLine(wxDC& dc, int x, int y, int height, uint32_t colour) const {
    const graph::Span s = graph::VLineSpan(y, height);
    if (s.to <= s.from) return;
    dc.SetPen(wxPen(Colour(colour), 1));
    // The end pixel is not drawn, so this covers the same pixels as the stroke on a graphics
    // context: a span of 11 to 14 fills 11, 12 and 13.
    dc.DrawLine(x, s.from, x, s.to);
}

void CGraphBase::DrawHLine(wxGraphicsContext& gc, int x, int y, int width, uint32_t colour,
                           float penWidth) const {
    const graph::Span s = graph::HLineSpan(x, width);
    if (s.to <= s.from) return;
    // The pen is made from a wxGraphicsPenInfo because its width may be fractional, where wxPen
    // takes whole pixels.
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(Colour(colour)).Width(penWidth)));
    gc.StrokeLine(s.from, y + 0.5, s.to, y + 0.5);
}

void CGraphBase::DrawHLine(wxDC& dc, int x, int y, int width, uint32_t colour,
                           float penWidth) const {
    const graph::Span s = graph::HLineSpan(x, width);
    if (s.to <= s.from) return;
    // Widths are rounded to whole pixels and kept at 1 or more: 1.5 gives 2, and 0.4 would round
    // to 0 but gives 1.
    dc.SetPen(wxPen(Colour(colour), std::max(1, static_cast<int>(std::lround(penWidth)))));
    dc.DrawLine(s.from, y, s.to, y);
}
