/*
 * Works out price limits and ticks from two base prices, the previous close for today and the
 * current price for the next day. Init puts dashes in the results and then enters both prices
 * through Change as if typed, so OnChange parses and computes for typed and prefilled values
 * alike. A base of 0 means no price and starts no computation, which also keeps the ratios from
 * dividing by zero.
 */
#include "dialogs/core/CalcRange.h"

#include <algorithm>
#include <climits>

#include "data/common/Helpers.h"
#include "data/common/NumberTexts.h"
#include "data/lists/Quote.h"
#include "data/money/Calc.h"
#include "data/stock/Stock.h"
#include "platform/RecordLock.h"

using namespace calcid;

namespace {

// A tick looked up for a price that may lie beyond int (a high above 2^31 - 1 has the top tick).
int TickOf(int64_t price) {
    return CCalc::TickSize(static_cast<int>(std::clamp<int64_t>(price, INT_MIN, INT_MAX)), false);
}

std::string Bracketed(const char* sign, int64_t permyriad) {
    return std::string("(") + sign + calc::PercentText(permyriad) + ")";
}

}  // namespace

void CCalcRange::Init(const calc::Start& start, plat::RecordLock& lock) {
    InitBase();
    // SetState does not run OnChange, so the flags are cleared by hand to match the boxes.
    fourfold_[0] = fourfold_[1] = false;
    fields_.SetState(kFourfoldToday, 0);
    fields_.SetState(kFourfoldNext, 0);
    SetDashes({kWidth, kWidthUp, kWidthDown, kHigh, kHighTick, kLow, kLowTick, kChange, kNextWidth,
               kNextWidthUp, kNextWidthDown, kPriceTick, kNextHigh, kNextHighTick, kNextLow,
               kNextLowTick});
    const CQuote* row = start.row;
    // Leaving here keeps the dashes and no heading.
    if (row == nullptr || row->IsSummary() || row->stock == nullptr) return;
    int price = 0, change = 0;
    {
        // Price and change are copied out so that the lock is free before the computations run.
        plat::SharedRecordLock shared(lock);
        const CStock& stock = *row->stock;
        if (!stock.IsEquity()) return;
        SetHeading(stock);
        price = stock.price;
        change = stock.change;
    }
    // A stock without a price keeps its heading, but both result groups stay at dashes.
    if (price == 0) {
        Change(kPrevClose, "");
        return;
    }
    // Tenths of a yen to whole yen, half away from zero.
    Change(kPrevClose, std::to_string(DivRound64(int64_t{price} - change, 10, true)));
    // Entered second, because the next-day part compares it with prevClose_. A price of 12345 with
    // a change of 45 gives a previous close of 1230 and a price of 1235.
    Change(kPrice, std::to_string(DivRoundInt(price, 10, true)));
}

void CCalcRange::OnChange(int id) {
    switch (id) {
        case kPrevClose:
            prevClose_ = calc::ReadUnsigned(Text(id));
            if (prevClose_ != 0) ShowTodayLimits(prevClose_);
            break;
        case kPrice:
            price_ = calc::ReadUnsigned(Text(id));
            if (price_ != 0) ShowNextDayLimits(price_);
            break;
        case kFourfoldToday:
            fourfold_[0] = State(id) != 0;
            if (prevClose_ != 0) ShowTodayLimits(prevClose_);
            break;
        case kFourfoldNext:
            fourfold_[1] = State(id) != 0;
            if (price_ != 0) ShowNextDayLimits(price_);
            break;
        default:
            break;
    }
}

void CCalcRange::ShowLimits(int base, bool fourfold, int width, int up, int down, int high,
                            int highTick, int low, int lowTick) {
    const int w = CCalc::PriceLimit(base, fourfold);
    SetText(width, SignedThousandsText(w));
    // The ratio is in 1/10 000 of the base: a width of 300 on 1000 is 3000, shown as (+30.00%) and
    // (-30.00%).
    const int r = RatioPermyriad64(w, base);
    SetText(up, Bracketed("+", r));
    SetText(down, Bracketed("-", r));
    // The high rounds up to its band's tick; the low is not rounded and never below 1.
    const int64_t h = int64_t{base} + w;
    const int t = TickOf(h);
    SetText(highTick, SignedThousandsText(t));
    // Adding t - 1 before the division rounds up: 3202 with a tick of 5 gives 3206 / 5 = 641, so
    // 3205. A high already on a tick is unchanged.
    SetText(high, SignedThousandsText((h + t - 1) / t * t));
    int64_t l = int64_t{base} - w;
    if (l <= 0) l = 1;
    SetText(low, SignedThousandsText(l));
    SetText(lowTick, SignedThousandsText(TickOf(l)));
}

void CCalcRange::ShowTodayLimits(int prevClose) {
    ShowLimits(prevClose, fourfold_[0], kWidth, kWidthUp, kWidthDown, kHigh, kHighTick, kLow,
               kLowTick);
}

void CCalcRange::ShowNextDayLimits(int price) {
    if (prevClose_ != 0) {
        // From 1000 to 1050 this is 500, shown as (+5.00%). From 1000 to 950 it is -500, negated
        // below because the bracket supplies the sign.
        const int d = RatioPermyriad64(int64_t{price} - prevClose_, prevClose_);
        SetText(kChange, d > 0   ? Bracketed("+", d)
                         : d < 0 ? Bracketed("-", -int64_t{d})
                                 : std::string("---"));
    }
    ShowLimits(price, fourfold_[1], kNextWidth, kNextWidthUp, kNextWidthDown, kNextHigh,
               kNextHighTick, kNextLow, kNextLowTick);
    SetText(kPriceTick, SignedThousandsText(TickOf(price)));
}

std::vector<FieldCheck> CCalcRange::Checks() const {
    return {FieldCheck::Optional(calcid::kPrevClose, 0, kFieldMax),
            FieldCheck::Optional(calcid::kPrice, 0, kFieldMax)};
}
