/*
 * Keeps one bitmap and draws it on a device context whole, slid in row by row, or not at all when
 * a load failed and left it invalid. The icon drawings take at most a size from the held bitmap;
 * their pixels come from a cache of finished pictures that all objects share.
 */
#include "gui/Dib.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/thread.h>

#include "gui/EmbeddedResources.h"
#include "gui/ImageCache.h"

bool CDIB::LoadResourceBitmap(int resource) {
    bitmap_ = wxBitmap();
    const std::string_view png = embedded::Find("images/" + std::to_string(resource) + ".png");
    if (png.empty()) return false;
    // wxImage owns the handler it is given, and the lookup keeps a second load from adding
    // another; without one LoadFile would fail.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream stream(png.data(), png.size());
    wxImage image;
    if (!image.LoadFile(stream, wxBITMAP_TYPE_PNG) || !image.IsOk()) return false;
    bitmap_ = wxBitmap(image);
    return bitmap_.IsOk();
}

int CDIB::GetWidth() const {
    return bitmap_.IsOk() ? bitmap_.GetWidth() : 0;
}

int CDIB::GetHeight() const {
    return bitmap_.IsOk() ? bitmap_.GetHeight() : 0;
}

void CDIB::Draw(wxDC& dc, int x, int y) {
    if (!bitmap_.IsOk()) return;
    if (!reveal_) {
        dc.DrawBitmap(bitmap_, x, y, false);
        return;
    }
    wxMemoryDC source(bitmap_);
    const int width = bitmap_.GetWidth();
    const int height = bitmap_.GetHeight();
    // With height 3 and y 10, the steps copy row 0 to 12, rows 0-1 to 11, then all three to 10, so
    // the last step leaves the whole picture.
    for (int rows = 1; rows <= height; ++rows) {
        dc.Blit(x, y + height - rows, width, rows, &source, 0, 0);
    }
    reveal_ = false;
}

int CDIB::RealizePalette(wxDC& /*dc*/) {
    return 0;
}

bool CDIB::CreateFromIcon(int resource) {
    bitmap_ = LoadIconResource(resource);
    if (!bitmap_.IsOk()) {
        bitmap_ = wxBitmap();
        return false;
    }
    return true;
}

namespace {

// The icon of a resource rendered at width x height on white, as an opaque picture: made once
// per resource and size for the run, as the icons are decoded once (UI thread only; the chart
// header draws one in each paint, at a size or two).
const wxBitmap& IconOnWhite(int resource, int width, int height) {
    wxASSERT_MSG(wxIsMainThread(), "icons are drawn on the UI thread");
    static std::map<std::tuple<int, int, int>, wxBitmap> made;
    // Clearing destroys bitmaps that earlier calls returned by reference, so a caller draws at
    // once and keeps no reference.
    if (made.size() >= 64) made.clear();  // a bound for ever-changing stretched sizes
    const auto [it, added] = made.try_emplace({resource, width, height});
    if (!added) return it->second;
    // A 24 x 16 box asks for the icon at 24 and then squeezes its height to 16, rather than
    // enlarging a smaller one.
    wxImage icon = LoadIconImage(resource, std::max(width, height));
    if (icon.IsOk() && (icon.GetWidth() != width || icon.GetHeight() != height))
        icon.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
    wxBitmap picture(width, height, 24);
    wxMemoryDC dc(picture);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // An icon that fails to load leaves a plain white square, which is kept like any other.
    if (icon.IsOk()) dc.DrawBitmap(wxBitmap(icon), 0, 0, true);
    // The bitmap has to leave the memory DC before it is stored and drawn elsewhere.
    dc.SelectObject(wxNullBitmap);
    it->second = picture;
    return it->second;
}

}  // namespace

void CDIB::DrawIconOnWhite(wxDC& dc, int resource, int x, int y) {
    if (!bitmap_.IsOk()) return;
    dc.DrawBitmap(IconOnWhite(resource, bitmap_.GetWidth(), bitmap_.GetHeight()), x, y, false);
}

void CDIB::DrawIconStretchedOnWhite(wxDC& dc, int resource, int x, int y, int width, int height) {
    if (!bitmap_.IsOk() || width <= 0 || height <= 0) return;
    dc.DrawBitmap(IconOnWhite(resource, width, height), x, y, false);
}
