/*
 * Builds the two dialogs that put stocks into watch-list folders and picks which of them to run.
 * CDlgAddSelect works in rounds: the controls are copied into its model, the model acts, and the
 * result is copied back, with copying_ keeping the copy from starting a new search. CDlgAddSelect2
 * takes the selected rows once, in its constructor, and adds them together on its button. Both
 * show the folders through the same tree helpers, where an item's data is its index in the model's
 * Folders(). The models are made before the controls are filled, since the tree and the row list
 * are read from them.
 */
#include "dialogs/DlgAddSelect.h"

#include <wx/imaglist.h>

#include "doc/AppFlags.h"
#include "doc/FolderTree.h"
#include "doc/QuoDoc.h"
#include "doc/TreeFolderOps.h"
#include "gui/ImageCache.h"
#include "views/ListView.h"

using namespace addselect;

namespace {

// The watch-list folder's pictures among the folder pictures: closed and open.
constexpr int kFolderPictureFirst = 740;
// Icons 740 and 741 become images 0 and 1, for an item at rest and for the selected one.
constexpr int kFolderPictures = 2;

wxString U8(const std::string& text) {
    return wxString::FromUTF8(text);
}

// Finds the folder model through the document's tree view. The result is null without a document,
// without a tree view, or when the view does not implement ITreeFolderOps. The pointer refers to
// an object held elsewhere and must not be deleted.
const CFolderTree* FolderTreeOf(CQuoDoc* doc) {
    auto* ops = doc ? dynamic_cast<ITreeFolderOps*>(doc->TreeView()) : nullptr;
    return ops ? &ops->FolderModel() : nullptr;
}

// Ties a tree item to its index in the list of folders; the tree owns and deletes it.
class FolderItemData : public wxTreeItemData {
public:
    explicit FolderItemData(int item) : item(item) {}
    int item;
};

wxTreeCtrl* MakeFolderTree(wxWindow* parent, int width, int height) {
    auto* tree = new wxTreeCtrl(parent, kFolderTree, wxDefaultPosition, wxSize(width, height),
                                wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE);
    const int size = (TheAppFlags().Get() & appflag::kDpi120) ? 20 : 16;
    auto* images = new wxImageList(size, size, true, kFolderPictures);
    for (int i = 0; i < kFolderPictures; ++i) {
        wxBitmap bitmap = LoadIconResource(kFolderPictureFirst + i, size);
        // An empty bitmap replaces an icon that does not load, as a skipped one would shift the
        // image numbers.
        if (!bitmap.IsOk()) bitmap = wxBitmap(size, size, 32);
        images->Add(bitmap);
    }
    tree->AssignImageList(images);
    return tree;
}

// Gives the folder index of the selected item, or -1 when nothing is selected or the item carries
// no FolderItemData.
int ChosenItem(wxTreeCtrl* tree) {
    const wxTreeItemId selected = tree->GetSelection();
    if (!selected.IsOk()) return -1;
    auto* data = dynamic_cast<FolderItemData*>(tree->GetItemData(selected));
    return data ? data->item : -1;
}

}  // namespace

// Result item i stands for folders[i], so one index serves the model, the item data and the
// returned list. With three folders, folder 0 is the visible root and folders 1 and 2 are its
// children. No folders give an empty tree and an empty result.
std::vector<wxTreeItemId> FillWatchFolderTree(wxTreeCtrl* tree,
                                              const std::vector<WatchFolderItem>& folders,
                                              int chosen) {
    std::vector<wxTreeItemId> items;
    tree->DeleteAllItems();
    for (size_t i = 0; i < folders.size(); ++i) {
        auto* data = new FolderItemData(static_cast<int>(i));
        const wxString name = U8(folders[i].name);
        items.push_back(i == 0 ? tree->AddRoot(name, 0, 1, data)
                               : tree->AppendItem(items.front(), name, 0, 1, data));
    }
    if (!items.empty()) tree->Expand(items.front());
    // An index outside the list, such as -1, selects nothing.
    if (chosen >= 0 && chosen < static_cast<int>(items.size())) tree->SelectItem(items[chosen]);
    return items;
}

// ---- 504 ----

