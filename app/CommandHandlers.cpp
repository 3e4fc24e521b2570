#include "app/CommandHandlers.h"

#include <wx/aui/auibar.h>

#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/StatusBar.h"
#include "app/core/CommandActions.h"
#include "app/core/CommandTable.h"
#include "app/core/UiFontChoice.h"
#include "data/common/MessageBox.h"
#include "data/lists/Quote.h"
#include "data/settings/RegData.h"
#include "dialogs/DlgTradeRunner.h"
#include "doc/AppFlags.h"
#include "doc/QuoDoc.h"
#include "doc/TreeFolderOps.h"
#include "gui/DeferredMenus.h"
#include "gui/UiFont.h"
#include "platform/Messages.h"
#include "update/DocParse.h"
#include "update/SocketFetch.h"
#include "views/ListButton.h"
#include "views/ListView.h"
#include "views/TreeButton.h"
#include "views/TreeView.h"

using namespace cmd;

namespace {

// A key label that is no entry of the accelerator table for its own command is shown after
// spaces: after a tab wxGTK would bind the key to the item.
bool KeyBoundToItself(int id) {
    for (const Accelerator& a : Accelerators())
        if (a.command == id) return true;
    return false;
}

wxString ItemLabel(const MenuNode& node) {
    std::string label = node.label;
    const size_t tab = label.find('\t');
    if (tab != std::string::npos && !KeyBoundToItself(node.id)) label.replace(tab, 1, "    ");
    return wxString::FromUTF8(label);
}

void AddNodes(wxMenu* menu, const std::vector<MenuNode>& nodes) {
    for (const MenuNode& node : nodes) {
        switch (node.kind) {
            case MenuNode::Kind::kSeparator:
                menu->AppendSeparator();
                break;
            case MenuNode::Kind::kPopup: {
                auto* sub = new wxMenu;
                AddNodes(sub, node.children);
                menu->AppendSubMenu(sub, wxString::FromUTF8(node.label));
                break;
            }
            case MenuNode::Kind::kItem: {
                const Command* c = FindCommand(node.id);
                const wxString help = wxString::FromUTF8(c && c->prompt ? c->prompt : "");
                menu->Append(CCommandHandlers::MenuIdOf(node.id), ItemLabel(node), help,
                             node.checkable ? wxITEM_CHECK : wxITEM_NORMAL);
                break;
            }
        }
    }
}

// The keys a popup's items bind: those after a tab in their labels, as wx reads them.
void CollectKeys(const std::vector<MenuNode>& nodes, std::vector<CDeferredMenus::Key>& keys) {
    for (const MenuNode& node : nodes) {
        if (node.kind == MenuNode::Kind::kPopup) CollectKeys(node.children, keys);
        if (node.kind != MenuNode::Kind::kItem) continue;
        const wxString label = ItemLabel(node);
        if (label.Find('\t') == wxNOT_FOUND) continue;
        std::unique_ptr<wxAcceleratorEntry> entry(wxAcceleratorEntry::Create(label));
        if (entry) keys.push_back({entry->GetFlags(), entry->GetKeyCode()});
    }
}

int WxKey(int key) {
    switch (key) {
        case key::kReturn:
            return WXK_RETURN;
        case key::kEscape:
            return WXK_ESCAPE;
        case key::kF1:
            return WXK_F1;
        case key::kF2:
            return WXK_F2;
        case key::kF3:
            return WXK_F3;
        default:
            return key;
    }
}

// A popup of the menu bar opens (by F10 or a click) with no item selected, and GTK then sends
// the typed letters to the bar, not to the popup: its mnemonics chose nothing. Selecting the
// first item makes the popup take the keys (as a click on an item or an arrow key would).
void SelectFirstItemOfPopup(wxMenu* menu) {
    using Shell = void* (*)(void*);
    using SelectFirst = void (*)(void*, int);
    using Mapped = int (*)(void*);
    static const auto selected =
        reinterpret_cast<Shell>(dlsym(RTLD_DEFAULT, "gtk_menu_shell_get_selected_item"));
    static const auto selectFirst =
        reinterpret_cast<SelectFirst>(dlsym(RTLD_DEFAULT, "gtk_menu_shell_select_first"));
    static const auto mapped =
        reinterpret_cast<Mapped>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
    void* shell = menu != nullptr ? static_cast<void*>(menu->m_menu) : nullptr;
    if (shell == nullptr || !selected || !selectFirst || !mapped) return;
    if (mapped(shell) && selected(shell) == nullptr) selectFirst(shell, 1 /* sensitive only */);
}

// Inside the window or one of its children.
bool IsWithin(const wxWindow* window, const wxWindow* pane) {
    for (; window != nullptr && pane != nullptr; window = window->GetParent())
        if (window == pane) return true;
    return false;
}

// The chart bar or one of its controls.
bool IsChartBarSource(const wxObject* source) {
    for (auto* w = dynamic_cast<const wxWindow*>(source); w != nullptr; w = w->GetParent())
        if (w->GetName() == wxString::FromUTF8(CCommandHandlers::kChartBarName)) return true;
    return false;
}

// Tool-bar buttons and chart-bar controls are enabled by their own idle update and not gated.
bool IsBarSource(const wxObject* source) {
    if (source == nullptr) return false;
    return dynamic_cast<const wxAuiToolBar*>(source) != nullptr || IsChartBarSource(source);
}

// The company's home page looked up on the stock-information site, under the busy cursor. A
// fetcher of its own per look-up, so each one opens a session with the connection settings of
// the moment.
CLink::HomePageFetcher SiteHomePageFetcher(CQuoDoc& doc) {
    return [&doc](const CStock& stock, std::string& url) {
        wxBusyCursor busy;
        CDocParseLink fetcher(std::make_unique<CSocketFetch>(), DocumentFetchContext(doc.Data()));
        return fetcher.FetchHomePageUrl(&stock, url);
    };
}

}  // namespace

