// The colour table and the drawers, as (state, settings) -> canvas calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/core/Graph.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "support/RecordingCanvas.h"
#include "support/TestEnv.h"

namespace {

// Gives each case a CGraph that draws on a canvas which logs its calls as text, so the expected
// strings fix coordinates, colours, pen widths and drawing order at once.
class GraphDrawTest : public testenv::TempHomeTest {
protected:
    void SetUp() override {
        stock_.code = "7203";
        stock_.market = 1;
        stock_.price = 1000;
        graph_ = std::make_unique<CGraph>(&canvas_);
        // The graph keeps a pointer to the fixture's stock, so a case that changes stock_.code or
        // stock_.price affects the next draw without setting it again.
        graph_->stock = &stock_;
        // Four bars on the 40 pixel pane used by many cases give a pitch of 10, which keeps the
        // expected coordinates easy to work out by hand.
        graph_->barCount = 4;
    }
    // Returns a copy of the log. The log grows until canvas_.Clear(), so a case clears it before
    // each draw it wants to check alone.
    std::vector<std::string> Calls() const { return canvas_.calls; }

    RecordingCanvas canvas_;
    FakeChartDC dc_;
    CStock stock_;
    // Declared last and therefore destroyed first, while the canvas and the stock it points to
    // still exist.
    std::unique_ptr<CGraph> graph_;
};

TEST_F(GraphDrawTest, SchemesFollowTheirRangeAndTheBackground) {
    CGraph& g = *graph_;
    // Outside 0-23 is scheme 0.
    g.BuildColorTable(30, 0);
    EXPECT_EQ(g.schemeStyle, 1);
    EXPECT_EQ(g.colors[34], 0xFF00A000u);
    // A colour group takes seven entries: three components of one shade, three of the other, then
    // the packed line colour. The group at 28 thus has its line at 34, and those at 35 and 42 have
    // theirs at 41 and 48.
    EXPECT_EQ(g.colors[28], 192u);
    g.BuildColorTable(-1, 0);
    EXPECT_EQ(g.colors[41], 0xFFA00000u);

    struct Case {
        // The two values are separate inputs: backColor is the stored setting and decides the grid
        // and the scheme 8 line, while background is the argument and decides the stripe and the
        // pane. The last case gives them different values to show this.
        int backColor, background;
        uint32_t grid, stripe, pane, scheme8Line;
    };
    const Case cases[] = {
        {0, 0, 0x40000000u, 0xFFEDF3FEu, 0xFFFFFFFFu, 0xFF008000u},
        {1, 1, 0x40000000u, 0xFFD3DBF8u, 0xFFD9E1FFu, 0xFF008000u},
        {2, 2, 0x40FFFFFFu, 0xFF204488u, 0xFF204080u, 0xFF00A000u},
        {3, 3, 0x40FFFFFFu, 0x60152A54u, 0xFF000000u, 0xFF00A000u},
        {0, 7, 0x40000000u, 0x00FFFFFFu, 0xFFFFFFFFu, 0xFF008000u},
    };
    for (const Case& c : cases) {
        TheRegData().SetChartBackColor(c.backColor);
        g.BuildColorTable(8, c.background);
        EXPECT_EQ(g.colors[1], c.grid) << c.backColor;
        EXPECT_EQ(g.colors[21], c.stripe) << c.background;
        EXPECT_EQ(g.colors[20], c.pane) << c.background;
        EXPECT_EQ(g.colors[34], c.scheme8Line) << c.backColor;
        EXPECT_EQ(g.schemeStyle, 3);
    }
    // Depends on the loop having ended with background 7, which gives a fully transparent white
    // here; background 0 gives an opaque colour.
    EXPECT_EQ(g.colors[22], 0x00FFFFFFu);
    g.BuildColorTable(8, 0);
    EXPECT_EQ(g.colors[22], 0xFFF3F7FFu);
    // Schemes other than 8-11 give the same lines on both backgrounds.
    for (int scheme : {0, 4, 12, 16, 20}) {
        TheRegData().SetChartBackColor(0);
        g.BuildColorTable(scheme, 0);
        // Taken with the light setting 0 and compared after the table is rebuilt with setting 3,
        // so a scheme that looked at the setting would fail here.
        const uint32_t light[3] = {g.colors[34], g.colors[41], g.colors[48]};
        TheRegData().SetChartBackColor(3);
        g.BuildColorTable(scheme, 3);
        EXPECT_EQ(g.colors[34], light[0]) << scheme;
        EXPECT_EQ(g.colors[41], light[1]) << scheme;
        EXPECT_EQ(g.colors[48], light[2]) << scheme;
    }
    // Scheme 16: light equals deep in every group; 18 paints rising bars white.
    g.BuildColorTable(16, 0);
    for (int group : {28, 35, 42})
        for (int c = 0; c < 3; ++c) EXPECT_EQ(g.colors[group + c], g.colors[group + 3 + c]);
    g.BuildColorTable(18, 0);
    EXPECT_EQ(g.colors[34], 0xFFFFFFFFu);
    EXPECT_EQ(g.colors[28], 255u);
    EXPECT_EQ(g.schemeStyle, 5);
    // ApplyColorScheme takes the period's stored scheme; kind 0 scheme 0.
    TheRegData().SetWeeklyColor(13);
    g.ApplyColorScheme(2);
    EXPECT_EQ(g.schemeStyle, 4);
    EXPECT_EQ(g.colors[34], 0xB8FF80C0u);
    g.ApplyColorScheme(0);
    EXPECT_EQ(g.schemeStyle, 1);
}

TEST_F(GraphDrawTest, ConstructorBuildsTheDailySchemeOverBlack) {
    // Has to be set before the graph is built, because the constructor reads it. Scheme 4 gives
    // style 0 where scheme 0 gives style 1, so a constructor that ignored the setting would be
    // noticed.
    TheRegData().SetDailyColor(4);
    CGraph g(nullptr);
    EXPECT_EQ(g.schemeStyle, 0);
    EXPECT_EQ(g.colors[0], 0xFF808080u);
    EXPECT_EQ(g.barDivRate[5], 100);
    // In these arrays -1 marks a slot without a value, whereas the divide rate starts at 100.
    EXPECT_EQ(g.bandMa[5], -1);
    EXPECT_EQ(g.rsi15[5], -1);
    EXPECT_EQ(g.periodMark[5], -1);
    // No canvas: the primitives draw nothing and do not fail.
    FakeChartDC dc;
    const int series[4] = {100, 101, 102, 103};
    g.barCount = 4;
    // There is nothing to assert: the case passes if the call returns without using the null
    // canvas.
    g.DrawSeriesLine(dc, 1, 0, 0, 40, 100, 200, 0, series, 0xFF000000, 1, 1.0f, true);
}

TEST_F(GraphDrawTest, SeriesRunsBreakAtEmptySlots) {
    CGraph& g = *graph_;
    // Pitch 10, centres 5, 15, 25, 35; y(v) = 100 - (v - 100) * 100 / 10.
    const int series[4] = {100, 0, 102, 103};
    // Slot 0 has a value, but the zero in slot 1 leaves it a run of one point, which has no
    // segment to draw. The run of 102 and 103 gives y 80 and 70. Line kind 4 halves the alpha from
    // 0x80 to 0x40.
    g.DrawSeriesLine(dc_, 1, 0, 0, 40, 100, 110, 100, series, 0x80FF0000, 4, 2.0f, false);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"DrawPolyline 25:80 35:70 #40FF0000 w2 smooth"}));

    canvas_.Clear();
    // With the last argument true, two faint wider lines of 5 and 3 pixels come first, so the real
    // line ends up on top of its glow.
    g.DrawSeriesLine(dc_, 1, 0, 0, 40, 100, 110, 100, series, 0xFF00FF00, 1, 1.0f, true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "DrawPolyline 25:80 35:70 #0C00FF00 w5 smooth",
                           "DrawPolyline 25:80 35:70 #0C00FF00 w3 smooth",
                           "DrawPolyline 25:80 35:70 #FF00FF00 w1 smooth",
                       }));

    // Equal max and min: nothing.
    canvas_.Clear();
    // An empty value range would make the scale divide by zero.
    g.DrawSeriesLine(dc_, 1, 0, 0, 40, 100, 100, 100, series, 0xFF00FF00, 1, 1.0f, true);
    EXPECT_TRUE(Calls().empty());

    // The 64-bit line runs through the gaps; its line pass skips only zeros.
    canvas_.Clear();
    // The zero is left out but -1 counts as a value: 100 - (-1 - 100) * 10 = 1110, far below the
    // pane, since this line is not clamped. Slots 0 and 2 are joined across the gap.
    const int64_t volumes[4] = {100, 0, -1, 110};
    g.DrawSeriesLine64(dc_, 1, 0, 0, 40, 100, 110, 100, volumes, 0xFF0000FF, 1, 1.0f, false);
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"DrawPolyline 5:100 25:1110 35:0 #FF0000FF w1 smooth"}));
}

