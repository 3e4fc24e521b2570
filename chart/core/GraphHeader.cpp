// The header over the bars (the stock, its market, the period and the cursor bar's values) and
// the volume strip between the panes.
#include <string>

#include "chart/core/ChartTexts.h"
#include "chart/core/Graph.h"

namespace {

// Paints the text rows above the bars and the strip under the price pane, from the bar arrays and
// stockCopy. DrawHeader stacks a title row, a period label and a price line; the last two read the
// bar at cursorIndex, or the newest bar when the cursor holds no valid slot. DrawSignalStrip shows
// either date labels or a row of cells. These drawers use axisWidth, dateBandHeight, barPitch and
// the font sizes as they find them, so SetupFonts and LayOut have to run first.
constexpr uint32_t kBadgeBack = 0xFFFFECECu;

}  // namespace

void CGraph::DrawHeader(ChartDC& dc, int x, int y, int w, int h, bool) {
    if (!stock || settings.ChartNoNumber()) return;
    DrawTitleLine(dc, x, y, w, h);
    // With h 42 and a date band of 17 the label starts at y + 6, and the price line below it at y
    // + 23.
    DrawTermLabel(dc, x, y + 3 * h / 20, w - axisWidth, h);
    DrawPriceLine(dc, x, y + 3 * h / 20 + dateBandHeight, w - axisWidth, h - dateBandHeight);
}

void CGraph::DrawTitleLine(ChartDC& dc, int x, int y, int w, int h) {
    const int previous = selectedFont_;
    SelectFont(dc, fontLarge);
    const std::string title = "　" + HeaderTitle(stockCopy);
    const TextExtent te = dc.GetTextExtent(title);
    int m = 0;
    int iconW = 0, iconH = 0;
    if (lineType != 0 && icons) {
        const int icon = HeaderTrendIcon(stockCopy, settings.ColorSet());
        if (icons->IconSize(icon, &iconW, &iconH) && iconW > 0 && iconH > 0) {
            // An icon less than half as tall as the text is enlarged by a whole factor: text 30
            // and icon 12 give s = 2, and the title then moves right by half the added width.
            if (te.cy > 2 * iconH) {
                const int s = te.cy / iconH;
                icons->DrawIconStretchedOnWhite(dc, icon, x, y + (te.cy - s * iconH) * 2 / 3,
                                                s * iconW, s * iconH);
                m = (s * iconW - iconW) / 2;
            } else {
                icons->DrawIconOnWhite(dc, icon, x, y + (te.cy - iconH) * 2 / 3);
            }
        }
    }
    DrawText(dc, x + m, y, te.cx, h - 1, colors[3], &colors[8], title, textflag::kLeft);
    // The former font has to be back before the label is measured, since its extent sizes the
    // filled box.
    SelectFont(dc, previous);

    const std::string label = HeaderMarketLabel(stockCopy, lineType);
    if (label.empty()) return;
    const int left = x + m + te.cx + dc.GetTextExtent(" ").cx;
    const TextExtent le = dc.GetTextExtent(label);
    const int top = y + 3 * h / 20;
    FillRect(dc, left, top, le.cx, le.cy, colors[11]);
    DrawText(dc, left, top, le.cx, h - 1, colors[3], &colors[8], label, textflag::kLeft);
    (void)w;
}

void CGraph::DrawTermLabel(ChartDC& dc, int x, int y, int w, int h) {
    // Without bars barCount - 1 is -1; the range check below then hands an empty date to
    // HeaderTermLabel.
    const int slot = cursorIndex >= 0 && cursorIndex < kGraphSlots ? cursorIndex : barCount - 1;
    const std::string label =
        HeaderTermLabel(kind, slot >= 0 && slot < kGraphSlots ? barDate[slot] : std::string());
    const TextExtent te = dc.GetTextExtent(label);
    int used = te.cx;
    DrawText(dc, x + w - used, y, te.cx, h - 1, colors[3], &colors[8], label, textflag::kRight);
    if (!stockCopy.benefit || lineType == 0) return;
    struct Part {
        std::string text;
        uint32_t colour;
    } const parts[] = {{" ", colors[3]}, {stockCopy.benefitText, colors[3]}, {"優待", colors[73]}};
    // used grows leftwards from the right edge, so the parts read in reverse on screen: 優待, the
    // benefit text, the space, then the period label.
    for (const Part& p : parts) {
        const TextExtent pe = dc.GetTextExtent(p.text);
        used += pe.cx;
        const int left = x + w - used;
        FillRect(dc, left, y, pe.cx, pe.cy, kBadgeBack);
        DrawText(dc, left, y, pe.cx, h - 1, p.colour, &colors[8], p.text, textflag::kRight);
    }
}

