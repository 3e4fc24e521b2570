// The pane under the price pane: volume with its averages and largest-volume line, the value of
// the viewed position (line type 3), or the close change with the volume and the 15-bar
// oscillators (ChartArea2 2); and the date grid with the averages' start markers, which the
// price pane draws too.
//
// Heights are v·h / scale in 64 bits, truncated; a bar of height b stands at y + h - 1 - b.
// Axis labels drop the same trailing digits throughout the pane and carry no unit.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "chart/core/Graph.h"
#include "chart/core/GraphMath.h"

namespace {

// Turns values into pixel heights for one pane. The product is formed in 64 bits before dividing,
// so volumes do not overflow: v = 300, h = 80 and scale = 400 give 60. A zero scale gives height 0
// instead of a division by zero.
struct ValueScale {
    int64_t scale;
    int h;
    int Height(int64_t v) const { return scale != 0 ? static_cast<int>(v * h / scale) : 0; }
};

// Column offset and width cut of a bar pitch: 3, 5 and 7 (only 3 where `wideFive` is false)
// widen one pixel to the left, other odd pitches above 1 leave a pixel's gap.
struct ColumnCut {
    int dx = 0, e = 0;
    ColumnCut(int barPitch, bool wideFive) {
        // Callers draw at x + dx with width pitch - e, so a negative e widens. Pitch 5 with
        // wideFive starts one pixel to the left and is 6 wide, pitch 9 is 8 wide, and pitch 8
        // stays as it is.
        if (barPitch == 3 || (wideFive && (barPitch == 5 || barPitch == 7))) {
            dx = -1, e = -1;
        } else if (barPitch > 1 && barPitch % 2 == 1) {
            e = 1;
        }
    }
};

// Characters pos..pos+len of a date text (fewer, or none, for a short one).
std::string_view Part(const std::string& date, size_t pos, size_t len) {
    // substr throws when the position lies beyond the end, hence the check. The view points into
    // the date text, which must outlive it.
    return pos < date.size() ? std::string_view(date).substr(pos, len) : std::string_view();
}

// The digits of a value with the last `dropped` cut; "0" when none remain.
std::string Shortened(int64_t value, int dropped) {
    std::string text = std::to_string(value);
    // A number with no more digits than are dropped would leave an empty text, so it becomes "0";
    // 12345678 with 4 dropped becomes "1234".
    if (static_cast<int>(text.size()) <= dropped) return "0";
    text.resize(text.size() - dropped);
    return text;
}

}  // namespace

// Gives the distance between grid lines as 1, 2 or 5 times a power of ten, at or near half the
// scale. 300,000 halves to 150,000, reduces to 1 and gives 100,000; 900,000 reduces to 4, is
// raised to 5 and gives 500,000. Scales below 2 return 0, which callers must treat as no grid.
int64_t CGraph::ScaleStep(int64_t scale) {
    int64_t v = scale / 2;
    if (v <= 0) return 0;
    int64_t power = 1;
    while (v > 10) {
        v /= 10;
        power *= 10;
    }
    // A remainder of exactly 10 also lands here: scale 200,000 leaves 10 with power 10,000 and so
    // gives 50,000.
    if (v >= 3) v = 5;
    return v * power;
}

int CGraph::DroppedDigits(int64_t value) {
    int digits = static_cast<int>(std::to_string(value).size());
    int dropped = 0;
    // Digits are dropped in groups of four, so labels count in ten thousands, hundred millions and
    // so on: 8 digits drop 4, 10 digits drop 8, and 14 digits drop 8 and then 4 more. Up to 5
    // digits nothing is dropped.
    if (digits > 9) dropped = 8, digits -= 8;
    if (digits > 5) dropped += 4;
    return dropped;
}

