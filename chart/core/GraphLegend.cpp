// The value panel right of the price axis: the cursor bar's prices, the period's extremes (or
// the position of line type 3) and the legend of the line type, each legend row in the colour of
// its line. Rows alternate two backgrounds; a darker separator starts each section.
#include <algorithm>
#include <string>

#include "chart/core/Graph.h"
#include "data/common/Helpers.h"
#include "data/common/NumberTexts.h"
#include "data/stock/Stock.h"

namespace {

// "+1.25%", "+0.00%", "-0.50%": hundredths of a percent, no separators.
constexpr NumberForm kSignedPercent{
    .decimals = 2, .grouped = false, .sign = Signs::kPlusFromZero, .suffix = "%"};

std::string SignedPercent(int64_t permyriad) {
    return NumberText(permyriad, kSignedPercent);
}

// The frame's rows by line type (0-6).
constexpr int kFrameRows[] = {0, 17, 16, 15, 17, 18, 16};

// Row separators: plain greys, lighter on the light backgrounds.
constexpr uint32_t kSeparatorLight = 0xFFD9D9D9u, kSectionLight = 0xFFB0B0B0u;
constexpr uint32_t kSeparatorDark = 0xFF484848u, kSectionDark = 0xFF6C6C6Cu;

// A span's label by period: "25日線", "13週線", "24月線".
std::string SpanLabel(int kind, int span) {
    const char* unit = kind == 2 ? "週" : kind == 3 ? "月" : "日";
    return std::to_string(span) + unit + "線";
}

// "25日乖離".
std::string KairiLabel(int kind, int span) {
    // Shares the unit choice of SpanLabel: kind 2 is weekly, 3 monthly, and other kinds fall back
    // to 日, so span 13 with kind 2 reads "13週乖離".
    const char* unit = kind == 2 ? "週" : kind == 3 ? "月" : "日";
    return std::to_string(span) + unit + "乖離";
}

// "5日+10%", "26週-25%".
std::string EnvelopeLabel(int kind, int span, char sign, int percent) {
    const char* unit = kind == 2 ? "週" : kind == 3 ? "月" : "日";
    return std::to_string(span) + unit + sign + std::to_string(percent) + "%";
}

// Prices in hundredths: indices, markets 13-15, and a cursor bar with a close but no volume.
bool PricesInHundredths(const CGraph& g) {
    // ResetGraph sets the cursor to barCount - 1, which is -1 when there are no bars, so each
    // reader of the series clamps it before subscripting.
    const int c = std::clamp(g.cursorIndex, 0, kGraphSlots - 1);
    const ChartStockCopy& stock = g.stockCopy;
    // The cursor bar takes part in the choice, so moving the cursor can switch the number format
    // of the whole panel.
    return (stock.market >= 13 && stock.market <= 15) || IsIndexCode1001(stock.code) ||
           IsIndexCode1003(stock.code) || (g.barClose[c] != 0 && g.barVolume[c] == 0);
}

}  // namespace

// Takes 64 bits because the Bollinger rows pass sums such as mean + 3 * sigma. Rows that go
// through here share one decision on decimals within a drawing.
std::string CGraph::PanelPriceText(int64_t value) const {
    return PricesInHundredths(*this) ? FixedPointText(value, 2) : SignedThousandsText(value);
}

void CGraph::DrawLegendPanel(ChartDC& dc, int x, int y, int w, int h) {
    if (!stock || settings.ChartNoNumber()) return;
    const int c = std::clamp(cursorIndex, 0, kGraphSlots - 1);
    // An empty slot has no date to measure; its rows keep the height of a dated one.
    const int rowHeight = dc.GetTextExtent(barDate[c].empty() ? "0" : barDate[c]).cy + 1;
    // The frame is drawn before the rows, so its height comes from the table and not from
    // counting. With chartArea2 at 0, line type 1 gives 7 price rows, 7 position rows and 3
    // averages, hence 17. Adding or removing a row in a section method means changing kFrameRows
    // too.
    const int count = lineType >= 0 && lineType <= 6 ? kFrameRows[lineType] : 0;
    // The panel is inset by a twentieth on the left while its right edge stays put: w = 200 moves
    // x by 10 and leaves 190.
    const int d = w / 20;
    x += d;
    w -= d;
    // Two outlines one pixel apart, the colors[2] one up and to the left of the colors[0] one,
    // give the frame a raised edge. The rows then start one pixel further down, inside it.
    DrawRect(dc, x - 3, y - 1, w + 3, count * rowHeight + 1, colors[2]);
    DrawRect(dc, x - 2, y, w + 4, count * rowHeight + 2, colors[0]);
    y += 1;
    // The counter is passed by reference through the section methods, and DrawLegendRow advances
    // it. The order of the calls therefore fixes each row's height on the panel as well as its
    // background.
    int row = 0;
    DrawPriceRows(dc, x, y, w, rowHeight, row);
    DrawPositionRows(dc, x, y, w, rowHeight, row);
    switch (lineType) {
        case 1:
        case 2:
            DrawMovingAverageRows(dc, x, y, w, rowHeight, row);
            break;
        case 3:
            DrawTradingRows(dc, x, y, w, rowHeight, row);
            break;
        case 4:
            DrawBollingerRows(dc, x, y, w, rowHeight, row);
            break;
        case 5:
            DrawEnvelope1Rows(dc, x, y, w, rowHeight, row);
            break;
        case 6:
            DrawEnvelope2Rows(dc, x, y, w, rowHeight, row);
            break;
        default:
            break;
    }
    (void)h;
}

