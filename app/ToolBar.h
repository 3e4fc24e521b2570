// The main window's tool bar: 22 text buttons in four sizes on a wxAuiToolBar that docks on
// any side of the frame or floats, with a gradient background, and a drop target that presses
// the button under a dragged stock or folder and sends its command on a drop.
#pragma once

#include <wx/aui/aui.h>
#include <wx/wx.h>

class CRegData;

class CWinToolBar : public wxAuiToolBar {
public:
    // Creates the bar with the automatic size, adds it to the manager as the pane "toolbar",
    // docked or floating as Window\ToolBar (Align, Floating, Left, Top) says; the caller calls
    // manager.Update().
    CWinToolBar(wxFrame* frame, wxAuiManager& manager, CRegData& settings);
    ~CWinToolBar() override;

    // Step 2-5 the small to extra-large row, 0 or 1 the automatic row, others nothing.
    void SetSize(int step);
    // The row of a DPI (0: the automatic row from the application's DPI flags).
    void ApplySizes(int dpi);
    // Writes Align, Floating, Left and Top (at close).
    void SaveState(CRegData& settings);
};
