// Text drawn without the DC's after-measurement: the same pixels as wxDC::DrawText in every DC
// state that moves or paints text (origin, scale, clipping, background mode, colour, font, a
// mirrored layout or axis).
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <functional>
#include <string>

#include "PicturesTestApp.h"
#include "gui/DcText.h"
#include "gui/UiFont.h"

namespace {

class DcTextTest : public picturestest::WxSuite {};

wxImage Drawn(const std::function<void(wxDC&)>& state,
              const std::function<void(wxDC&, const wxString&, int, int)>& draw,
              wxLayoutDirection direction) {
    wxBitmap bitmap(160, 60, 24);
    {
        // The direction is the DC's before its bitmap, as a window's DC has it from the start:
        // a right-to-left DC draws on a mirrored context.
        wxMemoryDC dc;
        dc.SetLayoutDirection(direction);
        dc.SelectObject(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(TheUiFont());
        state(dc);
        draw(dc, wxString::FromUTF8("銘柄 1,234.5 Ag"), 7, 11);
    }
    return bitmap.ConvertToImage();
}

size_t DifferingBytes(const std::string& a, const std::string& b) {
    size_t differing = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) differing += a[i] != b[i];
    return differing;
}

TEST_F(DcTextTest, TheSamePixelsAsDrawText) {
    const struct {
        const char* name;
        std::function<void(wxDC&)> state;
        wxLayoutDirection direction = wxLayout_LeftToRight;
    } cases[] = {
        {"plain", [](wxDC&) {}},
        {"coloured", [](wxDC& dc) { dc.SetTextForeground(wxColour(200, 30, 40)); }},
        {"solid background",
         [](wxDC& dc) {
             dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
             dc.SetTextBackground(wxColour(10, 200, 90));
         }},
        {"origin moved", [](wxDC& dc) { dc.SetDeviceOrigin(13, -4); }},
        {"scaled", [](wxDC& dc) { dc.SetUserScale(1.5, 1.5); }},
        {"clipped", [](wxDC& dc) { dc.SetClippingRegion(20, 5, 50, 14); }},
        {"bold", [](wxDC& dc) { dc.SetFont(TheUiFont().Bold()); }},
        {"xor (through DrawText)", [](wxDC& dc) { dc.SetLogicalFunction(wxXOR); }},
        // A window laid out right to left (the toolkit's direction under such a language when
        // the Japanese locale is missing): the text itself is not mirrored.
        {"right to left", [](wxDC&) {}, wxLayout_RightToLeft},
        {"axes reversed",
         [](wxDC& dc) {
             dc.SetAxisOrientation(false, true);
             dc.SetDeviceOrigin(150, 55);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxImage expected = Drawn(
            c.state, [](wxDC& dc, const wxString& s, int x, int y) { dc.DrawText(s, x, y); },
            c.direction);
        const wxImage drawn = Drawn(c.state, DrawTextUnmeasured, c.direction);
        ASSERT_TRUE(expected.IsOk() && drawn.IsOk());
        const std::string drawnBytes(reinterpret_cast<const char*>(drawn.GetData()),
                                     size_t{160} * 60 * 3);
        const std::string expectedBytes(reinterpret_cast<const char*>(expected.GetData()),
                                        drawnBytes.size());
        EXPECT_EQ(DifferingBytes(drawnBytes, expectedBytes), 0u);
        // Something was drawn at all.
        EXPECT_NE(DifferingBytes(drawnBytes, std::string(drawnBytes.size(), '\xff')), 0u);
    }
}

}  // namespace
