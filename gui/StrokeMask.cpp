#include "gui/StrokeMask.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Columns per band: a band's rows are those its segments reach, so narrow bands composite
// little beyond the stroke; a multiple of 4 keeps every band's first byte word-aligned.
constexpr int kBandWidth = 64;

double Ramp(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// The floor and the ceiling of v as whole numbers within [lo, hi] (v is cut to them first).
int FloorIn(double v, int lo, int hi) {
    if (!(v > lo)) return lo;
    if (v >= hi) return hi;
    const int i = static_cast<int>(v);
    return i - (i > v);
}

int CeilIn(double v, int lo, int hi) {
    if (!(v > lo)) return lo;
    if (v >= hi) return hi;
    const int i = static_cast<int>(v);
    return i + (i < v);
}

}  // namespace

const std::vector<StrokeMask::Band>& StrokeMask::Stroke(const ChartPoint* points, int count,
                                                        double width, Box clip) {
    Clear();
    if (!points || count < 2 || !(width > 0) || clip.w <= 0 || clip.h <= 0) return bands_;
    // The first and last segments that have a length carry the butt ends.
    int first = 0, last = count - 2;
    const auto same = [&](int i) {
        return points[i].x == points[i + 1].x && points[i].y == points[i + 1].y;
    };
    while (first <= last && same(first)) ++first;
    while (last >= first && same(last)) --last;
    if (first > last) return bands_;  // one point: a butt-ended stroke leaves no mark

    const double reach = width / 2 + 0.5;
    double minX = points[first].x, maxX = minX, minY = points[first].y, maxY = minY;
    for (int i = first + 1; i <= last + 1; ++i) {
        minX = std::min<double>(minX, points[i].x), maxX = std::max<double>(maxX, points[i].x);
        minY = std::min<double>(minY, points[i].y), maxY = std::max<double>(maxY, points[i].y);
    }
    const double left = std::max<double>(std::floor(minX - reach), clip.x);
    const double top = std::max<double>(std::floor(minY - reach), clip.y);
    const double right =
        std::min<double>(std::ceil(maxX + reach), static_cast<double>(clip.x) + clip.w);
    const double bottom =
        std::min<double>(std::ceil(maxY + reach), static_cast<double>(clip.y) + clip.h);
    if (right <= left || bottom <= top) return bands_;
    box_ = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
    stride_ = (box_.w + 3) & ~3;
    const size_t size = static_cast<size_t>(stride_) * box_.h;
    if (bits_.size() < size) bits_.resize(size, 0);
    if (normals_.size() < 2 * size) normals_.resize(2 * size);
    const int bands = (box_.w + kBandWidth - 1) / kBandWidth;
    top_.assign(bands, INT_MAX);
    bottom_.assign(bands, INT_MIN);

    for (int i = first; i <= last; ++i) {
        if (same(i)) continue;
        int next = i + 1;
        while (next <= last && same(next)) ++next;
        Segment(points[i], points[i + 1], i == first ? nullptr : &points[i],
                next <= last ? &points[next + 1] : nullptr, reach);
    }
    for (int k = 0; k < bands; ++k) {
        if (top_[k] > bottom_[k]) continue;
        Band band;
        band.bits = bits_.data() + static_cast<size_t>(top_[k] - box_.y) * stride_ + k * kBandWidth;
        band.stride = stride_;
        band.box = {box_.x + k * kBandWidth, top_[k], std::min(kBandWidth, box_.w - k * kBandWidth),
                    bottom_[k] - top_[k] + 1};
        bands_.push_back(band);
    }
    return bands_;
}

