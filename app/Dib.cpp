/*
 * Decodes a PNG embedded in the program into a wxBitmap and paints it on a device context, either
 * in one go or as a single slide-up.
 */
#include "app/Dib.h"

#include <string>

#include <wx/image.h>
#include <wx/mstream.h>

#include "gui/EmbeddedResources.h"

bool CDIB::LoadResourceBitmap(int resource) {
    bitmap_ = wxBitmap();
    const std::string_view png = embedded::Find("images/" + std::to_string(resource) + ".png");
    if (png.empty()) return false;
    // LoadFile can decode PNG only with a handler registered; wx owns the handler once it is
    // added.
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
    for (int rows = 1; rows <= height; ++rows) {
        // With y = 10 and height 3, the steps copy 1 row to y 12, 2 rows to 11 and 3 rows to 10.
        dc.Blit(x, y + height - rows, width, rows, &source, 0, 0);
    }
    reveal_ = false;
}

int CDIB::RealizePalette(wxDC& /*dc*/) {
    return 0;
}
