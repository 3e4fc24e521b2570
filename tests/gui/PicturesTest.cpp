// The icons, the splash picture and the UI font, on a real display.
#include <wx/display.h>
#include <wx/fontenum.h>
#include <wx/settings.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "PicturesTestApp.h"
#include "app/Splash.h"
#include "doc/AppFlags.h"
#include "gui/Dib.h"
#include "gui/ImageCache.h"
#include "gui/UiFont.h"
#include "views/ListImages.h"

namespace {

// Compares icons, cached images, row images, the splash picture and the UI font with the sizes,
// pixels and states expected of them, using the real toolkit. The density bits in TheAppFlags()
// are shared by the whole process and steer the size CImageCache::Load gives its pictures, so a
// test sets them before loading and the fixture clears them after each test. Pictures reach the
// checks through CImageCache, CListRowImages, CDIB or LoadIconResource, and where their content
// matters Pixels turns them into byte strings that can be compared or used as map keys.
class Pictures : public picturestest::WxSuite {
protected:
    // Runs even when a failed ASSERT leaves a test body early, so density bits set by one test do
    // not change the sizes in the next.
    void TearDown() override { TheAppFlags().Clear(appflag::kDpiMask); }
};

// Copies the colour bytes and then, if there is one, the alpha plane: a 16 by 16 picture gives 768
// bytes, or 1024 with alpha. The width and height are not in the string, so callers that care
// about the shape check the size separately. The bitmap must be valid.
std::string Pixels(const wxBitmap& bitmap) {
    const wxImage image = bitmap.ConvertToImage();
    std::string bytes(reinterpret_cast<const char*>(image.GetData()),
                      image.GetWidth() * image.GetHeight() * 3);
    if (image.HasAlpha()) {
        bytes.append(reinterpret_cast<const char*>(image.GetAlpha()),
                     image.GetWidth() * image.GetHeight());
    }
    return bytes;
}

}  // namespace

TEST_F(Pictures, CacheFillsEveryPositionButTheEmptyOneAtItsSize) {
    struct Case {
        unsigned dpiFlags;
        int dpiSize;
    } cases[] = {
        {0, 16},
        {appflag::kDpi120, 20},
        {appflag::kDpi120 | appflag::kDpi144, 24},
        {appflag::kDpiMask, 32},
    };
    for (const auto& c : cases) {
        // Cleared first so that no case inherits the bits of the one before; the first case sets
        // none and depends on this.
        TheAppFlags().Clear(appflag::kDpiMask);
        TheAppFlags().Set(c.dpiFlags);
        CImageCache cache;
        cache.Load();
        const int large = CImageCache::LargeIconSize();
        for (int position = 0; position < CImageCache::kPositions; ++position) {
            const wxBitmap& bitmap = cache.At(position);
            if (position == CImageCache::kEmptyPosition) {
                EXPECT_FALSE(bitmap.IsOk());
                continue;
            }
            ASSERT_TRUE(bitmap.IsOk()) << "position " << position;
            // With all density bits set, position 31 is expected at 32 pixels, position 32 at 16,
            // position 44 at the large size and position 47 at 32 again.
            int want = c.dpiSize;
            if (position >= 32 && position <= 43) want = 16;  // the pictures' own size
            if (position >= 44 && position <= 46) want = large;
            EXPECT_EQ(bitmap.GetSize(), wxSize(want, want)) << "position " << position;
            // Drawn at that size too, not at the picture's own.
            EXPECT_EQ(bitmap.GetScaleFactor(), 1.0) << "position " << position;
        }
        // One below the first index and one past the last must answer with an invalid bitmap.
        EXPECT_FALSE(cache.At(-1).IsOk());
        EXPECT_FALSE(cache.At(CImageCache::kPositions).IsOk());

        EXPECT_EQ(cache.ByResource(406).GetSize(), wxSize(c.dpiSize, c.dpiSize));
        // Position 4 holds resource 406, so both ways of asking must lead to the same picture.
        EXPECT_EQ(Pixels(cache.ByResource(406)), Pixels(cache.At(4)));
        EXPECT_TRUE(cache.ByResource(434).IsOk());  // not cached, still known
        EXPECT_FALSE(cache.ByResource(999).IsOk());
        EXPECT_TRUE(cache.TitleIcon(false).IsOk());
        EXPECT_TRUE(cache.TitleIcon(true).IsOk());
    }
}

