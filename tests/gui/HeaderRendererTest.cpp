// Column header buttons drawn from kept style contexts: the toolkit renderer's pixels for every
// position, state and content, also when one kept context draws state after state.
#include <gtk/gtk.h>
#include <wx/dcmemory.h>
#include <wx/renderer.h>

#include <string>
#include <vector>

#include "PicturesTestApp.h"
#include "gui/HeaderRenderer.h"

namespace {

class HeaderRendererTest : public picturestest::WxSuite {};

struct Button {
    const char* name;
    int flags;  // wxCONTROL_*
    wxHeaderSortIconType arrow;
    const char* label;
};

// A header button drawn by `renderer` over a grey field, as its pixels.
wxImage Drawn(wxRendererNative& renderer, wxWindow* win, const Button& b, const wxSize& size) {
    wxBitmap bitmap(size.x + 8, size.y + 6, 32);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(200, 210, 220)));
        dc.Clear();
        wxHeaderButtonParams params;
        params.m_labelText = wxString::FromUTF8(b.label);
        params.m_labelFont = win->GetFont();
        renderer.DrawHeaderButton(win, dc, wxRect(wxPoint(3, 2), size), b.flags, b.arrow, &params);
    }
    return bitmap.ConvertToImage();
}

bool SamePixels(const wxImage& a, const wxImage& b) {
    if (a.GetSize() != b.GetSize() || a.HasAlpha() != b.HasAlpha()) return false;
    const size_t n = static_cast<size_t>(a.GetWidth()) * a.GetHeight();
    if (memcmp(a.GetData(), b.GetData(), n * 3) != 0) return false;
    return !a.HasAlpha() || memcmp(a.GetAlpha(), b.GetAlpha(), n) == 0;
}

// Each position (first, middle, last), state (normal, under the mouse, disabled), sort arrow
// and a Japanese label, in an order that takes each kept context through every state and back:
// byte for byte what the toolkit's renderer draws.
TEST_F(HeaderRendererTest, ButtonsAreTheToolkitRenderersPixels) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("header"));
    const std::vector<Button> buttons = {
        {"first", wxCONTROL_SPECIAL, wxHDR_SORT_ICON_NONE, "銘柄"},
        {"middle", 0, wxHDR_SORT_ICON_UP, "現在値"},
        {"last", int(wxCONTROL_DIRTY), wxHDR_SORT_ICON_DOWN, "出来高"},
        {"middle under the mouse", wxCONTROL_CURRENT, wxHDR_SORT_ICON_NONE, "高値"},
        {"first under the mouse", wxCONTROL_SPECIAL | wxCONTROL_CURRENT, wxHDR_SORT_ICON_NONE,
         "Sig."},
        {"last disabled", int(wxCONTROL_DIRTY | wxCONTROL_DISABLED), wxHDR_SORT_ICON_NONE, "市場"},
        {"middle disabled", wxCONTROL_DISABLED, wxHDR_SORT_ICON_UP, "安値"},
        {"middle again", 0, wxHDR_SORT_ICON_NONE, "前日比"},
        {"first again", wxCONTROL_SPECIAL, wxHDR_SORT_ICON_NONE, ""},
        {"last under the mouse", int(wxCONTROL_DIRTY | wxCONTROL_CURRENT), wxHDR_SORT_ICON_DOWN,
         "騰落率"},
    };
    CHeaderRenderer kept;
    for (const wxSize size : {wxSize(80, 24), wxSize(33, 17)}) {
        for (const Button& b : buttons) {
            SCOPED_TRACE(std::string(b.name) + " " + std::to_string(size.x));
            const wxImage expected = Drawn(wxRendererNative::GetDefault(), frame, b, size);
            const wxImage drawn = Drawn(kept, frame, b, size);
            EXPECT_TRUE(SamePixels(drawn, expected));
        }
    }
    frame->Destroy();
}

// A theme changed while the program runs (another theme, its dark variant) reaches the kept
// contexts: the buttons drawn after it are the toolkit renderer's new ones.
TEST_F(HeaderRendererTest, ThemeChangedWhileRunningReachesKeptContexts) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("header"));
    GtkSettings* settings = gtk_settings_get_default();
    gchar* theme = nullptr;
    gboolean dark = FALSE;
    g_object_get(settings, "gtk-theme-name", &theme, "gtk-application-prefer-dark-theme", &dark,
                 nullptr);
    const std::vector<Button> buttons = {
        {"first", wxCONTROL_SPECIAL, wxHDR_SORT_ICON_NONE, "銘柄"},
        {"middle under the mouse", wxCONTROL_CURRENT, wxHDR_SORT_ICON_UP, "現在値"},
        {"last disabled", int(wxCONTROL_DIRTY | wxCONTROL_DISABLED), wxHDR_SORT_ICON_NONE, "市場"},
    };
    CHeaderRenderer kept;
    const wxSize size(80, 24);
    const auto same = [&](const char* when) {
        for (const Button& b : buttons) {
            SCOPED_TRACE(std::string(when) + ": " + b.name);
            EXPECT_TRUE(SamePixels(Drawn(kept, frame, b, size),
                                   Drawn(wxRendererNative::GetDefault(), frame, b, size)));
        }
    };
    same("before");
    const wxImage before = Drawn(kept, frame, buttons[0], size);
    g_object_set(settings, "gtk-application-prefer-dark-theme", TRUE, nullptr);
    same("dark");
    EXPECT_FALSE(SamePixels(Drawn(kept, frame, buttons[0], size), before));
    g_object_set(settings, "gtk-application-prefer-dark-theme", FALSE, "gtk-theme-name",
                 "HighContrast", nullptr);
    same("another theme");
    g_object_set(settings, "gtk-theme-name", theme, "gtk-application-prefer-dark-theme", dark,
                 nullptr);
    same("back");
    EXPECT_TRUE(SamePixels(Drawn(kept, frame, buttons[0], size), before));
    g_free(theme);
    frame->Destroy();
}

TEST_F(HeaderRendererTest, UsedOnceForEveryWindow) {
    UseHeaderRenderer();
    wxRendererNative* used = &wxRendererNative::Get();
    EXPECT_NE(dynamic_cast<CHeaderRenderer*>(used), nullptr);
    UseHeaderRenderer();
    EXPECT_EQ(&wxRendererNative::Get(), used);
}

}  // namespace
