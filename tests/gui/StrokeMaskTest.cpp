// The smooth lines' coverage mask, probed at the pixels where a stroke's geometry shows: its
// edges, butt ends, round joins, overlaps and the clip.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "gui/StrokeMask.h"

namespace {

struct Probe {
    int x, y;
    int coverage;  // 0..255
};

struct MaskCase {
    std::string name;
    std::vector<ChartPoint> points;
    double width;
    std::vector<Probe> probes;  // the exact share of each pixel inside the stroke
    int slack = 1;              // a rounding step, or more where the mask approximates
};

void ExpectCoverage(const StrokeMask& mask, const MaskCase& c) {
    for (const Probe& p : c.probes)
        EXPECT_NEAR(mask.At(p.x, p.y), p.coverage, c.slack)
            << c.name << " at " << p.x << "," << p.y;
}

}  // namespace

TEST(StrokeMask, CoversTheStrokesGeometry) {
    const std::vector<MaskCase> cases = {
        // Centred on y = 10 (pixel corners), 4 wide: rows 8-11 whole, from x = 10 to 30.
        {"whole rows and butt ends",
         {{10, 10}, {30, 10}},
         4,
         {{10, 8, 255}, {29, 11, 255}, {20, 7, 0}, {20, 12, 0}, {9, 9, 0}, {30, 9, 0}}},
        // 3 wide: the edges at y = 8.5 and 11.5 halve rows 8 and 11.
        {"half-covered edge rows",
         {{10, 10}, {30, 10}},
         3,
         {{20, 8, 128}, {20, 11, 128}, {20, 9, 255}}},
        // A right turn at (30, 10), 6 wide: the outer corner is round, not mitred. The disc's
        // edge is taken as straight across a pixel, a few levels over the arc's share.
        {"round join",
         {{10, 10}, {30, 10}, {30, 30}},
         6,
         {{32, 8, 147}, {32, 7, 7}, {33, 7, 0}, {29, 7, 255}, {32, 12, 255}, {27, 13, 255}},
         8},
        // Slanted edges cut pixels by area, not by the distance of their centres: 2 wide at
        // 45 degrees, the middle line's pixel is whole, its neighbours lose two corners.
        {"diagonal",
         {{10, 10}, {40, 40}},
         2,
         {{20, 20, 255}, {21, 20, 211}, {20, 21, 211}, {22, 20, 22}, {9, 10, 106}, {40, 39, 106}}},
        // At a slope of 1/3 the butt end's corner pixels hold only what the band and the end
        // share: (40, 20) lies beside the corner, inside neither.
        {"gentle slope and butt corners",
         {{10, 10}, {40, 20}},
         2,
         {{19, 12, 225}, {19, 13, 255}, {19, 14, 56}, {25, 16, 56}, {40, 19, 41}, {40, 20, 0}}},
        // Two 3-wide runs 3 apart meet inside row 11, each covering half of it: together
        // they cover it whole.
        {"parts meeting inside a pixel",
         {{10, 10}, {40, 10}, {40, 13}, {10, 13}},
         3,
         {{20, 11, 255}, {20, 10, 255}, {20, 8, 128}, {20, 14, 128}}},
        // Crossing itself, a stroke is covered once (a mask cannot hold more).
        {"crossing", {{10, 10}, {30, 30}, {30, 10}, {10, 30}}, 4, {{20, 20, 255}, {12, 20, 0}}},
        // A point repeated is no segment; the ends stay butt.
        {"repeated points",
         {{10, 10}, {10, 10}, {30, 10}, {30, 10}},
         4,
         {{10, 9, 255}, {9, 9, 0}, {29, 9, 255}, {30, 9, 0}}},
    };
    StrokeMask mask;
    for (const MaskCase& c : cases) {
        mask.Stroke(c.points.data(), static_cast<int>(c.points.size()), c.width, {0, 0, 100, 100});
        ExpectCoverage(mask, c);
    }
}

TEST(StrokeMask, BandsHoldEveryCoveredPixelWithinTheClip) {
    StrokeMask mask, whole;
    const ChartPoint zigzag[] = {{-20, 50}, {40, 10}, {100, 90}, {160, 20}, {260, 60}};
    const StrokeMask::Box clip{10, 5, 200, 80};
    whole.Stroke(zigzag, 5, 10, {-100, -100, 500, 300});
    const auto& bands = mask.Stroke(zigzag, 5, 10, clip);
    ASSERT_FALSE(bands.empty());
    int covered = 0, inBands = 0;
    for (int y = clip.y - 10; y < clip.y + clip.h + 10; ++y)
        for (int x = clip.x - 10; x < clip.x + clip.w + 10; ++x) {
            const bool inClip =
                x >= clip.x && y >= clip.y && x < clip.x + clip.w && y < clip.y + clip.h;
            // The clip cuts the stroke and changes nothing inside it.
            EXPECT_EQ(mask.At(x, y), inClip ? whole.At(x, y) : 0) << x << "," << y;
            if (!mask.At(x, y)) continue;
            ++covered;
            for (const StrokeMask::Band& b : bands) {
                if (x < b.box.x || y < b.box.y || x >= b.box.x + b.box.w || y >= b.box.y + b.box.h)
                    continue;
                ++inBands;
                EXPECT_EQ(b.bits[(y - b.box.y) * b.stride + (x - b.box.x)], mask.At(x, y));
            }
        }
    EXPECT_GT(covered, 1000);
    EXPECT_EQ(inBands, covered);  // each covered pixel in exactly one band
    for (size_t i = 1; i < bands.size(); ++i) EXPECT_GT(bands[i].box.x, bands[i - 1].box.x);
}

