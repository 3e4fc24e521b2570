// What a chart's drawers read of its stock, copied out of the record at the start of each paint
// (and of each copy) under the shared record lock: an update worker may rewrite the record at
// any moment, and a paint must neither read it half-written nor hold the lock while it draws.
// The drawers read this copy only; the record itself is written by a load (under the
// exclusive lock), never while drawing.
#pragma once

#include <array>
#include <string>

#include "platform/RecordLock.h"

class CStock;

// The fundamentals the finance chart (kind 0) reads.
struct ChartValuationCopy {
    int assetValue = 0, businessValue = 0, theoreticalPrice = 0, upperLimitPrice = 0;
    int assetValueUser = 0, businessValueUser = 0, theoreticalPriceUser = 0,
        upperLimitPriceUser = 0;
    int totalAssetsPerShare = 0;
    int bps = 0, userBps = -1, eps = 0, userEps = -1;
};

// The valuation the finance chart shows: the user's set when the user's EPS is set, else the
// downloaded one. Hundredths of a yen.
struct ValuationSet {
    int assetValue = 0, businessValue = 0, theoreticalPrice = 0, upperLimitPrice = 0;
};
ValuationSet PickValuationSet(const ChartValuationCopy& v);

struct ChartStockCopy {
    bool valid = false;  // false until copied from a record
    std::string code;
    std::string displayName;  // code, a blank and the name
    int market = 0;
    int sector = 0;
    int price = 0;
    int change = 0;
    int changeRatio = 0;  // 1/10 000
    int benefit = 0;      // 1 when the stock has a shareholder benefit
    std::string benefitText;
    std::string deviationText;  // the current price against the notification base price
    int closingMonth = 0;       // 1-12, 0 unknown
    int tradingUnit = 0;
    std::string timeText;  // the quote time, or its date as "MM/DD"

    // Kind 0 only.
    ChartValuationCopy valuation;
    // The list-column texts of the finance chart's table, in kValuationColumns order.
    static constexpr int kValuationColumnCount = 20;
    std::array<std::string, kValuationColumnCount> valuationTexts;
};

// The list columns of ChartStockCopy::valuationTexts: APS, LPS, BPS, Shihon, Lever, EPS, PBR,
// PER, ROA, ROE, Jogen, SpareUp, Riron, SpareMid, ValueSh, ValueJi, Hyouka, Risk, Sindan,
// Tosan.
extern const std::array<int, ChartStockCopy::kValuationColumnCount> kValuationColumns;

// Copies the stock into out under the shared record lock (taken here: the caller must hold no
// record lock). Kind 0 copies the finance chart's values too; other kinds leave them empty.
void CopyChartStock(const CStock& stock, plat::RecordLock& lock, int kind, ChartStockCopy& out);
