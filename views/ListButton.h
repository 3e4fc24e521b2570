// The list pane of the main window: CWinListBase, the container the frame's splitter holds,
// whose one child CWinListButton stacks the stock list (CWinListView) above the sheet tabs
// (CWinTabCtrl). The pane remembers the sheet of each folder kind (views/core/ListTabs.h),
// rebuilds the tabs when the tree moves to another kind, and asks for the list to be filled
// again when the sheet changes (the ShowSheet seam: IListPeers::ShowSheet, or a function set
// here, until the document's ShowSheet exists).
//
// CreateListPane is the one call the frame makes: the container on its parent, registered
// with the document (list view, list tab pane) and, given a bridge, as the list's receiver of
// the update messages. UI thread only.
#pragma once

#include <functional>

#include <wx/panel.h>

#include "doc/ViewInterfaces.h"
#include "gui/TabCtrl.h"
#include "views/core/ListTabs.h"

class CQuoDoc;
class CUiBridge;
class CWinListView;
class IListPeers;

class CWinListButton : public CTabPane {
public:
    CWinListButton(wxWindow* parent, CQuoDoc& doc, IListPeers* peers);
    ~CWinListButton() override;

    CWinListView* ListView() const { return list_; }
    void SetPeers(IListPeers* peers);
    // Replaces the ShowSheet seam (tests and the screenshot program fill the list here).
    void SetShowSheet(std::function<void()> show) { showSheet_ = std::move(show); }

    // The tabs of folder kind 0-9 (another kind: none); folder: the shown folder's number,
    // which in kinds 1 and 3 may choose the kind's sheet.
    void FillTabs(int kind, int folder = 0);
    int CurrentKind() const { return kind_; }
    uint32_t RememberedSheet(int kind) const { return sheets_.RememberedSheet(kind); }
    // A sheet of the kind's tabs other than the remembered one: remembered, its tab selected,
    // the list filled again. False when nothing changed.
    bool SelectSheet(int kind, uint32_t sheet);
    void NextSheet();
    void PrevSheet();

private:
    void OnTabChanged(wxCommandEvent& event);
    bool OnStripKey(wxKeyEvent& event);
    void ShowSheet();
    // The remembered sheet of the current kind changed: its tab selected, the list filled.
    void SheetChanged();

    CQuoDoc& doc_;
    IListPeers* peers_;
    CListSheets sheets_;
    CWinListView* list_ = nullptr;
    int kind_ = -1;
    std::function<void()> showSheet_;
};

class CWinListBase : public wxPanel {
public:
    CWinListBase(wxWindow* parent, CQuoDoc& doc, IListPeers* peers = nullptr,
                 CUiBridge* bridge = nullptr);
    ~CWinListBase() override;

    CWinListButton* Button() const { return button_; }
    CWinListView* ListView() const;

private:
    CWinListButton* button_ = nullptr;
    CUiBridge* bridge_ = nullptr;
};

// The list pane on parent for the document: what the frame puts into its list pane.
CWinListBase* CreateListPane(wxWindow* parent, CQuoDoc& doc, IListPeers* peers = nullptr,
                             CUiBridge* bridge = nullptr);
