/*
 * Shows the folder model as a tree control and turns the user's selections, edits, keys and drags
 * into calls on the model and the document. The model owns the folders and reports each change
 * through the observer methods, which keep one item per folder; FolderOf and ItemOf translate
 * between the two. A selection runs from OnSelChanged to ShowSelected, where the model decides
 * whether the document has to show the folder. Two flags guard that path: clearing_ drops
 * selection events caused by deleting items, and selecting_ postpones those that arrive while a
 * folder is being shown. Drags pass through the drag slot, with CWinTreeDrop as the receiving end.
 */
#include "views/TreeView.h"

#include "app/core/CommandTable.h"

#include "doc/CommandIds.h"
#include "views/TreeButton.h"

#include <algorithm>
#include <optional>

#include <wx/dnd.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "data/common/MessageBox.h"
#include "data/lists/Quote.h"
#include "doc/AppFlags.h"
#include "doc/QuoDoc.h"
#include "gui/BusyCursor.h"
#include "gui/ContextMenu.h"
#include "gui/DragData.h"
#include "gui/ImageCache.h"
#include "gui/UiFont.h"
#include "platform/Messages.h"

namespace {

// The pictures of the folder items: 2 x base closed, 2 x base + 1 open (selected).
constexpr int kTreeImageCount = 24;
// Base b uses resources 740 + 2b and 740 + 2b + 1: base 3 has image numbers 6 and 7, loaded from
// 746 and 747. With 24 pictures the last is 763.
constexpr int kTreeImageFirst = 740;

// The item data: the folder the item shows (owned by the model).
class FolderData : public wxTreeItemData {
public:
    // The control deletes this object with its item, but the folder is only pointed to, so an item
    // must not outlive its folder.
    explicit FolderData(CTreeFolder* folder) : folder_(folder) {}
    CTreeFolder* Folder() const { return folder_; }

private:
    CTreeFolder* folder_;
};

// An effect that is neither copy nor move becomes wxDragNone, which refuses the drop at this
// point.
wxDragResult ResultOf(int effect) {
    switch (effect) {
        case kDropCopy:
            return wxDragCopy;
        case kDropMove:
            return wxDragMove;
        default:
            return wxDragNone;
    }
}

DragSource SourceOf(DragKind kind) {
    switch (kind) {
        case DragKind::kQuote:
            return DragSource::kListRows;
        case DragKind::kFolder:
            return DragSource::kFolder;
        case DragKind::kDialog:
            return DragSource::kDialogRows;
    }
    return DragSource::kNone;
}

// The tree as a drop target of the three private formats. The data carries the drag slot's
// token only; what is dragged comes from the slot (Peek while moving, Accept at the drop).
class CWinTreeDrop : public wxDropTarget {
public:
    // The parts are stored by the numeric value of their kind, so the DragKind values have to stay
    // within 0 to 2. The composite owns the parts and the drop target owns the composite; the
    // pointers kept here are for access only.
    explicit CWinTreeDrop(CWinTreeView& tree) : tree_(tree) {
        auto* composite = new wxDataObjectComposite;
        for (DragKind kind : kKinds) {
            auto* part = new wxCustomDataObject(DragFormat(kind));
            parts_[static_cast<int>(kind)] = part;
            composite->Add(part, kind == DragKind::kQuote);
        }
        composite_ = composite;
        SetDataObject(composite);
        // GTK sends no motion while the pointer rests, so a timer drives the auto-scroll.
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            tree_.AutoScrollAt(tree_.ScreenToClient(wxGetMousePosition()));
        });
    }
    // The timer's handler uses tree_, so it is stopped before the target goes.
    ~CWinTreeDrop() override { timer_.Stop(); }

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override {
        // A tick every 30 ms keeps the scrolling going; OnLeave and OnData stop it.
        timer_.Start(30);
        return OnDragOver(x, y, def);
    }

    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult) override {
        // Scrolling comes before the checks, so the tree also scrolls while the pointer is over a
        // place that takes no drop.
        tree_.AutoScrollAt(wxPoint(x, y));
        const std::optional<DragKind> kind = KindOf(GetMatchingPair());
        if (!kind) return NoDrop();
        const std::optional<DragPayload> payload = TheDragSlot().Peek(*kind);
        if (!payload) return NoDrop();
        const LiveDrag live = LiveOf(*kind, *payload);
        // Copy or move is chosen from the Ctrl key as it is now, not from the result the toolkit
        // suggests.
        return ResultOf(
            tree_.DragOver(live.source, live, wxPoint(x, y), wxGetKeyState(WXK_CONTROL)));
    }

    void OnLeave() override {
        timer_.Stop();
        tree_.EndDragOver();
    }

    // Returning true lets the toolkit go on to OnData, where the drop is carried out.
    bool OnDrop(wxCoord, wxCoord) override { return true; }

    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult) override {
        timer_.Stop();
        tree_.EndDragOver();
        // GetData has to come first: it fills the composite, and only then is the received format
        // known.
        if (!GetData()) return wxDragNone;
        const std::optional<DragKind> kind = KindOf(composite_->GetReceivedFormat());
        if (!kind) return wxDragNone;
        const std::optional<DragPayload> payload =
            AcceptDrop(*kind, *parts_[static_cast<int>(*kind)]);
        if (!payload) return wxDragNone;  // a stale or foreign token
        const LiveDrag live = LiveOf(*kind, *payload);
        return ResultOf(tree_.DropAt(live, wxPoint(x, y), wxGetKeyState(WXK_CONTROL)));
    }

