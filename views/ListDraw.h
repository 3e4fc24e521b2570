// The cell painter of the owner-drawn lists (the stock list, and the small report lists of the
// stock form and the notified-stocks window): it executes a row's paint plan
// (views/core/ListPaint.h) on a wxDC, through the drawing interface of the charts for the
// gradients and grid lines. It decides nothing itself: the plan says every colour and place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include "chart/core/GraphBase.h"
#include "gui/CanvasGdi.h"
#include "gui/TextMeasurer.h"
#include "views/ListImages.h"
#include "views/core/ListPaint.h"

class wxDC;
class wxWindow;

class CWinListDraw {
public:
    // The window it paints, repainted when a style changes; null until bound.
    void Bind(wxWindow* owner) { owner_ = owner; }
    wxWindow* Owner() const { return owner_; }

    const ListPaintStyle& Style() const { return style_; }
    // Each repaints the owner when the value changed.
    void SetBold(bool on);
    void SetInverted(bool on);
    void SetBackStyle(int style);
    void SetColorSet(int colorSet);
    void Redraw();

    // Paints one row's plan into the rectangle from top, height high, across the plan's
    // cells and its fill up to clientWidth. images: the row images by index; font: the list
    // font; measurer: of that font.
    void DrawRow(wxDC& dc, const ListRowPlan& plan, int top, int height, int clientWidth,
                 const CListRowImages& images, const CListTextMeasurer& measurer) const;

private:
    wxWindow* owner_ = nullptr;
    ListPaintStyle style_;
    CGraphBase graph_{CCanvasGdi::Shared()};
};
