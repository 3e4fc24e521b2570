// The main window: the panes of the stored layout in nested splitters (the chart and the form
// in a second window in the dual layout), the tool bar on a wxAUI manager, the status bar, the
// placement kept between runs, the update progress in the title, icon and status bar, the
// program's timers (1 the automatic update, 2-9 the fetch time-outs), the keys the frame
// takes before the panes, and the close that waits for no update and stores what it keeps.
//
// Threads: UI thread only. Workers reach it through the UI bridge (doc/UiBridge.h).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <wx/aui/aui.h>
#include <wx/wx.h>

#include "app/WindowPlacement.h"
#include "app/core/AutoUpdateTicker.h"
#include "app/core/FetchTimeouts.h"
#include "app/core/FrameLayout.h"
#include "app/core/FrameTitles.h"
#include "doc/FrameInterface.h"
#include "doc/UiBridge.h"
#include "gui/KeptAttributes.h"

class CCommandHandlers;
class CDlgProp;
class CDlgExtract;
class CQuoDoc;
class CRegData;
class CTreeListPeers;
class CWinChartView;
class CWinDualFrame;
class CWinSplitter;
class CWinStatusBar;
class CWinToolBar;
class IUpdateEngine;

class CMainFrame : public CKeptAttributes<wxFrame>, public IMainFrame, public IUpdateReceiver {
public:
    // The base title is the program's title with its version ("【ミレルv10.10】").
    CMainFrame(CRegData& settings, CQuoDoc& doc, CUiBridge* bridge, const std::string& baseTitle);
    ~CMainFrame() override;

    // Creates the bars, the panes of the stored layout and the timers; false when a window
    // could not be made (the program cannot start).
    bool Build();
    // The views' first update, once the document has started.
    void InitialUpdate();
    // The first activation: shows the frame (and the dual window) at the stored placement.
    // showCommand 1 (normal) takes Window Show.
    void ActivateFirst(int showCommand = frame::kShowNormal);
    // A close that cannot be refused (SIGTERM, SIGHUP, declined terms).
    void ForceClose();
    // Runs when a close goes ahead, before the document stops its workers: the message
    // dispatcher answers the workers' waiting questions so none waits on the closing window.
    void SetClosingHook(std::function<void()> hook) { closingHook_ = std::move(hook); }
    // A second instance asked for the window: restore it and bring it to the front.
    void RaiseFromOtherInstance();
    // Queues a command to this frame without an event object: the gate asks its rule.
    void PostCommand(int id);
    // The document is going away before the frame (start-up failed): forget it.
    void DetachDocument();

    void SetTitleSuffix(const std::string& suffix);
    // The tool bar's size step (0 hidden, 1 automatic, 2-5) and the tab buttons' (1-5), shown
    // and stored.
    void SetToolBarSize(int size);
    void SetTabSize(int size);
    void ToggleStatusBar();
    void SetFullChartMode(bool on);
    bool FullChartMode() const { return savedParent_ != nullptr; }
    // The lists' colour set changed: the status bar's icons and the notified-stocks window.
    void UpdateColorSet();
    // The properties window (made hidden at its first use, not with the frame: a start pays
    // for no window the user has not asked for): shown at its stored position, in the dual
    // layout after the chart window is restored or raised.
    void ShowProperties();
    CDlgProp* Properties();  // made when missing
    CDlgProp* PropertiesIfMade() const { return prop_; }
    // The chart view of the chart host; null before the panes are built or after they went.
    CWinChartView* ChartView() const;
    // Layout 3: the second window holds the charts and the form; RaiseDual brings it up.
    bool IsDual() const;
    void RaiseDual();
    // The notified-stocks window, made hidden at its first use too: repainted in the current
    // colours, its bold option, its options of Option\Alarm read again (after the options page
    // saved them). Until it is made there is nothing to repaint or read again.
    void RepaintExtract();
    void SetExtractBold(bool bold);
    void RefreshExtractOptions();
    CDlgExtract* Extract();  // made when missing

    // ---- IMainFrame ----
    void ShowUpdateStarted(int kind) override;
    void ShowUpdateProgress(int kind, int done, int total) override;
    void ShowUpdateFinished(int kind) override;
    void ArmFetchTimer(int timerId) override;
    void KillFetchTimer(int timerId) override;
    void ArmAutoUpdateTimer() override;
    void ShowExtract(const std::vector<CStock*>& stocks, int mode) override;
    bool IsPropertiesVisible() const override;
    void HideProperties() override;
    void UpdateStatusBar() override;

