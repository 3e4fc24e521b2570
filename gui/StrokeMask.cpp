#include "gui/StrokeMask.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Columns per band: a band's rows are those its segments reach, so narrow bands composite
// little beyond the stroke; a multiple of 4 keeps every band's first byte word-aligned.
constexpr int kBandWidth = 64;

// How far a pixel reaches across any straight edge from its centre: half its diagonal.
constexpr double kPixelReach = 0.7072;

// The share of a pixel (the unit square about its centre) on the inner side of a straight
// edge t beyond its centre, for an edge whose unit normal has components of sizes a >= b: the
// square's extent along the normal is the sum of a box a wide and one b wide, so the share
// runs linearly across the middle and quadratically in the two corners. Made once per
// direction; free of branches, as it is asked for every pixel an edge crosses.
class EdgeArea {
public:
    EdgeArea(double a, double b)
        : reach_((a + b) / 2),
          flat_((a - b) / 2),
          slope_(1 / a),
          corner_(b > 1e-9 ? 1 / (2 * a * b) : 0.0) {}
    double operator()(double t) const {
        const double away = std::abs(t);
        const double u = reach_ - away;
        const double corner = u * u * corner_;
        const double curved = t > 0 ? 1 - corner : corner;
        const double share = away <= flat_ ? 0.5 + t * slope_ : curved;
        return away >= reach_ ? (t > 0 ? 1.0 : 0.0) : share;
    }
    // The same share for one edge, working out only the numbers it needs.
    static double Share(double a, double b, double t) {
        const double reach = (a + b) / 2, away = std::abs(t);
        if (away >= reach) return t > 0 ? 1.0 : 0.0;
        if (away <= (a - b) / 2) return 0.5 + t * (1 / a);
        const double u = reach - away;
        const double corner = u * u * (b > 1e-9 ? 1 / (2 * a * b) : 0.0);
        return t > 0 ? 1 - corner : corner;
    }
    // How far from its centre an edge still crosses the pixel.
    double Reach() const { return reach_; }

private:
    double reach_, flat_, slope_, corner_;
};

// Beyond any stroke's ends.
constexpr double kFar = 1e30;

// A convex polygon's corners in a band's own terms: across it and along it.
struct Corners {
    double across[12], along[12];
    int n = 0;
};

// The part of `in` where sign * (each corner's across, or along) <= limit: `in` itself when every
// corner lies inside, else `spare` filled with the cut polygon.
template <bool kAcross>
const Corners* Cut(const Corners* in, Corners* spare, double sign, double limit) {
    const int n = in->n;
    const double* const values = kAcross ? in->across : in->along;
    double v[12];
    bool inside = true;
    for (int i = 0; i < n; ++i) {
        v[i] = sign * values[i] - limit;
        inside &= v[i] < 0;
    }
    if (inside) return in;
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 == n ? 0 : i + 1;
        const double vi = v[i], vj = v[j];
        if (vi <= 0) spare->across[m] = in->across[i], spare->along[m++] = in->along[i];
        if ((vi < 0) != (vj < 0) && vi != vj) {
            const double t = vi / (vi - vj);
            spare->across[m] = in->across[i] + t * (in->across[j] - in->across[i]);
            spare->along[m++] = in->along[i] + t * (in->along[j] - in->along[i]);
        }
    }
    spare->n = m;
    return spare;
}

