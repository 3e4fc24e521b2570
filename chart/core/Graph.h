// The chart engine of one pane: the bars of one stock for one period, the series derived from
// them, the colour table, and the drawers that paint them through the pane's canvas.
//
// Layout of the bars: 120 fixed slots, `barCount` of them in use, the newest bar in slot
// barCount - 1; a load of n bars fills the last n slots and leaves the others empty (empty
// date, zero prices). Missing values in series are markers, not flags: 0 for prices, averages
// and bands, -1 for the 15-bar oscillators. Prices are in chart-file units (whole yen for
// ordinary stock codes, hundredths otherwise); volumes and products of prices and shares are 64
// bits. Nothing here allocates per bar.
//
// Sources: Graph.cpp (construction, reset, spans), GraphColors.cpp (colour schemes),
// GraphSeries.cpp (split adjustment, position value, technical series, extremes, texts, axes),
// GraphPrimitives.cpp (series, candles, columns, boxes), GraphPriceAxis.cpp (price grid, axis,
// high and low labels), GraphLoad.cpp (loading, position, period marks, events),
// GraphLayout.cpp (fonts, layout, the price pane, date labels, event marks, the cursor),
// GraphHeader.cpp (header and signal strip), GraphReport.cpp (the monthly-report file),
// GraphOverlay.cpp (line-type overlays, candles, trade marks), GraphLegend.cpp (value panel),
// GraphLowerPane.cpp (lower pane, date grid), GraphValuation.cpp (the finance chart).
//
// Settings: every value is read from the graph's settings source, as a snapshot (`settings`)
// taken at each load, paint and cursor move; LoadSpans and the colour schemes read the source
// at their call.
//
// Threads: UI thread only. The stock's record is read under the shared record lock when one is
// set (SetRecordLock); its ratio texts are written under the exclusive lock for that call only,
// never while drawing.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chart/core/ChartSettings.h"
#include "chart/core/ChartStock.h"
#include "chart/core/GraphBase.h"
#include "data/universe/KabuEvent.h"

class CQuoDoc;
class CStock;
namespace plat {
class RecordLock;
}

// The pictures a chart draws that live in the window layer: the header's trend icon. The pane
// implements it on its own target.
class IChartIcons {
public:
    virtual ~IChartIcons() = default;
    // The icon's own size; false when there is no such icon.
    virtual bool IconSize(int resource, int* width, int* height) = 0;
    // The icon on a white square at its own size, or rendered into (x, y, width, height).
    virtual void DrawIconOnWhite(ChartDC& dc, int resource, int x, int y) = 0;
    virtual void DrawIconStretchedOnWhite(ChartDC& dc, int resource, int x, int y, int width,
                                          int height) = 0;
};

constexpr int kGraphSlots = 120;
constexpr int kColorEntries = 113;

class CGraph : public CGraphBase {
public:
    // Table black, then the daily scheme on the current background. The canvas is the owner
    // pane's (null: nothing is drawn).
    // The settings come from the source (null: the stored settings); it outlives the graph. Then
    // ResetGraph(1) and LoadSpans(1).
    explicit CGraph(const CCanvas* canvas, const IChartSettings* settings = nullptr);
    ~CGraph() override;
    CGraph(const CGraph&) = delete;
    CGraph& operator=(const CGraph&) = delete;

    // The lock that guards the stock records (null: the caller is alone with the records).
    void SetRecordLock(plat::RecordLock* lock) { recordLock = lock; }
    // The document whose calendar day ends a load and whose market events are drawn (null:
    // none); its universe's record lock becomes the graph's.
    void SetDocument(CQuoDoc* document);
    void SetIcons(IChartIcons* source) { icons = source; }
    const IChartSettings& SettingsSource() const { return *settingsSource; }