private:
    static constexpr DragKind kKinds[3] = {DragKind::kQuote, DragKind::kFolder, DragKind::kDialog};

    wxDragResult NoDrop() {
        tree_.EndDragOver();
        return wxDragNone;
    }

    // Gives no value for a format other than the three private ones, and the callers then refuse
    // the drag.
    static std::optional<DragKind> KindOf(const wxDataFormat& format) {
        for (DragKind kind : kKinds)
            if (format == DragFormat(kind)) return kind;
        return std::nullopt;
    }

    // The drag as the drop functions take it. Stocks of the notified-stocks window become rows
    // of their own for the time of the call, as the window's drag makes them.
    LiveDrag LiveOf(DragKind kind, const DragPayload& payload) {
        // For dialog stocks the result points into dialogRows_, so it is good only until the next
        // call, which clears that vector.
        LiveDrag live;
        live.token = 1;  // the slot has checked the token
        live.source = SourceOf(kind);
        live.folderKind = payload.folderKind;
        live.folderNumber = payload.folderNumber;
        if (kind == DragKind::kDialog) {
            dialogRows_.clear();
            // Room for all rows is taken up front, and the pointers are collected in a second loop
            // once the vector has stopped growing. A reallocation after taking them would leave
            // them dangling.
            dialogRows_.reserve(payload.stocks.size());
            for (CStock* s : payload.stocks) {
                CQuote row;
                row.stock = s;
                row.flags = RowFlag::kListOwned | RowFlag::kStockRow;
                dialogRows_.push_back(row);
            }
            for (CQuote& r : dialogRows_) live.rows.push_back(&r);
        } else {
            live.rows = payload.rows;
        }
        return live;
    }

    CWinTreeView& tree_;
    wxDataObjectComposite* composite_ = nullptr;
    wxCustomDataObject* parts_[3] = {};
    std::vector<CQuote> dialogRows_;
    wxTimer timer_;
};

}  // namespace

const char* FolderDeleteQuestion(int kind) {
    switch (kind) {
        case FolderKind::kWatch:
            return "フォルダ内の注目銘柄は解除されます\nよろしいですか？";
        case FolderKind::kFolio:
            return "フォルダ内のポートフォリオは削除されます\nよろしいですか？";
        case FolderKind::kAccounts:
            return "フォルダ内の取引履歴は削除されます\nよろしいですか？";
        default:
            return "";
    }
}

// The largest scale is tested first, so it wins if several flags are set. 120 and 144 dpi share
// the 20 pixel pictures, and no flag at all gives 16.
int TreeImageSize(unsigned flags) {
    if (flags & appflag::kDpi192) return 32;
    if (flags & (appflag::kDpi144 | appflag::kDpi120)) return 20;
    return 16;
}

