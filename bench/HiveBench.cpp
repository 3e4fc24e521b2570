/*
 * Times 500 get-or-create calls on the user hive in two states: with a new home for each
 * iteration, where reads miss and write the default, and with a filled one, where they find their
 * value. Both loops walk the same 25 by 20 catalogue through GetOrCreate. The temporary home has
 * to exist before the hive is fetched.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Hive.h"
#include "support/TestEnv.h"

namespace {

// A first start reads some 500 settings spread over a few dozen subkeys, and each read of a
// missing value writes its default.
struct Catalogue {
    std::vector<std::string> keys, names;
    Catalogue() {
        for (int k = 0; k < 25; ++k)
            keys.push_back("SoftWare\\vantrel soft\\MIREL\\Option\\Sub" + std::to_string(k));
        for (int n = 0; n < 20; ++n) names.push_back("Value" + std::to_string(n));
    }
};

bool GetOrCreate(plat::Hive& h, const std::string& key, const std::string& name, uint32_t def) {
    // Only presence counts: a stored value that differs from def is left as it is, and false means
    // that the write failed.
    if (auto v = h.QueryValue(key, name)) return true;
    return h.SetDword(key, name, def);
}

}  // namespace

static void BM_HiveFirstStart500(benchmark::State& state) {
    Catalogue c;
    for (auto _ : state) {
        state.PauseTiming();
        auto home = std::make_unique<testenv::TempHome>();
        state.ResumeTiming();
        plat::Hive& h = plat::Hive::Get(plat::HiveRoot::User);
        for (const auto& key : c.keys)
            for (const auto& name : c.names)
                if (!GetOrCreate(h, key, name, 60)) state.SkipWithError("hive write failed");
        // Removing the home is kept out of the timing, as making it was.
        state.PauseTiming();
        home.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HiveFirstStart500)->Unit(benchmark::kMillisecond);

static void BM_HiveWarmRead500(benchmark::State& state) {
    Catalogue c;
    testenv::TempHome home;
    plat::Hive& h = plat::Hive::Get(plat::HiveRoot::User);
    // An untimed pass stores all 500 values, so the timed loop stays on the branch that returns
    // before SetDword.
    for (const auto& key : c.keys)
        for (const auto& name : c.names) GetOrCreate(h, key, name, 60);
    for (auto _ : state) {
        for (const auto& key : c.keys)
            for (const auto& name : c.names)
                if (!GetOrCreate(h, key, name, 60)) state.SkipWithError("hive read failed");
    }
}
BENCHMARK(BM_HiveWarmRead500)->Unit(benchmark::kMillisecond);
