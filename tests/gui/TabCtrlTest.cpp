// The tab strip's captions under a dark desktop theme: each caption stands out from the face it
// is drawn on, whichever face that is (the theme's gradients, the pressed face, the desktop's).
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

#include "PicturesTestApp.h"
#include "doc/AppFlags.h"
#include "gui/TabCtrl.h"

namespace {

// The largest luminance difference between the tab's inner face and any pixel inside it.
double CaptionContrast(const wxImage& image, const wxRect& tab) {
    wxRect inner = tab;
    // Three pixels off each side keep the tab's outline out of the scan, and the corner pixel read
    // next stands for the whole face. On a gradient the face's own shading counts in the result
    // too.
    inner.Deflate(3);
    const wxColour face(image.GetRed(inner.x, inner.y), image.GetGreen(inner.x, inner.y),
                        image.GetBlue(inner.x, inner.y));
    double most = 0;
    for (int y = inner.GetTop(); y <= inner.GetBottom(); ++y)
        for (int x = inner.GetLeft(); x <= inner.GetRight(); ++x) {
            const wxColour c(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
            most = std::max(most, std::fabs(c.GetLuminance() - face.GetLuminance()));
        }
    return most;
}

// The GTK theme settings and the program's flags are shared by the whole process, so TearDown puts
// back the flags and the dark preference for the tests that run later.
class TabCtrlDark : public picturestest::WxSuite {
protected:
    void SetUp() override {
        flags_ = TheAppFlags().Get();
        g_object_set(gtk_settings_get_default(), "gtk-theme-name", "Adwaita",
                     "gtk-application-prefer-dark-theme", TRUE, nullptr);
        frame_ = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("tabs"));
    }
    void TearDown() override {
        frame_->Destroy();
        g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", FALSE,
                     nullptr);
        TheAppFlags().Clear(~0u);
        TheAppFlags().Set(flags_);
    }
    unsigned flags_ = 0;
    wxFrame* frame_ = nullptr;
};

}  // namespace

TEST_F(TabCtrlDark, EachCaptionStandsOutFromItsFace) {
    // Luminance runs from 0 to 1; without light button text the dark theme did not take hold and
    // the contrasts below would prove nothing about it.
    if (wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT).GetLuminance() <= 0.5)
        GTEST_SKIP() << "the desktop theme here gives no light button text";
    for (bool theme : {true, false}) {
        SCOPED_TRACE(theme ? "theme gradients" : "desktop faces");
        theme ? TheAppFlags().Set(appflag::kTheme) : TheAppFlags().Clear(appflag::kTheme);
        auto* strip = new CWinTabCtrl(frame_);
        for (const char* caption : {"財務", "日足"}) strip->InsertItem({0, -1, caption, ""});
        // With the second tab selected, one painting shows both a selected and an unselected face.
        strip->SetCurSel(1);
        const wxSize size(strip->ItemRect(1).GetRight() + 8, strip->RowHeight());
        wxBitmap bitmap(size);
        {
            // The block ends the DC's life, which releases the bitmap before it is converted to an
            // image.
            wxMemoryDC dc(bitmap);
            strip->PaintTo(dc);
        }
        const wxImage image = bitmap.ConvertToImage();
        // Text of luminance 0.9 on a face of 0.2 differs by 0.7 and passes; black text on that
        // face differs by 0.2 and fails.
        EXPECT_GT(CaptionContrast(image, strip->ItemRect(0)), 0.4) << "the tab not selected";
        EXPECT_GT(CaptionContrast(image, strip->ItemRect(1)), 0.4) << "the selected tab";
        strip->Destroy();
    }
}
