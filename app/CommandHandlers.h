// The main window's commands on the wx side: the menu bar, the accelerator table, the status-bar
// prompts and the tool tips, all built from the command table (app/core/CommandTable.h); the one
// update-UI path of the menus and the tool bar, which runs the enable rules (CommandRules.h) over
// a gathered state; the gate, which drops a command whose rule disables it before anything
// handles it; and the handlers of the commands that act on the list, the tree, the stock form
// (through its interface), the settings, the outside links and the dialogs already built.
//
// The gate: wx runs no update-UI before a command that comes from an accelerator or from code,
// so the frame asks Admit for every wxEVT_MENU before its handlers (CMainFrame::TryBefore).
// Commands that come from a tool-bar button or from a chart-bar control (a window named
// kChartBarName or inside one) are not asked: their buttons are enabled by the same rules at
// idle. Everything else is asked, also commands posted without an event object (a drop on the
// tool bar, the notified-stocks window's buttons, the frame's own posts).
//
// A handler whose view, folder, row or stock is missing does nothing and says nothing. UI thread
// only. Owned by the frame; the views it reaches are found through the document each time.
#pragma once

#include <wx/wx.h>

#include <memory>
#include <vector>

#include "app/core/CommandRules.h"
#include "app/core/CommandTable.h"
#include "app/core/Link.h"

class CDlgTradeRunner;
class CMainFrame;
class CQuote;
class CQuoDoc;
class CRegData;
class CWinListView;
class CWinTreeButton;
class CWinTreeView;
class ITreeFolderOps;

class CCommandHandlers {
public:
    static constexpr const char* kChartBarName = "chart bar";
    // wx takes menu item ids below 0x7fff only, and the command numbers lie above: a menu item
    // carries its command number less this offset, and the frame turns a menu id back into its
    // command before anything else sees the event (Admit), so handlers see command numbers.
    static constexpr int kMenuIdOffset = cmd::kMenuIdOffset;
    static int MenuIdOf(int command) { return cmd::MenuItemId(command); }
    // The command of a menu item id (or of a command number itself); 0 for neither.
    static int CommandOfId(int id);

    CCommandHandlers(CMainFrame& frame, CQuoDoc& doc, CRegData& settings);
    ~CCommandHandlers();
    CCommandHandlers(const CCommandHandlers&) = delete;
    CCommandHandlers& operator=(const CCommandHandlers&) = delete;

    // The menu bar, the accelerators and the handlers on the frame.
    void Install();

    // The document is going away before the frame: every command and update does nothing.
    void Detach();

    // The gate: false when the event is a command its rule disables now (it must not run). A
    // menu item's id is turned into its command number first.
    bool Admit(wxEvent& event);
    // The state the rules read now; with settings for the check marks.
    CommandState Gather(bool withSettings) const;
    CommandStatus Status(int command, bool withSettings) const;

    CLink& Link() { return link_; }
    // The company-page look-up of the home-page link: by default the stock-information site's
    // company page (CDocParseLink::FetchHomePageUrl); tests put their own.
    void SetHomePageFetcher(CLink::HomePageFetcher fetcher) { homePage_ = std::move(fetcher); }

    // What tests look at: commands the gate dropped.
    int DroppedCount() const { return dropped_; }
    int LastDropped() const { return lastDropped_; }

    // Built from the table (a new object each call).
    static wxMenuBar* BuildMenuBar();
    static wxAcceleratorTable BuildAccelerators();

private:
    CWinListView* List() const;
    ITreeFolderOps* TreeOps() const;
    CWinTreeView* TreeWindow() const;
    CWinTreeButton* TreePane() const;
    int ShownKind() const;
    void Refresh(bool statusBar);
    void OnUpdateUi(wxUpdateUIEvent& event);
    void BindCommand(int id, void (CCommandHandlers::*handler)(int));

    // The handlers, each with its command number.
    void OnWatchRemove(int id);
    void OnPositionsRemove(int id);
    void OnDelete(int id);
    void OnStickyNote(int id);
    void OnStickyStep(int id);
    void OnCopy(int id);
    void OnCopyWholeKind(int id);
    void OnCopyType(int id);
    void OnColorSet(int id);
    void OnFont(int id);
    void OnSplash(int id);
    void OnColumnToggle(int id);
    void OnDisplayStyle(int id);
    void OnAutoColumnWidth(int id);
    void OnFullChart(int id);
    void OnLeaveMode(int id);
    void OnWatchAlarms(int id);
    void OnLink(int id);
    void OnHelp(int id);
    void OnOptions(int id);
    void OnDataFolder(int id);
    void OnChartCsvImport(int id);
    // The form's commands (through IFormView) and the tree pane's.
    void OnFocusCodeEntry(int id);
    void OnCalendar(int id);
    void OnRename(int id);
    void OnFind(int id);
    void OnFolderCommand(int id);
    void OnWatchAdd(int id);
    void OnProperties(int id);
    // kFolioAdd and kHistAdd, and the trading dialogs the document runs.
    void InstallTradeCommands();
    // The notified-stocks window's commands and the calculators.
    void OnShowExtract(int id);
    void OnCheckSignals(int id);
    void OnResetSignals(int id);
    void OnCalculator(int id);
    // The update commands and the stop go to the document's update engine.
    void OnUpdateCommand(int id);

    // Deletes rows from the list with drawing suspended, then from their document.
    void DeleteRows(int kind, const std::vector<CQuote*>& rows);

    CMainFrame& frame_;
    CQuoDoc& doc_;
    CRegData& settings_;
    CLink link_;
    CLink::HomePageFetcher homePage_;
    int fontInUse_ = 0;
    CommandStateProbes probes_;
    // The tool bar's idle state and a menu's state with settings, gathered once per idle.
    mutable bool idleValid_ = false, menuValid_ = false;
    mutable CommandState idleState_, menuState_;
    bool detached_ = false;
    int dropped_ = 0;
    // The trading dialogs the document runs, registered from Install until Detach.
    std::unique_ptr<CDlgTradeRunner> tradeDialogs_;
    int lastDropped_ = 0;
};
