// The coverage of one wide polyline's stroke (round joins, butt ends) as an 8-bit mask, for the
// smooth lines of the charts (a series line and its glow) that the canvas composites in one
// colour.
//
// The stroke is the union of each segment's band of the width and, at each inner point, the
// round join: the sector of a disc of half the width between the two bands' ends on the outer
// side of the turn. A pixel gets the share of its area inside each part: exact for a band's
// edges and its butt ends, and for a join's arc as if the arc ran straight across the pixel
// (over by a few levels where the disc is small). Where parts overlap, a pixel takes their union
// (see Cover()), so a stroke crossing itself is covered once. The parts are laid down segment by
// segment, a row at a time: the columns wholly inside a band are filled whole, and only the pixels
// an edge, an end or a join crosses are measured.
//
// Invariant: every byte of the buffer outside the last stroke's bands is 0, and a stroke starts by
// zeroing those bands, so a kept mask serves the next stroke without clearing it whole. A mask is
// used by one thread at a time; masks share nothing, so several threads may each stroke their own
// (gui/StrokeBatch.h).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "chart/core/Canvas.h"

class StrokeMask {
public:
    // A rectangle of pixels.
    struct Box {
        int x = 0, y = 0, w = 0, h = 0;
    };
    // A part of the mask to composite: `bits` is its top-left byte, rows `stride` bytes apart.
    struct Band {
        const uint8_t* bits = nullptr;
        int stride = 0;
        Box box;
    };

    StrokeMask() = default;
    StrokeMask(const StrokeMask&) = delete;
    StrokeMask& operator=(const StrokeMask&) = delete;

    // Rasterises the stroke of the count points (pixel corners at integer coordinates) at the
    // width, within `clip` (nothing outside it is written), in place of the last stroke. Gives
    // the bands that hold every covered pixel (none for an empty stroke), left to right, each a
    // column strip cut to the rows its segments reach; they hold until the next call.
    const std::vector<Band>& Stroke(const ChartPoint* points, int count, double width, Box clip);
    // Zeroes what the last stroke wrote; its bands are gone.
    void Clear();

    // The coverage at pixel (x, y) of the last stroke (0 outside it): for tests.
    uint8_t At(int x, int y) const;

private:
    struct Part;
    void Segment(const ChartPoint& a, const ChartPoint& b, const ChartPoint* joined,
                 const ChartPoint* onTo, double half);
    static void Ends(const Part& p, uint8_t& out, int8_t* normal, double cx, double cy, double side,
                     double along, double c);

    static void Cover(uint8_t& out, int8_t* normal, double c, double nx, double ny);
    static void Unite(uint8_t& out, int8_t* normal, int v, double nx, double ny);

    struct Free {
        void operator()(void* p) const { std::free(p); }
    };
    // All 0 outside the last stroke's bands. Made zeroed by calloc, whose fresh pages cost
    // nothing until a stroke reaches them.
    std::unique_ptr<uint8_t, Free> bits_;
    // Per partly covered pixel: its edge's outward normal x 127, written whenever the pixel's
    // coverage is, so never cleared.
    std::unique_ptr<int8_t[]> normals_;
    size_t capacity_ = 0;  // bytes in bits_ (and pairs in normals_)
    Box box_;              // the stroke's box within the clip; the mask's origin
    int stride_ = 0;
    std::vector<int> top_, bottom_;  // rows written per column strip (top > bottom: none)
    std::vector<Band> bands_;
};
