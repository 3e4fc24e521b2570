/*
 * Draws the price scale of a chart pane: horizontal grid lines, the value labels, and the texts at
 * the highest and lowest price. The three drawing methods map a price to a row in the same way, as
 * a truncated 64-bit share of priceAxisMin to priceAxisMax, and draw nothing when that range is
 * not positive. Grid and axis both take their step from NiceStep, so labels belong to lines. The
 * methods are const and read bars, axis limits and colours that must be set beforehand.
 */
#include <algorithm>
#include <string>

#include "chart/core/Graph.h"
#include "chart/core/GraphMath.h"
#include "data/settings/RegData.h"

namespace {

// How axis labels are written: the last `cut` digits dropped, "万" after them when on.
struct DigitCut {
    size_t cut = 0;
    bool man = false;
    // Digits are dropped, not rounded: 129999 with a cut of 4 and man on reads "12万".
    std::string Label(int value) const {
        std::string text = std::to_string(value);
        if (text.size() > cut) text.resize(text.size() - cut);
        if (man) text += "万";
        return text;
    }
};

}  // namespace

// Aims at about four steps per range, rounded to 1, 2 or 5 times a power of ten. For 1000, q goes
// 250, 25, 2 while scale reaches 100, giving 200; for 1200 it ends at 3, which becomes 5, giving
// 500. A range below 4 gives 0, which callers must rule out before using it as a divisor.
int CGraph::NiceStep(int range) {
    int q = range / 4;
    int scale = 1;
    while (q > 10) {
        q /= 10;
        scale *= 10;
    }
    if (q > 2) q = 5;
    return q * scale;
}

void CGraph::DrawPriceGrid(ChartDC& g, int x, int y, int w, int h) const {
    const int64_t range = int64_t{priceAxisMax} - priceAxisMin;
    if (lineType == 0 || range <= 0 || range / 4 == 0) return;
    const int step = NiceStep(static_cast<int>(range));
    const auto s = [&](int64_t p) { return static_cast<int>((p - priceAxisMin) * h / range); };
    // Starts at a multiple of step near the minimum: 1030 with step 200 starts at 1000, which the
    // next test skips, so 1200 is the first line.
    for (int64_t v = priceAxisMin - priceAxisMin % step; v < priceAxisMax; v += step) {
        if (v <= priceAxisMin) continue;
        const int at = y + h - 1 - s(v);
        // A line on the pane's top row is left out, as its companion one row higher would fall
        // outside.
        if (at == y) continue;
        DrawHLine(g, x, at - 1, w, colors[2], 1.0f);
        DrawHLine(g, x, at, w, colors[1], 1.0f);
    }
}

void CGraph::DrawPriceAxis(ChartDC& dc, int x, int y, int w, int h) const {
    const int64_t range = int64_t{priceAxisMax} - priceAxisMin;
    if (settings.ChartNoNumber() != 0 || range <= 0) return;
    const StockView view = ViewStock();
    const auto s = [&](int64_t p) { return static_cast<int>((p - priceAxisMin) * h / range); };

    DigitCut cut;
    if ((view.market >= 13 && view.market <= 15) || view.code == "1001" || view.code == "1003" ||
        view.code == "1005" || view.code == "1010") {
        cut.cut = 2;
    } else {
        // The cut comes from the axis maximum alone, so labels of one axis share a unit. A maximum
        // of 1234567 has seven digits: four are dropped and 1200000 reads "120万".
        size_t remaining = std::to_string(priceAxisMax).size();
        if (remaining >= 10) {
            cut.cut = 8;
            remaining -= 8;
        }
        if (remaining > 5) {
            cut.cut += 4;
            cut.man = true;
        }
    }

    // The newest close, labelled in the colour of its change; none for an empty newest slot.
    const int newest = std::clamp(barCount - 1, 0, kGraphSlots - 1);
    const int close = barClose[newest];
    bool hasCurrent = false;
    int currentTop = 0, currentY = 0;
    if (close != 0) {
        const std::string label = cut.Label(close);
        const TextExtent te = dc.GetTextExtent(label);
        const int change = barChange[newest];
        const uint32_t colour = change > 0 ? colors[34] : change < 0 ? colors[41] : colors[3];
        currentY = y + h - s(close);
        // The box hangs two thirds above the price's row: with a text height of 12 it starts 8
        // rows higher. The loop below tests its labels against this place.
        currentTop = currentY - (2 * te.cy) / 3;
        FillRect(dc, x, currentTop, te.cx + 2, te.cy, graph::ThreeQuarters(colour));
        DrawText(dc, x + 1, currentTop, te.cx + 4, te.cy, colors[4], &colour, label, 0);
        hasCurrent = true;
    }

    int step = range / 4 <= 0 ? 1 : NiceStep(static_cast<int>(range));
    // With four digits dropped, 110000 and 115000 would both read "11万"; steps of 10000 keep them
    // apart.
    if (cut.cut == 4 && step == 5000) step = 10000;
    for (int64_t v = priceAxisMin - priceAxisMin % step; v < priceAxisMax; v += step) {
        if (v <= priceAxisMin) continue;
        const std::string label = cut.Label(static_cast<int>(v));
        const int th = dc.GetTextExtent(label).cy;
        const int off = h - s(v) - th / 2;
        const int at = y + off;
        // A value whose label would touch the current price's is left out; its line stays.
        if (hasCurrent && !(at > currentY + th / 3 || at + th < currentTop)) continue;
        // Labels that would touch or cross the pane's top or bottom are not drawn.
        if (off > 0 && off < h - th)
            DrawText(dc, x + 1, at, w - 1, off + th, colors[3], &colors[8], label, 0);
    }
}

void CGraph::DrawHighLowLabels(ChartDC& dc, int x, int y, int w, int h) const {
    const int64_t range = int64_t{priceAxisMax} - priceAxisMin;
    const StockView view = ViewStock();
    // Whole pixels per bar; with more bars than pixels this is 0 and no label is drawn.
    const int pitch = barCount > 0 ? w / barCount : 0;
    if (!chartNumber || priceAxisMax == 0 || (view.price == 0 && view.market < 16) || range <= 0 ||
        pitch < 1)
        return;
    const auto s = [&](int64_t p) { return static_cast<int>((p - priceAxisMin) * h / range); };
    const auto label = [&](const std::string& text, int index, uint32_t colour, bool high) {
        const TextExtent te = dc.GetTextExtent(text);
        if (te.cx + 2 >= w) return;
        // Centred on the bar, then held inside the pane. With w 200, 50 bars and a text 30 wide,
        // bar 49 would start at 183 but is moved to 169.
        const int left =
            std::min(x + std::max(2, index * pitch + pitch / 2 - te.cx / 2), x + w - 1 - te.cx);
        // The high's text ends a quarter of its height above its row and the low's starts about as
        // far below, leaving the extremes visible.
        const int top = high ? y + (h - s(priceMax)) - te.cy / 4 - te.cy
                             : y + (h - s(priceMin)) + te.cy / 4 - 1;
        if (schemeStyle == 4) {
            FillRect(dc, left, top, te.cx + 1, te.cy, graph::ThreeQuarters(colour));
            DrawText(dc, left, top, te.cx, te.cy, colors[4], nullptr, text, textflag::kCenter);
        } else {
            DrawValueLabel(dc, false, left, top, te.cx, te.cy, colors[4], &colour, text);
        }
    };
    label(priceMaxText, priceMaxIndex, colors[34], true);
    label(priceMinText, priceMinIndex, colors[41], false);
}
