// The folder tree's windows on a real display: the ten roots in their order, label editing of
// new and root folders, a folder selection filling the real list, the find view taking turns
// with the tree, and the tab row's height per size step. With MIREL_TREE_PNG_DIR set the
// first preview state is written there as PNG, for looking at it.
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "PanesWindow.h"
#include "PicturesTestApp.h"
#include "data/settings/RegData.h"
#include "data/universe/DocCom.h"
#include "doc/AppFlags.h"
#include "doc/QuoDoc.h"
#include "gui/UiFont.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"
#include "views/FindView.h"
#include "views/ListButton.h"
#include "views/ListView.h"
#include "views/TreeButton.h"
#include "views/TreePreview.h"
#include "views/TreeView.h"

namespace {

class TreeWindow : public PanesWindow {
protected:
    void SetUp() override { OpenPanes("tree", wxSize(900, 600), 220, false); }
    void TearDown() override {
        ClosePanes();
        TheAppFlags().Clear(appflag::kDpiMask);
    }

    CWinTreeView& Tree() { return *tree_->TreeView(); }
    CWinListView& List() { return *list_->ListView(); }
    wxString Label(int kind, int number) {
        return Tree().GetItemText(Tree().ItemOf(Tree().Model().FindFolder(kind, number)));
    }
};

}  // namespace

// The ten roots in display order with their captions, the expanded ones, root 0 selected and
// registered with the document.
TEST_F(TreeWindow, TheTenRootsStandInDisplayOrder) {
    const char* captions[] = {"注目銘柄",   "ふせん銘柄",     "検索結果", "通知銘柄",
                              "資産状況",   "ポートフォリオ", "口座管理", "マーケット",
                              "ランキング", "銘柄メモ"};
    wxTreeItemIdValue cookie;
    wxTreeItemId item = Tree().GetFirstChild(Tree().GetRootItem(), cookie);
    for (size_t i = 0; i < kRootDisplayOrder.size(); ++i) {
        ASSERT_TRUE(item.IsOk()) << i;
        CTreeFolder* f = Tree().FolderOf(item);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->kind, kRootDisplayOrder[i]);
        EXPECT_EQ(Tree().GetItemText(item).utf8_string(), captions[i]);
        const bool expanded =
            f->kind == 0 || f->kind == 2 || f->kind == 3 || f->kind == 6 || f->kind == 4;
        if (Tree().ItemHasChildren(item)) {
            EXPECT_EQ(Tree().IsExpanded(item), expanded) << i;
        }
        item = Tree().GetNextSibling(item);
    }
    EXPECT_FALSE(item.IsOk());
    EXPECT_EQ(doc_.TreeView(), &Tree());
    EXPECT_EQ(Tree().CurrentKind(), 0);
    EXPECT_EQ(Tree().CurrentFolderNumber(), 0);
    // The alert folder of caption entry 30 and the last ranking.
    EXPECT_EQ(Label(1, 19).utf8_string(), "特別気配");
    EXPECT_EQ(Label(3, 56).utf8_string(), "高利回り");
}

// The tree and its items take the UI font: the items' widths differ by what their texts measure
// in it.
TEST_F(TreeWindow, TheItemsAreMeasuredInTheUiFont) {
    CWinTreeView& tree = Tree();
    EXPECT_EQ(tree.GetFont(), TheUiFont());
    wxTreeItemIdValue cookie;
    const wxTreeItemId first = tree.GetFirstChild(tree.GetRootItem(), cookie);
    const wxTreeItemId second = tree.GetNextSibling(first);
    wxRect a, b;
    ASSERT_TRUE(tree.GetBoundingRect(first, a, true));
    ASSERT_TRUE(tree.GetBoundingRect(second, b, true));
    wxClientDC dc(&tree);
    dc.SetFont(TheUiFont());
    const int textA = dc.GetTextExtent(tree.GetItemText(first)).GetWidth();
    const int textB = dc.GetTextExtent(tree.GetItemText(second)).GetWidth();
    ASSERT_NE(textA, textB);
    EXPECT_EQ(a.GetWidth() - b.GetWidth(), textA - textB);
}

