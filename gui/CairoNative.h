// A graphics context's own Cairo context (wxGraphicsContext::GetNativeContext() under wx's Cairo
// renderer), for drawing on it straight, and RAII holders of a context's saved state and of a
// surface.
#pragma once

#include <cairo.h>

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

// A surface held until it goes.
class CairoSurface {
public:
    explicit CairoSurface(cairo_surface_t* surface) : surface_(surface) {}
    ~CairoSurface() {
        if (surface_) cairo_surface_destroy(surface_);
    }
    CairoSurface(const CairoSurface&) = delete;
    CairoSurface& operator=(const CairoSurface&) = delete;
    cairo_surface_t* get() const { return surface_; }
    bool ok() const { return surface_ && cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }

private:
    cairo_surface_t* surface_;
};
