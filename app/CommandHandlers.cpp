#include "app/CommandHandlers.h"

#include <wx/aui/auibar.h>

#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/StatusBar.h"
#include "app/core/CommandActions.h"
#include "app/core/CommandTable.h"
#include "app/core/DataFolderCommands.h"
#include "app/core/UiFontChoice.h"
#include "data/common/MessageBox.h"
#include "data/lists/DocFolio.h"
#include "data/lists/DocHist.h"
#include "data/lists/DocSelect.h"
#include "data/lists/Quote.h"
#include "data/settings/RegData.h"
#include "data/stock/Stock.h"
#include "dialogs/DlgAddSelect.h"
#include "dialogs/DlgCalc.h"
#include "dialogs/DlgLoadChartCSV.h"
#include "dialogs/DlgOption.h"
#include "dialogs/DlgTradeRunner.h"
#include "dialogs/core/ExtractCommands.h"
#include "dialogs/core/OptionsEffects.h"
#include "doc/AppFlags.h"
#include "doc/FolderTree.h"
#include "doc/QuoDoc.h"
#include "doc/TreeFolderOps.h"
#include "platform/Messages.h"
#include "platform/RecordLock.h"
#include "platform/gui/FileChoosers.h"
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

// Inside the window or one of its children.
bool IsWithin(const wxWindow* window, const wxWindow* pane) {
    for (; window != nullptr && pane != nullptr; window = window->GetParent())
        if (window == pane) return true;
    return false;
}

// Tool-bar buttons and chart-bar controls are enabled by their own idle update and not gated.
bool IsBarSource(const wxObject* source) {
    if (source == nullptr) return false;
    if (dynamic_cast<const wxAuiToolBar*>(source) != nullptr) return true;
    for (auto* w = dynamic_cast<const wxWindow*>(source); w != nullptr; w = w->GetParent())
        if (w->GetName() == wxString::FromUTF8(CCommandHandlers::kChartBarName)) return true;
    return false;
}