CDlgAddSelect::CDlgAddSelect(CQuoDoc* document, wxWindow* parent)
    : CDlgBase(document, parent, 504, wxString::FromUTF8("注目銘柄の追加")) {
    IListView* list = document->ListView();
    // Without a list view, or without a current item in it, the model starts with a null stock.
    model_ = std::make_unique<CAddSelectModel>(*document, FolderTreeOf(document),
                                               list ? list->GetCurrentItem() : nullptr);

    const wxSizerFlags centre = wxSizerFlags().CenterVertical();
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("銘柄(&C):")));
    left->Add(new wxTextCtrl(this, kCode, wxString(), wxDefaultPosition, wxSize(Dip96(200), -1)), 0,
              wxEXPAND | wxTOP, Dip96(2));
    results_ = tradekit::ResultList(this, kResults, wxSize(200, 120));
    left->Add(results_, 1, wxEXPAND | wxTOP, Dip96(4));

    auto* grid = new wxFlexGridSizer(2, Dip96(4), Dip96(6));
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("基準株価(&T):")), centre);
    grid->Add(new wxTextCtrl(this, kBasePrice, wxString(), wxDefaultPosition, wxSize(Dip96(90), -1),
                             wxTE_READONLY),
              centre);
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("上値目標(&S):")), centre);
    grid->Add(
        new wxTextCtrl(this, kUpperTarget, wxString(), wxDefaultPosition, wxSize(Dip96(90), -1)),
        centre);
    grid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("下値目標(B):")), centre);
    grid->Add(
        new wxTextCtrl(this, kLowerTarget, wxString(), wxDefaultPosition, wxSize(Dip96(90), -1)),
        centre);
    grid->AddSpacer(0);
    grid->Add(new wxButton(this, kSetTargets, wxString::FromUTF8("目標設定(&C)")), centre);
    left->Add(grid, 0, wxTOP, Dip96(8));

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(
        new wxStaticText(this, wxID_ANY, wxString::FromUTF8("追加先の注目銘柄フォルダ(&F):")));
    tree_ = MakeFolderTree(this, Dip96(200), Dip96(200));
    right->Add(tree_, 1, wxEXPAND | wxTOP, Dip96(2));

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, 1, wxEXPAND | wxRIGHT, Dip96(10));
    top->Add(right, 1, wxEXPAND);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 1, wxEXPAND | wxALL, Dip96(10));
    auto* memo = new wxBoxSizer(wxHORIZONTAL);
    memo->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("コメント(&M):")), centre);
    memo->Add(new wxTextCtrl(this, kMemo, wxString()), 1, wxLEFT | wxALIGN_CENTER_VERTICAL,
              Dip96(6));
    sizer->Add(memo, 0, wxEXPAND | wxLEFT | wxRIGHT, Dip96(10));
    sizer->Add(new wxStaticText(this, kStatus, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxST_NO_AUTORESIZE),
               0, wxEXPAND | wxALL, Dip96(10));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* add = new wxButton(this, kAdd, wxString::FromUTF8("追加(&A)"));
    buttons->Add(add, 0, wxRIGHT, Dip96(6));
    buttons->Add(new wxButton(this, kEnd, wxString::FromUTF8("終了")), 0);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, Dip96(10));
    SetSizer(sizer);

    // Filled before the selection handler is bound below, so choosing the first folder does not
    // call OnTreeSelection.
    items_ = FillWatchFolderTree(tree_, model_->Folders(), model_->FolderItem());
    add->SetDefault();
    // Esc presses this button, so both ways out run the same handler and return wxID_OK.
    SetEscapeId(kEnd);
    Bind(wxEVT_TEXT, &CDlgAddSelect::OnCodeText, this, kCode);
    // Bound to the mouse button and not to the selection event, so moving through the list with
    // the keys does not make the model take a row.
    results_->Bind(wxEVT_LEFT_DOWN, &CDlgAddSelect::OnResultClick, this);
    tree_->Bind(wxEVT_TREE_SEL_CHANGED, &CDlgAddSelect::OnTreeSelection, this);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            CopyFromControls();
            model_->OnSetTargets();
            CopyToControls();
        },
        kSetTargets);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // If a check fails, the model keeps its old values and nothing is added.
            if (!tradekit::FieldsPass(this, CAddSelectModel::Checks())) return;
            CopyFromControls();
            model_->OnAdd();
            CopyToControls();
            // Asked after the controls are refreshed; the model decides whether the next entry
            // starts at the stock code.
            if (model_->TakeFocusRequest())
                if (wxWindow* code = FindWindow(kCode)) code->SetFocus();
        },
        kAdd);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); }, kEnd);

    InitDialog();
    // The code field's text handler is already bound here; copying_ keeps this first filling from
    // starting a search.
    CopyToControls();
    CentreOnParent();
}

CDlgAddSelect::~CDlgAddSelect() = default;

// The tree's choice is fetched separately as a folder index, after the other fields. Call this
// before any model action, or the model works on old input.
void CDlgAddSelect::CopyFromControls() {
    windows_.FromControls(model_->Fields());
    model_->SelectFolderItem(ChosenItem(tree_));
}

