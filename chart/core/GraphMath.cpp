#include "chart/core/GraphMath.h"

#include <algorithm>
#include <cmath>

namespace graph {

namespace {

uint8_t MixChannel(uint8_t a, uint8_t b, double w) {
    return static_cast<uint8_t>(std::lround(a + (b - a) * w));
}

// A bell rise from 0 at x = 0 to 1 at x = 1 (a raised cosine: flat at both ends).
double Bell(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(x * 3.14159265358979323846);
}

// The focus of each bell mode, where the second colour is at full strength.
double Focus(int mode) {
    switch (mode) {
        case 1:
            return 0.0;
        case 2:
        case 4:
            return 0.5;
        default:  // 0 and 5
            return 1.0;
    }
}

}  // namespace

uint32_t MixArgb(uint32_t first, uint32_t second, double weight) {
    const double w = std::clamp(weight, 0.0, 1.0);
    return uint32_t{MixChannel(Alpha(first), Alpha(second), w)} << 24 |
           uint32_t{MixChannel(Red(first), Red(second), w)} << 16 |
           uint32_t{MixChannel(Green(first), Green(second), w)} << 8 |
           uint32_t{MixChannel(Blue(first), Blue(second), w)};
}

double BlendWeight(int mode, double t) {
    if (!DrawsGradient(mode)) return 0.0;
    t = std::clamp(t, 0.0, 1.0);
    if (mode == 3) return t <= 0.5 ? t * 2.0 : (1.0 - t) * 2.0;
    const double focus = Focus(mode);
    if (t <= focus) return focus <= 0.0 ? 1.0 : Bell(t / focus);
    return focus >= 1.0 ? 1.0 : Bell((1.0 - t) / (1.0 - focus));
}

std::vector<GradientStop> GradientStops(int mode, uint32_t first, uint32_t second) {
    std::vector<GradientStop> stops;
    if (!DrawsGradient(mode)) return stops;
    if (mode == 3) {
        // Two linear halves are exact with three stops.
        for (double t : {0.0, 0.5, 1.0})
            stops.push_back({t, MixArgb(first, second, BlendWeight(3, t))});
        return stops;
    }
    constexpr int kSteps = 16;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps;
        stops.push_back({t, MixArgb(first, second, BlendWeight(mode, t))});
    }
    return stops;
}

}  // namespace graph
