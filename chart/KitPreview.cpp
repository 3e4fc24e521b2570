/*
 * Draws the canvas operations, three generated charts and 24 colour schemes onto one bitmap and
 * returns it as an image. The charts come from a fixed arithmetic walk instead of stored prices,
 * so their bars are the same on every run. RenderChartKit lays out the rows; MakeGraph fills a
 * chart with bars, and DrawChartPane and DrawSchemes draw through such a chart after building its
 * colour table, from which they take their colours. DrawSchemes also changes the chart background
 * in the shared settings, which RenderChartKit saves beforehand and puts back.
 */
#include "chart/KitPreview.h"

#include <algorithm>
#include <memory>
#include <string>

#include <wx/dcmemory.h>

#include "chart/core/Graph.h"
#include "chart/core/GraphMath.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "gui/CanvasGdi.h"
#include "gui/ChartDC.h"
#include "gui/UiFont.h"

namespace {

// The swatch rows need most of this size: sixteen swatches of 84 pixels from x 10 end at 1354, and
// six rows of 64 from y 490 end at 874. Larger swatches or another row need a larger bitmap.
constexpr int kWidth = 1400;
constexpr int kHeight = 880;
// Colours are 0xAARRGGBB: a leading 0xFF is opaque, while the 0x80 and 0xC0 fills below let what
// lies under them show through.
constexpr uint32_t kInk = 0xFF202030;
constexpr uint32_t kRed = 0xFFD02020;
constexpr uint32_t kBlue = 0xFF2050C0;
constexpr uint32_t kWhite = 0xFFFFFFFF;

void Caption(const CCanvas& c, ChartDC& g, int x, int y, const std::string& text) {
    c.DrawText(g, x, y, 400, 16, kInk, nullptr, text, textflag::kLeft);
}

// Row 1: the operations at three sizes.
void DrawOperations(const CCanvas& c, ChartDC& g, int top) {
    Caption(c, g, 10, top, "描画操作 (3 サイズ)");
    const int sizes[] = {8, 20, 44};
    int x = 10;
    // Each size advances x by 11 * s + 60, while its last shape, the bevel panel, ends at x + 12 *
    // s + 40. Size 8 starts at 10 and ends at 146, before the next start at 158; size 20 ends at
    // 438, exactly where size 44 begins. A new shape or size has to fit both sums.
    for (int s : sizes) {
        const int y = top + 22;
        c.DrawHLine(g, x, y, s * 2, kRed, 1.0f);
        c.DrawHLine(g, x, y + 4, s * 2, kRed, 2.0f);
        c.DrawHDashLine(g, x, y + 9, s * 2, kBlue, 1.0f);
        c.DrawVLine(g, x, y + 14, s, kBlue);
        c.DrawVDashLine(g, x + 4, y + 14, s, kRed, 1.0f);
        c.DrawTick(g, x + 8, y + 14, 5, s, kInk, 2.0f);
        c.DrawRect(g, x + 16, y + 14, s, s, kInk);
        c.FillRect(g, x + 20 + s, y + 14, s, s, 0x80D02020);
        // A five-pointed star drawn in one stroke: bottom left, top, bottom right, upper left,
        // upper right. Its outline crosses itself, so the middle shows which fill rule the canvas
        // applies.
        const ChartPoint tri[] = {{x + 24 + 2 * s, y + 14 + s},
                                  {x + 24 + 3 * s, y + 14},
                                  {x + 24 + 4 * s, y + 14 + s},
                                  {x + 24 + 2 * s, y + 14 + s / 3},
                                  {x + 24 + 4 * s, y + 14 + s / 3}};
        c.FillPolygon(g, 5, tri, 0xC02050C0);
        const uint32_t ring = 0xFF20A040;
        c.DrawRing(g, x + 28 + 4 * s, y + 14, s, s, &ring, 255);
        const ChartPoint zig[] = {{x, y + 20 + 2 * s},
                                  {x + s, y + 14 + s + s / 2},
                                  {x + 2 * s, y + 20 + 2 * s},
                                  {x + 3 * s, y + 14 + s + s / 2}};
        c.DrawPolyline(g, 4, zig, kRed, 1.0f, false);
        const ChartPoint zag[] = {{x + 3 * s + 8, y + 20 + 2 * s},
                                  {x + 4 * s + 8, y + 14 + s + s / 2},
                                  {x + 5 * s + 8, y + 20 + 2 * s}};
        c.DrawPolyline(g, 3, zag, kBlue, 2.0f, true);
        const uint32_t glow = 0xC0FF8000;
        const int gx = x + 36 + 5 * s, gy = y + 14 + s / 2;
        // The plain glow fills a square centred on its middle point. The next two boxes are three
        // radii tall with the centre off the middle: the down glow has one radius above it and two
        // below, the up glow the reverse.
        c.FillGlow(g, gx - s, gy - s, 2 * s, 2 * s, gx, gy, s, s, &glow);
        c.FillGlowDown(g, gx + s, gy - s, 2 * s, 3 * s, gx + 2 * s, gy, s, s, &glow);
        c.FillGlowUp(g, gx + 3 * s, gy - 2 * s, 2 * s, 3 * s, gx + 4 * s, gy, s, s, &glow);
        c.DrawBevelPanel(g, gx + 5 * s + 4, gy - s / 2 - 4, std::max(10, 2 * s),
                         std::max(10, s + 8), 0x90000000, true);
        x += 2 * s + 60 + 9 * s;
    }
    // The six gradient modes, across and down.
    const int gy = top + 140;
    Caption(c, g, 10, gy - 18, "グラデーション 0-5 (横 / 縦)");
    // The horizontal samples end at x 420 and the vertical ones run from 440 to 670, which keeps
    // both clear of the texts starting at 700.
    for (int mode = 0; mode <= 5; ++mode) {
        c.FillGradientH(g, 10 + mode * 70, gy, 60, 26, 0xFFF0F0F8, 0xFF4060A0, mode);
        c.FillGradientV(g, 440 + mode * 40, gy - 10, 30, 46, 0xFFF0F0F8, 0xFF4060A0, mode);
    }
    // Texts.
    const int tx = 700;
    Caption(c, g, tx, gy - 18, "文字");
    const uint32_t halo = 0xFFFFFFFF;
    c.FillRect(g, tx, gy, 160, 40, 0xFF4060A0);
    c.DrawText(g, tx, gy, 160, 20, kWhite, nullptr, "左 右 中央", textflag::kCenter);
    c.DrawText(g, tx, gy + 20, 160, 20, kInk, &halo, "縁取り 1,234", textflag::kRight);
    c.FillRect(g, tx + 170, gy - 10, 110, 90, 0xFFE8ECF8);
    // The three strings mix a digit, Latin letters, small kana and the long vowel mark, which
    // vertical setting has to treat differently from plain kanji.
    c.DrawVerticalText(g, tx + 170, 0, gy - 8, 28, 14, kRed, halo, "3月SQ");
    c.DrawVerticalText(g, tx + 200, 0, gy - 8, 28, 14, kBlue, halo, "キャンペーン");
    c.DrawVerticalText(g, tx + 230, 0, gy - 8, 28, 12, kInk, halo, "決算日");
    const uint32_t back = 0xFFC03030;
    c.DrawValueLabel(g, false, tx + 300, gy, 60, 18, kWhite, &back, "1,234");
    c.DrawValueLabel(g, true, tx + 300, gy + 24, 60, 18, kWhite, &back, "5,678");
    c.DrawLabelBox(g, tx + 380, gy, 90, 18, kWhite, kBlue, "12.5%", 0xFFE0E0E0);
}

// A generated chart of the newest `bars` of a 60-bar walk, with a position and every series.
std::unique_ptr<CGraph> MakeGraph(CStock& stock, int bars) {
    auto g = std::make_unique<CGraph>(CCanvasGdi::Shared());
    g->barCount = bars;
    g->loadedBars = bars;
    g->cursorIndex = bars - 1;
    g->stock = &stock;
    g->lineType = 4;
    g->chartNumber = 1;
    int close = 2400;
    for (int i = 0; i < 60; ++i) {
        const int open = close;
        // The remainder is 0 to 150, so a step lies between -78 and 72 up to i = 30 and between
        // -60 and 90 after it: the walk sags, then climbs. The first step is 13 - 72 - 6 = -65,
        // from 2400 to 2335. The floor of 100 keeps prices positive.
        close = std::max(100, close + ((i * 7919 + 13) % 151) - 72 + (i > 30 ? 12 : -6));
        const int s = i - (60 - bars);
        // The close has already moved on before a bar is skipped, so a shorter chart shows the
        // same prices as the end of the full one. With 30 bars, i = 30 fills slot 0.
        if (s < 0) continue;
        g->barOpen[s] = open;
        g->barClose[s] = close;
        // The high adds 0 to 39 to the body's top and the low takes 0 to 34 off its bottom, so the
        // body always lies within the range.
        g->barHigh[s] = std::max(open, close) + (i * 31) % 40;
        g->barLow[s] = std::min(open, close) - (i * 17) % 35;
        g->barVolume[s] = 200000 + (i * 104729) % 900000;
    }
    // The position is bought at the first bar's open and sold at the last bar's close. Its amount
    // is for 100 shares, the trading unit RenderChartKit gives the stock; for 60 bars that is
    // 240000.
    g->posBuyIndex = 0;
    g->posBuyPrice = g->barOpen[0];
    g->posSellIndex = bars - 1;
    g->posSellPrice = g->barClose[bars - 1];
    g->posAmount = int64_t{100} * g->barOpen[0];
    // Comes last because the series are finished from the bars filled above.
    g->FinishSeries();
    return g;
}

// One chart pane at a bar pitch: background, grid, band, candles, averages, axis, labels and
// the volume columns, in the scheme's colours.
void DrawChartPane(CGraph& gr, ChartDC& g, int x, int y, int bars, int pitch, int scheme,
                   int background) {
    // Has to run before the first fill, since every colour below is read from this table.
    gr.BuildColorTable(scheme, background);
    const int w = bars * pitch, h = 170, vh = 50;
    gr.FillRect(g, x, y, w + 60, h + vh + 4, gr.colors[20]);
    // Shades five bars and leaves five: bars 0-4, 10-14 and so on.
    for (int i = 0; i < bars; i += 10)
        gr.FillRect(g, x + i * pitch, y, 5 * pitch, h + vh + 4, gr.colors[21]);
    gr.DrawRect(g, x, y, w + 60, h + vh + 4, gr.colors[0]);
    const int max = gr.priceAxisMax, min = gr.priceAxisMin;
    // Maps the axis maximum to y and the minimum to y + h; the two must differ, as their
    // difference is the divisor. With y 240, h 170 and an axis from 2000 to 2500, a price of 2250
    // gives 240 + 170 - 85 = 325. The product is taken in 64 bits so that it cannot overflow an
    // int.
    const auto ys = [&](int v) {
        return y + h - static_cast<int>(int64_t(v - min) * h / (max - min));
    };
    gr.DrawPriceGrid(g, x, y, w, h);
    const uint32_t band = gr.colors[83];
    for (int k : {2, 1, -1, -2})
        gr.DrawSigmaLine(g, 1, x, y, w, h, max, min, gr.bandMa, gr.bandSigma, k, gr.colors[80],
                         &band, 1.0f, false);
    for (int i = 0; i < bars; ++i) {
        const int open = gr.barOpen[i], close = gr.barClose[i];
        // A close of 0 marks a slot without a bar.
        if (close == 0) continue;
        // An unchanged close counts as rising.
        const bool up = close >= open;
        const int top = ys(std::max(open, close)), bottom = ys(std::min(open, close));
        int* parts = gr.GroupChannels(up ? 1 : 2);
        // Heights count both end rows, hence the + 1: rows 300 to 309 are 10 pixels, and a bar
        // whose high equals its low still gets one. The line is 2 pixels wide from pitch 12 up.
        gr.DrawCandle(g, x + i * pitch, ys(gr.barHigh[i]), pitch,
                      ys(gr.barLow[i]) - ys(gr.barHigh[i]) + 1, top, std::max(1, bottom - top + 1),
                      gr.colors[up ? 34 : 41], parts, gr.schemeStyle, pitch >= 12 ? 2.0f : 1.0f,
                      true);
    }
    gr.DrawSeriesLine(g, 1, x, y, w, h, max, min, gr.maShort, gr.colors[75], gr.schemeStyle, 2.0f,
                      true);
    gr.DrawSeriesLine(g, 1, x, y, w, h, max, min, gr.maMiddle, gr.colors[77], gr.schemeStyle, 2.0f,
                      true);
    gr.DrawSeriesLine(g, 1, x, y, w, h, max, min, gr.maLong, gr.colors[78], gr.schemeStyle, 2.0f,
                      true);
    gr.DrawHighLowLabels(g, x, y, w, h);
    gr.DrawPriceAxis(g, x + w, y, 60, h);
    // Volume.
    const int64_t vmax = gr.volumeAxisMax;
    for (int i = 0; i < bars; ++i) {
        // The tallest column is 46 pixels, so a volume of half the axis maximum gives 23. The
        // divisor is at least 1, which covers an axis maximum of 0.
        const int vhgt = static_cast<int>(gr.barVolume[i] * (vh - 4) / std::max<int64_t>(1, vmax));
        gr.DrawColumn(g, x + i * pitch, y + h + vh - vhgt, pitch, vhgt, gr.colors[48],
                      gr.GroupChannels(3), gr.schemeStyle, true);
    }
}

// The scheme swatches: the six families down, four schemes by four backgrounds across.
void DrawSchemes(CGraph& gr, ChartDC& g, int left, int top) {
    Caption(*gr.canvas, g, left, top, "配色 24 種 × 背景 4 種 (白・淡青・紺・黒)");
    const int cw = 84, ch = 64;
    for (int scheme = 0; scheme < 24; ++scheme) {
        for (int background = 0; background < 4; ++background) {
            // Keeps the shared setting in step with the background passed to the colour table.
            TheRegData().SetChartBackColor(background);
            gr.BuildColorTable(scheme, background);
            // Scheme 5 on background 2 goes to column 1 * 4 + 2 = 6 of row 1.
            const int x = left + ((scheme % 4) * 4 + background) * cw;
            const int y = top + 20 + (scheme / 4) * ch;
            gr.FillRect(g, x, y, cw - 4, ch - 4, gr.colors[20]);
            gr.FillRect(g, x + 20, y, 20, ch - 4, gr.colors[21]);
            gr.DrawRect(g, x, y, cw - 4, ch - 4, gr.colors[0]);
            // Two candles and a volume column.
            for (int k = 0; k < 2; ++k) {
                // Each group spans seven entries with its line colour at offset 6, which gives 34
                // and 41, the same entries DrawChartPane uses.
                const int base = k == 0 ? 28 : 35;  // the group's first channel entry
                gr.DrawCandle(g, x + 4 + k * 18, y + 6 + k * 8, 16, 34, y + 14 + k * 4, 16,
                              gr.colors[base + 6], gr.GroupChannels(k + 1), gr.schemeStyle, 1.0f,
                              true);
            }
            gr.DrawColumn(g, x + 40, y + 30, 14, 26, gr.colors[48], gr.GroupChannels(3),
                          gr.schemeStyle, true);
            const uint32_t halo = gr.colors[8];
            gr.DrawText(g, x + 56, y + 2, 24, 16, gr.colors[3], &halo, std::to_string(scheme),
                        textflag::kRight);
        }
    }
    TheRegData().SetChartBackColor(0);
}

}  // namespace

