#include "gui/TreeExpander.h"

#include <gtk/gtk.h>
#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/renderer.h>
#include <wx/window.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "gui/CairoNative.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"

namespace {

// The default theme's arrows (adwaita-icon-theme's scalable "ui" icons), as the files hold them.
constexpr std::string_view kClosedIcon =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<svg height=\"16px\" viewBox=\"0 0 16 16\" width=\"16px\" "
    "xmlns=\"http://www.w3.org/2000/svg\">\n"
    "    <path d=\"m 4.996094 14 l 6.003906 -6 l -6.003906 -6 z m 0 0\" fill=\"#2e3436\"/>\n"
    "</svg>\n";
constexpr std::string_view kOpenIcon =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<svg height=\"16px\" viewBox=\"0 0 16 16\" width=\"16px\" "
    "xmlns=\"http://www.w3.org/2000/svg\">\n"
    "    <path d=\"m 13.996094 5 l -5.996094 6 l -6.003906 -6 z m 0 0\" fill=\"#2e3436\"/>\n"
    "</svg>\n";

// The same triangles, in the icons' 16 x 16 space.
struct Triangle {
    double x[3], y[3];
};
constexpr Triangle kClosed = {{4.996094, 11.0, 4.996094}, {14.0, 8.0, 2.0}};
constexpr Triangle kOpen = {{13.996094, 8.0, 1.996094}, {5.0, 11.0, 5.0}};
constexpr double kIconSize = 16.0;

std::string GetString(GtkSettings* settings, const char* name) {
    gchar* value = nullptr;
    g_object_get(settings, name, &value, nullptr);
    std::string text = value ? value : "";
    g_free(value);
    return text;
}

// The folders GTK searches for icon themes, in its order.
std::vector<std::string> IconFolders() {
    std::vector<std::string> folders;
    if (auto data = plat::XdgDataHome()) folders.push_back(*data + "/icons");
    if (auto home = plat::HomeFolder()) folders.push_back(*home + "/.icons");
    for (const std::string& dir : plat::XdgDataDirs()) folders.push_back(dir + "/icons");
    return folders;
}

// The SVG file GTK reads for `name` from the Adwaita theme's scalable "ui" folder: the first
// folder holding the icon in any format decides; empty unless that is the SVG.
std::string ScalableUiIcon(const std::vector<std::string>& folders, const std::string& name) {
    for (const std::string& folder : folders) {
        const std::string base = folder + "/Adwaita/scalable/ui/" + name;
        for (const char* other : {".png", ".xpm", ".symbolic.png"})
            if (plat::PathExists(base + other)) return {};
        std::string bytes;
        if (plat::ReadFileBytes(base + ".svg", bytes)) return bytes;
    }
    return {};
}

bool HasThemeFolder(const std::string& theme) {
    std::vector<std::string> roots;
    if (auto data = plat::XdgDataHome()) roots.push_back(*data + "/themes");
    if (auto home = plat::HomeFolder()) roots.push_back(*home + "/.themes");
    for (const std::string& dir : plat::XdgDataDirs()) roots.push_back(dir + "/themes");
    for (const std::string& root : roots)
        if (plat::IsDirectory(root + "/" + theme + "/gtk-3.0")) return true;
    return false;
}

// A GdkPixbuf's round trip, as GTK's icon reaches the screen: the SVG reader hands Cairo's
// premultiplied pixels over unpremultiplied (rounded), and GDK premultiplies them again (its
// integer rounding) to paint them.
uint8_t RoundTrip(uint8_t premultiplied, uint8_t alpha) {
    const auto straight =
        static_cast<unsigned>(static_cast<float>(premultiplied) / (alpha / 255.0f) + 0.5f);
    const unsigned t = std::min(straight, 255u) * alpha + 0x80;
    return static_cast<uint8_t>(((t >> 8) + t) >> 8);
}

// One arrow's picture: the icon scaled to `pixels` square, filled with `color`.
std::unique_ptr<CairoSurface> DrawArrow(const Triangle& shape, int pixels, const GdkRGBA& color) {
    auto kept = std::make_unique<CairoSurface>(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels));
    CairoSurface& surface = *kept;
    if (!surface.ok()) return kept;
    {
        cairo_t* cr = cairo_create(surface.get());
        cairo_scale(cr, pixels / kIconSize, pixels / kIconSize);
        cairo_move_to(cr, shape.x[0], shape.y[0]);
        cairo_line_to(cr, shape.x[1], shape.y[1]);
        cairo_line_to(cr, shape.x[2], shape.y[2]);
        cairo_close_path(cr);
        gdk_cairo_set_source_rgba(cr, &color);
        cairo_fill(cr);
        cairo_destroy(cr);
    }
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < pixels; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < pixels; ++x) {
            const uint32_t p = row[x];
            const auto a = static_cast<uint8_t>(p >> 24);
            if (a == 0 || a == 255) continue;
            const uint32_t r = RoundTrip(static_cast<uint8_t>(p >> 16), a);
            const uint32_t g = RoundTrip(static_cast<uint8_t>(p >> 8), a);
            const uint32_t b = RoundTrip(static_cast<uint8_t>(p), a);
            row[x] = (p & 0xff000000u) | r << 16 | g << 8 | b;
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return kept;
}