// Filling the code field can raise wxEVT_TEXT. While copying_ is set, OnCodeText ignores it;
// otherwise the copy would read half-filled controls back into the model and search again. The
// tree selection is not changed here.
void CDlgAddSelect::CopyToControls() {
    copying_ = true;
    windows_.ToControls(model_->Fields());
    copying_ = false;
}

// Runs for a change of the code that did not come from CopyToControls. The text is read from the
// model, so the controls must be copied in first.
void CDlgAddSelect::OnCodeText(wxCommandEvent&) {
    if (copying_) return;
    wxBusyCursor busy;
    CopyFromControls();
    model_->OnCodeChange(model_->Text(kCode));
    CopyToControls();
}

void CDlgAddSelect::OnResultClick(wxMouseEvent& event) {
    int row = results_->HitTest(event.GetPosition());
    // A click right of a row's text is tried again at its left edge.
    if (row == wxNOT_FOUND) row = results_->HitTest(wxPoint(2, event.GetPosition().y));
    // Passed on before the early return, so the list box handles the click itself whether or not a
    // row was hit.
    event.Skip();
    if (row == wxNOT_FOUND) return;
    CopyFromControls();
    model_->OnResultClick(row);
    CopyToControls();
}

// Keeps the model's folder in step as soon as the selection moves, without waiting for the next
// copy.
void CDlgAddSelect::OnTreeSelection(wxTreeEvent& event) {
    model_->SelectFolderItem(ChosenItem(tree_));
    event.Skip();
}

// ---- 505 ----

CDlgAddSelect2::CDlgAddSelect2(CQuoDoc* document, wxWindow* parent)
    : CDlgBase(document, parent, 505, wxString::FromUTF8("注目銘柄の追加")) {
    std::vector<CQuote*> rows;
    // The document must not be null here. Rows come only from a CWinListView; with any other list
    // view, or none, the model gets an empty list.
    if (auto* list = dynamic_cast<CWinListView*>(document->ListView()))
        rows = list->Model().GetSelectedItems(false);
    // Held by pointer so that the busy cursor can end before the constructor does; it covers
    // making the model and filling the list.
    std::unique_ptr<wxBusyCursor> busy = std::make_unique<wxBusyCursor>();
    model_ = std::make_unique<CAddSelect2Model>(*document, FolderTreeOf(document), rows);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("追加銘柄(&S):")));
    wxListBox* list = tradekit::ResultList(this, kResults, wxSize(200, 200));
    // The list is for display: its selection is not read, and the button adds the rows the model
    // was given.
    for (const std::string& text : model_->RowTexts()) list->Append(U8(text));
    left->Add(list, 1, wxEXPAND | wxTOP, Dip96(2));
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(
        new wxStaticText(this, wxID_ANY, wxString::FromUTF8("追加先の注目銘柄フォルダ(&F):")));
    tree_ = MakeFolderTree(this, Dip96(200), Dip96(200));
    right->Add(tree_, 1, wxEXPAND | wxTOP, Dip96(2));
    top->Add(left, 1, wxEXPAND | wxRIGHT, Dip96(10));
    top->Add(right, 1, wxEXPAND);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 1, wxEXPAND | wxALL, Dip96(10));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* add = new wxButton(this, kAdd, wxString::FromUTF8("すべて追加(&A)"));
    buttons->Add(add, 0, wxRIGHT, Dip96(6));
    buttons->Add(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("キャンセル")), 0);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, Dip96(10));
    SetSizer(sizer);
    busy.reset();

    items_ = FillWatchFolderTree(tree_, model_->Folders(), model_->FolderItem());
    add->SetDefault();
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            // The folder is read just once, when the button is pressed, so this dialog needs no
            // selection handler for the tree. It closes after the add without looking at a result.
            model_->SelectFolderItem(ChosenItem(tree_));
            model_->OnAddAll();
            EndModal(wxID_OK);
        },
        kAdd);

    InitDialog();
    CentreOnParent();
}

CDlgAddSelect2::~CDlgAddSelect2() = default;

void RunAddSelectDialog(wxWindow* parent, CQuoDoc& doc) {
    IListView* list = doc.ListView();
    // A missing list view counts as no selection and leads to the dialog for a single stock, which
    // copes with a null list.
    if (list != nullptr && list->GetSelectedCount() >= 2) {
        CDlgAddSelect2 dialog(&doc, parent);
        dialog.ShowModal();
    } else {
        CDlgAddSelect dialog(&doc, parent);
        dialog.ShowModal();
    }
}
