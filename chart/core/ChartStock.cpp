/*
 * Copies one stock record into a plain structure that can be read after the lock is gone. The
 * basic fields are copied for every kind; the valuation figures and table texts only for kind 0.
 * PickValuationSet later works on that copy alone, without touching the record.
 */
#include "chart/core/ChartStock.h"

#include "data/lists/ListColumn.h"
#include "data/stock/Stock.h"

// The position here is the index into valuationTexts, so reordering the columns moves the texts
// for every reader of that array. A missing entry would still compile and leave a 0 at the end.
const std::array<int, ChartStockCopy::kValuationColumnCount> kValuationColumns = {
    ListCol::APS,     ListCol::LPS,     ListCol::BPS,   ListCol::Shihon,   ListCol::Lever,
    ListCol::EPS,     ListCol::PBR,     ListCol::PER,   ListCol::ROA,      ListCol::ROE,
    ListCol::Jogen,   ListCol::SpareUp, ListCol::Riron, ListCol::SpareMid, ListCol::ValueSh,
    ListCol::ValueJi, ListCol::Hyouka,  ListCol::Risk,  ListCol::Sindan,   ListCol::Tosan};

// Only -1 means no user EPS; a user EPS of 0 still selects the user's set. All four values come
// from the same set, never a mixture.
ValuationSet PickValuationSet(const ChartValuationCopy& v) {
    if (v.userEps != -1)
        return {v.assetValueUser, v.businessValueUser, v.theoreticalPriceUser,
                v.upperLimitPriceUser};
    return {v.assetValue, v.businessValue, v.theoreticalPrice, v.upperLimitPrice};
}

void CopyChartStock(const CStock& stock, plat::RecordLock& lock, int kind, ChartStockCopy& out) {
    // Held until the function returns, so the fields and the column texts below come from one
    // state of the record.
    plat::SharedRecordLock shared(lock);
    out.valid = true;
    out.code = stock.code;
    out.displayName = stock.displayName;
    out.market = stock.market;
    out.sector = stock.sector;
    out.price = stock.price;
    out.change = stock.change;
    out.changeRatio = stock.changeRatio;
    out.benefit = stock.benefit;
    out.benefitText = stock.benefitText;
    out.deviationText = stock.alarm.GetText(CAlarm::kTextBaseDistance);
    out.closingMonth = stock.funda.closingMonth;
    out.tradingUnit = stock.funda.tradingUnit;
    out.timeText = stock.timeText;

    // The caller may reuse out from an earlier kind 0 copy, so the old figures and texts are
    // wiped, not just left alone.
    if (kind != 0) {
        out.valuation = ChartValuationCopy{};
        for (auto& text : out.valuationTexts) text.clear();
        return;
    }
    const CFundamental& f = stock.funda;
    ChartValuationCopy& v = out.valuation;
    v.assetValue = f.assetValue;
    v.businessValue = f.businessValue;
    v.theoreticalPrice = f.theoreticalPrice;
    v.upperLimitPrice = f.upperLimitPrice;
    v.assetValueUser = f.assetValueUser;
    v.businessValueUser = f.businessValueUser;
    v.theoreticalPriceUser = f.theoreticalPriceUser;
    v.upperLimitPriceUser = f.upperLimitPriceUser;
    v.totalAssetsPerShare = f.totalAssetsPerShare;
    v.bps = f.bps;
    v.userBps = f.userBps;
    v.eps = f.eps;
    v.userEps = f.userEps;
    for (size_t i = 0; i < kValuationColumns.size(); ++i)
        out.valuationTexts[i] = stock.GetColumnText(kValuationColumns[i]);
}
