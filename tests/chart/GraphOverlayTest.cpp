// The price pane's content: each line type's lines and fills in order, the multiple-average
// fan, the glow cut-offs, the candle decoration, candles by pitch and direction, trade marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/chart/GraphPaneFixture.h"

namespace {

class GraphOverlayTest : public GraphPaneTest {
protected:
    // Every series valued and inside the axis 900..1200, the fan's row k at 900 + 10k.
    std::unique_ptr<CGraph> Lines(int lineType, int bars = 60) {
        auto g = Graph(bars, lineType);
        g->shortSpan = 5, g->middleSpan = 15, g->longSpan = 25;
        for (int i = 0; i < bars; ++i) {
            g->maShort[i] = 1000, g->maMiddle[i] = 1010, g->maLong[i] = 1020;
            g->bandMa[i] = 1000, g->bandSigma[i] = 10;
            g->envUpper1[i] = 1030, g->envUpper2[i] = 1060, g->envUpper3[i] = 1090;
            g->envLower1[i] = 970, g->envLower2[i] = 940, g->envLower3[i] = 910;
            g->envLongUpper[i] = 1100, g->envLongLower[i] = 950;
            for (int k = 1; k < kGraphSlots; ++k) g->maMatrix[k][i] = 900 + 10 * k;
        }
        // Colours that show their blends: lines A and B, light groups U and Dn.
        g->colors[34] = 0xFFC00000u, g->colors[41] = 0xFF0000C0u;
        g->colors[28] = 250, g->colors[29] = 0, g->colors[30] = 0;
        g->colors[35] = 0, g->colors[36] = 0, g->colors[37] = 250;
        g->colors[75] = 0xFFC80000u, g->colors[78] = 0xFF0000C8u;
        g->barPitch = 6;
        return g;
    }
    // The colours of the polylines, and the distinct fill colours in order of first use.
    std::vector<std::string> LineColours() const {
        std::vector<std::string> out;
        for (const std::string& call : Of("DrawPolyline")) out.push_back(ColourOf(call));
        return out;
    }
    std::vector<std::string> FillColours() const {
        std::vector<std::string> out;
        for (const std::string& call : Of("FillPolygon")) {
            const std::string c = ColourOf(call);
            if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        }
        return out;
    }
    static std::string ColourOf(const std::string& call) { return call.substr(call.find('#'), 9); }
};

TEST_F(GraphOverlayTest, EachLineTypeDrawsItsLinesAndFillsInOrder) {
    struct Case {
        const char* name;
        int lineType;
        bool shadow;
        std::vector<std::string> lines, fills;
    };
    // The fan (line type 2, spans 5 and 25): rows 25, 23, ..., 7, 5, blue (78) to red (75) in
    // steps of 20 per channel.
    std::vector<std::string> fan;
    for (int k = 25; k >= 5; k -= 2) {
        const int r = 200 * (25 - k) / 20, b = 200 * (k - 5) / 20;
        fan.push_back(Hex(0xFF000000u | uint32_t(r) << 16 | uint32_t(b)));
    }
    const std::string c75 = "#FFC80000", c78 = "#FF0000C8";
    const auto entry = [](const CGraph& g, int n) { return Hex(g.colors[n]); };
    auto probe = Graph(1);
    const Case cases[] = {
        {"moving averages: only the close area here (the lines come after the candles)",
         1,
         true,
         {},
         {entry(*probe, 26)}},
        {"moving averages without shadow: nothing", 1, false, {}, {}},
        {"the fan", 2, true, fan, {}},
        {"trading attention: long then short", 3, false, {c78, c75}, {}},
        {"Bollinger: +3, +2, +1, -3, -2, -1, the centre",
         4,
         true,
         {c75, entry(*probe, 77), entry(*probe, 80), c75, entry(*probe, 77), entry(*probe, 80),
          entry(*probe, 81)},
         {entry(*probe, 85), entry(*probe, 87), entry(*probe, 89)}},
        {"Bollinger without shadow: no fills",
         4,
         false,
         {c75, entry(*probe, 77), entry(*probe, 80), c75, entry(*probe, 77), entry(*probe, 80),
          entry(*probe, 81)},
         {}},
        // A = (192,0,0), B = (0,0,192); U = (250,0,0), Dn = (0,0,250) at alpha 0x48.
        {"envelope 1: six upper lines and the average, fills blended by fifths",
         5,
         true,
         {"#FFC00000", "#FF0000C0", "#FFA00020", "#FF2000A0", "#FF800040", "#FF400080",
          "#FF600060"},
         {"#48FA0000", "#480000FA", "#48C80032", "#483200C8", "#48960064", "#48640096"}},
        {"envelope 1 without shadow: the lines alone",
         5,
         false,
         {"#FFC00000", "#FF0000C0", "#FFA00020", "#FF2000A0", "#FF800040", "#FF400080",
          "#FF600060"},
         {}},
        {"envelope 2: both long lines, the long average, both short lines, the short average",
         6,
         true,
         {c78, c78, c78, c75, c75, c75},
         {entry(*probe, 88), entry(*probe, 85)}},
        {"line type 0: nothing", 0, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings_->Set(ChartKey::kChartShadow, c.shadow);
        auto g = Lines(c.lineType);
        canvas_.Clear();
        g->DrawPriceOverlay(dc_, 0, 0, 360, 100);
        EXPECT_EQ(LineColours(), c.lines);
        EXPECT_EQ(FillColours(), c.fills);
    }
}

TEST_F(GraphOverlayTest, TheFanDrawsLongToShortAndClampsSpansToTheBarsShown) {
    struct Case {
        const char* name;
        int bars, shortSpan, longSpan;
        std::vector<int> rows;  // the fan's rows, by their level 900 + 10k
        std::vector<std::string> colours;
    } const cases[] = {
        {"spans 25 and 30 over 20 bars: the single row 19 in the short colour",
         20,
         25,
         30,
         {19},
         {"#FFC80000"}},
        {"equal spans: one row", 60, 10, 10, {10}, {"#FFC80000"}},
        {"a long span below the short one: nothing", 60, 30, 25, {}, {}},
        {"spans 6 and 10: the ends and the odd rows between",
         60,
         6,
         10,
         {10, 9, 7, 6},
         {"#FF0000C8", "#FF320096", "#FF960032", "#FFC80000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = Lines(2, c.bars);
        g->shortSpan = c.shortSpan, g->longSpan = c.longSpan;
        canvas_.Clear();
        g->DrawMultiMovingAverages(dc_, 0, 0, 6 * c.bars, 300, false);
        std::vector<int> rows;
        for (const std::string& call : Of("DrawPolyline")) {
            // y = 300 - (900 + 10k - 900) => k = (300 - y) / 10
            const int y = std::stoi(call.substr(call.find(':') + 1));
            rows.push_back((300 - y) / 10);
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(LineColours(), c.colours);
    }
}

TEST_F(GraphOverlayTest, GlowOnlyOnTallPanesWithWideBars) {
    struct Case {
        int h, pitch;
        size_t polylines;  // two lines, each with two glow passes when it glows
    } const cases[] = {{151, 6, 6}, {150, 6, 2}, {151, 5, 2}, {400, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + " high, pitch " + std::to_string(c.pitch));
        settings_->Set(ChartKey::kChartShadow, 0);
        auto g = Lines(3);
        g->barPitch = c.pitch;
        canvas_.Clear();
        g->DrawPriceOverlay(dc_, 0, 0, 60 * c.pitch, c.h);
        EXPECT_EQ(Of("DrawPolyline").size(), c.polylines);
    }
}

TEST_F(GraphOverlayTest, CandleDecorationByTheKindsScheme) {
    struct Case {
        int lineType, scheme;
        bool decorated;
    } const cases[] = {{1, 16, true},  {2, 19, true},  {1, 12, true},
                       {1, 11, false}, {3, 16, false}, {1, 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("line type " + std::to_string(c.lineType) + ", scheme " +
                     std::to_string(c.scheme));
        settings_->Set(ChartKey::kChartShadow, 0);
        settings_->Set(ChartKey::kDailyColor, c.scheme);
        auto g = Lines(c.lineType);
        for (int i = 0; i < 60; ++i) g->barOpen[i] = 960;  // bodies of 40 + i
        canvas_.Clear();
        g->DrawPriceOverlay(dc_, 0, 0, 360, 300);
        EXPECT_EQ(!Of("FillGlow").empty(), c.decorated);
    }
    // The glow of schemes 16-19 takes the light up colour at alpha 0x28.
    settings_->Set(ChartKey::kDailyColor, 16);
    auto g = Lines(1);
    g->barOpen[0] = 960;
    canvas_.Clear();
    g->DrawPriceOverlay(dc_, 0, 0, 360, 300);
    ASSERT_FALSE(Of("FillGlow").empty());
    EXPECT_NE(Of("FillGlow")[0].find("#28FA0000"), std::string::npos) << Of("FillGlow")[0];
}

TEST_F(GraphOverlayTest, CandlesByPitchAndDirection) {
    // Slots: up, down, unchanged with a non-negative change (up), unchanged after a fall
    // (down), a flat bar after a fall (a line in the down colour), an empty slot.
    struct Bar {
        int open, high, low, close, change;
    } const bars[] = {{1000, 1060, 990, 1050, 50},  {1050, 1060, 990, 1000, -50},
                      {1020, 1030, 1010, 1020, 0},  {1020, 1030, 1010, 1020, -5},
                      {1040, 1040, 1040, 1040, -5}, {0, 0, 0, 0, 0}};
    // y(p) = 299 - (p - 900) on a 300-pixel pane over 900..1200.
    struct Pitch {
        int pitch, offset, width;
    } const pitches[] = {{2, 0, 2}, {3, -1, 4}, {4, 0, 4}, {5, -1, 6}, {7, -1, 8}, {9, 0, 8}};
    for (const Pitch& p : pitches) {
        SCOPED_TRACE("pitch " + std::to_string(p.pitch));
        auto g = Graph(6, 2);
        g->chartNumber = 0;
        g->barPitch = p.pitch;
        for (int i = 0; i < 6; ++i) {
            g->barOpen[i] = bars[i].open, g->barHigh[i] = bars[i].high;
            g->barLow[i] = bars[i].low, g->barClose[i] = bars[i].close;
            g->barChange[i] = bars[i].change;
        }
        canvas_.Clear();
        g->DrawCandles(dc_, 0, 0, 6 * p.pitch, 300);

        // The same candles through the primitive, with the rectangles worked out by hand.
        RecordingCanvas expected;
        CGraph ref(&expected, settings_.get());
        ref.barCount = 6;
        const auto x = [&](int i) { return i * p.pitch + p.offset; };
        const float lw = g->lineWidth;
        ref.DrawCandle(dc_, x(0), 139, p.width, 71, 149, 51, ref.colors[34], ref.GroupChannels(1),
                       ref.schemeStyle, lw, true);
        ref.DrawCandle(dc_, x(1), 139, p.width, 71, 149, 51, ref.colors[41], ref.GroupChannels(2),
                       ref.schemeStyle, lw, true);
        ref.DrawCandle(dc_, x(2), 169, p.width, 21, 179, 1, ref.colors[34], ref.GroupChannels(1),
                       ref.schemeStyle, lw, true);
        ref.DrawCandle(dc_, x(3), 169, p.width, 21, 179, 1, ref.colors[41], ref.GroupChannels(2),
                       ref.schemeStyle, lw, true);
        ref.DrawHLine(dc_, x(4), 159, p.width, ref.colors[41], lw);
        EXPECT_EQ(Calls(), expected.calls);
    }
}

TEST_F(GraphOverlayTest, ReferenceLinesAndNoCandlesOnAnEmptyRange) {
    auto g = Graph(6, 1);
    g->chartNumber = 1;
    g->priceMax = 1100, g->priceMin = 950;
    g->DrawCandles(dc_, 0, 0, 60, 300);
    const std::vector<std::string> dashes = Of("DrawHDashLine");
    ASSERT_EQ(dashes.size(), 2u);
    EXPECT_EQ(dashes[0], "DrawHDashLine 0,99,60 " + Hex(g->colors[34]) + " w2");
    EXPECT_EQ(dashes[1], "DrawHDashLine 0,249,60 " + Hex(g->colors[41]) + " w2");

    canvas_.Clear();
    g->priceAxisMin = g->priceAxisMax;
    g->DrawCandles(dc_, 0, 0, 60, 300);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(GraphOverlayTest, TradeMarksWithTheSellDateBeforeTheBuyDate) {
    auto g = Graph(10, 3);
    g->chartNumber = 1;
    g->barPitch = 10;
    g->posSellIndex = 2, g->posSellPrice = 950, g->posSellPriceText = "950";
    g->posBuyIndex = 6, g->posBuyPrice = 1100, g->posBuyPriceText = "1,100";
    const std::string third = Hex(g->colors[48]), down = Hex(g->colors[41]);
    g->DrawTradeMarks(dc_, 0, 0, 100, 300);
    // The buy mark is the higher: ring and label above the bars first, in the down colour (the
    // price fell from it to the sell); the earlier sell mark in the third colour, below.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{
                  "DrawRing 55,90,20,20 " + down + " a192",
                  "DrawValueLabel DC 50,81,30,12 " + Hex(g->colors[4]) + " " + down + " \"1,100\"",
                  "DrawRing 15,240,20,20 " + third + " a192",
                  "DrawValueLabel DC 16,255,18,12 " + Hex(g->colors[4]) + " " + third + " \"950\"",
              }));
    // The reference line stands at the earlier mark's price.
    canvas_.Clear();
    g->DrawCandles(dc_, 0, 0, 100, 300);
    EXPECT_EQ(Of("DrawHDashLine"),
              (std::vector<std::string>{"DrawHDashLine 0,249,100 " + third + " w2"}));

    // No marks without the number bands or a current price.
    canvas_.Clear();
    g->chartNumber = 0;
    g->DrawTradeMarks(dc_, 0, 0, 100, 300);
    g->chartNumber = 1;
    g->stockCopy.price = 0;
    g->DrawTradeMarks(dc_, 0, 0, 100, 300);
    EXPECT_TRUE(Calls().empty());
}

}  // namespace
