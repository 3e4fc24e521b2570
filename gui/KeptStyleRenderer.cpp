#include "gui/KeptStyleRenderer.h"

#include <gtk/gtk.h>
#include <wx/dc.h>
#include <wx/graphics.h>

#include <initializer_list>
#include <map>
#include <utility>

// The toolkit's hidden paned widget of an orientation, whose handle size the sashes take.
namespace wxGTKPrivate {
GtkWidget* GetSplitterWidget(wxOrientation orient);
}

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

// One level more of `path` as a context under `parent` (which the new context keeps), as the
// toolkit's renderer makes them: the type, the CSS name, the classes, the scale.
StyleContextPtr Descend(GtkWidgetPath* path, GtkStyleContext* parent, GType type, const char* name,
                        std::initializer_list<const char*> classes, int scale) {
    gtk_widget_path_append_type(path, type);
    gtk_widget_path_iter_set_object_name(path, -1, name);
    for (const char* c : classes) gtk_widget_path_iter_add_class(path, -1, c);
    StyleContextPtr context(gtk_style_context_new());
    gtk_style_context_set_scale(context.get(), scale);
    gtk_style_context_set_path(context.get(), path);
    if (parent) gtk_style_context_set_parent(context.get(), parent);
    return context;
}

StyleContextPtr TopWindow(GtkWidgetPath* path, int scale) {
    return Descend(path, nullptr, GTK_TYPE_WINDOW, "window", {"background"}, scale);
}

// The context of a tree view's header button at `pos` (0 first, 1 middle, 2 last of three
// siblings), built as the toolkit's renderer builds it for each button it draws.
StyleContextPtr HeaderButtonContext(int pos, int scale) {
    WidgetPathPtr path(gtk_widget_path_new());
    const StyleContextPtr window = TopWindow(path.get(), scale);
    const StyleContextPtr tree =
        Descend(path.get(), window.get(), GTK_TYPE_TREE_VIEW, "treeview", {"view"}, scale);
    const StyleContextPtr header =
        Descend(path.get(), tree.get(), G_TYPE_NONE, "header", {}, scale);

    WidgetPathPtr siblings(gtk_widget_path_new());
    for (int i = 0; i < 3; ++i) {
        gtk_widget_path_append_type(siblings.get(), GTK_TYPE_BUTTON);
        gtk_widget_path_iter_set_object_name(siblings.get(), -1, "button");
    }
    gtk_widget_path_append_with_siblings(path.get(), siblings.get(), pos);
    // The button's own context takes no scale, as the toolkit's does not.
    StyleContextPtr button(gtk_style_context_new());
    gtk_style_context_set_path(button.get(), path.get());
    gtk_style_context_set_parent(button.get(), header.get());
    return button;
}

// A sash: the window's background under it, then the paned's separator handle.
struct SashContexts {
    StyleContextPtr window;
    StyleContextPtr separator;
};

SashContexts MakeSashContexts(int scale) {
    WidgetPathPtr path(gtk_widget_path_new());
    SashContexts sash;
    sash.window = TopWindow(path.get(), scale);
    const StyleContextPtr paned =
        Descend(path.get(), sash.window.get(), GTK_TYPE_PANED, "paned", {"pane-separator"}, scale);
    sash.separator = Descend(path.get(), paned.get(), G_TYPE_NONE, "separator", {}, scale);
    return sash;
}

cairo_t* CairoOf(wxDC& dc) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    return gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
}

}  // namespace

struct CKeptStyleRenderer::Contexts {
    std::map<std::pair<int, int>, StyleContextPtr> headerByPositionAndScale;
    std::map<int, SashContexts> sashByScale;
};

CKeptStyleRenderer::CKeptStyleRenderer()
    : wxDelegateRendererNative(wxRendererNative::GetDefault()),
      contexts_(std::make_unique<Contexts>()) {}

CKeptStyleRenderer::~CKeptStyleRenderer() = default;

int CKeptStyleRenderer::DrawHeaderButton(wxWindow* win, wxDC& dc, const wxRect& rect, int flags,
                                         wxHeaderSortIconType sortArrow,
                                         wxHeaderButtonParams* params) {
    cairo_t* cr = CairoOf(dc);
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

    StyleContextPtr& kept = contexts_->headerByPositionAndScale[{pos, scale}];
    if (!kept) kept = HeaderButtonContext(pos, scale);
    gtk_style_context_set_state(kept.get(), state);
    gtk_render_background(kept.get(), cr, rect.x, rect.y, rect.width, rect.height);
    gtk_render_frame(kept.get(), cr, rect.x, rect.y, rect.width, rect.height);
    return DrawHeaderButtonContents(win, dc, rect, flags, sortArrow, params);
}

void CKeptStyleRenderer::DrawSplitterSash(wxWindow* win, wxDC& dc, const wxSize& size,
                                          wxCoord position, wxOrientation orient, int flags) {
    cairo_t* cr = CairoOf(dc);
    if (cr == nullptr || gtk_check_version(3, 20, 0) != nullptr) {
        wxDelegateRendererNative::DrawSplitterSash(win, dc, size, position, orient, flags);
        return;
    }
    if (gtk_widget_get_window(win->m_wxwindow) == nullptr) return;  // not realized yet

    gint handleSize = 0;
    gtk_widget_style_get(wxGTKPrivate::GetSplitterWidget(orient), "handle_size", &handleSize,
                         nullptr);
    const int thickness = handleSize < 5 ? 5 : handleSize;  // narrower ones are hard to grab
    GdkRectangle rect;
    if (orient == wxVERTICAL)
        rect = {position, 0, thickness, size.y};
    else
        rect = {0, position, size.x, thickness};
    const int scale = static_cast<int>(dc.GetContentScaleFactor());

    auto found = contexts_->sashByScale.find(scale);
    if (found == contexts_->sashByScale.end())
        found = contexts_->sashByScale.emplace(scale, MakeSashContexts(scale)).first;
    const SashContexts& sash = found->second;
    gtk_render_background(sash.window.get(), cr, rect.x, rect.y, rect.width, rect.height);
    gtk_style_context_set_state(sash.separator.get(), flags & wxCONTROL_CURRENT
                                                          ? GTK_STATE_FLAG_PRELIGHT
                                                          : GTK_STATE_FLAG_NORMAL);
    gtk_render_handle(sash.separator.get(), cr, rect.x, rect.y, rect.width, rect.height);
}

void UseKeptStyleRenderer() {
    if (dynamic_cast<CKeptStyleRenderer*>(&wxRendererNative::Get())) return;
    // wx owns the renderer set from now on and hands back the one it replaces.
    delete wxRendererNative::Set(new CKeptStyleRenderer);
}
