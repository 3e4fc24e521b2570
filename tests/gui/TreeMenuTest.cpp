// The folder tree's context menu in the running program, opened as a user opens it: a right
// click on a folder selects it and opens menu 205 there, its items greyed by their rules, an item
// chosen by its mnemonic.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <map>

#include "AppHarness.h"
#include "MenuRecorder.h"
#include "app/core/CommandTable.h"
#include "doc/FolderTree.h"
#include "doc/QuoDoc.h"
#include "views/TreeView.h"

using guitest::AppHarness;
using guitest::Pump;
using guitest::PumpUntil;

namespace {

class TreeMenu : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness_.Start());
        tree_ = dynamic_cast<CWinTreeView*>(harness_.App().Document()->TreeView());
        ASSERT_NE(tree_, nullptr);
        harness_.Frame()->Raise();
        Pump(100);
        menu_.Listen(*tree_);
    }
    void TearDown() override { harness_.CloseForced(); }

    AppHarness harness_;
    CWinTreeView* tree_ = nullptr;
    guitest::MenuRecorder menu_;
};

}  // namespace

TEST_F(TreeMenu, ARightClickOnTheWatchListRootCreatesAFolderByItsMnemonic) {
    tree_->SelectFolder(FolderKind::kMarket, 0);
    Pump(50);
    CTreeFolder* root = tree_->Model().FindFolder(0, 0);
    ASSERT_NE(root, nullptr);
    wxRect rect;
    ASSERT_TRUE(tree_->GetBoundingRect(tree_->ItemOf(root), rect, true));
    ASSERT_EQ(tree_->Model().FindFolder(0, 1), nullptr);
    menu_.key = 'M';  // フォルダの作成(&M)
    wxUIActionSimulator mouse;
    mouse.MouseMove(tree_->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
    Pump(50);
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    PumpUntil([&] { return tree_->Model().FindFolder(0, 1) != nullptr; }, 2000);
    if (menu_.opened == 0) GTEST_SKIP() << "the display did not deliver the simulated click";
    EXPECT_EQ(menu_.opened, 1);
    ASSERT_EQ(menu_.shown.size(), cmd::ContextMenu(205).size());
    // The click selected the root: a folder can be made under it, the root itself neither goes
    // nor takes another name.
    EXPECT_TRUE(menu_.shown[cmd::kFolderCreate].enabled);
    EXPECT_FALSE(menu_.shown[cmd::kFolderDelete].enabled);
    EXPECT_FALSE(menu_.shown[cmd::kFolderRename].enabled);
    EXPECT_NE(tree_->Model().FindFolder(0, 1), nullptr);
    if (tree_->GetEditControl()) tree_->EndEditLabel(tree_->GetSelection(), true);
    Pump(30);
}
