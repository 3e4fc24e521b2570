#include "chart/WinChartBase.h"

#include <wx/sizer.h>

#include "chart/WinChartView.h"

CWinChartBase::CWinChartBase(wxWindow* parent, CQuoDoc& doc, CRegData& settings, CUiBridge* bridge)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE,
               wxString::FromUTF8("chart container")) {
    view_ = new CWinChartView(this, &doc, settings, bridge);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(view_, 1, wxEXPAND);
    SetSizer(sizer);
}

void CWinChartBase::InitialUpdate() {
    view_->InitialUpdate();
}
