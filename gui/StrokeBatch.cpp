#include "gui/StrokeBatch.h"

#include <cairo.h>
#include <wx/thread.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdlib>

#include "gui/CairoNative.h"
#include "platform/WorkCrew.h"

namespace {

// The most pixels a smooth stroke's mask may span; a larger one is stroked by Cairo.
constexpr double kMaskArea = 8.0 * 1024 * 1024;

// Masks alive at once while a batch is shared: two per thread, so a thread rarely waits for
// the UI thread to blend the one before. At most 32 (a bit each).
constexpr int kWindow = 8;
static_assert(kWindow <= 32);

// A batch below this much work (see Work()) is made on the UI thread alone: waking the crew
// costs more than it saves there. A unit is about 25 ns of a mask's making; a helper takes
// 50-500 us to wake on a virtual machine, and a batch of 5 strokes (10,000) gained nothing,
// one of 9 (16,000) a fifth to a quarter.
constexpr double kSharedFrom = 12000;
double sharedFrom = kSharedFrom;

// The estimated cost of a stroke's mask: the pixels its edges cross, about the path's length
// in rows and columns, and its width at each point. In doubles: two points may lie further
// apart than an int holds.
double Work(const ChartPoint* points, int count, float width) {
    double work = 0;
    for (int i = 1; i < count; ++i)
        work += std::abs(static_cast<double>(points[i].x) - points[i - 1].x) +
                std::abs(static_cast<double>(points[i].y) - points[i - 1].y);
    return work + static_cast<double>(count) * width;
}

// A small number naming the calling thread, the same for its life.
int ThreadNumber() {
    static std::atomic<int> next{0};
    thread_local const int number = next++;
    return number;
}

// The UI thread's crew and the masks of its batches, kept for the process's life; the crew
// joins its threads when it goes at exit.
struct MaskMakers {
    plat::WorkCrew crew{plat::WorkCrew::HelpersForCores(3)};
    std::vector<std::unique_ptr<StrokeMask>> masks;
    // The thread that made each mask's last stroke: a thread takes back one it made where it
    // can, whose bytes its core still holds (a mask moving between cores costs a tenth more).
    std::unique_ptr<std::atomic<int>[]> maker { new std::atomic<int>[ kWindow ] };

    // At least n masks.
    void Reserve(int n) {
        while (static_cast<int>(masks.size()) < n) {
            maker[masks.size()].store(-1, std::memory_order_relaxed);
            masks.push_back(std::make_unique<StrokeMask>());
        }
    }

    // The first n masks lent to a batch's jobs, one to each job from its start to its use; the
    // crew's window (n) keeps one free for each job that starts.
    class Lent {
    public:
        Lent(MaskMakers& makers, int n) : makers_(makers), free_((1u << n) - 1) {}
        int Take() {
            const int me = ThreadNumber();
            uint32_t free = free_.load(std::memory_order_acquire);
            for (;;) {
                assert(free != 0);
                uint32_t mine = 0;
                for (uint32_t rest = free; rest != 0; rest &= rest - 1) {
                    const int k = __builtin_ctz(rest);
                    if (makers_.maker[k].load(std::memory_order_relaxed) == me) mine |= 1u << k;
                }
                const int k = __builtin_ctz(mine != 0 ? mine : free);
                if (free_.compare_exchange_weak(free, free & ~(1u << k),
                                                std::memory_order_acq_rel)) {
                    makers_.maker[k].store(me, std::memory_order_relaxed);
                    return k;
                }
            }
        }
        void GiveBack(int k) { free_.fetch_or(1u << k, std::memory_order_release); }

    private:
        MaskMakers& makers_;
        std::atomic<uint32_t> free_;
    };
};

MaskMakers& Makers() {
    static MaskMakers makers;
    return makers;
}

}  // namespace

StrokePlan PlanStrokeMask(cairo_t* cr, int count, const ChartPoint* points, float width,
                          StrokeMask::Box& box) {
    // The mask is made one pixel per unit: a surface with more (a window under GDK_SCALE=2)
    // would get it stretched and blurred, so Cairo strokes there.
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(cairo_get_group_target(cr), &sx, &sy);
    if (sx != 1 || sy != 1) return StrokePlan::kCairo;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || m.x0 != std::floor(m.x0) ||
        m.y0 != std::floor(m.y0))
        return StrokePlan::kCairo;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    int minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x), maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y), maxY = std::max(maxY, points[i].y);
    }
    const double reach = width / 2.0 + 1;
    const double left = std::max(std::floor(x1), minX - reach);
    const double top = std::max(std::floor(y1), minY - reach);
    const double right = std::min(std::ceil(x2), maxX + reach);
    const double bottom = std::min(std::ceil(y2), maxY + reach);
    if (right <= left || bottom <= top) return StrokePlan::kNothing;
    if ((right - left) * (bottom - top) > kMaskArea) return StrokePlan::kCairo;
    box = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
           static_cast<int>(bottom - top)};
    return StrokePlan::kMask;
}

