// The first-start wizard "ようこそ！【ミレル】へ": a welcome page, the eight options pages and
// an end page. Each options page reads the store when first shown and is checked on Next.
// Finish (on the end page only) stores System Wizard = 1 and then every shown page; Cancel
// writes no page, so the wizard comes again at the next start.
#pragma once

#include <vector>

#include <wx/wizard.h>

class CDlgPageBase;
class CRegData;
class IOptionsEffects;

class CDlgWizard : public wxWizard {
public:
    CDlgWizard(wxWindow* parent, const wxString& caption, CRegData& store,
               IOptionsEffects& effects);

    // Runs the wizard from the welcome page; on Finish stores Wizard = 1 and the shown pages.
    // True when it was finished.
    bool Run();

    wxWizardPageSimple* WelcomePage() const { return welcome_; }
    wxWizardPageSimple* EndPage() const { return end_; }
    wxWizardPageSimple* OptionPage(int index) const { return holders_.at(index); }
    CDlgPageBase* Page(int index) const { return pages_.at(index); }

    // Shows a page without running the wizard (the screenshots).
    void ShowPreviewPage(wxWizardPage* page);

private:
    void OnPageShown(wxWizardEvent& event);
    void OnPageChanging(wxWizardEvent& event);
    void UpdateButtonTexts(wxWizardPage* page);

    CRegData& store_;
    wxWizardPageSimple* welcome_;
    wxWizardPageSimple* end_;
    std::vector<wxWizardPageSimple*> holders_;
    std::vector<CDlgPageBase*> pages_;
};

// Start-up after the terms of use: runs the wizard when System Wizard is 0. True when it ran.
bool RunFirstStartWizard(wxWindow* parent, IOptionsEffects& effects);
bool RunFirstStartWizard(wxWindow* parent, IOptionsEffects& effects, CRegData& store);
