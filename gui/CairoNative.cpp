#include "gui/CairoNative.h"

#include <wx/graphics.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define MIREL_AVX2_BLEND 1
#endif

cairo_t* NativeCairo(wxGraphicsContext& gc) {
#if wxUSE_CAIRO
    if (gc.GetRenderer() == wxGraphicsRenderer::GetCairoRenderer())
        return static_cast<cairo_t*>(gc.GetNativeContext());
#endif
    return nullptr;
}

namespace {

// x * a / 255 for each byte of x, rounded as pixman rounds it: t = x * a + 128, (t + t / 256) /
// 256; two bytes at a time.
inline uint32_t Times(uint32_t x, uint32_t a) {
    uint32_t rb = (x & 0x00FF00FFu) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((x >> 8) & 0x00FF00FFu) * a + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

// x + y for each byte, saturated at 255.
inline uint32_t Plus(uint32_t x, uint32_t y) {
    uint32_t rb = (x & 0x00FF00FFu) + (y & 0x00FF00FFu);
    rb |= 0x01000100u - ((rb >> 8) & 0x00010001u);
    uint32_t ag = ((x >> 8) & 0x00FF00FFu) + ((y >> 8) & 0x00FF00FFu);
    ag |= 0x01000100u - ((ag >> 8) & 0x00010001u);
    return (rb & 0x00FF00FFu) | (ag & 0x00FF00FFu) << 8;
}

// Premultiplied source over the pixel.
inline uint32_t Over(uint32_t source, uint32_t pixel) {
    return Plus(source, Times(pixel, 255 - (source >> 24)));
}

// The colour as Cairo hands a solid source to pixman: each channel times the alpha in 16 bits
// (rounded to nearest), then its top byte.
uint32_t PremultipliedAsCairo(uint32_t argb) {
    const double alpha = (argb >> 24) / 255.0;
    const auto channel = [&](int shift) -> uint32_t {
        const double v = ((argb >> shift) & 0xFFu) / 255.0 * alpha;
        return static_cast<uint16_t>(v * 65535.0 + 0.5) >> 8;
    };
    return static_cast<uint32_t>(static_cast<uint16_t>(alpha * 65535.0 + 0.5) >> 8) << 24 |
           channel(16) << 16 | channel(8) << 8 | channel(0);
}

// The premultiplied colour through four mask bytes over four pixels. Through a mask of 0 the pixel
// stays (the source times 0 is 0, the pixel times 255 itself), and of 255 with an opaque source it
// becomes the source: the one formula gives what pixman's special cases give.
[[gnu::always_inline]] inline void BlendFour(uint32_t colour, uint32_t* out, const uint8_t* mask) {
#if defined(__SSE2__)
    // Each channel in 16 bits, two pixels to a register: x * a / 255 is (t * 257) >> 16 with
    // t = x * a + 128, the same rounding as Times().
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80), spread = _mm_set1_epi16(0x0101);
    const auto times = [&](__m128i v, __m128i a) {
        return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(v, a), half), spread);
    };
    const __m128i source = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
    // The mask's bytes, each over its pixel's four channels.
    int four = 0;
    std::memcpy(&four, mask, 4);
    const __m128i m8 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero);
    const __m128i m16 = _mm_unpacklo_epi16(m8, m8);  // m0 m0 m1 m1 m2 m2 m3 m3
    const __m128i maskLo = _mm_unpacklo_epi32(m16, m16), maskHi = _mm_unpackhi_epi32(m16, m16);
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    const __m128i full = _mm_set1_epi16(0xFF);
    const auto blend = [&](__m128i pixel, __m128i mask) {
        const __m128i s = times(source, mask);
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        return _mm_add_epi16(s, times(pixel, _mm_sub_epi16(full, alpha)));
    };
    const __m128i lo = blend(_mm_unpacklo_epi8(pixels, zero), maskLo);
    const __m128i hi = blend(_mm_unpackhi_epi8(pixels, zero), maskHi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lo, hi));
#else
    for (int k = 0; k < 4; ++k)
        if (mask[k] != 0) out[k] = Over(Times(colour, mask[k]), out[k]);
#endif
}

// One row of n mask bytes blended over its pixels, skipping the mask's empty runs: sixteen
// pixels at a time, then four, then one.
void MaskRow(uint32_t colour, uint32_t* out, const uint8_t* mask, int n) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
        const int empty = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
        if (empty == 0xFFFF) continue;
        for (int k = 0; k < 16; k += 4)
            if ((empty >> k & 0xF) != 0xF) BlendFour(colour, out + i + k, mask + i + k);
    }
