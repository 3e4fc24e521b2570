/*
 * Derives a stock's notification signals from its latest quote and the program-wide settings.
 * CStock::CheckAlarm takes one settings copy, clears the old notification bits, lets
 * CAlarm::Evaluate refresh stop prices, band, pattern bits and distances, then turns patterns and
 * reached targets into notification bits. The checks read turnover and grade figures stored by
 * CFundamental::Recalc, so the fundamentals must be recalculated first. Numbers are stored at
 * once, while the texts of derived figures are only marked and are made in GetText.
 */
#include "data/stock/Alarm.h"

#include <algorithm>
#include <climits>
#include <mutex>

#include "data/common/Helpers.h"
#include "data/common/NumberTexts.h"
#include "data/money/Calc.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "platform/Clock.h"
#include "platform/RecordLock.h"

namespace {

// One copy of the settings in use: a reload on the UI thread replaces it whole, so a worker
// that checks a stock reads either the old settings or the new ones, never a mix.
std::mutex g_settingsMutex;
AlarmSettings g_settings;

}  // namespace

void SetAlarmSettings(const AlarmSettings& s) {
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    g_settings = s;
}

AlarmSettings GetAlarmSettings() {
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    return g_settings;
}

CAlarm::CAlarm(CStock* owner) : owner_(owner) {}

void CAlarm::SetBaseDate(int year, int month, int day) {
    if (year < 1900 || year > 2099 || month < 1 || month > 12 || day < 1 || day > 31) {
        const plat::LocalTime now = plat::Clock().Now();
        year = now.year;
        month = now.month;
        day = now.day;
    }
    baseYear_ = year;
    baseMonth_ = month;
    baseDay_ = day;
    texts_.WriteNow(kTextBaseDate).text[kTextBaseDate] = DateText(year, month, day);
}

// The arguments repeat the initial values in AlarmSettings. Everything is gathered in a local and
// published by one call, so the mutex is not held during the reads.
void LoadAlarmSettings() {
    CRegData& reg = TheRegData();
    AlarmSettings s;
    s.ratioEnable = reg.GetRatioEnable(1);
    s.ratio = reg.GetRatio(10);
    s.signal[0] = reg.GetSignalA(1);
    s.signal[1] = reg.GetSignalB(1);
    s.signal[2] = reg.GetSignalC(1);
    s.signal[3] = reg.GetSignalD(0);
    s.signal[4] = reg.GetSignalE(0);
    s.ratioEnable2 = reg.GetRatioEnable2(1);
    s.ratio2 = reg.GetRatio2(15);
    s.signal2[0] = reg.GetSignalA2(1);
    s.signal2[1] = reg.GetSignalB2(1);
    s.signal2[2] = reg.GetSignalC2(0);
    s.signal2[3] = reg.GetSignalD2(0);
    s.signal2[4] = reg.GetSignalE2(0);
    s.basisEnable = reg.GetBasisEnable(0);
    s.basis = reg.GetBasis(50);
    s.lower = reg.GetLower(0);
    s.upper = reg.GetUpper(0);
    s.replace = reg.GetReplace(2);
    SetAlarmSettings(s);
}

namespace {

// Whole yen with thousands separators from a value in tenths; "---" for 0.
std::string TenthsAsYenText(int value) {
    return value == 0 ? std::string("---") : SignedThousandsText(value / 10);
}

// The selected grades: grade 5 is signal A, grade 1 signal E.
bool GradeSelected(int grade, const int (&signals)[5]) {
    // The range check comes before the index, so grade 0, which means no signal, never reads past
    // the array; grade 5 maps to index 0, grade 1 to index 4.
    return grade >= 1 && grade <= 5 && signals[5 - grade] != 0;
}

}  // namespace

bool CAlarm::IsEquity() const {
    return owner_ != nullptr && owner_->IsEquity();
}

int CAlarm::PriceOf() const {
    return owner_ != nullptr ? owner_->price : 0;
}

// The format depends on the owner, so the owner must be set before a target or base price is
// written: 1500 is whole yen for an ordinary stock, 15.00 for another code.
std::string CAlarm::TargetText(int value) const {
    if (value == 0) return "---";
    return IsEquity() ? SignedThousandsText(value) : FixedPointText(value, 2);
}

