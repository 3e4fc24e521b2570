// Windows that keep their default colours and font: the same answer as wx's own read of the
// widget's style, before and after the desktop's theme or its dark variant changes while the
// program runs; what is set on the control itself still wins.
#include <gtk/gtk.h>
#include <wx/aui/auibar.h>
#include <wx/frame.h>
#include <wx/headerctrl.h>
#include <wx/statusbr.h>

#include <functional>
#include <string>
#include <vector>

#include "PicturesTestApp.h"
#include "gui/KeptAttributes.h"

namespace {

class KeptAttributesTest : public picturestest::WxSuite {};

struct Kind {
    const char* name;
    std::function<wxWindow*(wxWindow*)> make;
    // wx's own answer, read from the widget's style now.
    std::function<wxVisualAttributes(wxWindow*)> fresh;
};

template <class Control>
Kind KindOf(const char* name, std::function<Control*(wxWindow*)> make) {
    return {name, [make](wxWindow* parent) -> wxWindow* { return make(parent); },
            [](wxWindow* w) {
                return static_cast<CKeptAttributes<Control>*>(w)->Control::GetDefaultAttributes();
            }};
}

std::string Describe(const wxVisualAttributes& a) {
    return a.colFg.GetAsString(wxC2S_HTML_SYNTAX).utf8_string() + " on " +
           a.colBg.GetAsString(wxC2S_HTML_SYNTAX).utf8_string() + ", " +
           a.font.GetNativeFontInfoDesc().utf8_string();
}

}  // namespace

TEST_F(KeptAttributesTest, FollowTheDesktopsSettingsAndYieldToTheControlsOwn) {
    const std::vector<Kind> kinds = {
        KindOf<wxAuiToolBar>("tool bar",
                             [](wxWindow* p) { return new CKeptAttributes<wxAuiToolBar>(p); }),
        KindOf<wxHeaderCtrlSimple>(
            "header", [](wxWindow* p) { return new CKeptAttributes<wxHeaderCtrlSimple>(p); }),
        KindOf<wxStatusBar>("status bar",
                            [](wxWindow* p) { return new CKeptAttributes<wxStatusBar>(p); }),
        KindOf<wxFrame>("main window", [](wxWindow* p) { return static_cast<wxFrame*>(p); }),
    };
    auto* frame = new CKeptAttributes<wxFrame>(nullptr, wxID_ANY, wxString::FromUTF8("attributes"));
    std::vector<wxWindow*> controls;
    for (const Kind& k : kinds) controls.push_back(k.make(frame));
    frame->Show();

    GtkSettings* settings = gtk_settings_get_default();
    gchar* theme = nullptr;
    gboolean dark = FALSE;
    g_object_get(settings, "gtk-theme-name", &theme, "gtk-application-prefer-dark-theme", &dark,
                 nullptr);
    std::vector<std::string> seen;
    const auto same = [&](const char* when) {
        for (size_t i = 0; i < kinds.size(); ++i) {
            SCOPED_TRACE(std::string(when) + ": " + kinds[i].name);
            const wxVisualAttributes kept = controls[i]->GetDefaultAttributes();
            const wxVisualAttributes fresh = kinds[i].fresh(controls[i]);
            EXPECT_EQ(Describe(kept), Describe(fresh));
            EXPECT_EQ(controls[i]->GetForegroundColour(), fresh.colFg);
            EXPECT_EQ(controls[i]->GetBackgroundColour(), fresh.colBg);
            if (i == 0) seen.push_back(Describe(kept));
        }
    };
    same("at first");
    g_object_set(settings, "gtk-application-prefer-dark-theme", TRUE, nullptr);
    same("dark variant");
    g_object_set(settings, "gtk-application-prefer-dark-theme", FALSE, "gtk-theme-name",
                 "HighContrast", nullptr);
    same("another theme");
    g_object_set(settings, "gtk-theme-name", theme, "gtk-application-prefer-dark-theme", dark,
                 nullptr);
    same("back");
    // Each change was seen: the dark variant and the other theme colour the bar otherwise, and
    // going back gives the first answer again.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NE(seen[1], seen[0]);
    EXPECT_NE(seen[2], seen[0]);
    EXPECT_EQ(seen[3], seen[0]);

    // Colours and a font set on the control are its own.
    const wxFont own = controls[0]->GetDefaultAttributes().font.Scaled(1.5f);
    controls[0]->SetForegroundColour(*wxRED);
    controls[0]->SetBackgroundColour(*wxBLUE);
    controls[0]->SetFont(own);
    EXPECT_EQ(controls[0]->GetForegroundColour(), *wxRED);
    EXPECT_EQ(controls[0]->GetBackgroundColour(), *wxBLUE);
    EXPECT_EQ(controls[0]->GetFont(), own);
    g_free(theme);
    frame->Destroy();
}