// The model is built on the document's data, so the document must outlive this view. The control's
// root is hidden, which makes the model's kind roots look like the top level. wxWANTS_CHARS lets
// Tab and the arrow keys reach OnKeyDown.
CWinTreeView::CWinTreeView(wxWindow* parent, CQuoDoc& doc)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxTR_HIDE_ROOT |
                     wxTR_SINGLE | wxBORDER_THEME | wxWANTS_CHARS),
      doc_(doc),
      model_(&doc.DataForWiring().Universe(),
             FolderDocuments{&doc.DataForWiring().WatchList(), &doc.DataForWiring().Portfolio(),
                             &doc.DataForWiring().History()}),
      dropDoc_(std::make_unique<DropDocumentOf<CQuoDoc>>(doc)) {
    SetUiFont();
    LoadImages();
    // The observer is set before any folder is built, so this view hears of every later change to
    // the model.
    model_.SetObserver(this);
    // An item without folder data; FolderOf gives null for it.
    AddRoot(wxEmptyString);
    Bind(wxEVT_TREE_SEL_CHANGED, &CWinTreeView::OnSelChanged, this);
    Bind(wxEVT_TREE_ITEM_EXPANDING, &CWinTreeView::OnItemExpanding, this);
    Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &CWinTreeView::OnBeginLabelEdit, this);
    Bind(wxEVT_TREE_END_LABEL_EDIT, &CWinTreeView::OnEndLabelEdit, this);
    Bind(wxEVT_TREE_BEGIN_DRAG, &CWinTreeView::OnBeginDrag, this);
    Bind(wxEVT_KEY_DOWN, &CWinTreeView::OnKeyDown, this);
    Bind(wxEVT_RIGHT_DOWN, &CWinTreeView::OnRightDown, this);
    Bind(wxEVT_CONTEXT_MENU, &CWinTreeView::OnContextMenu, this);
    SetDropTarget(new CWinTreeDrop(*this));
    doc_.SetTreeView(this);
    doc_.SetBusyHook(BusyCursorHook(this));
}

CWinTreeView::~CWinTreeView() {
    // The folder files were written by the document's close (SaveDataFiles runs SaveTree
    // first); writing them here again would come after the copy-out to the outside folder.
    if (doc_.TreeView() == this) doc_.SetTreeView(nullptr);
    doc_.SetBusyHook(nullptr);
    model_.SetObserver(nullptr);
    // The items are deleted while the members still exist, because the base class is destroyed
    // after them. The flag keeps the selection events of that deletion away from the document.
    clearing_ = true;
    DeleteAllItems();
}

void CWinTreeView::SetUiFont() {
    // wx compares a window's new font with its current one by their pixel sizes when their point
    // sizes are equal, loading and measuring both fonts on the screen for a comparison the face
    // names decide: a step through a size neither has leaves it to the point sizes.
    const wxFont& font = TheUiFont();
    if (font.IsOk()) {
        wxFont step(font);
        // One point above the larger of the two sizes differs from both: 9 and 12 give a step of
        // 13, 9 and 9 a step of 10.
        step.SetFractionalPointSize(
            std::max(GetFont().GetFractionalPointSize(), font.GetFractionalPointSize()) + 1);
        SetFont(step);
    }
    SetFont(font);
}

void CWinTreeView::LoadImages() {
    const int size = TreeImageSize(TheAppFlags().Get());
    auto* images = new wxImageList(size, size, true, kTreeImageCount);
    for (int i = 0; i < kTreeImageCount; ++i) {
        wxBitmap bitmap = LoadIconResource(kTreeImageFirst + i, size);
        // An empty picture takes the place of one that fails to load. Leaving it out would shift
        // the number of each later picture by one.
        if (!bitmap.IsOk()) bitmap = wxBitmap(size, size, 32);
        images->Add(bitmap);
    }
    // Assigning, unlike setting, hands the list to the control, which deletes it.
    AssignImageList(images);
}

// ---- Building ----

void CWinTreeView::InitialUpdate() {
    // The folder is remembered for SaveTree, which writes to the same place.
    doc_.Data().DataFolder().Get(dataFolder_);
    BuildTree(dataFolder_, false);
    doc_.LoadHistoryAndPortfolio();
    // The selection comes last, so the first folder is shown with the history and portfolio
    // already loaded.
    SelectTreeFolder(model_.Root(FolderKind::kWatch));
}

