#include "gui/OverlayScrollbars.h"

#include <gtk/gtk.h>
#include <wx/thread.h>

#include <cstdlib>
#include <cstring>

namespace {

// The style class GTK gives a scroll bar while it is an overlay indicator.
constexpr char kIndicatorClass[] = "overlay-indicator";

// Whether the desktop lets scrolled windows use indicators: the settings' gtk-overlay-scrolling
// (off on desktops set for traditional scroll bars), where this GTK has it.
bool DesktopAllowsIndicators(GtkWidget* widget) {
    GtkSettings* settings = gtk_widget_get_settings(widget);
    if (settings == nullptr || g_object_class_find_property(G_OBJECT_GET_CLASS(settings),
                                                            "gtk-overlay-scrolling") == nullptr)
        return true;
    gboolean allowed = TRUE;
    g_object_get(settings, "gtk-overlay-scrolling", &allowed, nullptr);
    return allowed != FALSE;
}

// Whether the scrolled window will show its scroll bars as indicators once realized: its
// overlay-scrolling property, unless the desktop or the environment turns indicators off.
bool UsesIndicators(GtkScrolledWindow* scrolled) {
    const char* env = std::getenv("GTK_OVERLAY_SCROLLING");
    return gtk_scrolled_window_get_overlay_scrolling(scrolled) &&
           !(env != nullptr && std::strcmp(env, "0") == 0) &&
           DesktopAllowsIndicators(GTK_WIDGET(scrolled));
}

void MarkScrollbar(GtkWidget* scrollbar) {
    if (scrollbar != nullptr)
        gtk_style_context_add_class(gtk_widget_get_style_context(scrollbar), kIndicatorClass);
}

extern "C" void MarkIn(GtkWidget* widget, gpointer) {
    if (GTK_IS_SCROLLED_WINDOW(widget) && !gtk_widget_get_realized(widget)) {
        auto* scrolled = GTK_SCROLLED_WINDOW(widget);
        if (UsesIndicators(scrolled)) {
            MarkScrollbar(gtk_scrolled_window_get_hscrollbar(scrolled));
            MarkScrollbar(gtk_scrolled_window_get_vscrollbar(scrolled));
        }
    }
    // forall, not foreach: a scrolled window's scroll bars are internal children.
    if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), MarkIn, nullptr);
}

}  // namespace

void MarkOverlayScrollbars(wxWindow* top) {
    wxASSERT(wxIsMainThread());
    if (top != nullptr && top->GetHandle() != nullptr) MarkIn(top->GetHandle(), nullptr);
}