// A folder shows its open picture while it is selected and expanded: the roots expanded at
// start have it, and a collapsed root gets it when the user opens it with the right-arrow key.
TEST_F(TreeWindow, AnExpandedFolderShowsItsOpenPictureWhenSelected) {
    CWinTreeView& tree = Tree();
    wxTreeItemId collapsed;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(tree.GetRootItem(), cookie); item.IsOk();
         item = tree.GetNextSibling(item)) {
        if (!tree.ItemHasChildren(item)) continue;
        if (tree.IsExpanded(item)) {
            EXPECT_EQ(tree.GetItemImage(item, wxTreeItemIcon_SelectedExpanded),
                      tree.GetItemImage(item, wxTreeItemIcon_Selected))
                << tree.GetItemText(item).utf8_string();
        } else if (!collapsed.IsOk()) {
            collapsed = item;
        }
    }
    ASSERT_TRUE(collapsed.IsOk());
    const int open = tree.GetItemImage(collapsed, wxTreeItemIcon_Selected);
    EXPECT_NE(open, tree.GetItemImage(collapsed, wxTreeItemIcon_Normal));
    tree.SelectItem(collapsed);
    wxYield();
    wxKeyEvent right(wxEVT_CHAR);
    right.m_keyCode = WXK_RIGHT;
    right.SetEventObject(&tree);
    tree.GetEventHandler()->ProcessEvent(right);
    wxYield();
    ASSERT_TRUE(tree.IsExpanded(collapsed));
    EXPECT_EQ(tree.GetItemImage(collapsed, wxTreeItemIcon_SelectedExpanded), open);
    EXPECT_TRUE(tree.IsSelected(collapsed));
}

// A new folder opens in label editing; the typed name is cut at its first blank and shown as
// the model keeps it; a root refuses editing and a name left empty keeps the old one.
TEST_F(TreeWindow, ANewFolderOpensInLabelEditingAndARootRefusesIt) {
    ASSERT_TRUE(Tree().CanCreateFolder());
    EXPECT_FALSE(Tree().CanEditFolder());  // the root is shown
    EXPECT_FALSE(Tree().EditFolderName());
    ASSERT_TRUE(Tree().CreateFolder());
    CTreeFolder* made = Tree().Model().FindFolder(0, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, CFolderTree::kNewFolderName);
    EXPECT_EQ(Tree().CurrentFolderNumber(), 1);
    wxTextCtrl* edit = Tree().GetEditControl();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetValue().utf8_string(), CFolderTree::kNewFolderName);

    // The edit ends with a text: the model's name shows.
    Tree().EndEditLabel(Tree().ItemOf(made), true);
    wxTreeEvent end(wxEVT_TREE_END_LABEL_EDIT, &Tree(), Tree().ItemOf(made));
    end.SetLabel(wxString::FromUTF8("自動車 関連"));
    Tree().GetEventHandler()->ProcessEvent(end);
    wxYield();
    EXPECT_EQ(made->name, "自動車");
    EXPECT_EQ(Label(0, 1).utf8_string(), "自動車");
    wxTreeEvent empty(wxEVT_TREE_END_LABEL_EDIT, &Tree(), Tree().ItemOf(made));
    empty.SetLabel(wxASCII_STR("   "));
    Tree().GetEventHandler()->ProcessEvent(empty);
    wxYield();
    EXPECT_EQ(Label(0, 1).utf8_string(), "自動車");
    EXPECT_TRUE(Tree().Model().IsDirty(CFolderTree::kWatchFile));

    // Roots and fixed folders refuse the edit.
    for (auto [kind, number] : {std::pair{0, 0}, {2, 3}, {6, 0}}) {
        Tree().SelectFolder(kind, number);
        wxTreeEvent begin(wxEVT_TREE_BEGIN_LABEL_EDIT, &Tree(),
                          Tree().ItemOf(Tree().Model().FindFolder(kind, number)));
        Tree().GetEventHandler()->ProcessEvent(begin);
        EXPECT_FALSE(begin.IsAllowed()) << kind << "/" << number;
    }
    Tree().SelectFolder(0, 1);
    wxTreeEvent begin(wxEVT_TREE_BEGIN_LABEL_EDIT, &Tree(), Tree().ItemOf(made));
    Tree().GetEventHandler()->ProcessEvent(begin);
    EXPECT_TRUE(begin.IsAllowed());
}