void CWinTreeView::BuildTree(const std::string& folder, bool reload) {
    model_.BuildTree(folder, reload);
}

void CWinTreeView::OnTreeCleared() {
    clearing_ = true;
    // The highlighted item is about to be deleted, and a kept id would be stale at the next
    // DragOver.
    highlighted_ = wxTreeItemId();
    // Only the children go; the hidden root stays for the next build.
    DeleteChildren(GetRootItem());
    clearing_ = false;
}

void CWinTreeView::OnTreeRebuilt() {
    // Clearing first keeps a repeated rebuild from showing each folder twice.
    OnTreeCleared();
    // Painting is held back until Thaw, so the many insertions do not each redraw the tree.
    Freeze();
    const wxTreeItemId top = GetRootItem();
    // The roots first, in display order, then each kind's folders in number order (a parent
    // always has a lower number than its children).
    for (int kind : kRootDisplayOrder) InsertFolder(*model_.Root(kind), top, wxTreeItemId(), false);
    for (int kind : kRootDisplayOrder) {
        const FolderList& list = *model_.GetFolderList(kind);
        // Starts at 1 because entry 0 is the kind's root, already inserted by the loop above.
        for (size_t i = 1; i < list.size(); ++i) {
            CTreeFolder& f = *list[i];
            InsertFolder(f, ItemOf(f.parent), wxTreeItemId(), false);
        }
    }
    for (int kind : {FolderKind::kWatch, FolderKind::kMarket, FolderKind::kRanking,
                     FolderKind::kFolio, FolderKind::kMemo})
        Expand(ItemOf(model_.Root(kind)));
    Thaw();
}

// Places a new item at the front when first is set, else behind previous when that is valid, else
// at the end. It also records the item in the folder's viewItem, without which ItemOf could not
// find it, so items for folders are made only here.
wxTreeItemId CWinTreeView::InsertFolder(CTreeFolder& folder, const wxTreeItemId& parent,
                                        const wxTreeItemId& previous, bool first) {
    const wxString text = wxString::FromUTF8(folder.name);
    const int image = 2 * folder.imageBase;
    wxTreeItemId item;
    if (first)
        item = PrependItem(parent, text, image, image + 1, new FolderData(&folder));
    else if (previous.IsOk())
        item = InsertItem(parent, previous, text, image, image + 1, new FolderData(&folder));
    else
        item = AppendItem(parent, text, image, image + 1, new FolderData(&folder));
    // The open folder's picture when it is also expanded comes with its first expansion
    // (OnItemExpanding): setting a picture measures the item at once, and most folders are
    // never expanded.
    folder.viewItem = item.GetID();
    return item;
}

void CWinTreeView::OnItemExpanding(wxTreeEvent& event) {
    event.Skip();
    const wxTreeItemId item = event.GetItem();
    // A negative number means that no picture is set yet, so the open picture is copied at the
    // first expansion only.
    if (item.IsOk() && GetItemImage(item, wxTreeItemIcon_SelectedExpanded) < 0)
        SetItemImage(item, GetItemImage(item, wxTreeItemIcon_Selected),
                     wxTreeItemIcon_SelectedExpanded);
}

void CWinTreeView::OnFolderAdded(CTreeFolder& folder) {
    InsertFolder(folder, ItemOf(folder.parent), wxTreeItemId(), false);
}

void CWinTreeView::OnFolderRemoved(CTreeFolder& folder) {
    const wxTreeItemId item = ItemOf(&folder);
    if (!item.IsOk()) return;
    if (highlighted_ == item) highlighted_ = wxTreeItemId();
    // From here ItemOf gives an invalid item for this folder, so no later call can reach the
    // deleted one.
    folder.viewItem = nullptr;
    clearing_ = true;  // whatever the control selects instead is shown by the caller
    Delete(item);
    clearing_ = false;
}

void CWinTreeView::OnFolderRenamed(CTreeFolder& folder) {
    const wxTreeItemId item = ItemOf(&folder);
    if (item.IsOk()) SetItemText(item, wxString::FromUTF8(folder.name));
}