bool AskYes(const char* question) {
    return MessageBoxYesNo(question) == plat::kIdYes;
}

// ---- Building ----

int CCommandHandlers::CommandOfId(int id) {
    if (FindCommand(id) != nullptr) return id;
    if (id > 0 && id < 0x7fff && FindCommand(id + kMenuIdOffset) != nullptr)
        return id + kMenuIdOffset;
    return 0;
}

wxMenuBar* CCommandHandlers::BuildMenuBar() {
    auto* bar = new wxMenuBar;
    for (const MenuNode& popup : BuildMainMenu()) {
        auto* menu = new wxMenu;
        AddNodes(menu, popup.children);
        bar->Append(menu, wxString::FromUTF8(popup.label));
    }
    return bar;
}

wxAcceleratorTable CCommandHandlers::BuildAccelerators() {
    std::vector<wxAcceleratorEntry> entries;
    for (const Accelerator& a : Accelerators()) {
        int flags = wxACCEL_NORMAL;
        if (a.modifiers & key::kShift) flags |= wxACCEL_SHIFT;
        if (a.modifiers & key::kCtrl) flags |= wxACCEL_CTRL;
        if (a.modifiers & key::kAlt) flags |= wxACCEL_ALT;
        entries.emplace_back(flags, WxKey(a.keyCode), a.command);
    }
    return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}

CCommandHandlers::CCommandHandlers(CMainFrame& frame, CQuoDoc& doc, CRegData& settings)
    : frame_(frame),
      doc_(doc),
      settings_(settings),
      link_(settings),
      homePage_(SiteHomePageFetcher(doc)),
      fontInUse_(ReadUiFontChoice(TheAppFlags().Get(), settings)) {
    probes_.focus = [this] {
        const wxWindow* focus = wxWindow::FindFocus();
        if (IsWithin(focus, frame_.PaneWindow(frame::Pane::kListContainer)))
            return CommandFocus::kList;
        // The folder tree itself (and its label editor), not the find view beside it in the pane.
        if (IsWithin(focus, TreeWindow())) return CommandFocus::kTree;
        if (IsWithin(focus, frame_.PaneWindow(frame::Pane::kChartContainer)))
            return CommandFocus::kChart;
        // Views that are not windows of the panes (tests put such views) answer themselves.
        if (IListView* list = doc_.ListView(); list && list->HasFocus()) return CommandFocus::kList;
        if (ITreeView* tree = doc_.TreeView(); tree && tree->HasFocus()) return CommandFocus::kTree;
        return CommandFocus::kOther;
    };
    probes_.watchFolderCount = [this] {
        ITreeFolderOps* ops = TreeOps();
        return ops ? ops->FolderModel().FolderCount(0) : 0;
    };
    probes_.rowCount = [this] {
        if (CWinListView* list = List()) return list->Model().GetRowCount();
        IListView* view = doc_.ListView();
        return view ? view->RowCounts().total : 0;
    };
    probes_.currentRow = [this](uint32_t& flags, size_t& codeLength) {
        CWinListView* list = List();
        const CQuote* row = list ? list->GetCurrentItem() : nullptr;
        if (row == nullptr) return false;
        flags = row->flags;
        codeLength = row->code.size();
        return true;
    };
    probes_.listMasks = [this]() -> const ListMasks* {
        CWinListView* list = List();
        return list ? &list->Model().Masks() : nullptr;
    };
    probes_.chartSignal = [this] {
        IChartView* chart = doc_.ChartView();
        return chart ? chart->SignalMode() : 0;
    };
    probes_.chartEvent = [this] {
        IChartView* chart = doc_.ChartView();
        return chart ? chart->EventMode() : 0;
    };
    probes_.calendarShown = [this] {
        IFormView* form = doc_.FormView();
        return form != nullptr && form->IsCalendarShown();
    };
    probes_.fullChart = [this] { return frame_.FullChartMode(); };
    probes_.findShown = [this] {
        ITreeFolderOps* ops = TreeOps();
        return ops != nullptr && ops->FolderModel().IsFindShown();
    };
    probes_.statusBarShown = [this] {
        return frame_.StatusBarWindow() != nullptr && frame_.StatusBarWindow()->IsShown();
    };
    probes_.toolBarSize = [this] { return frame_.ToolBarSize(); };
    probes_.tabSize = [this] { return frame_.TabSize(); };
    probes_.fontInUse = fontInUse_;
}