TEST_F(GraphDrawTest, BandsFillBetweenTheirSeriesAndALoneNewestValueIsALevel) {
    CGraph& g = *graph_;
    const uint32_t fill = 0x20FF0000;
    const int a[4] = {0, 105, 106, 0};
    const int b[4] = {0, 101, 102, 0};
    // The values 105 and 106 land at y 50 and 40, and 101 and 102 at 90 and 80. The fill is drawn
    // before the lines so that it does not cover them.
    g.DrawSeriesBand(dc_, 1, 0, 0, 40, 100, 110, 100, a, b, 0xFF000000, &fill, 1.0f, true, false);
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "FillPolygon 15:90 15:50 25:40 25:80 #20FF0000",
                           "DrawPolyline 15:50 25:40 #FF000000 w1 smooth",
                           "DrawPolyline 15:90 25:80 #FF000000 w1 smooth",
                       }));
    // Each run of slots where both lines have a value is one outline: up the first slot, along
    // the upper line, back along the lower one; the lines may cross.
    canvas_.Clear();
    g.barCount = 6;  // pitch 6, centres 3, 9, ..., 33
    // The zero in slot 3 splits the band into slots 0 to 2 and 4 to 5, although the lower line has
    // a value there. In slot 2 the upper series is the smaller one, 102 against 103, so the
    // outline crosses itself: y 80 first, then 70.
    const int upper[6] = {101, 104, 102, 0, 110, 105};
    const int lower[6] = {100, 101, 103, 109, 100, 102};
    g.DrawSeriesBand(dc_, 1, 0, 0, 40, 100, 110, 100, upper, lower, 0xFF000000, &fill, 1.0f, false,
                     false);
    EXPECT_EQ(canvas_.Of("FillPolygon"),
              (std::vector<std::string>{
                  "FillPolygon 3:100 3:90 9:60 15:80 15:70 9:90 #20FF0000",
                  "FillPolygon 27:100 27:0 33:50 33:80 #20FF0000",
              }));
    g.barCount = 4;
    canvas_.Clear();
    // A single point has no segment, so a value in the newest slot alone is drawn as a level line
    // from its centre 35 back to the first centre 5. Unclamped, 120 would lie at y -100.
    const int lone[4] = {0, 0, 0, 120};  // clamped to the pane's top
    g.DrawSeriesBand(dc_, 1, 0, 0, 40, 100, 110, 100, lone, lone, 0xFF000000, nullptr, 1.0f, false,
                     false);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"DrawPolyline 35:0 5:0 #FF000000 w1 smooth"}));
}