void CGraph::DrawLegendRow(ChartDC& dc, int x, int y, int w, int rowHeight, int& row,
                           const char* label, const uint32_t* labelColour, const char* value,
                           const uint32_t* valueColour, const uint32_t* valueBack,
                           bool sectionStart) const {
    // Returns before the counter moves, so a row that lacks a text or colour leaves no gap and the
    // alternation of backgrounds stays intact.
    if (!label || !labelColour || !value || !valueColour) return;
    const int r = row++;
    const int top = y + r * rowHeight;
    // Parity runs on across section boundaries, because the sections share one counter.
    const uint32_t back = r % 2 == 0 ? colors[9] : colors[10];
    // The label column grows with the font. With rowHeight 15 and w 190 it takes 60 pixels and the
    // value box the remaining 130 plus one.
    const int labelWidth = 4 * rowHeight;
    DrawLabelBox(dc, x, top, labelWidth, rowHeight, *labelColour, back, label, back);
    // A given valueBack fills only the value box; the label keeps the alternating background, so a
    // highlighted value still reads as part of its row.
    DrawLabelBox(dc, x + labelWidth, top, w - labelWidth + 1, rowHeight, *valueColour,
                 valueBack ? *valueBack : back, value, back);
    const bool dark = settings.IsDarkBack();
    const uint32_t grey = dark ? kSeparatorDark : kSeparatorLight;
    // The separators come after both boxes, which would otherwise paint over them.
    FillRect(dc, x + labelWidth + 1, top, 1, rowHeight, grey);
    // The first row gets no line at its top since the frame's edge already lies just above it; its
    // sectionStart flag has no effect.
    if (r > 0) {
        const uint32_t line = sectionStart ? (dark ? kSectionDark : kSectionLight) : grey;
        FillRect(dc, x - 1, top, w + 2, 1, line);
    }
}

// Adds six rows for the cursor's bar, plus the volume row when the lower pane shows volume.
void CGraph::DrawPriceRows(ChartDC& dc, int x, int y, int w, int rowHeight, int& row) const {
    const int c = std::clamp(cursorIndex, 0, kGraphSlots - 1);
    const auto add = [&](const std::string& label, int labelColour, const std::string& value,
                         uint32_t valueColour, const uint32_t* back, bool start) {
        // The label, the value and the colour live only as long as this call, so the pointers must
        // not be kept beyond the drawing of the row.
        DrawLegendRow(dc, x, y, w, rowHeight, row, label.c_str(), &colors[labelColour],
                      value.c_str(), &valueColour, back, start);
    };
    // When the cursor stands on a bar that reaches the period's extreme, the value is drawn
    // inverted, in the same colours as the 最高値 and 最安値 rows below. The test compares prices, so a
    // later bar that equals the extreme is marked as well.
    const bool highIsMax = barHigh[c] == priceMax, lowIsMin = barLow[c] == priceMin;
    add("始値", 3, PanelPriceText(barOpen[c]), colors[3], nullptr, true);
    add("高値", 34, PanelPriceText(barHigh[c]), highIsMax ? colors[4] : colors[34],
        highIsMax ? &colors[34] : nullptr, false);
    add("安値", 41, PanelPriceText(barLow[c]), lowIsMin ? colors[4] : colors[41],
        lowIsMin ? &colors[41] : nullptr, false);
    add("終値", 3, PanelPriceText(barClose[c]), colors[3], nullptr, false);

    // The change as the prices are written: "+1,234" or "0" in whole units, "+0.00" in
    // hundredths.
    const int change = barChange[c];
    const std::string changeText =
        PricesInHundredths(*this)
            ? NumberText(change, NumberForm{.decimals = 2, .sign = Signs::kPlusFromZero})
            : NumberText(change, NumberForm{.sign = Signs::kPlusMinus});
    // The comparison is with the previous bar, so its label follows the period of the chart: week
    // for kind 2, month for kind 3, otherwise day.
    const char* changeLabel = kind == 2 ? "前週比" : kind == 3 ? "前月比" : "前日比";
    // An unchanged price takes the colour of a rise; the rate row below follows the same rule.
    const uint32_t changeColour = change < 0 ? colors[41] : colors[34];
    add(changeLabel, 3, changeText, changeColour, nullptr, false);
    add("騰落率", 3, SignedPercent(barChangeRate[c]),
        barChangeRate[c] < 0 ? colors[41] : colors[34], nullptr, false);
    // The condition has to agree with the 最出来 row in DrawPositionRows, as kFrameRows counts both
    // volume rows for the types that have them. Line type 3 is excluded because its lower pane
    // shows the position's value instead.
    if (chartArea2 == 0 && lineType != 0 && lineType != 3)
        add("出来高", 48, SignedThousandsText(barVolume[c]), colors[48], nullptr, false);
}

