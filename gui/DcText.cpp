#include "gui/DcText.h"

#include <wx/graphics.h>

void DrawTextUnmeasured(wxDC& dc, const wxString& text, wxCoord x, wxCoord y) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (!gc || text.empty() || text.find('\n') != wxString::npos ||
        dc.GetLogicalFunction() != wxCOPY) {
        dc.DrawText(text, x, y);
        return;
    }
    // Text is composed over what lies below, whatever the context's mode.
    const wxCompositionMode mode = gc->GetCompositionMode();
    gc->SetCompositionMode(wxCOMPOSITION_OVER);
    if (dc.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT)
        gc->DrawText(text, x, y);
    else
        gc->DrawText(text, x, y, gc->CreateBrush(wxBrush(dc.GetTextBackground())));
    gc->SetCompositionMode(mode);
}
