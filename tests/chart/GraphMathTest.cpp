#include "chart/core/GraphMath.h"

#include <gtest/gtest.h>

namespace {

TEST(GraphMath, BlendWeightPeaksWhereEachModePutsItsFocus) {
    struct Case {
        const char* name;
        int mode;
        double start, middle, end;
    };
    const Case cases[] = {
        {"mode 0: the end edge", 0, 0.0, 0.5, 1.0},
        {"mode 5: the end edge", 5, 0.0, 0.5, 1.0},
        {"mode 1: the start edge", 1, 1.0, 0.5, 0.0},
        {"mode 2: the middle", 2, 0.0, 1.0, 0.0},
        {"mode 4: the middle", 4, 0.0, 1.0, 0.0},
        {"mode 3: mirrored linear halves", 3, 0.0, 1.0, 0.0},
        {"mode 6 draws nothing", 6, 0.0, 0.0, 0.0},
        {"mode -1 draws nothing", -1, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(graph::BlendWeight(c.mode, 0.0), c.start, 1e-9) << c.name;
        EXPECT_NEAR(graph::BlendWeight(c.mode, 0.5), c.middle, 1e-9) << c.name;
        EXPECT_NEAR(graph::BlendWeight(c.mode, 1.0), c.end, 1e-9) << c.name;
    }
    // Mode 3 is linear: a quarter of the way is half the second colour.
    EXPECT_NEAR(graph::BlendWeight(3, 0.25), 0.5, 1e-9);
    // A bell is flat at its ends: a tenth of the way in holds far less than a tenth.
    EXPECT_LT(graph::BlendWeight(2, 0.05), 0.05);
}

TEST(GraphMath, StopsRunFromTheFirstColourToTheSecondAndBack) {
    const auto stops = graph::GradientStops(2, 0xFFFFFFFF, 0xFF000000);
    ASSERT_GE(stops.size(), 3u);
    EXPECT_EQ(stops.front().colour, 0xFFFFFFFFu);
    EXPECT_EQ(stops.back().colour, 0xFFFFFFFFu);
    EXPECT_EQ(stops[stops.size() / 2].colour, 0xFF000000u);
    EXPECT_DOUBLE_EQ(stops.front().position, 0.0);
    EXPECT_DOUBLE_EQ(stops.back().position, 1.0);
    EXPECT_TRUE(graph::GradientStops(7, 1, 2).empty());
    EXPECT_EQ(graph::MixArgb(0x80000000, 0x80FF00FF, 0.5), 0x80800080u);
}

TEST(GraphMath, LineSpansStopShortOfTheCellEdges) {
    EXPECT_EQ(graph::VLineSpan(10, 20).from, 11);
    EXPECT_EQ(graph::VLineSpan(10, 20).to, 29);  // last row y + height - 2 = 28
    EXPECT_EQ(graph::HLineSpan(0, 100).from, 1);
    EXPECT_EQ(graph::HLineSpan(0, 100).to, 99);  // last column 98
    EXPECT_EQ(graph::BrushSpan(5, 10).from, 4);
    EXPECT_EQ(graph::BrushSpan(5, 10).to, 16);
}

}  // namespace