// One segment from a to b: its band of the width, with a butt end at a when it starts the
// line (`joined` null) and at b when it ends it (`onTo` null), else the round join at b to the
// segment from b on to `onTo`. A round join is the sector of the disc about b between the two
// segments' ends on the outer side of the turn, where a point lies beyond this segment's end and
// before the next one's start; the join at a is the previous segment's.
void StrokeMask::Segment(const ChartPoint& a, const ChartPoint& b, const ChartPoint* joined,
                         const ChartPoint* onTo, double reach) {
    const bool buttA = !joined, buttB = !onTo;
    const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
    const double length = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
    const double ux = (bx - ax) / length, uy = (by - ay) / length;
    double vx = 0, vy = 0;  // the next segment's direction
    if (onTo) {
        const double nextLength = std::hypot(onTo->x - bx, onTo->y - by);
        vx = (onTo->x - bx) / nextLength, vy = (onTo->y - by) / nextLength;
    }
    const int x0 = std::max<int>(box_.x, static_cast<int>(std::floor(std::min(ax, bx) - reach)));
    const int x1 =
        std::min<int>(box_.x + box_.w, static_cast<int>(std::ceil(std::max(ax, bx) + reach)));
    const int y0 = std::max<int>(box_.y, static_cast<int>(std::floor(std::min(ay, by) - reach)));
    const int y1 =
        std::min<int>(box_.y + box_.h, static_cast<int>(std::ceil(std::max(ay, by) + reach)));
    if (x1 <= x0 || y1 <= y0) return;

    // Along the segment, a pixel centre counts from before a to beyond b by these: a butt end
    // ramps over the half pixel either side of it, a join at a is the previous segment's.
    const double alongFrom = buttA ? -0.5 : 0.0;
    const double inverseUx = std::abs(ux) < 1e-9 ? 0.0 : 1 / ux;
    const double inverseUy = std::abs(uy) < 1e-9 ? 0.0 : 1 / uy;
    const double alongTo = buttB ? length + 0.5 : length + reach;
    const double inAlongFrom = buttA ? 0.5 : 0.0, inAlongTo = buttB ? length - 0.5 : length;
    const bool sector =
        !buttB && std::abs(ux) > 1e-9 && std::abs(vx) > 1e-9 && (ux > 0) == (vx > 0);
    const double inverseVx = sector ? 1 / vx : 0.0;
    for (int y = y0; y < y1; ++y) {
        const double cy = y + 0.5 - ay;
        // The columns whose centres may count, as real bounds on x: across(x) = (x + 0.5 - ax)
        // * uy - cy * ux and along(x) = (x + 0.5 - ax) * ux + cy * uy both run linearly along
        // the row. Between `lo` and `hi` a column may count; between `inLo` and `inHi` it is
        // wholly covered (coverage 1).
        double lo = x0, hi = x1 - 1, inLo = x0, inHi = x1 - 1;
        const auto cut = [](double& l, double& h, double e1, double e2) {
            l = std::max(l, std::min(e1, e2));
            h = std::min(h, std::max(e1, e2));
        };
        if (inverseUy != 0) {
            const double at = ax - 0.5 + cy * ux * inverseUy, step = reach * inverseUy;
            cut(lo, hi, at - step, at + step);
            cut(inLo, inHi, at - step + inverseUy, at + step - inverseUy);
        } else {
            const double across = std::abs(cy * ux);
            if (across > reach) continue;
            if (across > reach - 1) inHi = inLo - 1;
        }
        if (inverseUx != 0) {
            const auto at = [&](double v) { return ax - 0.5 + (v - cy * uy) * inverseUx; };
            cut(lo, hi, at(alongFrom), at(alongTo));
            cut(inLo, inHi, at(inAlongFrom), at(inAlongTo));
        } else {
            const double along = cy * uy;
            if (along < alongFrom || along > alongTo) continue;
            if (along < inAlongFrom || along > inAlongTo) inHi = inLo - 1;
        }
        if (reach < 1 || inAlongTo < inAlongFrom) inHi = inLo - 1;
        if (sector) {
            // Beyond b only the join's sector counts: along <= length or before the next
            // segment's start line, two half-rows on the same side here.
            const double xL = ax - 0.5 + (length - cy * uy) * inverseUx;
            const double xV = bx - 0.5 - (y + 0.5 - by) * vy * inverseVx;
            if (ux > 0)
                hi = std::min(hi, std::max(xL, xV));
            else
                lo = std::max(lo, std::min(xL, xV));
        }
        if (lo > hi) continue;
        const int from = FloorIn(lo, x0, x1), to = std::min(x1, CeilIn(hi, x0, x1) + 1);
        int inFrom = std::max(from, CeilIn(inLo, x0, x1));
        int inTo = std::min(to, FloorIn(inHi, x0, x1) + 1);
        if (inHi < inLo || inTo <= inFrom) inFrom = inTo = to;
        const size_t rowStart = static_cast<size_t>(y - box_.y) * stride_;
        if (inTo > inFrom)
            std::memset(&bits_[rowStart + (inFrom - box_.x)], 255,
                        static_cast<size_t>(inTo - inFrom));
        for (int x = from; x < to; ++x) {
            if (x == inFrom) x = inTo;
            if (x >= to) break;
            const size_t at = rowStart + (x - box_.x);
            if (bits_[at] == 255) continue;
            const double cx = x + 0.5 - ax;
            const double along = cx * ux + cy * uy;
            const double side = cx * uy - cy * ux;  // signed distance from the middle line
            // The coverage, and the outward normal of the edge that limits it.
            double c = Ramp(reach - std::abs(side));
            double nx = side >= 0 ? uy : -uy, ny = side >= 0 ? -ux : ux;
            const auto end = [&](double ramp, double ex, double ey) {
                if (ramp < c) nx = ex, ny = ey;
                c *= ramp;
            };
            if (along < 0) {
                if (!buttA) continue;
                end(Ramp(0.5 + along), -ux, -uy);
            } else if (along > length) {
                const double qx = x + 0.5 - bx, qy = y + 0.5 - by;
                if (buttB) {
                    end(Ramp(0.5 - (along - length)), ux, uy);
                } else {
                    if (qx * vx + qy * vy > 0) continue;  // beyond the join: the next segment's
                    const double d = std::sqrt(qx * qx + qy * qy);
                    c = Ramp(reach - d);
                    if (d > 0) nx = qx / d, ny = qy / d;
                }
            } else {
                if (buttA) end(Ramp(0.5 + along), -ux, -uy);
                if (buttB) end(Ramp(0.5 + length - along), ux, uy);
            }
            Cover(at, c, nx, ny);
        }
    }
    // Every byte written lies in these rows of the bands the columns cross.
    for (int k = (x0 - box_.x) / kBandWidth; k <= (x1 - 1 - box_.x) / kBandWidth; ++k) {
        top_[k] = std::min(top_[k], y0);
        bottom_[k] = std::max(bottom_[k], y1 - 1);
    }
}

