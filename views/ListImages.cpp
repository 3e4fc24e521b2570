#include "views/ListImages.h"

#include "doc/AppFlags.h"
#include "gui/ImageCache.h"

int ListRowImageResource(int index) {
    // 403/436 the update states, 404/405 unchanged and no trade, 406-433 the seven trend
    // levels of both colour sets (shared with the bars), 601-611 the list's own.
    if (index < 0 || index >= kListRowImageCount) return 0;
    static const int kFirst[7] = {403, 436, 404, 405, 601, 602, 603};
    if (index <= 6) return kFirst[index];
    if (index <= 20) return 406 + (index - 7);   // 406-419: up, then down (set 0)
    if (index <= 24) return 604 + (index - 21);  // gain, loss, held gain, held loss (set 0)
    if (index <= 38) return 420 + (index - 25);  // 420-433: up, then down (set 1)
    return 608 + (index - 39);                   // gain, loss, held gain, held loss (set 1)
}

int ListTabImageResource(int index) {
    // The images the sheet tabs use: 0-2, 4, 5 of the stock sheets, 10-13 of the portfolio,
    // 14-15 of the assets and 16-17 of the accounts.
    switch (index) {
        case 0:
        case 1:
        case 2:
        case 4:
        case 5:
            return 620 + index;
        default:
            return index >= 10 && index < kListTabImageCount ? 620 + index : 0;
    }
}

int ListRowImageSize(unsigned flags) {
    if (flags & appflag::kDpi192) return 32;
    if (flags & (appflag::kDpi144 | appflag::kDpi120)) return 20;
    return 16;
}

namespace {

std::vector<wxBitmap> Load(int count, int (*resource)(int), int size) {
    std::vector<wxBitmap> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        if (const int r = resource(i)) out[static_cast<size_t>(i)] = LoadIconResource(r, size);
    return out;
}

}  // namespace

std::vector<wxBitmap> LoadListRowImages(int size) {
    return Load(kListRowImageCount, ListRowImageResource, size);
}

std::vector<wxBitmap> LoadListTabImages(int size) {
    return Load(kListTabImageCount, ListTabImageResource, size);
}

const wxBitmap& CListRowImages::At(int index) const {
    static const wxBitmap kEmpty;
    if (empty() || index < 0 || index >= kListRowImageCount) return kEmpty;
    const auto i = static_cast<size_t>(index);
    if (!decoded_[i]) {
        decoded_[i] = true;
        if (const int resource = ListRowImageResource(index))
            images_[i] = LoadIconResource(resource, size_);
    }
    return images_[i];
}