    // ---- Loading (GraphLoad.cpp) ----
    // The finance chart's stock (kind 0, whose copy carries the fundamentals): 1 when it is not
    // null.
    virtual int SetStock(CStock* target);
    // No text a pane holds is a chart: always 0.
    virtual int LoadFromText(int type, std::string_view text);
    // Empty bars and series, the term of the kind and the settings snapshot.
    void ResetGraph(int kind);
    // The newest bars of the stock's chart file of the kind (1-3): 1 when any were read.
    int LoadFromChartDb(int kind, CStock* target);
    // The position, the period marks, the monthly-report file, the series; the monthly report
    // ratios of the stock. 0 when no bar is loaded.
    virtual int SetPosition(int kind, CStock* target, int shares, int buyPrice, int sellPrice,
                            const char* buyDate, const char* sellDate);
    // The slot of a date text of the kind (see GraphLoad.cpp); barCount - 1 when none matches.
    int DateToIndex(int kind, const char* text) const;
    // The stock's event file into events: 1 when it was read (events then set, maybe empty).
    int LoadEventFile();
    // The monthly-report file of the stock as copied (ordinary stocks of sectors 1-33 and the
    // index 1001) into the monthly figures: each row's two on every bar of its month, and the
    // newest row's month into the stock (under the exclusive record lock for that write). A
    // malformed header leaves its message in loadMessage. 1 when the rows were read.
    int LoadMonthlyReportFile();
    // One month's figures on every slot whose date lies in that month; a figure of 0 leaves
    // the slot as it is.
    void StoreMonthlyReportRow(int year, int month, int value1, int value2);
    // What the last load has for the user (empty: nothing), taken by the pane: the pane shows
    // it after the load, since a message box inside a load would let queued reloads in.
    std::string TakeLoadMessage() { return std::exchange(loadMessage, {}); }
    void ClearEvents();
    // Copies the stock for the drawers (under the shared record lock): at every paint and copy.
    void CopyStock();

    // ---- Layout and price drawing (GraphLayout.cpp) ----
    // Fonts and metrics for the chart's size; nothing without a stock.
    void SetupFonts(ChartDC& dc, int width, int height, bool copyLayout);
    // The bands of one drawing, as LayOut places them.
    struct ChartBands {
        bool fits = false;  // false: not even one pixel per bar
        bool priceOnly = false;
        int priceTop = 0, priceHeight = 0;
        int stripTop = 0;
        int lowerTop = 0, lowerHeight = 0;
        int dateTop = 0;
        int headerWidth = 0;  // the header's width, to the value panel or the margin
    };
    // The layout of a drawing into the rectangle: the pitch, the value panel kept or dropped,
    // the bar area centred, the bands. Writes the geometry members; draws nothing. The fonts
    // (SetupFonts) must be made for the size first.
    ChartBands LayOut(int x, int y, int w, int h, bool labelAuto, bool copyLayout);
    // The stock has a price-only chart (sectors 38 and 39).
    bool IsPriceOnly() const { return stockCopy.sector == 38 || stockCopy.sector == 39; }
    // The whole chart into the rectangle.
    virtual void DrawChart(ChartDC& dc, int x, int y, int w, int h, bool labelAuto,
                           bool copyLayout);
    // A window's background under a chart: the box from (0, 0) of width x height in a colour.
    struct Backdrop {
        int width = 0, height = 0;
        uint32_t colour = 0;
    };
    // The backdrop filled, then the whole chart into the rectangle. The backdrop is left out
    // where the chart's pane backgrounds are opaque: they cover it whole.
    void DrawChartOnBackdrop(ChartDC& dc, const Backdrop& backdrop, int x, int y, int w, int h,
                             bool labelAuto);
    virtual void DrawChartFixed(ChartDC& dc, int x, int y, bool copyLayout);
    // The finance chart into the rectangle (GraphValuation.cpp).
    virtual void DrawValuation(ChartDC& dc, int x, int y, int w, int h, bool labelAuto);
    virtual void DrawValuationFixed(ChartDC& dc, int x, int y);
    // The cursor to the bar under the mouse, the header and the value panel redrawn: 1 when it
    // moved. Without a target it only moves (the window repaints the header from state).
    virtual int TrackCursor(ChartDC* dc, int x, int y, bool labelAuto);
    // Where TrackCursor would put the cursor for the mouse at (x, y).
    int CursorSlotAt(int x, int y) const;
    void FillChartBackground(ChartDC& dc, int x, int y, int w, int h) const;
    // The window background of a ChartBackColor: white, light blue, dark blue, black.
    static uint32_t BackgroundColour(int chartBackColor);
    void DrawPricePane(ChartDC& dc, int x, int y, int w, int h);
    void DrawPaneBackground(ChartDC& g, int x, int y, int w, int h, bool flat) const;
    // The pane backgrounds' gradient colours (from top to bottom; a flat pane takes the second).
    std::pair<uint32_t, uint32_t> PaneBackgroundColours() const;
    void DrawPeriodStripes(ChartDC& g, int x, int y, int w, int h, int n, int slotWidth,
                           bool flat) const;
    void DrawPriceLabels(ChartDC& dc, int x, int y, int w, int h);
    void DrawDateLabels(ChartDC& dc, int x, int y, int w, int h) const;
    void DrawEventMarks(ChartDC& dc, int x, int priceTop, int lowerTop, int w, int priceHeight,
                        int lowerHeight, bool copyLayout) const;
    void MeasureEventClearance(int slot, int paneHeight, int* above, int* below) const;
    void DrawCandleGlow(ChartDC& g, int x, int y, int w, int h, uint32_t up, uint32_t down) const;
    void DrawCandleHalo(ChartDC& g, int x, int y, int w, int h) const;
    void DrawVolumeGlow(ChartDC& g, int x, int y, int w, int h, uint32_t colour) const;
    void DrawVolumeHalo(ChartDC& g, int x, int y, int w, int h) const;
    void FillValuationBackground(ChartDC& g, int x, int y, int w, int h) const;

