// The folder tree's model: the ten folder kinds, each a list of folders in number order with
// its root as number 0, the user's folders of the watch list (kind 0), the portfolio (6) and
// the accounts (7) with their folder files, and the selection state the document and the list
// read. The tree window shows this model and forwards its input; it follows the model's
// changes through IFolderTreeObserver.
//
// Invariants:
//   - a folder's number is its index in its kind's list; the rows of the watch list, the
//     portfolio and the history refer to folders by number, so every change of the user
//     folders renumbers the documents' rows the same way (DeleteFolder, MoveFolder);
//   - asset folder n (kind 5) carries the name of portfolio folder n, for every n;
//   - user folder names are FolderNameOf names: no white space, never empty, at most 31 CP932
//     bytes;
//   - the remembered folder of every kind is a folder of that kind (its root after a build or
//     when the remembered folder goes), and the shown folder is a live folder or none.
// Folders are owned by their lists and keep their address until removed, so the window may
// keep a pointer per item.
//
// Threads: UI thread only. SaveTree may run while the caller holds the record lock exclusively
// (the document's close with a stuck worker): it reads no record and takes no lock.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/universe/DocCom.h"

class CDocFolio;
class CDocHist;
class CDocSelect;
class CStock;

// The kinds the universe's header leaves out.
namespace FolderKind {
constexpr int kAssets = 5;    // 資産状況
constexpr int kFolio = 6;     // ポートフォリオ
constexpr int kAccounts = 7;  // 口座管理
constexpr int kCount = 10;
}  // namespace FolderKind

// The roots in the order the tree shows them (and Page Up/Down walks them).
inline constexpr std::array<int, FolderKind::kCount> kRootDisplayOrder = {0, 8, 9, 1, 5,
                                                                          6, 7, 2, 3, 4};

// Whether the kind holds user folders (watch list, portfolio, accounts).
constexpr bool IsUserFolderKind(int kind) {
    return kind == FolderKind::kWatch || kind == FolderKind::kFolio ||
           kind == FolderKind::kAccounts;
}

struct CTreeFolder {
    int kind = -1;
    int imageBase = 0;              // the item shows image 2 x base, and 2 x base + 1 when selected
    int number = 0;                 // index in the kind's list; 0 is the root
    std::string name;               // UTF-8, at most 31 CP932 bytes
    CTreeFolder* parent = nullptr;  // null for a root
    void* viewItem = nullptr;       // the window's handle of the folder's item; never read here

    bool IsRoot() const { return number == 0; }
};

using FolderList = std::vector<std::unique_ptr<CTreeFolder>>;

// What the window does to follow the model. Folders reported added are appended last under
// their parent. A removed folder is out of its list (the others renumbered) but still alive
// during the call, so that the window can find its item; selecting another item from within a
// call is safe.
class IFolderTreeObserver {
public:
    virtual ~IFolderTreeObserver() = default;
    virtual void OnTreeCleared() = 0;  // a rebuild begins: delete every item (folders still live)
    virtual void OnTreeRebuilt() = 0;  // every folder is new: insert all items
    virtual void OnFolderAdded(CTreeFolder& folder) = 0;
    virtual void OnFolderRemoved(CTreeFolder& folder) = 0;
    virtual void OnFolderRenamed(CTreeFolder& folder) = 0;
    // The folder now stands right after `after` under their root (first when `after` is it).
    virtual void OnFolderMoved(CTreeFolder& folder, CTreeFolder& after) = 0;
};

// The documents that keep rows by user folder number; any may be null (nothing renumbered).
struct FolderDocuments {
    CDocSelect* watch = nullptr;
    CDocFolio* folio = nullptr;
    CDocHist* history = nullptr;
};

class CFolderTree {
public:
    static constexpr const char* kNewFolderName = "新しいフォルダ";
    // The folder files, one per user kind.
    enum TreeFile { kWatchFile, kFolioFile, kAccountFile, kTreeFiles };
    static constexpr const char* kFileNames[kTreeFiles] = {"STREE.DAT", "PTREE.DAT", "HTREE.DAT"};
    static constexpr int kFileKinds[kTreeFiles] = {FolderKind::kWatch, FolderKind::kFolio,
                                                   FolderKind::kAccounts};

    // The universe gives the sector folders (none without one). The history takes its
    // account names from this tree (CDocHist::SetAccountNames) until the tree is destroyed:
    // one tree per history at a time.
    explicit CFolderTree(const CDocCom* universe = nullptr, FolderDocuments docs = {});
    ~CFolderTree();
    CFolderTree(const CFolderTree&) = delete;
    CFolderTree& operator=(const CFolderTree&) = delete;

    void SetObserver(IFolderTreeObserver* observer) { observer_ = observer; }