void CGraph::DrawLowerPane(ChartDC& g, int x, int y, int w, int h) {
    const bool numbers = settings.ChartNoNumber() == 0;
    DrawPaneBackground(g, x, y, w, h, true);
    // The date lines and the frame use the full height, before the label band is cut off, so they
    // run through the band as well.
    if (numbers) DrawDateGrid(g, x, y, w, h);
    if (lineType != 0 && numbers) {
        DrawRect(g, x - 1, y - 1, w, h, colors[2]);
        DrawRect(g, x, y, w, h, colors[0]);
    }
    if (chartNumber) {
        // The band at the top stays free for the value labels.
        if (h <= dateBandHeight) return;
        // From here on bars, grids and axis share the reduced y and h, which keeps their heights
        // in line with each other.
        y += dateBandHeight;
        h -= dateBandHeight;
    }
    // Line type 3 takes the pane whatever chartArea2 says, so this test must come before the one
    // for the area.
    if (lineType == 3) {
        if (numbers) DrawPositionValueGrid(g, x, y, w, h);
        DrawPositionValueBars(g, x, y, w, h);
        // The axis gets the column right of the pane but the same y and h, so its numbers stand
        // beside the grid lines.
        DrawPositionValueAxis(g, x + w, y, axisWidth, h);
        return;
    }
    if (chartArea2 == 0) {
        if (lineType != 0 && numbers) DrawVolumeGrid(g, x, y, w, h);
        // Some colour schemes put a halo or glow behind the volume. It is drawn ahead of
        // DrawVolumeBars so that the columns lie on top of it.
        if (lineType == 1 || lineType == 2) {
            const int scheme = settings.SchemeOfKind(kind);
            if (scheme >= 12 && scheme <= 15) {
                DrawVolumeHalo(g, x, y, w, h);
            } else if (scheme >= 16 && scheme <= 19) {
                DrawVolumeGlow(g, x, y, w, h, GroupLight(3, 0x28));
            }
        }
        DrawVolumeBars(g, x, y, w, h);
        DrawVolumeAxis(g, x + w, y, axisWidth, h);
    } else if (chartArea2 == 2) {
        if (numbers) DrawChangeCentreLines(g, x, y, w, h);
        DrawChangeVolumeBars(g, x, y, w, h);
    }
}

void CGraph::DrawLowerPaneLabels(ChartDC& dc, int x, int y, int w, int h) {
    // Repeats the height test of DrawLowerPane, so no label appears over a pane whose bars were
    // left out. The full y and h are handed on, because PlacePeakLabel takes off the band itself.
    if (chartNumber && h <= dateBandHeight) return;
    if (lineType == 3) {
        DrawPositionGainLabel(dc, x, y, w, h);
    } else if (lineType != 0 && chartArea2 == 0) {
        DrawMaxVolumeLabel(dc, x, y, w, h);
    }
}

void CGraph::DrawDateGrid(ChartDC& g, int x, int y, int w, int h) {
    const int n = std::clamp(barCount, 0, kGraphSlots);
    // At a pitch below 2 pixels the lines would merge with the bars, so none are drawn.
    if (lineType == 0 || barPitch < 2 || n == 0) return;
    // The bar methods use the same whole-pixel pitch, which keeps lines and columns together. With
    // w = 805 and 100 slots it is 8, and the last 5 pixels stay unused.
    const int p = w / n;
    for (int i = 1; i < n; ++i) {
        const std::string& date = barDate[i];
        const std::string& prev = barDate[i - 1];
        // A change can only be judged between two dated slots, so the first bar after the empty
        // ones gets no line.
        if (date.empty() || prev.empty()) continue;
        bool change;
        if (kind == 3) {
            // A new year.
            change = Part(date, 2, 2) != Part(prev, 2, 2);
        } else {
            // A new month (YY/MM); weekly charts mark only the quarters.
            change = Part(date, 2, 5) != Part(prev, 2, 5);
            if (change && kind == 2) {
                // atoi reads the month from offset 5 of "2024/07/01" and stops at the slash. A
                // date too short for a month gives 0, which is no quarter.
                const int month = date.size() >= 7 ? std::atoi(date.c_str() + 5) : 0;
                change = month == 1 || month == 4 || month == 7 || month == 10;
            }
        }
        if (!change) continue;
        // The line is a pair of neighbouring pixels in two colours; both must move together.
        DrawVLine(g, x + i * p - 1, y, h, colors[2]);
        DrawVLine(g, x + i * p, y, h, colors[1]);
    }
    // Where each average's window begins: the first slot it covers.
    const auto marker = [&](int span, int colour) {
        // With 100 slots and a span of 25 the marker stands at slot 75. A span that covers all the
        // slots or more has no start within the chart and gets none.
        if (span < n) DrawVDashLine(g, x + (n - span) * p, y, h, colors[colour], lineWidth);
    };
    switch (lineType) {
        case 1:
            marker(longSpan, 57);
            marker(middleSpan, 56);
            marker(shortSpan, 54);
            break;
        case 4:
            marker(bandSpan, 62);
            break;
        case 5:
            marker(shortSpan, 54);
            break;
        case 6:
            marker(longSpan, 57);
            marker(shortSpan, 54);
            break;
        default:
            break;
    }
}

