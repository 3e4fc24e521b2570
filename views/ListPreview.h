// The list pane in named states, for the screenshot program and for looking at the list while
// it is built: the pane is created on a parent for a document whose universe is loaded, filled
// as the document would fill it for the state, and can be rendered to an image.
//
// States: "list-quote" (a market folder on the quote sheet), "list-portfolio" (the portfolio's
// root on the trade sheet, with positions added to an empty portfolio), "list-colorscale"
// (the market folder with the colour-scale background) and "tabs-step3" (the market folder
// with the tabs at size step 3).
#pragma once

#include <string>
#include <vector>

#include <wx/image.h>

class CQuoDoc;
class CWinListBase;
class wxWindow;

const std::vector<std::string>& ListPreviewStates();

// The pane on parent, filled for the state; null for an unknown state.
CWinListBase* BuildListPreview(wxWindow* parent, CQuoDoc& doc, const std::string& state);
// An existing pane of the document (the main window's) filled for the state; false for an
// unknown state or no pane.
bool FillListPreview(CWinListBase* pane, CQuoDoc& doc, const std::string& state);

// The pane as it shows (header, rows, shadow line and tabs), painted offscreen at its size.
wxImage RenderListPane(CWinListBase* pane);
