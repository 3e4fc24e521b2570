// The lower pane: the scale step and the digit drop, column offsets by pitch, an empty volume
// scale, the branches by line type and ChartArea2, the value labels at the pane's edges, the
// date grid and the averages' start markers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chart/GraphPaneFixture.h"

namespace {

// Adds a prefix search to the pane fixture, whose graphs draw onto a recording canvas. The tests
// compare the recorded call texts, so a change of order, coordinate or colour shows up as a
// difference.
class GraphLowerPaneTest : public GraphPaneTest {
protected:
    // Matches the start of a call, so colours and line widths at its end can be left out. A prefix
    // that stops inside a number also matches longer numbers: one ending in 60 would accept 600.
    bool Has(const std::string& call) const {
        for (const std::string& c : Calls())
            if (c.compare(0, call.size(), call) == 0) return true;
        return false;
    }
};

// Each step other than 0 is 1, 2 or 5 times a power of ten. Half of 50 is 25, which gives 20, but
// a half that is itself a power of ten can go lower: 20 gives 5 and 2000 gives 500. The step may
// also exceed the half, as 60 gives 50. Scales of 1, 0 or less give 0, and the largest case needs
// 64 bits.
TEST(GraphScaleTest, StepFromHalfTheScale) {
    struct Case {
        int64_t scale, step;
    } const cases[] = {
        {2000, 500}, {50, 20},    {24, 10}, {2, 1},
        {1, 0},      {0, 0},      {20, 5},  {30, 10},
        {60, 50},    {1050, 500}, {-40, 0}, {4'000'000'000'000'000, 2'000'000'000'000'000},
    };
    for (const Case& c : cases) EXPECT_EQ(CGraph::ScaleStep(c.scale), c.step) << c.scale;
}

// Digits go in groups of four as soon as more than five would remain, which leaves two to five
// digits. So 99,999 stays whole, 100,000 becomes 10, and 999,999,999 becomes 99,999.
TEST(GraphScaleTest, DigitsDroppedAtTheirBoundaries) {
    struct Case {
        int64_t value;
        int dropped;
    } const cases[] = {
        {0, 0},
        {99'999, 0},
        {100'000, 4},  // six digits
        {999'999'999, 4},
        {1'000'000'000, 8},  // ten digits
        {123'456'789'012, 8},
        {1'000'000'000'000, 8},  // thirteen digits: five remain
        {10'000'000'000'000, 12},
    };
    for (const Case& c : cases) EXPECT_EQ(CGraph::DroppedDigits(c.value), c.dropped) << c.value;
}

TEST_F(GraphLowerPaneTest, AxisLabelsDropTheSameDigitsWithoutAUnit) {
    auto g = Graph(10, 1);
    // Twelve digits drop eight, so the step of 50,000,000,000 is labelled 500 and its double 1000.
    // The third multiple lies above the axis end of about 129,600,000,000 and gets no label.
    g->volumeMax = 123'456'789'012;
    g->volumeAxisMax = g->volumeMax + g->volumeMax / 20;  // step 5 x 10^10
    g->DrawVolumeAxis(dc_, 600, 0, 60, 100);
    EXPECT_EQ(Texts("DrawText"), (std::vector<std::string>{"500", "1000"}));
    // Label height 12: "500" stands at h - 38 - 6 = 56 below the top.
    EXPECT_EQ(Of("DrawText")[0].rfind("DrawText 601,55,59,67 ", 0), 0u) << Of("DrawText")[0];

    // The position axis drops by the newest value.
    canvas_.Clear();
    // Six digits drop four. An axis of 2,000,000 has steps of 500,000, labelled 50, 100 and 150;
    // the value at the very top of the axis gets no label.
    g->posValueLast = 999'999;
    g->posAxisMax = 2'000'000;
    g->DrawPositionValueAxis(dc_, 600, 0, 60, 100);
    EXPECT_EQ(Texts("DrawText"), (std::vector<std::string>{"50", "100", "150"}));

    // Hidden numbers: none.
    canvas_.Clear();
    g->settings.Set(ChartKey::kChartNoNumber, 1);
    g->DrawVolumeAxis(dc_, 600, 0, 60, 100);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(GraphLowerPaneTest, ColumnOffsetsByPitch) {
    // Column widths are even at each pitch. An odd pitch is either rounded up and the column moved
    // one pixel left, as volume does at 5 with width 6, or rounded down in place, as position
    // values do at 5 with width 4.
    struct Case {
        int pitch;
        int volumeDx, volumeWidth;  // 3, 5 and 7 widen the volume columns
        int valueDx, valueWidth;    // only 3 widens the position-value columns
    } const cases[] = {
        {2, 0, 2, 0, 2},  {3, -1, 4, -1, 4}, {4, 0, 4, 0, 4},
        {5, -1, 6, 0, 4}, {7, -1, 8, 0, 6},  {9, 0, 8, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch));
        auto g = Graph(3, 0);
        g->chartNumber = 0;
        g->barPitch = c.pitch;
        g->posAxisMax = 2000;
        // Value and amount are equal, so each position column is one piece without a split, and
        // the newest value's line takes colour 34.
        g->posAmount = g->posValueLast = 1000;
        for (int i = 0; i < 3; ++i) g->posValue[i] = 1000;
        // A second graph draws the expected columns onto its own canvas through the same
        // primitives. The test thus fixes position, size, colour and order without depending on
        // how a column is painted.
        RecordingCanvas expected;
        CGraph ref(&expected, settings_.get());
        ref.barCount = 3;

        canvas_.Clear();
        // A value of 1000 on an axis of 2000 is 50 high in 100 pixels, so the column starts at row
        // 100 - 50 - 1 = 49.
        g->DrawVolumeBars(dc_, 0, 0, 3 * c.pitch, 100);
        for (int i = 0; i < 3; ++i)
            ref.DrawColumn(dc_, i * c.pitch + c.volumeDx, 49, c.volumeWidth, 50, ref.colors[48],
                           ref.GroupChannels(3), ref.schemeStyle, true);
        EXPECT_EQ(Calls(), expected.calls);

        canvas_.Clear();
        expected.Clear();
        // The same graph is switched to position values. Their dashed line comes before the
        // columns, at the newest value's height, so the columns are painted over it.
        g->lineType = 3;
        g->DrawPositionValueBars(dc_, 0, 0, 3 * c.pitch, 100);
        ref.DrawHDashLine(dc_, 0, 49, 3 * c.pitch, ref.colors[34], g->lineWidth);
        for (int i = 0; i < 3; ++i)
            ref.DrawColumn(dc_, i * c.pitch + c.valueDx, 49, c.valueWidth, 50, ref.colors[48],
                           ref.GroupChannels(3), ref.schemeStyle, true);
        EXPECT_EQ(Calls(), expected.calls);
    }
}

TEST_F(GraphLowerPaneTest, PositionValueSplitsAtTheAmount) {
    auto g = Graph(3, 3);
    g->barPitch = 4;
    g->posAxisMax = 2000, g->posAmount = 1000, g->posValueLast = 800;
    // One value above the amount, one below and one of 0, which draws no column.
    g->posValue[0] = 1400, g->posValue[1] = 800, g->posValue[2] = 0;
    g->DrawPositionValueBars(dc_, 0, 0, 12, 100);
    RecordingCanvas expected;
    CGraph ref(&expected, settings_.get());
    ref.barCount = 3;
    // Heights on 100 px: 1400 -> 70, 1000 -> 50, 800 -> 40.
    ref.DrawHDashLine(dc_, 0, 59, 12, ref.colors[41], g->lineWidth);
    // Above the amount, the gain from 1000 to 1400 gets a piece of its own in colour 34. It is 70
    // - 50 + 1 = 21 high, so it shares row 49 with the piece below and leaves no gap. The order
    // matters, because the lower piece is painted over that row.
    ref.DrawColumn(dc_, 0, 29, 4, 21, ref.colors[34], ref.GroupChannels(1), ref.schemeStyle, true);
    ref.DrawColumn(dc_, 0, 49, 4, 50, ref.colors[48], ref.GroupChannels(3), ref.schemeStyle, true);
    // Below the amount, the loss from 800 up to 1000 is the upper piece, in colour 41: 50 - 40 + 1
    // = 11 high from row 49, again sharing one row with the piece under it. The dashed line has
    // colour 41 too, since the newest value of 800 is below the amount.
    ref.DrawColumn(dc_, 4, 49, 4, 11, ref.colors[41], ref.GroupChannels(2), ref.schemeStyle, true);
    ref.DrawColumn(dc_, 4, 59, 4, 40, ref.colors[48], ref.GroupChannels(3), ref.schemeStyle, true);
    EXPECT_EQ(Calls(), expected.calls);
}

TEST_F(GraphLowerPaneTest, AnEmptyVolumeScaleDrawsTheMiddlePairOnly) {
    auto g = Graph(20, 1);
    g->chartNumber = 1;
    g->dateBandHeight = 13;
    g->barPitch = 5;
    for (int i = 0; i < 20; ++i) g->barVolume[i] = 0;
    // Heights are shares of the axis maximum, so a maximum of 0 has to be caught before any
    // division. Nothing that depends on the scale may be drawn: no scale lines, labels or columns.
    g->volumeAxisMax = 0, g->volumeMax = 0;
    g->DrawLowerPane(dc_, 0, 100, 100, 73);
    g->DrawLowerPaneLabels(dc_, 0, 100, 100, 73);
    // Below the 13-pixel band: 60 high from 113.
    EXPECT_EQ(Of("DrawHLine"),
              (std::vector<std::string>{"DrawHLine 0,141,100 " + Hex(g->colors[2]) + " w1",
                                        "DrawHLine 0,142,100 " + Hex(g->colors[1]) + " w1"}));
    EXPECT_EQ(Of("DrawRect").size(), 2u);  // the frame; no columns
    EXPECT_TRUE(Of("DrawHDashLine").empty());
    EXPECT_TRUE(Of("DrawPolyline").empty());
    EXPECT_TRUE(Of("DrawText").empty());
    EXPECT_TRUE(Of("DrawValueLabel").empty());
}

TEST_F(GraphLowerPaneTest, ContentByLineTypeAndArea2) {
    // ChartArea2 selects the content for line types 1 and 2 here, while line type 3 ignores it.
    // The start markers follow the line type alone: line type 1 keeps its three even where
    // ChartArea2 1 removes the lines themselves. With ChartArea2 2 the three lines are the
    // oscillators, not the volume averages.
    struct Case {
        const char* name;
        int lineType, area2;
        bool frame, axisLabels, volumeLine, positionLine, centreLine, valueLabel;
        size_t polylines, markers;
    } const cases[] = {
        {"volume", 1, 0, true, true, true, false, false, true, 3, 3},
        {"ChartArea2 1: background, grid and frame only", 1, 1, true, false, false, false, false,
         false, 0, 3},
        {"ChartArea2 2: changes and the oscillators", 1, 2, true, false, false, false, true, false,
         3, 3},
        {"ChartArea2 7 as 1", 2, 7, true, false, false, false, false, false, 0, 0},
        {"position value, whatever ChartArea2", 3, 2, true, true, false, true, false, true, 0, 0},
        {"line type 0: bars and labels, no grid, frame, averages or value label", 0, 0, false, true,
         false, false, false, false, 0, 0},
        {"envelope 1: the short average and marker only", 5, 0, true, true, true, false, false,
         true, 1, 1},
        {"envelope 2: long and short", 6, 0, true, true, true, false, false, true, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = Graph(20, c.lineType);
        g->chartArea2 = c.area2;
        g->chartNumber = 1;
        g->dateBandHeight = 13;
        g->barPitch = 5;
        // Three different spans, all below the 20 bars, so no marker is left out for want of bars.
        g->shortSpan = 5, g->middleSpan = 10, g->longSpan = 15;
        g->volumeMaxText = "1,000";
        // The newest value lies above the amount, so the position line is drawn in colour 34,
        // which the check below looks for.
        g->posAxisMax = 2000, g->posAmount = 1000, g->posValueLast = 1200, g->posValueMax = 1200;
        g->posGainText = "+20.00%";
        for (int i = 0; i < 20; ++i) {
            g->volumeMaShort[i] = g->volumeMaMiddle[i] = g->volumeMaLong[i] = 900;
            g->volumeRatio15[i] = g->rsi15[i] = g->psychoLine15[i] = 50;
            g->posValue[i] = 1200;
            g->barChange[i] = 1;
        }
        g->changeAxisMax = 2, g->maxAbsChange = 1;
        canvas_.Clear();
        g->DrawLowerPane(dc_, 0, 100, 100, 60);
        g->DrawLowerPaneLabels(dc_, 0, 100, 100, 60);
        const std::string c34 = Hex(g->colors[34]), c48 = Hex(g->colors[48]);
        EXPECT_EQ(Has("DrawRect -1,99,100,60"), c.frame);
        EXPECT_EQ(!Of("DrawText").empty(), c.axisLabels);
        // The dashed lines are told apart by colour alone. Colour 34 is counted only for line type
        // 3, so a dash of that colour in another case is not taken for the position line.
        bool volumeLine = false, positionLine = false;
        for (const std::string& dash : Of("DrawHDashLine")) {
            volumeLine |= dash.find(c48) != std::string::npos;
            positionLine |= dash.find(c34) != std::string::npos && c.lineType == 3;
        }
        EXPECT_EQ(volumeLine, c.volumeLine);
        EXPECT_EQ(positionLine, c.positionLine);
        // The centre line stands at half the height left under the band: 113 + 47 / 2 = 136.
        EXPECT_EQ(Has("FillRect 0,136,100,1"), c.centreLine);  // 47 high below the band
        EXPECT_EQ(!Of("DrawValueLabel").empty(), c.valueLabel);
        EXPECT_EQ(Of("DrawPolyline").size(), c.polylines);
        EXPECT_EQ(Of("DrawVDashLine").size(), c.markers);
    }
}

TEST_F(GraphLowerPaneTest, ValueLabelsStayInsideThePane) {
    // Text is 6 pixels a character. "1,000,000" is 54 wide and ends at 145 + 54 = 199 in the
    // 200-pixel pane. 33 characters take 198, which no longer fits between the two margins, so the
    // label is dropped, not cut.
    struct Case {
        const char* name;
        int slot;
        std::string text;
        int left;  // -1: no label
    } const cases[] = {
        {"over the first slot: 2 pixels in", 0, "1,000,000", 2},
        {"over the last slot: ends one pixel inside", 9, "1,000,000", 145},
        {"in the middle: centred on its slot", 5, "1,000", 95},
        {"wider than the pane: none", 5, std::string(33, '9'), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = Graph(10, 1);
        g->chartNumber = 1;
        g->dateBandHeight = 13;
        g->volumeMaxSlot = c.slot;
        g->volumeMaxText = c.text;
        canvas_.Clear();
        g->DrawMaxVolumeLabel(dc_, 0, 0, 200, 113);
        if (c.left < 0) {
            EXPECT_TRUE(Calls().empty());
            continue;
        }
        // 100 high below the band: the 1000 of 2000 stands 50 high; 13 + 100 - 50 - 3 - 12.
        const int tw = static_cast<int>(c.text.size()) * 6;
        EXPECT_EQ(Calls(),
                  (std::vector<std::string>{"DrawValueLabel DC " + std::to_string(c.left) + ",48," +
                                            std::to_string(tw) + ",12 " + Hex(g->colors[4]) + " " +
                                            Hex(g->colors[48]) + " \"" + c.text + "\""}));
    }
    // Scheme style 4: a box at three quarters of the third colour's alpha under centred text.
    auto g = Graph(10, 1);
    g->chartNumber = 1;
    g->dateBandHeight = 13;
    g->volumeMaxSlot = 5;
    g->volumeMaxText = "1,000";
    g->schemeStyle = 4;
    // The alpha 0xC0 is 192; three quarters of it are 144, or 0x90 in the expected fill. The box
    // is one pixel wider than the text of 30.
    g->colors[48] = 0xC0102030u;
    canvas_.Clear();
    g->DrawMaxVolumeLabel(dc_, 0, 0, 200, 113);
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "FillRect 95,48,31,12 #90102030",
                           "DrawText 95,48,30,12 " + Hex(g->colors[4]) + " - \"1,000\" f1"}));
    // The position's gain label: over the newest slot at the height of the largest value.
    canvas_.Clear();
    // The largest value is again half the axis, so the label has the same top of 48. Its 42 pixels
    // end at 199, which puts the left edge at 157. Scheme style 4 does not change this label: it
    // is still a DrawValueLabel with the colour's full alpha.
    g->lineType = 3;
    g->posAxisMax = 2000, g->posValueMax = 1000, g->posValueLastSlot = 9;
    g->posGainText = "+20.00%";
    g->DrawLowerPaneLabels(dc_, 0, 0, 200, 113);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"DrawValueLabel DC 157,48,42,12 " +
                                                 Hex(g->colors[4]) + " #C0102030 \"+20.00%\""}));
}

TEST_F(GraphLowerPaneTest, DateGridAtCalendarChangesAndAverageStarts) {
    struct Case {
        const char* name;
        int kind;
        std::vector<std::string> dates;
        std::vector<int> slots;
    } const cases[] = {
        {"daily: a new month; not next to an empty slot",
         1,
         {"2026/01/30", "2026/02/02", "2026/02/03", "", "2026/03/02", "2026/03/03"},
         {1}},
        {"weekly: only the quarters",
         2,
         {"2026/02/23", "2026/03/02", "2026/03/30", "2026/04/06", "2026/06/29", "2026/07/06"},
         {3, 5}},
        {"monthly: a new year",
         3,
         {"2025/11", "2025/12", "2026/01", "2026/02", "2027/01", "2027/02"},
         {2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Line type 2 has no average markers, so the recorded calls are the grid lines alone.
        auto g = Graph(6, 2, c.kind);
        g->barPitch = 10;
        for (int i = 0; i < 6; ++i) g->barDate[i] = c.dates[i];
        canvas_.Clear();
        g->DrawDateGrid(dc_, 0, 0, 60, 80);
        std::vector<std::string> lines;
        for (int slot : c.slots) {
            // Each change is a pair of lines at the left edge of the new slot, colour 2 one pixel
            // before it and colour 1 on it: slot 1 at pitch 10 gives 9 and 10.
            lines.push_back("DrawVLine " + std::to_string(10 * slot - 1) + ",0,80 " +
                            Hex(g->colors[2]));
            lines.push_back("DrawVLine " + std::to_string(10 * slot) + ",0,80 " +
                            Hex(g->colors[1]));
        }
        EXPECT_EQ(Calls(), lines);
    }
    // Markers: where each window starts, spans not below the bars shown left out.
    auto g = Graph(30, 1);
    g->barPitch = 4;
    // The middle span equals the 30 bars shown and is not below them, so only two of the three
    // markers remain.
    g->shortSpan = 5, g->middleSpan = 30, g->longSpan = 25;
    // Equal dates mean no calendar change, which leaves the markers as the only calls.
    for (int i = 0; i < 30; ++i) g->barDate[i] = "2026/01/05";
    canvas_.Clear();
    g->DrawDateGrid(dc_, 0, 0, 120, 80);
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"DrawVDashLine 20,0,80 " + Hex(g->colors[57]) + " w2",
                                        "DrawVDashLine 100,0,80 " + Hex(g->colors[54]) + " w2"}));
    // Line type 0 or a pitch below 2: nothing.
    canvas_.Clear();
    g->barPitch = 1;
    g->DrawDateGrid(dc_, 0, 0, 120, 80);
    // The pitch is set back first, so the second call is empty because of line type 0 alone.
    g->barPitch = 4;
    g->lineType = 0;
    g->DrawDateGrid(dc_, 0, 0, 120, 80);
    EXPECT_TRUE(Calls().empty());
}

}  // namespace