void CGraph::DrawVolumeGrid(ChartDC& g, int x, int y, int w, int h) const {
    const ValueScale vs{volumeAxisMax, h};
    // Without a scale there are no values to mark, and a single centre line stands in for the
    // grid.
    if (vs.scale == 0) {
        DrawHLine(g, x, y + h / 2 - 2, w, colors[2], 1.0f);
        DrawHLine(g, x, y + h / 2 - 1, w, colors[1], 1.0f);
        return;
    }
    const int64_t step = ScaleStep(vs.scale);
    if (step <= 0) return;
    // Stops short of the scale itself, so no line falls on the pane's top edge. DrawScaleLabels
    // steps in the same way, giving one number per line where it fits.
    for (int64_t m = step; m < vs.scale; m += step) {
        const int b = vs.Height(m);
        DrawHLine(g, x, y + h - 2 - b, w, colors[2], 1.0f);
        DrawHLine(g, x, y + h - 1 - b, w, colors[1], 1.0f);
    }
}

void CGraph::DrawVolumeBars(ChartDC& g, int x, int y, int w, int h) {
    const int n = std::clamp(barCount, 0, kGraphSlots);
    if (n == 0) return;
    const ValueScale vs{volumeAxisMax, h};
    const int p = w / n;
    // Drawn ahead of the columns, so the dashed line of the largest volume passes behind them.
    if (vs.scale != 0 && lineType != 0 && chartNumber)
        DrawHDashLine(g, x, y + h - 1 - vs.Height(volumeMax), w, colors[48], lineWidth);
    // The setting that hides the candles hides the volume columns too; the averages below are
    // still drawn.
    if (vs.scale != 0 && settings.NoCandle() == 0) {
        const ColumnCut cut(barPitch, true);
        for (int i = 0; i < n; ++i) {
            if (barVolume[i] == 0) continue;
            const int b = vs.Height(barVolume[i]);
            DrawColumn(g, x + i * p + cut.dx, y + h - 1 - b, p - cut.e, b, colors[48],
                       GroupChannels(3), schemeStyle, true);
        }
    }
    // At one pixel per bar the averages are left out. The glow needs a pane higher than 60 and a
    // pitch above 5.
    if (barPitch > 1 && lineType != 0) {
        const bool glow = h > 60 && barPitch > 5;
        const StrokeRun run(canvas, g);
        const auto average = [&](const int64_t* series, int colour) {
            DrawSeriesLine64(g, kind, x, y, w, h, vs.scale, 0, series, colors[colour], schemeStyle,
                             lineWidth, glow);
        };
        // Type 5 shows only the short average, type 6 the long and the short one, the others all
        // three. The longest comes first, so shorter ones lie over it.
        if (lineType != 5) average(volumeMaLong, 78);
        if (lineType != 5 && lineType != 6) average(volumeMaMiddle, 77);
        average(volumeMaShort, 75);
    }
}