// A line to a point far off the pane (a value far off its scale lands anywhere in int's range)
// still covers its part inside the clip.
TEST(StrokeMask, ALineToAFarPointCoversItsPartInsideTheClip) {
    StrokeMask mask;
    struct Case {
        const char* name;
        ChartPoint a, b;
        int x, y;  // a pixel inside the clip on the line
    };
    for (const Case& c : {Case{"down", {10, 10}, {10, INT_MAX}, 10, 50},
                          Case{"up", {10, 90}, {10, INT_MIN}, 10, 50},
                          Case{"right", {10, 10}, {INT_MAX, 10}, 50, 10},
                          Case{"left", {90, 10}, {INT_MIN, 10}, 50, 10},
                          Case{"slanted down", {10, 10}, {20, INT_MAX}, 10, 11}}) {
        SCOPED_TRACE(c.name);
        const ChartPoint points[] = {c.a, c.b};
        mask.Stroke(points, 2, 2.0, {0, 0, 100, 100});
        EXPECT_GT(mask.At(c.x, c.y), 0);
    }
}

TEST(StrokeMask, EachStrokeReplacesTheLast) {
    StrokeMask mask;
    const ChartPoint first[] = {{10, 10}, {90, 10}};
    const ChartPoint second[] = {{10, 60}, {90, 60}};
    mask.Stroke(first, 2, 6, {0, 0, 100, 100});
    EXPECT_EQ(mask.At(50, 10), 255);
    const auto& bands = mask.Stroke(second, 2, 6, {0, 0, 100, 100});
    EXPECT_EQ(mask.At(50, 60), 255);
    EXPECT_EQ(mask.At(50, 10), 0);
    for (const StrokeMask::Band& b : bands) EXPECT_GT(b.box.y, 40);
    // A stroke whose box spans what the others wrote finds nothing of them.
    const ChartPoint corner[] = {{0, 2}, {97, 2}, {97, 99}};
    mask.Stroke(corner, 3, 2, {0, 0, 100, 100});
    int stale = 0;
    for (int y = 5; y < 100; ++y)
        for (int x = 0; x < 90; ++x) stale += mask.At(x, y) != 0;
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(mask.At(50, 1), 255);
}

TEST(StrokeMask, EmptyStrokesGiveNoBands) {
    StrokeMask mask;
    const ChartPoint one[] = {{10, 10}, {10, 10}};
    const ChartPoint line[] = {{10, 10}, {50, 10}};
    const ChartPoint far[] = {{1000000, 10}, {2000000, 10}};
    EXPECT_TRUE(mask.Stroke(one, 2, 6, {0, 0, 100, 100}).empty());
    EXPECT_TRUE(mask.Stroke(line, 1, 6, {0, 0, 100, 100}).empty());
    EXPECT_TRUE(mask.Stroke(line, 2, 0, {0, 0, 100, 100}).empty());
    EXPECT_TRUE(mask.Stroke(line, 2, 6, {0, 0, 0, 100}).empty());
    EXPECT_TRUE(mask.Stroke(far, 2, 6, {0, 0, 100, 100}).empty());
    EXPECT_TRUE(mask.Stroke(nullptr, 2, 6, {0, 0, 100, 100}).empty());
}

