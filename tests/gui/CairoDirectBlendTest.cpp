// Masks blended straight into an image surface's pixels against Cairo's own mask composite: the
// same bytes, or no blend at all where the context does not draw straight into the pixels.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "gui/CairoNative.h"

namespace {

constexpr int kW = 45, kH = 14;  // a width that is no multiple of 4

// Two copies of one surface filled with random pixels (premultiplied for ARGB32), under a context
// set up by the case; `Same()` says whether their bytes agree.
class SurfacePair {
public:
    SurfacePair(cairo_format_t format, std::mt19937& random) {
        for (auto*& s : surfaces_) s = cairo_image_surface_create(format, kW, kH);
        const int stride = cairo_image_surface_get_stride(surfaces_[0]);
        std::vector<unsigned char> fill(static_cast<size_t>(stride) * kH);
        for (size_t i = 0; i < fill.size(); i += 4) {
            const uint8_t a = format == CAIRO_FORMAT_ARGB32 ? random() % 256 : 255;
            for (int c = 0; c < 3; ++c) fill[i + c] = static_cast<uint8_t>(random() % (a + 1));
            fill[i + 3] = a;
        }
        for (auto* s : surfaces_) {
            cairo_surface_flush(s);
            std::memcpy(cairo_image_surface_get_data(s), fill.data(), fill.size());
            cairo_surface_mark_dirty(s);
            contexts_.push_back(cairo_create(s));
        }
    }
    ~SurfacePair() {
        for (auto* c : contexts_) cairo_destroy(c);
        for (auto* s : surfaces_) cairo_surface_destroy(s);
    }
    cairo_t* Cairo(int k) { return contexts_[k]; }
    int Differing() {
        int n = 0;
        for (auto* s : surfaces_) cairo_surface_flush(s);
        const int stride = cairo_image_surface_get_stride(surfaces_[0]);
        const unsigned char* a = cairo_image_surface_get_data(surfaces_[0]);
        const unsigned char* b = cairo_image_surface_get_data(surfaces_[1]);
        for (int y = 0; y < kH; ++y) n += std::memcmp(a + y * stride, b + y * stride, kW * 4) != 0;
        return n;
    }

private:
    cairo_surface_t* surfaces_[2];
    std::vector<cairo_t*> contexts_;
};

struct BlendCase {
    std::string name;
    cairo_format_t format;
    uint32_t argb;
    std::function<void(cairo_t*)> setUp;  // the clip and matrix both contexts draw under
};

// The set-ups of most cases: none, a clip of one rectangle, a move by whole pixels.
void NoSetUp(cairo_t*) {}
void ClipToABox(cairo_t* cr) {
    cairo_rectangle(cr, 3, 2, 30, 9);
    cairo_clip(cr);
}
void MoveByWholePixels(cairo_t* cr) {
    cairo_translate(cr, -4, 3);
}

// The case's colour as the context's source.
void SetSource(cairo_t* cr, uint32_t argb) {
    cairo_set_source_rgba(cr, (argb >> 16 & 0xFF) / 255.0, (argb >> 8 & 0xFF) / 255.0,
                          (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

// Cairo's own composite of the source through an A8 mask at (x, y).
void MaskTheCairoWay(cairo_t* cr, std::vector<uint8_t>& mask, int stride, int w, int h, int x,
                     int y) {
    cairo_surface_t* m =
        cairo_image_surface_create_for_data(mask.data(), CAIRO_FORMAT_A8, w, h, stride);
    cairo_mask_surface(cr, m, x, y);
    cairo_surface_destroy(m);
}

}  // namespace

TEST(CairoDirectBlend, MasksBlendToTheBytesCairosMaskGives) {
    std::mt19937 random(5);
    const auto outside = [](cairo_t* cr) {
        cairo_rectangle(cr, 100, 100, 10, 10);
        cairo_clip(cr);
    };
    const std::vector<BlendCase> cases = {
        {"a glow's alpha", CAIRO_FORMAT_RGB24, 0x0C2060F0, NoSetUp},
        {"a line's alpha", CAIRO_FORMAT_RGB24, 0x90FF8000, NoSetUp},
        {"opaque", CAIRO_FORMAT_RGB24, 0xFF102030, NoSetUp},
        {"transparent", CAIRO_FORMAT_RGB24, 0x00FFFFFF, NoSetUp},
        {"on alpha pixels", CAIRO_FORMAT_ARGB32, 0x7F00FF7F, NoSetUp},
        {"opaque on alpha pixels", CAIRO_FORMAT_ARGB32, 0xFFFFFFFF, NoSetUp},
        {"inside a clip", CAIRO_FORMAT_RGB24, 0x40A0B0C0, ClipToABox},
        {"moved by whole pixels", CAIRO_FORMAT_RGB24, 0x40A0B0C0, MoveByWholePixels},
        {"clipped off the surface", CAIRO_FORMAT_RGB24, 0x40A0B0C0, outside},
    };
    // Eight pixels at a time (where the processor can) and four at a time.
    struct Restore {
        ~Restore() { CairoDirectBlend::UseAvx2(true); }
    } restore;
    for (const bool wide : {true, false})
        for (const BlendCase& c : cases) {
            SCOPED_TRACE(c.name + (wide ? ", eight at a time" : ", four at a time"));
            CairoDirectBlend::UseAvx2(wide);
            SurfacePair pair(c.format, random);
            // Runs of empty, whole and partial coverage (some eight or sixteen bytes long), and a
            // mask reaching past the surface.
            const int w = kW + 6, h = kH + 3, stride = (w + 7) & ~3;  // as Cairo wants an A8 stride
            std::vector<uint8_t> mask(static_cast<size_t>(stride) * h);
            for (size_t i = 0; i < mask.size();) {
                const int kind = random() % 6, run = random() % 3 == 0 ? 8 << random() % 2 : 1;
                for (int k = 0; k < run && i < mask.size(); ++k, ++i)
                    mask[i] = kind < 3 ? 0 : kind == 3 ? 255 : static_cast<uint8_t>(random() % 256);
            }
            for (int k = 0; k < 2; ++k) c.setUp(pair.Cairo(k));
            {
                CairoDirectBlend direct(pair.Cairo(0), c.argb);
                ASSERT_TRUE(direct.ok());
                direct.Mask(mask.data(), stride, -2, -1, w, h);
            }
            cairo_t* cr = pair.Cairo(1);
            SetSource(cr, c.argb);
            MaskTheCairoWay(cr, mask, stride, w, h, -2, -1);
            EXPECT_EQ(pair.Differing(), 0);
        }
}

TEST(CairoDirectBlend, LeavesToCairoWhatItCannotBlendInPlace) {
    std::mt19937 random(6);
    struct Refused {
        const char* name;
        std::function<void(cairo_t*)> setUp;
    };
    for (const Refused& c : {
             Refused{"scaled", [](cairo_t* cr) { cairo_scale(cr, 2, 2); }},
             Refused{"moved by half a pixel", [](cairo_t* cr) { cairo_translate(cr, 0.5, 0); }},
             Refused{"another operator",
                     [](cairo_t* cr) { cairo_set_operator(cr, CAIRO_OPERATOR_ADD); }},
             Refused{"two clip rectangles",
                     [](cairo_t* cr) {
                         cairo_rectangle(cr, 0, 0, 5, 5);
                         cairo_rectangle(cr, 10, 10, 5, 5);
                         cairo_clip(cr);
                     }},
             Refused{"a clip off the pixel grid",
                     [](cairo_t* cr) {
                         cairo_rectangle(cr, 0.5, 0, 5, 5);
                         cairo_clip(cr);
                     }},
             Refused{"a round clip",
                     [](cairo_t* cr) {
                         cairo_arc(cr, 10, 7, 6, 0, 6.3);
                         cairo_clip(cr);
                     }},
             Refused{"turned", [](cairo_t* cr) { cairo_rotate(cr, 0.3); }},
             Refused{"turned a half turn", [](cairo_t* cr) { cairo_rotate(cr, M_PI); }},
             Refused{"mirrored", [](cairo_t* cr) { cairo_scale(cr, -1, 1); }},
         }) {
        SCOPED_TRACE(c.name);
        SurfacePair pair(CAIRO_FORMAT_RGB24, random);
        c.setUp(pair.Cairo(0));
        EXPECT_FALSE(CairoDirectBlend(pair.Cairo(0), 0xFF000000).ok());
    }
    cairo_surface_t* a8 = cairo_image_surface_create(CAIRO_FORMAT_A8, 8, 8);
    cairo_t* cr = cairo_create(a8);
    EXPECT_FALSE(CairoDirectBlend(cr, 0xFF000000).ok()) << "not 32-bit RGB";
    cairo_destroy(cr);
    cairo_surface_destroy(a8);
    cairo_surface_t* rgb16 = cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, 8, 8);
    cr = cairo_create(rgb16);
    EXPECT_FALSE(CairoDirectBlend(cr, 0xFF000000).ok()) << "16-bit RGB";
    cairo_destroy(cr);
    cairo_surface_destroy(rgb16);
}

TEST(CairoDirectBlend, FillsGiveTheBytesCairosFillGives) {
    std::mt19937 random(7);
    const std::vector<BlendCase> cases = {
        {"opaque", CAIRO_FORMAT_RGB24, 0xFF102030, NoSetUp},
        {"translucent", CAIRO_FORMAT_RGB24, 0x90FF8000, NoSetUp},
        {"faint", CAIRO_FORMAT_RGB24, 0x0C2060F0, NoSetUp},
        {"transparent", CAIRO_FORMAT_RGB24, 0x00FFFFFF, NoSetUp},
        {"on alpha pixels", CAIRO_FORMAT_ARGB32, 0x7F00FF7F, NoSetUp},
        {"opaque on alpha pixels", CAIRO_FORMAT_ARGB32, 0xFFFFFFFF, NoSetUp},
        {"inside a clip", CAIRO_FORMAT_RGB24, 0x40A0B0C0, ClipToABox},
        {"moved by whole pixels", CAIRO_FORMAT_RGB24, 0xC0A0B0C0, MoveByWholePixels},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        SurfacePair pair(c.format, random);
        for (int k = 0; k < 2; ++k) c.setUp(pair.Cairo(k));
        cairo_t* cr = pair.Cairo(1);
        SetSource(cr, c.argb);
        CairoDirectBlend direct(pair.Cairo(0), c.argb);
        ASSERT_TRUE(direct.ok());
        // Boxes of every width 1-9 (each tail of four at a time), some reaching past the
        // surface or wholly off it, and an empty one; each filled on its own, as the canvas
        // fills them.
        for (int i = 0; i < 40; ++i) {
            const int x = static_cast<int>(random() % (kW + 10)) - 8;
            const int y = static_cast<int>(random() % (kH + 6)) - 4;
            const int w = i < 9 ? i + 1 : static_cast<int>(random() % 30);
            const int h = static_cast<int>(random() % 8) + (i == 39 ? 0 : 1);
            direct.Fill(x, y, w, h);
            if (w > 0 && h > 0) {
                cairo_rectangle(cr, x, y, w, h);
                cairo_fill(cr);
            }
        }
        EXPECT_EQ(pair.Differing(), 0);
    }
}

TEST(CairoPixels, AKeptAnswerHoldsUntilTheContextDrawsOtherwise) {
    std::mt19937 random(8);
    struct Change {
        const char* name;
        std::function<void(cairo_t*)> change;
        bool pixels;  // whether the context still draws straight into pixels afterwards
    };
    for (const Change& c : {
             Change{"nothing", [](cairo_t*) {}, true},
             Change{"moved by whole pixels", [](cairo_t* cr) { cairo_translate(cr, 2, -1); }, true},
             Change{"moved by half a pixel", [](cairo_t* cr) { cairo_translate(cr, 0.5, 0); },
                    false},
             Change{"scaled", [](cairo_t* cr) { cairo_scale(cr, 2, 2); }, false},
             Change{"another operator",
                    [](cairo_t* cr) { cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE); }, false},
             Change{"clipped to a rectangle",
                    [](cairo_t* cr) {
                        cairo_rectangle(cr, 2, 2, 10, 5);
                        cairo_clip(cr);
                    },
                    true},
             Change{"clipped to two rectangles",
                    [](cairo_t* cr) {
                        cairo_rectangle(cr, 0, 0, 5, 5);
                        cairo_rectangle(cr, 10, 8, 5, 5);
                        cairo_clip(cr);
                    },
                    false},
             Change{"into a group", [](cairo_t* cr) { cairo_push_group(cr); }, true},
         }) {
        SCOPED_TRACE(c.name);
        SurfacePair pair(CAIRO_FORMAT_RGB24, random);
        cairo_t* cr = pair.Cairo(0);
        const CairoPixels kept(cr);
        ASSERT_TRUE(kept.ok());
        c.change(cr);
        const CairoPixels now(cr);
        EXPECT_EQ(now.ok(), c.pixels);
        // Whatever the answer now, the kept one is not taken for it after a change.
        EXPECT_EQ(kept.Same(cr), std::string(c.name) == "nothing");
        EXPECT_TRUE(now.Same(cr));
        if (std::string(c.name) == "into a group") cairo_pattern_destroy(cairo_pop_group(cr));
    }
}

TEST(CairoDirectBlend, OpaqueColoursThroughWholeMasksCoverAsCairosMaskDoes) {
    // Masks of 0 and 255 only (a haloed text's), runs of each longer and shorter than sixteen,
    // reaching past the surface, in a clip and moved by whole pixels.
    std::mt19937 random(9);
    const std::vector<BlendCase> cases = {
        {"RGB", CAIRO_FORMAT_RGB24, 0xFF102030, NoSetUp},
        {"on alpha pixels", CAIRO_FORMAT_ARGB32, 0xFFE0C0A0, NoSetUp},
        {"inside a clip", CAIRO_FORMAT_RGB24, 0xFFA0B0C0, ClipToABox},
        {"moved by whole pixels", CAIRO_FORMAT_RGB24, 0xFF000000, MoveByWholePixels},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        SurfacePair pair(c.format, random);
        const int w = kW + 6, h = kH + 3, stride = (w + 7) & ~3;
        std::vector<uint8_t> mask(static_cast<size_t>(stride) * h);
        for (size_t i = 0; i < mask.size();) {
            const size_t run = random() % 24 + 1;
            const uint8_t value = random() % 2 ? 255 : 0;
            for (size_t k = 0; k < run && i < mask.size(); ++k) mask[i++] = value;
        }
        for (int k = 0; k < 2; ++k) c.setUp(pair.Cairo(k));
        const CairoPixels pixels(pair.Cairo(0));
        ASSERT_TRUE(pixels.ok());
        CairoCoverMask(pixels, c.argb & 0xFFFFFF, mask.data(), stride, -2, -1, w, h);
        cairo_t* cr = pair.Cairo(1);
        SetSource(cr, c.argb);  // every colour here is opaque
        MaskTheCairoWay(cr, mask, stride, w, h, -2, -1);
        EXPECT_EQ(pair.Differing(), 0);
    }
}

namespace {

// A surface of random pixels in memory of its own, rows `pad` bytes longer than the pixels
// need, with a device offset; two copies of it under contexts set up alike.
class PaddedPair {
public:
    PaddedPair(cairo_format_t format, int w, int h, int pad, double ox, double oy,
               std::mt19937& random)
        : w_(w), h_(h), stride_(w * 4 + pad) {
        for (int k = 0; k < 2; ++k) {
            memory_[k].resize(static_cast<size_t>(stride_) * h);
            surfaces_[k] =
                cairo_image_surface_create_for_data(memory_[k].data(), format, w, h, stride_);
            cairo_surface_set_device_offset(surfaces_[k], ox, oy);
        }
        for (size_t i = 0; i < memory_[0].size(); i += 4) {
            const uint8_t a = format == CAIRO_FORMAT_ARGB32 ? random() % 256 : 255;
            for (int c = 0; c < 3; ++c)
                memory_[0][i + c] = static_cast<uint8_t>(random() % (a + 1));
            memory_[0][i + 3] = a;
        }
        memory_[1] = memory_[0];
        for (int k = 0; k < 2; ++k) contexts_[k] = cairo_create(surfaces_[k]);
    }
    ~PaddedPair() {
        for (int k = 0; k < 2; ++k) {
            cairo_destroy(contexts_[k]);
            cairo_surface_destroy(surfaces_[k]);
        }
    }
    cairo_t* Cairo(int k) { return contexts_[k]; }
    // Rows whose pixels differ, and whether the padding past them stayed as it was.
    int Differing() {
        for (auto* s : surfaces_) cairo_surface_flush(s);
        int n = 0;
        for (int y = 0; y < h_; ++y)
            n += std::memcmp(&memory_[0][y * stride_], &memory_[1][y * stride_], w_ * 4) != 0;
        return n;
    }
    bool PaddingKept() const {
        for (int y = 0; y < h_; ++y)
            if (std::memcmp(&memory_[0][y * stride_ + w_ * 4], &memory_[1][y * stride_ + w_ * 4],
                            stride_ - w_ * 4) != 0)
                return false;
        return true;
    }

private:
    int w_, h_, stride_;
    std::vector<unsigned char> memory_[2];
    cairo_surface_t* surfaces_[2];
    cairo_t* contexts_[2];
};

}  // namespace

TEST(CairoDirectBlend, RandomFillsAndMasksGiveCairosBytesUnderEveryStateItTakes) {
    // Surfaces of odd widths with padded rows and device offsets, contexts moved by whole
    // pixels, clipped after a save and restore, drawing aliased; colours of every alpha
    // including 1 and 254; boxes partly or wholly off the surface and the clip, of one pixel,
    // empty or negative. Each state either draws straight into the pixels with Cairo's bytes
    // or is refused.
    std::mt19937 random(41);
    const uint32_t alphas[] = {0, 1, 2, 127, 128, 253, 254, 255};
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const cairo_format_t format = round % 2 ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
        const int w = 1 + static_cast<int>(random() % 40), h = 1 + static_cast<int>(random() % 20);
        const int pad = 4 * static_cast<int>(random() % 3);
        const double ox = static_cast<int>(random() % 11) - 5.0;
        const double oy = static_cast<int>(random() % 11) - 5.0;
        PaddedPair pair(format, w, h, pad, ox, oy, random);
        const double tx = static_cast<int>(random() % 9) - 4.0;
        const double ty = static_cast<int>(random() % 9) - 4.0;
        const int kind = static_cast<int>(random() % 4);
        const int cx = static_cast<int>(random() % 30) - 8,
                  cy = static_cast<int>(random() % 16) - 6;
        const int cw = static_cast<int>(random() % 30), ch = static_cast<int>(random() % 16);
        for (int k = 0; k < 2; ++k) {
            cairo_t* cr = pair.Cairo(k);
            cairo_translate(cr, tx, ty);
            if (kind >= 1) {  // a clip dropped by a restore, then another set
                cairo_save(cr);
                cairo_rectangle(cr, 0, 0, 3, 3);
                cairo_clip(cr);
                cairo_restore(cr);
                cairo_rectangle(cr, cx, cy, cw, ch);
                cairo_clip(cr);
            }
            if (kind >= 2) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            if (kind == 3) cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        }
        const uint32_t argb = alphas[random() % 8] << 24 | (random() & 0xFFFFFF);
        cairo_t* cr = pair.Cairo(1);
        cairo_set_source_rgba(cr, (argb >> 16 & 0xFF) / 255.0, (argb >> 8 & 0xFF) / 255.0,
                              (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
        // Masks of any coverage, or (a haloed text's) of whole coverage in an opaque colour set
        // by CairoCoverMask.
        const bool masks = random() % 2, cover = masks && argb >> 24 == 0xFF && random() % 2;
        {
            CairoDirectBlend direct(pair.Cairo(0), argb);
            ASSERT_TRUE(direct.ok());
            for (int i = 0; i < 12; ++i) {
                const int x = static_cast<int>(random() % (w + 20)) - 14;
                const int y = static_cast<int>(random() % (h + 12)) - 8;
                const int bw = i < 3 ? 1 : static_cast<int>(random() % 24) - 3;
                const int bh = i < 3 ? 1 : static_cast<int>(random() % 12) - 3;
                if (masks) {
                    if (bw <= 0 || bh <= 0) continue;
                    const int stride = (bw + 3) & ~3;
                    std::vector<uint8_t> mask(static_cast<size_t>(stride) * bh);
                    for (auto& m : mask) {
                        const int v = random() % 4;
                        m = v == 0 || (cover && v > 1) ? 0
                            : v == 1 || cover          ? 255
                                                       : static_cast<uint8_t>(random() % 256);
                    }
                    if (cover)
                        CairoCoverMask(CairoPixels(pair.Cairo(0)), argb & 0xFFFFFF, mask.data(),
                                       stride, x, y, bw, bh);
                    else
                        direct.Mask(mask.data(), stride, x, y, bw, bh);
                    cairo_surface_t* m = cairo_image_surface_create_for_data(
                        mask.data(), CAIRO_FORMAT_A8, bw, bh, stride);
                    cairo_mask_surface(cr, m, x, y);
                    cairo_surface_destroy(m);
                } else {
                    direct.Fill(x, y, bw, bh);
                    if (bw > 0 && bh > 0) {
                        cairo_rectangle(cr, x, y, bw, bh);
                        cairo_fill(cr);
                    }
                }
            }
        }
        EXPECT_EQ(pair.Differing(), 0)
            << (masks ? "masks" : "fills") << " alpha " << (argb >> 24) << " kind " << kind;
        EXPECT_TRUE(pair.PaddingKept());
    }
}

TEST(CairoDirectBlend, PixelsWrittenAreSeenByCairosLaterDrawing) {
    // A new surface is known to Cairo as clear; after pixels are written into it, clearing it
    // must still clear them, and a copy of it taken afterwards must show them.
    for (bool fill : {true, false}) {
        SCOPED_TRACE(fill ? "fill" : "mask");
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
        cairo_t* cr = cairo_create(s);
        {
            CairoDirectBlend direct(cr, 0xFF336699);
            ASSERT_TRUE(direct.ok());
            const uint8_t mask[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                      255, 255, 255, 255, 255, 255, 255, 255};
            if (fill)
                direct.Fill(2, 2, 4, 4);
            else
                direct.Mask(mask, 4, 2, 2, 4, 4);
        }
        cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
        cairo_t* cc = cairo_create(copy);
        cairo_set_source_surface(cc, s, 0, 0);
        cairo_set_operator(cc, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cc);
        cairo_destroy(cc);
        cairo_surface_flush(copy);
        uint32_t seen;
        std::memcpy(
            &seen,
            cairo_image_surface_get_data(copy) + 3 * cairo_image_surface_get_stride(copy) + 12, 4);
        EXPECT_EQ(seen, 0xFF336699u);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_surface_flush(s);
        std::memcpy(
            &seen, cairo_image_surface_get_data(s) + 3 * cairo_image_surface_get_stride(s) + 12, 4);
        EXPECT_EQ(seen, 0u);
        cairo_surface_destroy(copy);
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
}

TEST(CairoBlendLine, LinesGiveTheBytesCairosCompositeOfThemGives) {
    // A line of random premultiplied pixels blended along each row of a box, or one value per
    // row, against Cairo's fill with the line as a repeated source, on padded surfaces with
    // device offsets under whole-pixel moves and clips.
    std::mt19937 random(43);
    for (int round = 0; round < 80; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const cairo_format_t format = round % 2 ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
        const int w = 1 + static_cast<int>(random() % 40), h = 1 + static_cast<int>(random() % 20);
        PaddedPair pair(format, w, h, 4 * static_cast<int>(random() % 3),
                        static_cast<int>(random() % 7) - 3.0, static_cast<int>(random() % 7) - 3.0,
                        random);
        const double tx = static_cast<int>(random() % 9) - 4.0;
        const double ty = static_cast<int>(random() % 9) - 4.0;
        for (int k = 0; k < 2; ++k) {
            cairo_translate(pair.Cairo(k), tx, ty);
            if (round % 3 == 0) {
                cairo_rectangle(pair.Cairo(k), 1 - tx, 1 - ty, w - 2, h - 2);
                cairo_clip(pair.Cairo(k));
            }
        }
        const CairoPixels pixels(pair.Cairo(0));
        ASSERT_TRUE(pixels.ok());
        if (pixels.right() <= pixels.left() || pixels.bottom() <= pixels.top()) continue;
        // A box inside the clip.
        const int x0 =
            pixels.left() + static_cast<int>(random() % (pixels.right() - pixels.left()));
        const int y0 = pixels.top() + static_cast<int>(random() % (pixels.bottom() - pixels.top()));
        const int bw = 1 + static_cast<int>(random() % (pixels.right() - x0));
        const int bh = 1 + static_cast<int>(random() % (pixels.bottom() - y0));
        const bool perRow = random() % 2;
        const int n = perRow ? bh : bw;
        std::vector<uint32_t> line(n);
        for (auto& v : line) {
            const uint32_t kind = random() % 4;
            const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : random() % 256;
            v = a << 24;
            for (int c = 0; c < 3; ++c) v |= (random() % (a + 1)) << (8 * c);
        }
        CairoBlendLine(pixels, line.data(), perRow, x0, y0, bw, bh);
        cairo_surface_t* source = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(line.data()), CAIRO_FORMAT_ARGB32, perRow ? 1 : n,
            perRow ? n : 1, perRow ? 4 : 4 * n);
        cairo_t* cr = pair.Cairo(1);
        cairo_set_source_surface(cr, source, x0, y0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
        cairo_rectangle(cr, x0, y0, bw, bh);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_surface_destroy(source);
        EXPECT_EQ(pair.Differing(), 0) << (perRow ? "per row" : "along rows");
        EXPECT_TRUE(pair.PaddingKept());
    }
}
