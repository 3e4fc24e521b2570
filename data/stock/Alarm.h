// The notification state of one stock: targets and base price the user set, the values derived
// from the latest quote (limit width, stop prices, band, distances) with their texts, and the
// signal word whose bits say which notification conditions hold.
//
// CStock::CheckAlarm is defined in data/stock/Alarm.cpp beside the rest of the notification rules.
#pragma once

#include <atomic>
#include <string>

#include "data/common/Bill.h"
#include "data/common/TextsOnRead.h"

class CStock;

// Bits of the signal word.
namespace AlarmBit {
constexpr int kHighRatio = 0x01;   // the high rose by the ratio threshold
constexpr int kLowRatio = 0x02;    // the low fell by the ratio threshold
constexpr int kRangeRatio = 0x04;  // the day's range reached the ratio threshold
constexpr int kVolume = 0x08;      // volume-anomaly grade selected
constexpr int kLowerTarget = 0x10;
constexpr int kUpperTarget = 0x20;
constexpr int kBand = 0x40;
constexpr int kNotifyMask = 0x7F;  // a stock is notified when any of these is set
constexpr int kSeen = 0x8000;      // the notified-stocks window has shown the stock
constexpr int kStopHigh = 0x10000;
constexpr int kStopLow = 0x20000;
constexpr int kLongWhite = 0x40000;
constexpr int kLongBlack = 0x80000;
constexpr int kLongLowerShadow = 0x100000;
constexpr int kLongUpperShadow = 0x200000;
constexpr int kPatternHighRatio = 0x400000;
constexpr int kPatternLowRatio = 0x800000;
constexpr int kPatternRangeRatio = 0x1000000;
constexpr int kPatternMask = 0x1FF0000;
}  // namespace AlarmBit

// The program-wide notification settings of Option\Alarm.
struct AlarmSettings {
    // Watch-list stocks.
    int ratioEnable = 1, ratio = 10;  // ratio in percent
    int signal[5] = {1, 1, 1, 0, 0};  // grades 5 (A) down to 1 (E)
    // All other stocks.
    int ratioEnable2 = 1, ratio2 = 15;
    int signal2[5] = {1, 1, 0, 0, 0};
    // Watch-list targets and band.
    int basisEnable = 0, basis = 50;  // basis in percent
    int lower = 0, upper = 0;
    int replace = 2;  // reached target: 1 cleared, 2 replaced by the automatic target, else kept
};

// Reads the nineteen values through the settings store and makes them the ones in use.
void LoadAlarmSettings();
// Makes the given values the ones in use (also for tests and benchmarks).
void SetAlarmSettings(const AlarmSettings& s);
// A copy of the values in use, taken whole: workers read them while the UI thread may reload
// them, and never see some values changed and others not.
AlarmSettings GetAlarmSettings();

class CAlarm : public CBill {
public:
    // Indices of the display texts.
    enum Text {
        kTextLowerTarget,
        kTextUpperTarget,
        kTextBasePrice,
        kTextBaseDate,
        kTextLowerDistance,
        kTextUpperDistance,
        kTextBaseDistance,
        kTextLimitWidth,
        kTextStopHigh,
        kTextStopLow,
        kTextCount
    };

    explicit CAlarm(CStock* owner = nullptr);

    // The embedding stock points the record back at itself (also after a copy).
    void SetOwner(CStock* owner) { owner_ = owner; }
    CStock* Owner() const { return owner_; }

    // Recomputes limit width, stop prices, band, distances, their texts and the pattern bits,
    // with one copy of the settings in use, or with the given copy.
    void Evaluate();
    void Evaluate(const AlarmSettings& settings);

    // Targets and base price are in the target unit: whole yen for ordinary codes, hundredths
    // for other codes; 0 = not set.
    void SetLowerTarget(int value);
    void SetUpperTarget(int value);
    void SetBasePrice(int value);
    // A part outside its range counts as missing; then today's date is used for all three.
    void SetBaseDate(int year, int month, int day);

