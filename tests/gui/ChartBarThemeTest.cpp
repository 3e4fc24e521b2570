// The chart bar's labels on the theme's gradient under a dark desktop theme: each label stands
// out from the gradient and sits where the bar's generic look puts it under a light theme.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/aui/auibar.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "PicturesTestApp.h"
#include "chart/WinChartBar.h"
#include "data/settings/RegData.h"
#include "doc/AppFlags.h"

namespace {

// The pixels where two pictures differ by more than a few levels: their bounding box.
wxRect Differing(const wxImage& a, const wxImage& b, int fromX) {
    int left = a.GetWidth(), top = a.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = fromX; x < a.GetWidth(); ++x) {
            const int d = std::abs(a.GetRed(x, y) - b.GetRed(x, y)) +
                          std::abs(a.GetGreen(x, y) - b.GetGreen(x, y)) +
                          std::abs(a.GetBlue(x, y) - b.GetBlue(x, y));
            if (d <= 24) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return right < 0 ? wxRect() : wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

// The largest luminance difference between the background and the picture right of fromX.
double LabelContrast(const wxImage& picture, const wxImage& background, int fromX) {
    double most = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = fromX; x < picture.GetWidth(); ++x) {
            const wxColour p(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
            const wxColour b(background.GetRed(x, y), background.GetGreen(x, y),
                             background.GetBlue(x, y));
            most = std::max(most, std::fabs(p.GetLuminance() - b.GetLuminance()));
        }
    return most;
}

class ChartBarTheme : public picturestest::WxSuite {
protected:
    void SetUp() override {
        flags_ = TheAppFlags().Get();
        TheAppFlags().Set(appflag::kTheme);
        frame_ = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("bar"));
    }
    void TearDown() override {
        frame_->Destroy();
        Dark(false);
        TheAppFlags().Clear(~0u);
        TheAppFlags().Set(flags_);
    }
    static void Dark(bool on) {
        g_object_set(gtk_settings_get_default(), "gtk-theme-name", "Adwaita",
                     "gtk-application-prefer-dark-theme", on ? TRUE : FALSE, nullptr);
    }
    // The first labelled tool drawn on the bar's background, and the background alone; the
    // picture's right edge in `pictureEnd`.
    void Draw(bool withButton, wxImage& out, int& pictureEnd) {
        auto* bar = new CWinChartBar(frame_, reg_);
        bar->BuildButtons(true);
        wxAuiToolBarItem* item = nullptr;
        for (size_t i = 0; i < bar->GetToolCount() && !item; ++i)
            if (!bar->FindToolByIndex(static_cast<int>(i))->GetLabel().empty())
                item = bar->FindToolByIndex(static_cast<int>(i));
        ASSERT_NE(item, nullptr);
        item->SetState(0);  // neither checked nor hovered: the label on the gradient itself
        wxAuiToolBarArt* art = bar->GetArtProvider();
        wxBitmap bitmap(200, 40);
        const wxRect rect(0, 0, 200, 40);
        {
            wxMemoryDC dc(bitmap);
            art->DrawBackground(dc, bar, rect);
            if (withButton) art->DrawButton(dc, bar, *item, rect);
        }
        out = bitmap.ConvertToImage();
        pictureEnd = bar->FromDIP(3) + item->GetBitmapFor(bar).GetLogicalWidth();
        bar->Destroy();
    }
    unsigned flags_ = 0;
    wxFrame* frame_ = nullptr;
    CRegData reg_;
};

}  // namespace

TEST_F(ChartBarTheme, LabelsAreDarkOnTheGradientWhereTheLightThemePutsThem) {
    int pictureEnd = 0;
    wxImage lightButton, lightBackground;
    Dark(false);
    if (wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT).GetLuminance() > 0.5)
        GTEST_SKIP() << "the light theme here gives no dark button text";
    Draw(true, lightButton, pictureEnd);
    Draw(false, lightBackground, pictureEnd);
    const wxRect lightLabel = Differing(lightButton, lightBackground, pictureEnd + 1);
    ASSERT_FALSE(lightLabel.IsEmpty());

    wxImage darkButton, darkBackground;
    Dark(true);
    if (wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT).GetLuminance() <= 0.5)
        GTEST_SKIP() << "the desktop theme here gives no light button text";
    Draw(true, darkButton, pictureEnd);
    Draw(false, darkBackground, pictureEnd);
    EXPECT_GT(LabelContrast(darkButton, darkBackground, pictureEnd + 1), 0.4);
    EXPECT_EQ(Differing(darkButton, darkBackground, pictureEnd + 1), lightLabel);
}
