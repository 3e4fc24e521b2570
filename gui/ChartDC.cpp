#include "gui/ChartDC.h"

#include <cairo.h>
#include <gdk/gdk.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <wx/dcgraph.h>
#include <wx/dcscreen.h>
#include <wx/fontutil.h>

#include "gui/CairoNative.h"
#include "gui/UiFont.h"

namespace {

wxString Wx(std::string_view utf8) {
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

// The installed face of a choice, looked up once per choice.
const wxString& CachedUiFace(int choice) {
    static std::map<int, wxString> faces;
    auto found = faces.find(choice);
    if (found == faces.end()) found = faces.emplace(choice, InstalledUiFace(choice)).first;
    return found->second;
}

int ScreenPpi() {
    static const int ppi = [] {
        const int y = wxScreenDC().GetPPI().y;
        return y > 0 ? y : 96;
    }();
    return ppi;
}

}  // namespace

WxChartDC::WxChartDC(wxDC& dc)
    : dc_(dc),
      startFont_(dc.GetFont()),
      seenOptions_(nullptr, cairo_font_options_destroy),
      currentOptions_(nullptr, cairo_font_options_destroy) {
    gc_ = dc.GetGraphicsContext();
    if (!gc_) {
        owned_.reset(wxGraphicsContext::CreateFromUnknownDC(dc));
        gc_ = owned_.get();
    }
    if (gc_) {
        savedAntialias_ = gc_->GetAntialiasMode();
        gc_->SetAntialiasMode(wxANTIALIAS_NONE);
        cairo_ = NativeCairo(*gc_);
    }
}

WxChartDC::TextFont::TextFont(const wxFont& kept, PangoFontDescription* laidOutIn)
    : font(kept), description(laidOutIn, pango_font_description_free) {}

WxChartDC::TextFont::~TextFont() {
    for (auto& [text, laid] : texts) {
        if (laid.layout) g_object_unref(laid.layout);
        if (laid.glyphs) pango_glyph_string_free(laid.glyphs);
    }
    for (PangoLayout* probe : probes)
        if (probe) g_object_unref(probe);
}

WxChartDC::~WxChartDC() {
    // A run always ends before its target; should one not have, its strokes still show (out of
    // memory they are lost, as a paint that cannot finish).
    try {
        DrawHeld();
    } catch (...) {
    }
    textFonts_.clear();  // the layouts before the contexts they were made on
    if (pangoContext_) g_object_unref(pangoContext_);
    if (gc_) gc_->SetAntialiasMode(savedAntialias_);
    if (fontChanged_ && startFont_.IsOk()) dc_.SetFont(startFont_);
}

TextExtent WxChartDC::GetTextExtent(std::string_view utf8) {
    if (utf8.empty()) return {0, dc_.GetCharHeight()};
    if (const LaidText* laid = LaidOut(utf8)) return {laid->width, laid->height};
    const wxSize size = dc_.GetTextExtent(Wx(utf8));
    return {size.GetWidth(), size.GetHeight()};
}

void WxChartDC::SelectChartFont(int pixelHeight) {
    if (pixelHeight <= 0) {
        if (startFont_.IsOk()) dc_.SetFont(startFont_);
        return;
    }
    dc_.SetFont(ChartUiFont(UiFontChoice(), pixelHeight, true));
    fontChanged_ = true;
}

const wxGraphicsBrush& WxChartDC::SolidBrush(const wxColour& colour) {
    auto found = brushes_.find(colour.GetRGBA());
    if (found == brushes_.end())
        found = brushes_.emplace(colour.GetRGBA(), gc_->CreateBrush(wxBrush(colour))).first;
    return found->second;
}

const wxGraphicsPen& WxChartDC::LinePen(const wxColour& colour, double width, wxPenJoin join) {
    const auto key = std::make_tuple(colour.GetRGBA(), width, static_cast<int>(join));
    auto found = pens_.find(key);
    if (found == pens_.end())
        found = pens_
                    .emplace(key,
                             gc_->CreatePen(
                                 wxGraphicsPenInfo(colour).Width(width).Cap(wxCAP_BUTT).Join(join)))
                    .first;
    return found->second;
}

const wxGraphicsPen& WxChartDC::DcPen() {
    const wxPen& pen = dc_.GetPen();
    if (!dcPenMade_ || pen != dcPen_) {
        dcPenMade_ = true;
        dcPen_ = pen;
        dcGraphicsPen_ = gc_->CreatePen(pen);
    }
    return dcGraphicsPen_;
}

const wxGraphicsBrush& WxChartDC::DcBrush() {
    const wxBrush& brush = dc_.GetBrush();
    if (!dcBrushMade_ || brush != dcBrush_) {
        dcBrushMade_ = true;
        dcBrush_ = brush;
        dcGraphicsBrush_ = gc_->CreateBrush(brush);
    }
    return dcGraphicsBrush_;
}

const CairoPixels* WxChartDC::Pixels() {
    DrawHeld();
    if (!cairo_) return nullptr;
    if (!pixels_ || !pixels_->Same(cairo_)) pixels_ = std::make_unique<CairoPixels>(cairo_);
    return pixels_->ok() ? pixels_.get() : nullptr;
}

cairo_t* WxChartDC::TextContext() {
    if (!textContextAsked_) {
        textContextAsked_ = true;
        // A graphics DC draws its text on its context; on GTK a Cairo context draws it with a
        // Pango layout made on the Cairo context in the DC's font, scaled by the screen's
        // resolution against 96 dpi as the context reads it when it is made.
        if (cairo_ && !owned_ && dynamic_cast<wxGCDC*>(&dc_)) {
            textContext_ = cairo_;
            GdkScreen* screen = gdk_screen_get_default();
            fontScaling_ = screen ? float(gdk_screen_get_resolution(screen) / 96.0) : 1.0f;
            seenOptions_.reset(cairo_font_options_create());
            currentOptions_.reset(cairo_font_options_create());
        }
    }
    return textContext_;
}

unsigned WxChartDC::TextState() {
    cairo_t* cr = textContext_;
    cairo_get_font_options(cr, currentOptions_.get());
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double scale[4] = {m.xx, m.yx, m.xy, m.yy};
    if (textState_ == 0 || !cairo_font_options_equal(currentOptions_.get(), seenOptions_.get()) ||
        !std::equal(scale, scale + 4, seenMatrix_)) {
        ++textState_;
        std::swap(seenOptions_, currentOptions_);
        std::copy(scale, scale + 4, seenMatrix_);
    }
    return textState_;
}

void WxChartDC::ContextTo(unsigned state) {
    if (contextState_ == state) return;
    pango_cairo_update_context(textContext_, pangoContext_);
    contextState_ = state;
}

void WxChartDC::Refresh(LaidText& text) {
    // Updating a layout to its context lays it out again, so it is done only when the state
    // it was laid out in is gone (the smooth lines switch the font options' anti-aliasing).
    const unsigned state = TextState();
    if (text.glyphs) {
        if (text.state != state) {
            ContextTo(state);
            text.state = state;
            if (!Shape(*text.owner, *text.text, text)) {
                // The new state sets it otherwise: the layout's way from now on.
                pango_glyph_string_free(text.glyphs);
                text.glyphs = nullptr;
                text.font = nullptr;
                text.layout = pango_layout_new(pangoContext_);
                pango_layout_set_font_description(text.layout, text.owner->description.get());
                pango_layout_set_text(text.layout, text.text->data(),
                                      static_cast<int>(text.text->size()));
                text.owner->font.GTKSetPangoAttrs(text.layout);
            }
        }
        if (text.glyphs) return;
    }
    if (text.state != state) {
        ContextTo(state);
        pango_layout_context_changed(text.layout);
        text.state = state;
    }
    pango_layout_get_pixel_size(text.layout, &text.width, &text.height);
}

namespace {

bool IsAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The first font of the fontset the context gives a description in a language.
PangoFont* FirstFont(PangoContext* context, const PangoFontDescription* description,
                     PangoLanguage* language) {
    PangoFontDescription* merged =
        pango_font_description_copy(pango_context_get_font_description(context));
    pango_font_description_merge(merged, description, TRUE);
    PangoFontset* fontset = pango_context_load_fontset(context, merged, language);
    pango_font_description_free(merged);
    if (!fontset) return nullptr;
    PangoFont* first = nullptr;
    pango_fontset_foreach(
        fontset,
        [](PangoFontset*, PangoFont* font, gpointer data) -> gboolean {
            *static_cast<PangoFont**>(data) = font;
            return TRUE;
        },
        &first);
    g_object_unref(fontset);
    return first;
}

}  // namespace

bool WxChartDC::Shape(TextFont& font, const std::string& utf8, LaidText& laid) {
    // Plain printable ASCII only, in a font without underline or strikethrough (attributes).
    bool letter = false;
    for (unsigned char c : utf8) {
        if (c < 0x20 || c > 0x7E) return false;
        letter = letter || IsAsciiLetter(c);
    }
    if (font.font.GetUnderlined() || font.font.GetStrikethrough()) return false;
    const int kind = letter ? 0 : 1;
    PangoLayout*& probe = font.probes[kind];
    if (!probe) {
        probe = pango_layout_new(pangoContext_);
        pango_layout_set_font_description(probe, font.description.get());
        pango_layout_set_text(probe, letter ? "a" : "0", 1);
    }
    // The probe follows the context's changes when its line is asked for.
    PangoLayoutLine* line = pango_layout_get_line_readonly(probe, 0);
    if (!line || !line->runs || line->runs->next) return false;
    const PangoAnalysis& analysis = static_cast<PangoGlyphItem*>(line->runs->data)->item->analysis;
    if (!analysis.font || analysis.extra_attrs || analysis.level != 0) return false;

    // Each character must be the probe font's in the layout too: the first font of the
    // fontset has it (the layout takes the first font that does).
    if (font.coverageState != textState_) {
        font.coverageState = textState_;
        std::fill(&font.coverage[0][0], &font.coverage[0][0] + sizeof font.coverage, 0);
    }
    unsigned char* covered = font.coverage[kind];
    for (unsigned char c : utf8) {
        if (covered[c] == 0) {
            bool ok = pango_font_has_char(analysis.font, c);
            if (ok && covered[0] == 0) {
                // covered[0] (never a text's character) says whether the probe font is first.
                covered[0] = FirstFont(pangoContext_, font.description.get(), analysis.language) ==
                                     analysis.font
                                 ? 1
                                 : 2;
            }
            covered[c] = ok && covered[0] == 1 ? 1 : 2;
        }
        if (covered[c] != 1) return false;
    }

    if (!laid.glyphs) laid.glyphs = pango_glyph_string_new();
    const int length = static_cast<int>(utf8.size());
    pango_shape_with_flags(utf8.data(), length, utf8.data(), length, &analysis, laid.glyphs,
                           pango_context_get_round_glyph_positions(pangoContext_)
                               ? PANGO_SHAPE_ROUND_POSITIONS
                               : PANGO_SHAPE_NONE);
    laid.font = analysis.font;
    PangoRectangle logical;
    pango_glyph_string_extents(laid.glyphs, laid.font, nullptr, &logical);
    // The layout's one line: its logical box's top at 0, the baseline below it.
    const int baseline = -logical.y;
    laid.width = PANGO_PIXELS_CEIL(logical.width);
    laid.height = PANGO_PIXELS_CEIL(logical.height);
    for (int i = 0; i < laid.glyphs->num_glyphs; ++i)
        laid.glyphs->glyphs[i].geometry.y_offset += baseline;
    return true;
}

void WxChartDC::PixelExtents(const LaidText& text, int ink[4], int logical[4]) {
    PangoRectangle i, l;
    if (text.glyphs) {
        pango_glyph_string_extents(text.glyphs, text.font, &i, &l);
        // The glyphs are moved down by the baseline: the logical box from the top.
        l.y = 0;
    } else {
        pango_layout_get_extents(text.layout, &i, &l);
    }
    pango_extents_to_pixels(&i, nullptr);
    pango_extents_to_pixels(&l, nullptr);
    const PangoRectangle* boxes[2] = {&i, &l};
    int* out[2] = {ink, logical};
    for (int k = 0; k < 2; ++k) {
        out[k][0] = boxes[k]->x;
        out[k][1] = boxes[k]->y;
        out[k][2] = boxes[k]->width;
        out[k][3] = boxes[k]->height;
    }
}

void WxChartDC::Show(cairo_t* cr, const LaidText& text) {
    if (text.glyphs)
        pango_cairo_show_glyph_string(cr, text.font, text.glyphs);
    else
        pango_cairo_show_layout(cr, text.layout);
}

WxChartDC::TextFont* WxChartDC::FontOfDc() {
    const wxFont& font = dc_.GetFont();
    if (!font.IsOk()) return nullptr;
    // Copies of one font share its data: most texts are in the last font or one seen before.
    for (auto it = fontCopies_.rbegin(); it != fontCopies_.rend(); ++it)
        if (it->first.GetRefData() == font.GetRefData()) return it->second;
    const wxFont applied = fontScaling_ == 1.0f ? font : font.Scaled(fontScaling_);
    const wxNativeFontInfo* info = applied.GetNativeFontInfo();
    if (!info || !info->description) return nullptr;
    TextFont* same = nullptr;
    for (const auto& known : textFonts_)
        if (pango_font_description_equal(known->description.get(), info->description) &&
            known->font.GetUnderlined() == font.GetUnderlined() &&
            known->font.GetStrikethrough() == font.GetStrikethrough())
            same = known.get();
    if (!same) {
        textFonts_.push_back(
            std::make_unique<TextFont>(font, pango_font_description_copy(info->description)));
        same = textFonts_.back().get();
    }
    fontCopies_.emplace_back(font, same);
    return same;
}

WxChartDC::LaidText* WxChartDC::LaidOut(std::string_view utf8) {
    if (utf8.empty() || utf8.find('\n') != std::string_view::npos) return nullptr;
    cairo_t* cr = TextContext();
    if (!cr || dc_.GetLogicalFunction() != wxCOPY ||
        gc_->GetCompositionMode() != wxCOMPOSITION_OVER)
        return nullptr;
    TextFont* font = FontOfDc();
    if (!font) return nullptr;
    auto found = font->texts.find(std::string(utf8));
    if (found == font->texts.end()) {
        // Texts the DC could not take as UTF-8 (it draws nothing then) stay the DC's.
        if (!g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), nullptr))
            return nullptr;
        // The Pango context pango_cairo_create_layout would make for each layout, made once:
        // each layout follows its changes (Refresh updates it to the Cairo context).
        if (!pangoContext_) pangoContext_ = pango_cairo_create_context(cr);
        // A new text is set in the context's state now, which other texts may not have
        // brought the context to yet (the anti-aliasing switched since the last one drawn).
        const unsigned state = TextState();
        ContextTo(state);
        found = font->texts.emplace(std::string(utf8), LaidText{}).first;
        LaidText& laid = found->second;
        laid.state = state;
        laid.text = &found->first;
        laid.owner = font;
        if (!Shape(*font, found->first, laid)) {
            if (laid.glyphs) pango_glyph_string_free(laid.glyphs);
            laid.glyphs = nullptr;
            laid.layout = pango_layout_new(pangoContext_);
            pango_layout_set_font_description(laid.layout, font->description.get());
            pango_layout_set_text(laid.layout, utf8.data(), static_cast<int>(utf8.size()));
            font->font.GTKSetPangoAttrs(laid.layout);
        }
    }
    Refresh(found->second);
    return &found->second;
}

