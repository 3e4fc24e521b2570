// The chart view's reload of four stocks side by side (the multi-stock screen after a quote
// update): the view's decisions, the four panes' loads from their 5,000-row daily files on the
// disk and the layout; against the floor of the same four loads made straight on four panes.
// Both are timed in each iteration and reported with their ratio (the view should stay within
// 1.2 times the floor). Run under a display: xvfb-run -a build/bench/mirel_bench_gui
#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/wx.h>

#include <array>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../BenchDisk.h"
#include "BenchToolkit.h"
#include "chart/WinChart.h"
#include "chart/WinChartView.h"
#include "data/DataFolder.h"
#include "data/lists/Quote.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "platform/KeyState.h"
#include "support/ChartFixture.h"
#include "support/FakeChartOwner.h"
#include "support/TestEnv.h"

namespace {

using Clock = std::chrono::steady_clock;

struct ViewBench {
    std::unique_ptr<testenv::TempHome> home;
    FakeChartOwner owner;
    std::array<CStock, 4> stocks;
    std::array<CQuote, 4> rows;
    wxFrame* frame = nullptr;
    CWinChartView* view = nullptr;
    std::array<CWinChart*, 4> panes{};

    ViewBench() {
        benchdisk::UseDiskFolder();
        home = std::make_unique<testenv::TempHome>();
        benchgui::StartToolkitOnce();
        const char* codes[4] = {"7203", "6758", "9984", "8306"};
        for (int i = 0; i < 4; ++i) {
            testenv::ChartSeriesShape shape;
            shape.count = 5000;
            shape.seed = i + 1;
            if (!testenv::WriteChartFileIn(TheDataFolder().Path(), 1, codes[i],
                                           testenv::GenerateChartBars(shape)))
                throw std::runtime_error("no chart file");
            stocks[i].code = codes[i];
            stocks[i].displayName = std::string(codes[i]) + " 銘柄";
            stocks[i].market = 1;
            rows[i].stock = &stocks[i];
            rows[i].code = codes[i];
        }
        TheRegData().SetAutoChart(0);
        TheRegData().SetTermDaily(120);
        owner.overlay.Set(ChartKey::kTermDaily, 120);
        frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("bench"), wxDefaultPosition,
                            wxSize(1930, 1210));
        view = new CWinChartView(frame, nullptr, TheRegData(), nullptr);
        view->SetSize(0, 0, 1924, 1204);
        plat::FixedKeyState ctrl({false, true, false});
        plat::ScopedKeyState scope(ctrl);
        view->Model().ShowStocks(0, {&rows[0], &rows[1], &rows[2], &rows[3]});
        if (view->Model().StockCount() != 4) throw std::runtime_error("four stocks not shown");
        for (int i = 0; i < 4; ++i) {
            panes[i] = new CWinChart(owner);
            panes[i]->CreatePane(frame, 10 + i);
            panes[i]->SetSize(0, 0, 960, 600);
        }
    }
};

ViewBench& Shared() {
    static ViewBench bench;
    return bench;
}

}  // namespace

static void BM_ChartViewReloadOfFourAgainstFourPaneLoads(benchmark::State& state) {
    ViewBench& b = Shared();
    double floorSeconds = 0, viewSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < 4; ++i) {
            b.panes[i]->ResetPane(1);
            b.panes[i]->ShowStock(1, &b.stocks[i], 0, 0, 0, "", "");
        }
        const auto t1 = Clock::now();
        b.view->Model().ReloadPanes();
        const auto t2 = Clock::now();
        if (b.view->Pane(3)->Graph() == nullptr) {
            state.SkipWithError("the view did not load");
            break;
        }
        floorSeconds += std::chrono::duration<double>(t1 - t0).count();
        viewSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double runs = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["floor_us"] = floorSeconds / runs * 1e6;
    state.counters["view_us"] = viewSeconds / runs * 1e6;
    state.counters["view/floor"] = floorSeconds > 0 ? viewSeconds / floorSeconds : 0;
}
BENCHMARK(BM_ChartViewReloadOfFourAgainstFourPaneLoads)->Unit(benchmark::kMillisecond);
