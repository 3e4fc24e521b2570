/*
 * Holds one process-wide set of notification settings, and the parts of CAlarm that initialise,
 * copy and date an alarm record. SetAlarmSettings spreads a settings struct over separate atomics
 * and GetAlarmSettings gathers them into a fresh struct, so callers work on their own copy and
 * take no lock. CAlarm's constructor fills its texts with a placeholder, and SetBaseDate later
 * replaces one of them together with the date fields.
 */
#include "data/Alarm.h"

#include <cstdio>

#include "platform/Clock.h"

namespace {

// Each value on its own atomic: a reload on the UI thread while a worker checks a stock may
// mix old and new values for that one stock, which the next check corrects.
struct SharedAlarmSettings {
    // GetAlarmSettings returns these defaults until SetAlarmSettings is first called.
    std::atomic<int> ratioEnable{1}, ratio{10};
    std::atomic<int> signal[5] = {1, 1, 1, 0, 0};
    std::atomic<int> ratioEnable2{1}, ratio2{15};
    std::atomic<int> signal2[5] = {1, 1, 0, 0, 0};
    std::atomic<int> basisEnable{0}, basis{50};
    std::atomic<int> lower{0}, upper{0};
    std::atomic<int> replace{2};
};

SharedAlarmSettings g_settings;

// Relaxed order is enough because no other data is published through these stores.
constexpr auto kRelaxed = std::memory_order_relaxed;

}  // namespace

void SetAlarmSettings(const AlarmSettings& s) {
    g_settings.ratioEnable.store(s.ratioEnable, kRelaxed);
    g_settings.ratio.store(s.ratio, kRelaxed);
    g_settings.ratioEnable2.store(s.ratioEnable2, kRelaxed);
    g_settings.ratio2.store(s.ratio2, kRelaxed);
    // Both five-slot arrays share this loop, so its bound must stay equal to their sizes.
    for (int i = 0; i < 5; ++i) {
        g_settings.signal[i].store(s.signal[i], kRelaxed);
        g_settings.signal2[i].store(s.signal2[i], kRelaxed);
    }
    g_settings.basisEnable.store(s.basisEnable, kRelaxed);
    g_settings.basis.store(s.basis, kRelaxed);
    g_settings.lower.store(s.lower, kRelaxed);
    g_settings.upper.store(s.upper, kRelaxed);
    g_settings.replace.store(s.replace, kRelaxed);
}

AlarmSettings GetAlarmSettings() {
    AlarmSettings s;
    s.ratioEnable = g_settings.ratioEnable.load(kRelaxed);
    s.ratio = g_settings.ratio.load(kRelaxed);
    s.ratioEnable2 = g_settings.ratioEnable2.load(kRelaxed);
    s.ratio2 = g_settings.ratio2.load(kRelaxed);
    for (int i = 0; i < 5; ++i) {
        s.signal[i] = g_settings.signal[i].load(kRelaxed);
        s.signal2[i] = g_settings.signal2[i].load(kRelaxed);
    }
    s.basisEnable = g_settings.basisEnable.load(kRelaxed);
    s.basis = g_settings.basis.load(kRelaxed);
    s.lower = g_settings.lower.load(kRelaxed);
    s.upper = g_settings.upper.load(kRelaxed);
    s.replace = g_settings.replace.load(kRelaxed);
    return s;
}

CAlarm::CAlarm(CStock* owner) : owner_(owner) {
    for (auto& t : texts_) t = "---";
}

// Members are listed by hand here and again in operator=: a new field must go into both, or copies
// silently lose it. The copy refers to the same owner as its source.
CAlarm::CAlarm(const CAlarm& other)
    : CBill(other),
      owner_(other.owner_),
      lowerTarget_(other.lowerTarget_),
      upperTarget_(other.upperTarget_),
      basePrice_(other.basePrice_),
      baseYear_(other.baseYear_),
      baseMonth_(other.baseMonth_),
      baseDay_(other.baseDay_),
      lowerDistance_(other.lowerDistance_),
      upperDistance_(other.upperDistance_),
      baseDistance_(other.baseDistance_),
      limitWidth_(other.limitWidth_),
      stopHigh_(other.stopHigh_),
      stopLow_(other.stopLow_),
      ratioThreshold_(other.ratioThreshold_),
      bandWidth_(other.bandWidth_),
      bandUpper_(other.bandUpper_),
      bandLower_(other.bandLower_),
      signal_(other.Signal()) {
    for (int i = 0; i < kTextCount; ++i) texts_[i] = other.texts_[i];
}

CAlarm& CAlarm::operator=(const CAlarm& other) {
    if (this == &other) return *this;
    owner_ = other.owner_;
    lowerTarget_ = other.lowerTarget_;
    upperTarget_ = other.upperTarget_;
    basePrice_ = other.basePrice_;
    baseYear_ = other.baseYear_;
    baseMonth_ = other.baseMonth_;
    baseDay_ = other.baseDay_;
    lowerDistance_ = other.lowerDistance_;
    upperDistance_ = other.upperDistance_;
    baseDistance_ = other.baseDistance_;
    limitWidth_ = other.limitWidth_;
    stopHigh_ = other.stopHigh_;
    stopLow_ = other.stopLow_;
    ratioThreshold_ = other.ratioThreshold_;
    bandWidth_ = other.bandWidth_;
    bandUpper_ = other.bandUpper_;
    bandLower_ = other.bandLower_;
    for (int i = 0; i < kTextCount; ++i) texts_[i] = other.texts_[i];
    // The signal goes through its accessors, as in the copy constructor, not from field to field.
    SetSignal(other.Signal());
    return *this;
}

void CAlarm::SetBaseDate(int year, int month, int day) {
    // One part out of range replaces the whole date with today's: 2024/13/5 does not keep its year
    // or day. Only the ranges are tested, not the length of the month, so 2023/2/31 is stored as
    // given.
    if (year < 1900 || year > 2099 || month < 1 || month > 12 || day < 1 || day > 31) {
        const plat::LocalTime now = plat::Clock().Now();
        year = now.year;
        month = now.month;
        day = now.day;
    }
    baseYear_ = year;
    baseMonth_ = month;
    baseDay_ = day;
    // The text is built from the date actually stored, after any fallback to today: 2024, 3, 5
    // gives "2024/03/05", ten characters and the terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.4d/%.2d/%.2d", year, month, day);
    texts_[kTextBaseDate] = buf;
}