TEST_F(GraphDrawTest, SigmaLinesAreCutAtThePaneEdges) {
    CGraph& g = *graph_;
    g.barCount = 5;
    // Pitch 8, centres 4, 12, 20, 28, 36; range 100..200 over 100 rows.
    const int sigma[5] = {10, 10, 10, 10, 10};
    {
        // The line runs at mean + k * sigma, so 170 lies at y 30 and 210 at -10. The point outside
        // is pulled to the edge at y 0 and ends its run; the next run starts at slot 3, so nothing
        // joins centres 20 and 28.
        const int mean[5] = {150, 150, 190, 150, 150};  // +2 sigma: 170, 170, 210, 170, 170
        g.DrawSigmaLine(dc_, 1, 0, 0, 40, 100, 200, 100, mean, sigma, 2, 0xFF000000, nullptr, 1.0f,
                        false);
        EXPECT_EQ(Calls(), (std::vector<std::string>{
                               "DrawPolyline 4:30 12:30 20:0 #FF000000 w1 smooth",
                               "DrawPolyline 28:30 36:30 #FF000000 w1 smooth",
                           }));
    }
    canvas_.Clear();
    {
        // With two neighbours outside, the first ends one run at the edge and the second begins
        // the next one there, so no line is drawn along the edge between them.
        const int mean[5] = {150, 150, 190, 190, 150};
        g.DrawSigmaLine(dc_, 1, 0, 0, 40, 100, 200, 100, mean, sigma, 2, 0xFF000000, nullptr, 1.0f,
                        false);
        EXPECT_EQ(Calls(), (std::vector<std::string>{
                               "DrawPolyline 4:30 12:30 20:0 #FF000000 w1 smooth",
                               "DrawPolyline 28:0 36:30 #FF000000 w1 smooth",
                           }));
    }
    canvas_.Clear();
    {
        // The fill lies between k and one sigma nearer the mean.
        const uint32_t fill = 0x20000000;
        // A mean of 0 is an empty slot. For k = -1 the line is at 150 - 10 = 140, y 60, and one
        // sigma nearer the mean is 150, y 50, which gives the two sides of the fill.
        const int mean[5] = {0, 0, 0, 150, 150};
        g.DrawSigmaLine(dc_, 1, 0, 0, 40, 100, 200, 100, mean, sigma, -1, 0xFF000000, &fill, 1.0f,
                        false);
        EXPECT_EQ(Calls(), (std::vector<std::string>{
                               "FillPolygon 28:60 28:50 36:50 36:60 #20000000",
                               "DrawPolyline 28:60 36:60 #FF000000 w1 smooth",
                           }));
    }
}

