// A picture held for drawing: the splash window's bitmap resource, which on its first drawing
// slides up into place from the bottom edge, one pixel row per step; or the size of an icon,
// which the chart header draws on a white square at that size or at another.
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

    // Holds the picture of an icon resource (resources/images/<resource>.svg) at its own size;
    // false and empty when there is no such icon.
    bool CreateFromIcon(int resource);
    // The icon drawn at (x, y) on a white square of the held size: white where the icon is
    // clear. Nothing while empty.
    void DrawIconOnWhite(wxDC& dc, int resource, int x, int y);
    // The same into (x, y, width, height): the icon rendered at that size, not scaled from the
    // held one. Nothing while empty or for an empty box.
    void DrawIconStretchedOnWhite(wxDC& dc, int resource, int x, int y, int width, int height);

    void SetReveal(bool reveal) { reveal_ = reveal; }
    bool Reveal() const { return reveal_; }
    const wxBitmap& Bitmap() const { return bitmap_; }

private:
    wxBitmap bitmap_;
    bool reveal_ = false;
};
