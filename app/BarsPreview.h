// A frame that holds only the tool bar and the status bar, in a given state: what the
// screenshot program renders, and what the window tests poke at.
#pragma once

#include <wx/aui/aui.h>
#include <wx/wx.h>

class CRegData;
class CWinStatusBar;
class CWinToolBar;

class CBarsPreviewFrame : public wxFrame {
public:
    // The bars as Window\ToolBar says, over an empty client area; shown.
    CBarsPreviewFrame(CRegData& settings, const wxSize& size = wxSize(1000, 260));
    ~CBarsPreviewFrame() override;

    CWinToolBar& ToolBar() { return *toolBar_; }
    CWinStatusBar& StatusBar() { return *statusBar_; }
    wxAuiManager& Manager() { return manager_; }

private:
    wxAuiManager manager_;
    CWinToolBar* toolBar_;
    CWinStatusBar* statusBar_;
};

// The states the screenshot program shows (each a new frame, shown and laid out; the caller
// destroys it). A tool bar of size step 2-5 docked at the top:
CBarsPreviewFrame* ShowToolBarPreview(CRegData& settings, int step);
// The automatic size docked at the left:
CBarsPreviewFrame* ShowToolBarDockedLeftPreview(CRegData& settings);
// The status bar while a quote update and a chart download run, with counts:
CBarsPreviewFrame* ShowProgressPreview(CRegData& settings);
