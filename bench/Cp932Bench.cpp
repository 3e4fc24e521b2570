/*
 * Times the conversions between UTF-8 and CP932, and the length, cut and compare functions that
 * take UTF-8 text and work by its CP932 form. Apart from the ASCII length case, the benchmarks
 * walk one shared list of names in a circle, one name or pair per iteration, so a figure is an
 * average over short, long, wide and ASCII names.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/Cp932.h"

namespace {

// Names as the stock master holds them: kanji and kana, full-width letters, a few ASCII ones.
const std::vector<std::string>& CompanyNames() {
    static const std::vector<std::string> names = {
        "トヨタ自動車",
        "ソニーグループ",
        "三菱ＵＦＪフィナンシャル・グループ",
        "日本電信電話",
        "キーエンス",
        "ファーストリテイリング",
        "信越化学工業",
        "東京エレクトロン",
        "任天堂",
        "髙島屋",
        "ＮＴＴデータ",
        "ＺＯＺＯ",
        "日経平均",
        "TOPIX",
        "ｻﾝﾌﾟﾙ商事",
        "セブン＆アイ・ＨＤ",
        "Ｊ．フロント",
        "INPEX",
    };
    return names;
}

void BM_Utf8ToCp932(benchmark::State& state) {
    const auto& names = CompanyNames();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plat::Utf8ToCp932(names[i]));
        i = (i + 1) % names.size();
    }
}
BENCHMARK(BM_Utf8ToCp932);

void BM_Cp932Length(benchmark::State& state) {
    const auto& names = CompanyNames();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plat::Cp932Length(names[i]));
        i = (i + 1) % names.size();
    }
}
BENCHMARK(BM_Cp932Length);

void BM_Cp932LengthAscii(benchmark::State& state) {
    const std::string code = "7203";
    for (auto _ : state) benchmark::DoNotOptimize(plat::Cp932Length(code));
}
BENCHMARK(BM_Cp932LengthAscii);

void BM_Cp932Cut(benchmark::State& state) {
    const auto& names = CompanyNames();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plat::Cp932Cut(names[i], 15));
        i = (i + 1) % names.size();
    }
}
BENCHMARK(BM_Cp932Cut);

void BM_Cp932Compare(benchmark::State& state) {
    const auto& names = CompanyNames();
    size_t i = 0;
    for (auto _ : state) {
        // Pairs each name with the one seven places on, wrapping at the end: with 18 names, 0
        // meets 7 and 17 meets 6. No name is compared with itself.
        benchmark::DoNotOptimize(plat::Cp932Compare(names[i], names[(i + 7) % names.size()]));
        i = (i + 1) % names.size();
    }
}
BENCHMARK(BM_Cp932Compare);

void BM_Cp932ToUtf8(benchmark::State& state) {
    // The names are encoded before the loop, so only the decoding is timed.
    std::vector<std::string> encoded;
    for (const auto& n : CompanyNames()) encoded.push_back(plat::Utf8ToCp932(n));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plat::Cp932ToUtf8(encoded[i]));
        i = (i + 1) % encoded.size();
    }
}
BENCHMARK(BM_Cp932ToUtf8);

}  // namespace
