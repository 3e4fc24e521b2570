/*
 * Checks the arithmetic that resizes a dialog for a monitor's density. MulDiv does the rounding;
 * the rectangle, length and font cases pin the results expected at several densities. CDialogDpi
 * supplies the pair of densities to scale between, and needs Init before it reports any change.
 */
#include "dialogs/core/DialogScale.h"

#include <gtest/gtest.h>

#include <climits>

// The product is formed before the division: 10 * 120 / 96 is 12.5 and gives 13. Failures return
// -1, which is also a genuine result, as for -1 * 1 / 2. INT_MIN counts as too small although an
// int can hold it.
TEST(MulDiv, RoundsHalfAwayFromZeroIn64Bits) {
    struct Case {
        const char* name;
        int a, b, c, want;
    } cases[] = {
        {"exact", 200, 144, 96, 300},
        {"half up", 1, 1, 2, 1},
        {"half of a negative away from zero", -1, 1, 2, -1},
        {"below half down", 1, 1, 3, 0},
        {"above half up", 2, 1, 3, 1},
        {"negative divisor", 3, 1, -2, -2},
        {"both negative", -3, -1, 2, 2},
        {"product beyond 32 bits", 100000, 100000, 100000, 100000},
        {"divide by zero", 5, 5, 0, -1},
        {"result too large", INT_MAX, 2, 1, -1},
        {"result too small", INT_MIN, 1, 1, -1},
        {"largest", INT_MAX, 1, 1, INT_MAX},
        {"120 dpi rounds 13 to 16", 13, 120, 96, 16},
        {"120 dpi rounds 10 up from 12.5", 10, 120, 96, 13},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.want) << c.name;
    }
}

// At 144 DPI 7 becomes 10.5, rounded to 11; going back, 11 * 96 / 144 is 7.33, hence 7.
TEST(DialogScale, EachRectangleValueScalesOnItsOwn) {
    struct Case {
        const char* name;
        DlgRect rect;
        int to, from;
        DlgRect want;
    } cases[] = {
        {"96 dpi leaves the geometry", {7, 9, 300, 181}, 96, 96, {7, 9, 300, 181}},
        {"144 dpi is one and a half", {7, 9, 300, 181}, 144, 96, {11, 14, 450, 272}},
        {"144 back to 96 scales the current rectangle",
         {11, 14, 450, 272},
         96,
         144,
         {7, 9, 300, 181}},
        // 5 and 5 scale to 6.25 each: no sum of rounded values is carried over.
        {"no carry between values", {5, 5, 5, 5}, 120, 96, {6, 6, 6, 6}},
        {"192 doubles", {-3, 0, 1, 2}, 192, 96, {-6, 0, 2, 4}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScaleRect(c.rect, c.to, c.from), c.want) << c.name;
    }
    EXPECT_EQ(ScaleDpi(12, 144), 18);
}

TEST(DialogScale, FontHeightFollowsTheDialogOverTheMainWindow) {
    EXPECT_EQ(ScaleFontHeight(-12, 96, 96), -12);   // same monitor: unchanged
    EXPECT_EQ(ScaleFontHeight(-12, 144, 96), -18);  // dialog on a 144-DPI monitor
    EXPECT_EQ(ScaleFontHeight(-18, 96, 144), -12);
    EXPECT_EQ(ScaleFontHeight(-12, 144, 0), -18);  // a failed reference reads as 96
}

TEST(DialogScale, DensityChangesBeforeTheFirstLayoutAreIgnored) {
    CDialogDpi dpi;
    // Before Init there is no density to scale from, so nothing is returned and the current value
    // stays 0.
    EXPECT_FALSE(dpi.OnChanged(144).has_value());
    EXPECT_EQ(dpi.Current(), 0);

    const auto first = dpi.Init(144);
    EXPECT_EQ(first.to, 144);
    EXPECT_EQ(first.from, 96);
    EXPECT_TRUE(dpi.LaidOut());

    const auto moved = dpi.OnChanged(96);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->to, 96);
    EXPECT_EQ(moved->from, 144);  // from the current density, not from 96
    EXPECT_EQ(dpi.Current(), 96);
}
