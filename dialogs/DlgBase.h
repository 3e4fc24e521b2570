// The bases of the program's dialogs: sizes given at 96 DPI and scaled to the screen, and the
// application's UI font on every child control.
//
// A dialog builds its controls in its constructor (with sizes and borders at 96 DPI through
// Dip96) and then calls InitDialog once. Until then the dialog is not laid out and density
// changes are ignored; afterwards a density change scales the layout from the current density.
#pragma once

#include <wx/wx.h>

#include "dialogs/core/DialogScale.h"

class CQuoDoc;

// The dialog base of the About box and the terms dialogs.
class CDlgMeiryo : public wxDialog {
public:
    CDlgMeiryo(wxWindow* parent, wxWindowID id, const wxString& caption);

    // The density the dialog is laid out for; 0 before InitDialog.
    int LaidOutDpi() const { return dpi_.Current(); }
    // The dialog's own copy of the UI font at its density; invalid before InitDialog.
    const wxFont& DialogFont() const { return font_; }
    // A density change of the dialog's screen (the window system's event calls it too).
    void ChangeDpi(int newDpi);

    // The density of a window as the layouts count it: 96 where the toolkit scales the pixels
    // itself, else the screen's.
    static int WindowDpi(const wxWindow* window);

protected:
    // Puts the UI font on every child and scales the layout; call once the controls exist.
    virtual void InitDialog();
    // A length or size given at 96 DPI, at the density the dialog is (or will be) laid out for.
    int Dip96(int value) const;
    wxSize Dip96(const wxSize& size) const;
    // The outer size the dialog takes at 96 DPI; without one the dialog fits its controls.
    void SetSize96(const wxSize& size) { size96_ = size; }
    // Esc ends the dialog with cancel, also where it has no cancel button to press.
    void CancelOnEscape();

private:
    void ApplyLayout(int toDpi, int fromDpi);
    void OnDpiChanged(wxDPIChangedEvent& event);

    CDialogDpi dpi_;
    wxFont font_;
    wxSize size96_ = wxDefaultSize;
};

// The base of the other dialogs (options pages, trading dialogs, calculators): the same, with
// the document the dialog works on (not owned).
class CDlgBase : public CDlgMeiryo {
public:
    using CDlgMeiryo::CDlgMeiryo;
    CDlgBase(CQuoDoc* document, wxWindow* parent, wxWindowID id, const wxString& caption)
        : CDlgMeiryo(parent, id, caption), document_(document) {}
    CQuoDoc* Document() const { return document_; }

private:
    CQuoDoc* document_ = nullptr;
};

// A copy of the UI font scaled for a DPI.
wxFont CreateScaledFont(const wxFont& font, int dpi);
// Puts a font on a window and every window inside it.
void SetFontOnChildren(wxWindow* window, const wxFont& font);
