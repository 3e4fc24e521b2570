// The chart settings a chart reads (the Window\ChartView values, and the list's ColorSet for
// the header's trend icon), behind one interface, so that a pane reads them from its owner:
// the stored settings (CChartSettingsStore), the stored settings with some values held for a
// while (CChartSettingsOverlay, which the chart copies set without writing the store), or a
// test's fake.
//
// A chart reads them as a snapshot (ChartSettingsSnapshot): one per load, one per paint, so a
// picture never mixes values read before and after a change. Every source may be read on any
// thread: the store reads the hive, keeping what it read while the hive commits nothing (a write
// by any road, in this process or another, is read by the next snapshot); the overlay guards its
// held values.
#pragma once

#include <array>
#include <mutex>
#include <optional>

#include "data/settings/RegMain.h"

class CRegData;

// The values, each by the name under which it is stored.
#define CHART_SETTING_KEYS(X)                                                                     \
    X(TermDaily)                                                                                  \
    X(TermWeekly)                                                                                 \
    X(TermMonthly)                                                                                \
    X(DailyShortSpan) X(DailyMiddleSpan) X(DailyLongSpan) X(DailyBandSpan) X(DailyShortKairi)     \
        X(DailyLongKairi) X(WeeklyShortSpan) X(WeeklyMiddleSpan) X(WeeklyLongSpan)                \
            X(WeeklyBandSpan) X(WeeklyShortKairi) X(WeeklyLongKairi) X(MonthlyShortSpan)          \
                X(MonthlyMiddleSpan) X(MonthlyLongSpan) X(MonthlyBandSpan) X(MonthlyShortKairi)   \
                    X(MonthlyLongKairi) X(DailyColor) X(WeeklyColor) X(MonthlyColor)              \
                        X(ChartBackColor) X(ChartStripe) X(ChartShadow) X(ChartNumber)            \
                            X(ChartNoNumber) X(ChartSignal) X(ChartEvent) X(ChartArea2)           \
                                X(LineType) X(HistData) X(FinanceDataDisp) X(BsNumber) X(BsRiron) \
                                    X(LabelAuto) X(NoCandle) X(ColorSet)

enum class ChartKey {
#define CHART_KEY_ENUM(name) k##name,
    CHART_SETTING_KEYS(CHART_KEY_ENUM)
#undef CHART_KEY_ENUM
        kCount
};
inline constexpr int kChartKeyCount = static_cast<int>(ChartKey::kCount);

// The stored name of a key ("LineType"), for messages and tests.
const char* ChartKeyName(ChartKey key);

// The overlay a stored LineType stands for: a value outside 0-6 (no overlay of that number; a
// negative one is a huge DWORD to the registry) reads as 1, the moving averages, in the charts,
// on the chart bar and in the menu's check marks alike.
constexpr int ShownLineType(int stored) {
    return stored < 0 || stored > 6 ? 1 : stored;
}

// Terms are stored as bars (20 to 120 in steps of 20, as CRegData::GetTerm clamps them).
class IChartSettings {
public:
    using Values = std::array<int, kChartKeyCount>;

    virtual ~IChartSettings() = default;
    virtual int Value(ChartKey key) const = 0;
    // Every value, by key, as Value reads each; a source may read them together.
    virtual void ReadAll(Values& out) const;

#define CHART_KEY_GETTER(name)           \
    int name() const {                   \
        return Value(ChartKey::k##name); \
    }
    CHART_SETTING_KEYS(CHART_KEY_GETTER)
#undef CHART_KEY_GETTER
};

// All values at one moment.
class ChartSettingsSnapshot {
public:
    ChartSettingsSnapshot() { values_.fill(0); }
    explicit ChartSettingsSnapshot(const IChartSettings& source);

    int Value(ChartKey key) const { return values_[static_cast<int>(key)]; }
    void Set(ChartKey key, int value) { values_[static_cast<int>(key)] = value; }

#define CHART_KEY_GETTER(name)           \
    int name() const {                   \
        return Value(ChartKey::k##name); \
    }
    CHART_SETTING_KEYS(CHART_KEY_GETTER)
#undef CHART_KEY_GETTER

    // By period 1 daily, 2 weekly, 3 monthly; another period reads as the stored defaults do
    // for no period (term 60, scheme 0).
    int Term(int kind) const;
    int TermPages(int kind) const {
        return (Term(kind) + 19) / 20;
    }
    int SchemeOfKind(int kind) const;
    bool IsDarkBack() const {
        return ChartBackColor() > 1;
    }

private:
    IChartSettings::Values values_;
};

// A store's values as last read, kept while the store's values mark (CRegData::ValuesMark) reads
// the same: a snapshot or a read then costs one look at the hive instead of a read per value.
// Values read while a read failed are not kept beyond the next look. Any thread.
class KeptChartValues {
public:
    int Value(CRegData& store, ChartKey key) const;
    void ReadAll(CRegData& store, IChartSettings::Values& out) const;

private:
    mutable std::mutex mutex_;
    mutable std::optional<CRegMain::ValuesMark> mark_;  // under mutex_: what values_ were read at
    mutable IChartSettings::Values values_{};           // under mutex_
};

// The settings store's values, read from the hive again whenever it has committed since.
class CChartSettingsStore : public IChartSettings {
public:
    explicit CChartSettingsStore(CRegData& store);
    int Value(ChartKey key) const override;
    void ReadAll(Values& out) const override;

private:
    CRegData& store_;
    KeptChartValues kept_;
};

// The program's stored settings (TheRegData) as a source.
const IChartSettings& StoredChartSettings();

// The base's values, except those held here. Set and Clear may run on the UI thread while
// another thread reads.
class CChartSettingsOverlay : public IChartSettings {
public:
    explicit CChartSettingsOverlay(const IChartSettings& base) : base_(base) {}
    int Value(ChartKey key) const override;
    void ReadAll(Values& out) const override;

    void Set(ChartKey key, int value);
    void Clear(ChartKey key);
    void ClearAll();
    // The value held for the key; none when the base's shows through.
    std::optional<int> Held(ChartKey key) const;
    // Holds the value, or clears the key for none (puts back what Held returned).
    void Restore(ChartKey key, const std::optional<int>& held);

private:
    const IChartSettings& base_;
    mutable std::mutex mutex_;
    std::array<std::optional<int>, kChartKeyCount> held_;  // under mutex_
};
