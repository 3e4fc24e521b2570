// The drawing target of the canvas on a wx device context (chart/core/ChartDC.h): the DC for
// text and its graphics context for everything else, drawn in call order on the one Cairo
// context (on other toolkits a graphics context is made on the DC). One per paint or copy.
//
// While it lives, the graphics context draws without anti-aliasing (the canvas's default
// smoothing); that mode, and the DC's font when SelectChartFont changed it, are given back when
// it goes.
//
// The graphics pens and brushes of a paint are made once and kept while it lives: the solid
// brushes by colour, the line pens by (colour, width, join), and the context's copies of the
// DC's own pen and brush until the DC's change; so is the mask of the smooth lines.
//
// So are its texts, where the DC draws text with Pango on its Cairo context (a graphics DC on
// GTK): a text is laid out once per font, as the context would lay it out for each measure and
// each draw, and measured and drawn from that one layout, so the pixels are the DC's own.
//
// Inside a stroke run it holds smooth strokes back (gui/StrokeBatch.h) and draws them before
// anything else can draw on it: whoever reaches the DC, the graphics context, its Cairo context
// or the pixels through the target, and its own text drawing, draws them first; so do the run's
// end and the target's end.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/graphics.h>

#include "chart/core/ChartDC.h"
#include "gui/StrokeBatch.h"
#include "gui/StrokeMask.h"

class CairoPixels;
typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoContext PangoContext;
typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoGlyphString PangoGlyphString;
typedef struct _PangoFont PangoFont;
typedef struct _cairo_font_options cairo_font_options_t;

class WxChartDC : public ChartDC {
public:
    explicit WxChartDC(wxDC& dc);
    ~WxChartDC() override;
    WxChartDC(const WxChartDC&) = delete;
    WxChartDC& operator=(const WxChartDC&) = delete;

    wxDC& DC() {
        DrawHeld();
        return dc_;
    }
    // Null when the DC has none and none could be made: then only text draws.
    wxGraphicsContext* Graphics() {
        DrawHeld();
        return gc_;
    }
    // The graphics context's own Cairo context, or null under another renderer: shapes whose
    // Cairo calls are the context's own may be drawn straight on it.
    cairo_t* Cairo() {
        DrawHeld();
        return cairo_;
    }

    // A stroke run begins and ends (see CCanvas::BeginStrokeRun).
    void BeginStrokeRun() { strokes_.Begin(); }
    void EndStrokeRun() { strokes_.End(); }
    // Holds a smooth stroke (0xAARRGGBB) back inside a run where its mask can wait; false where
    // it must be drawn now.
    bool HoldStroke(int count, const ChartPoint* points, uint32_t argb, float width) {
        return strokes_.Add(cairo_, count, points, argb, width);
    }
    // Holds back a drawing straight into pixels between held strokes (StrokeQueue::AddDrawing).
    bool HoldDrawing(const std::function<bool(const CairoPixels&)>& fits,
                     std::function<void()> prepare, StrokeQueue::PixelDrawing draw) {
        return strokes_.AddDrawing(cairo_, fits, std::move(prepare), std::move(draw));
    }
    // The Cairo context, the held strokes left held: for a look at its state only.
    cairo_t* HeldCairo() const { return cairo_; }
    // Whether strokes are held back now.
    bool HoldsStrokes() const { return !strokes_.empty(); }
    // Draws the strokes held back.
    void DrawHeld() {
        if (!strokes_.empty()) strokes_.Flush();
    }

    TextExtent GetTextExtent(std::string_view utf8) override;
    void SelectChartFont(int pixelHeight) override;

    // Kept graphics objects of the context (Graphics() must not be null).
    const wxGraphicsBrush& SolidBrush(const wxColour& colour);
    const wxGraphicsPen& LinePen(const wxColour& colour, double width, wxPenJoin join);
    // The DC's current pen and brush as the context's.
    const wxGraphicsPen& DcPen();
    const wxGraphicsBrush& DcBrush();
    // The mask the smooth lines of this paint are rasterised in.
    StrokeMask& LineMask() { return lineMask_; }
    // Where the context draws straight into an image surface's pixels, shapes on whole pixels
    // may be written into them (gui/CairoNative.h); null elsewhere. Looked at again each time,
    // checked again when the look differs.
    const CairoPixels* Pixels();
    // The premultiplied pixels of gradient lines drawn in this paint, by (focus, colours, length,
    // axis, first place on the brush, count): a chart's candles and columns share a few.
    using GradientLineKey = std::tuple<double, uint32_t, uint32_t, int, bool, int, int>;
    std::map<GradientLineKey, std::vector<uint32_t>>& GradientLines() { return gradientLines_; }

