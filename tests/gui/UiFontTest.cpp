// Fonts by line height: the size found from an estimate is the one wx's own search finds, and
// the line height given with it is the font's.
#include <string>
#include <vector>

#include <wx/dcscreen.h>
#include <wx/settings.h>

#include "PicturesTestApp.h"
#include "gui/UiFont.h"

namespace {

class UiFontTest : public picturestest::WxSuite {};

int WxPointSize(const wxFont& font, int pixels) {
    wxFont sized = font;
    sized.SetPixelSize(wxSize(0, pixels));
    return sized.GetPointSize();
}

// Every line height from a tiny one to a large one, for fonts that start below, at and above
// the answer, regular and bold: the same point size and nothing else of the font changed. Asked
// again (kept for the run), the same answer.
TEST_F(UiFontTest, LineHeightGivesWxsPixelSize) {
    const wxFont gui = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    wxFont bold = gui.Bold();
    wxFont large = gui;
    large.SetPointSize(30);
    wxFont tiny = gui;
    tiny.SetPointSize(2);
    const struct {
        const char* name;
        wxFont font;
    } fonts[] = {{"gui", gui}, {"bold", bold}, {"large", large}, {"tiny", tiny}};
    for (const auto& f : fonts) {
        for (int pixels = 4; pixels <= 48; ++pixels) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(pixels) + " px");
            const int expected = WxPointSize(f.font, pixels);
            for (int round = 0; round < 2; ++round) {  // measured, then kept
                int height = -1;
                const wxFont sized = FontOfLineHeight(f.font, pixels, &height);
                EXPECT_EQ(sized.GetPointSize(), expected);
                wxScreenDC dc;
                dc.SetFont(sized);
                EXPECT_EQ(height, dc.GetCharHeight()) << "round " << round;
                EXPECT_EQ(sized.GetFaceName(), f.font.GetFaceName());
                EXPECT_EQ(sized.GetWeight(), f.font.GetWeight());
            }
        }
    }
}

TEST_F(UiFontTest, NoHeightOrNoFontLeavesTheFont) {
    const wxFont gui = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    EXPECT_EQ(FontOfLineHeight(gui, 0).GetPointSize(), gui.GetPointSize());
    EXPECT_EQ(FontOfLineHeight(gui, -3).GetPointSize(), gui.GetPointSize());
    int height = -1;
    EXPECT_FALSE(FontOfLineHeight(wxNullFont, 12, &height).IsOk());
    EXPECT_EQ(height, 0);
}

}  // namespace