bool AskYes(const char* question) {
    return MessageBoxYesNo(question) == plat::kIdYes;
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

void CCommandHandlers::BindCommand(int id, void (CCommandHandlers::*handler)(int)) {
    frame_.Bind(
        wxEVT_MENU,
        [this, handler](wxCommandEvent& e) {
            if (!detached_) (this->*handler)(e.GetId());
        },
        id);
}

void CCommandHandlers::Install() {
    frame_.SetMenuBar(BuildMenuBar());
    frame_.SetAcceleratorTable(BuildAccelerators());

    frame_.Bind(wxEVT_UPDATE_UI, &CCommandHandlers::OnUpdateUi, this);
    // Cached states live for one idle; a menu gathers again each time it opens.
    frame_.Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        idleValid_ = menuValid_ = false;
        e.Skip();
    });
    frame_.Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& e) {
        menuValid_ = false;
        e.Skip();
    });

    BindCommand(kWatchRemove, &CCommandHandlers::OnWatchRemove);
    BindCommand(kFolioRemove, &CCommandHandlers::OnPositionsRemove);
    BindCommand(kHistRemove, &CCommandHandlers::OnPositionsRemove);
    BindCommand(kDelete, &CCommandHandlers::OnDelete);
    for (int id : {kFusenRed, kFusenGreen, kFusenBlue, kFusenNone})
        BindCommand(id, &CCommandHandlers::OnStickyNote);
    BindCommand(kFusenStep, &CCommandHandlers::OnStickyStep);
    BindCommand(kCopyList, &CCommandHandlers::OnCopy);
    BindCommand(kCopySelected, &CCommandHandlers::OnCopy);
    BindCommand(kCopyAll, &CCommandHandlers::OnCopyWholeKind);
    BindCommand(kCopyHtml, &CCommandHandlers::OnCopyType);
    BindCommand(kColorGreenRed, &CCommandHandlers::OnColorSet);
    BindCommand(kColorRedBlue, &CCommandHandlers::OnColorSet);
    for (int id : {kFontYuGothic, kFontMeiryo, kFontMsGothic})
        BindCommand(id, &CCommandHandlers::OnFont);
    BindCommand(kSplash, &CCommandHandlers::OnSplash);
    for (const ColumnToggle& t : ColumnToggles())
        BindCommand(t.id, &CCommandHandlers::OnColumnToggle);
    for (int id : {kStripes, kColorScale, kBold, kInvertSignals, kAutoSort})
        BindCommand(id, &CCommandHandlers::OnDisplayStyle);
    BindCommand(kAutoColumnWidth, &CCommandHandlers::OnAutoColumnWidth);
    BindCommand(kFullChart, &CCommandHandlers::OnFullChart);
    BindCommand(kLeaveMode, &CCommandHandlers::OnLeaveMode);
    for (int id : {kSetBasePrices, kResetBasePrices, kSetTargets, kResetTargets})
        BindCommand(id, &CCommandHandlers::OnWatchAlarms);
    for (int id :
         {kLinkHome, kLinkSearch, kLinkMap, kLinkChart1, kLinkChart2, kLinkQuote, kLinkHistory,
          kLinkProfile, kLinkNews, kLinkIr, kLinkBenefits, kLinkResearch, kLinkBoard, kLinkUser})
        BindCommand(id, &CCommandHandlers::OnLink);
    for (int id :
         {kHelpManual, kHelpQuick, kHelpWindow, kHelpCommands, kHelpFaq, kHelpErrors, kProductHome})
        BindCommand(id, &CCommandHandlers::OnHelp);
    for (int id = kOptionFirst; id <= kOptionLast; ++id)
        BindCommand(id, &CCommandHandlers::OnOptions);
    for (int id : {kSave, kImport, kExport}) BindCommand(id, &CCommandHandlers::OnDataFolder);
    BindCommand(kImportChartCsv, &CCommandHandlers::OnChartCsvImport);
    BindCommand(kFocusCode, &CCommandHandlers::OnFocusCodeEntry);
    BindCommand(kCalendar, &CCommandHandlers::OnCalendar);
    BindCommand(kRename, &CCommandHandlers::OnRename);
    BindCommand(kFind, &CCommandHandlers::OnFind);
    for (int id : {kFolderCreate, kFolderDelete, kFolderRename})
        BindCommand(id, &CCommandHandlers::OnFolderCommand);
    BindCommand(kWatchAdd, &CCommandHandlers::OnWatchAdd);
    BindCommand(kProperties, &CCommandHandlers::OnProperties);
    BindCommand(kShowExtract, &CCommandHandlers::OnShowExtract);
    BindCommand(kCheckWatch, &CCommandHandlers::OnCheckSignals);
    BindCommand(kCheckAll, &CCommandHandlers::OnCheckSignals);
    BindCommand(kResetSignals, &CCommandHandlers::OnResetSignals);
    for (int id : {kCalcProfit, kCalcRatios, kCalcStop})
        BindCommand(id, &CCommandHandlers::OnCalculator);
    for (int id : {kUpdateFolder, kUpdateWatch, kUpdateAll, kUpdateErrorStocks, kCancelUpdate,
                   kUpdateFolderCharts, kUpdateWatchCharts, kUpdateAllCharts, kUpdateSelected,
                   kUpdateSelectedChart, kUpdateFundamentals})
        BindCommand(id, &CCommandHandlers::OnUpdateCommand);
    InstallTradeCommands();
}

void CCommandHandlers::InstallTradeCommands() {
    tradeDialogs_ = std::make_unique<CDlgTradeRunner>(&frame_, doc_);
    doc_.SetTradeDialogs(tradeDialogs_.get());
    frame_.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            if (!detached_) doc_.OnFolioAddCommand();
        },
        kFolioAdd);
    frame_.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            if (!detached_) doc_.OnHistAddCommand();
        },
        kHistAdd);
}

// ---- State, update-UI and the gate ----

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
    if (dynamic_cast<const wxAuiToolBar*>(source) != nullptr) {
        // The tool bar's idle update: one gathering per idle, no settings read.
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
    if (IsBarSource(event.GetEventObject())) return true;
    if (!CommandRule(event.GetId(), Gather(false)).enabled) {
        ++dropped_;
        lastDropped_ = event.GetId();
        return false;
    }
    // What the command changes is gathered again by the next update.
    idleValid_ = menuValid_ = false;
    return true;
}

// ---- Views ----

