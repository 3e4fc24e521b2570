#include "gui/ImageCache.h"

#include <cstdlib>
#include <map>
#include <string>

#include <wx/app.h>
#include <wx/bmpbndl.h>
#include <wx/settings.h>
#include <wx/thread.h>

#include "doc/AppFlags.h"
#include "gui/EmbeddedResources.h"
#include "gui/PictureCache.h"

namespace {

// The size a picture declares in its root element (width="16"); 16 when it declares none.
int DeclaredSize(std::string_view svg) {
    const size_t root = svg.find("<svg");
    if (root == std::string_view::npos) return 16;
    const size_t width = svg.find("width=\"", root);
    if (width == std::string_view::npos) return 16;
    const int size = std::atoi(std::string(svg.substr(width + 7, 8)).c_str());
    return size > 0 ? size : 16;
}

// Positions 44 to 46 use the large-icon size, 32 to 43 their own size, the rest the DPI size.
enum class SizeKind { Dpi, Own, Large };

SizeKind SizeKindAt(int position) {
    if (position >= 32 && position <= 43) return SizeKind::Own;
    if (position >= 44 && position <= 46) return SizeKind::Large;
    return SizeKind::Dpi;
}

}  // namespace

namespace {

// Writes the pictures decoded meanwhile once the event loop is next idle: those of the start
// (its windows' and its first paint's) in one file, a later window's when it has come up.
void SaveWhenIdle() {
    static bool scheduled = false;
    if (scheduled || wxTheApp == nullptr) return;
    scheduled = true;
    wxTheApp->CallAfter([] {
        scheduled = false;
        ThePictureCache().SaveIfChanged();
    });
}

wxBitmap DecodeIconResource(int resource, int size) {
    const std::string_view svg = embedded::Find("images/" + std::to_string(resource) + ".svg");
    if (svg.empty()) return wxBitmap();
    // Rasterised by an earlier run: the same picture, size and reader.
    CPictureCache& cache = ThePictureCache();
    const uint64_t source = PictureHash(svg);
    if (const CachedPicture* kept = cache.Find(resource, size, source)) {
        wxBitmap bitmap = BitmapOfPicture(*kept);
        if (bitmap.IsOk()) return bitmap;
    }
    const int own = DeclaredSize(svg);
    // FromSVG(const char*) copies the text, which the parser changes as it reads.
    const wxBitmapBundle bundle = wxBitmapBundle::FromSVG(svg.data(), wxSize(own, own));
    if (!bundle.IsOk()) return wxBitmap();
    const int px = size > 0 ? size : own;
    wxBitmap bitmap = bundle.GetBitmap(wxSize(px, px));
    // The bundle marks a bitmap of another size than its own as scaled, and a scaled bitmap
    // draws at the bundle's size: the bars want it drawn at the size asked for.
    bitmap.SetScaleFactor(1.0);
    cache.Add(resource, size, source, PictureOfBitmap(bitmap));
    SaveWhenIdle();
    return bitmap;
}

}  // namespace

wxBitmap LoadIconResource(int resource, int size) {
    // The bars, the list, its form and the tree ask for the same small pictures at start:
    // each is decoded once. A bitmap is shared until someone changes it (copy on write).
    wxASSERT_MSG(wxIsMainThread(), "icons are decoded on the UI thread");
    static std::map<std::pair<int, int>, wxBitmap> decoded;
    const auto [it, added] = decoded.try_emplace({resource, size});
    if (added) it->second = DecodeIconResource(resource, size);
    return it->second;
}

wxImage LoadIconImage(int resource, int size) {
    const wxBitmap bitmap = LoadIconResource(resource, size);
    return bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage();
}

int CImageCache::ResourceAt(int position) {
    if (position == 0) return 403;
    if (position == 1) return 436;
    if (position >= 2 && position <= 31) return 402 + position;
    if (position >= 32 && position <= 37) return 572 - position;  // 540 down to 535
    if (position >= 39 && position <= 43) return 584 - position;  // 545 down to 541
    switch (position) {
        case 44:
        case 48:
            return 101;
        case 45:
        case 49:
            return 401;
        case 46:
            return 402;
        case 47:
            return 435;
        default:
            return 0;
    }
}

int CImageCache::DpiSize(unsigned appFlags) {
    if (appFlags & appflag::kDpi192) return 32;
    if (appFlags & appflag::kDpi144) return 24;
    if (appFlags & appflag::kDpi120) return 20;
    return 16;
}

int CImageCache::LargeIconSize() {
    const int size = wxSystemSettings::GetMetric(wxSYS_ICON_X);
    return size > 0 ? size : 32;
}

void CImageCache::Load() {
    dpiSize_ = DpiSize(TheAppFlags().Get());
    largeSize_ = LargeIconSize();
    loaded_ = true;
    for (int position = 0; position < kPositions; ++position) {
        images_[position] = wxBitmap();
        decoded_[position] = false;
    }
}

const wxBitmap& CImageCache::At(int position) const {
    static const wxBitmap kEmpty;
    if (position < 0 || position >= kPositions) return kEmpty;
    wxASSERT_MSG(wxIsMainThread(), "the icon cache is used on the UI thread");
    if (loaded_ && !decoded_[position]) {
        decoded_[position] = true;
        if (const int resource = ResourceAt(position)) {
            int size = dpiSize_;
            if (SizeKindAt(position) == SizeKind::Own) size = 0;
            if (SizeKindAt(position) == SizeKind::Large) size = largeSize_;
            images_[position] = LoadIconResource(resource, size);
        }
    }
    return images_[position];
}

wxBitmap CImageCache::ByResource(int resource) const {
    // The DPI-size positions already hold most icons the chart header asks for.
    for (int position = 0; position < kPositions; ++position) {
        if (SizeKindAt(position) == SizeKind::Dpi && ResourceAt(position) == resource &&
            At(position).IsOk()) {
            return images_[position];
        }
    }
    return LoadIconResource(resource, dpiSize_);
}

wxIcon CImageCache::TitleIcon(bool busy) const {
    wxIcon icon;
    const wxBitmap& bitmap = At(busy ? 45 : 44);
    if (bitmap.IsOk()) icon.CopyFromBitmap(bitmap);
    return icon;
}

CImageCache& TheImageCache() {
    static CImageCache cache;
    return cache;
}