TEST_F(GraphDrawTest, ColumnsStandOnTheirBase) {
    CGraph& g = *graph_;
    // Values of 0 and below get no column. 105 reaches half way up, y 50, and 110 the top, y 0,
    // while the base is the last row, 99. The first column starts at x 1, not 0.
    const int series[4] = {105, -1, 0, 110};
    g.DrawAreaColumns(dc_, 1, 0, 0, 40, 100, 110, 100, 0, series, 0xFF0000FF);
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "FillPolygon 1:99 1:50 10:50 10:99 #FF0000FF",
                           "FillPolygon 30:99 30:0 40:0 40:99 #FF0000FF",
                       }));
    canvas_.Clear();
    // The range of -10 to 10 puts zero in the middle of the 100 rows. Both columns start at row
    // 49, and the change of 5 goes up to 25 while -5 goes down to 75; zero changes draw nothing.
    const int changes[4] = {5, -5, 0, 0};
    g.DrawAreaColumnsFromZero(dc_, 1, 0, 0, 40, 100, 10, -10, 0, changes, 0xFF0000FF);
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "FillPolygon 1:49 1:25 10:25 10:49 #FF0000FF",
                           "FillPolygon 10:49 10:75 20:75 20:49 #FF0000FF",
                       }));
    // From the exit slot on every column is at the exit value.
    canvas_.Clear();
    // The base is the entry value 105 at y 50. 104 lies below it and takes the second colour, 108
    // above it and takes the first. Slots 2 and 3 ignore their own 109 and 101 and stand at the
    // exit value 107, y 30.
    const int values[4] = {104, 108, 109, 101};
    g.DrawPositionColumns(dc_, 1, 0, 0, 40, 100, 110, 100, 0, 105, values, 0xFF00FF00, 0xFFFF0000,
                          0, 2, 107);
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "FillPolygon 0:50 0:60 10:60 10:50 #FFFF0000",
                           "FillPolygon 10:50 10:20 20:20 20:50 #FF00FF00",
                           "FillPolygon 20:50 20:30 30:30 30:50 #FF00FF00",
                           "FillPolygon 30:50 30:30 40:30 40:50 #FF00FF00",
                       }));
}

