// The text measurer of the owner-drawn lists and tab strips: it measures each distinct UTF-8
// text once in one font. The widths are kept until the font changes, in two generations of at
// most kWidthsPerGeneration: when the newer is full the older goes, and a width found in the
// older moves on to the newer. So the texts of the screen being painted stay measured, and a
// scroll through thousands of rows keeps a few screens' widths, not every text it passed.
// UI thread only.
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

    // More than the texts of a full screen of the list (a 1280 x 1024 screen shows about 600).
    static constexpr size_t kWidthsPerGeneration = 2048;
    // For tests: the widths kept, and the texts measured since the font was set.
    size_t KeptWidths() const { return widths_.size() + olderWidths_.size(); }
    size_t Measured() const { return measured_; }

private:
    wxFont font_;
    mutable wxBitmap bitmap_;
    mutable wxMemoryDC dc_;
    mutable std::unordered_map<std::string, int> widths_;
    mutable std::unordered_map<std::string, int> olderWidths_;
    mutable size_t measured_ = 0;
    mutable std::unordered_map<uint32_t, int> charWidths_;  // by the character's UTF-8 bytes
    mutable int lineHeight_ = 0;
};
