// The price pane's content by line type: the close-area columns, the multiple-average fan, the
// trading-attention shading, Bollinger bands, the two envelope kinds, the candles with their
// reference lines, and the buy and sell marks of line type 3.
//
// Candles and marks place a price p at y + h - 1 - s(p), one row above the series lines of the
// primitives (y + h - s(p)); both are kept, so a candle's close sits on its line's pixel row or
// just above it as the chart has always drawn it.
#include <algorithm>
#include <string>

#include "chart/core/Graph.h"
#include "chart/core/GraphMath.h"

namespace {

// Per channel x·P/n + y·Q/n, each quotient truncated; the alpha given.
uint32_t Blend(uint32_t p, int xp, uint32_t q, int yq, int n, int alpha) {
    const auto channel = [&](uint8_t a, uint8_t b) { return xp * a / n + yq * b / n; };
    return graph::Argb(alpha, channel(graph::Red(p), graph::Red(q)),
                       channel(graph::Green(p), graph::Green(q)),
                       channel(graph::Blue(p), graph::Blue(q)));
}

// The pixel offset of a price in a pane of height h over the price axis, in 64 bits.
struct PriceScale {
    int64_t min, range;
    int h;
    int S(int64_t p) const { return static_cast<int>((p - min) * h / range); }
};

}  // namespace

uint32_t CGraph::GroupLight(int group, int alpha) const {
    const int start = 28 + 7 * (std::clamp(group, 1, 3) - 1);
    const auto c = [&](int k) { return std::clamp(static_cast<int>(colors[start + k]), 0, 255); };
    return graph::Argb(alpha, c(0), c(1), c(2));
}

void CGraph::DrawPriceOverlay(ChartDC& g, int x, int y, int w, int h) {
    if (barPitch < 2) return;
    const bool glow = h > 150 && barPitch > 5;
    switch (lineType) {
        case 1:
            if (settings.ChartShadow()) {
                const int base = chartNumber ? dateBandHeight : 0;
                if (priceAxisMin < 0) {
                    DrawAreaColumnsFromZero(g, kind, x, y, w, h, priceAxisMax, priceAxisMin, base,
                                            barClose, colors[26]);
                } else {
                    DrawAreaColumns(g, kind, x, y, w, h, priceAxisMax, priceAxisMin, base, barClose,
                                    colors[26]);
                }
            }
            break;
        case 2:
            DrawMultiMovingAverages(g, x, y, w, h, glow);
            break;
        case 3:
            DrawTradingAttention(g, x, y, w, h, glow);
            break;
        case 4:
            DrawBollinger(g, x, y, w, h, glow);
            break;
        case 5:
            DrawEnvelope1(g, x, y, w, h, glow);
            break;
        case 6:
            DrawEnvelope2(g, x, y, w, h, glow);
            break;
        default:
            break;
    }
    if (lineType == 1 || lineType == 2) {
        const int scheme = settings.SchemeOfKind(kind);
        if (scheme >= 12 && scheme <= 15) {
            DrawCandleHalo(g, x, y, w, h);
        } else if (scheme >= 16 && scheme <= 19) {
            DrawCandleGlow(g, x, y, w, h, GroupLight(1, 0x28), GroupLight(2, 0x28));
        }
    }
}

void CGraph::DrawMultiMovingAverages(ChartDC& g, int x, int y, int w, int h, bool glow) const {
    if (barPitch < 2) return;
    const StrokeRun run(canvas, g);
    // Spans longer than the bars shown are drawn as the longest average the chart holds.
    const int top = std::min(barCount, kGraphSlots) - 1;
    const int s = std::min(shortSpan, top), L = std::min(longSpan, top);
    const int d = L - s;
    if (s < 0 || d < 0) return;
    const auto row = [&](int k, uint32_t colour) {
        DrawSeriesLine64(g, kind, x, y, w, h, priceAxisMax, priceAxisMin, maMatrix[k], colour,
                         schemeStyle, lineWidth, glow);
    };
    if (d == 0) {
        row(s, colors[75]);
        return;
    }
    // Long to short, blended from the long line's colour to the short one's; between the two
    // only the odd spans, so the fan stays readable.
    for (int k = L; k >= s; --k) {
        if (k != L && k != s && k % 2 == 0) continue;
        row(k, Blend(colors[78], k - s, colors[75], L - k, d, graph::Alpha(colors[78])));
    }
}

