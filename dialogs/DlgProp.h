// The properties window: a modeless window over CPropModel (dialogs/core/PropModel.h) that the
// main frame makes hidden with itself and shows at its stored position (Window\Prop). One
// panel per page (stock, portfolio position, history entry) and the common controls, shown or
// hidden as the model's page says; the window only copies texts and states between its
// controls and the model around each handler.
//
// Enter does not close it; Esc and the close box store the position and hide it. The list
// hands it the focused row (SetItem) and null wherever rows go. UI thread only.
#pragma once

#include <map>
#include <memory>

#include <wx/spinbutt.h>

#include "dialogs/DlgBase.h"
#include "dialogs/DlgTradeKit.h"
#include "dialogs/core/PropModel.h"

class CQuoDoc;
class CRegData;

class CDlgProp : public CDlgMeiryo, private IPropHost {
public:
    // Created hidden.
    CDlgProp(CQuoDoc& doc, CRegData& settings, wxWindow* parent);
    ~CDlgProp() override;

    // Showing the window sizes it to the page it shows (GTK knows the controls' sizes only once
    // they are shown).
    bool Show(bool show = true) override;
    // A different row is shown; the same one again does nothing; null shows the empty page.
    void SetItem(CQuote* row);
    // Shows the current row again (its record may have changed): the model's Refresh.
    void RefreshItem();
    // Moves to the stored Window\Prop position, or stores the window's position there.
    void RestorePosition();
    void SavePosition();

    CPropModel& Model() { return *model_; }

    // The panel of a group (tests and the screenshots look at what is shown).
    wxWindow* GroupPanel(prop::Group group) const;
    // Controls to model and back.
    void CopyFromControls();
    void CopyToControls();

private:
    // ---- IPropHost ----
    void SelectPrevItem() override;
    void SelectNextItem() override;
    void RefreshChart() override;
    void SetBusy(bool busy) override;
    void RunTaxFee(CTax& buy, CTax& sell, bool buyEnabled, bool sellEnabled) override;
    void SettlePosition(CQuote* row) override;

    void BuildStockPanel(wxWindow* panel);
    void BuildPortfolioPanel(wxWindow* panel);
    void BuildHistoryPanel(wxWindow* panel);
    wxTextCtrl* Edit(wxWindow* parent, int id, int width96, long style = 0);
    wxStaticText* Label(wxWindow* parent, const char* text, int id = wxID_ANY);
    // A date-part field with its spin button (range min-max).
    wxSizer* DateField(wxWindow* parent, int editId, int spinId, int min, int max, int width96,
                       const char* unit);
    wxChoice* Choice(wxWindow* parent, int id, int width96);
    wxButton* Button(wxWindow* parent, int id, const char* text);
    // The pages' groups shown as the model says, at one size.
    void ShowGroups();
    // Sizes the window to the groups shown.
    void FitToPage();
    void FitNow();
    // Runs a handler of the model between the copies.
    void Run(void (CPropModel::*handler)());
    void OnChoice(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // Esc and the close box.
    void HideStoringPosition();

    CQuoDoc& doc_;
    CRegData& settings_;
    std::unique_ptr<CPropModel> model_;
    std::map<prop::Group, wxWindow*> groups_;
    wxWindow* commonButtons_ = nullptr;  // the common group's buttons, beside "キャンセル"
    CFieldWindows windows_{this};
};
