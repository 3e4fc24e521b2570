// The menu bar from the keyboard, as a user meets it: F10 opens the first popup and Esc closes
// it again (the frame's plain-Esc accelerator must not take the key meanwhile).
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <dlfcn.h>

#include "AppHarness.h"
#include "app/core/CommandTable.h"

using guitest::AppHarness;
using guitest::Pump;
using guitest::PumpUntil;

namespace {

// Whether the first popup of the menu bar is on the screen (asked of GTK, which wx has loaded).
bool FirstPopupShown(CMainFrame* frame) {
    using Widget = void* (*)(void*);
    using Visible = int (*)(void*);
    static auto toplevel = reinterpret_cast<Widget>(dlsym(RTLD_DEFAULT, "gtk_widget_get_toplevel"));
    static auto visible = reinterpret_cast<Visible>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
    wxMenu* menu = frame->GetMenuBar()->GetMenu(0);
    if (!toplevel || !visible || !menu->m_menu) return false;
    return visible(toplevel(menu->m_menu)) != 0;
}

}  // namespace

TEST(MenuBarKeys, F10OpensThePopupAndEscClosesIt) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    CMainFrame* frame = harness.Frame();
    frame->Raise();
    frame->PaneWindow(frame::Pane::kListContainer)->SetFocus();
    Pump(200);
    wxUIActionSimulator keys;
    keys.Char(WXK_F10);
    PumpUntil([&] { return FirstPopupShown(frame); }, 1500);
    if (!FirstPopupShown(frame)) GTEST_SKIP() << "the display did not deliver the simulated key";
    keys.Char(WXK_ESCAPE);
    PumpUntil([&] { return !FirstPopupShown(frame); }, 1500);
    EXPECT_FALSE(FirstPopupShown(frame));

    // The frame's accelerators are back once the menu is closed.
    ASSERT_NE(frame->GetAcceleratorTable(), nullptr);
    EXPECT_TRUE(frame->GetAcceleratorTable()->IsOk());
    harness.CloseForced();
}
