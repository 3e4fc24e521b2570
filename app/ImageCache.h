// The program's icons, loaded once at start-up for the whole run: by cache position (the bars
// and views) and by resource number (the chart header). Our own pictures from resources/.
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>

class CImageCache {
public:
    static constexpr int kPositions = 50;
    // Fills every position for the DPI flags of the application (TheAppFlags()).
    void Load();
    // An empty bitmap for position 38 and for positions out of range.
    const wxBitmap& At(int position) const;
    // The icon of a resource number at the DPI size; an empty one when unknown.
    wxBitmap ByResource(int resource) const;
    // Positions 44 (idle) and 45 (busy): the title-bar icons.
    wxIcon TitleIcon(bool busy) const;

private:
    wxBitmap images_[kPositions];
};

CImageCache& TheImageCache();
