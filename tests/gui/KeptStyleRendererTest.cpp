// Column header buttons and splitter sashes drawn from kept style contexts: the toolkit
// renderer's pixels for every position, state and content, also when one kept context draws
// state after state.
#include <gtk/gtk.h>
#include <wx/dcmemory.h>
#include <wx/renderer.h>

#include <string>
#include <vector>

#include "PicturesTestApp.h"
#include "gui/KeptStyleRenderer.h"

namespace {

class KeptStyleRendererTest : public picturestest::WxSuite {};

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

// A sash drawn by `renderer` on `win` over a grey field, as its pixels; orientation 0 (neither
// wxVERTICAL nor wxHORIZONTAL) draws none: the bare field.
wxImage Sash(wxRendererNative& renderer, wxWindow* win, int orient, int position, int flags) {
    wxBitmap bitmap(120, 90, 32);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(200, 210, 220)));
        dc.Clear();
        if (orient != 0)
            renderer.DrawSplitterSash(win, dc, wxSize(110, 80), position,
                                      static_cast<wxOrientation>(orient), flags);
    }
    return bitmap.ConvertToImage();
}

// Dispatches the display's events until `done` holds (at most about three seconds).
template <typename Done>
bool guiPump(Done done) {
    for (int i = 0; i < 300 && !done(); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    return done();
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
TEST_F(KeptStyleRendererTest, ButtonsAreTheToolkitRenderersPixels) {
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
    CKeptStyleRenderer kept;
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
// contexts: the buttons and sashes drawn after it are the toolkit renderer's new ones.
TEST_F(KeptStyleRendererTest, ThemeChangedWhileRunningReachesKeptContexts) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("header"));
    frame->Show();  // a sash is drawn on a realized window only
    ASSERT_TRUE(guiPump([frame] { return gtk_widget_get_window(frame->m_wxwindow) != nullptr; }));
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
    CKeptStyleRenderer kept;
    const wxSize size(80, 24);
    const auto same = [&](const char* when) {
        for (const Button& b : buttons) {
            SCOPED_TRACE(std::string(when) + ": " + b.name);
            EXPECT_TRUE(SamePixels(Drawn(kept, frame, b, size),
                                   Drawn(wxRendererNative::GetDefault(), frame, b, size)));
        }
        for (int flags : {0, int(wxCONTROL_CURRENT)}) {
            SCOPED_TRACE(std::string(when) + ": sash " + std::to_string(flags));
            EXPECT_TRUE(
                SamePixels(Sash(kept, frame, wxVERTICAL, 30, flags),
                           Sash(wxRendererNative::GetDefault(), frame, wxVERTICAL, 30, flags)));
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

// Sashes of both orientations at a few places, under the mouse and not, over a grey field:
// byte for byte the toolkit renderer's, and nothing drawn on a window not yet realized.
TEST_F(KeptStyleRendererTest, SashesAreTheToolkitRenderersPixels) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("sash"), wxDefaultPosition,
                              wxSize(300, 200));
    CKeptStyleRenderer kept;
    const wxImage blank = Sash(kept, frame, 0, 0, 0);
    EXPECT_TRUE(SamePixels(Sash(kept, frame, wxVERTICAL, 30, 0),
                           Sash(wxRendererNative::GetDefault(), frame, wxVERTICAL, 30, 0)));
    frame->Show();
    ASSERT_TRUE(guiPump([frame] { return gtk_widget_get_window(frame->m_wxwindow) != nullptr; }));
    for (int orient : {wxVERTICAL, wxHORIZONTAL}) {
        for (int position : {0, 30, 70}) {
            for (int flags : {0, int(wxCONTROL_CURRENT), 0}) {
                SCOPED_TRACE(std::to_string(orient) + " " + std::to_string(position) + " " +
                             std::to_string(flags));
                const wxImage expected =
                    Sash(wxRendererNative::GetDefault(), frame, orient, position, flags);
                EXPECT_FALSE(SamePixels(expected, blank));
                EXPECT_TRUE(SamePixels(Sash(kept, frame, orient, position, flags), expected));
            }
        }
    }
    frame->Destroy();
}

TEST_F(KeptStyleRendererTest, UsedOnceForEveryWindow) {
    UseKeptStyleRenderer();
    wxRendererNative* used = &wxRendererNative::Get();
    EXPECT_NE(dynamic_cast<CKeptStyleRenderer*>(used), nullptr);
    UseKeptStyleRenderer();
    EXPECT_EQ(&wxRendererNative::Get(), used);
}

}  // namespace