void WxChartDC::DrawLaid(LaidText& text, int x, int y, const wxColour& colour,
                         const wxColour* background, const wxRect& clip) {
    DrawHeld();
    cairo_t* cr = textContext_;
    if (!cr || (!text.layout && !text.glyphs) || clip.IsEmpty()) return;
    Refresh(text);
    CairoSave saved(cr);
    cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
    cairo_clip(cr);
    if (background) {
        cairo_set_source_rgba(cr, background->Red() / 255.0, background->Green() / 255.0,
                              background->Blue() / 255.0, background->Alpha() / 255.0);
        cairo_rectangle(cr, x, y, text.width, text.height);
        cairo_fill(cr);
    }
    cairo_set_source_rgba(cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                          colour.Alpha() / 255.0);
    cairo_move_to(cr, x, y);
    Show(cr, text);
    cairo_new_path(cr);
}

void WxChartDC::DrawLaidHaloed(LaidText& text, int x, int y, const wxColour& halo,
                               const wxColour& colour, const wxRect& clip) {
    DrawHeld();
    if (!textContext_ || (!text.layout && !text.glyphs) || clip.IsEmpty()) return;
    if (DrawHaloThroughMasks(text, x, y, halo, colour, clip)) return;
    for (const auto& d : kHalo) {
        wxRect moved = clip;
        moved.Offset(d[0], d[1]);
        DrawLaid(text, x + d[0], y + d[1], halo, nullptr, moved);
    }
    DrawLaid(text, x, y, colour, nullptr, clip);
}