// The rows' bounds only skip pixels a part cannot reach: on random awkward strokes (vertical and
// level runs, one-pixel steps, repeated points, sharp turns, far points, widths 0.5-20), a clip
// changes nothing inside it, a move by whole pixels moves the mask unchanged, and every covered
// pixel lies in exactly one band.
TEST(StrokeMask, ClipsMovesAndBandsChangeNoPixelOfRandomStrokes) {
    std::mt19937 random(11);
    const double widths[] = {0.5, 1, 2, 3, 5, 6, 7.5, 10, 15, 20};
    StrokeMask whole, clipped, moved;
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        const int kind = n % 5, count = 2 + static_cast<int>(random() % 20);
        std::vector<ChartPoint> points;
        for (int i = 0; i < count; ++i) {
            ChartPoint p{static_cast<int>(random() % 120), static_cast<int>(random() % 90)};
            if (i > 0) {
                const ChartPoint& last = points.back();
                if (kind == 0) p.x = last.x;  // vertical
                if (kind == 1) p.y = last.y;  // level
                if (kind == 2)                // one-pixel steps and repeats
                    p = {last.x + static_cast<int>(random() % 3) - 1,
                         last.y + static_cast<int>(random() % 3) - 1};
                if (kind == 3)  // a series: a few columns on, any way up or down
                    p = {last.x + 7, last.y + static_cast<int>(random() % 41) - 20};
            }
            if (kind == 4 && random() % 6 == 0) p.x = random() % 2 ? 100000 : -100000;
            points.push_back(p);
        }
        const double width = widths[random() % 10];
        const StrokeMask::Box all{-40, -40, 220, 180};
        const StrokeMask::Box clip{
            static_cast<int>(random() % 60) - 10, static_cast<int>(random() % 50) - 10,
            30 + static_cast<int>(random() % 100), 20 + static_cast<int>(random() % 80)};
        whole.Stroke(points.data(), count, width, all);
        const auto& bands = clipped.Stroke(points.data(), count, width, clip);
        std::vector<ChartPoint> shifted = points;
        for (ChartPoint& p : shifted) p.x += 13, p.y -= 7;
        moved.Stroke(shifted.data(), count, width, {all.x + 13, all.y - 7, all.w, all.h});
        int wrong = 0, unbanded = 0;
        for (int y = all.y; y < all.y + all.h; ++y)
            for (int x = all.x; x < all.x + all.w; ++x) {
                const bool inClip =
                    x >= clip.x && y >= clip.y && x < clip.x + clip.w && y < clip.y + clip.h;
                wrong += clipped.At(x, y) != (inClip ? whole.At(x, y) : 0);
                wrong += moved.At(x + 13, y - 7) != whole.At(x, y);
                if (!clipped.At(x, y)) continue;
                int in = 0;
                for (const StrokeMask::Band& b : bands)
                    in += x >= b.box.x && y >= b.box.y && x < b.box.x + b.box.w &&
                          y < b.box.y + b.box.h;
                unbanded += in != 1;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(unbanded, 0);
    }
}

// Every byte of the masks of many awkward strokes, pinned by a digest of their bands: the way the
// rows and pixels are worked out may change, the masks may not (a change of the geometry itself
// is made on purpose, with the digest taken again).
TEST(StrokeMask, MasksOfAwkwardStrokesKeepEveryByte) {
    std::mt19937 random(34);
    const double widths[] = {0.5, 0.75, 1, 1.5, 2, 3, 4.25, 5, 6, 7.5, 10, 12.5, 15, 20};
    StrokeMask mask;
    uint64_t digest = 14695981039346656037ull;  // FNV-1a
    const auto add = [&](uint64_t v) {
        for (int i = 0; i < 8; ++i, v >>= 8) digest = (digest ^ (v & 0xFF)) * 1099511628211ull;
    };
    int64_t covered = 0;
    for (int n = 0; n < 2000; ++n) {
        const int kind = n % 7, count = 2 + static_cast<int>(random() % 24);
        std::vector<ChartPoint> points;
        for (int i = 0; i < count; ++i) {
            ChartPoint p{static_cast<int>(random() % 160) - 20,
                         static_cast<int>(random() % 120) - 20};
            if (i > 0) {
                const ChartPoint last = points.back();
                const auto step = [&](int span) { return static_cast<int>(random() % span); };
                if (kind == 0) p.x = last.x;                                         // vertical
                if (kind == 1) p.y = last.y;                                         // level
                if (kind == 2) p = {last.x + step(3) - 1, last.y + step(3) - 1};     // one pixel
                if (kind == 3) p = {last.x + 1 + step(12), last.y + step(61) - 30};  // a series
                if (kind == 5) p = {last.x + step(5), last.y + step(5) - 2};         // short steps
                if (kind == 6 && random() % 3 == 0) p = last;                        // repeated
            }
            if (kind == 4 && random() % 6 == 0) p.x = random() % 2 ? 100000 : -100000;
            if (kind == 4 && random() % 9 == 0) p.y = random() % 2 ? 2000000000 : -2000000000;
            points.push_back(p);
        }
        const double width = random() % 4 == 0 ? 0.5 + static_cast<double>(random() % 1951) / 100
                                               : widths[random() % 14];
        StrokeMask::Box clip{-60, -60, 300, 260};
        if (random() % 3 != 0)
            clip = {static_cast<int>(random() % 100) - 30, static_cast<int>(random() % 80) - 30,
                    1 + static_cast<int>(random() % 140), 1 + static_cast<int>(random() % 110)};
        const auto& bands = mask.Stroke(points.data(), count, width, clip);
        add(bands.size());
        for (const StrokeMask::Band& b : bands) {
            add(static_cast<uint32_t>(b.box.x)), add(static_cast<uint32_t>(b.box.y));
            add(static_cast<uint32_t>(b.box.w)), add(static_cast<uint32_t>(b.box.h));
            for (int y = 0; y < b.box.h; ++y)
                for (int x = 0; x < b.box.w; ++x) {
                    const uint8_t v = b.bits[y * b.stride + x];
                    digest = (digest ^ v) * 1099511628211ull;
                    covered += v != 0;
                }
        }
    }
    EXPECT_EQ(covered, 2076730);
    EXPECT_EQ(digest, 8931358547001404075u);
}