StrokeQueue::StrokeQueue() = default;
StrokeQueue::~StrokeQueue() = default;

void StrokeQueue::SetSharedFrom(double work) {
    sharedFrom = work < 0 ? kSharedFrom : work;
}

void StrokeQueue::End() {
    if (depth_ > 0 && --depth_ == 0) Flush();
}

bool StrokeQueue::Add(cairo_t* cr, int count, const ChartPoint* points, uint32_t argb,
                      float width) {
    if (depth_ == 0 || !cr || count < 2 || !points) return false;
    StrokeMask::Box box;
    switch (PlanStrokeMask(cr, count, points, width, box)) {
        case StrokePlan::kNothing:
            return true;
        case StrokePlan::kCairo:
            return false;
        case StrokePlan::kMask:
            break;
    }
    if (pixels_ && !pixels_->Same(cr)) Flush();
    if (!pixels_) {
        auto pixels = std::make_unique<CairoPixels>(cr);
        if (!pixels->ok()) return false;
        pixels_ = std::move(pixels);
    }
    held_.push_back({static_cast<int>(points_.size()), count, width, argb, box});
    points_.insert(points_.end(), points, points + count);
    work_ += Work(points, count, width);
    if (static_cast<int>(held_.size()) >= kMostHeld) Flush();
    return true;
}

bool StrokeQueue::AddDrawing(cairo_t* cr, const std::function<bool(const CairoPixels&)>& fits,
                             std::function<void()> prepare, PixelDrawing draw) {
    // Held only between strokes: before the first there is nothing to wait for.
    if (depth_ == 0 || !cr || held_.empty() || !pixels_->Same(cr) || !fits(*pixels_)) return false;
    Held h;
    h.drawing = static_cast<int>(drawings_.size());
    drawings_.push_back({std::move(prepare), std::move(draw)});
    held_.push_back(h);
    if (static_cast<int>(held_.size()) >= kMostHeld) Flush();
    return true;
}

void StrokeQueue::Flush() {
    if (held_.empty()) {
        pixels_.reset();
        return;
    }
    wxASSERT_MSG(wxIsMainThread(), "strokes are drawn on the UI thread");
    // Emptied whatever happens: a stroke is drawn once or, when its drawing failed, not at all.
    struct Emptied {
        StrokeQueue& q;
        ~Emptied() {
            q.held_.clear(), q.points_.clear(), q.drawings_.clear(), q.pixels_.reset();
            q.work_ = 0;
        }
    } emptied{*this};

    MaskMakers& makers = Makers();
    const int count = static_cast<int>(held_.size());
    const bool shared = count > 1 && work_ >= sharedFrom && makers.crew.maxHelpers() > 0;
    const int window = shared ? kWindow : 1;
    makers.Reserve(window);
    MaskMakers::Lent lent(makers, window);
    std::vector<int> maskOf(count, -1);
    std::vector<const std::vector<StrokeMask::Band>*> bands(count);
    makers.crew.Run(
        count, window, shared ? makers.crew.maxHelpers() : 0,
        [&](int i) {
            const Held& h = held_[i];
            if (h.drawing >= 0) {
                if (drawings_[h.drawing].prepare) drawings_[h.drawing].prepare();
                return;
            }
            const int m = lent.Take();
            maskOf[i] = m;
            bands[i] = &makers.masks[m]->Stroke(&points_[h.first], h.count, h.width, h.box);
        },
        [&](int i) {
            const Held& h = held_[i];
            if (h.drawing >= 0) {
                drawings_[h.drawing].draw(*pixels_);
                return;
            }
            {
                CairoDirectBlend direct(*pixels_, h.argb);
                for (const StrokeMask::Band& band : *bands[i])
                    direct.Mask(band.bits, band.stride, band.box.x, band.box.y, band.box.w,
                                band.box.h);
            }
            lent.GiveBack(maskOf[i]);
        });
}