TEST_F(GraphDrawTest, CandleWicksAndBodies) {
    CGraph& g = *graph_;
    // Two RGB triples for the ends of the body gradient. 300 and -4 are outside 0 to 255 on
    // purpose: they become FF and 00, so the first end is FFFF00, and 100, 50, 25 gives 643219.
    int parts[6] = {300, 255, -4, 100, 50, 25};
    // Cell (10, 11) narrows to (11, 9); high at 20, body 30..39, low at 49.
    g.DrawCandle(dc_, 10, 20, 11, 30, 30, 10, 0xFF000000, parts, 1, 2.0f, false);
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "DrawTick 11,20,9,11 #FF000000 w2",
                           "DrawTick 11,40,9,10 #FF000000 w2",
                           "DrawRect 11,30,9,10 #FF000000",
                           "FillGradientH 12,31,7,8 #E0FFFF00 #E0643219 m1",
                       }));
    // The components were clamped in place.
    EXPECT_EQ(parts[0], 255);
    EXPECT_EQ(parts[2], 0);

    // A 1.0 pen: the upper wick one pixel shorter; a 3.0 pen: three one-pixel columns.
    canvas_.Clear();
    // From here on parts holds the clamped values, since DrawCandle writes back into the caller's
    // array. The wick now covers rows 20 to 29 and stops just above the body.
    g.DrawCandle(dc_, 10, 20, 11, 30, 30, 10, 0xFF000000, parts, 1, 1.0f, false);
    EXPECT_EQ(Calls()[0], "DrawTick 11,20,9,10 #FF000000 w1");
    canvas_.Clear();
    // The centre column keeps the full alpha and its two neighbours get three quarters of it,
    // 0xBF, which softens the edges of the wide wick.
    g.DrawCandle(dc_, 10, 20, 11, 30, 30, 10, 0xFF000000, parts, 0, 3.0f, false);
    EXPECT_EQ(Calls()[0], "DrawTick 10,20,9,11 #BF000000 w1");
    EXPECT_EQ(Calls()[1], "DrawTick 11,20,9,11 #FF000000 w1");
    EXPECT_EQ(Calls()[2], "DrawTick 12,20,9,11 #BF000000 w1");

    // Style 5: a thin bar, and a body of at least two pixels.
    canvas_.Clear();
    // A body height of 0 leaves just the bar over the full range, rows 20 to 49; a height of 1
    // below is raised to 2.
    g.DrawCandle(dc_, 10, 20, 11, 30, 30, 0, 0xFF000000, parts, 5, 2.0f, false);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"DrawTick 11,20,9,30 #FF000000 w2"}));
    canvas_.Clear();
    g.DrawCandle(dc_, 10, 20, 11, 30, 30, 1, 0xFF000000, parts, 5, 2.0f, false);
    EXPECT_EQ(Calls()[1], "FillRect 11,30,9,2 #FF000000");

    // A body one pixel high is a line.
    canvas_.Clear();
    g.DrawCandle(dc_, 10, 20, 11, 30, 30, 1, 0xFF000000, parts, 1, 2.0f, false);
    EXPECT_EQ(Calls().back(), "DrawHLine 11,30,9 #FF000000 w2");
}

TEST_F(GraphDrawTest, GradientBoxHighlightsByMode) {
    CGraph& g = *graph_;
    struct Case {
        const char* name;
        int w, h, mode;
        bool highlight;
        std::vector<std::string> calls;
    };
    // The highlight is asked for in all four cases, so its absence in the narrow boxes comes from
    // their width. In mode 4 the highlight takes rows 1 and 8 and leaves six rows for the
    // gradient; in mode 1 it takes row 1 and column 1 and leaves 7 by 7.
    const Case cases[] = {
        {"mode 4 lines at top and bottom",
         10,
         10,
         4,
         true,
         {"DrawRect 0,0,10,10 #FF000000", "DrawHLine 0,1,10 #FFAAAAAA w1",
          "DrawHLine 0,8,10 #FFAAAAAA w1", "FillGradientH 1,2,8,6 #FFAAAAAA #FF555555 m4"}},
        {"mode 1 line at top and left",
         10,
         10,
         1,
         true,
         {"DrawRect 0,0,10,10 #FF000000", "DrawHLine 0,1,10 #FFAAAAAA w1",
          "DrawVLine 1,0,10 #FFAAAAAA", "FillGradientH 2,2,7,7 #FFAAAAAA #FF555555 m1"}},
        {"w 3: no highlight, a gradient one pixel wide",
         3,
         10,
         0,
         true,
         {"DrawRect 0,0,3,10 #FF000000", "FillGradientH 1,1,1,8 #FFAAAAAA #FF555555 m0"}},
        {"w 2: the outline alone", 2, 10, 0, true, {"DrawRect 0,0,2,10 #FF000000"}},
    };
    for (const Case& c : cases) {
        canvas_.Clear();
        g.DrawGradientBox(dc_, 0, 0, c.w, c.h, 0xFF000000, 0xFFAAAAAA, 0xFF555555, c.mode,
                          c.highlight);
        EXPECT_EQ(Calls(), c.calls) << c.name;
    }
    canvas_.Clear();
    // The shadow goes first so that the box covers its middle. It spans 6 to 35 against the box's
    // 10 to 29, so it shows 4 pixels at the top and left and 6 at the bottom and right.
    g.DrawShadowBox(dc_, 10, 10, 20, 20, 0xFF000000, 0xFFFFFFFF, true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"DrawBevelPanel 6,6,30,30 #48000000",
                                                 "DrawRect 10,10,20,20 #FF000000",
                                                 "FillRect 11,11,18,18 #FFFFFFFF"}));
}

