// The splash window's picture: a bitmap resource held for drawing, which on its first drawing
// slides up into place from the bottom edge, one pixel row per step.
//
// Contract: empty (size 0) until LoadResourceBitmap succeeds. There are no palettes on this
// platform, so realising one never changes a colour.
#pragma once

#include <wx/bitmap.h>
#include <wx/dc.h>

class CDIB {
public:
    // Loads the built-in picture of a bitmap resource (resources/images/<resource>.png); false
    // and empty when there is none or it cannot be read.
    bool LoadResourceBitmap(int resource);
    int GetWidth() const;
    int GetHeight() const;
    // Draws the picture at (x, y). While the reveal flag is set, the drawing instead shows the
    // top k rows of the picture at its bottom edge for k = 1 .. height, so the picture slides up
    // into place, and then clears the flag.
    void Draw(wxDC& dc, int x, int y);
    // No palettes: nothing changes, so 0 entries.
    int RealizePalette(wxDC& dc);

    void SetReveal(bool reveal) { reveal_ = reveal; }
    bool Reveal() const { return reveal_; }
    const wxBitmap& Bitmap() const { return bitmap_; }

private:
    wxBitmap bitmap_;
    bool reveal_ = false;
};
