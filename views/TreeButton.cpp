#include "views/TreeButton.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "app/ImageCache.h"
#include "app/core/AppFlags.h"
#include "app/core/QuoDoc.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "views/FindView.h"
#include "views/TreeView.h"
#include "views/core/TreePane.h"

namespace {

constexpr int kTreeTabImage = 764;
constexpr int kFindTabImage = 765;

}  // namespace

// ---- The pane ----

CWinTreeButton::CWinTreeButton(wxWindow* parent, CQuoDoc& doc)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      doc_(doc) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    find_ = new CWinFindView(this, doc_);
    find_->Hide();
    find_->SetCloseHandler([this] { ShowTree(); });
    tree_ = new CWinTreeView(this, doc_);
    tabs_ = new CWinTabCtrl(this, 1);
    tabs_->SetImageLoader([](int size) {
        return std::vector<wxBitmap>{LoadIconResource(kTreeTabImage, size),
                                     LoadIconResource(kFindTabImage, size)};
    });
    tabs_->SetKeyHook([this](wxKeyEvent& e) { return OnStripKey(e); });
    tabs_->Bind(EVT_WINTAB_CHANGED, &CWinTreeButton::OnTabChanged, this);
    Bind(wxEVT_SIZE, &CWinTreeButton::OnSize, this);
    Bind(wxEVT_PAINT, &CWinTreeButton::OnPaint, this);

    tabSize_ = std::clamp(TheRegData().GetTabCtrlDisp(1), 1, 5);
    tabs_->SetTabSize(tabSize_);
    ListTab tree;
    tree.image = 0;
    tree.caption = "登録情報";
    tree.toolTip = "登録情報";
    ListTab find;
    find.sheet = 1;
    find.image = 1;
    find.caption = "銘柄検索";
    find.toolTip = "銘柄検索 (Ctrl+F)";
    tabs_->InsertItem(tree);
    tabs_->InsertItem(find);
    tabs_->SetCurSel(0);
    doc_.SetTabPane(CQuoDoc::TabPane::kTree, this);
}

CWinTreeButton::~CWinTreeButton() {
    doc_.SetTabPane(CQuoDoc::TabPane::kTree, nullptr);
}

void CWinTreeButton::InitialUpdate() {
    tree_->InitialUpdate();
}

bool CWinTreeButton::IsFindShown() const {
    return tree_->Model().IsFindShown();
}

void CWinTreeButton::ShowFind() {
    IListView* list = doc_.ListView();
    const ShowFindSteps steps = ::ShowFind(tree_->Model(), list ? list->GetCurrentItem() : nullptr);
    if (steps.switchToFind) {
        find_->Show();
        tree_->SelectFolder(FolderKind::kFound, 0);
        tree_->Hide();
        tabs_->SetCurSel(1);
        tabs_->Refresh();
    }
    // Only here does a handed stock start the similar search; the list's row changes only set
    // the reference.
    find_->SetReferenceStock(steps.stock);
    find_->RefreshSimilar();
    if (steps.focusFind) find_->SetFocus();
}

void CWinTreeButton::ShowTree() {
    if (!::ShowTree(tree_->Model())) return;
    find_->Hide();
    tree_->Show();
    tabs_->SetCurSel(0);
    tabs_->Refresh();
    tree_->SetFocus();
}

void CWinTreeButton::FocusTreeOrFind() {
    if (IsFindShown())
        find_->SetFocus();
    else
        tree_->SetFocus();
}

void CWinTreeButton::SetNeighbours(const Neighbours& n) {
    neighbours_ = n;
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
    return true;
}

void CWinTreeButton::SetTabSize(int step) {
    tabSize_ = std::clamp(step, 1, 5);
    tabs_->SetTabSize(tabSize_);
    wxSizeEvent size(GetClientSize());
    size.SetEventObject(this);
    OnSize(size);
}

int CWinTreeButton::TabRowHeight() const {
    return TabStripHeight(*tabs_, tabSize_);
}

void CWinTreeButton::OnSize(wxSizeEvent&) {
    LayOutTabPane(*this, *tabs_, tabSize_, {tree_, find_});
}

void CWinTreeButton::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    PaintTabPaneSeparator(*this, dc, TabRowHeight());
}

// ---- Peers of the list ----

CWinTreeView* CTreeListPeers::Tree() const {
    return pane_ ? pane_->TreeView() : nullptr;
}

bool CTreeListPeers::TreeShown() const {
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
    if (pane_) pane_->FindView()->SetReferenceStock(stock);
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
