// The options sheet and the first-start wizard in the states the screenshot program shows,
// and a render of a shown window to PNG through the toolkit's own drawing (a copy of the
// screen is empty under a display without a window manager).
#pragma once

#include <string>

#include <wx/wx.h>

class CDlgOption;
class CDlgWizard;
class CRegData;
class IOptionsEffects;

// The sheet "ブラウザの設定" shown (not modal) at page 0-7; the caller destroys it.
CDlgOption* ShowOptionsSheetPreview(CRegData& store, IOptionsEffects& effects, int page);
// The wizard shown (not modal) at its welcome page, or at its end page; the caller destroys it.
CDlgWizard* ShowWizardPreview(CRegData& store, IOptionsEffects& effects, bool endPage);

// Draws a shown top-level window's contents into a PNG file; false when it cannot (not GTK,
// not shown, or the file cannot be written).
bool RenderWindowToPng(wxWindow* window, const std::string& path);