void CGraph::DrawPositionRows(ChartDC& dc, int x, int y, int w, int rowHeight, int& row) const {
    const int c = std::clamp(cursorIndex, 0, kGraphSlots - 1);
    const auto add = [&](const std::string& label, uint32_t labelColour, const std::string& value,
                         uint32_t valueColour, const uint32_t* back, bool start) {
        DrawLegendRow(dc, x, y, w, rowHeight, row, label.c_str(), &labelColour, value.c_str(),
                      &valueColour, back, start);
    };
    if (lineType == 3) {
        // A sale in an earlier slot than the purchase is a short position, and the rows then list
        // the sale first. Sell slot 10 and buy slot 40 give 売付日, 売値, 買付日, 買値; equal slots count as
        // bought first.
        const bool sellFirst = posSellIndex < posBuyIndex;
        // Without shares the same four fields hold the reference that SetPosition fills in, so
        // only the labels change, to those of a followed stock.
        const bool held = posShares != 0;
        const auto dateLabel = [&](bool buy) { return buy ? "買付日" : "売付日"; };
        const auto priceLabel = [&](bool buy) { return buy ? "買値" : "売値"; };
        const bool earlierBuy = !sellFirst;
        const std::string& earlierDate = earlierBuy ? posBuyDate : posSellDate;
        const std::string& laterDate = earlierBuy ? posSellDate : posBuyDate;
        const int earlierPrice = earlierBuy ? posBuyPrice : posSellPrice;
        const int laterPrice = earlierBuy ? posSellPrice : posBuyPrice;
        // The colour of the later price is judged on the newest bar, not on the cursor's, and so
        // does not change as the cursor moves.
        const int newest = std::clamp(barCount - 1, 0, kGraphSlots - 1);
        const uint32_t laterBack = posValue[newest] < posAmount ? colors[41] : colors[34];
        add(held ? dateLabel(earlierBuy) : "フォロー日", colors[3], earlierDate, colors[3], nullptr,
            true);
        add(held ? priceLabel(earlierBuy) : "基準株価", colors[3], PanelPriceText(earlierPrice),
            colors[4], &colors[48], false);
        add(held ? dateLabel(!earlierBuy) : "更新日", colors[3], laterDate, colors[3], nullptr,
            false);
        add(held ? priceLabel(!earlierBuy) : "更新値", colors[3], PanelPriceText(laterPrice),
            colors[4], &laterBack, false);
        // Leaving here keeps this section at four rows for line type 3; the period's extremes and
        // ratios belong to the other types.
        return;
    }
    add("最高値", colors[34], priceMaxText, colors[4], &colors[34], true);
    add("最安値", colors[41], priceMinText, colors[4], &colors[41], false);
    if (chartArea2 == 0 && lineType != 0)
        add("最出来", colors[48], volumeMaxText, colors[4], &colors[48], false);
    // The rows under the extremes depend on the line type: none for the Bollinger bands, one
    // deviation for type 5, two for type 6, and four ratios for the rest.
    switch (lineType) {
        case 4:
            break;
        case 5:
        case 6:
            add(KairiLabel(kind, shortSpan), colors[63], SignedPercent(kairiShort[c]), colors[63],
                nullptr, false);
            if (lineType == 6)
                add(KairiLabel(kind, longSpan), colors[65], SignedPercent(kairiLong[c]), colors[65],
                    nullptr, false);
            break;
        default: {
            // These two rows have fixed colours whatever their value: the ratio to the high uses
            // that of falls, the ratio to the low that of rises.
            add("高値比", colors[41], highRatioText, colors[41], nullptr, false);
            add("安値比", colors[34], lowRatioText, colors[34], nullptr, false);
            // Only the finished text is at hand, so its first character tells the sign. An empty
            // text counts as not down.
            const bool down = !firstRatioText.empty() && firstRatioText[0] == '-';
            add("当初比", colors[3], firstRatioText, down ? colors[41] : colors[34], nullptr,
                false);
            add("基準比", colors[3], stockCopy.deviationText, colors[3], nullptr, false);
            break;
        }
    }
}

