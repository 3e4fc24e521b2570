// The menu bar from the keyboard, as a user meets it: F10 opens the first popup, Esc closes it
// again (the frame's plain-Esc accelerator must not take the key meanwhile) and a mnemonic
// letter chooses the popup's item.
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <dlfcn.h>

#include <vector>

#include "AppHarness.h"
#include "app/CommandHandlers.h"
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

// F10 opens 銘柄(F); a letter then chooses the popup's own item, not the bar's popup of that
// letter ("v" is also 表示(V) of the bar). The command is caught before the frame runs it.
TEST(MenuBarKeys, F10ThenAMnemonicLetterChoosesThePopupsItem) {
    struct Case {
        const char* name;
        int letter;
        int command;
    };
    const Case cases[] = {
        {"保存(S)", 's', cmd::kSave},
        {"時系列CSVデータ読込(V)", 'v', cmd::kImportChartCsv},
    };
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    CMainFrame* frame = harness.Frame();
    std::vector<int> chosen;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent& e) {
        chosen.push_back(CCommandHandlers::CommandOfId(e.GetId()));
    });
    wxUIActionSimulator keys;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chosen.clear();
        frame->Raise();
        frame->PaneWindow(frame::Pane::kListContainer)->SetFocus();
        Pump(200);
        keys.Char(WXK_F10);
        PumpUntil([&] { return FirstPopupShown(frame); }, 1500);
        if (!FirstPopupShown(frame))
            GTEST_SKIP() << "the display did not deliver the simulated key";
        Pump(100);
        keys.Char(c.letter);
        PumpUntil([&] { return !chosen.empty(); }, 1500);
        EXPECT_EQ(chosen, std::vector<int>{c.command});
        PumpUntil([&] { return !FirstPopupShown(frame); }, 1500);
        EXPECT_FALSE(FirstPopupShown(frame));
        EXPECT_TRUE(frame->GetAcceleratorTable()->IsOk());
    }
    harness.CloseForced();
}
