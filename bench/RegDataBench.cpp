// A first start on a fresh machine: every value of the settings catalogue is read once, and
// so its default is written.
#include <benchmark/benchmark.h>

#include <string>

#include "data/lists/ListColumn.h"
#include "data/settings/RegData.h"
#include "support/TestEnv.h"

namespace {

// One string takes the text of each text getter in turn, so a pass keeps none of the values.
void ReadWholeCatalogue(CRegData& reg) {
    std::string text;
// Each macro turns a catalogue entry of its kind into one getter call when the include below
// expands, so an entry added there is read here too.
#define REG_DWORD(acc, subkey, name, def, access) benchmark::DoNotOptimize(reg.Get##acc());
#define REG_DWORD_GIVEN(acc, subkey, name, def, access) benchmark::DoNotOptimize(reg.Get##acc(def));
#define REG_TERM(acc, subkey, name, def, access) benchmark::DoNotOptimize(reg.Get##acc());
#define REG_SZ(acc, subkey, name, def, access) reg.Get##acc(text, 2048);
#define REG_SZ_GIVEN(acc, subkey, name, access) reg.Get##acc(text, 260, "/home/user/Documents");
#define REG_SZ_NODEFAULT(acc, subkey, name, access) reg.Get##acc(text, 260);
#define REG_SZ_FLAG(acc, subkey, name, def, access) reg.Get##acc(text, 260);
#define REG_SECRET(acc, subkey, name, access) reg.Get##acc(text, 33);
#define REG_MULTIKIND(pane, subkey, name, def) benchmark::DoNotOptimize(reg.GetMultiKind(pane));
#include "data/settings/RegCatalogue.inc"
    CScreening screening;
    reg.GetFindView(screening);
    for (int i = 0; i < kListColumnCount; ++i)
        benchmark::DoNotOptimize(reg.GetListViewWidth(i, 60));
    reg.GetSaveFolder(text, 260);
}

// Each pass needs a fresh home, since the defaults written by one pass would be found by the next.
// Making and removing the home stay outside the timing.
void BM_FirstStartWritesEveryDefault(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto home = std::make_unique<testenv::TempHome>();
        state.ResumeTiming();
        {
            // The inner block destroys reg while the clock still runs and before its home is
            // removed.
            CRegData reg;
            reg.Open(kProductKey);
            ReadWholeCatalogue(reg);
        }
        state.PauseTiming();
        home.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstStartWritesEveryDefault)->Unit(benchmark::kMillisecond);

void BM_LaterStartReadsEveryValue(benchmark::State& state) {
    testenv::TempHome home;
    CRegData reg;
    reg.Open(kProductKey);
    // This untimed pass leaves the defaults written, so the loop times repeated reads through one
    // open object.
    ReadWholeCatalogue(reg);
    for (auto _ : state) ReadWholeCatalogue(reg);
}
BENCHMARK(BM_LaterStartReadsEveryValue)->Unit(benchmark::kMillisecond);

}  // namespace
