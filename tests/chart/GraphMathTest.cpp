/*
 * Checks the plain arithmetic behind chart drawing, without a canvas: gradients, pixel insets,
 * vertical text and the boxes left around holes. A gradient takes two steps: PlanGradient divides
 * a rectangle into fills, each with its own brush range, and GradientColourAt gives the colour of
 * one coordinate in a fill. Paint joins the two, so a test can check the visible colours as well
 * as the plan. The other helpers are compared with small tables, and the boxes pixel by pixel. The
 * tests share no state and can run in any order.
 */
#include "chart/core/GraphMath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(GraphMath, SigmaBlendRisesToTheFocusAndFallsBack) {
    // The blend is the share of the second colour along the brush: 1 at the focus and 0 at the
    // edge or edges away from it.
    struct Case {
        const char* name;
        double focus;
        double start, middle, end;
    };
    const Case cases[] = {
        {"focus 1: rises to the end edge", 1.0, 0.0, 0.5, 1.0},
        {"focus 0: falls from the start edge", 0.0, 1.0, 0.5, 0.0},
        {"focus 0.5: the middle", 0.5, 0.0, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(graph::SigmaBlend(c.focus, 0.0), c.start, 1e-9) << c.name;
        EXPECT_NEAR(graph::SigmaBlend(c.focus, 0.5), c.middle, 1e-9) << c.name;
        EXPECT_NEAR(graph::SigmaBlend(c.focus, 1.0), c.end, 1e-9) << c.name;
    }
    // A bell, not a ramp: flat near its ends, steep in its middle.
    EXPECT_LT(graph::SigmaBlend(1.0, 0.1), 0.05);
    // A straight ramp would give 0.1 and 0.6 at these two points and fail both bounds.
    EXPECT_GT(graph::SigmaBlend(1.0, 0.6), 0.65);
}

TEST(GraphMath, StopsSampleTheBellFinelyAndHitTheFocus) {
    const auto stops = graph::GradientStops(0.5, 0xFFFFFFFF, 0xFF000000);
    // Fatal, because front() and back() below need a list that is not empty.
    ASSERT_GE(stops.size(), 32u);
    EXPECT_EQ(stops.front().colour, 0xFFFFFFFFu);
    EXPECT_EQ(stops.back().colour, 0xFFFFFFFFu);
    EXPECT_DOUBLE_EQ(stops.front().position, 0.0);
    EXPECT_DOUBLE_EQ(stops.back().position, 1.0);
    bool focus = false;
    for (size_t i = 0; i < stops.size(); ++i) {
        // 0.5 is exact in binary, so comparing with == is sound. The peak has to be a stop of its
        // own; if the samples only passed near it, full colour 2 would not be reached and the flag
        // would stay false.
        if (stops[i].position == 0.5) focus = stops[i].colour == 0xFF000000u;
        if (i > 0) {
            EXPECT_GT(stops[i].position, stops[i - 1].position);
        }
    }
    EXPECT_TRUE(focus);
    // Each channel is mixed by itself. Equal alphas stay 0x80, and halfway between 00 and FF is
    // 127.5, rounded up to 0x80.
    EXPECT_EQ(graph::MixArgb(0x80000000, 0x80FF00FF, 0.5), 0x80800080u);
}

// The colour of every row of a vertical gradient (or column of a horizontal one), by plan.
std::vector<uint32_t> Paint(const graph::GradientPlan& plan, bool vertical, int from, int size) {
    // Pixels that no fill covers stay 0, so a gap in the plan shows up as a colour without alpha.
    std::vector<uint32_t> out(static_cast<size_t>(size), 0);
    for (int f = 0; f < plan.count; ++f) {
        const auto& fill = plan.fills[f];
        const int a = vertical ? fill.y : fill.x, n = vertical ? fill.h : fill.w;
        // i is a coordinate in the picture and from moves it to an index. The fills must lie
        // within from and size, since the access is not bounds checked.
        for (int i = a; i < a + n; ++i)
            out[static_cast<size_t>(i - from)] = graph::GradientColourAt(fill, i);
    }
    return out;
}

