// The financial-ratio calculator (509, "財務指標の計算"): leverage, PBR, PER, ROA, ROE and the
// dividend yield of typed fundamentals (price in tenths of a yen, BPS, EPS and dividend in
// hundredths, the equity ratio in tenths of a percent), computed by the stock record's own
// arithmetic on a record of its own ("1300", outside the universe).
#pragma once

#include "dialogs/core/CalcBase.h"

namespace calcid {
// kPrice (1017) is the price field here too.
constexpr int kBps = 1366, kEquityRatio = 1364, kEps = 1368, kDividend = 1370;
constexpr int kLeverage = 1411, kPbr = 1098, kPer = 1097, kRoa = 1311, kRoe = 1310, kYield = 1064;
}  // namespace calcid

class CCalcZaimu : public CCalcBase {
public:
    std::vector<FieldCheck> Checks() const override;
    using CCalcBase::CCalcBase;
    // The row's stock (an ordinary code) fills the five fields, its overrides before the
    // downloaded values; otherwise they stay empty. Then the ratios.
    void Init(const calc::Start& start, plat::RecordLock& lock);

private:
    void OnChange(int id) override;
    void UpdateRatios();

    bool ready_ = false;  // no computation while the fields are being filled
    int market_ = 1;
    int price_ = 0, bps_ = 0, equityRatio_ = 0, eps_ = 0, dividend_ = 0;
};
