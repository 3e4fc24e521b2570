// The whole chart in a real pane: every line type paints what the engine draws (candles,
// overlays, value panel, lower pane), and a mouse move to another bar changes the value
// panel's rows while the bars stay as they were. The finance chart paints its valuation panel,
// with and without the theoretical price, on screen and in a copy.
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <memory>
#include <string>

#include "AppHarness.h"
#include "PicturesTestApp.h"
#include "chart/WinChart.h"
#include "data/DataFolder.h"
#include "data/stock/Stock.h"
#include "gui/CanvasGdi.h"
#include "gui/ChartDC.h"
#include "support/ChartFixture.h"
#include "support/FakeChartOwner.h"
#include "support/TestEnv.h"

namespace {

class ChartPaneContent : public picturestest::WxSuite {
protected:
    void SetUp() override {
        testenv::SetChartTestStock(stock_, 25000);
        stock_.funda.tradingUnit = 100;
        owner_.overlay.Set(ChartKey::kHistData, 1);
        owner_.overlay.Set(ChartKey::kChartShadow, 1);
        owner_.overlay.Set(ChartKey::kChartNumber, 1);
        owner_.overlay.Set(ChartKey::kTermDaily, 120);
        testenv::ChartSeriesShape shape;
        shape.count = 160;
        shape.splitBack = 30;
        shape.zeroVolumeEvery = 9;
        ASSERT_TRUE(testenv::WriteChartFileIn(TheDataFolder().Path(), 1, "7203",
                                              testenv::GenerateChartBars(shape)));
        frame_ = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("chart"), wxPoint(20, 20),
                             wxSize(1000, 700));
        pane_ = new CWinChart(owner_);
        ASSERT_TRUE(pane_->CreatePane(frame_, 1));
        pane_->SetSize(0, 0, 960, 600);
    }
    void TearDown() override {
        frame_->Destroy();
        guitest::Pump(20);
    }
    bool Load(int shares = 0) {
        // A position bought 80 bars back and sold 20 bars back (line type 3's dates).
        return pane_->LoadFromChartDb(1, &stock_, shares, 0, 0, shares ? "2026/07/01" : nullptr,
                                      shares ? "2026/11/16" : nullptr) == 1;
    }
    wxImage Painted() {
        wxBitmap bitmap(960, 600, 24);
        {
            wxMemoryDC dc(bitmap);
            pane_->PaintTo(dc);
        }
        return bitmap.ConvertToImage();
    }
    // What the graph draws on a white picture of the pane's size, through a graphics DC as the
    // pane's paint does.
    template <typename Draw>
    static wxImage Drawn(Draw draw) {
        wxBitmap bitmap(960, 600, 24);
        {
            wxMemoryDC memory(bitmap);
            wxGCDC dc(memory);
            WxChartDC target(dc);
            CCanvasGdi::Shared()->FillRect(target, 0, 0, 960, 600, 0xFFFFFFFFu);
            draw(target);
        }
        return bitmap.ConvertToImage();
    }
    // The pixels of a rectangle that differ between two pictures.
    static int Differing(const wxImage& a, const wxImage& b, wxRect r) {
        r.Intersect(wxRect(0, 0, a.GetWidth(), a.GetHeight()));
        int n = 0;
        for (int y = r.GetTop(); y <= r.GetBottom(); ++y)
            for (int x = r.GetLeft(); x <= r.GetRight(); ++x)
                n += a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                     a.GetBlue(x, y) != b.GetBlue(x, y);
        return n;
    }
    // The pixels of a rectangle in none of the pane backgrounds' colours, nor grey lines.
    static int Coloured(const wxImage& image, wxRect r) {
        r.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
        int n = 0;
        for (int y = r.GetTop(); y <= r.GetBottom(); ++y)
            for (int x = r.GetLeft(); x <= r.GetRight(); ++x) {
                const int red = image.GetRed(x, y), green = image.GetGreen(x, y),
                          blue = image.GetBlue(x, y);
                n += std::max({red, green, blue}) - std::min({red, green, blue}) > 40;
            }
        return n;
    }

    testenv::TempHome home_;
    FakeChartOwner owner_;
    CStock stock_;
    wxFrame* frame_ = nullptr;
    CWinChart* pane_ = nullptr;
};