// Brings the reference to the price unit, stores the gap in thousandths and marks the text to be
// made later. With price 10500 and an ordinary stock's reference of 1000, r is 10000 and diff 500:
// 500 in 1/10 000, kept as 50, or 5.0 %.
void CAlarm::UpdateDistance(int reference, int* distance, Text text) {
    const int price = PriceOf();
    const bool needsPrice = text != kTextBaseDistance;
    // Each distance owns two flags: 32 and 33 for the lower, 34 and 35 for the upper, 36 and 37
    // for the base.
    const int sideFlag = kSideFlags + 2 * (text - kTextLowerDistance);
    if (reference == 0 || (needsPrice && price == 0)) {
        *distance = 0;
        texts_.Mark(text, false);
        return;
    }
    const int64_t r = int64_t{reference} * (IsEquity() ? 10 : 1);
    const int64_t diff = price - r;
    // Targets far outside any price still give a distance instead of an overflow.
    const int permyriad = (r <= INT_MAX && r >= INT_MIN && diff <= INT_MAX && diff >= INT_MIN)
                              ? RatioPermyriad(static_cast<int>(diff), static_cast<int>(r))
                              : RatioPermyriad64(diff, r);
    const int d = DivRoundInt(permyriad, 10, true);
    *distance = d;
    // The sign says whether the price stands above or below the reference.
    texts_.SetFlag(sideFlag, d != 0 && r < price);
    // A gap that rounds to 0 sets neither flag, so TextOf passes side 0.
    texts_.SetFlag(sideFlag + 1, d != 0 && !(r < price));
    texts_.Mark(text, true);
}

const std::string& CAlarm::GetText(Text t) const {
    return texts_
        .Get([this](Texts& texts, int i, bool shown) {
            texts.text[i] = TextOf(static_cast<Text>(i), shown);
        })
        .text[t];
}

std::string CAlarm::TextOf(Text t, bool shown) const {
    const auto distanceText = [&](int distance) {
        if (!shown) return std::string("---");
        const int flag = kSideFlags + 2 * (t - kTextLowerDistance);
        const int side = texts_.Has(flag) ? 1 : texts_.Has(flag + 1) ? -1 : 0;
        return NumberText(distance, NumberForms::kSignedTenthsPercent, side);
    };
    switch (t) {
        case kTextLimitWidth:
            return TenthsAsYenText(limitWidth_);
        case kTextStopHigh:
            return TenthsAsYenText(stopHigh_);
        case kTextStopLow:
            return TenthsAsYenText(stopLow_);
        case kTextLowerDistance:
            return distanceText(lowerDistance_);
        case kTextUpperDistance:
            return distanceText(upperDistance_);
        case kTextBaseDistance:
            return distanceText(baseDistance_);
        default:
            return "---";  // the targets and the base date are written, never left to make
    }
}

void CAlarm::UpdateDistances() {
    UpdateDistance(basePrice_, &baseDistance_, kTextBaseDistance);
    UpdateDistance(lowerTarget_, &lowerDistance_, kTextLowerDistance);
    UpdateDistance(upperTarget_, &upperDistance_, kTextUpperDistance);
}

void CAlarm::SetLowerTarget(int value) {
    lowerTarget_ = value;
    texts_.WriteNow(kTextLowerTarget).text[kTextLowerTarget] = TargetText(value);
    UpdateDistance(lowerTarget_, &lowerDistance_, kTextLowerDistance);
}

void CAlarm::SetUpperTarget(int value) {
    upperTarget_ = value;
    texts_.WriteNow(kTextUpperTarget).text[kTextUpperTarget] = TargetText(value);
    UpdateDistance(upperTarget_, &upperDistance_, kTextUpperDistance);
}

// The band around the base price keeps its old limits until the next Evaluate.
void CAlarm::SetBasePrice(int value) {
    basePrice_ = value;
    texts_.WriteNow(kTextBasePrice).text[kTextBasePrice] = TargetText(value);
    UpdateDistance(basePrice_, &baseDistance_, kTextBaseDistance);
}

void CAlarm::Evaluate() {
    Evaluate(GetAlarmSettings());
}

