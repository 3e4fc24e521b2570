// The cell painter of the owner-drawn lists (the stock list, and the small report lists of the
// stock form and the notified-stocks window): it executes a row's paint plan
// (views/core/ListPaint.h) on a wxDC, through the drawing interface of the charts for the
// gradients and grid lines. It decides nothing itself: the plan says every colour and place.
// Also the text measurer of the lists, which measures each distinct text once.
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
#include "views/core/ListPaint.h"

class wxDC;
class wxWindow;

// Measures UTF-8 texts in one font, each distinct text once (the widths are kept until the
// font changes, or until kMaxWidths are kept). UI thread only.
class CListTextMeasurer : public ITextMeasurer {
public:
    CListTextMeasurer();
    void SetFont(const wxFont& font);
    const wxFont& Font() const { return font_; }
    int TextWidth(std::string_view utf8) const override;
    // A quick width: the sum of the characters' own widths (kerning left out, so within a
    // pixel or two of the measured one). For choosing which texts to measure.
    int QuickWidth(std::string_view utf8) const;
    // The height of a line of text in the font.
    int LineHeight() const;

private:
    // Widths kept at most (some ten screens of an update's new texts); then they start over.
    static constexpr size_t kMaxWidths = 65536;

    wxFont font_;
    mutable wxBitmap bitmap_;
    mutable wxMemoryDC dc_;
    mutable std::unordered_map<std::string, int> widths_;
    mutable std::unordered_map<uint32_t, int> charWidths_;  // by the character's UTF-8 bytes
    mutable int lineHeight_ = 0;
};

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
                 const std::vector<wxBitmap>& images, const CListTextMeasurer& measurer) const;

private:
    wxWindow* owner_ = nullptr;
    ListPaintStyle style_;
    CGraphBase graph_{CCanvasGdi::Shared()};
};
