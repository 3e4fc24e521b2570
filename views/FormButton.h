// The form's pane: the stock form (CWinFormView) above a tab strip with "銘柄情報" and "イベント",
// which chooses the form's page; sized and separated like the tree pane (CWinTreeButton).
//
// Threads: UI thread only.
#pragma once

#include <wx/panel.h>

#include "app/core/ViewInterfaces.h"
#include "views/FormView.h"

class CQuoDoc;
class CUiBridge;
class CWinTabCtrl;

class CWinFormButton : public wxPanel, public ITabPane {
public:
    CWinFormButton(wxWindow* parent, CQuoDoc& doc, CUiBridge* bridge);
    ~CWinFormButton() override;

    CWinFormView* FormView() const { return form_; }
    CWinTabCtrl* TabStrip() const { return tabs_; }
    void SetNeighbours(const CWinFormView::Neighbours& n);
    // The page's tab selected and the form on that page.
    void SetPage(int page);

    // ITabPane: the size step 1-5 of the tabs.
    void SetTabSize(int step) override;
    int TabSize() const { return tabSize_; }
    // The height the tab row takes (at least the step's minimum).
    int TabRowHeight() const;

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnTabChanged(wxCommandEvent& event);
    bool OnStripKey(wxKeyEvent& event);

    CQuoDoc& doc_;
    CWinFormView* form_ = nullptr;
    CWinTabCtrl* tabs_ = nullptr;
    CWinFormView::Neighbours neighbours_;
    int tabSize_ = 1;
};

// The form pane on parent, registered as the document's form view and form tab pane.
CWinFormButton* CreateFormPane(wxWindow* parent, CQuoDoc& doc, CUiBridge* bridge);
