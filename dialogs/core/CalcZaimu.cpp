/*
 * Turns typed price, BPS, equity ratio, EPS and dividend into ratio texts. Init fills the five
 * fields from the row's stock, or clears them, while ready_ holds back the computation. OnChange
 * parses an edited field into its integer member, and UpdateRatios builds a temporary stock record
 * from those members, so the ratios follow the fields and not the stock's live record.
 */
#include "dialogs/core/CalcZaimu.h"

#include "data/common/Helpers.h"
#include "data/lists/Quote.h"
#include "data/stock/Stock.h"
#include "dialogs/core/CalcRange.h"
#include "platform/RecordLock.h"

using namespace calcid;

void CCalcZaimu::Init(const calc::Start& start, plat::RecordLock& lock) {
    InitBase();
    SetDashes({kLeverage, kPbr, kPer, kRoa, kRoe, kYield});
    ready_ = false;
    const CQuote* row = start.row;
    bool filled = false;
    {
        plat::SharedRecordLock shared(lock);
        const CStock* stock = row != nullptr ? row->stock : nullptr;
        if (stock != nullptr && stock->IsEquity()) {
            const CFundamental& f = stock->funda;
            market_ = stock->market;
            SetHeading(*stock);
            Change(kPrice, std::to_string(static_cast<unsigned>(stock->price)));
            Change(kBps, std::to_string(f.EffectiveBps()));
            Change(kEquityRatio, std::to_string(static_cast<unsigned>(f.EffectiveEquityRatio())));
            Change(kEps, std::to_string(f.EffectiveEps()));
            Change(kDividend, std::to_string(static_cast<unsigned>(f.EffectiveDividend())));
            filled = true;
        }
    }
    // No row, no stock or a stock that is not an equity: clearing the fields keeps nothing of an
    // earlier fill. market_ stays as it was.
    if (!filled)
        for (int id : {kPrice, kBps, kEquityRatio, kEps, kDividend}) Change(id, "");
    ready_ = true;
    UpdateRatios();
}

void CCalcZaimu::OnChange(int id) {
    switch (id) {
        case kPrice:
            price_ = calc::ReadUnsigned(Text(id));
            break;
        case kEquityRatio:
            equityRatio_ = calc::ReadUnsigned(Text(id));
            break;
        case kDividend:
            dividend_ = calc::ReadUnsigned(Text(id));
            break;
        case kBps:
            bps_ = FieldSigned(Text(id));
            break;
        case kEps:
            eps_ = FieldSigned(Text(id));
            break;
        default:
            return;
    }
    UpdateRatios();
}

void CCalcZaimu::UpdateRatios() {
    if (!ready_) return;
    // A record of the calculator's own: it is in no list and no worker sees it.
    CStock record;
    record.code = "1300";
    record.market = market_;
    record.sector = 1;
    record.price = price_;
    CFundamental& f = record.funda;
    f.SetBps(bps_);
    f.SetUserBps(bps_);
    f.SetEquityRatio(equityRatio_);
    f.SetEps(eps_);
    f.SetDividend(dividend_);
    f.Recalc();
    const CFundamental::ComputedTexts& texts = f.Computed();
    std::string roeText = texts.roeText, roaText = texts.roaText;
    // With three positive inputs ROE and ROA are worked out here in hundredths of a percent;
    // otherwise the record's own texts stand. EPS 500 and BPS 10000 give 500 * 10000 / 10000 =
    // 500, or 5.00%. An equity ratio of 400 (40.0%) makes the assets 10000 * 1000 / 400 = 25000
    // and ROA 200, or 2.00%.
    if (eps_ > 0 && bps_ > 0 && equityRatio_ > 0) {
        const int roe = DivRound(int64_t{eps_} * 10000, bps_, true);
        const int64_t assets = int64_t{bps_} * 1000 / equityRatio_;
        const int roa = DivRound(int64_t{eps_} * 10000, assets, true);
        roeText = HundredthsText(roe) + "%";
        roaText = HundredthsText(roa) + "%";
    }
    SetText(kLeverage, texts.leverageText);
    SetText(kPbr, texts.pbrText);
    SetText(kPer, texts.perText);
    SetText(kRoa, roaText);
    SetText(kRoe, roeText);
    SetText(kYield, texts.yieldText);
}

// BPS and EPS may be negative, matching FieldSigned in OnChange; the other three are read unsigned
// and start at 0.
std::vector<FieldCheck> CCalcZaimu::Checks() const {
    return {FieldCheck::Optional(calcid::kPrice, 0, kFieldMax),
            FieldCheck::Optional(calcid::kBps, kFieldMin, kFieldMax),
            FieldCheck::Optional(calcid::kEquityRatio, 0, kFieldMax),
            FieldCheck::Optional(calcid::kEps, kFieldMin, kFieldMax),
            FieldCheck::Optional(calcid::kDividend, 0, kFieldMax)};
}