TEST(GraphMath, ModeThreeMirrorsFromTheSeamWithAStep) {
    const uint32_t light = 0xFFFFFFFF, dark = 0xFF000000;
    // Nine rows: 0-3 the first brush, 4-8 the second, starting again near colour 2.
    const auto plan = graph::PlanGradient(true, 0, 10, 5, 9, light, dark, 3);
    ASSERT_EQ(plan.count, 2);
    EXPECT_EQ(plan.fills[0].y, 10);
    EXPECT_EQ(plan.fills[0].h, 4);
    // The brush starts one pixel before the rectangle and is two longer: 9 to 20 for nine rows
    // from 10. The colours at the very ends of the brush therefore fall outside the rows.
    EXPECT_EQ(plan.fills[0].brush.from, 9);
    EXPECT_EQ(plan.fills[0].brush.to, 20);
    EXPECT_EQ(plan.fills[1].y, 14);
    EXPECT_EQ(plan.fills[1].h, 5);
    EXPECT_EQ(plan.fills[1].brush.from, 13);  // (y + half - 1) on a brush of h + 2
    EXPECT_EQ(plan.fills[1].first, dark);
    EXPECT_EQ(plan.fills[1].focus, 1.0);
    const auto rows = Paint(plan, true, 10, 9);
    // The first half darkens toward its middle blend; the seam steps to nearly colour 2.
    EXPECT_LT(graph::Red(rows[0]), 0xF8);
    EXPECT_GT(graph::Red(rows[3]), 0x40);
    EXPECT_LT(graph::Red(rows[4]), 0x10);
    // Row 3 is only about 4 of 11 pixels along its brush, far from full colour 2, while row 4 is
    // about 1 of 11 into a brush that starts with it. That makes the visible step.
    EXPECT_GT(graph::Red(rows[3]) - graph::Red(rows[4]), 0x40);
    EXPECT_GT(graph::Red(rows[8]), graph::Red(rows[5]));
}

TEST(GraphMath, ModeFourIsModeTwoOnABrushOnePixelNarrowerAcross) {
    const auto two = graph::PlanGradient(false, 3, 0, 10, 4, 1, 2, 2);
    const auto four = graph::PlanGradient(false, 3, 0, 10, 4, 1, 2, 4);
    ASSERT_EQ(four.count, 1);
    EXPECT_EQ(two.fills[0].brush.from, 2);
    EXPECT_EQ(two.fills[0].brush.to, 14);
    EXPECT_EQ(four.fills[0].brush.from, 2);
    // The brush is 11 long where mode 2 has 12, but the filled area is the same, x 3 and width 10;
    // only the colours shift slightly.
    EXPECT_EQ(four.fills[0].brush.to, 13);
    EXPECT_EQ(four.fills[0].focus, 0.5);
    EXPECT_EQ(four.fills[0].x, 3);
    EXPECT_EQ(four.fills[0].w, 10);
    // Down a rectangle mode 4 stays mode 2.
    const auto down = graph::PlanGradient(true, 0, 3, 4, 10, 1, 2, 4);
    EXPECT_EQ(down.fills[0].brush.to, 14);
    // Modes outside 0-5 and empty rectangles fill nothing.
    EXPECT_EQ(graph::PlanGradient(true, 0, 0, 4, 4, 1, 2, 6).count, 0);
    EXPECT_EQ(graph::PlanGradient(true, 0, 0, -4, 4, 1, 2, 2).count, 0);
    EXPECT_EQ(graph::PlanGradient(true, 0, 0, 4, 0, 1, 2, 3).count, 0);
}

TEST(GraphMath, CellInsetAndTickColumn) {
    struct Case {
        int w, x, width;
    };
    // From 6 up the widths in this table come out odd, which leaves a true middle column: 12 gives
    // 9 and 22 gives 17. A width of 1 has no room for an inset, and 0 or less passes through
    // unchanged.
    const Case insets[] = {{11, 1, 9}, {22, 2, 17}, {12, 1, 9}, {6, 1, 5}, {7, 1, 5},
                           {8, 1, 7},  {9, 1, 7},   {10, 1, 9}, {2, 1, 1}, {5, 1, 4},
                           {1, 0, 1},  {0, 0, 0},   {-3, 0, -3}};
    for (const Case& c : insets) {
        const graph::Cell cell = graph::CellInset(100, c.w);
        EXPECT_EQ(cell.x, 100 + c.x) << "w = " << c.w;
        EXPECT_EQ(cell.w, c.width) << "w = " << c.w;
    }
    // The middle column is (w - 1) / 2, left of centre for even widths: 4 gives 1. Width 0 stays
    // on the start column.
    const int ticks[][2] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {0, 0}};
    for (const auto& t : ticks) EXPECT_EQ(graph::TickColumn(50, t[0]), 50 + t[1]) << t[0];
    // The end is start + length - 1, here 10 + 20 - 1 = 29. The vertical line also starts one
    // pixel late.
    EXPECT_EQ(graph::VLineSpan(10, 20).from, 11);
    EXPECT_EQ(graph::VLineSpan(10, 20).to, 29);
    EXPECT_EQ(graph::HLineSpan(0, 100).to, 99);
}

