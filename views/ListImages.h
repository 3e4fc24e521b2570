// The pictures of the stock list's rows and of the sheet tabs under it, by the index the list
// model and the tab table give them, at the size the screen density asks for. Our own SVG
// pictures, compiled in (resources/images/).
#pragma once

#include <array>
#include <vector>

#include <wx/bitmap.h>

constexpr int kListRowImageCount = 43;  // 0-24 and, for the second colour set, 25-42
constexpr int kListTabImageCount = 18;

// The resource number of a row image (0 outside the table).
int ListRowImageResource(int index);
// The resource number of a sheet-tab image (0 for an index no tab uses).
int ListTabImageResource(int index);

// The row image size of the DPI flags: 32 for 0x400, 20 for 0x200 or 0x100, else 16.
int ListRowImageSize(unsigned appFlags);

// Every row (tab) image at size pixels square; an index without picture holds an empty bitmap.
std::vector<wxBitmap> LoadListRowImages(int size);
std::vector<wxBitmap> LoadListTabImages(int size);

// The row images at one size, each decoded when a row first shows it: a list shows a few of
// the 43 at start. Empty (no image column) until made with a size. UI thread only.
class CListRowImages {
public:
    CListRowImages() = default;
    explicit CListRowImages(int size) : size_(size) {}
    bool empty() const { return size_ <= 0; }
    // The picture of an index; an empty bitmap for an index without one or when empty().
    const wxBitmap& At(int index) const;

private:
    int size_ = 0;
    mutable std::array<wxBitmap, kListRowImageCount> images_;
    mutable std::array<bool, kListRowImageCount> decoded_{};
};
