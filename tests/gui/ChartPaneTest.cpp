// The chart pane on a real display, with a fake view: it paints what the engine draws, the
// mouse moves its cursor and leaving puts it back on the newest bar, and the download rule
// decides between the chart and the caption.
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <memory>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "PicturesTestApp.h"
#include "chart/WinChart.h"
#include "data/DataFolder.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "gui/CanvasGdi.h"
#include "gui/ChartDC.h"
#include "platform/Cp932.h"
#include "support/ChartFixture.h"
#include "support/FakeChartOwner.h"
#include "support/TestEnv.h"

namespace {

class ChartPane : public picturestest::WxSuite {
protected:
    void SetUp() override {
        testenv::SetChartTestStock(stock_, 25000);
        stock_.change = 100;
        stock_.changeRatio = 40;
        owner_.overlay.Set(ChartKey::kLineType, 1);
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
    void WriteDaily(int rows) {
        testenv::ChartSeriesShape shape;
        shape.count = rows;
        shape.splitBack = rows > 40 ? 30 : 0;
        ASSERT_TRUE(testenv::WriteChartFileIn(TheDataFolder().Path(), 1, "7203",
                                              testenv::GenerateChartBars(shape)));
    }
    // A daily chart loaded in the shown pane, laid out and painted.
    void ShowLoadedDaily(int rows) {
        WriteDaily(rows);
        ASSERT_EQ(pane_->LoadFromChartDb(1, &stock_, 0, 0, 0, nullptr, nullptr), 1);
        frame_->Show();
        frame_->Raise();
        guitest::PumpUntil([&] { return pane_->Graph()->barPitch > 0; }, 2000);
        pane_->Update();
    }
    static wxImage Image(const wxBitmap& bitmap) { return bitmap.ConvertToImage(); }

    testenv::TempHome home_;
    FakeChartOwner owner_;
    CStock stock_;
    wxFrame* frame_ = nullptr;
    CWinChart* pane_ = nullptr;
};

TEST_F(ChartPane, PaintsWhatTheEngineDrawsAtTheFixedSize) {
    WriteDaily(120);
    ASSERT_EQ(pane_->LoadFromChartDb(1, &stock_, 0, 0, 0, nullptr, nullptr), 1);
    wxBitmap painted(960, 600, 24);
    {
        wxMemoryDC dc(painted);
        pane_->PaintTo(dc);
    }
    // The same chart drawn by the engine on its own, on the window background.
    wxBitmap drawn(960, 600, 24);
    {
        wxMemoryDC memory(drawn);
        wxGCDC dc(memory);
        WxChartDC target(dc);
        CCanvasGdi::Shared()->FillRect(target, 0, 0, 960, 600, 0xFFFFFFFFu);
        pane_->Graph()->DrawChart(target, 0, 0, 960, 600, false, false);
    }
    const wxImage a = Image(painted), b = Image(drawn);
    ASSERT_EQ(a.GetWidth(), b.GetWidth());
    int differing = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 960; ++x)
            differing += a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                         a.GetBlue(x, y) != b.GetBlue(x, y);
    EXPECT_EQ(differing, 0);
    // And it is a chart: the price pane is not the plain background.
    const CGraph& g = *pane_->Graph();
    EXPECT_GT(g.plotW, 900);
    int coloured = 0;
    for (int x = g.plotX; x < g.plotX + g.plotW; x += 7)
        coloured += a.GetRed(x, g.plotY + g.headerHeight + 40) != 255;
    EXPECT_GT(coloured, 0);
}

// The pane as the screen shows it.
wxImage ScreenImage(CWinChart& pane) {
    const wxSize size = pane.GetClientSize();
    const wxPoint origin = pane.ClientToScreen(wxPoint(0, 0));
    wxBitmap shown(size.x, size.y, 24);
    {
        wxMemoryDC memory(shown);
        wxScreenDC screen;
        memory.Blit(0, 0, size.x, size.y, &screen, origin.x, origin.y);
    }
    return shown.ConvertToImage();
}

// The pane painted offscreen now.
wxImage PaintImage(CWinChart& pane) {
    const wxSize size = pane.GetClientSize();
    wxBitmap painted(size.x, size.y, 24);
    {
        wxMemoryDC memory(painted);
        pane.PaintTo(memory);
    }
    return painted.ConvertToImage();
}

// The pixels that differ between two pictures of one size; -1 for pictures of two sizes.
int Differing(const wxImage& a, const wxImage& b) {
    if (a.GetSize() != b.GetSize()) return -1;
    int differing = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            differing += a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                         a.GetBlue(x, y) != b.GetBlue(x, y);
    return differing;
}

TEST_F(ChartPane, TheScreenShowsWhatThePanePaints) {
    ASSERT_NO_FATAL_FAILURE(ShowLoadedDaily(120));
    guitest::Pump(50);
    // The paint is drawn offscreen and blitted: what reaches the window is that paint.
    EXPECT_EQ(Differing(ScreenImage(*pane_), PaintImage(*pane_)), 0);
}

TEST_F(ChartPane, LeavingThePaneMovesTheCursorToTheNewestBar) {
    ASSERT_NO_FATAL_FAILURE(ShowLoadedDaily(120));
    CGraph& g = *pane_->Graph();
    ASSERT_GT(g.barPitch, 0);
    const int last = g.barCount - 1;
    wxUIActionSimulator mouse;
    const wxPoint over = pane_->ClientToScreen(
        wxPoint(g.plotX + 30 * g.barPitch + g.barPitch / 2, g.headerHeight + 60));
    mouse.MouseMove(over);
    if (!guitest::PumpUntil([&] { return g.cursorIndex == 30; }, 2000))
        GTEST_SKIP() << "the display did not deliver the simulated move";
    mouse.MouseMove(frame_->ClientToScreen(wxPoint(980, 650)));
    guitest::PumpUntil([&] { return g.cursorIndex == last; }, 2000);
    EXPECT_EQ(g.cursorIndex, last);
}

TEST_F(ChartPane, TheDownloadRuleDecidesBetweenTheChartAndTheCaption) {
    CRegData& settings = TheRegData();
    struct Case {
        const char* name;
        int mode, rows;
        bool shown;
    } const cases[] = {
        {"when thin, 4 rows", 1, 4, false},
        {"when thin, 5 rows", 1, 5, true},
        {"never download, 4 rows", 0, 4, true},
        {"always download", 2, 120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(TheDataFolder().FilePath("stock_chart"));
        WriteDaily(c.rows);
        ASSERT_TRUE(settings.SetDailyMode(c.mode));
        EXPECT_EQ(pane_->ShowStock(1, &stock_, 0, 0, 0, nullptr, nullptr), c.shown ? 1 : 0);
        EXPECT_EQ(pane_->Graph() != nullptr, c.shown);
        EXPECT_EQ(pane_->Kind(), 1);
        EXPECT_EQ(pane_->GetContentWidth(), c.shown ? 960 : 0);
        if (!c.shown) {
            EXPECT_EQ(pane_->Caption(), "日足チャート [移動平均線]");
        }
    }
    // A reload after new bars were stored reads the file whatever the download rule says.
    EXPECT_EQ(pane_->LoadStock(1, &stock_, 0, 0, 0, nullptr, nullptr), 1);
    EXPECT_NE(pane_->Graph(), nullptr);
    // A reload of a stock that only has the page road stays empty.
    stock_.code = "1002";
    EXPECT_EQ(pane_->LoadStock(1, &stock_, 0, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(pane_->Graph(), nullptr);
    // The finance chart takes any stock; a null one leaves the pane empty.
    EXPECT_EQ(pane_->ShowStock(0, &stock_, 0, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(pane_->Mode(), 5);
    EXPECT_EQ(pane_->ShowStock(1, nullptr, 0, 0, 0, nullptr, nullptr), 0);
}

TEST_F(ChartPane, AnEmptyPaneShowsItsCaptionInTheViewsColours) {
    pane_->ResetPane(2);
    owner_.overlay.Set(ChartKey::kChartBackColor, 3);
    wxBitmap painted(960, 600, 24);
    {
        wxMemoryDC dc(painted);
        pane_->PaintTo(dc);
    }
    const wxImage image = Image(painted);
    // Black background, light text in the middle.
    EXPECT_EQ(image.GetRed(5, 5), 0);
    int light = 0;
    for (int x = 300; x < 660; ++x) light += image.GetRed(x, 300) > 0xC0;
    EXPECT_GT(light, 0);
    EXPECT_EQ(pane_->Caption(), "週足チャート [移動平均線]");
}

TEST_F(ChartPane, CopiesOfMultiPaneScreensCarryTheRaisedFrameAndEmptyPanesCopyNothing) {
    WriteDaily(120);
    owner_.multi = true;
    wxBitmap copy(400, 300, 24);
    {
        wxMemoryDC dc(copy);
        dc.SetBackground(*wxRED_BRUSH);
        dc.Clear();
        pane_->DrawTo(&dc, 0, 0, 400, 300);  // no chart: nothing
    }
    EXPECT_EQ(Image(copy).GetRed(0, 0), 255);
    EXPECT_EQ(Image(copy).GetGreen(200, 150), 0);

    ASSERT_EQ(pane_->LoadFromChartDb(1, &stock_, 0, 0, 0, nullptr, nullptr), 1);
    {
        wxMemoryDC dc(copy);
        pane_->DrawTo(&dc, 0, 0, 400, 300);
    }
    const wxImage image = Image(copy);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    EXPECT_EQ(image.GetRed(0, 100), face.Red());
    EXPECT_EQ(image.GetGreen(200, 0), face.Green());
    EXPECT_EQ(image.GetRed(399, 100), shadow.Red());
    EXPECT_EQ(image.GetBlue(200, 299), shadow.Blue());

    // A refused finance chart leaves no chart behind.
    EXPECT_EQ(pane_->LoadFinance(nullptr), 0);
    EXPECT_EQ(pane_->Graph(), nullptr);
    EXPECT_EQ(pane_->GetContentHeight(), 0);
}

TEST_F(ChartPane, AMalformedMonthlyReportIsReportedAfterEachLoad) {
    WriteDaily(120);
    const std::string path = TheDataFolder().FilePath("getuji/g7203.csv");
    testenv::CaptureMessages messages;
    const auto load = [&] {
        return pane_->ShowStock(1, &stock_, 0, 0, 0, nullptr, nullptr) +
               pane_->LoadStock(1, &stock_, 0, 0, 0, nullptr, nullptr);
    };
    const auto texts = [&] {
        std::vector<std::string> out;
        for (const testenv::ShownMessage& m : messages.shown) out.push_back(m.text);
        return out;
    };
    testenv::WriteFileBytes(path, plat::Utf8ToCp932("月次売上高,トヨタ\r\n"));
    ASSERT_EQ(load(), 2);
    EXPECT_TRUE(messages.shown.empty());  // not inside the loads
    guitest::Pump(50);
    EXPECT_EQ(texts(), std::vector<std::string>(2, "月次情報ファイル不正月次売上高"));

    // A good file says nothing.
    messages.shown.clear();
    testenv::WriteFileBytes(path, plat::Utf8ToCp932("a,b,c,1,d\r\n a,b,c,d,e\r\n0,0,0,0,e\r\n"
                                                    " a,b,c,d,e\r\n2026, 1, 1, 1%, 2%\r\n"));
    ASSERT_EQ(load(), 2);
    guitest::Pump(50);
    EXPECT_TRUE(messages.shown.empty());

    // The loads a copy makes say nothing: the user was told when the chart was shown.
    testenv::WriteFileBytes(path, plat::Utf8ToCp932("月次売上高,トヨタ\r\n"));
    owner_.copying = true;
    ASSERT_EQ(load(), 2);
    guitest::Pump(50);
    owner_.copying = false;
    EXPECT_TRUE(messages.shown.empty());

    // A pane gone before the message was due shows nothing.
    testenv::WriteFileBytes(path, plat::Utf8ToCp932(""));
    auto* other = new CWinChart(owner_);
    ASSERT_TRUE(other->CreatePane(frame_, 2));
    ASSERT_EQ(other->LoadFromChartDb(1, &stock_, 0, 0, 0, nullptr, nullptr), 1);
    other->Destroy();
    guitest::Pump(50);
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
