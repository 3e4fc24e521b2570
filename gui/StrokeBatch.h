// The smooth strokes of a stroke run (chart/core/Canvas.h) held back for one target and drawn
// together: their masks (gui/StrokeMask.h) made at once by the UI thread and a few crew threads
// (platform/WorkCrew.h), each blended as soon as it and the ones before it are done, in the
// order the strokes came.
//
// Why the pixels are those of drawing each stroke as it came: a mask depends only on its points,
// width and clip box, never on the pixels under it; a stroke is held back only where it would be
// blended straight into an image surface's pixels (CairoPixels), and the queue keeps the pixels'
// view (surface, clip, matrix) it came under, a stroke under another view drawing the queue
// first; and the target draws the queue before anything else draws on it (gui/ChartDC.h). A
// drawing straight into those pixels (a band fill between a series' glows and its line) may wait
// among the strokes as an item of its own, what needs no pixels worked out with the masks.
//
// UI thread. The crew and the masks are the process's, kept from paint to paint: only their
// memory is kept, every paint makes its masks anew.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "chart/core/Canvas.h"
#include "gui/StrokeMask.h"

class CairoPixels;
typedef struct _cairo cairo_t;

// Where a smooth stroke of the points at the width goes on the context: through a mask of the
// box (the stroke's reach cut to the clip), nowhere (nothing of it shows), or through Cairo's
// own stroke (the context is scaled, turned or moved by a fraction of a pixel, or the box is
// too big for a mask).
enum class StrokePlan { kMask, kNothing, kCairo };
StrokePlan PlanStrokeMask(cairo_t* cr, int count, const ChartPoint* points, float width,
                          StrokeMask::Box& box);

class StrokeQueue {
public:
    StrokeQueue();
    ~StrokeQueue();
    StrokeQueue(const StrokeQueue&) = delete;
    StrokeQueue& operator=(const StrokeQueue&) = delete;

    // A stroke run begins and ends (runs nest). The outermost end draws the queue.
    void Begin() { ++depth_; }
    void End();
    bool empty() const { return held_.empty(); }

    // Holds the smooth stroke back, or drops it where nothing of it shows: true. False where it
    // must be drawn now (no run is open, or it is not blended straight into pixels on this
    // context); the queue is then still to be drawn first.
    bool Add(cairo_t* cr, int count, const ChartPoint* points, uint32_t argb, float width);
    // Holds back a drawing that writes only into the pixels it is given (the held strokes'
    // view), where strokes are held under the context's view and `fits` says the drawing can be
    // done so: true. Else false: the queue is to be drawn, then the drawing done its own way.
    // `prepare` (may be empty) works out what needs no pixels, on any thread, with the masks;
    // `draw` runs on the UI thread at the drawing's turn.
    using PixelDrawing = std::function<void(const CairoPixels&)>;
    bool AddDrawing(cairo_t* cr, const std::function<bool(const CairoPixels&)>& fits,
                    std::function<void()> prepare, PixelDrawing draw);
    // Draws the held strokes in order and empties the queue (also when the drawing throws).
    void Flush();

    // At most this many strokes wait; the next one draws them.
    static constexpr int kMostHeld = 64;
    // Tests: batches of at least this much work (see Flush()) are shared with the crew; a
    // negative value gives back the measured default.
    static void SetSharedFrom(double work);

private:
    struct Held {
        int first = 0, count = 0;  // in points_
        float width = 0;
        uint32_t argb = 0;
        StrokeMask::Box box;
        int drawing = -1;  // a held drawing's place in drawings_ instead of a stroke
    };
    int depth_ = 0;
    std::vector<Held> held_;
    std::vector<ChartPoint> points_;
    struct Drawing {
        std::function<void()> prepare;
        PixelDrawing draw;
    };
    std::vector<Drawing> drawings_;
    double work_ = 0;                      // the held strokes' estimated cost
    std::unique_ptr<CairoPixels> pixels_;  // the view the held strokes came under
};
