// What the command handlers need of the folder tree beyond ITreeView: its model (folder counts,
// the data folder's export and import) and the deletion of the current folder together with
// its window's items. The tree window implements it next to ITreeView; the handlers find it on
// the registered tree view (dynamic_cast), so a tree view without it simply does not offer
// these commands: the commands then do nothing.
//
// Threads: UI thread only.
#pragma once

class CFolderTree;

class ITreeFolderOps {
public:
    virtual ~ITreeFolderOps() = default;
    virtual CFolderTree& FolderModel() = 0;
    // Deletes the current user folder (not a root) with its rows, as the tree's own delete does.
    virtual void DeleteCurrentFolder() = 0;
    // The tree pane shows the folder tree again in place of the find view.
    virtual void ShowFolderTree() = 0;
};
