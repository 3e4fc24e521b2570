/*
 * Builds the three install pages up front and lets wxWizard's events drive them. Leaving the first
 * page forward hands the typed folder to the CSetup, leaving the second stores the two check boxes
 * there, and showing the third starts a one-shot timer whose handler begins the install steps, one
 * per turn of the event loop. copying_ and installed_ record how far that is: they decide whether
 * the copy starts, whether a cancel is obeyed, which buttons work and what Run returns. The CSetup
 * is held by reference and must outlive the wizard.
 */
#include "setup/SetupWizard.h"

#include <algorithm>

#include "platform/gui/FileChoosers.h"
#include "setup/core/Setup.h"
#include "setup/core/SetupPaths.h"

namespace {

// Gives the copy page time to appear before the first step blocks the event loop.
constexpr int kCopyDelayMs = 300;

wxString Utf8(const std::string& text) {
    return wxString::FromUTF8(text);
}

}  // namespace

CSetupWizard::CSetupWizard(wxWindow* parent, CSetup& setup)
    : wxWizard(parent, wxID_ANY, Utf8(setup.Inf().title + "のインストール")),
      setup_(setup),
      copyTimer_(this) {
    const int gap = FromDIP(8);

    folderPage_ = new wxWizardPageSimple(this);
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(folderPage_, setupid::kFolderText,
                                    Utf8(setup.Inf().title + "のインストール先を指定してください")),
                   wxSizerFlags().Border(wxALL, gap));
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        folderEdit_ = new wxTextCtrl(folderPage_, setupid::kFolderEdit, Utf8(setup.InstallFolder()),
                                     wxDefaultPosition, wxSize(FromDIP(320), -1));
        folderEdit_->SetMaxLength(259);
        row->Add(folderEdit_, wxSizerFlags(1).CenterVertical());
        row->Add(new wxButton(folderPage_, setupid::kBrowse, Utf8("参照(&B)...")),
                 wxSizerFlags().CenterVertical().Border(wxLEFT, gap));
        sizer->Add(row, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, gap));
        sizer->AddStretchSpacer();
        sizer->Add(new wxStaticText(folderPage_, wxID_ANY,
                                    Utf8("古いバージョンが起動されている場合は終了させてから"
                                         "「次へ」を押してください。")),
                   wxSizerFlags().Border(wxALL, gap));
        folderPage_->SetSizer(sizer);
    }

    shortcutPage_ = new wxWizardPageSimple(this);
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        startMenu_ =
            new wxCheckBox(shortcutPage_, setupid::kStartMenu, Utf8("スタートメニューに登録する"));
        desktop_ = new wxCheckBox(shortcutPage_, setupid::kDesktop,
                                  Utf8("デスクトップにショートカットを作成する"));
        // The boxes start from the CSetup's choices, which the record of an earlier install may
        // have set.
        startMenu_->SetValue(setup.startMenu);
        desktop_->SetValue(setup.desktop);
        sizer->Add(startMenu_, wxSizerFlags().Border(wxALL, gap));
        sizer->Add(desktop_, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxBOTTOM, gap));
        shortcutPage_->SetSizer(sizer);
    }

    copyPage_ = new wxWizardPageSimple(this);
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        copyText_ =
            new wxStaticText(copyPage_, setupid::kCopyText, Utf8("ファイルをコピーしています..."));
        progress_ = new wxGauge(copyPage_, setupid::kProgress, setup.StepCount());
        sizer->Add(copyText_, wxSizerFlags().Border(wxALL, gap));
        sizer->Add(progress_, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, gap));
        copyPage_->SetSizer(sizer);
    }

    // Forward only: the link and copy pages offer no Back.
    folderPage_->SetNext(shortcutPage_);
    shortcutPage_->SetNext(copyPage_);

    GetPageAreaSizer()->Add(folderPage_);
    GetPageAreaSizer()->Add(shortcutPage_);
    GetPageAreaSizer()->Add(copyPage_);

    Bind(wxEVT_WIZARD_PAGE_SHOWN, &CSetupWizard::OnPageShown, this);
    Bind(wxEVT_WIZARD_PAGE_CHANGING, &CSetupWizard::OnPageChanging, this);
    Bind(wxEVT_WIZARD_FINISHED, &CSetupWizard::OnFinished, this);
    Bind(wxEVT_WIZARD_CANCEL, [this](wxWizardEvent& event) {
        // A half-made install is not left behind by closing the window.
        if (copying_) event.Veto();
    });
    Bind(wxEVT_BUTTON, &CSetupWizard::OnBrowse, this, setupid::kBrowse);
    Bind(wxEVT_TIMER, &CSetupWizard::OnCopyTimer, this);
    if (auto* cancel = dynamic_cast<wxButton*>(FindWindow(wxID_CANCEL)))
        cancel->SetLabel(Utf8("キャンセル"));
}

CSetupWizard::~CSetupWizard() {
    // No tick may reach the handler once the wizard's parts are being destroyed.
    copyTimer_.Stop();
}

bool CSetupWizard::Run() {
    FitToPage(folderPage_);
    // Centred once its size is known, as the folder page is first shown.
    CallAfter([this] { CentreOnScreen(); });
    // installed_ is required too, so true means that the steps have run to the end, failed copies
    // included, since InstallStep goes on past them.
    return RunWizard(folderPage_) && installed_;
}