// The item is deleted and inserted again at its new place, so ids of it taken before the call are
// no longer good. The folder itself stays the same object.
void CWinTreeView::OnFolderMoved(CTreeFolder& folder, CTreeFolder& after) {
    const wxTreeItemId item = ItemOf(&folder);
    if (!item.IsOk()) return;
    const bool wasSelected = IsSelected(item);
    clearing_ = true;  // the move is no selection of the user's
    Delete(item);
    clearing_ = false;
    const wxTreeItemId parent = ItemOf(folder.parent);
    // A root as the folder to follow means the first place under the parent; otherwise the item
    // goes directly behind that folder's item.
    const wxTreeItemId moved = after.IsRoot() ? InsertFolder(folder, parent, wxTreeItemId(), true)
                                              : InsertFolder(folder, parent, ItemOf(&after), false);
    if (wasSelected) {
        // The flag makes OnSelChanged postpone the showing until the move is over, and the model
        // then decides whether there is anything new to show.
        selecting_ = true;
        SelectItem(moved);
        selecting_ = false;
    }
}

// ---- Items and folders ----

CTreeFolder* CWinTreeView::FolderOf(const wxTreeItemId& item) const {
    // Null for an invalid item and for the hidden root, so callers have to check the result.
    if (!item.IsOk()) return nullptr;
    auto* data = static_cast<FolderData*>(GetItemData(item));
    return data ? data->Folder() : nullptr;
}

wxTreeItemId CWinTreeView::ItemOf(const CTreeFolder* folder) const {
    // A null folder or one without an item gives an invalid id; callers test it with IsOk.
    return folder ? wxTreeItemId(folder->viewItem) : wxTreeItemId();
}

// ---- Selection ----

void CWinTreeView::SelectTreeFolder(CTreeFolder* folder) {
    const wxTreeItemId item = ItemOf(folder);
    if (!item.IsOk()) return;
    // Selecting the selected item again raises no event, so ShowSelected is called directly.
    if (IsSelected(item)) {
        ShowSelected();  // shown again only when another folder is shown (the model decides)
        return;
    }
    SelectItem(item);
    EnsureVisible(item);
}

void CWinTreeView::SelectFolder(int kind, int number) {
    SelectTreeFolder(model_.FindFolder(kind, number));
}

void CWinTreeView::OnSelChanged(wxTreeEvent&) {
    // Tested before selecting_, so an event from deleting items is dropped and not postponed.
    if (clearing_) return;
    if (selecting_) {
        // A selection made while one is being shown: shown once the first is done.
        CallAfter(&CWinTreeView::ShowSelected);
        return;
    }
    ShowSelected();
}

// Safe to repeat: the model answers whether the folder needs showing, so a postponed call for a
// folder already shown does not fill the list again.
void CWinTreeView::ShowSelected() {
    CTreeFolder* folder = FolderOf(GetSelection());
    if (!folder) return;
    // Set around the document's work, which can itself change the selection; such a change comes
    // back through CallAfter once this one has finished.
    selecting_ = true;
    const CFolderTree::Selection selection = model_.OnFolderSelected(folder);
    if (selection.show) {
        doc_.ShowFolder(folder->kind, folder->number);
        if (selection.kindChanged)
            if (IListView* list = doc_.ListView()) list->FillTabs(folder->kind, folder->number);
    }
    selecting_ = false;
}

// Steps through the folders of one kind and goes on to the next kind after the last one. PageUp is
// the mirror image. The plain page keys in OnKeyDown move by whole kinds instead.
void CWinTreeView::PageDown() {
    if (model_.IsLastFolder())
        SelectTreeFolder(model_.SelectNextKind());
    else
        SelectNextFolder();
}

void CWinTreeView::PageUp() {
    if (model_.IsFirstFolder())
        SelectTreeFolder(model_.SelectPrevKind());
    else
        SelectPrevFolder();
}

void CWinTreeView::ShowStock(CStock* stock) {
    // The model does the search and uses two callbacks: one selects a folder, the other tells
    // whether the list then found the stock. Without a list view the answer is no.
    model_.ShowStock(
        stock, [this](CTreeFolder* f) { SelectTreeFolder(f); },
        [this](CStock* s) {
            IListView* list = doc_.ListView();
            return list && list->SelectStock(s) != 0;
        });
}

