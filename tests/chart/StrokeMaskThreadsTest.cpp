// The smooth lines' masks made on several threads at once, as a paint's stroke runs make them
// (the mask is headless code, so this runs with the core tests, under ThreadSanitizer too): each
// mask's bands hold the bytes the same stroke gives on one thread alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "gui/StrokeMask.h"
#include "platform/WorkCrew.h"

namespace {

struct Stroke {
    std::vector<ChartPoint> points;
    double width;
    StrokeMask::Box clip;
};

// FNV-1a over the bands' boxes and bytes.
uint64_t Digest(const std::vector<StrokeMask::Band>& bands) {
    uint64_t h = 1469598103934665603ull;
    const auto add = [&](uint8_t b) { h = (h ^ b) * 1099511628211ull; };
    for (const StrokeMask::Band& band : bands) {
        for (int v : {band.box.x, band.box.y, band.box.w, band.box.h})
            for (int k = 0; k < 4; ++k) add(static_cast<uint8_t>(v >> (8 * k)));
        for (int row = 0; row < band.box.h; ++row)
            for (int col = 0; col < band.box.w; ++col) add(band.bits[row * band.stride + col]);
    }
    return h;
}

std::vector<Stroke> SeriesLikeStrokes(unsigned seed, int n) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<> step(-30, 30);
    std::vector<Stroke> strokes;
    for (int i = 0; i < n; ++i) {
        Stroke s;
        s.width = std::vector<double>{1, 2, 6, 10, 3.5}[i % 5];
        int y = 200;
        for (int x = 4; x < 900; x += 8)
            s.points.push_back({x, y = std::clamp(y + step(random), 0, 400)});
        s.clip = {0, 0, 960, 420 - (i % 3) * 50};
        strokes.push_back(std::move(s));
    }
    return strokes;
}

}  // namespace

TEST(StrokeMaskThreads, MasksMadeOnSeveralThreadsKeepTheirBytes) {
    const std::vector<Stroke> strokes = SeriesLikeStrokes(7, 60);
    std::vector<uint64_t> alone;
    StrokeMask one;
    for (const Stroke& s : strokes)
        alone.push_back(Digest(
            one.Stroke(s.points.data(), static_cast<int>(s.points.size()), s.width, s.clip)));

    // Each job strokes into the mask of its window slot; the use reads it on the caller.
    constexpr int kWindow = 6;
    plat::WorkCrew crew(3);
    std::vector<std::unique_ptr<StrokeMask>> masks;
    for (int k = 0; k < kWindow; ++k) masks.push_back(std::make_unique<StrokeMask>());
    for (int round = 0; round < 3; ++round) {
        std::vector<const std::vector<StrokeMask::Band>*> bands(strokes.size());
        std::vector<uint64_t> shared;
        crew.Run(
            static_cast<int>(strokes.size()), kWindow, 3,
            [&](int i) {
                const Stroke& s = strokes[i];
                bands[i] = &masks[i % kWindow]->Stroke(
                    s.points.data(), static_cast<int>(s.points.size()), s.width, s.clip);
            },
            [&](int i) { shared.push_back(Digest(*bands[i])); });
        EXPECT_EQ(shared, alone) << "round " << round;
    }
}