// Called when a page is shown and again when the copy ends, since wxWizard sets labels and button
// states of its own on a page change. On the copy page Cancel stays off even after the copy.
void CSetupWizard::UpdateButtons(wxWizardPage* page) {
    // The folder page is the first; the others offer no way back.
    if (auto* back = dynamic_cast<wxButton*>(FindWindow(wxID_BACKWARD))) {
        back->SetLabel(Utf8("< 戻る(&B)"));
        back->Disable();
    }
    if (auto* next = dynamic_cast<wxButton*>(FindWindow(wxID_FORWARD)))
        next->SetLabel(Utf8(HasNextPage(page) ? "次へ(&N) >" : "完了"));
    const bool copyPage = page == copyPage_;
    if (auto* next = FindWindow(wxID_FORWARD)) next->Enable(!copyPage || installed_);
    if (auto* cancel = FindWindow(wxID_CANCEL)) cancel->Enable(!copyPage);
}

void CSetupWizard::OnPageShown(wxWizardEvent& event) {
    wxWizardPage* page = event.GetPage();
    if (page == folderPage_) {
        CentreOnScreen();
        folderEdit_->SetValue(Utf8(setup_.InstallFolder()));
    }
    UpdateButtons(page);
    // Both flags must be clear, so a second shown event cannot start the copy again;
    // ShowPreviewPage sets one of them beforehand to keep the install from running.
    if (page == copyPage_ && !copying_ && !installed_) {
        copying_ = true;
        copyTimer_.StartOnce(kCopyDelayMs);
    }
    event.Skip();
}

void CSetupWizard::OnPageChanging(wxWizardEvent& event) {
    if (!event.GetDirection()) return;
    if (event.GetPage() == folderPage_) {
        // AcceptInstallFolder has shown its own message by the time it refuses, so the veto just
        // keeps the page up; when it agrees, the folder is already stored.
        if (!setup_.AcceptInstallFolder(folderEdit_->GetValue().utf8_string())) event.Veto();
    } else if (event.GetPage() == shortcutPage_) {
        setup_.startMenu = startMenu_->GetValue();
        setup_.desktop = desktop_->GetValue();
    }
}

void CSetupWizard::OnFinished(wxWizardEvent& event) {
    if (installed_) setup_.Finish();
    event.Skip();
}

void CSetupWizard::OnBrowse(wxCommandEvent&) {
    // The chooser starts at the deepest existing level of what is typed.
    std::string start =
        setup::ResolvePath(setup::ExpandHome(folderEdit_->GetValue().utf8_string()), false);
    // Goes up one level per turn: /home/a/new with "new" missing becomes /home/a/. The last
    // character is dropped first so that a path ending in '/' moves up instead of standing still.
    while (!start.empty() && !wxDirExists(Utf8(start)))
        start = setup::FolderOf(start.substr(0, start.size() - 1));
    std::string chosen;
    if (!ChooseFolderWx(this, setup_.Inf().title + "のインストール先を指定してください",
                        setup_.Inf().title, start, chosen))
        return;
    // Keeps the form in which the CSetup holds its folder, with the slash at the end.
    if (chosen.empty() || chosen.back() != '/') chosen += '/';
    folderEdit_->SetValue(Utf8(chosen));
}

void CSetupWizard::OnCopyTimer(wxTimerEvent&) {
    RunStep();
}

void CSetupWizard::RunStep() {
    // True means that no step is left, not that all went well: a failed copy has shown its message
    // and the steps go on.
    const bool done = setup_.InstallStep();
    // wxGauge does not accept a value above its range.
    progress_->SetValue(std::min(setup_.StepsDone(), progress_->GetRange()));
    if (done) {
        ShowFinished();
        return;
    }
    // The next step once this one is painted; dropped with the window if it goes.
    CallAfter(&CSetupWizard::RunStep);
}

// The flags change before UpdateButtons reads them, since that enables the finish button; the
// focus comes last, as a disabled button cannot take it.
void CSetupWizard::ShowFinished() {
    copying_ = false;
    installed_ = true;
    progress_->Hide();
    copyText_->SetLabel(Utf8("インストールが完了しました。「完了」を押すと起動します。"));
    copyPage_->Layout();
    UpdateButtons(copyPage_);
    if (auto* next = FindWindow(wxID_FORWARD)) next->SetFocus();
}

// Sets flags and texts before ShowPage, because the shown event raised there would otherwise start
// the real install on the copy page.
void CSetupWizard::ShowPreviewPage(wxWizardPage* page, bool finished) {
    if (page == copyPage_) {
        if (finished) {
            installed_ = true;
            progress_->Hide();
            copyText_->SetLabel(Utf8("インストールが完了しました。「完了」を押すと起動します。"));
        } else {
            copying_ = true;  // shown as during the copy; no timer runs
            progress_->SetValue(progress_->GetRange() / 2);
        }
    }
    FitToPage(folderPage_);
    ShowPage(page);
    UpdateButtons(page);
    CentreOnScreen();
    Show();
}