namespace {

// The scale's labels in the axis column right of the pane: each step's digits less the dropped
// ones, left-aligned, centred on its line where it fits below the pane's top.
void DrawScaleLabels(const CGraph& graph, ChartDC& dc, int x, int y, int w, int h, int64_t scale,
                     int dropped, int labelHeight) {
    const int64_t step = CGraph::ScaleStep(scale);
    if (scale == 0 || step <= 0) return;
    const ValueScale vs{scale, h};
    for (int64_t u = step; u < scale; u += step) {
        // Half a text height above the line centres the number on it: h = 100, a line at height 60
        // and a text 12 high give 100 - 60 - 6 = 34. Numbers that would reach the pane's top are
        // skipped.
        const int t = h - vs.Height(u) - labelHeight / 2;
        if (t <= 0) continue;
        graph.DrawText(dc, x + 1, y + t - 1, w - 1, labelHeight + t - 1, graph.colors[3],
                       &graph.colors[8], Shortened(u, dropped), textflag::kLeft);
    }
}

}  // namespace

void CGraph::DrawVolumeAxis(ChartDC& dc, int x, int y, int w, int h) const {
    if (settings.ChartNoNumber()) return;
    // The cut is taken from the largest volume and applied to every step, so all the numbers share
    // a unit. For 8,500,000 four digits go, and a step of 5,000,000 reads "500".
    const int dropped = DroppedDigits(volumeMax);
    const int th = dc.GetTextExtent(Shortened(volumeMax, dropped)).cy;
    DrawScaleLabels(*this, dc, x, y, w, h, volumeAxisMax, dropped, th);
}

void CGraph::DrawPositionValueAxis(ChartDC& dc, int x, int y, int w, int h) const {
    if (settings.ChartNoNumber()) return;
    // The newest value of the position decides the unit here, as the largest volume does in
    // DrawVolumeAxis.
    const int dropped = DroppedDigits(posValueLast);
    const int th = dc.GetTextExtent(Shortened(posValueLast, dropped)).cy;
    DrawScaleLabels(*this, dc, x, y, w, h, posAxisMax, dropped, th);
}

namespace {

// A label over the bar of `value` at `slot`, in the pane below the label band: at least 2 pixels
// from the left edge, ending one pixel inside the right one.
struct PeakLabel {
    int x, y, tw, th;
    // Stays false when there is no room or no scale; the coordinates mean nothing then, and
    // callers must test it first.
    bool shown = false;
};

PeakLabel PlacePeakLabel(const CGraph& g, ChartDC& dc, int x, int y, int w, int h, int64_t scale,
                         int64_t value, int slot, const std::string& text) {
    PeakLabel label{};
    const int n = std::clamp(g.barCount, 0, kGraphSlots);
    // Takes the band off the full pane, which gives the same base and height the bars were drawn
    // with.
    const int top = y + g.dateBandHeight, height = h - g.dateBandHeight;
    const int p = n > 0 ? w / n : 0;
    if (p == 0 || scale == 0) return label;
    const int b = ValueScale{scale, height}.Height(value);
    const TextExtent te = dc.GetTextExtent(text);
    // A text that does not fit the pane with its margins is left out rather than cut.
    if (w <= te.cx + 2) return label;
    // Centres the text on the column, then holds it inside the pane. With w = 300, p = 3, slot 99
    // and a text 40 wide, the centre gives 278, and the right edge limits it to 259.
    const int c = std::max(2, p * slot + p / 2 - te.cx / 2);
    label.x = std::min(x + c, x + w - 1 - te.cx);
    // The text ends a quarter of its height above the bar. Over a tall bar it rises into the band,
    // which is kept free for this.
    label.y = top + height - b - te.cy / 4 - te.cy;
    label.tw = te.cx;
    label.th = te.cy;
    label.shown = true;
    return label;
}

}  // namespace

