/*
 * Times plat::Weekday for 1 March, with the year cycling from 1900 through 2100.
 */
#include <benchmark/benchmark.h>

#include "platform/Clock.h"

static void BM_Weekday(benchmark::State& state) {
    int y = 1900;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plat::Weekday(y, 3, 1));
        y = y == 2100 ? 1900 : y + 1;
    }
}
BENCHMARK(BM_Weekday);