    // Targets suggested from the stock's asset value and theoretical price.
    void ComputeAutoTargets(int* lower, int* upper) const;
    int AutoLowerTarget() const;
    int AutoUpperTarget() const;
    void SetAutoTargets();

    int LowerTarget() const { return lowerTarget_; }
    int UpperTarget() const { return upperTarget_; }
    int BasePrice() const { return basePrice_; }
    int BaseYear() const { return baseYear_; }
    int BaseMonth() const { return baseMonth_; }
    int BaseDay() const { return baseDay_; }
    int LowerDistance() const { return lowerDistance_; }  // 1/1000
    int UpperDistance() const { return upperDistance_; }
    int BaseDistance() const { return baseDistance_; }
    int LimitWidth() const { return limitWidth_; }  // price unit
    int StopHigh() const { return stopHigh_; }
    int StopLow() const { return stopLow_; }
    int RatioThreshold() const { return ratioThreshold_; }  // 1/10 000
    int BandWidth() const { return bandWidth_; }            // 1/10 000
    int BandUpper() const { return bandUpper_; }            // target unit
    int BandLower() const { return bandLower_; }
    // Any thread may read a text where it may read the record (the shared lock); the texts of
    // the limit width, the stop prices and the distances are made at their first read.
    const std::string& GetText(Text t) const;

    int Signal() const { return signal_.bits.load(std::memory_order_relaxed); }
    void SetSignal(int bits) { signal_.bits.store(bits, std::memory_order_relaxed); }
    void AddSignal(int bits) { signal_.bits.fetch_or(bits, std::memory_order_relaxed); }
    void ClearSignal(int bits) { signal_.bits.fetch_and(~bits, std::memory_order_relaxed); }
    bool IsNotified() const { return (Signal() & AlarmBit::kNotifyMask) != 0; }

    CAlarm(const CAlarm& other) = default;
    CAlarm& operator=(const CAlarm& other) = default;

private:
    bool IsEquity() const;
    int PriceOf() const;  // the owner's price, price unit (0 without owner)
    void UpdateDistance(int reference, int* distance, Text text);
    void UpdateDistances();
    std::string TargetText(int value) const;

    CStock* owner_ = nullptr;
    int lowerTarget_ = 0;
    int upperTarget_ = 0;
    int basePrice_ = 0;
    int baseYear_ = 0, baseMonth_ = 0, baseDay_ = 0;
    int lowerDistance_ = 0;
    int upperDistance_ = 0;
    int baseDistance_ = 0;
    int limitWidth_ = 0;
    int stopHigh_ = 0;
    int stopLow_ = 0;
    int ratioThreshold_ = 0;
    int bandWidth_ = 0;
    int bandUpper_ = 0, bandLower_ = 0;
    struct Texts {
        // Made with their text: every record is built at load, and an assignment afterwards
        // costs more than the construction.
        std::string text[kTextCount] = {"---", "---", "---", "---", "---",
                                        "---", "---", "---", "---", "---"};
        static_assert(kTextCount == 10, "every text starts as \"---\"");
    };
    // The figure texts (limit width, stops, distances) are made when first read: a start
    // evaluates every stock, while a text is read only for the rows a list paints. The targets'
    // and the base date's texts are written with them. Flags from 32: a distance's side, two
    // bits each (above, below) in the order of the distance texts.
    static constexpr int kSideFlags = 32;
    std::string TextOf(Text t, bool shown) const;
    TextsOnRead<Texts> texts_;
    // Read by the notified-stocks window while an update worker rewrites it; a copy takes the
    // bits of that moment.
    struct SharedBits {
        std::atomic<int> bits{0};
        SharedBits() = default;
        SharedBits(const SharedBits& o) : bits(o.bits.load(std::memory_order_relaxed)) {}
        SharedBits& operator=(const SharedBits& o) {
            bits.store(o.bits.load(std::memory_order_relaxed), std::memory_order_relaxed);
            return *this;
        }
    };
    SharedBits signal_;
};
