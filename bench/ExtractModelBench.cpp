// The notified-stocks window's model over 4,000 hits: one Update that shows the window (the
// refill with every row's texts and icon, then the sort by turnover ratio), and one header
// click's sort. Both should stay under 5 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/settings/RegData.h"
#include "data/stock/Alarm.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "dialogs/core/ExtractModel.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"

namespace {

constexpr size_t kHits = 4000;

struct Hits {
    testenv::TempHome home;
    CDocCom doc;
    std::vector<CStock*> stocks;

    Hits() {
        std::string folder;
        TheRegData().GetSaveFolder(folder, 260);
        testenv::WriteGeneratedMaster(folder, kHits);
        doc.LoadMaster();
        testenv::FillGeneratedQuotes(doc);
        for (CStock* s : doc.Stocks()) {
            if (s->code.size() != 4) continue;
            s->alarm.SetSignal(AlarmBit::kHighRatio);
            stocks.push_back(s);
        }
    }
};

Hits& TheHits() {
    static Hits hits;
    return hits;
}

void BM_ExtractUpdateShown(benchmark::State& state) {
    Hits& hits = TheHits();
    CExtractModel model(TheRegData(), hits.doc.RecordLock());
    model.LoadSettings();
    for (auto _ : state) {
        const auto result = model.Update(hits.stocks, 1);
        benchmark::DoNotOptimize(result.count);
    }
    state.counters["rows"] = model.RowCount();
}
BENCHMARK(BM_ExtractUpdateShown)->Unit(benchmark::kMillisecond);

void BM_ExtractColumnClick(benchmark::State& state) {
    Hits& hits = TheHits();
    CExtractModel model(TheRegData(), hits.doc.RecordLock());
    model.Update(hits.stocks, 1);
    const int position = static_cast<int>(state.range(0));
    for (auto _ : state) model.ColumnClick(position);
}
BENCHMARK(BM_ExtractColumnClick)->Arg(0)->Arg(5)->Arg(7)->Unit(benchmark::kMillisecond);

}  // namespace
