// The layout of a chart and the drawers of its frame: fonts and metrics, the bands, the price
// pane with its background and stripes, the date labels, the event marks, the candle and
// volume decorations, and the cursor.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "chart/core/Graph.h"
#include "chart/core/GraphMath.h"
#include "data/universe/DocCom.h"
#include "data/universe/KabuEvent.h"
#include "doc/QuoDoc.h"

namespace {

// Turns a chart rectangle into bands and paints them. DrawChart and DrawChartOnBackdrop both go
// through DrawLaidOut, which refreshes the settings, lets SetupFonts derive the text metrics, lets
// LayOut place the bands, and then paints panes, strip, labels, event marks, header and dates in
// that order. The geometry stays in the graph's fields, and TrackCursor relies on it to redraw
// just the header and the legend panel when the cursor changes bar. The glow and halo drawers map
// prices or volumes to pixels and cut their boxes to the pane.
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Reading stops at the first character that is not a digit, so "2024/05/01" gives 2024, and a text
// without a leading number gives 0, which DrawDateLabels takes as "not a date".
int LeadingNumber(const std::string& text) {
    return std::atoi(text.c_str());
}

// The month of a YYYY/MM/DD text; 0 when there is none.
int MonthOf(const std::string& date) {
    return date.size() >= 7 ? std::atoi(date.c_str() + 5) : 0;
}

}  // namespace

// Font changes go through here so that selectedFont_ stays in step with the target; callers save
// it first and select it again when done.
void CGraph::SelectFont(ChartDC& dc, int pixelHeight) {
    dc.SelectChartFont(pixelHeight);
    selectedFont_ = pixelHeight;
}

void CGraph::SetupFonts(ChartDC& dc, int, int height, bool copyLayout) {
    if (!stock) return;
    int key = 12;
    markSize = 9;
    lineWidth = 2.0f;
    // The limits rise and a later match overwrites an earlier one, so their order matters: a
    // height of 1000 passes the first three tests and ends with key 24, mark 20 and line width 3.
    if (height >= 540) key = 16, markSize = 12;
    if (height >= 648) key = 20, markSize = 16;
    if (height >= 972) key = 24, markSize = 20, lineWidth = 3.0f;
    if (height >= 1400) key = 36, markSize = 30, lineWidth = 3.5f;
    if (height >= 1900) key = 48, markSize = 40, lineWidth = 4.0f;
    // The target makes (and keeps) the fonts; the graph keeps their sizes.
    fontKey = key;
    fontMain = key;
    // At height 700 the key is 20 and the small font 14; from 720 on the same key gives 15.
    fontSmall = height < 720 ? 7 * key / 10 : 3 * key / 4;
    fontLarge = 3 * key / 2;

    const int previous = selectedFont_;
    SelectFont(dc, fontMain);
    // An empty name is measured as "0", so the line height comes from a real character. The bands
    // below are multiples of it.
    const int cy =
        dc.GetTextExtent(stockCopy.displayName.empty() ? std::string("0") : stockCopy.displayName)
            .cy;
    if (settings.ChartNoNumber()) {
        headerHeight = dateBandHeight = 2 * cy + 2;
        axisWidth = cy / 2;
    } else {
        // A text height of 16 gives a header of 42, a date band of 17 and an axis 40 wide.
        headerHeight = 5 * (cy + 1) / 2;
        dateBandHeight = cy + 1;
        axisWidth = 5 * cy / 2;
    }
    // With a text height of 16 the strip is 12 high when chartSignal is set outside the copy
    // layout, and 17, a full text row, otherwise. Line type 0 has no strip, and the height 0 also
    // keeps LayOut from reserving room for one.
    if (lineType == 0) {
        signalBandHeight = 0;
    } else if (chartSignal && !copyLayout) {
        signalBandHeight = 2 * cy / 3 + 2;
    } else {
        signalBandHeight = cy + 1;
    }
    histPanelWidth = 10 * cy;
    rightMargin = cy / 3;
    SelectFont(dc, previous);
}