void CAlarm::Evaluate(const AlarmSettings& set) {
    plat::AssertRecordsWritable();
    const CStock* s = owner_;
    if (s == nullptr) return;
    const bool equity = s->IsEquity();

    // Percent becomes 1/10 000, the scale of the ratios compared below: 10 % is 1000.
    ratioThreshold_ = (s->HasFlag(StockFlag::kWatch) ? set.ratio : set.ratio2) * 100;

    // Daily limit width and the stop prices, in the stock's price unit.
    const int64_t prev = s->PreviousClose();
    // PriceLimit is asked in whole yen and its answer scaled back to tenths. Other codes get width
    // 0, which also leaves them without stop prices.
    const int width =
        equity ? CCalc::PriceLimit(ClampToInt(DivRound64(prev, 10, true)), false) * 10 : 0;
    // Texts are rewritten only when their value moves: most checks change nothing.
    if (width != limitWidth_) {
        limitWidth_ = width;
        texts_.Mark(kTextLimitWidth, true);
    }
    int stopHigh = 0, stopLow = 0;
    // The upper stop is rounded up to a full tick: 13007 with a tick of 10 has remainder 7 and
    // becomes 13010. The lower stop is not rounded, only held at 0, where it counts as absent.
    if (width != 0) {
        int64_t high = prev + width;
        const int64_t tick =
            int64_t{CCalc::TickSize(DivRoundInt(ClampToInt(high), 10, true), false)} * 10;
        if (high % tick != 0) high += tick - high % tick;
        stopHigh = ClampToInt(high);
        stopLow = ClampToInt(std::max<int64_t>(prev - width, 0));
    }
    if (stopHigh != stopHigh_) {
        stopHigh_ = stopHigh;
        texts_.Mark(kTextStopHigh, true);
    }
    if (stopLow != stopLow_) {
        stopLow_ = stopLow;
        texts_.Mark(kTextStopLow, true);
    }

    // The band around the base price.
    bandWidth_ = set.basis * 100;
    if (bandWidth_ != 0) {
        // Base price 1000 with basis 50 gives width 5000 and d = 500, so a band from 500 to 1500.
        // Without a base price both limits are 0, which CheckAlarm takes as no band.
        const int d = DivRound(int64_t{basePrice_} * bandWidth_, 10000, true);
        bandUpper_ = ClampToInt(int64_t{basePrice_} + d);
        bandLower_ = std::max(ClampToInt(int64_t{basePrice_} - d), 0);
    } else {
        bandUpper_ = bandLower_ = 0;
    }

    int bits = 0;
    const int price = s->price, open = s->open, high = s->high, low = s->low;

    // Stop high and stop low: during the session the day's extremes count; after it, the
    // stock must also have closed at that extreme.
    const plat::LocalTime now = plat::Clock().Now();
    const bool session = now.weekday >= 1 && now.weekday <= 5 && now.hour >= 9 && now.hour <= 14;
    if (session) {
        if (high > 0 && stopHigh_ > 0 && high >= stopHigh_) bits |= AlarmBit::kStopHigh;
        if (low > 0 && stopLow_ > 0 && low <= stopLow_) bits |= AlarmBit::kStopLow;
    } else {
        if (price > 0 && stopHigh_ > 0 && price >= stopHigh_ && s->highRatio == 0) {
            bits |= AlarmBit::kStopHigh;
        }
        if (price > 0 && stopLow_ > 0 && price <= stopLow_ && s->lowRatio == 0) {
            bits |= AlarmBit::kStopLow;
        }
    }

    if (!s->funda.IsAlarmExcluded()) {
        const int64_t p = price, o = open, h = high, l = low;
        // Besides the openRatio limit, the rising body must be at least three times both shadows
        // together: open 1000, close 1090, high 1100 and low 980 give 90 against 3 * (10 + 20),
        // which just passes.
        if (open > 0 && s->openRatio >= 500 && p - o >= 3 * ((h - p) + (o - l))) {
            bits |= AlarmBit::kLongWhite;
        }
        if (open > 0 && s->openRatio <= -500 && o - p >= 3 * ((h - o) + (p - l))) {
            bits |= AlarmBit::kLongBlack;
        }
        const int64_t bodyLow = std::min(o, p), bodyHigh = std::max(o, p);
        // The lower shadow must be at least as long as the range above it: low 900, body from 960
        // and high 1000 give 60 against 40. The upper shadow test mirrors this.
        if (open > 0 && low > 0 && s->lowRatio >= 500 && bodyLow - l >= h - bodyLow) {
            bits |= AlarmBit::kLongLowerShadow;
        }
        if (open > 0 && high > 0 && s->highRatio <= -500 && h - bodyHigh >= bodyHigh - l) {
            bits |= AlarmBit::kLongUpperShadow;
        }
        const int threshold = ratioThreshold_;
        // A threshold of 0 would let any rise or fall pass; turnoverValue is in millions of yen,
        // so barely traded stocks are passed over.
        if (s->funda.turnoverValue > 1 && threshold > 0) {
            if (s->highPrevRatio > 0 && s->highPrevRatio >= threshold) {
                bits |= AlarmBit::kPatternHighRatio;
            }
            // Widened before negation, since the lowest int has no positive int counterpart.
            if (s->lowPrevRatio < 0 && -int64_t{s->lowPrevRatio} >= threshold) {
                bits |= AlarmBit::kPatternLowRatio;
            }
            if (s->rangeRatio > 0 && s->rangeRatio >= threshold) {
                bits |= AlarmBit::kPatternRangeRatio;
            }
        }
    }
    // Only the pattern bits are replaced; notification and seen bits survive. The load and the
    // store are separate steps, so a bit changed between them would be lost, and writers must not
    // overlap.
    SetSignal((Signal() & ~AlarmBit::kPatternMask) | bits);

    UpdateDistances();
}

