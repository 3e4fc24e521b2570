// The trees' expander arrows drawn by the program: the same pixels as GTK's, and drawn here only
// where GTK's would be these.
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/rawbmp.h>
#include <wx/renderer.h>

#include <string>
#include <vector>

#include "PicturesTestApp.h"
#include "gui/TreeExpander.h"

namespace {

// Checks the program's tree expander arrows against GTK's own drawing and checks when they may
// stand in for it. The first test renders each state through both renderers into equal off-screen
// bitmaps and compares them pixel by pixel. The second draws nothing: it alters one field at a
// time of the setting read from the desktop and asks whether the arrows would still be drawn here.
// Both skip where the desktop's own setting already rules the arrows out.
class TreeExpanderTest : public picturestest::WxSuite {};

// The pixels of `draw` on a white bitmap of `size` at the window's scale.
std::vector<uint32_t> Pixels(wxWindow* window, wxSize size,
                             const std::function<void(wxDC&)>& draw) {
    wxBitmap bitmap;
    // The size is in device-independent pixels, so at a scale factor of 2 a 36x32 request yields
    // 72x64 pixels and a vector of 4608 entries.
    bitmap.CreateWithDIPSize(size, window->GetContentScaleFactor(), 24);
    {
        // The inner scope ends the DC before the pixels are read: a bitmap still selected into a
        // DC must not be accessed raw.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        draw(dc);
    }
    std::vector<uint32_t> pixels;
    wxNativePixelData data(bitmap);
    wxNativePixelData::Iterator row(data);
    for (int y = 0; y < data.GetHeight(); ++y, row.OffsetY(data, 1)) {
        // Each row is walked with a copy, so `row` stays at the row's start and OffsetY moves it
        // straight down.
        wxNativePixelData::Iterator p = row;
        for (int x = 0; x < data.GetWidth(); ++x, ++p)
            pixels.push_back(uint32_t(p.Red()) << 16 | uint32_t(p.Green()) << 8 | p.Blue());
    }
    return pixels;
}

// Closed and open, with and without the mouse over it, in rectangles of wx's tree sizes and
// odd ones, at odd places: GTK's pixels and ours, byte for byte.
TEST_F(TreeExpanderTest, DrawsTheArrowsGtkDraws) {
    if (!ExpandersDrawnHere(ReadTreeExpanderSetting()))
        GTEST_SKIP() << "the desktop's theme draws other arrows; GTK draws them";
    // Installing comes before Get(), which returns the renderer now in force, while GetDefault()
    // still returns GTK's.
    ASSERT_TRUE(InstallTreeExpanders());
    wxRendererNative& ours = wxRendererNative::Get();
    wxRendererNative& gtk = wxRendererNative::GetDefault();
    // With one renderer on both sides the comparison would pass without testing anything.
    ASSERT_NE(&ours, &gtk);
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("expanders"));
    struct Case {
        const char* name;
        int flags;
        wxRect rect;
    };
    const Case cases[] = {
        {"closed", 0, {3, 4, 16, 16}},
        {"open", wxCONTROL_EXPANDED, {3, 4, 16, 16}},
        {"closed under the mouse", wxCONTROL_CURRENT, {3, 4, 16, 16}},
        {"open under the mouse", wxCONTROL_EXPANDED | wxCONTROL_CURRENT, {3, 4, 16, 16}},
        {"closed, small odd rectangle", 0, {10, 7, 9, 9}},
        {"open, wide rectangle", wxCONTROL_EXPANDED, {0, 0, 21, 18}},
        {"open under the mouse, larger", wxCONTROL_EXPANDED | wxCONTROL_CURRENT, {5, 2, 24, 24}},
    };
    // Holds every rectangle below: the largest case ends at 29x26, the header button at 32x28.
    const wxSize size(36, 32);
    for (const Case& c : cases) {
        const auto expected = Pixels(
            frame, size, [&](wxDC& dc) { gtk.DrawTreeItemButton(frame, dc, c.rect, c.flags); });
        const auto drawn = Pixels(
            frame, size, [&](wxDC& dc) { ours.DrawTreeItemButton(frame, dc, c.rect, c.flags); });
        ASSERT_EQ(drawn.size(), expected.size()) << c.name;
        size_t differing = 0, inked = 0;
        for (size_t i = 0; i < drawn.size(); ++i) {
            differing += drawn[i] != expected[i];
            // Counts the non-white pixels of GTK's picture, since two blank bitmaps would also
            // agree.
            inked += expected[i] != 0xffffff;
        }
        EXPECT_EQ(differing, 0u) << c.name;
        EXPECT_GT(inked, 20u) << c.name;  // an arrow was drawn at all
    }
    // Everything else is still GTK's: a header button, one of the list's.
    const wxRect header(2, 2, 30, 26);
    EXPECT_EQ(
        Pixels(frame, size,
               [&](wxDC& dc) { ours.DrawHeaderButton(frame, dc, header, wxCONTROL_CURRENT); }),
        Pixels(frame, size,
               [&](wxDC& dc) { gtk.DrawHeaderButton(frame, dc, header, wxCONTROL_CURRENT); }));
    frame->Destroy();
}

TEST_F(TreeExpanderTest, DrawsOnlyWhereGtkWouldDrawTheseArrows) {
    TreeExpanderSetting adwaita = ReadTreeExpanderSetting();
    // The cases need a setting that is accepted unchanged; from a refused one, the expected
    // refusals would prove nothing.
    if (!ExpandersDrawnHere(adwaita)) GTEST_SKIP() << "no Adwaita icons here to start from";
    struct Case {
        const char* name;
        void (*change)(TreeExpanderSetting&);
        bool drawnHere;
    };
    const Case cases[] = {
        {"the default theme", [](TreeExpanderSetting&) {}, true},
        {"another GTK theme", [](TreeExpanderSetting& s) { s.themeName = "Arc"; }, false},
        {"another icon theme", [](TreeExpanderSetting& s) { s.iconThemeName = "Papirus"; }, false},
        {"right to left", [](TreeExpanderSetting& s) { s.rightToLeft = true; }, false},
        {"a user style sheet", [](TreeExpanderSetting& s) { s.userStyleSheet = true; }, false},
        {"a theme folder of the name", [](TreeExpanderSetting& s) { s.themeFolder = true; }, false},
        {"another closed arrow",
         [](TreeExpanderSetting& s) {
             // Turns 4.996094 into 5.996094, so a single changed digit in the icon must be
             // noticed; the text has to occur in the icon read.
             s.closedIcon.replace(s.closedIcon.find("4.996094"), 1, "5");
         },
         false},
        {"no open arrow", [](TreeExpanderSetting& s) { s.openIcon.clear(); }, false},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one change from carrying into the next.
        TreeExpanderSetting setting = adwaita;
        c.change(setting);
        EXPECT_EQ(ExpandersDrawnHere(setting), c.drawnHere) << c.name;
    }
}

}  // namespace