void CGraph::DrawTradingAttention(ChartDC& g, int x, int y, int w, int h, bool glow) const {
    if (barPitch < 2) return;
    const StrokeRun run(canvas, g);
    if (settings.ChartShadow() && posBuyPrice != 0 && posSellPrice != 0) {
        const bool sellFirst = posSellIndex < posBuyIndex;
        const int firstSlot = sellFirst ? posSellIndex : posBuyIndex;
        const int firstPrice = sellFirst ? posSellPrice : posBuyPrice;
        const int secondSlot = sellFirst ? posBuyIndex : posSellIndex;
        const int secondPrice = sellFirst ? posBuyPrice : posSellPrice;
        DrawPositionColumns(g, kind, x, y, w, h, priceAxisMax, priceAxisMin, 0, firstPrice,
                            barClose, GroupLight(1, 0x48), GroupLight(2, 0x48), firstSlot,
                            secondSlot, secondPrice);
    }
    DrawSeriesLine(g, kind, x, y, w, h, priceAxisMax, priceAxisMin, maLong, colors[78], schemeStyle,
                   lineWidth, glow);
    DrawSeriesLine(g, kind, x, y, w, h, priceAxisMax, priceAxisMin, maShort, colors[75],
                   schemeStyle, lineWidth, glow);
}

void CGraph::DrawBollinger(ChartDC& g, int x, int y, int w, int h, bool glow) const {
    if (barPitch < 2) return;
    const StrokeRun run(canvas, g);
    const bool shadow = settings.ChartShadow() != 0;
    struct Line {
        int k, colour, fill;
    };
    static constexpr Line kLines[] = {{3, 75, 85},  {2, 77, 87},  {1, 80, 89},
                                      {-3, 75, 85}, {-2, 77, 87}, {-1, 80, 89}};
    for (const Line& line : kLines) {
        DrawSigmaLine(g, kind, x, y, w, h, priceAxisMax, priceAxisMin, bandMa, bandSigma, line.k,
                      colors[line.colour], shadow ? &colors[line.fill] : nullptr, lineWidth, glow);
    }
    DrawSeriesLine(g, kind, x, y, w, h, priceAxisMax, priceAxisMin, bandMa, colors[81], schemeStyle,
                   lineWidth, glow);
}

void CGraph::DrawEnvelope1(ChartDC& g, int x, int y, int w, int h, bool glow) const {
    if (barPitch < 2) return;
    const StrokeRun run(canvas, g);
    const bool shadow = settings.ChartShadow() != 0;
    const uint32_t a = colors[34], b = colors[41];
    const uint32_t u = GroupLight(1, 0xFF), dn = GroupLight(2, 0xFF);
    // Upper bands shade from the up colours, lower ones from the down colours, both meeting
    // towards the average.
    struct Band {
        const int *upper, *lower;
        int lineA, lineB;  // sixths of A and B
        int fillU, fillD;  // fifths of U and Dn
    };
    const Band bands[] = {
        {envUpper3, envUpper2, 6, 0, 5, 0}, {envLower3, envLower2, 0, 6, 0, 5},
        {envUpper2, envUpper1, 5, 1, 4, 1}, {envLower2, envLower1, 1, 5, 1, 4},
        {envUpper1, maShort, 4, 2, 3, 2},   {envLower1, maShort, 2, 4, 2, 3},
    };
    for (const Band& band : bands) {
        const uint32_t line = Blend(a, band.lineA, b, band.lineB, 6, 0xFF);
        const uint32_t fill = Blend(u, band.fillU, dn, band.fillD, 5, 0x48);
        DrawSeriesBand(g, kind, x, y, w, h, priceAxisMax, priceAxisMin, band.upper, band.lower,
                       line, shadow ? &fill : nullptr, lineWidth, false, glow);
    }
    DrawSeriesLine(g, kind, x, y, w, h, priceAxisMax, priceAxisMin, maShort,
                   Blend(a, 3, b, 3, 6, 0xFF), schemeStyle, lineWidth, glow);
}

void CGraph::DrawEnvelope2(ChartDC& g, int x, int y, int w, int h, bool glow) const {
    if (barPitch < 2) return;
    const StrokeRun run(canvas, g);
    const bool shadow = settings.ChartShadow() != 0;
    DrawSeriesBand(g, kind, x, y, w, h, priceAxisMax, priceAxisMin, envLongUpper, envLongLower,
                   colors[78], shadow ? &colors[88] : nullptr, lineWidth, true, glow);
    DrawSeriesLine(g, kind, x, y, w, h, priceAxisMax, priceAxisMin, maLong, colors[78], schemeStyle,
                   lineWidth, glow);
    DrawSeriesBand(g, kind, x, y, w, h, priceAxisMax, priceAxisMin, envUpper1, envLower1,
                   colors[75], shadow ? &colors[85] : nullptr, lineWidth, true, glow);
    DrawSeriesLine(g, kind, x, y, w, h, priceAxisMax, priceAxisMin, maShort, colors[75],
                   schemeStyle, lineWidth, glow);
}

