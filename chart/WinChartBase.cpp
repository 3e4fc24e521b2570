/*
 * Fills the chart host with one chart tab view through a single-item vertical sizer, and hands the
 * first update and requests for the chart view on to it.
 */
#include "chart/WinChartBase.h"

#include <wx/sizer.h>

#include "chart/WinChartButton.h"

CWinChartBase::CWinChartBase(wxWindow* parent, CQuoDoc& doc, CRegData& settings, CUiBridge* bridge)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE,
               wxString::FromUTF8("chart container")) {
    button_ = new CWinChartButton(this, doc, settings, bridge);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(button_, 1, wxEXPAND);
    SetSizer(sizer);
}

CWinChartView* CWinChartBase::View() const {
    return button_->ChartView();
}

void CWinChartBase::InitialUpdate() {
    button_->InitialUpdate();
}