// Needs the metrics from SetupFonts. When fits comes back false, less than one pixel is left per
// bar: the band fields keep their defaults and plotX and plotW are not yet narrowed to the bars,
// so nothing may be drawn from them.
CGraph::ChartBands CGraph::LayOut(int x, int y, int w, int h, bool labelAuto, bool copyLayout) {
    ChartBands bands;
    chartX = x, chartY = y, chartW = w, chartH = h;
    plotX = x + 1, plotY = y + 1, plotW = w - 2, plotH = h - 2;
    // The panel is hidden by labelAuto only if the LabelAuto setting is on as well.
    showHistPanel = labelAuto && settings.LabelAuto() ? 0 : settings.HistData();
    // At least 1, so that an empty chart does not divide by zero.
    const int n = std::max(barCount, 1);
    if (showHistPanel) {
        barPitch = (plotW - histPanelWidth - axisWidth) / n;
        // A panel that would leave one pixel or less per bar is given up and the pitch worked out
        // again with the narrow margin. For plotW 958, panel 160, axis 40 and margin 5, 200 bars
        // get 758 / 200 = 3 and keep it; 400 bars get 1, lose it and end at 913 / 400 = 2.
        if (barPitch <= 1) {
            // Kept as a separate flag because TrackCursor sets showHistPanel afresh from the
            // settings and has to know that the panel was not laid out.
            histPanelNoRoom = 1;
            showHistPanel = 0;
            barPitch = (plotW - rightMargin - axisWidth) / n;
        } else {
            histPanelNoRoom = 0;
        }
    } else {
        barPitch = (plotW - rightMargin - axisWidth) / n;
        histPanelNoRoom = 0;
    }
    if (barPitch < 1) return bands;
    bands.fits = true;

    const int side = showHistPanel ? histPanelWidth : rightMargin;
    const int area = n * barPitch + 1;
    // Whole-pixel pitches leave a remainder, and half of it goes to the left. This has to come
    // before plotW is replaced: 958 - 160 - 40 - 601 leaves 157, a shift of 78.
    plotX += (plotW - side - axisWidth - area) / 2;
    plotW = area;

    bands.priceOnly = IsPriceOnly();
    const int v = plotH - dateBandHeight;
    // What remains for the two panes after the header, the strip and the date band; it can be zero
    // or negative in a low chart, which is why DrawLaidOut tests the heights.
    int free = v - headerHeight;
    if (!bands.priceOnly) free -= signalBandHeight;
    if (copyLayout) free -= dateBandHeight;
    // The price pane takes five sevenths: 420 free rows become 300 and 120.
    bands.priceHeight = bands.priceOnly ? free : free * 300 / 420;
    bands.lowerHeight = free - bands.priceHeight;
    bands.priceTop = plotY + headerHeight;
    bands.stripTop = bands.priceTop + bands.priceHeight;
    bands.lowerTop = bands.stripTop + signalBandHeight;
    // The copy layout sets aside a second date band. With two panes it stays between the lower
    // pane and the dates; with the price pane alone plotH is shortened, so the dates follow the
    // pane directly.
    plotH = bands.priceOnly && copyLayout ? v - dateBandHeight : v;
    bands.dateTop = plotY + plotH;
    bands.headerWidth = showHistPanel ? plotW + axisWidth - 1 : plotW + rightMargin + axisWidth - 1;
    return bands;
}

void CGraph::DrawChart(ChartDC& dc, int x, int y, int w, int h, bool labelAuto, bool copyLayout) {
    DrawLaidOut(dc, x, y, w, h, labelAuto, copyLayout, nullptr);
}

void CGraph::DrawChartOnBackdrop(ChartDC& dc, const Backdrop& backdrop, int x, int y, int w, int h,
                                 bool labelAuto) {
    // Without a stock DrawLaidOut would return at once and leave old pixels, so the whole backdrop
    // is filled here.
    if (!stock) {
        FillRect(dc, 0, 0, backdrop.width, backdrop.height, backdrop.colour);
        return;
    }
    DrawLaidOut(dc, x, y, w, h, labelAuto, false, &backdrop);
}

void CGraph::FillBackdrop(ChartDC& dc, const Backdrop& backdrop, const ChartBands& b) const {
    // The panes' backgrounds are drawn over every pixel of their bands; where they are opaque
    // nothing under them shows, whatever was drawn there before.
    const auto opaque = [](uint32_t colour) { return colour >> 24 == 0xFF; };
    const auto [top, bottom] = PaneBackgroundColours();
    graph::Box holes[2];
    int count = 0;
    // The price pane's gradient runs between two colours, so both have to be opaque. The lower
    // pane is tested on the second one alone, the colour that the flat form of DrawPaneBackground
    // uses.
    if (b.fits && b.priceHeight > 0 && opaque(top) && opaque(bottom))
        holes[count++] = {plotX, b.priceTop, plotW, b.priceHeight};
    if (b.fits && !b.priceOnly && b.lowerHeight > 0 && opaque(bottom))
        holes[count++] = {plotX, b.lowerTop, plotW, b.lowerHeight};
    for (const graph::Box& box :
         graph::BoxesAround({0, 0, backdrop.width, backdrop.height}, holes, count))
        FillRect(dc, box.x, box.y, box.w, box.h, backdrop.colour);
}

