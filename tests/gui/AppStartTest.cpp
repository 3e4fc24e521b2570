// The program starts on a fresh profile: the settings store is opened under the product key
// and the main window shows the program's title. Runs under a display (xvfb-run in CI).
#include <gtest/gtest.h>
#include <wx/wx.h>

#include "app/VelmarApp.h"
#include "platform/Hive.h"
#include "support/TestEnv.h"

TEST(AppStart, OpensTheSettingsStoreAndShowsTheTitledWindow) {
    testenv::TempHome home;
    auto* app = new CVelmarApp;
    wxApp::SetInstance(app);
    int argc = 1;
    char arg0[] = "mirel";
    char* argv[] = {arg0, nullptr};
    ASSERT_TRUE(wxEntryStart(argc, argv));
    ASSERT_TRUE(app->CallOnInit());

    auto* top = wxDynamicCast(app->GetTopWindow(), wxTopLevelWindow);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetTitle().utf8_string(), "【ミレルv10.10】");  // project(mirel VERSION 10.10)
    EXPECT_TRUE(top->IsShown());
    EXPECT_TRUE(plat::Hive::Get(plat::HiveRoot::User).KeyExists("SoftWare\\vantrel soft\\MIREL"));

    // A setting read through the program's store lands in this profile's hive.
    EXPECT_EQ(TheRegData().GetSplash(), 1);
    EXPECT_TRUE(plat::Hive::Get(plat::HiveRoot::User)
                    .QueryValue("SoftWare\\vantrel soft\\MIREL\\Window", "Splash")
                    .has_value());

    top->Destroy();
    app->OnExit();
    wxEntryCleanup();
}
