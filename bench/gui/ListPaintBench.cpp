// Painting the stock list: a 1920x1080 screen of rows of the 4,000-stock universe, offscreen,
// through the list's own painter (paint plan, gradients, grid lines, texts, row images): the
// first paint of a screen of texts the list has not drawn before (after an update, or a screen
// scrolled to for the first time), against the floor of painting the same screen again, in the
// same run; and the list's repaint alone. Run under a display:
// xvfb-run -a build/bench/mirel_bench_gui --benchmark_filter=ListPaint
#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/wx.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/lists/ListColumn.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "doc/QuoDoc.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"
#include "views/ListButton.h"
#include "views/ListView.h"

namespace {

const wxSize kScreen(1920, 1080);

struct Screen {
    testenv::TempHome home;
    CQuoDoc doc;
    wxFrame* frame = nullptr;
    CWinListBase* pane = nullptr;

    Screen() {
        // One toolkit for the process, whichever fixture of the program came first.
        if (wxTheApp == nullptr) {
            wxApp::SetInstance(new wxApp);
            static int argc = 1;
            static char arg0[] = "mirel-bench";
            static char* argv[] = {arg0, nullptr};
            if (!wxEntryStart(argc, argv)) throw std::runtime_error("no display");
            wxTheApp->CallOnInit();
        }
        std::string folder;
        TheRegData().GetSaveFolder(folder, 260);
        testenv::WriteGeneratedMaster(folder, 4000);
        doc.Universe().LoadMaster();
        testenv::FillGeneratedQuotes(doc.Universe());
        frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("bench"), wxDefaultPosition,
                            wxSize(kScreen.GetWidth() + 40, kScreen.GetHeight() + 120));
        pane = CreateListPane(frame, doc);
        frame->Show();
        frame->SendSizeEvent();
        wxYield();
    }
    CWinListView& List() { return *pane->ListView(); }

    void Fill(bool colourScale) {
        CWinListView& list = List();
        list.Model().Masks().disp = colourScale
                                        ? (list.Model().Masks().disp | ListDisp::kColorScale)
                                        : (list.Model().Masks().disp & ~ListDisp::kColorScale);
        list.ApplyDisplayStyles();
        list.SetShownFolder(2, 0);
        pane->Button()->FillTabs(2, 0);
        std::vector<CStock*> stocks;
        for (CStock* s : doc.Universe().Stocks())
            if (s->IsEquity()) stocks.push_back(s);
        list.ResetList(static_cast<int>(stocks.size()));
        list.SuspendDrawing();
        for (CStock* s : stocks) list.AddStock(s);
        list.ResumeDrawing();
        list.SizeColumnsToContents();
        list.Model().SelectOnly(5);
    }
};

Screen& Shared() {
    static Screen screen;
    return screen;
}

// Each round scrolls to the next screen of rows and forgets every text the list drew or
// measured, then paints the screen twice: first (the texts new) and again (the floor).
void PaintScreen(benchmark::State& state, bool colourScale) {
    Screen& s = Shared();
    s.Fill(colourScale);
    if (s.List().Model().RowCount() == 0) {  // another window benchmark's profile came first
        state.SkipWithError("no rows: run this benchmark in a process of its own");
        return;
    }
    wxBitmap bitmap(kScreen.GetWidth(), kScreen.GetHeight(), 24);
    wxMemoryDC dc(bitmap);
    CWinListView& list = s.List();
    const int rows = kScreen.GetHeight() / list.RowHeight() + 1;
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point start) {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    double first = 0, again = 0;
    int top = 0;
    for (auto _ : state) {
        state.PauseTiming();
        top = top + rows < list.Model().RowCount() - rows ? top + rows : 0;
        list.ScrollToRow(top);
        list.ForgetMeasuredTexts();
        state.ResumeTiming();
        auto start = Clock::now();
        list.RenderRows(dc, kScreen);
        first += seconds(start);
        state.PauseTiming();
        start = Clock::now();
        list.RenderRows(dc, kScreen);
        again += seconds(start);
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["rows"] = rows;
    state.counters["columns"] = list.ColumnCount();
    state.counters["first_ms"] = 1e3 * first / runs;
    state.counters["repaint_ms"] = 1e3 * again / runs;
    state.counters["x_floor"] = first / again;  // the goal: within 2
}

void BM_ListPaintScreenStripes(benchmark::State& state) {
    PaintScreen(state, false);
}
void BM_ListPaintScreenColourScale(benchmark::State& state) {
    PaintScreen(state, true);
}
BENCHMARK(BM_ListPaintScreenStripes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPaintScreenColourScale)->Unit(benchmark::kMillisecond);

// The resident memory of the process in MB (Linux; 0 elsewhere).
double ResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// One scroll through every row of the list, a screen at a time, each screen painted once: what
// the process keeps for it, beside the time of a screen.
void BM_ListScrollThroughEveryRow(benchmark::State& state) {
    Screen& s = Shared();
    s.Fill(false);
    wxBitmap bitmap(kScreen.GetWidth(), kScreen.GetHeight(), 24);
    wxMemoryDC dc(bitmap);
    CWinListView& list = s.List();
    const int rows = kScreen.GetHeight() / list.RowHeight() + 1;
    double growth = 0;
    int screens = 0;
    for (auto _ : state) {
        state.PauseTiming();
        list.ForgetMeasuredTexts();
        list.ScrollToRow(0);
        list.RenderRows(dc, kScreen);
        const double before = ResidentMb();
        state.ResumeTiming();
        screens = 0;
        for (int top = 0; top < list.Model().RowCount(); top += rows, ++screens) {
            list.ScrollToRow(top);
            list.RenderRows(dc, kScreen);
        }
        state.PauseTiming();
        growth = std::max(growth, ResidentMb() - before);
        state.ResumeTiming();
    }
    state.counters["screens"] = screens;
    state.counters["rss_growth_mb"] = growth;
}
BENCHMARK(BM_ListScrollThroughEveryRow)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

namespace {

// Sizing every column to its texts over the 4,000 rows, with a fresh measurer each time (the
// first fill of a list; later fills find most texts measured).
void BM_ListSizeColumnsToContents(benchmark::State& state) {
    Screen& s = Shared();
    s.Fill(false);
    for (auto _ : state) {
        state.PauseTiming();
        s.List().ForgetMeasuredTexts();
        state.ResumeTiming();
        s.List().SizeColumnsToContents();
    }
}
BENCHMARK(BM_ListSizeColumnsToContents)->Unit(benchmark::kMillisecond);

}  // namespace
