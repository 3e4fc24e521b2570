// Showing the largest folder of the 4,000-stock universe in the real list: the market folder
// that lists every domestic stock, through the document's folder display (query, fill, sort,
// counts and column sizing) and the paint it causes, against the floor of sorting those rows
// from a shuffled order and one full-screen paint of the same screen, in the same run; and the
// find pane's filter of every stock shown the same way.
// Run under a display: xvfb-run -a build/bench/mirel_bench_gui --benchmark_filter=Show
#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/wx.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "data/settings/RegData.h"
#include "data/universe/DocCom.h"
#include "doc/FolderQuery.h"
#include "doc/QuoDoc.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"
#include "views/ListButton.h"
#include "views/ListView.h"
#include "views/core/FindSearch.h"

namespace {

char arg0[] = "mirel-bench";
char* argv[] = {arg0, nullptr};

// The toolkit, a 4,000-stock document and the list pane in a shown frame, kept for the
// process (a frame torn down while the toolkit still paints its header crashes GTK).
class ListScreen {
public:
    ListScreen() {
        if (wxTheApp == nullptr) {
            wxApp::SetInstance(new wxApp);
            int argc = 1;
            started_ = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
        } else {
            started_ = true;
        }
        if (!started_) return;
        std::string folder;
        TheRegData().GetSaveFolder(folder, 260);
        testenv::WriteGeneratedMaster(folder, 4000);
        doc_ = std::make_unique<CQuoDoc>();
        doc_->Universe().LoadMaster();
        testenv::FillGeneratedQuotes(doc_->Universe());
        frame_ = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("bench"), wxDefaultPosition,
                             wxSize(1600, 900));
        CreateListPane(frame_, *doc_);
        frame_->Show();
        frame_->SendSizeEvent();
        wxYield();
    }
    bool Started() const { return started_; }
    CQuoDoc& Doc() { return *doc_; }

    // The market folder that lists the most stocks, and how many.
    std::pair<int, size_t> LargestMarketFolder() {
        std::pair<int, size_t> largest{0, 0};
        for (int number = 1; number < 200; ++number) {
            StockList stocks;
            if (!CollectFolderStocks(doc_->Universe(), FolderKind::kMarket, number, stocks))
                continue;
            if (stocks.size() > largest.second) largest = {number, stocks.size()};
        }
        return largest;
    }

private:
    testenv::TempHome home_;
    bool started_ = false;
    std::unique_ptr<CQuoDoc> doc_;
    wxFrame* frame_ = nullptr;
};

ListScreen& Shared() {
    static ListScreen* screen = new ListScreen;
    return *screen;
}

void BM_ShowLargestFolder(benchmark::State& state) {
    ListScreen& screen = Shared();
    if (!screen.Started()) {
        state.SkipWithError("no display");
        return;
    }
    const auto [number, count] = screen.LargestMarketFolder();
    if (count == 0) {  // the profile of another window benchmark run first in this process
        state.SkipWithError("no stocks: run this benchmark in a process of its own");
        return;
    }
    auto* list = dynamic_cast<CWinListView*>(screen.Doc().ListView());
    if (list == nullptr) {
        state.SkipWithError("no list");
        return;
    }
    // The paint a change causes, done now rather than at the next idle time.
    auto paint = [list] {
        list->Body()->Refresh(false);
        list->Body()->Update();
    };
    StockList stocks;
    CollectFolderStocks(screen.Doc().Universe(), FolderKind::kMarket, number, stocks);
    std::mt19937 random(7);
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point start) {
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    double show = 0, floor = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        screen.Doc().ShowFolder(FolderKind::kMarket, number);
        paint();
        show += seconds(start);
        state.PauseTiming();
        std::shuffle(stocks.begin(), stocks.end(), random);
        start = Clock::now();
        std::stable_sort(stocks.begin(), stocks.end(),
                         [](const CStock* a, const CStock* b) { return a->code < b->code; });
        paint();
        floor += seconds(start);
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["rows"] = static_cast<double>(screen.Doc().ListView()->RowCounts().total);
    state.counters["stocks"] = static_cast<double>(count);
    state.counters["show_ms"] = 1e3 * show / runs;
    state.counters["floor_ms"] = 1e3 * floor / runs;
    state.counters["x_floor"] = show / floor;  // the goal: within 2
}
BENCHMARK(BM_ShowLargestFolder)->Unit(benchmark::kMillisecond);

class DocList : public IFindList {
public:
    explicit DocList(CQuoDoc& doc) : doc_(doc) {}
    void ShowStockList(const StockList& stocks) override { doc_.ShowStockList(stocks); }
    void SelectStock(CStock*) override {}

private:
    CQuoDoc& doc_;
};

// The filter button with no condition: every stock a candidate, filtered, ordered by market
// value, marked and shown.
void BM_ShowFilterOfEveryStock(benchmark::State& state) {
    ListScreen& screen = Shared();
    if (!screen.Started()) {
        state.SkipWithError("no display");
        return;
    }
    DocList list(screen.Doc());
    CFindSearch find(screen.Doc().Universe(), list);
    for (auto _ : state) find.RunFilter({});
    state.counters["rows"] = static_cast<double>(find.FilterResults().size());
}
BENCHMARK(BM_ShowFilterOfEveryStock)->Unit(benchmark::kMillisecond);

}  // namespace
