// The two watch-list entry dialogs, modal, over their models (dialogs/core/AddSelectModel.h):
// CDlgAddSelect adds one stock at a time with its targets and comment until "終了" or Esc;
// CDlgAddSelect2 adds the list's selected rows to one folder and closes. Both show the
// watch-list folders in a tree (images 0 and 1 of the folder pictures).
#pragma once

#include <memory>
#include <vector>

#include <wx/listbox.h>
#include <wx/treectrl.h>

#include "dialogs/DlgBase.h"
#include "dialogs/DlgTradeKit.h"
#include "dialogs/core/AddSelectModel.h"

class CFolderTree;
class CQuoDoc;
class CQuote;

class CDlgAddSelect : public CDlgBase {
public:
    CDlgAddSelect(CQuoDoc* document, wxWindow* parent);
    ~CDlgAddSelect() override;

    CAddSelectModel& Model() { return *model_; }
    // Controls to model and back (tests set controls, then press buttons).
    void CopyFromControls();
    void CopyToControls();

private:
    void OnCodeText(wxCommandEvent& event);
    void OnResultClick(wxMouseEvent& event);
    void OnTreeSelection(wxTreeEvent& event);

    std::unique_ptr<CAddSelectModel> model_;
    wxTreeCtrl* tree_ = nullptr;
    std::vector<wxTreeItemId> items_;
    wxListBox* results_ = nullptr;
    CFieldWindows windows_{this};
    bool copying_ = false;
};

class CDlgAddSelect2 : public CDlgBase {
public:
    CDlgAddSelect2(CQuoDoc* document, wxWindow* parent);
    ~CDlgAddSelect2() override;

    CAddSelect2Model& Model() { return *model_; }

private:
    std::unique_ptr<CAddSelect2Model> model_;
    wxTreeCtrl* tree_ = nullptr;
    std::vector<wxTreeItemId> items_;
};

// The folder tree of both: the root item, then the others as its children, each with its
// item index as data; the chosen item selected. Returns the items in order.
std::vector<wxTreeItemId> FillWatchFolderTree(wxTreeCtrl* tree,
                                              const std::vector<WatchFolderItem>& folders,
                                              int chosen);

// kWatchAdd: 504 with fewer than two rows selected, else 505; modal.
void RunAddSelectDialog(wxWindow* parent, CQuoDoc& doc);