TEST_F(GraphDrawTest, NiceStepAndGridLines) {
    // The steps are 1, 2 or 5 times a power of ten, and these ranges hold between 4 and 8 of them:
    // 44 / 10 is 4.4 and 400 / 50 is 8.
    EXPECT_EQ(CGraph::NiceStep(44), 10);
    EXPECT_EQ(CGraph::NiceStep(400), 50);
    EXPECT_EQ(CGraph::NiceStep(8), 2);
    EXPECT_EQ(CGraph::NiceStep(3000), 500);
    EXPECT_EQ(CGraph::NiceStep(4), 1);

    CGraph& g = *graph_;
    g.lineType = 1;
    // Two distinct marker colours, so that gridRows can pick out the lines drawn in colour 1.
    g.colors[1] = 0x11111111;
    g.colors[2] = 0x22222222;
    // Returns the rows of the grid lines in drawing order, lowest price first. The row is the
    // number after the first comma of a logged call. On 0 to 3000 a row is worth 10, so 500 lies
    // 50 rows up, at 249.
    const auto gridRows = [&](int min, int max) {
        canvas_.Clear();
        g.priceAxisMin = min;
        g.priceAxisMax = max;
        g.DrawPriceGrid(dc_, 0, 0, 100, 300);
        std::vector<int> rows;
        for (const std::string& call : canvas_.Of("DrawHLine"))
            if (call.find("#11111111") != std::string::npos)
                rows.push_back(std::stoi(call.substr(call.find(',') + 1)));
        return rows;
    };
    // 0..3000 on 300 rows: lines at 500..2500, not at 0 or 3000.
    EXPECT_EQ(gridRows(0, 3000), (std::vector<int>{249, 199, 149, 99, 49}));
    // 1000..1044: step 10 at 1010, 1020, 1030, 1040.
    EXPECT_EQ(gridRows(1000, 1044).size(), 4u);
    // Line type 0 turns the grid off, even for a range that gave five lines before.
    g.lineType = 0;
    EXPECT_TRUE(gridRows(0, 3000).empty());
}

