/*
 * Builds a tree pane with sample folders, puts it into one of two named states and copies its
 * pixels from the screen. BuildTreePreview creates and fills the pane, then leaves the state to
 * ApplyTreePreview, which also works alone on a pane already built. CaptureTreePane comes last,
 * once the pane is visible.
 */
#include "views/TreePreview.h"

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>

#include "doc/QuoDoc.h"
#include "views/TreeButton.h"
#include "views/TreeView.h"

const std::vector<std::string>& TreePreviewStates() {
    static const std::vector<std::string> states = {"tree", "tree-find-tab"};
    return states;
}

bool ApplyTreePreview(CWinTreeButton* pane, const std::string& state) {
    const auto& states = TreePreviewStates();
    if (std::find(states.begin(), states.end(), state) == states.end()) return false;
    CWinTreeView& tree = *pane->TreeView();
    // A user's folders, as a watch list and a portfolio hold them.
    CFolderTree& model = tree.Model();
    // A count of 1 is the root alone, so folders are added only to an empty kind and a second call
    // adds no more.
    if (model.FolderCount(FolderKind::kWatch) == 1)
        for (const char* name : {"自動車", "半導体", "高配当"})
            model.RenameFolder(model.CreateFolder(model.Root(FolderKind::kWatch)), name);
    if (model.FolderCount(FolderKind::kFolio) == 1)
        model.RenameFolder(model.CreateFolder(model.Root(FolderKind::kFolio)), "長期保有");
    tree.Expand(tree.ItemOf(model.Root(FolderKind::kFolio)));
    tree.SelectFolder(FolderKind::kWatch, 1);
    if (state == "tree-find-tab") pane->ShowFind();
    return true;
}

CWinTreeButton* BuildTreePreview(wxWindow* parent, CQuoDoc& doc, const std::string& state) {
    const auto& states = TreePreviewStates();
    // Checked before the pane is created, so an unknown state leaves no window behind on parent.
    if (std::find(states.begin(), states.end(), state) == states.end()) return nullptr;
    auto* pane = CreateTreePane(parent, doc);
    std::string folder;
    doc.Data().DataFolder().Get(folder);
    pane->TreeView()->BuildTree(folder, false);
    ApplyTreePreview(pane, state);
    return pane;
}

wxImage CaptureTreePane(CWinTreeButton* pane) {
    pane->Refresh();
    pane->Update();
    const wxRect rect = pane->GetScreenRect();
    // A bitmap needs at least one pixel each way, even for a pane of no size.
    wxBitmap bitmap(std::max(1, rect.width), std::max(1, rect.height), 24);
    {
        // The inner block ends the memory DC, which releases the bitmap before it is converted.
        wxMemoryDC memory(bitmap);
        wxScreenDC screen;
        memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    return bitmap.ConvertToImage();
}
