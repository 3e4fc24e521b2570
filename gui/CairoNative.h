// The Cairo calls the canvas makes straight on a graphics context's own Cairo context
// (wxGraphicsContext::GetNativeContext() under wx's Cairo renderer), and the context's RAII
// save/restore.
//
// wx's GTK port links Cairo but the build need not have Cairo's headers: without them the few
// functions and values used here are declared as Cairo's C interface (stable since 1.12)
// gives them. Only the names below may be used.
#pragma once

#if __has_include(<cairo.h>)
#include <cairo.h>
#else
extern "C" {
typedef struct _cairo cairo_t;
typedef enum _cairo_antialias {
    CAIRO_ANTIALIAS_DEFAULT,
    CAIRO_ANTIALIAS_NONE,
    CAIRO_ANTIALIAS_GRAY,
    CAIRO_ANTIALIAS_SUBPIXEL,
    CAIRO_ANTIALIAS_FAST,
    CAIRO_ANTIALIAS_GOOD,
    CAIRO_ANTIALIAS_BEST
} cairo_antialias_t;
typedef enum _cairo_line_cap {
    CAIRO_LINE_CAP_BUTT,
    CAIRO_LINE_CAP_ROUND,
    CAIRO_LINE_CAP_SQUARE
} cairo_line_cap_t;
typedef enum _cairo_line_join {
    CAIRO_LINE_JOIN_MITER,
    CAIRO_LINE_JOIN_ROUND,
    CAIRO_LINE_JOIN_BEVEL
} cairo_line_join_t;

void cairo_save(cairo_t* cr);
void cairo_restore(cairo_t* cr);
void cairo_new_path(cairo_t* cr);
void cairo_move_to(cairo_t* cr, double x, double y);
void cairo_line_to(cairo_t* cr, double x, double y);
void cairo_set_source_rgba(cairo_t* cr, double red, double green, double blue, double alpha);
void cairo_set_line_width(cairo_t* cr, double width);
void cairo_set_line_cap(cairo_t* cr, cairo_line_cap_t cap);
void cairo_set_line_join(cairo_t* cr, cairo_line_join_t join);
void cairo_set_dash(cairo_t* cr, const double* dashes, int count, double offset);
void cairo_set_antialias(cairo_t* cr, cairo_antialias_t antialias);
void cairo_stroke(cairo_t* cr);
}
#endif

class wxGraphicsContext;

// The Cairo context of a wx graphics context; null when another renderer draws it.
cairo_t* NativeCairo(wxGraphicsContext& gc);

// Saves a Cairo context's state and gives it back when it goes.
class CairoSave {
public:
    explicit CairoSave(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
    ~CairoSave() { cairo_restore(cr_); }
    CairoSave(const CairoSave&) = delete;
    CairoSave& operator=(const CairoSave&) = delete;

private:
    cairo_t* cr_;
};