void CGraph::DrawLaidOut(ChartDC& dc, int x, int y, int w, int h, bool labelAuto, bool copyLayout,
                         const Backdrop* backdrop) {
    if (!stock) return;
    // Refreshed first, because SetupFonts and LayOut already read the settings.
    settings = ChartSettingsSnapshot(*settingsSource);
    SetupFonts(dc, w, h, copyLayout);
    const int previous = selectedFont_;
    SelectFont(dc, fontMain);
    const ChartBands b = LayOut(x, y, w, h, labelAuto, copyLayout);
    // Needs the bands from LayOut and has to come before the panes, which are painted on top. If
    // the chart does not fit, the backdrop is the one thing drawn.
    if (backdrop) FillBackdrop(dc, *backdrop, b);
    if (b.fits) {
        const bool candles = settings.NoCandle() == 0;
        // Bands squeezed to nothing (or less) are left out.
        if (b.priceHeight > 0) DrawPricePane(dc, plotX, b.priceTop, plotW, b.priceHeight);
        if (!b.priceOnly && b.lowerHeight > 0)
            DrawLowerPane(dc, plotX, b.lowerTop, plotW, b.lowerHeight);
        if (!b.priceOnly && signalBandHeight > 0)
            DrawSignalStrip(dc, plotX, b.stripTop, plotW, signalBandHeight, copyLayout);
        if (candles) {
            // Labels wait until both panes and the strip are painted, so that none of these covers
            // them.
            if (b.priceHeight > 0) DrawPriceLabels(dc, plotX, b.priceTop, plotW, b.priceHeight);
            if (!b.priceOnly && b.lowerHeight > 0)
                DrawLowerPaneLabels(dc, plotX, b.lowerTop, plotW, b.lowerHeight);
        }
        if (chartEvent != 0 && candles)
            DrawEventMarks(dc, plotX, b.priceTop, b.lowerTop, plotW, b.priceHeight, b.lowerHeight,
                           copyLayout);
        DrawHeader(dc, plotX, plotY, b.headerWidth, headerHeight, copyLayout);
        // The panel starts where the header's width ends, at the outer edge of the price axis.
        if (showHistPanel)
            DrawLegendPanel(dc, plotX + plotW + axisWidth - 1, plotY + headerHeight, histPanelWidth,
                            plotH + dateBandHeight);
        DrawDateLabels(dc, plotX, b.dateTop, plotW, dateBandHeight);
    }
    SelectFont(dc, previous);
}

// The fonts follow the given height and not the target's: 600 gives key 16.
void CGraph::DrawChartFixed(ChartDC& dc, int x, int y, bool copyLayout) {
    DrawChart(dc, x, y, 960, 600, false, copyLayout);
}

int CGraph::CursorSlotAt(int x, int y) const {
    const int last = barCount - 1;
    // At pitch 6 a point 100 pixels right of plotX falls in slot 16. Points at or left of plotX,
    // or past the last bar, go to the newest bar.
    int slot = x > plotX && barPitch > 0 ? (x - plotX) / barPitch : last;
    if (slot < 0 || slot > last) slot = last;
    // The header band and the rows below the bars put the cursor back on the newest bar.
    const bool inBars = y > headerHeight && y <= plotH;
    // A slot whose close is 0 holds no price to show, so the cursor goes to the newest bar
    // instead.
    return inBars && slot < kGraphSlots && barClose[slot] != 0 ? slot : last;
}

// Returns 1 if the cursor moved to another bar and 0 if nothing changed. With a null dc just the
// cursor state is updated, and painting is left to the caller.
int CGraph::TrackCursor(ChartDC* dc, int x, int y, bool labelAuto) {
    // Zero sizes mean that no usable layout is stored, and the steps below depend on one.
    if (plotW == 0 || plotH == 0 || chartW == 0 || chartH == 0 || barPitch <= 0) return 0;
    settings = ChartSettingsSnapshot(*settingsSource);
    if (dc) SetupFonts(*dc, chartW, chartH, false);
    const int slot = CursorSlotAt(x, y);
    if (slot == cursorIndex) return 0;
    cursorIndex = slot;
    showHistPanel = labelAuto && settings.LabelAuto() ? 0 : settings.HistData();
    if (dc) {
        const int previous = selectedFont_;
        SelectFont(*dc, fontMain);
        const bool panel = showHistPanel && !histPanelNoRoom;
        // The same width as LayOut's headerWidth, so that the texts aligned to the right land
        // where the full drawing put them.
        const int w = panel ? plotW + axisWidth - 1 : plotW + rightMargin + axisWidth - 1;
        // Text is drawn without removing what was there, so the previous bar's values have to be
        // cleared first.
        ClearHeader(*dc, chartX, chartY, chartW, headerHeight);
        DrawHeader(*dc, plotX, plotY, w, headerHeight, false);
        if (panel)
            DrawLegendPanel(*dc, plotX + plotW + axisWidth - 1, plotY + headerHeight,
                            histPanelWidth, plotH + dateBandHeight);
        SelectFont(*dc, previous);
    }
    return 1;
}

