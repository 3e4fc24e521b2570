/*
 * Builds and empties a chart graph, loads its averaging spans from the settings, and exchanges
 * data with the shared stock record. Construction chooses the settings source that the colour
 * table and LoadSpans then read. ResetSeries puts scalars, texts and slot arrays back to start
 * values, while LoadSpans and Recalculate bring in the spans of one period. ViewStock and
 * FormatStockRatios take the record lock, when one is set, for the length of their own access.
 */
#include "chart/core/Graph.h"

#include <algorithm>

#include "data/stock/Stock.h"
#include "platform/RecordLock.h"

CGraph::CGraph(const CCanvas* canvas, const IChartSettings* source)
    : CGraphBase(canvas), settingsSource(source ? source : &StoredChartSettings()) {
    std::fill(std::begin(colors), std::end(colors), 0xFF000000u);
    ResetGraph(1);
    BuildColorTable(settingsSource->DailyColor(), settingsSource->ChartBackColor());
    LoadSpans(1);
}

CGraph::~CGraph() {
    ClearEvents();
}

void CGraph::ResetSeries() {
    // barCount is read here and not reset, so it must already hold its new value; with 0 bars the
    // cursor becomes -1.
    cursorIndex = barCount - 1;
    // These fixed spans replace whatever LoadSpans stored, so LoadSpans has to run again after a
    // reset.
    shortSpan = 5;
    middleSpan = 15;
    longSpan = 25;
    bandSpan = 15;
    shortKairi = 1000;
    longKairi = 2500;
    loadedBars = 0;
    valuationValue = 0;
    seriesFlag = 0;
    chartX = chartY = chartW = chartH = 0;
    plotX = plotY = plotW = plotH = barPitch = 0;
    priceMax = priceMaxIndex = priceMin = priceMinIndex = 0;
    volumeMax = 0;
    volumeMaxSlot = 0;
    posValueMax = posValueLast = 0;
    posValueLastSlot = 0;
    maxAbsChange = changeAxisMax = 0;
    overlayMax = overlayMin = 0;
    priceAxisMax = priceAxisMin = 0;
    volumeAxisMax = posAxisMax = 0;
    posShares = posBuyPrice = posBuyIndex = posSellPrice = posSellIndex = 0;
    posAmount = 0;
    posBuyDate.clear();
    posSellDate.clear();
    for (std::string* text : {&posBuyPriceText, &posSellPriceText, &priceMaxText, &priceMinText,
                              &highRatioText, &lowRatioText, &firstRatioText, &firstToHighText,
                              &firstToLowText, &volumeMaxText, &posGainText, &lastBarDate})
        text->clear();
    for (std::string& date : barDate) date.clear();

    const auto fill = [](auto& array, auto value) {
        std::fill(std::begin(array), std::end(array), value);
    };
    fill(periodMark, -1);
    // The arrays decay to pointers in this list, so the length is given by hand: an array added
    // here must have kGraphSlots entries.
    for (int* a :
         {barOpen,        barHigh,    barLow,    barClose,      barTurnover,  barTurnoverClass,
          barChangeRatio, barDivide,  barChange, barChangeRate, maShort,      maMiddle,
          maLong,         kairiShort, kairiLong, envUpper1,     envLower1,    envUpper2,
          envLower2,      envUpper3,  envLower3, envLongUpper,  envLongLower, bandSigma})
        std::fill(a, a + kGraphSlots, 0);
    fill(barDivRate, 100);
    fill(barVolume, int64_t{0});
    fill(posValue, int64_t{0});
    fill(volumeMaShort, int64_t{0});
    fill(volumeMaMiddle, int64_t{0});
    fill(volumeMaLong, int64_t{0});
    fill(bandMa, -1);
    // 0 is a real reading for these three oscillators, so an empty slot takes -1.
    fill(rsi15, -1);
    fill(volumeRatio15, -1);
    fill(psychoLine15, -1);
    for (auto& row : maMatrix) fill(row, int64_t{0});
    for (auto& series : reportValues) fill(series, -10000);
}

namespace {

// The settings of a period's spans: short, middle, long, band, then the short and long kairi
// limits in percent.
constexpr ChartKey kSpanSettings[3][6] = {
    {ChartKey::kDailyShortSpan, ChartKey::kDailyMiddleSpan, ChartKey::kDailyLongSpan,
     ChartKey::kDailyBandSpan, ChartKey::kDailyShortKairi, ChartKey::kDailyLongKairi},
    {ChartKey::kWeeklyShortSpan, ChartKey::kWeeklyMiddleSpan, ChartKey::kWeeklyLongSpan,
     ChartKey::kWeeklyBandSpan, ChartKey::kWeeklyShortKairi, ChartKey::kWeeklyLongKairi},
    {ChartKey::kMonthlyShortSpan, ChartKey::kMonthlyMiddleSpan, ChartKey::kMonthlyLongSpan,
     ChartKey::kMonthlyBandSpan, ChartKey::kMonthlyShortKairi, ChartKey::kMonthlyLongKairi},
};

}  // namespace

void CGraph::LoadSpans(int kind) {
    // Used when kind is outside 1-3; the conversion below turns 10 and 25 percent into 1000 and
    // 2500, the values ResetSeries sets.
    int values[6] = {5, 15, 25, 15, 10, 25};
    if (kind >= 1 && kind <= 3) {
        for (int i = 0; i < 6; ++i) values[i] = settingsSource->Value(kSpanSettings[kind - 1][i]);
    }
    // Each span is clamped by itself and their order is not enforced: stored values of 30, 10 and
    // 70 give 30, 10 and 50.
    shortSpan = std::clamp(values[0], 5, 50);
    middleSpan = std::clamp(values[1], 5, 50);
    longSpan = std::clamp(values[2], 5, 50);
    bandSpan = std::clamp(values[3], 5, 50);
    // Percent to 1/10 000, held to 3..50 % (clamped first, so no stored value overflows).
    shortKairi = std::clamp(values[4], 3, 50) * 100;
    longKairi = std::clamp(values[5], 3, 50) * 100;
}

// Returns a copy, so the caller can use it after the lock is released; without a stock, present
// stays false and the defaults remain.
CGraph::StockView CGraph::ViewStock() const {
    StockView view;
    if (!stock) return view;
    const auto read = [&] {
        view.present = true;
        view.code = stock->code;
        view.market = stock->market;
        view.equity = IsEquityCode(stock->code);
        view.unit = view.equity ? stock->funda.tradingUnit : 1;
        view.price = stock->price;
    };
    if (recordLock) {
        plat::SharedRecordLock lock(*recordLock);
        read();
    } else {
        read();
    }
    return view;
}

// The method is const for the graph only: it writes into the stock record, hence the exclusive
// lock.
void CGraph::FormatStockRatios() const {
    if (!stock) return;
    if (recordLock) {
        plat::ExclusiveRecordLock lock(*recordLock);
        stock->FormatRatios();
    } else {
        stock->FormatRatios();
    }
}

// The argument only picks the spans; LoadSpans does not store it in the kind member.
void CGraph::Recalculate(int kind) {
    LoadSpans(kind);
    ComputeTechnicalSeries();
}
