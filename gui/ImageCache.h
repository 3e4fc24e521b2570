// The program's icons, loaded once at start-up for the whole run: by cache position (the bars
// and views) and by resource number (the chart header). Our own pictures, built into the
// program (resources/images/<resource>.svg).
//
// Positions: 0 403 (row waiting for its update), 1 436 (row being updated), 2-31 404-433 (2
// unchanged, 3 no trade, 4-10 rising and 11-17 falling by seven levels of change ratio in the
// first colour set, 18-31 the same in the second), 32-37 540 down to 535, 38 always empty, 39-43
// 545 down to 541, 44-46 101, 401, 402 at the desktop's large-icon size, 47 435, 48 101 and
// 49 401 at the DPI size (16, 20, 24, 32 by the DPI flags). 32-43 keep their pictures' own size.
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>

class CImageCache {
public:
    static constexpr int kPositions = 50;
    static constexpr int kEmptyPosition = 38;
    // Takes the sizes for the DPI flags of the application (TheAppFlags()) and drops what was
    // decoded before; each position is decoded when first asked for, as most are not at start.
    void Load();
    // An empty bitmap for position 38 and for positions out of range. UI thread only.
    const wxBitmap& At(int position) const;
    // The icon of a resource number at the DPI size; an empty one when unknown.
    wxBitmap ByResource(int resource) const;
    // Positions 44 (idle) and 45 (busy): the title-bar icons.
    wxIcon TitleIcon(bool busy) const;

    // The resource number of a position, 0 for position 38 and outside the table.
    static int ResourceAt(int position);
    // The small-image size of the DPI flags: 16, 20, 24 or 32 pixels square.
    static int DpiSize(unsigned appFlags);
    // The desktop's large-icon size (32 when the desktop does not say).
    static int LargeIconSize();

private:
    int dpiSize_ = 16;
    int largeSize_ = 32;
    bool loaded_ = false;  // every position is empty until Load
    mutable wxBitmap images_[kPositions];
    mutable bool decoded_[kPositions] = {};
};

CImageCache& TheImageCache();

// A built-in picture of a resource number rendered at a size (0: its own size); an invalid
// bitmap when there is no such picture. Decoded once per resource and size, on the UI thread,
// or taken from the pixels an earlier run kept (gui/PictureCache.h).
wxBitmap LoadIconResource(int resource, int size = 0);
// The same as an image (for cursors).
wxImage LoadIconImage(int resource, int size = 0);
