/*
 * Switches one pane between the folder tree and the find view, keeping the model's state, the two
 * windows and the selected tab in step. Tab clicks and strip keys end in ShowFind or ShowTree,
 * which ask the free functions of the same names what has to change and then move the windows. The
 * find view is created on demand, so a reference stock set before that waits in findReference_.
 * Calls from the list arrive through CTreeListPeers, which passes them to the pane or to the
 * document.
 */
#include "views/TreeButton.h"

#include "data/stock/Stock.h"
#include "doc/AppFlags.h"
#include "doc/QuoDoc.h"
#include "gui/ImageCache.h"
#include "views/FindView.h"
#include "views/TreeView.h"
#include "views/core/TreePane.h"

namespace {

constexpr int kTreeTabImage = 764;
constexpr int kFindTabImage = 765;

}  // namespace

// ---- The pane ----

CWinTreeButton::CWinTreeButton(wxWindow* parent, CQuoDoc& doc) : CTabPane(parent), doc_(doc) {
    tree_ = new CWinTreeView(this, doc_);
    // The order of this list gives the image numbers: 0 is resource 764 and 1 is resource 765, as
    // tree.image and find.image use them below.
    MakeTabStrip({tree_}, [](int size) {
        return std::vector<wxBitmap>{LoadIconResource(kTreeTabImage, size),
                                     LoadIconResource(kFindTabImage, size)};
    });
    TabStrip()->SetKeyHook([this](wxKeyEvent& e) { return OnStripKey(e); });
    TabStrip()->Bind(EVT_WINTAB_CHANGED, &CWinTreeButton::OnTabChanged, this);

    ListTab tree;
    tree.image = 0;
    tree.caption = "登録情報";
    tree.toolTip = "登録情報";
    ListTab find;
    find.sheet = 1;
    find.image = 1;
    find.caption = "銘柄検索";
    find.toolTip = "銘柄検索 (Ctrl+F)";
    // Insertion order fixes the tab positions: OnTabChanged reads 1 as the find view, and ShowFind
    // and ShowTree select 1 and 0.
    TabStrip()->InsertItem(tree);
    TabStrip()->InsertItem(find);
    TabStrip()->SetCurSel(0);
    doc_.SetTabPane(CQuoDoc::TabPane::kTree, this);
}

CWinTreeButton::~CWinTreeButton() {
    // The document holds a plain pointer to this pane, so it is cleared before the pane goes.
    doc_.SetTabPane(CQuoDoc::TabPane::kTree, nullptr);
}

void CWinTreeButton::InitialUpdate() {
    tree_->InitialUpdate();
}

CWinFindView* CWinTreeButton::FindView() {
    if (find_ == nullptr) {
        find_ = new CWinFindView(this, doc_);
        find_->Hide();
        find_->SetCloseHandler([this] { ShowTree(); });
        // A stock set before the view existed is handed over once; from here on SetFindReference
        // goes straight to the view.
        find_->SetReferenceStock(findReference_);
        findReference_ = nullptr;
        AddView(find_);
    }
    return find_;
}

void CWinTreeButton::SetFindReference(CStock* stock) {
    if (find_)
        find_->SetReferenceStock(stock);
    else
        findReference_ = stock;
}

bool CWinTreeButton::IsFindShown() const {
    return tree_->Model().IsFindShown();
}

void CWinTreeButton::ShowFind() {
    IListView* list = doc_.ListView();
    // The leading colons pick the free function, which the member of the same name would otherwise
    // hide.
    const ShowFindSteps steps = ::ShowFind(tree_->Model(), list ? list->GetCurrentItem() : nullptr);
    CWinFindView* find = FindView();
    if (steps.switchToFind) {
        find->Show();
        tree_->SelectFolder(FolderKind::kFound, 0);
        tree_->Hide();
        TabStrip()->SetCurSel(1);
        TabStrip()->Refresh();
    }
    // Only here does a handed stock start the similar search; the list's row changes only set
    // the reference.
    find->SetReferenceStock(steps.stock);
    find->RefreshSimilar();
    if (steps.focusFind) find->SetFocus();
}

void CWinTreeButton::ShowTree() {
    // When the model has nothing to switch, the windows, the tab and the focus all stay as they
    // are.
    if (!::ShowTree(tree_->Model())) return;
    if (find_) find_->Hide();
    tree_->Show();
    TabStrip()->SetCurSel(0);
    TabStrip()->Refresh();
    tree_->SetFocus();
}

void CWinTreeButton::FocusTreeOrFind() {
    if (IsFindShown() && find_)
        find_->SetFocus();
    else
        tree_->SetFocus();
}

void CWinTreeButton::SetNeighbours(const Neighbours& n) {
    neighbours_ = n;
    // The tree's own struct is filled by position, so these three must keep the order of its
    // fields.
    tree_->SetNeighbours({n.focusList, n.focusForm, n.stepSheet});
}

void CWinTreeButton::OnTabChanged(wxCommandEvent& event) {
    if (event.GetInt() == 1)
        ShowFind();
    else
        ShowTree();
}

bool CWinTreeButton::OnStripKey(wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_TAB) return false;
    if (event.ControlDown()) {
        if (event.ShiftDown())
            ShowTree();
        else
            ShowFind();
    } else if (event.ShiftDown()) {
        if (neighbours_.focusForm) neighbours_.focusForm();
    } else if (neighbours_.focusList) {
        neighbours_.focusList();
    }
    // Tab is reported as handled even when no neighbour is set; other keys returned false above.
    return true;
}

// ---- Peers of the list ----

CWinTreeView* CTreeListPeers::Tree() const {
    return pane_ ? pane_->TreeView() : nullptr;
}

bool CTreeListPeers::TreeShown() const {
    // A destroyed pane clears the weak reference, and the tree then counts as not shown.
    return pane_ && !pane_->IsFindShown();
}

void CTreeListPeers::TreeSelectNextFolder() {
    if (CWinTreeView* tree = Tree()) tree->SelectNextFolder();
}

void CTreeListPeers::TreeSelectPrevFolder() {
    if (CWinTreeView* tree = Tree()) tree->SelectPrevFolder();
}

void CTreeListPeers::TreePageDown() {
    if (CWinTreeView* tree = Tree()) tree->PageDown();
}

void CTreeListPeers::TreePageUp() {
    if (CWinTreeView* tree = Tree()) tree->PageUp();
}

void CTreeListPeers::FocusTreeOrFind() {
    if (pane_) pane_->FocusTreeOrFind();
}

void CTreeListPeers::ShowFindStock(CStock* stock) {
    if (pane_) pane_->SetFindReference(stock);
}

void CTreeListPeers::ShowFormStock(CStock* stock) {
    if (IFormView* form = doc_.FormView()) form->SetStock(stock);
}

void CTreeListPeers::ShowSheet() {
    doc_.ShowSheet();
}

CWinTreeButton* CreateTreePane(wxWindow* parent, CQuoDoc& doc) {
    return new CWinTreeButton(parent, doc);
}