bool CWinTreeView::HasFocus() const {
    // Only the tree window itself counts, so this is false while the focus is in another window
    // such as a label's edit field.
    return wxWindow::FindFocus() == this;
}

bool CWinTreeView::SaveTree(bool force) {
    std::string folder = dataFolder_;
    // Without a remembered folder the document is asked. If it has none either, an ordinary save
    // counts as done and a forced one as failed.
    if (folder.empty() && doc_.Data().DataFolder().Get(folder) <= 0) return !force;
    return model_.SaveTree(folder, force);
}

// ---- Folder commands ----

bool CWinTreeView::CanCreateFolder() const {
    // Needs a kind that takes user folders and a remembered folder in it, which CreateFolder
    // passes to the model.
    return IsUserFolderKind(CurrentKind()) && model_.Remembered(CurrentKind()) != nullptr;
}

bool CWinTreeView::CanEditFolder() const {
    // Stricter than creating: the remembered folder must itself be a user folder, so a root can
    // take new folders but cannot be renamed or deleted.
    return CanCreateFolder() && CFolderTree::IsUserFolder(model_.Remembered(CurrentKind()));
}

bool CWinTreeView::CreateFolder() {
    if (!CanCreateFolder()) return false;
    CTreeFolder* folder = model_.CreateFolder(model_.Remembered(CurrentKind()));
    if (!folder) return false;
    // The model has already reported the new folder through OnFolderAdded, so its item exists. It
    // is selected before the edit starts because OnBeginLabelEdit refuses folders outside the
    // current kind.
    Expand(ItemOf(model_.Root(folder->kind)));
    SelectTreeFolder(folder);
    EditLabel(ItemOf(folder));
    return true;
}

bool CWinTreeView::AskAndDeleteFolder() {
    if (!CanEditFolder()) return false;
    const int kind = CurrentKind();
    IListView* list = doc_.ListView();
    // The question is asked only when the list has rows; an empty folder is deleted at once.
    if (list && list->RowCounts().total > 0 &&
        MessageBoxYesNo(FolderDeleteQuestion(kind)) != plat::kIdYes)
        return false;
    // The list is reset while its folder still exists, and only after the user has agreed.
    if (list) list->ResetList(0);
    return DeleteShownFolder();
}

void CWinTreeView::DeleteCurrentFolder() {
    // Deletes without asking and without resetting the list; AskAndDeleteFolder does both.
    if (CanEditFolder()) DeleteShownFolder();
}

void CWinTreeView::ShowFolderTree() {
    // Climbs the parents until it meets the pane, however deeply the tree is nested; with no pane
    // above, nothing happens.
    for (wxWindow* w = GetParent(); w != nullptr; w = w->GetParent()) {
        if (auto* pane = dynamic_cast<CWinTreeButton*>(w)) {
            pane->ShowTree();
            return;
        }
    }
}

bool CWinTreeView::DeleteShownFolder() {
    // Kept in a local because the folder pointer cannot be used after the deletion.
    const int kind = CurrentKind();
    CTreeFolder* folder = model_.Remembered(kind);
    bool deleted;
    {
        // The inner block limits the busy cursor to the deletion itself, so it is gone before the
        // root is shown.
        wxBusyCursor busy;
        deleted = model_.DeleteFolder(folder);
    }
    // The kind's root is remembered now and no folder shown: the root is shown.
    if (deleted) SelectTreeFolder(model_.Remembered(kind));
    return deleted;
}

bool CWinTreeView::EditFolderName() {
    if (!CanEditFolder()) return false;
    const wxTreeItemId item = ItemOf(model_.Remembered(CurrentKind()));
    if (!item.IsOk()) return false;
    EnsureVisible(item);
    EditLabel(item);
    // True means that the edit has begun; the new name arrives later in OnEndLabelEdit.
    return true;
}

// ---- Label editing ----

void CWinTreeView::OnBeginLabelEdit(wxTreeEvent& event) {
    CTreeFolder* folder = FolderOf(event.GetItem());
    // The control can start an edit by itself, so the rule of CanEditFolder is applied again to
    // the item concerned.
    if (!CFolderTree::IsUserFolder(folder) || folder->kind != CurrentKind()) event.Veto();
}

