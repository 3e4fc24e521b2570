// The main window's commands on the wx side: the menu bar, the accelerator table, the status-bar
// prompts and the tool tips, all built from the command table (app/core/CommandTable.h); the one
// update-UI path of the menus and the tool bar, which runs the enable rules (CommandRules.h) over
// a gathered state; the gate, which drops a command whose rule disables it before anything
// handles it; and the handlers, which each area registers from its own file
// (app/<Area>Handlers.cpp, beside its rules in app/core/<Area>Commands.cpp) and which Install
// binds on the frame.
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

#include "app/core/CommandArea.h"
#include "app/core/CommandRules.h"
#include "app/core/CommandTable.h"
#include "app/core/Link.h"

class CDeferredMenus;
class CDlgTradeRunner;
class CMainFrame;
class CQuoDoc;
class CRegData;
class CDocOptionsEffects;
class CWinListBase;
class CWinListView;
class CWinTreeButton;
class CWinTreeView;
class ITreeFolderOps;

class CCommandHandlers {
public:
    static constexpr const char* kChartBarName = cmd::kChartBarName;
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
    void ShowFontStandIns();
    CommandStatus Status(int command, bool withSettings) const;

    CLink& Link() { return link_; }
    // The company-page look-up of the home-page link: by default the stock-information site's
    // company page (CDocParseLink::FetchHomePageUrl); tests put their own.
    void SetHomePageFetcher(CLink::HomePageFetcher fetcher) { homePage_ = std::move(fetcher); }

    // What tests look at: commands the gate dropped; the handlers the areas registered.
    int DroppedCount() const { return dropped_; }
    int LastDropped() const { return lastDropped_; }
    const CommandHandlerTable& Handlers() const { return handlers_; }

    // Makes the items of every popup of the menu bar not made yet (they are made when first
    // shown or when one of their keys is pressed); what reads items by id before that calls it.
    void MakeMenus();
    CDeferredMenus* DeferredMenus() const { return deferred_.get(); }

    // Built from the table, every item made (a new object each call).
    static wxMenuBar* BuildMenuBar();
    static wxAcceleratorTable BuildAccelerators();

    // ---- What the areas' handlers reach ----
    CMainFrame& Frame() { return frame_; }
    CQuoDoc& Doc() { return doc_; }
    CRegData& Settings() { return settings_; }
    // The views and panes, found through the document and the frame each time; null when
    // missing or when they are not the program's windows.
    CWinListView* List() const;
    CWinListBase* ListPane() const;
    // What the options sheet and the first-start wizard change reaches these windows too: the
    // list's remembered sheets and the notified-stocks window's options.
    void WireOptionsEffects(CDocOptionsEffects& effects);
    ITreeFolderOps* TreeOps() const;
    CWinTreeView* TreeWindow() const;
    CWinTreeButton* TreePane() const;
    // The kind the tree shows, else the list's kind; -1 without either.
    int ShownKind() const;
    CommandFocus Focus() const { return probes_.focus(); }
    // The list's row counts and, with statusBar, the status bar follow a change.
    void Refresh(bool statusBar);
    // The company-page look-up for the home-page link.
    const CLink::HomePageFetcher& HomePageFetcher() const { return homePage_; }
    int FontInUse() const { return fontInUse_; }

private:
    void InstallMenuBar();
    void OnUpdateUi(wxUpdateUIEvent& event);

    CMainFrame& frame_;
    CQuoDoc& doc_;
    CRegData& settings_;
    CLink link_;
    CLink::HomePageFetcher homePage_;
    int fontInUse_ = 0;
    CommandStateProbes probes_;
    CommandHandlerTable handlers_;
    // The tool bar's idle state, the chart bar's (with the stored line type) and a menu's
    // state with settings, each gathered once per idle.
    mutable bool idleValid_ = false, menuValid_ = false, barValid_ = false;
    int openMenus_ = 0;  // menus of the menu bar open now (the accelerators are off meanwhile)
    mutable CommandState idleState_, menuState_, barState_;
    bool detached_ = false;
    std::unique_ptr<CDeferredMenus> deferred_;
    int dropped_ = 0;
    int lastDropped_ = 0;
    // The trading dialogs the document runs, registered from Install until Detach.
    std::unique_ptr<CDlgTradeRunner> tradeDialogs_;
};

// The handlers' yes-no question; true for yes.
bool AskYes(const char* question);

// A handler of an area's file: a function of the hub and the command it runs for.
using AreaHandler = void (*)(CCommandHandlers& h, int command);
inline CommandHandlerTable::Handler With(CCommandHandlers& h, AreaHandler handler) {
    return [&h, handler](int command) { handler(h, command); };
}

// Each area's handlers, registered under the area that owns their commands.
void RegisterUpdateHandlers(CCommandHandlers& h, CommandHandlerTable& table);
void RegisterDataFolderHandlers(CCommandHandlers& h, CommandHandlerTable& table);
void RegisterListHandlers(CCommandHandlers& h, CommandHandlerTable& table);
void RegisterTreeHandlers(CCommandHandlers& h, CommandHandlerTable& table);
void RegisterFormHandlers(CCommandHandlers& h, CommandHandlerTable& table);
void RegisterTradeHandlers(CCommandHandlers& h, CommandHandlerTable& table);
void RegisterNotifyHandlers(CCommandHandlers& h, CommandHandlerTable& table);
void RegisterLinkHandlers(CCommandHandlers& h, CommandHandlerTable& table);
void RegisterOptionsHandlers(CCommandHandlers& h, CommandHandlerTable& table);
void RegisterViewHandlers(CCommandHandlers& h, CommandHandlerTable& table);
void RegisterChartHandlers(CCommandHandlers& h, CommandHandlerTable& table);