    // ---- Building and the folder files ----
    // Builds every folder: the roots, the 12 market groups and 4 ranking scopes, the folders
    // of STREE.DAT, the sticky notes, those of PTREE.DAT (as asset and portfolio folders),
    // those of HTREE.DAT, the sector folders (numbered from 13 across the groups), the 13
    // rankings of each scope (5 + 13 x scope + r), the 19 alert folders and the memo periods.
    // The files are read from `folder`. Every remembered folder becomes its kind's root; the
    // shown folder none. With reload (the import) all three files are marked dirty, so that
    // the next save writes them. The history and the portfolio load afterwards (the caller).
    void BuildTree(const std::string& folder, bool reload);
    bool IsBuilt() const { return built_; }
    bool IsDirty(TreeFile file) const { return dirty_[file]; }
    // Writes the folder files into `folder`, STREE, PTREE, HTREE in turn: unless forced,
    // nothing before the first build and only the dirty files. A file that fails is reported
    // ("ファイルの書き込みに失敗しました"), keeps its old file and .BAK, and the next is still
    // written. False when any file failed.
    bool SaveTree(const std::string& folder, bool force);

    // ---- Folders ----
    // The kind's list, null outside 0-9.
    const FolderList* GetFolderList(int kind) const;
    CTreeFolder* Root(int kind) const;
    // Null when the kind has no folder of that number.
    CTreeFolder* FindFolder(int kind, int number) const;
    // Folders of the kind, its root included (0 outside 0-9).
    int FolderCount(int kind) const;
    // The name of account folder `number` (kind 7), null when there is none.
    const std::string* GetFolderName(int number) const;

    // ---- Selection ----
    // Kind of the folder last selected; -1 until the first selection.
    int CurrentKind() const { return currentKind_; }
    CTreeFolder* Remembered(int kind) const;
    // The folder the list shows, null until the first selection and after it was deleted.
    CTreeFolder* ShownFolder() const { return shown_; }
    int CurrentFolderNumber() const { return shown_ ? shown_->number : -1; }

    struct Selection {
        bool show = false;         // the document shows the folder (ShowFolder)
        bool kindChanged = false;  // and then the list rebuilds its sheet tabs for the kind
    };
    // The tree selected a folder (any cause, programmatic too): it becomes its kind's
    // remembered folder and, unless it is already shown, the shown folder.
    Selection OnFolderSelected(CTreeFolder* folder);

    // ---- Navigation (list keys and buttons); each is off while the find pane shows ----
    void SetFindShown(bool shown) { findShown_ = shown; }
    bool IsFindShown() const { return findShown_; }
    // The folder to select: after or before the remembered folder of the current kind in its
    // list; null at either end.
    CTreeFolder* SelectNextFolder() const;
    CTreeFolder* SelectPrevFolder() const;
    // The remembered folder of the next or previous root in display order; null after kind 4
    // or before kind 0.
    CTreeFolder* SelectNextKind() const;
    CTreeFolder* SelectPrevKind() const;
    bool IsFirstFolder() const;
    bool IsLastFolder() const;

    // Brings a stock into view: its watch-list folder (unless a market folder is shown), else
    // the current kind's remembered folder when that lists it, else its market folder. select
    // selects a folder in the tree (which shows it); selectRow has the list select the stock's
    // row and says whether it is there.
    void ShowStock(CStock* stock, const std::function<void(CTreeFolder*)>& select,
                   const std::function<bool(CStock*)>& selectRow);

    // ---- User folders (kinds 0, 6, 7) ----
    // A user folder, not a root: its name may be edited, it may be deleted or dragged.
    static bool IsUserFolder(const CTreeFolder* folder) {
        return folder && IsUserFolderKind(folder->kind) && !folder->IsRoot();
    }
    // Adds "新しいフォルダ" last under the root of the parent's kind; null for another kind.
    // The window then expands the root, selects the folder and starts editing its name.
    CTreeFolder* CreateFolder(CTreeFolder* parent);
    // The folder takes FolderNameOf(text). Refused (false, the old name stays) for a folder
    // that is no user folder or a text that leaves no name.
    bool RenameFolder(CTreeFolder* folder, std::string_view text);
    // Removes a user folder: the folders after it and the rows of its document (which drops
    // the folder's rows) move down one. False when it is no user folder of this tree.
    bool DeleteFolder(CTreeFolder* folder);
    // Moves a user folder to stand right after the target (the root: first), renumbering the
    // folders between and the rows of its document: folder 5 onto 2 becomes 3, 2 onto 5
    // becomes 5. Nothing (true) when the dragged folder is a root, the target itself or the
    // folder just before it. False when the two are not of one user kind of this tree.
    bool MoveFolder(CTreeFolder* dragged, CTreeFolder* target);
    // Asset folder n takes the name of portfolio folder n, for every n; extra ones go.
    void RefreshAssetFolders();

private:
    CTreeFolder* AddFolder(int kind, int imageBase, CTreeFolder* parent, std::string name);
    std::unique_ptr<CTreeFolder> DetachFolder(CTreeFolder* folder);
    void RemoveFolder(CTreeFolder* folder);
    void Clear();
    void MarkDirty(int kind);
    void Forget(CTreeFolder* folder);  // the folder goes: nothing may point at it

    const CDocCom* universe_;
    FolderDocuments docs_;
    IFolderTreeObserver* observer_ = nullptr;
    std::array<FolderList, FolderKind::kCount> lists_;
    std::array<CTreeFolder*, FolderKind::kCount> remembered_{};
    CTreeFolder* shown_ = nullptr;
    int currentKind_ = -1;
    bool built_ = false;
    bool findShown_ = false;
    std::array<bool, kTreeFiles> dirty_{};
};
