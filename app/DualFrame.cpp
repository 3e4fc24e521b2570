/*
 * Builds the second top-level window around one splitter, restores its placement from the settings
 * and writes it back when the main window tears it down.
 */
#include "app/DualFrame.h"

#include "app/core/FrameLayout.h"
#include "data/settings/RegData.h"

CWinDualFrame::CWinDualFrame(CRegData& settings)
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(frame::DualTitle("")), wxDefaultPosition,
              wxDefaultSize, wxDEFAULT_FRAME_STYLE, wxString::FromUTF8("VelmarDualFrame")),
      settings_(settings),
      splitter_(new CWinSplitter(
          this, wxString::FromUTF8(frame::SplitterName(frame::SplitterId::kD)), false)),
      placement_(this) {
    Bind(wxEVT_CLOSE_WINDOW, &CWinDualFrame::OnClose, this);
}

CWinDualFrame::~CWinDualFrame() = default;

void CWinDualFrame::ShowDualFrame(int showCommand) {
    const int show = frame::ActivationShowCommand(showCommand, settings_.GetShow2(1));
    const frame::Rect stored{settings_.GetLeft2(100), settings_.GetTop2(100),
                             settings_.GetRight2(1060), settings_.GetBottom2(850)};
    placement_.Apply(stored, show);
}

void CWinDualFrame::SetStockTitle(const std::string& text) {
    SetTitle(wxString::FromUTF8(frame::DualTitle(text)));
}

void CWinDualFrame::StoreAndDestroy() {
    // With no main frame set, nothing is written and the stored placement stays as it was.
    if (mainFrame_) {
        const frame::Rect r = placement_.NormalRect();
        settings_.SetShow2(placement_.StoredShow());
        settings_.SetLeft2(r.left);
        settings_.SetTop2(r.top);
        settings_.SetRight2(r.right);
        settings_.SetBottom2(r.bottom);
        // In the main frame's close this runs after WriteExitSettings, so the form width written
        // here is the one that stays.
        settings_.SetFormViewWidth(splitter_->KeptWidth());
    }
    mainFrame_ = nullptr;
    Destroy();
}

void CWinDualFrame::OnClose(wxCloseEvent& event) {
    // The charts stay with the program: closing the window only puts it away.
    if (event.CanVeto()) {
        Iconize(true);
        event.Veto();
        return;
    }
    // A close that cannot be vetoed goes on to the default wx handling, which destroys the window.
    event.Skip();
}