void CGraph::DrawPriceLine(ChartDC& dc, int x, int y, int w, int h) {
    const int slot = cursorIndex >= 0 && cursorIndex < kGraphSlots ? cursorIndex : barCount - 1;
    if (slot < 0 || slot >= kGraphSlots) return;
    // One choice of price format, made from this bar's close and volume, serves the four prices.
    const bool hundredths = HeaderPricesInHundredths(stockCopy, barClose[slot], barVolume[slot]);
    const auto price = [&](int value) { return HeaderPriceText(value, hundredths); };
    const std::string texts[] = {HeaderChangeText(kind, barChangeRate[slot]),
                                 "　終値 " + price(barClose[slot]), "　安値 " + price(barLow[slot]),
                                 "　高値 " + price(barHigh[slot]),
                                 "　始値 " + price(barOpen[slot])};
    int right = x + w;
    // Placed from the right edge leftwards, so the row reads open, high, low, close, change.
    for (const std::string& text : texts) {
        const TextExtent te = dc.GetTextExtent(text);
        right -= te.cx;
        DrawText(dc, right, y, te.cx, h - 1, colors[3], &colors[8], text, textflag::kLeft);
    }
}

void CGraph::ClearHeader(ChartDC& dc, int chartLeft, int chartTop, int chartWidth,
                         int headerH) const {
    if (stock) FillChartBackground(dc, chartLeft, chartTop, chartWidth, headerH);
}

void CGraph::DrawSignalStrip(ChartDC& dc, int x, int y, int w, int h, bool) {
    if (lineType == 0) return;
    if (!chartSignal) {
        DrawDateLabels(dc, x, y, w, h);
        return;
    }
    DrawSignalCells(dc, x, y + 2, w, h - 4);
}

void CGraph::DrawSignalCells(ChartDC& dc, int x, int y, int w, int h) {
    const int n = std::min(barCount, kGraphSlots);
    if (n <= 0) return;
    // For 100 bars at pitch 6 the pane is 601 wide, and the division drops the spare pixel.
    const int p = w / n;
    const int lineH = 2 * h / 5;
    const int cellTop = y + lineH;
    const int cellH = h - lineH;
    // Bars from the chart file carry no turnover class or change ratio: every cell neutral.
    for (int i = 0; i < n; ++i) {
        const int pos = i * p;
        if (barPitch == 1) {
            DrawBox(dc, x + pos, cellTop, p, cellH, colors[0], 0xFFFFFFFFu);
        } else if (barPitch <= 5) {
            // Pitch 3 fills its slot from the left edge, pitch 5 leaves a pixel free on both
            // sides, and pitches 2 and 4 leave one on the left.
            int d = 0, e = 0;
            if (barPitch == 3) d = -1, e = -1;
            if (barPitch == 5) d = 0, e = 1;
            DrawBox(dc, x + pos + 1 + d, cellTop, p - 1 - e, cellH, colors[0], 0xFFFFFFFFu);
        } else {
            const int e = barPitch % 2;
            DrawGradientBox(dc, x + pos + 1, cellTop, p - 1 - e, cellH, colors[0], 0xE0FFFFFFu,
                            0xE0FFFFFFu, 0, true);
        }
        // Starting a pixel above y leaves one row free between this fill and the cell.
        FillRect(dc, x + 1 + pos, y - 1, p, lineH, colors[11]);
    }
}