#endif
    for (; i + 4 <= n; i += 4) {
        uint32_t four;
        std::memcpy(&four, mask + i, 4);
        if (four != 0) BlendFour(colour, out + i, mask + i);
    }
    for (; i < n; ++i)
        if (mask[i] != 0) out[i] = Over(Times(colour, mask[i]), out[i]);
}

#if defined(MIREL_AVX2_BLEND)
// MaskRow with eight pixels to a register where the processor has AVX2: the same arithmetic as
// BlendFour, lane for lane, so the same bytes.
#define MIREL_AVX2 gnu::target("avx2"), gnu::always_inline
[[MIREL_AVX2]] inline __m256i Times8(__m256i v, __m256i a) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(v, a), _mm256_set1_epi16(0x80)),
                              _mm256_set1_epi16(0x0101));
}

[[MIREL_AVX2]] inline __m256i Blend8(__m256i source, __m256i pixel, __m256i mask) {
    const __m256i s = Times8(source, mask);
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    return _mm256_add_epi16(s, Times8(pixel, _mm256_sub_epi16(_mm256_set1_epi16(0xFF), alpha)));
}

// Eight pixels through eight mask bytes. Within each 128-bit lane the pixels unpack to 16-bit
// channels two at a time (0-1 and 4-5 low, 2-3 and 6-7 high) and pack back in order.
[[MIREL_AVX2]] inline void BlendEight(__m256i source, uint32_t* out, const uint8_t* mask) {
    long long bytes = 0;
    std::memcpy(&bytes, mask, 8);
    const __m128i m16 = _mm_unpacklo_epi8(_mm_cvtsi64_si128(bytes), _mm_setzero_si128());
    const __m256i pairs =
        _mm256_set_m128i(_mm_unpackhi_epi16(m16, m16), _mm_unpacklo_epi16(m16, m16));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
    const __m256i lo =
        Blend8(source, _mm256_unpacklo_epi8(pixels, zero), _mm256_unpacklo_epi32(pairs, pairs));
    const __m256i hi =
        Blend8(source, _mm256_unpackhi_epi8(pixels, zero), _mm256_unpackhi_epi32(pairs, pairs));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packus_epi16(lo, hi));
}
#undef MIREL_AVX2

[[gnu::target("avx2")]] void MaskRowAvx2(uint32_t colour, uint32_t* out, const uint8_t* mask,
                                         int n) {
    const __m256i source =
        _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(colour)), _mm256_setzero_si256());
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
        const int empty = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()));
        if (empty == 0xFFFF) continue;
        if ((empty & 0xFF) != 0xFF) BlendEight(source, out + i, mask + i);
        if ((empty >> 8) != 0xFF) BlendEight(source, out + i + 8, mask + i + 8);
    }
    MaskRow(colour, out + i, mask + i, n - i);
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif
bool wideBlend = true;  // CairoDirectBlend::UseAvx2

// The premultiplied colour over n pixels. An opaque one replaces them, as pixman fills them with
// it (byte-wise where its bytes agree); another blends over them: the pixel times 255 - alpha,
// plus the colour.
void OverRun(uint32_t* out, int n, uint32_t source) {
    int i = 0;
    if (source >> 24 == 0xFF) {
        if ((source & 0xFFu) * 0x01010101u == source) {
            std::memset(out, static_cast<int>(source & 0xFFu), sizeof(uint32_t) * n);
            return;
        }
#if defined(__SSE2__)
        const __m128i four = _mm_set1_epi32(static_cast<int>(source));
        for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), four);
#endif
        for (; i < n; ++i) out[i] = source;
        return;
    }
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(source)), zero);
    const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - (source >> 24)));
    const __m128i half = _mm_set1_epi16(0x80), spread = _mm_set1_epi16(0x0101);
    const auto over = [&](__m128i pixels) {  // two pixels, a channel in 16 bits
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(pixels, inverse), half);
        return _mm_add_epi16(_mm_mulhi_epu16(t, spread), colour);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out + i),
            _mm_packus_epi16(over(_mm_unpacklo_epi8(p, zero)), over(_mm_unpackhi_epi8(p, zero))));
    }
#endif
    for (; i < n; ++i) out[i] = Over(source, out[i]);
}