void CGraph::DrawMaxVolumeLabel(ChartDC& dc, int x, int y, int w, int h) const {
    if (!chartNumber || volumeAxisMax == 0 || stockCopy.price == 0) return;
    const PeakLabel at = PlacePeakLabel(*this, dc, x, y, w, h, volumeAxisMax, volumeMax,
                                        volumeMaxSlot, volumeMaxText);
    if (!at.shown) return;
    // Scheme style 4 fills the box itself, one pixel wider than the text, and passes no
    // background, so that DrawText does not paint over it.
    if (schemeStyle == 4) {
        FillRect(dc, at.x, at.y, at.tw + 1, at.th, graph::ThreeQuarters(colors[48]));
        DrawText(dc, at.x, at.y, at.tw, at.th, colors[4], nullptr, volumeMaxText,
                 textflag::kCenter);
    } else {
        DrawValueLabel(dc, false, at.x, at.y, at.tw, at.th, colors[4], &colors[48], volumeMaxText);
    }
}

void CGraph::DrawPositionGainLabel(ChartDC& dc, int x, int y, int w, int h) const {
    if (!chartNumber || posAxisMax == 0 || stockCopy.price == 0) return;
    // The height follows the largest value while the slot is that of the last one, so the label
    // keeps above the newest bar even when an earlier one was higher.
    const PeakLabel at = PlacePeakLabel(*this, dc, x, y, w, h, posAxisMax, posValueMax,
                                        posValueLastSlot, posGainText);
    if (!at.shown) return;
    DrawValueLabel(dc, false, at.x, at.y, at.tw, at.th, colors[4], &colors[48], posGainText);
}

void CGraph::DrawPositionValueGrid(ChartDC& g, int x, int y, int w, int h) const {
    const ValueScale vs{posAxisMax, h};
    if (vs.scale == 0) {
        DrawHLine(g, x, y + h / 2 - 1, w, colors[1], 1.0f);
        return;
    }
    const int64_t step = ScaleStep(vs.scale);
    if (step <= 0) return;
    for (int64_t m = step; m < vs.scale; m += step)
        DrawHLine(g, x, y + h - 1 - vs.Height(m), w, colors[1], 1.0f);
}

void CGraph::DrawPositionValueBars(ChartDC& g, int x, int y, int w, int h) {
    const int n = std::clamp(barCount, 0, kGraphSlots);
    const ValueScale vs{posAxisMax, h};
    if (n == 0 || vs.scale == 0) return;
    const int p = w / n;
    // The dashed line marks the newest value, in the colour of a loss when it is below the amount
    // paid.
    DrawHDashLine(g, x, y + h - 1 - vs.Height(posValueLast), w,
                  posValueLast < posAmount ? colors[41] : colors[34], lineWidth);
    const ColumnCut cut(barPitch, false);
    // The amount uses the same scale as the values, so the two heights can be subtracted directly
    // below.
    const int ab = vs.Height(posAmount);
    for (int i = 0; i < n; ++i) {
        const int64_t v = posValue[i];
        if (v == 0) continue;
        const int vb = vs.Height(v);
        const int left = x + i * p + cut.dx, width = p - cut.e;
        const auto column = [&](int top, int height, int line, int group) {
            DrawColumn(g, left, top, width, height, colors[line], GroupChannels(group), schemeStyle,
                       true);
        };
        if (v == posAmount) {
            column(y + h - 1 - vb, vb, 48, 3);
        } else if (v > posAmount) {
            // A gain stands on top of the amount: with h = 100, scale 1000, amount 500 and value
            // 800, the upper part is 31 pixels and the base 50. The extra pixel overlaps the base,
            // which is drawn second, so no gap opens between them.
            column(y + h - 1 - vb, vb - ab + 1, 34, 1);
            column(y + h - 1 - ab, ab, 48, 3);
        } else {
            // A loss fills the space between value and amount: value 300 against 500 gives a part
            // of 21 pixels from the amount's top down, then a base of 30 over its last pixel.
            column(y + h - 1 - ab, ab - vb + 1, 41, 2);
            column(y + h - 1 - vb, vb, 48, 3);
        }
    }
}