TEST(GraphMath, VerticalTextWalksWholeCharacters) {
    struct Case {
        const char* text;
        const char* rows;  // rows joined by '|', small kana marked *, long vowel marked -
    };
    // Up to two ASCII characters share a row, while a Japanese character takes a row of its own.
    // An ASCII run ends at the next Japanese character, so the 3 before 月 stands alone. Rows are
    // cut between characters, not inside their UTF-8 bytes.
    const Case cases[] = {
        {"3月SQ", "3|月|SQ"},
        {"SQ日", "SQ|日"},
        {"ABC", "AB|C"},
        {"決算", "決|算"},
        {"キャンペーン", "キ|ャ*|ン|ペ|ー-|ン"},
        {"", ""},
        {"A", "A"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& row : graph::VerticalTextRows(c.text)) {
            if (!joined.empty()) joined += '|';
            joined += row.text;
            if (row.glyph == graph::VerticalGlyph::kSmallKana) joined += '*';
            if (row.glyph == graph::VerticalGlyph::kLongVowel) joined += '-';
        }
        EXPECT_EQ(joined, c.rows) << c.text;
    }
}

}  // namespace

TEST(GraphMath, BoxesAroundHolesCoverTheRestOnce) {
    // Every pixel of the box outside the holes lies in exactly one box, none inside a hole.
    struct Case {
        const char* name;
        graph::Box box;
        std::vector<graph::Box> holes;
    } const cases[] = {
        {"no hole", {0, 0, 9, 7}, {}},
        {"two bands, as a chart's panes", {0, 0, 40, 30}, {{3, 4, 30, 10}, {3, 17, 30, 8}}},
        {"touching bands", {0, 0, 20, 20}, {{2, 2, 10, 5}, {2, 7, 10, 5}}},
        {"overlapping holes", {0, 0, 20, 20}, {{2, 2, 10, 10}, {6, 6, 10, 10}}},
        {"holes side by side", {0, 0, 20, 10}, {{0, 2, 5, 5}, {8, 0, 12, 10}}},
        {"a hole past the edges", {5, 5, 10, 10}, {{0, 8, 30, 3}}},
        {"a hole outside", {0, 0, 10, 10}, {{20, 20, 5, 5}}},
        {"a hole of nothing", {0, 0, 10, 10}, {{4, 4, 0, 3}}},
        {"the whole box", {1, 1, 8, 8}, {{0, 0, 10, 10}}},
        {"an empty box", {0, 0, 0, 5}, {{0, 0, 2, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without holes the count is 0, and data() of an empty vector may be null.
        const std::vector<graph::Box> boxes =
            graph::BoxesAround(c.box, c.holes.data(), static_cast<int>(c.holes.size()));
        // The right and bottom edges are excluded, so boxes that only touch share no pixel.
        const auto in = [](const graph::Box& b, int x, int y) {
            return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
        };
        int wrong = 0;
        // The scan goes past the largest box, 40 by 30, on each side, so a result that sticks out
        // is counted too.
        for (int y = -2; y < 40; ++y)
            for (int x = -2; x < 45; ++x) {
                bool hole = false;
                for (const graph::Box& h : c.holes) hole |= in(h, x, y);
                int n = 0;
                for (const graph::Box& b : boxes) n += in(b, x, y);
                // A pixel is wrong if it is left uncovered, covered twice, or covered inside a
                // hole or outside the box. One count for the whole scan keeps a failure to a
                // single message.
                wrong += n != (in(c.box, x, y) && !hole ? 1 : 0);
            }
        EXPECT_EQ(wrong, 0);
        // A box without area covers no pixel, so the scan cannot notice it; hence the separate
        // check.
        for (const graph::Box& b : boxes) EXPECT_TRUE(b.w > 0 && b.h > 0);
    }
}