wxImage RenderChartKit() {
    wxBitmap bitmap(kWidth, kHeight, 24);
    {
        // The inner scope ends this DC before the conversion below, because a bitmap should not be
        // read while it is still selected into a DC.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(ChartUiFont(UiFontChoice(), 12, true));
        WxChartDC g(dc);
        const CCanvas& c = *CCanvasGdi::Shared();
        DrawOperations(c, g, 8);

        // Declared ahead of the charts that point to it, so it is destroyed after them.
        CStock stock;
        stock.code = "7203";
        stock.market = 1;
        stock.price = 2500;
        stock.funda.tradingUnit = 100;
        const int savedBack = TheRegData().GetChartBackColor();
        Caption(c, g, 10, 220, "ローソク足・移動平均・ボリンジャー・出来高 (ピッチ 4 / 8 / 16)");
        struct Pane {
            int x, y, bars, pitch, scheme, background;
        } panes[] = {{10, 240, 60, 4, 0, 0}, {330, 240, 60, 8, 12, 0}, {860, 240, 30, 16, 16, 0}};
        for (const Pane& p : panes) {
            auto graph = MakeGraph(stock, p.bars);
            DrawChartPane(*graph, g, p.x, p.y, p.bars, p.pitch, p.scheme, p.background);
        }
        // One chart serves all the swatches, because its colour table is rebuilt for each; its
        // bars are not drawn.
        auto graph = MakeGraph(stock, 60);
        DrawSchemes(*graph, g, 10, 470);
        TheRegData().SetChartBackColor(savedBack);
    }
    return bitmap.ConvertToImage();
}