void CGraph::DrawMovingAverageRows(ChartDC& dc, int x, int y, int w, int rowHeight,
                                   int& row) const {
    const int c = std::clamp(cursorIndex, 0, kGraphSlots - 1);
    const auto add = [&](int span, const int* series, int colour, bool start) {
        // The temporary strings last until the end of this full expression, which covers the whole
        // call that reads their c_str pointers.
        DrawLegendRow(dc, x, y, w, rowHeight, row, SpanLabel(kind, span).c_str(), &colors[colour],
                      PanelPriceText(series[c]).c_str(), &colors[colour], nullptr, start);
    };
    add(shortSpan, maShort, 63, true);
    // Line type 2 has no middle average, which is why its frame is one row shorter than that of
    // type 1.
    if (lineType != 2) add(middleSpan, maMiddle, 64, false);
    add(longSpan, maLong, 65, false);
}

void CGraph::DrawTradingRows(ChartDC& dc, int x, int y, int w, int rowHeight, int& row) const {
    const int c = std::clamp(cursorIndex, 0, kGraphSlots - 1);
    const auto add = [&](const std::string& label, uint32_t labelColour, const std::string& value,
                         uint32_t valueColour, bool start) {
        DrawLegendRow(dc, x, y, w, rowHeight, row, label.c_str(), &labelColour, value.c_str(),
                      &valueColour, nullptr, start);
    };
    add(SpanLabel(kind, shortSpan), colors[63], PanelPriceText(maShort[c]), colors[63], true);
    add(SpanLabel(kind, longSpan), colors[65], PanelPriceText(maLong[c]), colors[65], false);

    // Amounts: whole yen for ordinary stocks, hundredths (unsigned) for other codes.
    const bool equity = IsEquityCode(stockCopy.code);
    const auto amount = [&](int64_t a) {
        // The three empty sign strings suppress the mark for plus, minus and zero alike, since the
        // label already says that this is an amount.
        return equity ? SignedThousandsText(a)
                      : NumberText(a, NumberForm{.decimals = 2, .sign = {"", "", ""}});
    };
    const bool held = posShares != 0;
    // A slot with no position value has 0 here. Treating that as a gain of 0 avoids showing the
    // whole amount as a loss: with posAmount 500,000 it would otherwise read -500,000.
    const int64_t value = posValue[c];
    // 64 bits throughout: a position's gain passes 2^31 yen easily.
    const int64_t gain = value > 0 ? SaturatingSub(value, posAmount) : 0;
    std::string gainText;
    // Zero gets a bare "0" for both kinds of code, so an index position does not show decimals
    // there.
    if (gain == 0) {
        gainText = "0";
    } else if (equity) {
        gainText = NumberText(gain, NumberForm{.grouped = false, .sign = Signs::kPlusMinus});
    } else {
        gainText = NumberText(gain, NumberForm{.decimals = 2, .sign = Signs::kPlusMinus});
    }
    // Hundredths of a percent, as SignedPercent expects: a gain of 25,000 on 500,000 is
    // 250,000,000 / 500,000 = 500, shown as "+5.00%". The product saturates instead of wrapping
    // for huge gains.
    const int64_t ratio = DivRound64(SaturatingMul(gain, 10000), posAmount, true);
    add(held ? "評価額" : "単位額", colors[3], amount(value), colors[48], false);
    add(held ? "純損益" : "基準株価比", colors[3], gainText, gain < 0 ? colors[41] : colors[34],
        false);
    // A zero gain is written without a sign, where SignedPercent would give "+0.00%".
    add("損益率", colors[3], gain == 0 ? std::string("0.00%") : SignedPercent(ratio),
        ratio < 0 ? colors[41] : colors[34], false);
}

