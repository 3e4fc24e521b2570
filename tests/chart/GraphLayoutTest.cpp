// The layout of a chart and the drawers of its frame: the value panel dropped and brought back,
// price-only stocks, the copy layout, a pane too small for its bars, the date labels, the event
// marks and the header.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/Graph.h"
#include "data/stock/Stock.h"
#include "support/ChartFixture.h"
#include "support/RecordingCanvas.h"
#include "support/TestEnv.h"
#include "tests/chart/ChartTestSettings.h"

namespace {

// Checks how CGraph divides a pane into header, plot, lower pane and date band, and what it draws
// there, using a recording canvas and a fake device context. SetUp prepares the registry, settings
// and stock; Graph() then builds a graph on them with predictable bars. Tests go through DrawChart
// for the whole path, or set the pitch and sizes on the graph and call one step directly. Results
// are read back as text from the recorded calls, so canvas_ has to be cleared between draws that
// are compared.
class GraphLayoutTest : public testenv::TempHomeTest {
protected:
    void SetUp() override {
        ASSERT_EQ(reg_.Open(kProductKey), 1);
        settings_ = std::make_unique<TestChartSettings>(reg_);
        settings_->Set(ChartKey::kLineType, 1);
        testenv::SetChartTestStock(stock_, 25000);
    }
    // A graph of `bars` slots holding a daily walk dated from 2026/01/05 on weekdays.
    std::unique_ptr<CGraph> Graph(int bars = 60, int kind = 1) {
        // The graph gets bare pointers to the fixture's canvas, settings and stock, so it must not
        // outlive the fixture. A test that edits stock_ after Graph() has to call CopyStock again.
        auto g = std::make_unique<CGraph>(&canvas_, settings_.get());
        g->ResetGraph(kind);
        g->barCount = bars;
        g->stock = &stock_;
        g->CopyStock();
        int y = 2026, m = 1, d = 5;
        for (int i = 0; i < bars; ++i) {
            char date[48];
            std::snprintf(date, sizeof date, "%04d/%02d/%02d", y, m, d);
            g->barDate[i] = date;
            g->barOpen[i] = g->barClose[i] = 1000 + i;
            g->barHigh[i] = 1010 + i;
            g->barLow[i] = 990 + i;
            g->barVolume[i] = 1000;
            // A bar moves on by 1, 7 or 31 days in a calendar of 28-day months. Weekly bars
            // therefore come four to a month (05, 12, 19, 26, then 05 again), and a monthly bar
            // advances one month and three days, from 01/05 to 02/08.
            const int step = kind == 1 ? 1 : kind == 2 ? 7 : 31;
            for (int k = 0; k < step; ++k) {
                // The month must change before the year is worked out: after month 12, 12 % 12 + 1
                // gives 1, and m == 1 then adds a year.
                if (++d > 28) d = 1, m = m % 12 + 1, y += m == 1;
            }
        }
        g->loadedBars = bars;
        g->priceAxisMax = 1200;
        g->priceAxisMin = 900;
        return g;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const std::string& call : canvas_.Of("DrawText")) {
            const size_t open = call.find('"');
            out.push_back(call.substr(open + 1, call.rfind('"') - open - 1));
        }
        return out;
    }

    // settings_ is built on reg_, and members are destroyed in reverse order, so reg_ stays
    // declared before it.
    CRegData reg_;
    std::unique_ptr<TestChartSettings> settings_;
    RecordingCanvas canvas_;
    FakeChartDC dc_{6, 12};
    CStock stock_;
};

