// The bases of the program's dialogs: sizes given at 96 DPI and scaled to the screen, and the
// application's UI font on every child control.
#pragma once

#include <wx/wx.h>

// The dialog base of the About box and the terms dialogs.
class CDlgMeiryo : public wxDialog {
public:
    CDlgMeiryo(wxWindow* parent, wxWindowID id, const wxString& caption);

protected:
    // Puts the UI font on every child and scales the layout; call once the controls exist.
    virtual void InitDialog();
};

// The base of the other dialogs (options pages, trading dialogs, calculators).
class CDlgBase : public CDlgMeiryo {
public:
    using CDlgMeiryo::CDlgMeiryo;
};

// A copy of the UI font scaled for a DPI.
wxFont CreateScaledFont(const wxFont& font, int dpi);