    // ---- Price-pane overlays and candles (GraphOverlay.cpp) ----
    // The rectangle is the price pane inside its label bands.
    // The line type's lines (and the close-area columns, the candle decoration) under the
    // candles.
    virtual void DrawPriceOverlay(ChartDC& g, int x, int y, int w, int h);
    void DrawMultiMovingAverages(ChartDC& g, int x, int y, int w, int h, bool glow) const;
    void DrawTradingAttention(ChartDC& g, int x, int y, int w, int h, bool glow) const;
    void DrawBollinger(ChartDC& g, int x, int y, int w, int h, bool glow) const;
    void DrawEnvelope1(ChartDC& g, int x, int y, int w, int h, bool glow) const;
    void DrawEnvelope2(ChartDC& g, int x, int y, int w, int h, bool glow) const;
    // The dashed reference lines and the candles.
    virtual void DrawCandles(ChartDC& g, int x, int y, int w, int h);
    // Line type 3: the buy and sell rings with their price labels.
    virtual void DrawTradeMarks(ChartDC& dc, int x, int y, int w, int h);

    // ---- Value panel (GraphLegend.cpp) ----
    // The cursor bar's prices, the period's extremes or the position, the line type's legend.
    virtual void DrawLegendPanel(ChartDC& dc, int x, int y, int w, int h);
    // One row at y + row * rowHeight: a label cell 4 rowHeights wide and the value cell, on the
    // background of an even or odd row; row then counts it. A null text or text colour leaves
    // the row out (uncounted); a null valueBack puts the value on the row's background.
    void DrawLegendRow(ChartDC& dc, int x, int y, int w, int rowHeight, int& row, const char* label,
                       const uint32_t* labelColour, const char* value, const uint32_t* valueColour,
                       const uint32_t* valueBack, bool sectionStart) const;
    void DrawPriceRows(ChartDC& dc, int x, int y, int w, int rowHeight, int& row) const;
    void DrawPositionRows(ChartDC& dc, int x, int y, int w, int rowHeight, int& row) const;
    void DrawMovingAverageRows(ChartDC& dc, int x, int y, int w, int rowHeight, int& row) const;
    void DrawTradingRows(ChartDC& dc, int x, int y, int w, int rowHeight, int& row) const;
    void DrawBollingerRows(ChartDC& dc, int x, int y, int w, int rowHeight, int& row) const;
    void DrawEnvelope1Rows(ChartDC& dc, int x, int y, int w, int rowHeight, int& row) const;
    void DrawEnvelope2Rows(ChartDC& dc, int x, int y, int w, int rowHeight, int& row) const;
    // A price or series value of the cursor bar as the panel writes it: hundredths for indices,
    // markets 13-15 and a bar with a close but no volume, else whole units; separators.
    std::string PanelPriceText(int64_t value) const;

