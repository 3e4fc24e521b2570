// Text drawn on a DC without the measurement that wxDC::DrawText makes of every text after
// drawing it (for the DC's bounding box, which this program never reads): a measurement costs
// about what the drawing does. On a DC that draws through a graphics context (every DC under
// GTK 3) the text goes to that context, which holds the DC's font, text colour, clipping and
// coordinates already; the pixels are those DrawText gives. Other DCs, texts of several lines,
// other logical functions and a right-to-left DC or one with an axis turned round (where
// DrawText turns the text back) go through DrawText.
#pragma once

#include <wx/dc.h>
#include <wx/string.h>

void DrawTextUnmeasured(wxDC& dc, const wxString& text, wxCoord x, wxCoord y);
