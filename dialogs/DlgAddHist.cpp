/*
 * Lays out the dialog for adding a trade-history entry and connects it to CAddHistModel. Events
 * mostly go through Handle, which copies the controls in, lets the model react and copies the
 * result out. Two controls need code of their own: the date field is converted in FromControls and
 * ToControls, and the account tree is filled once per Prepare and reports its selection straight
 * to the model's state. Prepare must run before the dialog is used, and ShowModal calls it first.
 */
#include "dialogs/DlgAddHist.h"

#include <wx/imaglist.h>

#include "data/common/MessageBox.h"
#include "doc/AppFlags.h"
#include "gui/ImageCache.h"

using namespace tradekit;
using H = CAddHistModel;

namespace {

// The folder tree's pictures of an account folder, plain and selected.
constexpr int kTreePictureFirst = 740;
// Offsets from kTreePictureFirst: the icons loaded are 740 + 14 = 754 and 740 + 15 = 755.
constexpr int kAccountPicture = 14;
constexpr int kAccountPictureSelected = 15;
// The application flag that picks pictures of 20 pixels instead of 16.
constexpr unsigned kLargeIconsFlag = 0x100;

// The item's account folder number.
class FolderData : public wxTreeItemData {
public:
    explicit FolderData(int number) : number(number) {}
    int number;
};

}  // namespace

CDlgAddHist::CDlgAddHist(CQuoDoc* document, wxWindow* parent, ITradeDoc& access)
    : CDlgBase(document, parent, wxID_ANY, wxString::FromUTF8("取引履歴の追加")), model_(access) {
    const int gap = Dip96(6);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(Label(this, H::kStockLabel, "銘柄(&C):"), 0, wxBOTTOM, gap / 2);
    left->Add(Edit(this, H::kCode, 220), 0, wxBOTTOM, gap / 2);
    left->Add(ResultList(this, H::kResults, wxSize(220, 72)), 0, wxBOTTOM, gap);
    left->Add(Label(this, wxID_ANY, "追加先の口座管理フォルダ(&F):"), 0, wxBOTTOM, gap / 2);
    // The control's single root is hidden; FillFolderTree hangs the first folder under it, and
    // that folder looks like the root.
    tree_ = new wxTreeCtrl(this, H::kTree, wxDefaultPosition, wxSize(Dip96(220), Dip96(140)),
                           wxTR_DEFAULT_STYLE | wxTR_SINGLE | wxTR_HIDE_ROOT);
    left->Add(tree_, 1, wxEXPAND);
    columns->Add(left, 0, wxEXPAND | wxRIGHT, Dip96(12));

    auto* grid = new wxFlexGridSizer(2, gap, gap * 2);
    auto add = [&](const char* label, wxWindow* field) {
        grid->Add(Label(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(field, 0, wxALIGN_CENTER_VERTICAL);
    };
    add("取引種類(&K):", Choice(this, H::kKind, 120));
    add("取引金額(&B):", Edit(this, H::kAmount, 120, wxTE_RIGHT));
    // The same years that ToControls lets through; change both together.
    date_ = new CDateField(this, H::kDate, wxDateTime(1, wxDateTime::Jan, 1900),
                           wxDateTime(31, wxDateTime::Dec, 2099));
    add("取引日(&D):", date_);
    add("コメント(&M):", Edit(this, H::kComment, 260));
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(grid, 0);
    right->AddStretchSpacer();
    right->Add(
        new wxStaticText(this, H::kStatus, wxString(), wxDefaultPosition, wxSize(Dip96(300), -1)),
        0, wxEXPAND | wxTOP, gap);
    columns->Add(right, 1, wxEXPAND);
    sizer->Add(columns, 1, wxEXPAND | wxALL, Dip96(12));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* addButton = Button(this, H::kAdd, "追加(&A)");
    buttons->Add(addButton, 0, wxRIGHT, gap);
    buttons->Add(Button(this, H::kClose, "終了"), 0);
    addButton->SetDefault();
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, Dip96(12));
    SetSizer(sizer);

    Bind(wxEVT_BUTTON, &CDlgAddHist::OnAdd, this, H::kAdd);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); }, H::kClose);
    SetEscapeId(wxID_CANCEL);
    Bind(
        wxEVT_TEXT,
        [this](wxCommandEvent&) {
            wxBusyCursor busy;  // the search runs over every stock
            Handle([this] { model_.OnCodeChange(); });
        },
        H::kCode);
    Bind(
        wxEVT_LISTBOX,
        [this](wxCommandEvent& e) {
            Handle([this, &e] { model_.OnResultClick(e.GetSelection()); });
        },
        H::kResults);
    Bind(
        wxEVT_CHOICE,
        [this](wxCommandEvent& e) {
            Handle([this, &e] { model_.OnKindChange(e.GetSelection()); });
        },
        H::kKind);
    tree_->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& e) {
        // The model's state is the folder number kept in the item. An event without a valid item,
        // or an item without FolderData such as the hidden root, stores -1. Handle is not used, as
        // no other control has to follow the choice.
        auto* data = e.GetItem().IsOk() ? dynamic_cast<FolderData*>(tree_->GetItemData(e.GetItem()))
                                        : nullptr;
        model_.Fields().SetState(H::kTree, data != nullptr ? data->number : -1);
    });
    InitDialog();
}