// Case 0 and unknown values share the white default.
uint32_t CGraph::BackgroundColour(int chartBackColor) {
    switch (chartBackColor) {
        case 1:
            return 0xFFD9E1FFu;
        case 2:
            return 0xFF204080u;
        case 3:
            return 0xFF000000u;
        default:
            return kWhite;
    }
}

void CGraph::FillChartBackground(ChartDC& dc, int x, int y, int w, int h) const {
    FillRect(dc, x, y, w, h, BackgroundColour(settings.ChartBackColor()));
}

void CGraph::DrawPricePane(ChartDC& dc, int x, int y, int w, int h) {
    const bool numbers = settings.ChartNoNumber() == 0;
    DrawPaneBackground(dc, x, y, w, h, false);
    if (numbers) DrawDateGrid(dc, x, y, w, h);
    if (lineType != 0 && numbers) {
        // Two frames, the first shifted up and left by a pixel; the second is drawn later and wins
        // where they cross.
        DrawRect(dc, x - 1, y - 1, w, h, colors[2]);
        DrawRect(dc, x, y, w, h, colors[0]);
    }
    // A pane of 300 with a date band of 17 keeps 266 rows for prices. DrawPriceLabels and
    // DrawEventMarks repeat this cut, and the three have to agree or marks would no longer line up
    // with their bars.
    if (chartNumber) {
        // Value labels take a band at the top and at the bottom.
        if (2 * dateBandHeight >= h) return;
        y += dateBandHeight;
        h -= 2 * dateBandHeight;
    }
    if (numbers) DrawPriceGrid(dc, x, y, w, h);
    DrawPriceOverlay(dc, x, y, w, h);
    if (settings.NoCandle() == 0) DrawCandles(dc, x, y, w, h);
    // The long average goes first and the short one last, so the short one stays visible where
    // they cross. The glow needs a pane over 150 high and a pitch over 5.
    if (barPitch > 1 && lineType == 1) {
        const bool glow = h > 150 && barPitch > 5;
        const StrokeRun run(canvas, dc);
        DrawSeriesLine(dc, kind, x, y, w, h, priceAxisMax, priceAxisMin, maLong, colors[78],
                       schemeStyle, lineWidth, glow);
        DrawSeriesLine(dc, kind, x, y, w, h, priceAxisMax, priceAxisMin, maMiddle, colors[77],
                       schemeStyle, lineWidth, glow);
        DrawSeriesLine(dc, kind, x, y, w, h, priceAxisMax, priceAxisMin, maShort, colors[75],
                       schemeStyle, lineWidth, glow);
    }
    DrawPriceAxis(dc, x + w, y, axisWidth, h);
}

std::pair<uint32_t, uint32_t> CGraph::PaneBackgroundColours() const {
    int first = 23, second = 23;
    const int back = settings.ChartBackColor();
    // Settings 0 to 3 pick the pairs 12/13, 14/15, 16/17 and 18/19. Other values use entry 23
    // twice, which makes the gradient a single colour.
    if (back >= 0 && back <= 3) first = 12 + 2 * back, second = first + 1;
    return {colors[first], colors[second]};
}

void CGraph::DrawPaneBackground(ChartDC& g, int x, int y, int w, int h, bool flat) const {
    const auto [top, bottom] = PaneBackgroundColours();
    if (flat) {
        FillRect(g, x, y, w, h, bottom);
    } else {
        FillGradientV(g, x, y, w, h, top, bottom, 0);
    }
    // The count is tested first because it divides the width.
    if (lineType != 0 && barCount > 0)
        DrawPeriodStripes(g, x, y, w, h, barCount, w / barCount, flat);
}