// Selecting a folder fills the real list with what the folder lists, and a kind change
// rebuilds the sheet tabs; the list's next-folder key walks the tree.
TEST_F(TreeWindow, AFolderSelectionFillsTheRealList) {
    Tree().SelectFolder(2, 0);
    wxYield();
    StockList expected;
    doc_.Universe().GetGroupStocks(0, expected);
    EXPECT_EQ(List().Model().RowCount(), static_cast<int>(expected.size()));
    EXPECT_EQ(list_->Button()->CurrentKind(), 2);
    const int quoteTabs = list_->Button()->TabStrip()->GetItemCount();

    Tree().SelectFolder(6, 0);
    wxYield();
    EXPECT_EQ(list_->Button()->CurrentKind(), 6);
    EXPECT_NE(list_->Button()->TabStrip()->GetItemCount(), quoteTabs);

    Tree().SelectFolder(3, 5);
    wxYield();
    expected.clear();
    doc_.Universe().GetRanking(5, expected);
    EXPECT_EQ(List().Model().RowCount(), static_cast<int>(expected.size()));
    peers_->TreeSelectNextFolder();
    wxYield();
    EXPECT_EQ(Tree().CurrentKind(), 3);
    EXPECT_EQ(Tree().CurrentFolderNumber(), 6);
}

// A stock outside the folder shown (a notified one): the list has no row of it, so the tree
// falls back to the stock's market folder and the real list selects its row there.
TEST_F(TreeWindow, AStockOutsideTheShownFolderBringsItsMarketFolder) {
    Tree().SelectFolder(3, 5);
    wxYield();
    StockList ranking;
    doc_.Universe().GetRanking(5, ranking);
    CStock* outside = nullptr;
    for (CStock* s : doc_.Universe().Stocks()) {
        if (s->IsEquity() && s->market < 16 &&
            std::find(ranking.begin(), ranking.end(), s) == ranking.end()) {
            outside = s;
            break;
        }
    }
    ASSERT_NE(outside, nullptr);
    Tree().ShowStock(outside);
    wxYield();
    EXPECT_EQ(Tree().CurrentKind(), 2);
    ASSERT_NE(List().GetCurrentStock(), nullptr);
    EXPECT_EQ(List().GetCurrentStock(), outside);
}

// A folder dragged over the tree: the item under the pointer is highlighted and the effect is
// the model's; the drop moves the folder (3 onto 1 becomes 2) in the tree and the model.
TEST_F(TreeWindow, AFolderDropMovesTheFolderUnderThePointer) {
    for (const char* name : {"a", "b", "c"}) {
        CFolderTree& model = Tree().Model();
        model.RenameFolder(model.CreateFolder(model.Root(0)), name);
    }
    Tree().ExpandAll();
    Tree().SelectFolder(0, 3);
    wxYield();
    LiveDrag live;
    live.token = 1;
    live.source = DragSource::kFolder;
    live.folderKind = 0;
    live.folderNumber = 3;
    wxRect target, before;
    ASSERT_TRUE(
        Tree().GetBoundingRect(Tree().ItemOf(Tree().Model().FindFolder(0, 1)), target, true));
    ASSERT_TRUE(
        Tree().GetBoundingRect(Tree().ItemOf(Tree().Model().FindFolder(0, 2)), before, true));
    // Onto the folder just before it: nothing to do.
    EXPECT_EQ(Tree().DragOver(DragSource::kFolder, live,
                              before.GetPosition() + wxPoint(2, before.height / 2), false),
              kDropNone);
    EXPECT_EQ(Tree().DragOver(DragSource::kFolder, live,
                              target.GetPosition() + wxPoint(2, target.height / 2), false),
              kDropMove);
    EXPECT_EQ(Tree().DropAt(live, target.GetPosition() + wxPoint(2, target.height / 2), false),
              kDropMove);
    wxYield();
    EXPECT_EQ(Tree().Model().FindFolder(0, 2)->name, "c");
    EXPECT_EQ(Label(0, 2).utf8_string(), "c");
    wxTreeItemIdValue cookie;
    const wxTreeItemId root = Tree().ItemOf(Tree().Model().Root(0));
    Tree().GetFirstChild(root, cookie);
    const wxTreeItemId second = Tree().GetNextChild(root, cookie);
    EXPECT_EQ(Tree().GetItemText(second).utf8_string(), "c");
    EXPECT_TRUE(Tree().Model().IsDirty(CFolderTree::kWatchFile));
}