void CDlgAddHist::FromControls() {
    windows_.FromControls(model_.Fields());
    // wxDateTime counts months from 0 and the model from 1, so December comes as 11 and is stored
    // as 12. An invalid date would leave the model's date as it was.
    const wxDateTime picked = date_->GetValue();
    if (picked.IsValid()) {
        model_.date = {picked.GetYear(), static_cast<int>(picked.GetMonth()) + 1, picked.GetDay()};
    }
}

void CDlgAddHist::ToControls() {
    windows_.ToControls(model_.Fields());
    const DateParts& d = model_.date;
    // An incomplete date, or one outside the field's years, is not passed on, and the field keeps
    // the day it shows. The month goes back to counting from 0: 12 becomes 11, wxDateTime::Dec.
    if (d.IsComplete() && d.year >= 1900 && d.year <= 2099)
        date_->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d.day),
                                   static_cast<wxDateTime::Month>(d.month - 1), d.year));
}

// Rebuilds the tree from the model's entries for H::kTree. The position of an entry is its folder
// number, used both as item data and as the selected state, so the order of the entries must be
// kept.
void CDlgAddHist::FillFolderTree() {
    const int size = (TheAppFlags().Get() & kLargeIconsFlag) != 0 ? 20 : 16;
    auto* images = new wxImageList(size, size, true, 2);
    for (int picture : {kAccountPicture, kAccountPictureSelected}) {
        wxBitmap bitmap = LoadIconResource(kTreePictureFirst + picture, size);
        // A blank picture stands in for an icon that fails to load, so that image 0 stays the
        // plain one and image 1 the selected one.
        if (!bitmap.IsOk()) bitmap = wxBitmap(size, size, 32);
        images->Add(bitmap);
    }
    // The tree takes over the image list and deletes it, so it is not freed here.
    tree_->AssignImageList(images);
    tree_->DeleteAllItems();
    const wxTreeItemId hidden = tree_->AddRoot(wxString());
    const std::vector<std::string>& names = model_.Fields().Entries(H::kTree);
    const int selected = model_.Fields().State(H::kTree);
    wxTreeItemId root, select;
    for (size_t i = 0; i < names.size(); ++i) {
        // With three names, entry 0 goes under the hidden root and entries 1 and 2 go under entry
        // 0. The tree owns and deletes each FolderData.
        const wxTreeItemId parent = i == 0 ? hidden : root;
        const wxTreeItemId item = tree_->AppendItem(parent, wxString::FromUTF8(names[i]), 0, 1,
                                                    new FolderData(static_cast<int>(i)));
        if (i == 0) root = item;
        if (static_cast<int>(i) == selected) select = item;
    }
    if (root.IsOk()) tree_->Expand(root);
    // Selecting raises the selection event, whose handler stores the same number again. If the
    // state matches no entry, for example -1, nothing is selected.
    if (select.IsOk()) tree_->SelectItem(select);
}

// Init comes first because the tree takes its entries and its selection from the model. Fit
// follows the filling so that it measures the final contents.
void CDlgAddHist::Prepare() {
    model_.Init();
    FillFolderTree();
    ToControls();
    Fit();
    CentreOnParent();
}

int CDlgAddHist::ShowModal() {
    Prepare();
    return CDlgBase::ShowModal();
}

void CDlgAddHist::OnAdd(wxCommandEvent&) {
    // A failed check stops here, before any edit reaches the model.
    if (!tradekit::FieldsPass(this, model_.Checks())) return;
    FromControls();
    const CAddHistModel::Added added = model_.OnAdd();
    ToControls();
    switch (added.result) {
        case H::AddResult::kRefused:
            // A refusal may carry no message; the dialog then just stays open.
            if (!added.message.empty()) MessageBoxOk(added.message);
            break;
        case H::AddResult::kAddedClose:
            EndModal(wxID_OK);
            break;
        case H::AddResult::kAddedStay:
            if (wxWindow* code = FindWindow(H::kCode)) code->SetFocus();
            break;
    }
}
