/*
 * Measures UTF-8 text through one shared Pango layout and remembers the results. TextWidth looks
 * in the newer width map, then the older, and calls Measure only when both miss; QuickWidth adds
 * up character widths that come from TextWidth. The const methods write the mutable caches and the
 * layout, so even they must not run at the same time.
 */
#include "gui/TextMeasurer.h"

#include <algorithm>

#include <gdk/gdk.h>
#include <pango/pangocairo.h>
#include <wx/fontutil.h>
#include <wx/settings.h>

#include "gui/CairoNative.h"
#include "platform/Cp932.h"

void CListTextMeasurer::Unref::operator()(void* object) const {
    g_object_unref(object);
}

CListTextMeasurer::CListTextMeasurer() {
    // A surface like the screen's windows' (a pixmap of the root window's under X11); an image
    // where there is no screen.
    GdkScreen* screen = gdk_screen_get_default();
    GdkWindow* root = screen ? gdk_screen_get_root_window(screen) : nullptr;
    CairoSurface surface(
        root ? gdk_window_create_similar_surface(root, CAIRO_CONTENT_COLOR_ALPHA, 1, 1)
             : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    cairo_surface_set_device_scale(surface.get(), 1, 1);
    cairo_t* cr = cairo_create(surface.get());
    layout_.reset(pango_cairo_create_layout(cr));  // the layout keeps the options, not the context
    cairo_destroy(cr);
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
}

void CListTextMeasurer::SetFont(const wxFont& font) {
    font_ = font;
    const wxNativeFontInfo* info = font_.IsOk() ? font_.GetNativeFontInfo() : nullptr;
    // A null description makes Pango use its context's own font, so an invalid wxFont still
    // measures.
    pango_layout_set_font_description(layout_.get(), info ? info->description : nullptr);
    // Every cache holds pixels of the previous font, so all of them go together.
    widths_.clear();
    olderWidths_.clear();
    measured_ = 0;
    charWidths_.clear();
    lineHeight_ = 0;
}

int CListTextMeasurer::TextWidth(std::string_view utf8) const {
    if (utf8.empty()) return 0;
    std::string text(utf8);
    const auto found = widths_.find(text);
    if (found != widths_.end()) return found->second;
    int width;
    if (const auto older = olderWidths_.find(text); older != olderWidths_.end()) {
        width = older->second;
    } else {
        Measure(utf8, &width, nullptr);
        ++measured_;
    }
    // Rotating before the insert keeps the newer map at 2048 entries at most: the 2049th text
    // pushes the full map into the older place and starts a new one. A width found in the older
    // map stays there too, so KeptWidths can count it twice.
    if (widths_.size() >= kWidthsPerGeneration) {
        olderWidths_.swap(widths_);
        widths_.clear();
    }
    widths_.emplace(std::move(text), width);
    return width;
}

int CListTextMeasurer::QuickWidth(std::string_view utf8) const {
    int sum = 0;
    for (size_t i = 0; i < utf8.size();) {
        const size_t n = std::min<size_t>(plat::Utf8CharLength(static_cast<unsigned char>(utf8[i])),
                                          utf8.size() - i);
        // The bytes are packed first to last, so "é" (C3 A9) gets the key 0xC3A9.
        uint32_t key = 0;
        for (size_t k = 0; k < n && k < 4; ++k)
            key = key << 8 | static_cast<unsigned char>(utf8[i + k]);
        auto found = charWidths_.find(key);
        if (found == charWidths_.end())
            found = charWidths_.emplace(key, TextWidth(utf8.substr(i, n))).first;
        sum += found->second;
        i += n;
    }
    return sum;
}

int CListTextMeasurer::LineHeight() const {
    // Zero marks a height not measured yet; SetFont resets it.
    if (lineHeight_ == 0) Measure("g", nullptr, &lineHeight_);
    return lineHeight_;
}

wxSize CListTextMeasurer::TextExtent(std::string_view utf8) const {
    wxSize size;
    Measure(utf8, &size.x, &size.y);
    return size;
}

void CListTextMeasurer::Measure(std::string_view utf8, int* width, int* height) const {
    int w = 0, h = 0;
    // Text that fails validation never reaches the layout, and the sizes stay 0.
    if (!utf8.empty() && g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), nullptr)) {
        pango_layout_set_text(layout_.get(), utf8.data(), static_cast<int>(utf8.size()));
        pango_layout_get_pixel_size(layout_.get(), &w, &h);
    }
    if (width) *width = w;
    if (height) *height = h;
}