void CGraph::DrawPeriodStripes(ChartDC& g, int x, int y, int w, int h, int n, int s,
                               bool flat) const {
    const auto fill = [&](int left, int width) {
        if (flat) {
            FillRect(g, left, y + 1, width, h - 2, colors[22]);
        } else {
            FillGradientV(g, left, y + 1, width, h - 2, colors[21], colors[22], 0);
        }
    };
    // Neighbouring stripes are filled as one: the same rows and colours, so the same pixels,
    // in a fill instead of one per slot.
    int runLeft = 0, runRight = 0;
    // Paints the pending run and empties it. It is also needed after the loop, or the last run
    // would be lost.
    const auto flush = [&] {
        if (runRight > runLeft) fill(runLeft, runRight - runLeft);
        runLeft = runRight = 0;
    };
    const auto stripe = [&](int left, int width) {
        // At a slot width of 1 the first slot's width is 0. It is passed on as it is, after the
        // pending run, so the order of fills is kept.
        if (width <= 0) {
            flush();
            fill(left, width);
        } else if (runRight > runLeft && left == runRight) {
            // With slots of 3 pixels, stripes at 10 to 13 and 13 to 16 become one fill of 6.
            runRight += width;
        } else {
            flush();
            runLeft = left;
            runRight = left + width;
        }
    };
    n = std::min(n, kGraphSlots);
    for (int i = 0; i < n; ++i) {
        // The first slot gives up its left column, where the pane's frame runs.
        const int left = i == 0 ? x + 1 : x + i * s;
        const int width = i == 0 ? s - 1 : s;
        // The stripe setting is read for every slot, as the picture is being made.
        switch (settings.ChartStripe()) {
            case 1: {
                bool striped;
                // Kind 3 stripes by the parity of the year, so 2023 is striped and 2024 is not; an
                // empty date gets no stripe. The other kinds go by the bar's periodMark.
                if (kind == 3) {
                    striped = barDate[i].empty() ? false : LeadingNumber(barDate[i]) % 2 != 0;
                } else {
                    striped = periodMark[i] == 2 || periodMark[i] == 4;
                }
                if (striped) stripe(left, width);
                break;
            }
            case 2:
                // Under pitch 6 alternate stripes would be too fine, so each slot is filled and
                // the runs join into one area. From 6 on the odd slots are striped.
                if (barPitch < 6) {
                    stripe(left, width);
                } else if (i % 2 == 1) {
                    stripe(x + i * s, s);
                }
                break;
            default:
                break;
        }
    }
    flush();
    (void)w;
}

void CGraph::DrawPriceLabels(ChartDC& dc, int x, int y, int w, int h) {
    if (chartNumber) {
        if (2 * dateBandHeight >= h) return;
        y += dateBandHeight;
        h -= 2 * dateBandHeight;
    }
    if (lineType == 3) {
        DrawTradeMarks(dc, x, y, w, h);
    } else if (lineType != 0) {
        DrawHighLowLabels(dc, x, y, w, h);
    }
}

void CGraph::DrawDateLabels(ChartDC& dc, int x, int y, int w, int h) const {
    // One or two pixels per bar leave no room for dates.
    if (settings.ChartNoNumber() || barPitch <= 2 || barCount <= 0) return;
    const int n = std::min(barCount, kGraphSlots);
    const int s = w / n;
    for (int i = 0; i < n; ++i) {
        const std::string& date = barDate[i];
        if (date.empty()) continue;
        if (i > 0) {
            const std::string& prev = barDate[i - 1];
            // Compares characters 2 to 6, the "24/05" of "2024/05/17", so a label appears where
            // the month changes and not on each bar. The first slot has no predecessor and goes
            // straight on.
            if (prev.empty() || date.compare(2, 5, prev, 2, 5) == 0) continue;
        }
        std::string text;
        if (LeadingNumber(date) <= 0) {
            text = date;
        } else {
            const int month = MonthOf(date);
            // For "2024/04/01" kind 1 shows "04/01" and kind 2 "2024/04", the latter in the first
            // month of a quarter. Kind 3 shows the year, in January. Whatever leaves the text
            // empty is skipped.
            if (kind == 1) {
                text = date.size() > 5 ? date.substr(5, 5) : std::string();
            } else if (kind == 2) {
                if (month == 1 || month == 4 || month == 7 || month == 10) text = date.substr(0, 7);
            } else if (kind == 3) {
                if (month == 1) text = date.substr(0, 4);
            }
        }
        if (text.empty()) continue;
        const TextExtent te = dc.GetTextExtent(text);
        DrawText(dc, x + i * s + s / 2 - te.cx / 2, y + 1, te.cx, te.cy, colors[3], &colors[8],
                 text, textflag::kCenter);
    }
    (void)h;
}

// Gives the free pixels over the highest high and under the lowest low around a slot. On an early
// return the outputs keep the caller's values.
void CGraph::MeasureEventClearance(int slot, int paneHeight, int* above, int* below) const {
    const int64_t range = int64_t{priceAxisMax} - priceAxisMin;
    if (range == 0 || slot < 0 || slot >= std::min(barCount, kGraphSlots)) return;
    const auto a = [&](int i) {
        // The 64-bit operand keeps the product from overflowing. On an axis from 1000 to 2000 in a
        // pane of 200, a high of 1800 leaves 200 * 200 / 1000 = 40 pixels above.
        return static_cast<int>(paneHeight * (priceAxisMax - int64_t{barHigh[i]}) / range);
    };
    const auto b = [&](int i) {
        return static_cast<int>(paneHeight * (int64_t{barLow[i]} - priceAxisMin) / range);
    };
    int top = a(slot), bottom = b(slot);
    const int newest = barCount - 1;
    for (int k = 1; k <= 4; ++k) {
        // A mark is wider than a narrow bar, so neighbours it may cover count too. Mark 12 gives a
        // reach of 8 pixels: at pitch 3 the loop takes k = 1 and 2 and stops at 9. It also stops
        // once slot + k would pass the newest bar.
        if (newest - slot < k || k * barPitch >= 2 * markSize / 3) break;
        for (int i : {slot + k, slot - k}) {
            if (i < 0 || i > newest) continue;
            top = std::min(top, a(i));
            bottom = std::min(bottom, b(i));
        }
    }
    *above = top;
    *below = bottom;
}