void CWinTreeView::OnEndLabelEdit(wxTreeEvent& event) {
    // A cancelled edit leaves the model untouched.
    if (event.IsEditCancelled()) return;
    CTreeFolder* folder = FolderOf(event.GetItem());
    if (!CFolderTree::IsUserFolder(folder)) {
        event.Veto();
        return;
    }
    // The model cuts the name (first blank, 31 CP932 bytes) or keeps the old one for a text
    // that leaves none; the control sets the typed text after this event, so every user
    // folder's label is set from the model once the edit is over.
    model_.RenameFolder(folder, event.GetLabel().utf8_string());
    // The lambda holds no folder pointer, since a folder could be deleted before it runs; it reads
    // the lists afresh instead.
    CallAfter([this] {
        for (int kind :
             {FolderKind::kWatch, FolderKind::kAssets, FolderKind::kFolio, FolderKind::kAccounts})
            for (const auto& f : *model_.GetFolderList(kind)) OnFolderRenamed(*f);
    });
}

// ---- Keys and the context menu ----

void CWinTreeView::OnKeyDown(wxKeyEvent& event) {
    const bool ctrl = event.ControlDown();
    const bool shift = event.ShiftDown();
    // A return consumes the key, while a break passes it on to the control through Skip.
    switch (event.GetKeyCode()) {
        case WXK_PAGEUP:
        case WXK_PAGEDOWN:
            // With Ctrl or Shift the page keys keep the control's own behaviour.
            if (!ctrl && !shift) {
                SelectTreeFolder(event.GetKeyCode() == WXK_PAGEDOWN ? model_.SelectNextKind()
                                                                    : model_.SelectPrevKind());
                return;  // the control's own paging would move the selection again
            }
            break;
        case WXK_TAB:
            // Tab is consumed even when no neighbour is set.
            if (shift) {
                if (neighbours_.focusForm) neighbours_.focusForm();
            } else if (neighbours_.focusList) {
                neighbours_.focusList();
            }
            return;
        case WXK_LEFT:
        case WXK_RIGHT:
            if (ctrl) {
                // Not passed on: this control would move the selection to another folder.
                if (neighbours_.stepSheet)
                    neighbours_.stepSheet(event.GetKeyCode() == WXK_LEFT ? -1 : 1);
                return;
            }
            break;
        case WXK_DELETE:
            // Sent as a command, so the key takes the same path as a menu choice; the key event is
            // still passed on afterwards.
            if (!ctrl && !shift) SendCommand(cmd::kDelete);
            break;
        default:
            break;
    }
    event.Skip();
}

void CWinTreeView::OnRightDown(wxMouseEvent& event) {
    SetFocus();
    int flags = 0;
    const wxTreeItemId item = HitTest(event.GetPosition(), flags);
    // The clicked folder is selected before the menu opens, so the menu's commands act on it. A
    // click on empty space keeps the selection.
    if (item.IsOk()) SelectItem(item);
    ShowContextMenu(event.GetPosition());
}

void CWinTreeView::OnContextMenu(wxContextMenuEvent& event) {
    // The menu key: at the selected item.
    wxPoint at = event.GetPosition() == wxDefaultPosition ? wxPoint(8, 8)
                                                          : ScreenToClient(event.GetPosition());
    wxRect rect;
    // A default position means the menu was called by key. The menu then opens below the selected
    // label, or at 8, 8 when there is no visible selection; mouse positions come in screen
    // coordinates and are converted above.
    if (event.GetPosition() == wxDefaultPosition && GetSelection().IsOk() &&
        GetBoundingRect(GetSelection(), rect, true))
        at = rect.GetBottomLeft();
    ShowContextMenu(at);
}

void CWinTreeView::ShowContextMenu(const wxPoint& client) {
    RunContextMenu(this, 205, client);
}

void CWinTreeView::SendCommand(int id) {
    if (wxWindow* top = wxGetTopLevelParent(this)) {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(top);
        // Handled at once, before SendCommand returns, so the tree may already have changed when
        // the caller goes on.
        top->GetEventHandler()->ProcessEvent(command);
    }
}

// ---- Drag and drop ----

