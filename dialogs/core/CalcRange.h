// The stop-price calculator (510, "ストップ値の計算"): the day's price limits and ticks from the
// previous close, and the next day's from the current price, in whole yen.
#pragma once

#include "dialogs/core/CalcBase.h"

namespace calcid {
constexpr int kPrevClose = 1025;  // "前日終値(&P):"
constexpr int kPrice = 1017;      // "現在値(&T):"
// The two "値幅４倍(２連続時)" boxes.
constexpr int kFourfoldToday = 2963;
constexpr int kFourfoldNext = 2964;
// Today: width, its percents, high with its tick, low with its tick.
constexpr int kWidth = 1023, kWidthUp = 1341, kWidthDown = 1342;
constexpr int kHigh = 1020, kHighTick = 1024, kLow = 1022, kLowTick = 1026;
// Next day: the change to the previous close, width, percents, the price's tick, high, low.
constexpr int kChange = 1029;
constexpr int kNextWidth = 1336, kNextWidthUp = 1343, kNextWidthDown = 1344;
constexpr int kPriceTick = 1028;
constexpr int kNextHigh = 1337, kNextHighTick = 1339, kNextLow = 1338, kNextLowTick = 1340;
}  // namespace calcid

class CCalcRange : public CCalcBase {
public:
    std::vector<FieldCheck> Checks() const override;
    using CCalcBase::CCalcBase;
    // Both fourfold boxes off; the row's stock (an ordinary code with a price) gives the
    // previous close and the price, rounded to whole yen, and both computations.
    void Init(const calc::Start& start, plat::RecordLock& lock);

private:
    void OnChange(int id) override;
    void ShowTodayLimits(int prevClose);
    void ShowNextDayLimits(int price);
    // Width, high and low of a base price into the given ids.
    void ShowLimits(int base, bool fourfold, int width, int up, int down, int high, int highTick,
                    int low, int lowTick);

    bool fourfold_[2] = {false, false};
    int prevClose_ = 0;
    int price_ = 0;
};
