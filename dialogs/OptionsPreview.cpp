/*
 * Puts the options sheet or the wizard on screen without a modal loop, and draws a shown window
 * into a PNG file. The drawing goes from the window's GTK widget through a cairo image surface,
 * using functions looked up by name at run time.
 */
#include "dialogs/OptionsPreview.h"

#include <dlfcn.h>

#include "dialogs/DlgOption.h"
#include "dialogs/DlgWizard.h"

CDlgOption* ShowOptionsSheetPreview(CRegData& store, IOptionsEffects& effects, int page) {
    auto* sheet =
        new CDlgOption(nullptr, wxString::FromUTF8("ブラウザの設定"), page, store, effects);
    sheet->Show();
    return sheet;
}

CDlgWizard* ShowWizardPreview(CRegData& store, IOptionsEffects& effects, bool endPage) {
    auto* wizard =
        new CDlgWizard(nullptr, wxString::FromUTF8("ようこそ！【ミレル】へ"), store, effects);
    wizard->ShowPreviewPage(endPage ? static_cast<wxWizardPage*>(wizard->EndPage())
                                    : wizard->WelcomePage());
    return wizard;
}

namespace {

// The few GTK and cairo calls the render needs, looked up in the running process (wx has
// loaded both), so that no development headers are needed.
struct GtkDraw {
    using SurfaceCreate = void* (*)(int, int, int);
    using Create = void* (*)(void*);
    using Draw = void (*)(void*, void*);
    using Size = int (*)(void*);
    using WritePng = int (*)(void*, const char*);
    using Free = void (*)(void*);
    // The aliases replace the C pointer types with void*. The compiler cannot check them against
    // the real functions, so a changed signature must be matched here by hand.
    SurfaceCreate surfaceCreate = Lookup<SurfaceCreate>("cairo_image_surface_create");
    Create create = Lookup<Create>("cairo_create");
    Draw draw = Lookup<Draw>("gtk_widget_draw");
    Size width = Lookup<Size>("gtk_widget_get_allocated_width");
    Size height = Lookup<Size>("gtk_widget_get_allocated_height");
    WritePng writePng = Lookup<WritePng>("cairo_surface_write_to_png");
    Free destroy = Lookup<Free>("cairo_destroy");
    Free surfaceDestroy = Lookup<Free>("cairo_surface_destroy");

    // One missing function is enough to refuse the render, so no null pointer is ever called.
    bool Ok() const {
        return surfaceCreate && create && draw && width && height && writePng && destroy &&
               surfaceDestroy;
    }
    template <typename F>
    static F Lookup(const char* name) {
        return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
    }
};

}  // namespace

bool RenderWindowToPng(wxWindow* window, const std::string& path) {
    // The lookups run once, at the first call, and their outcome is kept for the life of the
    // process.
    static const GtkDraw gtk;
    if (window == nullptr || !window->IsShown() || !gtk.Ok()) return false;
    void* widget = window->GetHandle();
    if (widget == nullptr) return false;
    // The sizers run before the size is read, so the image matches the current layout.
    window->Layout();
    window->Update();
    const int w = gtk.width(widget), h = gtk.height(widget);
    if (w <= 0 || h <= 0) return false;
    constexpr int kArgb32 = 0;
    // On failure cairo returns an error object instead of null; the calls after it then do nothing
    // and the write reports the error.
    void* surface = gtk.surfaceCreate(kArgb32, w, h);
    void* cr = gtk.create(surface);
    gtk.draw(widget, cr);
    const bool written = gtk.writePng(surface, path.c_str()) == 0;
    gtk.destroy(cr);
    gtk.surfaceDestroy(surface);
    return written;
}
