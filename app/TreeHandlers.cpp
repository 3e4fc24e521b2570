// The folder tree's handlers: making, deleting and renaming folders through the tree window,
// F2 (the tree's folder name, else the form's memo) and the find view. Their rules:
// app/core/TreeCommands.cpp.
#include "app/CommandHandlers.h"

#include "app/MainFrame.h"
#include "doc/QuoDoc.h"
#include "views/TreeButton.h"
#include "views/TreeView.h"

using namespace cmd;

namespace {

void FolderCommand(CCommandHandlers& h, int id) {
    CWinTreeView* tree = h.TreeWindow();
    if (tree == nullptr) return;
    switch (id) {
        case kFolderCreate:
            tree->CreateFolder();
            break;
        case kFolderDelete:
            if (tree->AskAndDeleteFolder()) h.Refresh(true);
            break;
        case kFolderRename:
            tree->EditFolderName();
            break;
        default:
            break;
    }
}

void Rename(CCommandHandlers& h, int) {
    if (h.Focus() == CommandFocus::kTree) {
        if (CWinTreeView* tree = h.TreeWindow()) tree->EditFolderName();
        return;
    }
    if (IFormView* form = h.Doc().FormView()) form->FocusMemo();
}

// Ctrl+F: the tree pane shows the find view with the list's current stock.
void Find(CCommandHandlers& h, int) {
    if (CWinTreeButton* pane = h.TreePane()) pane->ShowFind();
}

}  // namespace

void RegisterTreeHandlers(CCommandHandlers& h, CommandHandlerTable& table) {
    const CommandArea& area = TreeCommandArea();
    table.Add(area, {kFolderCreate, kFolderDelete, kFolderRename}, With(h, FolderCommand));
    table.Add(area, kRename, With(h, Rename));
    table.Add(area, kFind, With(h, Find));
}