void CAlarm::ComputeAutoTargets(int* lower, int* upper) const {
    *lower = *upper = 0;
    const CStock* s = owner_;
    if (s == nullptr) return;
    int64_t a = DivRoundInt(s->funda.assetValueUser, 100, true);
    int64_t t = DivRoundInt(s->funda.theoreticalPriceUser, 100, true);
    const int64_t p = s->IsEquity() ? DivRoundInt(s->price, 10, true) : s->price;
    if (p < a) {
        // A price below the asset value lowers the base in two steps: 1200 becomes 900 and, if the
        // price is still lower, 600, half the start.
        a = DivRound64(a * 3, 4, true);
        if (p < a) a = DivRound64(a * 2, 3, true);
    }
    // Keeps t at least a fifth above a, then raises both by half until t reaches the price: a 600,
    // t 700 and price 1500 give t 720, 1080, 1620 and a 900, 1350. Six rounds at most, as a t of 0
    // would never grow.
    if (5 * t < 6 * a) t = 6 * a / 5;
    for (int i = 0; i < 6 && t < p; ++i) {
        t += t / 2;
        a += a / 2;
    }
    // The last round can carry a past the price, hence the cap; a value of 0 falls back to the
    // price.
    int64_t lo = a <= p ? a : p;
    if (lo == 0) lo = p;
    int64_t hi = t >= p ? t : p;
    if (hi == 0) hi = p;
    // A stock without a price has nothing to round.
    *lower = lo > 0 ? RoundDownToStep(ClampToInt(lo)) : 0;
    *upper = hi > 0 ? RoundUpToStep(ClampToInt(hi)) : 0;
}

int CAlarm::AutoLowerTarget() const {
    int lower, upper;
    ComputeAutoTargets(&lower, &upper);
    return lower;
}

int CAlarm::AutoUpperTarget() const {
    int lower, upper;
    ComputeAutoTargets(&lower, &upper);
    return upper;
}

void CAlarm::SetAutoTargets() {
    int lower, upper;
    ComputeAutoTargets(&lower, &upper);
    SetLowerTarget(lower);
    SetUpperTarget(upper);
}

// Returns 1 only when a target was reached; other notifications show in the signal word alone. A
// delisted stock returns 0 with its old bits untouched.
int CStock::CheckAlarm(int resetSeen) {
    plat::AssertRecordsWritable();
    if (market >= StockMarket::kDelisted) return 0;
    // One copy of the settings for the whole check.
    const AlarmSettings set = GetAlarmSettings();
    // Clearing comes first because notification bits are later only added: a condition that no
    // longer holds would otherwise stay notified. The seen bit goes only on request.
    alarm.ClearSignal(AlarmBit::kNotifyMask | (resetSeen ? AlarmBit::kSeen : 0));
    alarm.Evaluate(set);

    const int patterns = alarm.Signal();
    int bits = 0;
    int result = 0;
    const int grade = funda.signalGrade;
    const bool watched = HasFlag(StockFlag::kWatch);
    if (GradeSelected(grade, watched ? set.signal : set.signal2)) bits |= AlarmBit::kVolume;
    if (watched ? set.ratioEnable : set.ratioEnable2) {
        if (patterns & AlarmBit::kPatternHighRatio) bits |= AlarmBit::kHighRatio;
        if (patterns & AlarmBit::kPatternLowRatio) bits |= AlarmBit::kLowRatio;
        if (patterns & AlarmBit::kPatternRangeRatio) bits |= AlarmBit::kRangeRatio;
    }
    if (watched) {
        // Targets and band prices are in the target unit; the day's range in the price unit.
        const int64_t unit = IsEquity() ? 10 : 1;
        const int lowerTarget = alarm.LowerTarget();
        // An ordinary stock's target of 1000 is 10000 in the price unit, so a low of 9990 reaches
        // it. With replace other than 1 or 2 the target stays and can be reported again.
        if (set.lower && low != 0 && lowerTarget != 0 && lowerTarget * unit >= low) {
            bits |= AlarmBit::kLowerTarget;
            if (set.replace == 1) alarm.SetLowerTarget(0);
            if (set.replace == 2) alarm.SetLowerTarget(alarm.AutoLowerTarget());
            result = 1;
        }
        const int upperTarget = alarm.UpperTarget();
        if (set.upper && high != 0 && upperTarget != 0 && upperTarget * unit <= high) {
            bits |= AlarmBit::kUpperTarget;
            if (set.replace == 1) alarm.SetUpperTarget(0);
            if (set.replace == 2) alarm.SetUpperTarget(alarm.AutoUpperTarget());
            result = 1;
        }
        if (set.basisEnable) {
            const int bandUpper = alarm.BandUpper(), bandLower = alarm.BandLower();
            if ((high != 0 && bandUpper != 0 && high >= bandUpper * unit) ||
                (low != 0 && bandLower != 0 && low <= bandLower * unit)) {
                bits |= AlarmBit::kBand;
            }
        }
    }
    alarm.AddSignal(bits);
    return result;
}
