// The main window's commands under a display: the menu bar built from the command table, the
// accelerators, the update-UI of the menus and the tool bar, and the gate that drops a command
// its rule disables, whatever sent it.
#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include <map>

#include "AppHarness.h"
#include "TestUpdateEngine.h"
#include "app/CommandHandlers.h"
#include "app/ToolBar.h"
#include "app/core/CommandTable.h"
#include "doc/QuoDoc.h"

using guitest::AppHarness;
using guitest::EngineScope;
using guitest::Pump;
using guitest::PumpUntil;

namespace {

// Sends a command as an accelerator does: the frame is its event object.
void SendAsAccelerator(CMainFrame* frame, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
}

int Id(int command) {
    return CCommandHandlers::MenuIdOf(command);
}

}  // namespace

TEST(CommandsMenu, TheMenuBarHasItsTenPopupsInOrderWithKeyLabelsAndCheckItems) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    harness.Frame()->Commands()->MakeMenus();
    wxMenuBar* bar = harness.Frame()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 10u);
    const std::vector<cmd::MenuNode> popups = cmd::BuildMainMenu();
    for (size_t i = 0; i < popups.size(); ++i)
        EXPECT_EQ(bar->GetMenuLabel(i).utf8_string(), popups[i].label) << i;

    // A key of the accelerator table stands after a tab; one that is not (Enter, Space, and F2
    // of kFolderRename, which the table gives to kRename) after spaces, so the item binds no
    // key.
    struct Label {
        int id;
        const char* text;
    };
    for (const Label& l : {Label{cmd::kUpdateFolder, "選択フォルダの更新(&P)\tCtrl+P"},
                           Label{cmd::kHelpManual, "オンラインマニュアル(&M)\tF1"},
                           Label{cmd::kUpdateSelected, "選択銘柄の更新(&Q)    Enter"},
                           Label{cmd::kFolderRename, "フォルダ名の変更(&N)    F2"},
                           Label{cmd::kFullChart, "全面チャート表示(&X)...    Space"}}) {
        wxMenuItem* item = bar->FindItem(CCommandHandlers::MenuIdOf(l.id));
        ASSERT_NE(item, nullptr) << l.id;
        EXPECT_EQ(item->GetItemLabel().utf8_string(), l.text) << l.id;
    }
    EXPECT_TRUE(bar->FindItem(Id(cmd::kCopyHtml))->IsCheckable());
    EXPECT_TRUE(bar->FindItem(Id(cmd::kLayoutWide))->IsCheckable());
    EXPECT_FALSE(bar->FindItem(Id(cmd::kUpdateAll))->IsCheckable());
    EXPECT_EQ(bar->FindItem(Id(cmd::kUpdateAll))->GetHelp().utf8_string(),
              "すべての銘柄を更新します");
    // The tool bar's tips are the table's.
    EXPECT_EQ(harness.Frame()->ToolBar()->FindTool(cmd::kUpdateAll)->GetShortHelp().utf8_string(),
              "全銘柄の更新");
    harness.CloseForced();
}

// The areas' registrations together handle every command of the table, each command once and
// under the area that owns it.
TEST(CommandsAreas, EveryCommandWithAHandlerIsRegisteredOnceByItsArea) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    const auto& entries = harness.Frame()->Commands()->Handlers().Entries();
    EXPECT_EQ(entries.size(), cmd::CommandTable().size());
    std::map<int, int> registered;
    for (const CommandHandlerTable::Entry& e : entries) {
        ++registered[e.command];
        EXPECT_TRUE(e.area->Owns(e.command)) << e.area->Name() << " registered " << e.command;
        EXPECT_TRUE(e.handler) << e.command;
    }
    for (const cmd::Command& c : cmd::CommandTable()) {
        EXPECT_EQ(registered[c.id], 1) << c.id << " in " << OwnerOf(c.id)->Name();
    }
    harness.CloseForced();
}

TEST(CommandsUpdateUi, ItemsGreyAndCheckByTheirRules) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    CMainFrame* frame = harness.Frame();
    EngineScope scope(*harness.App().Document());
    frame->Commands()->MakeMenus();
    wxMenuBar* bar = frame->GetMenuBar();
    auto update = [&] {
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            bar->GetMenu(i)->UpdateUI(frame->GetEventHandler());
    };

    update();
    EXPECT_FALSE(bar->IsEnabled(Id(cmd::kCancelUpdate)));  // nothing to cancel
    EXPECT_TRUE(bar->IsEnabled(Id(cmd::kUpdateAll)));
    EXPECT_TRUE(bar->IsChecked(Id(cmd::kLayoutWide)));
    EXPECT_TRUE(bar->IsChecked(Id(cmd::kStatusBar)));

    scope.engine.quote = true;
    Pump(100);  // a new idle: the menus gather again
    update();
    EXPECT_TRUE(bar->IsEnabled(Id(cmd::kCancelUpdate)));
    EXPECT_FALSE(bar->IsEnabled(Id(cmd::kUpdateAll)));
    EXPECT_FALSE(bar->IsEnabled(Id(cmd::kOptionFirst)));
    // The tool bar follows at idle.
    EXPECT_TRUE(PumpUntil([&] { return frame->ToolBar()->GetToolEnabled(cmd::kCancelUpdate); }));
    EXPECT_FALSE(frame->ToolBar()->GetToolEnabled(cmd::kUpdateAll));

    // A check follows its setting, also after the command changed it.
    const bool html = harness.Dword("Window\\ListView", "CopyType").value_or(1) != 0;
    EXPECT_EQ(bar->IsChecked(Id(cmd::kCopyHtml)), html);
    SendAsAccelerator(frame, cmd::kCopyHtml);
    EXPECT_EQ(harness.Dword("Window\\ListView", "CopyType"), html ? 0u : 1u);
    Pump(100);
    update();
    EXPECT_EQ(bar->IsChecked(Id(cmd::kCopyHtml)), !html);
    scope.engine.quote = false;
    harness.CloseForced();
}