TEST_F(GraphDrawTest, PriceAxisCutsDigitsAndLeavesOutAnOverlappingLabel) {
    CGraph& g = *graph_;
    g.colors[3] = 0xFF333333;
    g.colors[34] = 0xFFFF0000;
    g.colors[41] = 0xFF0000FF;
    const int last = g.barCount - 1;
    // Keeps the part of each text call from the opening quote on, so the comparisons cover the
    // text and font but not position or colour.
    const auto labels = [&] {
        std::vector<std::string> out;
        for (const std::string& call : canvas_.Of("DrawText"))
            out.push_back(call.substr(call.find('"')));
        return out;
    };

    // Six digits: four cut, "万" after them; the current price rises (colour 34).
    g.priceAxisMin = 100000;
    g.priceAxisMax = 140000;
    // A row is worth 100 here, so 120500 lies 205 rows up and its label box covers rows 187 to
    // 198. The grid value 120000 is just 5 rows lower, too close for a second label of 12 rows,
    // while 110000 and 130000 are 100 rows or so away.
    g.barClose[last] = 120500;
    g.barChange[last] = 5;
    g.DrawPriceAxis(dc_, 0, 0, 50, 400);
    ASSERT_FALSE(canvas_.Of("FillRect").empty());
    EXPECT_EQ(canvas_.Of("FillRect")[0], "FillRect 0,187,20,12 #BFFF0000");  // 3/4 alpha
    std::vector<std::string> texts = labels();
    EXPECT_EQ(texts.front(), "\"12万\" f0");
    // Step 10 000: 110000 ... 130000, of which 120000 touches the current label.
    EXPECT_EQ(texts, (std::vector<std::string>{"\"12万\" f0", "\"11万\" f0", "\"13万\" f0"}));
    EXPECT_NE(canvas_.calls[1].find("#FFFF0000"), std::string::npos);  // halo in the change colour

    // An index in hundredths loses two digits; a flat newest bar takes colour 3.
    canvas_.Clear();
    stock_.code = "1001";
    g.priceAxisMin = 3000000;
    g.priceAxisMax = 3200000;
    // Written as 31000 once the last two digits are gone. The code set above, not the size of the
    // number, makes the difference from the six-digit case.
    g.barClose[last] = 3100000;
    g.barChange[last] = 0;
    g.DrawPriceAxis(dc_, 0, 0, 50, 400);
    EXPECT_EQ(labels().front(), "\"31000\" f0");
    EXPECT_NE(canvas_.Of("FillRect")[0].find("#BF333333"), std::string::npos);

    // No newest close: no current label, every grid value written.
    canvas_.Clear();
    stock_.code = "7203";
    // A close of 0 means there is no newest price, so no grid value has to give way: the five
    // labels are those of 500 to 2500.
    g.barClose[last] = 0;
    g.priceAxisMin = 0;
    g.priceAxisMax = 3000;
    g.DrawPriceAxis(dc_, 0, 0, 50, 400);
    EXPECT_TRUE(canvas_.Of("FillRect").empty());
    EXPECT_EQ(labels().size(), 5u);

    // Hidden numbers: nothing.
    canvas_.Clear();
    g.settings.Set(ChartKey::kChartNoNumber, 1);
    g.DrawPriceAxis(dc_, 0, 0, 50, 400);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(GraphDrawTest, HighAndLowLabels) {
    CGraph& g = *graph_;
    g.chartNumber = 1;
    // A range of 200 on 200 rows makes one row worth 1, so the high of 1050 lies at y 50 with its
    // label above, from 35, and the low of 950 at y 150 with its label below, from 152.
    g.priceAxisMin = 900;
    g.priceAxisMax = 1100;
    g.priceMax = 1050;
    g.priceMaxIndex = 1;
    g.priceMaxText = "1,050";
    g.priceMin = 950;
    g.priceMinIndex = 3;
    g.priceMinText = "950";
    g.colors[4] = 0xFFFFFFFF;
    g.colors[34] = 0xFFFF0000;
    g.colors[41] = 0xFF0000FF;
    g.schemeStyle = 1;
    // Labels are centred on their slot: 75 - 30 / 2 = 60 for the high, and 175 - 18 / 2 = 166 for
    // the low.
    g.DrawHighLowLabels(dc_, 0, 0, 200, 200);
    // Pitch 50: the high over slot 1 (centre 75), the low under slot 3 pushed left to fit.
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "DrawValueLabel DC 60,35,30,12 #FFFFFFFF #FFFF0000 \"1,050\"",
                           "DrawValueLabel DC 166,152,18,12 #FFFFFFFF #FF0000FF \"950\"",
                       }));
    canvas_.Clear();
    // Style 4 replaces the outlined label by a box in the line colour at three quarters alpha, one
    // pixel wider than the text, and the text goes on top in colour 4.
    g.schemeStyle = 4;
    g.DrawHighLowLabels(dc_, 0, 0, 200, 200);
    EXPECT_EQ(Calls()[0], "FillRect 60,35,31,12 #BFFF0000");
    EXPECT_EQ(Calls()[1], "DrawText 60,35,30,12 #FFFFFFFF - \"1,050\" f1");
    // Labels off, or a stock without a price: nothing.
    canvas_.Clear();
    // The high and low fields are still filled in, so the empty log comes from the price of 0
    // alone.
    stock_.price = 0;
    g.DrawHighLowLabels(dc_, 0, 0, 200, 200);
    EXPECT_TRUE(Calls().empty());
}

}  // namespace
