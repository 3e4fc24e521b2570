// The text measurer of the owner-drawn lists and tab strips: it measures each distinct UTF-8
// text once in one font. The widths are kept until the font changes, in two generations of at
// most kWidthsPerGeneration: when the newer is full the older goes, and a width found in the
// older moves on to the newer. So the texts of the screen being painted stay measured, and a
// scroll through thousands of rows keeps a few screens' widths, not every text it passed.
// Texts are measured with the font options of the screen's windows (those of a surface like the
// root window's, at scale 1), where they are drawn: a width is what a window's DC gives, and the
// glyphs loaded to measure are the ones its drawing uses. (A memory DC's bitmap has the toolkit's
// defaults instead, which on a screen without font settings hint differently: every glyph was
// loaded once to measure it and again to draw it.) One Pango layout serves every measurement.
// UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include <memory>

#include <wx/font.h>
#include <wx/gdicmn.h>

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
    // A text's width and height measured now, not kept: what a shown window's DC gives as its
    // extent (the height is that of the text's own line, which a fallback font may make taller
    // than LineHeight). (0, 0) for an empty or invalid UTF-8 text.
    wxSize TextExtent(std::string_view utf8) const;

    // More than the texts of a full screen of the list (a 1280 x 1024 screen shows about 600).
    static constexpr size_t kWidthsPerGeneration = 2048;
    // For tests: the widths kept, and the texts measured since the font was set.
    size_t KeptWidths() const { return widths_.size() + olderWidths_.size(); }
    size_t Measured() const { return measured_; }

private:
    struct Unref {
        void operator()(void* object) const;
    };
    // The text's size in pixels; (0, 0) for an empty or invalid UTF-8 text.
    void Measure(std::string_view utf8, int* width, int* height) const;

    wxFont font_;
    std::unique_ptr<struct _PangoLayout, Unref> layout_;
    mutable std::unordered_map<std::string, int> widths_;
    mutable std::unordered_map<std::string, int> olderWidths_;
    mutable size_t measured_ = 0;
    mutable std::unordered_map<uint32_t, int> charWidths_;  // by the character's UTF-8 bytes
    mutable int lineHeight_ = 0;
};
