// The main window's tool bar: 22 text buttons in four sizes on a wxAuiToolBar that docks on
// any side of the frame or floats, with a gradient background, and a drop target that presses
// the button under a dragged stock or folder and sends its command on a drop.
//
// Which buttons, sizes and drops there are is app/core/ToolBarModel.h; this file only shows
// them. UI thread only.
#pragma once

#include <wx/aui/aui.h>
#include <wx/dnd.h>
#include <wx/wx.h>

#include "app/core/ToolBarModel.h"
#include "gui/KeptAttributes.h"

class CRegData;
class CWinToolBar;

// Dragged stocks or folders over the tool bar: offers of the program's own drag formats
// press the button that would take them; a drop sends that button's command to the frame as
// a menu command (only the commands of toolbar::DropCommands()). The dragged data is never
// read, and the source is always told nothing happened, so it never deletes anything.
class CWinToolDrop : public wxDropTarget {
public:
    // `commandTarget` receives the commands (the main frame, also while the bar floats).
    CWinToolDrop(CWinToolBar* bar, wxWindow* commandTarget);

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    void OnLeave() override;
    bool OnDrop(wxCoord x, wxCoord y) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

    // The steps behind the handlers. `offered`: the drag offers one of our formats.
    wxDragResult Over(wxCoord x, wxCoord y, bool offered);
    void Leave();
    // The command sent, 0 when none.
    int Drop();
    // The command of the button shown pressed, 0 none.
    int Pressed() const { return pressed_; }

private:
    void Press(int command);

    CWinToolBar* bar_;
    wxWindow* target_;
    int pressed_ = 0;
};

class CWinToolBar : public CKeptAttributes<wxAuiToolBar> {
public:
    // Creates the bar with the automatic size, adds it to the manager as the pane "toolbar",
    // docked or floating as Window\ToolBar (Align, Floating, Left, Top) says (a hidden bar,
    // Disp 0, docks); the caller calls manager.Update(). The manager outlives the bar's use
    // of it: the frame calls manager.UnInit() in its destructor.
    CWinToolBar(wxFrame* frame, wxAuiManager& manager, CRegData& settings);
    ~CWinToolBar() override;

    // Step 2-5 the small to extra-large row, 0 or 1 the automatic row, others nothing. Lays
    // the manager out again when the size changed.
    void SetSize(int step);
    using wxAuiToolBar::SetSize;  // the window's own sizes stay reachable
    // The row of a DPI (0: the automatic row from the application's DPI flags).
    void ApplySizes(int dpi);
    // Docks the bar on a side (0 top, 1 bottom, 2 left, 3 right) or floats it with its
    // window's top-left corner at a screen point, as a drag of the user would; lays out again.
    void DockAt(int align);
    void FloatAt(const wxPoint& screen);
    // Writes Align, Floating, Left and Top (at close).
    void SaveState(CRegData& settings);

    const toolbar::SizeRow& Row() const { return row_; }
    // The button that would take a drop at a point of the bar (client coordinates).
    toolbar::DropHit HitTestDrop(const wxPoint& point) const;
    // Shows a button pressed (the drag look), or released.
    void PressButton(int command, bool pressed);
    // Docked at the left or right: the background runs across instead of down.
    bool DockedSideways() const;
    CWinToolDrop& DropTarget() { return *drop_; }
    static const char* PaneName() { return "toolbar"; }

private:
    void ApplyRow(const toolbar::SizeRow& row);
    void FitPane();
    void SetOrientationFor(const wxAuiPaneInfo& pane);

    wxAuiManager& manager_;
    toolbar::SizeRow row_;
    CWinToolDrop* drop_;  // owned by the window once set
};
