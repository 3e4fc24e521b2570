// Text drawn without the DC's after-measurement: the same pixels as wxDC::DrawText in every DC
// state that moves or paints text (origin, scale, clipping, background mode, colour, font).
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
              const std::function<void(wxDC&, const wxString&, int, int)>& draw) {
    wxBitmap bitmap(160, 60, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(TheUiFont());
        state(dc);
        draw(dc, wxString::FromUTF8("銘柄 1,234.5 Ag"), 7, 11);
    }
    return bitmap.ConvertToImage();
}

TEST_F(DcTextTest, TheSamePixelsAsDrawText) {
    const struct {
        const char* name;
        std::function<void(wxDC&)> state;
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxImage expected =
            Drawn(c.state, [](wxDC& dc, const wxString& s, int x, int y) { dc.DrawText(s, x, y); });
        const wxImage drawn = Drawn(c.state, DrawTextUnmeasured);
        ASSERT_TRUE(expected.IsOk() && drawn.IsOk());
        const size_t bytes = size_t{160} * 60 * 3;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(drawn.GetData()), bytes),
                  std::string(reinterpret_cast<const char*>(expected.GetData()), bytes));
        // Something was drawn at all.
        EXPECT_NE(std::string(reinterpret_cast<const char*>(drawn.GetData()), bytes),
                  std::string(bytes, '\xff'));
    }
}

}  // namespace