void CGraph::DrawCandles(ChartDC& g, int x, int y, int w, int h) {
    const int n = std::clamp(barCount, 0, kGraphSlots);
    if (n == 0 || priceAxisMax == priceAxisMin) return;
    const int pitch = w / n;
    int offset = 0, width = pitch;
    if (barPitch == 3 || barPitch == 5 || barPitch == 7) {
        offset = -1, width = pitch + 1;
    } else if (barPitch > 1 && barPitch % 2 == 1) {
        width = pitch - 1;
    }
    const PriceScale scale{priceAxisMin, int64_t{priceAxisMax} - priceAxisMin, h};
    const auto at = [&](int64_t p) { return y + h - 1 - scale.S(p); };

    if (lineType == 3) {
        // The level of the earlier mark: what the position is measured against.
        const int level = posSellIndex < posBuyIndex ? posSellPrice : posBuyPrice;
        if (level != 0) DrawHDashLine(g, x, at(level), w, colors[48], lineWidth);
    } else if (lineType != 0 && chartNumber) {
        DrawHDashLine(g, x, at(priceMax), w, colors[34], lineWidth);
        DrawHDashLine(g, x, at(priceMin), w, colors[41], lineWidth);
    }

    for (int i = 0; i < n; ++i) {
        const int open = barOpen[i], high = barHigh[i], low = barLow[i], close = barClose[i];
        if (close == 0) continue;
        const int left = x + i * pitch + offset;
        const int wickTop = at(high);
        const int wickHeight = std::max(1, at(low) - wickTop + 1);
        const bool rising = barChange[i] >= 0;
        if (open == close && high == low) {
            DrawHLine(g, left, at(close), width, rising ? colors[34] : colors[41], lineWidth);
        } else if (close > open || (close == open && rising)) {
            DrawCandle(g, left, wickTop, width, wickHeight, at(close),
                       std::max(1, at(open) - at(close) + 1), colors[34], GroupChannels(1),
                       schemeStyle, lineWidth, true);
        } else {
            DrawCandle(g, left, wickTop, width, wickHeight, at(open),
                       std::max(1, at(close) - at(open) + 1), colors[41], GroupChannels(2),
                       schemeStyle, lineWidth, true);
        }
    }
}

void CGraph::DrawTradeMarks(ChartDC& dc, int x, int y, int w, int h) {
    const int n = std::clamp(barCount, 0, kGraphSlots);
    const int pitch = n > 0 ? w / n : 0;
    if (!chartNumber || priceAxisMax == 0 || stockCopy.price == 0 || priceAxisMax == priceAxisMin ||
        pitch < 1)
        return;
    const PriceScale scale{priceAxisMin, int64_t{priceAxisMax} - priceAxisMin, h};

    // The earlier mark in the third line's colour, the later one by the way the price went.
    uint32_t buyColour, sellColour;
    if (posSellIndex < posBuyIndex) {
        sellColour = colors[48];
        buyColour = posSellPrice < posBuyPrice ? colors[41] : colors[34];
    } else {
        buyColour = colors[48];
        sellColour = posBuyPrice <= posSellPrice ? colors[34] : colors[41];
    }
    struct Mark {
        int slot, price;
        const std::string* text;
        uint32_t colour;
        bool buy;
    };
    const Mark buy{posBuyIndex, posBuyPrice, &posBuyPriceText, buyColour, true};
    const Mark sell{posSellIndex, posSellPrice, &posSellPriceText, sellColour, false};
    // The higher mark is labelled above the bars, the lower one below them.
    const bool buyHigher = posSellPrice < posBuyPrice;
    const Mark& upper = buyHigher ? buy : sell;
    const Mark& lower = buyHigher ? sell : buy;

    const auto ring = [&](const Mark& m) {
        if (m.slot < 0 || m.slot > n - 1) return;
        DrawRing(dc, x + (m.slot - 1) * pitch + pitch / 2, y + h - scale.S(m.price) - pitch,
                 2 * pitch, 2 * pitch, &m.colour, 0xC0);
    };
    const auto label = [&](const Mark& m, bool above) {
        const TextExtent te = dc.GetTextExtent(*m.text);
        if (te.cx + 2 >= w) return;
        const int th = te.cy;
        const int k = std::min(3, std::max(0, te.cx / pitch));
        // The extreme of the bars the label would cover, from the mark's own price.
        int level = m.price;
        if (!m.buy || m.slot > 0) {
            for (int i = std::max(0, m.slot - k); i <= std::min(n - 1, m.slot + k); ++i) {
                if (above) {
                    level = std::max(level, barHigh[i]);
                } else if (barLow[i] > 0) {
                    level = std::min(level, barLow[i]);
                }
            }
        }
        int centre;
        if (above) {
            const int gap = static_cast<int>((priceAxisMax - int64_t{level}) * h / scale.range);
            centre = gap > 2 * th ? y + h - scale.S(level) - th : y + gap / 2;
        } else {
            const int gap = scale.S(level);
            centre = gap > 2 * th ? y + h - scale.S(level) + th : y + h - gap / 2;
        }
        const int top = centre - th / 2 - 1;
        const int left =
            std::min(x + std::max(2, m.slot * pitch - te.cx / 2 + pitch / 2), x + w - 1 - te.cx);
        DrawValueLabel(dc, false, left, top, te.cx, th, colors[4], &m.colour, *m.text);
    };
    ring(upper);
    label(upper, true);
    ring(lower);
    label(lower, false);
}
