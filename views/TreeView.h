// CWinTreeView: the folder tree of the main window's left pane, a wxTreeCtrl over the folder
// model (doc/FolderTree.h), which decides every folder, number and name. This window
// shows the model's folders as items (the item data points at the folder), turns selection,
// label editing, keys, the context menu and drags into model and document calls, and follows
// the model's changes as its observer. It is the document's tree view (ITreeView) and saves
// the folder files for the document's SaveDataFiles.
//
// Invariants: every folder of the model has one item, whose data points at it, and
// folder->viewItem is that item's id; the selection changes the shown folder only once per
// change (a programmatic SelectItem fires the change event as well; a guard drops the echo).
//
// Drag and drop: folders are dragged with the drag slot's token (gui/DragData.h); the tree is
// a drop target for list rows, rows of the notified-stocks window and its own folders, whose
// effect and action come from views/core/TreeDrop.h. UI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/timer.h>
#include <wx/treectrl.h>

#include "doc/FolderTree.h"
#include "doc/TreeFolderOps.h"
#include "doc/ViewInterfaces.h"
#include "views/core/TreeDrop.h"

class CQuoDoc;

// The texts the folder deletion asks with, by kind (0, 6, 7).
const char* FolderDeleteQuestion(int kind);

// The picture size of the tree's items for the DPI flags: 32, 20 or 16.
int TreeImageSize(unsigned appFlags);

class CWinTreeView : public wxTreeCtrl,
                     public ITreeView,
                     public ITreeFolderOps,
                     private IFolderTreeObserver {
public:
    CWinTreeView(wxWindow* parent, CQuoDoc& doc);
    ~CWinTreeView() override;

    CFolderTree& Model() { return model_; }
    const CFolderTree& Model() const { return model_; }

    // The first update once the document has started: the tree from the data folder's files,
    // then the history and the portfolio, then root 0 selected (which shows it).
    void InitialUpdate();
    // Builds every folder again from `folder`'s files (reload: the import; all three files
    // are then written at the next save). Roots 0, 2, 3, 6 and 4 expanded.
    void BuildTree(const std::string& folder, bool reload);

    // ---- ITreeView ----
    int CurrentKind() const override { return model_.CurrentKind(); }
    int CurrentFolderNumber() const override { return model_.CurrentFolderNumber(); }
    void SelectFolder(int kind, int number) override;
    bool SaveTree(bool force) override;
    bool HasFocus() const override;

    // ---- Selection and navigation ----
    // Selects the folder's item (which shows the folder); null does nothing.
    void SelectTreeFolder(CTreeFolder* folder);
    CTreeFolder* FolderOf(const wxTreeItemId& item) const;
    wxTreeItemId ItemOf(const CTreeFolder* folder) const;
    // The list's previous and next buttons and page keys (nothing while the find view shows).
    void SelectNextFolder() { SelectTreeFolder(model_.SelectNextFolder()); }
    void SelectPrevFolder() { SelectTreeFolder(model_.SelectPrevFolder()); }
    // Page Down/Up from the list: the next kind at the kind's last folder, else the next folder.
    void PageDown();
    void PageUp();
    void ShowStock(CStock* stock);

    // ---- Folder commands (the main frame's handlers call these) ----
    // The current kind is 0, 6 or 7 with a folder shown (create), not its root (delete, rename).
    bool CanCreateFolder() const;
    bool CanEditFolder() const;
    // kFolderCreate: a new folder under the kind's root, selected, in label editing. False: none
    // made.
    bool CreateFolder();
    // kFolderDelete: asks (when the list shows rows), empties the list and deletes the current
    // folder. False when nothing was deleted.
    bool AskAndDeleteFolder();
    // ---- ITreeFolderOps (the command handlers, which ask first) ----
    CFolderTree& FolderModel() override { return model_; }
    void DeleteCurrentFolder() override;
    void ShowFolderTree() override;
    // kFolderRename, and kRename with the focus on the tree: editing of the current folder's name.
    bool EditFolderName();

    // ---- Neighbours (the pane sets them) ----
    struct Neighbours {
        std::function<void()> focusList;     // Tab
        std::function<void()> focusForm;     // Shift+Tab
        std::function<void(int)> stepSheet;  // Ctrl+Left (-1) and Ctrl+Right (+1)
    };
    void SetNeighbours(Neighbours n) { neighbours_ = std::move(n); }

    // ---- Drops (the drop target and the tests) ----
    // The effect of the live drag over client point (x, y) with Ctrl as given; the item under
    // the point becomes the drop-highlighted one.
    int DragOver(DragSource source, const LiveDrag& live, const wxPoint& point, bool ctrl);
    int DropAt(const LiveDrag& live, const wxPoint& point, bool ctrl);
    void EndDragOver();
    // One auto-scroll step for the pointer at the client point (timer and motion).
    void AutoScrollAt(const wxPoint& point);

private:
    // Deletes the current user folder and shows the kind's root; false when none was deleted.
    bool DeleteShownFolder();
    // IFolderTreeObserver
    void OnTreeCleared() override;
    void OnTreeRebuilt() override;
    void OnFolderAdded(CTreeFolder& folder) override;
    void OnFolderRemoved(CTreeFolder& folder) override;
    void OnFolderRenamed(CTreeFolder& folder) override;
    void OnFolderMoved(CTreeFolder& folder, CTreeFolder& after) override;

    wxTreeItemId InsertFolder(CTreeFolder& folder, const wxTreeItemId& parent,
                              const wxTreeItemId& previous, bool first);
    void SetUiFont();
    void LoadImages();
    void OnSelChanged(wxTreeEvent& event);
    void OnItemExpanding(wxTreeEvent& event);
    void OnBeginLabelEdit(wxTreeEvent& event);
    void OnEndLabelEdit(wxTreeEvent& event);
    void OnBeginDrag(wxTreeEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void ShowContextMenu(const wxPoint& client);
    void SendCommand(int id);
    void ShowSelected();

    CQuoDoc& doc_;
    CFolderTree model_;
    std::unique_ptr<IDropDocument> dropDoc_;
    Neighbours neighbours_;
    CTreeAutoScroll autoScroll_;
    wxTreeItemId highlighted_;
    std::string dataFolder_;
    bool selecting_ = false;  // inside a selection change: the echo of SelectItem is dropped
    bool clearing_ = false;   // items are being deleted: no selection is shown
};