    // ---- Lower pane (GraphLowerPane.cpp) ----
    virtual void DrawLowerPane(ChartDC& g, int x, int y, int w, int h);
    virtual void DrawLowerPaneLabels(ChartDC& dc, int x, int y, int w, int h);
    // Calendar changes and the dashed starts of the averages (the price pane draws it too).
    virtual void DrawDateGrid(ChartDC& g, int x, int y, int w, int h);
    void DrawVolumeGrid(ChartDC& g, int x, int y, int w, int h) const;
    void DrawVolumeBars(ChartDC& g, int x, int y, int w, int h);
    // x is the pane's right edge, w the axis column.
    void DrawVolumeAxis(ChartDC& dc, int x, int y, int w, int h) const;
    void DrawMaxVolumeLabel(ChartDC& dc, int x, int y, int w, int h) const;
    void DrawPositionValueGrid(ChartDC& g, int x, int y, int w, int h) const;
    void DrawPositionValueBars(ChartDC& g, int x, int y, int w, int h);
    void DrawPositionValueAxis(ChartDC& dc, int x, int y, int w, int h) const;
    void DrawPositionGainLabel(ChartDC& dc, int x, int y, int w, int h) const;
    void DrawChangeCentreLines(ChartDC& g, int x, int y, int w, int h) const;
    void DrawChangeVolumeBars(ChartDC& g, int x, int y, int w, int h) const;
    // The lower pane's scale lines: 1, 2 or 5 times a power of ten from half the scale (0: none).
    static int64_t ScaleStep(int64_t scale);
    // The trailing digits the lower pane's labels drop for a largest value: 0, 4, 8 or 12.
    static int DroppedDigits(int64_t value);

    // ---- Finance chart (GraphValuation.cpp) ----
    // One scale for every bar: a value v stands v·h / valuationScale pixels high (64 bits,
    // truncated) on the area's last row but one. The rectangle of each is the bar area's, but
    // for the axis (its column left of the area), the header and group-name bands and the table.
    void DrawValuationBody(ChartDC& dc, int x, int y, int w, int h);
    void DrawValuationAxis(ChartDC& dc, int x, int y, int w, int h) const;
    void DrawValuationBars(ChartDC& g, int x, int y, int w, int h) const;
    void DrawValuationLabels(ChartDC& dc, int x, int y, int w, int h) const;
    void DrawValuationGroupNames(ChartDC& dc, int x, int y, int w, int h) const;
    void DrawValuationHeader(ChartDC& dc, int x, int y, int w, int h);
    void DrawValuationTable(ChartDC& dc, int x, int y, int w, int h) const;
    // The finance chart's columns: 30 with the theoretical price (bsRiron), else 25.
    int ValuationColumns() const { return bsRiron ? 30 : 25; }
    // The stock's price in hundredths of a yen, as the finance chart's values are.
    int64_t ValuationPrice() const { return int64_t{stockCopy.price} * 10; }

    // ---- Header and strips (GraphHeader.cpp) ----
    void DrawHeader(ChartDC& dc, int x, int y, int w, int h, bool copyLayout);
    void DrawTitleLine(ChartDC& dc, int x, int y, int w, int h);
    void DrawTermLabel(ChartDC& dc, int x, int y, int w, int h);
    void DrawPriceLine(ChartDC& dc, int x, int y, int w, int h);
    void ClearHeader(ChartDC& dc, int chartLeft, int chartTop, int chartWidth, int headerH) const;
    void DrawSignalStrip(ChartDC& dc, int x, int y, int w, int h, bool copyLayout);
    void DrawSignalCells(ChartDC& dc, int x, int y, int w, int h);

    // ---- Reset and spans ----
    // Every bar, series, scalar and text to its start value (the chart is empty).
    void ResetSeries();
    // The spans and kairi limits of the period (1-3) from the settings, clamped to 5..50 and
    // 300..5000; another period keeps 5, 15, 25, 15, 1000, 2500.
    void LoadSpans(int kind);