TEST_F(ChartPaneContent, EachLineTypePaintsWhatTheEngineDraws) {
    for (int lineType = 0; lineType <= 6; ++lineType) {
        SCOPED_TRACE("line type " + std::to_string(lineType));
        owner_.overlay.Set(ChartKey::kLineType, lineType);
        ASSERT_TRUE(Load(lineType == 3 ? 100 : 0));
        const wxImage painted = Painted();
        const wxImage drawn = Drawn([&](WxChartDC& target) {
            pane_->Graph()->DrawChart(target, 0, 0, 960, 600, false, false);
        });
        EXPECT_EQ(Differing(painted, drawn, wxRect(0, 0, 960, 600)), 0);

        // The content is there: coloured candles or lines in the price pane, columns in the
        // lower pane, the value panel right of the axis.
        const CGraph& g = *pane_->Graph();
        ASSERT_EQ(g.showHistPanel, 1);
        const int priceTop = g.plotY + g.headerHeight;
        const wxRect price(g.plotX, priceTop + g.dateBandHeight, g.plotW, 150);
        const int lowerTop = g.plotY + g.plotH - 60;
        const wxRect lower(g.plotX, lowerTop, g.plotW, 55);
        const wxRect panel(g.plotX + g.plotW + g.axisWidth + 10, priceTop + 2,
                           g.histPanelWidth - 20, 100);
        EXPECT_GT(Coloured(painted, price), 500);
        EXPECT_GT(Coloured(painted, lower), 200);
        EXPECT_GT(Coloured(painted, panel), 100);
    }
}

TEST_F(ChartPaneContent, AMouseMoveChangesThePanelAndLeavesTheBars) {
    owner_.overlay.Set(ChartKey::kLineType, 2);
    ASSERT_TRUE(Load());
    frame_->Show();
    frame_->Raise();
    guitest::PumpUntil([&] { return pane_->Graph()->barPitch > 0; }, 2000);
    pane_->Update();
    CGraph& g = *pane_->Graph();
    ASSERT_GT(g.barPitch, 0);
    ASSERT_EQ(g.cursorIndex, g.barCount - 1);
    const wxImage before = Painted();

    wxUIActionSimulator mouse;
    mouse.MouseMove(pane_->ClientToScreen(
        wxPoint(g.plotX + 40 * g.barPitch + g.barPitch / 2, g.headerHeight + 80)));
    if (!guitest::PumpUntil([&] { return g.cursorIndex == 40; }, 2000))
        GTEST_SKIP() << "the display did not deliver the simulated move";
    const wxImage after = Painted();

    const int priceTop = g.plotY + g.headerHeight;
    const wxRect panel(g.plotX + g.plotW + g.axisWidth, priceTop, g.histPanelWidth - 2,
                       g.plotH - g.headerHeight);
    const wxRect bars(g.plotX, priceTop, g.plotW, g.plotH - g.headerHeight);
    EXPECT_GT(Differing(before, after, panel), 100);
    EXPECT_EQ(Differing(before, after, bars), 0);
}

TEST_F(ChartPaneContent, TheFinancePanePaintsTheValuationPanel) {
    testenv::SetSampleFundamentals(stock_);
    owner_.overlay.Set(ChartKey::kFinanceDataDisp, 1);
    for (int riron : {1, 0}) {
        SCOPED_TRACE(riron ? "theoretical price" : "no theoretical price");
        owner_.overlay.Set(ChartKey::kBsRiron, riron);
        ASSERT_EQ(pane_->LoadFinance(&stock_), 1);
        const wxImage painted = Painted();
        const wxImage drawn = Drawn([&](WxChartDC& target) {
            pane_->Graph()->DrawValuation(target, 0, 0, 960, 600, false);
        });
        EXPECT_EQ(Differing(painted, drawn, wxRect(0, 0, 960, 600)), 0);

        // Coloured bars in the bar area, coloured figures in the table right of it.
        const CGraph& g = *pane_->Graph();
        ASSERT_EQ(g.financeDataDisp, 1);
        EXPECT_EQ(g.ValuationColumns(), riron ? 30 : 25);
        const int top = g.plotY + g.headerHeight;
        const wxRect bars(g.plotX, top, g.plotW, g.plotH - g.headerHeight);
        const wxRect table(g.plotX + g.plotW + 10, top, g.histPanelWidth - 20, 200);
        EXPECT_GT(Coloured(painted, bars), 20000);
        EXPECT_GT(Coloured(painted, table), 200);

        // A copy draws the same panel into its own target.
        wxBitmap copied(960, 600, 24);
        {
            wxMemoryDC memory(copied);
            memory.SetBackground(*wxWHITE_BRUSH);
            memory.Clear();
            pane_->DrawTo(&memory, 0, 0, 960, 600);
        }
        EXPECT_GT(Coloured(copied.ConvertToImage(), bars), 20000);
    }
}

}  // namespace
