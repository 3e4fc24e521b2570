// The tree pane of the main window: CWinTreeButton holds the folder tree (CWinTreeView) and the
// find view (CWinFindView) in one place, taking turns, above a tab strip with "登録情報" (the
// tree) and "銘柄検索" (the find view). What switching decides is in views/core/TreePane.h.
//
// CTreeListPeers is what the list pane is given to reach the tree pane and the document:
// the tree's folder steps, the focus moves to the tree or the find view, and the document's
// sheet fill. UI thread only.
#pragma once

#include <functional>

#include <wx/panel.h>
#include <wx/weakref.h>

#include "doc/ViewInterfaces.h"
#include "gui/TabCtrl.h"
#include "views/ListPeers.h"

class CQuoDoc;
class CStock;
class CWinFindView;
class CWinTreeView;

class CWinTreeButton : public CTabPane {
public:
    CWinTreeButton(wxWindow* parent, CQuoDoc& doc);
    ~CWinTreeButton() override;

    CWinTreeView* TreeView() const { return tree_; }
    // The find view is made at its first use, hidden: a start makes only the tree.
    CWinFindView* FindView();
    // The stock the find view's similar search starts from, kept for it until it is made.
    void SetFindReference(CStock* stock);

    // The first update once the document has started (the tree's).
    void InitialUpdate();

    // Ctrl+F, tab 1, Ctrl+Tab: the find view, the search results' folder selected, the list's
    // current stock handed over (none: the focus goes into the find view).
    void ShowFind();
    // Esc, tab 0, Ctrl+Shift+Tab: back to the tree, which takes the focus.
    void ShowTree();
    bool IsFindShown() const;
    // The tree or, while it shows, the find view takes the focus.
    void FocusTreeOrFind();

    // The windows next to the pane: Tab, Shift+Tab and Ctrl+Left/Right in the tree and strip.
    struct Neighbours {
        std::function<void()> focusList;
        std::function<void()> focusForm;
        std::function<void(int)> stepSheet;
    };
    void SetNeighbours(const Neighbours& n);

private:
    void OnTabChanged(wxCommandEvent& event);
    bool OnStripKey(wxKeyEvent& event);

    CQuoDoc& doc_;
    CWinTreeView* tree_ = nullptr;
    CWinFindView* find_ = nullptr;
    CStock* findReference_ = nullptr;  // while find_ is not made
    Neighbours neighbours_;
};

// The list pane's peers that reach the tree pane and the document.
class CTreeListPeers : public IListPeers {
public:
    explicit CTreeListPeers(CQuoDoc& doc) : doc_(doc) {}
    void SetTreePane(CWinTreeButton* pane) { pane_ = pane; }

    bool TreeShown() const override;
    void TreeSelectNextFolder() override;
    void TreeSelectPrevFolder() override;
    void TreePageDown() override;
    void TreePageUp() override;
    void FocusTreeOrFind() override;
    void ShowFindStock(CStock* stock) override;
    void ShowFormStock(CStock* stock) override;
    void ShowSheet() override;

private:
    CWinTreeView* Tree() const;

    CQuoDoc& doc_;
    wxWeakRef<CWinTreeButton> pane_;  // the pane may go first
};

// The tree pane on parent for the document, registered as its tree view and tree tab pane.
CWinTreeButton* CreateTreePane(wxWindow* parent, CQuoDoc& doc);
