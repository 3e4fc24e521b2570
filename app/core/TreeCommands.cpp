// The folder tree's rules: folders are made in the user's own lists, and only their
// sub-folders are deleted and renamed; F2 renames a folder with the tree focused and otherwise
// goes to the form's memo. Their handlers: app/TreeHandlers.cpp.
#include "app/core/CommandArea.h"
#include "doc/CommandIds.h"

namespace {

using namespace cmdrule;

CommandStatus FolderCreate(int, const CommandState& s) {
    return Enabled(s.ShowsUserList() && s.HasFolder());
}
CommandStatus FolderEdit(int, const CommandState& s) {
    return Enabled(s.FolderEditable());
}
CommandStatus Rename(int, const CommandState& s) {
    return Enabled(s.focus != CommandFocus::kTree || s.FolderEditable());
}

}  // namespace

const CommandArea& TreeCommandArea() {
    using namespace cmd;
    static const CommandArea area = [] {
        CommandArea a("tree");
        a.Add(kFolderCreate, FolderCreate);
        a.Add({kFolderDelete, kFolderRename}, FolderEdit);
        a.Add(kRename, Rename);
        a.Add(kFind, Always);
        return a;
    }();
    return area;
}