CWinListView* CCommandHandlers::List() const {
    return dynamic_cast<CWinListView*>(doc_.ListView());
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

// ---- Edit ----

void CCommandHandlers::DeleteRows(int kind, const std::vector<CQuote*>& rows) {
    CWinListView* list = List();
    if (list == nullptr || rows.empty()) return;
    list->SuspendDrawing();
    for (CQuote* row : rows) list->DeleteItem(row);
    list->ResumeDrawing();
    bool changed = false;
    {
        plat::ExclusiveRecordLock lock(doc_.Universe().RecordLock());
        if (kind == 0)
            changed = doc_.WatchList().RemoveRows(rows);
        else if (kind == 6)
            changed = doc_.Portfolio().RemoveRows(rows);
        else if (kind == 7)
            changed = doc_.History().RemoveRows(rows);
    }
    if (changed && (kind == 6 || kind == 7)) list->RefreshSummaryRows();
    Refresh(true);
}

void CCommandHandlers::OnWatchRemove(int) {
    CWinListView* list = List();
    if (list == nullptr) return;
    const int kind = ShownKind();
    const std::vector<CQuote*> rows = list->Model().GetSelectedItems(true);
    if (kind == 0) {
        DeleteRows(0, rows);
        return;
    }
    std::vector<CStock*> stocks;
    for (CQuote* row : rows)
        if (row->stock != nullptr) stocks.push_back(row->stock);
    if (stocks.empty()) return;
    bool removed = false;
    {
        plat::ExclusiveRecordLock lock(doc_.Universe().RecordLock());
        removed = doc_.WatchList().RemoveStocks(stocks);
    }
    if (removed && kind >= 1 && kind <= 4) list->RefreshAllRows(true);
}

void CCommandHandlers::OnPositionsRemove(int id) {
    CWinListView* list = List();
    const int kind = id == kFolioRemove ? 6 : 7;
    if (list == nullptr || ShownKind() != kind) return;
    DeleteRows(kind, list->Model().GetSelectedItems(true));
}

void CCommandHandlers::OnDelete(int) {
    CWinListView* list = List();
    ITreeView* tree = doc_.TreeView();
    const CommandFocus focus = probes_.focus();
    const int kind = ShownKind();
    if (focus == CommandFocus::kList && list != nullptr) {
        if (kind == 0 || kind == 6 || kind == 7) {
            DeleteRows(kind, list->Model().GetSelectedItems(true));
        } else if (kind == 8) {
            const std::vector<CQuote*> rows = list->Model().GetSelectedItems(true);
            list->SuspendDrawing();
            for (CQuote* row : rows) {
                if (row->stock == nullptr) continue;
                {
                    plat::ExclusiveRecordLock lock(doc_.Universe().RecordLock());
                    row->stock->ClearFusen(true);
                }
                list->RefreshItem(row);
            }
            list->ResumeDrawing();
        }
        return;
    }
    if (focus != CommandFocus::kTree || tree == nullptr) return;
    ITreeFolderOps* ops = TreeOps();
    const char* question = cmdact::FolderDeleteQuestion(tree->CurrentKind());
    if (ops == nullptr || question == nullptr || tree->CurrentFolderNumber() <= 0) return;
    if (list != nullptr && list->Model().GetRowCount() > 0 && !AskYes(question)) return;
    if (list != nullptr) list->ResetList(0);
    ops->DeleteCurrentFolder();
    Refresh(true);
}

void CCommandHandlers::OnStickyNote(int id) {
    CWinListView* list = List();
    CStock* stock = list ? list->GetCurrentStock() : nullptr;
    if (stock == nullptr) return;
    list->SuspendDrawing();
    cmdact::SetStickyNote(doc_, *stock, id);
    list->RefreshStock(stock);
    list->ResumeDrawing();
}

void CCommandHandlers::OnStickyStep(int) {
    CWinListView* list = List();
    CQuote* row = list ? list->GetCurrentItem() : nullptr;
    if (row == nullptr || row->stock == nullptr) return;
    list->SuspendDrawing();
    {
        plat::ExclusiveRecordLock lock(doc_.Universe().RecordLock());
        row->stock->CycleFusen(true);
    }
    list->RefreshItem(row);
    list->ResumeDrawing();
}

// ---- Copy ----

void CCommandHandlers::OnCopy(int id) {
    CWinListView* list = List();
    if (list == nullptr) return;
    if (id == kCopyList)
        list->CopyList(wxGetKeyState(WXK_SHIFT));
    else
        list->CopySelected();
}

void CCommandHandlers::OnCopyWholeKind(int) {
    CWinListView* list = List();
    ITreeView* tree = doc_.TreeView();
    ITreeFolderOps* ops = TreeOps();
    if (list == nullptr || tree == nullptr || tree->CurrentFolderNumber() < 0) return;
    const int kind = tree->CurrentKind();
    const int folder = tree->CurrentFolderNumber();
    const int folders = ops ? ops->FolderModel().FolderCount(kind) : 0;
    wxBusyCursor busy;
    std::vector<CStock*> stocks;
    std::vector<CQuote*> rows;
    switch (kind) {
        case 0:
            doc_.WatchList().GetFolderStocks(stocks, folders);
            break;
        case 2:
            doc_.Universe().GetAllStocks(stocks, 0);
            break;
        case 5:
            doc_.Portfolio().GetPositionStocks(rows);
            break;
        case 6:
            doc_.Portfolio().GetRowsByFolder(rows, folders);
            break;
        case 7:
            doc_.History().GetRows(rows, static_cast<uint32_t>(folders));
            break;
        default:
            return;
    }
    const size_t count = stocks.size() + rows.size();
    if (count == 0) return;
    list->ResetListSort();
    list->ResetList(static_cast<int>(count));
    list->SuspendDrawing();
    const uint32_t sheet = list->Model().Sheet();
    for (CStock* stock : stocks) list->AddStock(stock);
    for (CQuote* row : rows) {
        if (kind != 5)
            list->AddItem(row);
        else if (row->stock != nullptr && (sheet == 0x20000 || row->stock->HasOpenPosition()))
            list->AddHolding(row->stock);
    }
    list->ResumeDrawing();
    list->SortItems();
    list->UpdateRowCounts();
    list->CopyList(false);
    // The folder shows its own rows again (the tree's selection has not changed).
    doc_.ShowFolder(kind, folder);
}

void CCommandHandlers::OnCopyType(int) {
    settings_.SetCopyType(settings_.GetCopyType() != 0 ? 0 : 1);
}

// ---- View ----

void CCommandHandlers::OnColorSet(int id) {
    settings_.SetColorSet(id == kColorRedBlue ? 1 : 0);
    if (IChartView* chart = doc_.ChartView()) chart->ReloadPanes();
    if (CWinListView* list = List()) list->RefreshColors();
    if (IFormView* form = doc_.FormView()) form->RefreshColors();
    frame_.UpdateColorSet();  // the notified-stocks window too
}

void CCommandHandlers::OnFont(int id) {
    const int font = cmdact::FontOfCommand(id);
    if (font < 0 || font == fontInUse_) return;
    settings_.SetDefaultFont(font);
    MessageBoxOk(cmdact::kRestartMessage);
}

void CCommandHandlers::OnCalendar(int) {
    if (IFormView* form = doc_.FormView()) form->ShowCalendar(!form->IsCalendarShown());
}

void CCommandHandlers::OnSplash(int) {
    settings_.SetSplash(settings_.GetSplash() != 0 ? 0 : 1);
}

// ---- List ----

void CCommandHandlers::OnColumnToggle(int id) {
    CWinListView* list = List();
    const ColumnToggle* toggle = FindColumnToggle(id);
    if (list == nullptr || toggle == nullptr) return;
    ListMasks& masks = list->Model().Masks();
    switch (toggle->mask) {
        case ColumnMask::kCommon:
            masks.ToggleCommonColumn(toggle->bit);
            break;
        case ColumnMask::kQuoteSheet:
            masks.ToggleQuoteColumn(toggle->bit);
            break;
        case ColumnMask::kTradeSheet:
            masks.ToggleTradeColumn(toggle->bit);
            break;
    }
    switch (cmdact::ColumnToggleRebuild(toggle->mask, ShownKind(), list->Model().Sheet())) {
        case cmdact::ColumnRebuild::kNone:
            break;
        case cmdact::ColumnRebuild::kKeepStock: {
            CStock* stock = list->GetCurrentStock();
            list->RebuildColumns(true);
            if (stock != nullptr) list->SelectStock(stock);
            break;
        }
        case cmdact::ColumnRebuild::kKeepRow: {
            CQuote* row = list->GetCurrentItem();
            list->RebuildColumns(true);
            if (row != nullptr) list->SelectItem(row);
            break;
        }
    }
}

void CCommandHandlers::OnDisplayStyle(int id) {
    CWinListView* list = List();
    if (list == nullptr) return;
    ListMasks& masks = list->Model().Masks();
    const bool colorScale = (masks.disp & ListDisp::kColorScale) != 0;
    switch (id) {
        case kStripes:  // the two background items act as radio items
            if (!colorScale) return;
            masks.ToggleDrawStyle(ListDisp::kColorScale);
            break;
        case kColorScale:
            if (colorScale) return;
            masks.ToggleDrawStyle(ListDisp::kColorScale);
            break;
        case kBold:
            masks.ToggleDrawStyle(ListDisp::kBold);
            frame_.SetExtractBold((masks.disp & ListDisp::kBold) != 0);
            break;
        case kInvertSignals:
            masks.ToggleDrawStyle(ListDisp::kInverted);
            break;
        case kAutoSort:
            masks.ToggleDrawStyle(ListDisp::kAutoSort);
            break;
        default:
            return;
    }
    list->ApplyDisplayStyles();
    list->Refresh(false);
}

void CCommandHandlers::OnAutoColumnWidth(int) {
    const bool wasOn = settings_.GetAdjustColumn(1) != 0;
    settings_.SetAdjustColumn(wasOn ? 0 : 1);
    if (!wasOn)
        if (CWinListView* list = List()) list->AutoSizeColumns();
}

// ---- Chart and modes ----

void CCommandHandlers::OnFullChart(int) {
    frame_.SetFullChartMode(!frame_.FullChartMode());
}

void CCommandHandlers::OnLeaveMode(int) {
    ITreeFolderOps* ops = TreeOps();
    const bool findShown = ops != nullptr && ops->FolderModel().IsFindShown();
    switch (cmdact::LeaveModeStep(frame_.FullChartMode(), doc_.IsPropertiesVisible(), findShown)) {
        case cmdact::LeaveStep::kFullChart:
            frame_.SetFullChartMode(false);
            break;
        case cmdact::LeaveStep::kProperties:
            frame_.HideProperties();
            if (IListView* list = doc_.ListView()) list->TakeFocus();
            break;
        case cmdact::LeaveStep::kFind:
            ops->ShowFolderTree();
            break;
        case cmdact::LeaveStep::kNone:
            break;
    }
}

// ---- Notifications ----

void CCommandHandlers::OnWatchAlarms(int id) {
    const char* question = nullptr;
    cmdact::WatchAlarmEdit edit{};
    switch (id) {
        case kSetBasePrices:
            question = cmdact::kSetBaseQuestion;
            edit = cmdact::WatchAlarmEdit::kBaseToPrice;
            break;
        case kResetBasePrices:
            question = cmdact::kResetBaseQuestion;
            edit = cmdact::WatchAlarmEdit::kResetBase;
            break;
        case kSetTargets:
            question = cmdact::kAutoTargetsQuestion;
            edit = cmdact::WatchAlarmEdit::kAutoTargets;
            break;
        case kResetTargets:
            question = cmdact::kResetTargetsQuestion;
            edit = cmdact::WatchAlarmEdit::kResetTargets;
            break;
        default:
            return;
    }
    if (!AskYes(question)) return;
    if (cmdact::EditWatchAlarms(doc_, edit))
        if (IListView* list = doc_.ListView()) list->RefreshAllRows(true);
}

// ---- Links ----

void CCommandHandlers::OnLink(int id) {
    CWinListView* list = List();
    const CQuote* row = list ? list->GetCurrentItem() : nullptr;
    if (row == nullptr || row->stock == nullptr) return;
    if (row->flags & (RowFlag::kSummaryMask | RowFlag::kPlaceholder)) return;
    if ((row->flags & RowFlag::kHistory) && row->code.size() != 4) return;
    IChartView* chart = doc_.ChartView();
    const int period = chart ? chart->CurrentKind() : -1;
    CLink::HomePageFetcher none = [](const CStock&, std::string&) { return false; };
    link_.OpenForCommand(id, row->stock, period, homePage_ ? homePage_ : none);
}

void CCommandHandlers::OnHelp(int id) {
    link_.OpenHelpForCommand(id);
}

// ---- Update ----

void CCommandHandlers::OnUpdateCommand(int id) {
    doc_.UpdateEngine().RunCommand(id);
}

// ---- Options and the data folder ----

void CCommandHandlers::OnOptions(int id) {
    CDocOptionsEffects effects(&doc_, &frame_);
    if (auto* base = dynamic_cast<CWinListBase*>(frame_.PaneWindow(frame::Pane::kListContainer)))
        effects.SetListSheetQuery([base](int kind) {
            return base->Button() ? base->Button()->RememberedSheet(kind) : 0u;
        });
    effects.SetExtractRefresher([this] { frame_.RefreshExtractOptions(); });
    RunOptionsSheet(&frame_, id - kOptionFirst, effects, settings_);
}

void CCommandHandlers::OnDataFolder(int id) {
    if (id == kSave) {
        DataSaveCommand(doc_);
        return;
    }
    ITreeFolderOps* ops = TreeOps();
    if (ops == nullptr) return;  // export and import write and read the tree's folder files
    CTreeModelShell shell(
        ops->FolderModel(),
        [this](const std::string& title, const std::string& caption, const std::string& initial,
               std::string& chosen) {
            return ChooseFolderWx(&frame_, title, caption, initial, chosen);
        },
        SetBusyCursorWx);
    if (id == kExport)
        DataExportCommand(doc_, shell);
    else
        DataImportCommand(doc_, shell);
    Refresh(true);
}

void CCommandHandlers::OnChartCsvImport(int) {
    OpenChartCsvImport(&frame_, doc_);
}

// ---- The form and the tree pane ----

void CCommandHandlers::OnFocusCodeEntry(int) {
    if (IFormView* form = doc_.FormView()) form->FocusCodeEntry();
}

void CCommandHandlers::OnRename(int) {
    if (probes_.focus() == CommandFocus::kTree) {
        if (CWinTreeView* tree = TreeWindow()) tree->EditFolderName();
        return;
    }
    if (IFormView* form = doc_.FormView()) form->FocusMemo();
}

// Ctrl+F: the tree pane shows the find view with the list's current stock.
void CCommandHandlers::OnFind(int) {
    if (CWinTreeButton* pane = TreePane()) pane->ShowFind();
}

void CCommandHandlers::OnFolderCommand(int id) {
    CWinTreeView* tree = TreeWindow();
    if (tree == nullptr) return;
    switch (id) {
        case kFolderCreate:
            tree->CreateFolder();
            break;
        case kFolderDelete:
            if (tree->AskAndDeleteFolder()) Refresh(true);
            break;
        case kFolderRename:
            tree->EditFolderName();
            break;
        default:
            break;
    }
}

// ---- Watch-list entries and the properties window ----

void CCommandHandlers::OnWatchAdd(int) {
    RunAddSelectDialog(&frame_, doc_);
}

void CCommandHandlers::OnProperties(int) {
    frame_.ShowProperties();
}

// ---- Notifications and calculators ----

void CCommandHandlers::OnShowExtract(int) {
    frame_.ShowExtract(extract::SignalStocks(doc_), 1);
}

void CCommandHandlers::OnCheckSignals(int id) {
    std::vector<CStock*> stocks;
    {
        wxBusyCursor busy;
        stocks = extract::CheckSignals(doc_, id == kCheckAll);
    }
    frame_.ShowExtract(stocks, 0);
    if (IListView* list = doc_.ListView()) list->RefreshAllRows(true);
}

void CCommandHandlers::OnResetSignals(int) {
    extract::ResetSignals(doc_);
    if (IListView* list = doc_.ListView()) list->RefreshAllRows(true);
}

void CCommandHandlers::OnCalculator(int id) {
    calc::Start start;
    if (CWinListView* list = List()) start.row = list->GetCurrentItem();
    // The profit-and-loss calculator reads the asset folder's sheet the list remembers.
    if (auto* base = dynamic_cast<CWinListBase*>(frame_.PaneWindow(frame::Pane::kListContainer)))
        if (base->Button()) start.assetSheet = base->Button()->RememberedSheet(5);
    RunCalculator(&frame_, doc_, id, start);
}
