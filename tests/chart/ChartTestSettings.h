// Chart settings for the engine's tests: the stored defaults, any value changed in place.
#pragma once

#include "chart/core/ChartSettings.h"
#include "data/settings/RegData.h"

class TestChartSettings : public IChartSettings {
public:
    // The defaults of the store (read once from a fresh hive).
    explicit TestChartSettings(CRegData& store) : values(CChartSettingsStore(store)) {}
    int Value(ChartKey key) const override { return values.Value(key); }
    void Set(ChartKey key, int value) { values.Set(key, value); }
    ChartSettingsSnapshot values;
};