void CGraph::DrawChangeCentreLines(ChartDC& g, int x, int y, int w, int h) const {
    FillRect(g, x, y + h / 2, w, 1, colors[1]);
    if (changeAxisMax == 0) return;
    // The largest change is marked at the same distance above and below the centre. The product is
    // made in 64 bits before dividing.
    const int d = static_cast<int>(int64_t{h / 2} * maxAbsChange / changeAxisMax);
    DrawHDashLine(g, x, y + h / 2 - d, w, colors[34], lineWidth);
    DrawHDashLine(g, x, y + h / 2 + d, w, colors[41], lineWidth);
}

void CGraph::DrawChangeVolumeBars(ChartDC& g, int x, int y, int w, int h) const {
    const int n = std::clamp(barCount, 0, kGraphSlots);
    if (n == 0) return;
    const int half = h / 2, p = w / n;
    const uint32_t up = GroupLight(1, 0xFF), down = GroupLight(2, 0xFF),
                   third = GroupLight(3, 0xFF);
    // Both scales map to half the pane, as the bars start at the centre and have only that much
    // room on either side.
    const ValueScale changes{changeAxisMax, half}, volumes{volumeAxisMax, half};
    for (int i = 0; i < n; ++i) {
        // The change in the slot's left half, up from the centre or down from it.
        const int change = barChange[i];
        const int left = x + 1 + i * p;
        if (change > 0 && changes.scale != 0) {
            const int b = changes.Height(change);
            DrawBox(g, left, y + half - b, p / 2 - 1, b, colors[34], up);
        } else if (change < 0 && changes.scale != 0) {
            // Widened before the sign is turned, because negating the smallest int would overflow.
            DrawBox(g, left, y + 1 + half, p / 2 - 1, changes.Height(-int64_t{change}), colors[41],
                    down);
        }
        // The volume in the right half, on the side of the change; half each way when unchanged.
        if (barVolume[i] == 0 || volumes.scale == 0) continue;
        const int right = x + 1 + p / 2 + i * p;
        if (change > 0) {
            const int b = volumes.Height(barVolume[i]);
            DrawBox(g, right, y + half - b, p / 2 - 1, b, colors[48], third);
        } else if (change < 0) {
            DrawBox(g, right, y + 1 + half, p / 2 - 1, volumes.Height(barVolume[i]), colors[48],
                    third);
        } else {
            // An unchanged bar has no side, so its volume is split: 1,000 becomes 500 above and
            // 500 below, and the total height stays comparable with its neighbours.
            const int b = volumes.Height(barVolume[i] / 2);
            DrawBox(g, right, y + half - b, p / 2 - 1, b, colors[48], third);
            DrawBox(g, right, y + 1 + half, p / 2 - 1, b, colors[48], third);
        }
    }
    if (barPitch > 1) {
        const bool glow = h > 60 && barPitch > 5;
        const StrokeRun run(canvas, g);
        // The oscillators run from 0 to 100 over the whole height, not over one half, so a reading
        // of 50 lies about on the centre line.
        DrawSeriesLine(g, kind, x, y, w, h, 100, 0, volumeRatio15, colors[78], schemeStyle,
                       lineWidth, glow);
        DrawSeriesLine(g, kind, x, y, w, h, 100, 0, rsi15, colors[77], schemeStyle, lineWidth,
                       glow);
        DrawSeriesLine(g, kind, x, y, w, h, 100, 0, psychoLine15, colors[75], schemeStyle,
                       lineWidth, glow);
    }
}