CCommandHandlers::~CCommandHandlers() = default;

void CCommandHandlers::Detach() {
    if (!detached_ && tradeDialogs_ && doc_.TradeDialogs() == tradeDialogs_.get())
        doc_.SetTradeDialogs(nullptr);
    detached_ = true;
}

void CCommandHandlers::InstallMenuBar() {
    // The popups' items are made when a popup is first shown or one of its keys is pressed;
    // until then their keys stand in the frame's own group (gui/DeferredMenus.h).
    deferred_ = std::make_unique<CDeferredMenus>(frame_);
    auto* bar = new wxMenuBar;
    const std::vector<MenuNode> popups = BuildMainMenu();
    std::vector<wxMenu*> menus;
    for (const MenuNode& popup : popups) {
        menus.push_back(new wxMenu);
        bar->Append(menus.back(), wxString::FromUTF8(popup.label));
    }
    frame_.SetMenuBar(bar);
    for (size_t i = 0; i < popups.size(); ++i) {
        const std::vector<MenuNode>& nodes = popups[i].children;
        std::vector<CDeferredMenus::Key> keys;
        CollectKeys(nodes, keys);
        auto fill = [this, nodes](wxMenu* menu) {
            AddNodes(menu, nodes);
            ShowFontStandIns();
            // The items grey and check by their rules before GTK measures them or a key reaches
            // them.
            menu->UpdateUI(frame_.GetEventHandler());
        };
        if (std::all_of(keys.begin(), keys.end(), CDeferredMenus::CanDefer))
            deferred_->Defer(menus[i], keys, std::move(fill));
        else
            fill(menus[i]);
    }
}

void CCommandHandlers::MakeMenus() {
    if (deferred_) deferred_->MakeAll();
}

void CCommandHandlers::Install() {
    InstallMenuBar();
    frame_.SetAcceleratorTable(BuildAccelerators());

    frame_.Bind(wxEVT_UPDATE_UI, &CCommandHandlers::OnUpdateUi, this);
    // Cached states live for one idle; a menu gathers again each time it opens.
    frame_.Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        idleValid_ = menuValid_ = barValid_ = false;
        e.Skip();
    });
    frame_.Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& e) {
        menuValid_ = false;
        // While a menu is open its own keys rule: the frame's table would take Esc (中止) and
        // the letters from it, so the menu neither closed nor chose by a mnemonic.
        if (openMenus_++ == 0) frame_.SetAcceleratorTable(wxNullAcceleratorTable);
        wxMenu* menu = e.GetMenu();
        if (menu != nullptr && menu->GetParent() == nullptr && menu->GetMenuBar() != nullptr) {
            // After GTK has shown it and taken its grab; a bar that was closed meanwhile stays.
            wxMenuBar* bar = menu->GetMenuBar();
            frame_.CallAfter([this, bar, menu] {
                if (openMenus_ > 0 && frame_.GetMenuBar() == bar) SelectFirstItemOfPopup(menu);
            });
        }
        e.Skip();
    });
    frame_.Bind(wxEVT_MENU_CLOSE, [this](wxMenuEvent& e) {
        if (openMenus_ > 0 && --openMenus_ == 0) frame_.SetAcceleratorTable(BuildAccelerators());
        e.Skip();
    });

    // The trading dialogs the document runs for the trading commands and the drops.
    tradeDialogs_ = std::make_unique<CDlgTradeRunner>(&frame_, doc_);
    doc_.SetTradeDialogs(tradeDialogs_.get());

    for (auto area : {RegisterUpdateHandlers, RegisterDataFolderHandlers, RegisterListHandlers,
                      RegisterTreeHandlers, RegisterFormHandlers, RegisterTradeHandlers,
                      RegisterNotifyHandlers, RegisterLinkHandlers, RegisterOptionsHandlers,
                      RegisterViewHandlers, RegisterChartHandlers})
        area(*this, handlers_);
    for (const CommandHandlerTable::Entry& entry : handlers_.Entries()) {
        frame_.Bind(
            wxEVT_MENU,
            [this, handler = entry.handler](wxCommandEvent& e) {
                if (!detached_) handler(e.GetId());
            },
            entry.command);
    }
}

