// What each idle costs the tool bar: gathering the command state from the document (a list of
// 4,000 stock rows, all selected, behind the list interface) and running the rules of the tool
// bar's buttons; and the same with the settings read, as a menu opening does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/CommandRules.h"
#include "app/core/ToolBarModel.h"
#include "data/lists/Quote.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "doc/QuoDoc.h"
#include "support/NullListView.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"
#include "views/core/ListModel.h"

namespace {

// The same figure as the minimum RunToolBar checks, so a smaller value here makes both benchmarks
// skip.
constexpr size_t kStocks = 4000;

// The list interface over the real list model, as far as the gatherer asks it.
class ModelList : public NullListView {
public:
    explicit ModelList(CListModel& m) : m_(m) {}
    ListRowCounts RowCounts() const override { return m_.RowCounts(); }
    int GetSelectedCount() const override { return m_.GetSelectedCount(); }
    CStock* GetCurrentStock() const override { return m_.GetCurrentStock(); }
    bool HasFocus() const override { return true; }

private:
    CListModel& m_;
};

// Gives fixed answers and never claims the focus, while ModelList always does, so of the two views
// only the list reports focus.
class Tree : public ITreeView {
public:
    int CurrentKind() const override { return 0; }
    int CurrentFolderNumber() const override { return 1; }
    void SelectFolder(int, int) override {}
    bool SaveTree(bool) override { return true; }
    bool HasFocus() const override { return false; }
};

// Members are built top to bottom and destroyed bottom to top, so their order matters: home is
// made first and removed last, universe precedes the model built on it, and the list and tree
// outlive the document that is handed their addresses.
struct Fixture {
    testenv::TempHome home;
    CRegData reg;
    CDocCom universe;
    CListModel model{universe};
    ModelList list{model};
    Tree tree;
    std::unique_ptr<CQuoDoc> doc;
    CommandStateProbes probes;

    // The steps depend on each other: the master must be on disk before LoadMaster, the stocks
    // loaded before quotes are filled and rows added, and the rows in the list before SelectAll
    // can cover them.
    Fixture() {
        reg.Open(kProductKey);
        std::string folder;
        TheRegData().GetSaveFolder(folder, 260);
        testenv::WriteGeneratedMaster(folder, kStocks);
        universe.LoadMaster();
        testenv::FillGeneratedQuotes(universe);
        model.SetView(0, 1, 0x1);
        model.ResetList(static_cast<int>(universe.Stocks().size()));
        for (CStock* s : universe.Stocks()) model.AddStock(s);
        model.UpdateRowCounts();
        model.SelectAll();
        model.SetFocusedRow(0);
        doc = std::make_unique<CQuoDoc>(reg);
        doc->SetTreeView(&tree);
        doc->SetListView(&list);
        probes.watchFolderCount = [] { return 3; };
        probes.rowCount = [this] { return model.GetRowCount(); };
        // Returns false with flags and length left unwritten when no row is current, so the result
        // must be checked before they are used.
        probes.currentRow = [this](uint32_t& flags, size_t& length) {
            const CQuote* row = model.GetCurrentItem();
            if (row == nullptr) return false;
            flags = row->flags;
            length = row->code.size();
            return true;
        };
        probes.listMasks = [this] { return &model.Masks(); };
    }
    // Detaches the views while both still exist, so the document no longer has them when it is
    // destroyed after this body.
    ~Fixture() {
        doc->SetTreeView(nullptr);
        doc->SetListView(nullptr);
    }
};

// Built on the first call and then kept at one address, which the probes need because they capture
// this. Both benchmarks share it, and the set-up stays out of the timed loops.
Fixture& Shared() {
    static Fixture f;
    return f;
}

void RunToolBar(benchmark::State& state, CRegData* settings) {
    Fixture& f = Shared();
    if (f.model.GetSelectedCount() < 4000) {
        state.SkipWithError("fewer than 4,000 rows selected");
        return;
    }
    CommandState s;
    for (auto _ : state) {
        GatherCommandState(s, *f.doc, f.probes, settings);
        int enabled = 0;
        for (const auto& b : toolbar::Buttons()) {
            // Separators carry no command and are passed over. The sum handed to DoNotOptimize
            // keeps the rule calls from being optimised away.
            if (b.command != toolbar::kSeparator) enabled += CommandRule(b.command, s).enabled;
        }
        benchmark::DoNotOptimize(enabled);
    }
}

void BM_ToolBarIdle4000Selected(benchmark::State& state) {
    RunToolBar(state, nullptr);
}
BENCHMARK(BM_ToolBarIdle4000Selected)->Unit(benchmark::kMicrosecond);

void BM_ToolBarIdleWithSettings(benchmark::State& state) {
    RunToolBar(state, &Shared().reg);
}
BENCHMARK(BM_ToolBarIdleWithSettings)->Unit(benchmark::kMicrosecond);

}  // namespace