// Each of n premultiplied pixels over its pixel.
void OverLine(uint32_t* out, const uint32_t* source, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80), spread = _mm_set1_epi16(0x0101);
    const __m128i full = _mm_set1_epi16(0xFF);
    const auto over = [&](__m128i colour, __m128i pixels) {  // two pixels, 16-bit channels
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(colour, 0xFF), 0xFF);
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(pixels, _mm_sub_epi16(full, alpha)), half);
        return _mm_add_epi16(_mm_mulhi_epu16(t, spread), colour);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out + i),
            _mm_packus_epi16(over(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(p, zero)),
                             over(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(p, zero))));
    }
#endif
    for (; i < n; ++i) out[i] = Over(source[i], out[i]);
}

bool Whole(double v) {
    return v == std::floor(v) && std::abs(v) < 1e9;
}

}  // namespace

CairoPixels::CairoPixels(cairo_t* cr) {
    // What Same() looks at, kept whatever the answer.
    target_ = cairo_get_group_target(cr);
    operator_ = cairo_get_operator(cr);
    cairo_get_matrix(cr, &matrix_);
    if (target_) cairo_surface_get_device_offset(target_, &deviceX_, &deviceY_);
    cairo_clip_extents(cr, &clipExtents_[0], &clipExtents_[1], &clipExtents_[2], &clipExtents_[3]);

    if (operator_ != CAIRO_OPERATOR_OVER || !target_ ||
        cairo_surface_get_type(target_) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    const cairo_format_t format = cairo_image_surface_get_format(target_);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return;
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(target_, &sx, &sy);
    const cairo_matrix_t& m = matrix_;
    const double ox = deviceX_, oy = deviceY_;
    if (sx != 1 || sy != 1 || m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 ||
        !Whole(m.x0 + ox) || !Whole(m.y0 + oy))
        return;
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    const bool one = clip->status == CAIRO_STATUS_SUCCESS && clip->num_rectangles <= 1;
    const bool empty = one && clip->num_rectangles == 0;
    cairo_rectangle_t r{};
    if (one && !empty) r = clip->rectangles[0];
    cairo_rectangle_list_destroy(clip);
    if (!one || !Whole(r.x) || !Whole(r.y) || !Whole(r.width) || !Whole(r.height)) return;
    unsigned char* pixels = cairo_image_surface_get_data(target_);
    if (!pixels) return;
    dx_ = static_cast<int>(m.x0 + ox), dy_ = static_cast<int>(m.y0 + oy);
    ox_ = static_cast<int>(std::lround(ox)), oy_ = static_cast<int>(std::lround(oy));
    // The clip cut to the surface, both in user space.
    left_ = std::max(static_cast<int>(r.x), -dx_);
    top_ = std::max(static_cast<int>(r.y), -dy_);
    right_ =
        std::min(static_cast<int>(r.x + r.width), cairo_image_surface_get_width(target_) - dx_);
    bottom_ =
        std::min(static_cast<int>(r.y + r.height), cairo_image_surface_get_height(target_) - dy_);
    if (empty) right_ = left_, bottom_ = top_;
    pixels_ = pixels;
    stride_ = cairo_image_surface_get_stride(target_);
}

bool CairoPixels::Same(cairo_t* cr) const {
    if (cairo_get_group_target(cr) != target_ || cairo_get_operator(cr) != operator_) return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double ox = 0, oy = 0, e[4];
    if (target_) cairo_surface_get_device_offset(target_, &ox, &oy);
    cairo_clip_extents(cr, &e[0], &e[1], &e[2], &e[3]);
    return std::memcmp(&m, &matrix_, sizeof m) == 0 && ox == deviceX_ && oy == deviceY_ &&
           std::equal(e, e + 4, clipExtents_);
}

void CairoPixels::MarkDirty(int x0, int y0, int x1, int y1) const {
    // In the surface's own space: Cairo adds the device offset itself.
    if (pixels_ && x0 < x1 && y0 < y1)
        cairo_surface_mark_dirty_rectangle(target_, x0 + dx_ - ox_, y0 + dy_ - oy_, x1 - x0,
                                           y1 - y0);
}

CairoDirectBlend::CairoDirectBlend(const CairoPixels& pixels, uint32_t argb) : pixels_(pixels) {
    if (!pixels_.ok()) return;
    // Cairo's own drawing done before the pixels are read.
    cairo_surface_flush(pixels_.surface());
    source_ = PremultipliedAsCairo(argb);
    dirtyLeft_ = dirtyTop_ = INT32_MAX;
    dirtyRight_ = dirtyBottom_ = INT32_MIN;
}

CairoDirectBlend::~CairoDirectBlend() {
    pixels_.MarkDirty(dirtyLeft_, dirtyTop_, dirtyRight_, dirtyBottom_);
}

bool CairoDirectBlend::Cut(int& x0, int& y0, int& x1, int& y1) {
    if (!pixels_.Cut(x0, y0, x1, y1)) return false;
    dirtyLeft_ = std::min(dirtyLeft_, x0), dirtyRight_ = std::max(dirtyRight_, x1);
    dirtyTop_ = std::min(dirtyTop_, y0), dirtyBottom_ = std::max(dirtyBottom_, y1);
    return true;
}

void CairoDirectBlend::UseAvx2(bool use) {
    wideBlend = use;
}

void CairoDirectBlend::Mask(const uint8_t* bits, int stride, int x, int y, int w, int h) {
    if (!pixels_.ok() || source_ == 0) return;  // a fully transparent colour changes nothing
    int x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    if (!Cut(x0, y0, x1, y1)) return;
    const int n = x1 - x0;
    auto* row = MaskRow;
#if defined(MIREL_AVX2_BLEND)
    if (wideBlend && HasAvx2()) row = MaskRowAvx2;
#endif
    for (int r = y0; r < y1; ++r)
        row(source_, pixels_.At(x0, r), bits + static_cast<size_t>(r - y) * stride + (x0 - x), n);
}

void CairoDirectBlend::Fill(int x, int y, int w, int h) {
    if (!pixels_.ok() || source_ == 0 || w <= 0 || h <= 0) return;
    int x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    if (!Cut(x0, y0, x1, y1)) return;
    const int n = x1 - x0;
    if (n >= 4) {
        for (int row = y0; row < y1; ++row) OverRun(pixels_.At(x0, row), n, source_);
        return;
    }
    // A line or a box's side a pixel or a few wide: pixel by pixel down the rows.
    const bool opaque = source_ >> 24 == 0xFF;
    for (int row = y0; row < y1; ++row) {
        uint32_t* out = pixels_.At(x0, row);
        for (int i = 0; i < n; ++i) out[i] = opaque ? source_ : Over(source_, out[i]);
    }
}

void CairoBlendLine(const CairoPixels& pixels, const uint32_t* line, bool perRow, int x, int y,
                    int w, int h) {
    if (!pixels.ok() || w <= 0 || h <= 0) return;
    cairo_surface_flush(pixels.surface());
    for (int row = y; row < y + h; ++row) {
        if (perRow)
            OverRun(pixels.At(x, row), w, line[row - y]);
        else
            OverLine(pixels.At(x, row), line, w);
    }
    pixels.MarkDirty(x, y, x + w, y + h);
}

void CairoCoverMask(const CairoPixels& pixels, uint32_t rgb, const uint8_t* bits, int stride, int x,
                    int y, int w, int h) {
    if (!pixels.ok()) return;
    int x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    if (!pixels.Cut(x0, y0, x1, y1)) return;
    cairo_surface_flush(pixels.surface());
    const uint32_t colour = 0xFF000000u | rgb;
    const int n = x1 - x0;
    for (int row = y0; row < y1; ++row) {
        const uint8_t* mask = bits + static_cast<size_t>(row - y) * stride + (x0 - x);
        uint32_t* out = pixels.At(x0, row);
        int i = 0;
#if defined(__SSE2__)
        // Sixteen at a time, skipping where the mask is empty; four pixels take the colour where
        // their mask bytes, spread over their channels, are set.
        const __m128i source = _mm_set1_epi32(static_cast<int>(colour));
        for (; i + 16 <= n; i += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
            if (_mm_movemask_epi8(bytes) == 0) continue;
            const __m128i pairs[2] = {_mm_unpacklo_epi8(bytes, bytes),
                                      _mm_unpackhi_epi8(bytes, bytes)};
            for (int k = 0; k < 4; ++k) {
                const __m128i pair = pairs[k / 2];
                const __m128i spread =
                    k % 2 == 0 ? _mm_unpacklo_epi16(pair, pair) : _mm_unpackhi_epi16(pair, pair);
                auto* at = reinterpret_cast<__m128i*>(out + i + 4 * k);
                const __m128i old = _mm_loadu_si128(at);
                _mm_storeu_si128(
                    at, _mm_or_si128(_mm_and_si128(spread, source), _mm_andnot_si128(spread, old)));
            }
        }
#endif
        for (; i < n; ++i)
            if (mask[i] != 0) out[i] = colour;
    }
    pixels.MarkDirty(x0, y0, x1, y1);
}