TEST_F(Pictures, CacheHoldsNothingBeforeLoadAndTheSizesOfItsLastLoad) {
    const unsigned saved = TheAppFlags().Get() & appflag::kDpiMask;
    TheAppFlags().Clear(appflag::kDpiMask);
    CImageCache cache;
    EXPECT_FALSE(cache.At(4).IsOk());  // not loaded yet
    cache.Load();
    EXPECT_EQ(cache.At(4).GetSize(), wxSize(16, 16));
    // Asked before the second load on purpose: only then could a 16 pixel answer be kept and
    // wrongly returned after the density changes.
    EXPECT_EQ(cache.ByResource(406).GetSize(), wxSize(16, 16));
    // A second load at another density drops the pictures already handed out at the first.
    TheAppFlags().Set(appflag::kDpiMask);
    cache.Load();
    EXPECT_EQ(cache.At(4).GetSize(), wxSize(32, 32));
    EXPECT_EQ(cache.ByResource(406).GetSize(), wxSize(32, 32));
    EXPECT_EQ(cache.At(32).GetSize(), wxSize(16, 16));  // its own size at every density
    TheAppFlags().Clear(appflag::kDpiMask);
    TheAppFlags().Set(saved);
}

TEST_F(Pictures, ListRowImagesAreTheTablesPicturesAtTheirSize) {
    const CListRowImages none;
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(none.At(7).IsOk());
    for (const int size : {16, 20, 32}) {
        const CListRowImages rows(size);
        const std::vector<wxBitmap> all = LoadListRowImages(size);
        // Must stop the test on failure, because the loops below index this vector up to the
        // expected count.
        ASSERT_EQ(all.size(), static_cast<size_t>(kListRowImageCount));
        // Asked twice and out of order: each index keeps its own picture.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = kListRowImageCount - 1; i >= 0; --i) {
                const wxBitmap& image = rows.At(i);
                // An index may have no picture, but then both ways of loading must agree on that.
                ASSERT_EQ(image.IsOk(), all[static_cast<size_t>(i)].IsOk()) << size << " " << i;
                if (!image.IsOk()) continue;
                EXPECT_EQ(image.GetSize(), wxSize(size, size)) << i;
                EXPECT_EQ(Pixels(image), Pixels(all[static_cast<size_t>(i)])) << size << " " << i;
            }
        }
        EXPECT_FALSE(rows.At(-1).IsOk());
        EXPECT_FALSE(rows.At(kListRowImageCount).IsOk());
    }
}

TEST_F(Pictures, PositionsHoldTheirResourcesAndEveryPictureIsItsOwn) {
    // Resources 101 and 401 appear twice because positions 44 and 45 hold them at the large size,
    // 48 and 49 at the density's size. Resource 0 at position 38 means no picture.
    const std::map<int, int> table = {{0, 403},  {1, 436},  {2, 404},  {31, 433}, {32, 540},
                                      {37, 535}, {38, 0},   {39, 545}, {43, 541}, {44, 101},
                                      {45, 401}, {46, 402}, {47, 435}, {48, 101}, {49, 401}};
    for (const auto& [position, resource] : table) {
        EXPECT_EQ(CImageCache::ResourceAt(position), resource) << position;
    }
    // A copied picture would make two icons of the bars and the list look alike.
    std::vector<int> resources = {101, 401, 402, 434, 435, 436};
    for (int r = 403; r <= 433; ++r) resources.push_back(r);
    for (int r = 535; r <= 545; ++r) resources.push_back(r);
    std::map<std::string, int> seen;
    for (int resource : resources) {
        const wxBitmap bitmap = LoadIconResource(resource, 16);
        ASSERT_TRUE(bitmap.IsOk()) << resource;
        // The pixels are the key, so emplace fails when an earlier resource drew the same picture,
        // and the iterator then names that resource. Loading them all at 16 pixels keeps a
        // difference in size from hiding a copy.
        const auto [it, fresh] = seen.emplace(Pixels(bitmap), resource);
        EXPECT_TRUE(fresh) << resource << " looks like " << it->second;
    }
}

TEST_F(Pictures, SplashPictureRevealsIntoPlaceAndNeedsNoPalette) {
    CDIB dib;
    EXPECT_FALSE(dib.LoadResourceBitmap(999));
    EXPECT_EQ(dib.GetWidth(), 0);
    EXPECT_EQ(dib.GetHeight(), 0);

    ASSERT_TRUE(dib.LoadResourceBitmap(301));
    EXPECT_EQ(dib.GetWidth(), 240);
    EXPECT_EQ(dib.GetHeight(), 120);

    // The slide ends with the whole picture in place and the flag cleared.
    wxBitmap target(240, 120, 24);
    {
        // The DC lives in its own block so that the bitmap is released from it before its pixels
        // are read.
        wxMemoryDC dc(target);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dib.SetReveal(true);
        dib.Draw(dc, 0, 0);
        EXPECT_EQ(dib.RealizePalette(dc), 0);
    }
    EXPECT_FALSE(dib.Reveal());
    // Rebuilt at depth 24, like the target, so that both sides are compared in the same format.
    EXPECT_EQ(Pixels(target), Pixels(wxBitmap(dib.Bitmap().ConvertToImage(), 24)));
}

