/*
 * Builds a borderless panel that uses the pane's name as both window name and label text.
 */
#include "app/Placeholders.h"

CPlaceholderPane::CPlaceholderPane(wxWindow* parent, frame::Pane pane)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE,
              wxString::FromUTF8(frame::PaneName(pane))),
      pane_(pane) {
    SetBackgroundColour(wxColour(0xF4, 0xF4, 0xF8));
    auto* label = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(frame::PaneName(pane)));
    label->SetForegroundColour(wxColour(0x70, 0x70, 0x80));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Equal stretch above and below centres the label vertically; its own sizer flag centres it
    // horizontally.
    sizer->AddStretchSpacer();
    sizer->Add(label, 0, wxALIGN_CENTER_HORIZONTAL);
    sizer->AddStretchSpacer();
    SetSizer(sizer);
}

void CPlaceholderPane::InitialUpdate(CQuoDoc&) {}
