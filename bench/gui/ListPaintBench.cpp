// Painting the stock list: a 1920x1080 screen of rows of the 4,000-stock universe, offscreen,
// through the list's own painter (paint plan, gradients, grid lines, texts, row images). Run
// under a display: xvfb-run -a build/bench/mirel_bench_gui
#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/wx.h>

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
        wxApp::SetInstance(new wxApp);
        static int argc = 1;
        static char arg0[] = "mirel-bench";
        static char* argv[] = {arg0, nullptr};
        if (!wxEntryStart(argc, argv)) throw std::runtime_error("no display");
        wxTheApp->CallOnInit();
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

void PaintScreen(benchmark::State& state, bool colourScale) {
    Screen& s = Shared();
    s.Fill(colourScale);
    wxBitmap bitmap(kScreen.GetWidth(), kScreen.GetHeight(), 24);
    wxMemoryDC dc(bitmap);
    int rows = 0;
    for (auto _ : state) {
        s.List().RenderRows(dc, kScreen);
        rows = kScreen.GetHeight() / s.List().RowHeight() + 1;
    }
    state.counters["rows"] = rows;
    state.counters["columns"] = s.List().ColumnCount();
}

void BM_ListPaintScreenStripes(benchmark::State& state) {
    PaintScreen(state, false);
}
void BM_ListPaintScreenColourScale(benchmark::State& state) {
    PaintScreen(state, true);
}
BENCHMARK(BM_ListPaintScreenStripes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPaintScreenColourScale)->Unit(benchmark::kMillisecond);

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
