// The drawing target of the canvas on a wx device context (chart/core/ChartDC.h): the DC for
// text and its graphics context for everything else, drawn in call order on the one Cairo
// context (on other toolkits a graphics context is made on the DC). One per paint or copy.
//
// While it lives, the graphics context draws without anti-aliasing (the canvas's default
// smoothing); that mode, and the DC's font when SelectChartFont changed it, are given back when
// it goes.
//
// The graphics pens and brushes of a paint are made once and kept while it lives: the solid
// brushes by colour, the line pens by (colour, width, join), and the context's copies of the
// DC's own pen and brush until the DC's change.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/graphics.h>

#include "chart/core/ChartDC.h"

class WxChartDC : public ChartDC {
public:
    explicit WxChartDC(wxDC& dc);
    ~WxChartDC() override;
    WxChartDC(const WxChartDC&) = delete;
    WxChartDC& operator=(const WxChartDC&) = delete;

    wxDC& DC() { return dc_; }
    // Null when the DC has none and none could be made: then only text draws.
    wxGraphicsContext* Graphics() { return gc_; }

    TextExtent GetTextExtent(std::string_view utf8) override;
    void SelectChartFont(int pixelHeight) override;

    // Kept graphics objects of the context (Graphics() must not be null).
    const wxGraphicsBrush& SolidBrush(const wxColour& colour);
    const wxGraphicsPen& LinePen(const wxColour& colour, double width, wxPenJoin join);
    // The DC's current pen and brush as the context's.
    const wxGraphicsPen& DcPen();
    const wxGraphicsBrush& DcBrush();

private:
    wxDC& dc_;
    std::map<uint32_t, wxGraphicsBrush> brushes_;
    std::map<std::tuple<uint32_t, double, int>, wxGraphicsPen> pens_;
    wxPen dcPen_;
    wxGraphicsPen dcGraphicsPen_;
    wxBrush dcBrush_;
    wxGraphicsBrush dcGraphicsBrush_;
    bool dcPenMade_ = false, dcBrushMade_ = false;
    std::unique_ptr<wxGraphicsContext> owned_;
    wxGraphicsContext* gc_ = nullptr;
    wxAntialiasMode savedAntialias_ = wxANTIALIAS_DEFAULT;
    wxFont startFont_;
    bool fontChanged_ = false;
};

// The wx colour of an 0xAARRGGBB value, alpha kept.
wxColour ArgbColour(uint32_t argb);
// The same with the alpha dropped, as a device context's text and pen colours are.
wxColour RgbColour(uint32_t argb);

// A font of the UI face of a choice (0 "Yu Gothic UI", 1 "Meiryo UI", 2 "MS UI Gothic", or the
// installed face standing in for it) whose characters are pixelHeight pixels high (a LOGFONT
// height of -pixelHeight), bold or regular. Made once per (choice, height, weight) and kept:
// UI thread only.
wxFont ChartUiFont(int choice, int pixelHeight, bool bold);
// The same in points.
wxFont ChartUiFontPoints(int choice, double points, bool bold);