void CWinTreeView::OnBeginDrag(wxTreeEvent& event) {
    const wxTreeItemId item = event.GetItem();
    if (!item.IsOk()) return;
    // Selecting first makes the dragged folder's kind the current one, which the check below
    // requires.
    SelectTreeFolder(FolderOf(item));
    CTreeFolder* folder = FolderOf(item);
    if (!CFolderTree::IsUserFolder(folder) || folder->kind != CurrentKind()) return;
    DragPayload payload;
    payload.folderKind = folder->kind;
    payload.folderNumber = folder->number;
    // The slot keeps what is dragged and the drag data carries only the token, so Begin and End
    // must stay paired around the drag.
    const std::string token = TheDragSlot().Begin(DragKind::kFolder, payload);
    std::unique_ptr<wxDataObject> data(MakeDragData(DragKind::kFolder, token));
    wxDropSource source(*data, this);
    // Blocks until the drag is over, and the drop on this tree runs inside the call. The slot can
    // therefore be ended straight after it, whatever the outcome.
    source.DoDragDrop(wxDrag_DefaultMove);
    TheDragSlot().End(token);
    EndDragOver();
}

int CWinTreeView::DragOver(DragSource source, const LiveDrag& live, const wxPoint& point,
                           bool ctrl) {
    int flags = 0;
    wxTreeItemId item = HitTest(point, flags);
    // A hit test can also return an item for a point beside its label or picture; such a point
    // counts as empty space.
    if (!(flags & wxTREE_HITTEST_ONITEM)) item = wxTreeItemId();
    // The highlight is touched only when the pointer reaches another item, so moving within one
    // item repaints nothing.
    if (item != highlighted_) {
        if (highlighted_.IsOk()) SetItemDropHighlight(highlighted_, false);
        if (item.IsOk()) SetItemDropHighlight(item, true);
        highlighted_ = item;
    }
    // A dragged folder is looked up by kind and number, since the drag carries no pointer to it;
    // for stock rows it stays null.
    const CTreeFolder* dragged = source == DragSource::kFolder
                                     ? model_.FindFolder(live.folderKind, live.folderNumber)
                                     : nullptr;
    return GetDropEffect(model_, FolderOf(item), source, dragged, ctrl);
}

int CWinTreeView::DropAt(const LiveDrag& live, const wxPoint& point, bool ctrl) {
    // The highlight goes before the drop, because moving a folder deletes its item and would leave
    // highlighted_ stale.
    EndDragOver();
    int flags = 0;
    wxTreeItemId item = HitTest(point, flags);
    if (!(flags & wxTREE_HITTEST_ONITEM)) item = wxTreeItemId();
    // The target comes from a fresh hit test at the drop point, not from the item last
    // highlighted.
    return Drop(model_, *dropDoc_, FolderOf(item), live.token, live, ctrl);
}

void CWinTreeView::EndDragOver() {
    if (highlighted_.IsOk()) SetItemDropHighlight(highlighted_, false);
    highlighted_ = wxTreeItemId();
    // The next drag starts its scrolling state afresh.
    autoScroll_.Reset();
}

void CWinTreeView::AutoScrollAt(const wxPoint& point) {
    const wxSize client = GetClientSize();
    const CTreeAutoScroll::Lines lines =
        autoScroll_.Step(point.x, point.y, client.GetWidth(), client.GetHeight());
    if (lines.dx == 0 && lines.dy == 0) return;
    // One line is one item's height (the first visible item's), in scroll units.
    int unitX = 1, unitY = 1;
    // A unit of zero is possible for a direction that does not scroll, so the divisions below use
    // at least 1.
    GetScrollPixelsPerUnit(&unitX, &unitY);
    int lineHeight = unitY;
    wxRect rect;
    const wxTreeItemId first = GetFirstVisibleItem();
    if (first.IsOk() && GetBoundingRect(first, rect)) lineHeight = rect.GetHeight();
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    // An item 20 pixels high with units of 10 gives steps of 2, so one line up from view start 7
    // scrolls to 5. An item lower than a unit would give 0 and is raised to 1, so each step moves.
    const int stepY = std::max(1, lineHeight / std::max(1, unitY));
    const int stepX = std::max(1, lineHeight / std::max(1, unitX));
    Scroll(x + lines.dx * stepX, y + lines.dy * stepY);
}
