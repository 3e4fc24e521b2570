// Fontconfig loaded on a worker: started once per process, waited for once, and the process's
// configuration is the one loaded, holding the system's fonts.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include "gui/FontConfigLoad.h"

namespace {

TEST(FontConfigLoad, StartsOnceAndLeavesTheProcesssConfigurationLoaded) {
    CFontConfigLoad load;
    load.Start();  // true unless an earlier test of this process started one
    CFontConfigLoad again;
    EXPECT_FALSE(again.Start());
    again.Wait();  // started nothing: returns at once
    load.Wait();
    load.Wait();  // waited already: returns at once

    // The worker set the process's configuration (FcInitLoadConfigAndFonts alone would have
    // returned one and left the toolkit to load its own): asking for the current one now
    // finds it with its fonts, and the toolkit's own FcInit keeps it.
    FcConfig* loaded = FcConfigGetCurrent();
    ASSERT_NE(loaded, nullptr);
    FcFontSet* fonts = FcConfigGetFonts(loaded, FcSetSystem);
    ASSERT_NE(fonts, nullptr);
    EXPECT_GT(fonts->nfont, 0);
    EXPECT_TRUE(FcInit());
    EXPECT_EQ(FcConfigGetCurrent(), loaded);
}

}  // namespace