    // ---- Colour schemes ----
    // Fills the colour table and schemeStyle: a scheme outside 0-23 is 0; the common entries
    // follow ChartBackColor as stored now (light 0-1, dark 2-3), entries 20-22 the background
    // argument.
    void BuildColorTable(int scheme, int background);
    // The scheme of the kind (1 DailyColor, 2 WeeklyColor, 3 MonthlyColor, other 0) on the
    // current background.
    virtual void ApplyColorScheme(int kind);

    // ---- Technical series ----
    // After a load and the position: split adjustment, position value, technical series,
    // extremes and texts, the stock's ratio texts, axes. Nothing without loaded bars.
    void FinishSeries();
    // Spans of the kind again, then the technical series alone: texts, extremes, axes and the
    // position value keep their values; the overlay range can only widen.
    virtual void Recalculate(int kind);
    void ComputePositionValue(int slot);
    void ComputeTechnicalSeries();
    void ComputeExtremesAndTexts();
    void ComputeAxes();

    // ---- Primitives (the pane rectangle, the value scale and the data; see GraphPrimitives) ----
    void DrawSeriesLine(ChartDC& g, int kind, int x, int y, int w, int h, int max, int min,
                        const int* series, uint32_t colour, int style, float width,
                        bool glow) const;
    void DrawSeriesLine64(ChartDC& g, int kind, int x, int y, int w, int h, int64_t max,
                          int64_t min, const int64_t* series, uint32_t colour, int style,
                          float width, bool glow) const;
    void DrawSeriesBand(ChartDC& g, int kind, int x, int y, int w, int h, int max, int min,
                        const int* seriesA, const int* seriesB, uint32_t colour,
                        const uint32_t* fillColour, float width, bool drawB, bool glow) const;
    void DrawSigmaLine(ChartDC& g, int kind, int x, int y, int w, int h, int max, int min,
                       const int* mean, const int* sigma, int k, uint32_t colour,
                       const uint32_t* fillColour, float width, bool glow) const;
    void DrawAreaColumns(ChartDC& g, int kind, int x, int y, int w, int h, int max, int min,
                         int baseOffset, const int* series, uint32_t colour) const;
    void DrawAreaColumnsFromZero(ChartDC& g, int kind, int x, int y, int w, int h, int max, int min,
                                 int baseOffset, const int* series, uint32_t colour) const;
    void DrawPositionColumns(ChartDC& g, int kind, int x, int y, int w, int h, int max, int min,
                             int baseOffset, int reference, const int* series, uint32_t gainColour,
                             uint32_t lossColour, int firstSlot, int exitSlot, int exitValue) const;
    // components: light red, green, blue, deep red, green, blue; clamped to 0..255 in place.
    void DrawCandle(ChartDC& g, int x, int yHigh, int w, int rangeHeight, int bodyTop,
                    int bodyHeight, uint32_t colour, int* components, int style, float width,
                    bool highlight) const;
    void DrawColumn(ChartDC& g, int x, int y, int w, int h, uint32_t colour, int* components,
                    int style, bool highlight) const;
    void DrawGradientBox(ChartDC& g, int x, int y, int w, int h, uint32_t outline, uint32_t colourA,
                         uint32_t colourB, int mode, bool highlight) const;
    void DrawBox(ChartDC& g, int x, int y, int w, int h, uint32_t outline, uint32_t fill) const;
    void DrawShadowBox(ChartDC& g, int x, int y, int w, int h, uint32_t outline, uint32_t fill,
                       bool shadow) const;

    // ---- Price grid and labels ----
    void DrawPriceGrid(ChartDC& g, int x, int y, int w, int h) const;
    void DrawPriceAxis(ChartDC& dc, int x, int y, int w, int h) const;
    void DrawHighLowLabels(ChartDC& dc, int x, int y, int w, int h) const;