void CGraph::DrawBollingerRows(ChartDC& dc, int x, int y, int w, int rowHeight, int& row) const {
    const int c = std::clamp(cursorIndex, 0, kGraphSlots - 1);
    const auto add = [&](const std::string& label, int64_t value, int colour, bool start) {
        DrawLegendRow(dc, x, y, w, rowHeight, row, label.c_str(), &colors[colour],
                      PanelPriceText(value).c_str(), &colors[colour], nullptr, start);
    };
    // Widened to 64 bits before multiplying, so that three sigmas added to the mean cannot
    // overflow an int.
    const int64_t mean = bandMa[c], sigma = bandSigma[c];
    add("+3σ線", mean + 3 * sigma, 54, true);
    add("+2σ線", mean + 2 * sigma, 56, false);
    add("+1σ線", mean + sigma, 67, false);
    add(SpanLabel(kind, bandSpan), mean, 66, false);
    // A wide band can fall below zero, which no price does, so the lower rows stop at 0: mean 1000
    // and sigma 400 give 600, 200 and, instead of -200, 0.
    add("-1σ線", std::max<int64_t>(0, mean - sigma), 67, false);
    add("-2σ線", std::max<int64_t>(0, mean - 2 * sigma), 56, false);
    add("-3σ線", std::max<int64_t>(0, mean - 3 * sigma), 54, false);
}

void CGraph::DrawEnvelope1Rows(ChartDC& dc, int x, int y, int w, int rowHeight, int& row) const {
    const int c = std::clamp(cursorIndex, 0, kGraphSlots - 1);
    const auto add = [&](const std::string& label, int value, int colour, bool start) {
        DrawLegendRow(dc, x, y, w, rowHeight, row, label.c_str(), &colors[colour],
                      PanelPriceText(value).c_str(), &colors[colour], nullptr, start);
    };
    // shortKairi is in hundredths of a percent. The outer labels multiply before dividing, so
    // fractions are cut only once: 250 gives 2, 5 and 7 percent, not 2, 4 and 6.
    const int percent = shortKairi / 100;
    // Rows run from the highest line down to the lowest, with the average between the two halves
    // as on the chart.
    add(EnvelopeLabel(kind, shortSpan, '+', 3 * shortKairi / 100), envUpper3[c], 34, true);
    add(EnvelopeLabel(kind, shortSpan, '+', 2 * shortKairi / 100), envUpper2[c], 34, false);
    add(EnvelopeLabel(kind, shortSpan, '+', percent), envUpper1[c], 34, false);
    add(SpanLabel(kind, shortSpan), maShort[c], 63, false);
    add(EnvelopeLabel(kind, shortSpan, '-', percent), envLower1[c], 41, false);
    add(EnvelopeLabel(kind, shortSpan, '-', 2 * shortKairi / 100), envLower2[c], 41, false);
    add(EnvelopeLabel(kind, shortSpan, '-', 3 * shortKairi / 100), envLower3[c], 41, false);
}

void CGraph::DrawEnvelope2Rows(ChartDC& dc, int x, int y, int w, int rowHeight, int& row) const {
    const int c = std::clamp(cursorIndex, 0, kGraphSlots - 1);
    const auto add = [&](const std::string& label, int value, int colour, bool highlight,
                         bool start) {
        DrawLegendRow(dc, x, y, w, rowHeight, row, label.c_str(), &colors[colour],
                      PanelPriceText(value).c_str(), highlight ? &colors[4] : &colors[colour],
                      highlight ? &colors[colour] : nullptr, start);
    };
    // The short band highlighted where it reaches beyond the long one.
    const bool upperOut = 0 < envLongUpper[c] && envLongUpper[c] < envUpper1[c];
    // Both tests are strict, so equal or still empty (zero) values are not highlighted, and the
    // upper one also requires a long band above 0. A short lower line at 880 under a long one at
    // 900 is highlighted.
    const bool lowerOut = envLower1[c] < envLongLower[c];
    // The long band's rows enclose those of the short band, the order the lines have while the
    // short band lies inside.
    add(EnvelopeLabel(kind, longSpan, '+', longKairi / 100), envLongUpper[c], 57, false, true);
    add(EnvelopeLabel(kind, shortSpan, '+', shortKairi / 100), envUpper1[c], 54, upperOut, false);
    add(EnvelopeLabel(kind, shortSpan, '-', shortKairi / 100), envLower1[c], 54, lowerOut, false);
    add(EnvelopeLabel(kind, longSpan, '-', longKairi / 100), envLongLower[c], 57, false, false);
}
