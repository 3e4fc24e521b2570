/*
 * Supplies chart settings by key from the registry store, with a cache in front of it and an
 * optional layer of held values on top. A snapshot calls its source's ReadAll once and then
 * answers from its own array. ReadAll on a store source refills the cache when the store's mark
 * has moved; single reads use the cache only while the mark still matches. The key list macro
 * generates the names, the enum and the store reads, so the three stay in step.
 */
#include "chart/core/ChartSettings.h"

#include "data/settings/RegData.h"

const char* ChartKeyName(ChartKey key) {
    static const char* const kNames[] = {
#define CHART_KEY_NAME(name) #name,
        CHART_SETTING_KEYS(CHART_KEY_NAME)
#undef CHART_KEY_NAME
    };
    // kCount itself is out of range here and gives the empty string, as a negative key does.
    const int i = static_cast<int>(key);
    return i >= 0 && i < kChartKeyCount ? kNames[i] : "";
}

void IChartSettings::ReadAll(Values& out) const {
    for (int i = 0; i < kChartKeyCount; ++i) out[i] = Value(static_cast<ChartKey>(i));
}

ChartSettingsSnapshot::ChartSettingsSnapshot(const IChartSettings& source) {
    source.ReadAll(values_);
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

namespace {

// Each key expands to a case calling the store's getter of the same name, so a key added to the
// list needs a matching Get method in CRegData to compile.
int ReadStored(CRegData& store, ChartKey key) {
    switch (key) {
#define CHART_KEY_READ(name) \
    case ChartKey::k##name:  \
        return store.Get##name();
        CHART_SETTING_KEYS(CHART_KEY_READ)
#undef CHART_KEY_READ
        case ChartKey::kCount:
            break;
    }
    return 0;
}

}  // namespace

// Never refills the cache: after a commit each single read goes to the store until the next
// ReadAll. The mutex is released before that read, so a slow one holds up nobody else.
int KeptChartValues::Value(CRegData& store, ChartKey key) const {
    const int i = static_cast<int>(key);
    if (i < 0 || i >= kChartKeyCount) return 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The test for a mark comes first because two empty optionals compare equal; without it, a
        // cache never filled would hand out its zeros whenever the store has no mark.
        if (mark_ && mark_ == store.ValuesMark()) return values_[i];
    }
    return ReadStored(store, key);
}

// The mutex is held through all the reads, so a second thread asking meanwhile waits and can then
// take the values just kept.
void KeptChartValues::ReadAll(CRegData& store, IChartSettings::Values& out) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taken before the reads: a commit while they run (a default written by the first read of
    // a value included) or a read that fails (its value given as the default) leaves the mark
    // behind, and the next snapshot reads again.
    const std::optional<CRegMain::ValuesMark> mark = store.ValuesMark();
    if (mark && mark_ == mark) {
        out = values_;
        return;
    }
    for (int i = 0; i < kChartKeyCount; ++i) out[i] = ReadStored(store, static_cast<ChartKey>(i));
    // An empty mark is stored too; it matches nothing later, so these values serve this call only.
    mark_ = mark;
    values_ = out;
}

CChartSettingsStore::CChartSettingsStore(CRegData& store) : store_(store) {}

int CChartSettingsStore::Value(ChartKey key) const {
    return kept_.Value(store_, key);
}

void CChartSettingsStore::ReadAll(Values& out) const {
    kept_.ReadAll(store_, out);
}

namespace {

// The store registered at the moment of each read.
class CProgramChartSettings : public IChartSettings {
public:
    int Value(ChartKey key) const override { return kept_.Value(TheRegData(), key); }
    void ReadAll(Values& out) const override { kept_.ReadAll(TheRegData(), out); }

private:
    KeptChartValues kept_;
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

// The base is read before the mutex is taken, and the held values are laid over it: base LineType
// 1 with 0 held gives 0, and the other keys keep the base's values.
void CChartSettingsOverlay::ReadAll(Values& out) const {
    base_.ReadAll(out);
    std::lock_guard<std::mutex> lock(mutex_);
    for (int i = 0; i < kChartKeyCount; ++i)
        if (held_[i]) out[i] = *held_[i];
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

// Pairs with Held: if 3 was held before a temporary Set to 0, Restore puts 3 back; if nothing was
// held, the key is cleared and the base shows again.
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
