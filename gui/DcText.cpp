#include "gui/DcText.h"

#include <wx/graphics.h>

namespace {

// Whether x runs right and y down on the DC. wxDC::DrawText keeps the text itself unmirrored on
// a right-to-left DC (a window laid out right to left draws on a mirrored context) or one whose
// axes are turned round, and so must it be drawn there. A scale too large to tell counts as
// turned round: DrawText is right either way.
bool AxesRunForward(const wxDC& dc) {
    constexpr wxCoord kProbe = 1000;
    return dc.GetLayoutDirection() != wxLayout_RightToLeft &&
           dc.DeviceToLogicalX(kProbe) > dc.DeviceToLogicalX(0) &&
           dc.DeviceToLogicalY(kProbe) > dc.DeviceToLogicalY(0);
}

}  // namespace

void DrawTextUnmeasured(wxDC& dc, const wxString& text, wxCoord x, wxCoord y) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (!gc || text.empty() || text.find('\n') != wxString::npos ||
        dc.GetLogicalFunction() != wxCOPY || !AxesRunForward(dc)) {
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
