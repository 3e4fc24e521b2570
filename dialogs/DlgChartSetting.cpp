/*
 * Gives the chart-setting dialogs their Esc handling and, in Finish, their closing row, first
 * layout and first display.
 */
#include "dialogs/DlgChartSetting.h"

CDlgChartSetting::CDlgChartSetting(wxWindow* parent, wxWindowID id, const char* caption)
    : CDlgMeiryo(parent, id, wxString::FromUTF8(caption)) {
    CancelOnEscape();
}

void CDlgChartSetting::Finish(wxBoxSizer* outer, std::function<void()> reset) {
    auto* resetButton = new wxButton(this, kResetButton, wxString::FromUTF8("元に戻す"));
    // The callback is moved into the handler because it must outlive this call; an empty one is
    // allowed.
    resetButton->Bind(wxEVT_BUTTON, [this, reset = std::move(reset)](wxCommandEvent&) {
        if (reset) reset();
        ShowModel();
    });
    auto* end = new wxButton(this, kEndButton, wxString::FromUTF8("終了"));
    end->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); });
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(resetButton, 0, wxRIGHT, Dip96(6));
    buttons->AddStretchSpacer();
    buttons->Add(end, 0);
    outer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, Dip96(10));
    SetSizer(outer);

    // Needs the sizer set above, and has to settle the size before the dialog is centred.
    InitDialog();
    end->SetDefault();
    ShowModel();
    CentreOnParent();
}