// The find view takes the tree's place and gives it back; the search results' folder is
// selected once; without a current row the focus goes into the find view.
TEST_F(TreeWindow, TheFindViewTakesTurnsWithTheTree) {
    tree_->ShowFind();
    wxYield();
    EXPECT_TRUE(tree_->IsFindShown());
    EXPECT_TRUE(tree_->FindView()->IsShown());
    EXPECT_FALSE(Tree().IsShown());
    EXPECT_EQ(tree_->TabStrip()->GetCurSel(), 1);
    EXPECT_EQ(Tree().CurrentKind(), 9);
    EXPECT_EQ(tree_->FindView()->ReferenceStock(), nullptr);
    EXPECT_FALSE(peers_->TreeShown());

    tree_->ShowTree();
    wxYield();
    EXPECT_FALSE(tree_->IsFindShown());
    EXPECT_FALSE(tree_->FindView()->IsShown());
    EXPECT_TRUE(Tree().IsShown());
    EXPECT_EQ(tree_->TabStrip()->GetCurSel(), 0);
    EXPECT_TRUE(peers_->TreeShown());
}

// The tab row keeps at least the step's minimum, and the shadow line sits on it.
TEST_F(TreeWindow, TabHeightsPerStep) {
    const int minimum[] = {0, 21, 21, 27, 31, 42};
    for (int step = 1; step <= 5; ++step) {
        tree_->SetTabSize(step);
        EXPECT_EQ(tree_->TabSize(), step);
        EXPECT_GE(tree_->TabRowHeight(), minimum[step]) << step;
        const int body = tree_->GetClientSize().GetHeight() - tree_->TabRowHeight();
        EXPECT_EQ(Tree().GetSize().GetHeight(), body) << step;
        EXPECT_EQ(tree_->TabStrip()->GetPosition().y, body + 1) << step;
    }
    tree_->SetTabSize(1);
    TheAppFlags().Set(appflag::kDpi120 | appflag::kDpi144 | appflag::kDpi192);
    tree_->SetTabSize(1);
    EXPECT_GE(tree_->TabRowHeight(), 42);
}

// Every named state builds and can be captured.
TEST_F(TreeWindow, PreviewStatesBuildAndCapture) {
    const char* out = std::getenv("MIREL_TREE_PNG_DIR");
    wxInitAllImageHandlers();
    for (const std::string& state : TreePreviewStates()) {
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(state), wxPoint(0, 0),
                                  wxSize(260, 620));
        CWinTreeButton* pane = BuildTreePreview(frame, doc_, state);
        ASSERT_NE(pane, nullptr) << state;
        frame->Show();
        frame->Raise();
        frame->SendSizeEvent();
        for (int i = 0; i < 20; ++i) {
            wxYield();
            wxMilliSleep(10);
        }
        EXPECT_EQ(pane->IsFindShown(), state == "tree-find-tab");
        const wxImage image = CaptureTreePane(pane);
        EXPECT_EQ(image.GetSize(), pane->GetSize()) << state;
        // A process reads the screen's pixels once: only its first capture is a true picture
        // (scripts/screenshots takes each state in a process of its own).
        if (out && state == TreePreviewStates().front())
            image.SaveFile(wxString::FromUTF8(std::string(out) + "/" + state + ".png"),
                           wxBITMAP_TYPE_PNG);
        frame->Destroy();
        wxYield();
    }
    EXPECT_EQ(BuildTreePreview(nullptr, doc_, "no-such-state"), nullptr);
    // The fixture's tree is the document's again for the tear-down.
    doc_.SetTreeView(&Tree());
}