    struct TextFont;
    // A text laid out in the DC's font, kept while the target lives: a layout, or for a text of
    // plain ASCII that is one run of one font in the layout, that run's glyphs shaped as the
    // layout shapes them, without the layout's line machinery.
    struct LaidText {
        PangoLayout* layout = nullptr;
        PangoGlyphString* glyphs = nullptr;  // moved down by the baseline
        PangoFont* font = nullptr;           // the glyphs' font (the probe layout's)
        int width = 0, height = 0;           // the DC's extent of the text
        unsigned state = 0;                  // the context's text state it was laid out in
        const std::string* text = nullptr;   // the kept key (glyphs only)
        TextFont* owner = nullptr;           // the font it was laid out in (glyphs only)
    };
    // The text laid out for the DC's font, or null where the DC's own calls must measure and
    // draw it: the DC does not draw its text with Pango on Cairo, draws under another logical
    // function or composition than copy and over, or the text is empty, of several lines or
    // not UTF-8.
    LaidText* LaidOut(std::string_view utf8);
    // Draws a laid text as the DC's DrawText would, its top left at (x, y), in a colour, on a
    // background of its extent when one is given, clipped to a rectangle. The DC's state is
    // left as it was.
    void DrawLaid(LaidText& text, int x, int y, const wxColour& colour, const wxColour* background,
                  const wxRect& clip);
    // The one-pixel offsets of a halo, in drawing order.
    static constexpr int kHalo[8][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1},
                                        {0, -1},  {1, 0},  {-1, 0}, {0, 1}};
    // Draws a laid text with a halo as nine DrawLaid would: in the halo colour at each offset of
    // kHalo, clipped to the rectangle moved by the offset, then in its colour at (x, y) clipped
    // to the rectangle.
    void DrawLaidHaloed(LaidText& text, int x, int y, const wxColour& halo, const wxColour& colour,
                        const wxRect& clip);

    // A font the texts were laid out in: the DC's font and its Pango description as the
    // context applies it.
    struct TextFont {
        TextFont(const wxFont& font, PangoFontDescription* description);
        ~TextFont();  // gives the kept layouts back
        TextFont(const TextFont&) = delete;
        TextFont& operator=(const TextFont&) = delete;
        wxFont font;
        std::unique_ptr<PangoFontDescription, void (*)(PangoFontDescription*)> description;
        std::unordered_map<std::string, LaidText> texts;
        // One-character layouts of a letter and of a digit: their runs' analyses are those of
        // any ASCII text with a letter (Latin) and without one (Common) in the layout.
        PangoLayout* probes[2] = {nullptr, nullptr};
        // Per context text state: which ASCII characters the layout would set in the probe
        // run's font (0 unknown, 1 yes, 2 no).
        unsigned coverageState = 0;
        unsigned char coverage[2][128] = {};
    };

private:
    cairo_t* TextContext();
    TextFont* FontOfDc();
    // The context's text state (its font options and the matrix's scale and turn, which a
    // layout depends on) as a number that changes when they change.
    unsigned TextState();
    // The laid text made current for the context's text state.
    void Refresh(LaidText& text);
    // Makes the layouts' context current for the text state `state` (TextState), if it is not.
    void ContextTo(unsigned state);
    // Shapes a text as one run of the probe layout's analysis; false where the layout would
    // set it otherwise (another font for a character, several runs).
    bool Shape(TextFont& font, const std::string& utf8, LaidText& laid);
    // The text's ink and logical rectangles in pixels, as the layout gives them.
    static void PixelExtents(const LaidText& text, int ink[4], int logical[4]);
    // Draws the text at the context's current point.
    static void Show(cairo_t* cr, const LaidText& text);
    // DrawLaidHaloed through two masks; false (nothing drawn) where they would not give the
    // nine draws' pixels.
    bool DrawHaloThroughMasks(LaidText& text, int x, int y, const wxColour& halo,
                              const wxColour& colour, const wxRect& clip);

    wxDC& dc_;
    std::map<uint32_t, wxGraphicsBrush> brushes_;
    std::map<std::tuple<uint32_t, double, int>, wxGraphicsPen> pens_;
    wxPen dcPen_;
    wxGraphicsPen dcGraphicsPen_;
    wxBrush dcBrush_;
    wxGraphicsBrush dcGraphicsBrush_;
    bool dcPenMade_ = false, dcBrushMade_ = false;
    StrokeMask lineMask_;
    StrokeQueue strokes_;
    std::unique_ptr<CairoPixels> pixels_;
    std::map<GradientLineKey, std::vector<uint32_t>> gradientLines_;
    std::unique_ptr<wxGraphicsContext> owned_;
    wxGraphicsContext* gc_ = nullptr;
    cairo_t* cairo_ = nullptr;
    wxAntialiasMode savedAntialias_ = wxANTIALIAS_DEFAULT;
    wxFont startFont_;
    bool fontChanged_ = false;
    // Text: the context's Cairo context once asked (null: the DC's own calls), the fonts with
    // their kept layouts.
    bool textContextAsked_ = false;
    cairo_t* textContext_ = nullptr;
    float fontScaling_ = 1.0f;
    std::unique_ptr<cairo_font_options_t, void (*)(cairo_font_options_t*)> seenOptions_,
        currentOptions_;
    double seenMatrix_[4] = {};
    unsigned textState_ = 0;
    PangoContext* pangoContext_ = nullptr;  // the layouts' context
    unsigned contextState_ = 0;             // the text state pangoContext_ was made current for
    std::vector<std::unique_ptr<TextFont>> textFonts_;
    // The DC fonts met, each with the text font of its description (a kept copy keeps its data).
    std::vector<std::pair<wxFont, TextFont*>> fontCopies_;
};

// The wx colour of an 0xAARRGGBB value, alpha kept.
wxColour ArgbColour(uint32_t argb);
// The same with the alpha dropped, as a device context's text and pen colours are.
wxColour RgbColour(uint32_t argb);

// A font of the UI face of a choice (0 "Yu Gothic UI", 1 "Meiryo UI", 2 "MS UI Gothic", or the
// installed face standing in for it) whose characters are pixelHeight pixels high (a LOGFONT
// height of -pixelHeight), bold or regular. Made once per (choice, height, weight) and kept:
// UI thread only.
wxFont ChartUiFont(int choice, int pixelHeight, bool bold);
// The same in points.
wxFont ChartUiFontPoints(int choice, double points, bool bold);
