#include "views/TreePreview.h"

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>

#include "app/core/QuoDoc.h"
#include "views/TreeButton.h"
#include "views/TreeView.h"

const std::vector<std::string>& TreePreviewStates() {
    static const std::vector<std::string> states = {"tree", "tree-find-tab"};
    return states;
}

CWinTreeButton* BuildTreePreview(wxWindow* parent, CQuoDoc& doc, const std::string& state) {
    const auto& states = TreePreviewStates();
    if (std::find(states.begin(), states.end(), state) == states.end()) return nullptr;
    auto* pane = CreateTreePane(parent, doc);
    CWinTreeView& tree = *pane->TreeView();
    std::string folder;
    doc.Data().DataFolder().Get(folder);
    tree.BuildTree(folder, false);
    // A user's folders, as a watch list and a portfolio hold them.
    CFolderTree& model = tree.Model();
    for (const char* name : {"自動車", "半導体", "高配当"}) {
        if (model.FolderCount(FolderKind::kWatch) > 3) break;
        model.RenameFolder(model.CreateFolder(model.Root(FolderKind::kWatch)), name);
    }
    if (model.FolderCount(FolderKind::kFolio) == 1)
        model.RenameFolder(model.CreateFolder(model.Root(FolderKind::kFolio)), "長期保有");
    tree.SelectFolder(FolderKind::kWatch, 1);
    if (state == "tree-find-tab") pane->ShowFind();
    return pane;
}

wxImage CaptureTreePane(CWinTreeButton* pane) {
    pane->Refresh();
    pane->Update();
    const wxRect rect = pane->GetScreenRect();
    wxBitmap bitmap(std::max(1, rect.width), std::max(1, rect.height), 24);
    {
        wxMemoryDC memory(bitmap);
        wxScreenDC screen;
        memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    return bitmap.ConvertToImage();
}