// ---- State, update-UI and the gate ----

void CCommandHandlers::ShowFontStandIns() {
    // The Windows faces the choices name are seldom installed here: each item says which face
    // it shows the windows in, "Meiryo UI(&U)  [IPAPGothic]".
    wxMenuBar* bar = frame_.GetMenuBar();
    if (bar == nullptr) return;
    for (int command : {kFontYuGothic, kFontMeiryo, kFontMsGothic}) {
        const Command* item = FindCommand(command);
        if (item == nullptr || bar->FindItem(MenuIdOf(command)) == nullptr) continue;  // not made
        const int choice = cmdact::FontOfCommand(command);
        const wxString face = InstalledUiFace(choice);
        const wxString named =
            wxString::FromUTF8(UiFaceName(choice).data(), UiFaceName(choice).size());
        if (face == named) continue;
        const wxString shown = face.empty() ? wxString::FromUTF8("標準のフォント") : face;
        bar->SetLabel(MenuIdOf(command),
                      wxString::FromUTF8(item->text) + wxS("  [") + shown + wxS("]"));
    }
}

CommandState CCommandHandlers::Gather(bool withSettings) const {
    CommandState state;
    GatherCommandState(state, doc_, probes_, withSettings ? &settings_ : nullptr);
    return state;
}

CommandStatus CCommandHandlers::Status(int command, bool withSettings) const {
    return CommandRule(command, Gather(withSettings));
}

void CCommandHandlers::OnUpdateUi(wxUpdateUIEvent& event) {
    const Command* command = FindCommand(CommandOfId(event.GetId()));
    if (command == nullptr || detached_) {
        event.Skip();
        return;
    }
    const wxObject* source = event.GetEventObject();
    CommandState fresh;
    const CommandState* state = &fresh;
    if (IsChartBarSource(source)) {
        // The chart bar's idle update: one gathering per idle, and its overlay buttons checked
        // by the stored line type, the one setting its checks show.
        if (!barValid_) {
            barState_ = Gather(false);
            barState_.lineType = settings_.GetLineType();
        }
        barValid_ = true;
        state = &barState_;
    } else if (dynamic_cast<const wxAuiToolBar*>(source) != nullptr) {
        // The main tool bar's idle update: one gathering per idle, no settings read.
        if (!idleValid_) idleState_ = Gather(false);
        idleValid_ = true;
        state = &idleState_;
    } else if (dynamic_cast<const wxMenu*>(source) != nullptr) {
        if (!menuValid_) menuState_ = Gather(true);
        menuValid_ = true;
        state = &menuState_;
    } else {
        fresh = Gather(true);
    }
    const CommandStatus status = CommandRule(command->id, *state);
    event.Enable(status.enabled);
    if (command->checkable) event.Check(status.checked);
}

bool CCommandHandlers::Admit(wxEvent& event) {
    if (event.GetEventType() != wxEVT_MENU || detached_) return true;
    const int command = CommandOfId(event.GetId());
    if (command == 0) return true;
    event.SetId(command);  // a menu item's id: its handlers are bound to the command number
    if (!IsBarSource(event.GetEventObject()) &&
        !CommandRule(event.GetId(), Gather(false)).enabled) {
        ++dropped_;
        lastDropped_ = event.GetId();
        return false;
    }
    // What the command changes is gathered again by the next update.
    idleValid_ = menuValid_ = barValid_ = false;
    return true;
}

// ---- Views ----

CWinListView* CCommandHandlers::List() const {
    return dynamic_cast<CWinListView*>(doc_.ListView());
}

CWinListBase* CCommandHandlers::ListPane() const {
    return dynamic_cast<CWinListBase*>(frame_.PaneWindow(frame::Pane::kListContainer));
}

ITreeFolderOps* CCommandHandlers::TreeOps() const {
    return dynamic_cast<ITreeFolderOps*>(doc_.TreeView());
}

CWinTreeView* CCommandHandlers::TreeWindow() const {
    return dynamic_cast<CWinTreeView*>(doc_.TreeView());
}

CWinTreeButton* CCommandHandlers::TreePane() const {
    return dynamic_cast<CWinTreeButton*>(frame_.PaneWindow(frame::Pane::kTreeTabs));
}

int CCommandHandlers::ShownKind() const {
    if (ITreeView* tree = doc_.TreeView()) return tree->CurrentKind();
    CWinListView* list = List();
    return list ? list->Model().Kind() : -1;
}

void CCommandHandlers::Refresh(bool statusBar) {
    if (CWinListView* list = List()) list->UpdateRowCounts();
    if (statusBar) frame_.UpdateStatusBar();
}