void CGraph::DrawEventMarks(ChartDC& dc, int x, int priceTop, int lowerTop, int w, int priceHeight,
                            int lowerHeight, bool) const {
    const int n = std::min(barCount, kGraphSlots);
    // Marks need a pitch of at least half their size.
    if (lineType == 0 || n <= 0 || w / n == 0 || 2 * barPitch < markSize) return;
    if (chartNumber) {
        if (2 * dateBandHeight >= priceHeight) return;
        priceTop += dateBandHeight;
        priceHeight -= 2 * dateBandHeight;
    }
    const std::vector<CKabuEvent>* list = nullptr;
    // The chart's own events are used for setting 2 if there are any; otherwise the list comes
    // from the document.
    if (chartEvent == 2 && events && !events->empty()) {
        list = events.get();
    } else if (doc) {
        list = &doc->Universe().Events();
    }
    if (!list || list->empty()) return;

    const int s = w / n;
    const int density = barPitch > 0 ? markSize / barPitch : 0;
    bool rightLabelled = false;
    // Runs from the newest bar back, so when marks crowd each other the newer one stays.
    // rightLabelled tells whether the bar just to the right got one.
    for (int i = n - 1; i >= 0; --i) {
        const CKabuEvent* found = nullptr;
        // The first match wins, so the order of the list decides between events on the same bar.
        for (const CKabuEvent& e : *list) {
            if (e.Text() == "フォロー日") continue;
            if (e.MatchBar(barDate[i], kind, density)) {
                found = &e;
                break;
            }
        }
        // With mark 12, a pitch of 8 or less drops a mark beside a labelled bar, while 9 keeps
        // both. A drop clears the flag, so the next bar to the left may be labelled again.
        const bool dropped = found && rightLabelled && barPitch <= 2 * markSize / 3;
        if (!found || dropped) {
            rightLabelled = false;
            continue;
        }
        int above = 0, below = 0;
        if (barClose[i] != 0) MeasureEventClearance(i, priceHeight, &above, &below);
        int left = x + i * s - barPitch / 2;
        // Mark 12 at pitch 8 starts 6 pixels left of the slot; at pitch 20 it starts 2 pixels
        // left.
        if (barPitch < markSize) left -= (markSize - barPitch) / 2;
        if (barPitch > markSize) left += barPitch - markSize;
        if (left + markSize / 2 >= x + w) {
            rightLabelled = false;
            continue;
        }
        const uint32_t colour = found->Rank() == 2 || found->Rank() == 3 ? colors[6] : colors[5];
        if (found->Rank() == 3) {
            // With chartNumber set, this gives back the two label bands cut off above, so the line
            // spans the full pane.
            FillRect(dc, left, priceTop - dateBandHeight, 1, priceHeight + 2 * dateBandHeight,
                     colors[7]);
            if (!IsPriceOnly() && lowerHeight > 0)
                FillRect(dc, left, lowerTop, 1, lowerHeight, colors[7]);
        }
        // The text goes to the side with more room. Under the bars the y of the lowest low is
        // passed; over them the y of the highest high is passed, negated.
        if (above < below) {
            DrawVerticalText(dc, left, priceTop, priceTop + priceHeight - below, barPitch, markSize,
                             colour, colors[8], found->Text());
        } else {
            DrawVerticalText(dc, left, priceTop, -(priceTop + above), barPitch, markSize, colour,
                             colors[8], found->Text());
        }
        rightLabelled = true;
    }
}

// ---- Candle and volume decorations ----

