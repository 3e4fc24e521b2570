/*
 * Shows the removal text, then does the whole removal in one timer tick and puts the result into
 * the same window. The constructor lays out the controls and starts the one-shot timer; OnTimer
 * calls RemoveInstallation, which holds up the event loop until it returns. Until done_ is set,
 * the close box is vetoed and the end button stays disabled.
 */
#include "setup/UninstallDlg.h"

#include "setup/SetupIds.h"
#include "setup/core/Setup.h"

namespace {

constexpr int kRemoveDelayMs = 300;

}  // namespace

CUninstallDlg::CUninstallDlg(wxWindow* parent, CSetup& setup, bool runRemoval)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(setup.Inf().title + "の削除")),
      setup_(setup),
      timer_(this) {
    const int gap = FromDIP(12);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    text_ = new wxStaticText(this, setupid::kUninstallText, wxString::FromUTF8("削除しています..."),
                             wxDefaultPosition, wxSize(FromDIP(360), FromDIP(48)));
    sizer->Add(text_, wxSizerFlags(1).Expand().Border(wxALL, gap));
    end_ = new wxButton(this, wxID_CANCEL, wxString::FromUTF8("終了"));
    end_->Disable();
    sizer->Add(end_, wxSizerFlags().Right().Border(wxLEFT | wxRIGHT | wxBOTTOM, gap));
    SetSizerAndFit(sizer);
    CentreOnScreen();

    // Escape and the close box end it only once the removal has run.
    SetEscapeId(wxID_NONE);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // A close that cannot be vetoed goes through even before the removal has run.
        if (!done_ && event.CanVeto()) {
            event.Veto();
            return;
        }
        event.Skip();
    });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, wxID_CANCEL);
    Bind(wxEVT_TIMER, &CUninstallDlg::OnTimer, this);
    if (runRemoval) timer_.StartOnce(kRemoveDelayMs);
}

CUninstallDlg::~CUninstallDlg() {
    timer_.Stop();
}

void CUninstallDlg::OnTimer(wxTimerEvent&) {
    Raise();
    // What fails is told in message boxes during the call; the text below sums it up.
    removed_ = setup_.RemoveInstallation();
    done_ = true;
    const std::string& title = setup_.Inf().title;
    const std::string folder = setup_.InstallFolder();
    text_->SetLabel(wxString::FromUTF8(
        removed_
            ? title + "は正常に削除されました。"
            : folder + " にはまだファイルが残っている可能性があります。手動で削除してください。"));
    // A long folder wraps; the dialog grows to show all of it.
    text_->Wrap(FromDIP(360));
    // The minimum size is taken again from the wrapped text, so Fit can give the new height.
    GetSizer()->SetSizeHints(this);
    Fit();
    CentreOnScreen();
    end_->Enable();
    end_->SetFocus();
    Raise();
}
