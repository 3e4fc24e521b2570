// The text measurer of the owner-drawn lists and tab strips: it measures each distinct UTF-8
// text once in one font (the widths are kept until the font changes, or until kMaxWidths are
// kept). UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include "views/core/ListHeader.h"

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
