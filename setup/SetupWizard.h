// The install wizard "<Title>のインストール", centred on the screen: the folder page (the
// install folder, checked on Next), the link page (menu entry and desktop link) and the copy
// page, which runs the install a step at a time so the page repaints between steps, and
// offers only Finish at the end. Finish starts the program. There is no way back from the
// link and copy pages, and no Cancel while the files are copied.
#pragma once

#include <wx/gauge.h>
#include <wx/timer.h>
#include <wx/wizard.h>
#include <wx/wx.h>

#include "setup/SetupIds.h"

class CSetup;

class CSetupWizard : public wxWizard {
public:
    CSetupWizard(wxWindow* parent, CSetup& setup);
    ~CSetupWizard() override;

    // Runs the wizard from the folder page; true when it was finished.
    bool Run();

    wxWizardPageSimple* FolderPage() const { return folderPage_; }
    wxWizardPageSimple* ShortcutPage() const { return shortcutPage_; }
    wxWizardPageSimple* CopyPage() const { return copyPage_; }
    // Whether every step of the copy page has run.
    bool Installed() const { return installed_; }

    // Shows a page without running the wizard or the install (the screenshots); the copy
    // page as it looks during the copy, or when finished.
    void ShowPreviewPage(wxWizardPage* page, bool finished = false);

private:
    void OnPageShown(wxWizardEvent& event);
    void OnPageChanging(wxWizardEvent& event);
    void OnFinished(wxWizardEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnCopyTimer(wxTimerEvent& event);
    void RunStep();
    void ShowFinished();
    void UpdateButtons(wxWizardPage* page);

    CSetup& setup_;
    wxWizardPageSimple* folderPage_;
    wxWizardPageSimple* shortcutPage_;
    wxWizardPageSimple* copyPage_;
    wxTextCtrl* folderEdit_;
    wxCheckBox* startMenu_;
    wxCheckBox* desktop_;
    wxStaticText* copyText_;
    wxGauge* progress_;
    wxTimer copyTimer_;
    bool copying_ = false;
    bool installed_ = false;
};