TEST(CommandsGate, APostedErrorStockUpdateDoesNotRunDuringAQuoteUpdate) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    CMainFrame* frame = harness.Frame();
    EngineScope scope(*harness.App().Document());
    int runs = 0;
    frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++runs; }, cmd::kUpdateErrorStocks);

    scope.engine.quote = true;
    wxQueueEvent(frame, new wxCommandEvent(wxEVT_MENU, cmd::kUpdateErrorStocks));
    wxQueueEvent(frame->GetEventHandler(), new wxCommandEvent(wxEVT_MENU, cmd::kUpdateErrorStocks));
    Pump(100);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(frame->Commands()->DroppedCount(), 2);
    EXPECT_EQ(frame->Commands()->LastDropped(), cmd::kUpdateErrorStocks);

    scope.engine.quote = false;
    wxQueueEvent(frame, new wxCommandEvent(wxEVT_MENU, cmd::kUpdateErrorStocks));
    Pump(100);
    EXPECT_EQ(runs, 1);

    // A menu item's selection carries its item id: it reaches the command's handler, gated.
    wxMenu* popup = frame->GetMenuBar()->GetMenu(0);
    auto select = [&] {
        wxCommandEvent item(wxEVT_MENU, Id(cmd::kUpdateErrorStocks));
        item.SetEventObject(popup);
        frame->GetEventHandler()->ProcessEvent(item);
    };
    scope.engine.quote = true;
    select();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(frame->Commands()->DroppedCount(), 3);
    scope.engine.quote = false;
    select();
    EXPECT_EQ(runs, 2);

    // A tool-bar click is not asked: its button is enabled by the idle update.
    scope.engine.quote = true;
    wxCommandEvent click(wxEVT_MENU, cmd::kUpdateErrorStocks);
    click.SetEventObject(frame->ToolBar());
    frame->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(runs, 3);
    scope.engine.quote = false;
    harness.CloseForced();
}

TEST(CommandsGate, EscWithNothingToLeaveDoesNothing) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    CMainFrame* frame = harness.Frame();
    ASSERT_FALSE(frame->FullChartMode());
    SendAsAccelerator(frame, cmd::kLeaveMode);
    EXPECT_EQ(frame->Commands()->LastDropped(), cmd::kLeaveMode);
    EXPECT_FALSE(frame->FullChartMode());
    wxWindow* list = frame->PaneWindow(frame::Pane::kListContainer);
    EXPECT_TRUE(list->IsShown());
    harness.CloseForced();
}

TEST(CommandsGate, AnAcceleratorRunsItsEnabledCommand) {
    AppHarness harness;
    ASSERT_TRUE(harness.Start());
    CMainFrame* frame = harness.Frame();
    // Table 101 maps the keys to their commands.
    wxKeyEvent esc(wxEVT_KEY_DOWN);
    esc.m_keyCode = WXK_ESCAPE;
    wxKeyEvent ctrlS(wxEVT_KEY_DOWN);
    ctrlS.m_keyCode = 'S';
    ctrlS.SetControlDown(true);
    EXPECT_EQ(frame->GetAcceleratorTable()->GetCommand(esc), cmd::kLeaveMode);
    EXPECT_EQ(frame->GetAcceleratorTable()->GetCommand(ctrlS), cmd::kSave);

    // Esc in full-chart mode leaves it.
    frame->SetFullChartMode(true);
    ASSERT_TRUE(frame->FullChartMode());
    SendAsAccelerator(frame, cmd::kLeaveMode);
    EXPECT_FALSE(frame->FullChartMode());
    EXPECT_EQ(frame->Commands()->DroppedCount(), 0);

    // And from the keyboard, when the display takes simulated keys.
    frame->SetFullChartMode(true);
    frame->Raise();
    frame->PaneWindow(frame::Pane::kListContainer)->SetFocus();
    Pump(100);
    wxUIActionSimulator keys;
    keys.Char(WXK_ESCAPE);
    PumpUntil([&] { return !frame->FullChartMode(); }, 1000);
    if (frame->FullChartMode()) {
        frame->SetFullChartMode(false);
        GTEST_SKIP() << "the display did not deliver the simulated key";
    }
    harness.CloseForced();
}