namespace {

// An 8-bit alpha image surface of w x h units at `scale` pixels per unit (a HiDPI target's),
// and a Cairo context on it, given back when they go.
class AlphaCanvas {
public:
    AlphaCanvas(int w, int h, int scale)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_A8, w * scale, h * scale)),
          cr_(cairo_create(surface_)) {
        cairo_surface_set_device_scale(surface_, scale, scale);
    }
    ~AlphaCanvas() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    AlphaCanvas(const AlphaCanvas&) = delete;
    AlphaCanvas& operator=(const AlphaCanvas&) = delete;
    bool ok() const { return cairo_status(cr_) == CAIRO_STATUS_SUCCESS; }
    cairo_surface_t* surface() const { return surface_; }
    cairo_t* cr() const { return cr_; }

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

void SetSource(cairo_t* cr, const wxColour& c) {
    cairo_set_source_rgba(cr, c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0,
                          c.Alpha() / 255.0);
}

uint32_t Argb(const wxColour& c) {
    return static_cast<uint32_t>(c.Alpha()) << 24 | static_cast<uint32_t>(c.Red()) << 16 |
           static_cast<uint32_t>(c.Green()) << 8 | c.Blue();
}

// Whether every value of the w x h mask is 0 or 255.
bool WholeCoverage(const unsigned char* bits, int stride, int w, int h) {
    unsigned partial = 0;
    for (int row = 0; row < h; ++row) {
        const unsigned char* v = bits + static_cast<size_t>(row) * stride;
        for (int i = 0; i < w; ++i) partial |= static_cast<unsigned char>(v[i] + 1) & 0xFEu;
    }
    return partial == 0;
}