// The area of the pixel about (cx, cy) inside the band of half-width `half` about the line
// through the origin in the unit direction (ux, uy), between `from` and `to` along it: the
// square cut by the four edges in turn.
double BandArea(double cx, double cy, double ux, double uy, double half, double from, double to) {
    Corners first, second;
    for (const auto& [dx, dy] : {std::pair{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}) {
        const double x = cx + dx, y = cy + dy;
        first.across[first.n] = x * uy - y * ux;
        first.along[first.n++] = x * ux + y * uy;
    }
    // Each cut writes into the buffer the polygon is not in.
    const Corners* polygon = &first;
    const auto spare = [&] { return polygon == &first ? &second : &first; };
    polygon = Cut<true>(polygon, spare(), 1, half);
    polygon = Cut<true>(polygon, spare(), -1, half);
    polygon = Cut<false>(polygon, spare(), -1, -from);
    polygon = Cut<false>(polygon, spare(), 1, to);
    double twice = 0;
    for (int i = 0, n = polygon->n; i < n; ++i) {
        const int j = i + 1 == n ? 0 : i + 1;
        twice += polygon->across[i] * polygon->along[j] - polygon->across[j] * polygon->along[i];
    }
    return std::min(1.0, std::abs(twice) / 2);
}

#if defined(__SSE2__)
// Two rows' bounds at once in SSE2 registers: each lane takes exactly the scalar operation (no
// fused steps), so the bounds are the same bits as one row at a time.
using Two = __m128d;

Two Both(double v) {
    return _mm_set1_pd(v);
}
// std::max and std::min lane by lane: the first argument unless the second is more (or less).
Two Max(Two a, Two b) {
    return _mm_max_pd(b, a);
}
Two Min(Two a, Two b) {
    return _mm_min_pd(b, a);
}
// A mask per double lane as a mask per int lane, in the low two.
__m128i Narrow(Two mask) {
    return _mm_shuffle_epi32(_mm_castpd_si128(mask), _MM_SHUFFLE(3, 3, 2, 0));
}
// The ceiling and the floor of values within int's range, as whole numbers in the low two lanes.
__m128i Ceil2(Two v) {
    const __m128i i = _mm_cvttpd_epi32(v);
    return _mm_sub_epi32(i, Narrow(_mm_cmplt_pd(_mm_cvtepi32_pd(i), v)));
}
__m128i Floor2(Two v) {
    const __m128i i = _mm_cvttpd_epi32(v);
    return _mm_add_epi32(i, Narrow(_mm_cmpgt_pd(_mm_cvtepi32_pd(i), v)));
}

#endif

// The sizes of a unit vector's components, larger first.
void Sizes(double x, double y, double& a, double& b) {
    a = std::abs(x), b = std::abs(y);
    if (a < b) std::swap(a, b);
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

    const double reach = width / 2 + kPixelReach;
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
    if (capacity_ < size) {
        // Every byte is 0 again (see Clear()): the larger mask starts zeroed, nothing to copy.
        const size_t capacity = std::max(size, 2 * capacity_);
        std::unique_ptr<uint8_t, Free> bits(static_cast<uint8_t*>(std::calloc(capacity, 1)));
        if (!bits) throw std::bad_alloc();
        std::unique_ptr<int8_t[]> normals(new int8_t[2 * capacity]);
        bits_ = std::move(bits), normals_ = std::move(normals);
        capacity_ = capacity;
    }
    const int bands = (box_.w + kBandWidth - 1) / kBandWidth;
    top_.assign(bands, INT_MAX);
    bottom_.assign(bands, INT_MIN);

    for (int i = first; i <= last; ++i) {
        if (same(i)) continue;
        int next = i + 1;
        while (next <= last && same(next)) ++next;
        Segment(points[i], points[i + 1], i == first ? nullptr : &points[i],
                next <= last ? &points[next + 1] : nullptr, width / 2);
    }
    for (int k = 0; k < bands; ++k) {
        if (top_[k] > bottom_[k]) continue;
        Band band;
        band.bits = bits_.get() + static_cast<size_t>(top_[k] - box_.y) * stride_ + k * kBandWidth;
        band.stride = stride_;
        band.box = {box_.x + k * kBandWidth, top_[k], std::min(kBandWidth, box_.w - k * kBandWidth),
                    bottom_[k] - top_[k] + 1};
        bands_.push_back(band);
    }
    return bands_;
}

// One segment's part of the stroke, as the rows see it.
struct StrokeMask::Part {
    double ax, ay, bx, by;
    double ux, uy;  // the segment's direction
    double vx, vy;  // the next segment's direction, beyond a join at b
    double length, half;
    double e;  // how far a pixel reaches across the segment's edges and ends from its centre
    bool buttA, buttB;
    EdgeArea area;
};

// One segment from a to b: its band of the width, with a butt end at a when it starts the
// line (`joined` null) and at b when it ends it (`onTo` null), else the round join at b to the
// segment from b on to `onTo`. A round join is the sector of the disc about b between the two
// segments' ends on the outer side of the turn, where a point lies beyond this segment's end and
// before the next one's start; the join at a is the previous segment's.
void StrokeMask::Segment(const ChartPoint& a, const ChartPoint& b, const ChartPoint* joined,
                         const ChartPoint* onTo, double half) {
    const Box& box = box_;
    const double reach = half + kPixelReach;
    const bool buttA = !joined, buttB = !onTo;
    const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
    const double length = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
    const double ux = (bx - ax) / length, uy = (by - ay) / length;
    double vx = 0, vy = 0;  // the next segment's direction
    if (onTo) {
        const double nextLength =
            std::sqrt((onTo->x - bx) * (onTo->x - bx) + (onTo->y - by) * (onTo->y - by));
        vx = (onTo->x - bx) / nextLength, vy = (onTo->y - by) / nextLength;
    }
    // Cut to the box in doubles first: a point far off the pane lies beyond int's range.
    const int x0 = FloorIn(std::min(ax, bx) - reach, box.x, box.x + box.w);
    const int x1 = CeilIn(std::max(ax, bx) + reach, box.x, box.x + box.w);
    const int y0 = FloorIn(std::min(ay, by) - reach, box.y, box.y + box.h);
    const int y1 = CeilIn(std::max(ay, by) + reach, box.y, box.y + box.h);
    if (x1 <= x0 || y1 <= y0) return;

    // A pixel reaches e across the segment's edges and its butt ends (its extent along either
    // axis of the segment), so its centre counts up to e beyond them and is wholly inside from
    // e within them. Along the segment, a join at a is the previous segment's.
    double big = 0, small = 0;
    Sizes(ux, uy, big, small);
    const EdgeArea edges(big, small);
    const double e = edges.Reach();
    const Part part{ax, ay, bx, by, ux, uy, vx, vy, length, half, e, buttA, buttB, edges};
    const EdgeArea& area = part.area;
    const double outer = half + e, inner = half - e;
    // Whether a pixel can meet both sides of the band at once.
    const bool narrow = inner < 0;
    const double alongFrom = buttA ? -e : 0.0;
    const double inverseUx = std::abs(ux) < 1e-9 ? 0.0 : 1 / ux;
    const double inverseUy = std::abs(uy) < 1e-9 ? 0.0 : 1 / uy;
    const double alongTo = buttB ? length + e : length + reach;
    const double inAlongFrom = buttA ? e : 0.0, inAlongTo = buttB ? length - e : length;
    // Whether a row can have columns wholly inside the band.
    const bool wholeRows = !narrow && inAlongFrom <= inAlongTo;
    // How far a row's columns reach across the band either side of its middle line.
    const double outerSpan = outer * std::abs(inverseUy), innerSpan = inner * std::abs(inverseUy);
    // Where along the segment only the band counts: no butt end near, no join beyond.
    const double bodyFrom = buttA ? e : 0.0, bodyTo = buttB ? length - e : length;
    const bool sector =
        !buttB && std::abs(ux) > 1e-9 && std::abs(vx) > 1e-9 && (ux > 0) == (vx > 0);
    const double inverseVx = sector ? 1 / vx : 0.0;
    // The outward normals of the band's two sides as a pixel keeps them (see Cover()).
    const auto kept = [](double nx, double ny) {
        return std::array<int8_t, 2>{static_cast<int8_t>(nx * 127), static_cast<int8_t>(ny * 127)};
    };
    const std::array<int8_t, 2> plus = kept(uy, -ux), minus = kept(-uy, ux);
    const auto ceilOf = [](double v) {
        const int i = static_cast<int>(v);
        return i + (i < v);
    };
    const auto floorOf = [](double v) {
        const int i = static_cast<int>(v);
        return i - (i > v);
    };
    // Each bound on a row's columns runs linearly with the row's centre cy (from a): the band's
    // middle line at across(x) = 0 lies at x = atBase + cy * acrossSlope, the line at along(x) = v
    // at x = atBase + v / ux - cy * alongSlope, the next segment's start line at x = joinBase -
    // cy * joinSlope.
    const double atBase = ax - 0.5;
    const double acrossSlope = ux * inverseUy, alongSlope = uy * inverseUx;
    const bool rightward = ux > 0;
    // The along lines that bound a row on its left and its right, as offsets from atBase.
    const double alongLeft = (rightward ? alongFrom : alongTo) * inverseUx;
    const double alongRight = (rightward ? alongTo : alongFrom) * inverseUx;
    const double inAlongLeft = (rightward ? inAlongFrom : inAlongTo) * inverseUx;
    const double inAlongRight = (rightward ? inAlongTo : inAlongFrom) * inverseUx;
    const double endAlong = length * inverseUx;
    const double joinSlope = vy * inverseVx, joinBase = bx - 0.5 - (ay - by) * joinSlope;
    // The rows written and the columns they reach, for the bands.
    int top = INT_MAX, bottom = INT_MIN, left = INT_MAX, right = INT_MIN;
    // A row's columns [from, to) that may count, [inFrom, inTo) of them wholly inside.
    const auto rowOf = [&](int y, double cy, int from, int to, int inFrom, int inTo)
        __attribute__((always_inline)) {
        top = std::min(top, y), bottom = y;
        left = std::min(left, from), right = std::max(right, to);
        uint8_t* const row = bits_.get() + static_cast<size_t>(y - box.y) * stride_;
        int8_t* const rowNormals = normals_.get() + static_cast<size_t>(y - box.y) * stride_ * 2;
        if (inTo > inFrom) {
            // Mostly a few bytes: two stores that may overlap cost less than a loop or the call.
            uint8_t* run = row + (inFrom - box.x);
            const int n = inTo - inFrom;
            constexpr uint64_t kWhole = ~uint64_t{0};
            if (n > 16)
                std::memset(run, 255, static_cast<size_t>(n));
            else if (n >= 8)
                std::memcpy(run, &kWhole, 8), std::memcpy(run + n - 8, &kWhole, 8);
            else if (n >= 4)
                std::memcpy(run, &kWhole, 4), std::memcpy(run + n - 4, &kWhole, 4);
            else
                for (int i = 0; i < n; ++i) run[i] = 255;
        }
        const double acrossRow = cy * ux, alongRow = cy * uy;
        // A pixel the band's edges, an end or a join cross; cx is its centre's x from a.
        const auto edge = [&](int x, double cx) __attribute__((always_inline)) {
            uint8_t& out = row[x - box.x];
            if (out == 255) return;
            const double side = cx * uy - acrossRow;  // signed distance from the middle line
            const double away = std::abs(side);
            if (away >= outer) return;
            const double along = cx * ux + alongRow;
            const double c = narrow ? area(half - side) - area(-half - side) : area(half - away);
            int8_t* normal = rowNormals + 2 * (x - box.x);
            if (!(along >= bodyFrom && along <= bodyTo)) {
                Ends(part, out, normal, cx, cy, side, along, c);
                return;
            }
            // The band alone: the edge on the pixel's side limits it.
            const int v = static_cast<int>(c * 255 + 0.5);
            if (v <= 0) return;
            if (out == 0 || v == 255) {
                if (v > out) {
                    out = static_cast<uint8_t>(v);
                    std::memcpy(normal, side >= 0 ? plus.data() : minus.data(), 2);
                }
                return;
            }
            Unite(out, normal, v, side >= 0 ? uy : -uy, side >= 0 ? -ux : ux);
        };
        double cx = from + 0.5 - ax;
        for (int x = from; x < inFrom; ++x, cx += 1) edge(x, cx);
        cx = inTo + 0.5 - ax;
        for (int x = inTo; x < to; ++x, cx += 1) edge(x, cx);
    };
    if (inverseUx != 0 && inverseUy != 0) {
        // A slanted segment: each bound is one of two lines, worked out once.
        const double outerLeft = atBase - outerSpan, outerRight = atBase + outerSpan;
        const double innerLeft = atBase - innerSpan, innerRight = atBase + innerSpan;
        const double startLeft = atBase + alongLeft, startRight = atBase + alongRight;
        const double inStartLeft = atBase + inAlongLeft, inStartRight = atBase + inAlongRight;
        const double end = atBase + endAlong;
        const double left0 = x0, right0 = x1 - 1;
#if defined(__SSE2__)
        // Two rows at a time; a last odd row takes the pair of the row past it (unused).
        const Two acrossSlope2 = Both(acrossSlope), alongSlope2 = Both(alongSlope);
        const Two left2 = Both(left0), right2 = Both(right0), half2 = Both(0.5), ay2 = Both(ay);
        const Two outerLeft2 = Both(outerLeft), outerRight2 = Both(outerRight);
        const Two innerLeft2 = Both(innerLeft), innerRight2 = Both(innerRight);
        const Two startLeft2 = Both(startLeft), startRight2 = Both(startRight);
        const Two inStartLeft2 = Both(inStartLeft), inStartRight2 = Both(inStartRight);
        const Two end2 = Both(end), joinBase2 = Both(joinBase), joinSlope2 = Both(joinSlope);
        const Two hair = Both(1e-6);
        for (int y = y0; y < y1; y += 2) {
            const Two cy =
                _mm_sub_pd(_mm_add_pd(_mm_cvtepi32_pd(_mm_setr_epi32(y, y + 1, 0, 0)), half2), ay2);
            const Two across = _mm_mul_pd(cy, acrossSlope2);
            const Two along = _mm_mul_pd(cy, alongSlope2);
            Two lo = Max(left2, Max(_mm_add_pd(outerLeft2, across), _mm_sub_pd(startLeft2, along)));
            Two hi =
                Min(right2, Min(_mm_add_pd(outerRight2, across), _mm_sub_pd(startRight2, along)));
            if (sector) {
                const Two xL = _mm_sub_pd(end2, along);
                const Two xV = _mm_sub_pd(joinBase2, _mm_mul_pd(cy, joinSlope2));
                if (rightward)
                    hi = Min(hi, Max(xL, xV));
                else
                    lo = Max(lo, Min(xL, xV));
            }
            const int counts = _mm_movemask_pd(_mm_cmple_pd(lo, hi)) & (y + 1 < y1 ? 3 : 1);
            if (!counts) continue;
            alignas(16) int from[4], to[4], inFrom[4], inTo[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(from), Ceil2(_mm_sub_pd(lo, hair)));
            _mm_store_si128(reinterpret_cast<__m128i*>(to), Floor2(_mm_add_pd(hi, hair)));
            int whole = 0;
            if (wholeRows) {
                const Two inLo = Max(
                    left2, Max(_mm_add_pd(innerLeft2, across), _mm_sub_pd(inStartLeft2, along)));
                const Two inHi = Min(
                    right2, Min(_mm_add_pd(innerRight2, across), _mm_sub_pd(inStartRight2, along)));
                whole = _mm_movemask_pd(_mm_cmple_pd(inLo, inHi));
                _mm_store_si128(reinterpret_cast<__m128i*>(inFrom), Ceil2(inLo));
                _mm_store_si128(reinterpret_cast<__m128i*>(inTo), Floor2(inHi));
            }
            const auto laneRow = [&](int lane) __attribute__((always_inline)) {
                const int rowTo = to[lane] + 1;
                int rowInFrom = rowTo, rowInTo = rowTo;
                if (whole >> lane & 1) {
                    rowInFrom = std::max(from[lane], inFrom[lane]);
                    rowInTo = std::min(rowTo, inTo[lane] + 1);
                    if (rowInTo <= rowInFrom) rowInFrom = rowInTo = rowTo;
                }
                rowOf(y + lane, y + lane + 0.5 - ay, from[lane], rowTo, rowInFrom, rowInTo);
            };
            if (counts & 1) laneRow(0);
            if (counts & 2) laneRow(1);
        }
#else
        for (int y = y0; y < y1; ++y) {
            const double cy = y + 0.5 - ay;
            const double across = cy * acrossSlope, along = cy * alongSlope;
            double lo = std::max(left0, std::max(outerLeft + across, startLeft - along));
            double hi = std::min(right0, std::min(outerRight + across, startRight - along));
            if (sector) {
                const double xL = end - along, xV = joinBase - cy * joinSlope;
                if (rightward)
                    hi = std::min(hi, std::max(xL, xV));
                else
                    lo = std::max(lo, std::min(xL, xV));
            }
            if (!(lo <= hi)) continue;
            const int from = ceilOf(lo - 1e-6), to = floorOf(hi + 1e-6) + 1;
            int inFrom = to, inTo = to;
            if (wholeRows) {
                const double inLo =
                    std::max(left0, std::max(innerLeft + across, inStartLeft - along));
                const double inHi =
                    std::min(right0, std::min(innerRight + across, inStartRight - along));
                if (inLo <= inHi) {
                    inFrom = std::max(from, ceilOf(inLo));
                    inTo = std::min(to, floorOf(inHi) + 1);
                    if (inTo <= inFrom) inFrom = inTo = to;
                }
            }
            rowOf(y, cy, from, to, inFrom, inTo);
        }
#endif
    } else {
        for (int y = y0; y < y1; ++y) {
            const double cy = y + 0.5 - ay;
            // The columns whose centres may count, as real bounds on x: between `lo` and `hi` a
            // column may count; between `inLo` and `inHi` it is wholly covered (coverage 1).
            double lo = x0, hi = x1 - 1, inLo = x0, inHi = x1 - 1;
            bool whole = wholeRows;
            if (inverseUy != 0) {
                const double at = atBase + cy * acrossSlope;
                lo = std::max(lo, at - outerSpan), hi = std::min(hi, at + outerSpan);
                inLo = std::max(inLo, at - innerSpan), inHi = std::min(inHi, at + innerSpan);
            } else {
                const double across = std::abs(cy * ux);
                if (across > outer) continue;
                if (across > inner) whole = false;
            }
            if (inverseUx != 0) {
                const double along = atBase - cy * alongSlope;
                lo = std::max(lo, along + alongLeft), hi = std::min(hi, along + alongRight);
                inLo = std::max(inLo, along + inAlongLeft),
                inHi = std::min(inHi, along + inAlongRight);
                if (sector) {
                    // Beyond b only the join's sector counts: along <= length or before the next
                    // segment's start line, two half-rows on the same side here.
                    const double xL = along + endAlong, xV = joinBase - cy * joinSlope;
                    if (rightward)
                        hi = std::min(hi, std::max(xL, xV));
                    else
                        lo = std::max(lo, std::min(xL, xV));
                }
            } else {
                const double along = cy * uy;
                if (along < alongFrom || along > alongTo) continue;
                if (along < inAlongFrom || along > inAlongTo) whole = false;
            }
            if (!(lo <= hi)) continue;
            // The columns whose centres lie within the bounds (a hair wider, for rounding): those
            // beyond them have no share in this part. The bounds lie within [x0, x1 - 1] here.
            const int from = ceilOf(lo - 1e-6), to = floorOf(hi + 1e-6) + 1;
            int inFrom = to, inTo = to;
            if (whole && inLo <= inHi) {
                inFrom = std::max(from, ceilOf(inLo));
                inTo = std::min(to, floorOf(inHi) + 1);
                if (inTo <= inFrom) inFrom = inTo = to;
            }
            rowOf(y, cy, from, to, inFrom, inTo);
        }
    }
    // Every byte the rows may have written lies in the bands their columns cross.
    if (top > bottom) return;
    const int lastBand = (right - 1 - box.x) / kBandWidth;
    for (int k = (left - box.x) / kBandWidth; k <= lastBand; ++k) {
        top_[k] = std::min(top_[k], top);
        bottom_[k] = std::max(bottom_[k], bottom);
    }
}

// A pixel of the part near a butt end or beyond b (towards the join) whose share of the band
// alone is c: its coverage from the ends and the join, added to what it holds.
void StrokeMask::Ends(const Part& p, uint8_t& out, int8_t* normal, double cx, double cy,
                      double side, double along, double c) {
    double nx = side >= 0 ? p.uy : -p.uy, ny = side >= 0 ? -p.ux : p.ux;
    if (along < 0 && !p.buttA) return;  // the previous segment's
    const bool nearA = p.buttA && along < p.e, nearB = p.buttB && along > p.length - p.e;
    if (nearA || nearB) {
        // A butt end crosses the pixel: the share of it inside the band and the ends,
        // exactly (at the band's corners the two shares overlap less than their product).
        const double shareA = nearA ? p.area(along) : 1.0;
        const double shareB = nearB ? p.area(p.length - along) : 1.0;
        if (std::min(shareA, shareB) < c) {
            nx = shareA < shareB ? -p.ux : p.ux;
            ny = shareA < shareB ? -p.uy : p.uy;
        }
        c = BandArea(cx, cy, p.ux, p.uy, p.half, p.buttA ? 0.0 : -kFar, p.buttB ? p.length : kFar);
    } else {
        const double qx = cx + p.ax - p.bx, qy = cy + p.ay - p.by;
        if (qx * p.vx + qy * p.vy > 0) return;  // beyond the join: the next segment's
        // A pixel reaches less than kPixelReach across any edge from its centre: deep enough
        // inside the disc it is whole, far enough out it has no share.
        const double squared = qx * qx + qy * qy;
        const double inside = p.half - kPixelReach, outside = p.half + kPixelReach;
        if (squared >= outside * outside) return;
        if (inside > 0 && squared <= inside * inside) {
            out = 255;
            return;
        }
        const double d = std::sqrt(squared);
        // The disc's edge taken as straight across the pixel, at right angles to the radius
        // through its centre.
        c = 1;
        if (d > 0) {
            nx = qx / d, ny = qy / d;
            double ra = 0, rb = 0;
            Sizes(nx, ny, ra, rb);
            c = EdgeArea::Share(ra, rb, p.half - d);
        }
    }
    Cover(out, normal, c, nx, ny);
}

// Adds a part's coverage c of a pixel, its edge's outward normal (nx, ny), to what the pixel
// holds. Where two parts' edges both cross the pixel, their union is estimated from the angle
// between the edges: facing the same way (neighbouring segments along a curve) the larger
// coverage, facing each other (the two sides of a narrow peak meeting) their sum, in between
// blended through the product.
void StrokeMask::Cover(uint8_t& out, int8_t* normal, double c, double nx, double ny) {
    const int v = static_cast<int>(c * 255 + 0.5);
    if (v <= 0 || out == 255) return;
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
    Unite(out, normal, v, nx, ny);
}

// The union of a part's coverage v (of 255) with what a pixel holds, both partial.
void StrokeMask::Unite(uint8_t& out, int8_t* normal, int v, double nx, double ny) {
    const auto keepNormal = [&] {
        normal[0] = static_cast<int8_t>(nx * 127);
        normal[1] = static_cast<int8_t>(ny * 127);
    };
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
        uint8_t* row = bits_.get() + (band.bits - bits_.get());  // the band's bytes, writable
        if (band.box.w == kBandWidth)  // a whole strip: a fixed size the compiler writes inline
            for (int j = 0; j < band.box.h; ++j, row += stride_) std::memset(row, 0, kBandWidth);
        else
            for (int j = 0; j < band.box.h; ++j, row += stride_) std::memset(row, 0, band.box.w);
    }
    bands_.clear();
    box_ = {};
}

uint8_t StrokeMask::At(int x, int y) const {
    if (x < box_.x || y < box_.y || x >= box_.x + box_.w || y >= box_.y + box_.h) return 0;
    return bits_.get()[static_cast<size_t>(y - box_.y) * stride_ + (x - box_.x)];
}
