// The second top-level window of the dual layout: the chart container and the stock form side
// by side in its own splitter, which keeps the form's width. Closing it only minimises it; it
// lives as long as the main window, which destroys it (StoreAndDestroy).
#pragma once

#include <memory>
#include <string>

#include <wx/wx.h>

#include "app/Splitter.h"
#include "app/WindowPlacement.h"

class CMainFrame;
class CRegData;

class CWinDualFrame : public wxFrame {
public:
    explicit CWinDualFrame(CRegData& settings);
    ~CWinDualFrame() override;

    void SetMainFrame(CMainFrame* frame) { mainFrame_ = frame; }
    CWinSplitter& Splitter() { return *splitter_; }

    // Shows the window at Window Left2/Top2/Right2/Bottom2 with the show command (the normal
    // command takes Window Show2).
    void ShowDualFrame(int showCommand);
    // "【ミレルチャート】 - text".
    void SetStockTitle(const std::string& text);
    // Stores the placement and the kept form width (when the main frame is set), then goes.
    void StoreAndDestroy();

private:
    void OnClose(wxCloseEvent& event);

    CRegData& settings_;
    CMainFrame* mainFrame_ = nullptr;
    CWinSplitter* splitter_;
    CWindowPlacement placement_;
};
