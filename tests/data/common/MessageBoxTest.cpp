/*
 * Checks that both message boxes reach the installed message interface with their text and
 * buttons.
 */
#include <gtest/gtest.h>

#include "data/common/MessageBox.h"
#include "support/TestEnv.h"

TEST(MessageBox, GoesThroughTheMessageInterface) {
    // The capture answers No, yet the box with only an OK button returns kIdOk.
    testenv::CaptureMessages capture(plat::kIdNo);
    EXPECT_EQ(MessageBoxOk("保存できませんでした"), plat::kIdOk);
    EXPECT_EQ(MessageBoxYesNo("削除しますか？"), plat::kIdNo);
    ASSERT_EQ(capture.shown.size(), 2u);
    EXPECT_EQ(capture.shown[0].text, "保存できませんでした");
    EXPECT_EQ(capture.shown[0].buttons, plat::MessageButtons::Ok);
    EXPECT_EQ(capture.shown[1].buttons, plat::MessageButtons::YesNo);
}