namespace {

// The colour of a group from the smaller of its light and deep bytes per channel.
uint32_t SmallerChannels(const uint32_t* colors, int group, uint32_t alpha) {
    // Groups are 7 entries apart, and two colour triples are read from each: group 1 compares
    // entries 35 to 37 with 38 to 40.
    const int start = 28 + 7 * group;
    const auto c = [&](int k) {
        // Clamped so that a channel cannot spill into its neighbour's byte.
        return std::clamp<int>(static_cast<int>(std::min(colors[start + k], colors[start + 3 + k])),
                               0, 255);
    };
    return alpha << 24 | static_cast<uint32_t>(c(0)) << 16 | static_cast<uint32_t>(c(1)) << 8 |
           static_cast<uint32_t>(c(2));
}

// A glow of ew x eh centred on (cx, cy), its box cut to left..right and top..bottom.
struct GlowBox {
    int x, y, w, h;
};
// For a centre at 105, a width of 20 and a left limit of 100, the box runs from 100 to 115. The
// callers still pass the uncut centre and size to the fill, so the glow is trimmed and not
// squeezed.
GlowBox CutGlowBox(int cx, int cy, int ew, int eh, int left, int top, int right, int bottom) {
    const int boxLeft = std::max(left, cx - ew / 2);
    const int boxTop = std::max(top, cy - eh / 2);
    return {boxLeft, boxTop, std::min(right, cx + ew / 2) - boxLeft,
            std::min(bottom, cy + eh / 2) - boxTop};
}

}  // namespace

// Returns the number of slots and their width. A width of 0 means "draw nothing", and callers test
// just that, so the zero has to cover the case without bars too.
std::pair<int, int> CGraph::DecorationSlots(int w) const {
    if (barPitch < 2 || (stockCopy.price == 0 && stockCopy.market < 16)) return {0, 0};
    const int n = std::min(barCount, kGraphSlots);
    return {n, n > 0 ? w / n : 0};
}

void CGraph::DrawCandleGlow(ChartDC& g, int x, int y, int w, int h, uint32_t up,
                            uint32_t down) const {
    const int64_t range = int64_t{priceAxisMax} - priceAxisMin;
    if (priceAxisMax == 0 || range == 0) return;
    const auto [n, s] = DecorationSlots(w);
    if (s == 0) return;
    // Height in pixels above the pane's bottom, hence the y + h - ... further down.
    const auto at = [&](int p) { return static_cast<int>(h * (p - priceAxisMin) / range); };
    // The glow may reach into the label bands that were cut off the pane.
    const int top = chartNumber ? y - dateBandHeight : y;
    const int bottom = chartNumber ? y + h + dateBandHeight : y + h;
    for (int i = 0; i < n; ++i) {
        if (barClose[i] == 0) continue;
        const int o = at(barOpen[i]), c = at(barClose[i]);
        const int t = std::abs(o - c);
        if (t == 0) continue;
        int width, extra;
        // With slots of 10, a body of 4 gets a glow 15 x 9, one of 8 gets 15 x 18 and one of 30
        // gets 20 x 45.
        if (t < s / 2) {
            width = 3 * s / 2, extra = s / 2;
        } else if (t < s) {
            width = 3 * s / 2, extra = s;
        } else {
            width = 2 * s, extra = t / 2;
        }
        const int cx = x + s / 2 + i * s;
        const int cy = y + h - (o + c) / 2;
        const int eh = t + extra;
        const GlowBox box = CutGlowBox(cx, cy, width, eh, x, top, x + w, bottom);
        // Open and close differ here, since bodies of zero height were skipped above.
        const uint32_t colour = barClose[i] < barOpen[i] ? down : up;
        FillGlow(g, box.x, box.y, box.w, box.h, cx, cy, width, eh, &colour);
    }
}

