// A graphics context's own Cairo context (wxGraphicsContext::GetNativeContext() under wx's Cairo
// renderer), for drawing on it straight, RAII holders of a context's saved state and of a
// surface, and masks blended straight into an image surface's pixels.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cstddef>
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

// Where a Cairo context draws straight into the pixels of an image surface, so that drawing on
// whole pixels into them can give the bytes Cairo gives: at whole pixels (one pixel per unit, no
// scale or turn, a move by whole pixels), source-over, into an image surface in 32-bit RGB, inside
// a clip of one rectangle on whole pixels. Elsewhere ok() is false. The answer costs a copy of the
// context's clip; one kept for a context holds while Same() says it draws as then, a cheap look
// at its target, the target's device offset, the matrix, the operator and the clip's extents (a
// clip changed to several rectangles of the same extents is not seen: keep one only while clips
// are set and removed by the keeper itself, inside a save and restore).
class CairoPixels {
public:
    explicit CairoPixels(cairo_t* cr);
    bool ok() const { return pixels_ != nullptr; }
    // Whether the context still draws as it did when this was made.
    bool Same(cairo_t* cr) const;
    cairo_surface_t* surface() const { return target_; }
    // The clip cut to the surface, in user space.
    int left() const { return left_; }
    int top() const { return top_; }
    int right() const { return right_; }
    int bottom() const { return bottom_; }
    // Cuts the box from (x0, y0) to (x1, y1) in user space to that clip; false when nothing of
    // it is left.
    bool Cut(int& x0, int& y0, int& x1, int& y1) const {
        x0 = std::max(x0, left_), x1 = std::min(x1, right_);
        y0 = std::max(y0, top_), y1 = std::min(y1, bottom_);
        return x0 < x1 && y0 < y1;
    }
    // The pixel at (x, y) in user space; inside the clip only.
    uint32_t* At(int x, int y) const {
        return reinterpret_cast<uint32_t*>(pixels_ + static_cast<ptrdiff_t>(y + dy_) * stride_) +
               (x + dx_);
    }
    // Marks the rectangle from (x0, y0) to (x1, y1) in user space as changed for Cairo.
    void MarkDirty(int x0, int y0, int x1, int y1) const;

private:
    cairo_surface_t* target_ = nullptr;
    unsigned char* pixels_ = nullptr;
    int stride_ = 0;
    int dx_ = 0, dy_ = 0;                              // user space to the surface's pixels
    int ox_ = 0, oy_ = 0;                              // of it, the surface's device offset
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;  // the clip in user space
    // What Same() looks at.
    cairo_operator_t operator_ = CAIRO_OPERATOR_OVER;
    cairo_matrix_t matrix_{};
    double deviceX_ = 0, deviceY_ = 0;
    double clipExtents_[4] = {};
};

// A solid colour blended source-over through 8-bit masks, or over whole rectangles, straight into
// the pixels of an image surface (CairoPixels): the bytes cairo_mask_surface (or the fill of the
// rectangle) gives there (pixman's arithmetic and rounding, and Cairo's premultiplied colour),
// without a mask surface, a path and a composite call for each, and skipping the masks' empty
// runs. Where the context does not draw straight into pixels ok() is false and the caller draws
// through Cairo. What was blended is marked dirty for Cairo when it goes. UI thread; nothing may
// draw on the context while it lives.
class CairoDirectBlend {
public:
    // `argb` is the colour with its alpha in the top byte, as Cairo takes it in doubles of /255.
    CairoDirectBlend(cairo_t* cr, uint32_t argb) : CairoDirectBlend(CairoPixels(cr), argb) {}
    CairoDirectBlend(const CairoPixels& pixels, uint32_t argb);
    ~CairoDirectBlend();
    CairoDirectBlend(const CairoDirectBlend&) = delete;
    CairoDirectBlend& operator=(const CairoDirectBlend&) = delete;
    bool ok() const { return pixels_.ok(); }
    // Blends the mask of w x h bytes, rows `stride` apart, placed at (x, y) in user space.
    void Mask(const uint8_t* bits, int stride, int x, int y, int w, int h);
    // Fills the rectangle of w x h pixels at (x, y) in user space (as a mask of 255 would).
    void Fill(int x, int y, int w, int h);
    // Masks blend eight pixels at a time where the processor has AVX2 (the same bytes); false
    // keeps them to four at a time, as on any other, for tests of that way.
    static void UseAvx2(bool use);

private:
    // The rectangle cut to the clip, marked dirty; false when nothing of it is left.
    bool Cut(int& x0, int& y0, int& x1, int& y1);

    const CairoPixels pixels_;
    uint32_t source_ = 0;  // premultiplied, as Cairo hands it to pixman
    int dirtyLeft_ = 0, dirtyTop_ = 0, dirtyRight_ = 0, dirtyBottom_ = 0;
};

// Premultiplied pixels (as pixman fetches them from a source) blended source-over straight into
// an image surface's pixels (CairoPixels), as Cairo's composite of that source gives them: along
// a row, the w values of `line` over each of the h rows from (x, y) in user space (a horizontal
// gradient's pixels), or, `perRow`, each row of the w x h box in its own value line[row - y] (a
// vertical gradient's). The box must lie inside the clip. Marked dirty for Cairo.
void CairoBlendLine(const CairoPixels& pixels, const uint32_t* line, bool perRow, int x, int y,
                    int w, int h);

// An opaque colour through a mask of whole coverage (every byte 0 or 255) straight into an image
// surface's pixels: those under 255 take the colour, as Cairo's mask composite gives them; the
// mask of w x h bytes, rows `stride` apart, placed at (x, y) in user space and cut to the clip.
// Marked dirty for Cairo.
void CairoCoverMask(const CairoPixels& pixels, uint32_t rgb, const uint8_t* bits, int stride, int x,
                    int y, int w, int h);