// to |= from over n bytes.
void Union(const unsigned char* from, unsigned char* to, int n) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_or_si128(a, b));
    }
#endif
    for (; i < n; ++i) to[i] |= from[i];
}

}  // namespace

bool WxChartDC::DrawHaloThroughMasks(LaidText& text, int x, int y, const wxColour& halo,
                                     const wxColour& colour, const wxRect& clip) {
    // Nine draws of an opaque colour with glyphs of whole coverage (no anti-aliasing) paint a
    // pixel wholly wherever any draw covers it: the text's pixels inside the rectangle (one
    // mask) and those moved by the halo's offsets (their union, a second mask) give the same
    // picture in two fills. Glyphs land on whole pixels only under a matrix that just moves, by
    // whole pixels.
    cairo_t* cr = textContext_;
    if (halo.Alpha() != 255 || colour.Alpha() != 255) return false;
    Refresh(text);
    // The context's own options (current after Refresh) win over its target's when merged.
    if (cairo_font_options_get_antialias(seenOptions_.get()) != CAIRO_ANTIALIAS_NONE) return false;
    // The masks are drawn at the target's pixels: a window's surface under GDK_SCALE=2 has two
    // per unit, and masks of one pixel per unit stretched onto it would blur the text.
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(cairo_get_group_target(cr), &sx, &sy);
    if (!(sx >= 1 && sx <= 8) || sx != sy || sx != std::floor(sx)) return false;
    const int scale = static_cast<int>(sx);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 ||
        m.x0 * scale != std::floor(m.x0 * scale) || m.y0 * scale != std::floor(m.y0 * scale))
        return false;
    // The text's pixels lie in its ink and logical boxes, with room for a glyph's rounding.
    int ink[4], logical[4];
    PixelExtents(text, ink, logical);
    constexpr int kRoom = 4;
    wxRect box = wxRect(ink[0], ink[1], ink[2], ink[3])
                     .Union(wxRect(logical[0], logical[1], logical[2], logical[3]));
    box.Inflate(kRoom);
    box.Offset(x, y);
    box.Intersect(clip);
    if (box.IsEmpty()) return true;  // every draw is clipped away

    AlphaCanvas glyphs(box.width, box.height, scale);
    if (!glyphs.ok()) return false;
    cairo_translate(glyphs.cr(), -box.x, -box.y);
    cairo_rectangle(glyphs.cr(), clip.x, clip.y, clip.width, clip.height);
    cairo_clip(glyphs.cr());
    cairo_move_to(glyphs.cr(), x, y);
    Show(glyphs.cr(), text);
    cairo_surface_flush(glyphs.surface());

    // The halo mask: the union of the glyph mask moved by each of the halo's offsets, which is
    // what painting it over itself at each offset gives for a mask of whole coverage (any other
    // is left to the nine draws).
    const int gw = box.width * scale, gh = box.height * scale;
    const int gStride = cairo_image_surface_get_stride(glyphs.surface());
    const unsigned char* g = cairo_image_surface_get_data(glyphs.surface());
    if (!WholeCoverage(g, gStride, gw, gh)) return false;
    const int hw = gw + 2 * scale, hh = gh + 2 * scale;
    const int hStride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, hw);
    std::vector<unsigned char> halos(static_cast<size_t>(hStride) * hh);
    for (const auto& d : kHalo) {
        const int ox = (1 + d[0]) * scale, oy = (1 + d[1]) * scale;
        for (int row = 0; row < gh; ++row)
            Union(g + static_cast<size_t>(row) * gStride,
                  halos.data() + static_cast<size_t>(row + oy) * hStride + ox, gw);
    }

    if (scale == 1) {
        if (const CairoPixels* pixels = Pixels()) {
            // Opaque colours through masks of whole coverage.
            CairoCoverMask(*pixels, Argb(halo) & 0xFFFFFFu, halos.data(), hStride, box.x - 1,
                           box.y - 1, hw, hh);
            CairoCoverMask(*pixels, Argb(colour) & 0xFFFFFFu, g, gStride, box.x, box.y, gw, gh);
            return true;
        }
    }
    CairoSurface haloSurface(
        cairo_image_surface_create_for_data(halos.data(), CAIRO_FORMAT_A8, hw, hh, hStride));
    if (!haloSurface.ok()) return false;
    cairo_surface_set_device_scale(haloSurface.get(), scale, scale);
    CairoSave saved(cr);
    SetSource(cr, halo);
    cairo_mask_surface(cr, haloSurface.get(), box.x - 1, box.y - 1);
    SetSource(cr, colour);
    cairo_mask_surface(cr, glyphs.surface(), box.x, box.y);
    return true;
}