void CGraph::DrawCandleHalo(ChartDC& g, int x, int y, int w, int h) const {
    const int64_t range = int64_t{priceAxisMax} - priceAxisMin;
    if (priceAxisMax == 0 || range == 0) return;
    const auto [n, s] = DecorationSlots(w);
    if (s == 0) return;
    const auto at = [&](int p) { return static_cast<int>(h * (p - priceAxisMin) / range); };
    const int top = chartNumber ? y - dateBandHeight : y;
    const int bottom = chartNumber ? y + h + dateBandHeight : y + h;
    // Schemes from 16 up get a much fainter halo.
    const uint32_t alpha = settings.SchemeOfKind(kind) >= 16 ? 0x28 : 0x80;
    for (int i = 0; i < n; ++i) {
        if (barClose[i] == 0) continue;
        // An unchanged close counts as rising unless the change is negative.
        const bool rising =
            barClose[i] > barOpen[i] || (barClose[i] == barOpen[i] && barChange[i] >= 0);
        const uint32_t colour = SmallerChannels(colors, rising ? 0 : 1, alpha);
        const int o = at(barOpen[i]), c = at(barClose[i]);
        const int t = std::abs(o - c);
        const int cx = x + s / 2 + i * s;
        if (t == 0) {
            // A doji that closes at its extreme beyond the previous bar's range: a glow from the
            // close to that range.
            if (i == 0 || barClose[i - 1] == 0) continue;
            const int close = barClose[i];
            if (close != barHigh[i] && close != barLow[i]) continue;
            // After a range of 1000 to 1050, a close of 1070 that is also the bar's high passes;
            // one of 1030 does not.
            if (close <= barHigh[i - 1] && close >= barLow[i - 1]) continue;
            const bool upward = close > barClose[i - 1];
            // Rising glows reach down to the previous high and falling ones up to the previous
            // low, so the halo covers the gap between the bars.
            const int level = at(upward ? barHigh[i - 1] : barLow[i - 1]);
            const int eh = std::abs(c - level);
            if (eh == 0) continue;
            const int cy = y + h - (c + level) / 2;
            const GlowBox box = CutGlowBox(cx, cy, s, eh, x, top, x + w, bottom);
            if (upward) {
                FillGlowUp(g, box.x, box.y, box.w, box.h, cx, cy, s, eh, &colour);
            } else {
                FillGlowDown(g, box.x, box.y, box.w, box.h, cx, cy, s, eh, &colour);
            }
            continue;
        }
        int width, extra;
        // The halo grows in steps with the body: with slots of 10, a body of 15 gets 30 x 35, one
        // of 25 gets 40 x 55 and one of 50 gets 50 x 90.
        if (t < s / 2) {
            width = 2 * s, extra = s;
        } else if (t < s) {
            width = 5 * s / 2, extra = 3 * s / 2;
        } else if (t < 2 * s) {
            width = 3 * s, extra = 2 * s;
        } else if (t < 3 * s) {
            width = 4 * s, extra = 3 * s;
        } else {
            width = 5 * s, extra = 4 * s;
        }
        const int cy = y + h - (o + c) / 2;
        const int eh = t + extra;
        const GlowBox box = CutGlowBox(cx, cy, width, eh, x, top, x + w, bottom);
        FillGlow(g, box.x, box.y, box.w, box.h, cx, cy, width, eh, &colour);
    }
}

void CGraph::DrawVolumeGlow(ChartDC& g, int x, int y, int w, int h, uint32_t colour) const {
    if (volumeAxisMax == 0) return;
    const auto [n, s] = DecorationSlots(w);
    if (s == 0) return;
    for (int i = 0; i < n; ++i) {
        if (barClose[i] == 0) continue;
        const int b = static_cast<int>(barVolume[i] * h / volumeAxisMax);
        // With slots of 10, a bar of 25 gets a width of 45 and 10 extra. From 40 up the width is
        // 50 and the extra a fifth of the bar, so 60 gets 12.
        int width = 4 * s + s / 2, extra = s / 2;
        if (b >= 2 * s) extra = s;
        if (b >= 4 * s) width = 5 * s, extra = s * b / (5 * s);
        const int cx = x + s / 2 + i * s;
        const int cy = y + h;
        // The centre lies on the pane's bottom edge and the box ends there, so just the upper half
        // shows; doubling makes that half as tall as the bar plus its extra.
        const int eh = 2 * (b + extra);
        const int left = std::max(x, cx - width / 2);
        const int top = std::max(y, cy - eh / 2);
        const int right = std::min(x + w, cx + width / 2);
        FillGlowDown(g, left, top, right - left, cy - top, cx, cy, width, eh, &colour);
    }
}

void CGraph::DrawVolumeHalo(ChartDC& g, int x, int y, int w, int h) const {
    if (volumeAxisMax == 0) return;
    const auto [n, s] = DecorationSlots(w);
    if (s == 0) return;
    // Group 2 reads entries 42 to 47; one colour serves the whole pane, whether bars rise or fall.
    const uint32_t colour = SmallerChannels(colors, 2, 0x80);
    for (int i = 0; i < n; ++i) {
        if (barClose[i] == 0) continue;
        const int b = static_cast<int>(barVolume[i] * h / volumeAxisMax);
        int extra, width;
        if (b < s / 2) {
            extra = s, width = 2 * s;
        } else {
            // With slots of 10, bars of 8, 15, 25 and 50 get 15, 20, 30 and 40 extra, and the
            // width is 10 more than that.
            extra = b < s ? 3 * s / 2 : b < 2 * s ? 2 * s : b < 3 * s ? 3 * s : 4 * s;
            width = extra + s;
        }
        const int cx = x + s / 2 + i * s;
        // Half of the extra lies above the bar; the other half would fall below the pane, so the
        // box ends at the bottom edge while the fill still gets the full height.
        const int boxTop = std::max(y, y + h - extra / 2 - b);
        const int boxHeight = y + h - boxTop;
        const int cy = y + h - b / 2;
        const int left = std::max(x, cx - width / 2);
        const int right = std::min(x + w, cx + width / 2);
        FillGlowDown(g, left, boxTop, right - left, boxHeight, cx, cy, width, b + extra, &colour);
    }
}

void CGraph::FillValuationBackground(ChartDC& g, int x, int y, int w, int h) const {
    FillRect(g, x, y, w, h, colors[10]);
}