TEST_F(GraphLayoutTest, LayoutDecisions) {
    struct Case {
        const char* name;
        int bars, w, h, sector;
        bool panel, copy;
        bool fits, noRoom, panelShown, priceOnly;
    } const cases[] = {
        {"a wide pane keeps the panel", 60, 960, 600, 17, true, false, true, false, true, false},
        {"200 px with 120 bars drops the panel", 120, 200, 300, 17, true, false, true, true, false,
         false},
        {"no panel asked", 60, 960, 600, 17, false, false, true, false, false, false},
        {"too small for one pixel a bar", 120, 100, 300, 17, false, false, false, false, false,
         false},
        {"a price-only index", 60, 960, 600, 38, false, false, true, false, false, true},
        {"a price-only index, copy layout", 60, 960, 600, 39, false, true, true, false, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings_->Set(ChartKey::kHistData, c.panel);
        stock_.sector = c.sector;
        auto g = Graph(c.bars);
        g->settings = settings_->values;
        g->SetupFonts(dc_, c.w, c.h, c.copy);
        const CGraph::ChartBands b = g->LayOut(0, 0, c.w, c.h, false, c.copy);
        EXPECT_EQ(b.fits, c.fits);
        EXPECT_EQ(g->histPanelNoRoom, c.noRoom);
        EXPECT_EQ(g->showHistPanel != 0, c.panelShown);
        // The geometry is compared only for a layout that fits. With 120 bars even a pitch of 1
        // needs 121 pixels, more than the 100 of the failing case.
        if (!c.fits) continue;
        EXPECT_EQ(b.priceOnly, c.priceOnly);
        EXPECT_EQ(g->plotW, c.bars * g->barPitch + 1);
        const int side = c.panelShown ? g->histPanelWidth : g->rightMargin;
        // Centred: the slack is shared on both sides.
        const int slack = c.w - 2 - side - g->axisWidth - g->plotW;
        // One pixel stays free at each edge. Integer division leaves an odd pixel on the right: a
        // slack of 7 puts plotX at 4, with 3 pixels on the left and 4 on the right.
        EXPECT_EQ(g->plotX, 1 + slack / 2);
        const int v = c.h - 2 - g->dateBandHeight;
        int free = v - g->headerHeight - (c.priceOnly ? 0 : g->signalBandHeight) -
                   (c.copy ? g->dateBandHeight : 0);
        // The price pane takes 300 of every 420 free pixels, rounded down, and the lower pane gets
        // the remainder, so no pixel is lost: 500 free pixels give 357 and 143. A price-only chart
        // leaves the lower pane 0.
        EXPECT_EQ(b.priceHeight, c.priceOnly ? free : free * 300 / 420);
        EXPECT_EQ(b.lowerHeight, free - b.priceHeight);
        EXPECT_EQ(g->plotH, c.priceOnly && c.copy ? v - g->dateBandHeight : v);
        EXPECT_EQ(b.dateTop, g->plotY + g->plotH);
    }
    // Wide enough again: the panel comes back and the flag clears.
    settings_->Set(ChartKey::kHistData, 1);
    // The loop's last case left kHistData at 0, so it had to be set again for this graph. Both
    // draws use the same graph because histPanelNoRoom must be seen to go from 1 back to 0 on one
    // object.
    auto g = Graph(120);
    g->DrawChart(dc_, 0, 0, 200, 300, false, false);
    EXPECT_EQ(g->histPanelNoRoom, 1);
    g->DrawChart(dc_, 0, 0, 960, 600, false, false);
    EXPECT_EQ(g->histPanelNoRoom, 0);
    EXPECT_EQ(g->showHistPanel, 1);
}

// Each recorded fill in the backdrop colour is added to a counter per pixel. The count must be 0
// under an opaque pane background and 1 elsewhere, so a gap and a double fill both fail.
TEST_F(GraphLayoutTest, TheBackdropIsFilledWhereNoOpaquePaneBackgroundCoversIt) {
    // A window's erase under the chart is left out where a pane's background is drawn opaque over
    // every pixel; every other pixel of the backdrop is filled once.
    constexpr uint32_t kBack = 0xFF123456u;  // a colour the chart itself never draws
    struct Case {
        const char* name;
        int x, y, w, h;
        int sector;
        uint32_t paneTop;  // colour entry 12, the price pane's top
        bool labelAuto, stock;
        bool priceHole, lowerHole;
    } const cases[] = {
        {"a single pane", 0, 0, 960, 600, 17, 0, false, true, true, true},
        {"a pane of a multi-pane screen", 1, 1, 638, 398, 17, 0, true, true, true, true},
        {"a price-only index", 0, 0, 960, 600, 38, 0, false, true, true, false},
        {"a translucent price pane", 0, 0, 960, 600, 17, 0x80FFFFFFu, false, true, false, true},
        {"too small for its bars", 0, 0, 60, 40, 17, 0, false, true, false, false},
        {"no stock", 0, 0, 300, 200, 17, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stock_.sector = c.sector;
        auto g = Graph(120);
        // An alpha of 0x80 lets the backdrop show through the price pane, so it must be filled
        // there too. A 0 in the table keeps the graph's own colour.
        if (c.paneTop) g->colors[12] = c.paneTop;
        if (!c.stock) g->stock = nullptr;
        canvas_.Clear();
        const int bw = c.w + 2 * c.x, bh = c.h + 2 * c.y;
        g->DrawChartOnBackdrop(dc_, {bw, bh, kBack}, c.x, c.y, c.w, c.h, c.labelAuto);
        // The bands as the draw laid them out.
        CGraph::ChartBands b;
        if (c.stock) {
            // The layout is repeated with the position, size and label flag of the draw; other
            // arguments would describe different rectangles.
            g->SetupFonts(dc_, c.w, c.h, false);
            b = g->LayOut(c.x, c.y, c.w, c.h, c.labelAuto, false);
        }
        const std::string priceBand = std::to_string(g->plotX) + "," + std::to_string(b.priceTop) +
                                      "," + std::to_string(g->plotW) + "," +
                                      std::to_string(b.priceHeight);
        const std::string lowerBand = std::to_string(g->plotX) + "," + std::to_string(b.lowerTop) +
                                      "," + std::to_string(g->plotW) + "," +
                                      std::to_string(b.lowerHeight);
        std::vector<int> grid(static_cast<size_t>(bw) * bh, 0);
        bool priceDrawn = false, lowerDrawn = false;
        for (const std::string& call : canvas_.calls) {
            int x = 0, y = 0, w = 0, h = 0;
            unsigned colour = 0;
            // sscanf returns 5 only when all four numbers and the colour were read, which drops
            // other calls; the colour test then drops the chart's own fills.
            if (std::sscanf(call.c_str(), "FillRect %d,%d,%d,%d #%X", &x, &y, &w, &h, &colour) ==
                    5 &&
                colour == kBack) {
                for (int row = y; row < y + h; ++row)
                    for (int col = x; col < x + w; ++col)
                        ++grid[static_cast<size_t>(row) * bw + col];
            }
            // rfind at position 0 tests for a prefix, and the space after the height keeps 30 from
            // matching 300. The price pane is looked for as a gradient, the lower pane as a plain
            // fill.
            priceDrawn |= call.rfind("FillGradientV " + priceBand + " ", 0) == 0;
            lowerDrawn |= call.rfind("FillRect " + lowerBand + " ", 0) == 0;
        }
        // What the backdrop leaves out, a pane background is drawn over.
        EXPECT_TRUE(!c.priceHole || priceDrawn);
        EXPECT_TRUE(!c.lowerHole || lowerDrawn);
        const auto inside = [](int col, int row, int x, int y, int w, int h) {
            return col >= x && col < x + w && row >= y && row < y + h;
        };
        int wrong = 0;
        for (int row = 0; row < bh; ++row)
            for (int col = 0; col < bw; ++col) {
                const bool covered = (c.priceHole && inside(col, row, g->plotX, b.priceTop,
                                                            g->plotW, b.priceHeight)) ||
                                     (c.lowerHole && inside(col, row, g->plotX, b.lowerTop,
                                                            g->plotW, b.lowerHeight));
                // Mismatches are summed and checked once, so a wrong 960 by 600 backdrop reports
                // one number instead of up to 576,000 failures.
                wrong += grid[static_cast<size_t>(row) * bw + col] != (covered ? 0 : 1);
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(GraphLayoutTest, ATinyPaneDrawsNothing) {
    auto g = Graph(120);
    // 120 bars need at least 121 pixels and get 60. DrawChart then leaves the canvas untouched,
    // while DrawChartOnBackdrop at this size still fills the backdrop.
    g->DrawChart(dc_, 0, 0, 60, 40, false, false);
    EXPECT_TRUE(canvas_.calls.empty());
    EXPECT_EQ(dc_.font, 0);  // the font selected back
}

// The labels follow from the dates Graph() makes. Daily bars 24 and 52 are the first of February
// and of March; weekly bars span 15 months and are labelled every third month. The monthly walk
// steps from 2030/12/27 to 2031/02/02, so it has no bar in January 2031.
TEST_F(GraphLayoutTest, DateLabelsByPeriod) {
    struct Case {
        int kind;
        std::vector<std::string> labels;
    } const cases[] = {
        {1, {"01/05", "02/01", "03/01"}},
        {2, {"2026/01", "2026/04", "2026/07", "2026/10", "2027/01"}},
        {3, {"2026", "2027", "2028", "2029", "2030"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto g = Graph(60, c.kind);
        g->barPitch = 6;
        canvas_.Clear();
        g->DrawDateLabels(dc_, 0, 500, 360, 13);
        EXPECT_EQ(Texts(), c.labels);
    }
    // A pitch of 2 or hidden numbers: none.
    auto g = Graph(60);
    g->barPitch = 2;
    canvas_.Clear();
    g->DrawDateLabels(dc_, 0, 500, 120, 13);
    EXPECT_TRUE(canvas_.calls.empty());
}

// The dates fall on bars 2, 4 and 7. Both events of 2026/01/07 share bar 2, and the フォロー日 event is
// expected to leave no mark although bar 7 has its date.
TEST_F(GraphLayoutTest, EventMarksTakeTheFirstEventOfABarAndNeedALineType) {
    auto g = Graph(60);
    g->events = std::make_unique<std::vector<CKabuEvent>>();
    for (auto [date, rank, text] :
         {std::tuple{"2026/01/07", 1, "決算"}, std::tuple{"2026/01/07", 3, "二番目"},
          std::tuple{"2026/01/09", 3, "配当"}, std::tuple{"2026/01/12", 1, "フォロー日"}}) {
        CKabuEvent e;
        ASSERT_TRUE(e.SetDate(date) && e.SetText(text));
        e.SetRank(rank);
        g->events->push_back(e);
    }
    g->chartEvent = 2;
    g->chartNumber = 0;
    g->barPitch = 12;
    g->markSize = 12;
    g->dateBandHeight = 13;
    g->DrawEventMarks(dc_, 10, 50, 400, 720, 300, 100, false);
    const auto texts = canvas_.Of("DrawVerticalText");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("\"配当\""), std::string::npos);  // newest first
    EXPECT_NE(texts[1].find("\"決算\""), std::string::npos);
    // A rank-3 event draws its line over both panes.
    EXPECT_EQ(canvas_.Of("FillRect").size(), 2u);

    canvas_.Clear();
    g->lineType = 0;
    g->DrawEventMarks(dc_, 10, 50, 400, 720, 300, 100, false);
    EXPECT_TRUE(canvas_.calls.empty());
}

TEST_F(GraphLayoutTest, HeaderTextsAndTheirAbsence) {
    auto g = Graph(60);
    // Rates are held in hundredths of a percent, so -123 on the last bar reads -1.23%. The benefit
    // fields change after Graph(), hence the second CopyStock before the draw.
    g->barChangeRate[59] = -123;
    stock_.benefit = 1;
    stock_.benefitText = "2.1%";
    g->CopyStock();
    g->DrawChart(dc_, 0, 0, 960, 600, false, false);
    const auto texts = Texts();
    // Whole texts are compared, so their leading and trailing spaces, some of them full-width, are
    // part of what is expected.
    const auto has = [&](const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    EXPECT_TRUE(has("　7203 トヨタ自動車"));
    EXPECT_TRUE(has(" 東P・輸送 "));
    EXPECT_TRUE(has("[日足]" + g->barDate[59]));
    EXPECT_TRUE(has("優待"));
    EXPECT_TRUE(has("2.1%"));
    EXPECT_TRUE(has("　前日比 -1.23%"));
    EXPECT_TRUE(has("　終値 1,059"));

    settings_->Set(ChartKey::kChartNoNumber, 1);
    canvas_.Clear();
    g->DrawChart(dc_, 0, 0, 960, 600, false, false);
    for (const std::string& t : Texts()) EXPECT_EQ(t.find("[日足]"), std::string::npos) << t;
}

TEST_F(GraphLayoutTest, SignalStripShowsDateLabelsWhenSignalsAreOff) {
    auto g = Graph(60);
    g->barPitch = 6;
    g->chartSignal = 0;
    g->DrawSignalStrip(dc_, 0, 400, 360, 13, false);
    EXPECT_EQ(Texts().front(), "01/05");
    canvas_.Clear();
    g->chartSignal = 1;
    g->DrawSignalStrip(dc_, 0, 400, 360, 13, false);
    // One fill per bar: 60 bars, 60 fills. With signals on, the date labels give up the strip
    // entirely.
    EXPECT_EQ(canvas_.Of("FillRect").size(), 60u);  // the line over each cell
    EXPECT_TRUE(Texts().empty());
}

}  // namespace