wxColour ArgbColour(uint32_t argb) {
    return wxColour(static_cast<unsigned char>(argb >> 16), static_cast<unsigned char>(argb >> 8),
                    static_cast<unsigned char>(argb), static_cast<unsigned char>(argb >> 24));
}

wxColour RgbColour(uint32_t argb) {
    return ArgbColour(argb | 0xFF000000u);
}

wxFont ChartUiFont(int choice, int pixelHeight, bool bold) {
    // The charts use a few heights (three per size class, the event marks'); each font is made
    // once (UI thread only).
    static std::map<std::tuple<int, int, bool>, wxFont> made;
    const auto key = std::make_tuple(choice, pixelHeight, bold);
    auto found = made.find(key);
    if (found == made.end()) {
        // A LOGFONT height of -h asks for characters h pixels high: h points at 72 per inch.
        found = made.emplace(key, ChartUiFontPoints(choice, pixelHeight * 72.0 / ScreenPpi(), bold))
                    .first;
    }
    return found->second;
}

wxFont ChartUiFontPoints(int choice, double points, bool bold) {
    wxFont font(wxFontInfo(points > 0 ? points : 1.0)
                    .Family(wxFONTFAMILY_SWISS)
                    .Bold(bold)
                    .FaceName(CachedUiFace(choice)));
    if (!font.IsOk())
        font = wxFont(wxFontInfo(points > 0 ? points : 1.0).Family(wxFONTFAMILY_SWISS).Bold(bold));
    return font;
}
