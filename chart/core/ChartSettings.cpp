#include "chart/core/ChartSettings.h"

#include "data/settings/RegData.h"

const char* ChartKeyName(ChartKey key) {
    static const char* const kNames[] = {
#define CHART_KEY_NAME(name) #name,
        CHART_SETTING_KEYS(CHART_KEY_NAME)
#undef CHART_KEY_NAME
    };
    const int i = static_cast<int>(key);
    return i >= 0 && i < kChartKeyCount ? kNames[i] : "";
}

ChartSettingsSnapshot::ChartSettingsSnapshot(const IChartSettings& source) {
    for (int i = 0; i < kChartKeyCount; ++i) values_[i] = source.Value(static_cast<ChartKey>(i));
}

int ChartSettingsSnapshot::Term(int kind) const {
    switch (kind) {
        case 1:
            return TermDaily();
        case 2:
            return TermWeekly();
        case 3:
            return TermMonthly();
        default:
            return 60;
    }
}

int ChartSettingsSnapshot::SchemeOfKind(int kind) const {
    switch (kind) {
        case 1:
            return DailyColor();
        case 2:
            return WeeklyColor();
        case 3:
            return MonthlyColor();
        default:
            return 0;
    }
}

CChartSettingsStore::CChartSettingsStore(CRegData& store) : store_(store) {}

int CChartSettingsStore::Value(ChartKey key) const {
    switch (key) {
#define CHART_KEY_READ(name) \
    case ChartKey::k##name:  \
        return store_.Get##name();
        CHART_SETTING_KEYS(CHART_KEY_READ)
#undef CHART_KEY_READ
        case ChartKey::kCount:
            break;
    }
    return 0;
}

namespace {

// The store registered at the moment of each read.
class CProgramChartSettings : public IChartSettings {
public:
    int Value(ChartKey key) const override { return CChartSettingsStore(TheRegData()).Value(key); }
};

}  // namespace

const IChartSettings& StoredChartSettings() {
    static const CProgramChartSettings settings;
    return settings;
}

int CChartSettingsOverlay::Value(ChartKey key) const {
    const int i = static_cast<int>(key);
    if (i < 0 || i >= kChartKeyCount) return 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (held_[i]) return *held_[i];
    }
    return base_.Value(key);
}

void CChartSettingsOverlay::Set(ChartKey key, int value) {
    const int i = static_cast<int>(key);
    if (i < 0 || i >= kChartKeyCount) return;
    std::lock_guard<std::mutex> lock(mutex_);
    held_[i] = value;
}

void CChartSettingsOverlay::Clear(ChartKey key) {
    const int i = static_cast<int>(key);
    if (i < 0 || i >= kChartKeyCount) return;
    std::lock_guard<std::mutex> lock(mutex_);
    held_[i].reset();
}

std::optional<int> CChartSettingsOverlay::Held(ChartKey key) const {
    const int i = static_cast<int>(key);
    if (i < 0 || i >= kChartKeyCount) return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex_);
    return held_[i];
}

void CChartSettingsOverlay::Restore(ChartKey key, const std::optional<int>& held) {
    if (held)
        Set(key, *held);
    else
        Clear(key);
}

void CChartSettingsOverlay::ClearAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& v : held_) v.reset();
}
