// The form's pane: the stock form (CWinFormView) above a tab strip with "銘柄情報" and "イベント",
// which chooses the form's page; sized and separated like the tree pane (CWinTreeButton).
//
// Threads: UI thread only.
#pragma once

#include <wx/panel.h>

#include "doc/ViewInterfaces.h"
#include "gui/TabCtrl.h"
#include "views/FormView.h"

class CQuoDoc;
class CUiBridge;

class CWinFormButton : public CTabPane {
public:
    CWinFormButton(wxWindow* parent, CQuoDoc& doc, CUiBridge* bridge);
    ~CWinFormButton() override;

    CWinFormView* FormView() const { return form_; }
    void SetNeighbours(const CWinFormView::Neighbours& n);
    // The page's tab selected and the form on that page.
    void SetPage(int page);

private:
    void OnTabChanged(wxCommandEvent& event);
    bool OnStripKey(wxKeyEvent& event);

    CQuoDoc& doc_;
    CWinFormView* form_ = nullptr;
    CWinFormView::Neighbours neighbours_;
};

// The form pane on parent, registered as the document's form view and form tab pane.
CWinFormButton* CreateFormPane(wxWindow* parent, CQuoDoc& doc, CUiBridge* bridge);
