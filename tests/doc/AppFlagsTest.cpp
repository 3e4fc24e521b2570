/*
 * Checks how a DPI value turns into cumulative flag bits, how SetDpi swaps those bits within a
 * CAppFlags, and which flags InitAtStart sets.
 */
#include "doc/AppFlags.h"

#include <gtest/gtest.h>

TEST(AppFlags, DpiBitsAtEachThreshold) {
    struct Case {
        int dpi;
        unsigned bits;
    } cases[] = {
        {96, 0},
        {119, 0},
        {120, appflag::kDpi120},
        {143, appflag::kDpi120},
        {144, appflag::kDpi120 | appflag::kDpi144},
        {191, appflag::kDpi120 | appflag::kDpi144},
        {192, appflag::kDpiMask},
        {288, appflag::kDpiMask},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DpiFlags(c.dpi), c.bits) << c.dpi;
        CAppFlags flags;
        // Starting with the whole DPI mask shows that SetDpi also clears bits: at 96 only
        // kVersionChecked remains.
        flags.Set(appflag::kVersionChecked | appflag::kDpiMask);
        flags.SetDpi(c.dpi);
        EXPECT_EQ(flags.Get(), appflag::kVersionChecked | c.bits) << c.dpi;
    }
}

TEST(AppFlags, StartSetsDesktopBitsAndDeveloperModeOnlyForTheAccessCode) {
    CAppFlags plain;
    plain.InitAtStart(96, 16);
    EXPECT_EQ(plain.Get(), appflag::kTheme | appflag::kSystem6 | appflag::kSystem10);

    CAppFlags developer;
    developer.InitAtStart(144, appflag::kDeveloperAccessCode);
    EXPECT_TRUE(developer.Has(appflag::kDeveloper));
    EXPECT_TRUE(developer.Has(appflag::kDpi144));
    // 144 reaches the second threshold but not the third, which starts at 192.
    EXPECT_FALSE(developer.Has(appflag::kDpi192));
}