    // The six channel entries of colour group 1 (rising), 2 (falling) or 3 (volume), as the
    // candle and column primitives take them (and clamp them in place).
    int* GroupChannels(int group) {
        return reinterpret_cast<int*>(&colors[28 + 7 * (std::clamp(group, 1, 3) - 1)]);
    }
    // The light colour of group 1-3 at an alpha (its channels read as 0..255).
    uint32_t GroupLight(int group, int alpha) const;

    // The step of a price grid over a range: 1, 2 or 5 times a power of ten near range / 4.
    static int NiceStep(int range);

    // ---- State (fields as the drawers of the chart read them) ----
    int kind = 1;
    int valuationValue = 0;  // read by the valuation panel
    // The finance chart's largest value, and the value at the top of its bar area (a tenth
    // more), both in hundredths of a yen.
    int64_t valuationMax = 0, valuationScale = 0;
    int shortSpan = 5, middleSpan = 15, longSpan = 25, bandSpan = 15;
    int shortKairi = 1000, longKairi = 2500;  // 1/10 000
    int showHistPanel = 0;
    int financeDataDisp = 0;
    int histPanelNoRoom = 0;
    int lineType = 0;
    int chartArea2 = 0, chartSignal = 0, chartEvent = 0, chartNumber = 0, bsNumber = 0, bsRiron = 0;
    int seriesFlag = 0;  // zeroed by every load; for the series code
    int fontKey = 0;
    // The three chart fonts as character heights in pixels (0 until the first drawing).
    int fontMain = 0, fontSmall = 0, fontLarge = 0;
    int markSize = 9;
    float lineWidth = 2.0f;
    int headerHeight = 0, dateBandHeight = 0, signalBandHeight = 0, axisWidth = 0,
        histPanelWidth = 0, rightMargin = 0;
    CStock* stock = nullptr;
    int loadedBars = 0;
    int cursorIndex = 0;
    int chartX = 0, chartY = 0, chartW = 0, chartH = 0;
    int plotX = 0, plotY = 0, plotW = 0, plotH = 0, barPitch = 0;

    // Series extremes and scales.
    int priceMax = 0, priceMaxIndex = 0, priceMin = 0, priceMinIndex = 0;
    int64_t volumeMax = 0;
    int volumeMaxSlot = 0;
    int64_t posValueMax = 0, posValueLast = 0;
    int posValueLastSlot = 0;
    int maxAbsChange = 0, changeAxisMax = 0;
    int overlayMax = 0, overlayMin = 0;
    int priceAxisMax = 0, priceAxisMin = 0;
    int64_t volumeAxisMax = 0, posAxisMax = 0;

    // The position shown.
    int posShares = 0, posBuyPrice = 0, posBuyIndex = 0, posSellPrice = 0, posSellIndex = 0;
    int64_t posAmount = 0;
    std::string posBuyDate, posSellDate;

    // Display texts ("---" for a missing value, empty before a load).
    std::string posBuyPriceText, posSellPriceText, priceMaxText, priceMinText, highRatioText,
        lowRatioText, firstRatioText, firstToHighText, firstToLowText, volumeMaxText, posGainText;

    // The settings as this load, paint or cursor move read them.
    ChartSettingsSnapshot settings;
    // The stock as the drawers read it (CopyStock).
    ChartStockCopy stockCopy;
    // The stock's own events (null: no event file).
    std::unique_ptr<std::vector<CKabuEvent>> events;

    std::string lastBarDate;
    // The message of the last load (see TakeLoadMessage).
    std::string loadMessage;
    std::array<std::string, kGraphSlots> barDate;

    // Bars.
    int periodMark[kGraphSlots];
    int barOpen[kGraphSlots], barHigh[kGraphSlots], barLow[kGraphSlots], barClose[kGraphSlots];
    int64_t barVolume[kGraphSlots];
    int barTurnover[kGraphSlots], barTurnoverClass[kGraphSlots], barChangeRatio[kGraphSlots];
    int barDivide[kGraphSlots], barDivRate[kGraphSlots];