// The style of the expander in `state` as GTK's tree view gives it.
GtkStyleContext* ExpanderStyle(GtkStateFlags state) {
    GtkWidgetPath* path = gtk_widget_path_new();
    gtk_widget_path_append_type(path, GTK_TYPE_WINDOW);
    gtk_widget_path_iter_set_object_name(path, -1, "window");
    gtk_widget_path_iter_add_class(path, -1, GTK_STYLE_CLASS_BACKGROUND);
    gtk_widget_path_append_type(path, GTK_TYPE_TREE_VIEW);
    gtk_widget_path_iter_set_object_name(path, -1, "treeview");
    gtk_widget_path_iter_add_class(path, -1, GTK_STYLE_CLASS_VIEW);
    gtk_widget_path_iter_set_state(path, -1, state);
    GtkStyleContext* style = gtk_style_context_new();
    gtk_style_context_set_path(style, path);
    gtk_widget_path_unref(path);
    gtk_style_context_add_class(style, "expander");
    return style;
}

// The renderer of the trees: the arrows drawn here, everything else as the toolkit draws it.
class CExpanderRenderer : public wxDelegateRendererNative {
public:
    CExpanderRenderer() : wxDelegateRendererNative(wxRendererNative::GetDefault()) {
        GtkStyleContext* style = ExpanderStyle(GTK_STATE_FLAG_NORMAL);
        gint size = 0;
        gtk_style_context_get_style(style, "expander-size", &size, nullptr);
        g_object_unref(style);
        size_ = size + 1;  // as wx's GTK renderer asks GTK to draw it
    }
    CExpanderRenderer(const CExpanderRenderer&) = delete;
    CExpanderRenderer& operator=(const CExpanderRenderer&) = delete;

    void DrawTreeItemButton(wxWindow* win, wxDC& dc, const wxRect& rect, int flags) override {
        wxGraphicsContext* gc = dc.GetGraphicsContext();
        cairo_t* cr = gc ? NativeCairo(*gc) : nullptr;
        if (cr == nullptr)
            return wxDelegateRendererNative::DrawTreeItemButton(win, dc, rect, flags);
        const bool open = (flags & wxCONTROL_EXPANDED) != 0;
        const bool hover = (flags & wxCONTROL_CURRENT) != 0;
        const int scale = std::max(1, static_cast<int>(std::lround(win->GetContentScaleFactor())));
        cairo_surface_t* arrow = Arrow(open, hover, scale);
        if (arrow == nullptr) return;
        // Placed as wx places GTK's (its offset from the rectangle's width, down as well as
        // across), and the picture centred in that square.
        const int x = rect.x + (rect.width - size_) / 2;
        const int y = rect.y + (rect.width - size_) / 2;
        const int pixels = size_ * scale;
        CairoSave save(cr);
        cairo_translate(cr, x, y);
        cairo_rectangle(cr, 0, 0, size_, size_);
        cairo_clip(cr);
        cairo_translate(cr, size_ / 2.0, size_ / 2.0);
        cairo_scale(cr, 1.0 / scale, 1.0 / scale);
        cairo_translate(cr, -pixels / 2.0, -pixels / 2.0);
        cairo_set_source_surface(cr, arrow, 0, 0);
        cairo_paint(cr);
    }

private:
    cairo_surface_t* Arrow(bool open, bool hover, int scale) {
        std::unique_ptr<CairoSurface>& kept = arrows_[(open ? 2 : 0) + (hover ? 1 : 0)];
        if (kept && keptScale_ == scale) return kept->get();
        if (keptScale_ != scale) {
            for (auto& a : arrows_) a.reset();
            keptScale_ = scale;
        }
        int state = open ? GTK_STATE_FLAG_CHECKED : GTK_STATE_FLAG_NORMAL;
        if (hover) state |= GTK_STATE_FLAG_PRELIGHT;
        GtkStyleContext* style = ExpanderStyle(static_cast<GtkStateFlags>(state));
        GdkRGBA color{};
        gtk_style_context_get_color(style, static_cast<GtkStateFlags>(state), &color);
        g_object_unref(style);
        kept = DrawArrow(open ? kOpen : kClosed, size_ * scale, color);
        return kept->ok() ? kept->get() : nullptr;
    }

    int size_ = 0;
    int keptScale_ = 0;
    std::array<std::unique_ptr<CairoSurface>, 4> arrows_;
};

}  // namespace

bool ExpandersDrawnHere(const TreeExpanderSetting& setting) {
    return setting.themeName == "Adwaita" && setting.iconThemeName == "Adwaita" &&
           !setting.rightToLeft && !setting.userStyleSheet && !setting.themeFolder &&
           setting.closedIcon == kClosedIcon && setting.openIcon == kOpenIcon;
}

TreeExpanderSetting ReadTreeExpanderSetting() {
    TreeExpanderSetting setting;
    GtkSettings* gtk = gtk_settings_get_default();
    if (gtk == nullptr) return setting;
    setting.themeName = GetString(gtk, "gtk-theme-name");
    // GTK_THEME ("name" or "name:variant") overrides the setting.
    if (const char* env = std::getenv("GTK_THEME"); env && *env) {
        const std::string_view theme(env);
        setting.themeName = std::string(theme.substr(0, theme.find(':')));
    }
    setting.iconThemeName = GetString(gtk, "gtk-icon-theme-name");
    setting.rightToLeft = gtk_widget_get_default_direction() == GTK_TEXT_DIR_RTL;
    if (auto config = plat::XdgConfigHome())
        setting.userStyleSheet = plat::PathExists(*config + "/gtk-3.0/gtk.css");
    setting.themeFolder = HasThemeFolder(setting.themeName);
    const std::vector<std::string> folders = IconFolders();
    setting.closedIcon = ScalableUiIcon(folders, "pan-end-symbolic");
    setting.openIcon = ScalableUiIcon(folders, "pan-down-symbolic");
    return setting;
}

bool InstallTreeExpanders() {
    if (!ExpandersDrawnHere(ReadTreeExpanderSetting())) return false;
    // The first Get() puts the toolkit's own choice in place, over one set before it.
    wxRendererNative::Get();
    delete wxRendererNative::Set(new CExpanderRenderer);
    return true;
}
