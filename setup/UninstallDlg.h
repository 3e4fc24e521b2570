// The uninstall dialog "<Title>の削除", centred on the screen: "削除しています..." while the
// removal runs (it starts 300 ms after the dialog shows, so the text is seen), then the result,
// and "終了" (disabled until then) ends it.
#pragma once

#include <wx/timer.h>
#include <wx/wx.h>

class CSetup;

class CUninstallDlg : public wxDialog {
public:
    // Without runRemoval the dialog only shows its first text (the screenshots).
    CUninstallDlg(wxWindow* parent, CSetup& setup, bool runRemoval = true);
    ~CUninstallDlg() override;

    // Whether the removal has run, and what it returned.
    bool Done() const { return done_; }
    bool Removed() const { return removed_; }

private:
    void OnTimer(wxTimerEvent& event);

    CSetup& setup_;
    wxStaticText* text_;
    wxButton* end_;
    wxTimer timer_;
    bool done_ = false;
    bool removed_ = false;
};
