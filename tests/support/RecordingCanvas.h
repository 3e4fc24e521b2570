// Test support for the drawers: a target with fixed text metrics and a canvas that records
// every call as one line of text instead of drawing, so that a drawer is tested as
// (state, settings) -> calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/core/Canvas.h"

// Every character is `charWidth` wide (a UTF-8 sequence counts as one) and `height` high.
class FakeChartDC : public ChartDC {
public:
    explicit FakeChartDC(int charWidth = 6, int height = 12)
        : charWidth(charWidth), height(height) {}
    TextExtent GetTextExtent(std::string_view utf8) override;
    void SelectChartFont(int pixelHeight) override { font = pixelHeight; }
    int charWidth, height;
    int font = 0;
};

// Lines like "FillRect 1,2,3,4 #FF000000"; colours as #AARRGGBB, a null colour as "-", points
// as x:y, texts in quotes.
class RecordingCanvas : public CCanvas {
public:
    mutable std::vector<std::string> calls;
    // The calls whose line starts with the name.
    std::vector<std::string> Of(const std::string& name) const;
    void Clear() { calls.clear(); }

    void DrawHLine(ChartDC&, int x, int y, int w, uint32_t colour, float width) const override;
    void DrawVLine(ChartDC&, int x, int y, int h, uint32_t colour) const override;
    void DrawHDashLine(ChartDC&, int x, int y, int w, uint32_t colour, float width) const override;
    void DrawVDashLine(ChartDC&, int x, int y, int h, uint32_t colour, float width) const override;
    void DrawTick(ChartDC&, int x, int y, int w, int h, uint32_t colour,
                  float width) const override;
    void DrawPolyline(ChartDC&, int count, const ChartPoint* points, uint32_t colour, float width,
                      bool smooth) const override;
    void DrawRect(ChartDC&, int x, int y, int w, int h, uint32_t colour) const override;
    void FillRect(ChartDC&, int x, int y, int w, int h, uint32_t colour) const override;
    void FillPolygon(ChartDC&, int count, const ChartPoint* points, uint32_t colour) const override;
    void DrawRing(ChartDC&, int x, int y, int w, int h, const uint32_t* colour,
                  int alpha) const override;
    void FillGlow(ChartDC&, int rx, int ry, int rw, int rh, int cx, int cy, int ew, int eh,
                  const uint32_t* colour) const override;
    void FillGlowDown(ChartDC&, int rx, int ry, int rw, int rh, int cx, int cy, int ew, int eh,
                      const uint32_t* colour) const override;
    void FillGlowUp(ChartDC&, int rx, int ry, int rw, int rh, int cx, int cy, int ew, int eh,
                    const uint32_t* colour) const override;
    void FillGradientH(ChartDC&, int x, int y, int w, int h, uint32_t colour1, uint32_t colour2,
                       int mode) const override;
    void FillGradientV(ChartDC&, int x, int y, int w, int h, uint32_t colour1, uint32_t colour2,
                       int mode) const override;
    void DrawBevelPanel(ChartDC&, int x, int y, int w, int h, uint32_t colour,
                        bool bottom) const override;
    void DrawText(ChartDC&, int x, int y, int w, int h, uint32_t textColour,
                  const uint32_t* haloColour, std::string_view text, unsigned flags) const override;
    void DrawVerticalText(ChartDC&, int x, int minTop, int top, int w, int fontHeight,
                          uint32_t textColour, uint32_t haloColour,
                          std::string_view text) const override;
    void DrawValueLabel(ChartDC&, bool graphics, int x, int y, int w, int h, uint32_t textColour,
                        const uint32_t* backColour, std::string_view text) const override;
    void DrawLabelBox(ChartDC&, int x, int y, int w, int h, uint32_t textColour,
                      uint32_t lineColour, std::string_view text,
                      uint32_t fillColour) const override;

private:
    void Log(const std::string& line) const { calls.push_back(line); }
};