TEST_F(Pictures, SplashShowsCentredAndCloses) {
    CWinSplash splash;
    EXPECT_FALSE(splash.Create(nullptr, 999));
    EXPECT_EQ(splash.Window(), nullptr);

    ASSERT_TRUE(splash.Create(nullptr, 301));
    wxWindow* window = splash.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsShown());
    // GTK sizes a shown window when its events run.
    for (int i = 0; i < 100 && window->GetClientSize() != wxSize(240, 120); ++i) {
        // Waits in steps of 10 ms, at most 100 times, and leaves as soon as the size is right; the
        // check after the loop reports a window that never got there.
        wxYield();
        wxMilliSleep(10);
    }
    EXPECT_EQ(window->GetClientSize(), wxSize(240, 120));
    const wxRect screen = wxDisplay(wxDisplay::GetFromWindow(window)).GetClientArea();
    const wxRect rect = window->GetScreenRect();
    // Halving whole numbers can lose a pixel on either side, hence the tolerance of 2.
    EXPECT_NEAR(rect.x + rect.width / 2, screen.x + screen.width / 2, 2);
    EXPECT_NEAR(rect.y + rect.height / 2, screen.y + screen.height / 2, 2);

    splash.Close();
    EXPECT_EQ(splash.Window(), nullptr);
    splash.Close();  // twice is harmless
    // wxWidgets deletes destroyed top-level windows at idle time, so one still pending goes here
    // and not during a later test.
    wxTheApp->ProcessIdle();
}

TEST_F(Pictures, UiFontTakesAnInstalledFaceAtTheDesktopHeight) {
    const wxFont desktop = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    for (int choice : {0, 1, 2, 7}) {
        ASSERT_TRUE(CreateUiFont(choice)) << choice;
        const wxFont& font = TheUiFont();
        EXPECT_TRUE(font.IsOk());
        EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL);
        // The fractional size is compared so that a desktop height such as 10.5 points is not
        // rounded away.
        EXPECT_EQ(font.GetFractionalPointSize(), desktop.GetFractionalPointSize());
        const wxString face = InstalledUiFace(choice);
        // An empty name means there is no face to compare; the font must still be valid, with the
        // desktop's height and normal weight.
        if (!face.empty()) {
            EXPECT_TRUE(wxFontEnumerator::IsValidFacename(face)) << face;
            EXPECT_EQ(font.GetFaceName(), face);
        }
    }
    // The out-of-range choice asks for face 0's stand-in.
    EXPECT_EQ(InstalledUiFace(7), InstalledUiFace(0));
}

TEST_F(Pictures, IconHolderDrawsTheIconOnWhiteAtTheAskedSize) {
    CDIB none;
    EXPECT_FALSE(none.CreateFromIcon(999));
    EXPECT_EQ(none.GetWidth(), 0);

    CDIB dib;
    ASSERT_TRUE(dib.CreateFromIcon(406));
    const int w = dib.GetWidth();
    ASSERT_GT(w, 0);
    EXPECT_EQ(dib.GetHeight(), w);

    // On black: every pixel the icon leaves clear comes out white, the others as the icon's.
    const auto drawn = [&](int size, bool stretched) {
        // Leaves a black margin of 10 pixels on each side of the icon, which is drawn at 10,10.
        wxBitmap target(size + 20, size + 20, 24);
        {
            wxMemoryDC dc(target);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            EXPECT_EQ(dib.RealizePalette(dc), 0);
            if (stretched)
                dib.DrawIconStretchedOnWhite(dc, 406, 10, 10, size, size);
            else
                dib.DrawIconOnWhite(dc, 406, 10, 10);
            none.DrawIconOnWhite(dc, 406, 0, 0);  // empty: nothing
        }
        return target.ConvertToImage();
    };
    // The unstretched call takes no size, so it is paired with the icon's own width w; the
    // stretched one is asked for three times that.
    for (const auto& [size, stretched] : {std::pair{w, false}, std::pair{3 * w, true}}) {
        const wxImage image = drawn(size, stretched);
        const wxImage icon = LoadIconImage(406, size);
        ASSERT_TRUE(icon.HasAlpha());
        int clear = 0, inked = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Only fully clear and fully opaque pixels are checked; those in between are
                // blends with white and are passed over.
                const int a = icon.GetAlpha(x, y);
                const int r = image.GetRed(x + 10, y + 10);
                if (a == 0) {
                    ++clear;
                    EXPECT_EQ(r, 255) << size << " at " << x << "," << y;
                    EXPECT_EQ(image.GetBlue(x + 10, y + 10), 255);
                } else if (a == 255) {
                    ++inked;
                    EXPECT_NEAR(r, icon.GetRed(x, y), 2) << size << " at " << x << "," << y;
                }
            }
        }
        // Without these counts the loop would also pass for an icon with no clear or no opaque
        // pixel, having checked nothing of that kind.
        EXPECT_GT(clear, 0) << size;
        EXPECT_GT(inked, 0) << size;
        // Outside the square the target is untouched.
        EXPECT_EQ(image.GetRed(5, 5), 0);
        // The icon covers 10 to size + 9, so size + 12 lies in the far margin: for a size of 32
        // that is pixel 44, past the last icon pixel at 41.
        EXPECT_EQ(image.GetRed(size + 12, size + 12), 0);
    }
}
