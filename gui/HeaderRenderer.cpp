#include "gui/HeaderRenderer.h"

#include <gtk/gtk.h>
#include <wx/dc.h>
#include <wx/graphics.h>

#include <map>
#include <utility>

namespace {

// A reference to a GObject, dropped with it.
struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using StyleContextPtr = std::unique_ptr<GtkStyleContext, ObjectUnref>;

// A widget path, freed with it.
struct PathFree {
    void operator()(GtkWidgetPath* path) const { gtk_widget_path_free(path); }
};
using WidgetPathPtr = std::unique_ptr<GtkWidgetPath, PathFree>;

// One level more of `path` as a context under `parent` (which it keeps), as the toolkit's
// renderer makes them: the type, the CSS name, the classes, the scale.
StyleContextPtr Descend(GtkWidgetPath* path, StyleContextPtr parent, GType type, const char* name,
                        std::initializer_list<const char*> classes, int scale) {
    gtk_widget_path_append_type(path, type);
    gtk_widget_path_iter_set_object_name(path, -1, name);
    for (const char* c : classes) gtk_widget_path_iter_add_class(path, -1, c);
    StyleContextPtr context(gtk_style_context_new());
    gtk_style_context_set_scale(context.get(), scale);
    gtk_style_context_set_path(context.get(), path);
    if (parent) gtk_style_context_set_parent(context.get(), parent.get());
    return context;
}

// The context of a tree view's header button at `pos` (0 first, 1 middle, 2 last of three
// siblings), built as the toolkit's renderer builds it for each button it draws.
StyleContextPtr HeaderButtonContext(int pos, int scale) {
    WidgetPathPtr path(gtk_widget_path_new());
    StyleContextPtr context;
    context =
        Descend(path.get(), std::move(context), GTK_TYPE_WINDOW, "window", {"background"}, scale);
    context =
        Descend(path.get(), std::move(context), GTK_TYPE_TREE_VIEW, "treeview", {"view"}, scale);
    context = Descend(path.get(), std::move(context), G_TYPE_NONE, "header", {}, scale);

    WidgetPathPtr siblings(gtk_widget_path_new());
    for (int i = 0; i < 3; ++i) {
        gtk_widget_path_append_type(siblings.get(), GTK_TYPE_BUTTON);
        gtk_widget_path_iter_set_object_name(siblings.get(), -1, "button");
    }
    gtk_widget_path_append_with_siblings(path.get(), siblings.get(), pos);
    // The button's own context takes no scale, as the toolkit's does not.
    StyleContextPtr button(gtk_style_context_new());
    gtk_style_context_set_path(button.get(), path.get());
    gtk_style_context_set_parent(button.get(), context.get());
    return button;
}

}  // namespace

struct CHeaderRenderer::Contexts {
    std::map<std::pair<int, int>, StyleContextPtr> byPositionAndScale;
};

CHeaderRenderer::CHeaderRenderer()
    : wxDelegateRendererNative(wxRendererNative::GetDefault()),
      contexts_(std::make_unique<Contexts>()) {}

CHeaderRenderer::~CHeaderRenderer() = default;

int CHeaderRenderer::DrawHeaderButton(wxWindow* win, wxDC& dc, const wxRect& rect, int flags,
                                      wxHeaderSortIconType sortArrow,
                                      wxHeaderButtonParams* params) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (cr == nullptr || gtk_check_version(3, 20, 0) != nullptr)
        return wxDelegateRendererNative::DrawHeaderButton(win, dc, rect, flags, sortArrow, params);
    int pos = 1;
    if (flags & wxCONTROL_SPECIAL) pos = 0;
    if (flags & wxCONTROL_DIRTY) pos = 2;
    GtkStateFlags state = GTK_STATE_FLAG_NORMAL;
    if (flags & wxCONTROL_DISABLED)
        state = GTK_STATE_FLAG_INSENSITIVE;
    else if (flags & wxCONTROL_CURRENT)
        state = GTK_STATE_FLAG_PRELIGHT;
    const int scale = static_cast<int>(dc.GetContentScaleFactor());

    StyleContextPtr& kept = contexts_->byPositionAndScale[{pos, scale}];
    if (!kept) kept = HeaderButtonContext(pos, scale);
    gtk_style_context_set_state(kept.get(), state);
    gtk_render_background(kept.get(), cr, rect.x, rect.y, rect.width, rect.height);
    gtk_render_frame(kept.get(), cr, rect.x, rect.y, rect.width, rect.height);
    return DrawHeaderButtonContents(win, dc, rect, flags, sortArrow, params);
}

void UseHeaderRenderer() {
    if (dynamic_cast<CHeaderRenderer*>(&wxRendererNative::Get())) return;
    // wx owns the renderer set from now on and hands back the one it replaces.
    delete wxRendererNative::Set(new CHeaderRenderer);
}