    // ---- IUpdateReceiver (the frame's update messages) ----
    void OnUpdateMessage(const UpdateMessage& message) override;

    // ---- What tests and the screenshots look at ----
    int LayoutNumber() const { return layout_; }
    wxWindow* PaneWindow(frame::Pane pane) const { return panes_[static_cast<int>(pane)]; }
    CWinSplitter* SplitterWindow(frame::SplitterId id) const {
        return splitters_[static_cast<int>(id)];
    }
    CWinDualFrame* DualFrame() const { return dual_; }
    CWinToolBar* ToolBar() const { return toolBar_; }
    CWinStatusBar* StatusBarWindow() const { return statusBar_; }
    wxAuiManager& Aui() { return aui_; }
    CCommandHandlers* Commands() const { return commands_.get(); }
    bool TimerRunning(int timerId) const { return timers_[timerId].IsRunning(); }
    int ToolBarSize() const { return toolBarSize_; }
    int TabSize() const { return tabSize_; }
    int RaiseCount() const { return raiseCount_; }

protected:
    // The command gate: a command its rule disables is dropped before any handler.
    bool TryBefore(wxEvent& event) override;

private:
    class TimerService : public ITimerService {
    public:
        explicit TimerService(CMainFrame& frame) : frame_(frame) {}
        void Start(int timerId, std::chrono::milliseconds interval) override;
        void Stop(int timerId) override;

    private:
        CMainFrame& frame_;
    };

    bool BuildPanes();
    // The tree pane's neighbours (the list, the form, the list's sheets).
    void ConnectPanes();
    // The form pane's neighbours (the tree, the chart, the list and its sheets, the commands).
    void ConnectForm();
    void ConnectChart();
    wxWindow* BuildChild(const frame::LayoutPlan& plan, const frame::Child& child,
                         wxWindow* parent);
    void BuildSplitter(const frame::LayoutPlan& plan, frame::SplitterId id);
    IUpdateEngine* Engine() const;
    void ApplyTitles(const ProgressView& view);
    // Shows the progress titles kept for titleRefresh_, now.
    void ShowDeferredTitles();
    void WriteExitSettings();
    void Unregister();
    void StopTimers();
    void FitFullChart();

    void OnClose(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnDpiChanged(wxDPIChangedEvent& event);

    CRegData& settings_;
    CQuoDoc* doc_;
    CUiBridge* bridge_;
    std::string baseTitle_;
    int layout_ = 0;
    frame::StoredSizes sizes_;

    wxAuiManager aui_;
    CWinToolBar* toolBar_ = nullptr;
    CWinStatusBar* statusBar_ = nullptr;
    wxPanel* centre_ = nullptr;
    CWinDualFrame* dual_ = nullptr;
    std::array<CWinSplitter*, 4> splitters_{};
    std::array<wxWindow*, 4> panes_{};
    // What the list pane reaches of the tree pane and the document.
    std::unique_ptr<CTreeListPeers> listPeers_;
    wxWindow* savedParent_ = nullptr;

    std::array<wxTimer, 10> timers_;  // 1-9 used
    CAutoUpdateTicker ticker_;
    TimerService timerService_{*this};
    IUpdateEngine* engine_ = nullptr;  // refreshed before each time-out; null once closed
    CFetchTimeouts fetchTimeouts_{timerService_, engine_};
    CFrameTitles titles_;
    // Progress titles come once per stock: the latest is shown at the status bar's pace.
    ProgressView deferredTitles_;
    wxTimer titleRefresh_;

    CWindowPlacement placement_;
    int toolBarSize_ = 1;
    int tabSize_ = 1;
    bool activated_ = false;
    bool forcedClose_ = false;
    bool closed_ = false;
    int raiseCount_ = 0;
    std::function<void()> closingHook_;
    std::unique_ptr<CCommandHandlers> commands_;
    CDlgProp* prop_ = nullptr;  // a child window: wx destroys it with the frame
    // A child window, destroyed before the document goes.
    CDlgExtract* extract_ = nullptr;
    std::optional<bool> extractBold_;  // the list's bold option, set before the window was made
    void DestroyExtract();
};
