// A graphics context's own Cairo context (wxGraphicsContext::GetNativeContext() under wx's Cairo
// renderer), for drawing on it straight, RAII holders of a context's saved state and of a
// surface, and masks blended straight into an image surface's pixels.
#pragma once

#include <cairo.h>

#include <cstdint>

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

// A solid colour blended source-over through 8-bit masks straight into the pixels of the image
// surface a context draws on: the bytes cairo_mask_surface gives there (pixman's arithmetic and
// rounding, and Cairo's premultiplied colour), without a mask surface and a composite call for
// each mask, and skipping the masks' empty runs. Only where the context draws at whole pixels
// straight into an image surface in 32-bit RGB, source-over, inside a clip of one rectangle;
// elsewhere ok() is false and the caller masks through Cairo. What was blended is marked dirty
// for Cairo when it goes. UI thread; nothing may draw on the context while it lives.
class CairoDirectBlend {
public:
    // `argb` is the colour with its alpha in the top byte, as Cairo takes it in doubles of /255.
    CairoDirectBlend(cairo_t* cr, uint32_t argb);
    ~CairoDirectBlend();
    CairoDirectBlend(const CairoDirectBlend&) = delete;
    CairoDirectBlend& operator=(const CairoDirectBlend&) = delete;
    bool ok() const { return pixels_ != nullptr; }
    // Blends the mask of w x h bytes, rows `stride` apart, placed at (x, y) in user space.
    void Mask(const uint8_t* bits, int stride, int x, int y, int w, int h);

private:

    cairo_surface_t* target_ = nullptr;
    unsigned char* pixels_ = nullptr;
    int stride_ = 0;
    int dx_ = 0, dy_ = 0;                              // user space to the surface's pixels
    int ox_ = 0, oy_ = 0;                              // of it, the surface's device offset
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;  // the clip in user space
    uint32_t source_ = 0;                              // premultiplied, as Cairo hands it to pixman
    int dirtyLeft_ = 0, dirtyTop_ = 0, dirtyRight_ = 0, dirtyBottom_ = 0;
};