// Adds a part's coverage c of a pixel, its edge's outward normal (nx, ny), to what the pixel
// holds. Where two parts' edges both cross the pixel, their union is estimated from the angle
// between the edges: facing the same way (neighbouring segments along a curve) the larger
// coverage, facing each other (the two sides of a narrow peak meeting) their sum, in between
// blended through the product.
void StrokeMask::Cover(size_t at, double c, double nx, double ny) {
    const int v = static_cast<int>(c * 255 + 0.5);
    uint8_t& out = bits_[at];
    if (v <= 0 || out == 255) return;
    int8_t* normal = &normals_[2 * at];
    const auto keepNormal = [&] {
        normal[0] = static_cast<int8_t>(nx * 127);
        normal[1] = static_cast<int8_t>(ny * 127);
    };
    if (out == 0 || v == 255) {
        if (v > out) {
            out = static_cast<uint8_t>(v);
            keepNormal();
        }
        return;
    }
    const double o = out / 255.0, w = v / 255.0;
    const double facing = (normal[0] * nx + normal[1] * ny) / 127.0;
    const double apart = o * w;
    const double both = facing >= 0 ? apart + (std::min(o, w) - apart) * facing
                                    : apart + (std::max(0.0, o + w - 1) - apart) * -facing;
    const double united = std::min(1.0, o + w - both);
    if (w > o) keepNormal();
    out = static_cast<uint8_t>(united * 255 + 0.5);
}

void StrokeMask::Clear() {
    for (const Band& band : bands_) {
        uint8_t* row = bits_.data() + (band.bits - bits_.data());  // the band's bytes, writable
        for (int j = 0; j < band.box.h; ++j, row += stride_) std::memset(row, 0, band.box.w);
    }
    bands_.clear();
    box_ = {};
}

uint8_t StrokeMask::At(int x, int y) const {
    if (x < box_.x || y < box_.y || x >= box_.x + box_.w || y >= box_.y + box_.h) return 0;
    return bits_[static_cast<size_t>(y - box_.y) * stride_ + (x - box_.x)];
}