    // Technical series.
    int64_t posValue[kGraphSlots];
    int barChange[kGraphSlots], barChangeRate[kGraphSlots];
    int maShort[kGraphSlots], maMiddle[kGraphSlots], maLong[kGraphSlots];
    int kairiShort[kGraphSlots], kairiLong[kGraphSlots];
    int envUpper1[kGraphSlots], envLower1[kGraphSlots], envUpper2[kGraphSlots],
        envLower2[kGraphSlots], envUpper3[kGraphSlots], envLower3[kGraphSlots];
    int envLongUpper[kGraphSlots], envLongLower[kGraphSlots];
    int bandMa[kGraphSlots], bandSigma[kGraphSlots];
    int64_t volumeMaShort[kGraphSlots], volumeMaMiddle[kGraphSlots], volumeMaLong[kGraphSlots];
    int rsi15[kGraphSlots], volumeRatio15[kGraphSlots], psychoLine15[kGraphSlots];
    // The monthly-report series (-10000: none). 0 and 1 are the month's two figures, percent
    // times 100 (0-99999), filled by LoadMonthlyReportFile.
    int reportValues[6][kGraphSlots];
    int64_t maMatrix[kGraphSlots][kGraphSlots];

    // Colour table: entries 28-33, 35-40 and 42-47 hold plain channel values (0-255 once
    // clamped by the primitives), the others ARGB.
    int schemeStyle = 0;
    uint32_t colors[kColorEntries];

private:
    // What the series read of the stock, copied under the shared record lock.
    struct StockView {
        bool present = false;
        bool equity = false;
        int market = 0;
        int unit = 1;  // trading unit for ordinary stocks, else 1
        int price = 0;
        std::string code;
    };
    StockView ViewStock() const;
    // DrawChart, over the backdrop when one is given (filled once the bands are laid out).
    void DrawLaidOut(ChartDC& dc, int x, int y, int w, int h, bool labelAuto, bool copyLayout,
                     const Backdrop* backdrop);
    void FillBackdrop(ChartDC& dc, const Backdrop& backdrop, const ChartBands& bands) const;
    // The slots the candle and volume decorations go over in an area w wide: their count and
    // width; a width of 0 (nothing to draw) when the bars are under two pixels or the stock has
    // no price.
    std::pair<int, int> DecorationSlots(int w) const;
    // The stock's ratio texts, under the exclusive record lock for this call only.
    void FormatStockRatios() const;

    plat::RecordLock* recordLock = nullptr;
    const IChartSettings* settingsSource = nullptr;
    CQuoDoc* doc = nullptr;
    IChartIcons* icons = nullptr;
    // The font selected on the target by the drawing code (0: the target's own).
    int selectedFont_ = 0;
    void SelectFont(ChartDC& dc, int pixelHeight);
    // Step 7 of SetPosition: the monthly chart's one- and two-year close ratios into the stock.
    void StoreReportRatios(int latestMonth);
    // The dated slots as runs of neighbours in one month (YYYY * 100 + MM), so that a file's
    // rows find their slots without comparing every date.
    struct MonthRuns {
        struct Run {
            int month, first, end;
        };
        std::array<Run, kGraphSlots> runs;
        int count = 0;
        bool ascending = true;         // each run's month after the one before: one run a month
        int lowest = 0, highest = -1;  // the months of the runs lie within these
        // The month of a row as a run's month (YYYY * 100 + MM), -1 when it begins no date.
        static int KeyOf(int year, int month);
        // False when no run can be the row's month (most rows of a daily chart's file).
        bool MayHold(int year, int month) const {
            const int key = KeyOf(year, month);
            return key >= lowest && key <= highest;
        }
    };
    void MonthRunsOfSlots(MonthRuns& months) const;
    void StoreMonthlyReportRow(const MonthRuns& months, int year, int month, int value1,
                               int value2);
    void ComputePeriodMarks(int closingMonth);
    // The stock as the last FinishSeries read it.
    StockView view_;
};

// The multiple value / divisor in tenths: the hundredths rounded half away from zero, then the
// tenths written ("1.2" for 1.249 and for 1.29, "1.0" for 0.995); empty when the divisor is not
// positive or the value negative. The finance chart's PBR from the asset value and its
// theoretical PER.
std::string FormatRatioTenths(int64_t value, int64_t divisor);
