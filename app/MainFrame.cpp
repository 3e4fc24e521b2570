/*
 * Builds the main window from a layout plan, wires its panes to each other, and carries update
 * progress, timers, keys and closing. Build creates bars, splitters and panes, then the command
 * handlers, and registers with the document and the bridge last; InitialUpdate and ActivateFirst
 * are separate steps, and the latter sets the flag that permits saving the placement. Progress
 * reports reach the title through a short delay, while start and finish flush what is pending.
 * Closing detaches the commands, saves and closes the document, stores the settings while the
 * panes still exist, and only then destroys the windows.
 */
#include "app/MainFrame.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <utility>

#include "app/CommandHandlers.h"
#include "app/DualFrame.h"
#include "app/Splitter.h"
#include "app/StatusBar.h"
#include "app/ToolBar.h"
#include "chart/WinChartBase.h"
#include "chart/WinChartButton.h"
#include "chart/WinChartView.h"
#include "chart/core/ChartViewModel.h"
#include "data/common/MessageBox.h"
#include "data/settings/RegData.h"
#include "dialogs/DlgExtract.h"
#include "dialogs/DlgProp.h"
#include "doc/AppFlags.h"
#include "doc/CommandIds.h"
#include "doc/QuoDoc.h"
#include "gui/ImageCache.h"
#include "platform/Clock.h"
#include "platform/Hive.h"
#include "views/FormButton.h"
#include "views/ListButton.h"
#include "views/ListView.h"
#include "views/TreeButton.h"

using frame::Pane;
using frame::SplitterId;

namespace {

const char kBusyClose[] = "更新中は【ミレル】を終了できません";

// The timer ids double as indexes into timers_: 1 drives the automatic update, 2 to 9 the fetch
// time-outs.
constexpr int kAutoUpdateTimer = 1;
constexpr int kFirstFetchTimer = 2;
constexpr int kLastFetchTimer = 9;

int Index(Pane pane) {
    return static_cast<int>(pane);
}
int Index(SplitterId id) {
    return static_cast<int>(id);
}

// The list's peers with the properties window, the chart view and the dual layout: the
// properties follow the focused row, and Tab reaches them while they show, else the chart.
class CFrameListPeers : public CTreeListPeers {
public:
    CFrameListPeers(CQuoDoc& doc, CMainFrame& frame) : CTreeListPeers(doc), frame_(frame) {}
    void SetPropertiesItem(CQuote* row) override {
        // A window not made yet takes the current row when it is first shown.
        if (CDlgProp* prop = frame_.PropertiesIfMade()) prop->SetItem(row);
    }
    void FocusPropertiesOrChart() override {
        CDlgProp* prop = frame_.PropertiesIfMade();
        if (prop != nullptr && prop->IsShown()) {
            prop->Raise();
            prop->SetFocus();
        } else if (CWinChartView* view = frame_.ChartView()) {
            // In the dual layout the chart sits in the second window, which may be minimised, so
            // that window is brought up before the chart takes the focus.
            if (frame_.IsDual()) frame_.RaiseDual();
            view->SetFocus();
        }
    }
    void ShowChartStocks(int focused, const std::vector<CQuote*>& rows) override {
        if (CWinChartView* view = frame_.ChartView()) view->Model().ShowStocks(focused, rows);
    }
    void ChartNextTab() override {
        if (CWinChartView* view = frame_.ChartView()) view->Model().NextTab();
    }
    void ChartPrevTab() override {
        if (CWinChartView* view = frame_.ChartView()) view->Model().PrevTab();
    }
    bool IsDualLayout() const override { return frame_.IsDual(); }
    void RaiseDualFrame() override { frame_.RaiseDual(); }

private:
    CMainFrame& frame_;
};

}  // namespace

// ---- Timers 2-9 for the fetch time-outs ----

void CMainFrame::TimerService::Start(int timerId, std::chrono::milliseconds interval) {
    // Ids outside 2 to 9 are ignored: 1 belongs to the automatic update, and others must not index
    // the array.
    if (timerId < kFirstFetchTimer || timerId > kLastFetchTimer) return;
    // One-shot: starting a timer that is already running begins its interval again.
    frame_.timers_[timerId].StartOnce(static_cast<int>(interval.count()));
}

void CMainFrame::TimerService::Stop(int timerId) {
    if (timerId < kFirstFetchTimer || timerId > kLastFetchTimer) return;
    frame_.timers_[timerId].Stop();
}

// ---- Creation ----

CMainFrame::CMainFrame(CRegData& settings, CQuoDoc& doc, CUiBridge* bridge,
                       const std::string& baseTitle)
    : CKeptAttributes(nullptr, wxID_ANY, wxString::FromUTF8(baseTitle), wxDefaultPosition,
                      wxSize(960, 750), wxDEFAULT_FRAME_STYLE,
                      wxString::FromUTF8("VelmarMainFrame")),
      settings_(settings),
      doc_(&doc),
      bridge_(bridge),
      baseTitle_(baseTitle),
      layout_(frame::NormaliseLayout(settings.GetLayout())),
      titles_(layout_, TheAppFlags().Has(appflag::kDeveloper)),
      placement_(this) {
    // Each timer reports with its index as id, which OnTimer uses to tell them apart. The title
    // timer gets an id from wx and is recognised by comparing with GetId.
    for (int id = 1; id <= kLastFetchTimer; ++id) timers_[id].SetOwner(this, id);
    titleRefresh_.SetOwner(this);
    Bind(wxEVT_TIMER, &CMainFrame::OnTimer, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);
    Bind(wxEVT_DPI_CHANGED, &CMainFrame::OnDpiChanged, this);
    // The count panes follow the list at every idle (unchanged panes are not repainted).
    Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        // Counts are not followed until ActivateFirst has run.
        if (activated_) UpdateStatusBar();
        e.Skip();
    });
}

// Cuts the links to this object before its members and child windows go. After a normal close much
// of this is already done, and the calls below then find nothing left to do.
CMainFrame::~CMainFrame() {
    if (commands_) commands_->Detach();
    DestroyExtract();
    // The list pane outlives this body (children go last): it must not reach the peers.
    if (auto* list = dynamic_cast<CWinListBase*>(panes_[Index(Pane::kListContainer)]))
        list->Button()->SetPeers(nullptr);
    StopTimers();
    Unregister();  // a frame destroyed without its close (start-up failed)
    // The manager must let go of the frame before the frame is destroyed.
    aui_.UnInit();
    if (dual_) dual_->Destroy();  // a frame that never closed (start-up failed)
}

// Returns false if a pane could not be made. Neither the command handlers nor the registrations
// with document and bridge exist at that point.
bool CMainFrame::Build() {
    SetIcon(TheImageCache().TitleIcon(false));
    aui_.SetManagedWindow(this);

    // Bars: the tool bar at its stored size and side, the status bar as stored.
    toolBar_ = new CWinToolBar(this, aui_, settings_);
    statusBar_ = new CWinStatusBar(this);
    SetStatusBar(statusBar_);
    toolBarSize_ = settings_.GetToolBarDisp(1);
    tabSize_ = settings_.GetTabCtrlDisp(1);
    // Size 0 only hides the pane, and only sizes from 2 up are applied here.
    if (toolBarSize_ >= 2) toolBar_->SetSize(toolBarSize_);
    aui_.GetPane(wxString::FromUTF8("toolbar")).Show(toolBarSize_ != 0);
    statusBar_->Show(settings_.GetStatusBarShow(1) != 0);

    centre_ = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0,
                          wxString::FromUTF8("centre"));
    centre_->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        // The chart in full mode lies outside any sizer, so it must be refitted by hand. In the
        // dual layout it fills the second window, whose own size handler does this.
        if (FullChartMode() && layout_ != frame::kDualLayout) FitFullChart();
        e.Skip();
    });
    if (!BuildPanes()) return false;
    aui_.AddPane(centre_,
                 wxAuiPaneInfo().Name(wxString::FromUTF8("centre")).CenterPane().PaneBorder(false));
    aui_.Update();
    commands_ = std::make_unique<CCommandHandlers>(*this, *doc_, settings_);
    commands_->Install();

    // Registered only now, so that calls arriving through the document or the bridge find the
    // panes and command handlers in place.
    doc_->SetFrame(this);
    if (bridge_) {
        bridge_->SetFrame(this);
        bridge_->SetReceiver(CUiBridge::Target::kFrame, this);
    }
    ArmAutoUpdateTimer();
    return true;
}

// Builds the splitter tree and fills panes_ and splitters_. In the dual layout splitter D in the
// second window is built first, then splitter A in the centre panel; the others hang below these
// two.
bool CMainFrame::BuildPanes() {
    listPeers_ = std::make_unique<CFrameListPeers>(*doc_, *this);
    // The sizes are read once, before any splitter exists, because BuildSplitter takes its start
    // positions from them.
    sizes_ = frame::StoredSizes{settings_.GetTreeViewWidth(185), settings_.GetHeight(190),
                                settings_.GetFormViewWidth(185)};
    const frame::LayoutPlan& plan = frame::Layout(layout_);
    if (layout_ == frame::kDualLayout) {
        dual_ = new CWinDualFrame(settings_);
        dual_->SetMainFrame(this);
        dual_->SetIcon(TheImageCache().TitleIcon(false));
        dual_->Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);
        // The second window handles no command: what the chart area sends, and the update-UI
        // of its commands, rise to it and go on to this frame, the sender staying the event
        // object.
        dual_->Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
            if (!GetEventHandler()->ProcessEvent(e)) e.Skip();
        });
        dual_->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) {
            if (!GetEventHandler()->ProcessEvent(e)) e.Skip();
        });
        dual_->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            if (FullChartMode()) FitFullChart();
            e.Skip();
        });
        // This splitter is made by the second window, so it is entered here for BuildSplitter to
        // find under its id.
        splitters_[Index(SplitterId::kD)] = &dual_->Splitter();
        BuildSplitter(plan, SplitterId::kD);
    }
    auto* outer =
        new CWinSplitter(centre_, wxString::FromUTF8(frame::SplitterName(SplitterId::kA)), false);
    splitters_[Index(SplitterId::kA)] = outer;
    BuildSplitter(plan, SplitterId::kA);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(outer, 1, wxEXPAND);
    centre_->SetSizer(sizer);
    // The plan has to place each pane exactly where a slot waits for it; one empty slot makes the
    // whole build fail.
    for (wxWindow* pane : panes_)
        if (!pane) return false;
    ConnectPanes();
    return true;
}

// Gives the panes callbacks to one another. It runs after all of them are built, since the
// callbacks capture pointers to the neighbours.
void CMainFrame::ConnectPanes() {
    auto* tree = dynamic_cast<CWinTreeButton*>(panes_[Index(Pane::kTreeTabs)]);
    auto* list = dynamic_cast<CWinListBase*>(panes_[Index(Pane::kListContainer)]);
    if (!tree || !list) return;
    CWinListButton* button = list->Button();
    wxWindow* form = panes_[Index(Pane::kFormTabs)];
    CWinTreeButton::Neighbours n;
    // The list view is looked up at each call, so the callback does nothing once the document is
    // detached.
    n.focusList = [this] {
        if (IListView* view = doc_ ? doc_->ListView() : nullptr) view->TakeFocus();
    };
    n.focusForm = [form] { form->SetFocus(); };
    // A negative step goes to the previous sheet; zero and positive steps go to the next.
    n.stepSheet = [button](int step) { step < 0 ? button->PrevSheet() : button->NextSheet(); };
    tree->SetNeighbours(n);
    ConnectForm();
    ConnectChart();
}

void CMainFrame::ConnectChart() {
    auto* chart = dynamic_cast<CWinChartBase*>(panes_[Index(Pane::kChartContainer)]);
    auto* list = dynamic_cast<CWinListBase*>(panes_[Index(Pane::kListContainer)]);
    auto* form = dynamic_cast<CWinFormButton*>(panes_[Index(Pane::kFormTabs)]);
    if (!chart || !list || !form) return;
    CWinListButton* button = list->Button();
    CWinChartView::Neighbours n;
    n.focusList = [this] {
        if (IListView* v = doc_ ? doc_->ListView() : nullptr) v->TakeFocus();
    };
    n.focusForm = [form] { form->SetFocus(); };
    // In the dual layout the view's commands would rise to the second window, which handles
    // none: they go to this frame, the view staying their event object.
    n.sendCommand = [this](int id, wxWindow* sender) {
        // wxQueueEvent takes ownership of the event and delivers it later, after the current
        // handler has returned.
        auto* e = new wxCommandEvent(wxEVT_MENU, id);
        e->SetEventObject(sender);
        wxQueueEvent(this, e);
    };
    // Forwards a key pressed in the chart to the list by queueing a key-down event for the list's
    // body. Only the key code is filled in, so the event carries no modifiers.
    n.keyToList = [list](int keyCode) {
        CWinListView* view = list->ListView();
        wxWindow* body = view ? view->Body() : nullptr;
        if (!body) return;
        auto* e = new wxKeyEvent(wxEVT_KEY_DOWN);
        e->m_keyCode = keyCode;
        e->SetEventObject(body);
        wxQueueEvent(body, e);
    };
    n.stepSheet = [button](int step) { step < 0 ? button->PrevSheet() : button->NextSheet(); };
    chart->Button()->SetNeighbours(n);
}

// Null until the chart pane is built and again after DetachDocument, so callers must check the
// result.
CWinChartView* CMainFrame::ChartView() const {
    auto* base = dynamic_cast<CWinChartBase*>(panes_[Index(Pane::kChartContainer)]);
    return base ? base->View() : nullptr;
}

bool CMainFrame::IsDual() const {
    return dual_ != nullptr;
}

void CMainFrame::RaiseDual() {
    if (!dual_) return;
    // Restored first, since raising alone would not bring back a minimised window.
    if (dual_->IsIconized()) dual_->Iconize(false);
    dual_->Show();
    dual_->Raise();
}

void CMainFrame::ConnectForm() {
    auto* form = dynamic_cast<CWinFormButton*>(panes_[Index(Pane::kFormTabs)]);
    auto* tree = dynamic_cast<CWinTreeButton*>(panes_[Index(Pane::kTreeTabs)]);
    auto* list = dynamic_cast<CWinListBase*>(panes_[Index(Pane::kListContainer)]);
    if (!form || !tree || !list) return;
    CWinListButton* button = list->Button();
    CWinFormView::Neighbours n;
    n.focusTreeOrFind = [tree] { tree->FocusTreeOrFind(); };
    n.focusPropertiesOrChart = [this] {
        if (CWinChartView* view = ChartView()) view->SetFocus();
    };
    n.focusList = [this] {
        if (IListView* view = doc_ ? doc_->ListView() : nullptr) view->TakeFocus();
    };
    n.stepSheet = [button](int step) { step < 0 ? button->PrevSheet() : button->NextSheet(); };
    // Commands from the form are queued to this frame and do not run inside the form's own event
    // handler.
    n.sendCommand = [this](int id) { PostCommand(id); };
    form->SetNeighbours(n);
}

// Makes one side of a splitter: a pane, or a nested splitter that is filled by calling
// BuildSplitter again. The two methods recurse until the plan's branches end in panes.
wxWindow* CMainFrame::BuildChild(const frame::LayoutPlan& plan, const frame::Child& child,
                                 wxWindow* parent) {
    if (child.isPane) {
        wxWindow* pane = nullptr;
        if (child.pane == Pane::kListContainer) {
            // The list pane receives listPeers_ here, which is why BuildPanes creates the peers
            // first.
            pane = CreateListPane(parent, *doc_, listPeers_.get(), bridge_);
            pane->SetName(wxString::FromUTF8(frame::PaneName(child.pane)));
        } else if (child.pane == Pane::kTreeTabs) {
            auto* tree = CreateTreePane(parent, *doc_);
            tree->SetName(wxString::FromUTF8(frame::PaneName(child.pane)));
            // The peers learn of the tree when it is built, which may be before or after the list,
            // depending on the plan.
            listPeers_->SetTreePane(tree);
            pane = tree;
        } else if (child.pane == Pane::kFormTabs) {
            pane = CreateFormPane(parent, *doc_, bridge_);
            pane->SetName(wxString::FromUTF8(frame::PaneName(child.pane)));
        } else {
            pane = new CWinChartBase(parent, *doc_, settings_, bridge_);
        }
        panes_[Index(child.pane)] = pane;
        return pane;
    }
    auto* splitter =
        new CWinSplitter(parent, wxString::FromUTF8(frame::SplitterName(child.splitter)), true);
    // The slot must be filled before the next call, which looks the window up by its id.
    splitters_[Index(child.splitter)] = splitter;
    BuildSplitter(plan, child.splitter);
    return splitter;
}

// Fills the splitter already entered under this id with its two children and sets the start
// position. The id must be part of the plan, as everything below is read from its entry.
void CMainFrame::BuildSplitter(const frame::LayoutPlan& plan, SplitterId id) {
    const frame::SplitterPlan* s = nullptr;
    for (int i = 0; i < plan.count; ++i)
        if (plan.splitters[i].id == id) s = &plan.splitters[i];
    CWinSplitter* window = splitters_[Index(id)];
    // A minimum of one pixel: with none, wx would let a drag or a double click unsplit the
    // panes, and an unsplit pane cannot be brought back.
    window->SetMinimumPaneSize(std::max(1, s->minimumPane));
    // This splitter keeps the width of its last pane, starting from the stored form width.
    if (s->keepsLast) window->SetKeep(true, sizes_.formWidth);
    wxWindow* first = BuildChild(plan, s->first, window);
    wxWindow* second = BuildChild(plan, s->second, window);
    const int position = frame::InitialSize(s->size, sizes_);
    if (s->sideBySide)
        window->SplitVertically(first, second, position);
    else
        window->SplitHorizontally(first, second, position);
}

void CMainFrame::InitialUpdate() {
    if (auto* tree = dynamic_cast<CWinTreeButton*>(panes_[Index(Pane::kTreeTabs)]))
        tree->InitialUpdate();
    if (auto* chart = dynamic_cast<CWinChartBase*>(panes_[Index(Pane::kChartContainer)]))
        chart->InitialUpdate();
}

// Takes effect once. The flag it sets also guards the saving at exit, so a start that never got
// this far leaves the stored placement and bar state alone.
void CMainFrame::ActivateFirst(int showCommand) {
    if (activated_) return;
    activated_ = true;
    const int show = frame::ActivationShowCommand(showCommand, settings_.GetWindowShow(1));
    const frame::Rect stored{settings_.GetWindowLeft(100), settings_.GetWindowTop(100),
                             settings_.GetRight(1060), settings_.GetBottom(850)};
    placement_.Apply(stored, show);
    if (dual_) dual_->ShowDualFrame(showCommand);
    UpdateStatusBar();
}

void CMainFrame::RaiseFromOtherInstance() {
    ++raiseCount_;
    if (IsIconized()) Iconize(false);
    Show();
    Raise();
    RequestUserAttention();
}

// ---- Titles and progress ----

void CMainFrame::SetTitleSuffix(const std::string& suffix) {
    SetTitle(wxString::FromUTF8(frame::MainTitle(baseTitle_, suffix)));
}

// Changes only the titles and icons that the view marks as set; the second title is skipped when
// there is no second window.
void CMainFrame::ApplyTitles(const ProgressView& view) {
    if (view.main.set) {
        SetTitleSuffix(view.main.suffix);
        if (view.main.setIcon) SetIcon(TheImageCache().TitleIcon(view.main.busyIcon));
    }
    if (view.dual.set && dual_) {
        dual_->SetStockTitle(view.dual.suffix);
        if (view.dual.setIcon) dual_->SetIcon(TheImageCache().TitleIcon(view.dual.busyIcon));
    }
}

void CMainFrame::ShowDeferredTitles() {
    titleRefresh_.Stop();
    // The exchange leaves a fresh view behind, so a pending title is not applied a second time.
    ApplyTitles(std::exchange(deferredTitles_, ProgressView()));
}

void CMainFrame::ShowUpdateStarted(int kind) {
    ShowDeferredTitles();  // in their order
    ApplyTitles(titles_.Started(kind));
    if (kind == 3)
        statusBar_->StartChartProgress();
    else
        statusBar_->StartQuoteProgress(kind);
}

// Passes each report to the status bar but delays the title, so rapid reports do not retitle the
// window each time. If reports of 10, 20 and 30 set the title within one interval, only the one
// for 30 is shown.
void CMainFrame::ShowUpdateProgress(int kind, int done, int total) {
    if (kind == 3)
        statusBar_->SetChartProgress(done, total);
    else
        statusBar_->SetQuoteProgress(done, total);
    // Error stocks are counted only when the title can use the number: kind 1 with the developer
    // flag.
    const bool counted = kind == 1 && TheAppFlags().Has(appflag::kDeveloper);
    const ProgressView view =
        titles_.Progress(kind, done, total, counted ? doc_->Universe().CountErrorStocks() : 0);
    // The two titles are kept apart, so a report that sets one does not discard the other's
    // pending text.
    if (view.main.set) deferredTitles_.main = view.main;
    if (view.dual.set) deferredTitles_.dual = view.dual;
    // A running timer is not restarted; a steady stream of reports would otherwise postpone the
    // title again and again.
    if (!titleRefresh_.IsRunning()) titleRefresh_.StartOnce(CWinStatusBar::kRefreshMs);
}

void CMainFrame::ShowUpdateFinished(int kind) {
    if (kind == 3)
        statusBar_->EndChartProgress();
    else
        statusBar_->EndQuoteProgress();
    const plat::LocalTime now = plat::Clock().Now();
    // Pending progress is applied first, or the timer would later overwrite the finished title
    // with an old count.
    ShowDeferredTitles();
    ApplyTitles(titles_.Finished(kind, now.hour, now.minute, doc_->Universe().CountErrorStocks()));
}

// Creates the extract window on first need and applies the bold state remembered from before it
// existed.
CDlgExtract* CMainFrame::Extract() {
    if (extract_ == nullptr && doc_ != nullptr) {
        extract_ = new CDlgExtract(this, *doc_, settings_);
        if (extractBold_) extract_->SetBold(*extractBold_);
    }
    return extract_;
}

void CMainFrame::ShowExtract(const std::vector<CStock*>& stocks, int mode) {
    if (CDlgExtract* extract = Extract()) extract->Update(stocks, mode);
}

void CMainFrame::RepaintExtract() {
    if (extract_) extract_->Redraw();
}

void CMainFrame::SetExtractBold(bool bold) {
    // Remembered even without a window, so that Extract can apply it at creation.
    extractBold_ = bold;
    if (extract_) extract_->SetBold(bold);
}

void CMainFrame::RefreshExtractOptions() {
    if (extract_) extract_->LoadSettings();
}

void CMainFrame::DestroyExtract() {
    if (extract_ == nullptr) return;
    extract_->Destroy();
    // Cleared so that a later Extract call makes a new window and nothing reaches the destroyed
    // one.
    extract_ = nullptr;
}

void CMainFrame::OnUpdateMessage(const UpdateMessage& message) {
    // Only the notification message is acted on here; the others are ignored.
    if (message.msg == UpdateMsg::kNotified) ShowExtract(message.stocks, 0);
}

void CMainFrame::UpdateStatusBar() {
    ITreeView* tree = doc_ ? doc_->TreeView() : nullptr;
    IListView* list = doc_ ? doc_->ListView() : nullptr;
    // Kind -1 stands for no tree, and null counts below for no list.
    const int kind = tree ? tree->CurrentKind() : -1;
    if (list) {
        const ListRowCounts counts = list->RowCounts();
        statusBar_->ShowCounts(&counts, kind);
    } else {
        statusBar_->ShowCounts(nullptr, kind);
    }
}

void CMainFrame::UpdateColorSet() {
    statusBar_->UpdateColorIcons();
    RepaintExtract();
}

// ---- Timers ----

IUpdateEngine* CMainFrame::Engine() const {
    return doc_ ? &doc_->UpdateEngine() : nullptr;
}

// Reads the mode, target and interval from the settings again and starts over, so it has to be
// called for changed settings to take effect.
void CMainFrame::ArmAutoUpdateTimer() {
    timers_[kAutoUpdateTimer].Stop();
    ticker_.Arm(settings_.GetMode(2), settings_.GetTarget(0), settings_.GetAutoTime(15));
    timers_[kAutoUpdateTimer].StartOnce(ticker_.IntervalMs());
}

void CMainFrame::ArmFetchTimer(int timerId) {
    fetchTimeouts_.Arm(timerId, settings_.GetStockTime(60));
}

void CMainFrame::KillFetchTimer(int timerId) {
    fetchTimeouts_.Kill(timerId);
}

void CMainFrame::OnTimer(wxTimerEvent& event) {
    const int id = event.GetId();
    if (id == kAutoUpdateTimer) {
        const plat::LocalTime now = plat::Clock().Now();
        // The ticker is advanced even when no engine is there to act on the result.
        const auto action = ticker_.Tick(now.weekday, now.hour, now.minute);
        if (IUpdateEngine* engine = Engine()) {
            if (action == CAutoUpdateTicker::Action::kWatchList) engine->UpdateWatchList();
            if (action == CAutoUpdateTicker::Action::kAllStocks) engine->UpdateAllStocks();
        }
        // Measured from the end of the tick's own work.
        timers_[kAutoUpdateTimer].StartOnce(ticker_.IntervalMs());
    } else if (id >= kFirstFetchTimer && id <= kLastFetchTimer) {
        // Read afresh for each time-out, because OnClose sets engine_ to null.
        engine_ = Engine();
        fetchTimeouts_.OnTimer(id, settings_.GetStockTime(60));
    } else if (id == titleRefresh_.GetId()) {
        ShowDeferredTitles();
    }
}

void CMainFrame::StopTimers() {
    for (wxTimer& timer : timers_) timer.Stop();
    titleRefresh_.Stop();
}

// ---- Keys ----

void CMainFrame::PostCommand(int id) {
    // Queued, not run at once, so it can be called from inside a key handler. When delivered, it
    // passes TryBefore like other commands.
    wxQueueEvent(this, new wxCommandEvent(wxEVT_MENU, id));
}

// Serves both top-level windows, as BuildPanes binds it to the second one too. Returning without
// Skip swallows the key.
void CMainFrame::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // Esc cancels only while an update runs and without Ctrl or Shift; otherwise it is passed on.
    if (key == WXK_ESCAPE && !event.ControlDown() && !event.ShiftDown()) {
        IUpdateEngine* engine = Engine();
        if (engine && engine->IsUpdating()) {
            PostCommand(cmd::kCancelUpdate);  // and Esc's own command does not run
            return;
        }
    }
    if (key == 'C' && event.ControlDown() && !event.AltDown() && !event.ShiftDown()) {
        IListView* list = doc_ ? doc_->ListView() : nullptr;
        // Ctrl+C is taken over only while the list has the focus, so text fields keep their own
        // copy.
        if (list && list->HasFocus()) {
            PostCommand(cmd::kCopyList);
            return;
        }
    }
    // The wheel needs nothing here: the desktop sends it to the window under the pointer.
    event.Skip();
}

// ---- Commands ----

void CMainFrame::SetToolBarSize(int size) {
    toolBarSize_ = size;
    // Size 0 hides the bar without resizing it, and is stored like any other size.
    if (size != 0) toolBar_->SetSize(size);
    aui_.GetPane(wxString::FromUTF8("toolbar")).Show(size != 0);
    aui_.Update();
    settings_.SetToolBarDisp(size);
}

void CMainFrame::SetTabSize(int size) {
    tabSize_ = size;
    settings_.SetTabCtrlDisp(tabSize_);
    doc_->SetTabButtonSize(tabSize_);
    Layout();
}

void CMainFrame::ToggleStatusBar() {
    statusBar_->Show(!statusBar_->IsShown());
    // The frame must lay out its client area again after the bar appears or disappears. Unlike the
    // tool bar size, this state is stored only at exit.
    SendSizeEvent();
}

bool CMainFrame::TryBefore(wxEvent& event) {
    // Dropped: handled, so nothing else runs it.
    if (commands_ && doc_ && !commands_->Admit(event)) return true;
    return wxFrame::TryBefore(event);
}

void CMainFrame::OnDpiChanged(wxDPIChangedEvent& event) {
    // Updated first, because the resizing below should work with the new DPI.
    TheAppFlags().SetDpi(event.GetNewDPI().x);
    // Only size 1 is applied again after a DPI change; the other sizes stay as chosen.
    if (toolBarSize_ == 1) {
        toolBar_->SetSize(1);
        aui_.Update();
    }
    if (IListView* list = doc_ ? doc_->ListView() : nullptr) list->AutoSizeColumns();
    event.Skip();
}

// ---- Full-chart mode ----

void CMainFrame::FitFullChart() {
    wxWindow* chart = panes_[Index(Pane::kChartContainer)];
    // Covers the parent's whole client area, so the chart must already have been moved to its new
    // parent.
    chart->SetSize(wxRect(wxPoint(0, 0), chart->GetParent()->GetClientSize()));
}

// Lifts the chart out of its splitter so that it fills the window around it, or puts it back. The
// splitters are hidden and not unsplit, so their structure is still there on return.
void CMainFrame::SetFullChartMode(bool on) {
    if (on == FullChartMode()) return;
    wxWindow* chart = panes_[Index(Pane::kChartContainer)];
    wxWindow* form = panes_[Index(Pane::kFormTabs)];
    // The top splitter of the window holding the chart: D in the second window, A in the main one.
    CWinSplitter* host =
        splitters_[Index(layout_ == frame::kDualLayout ? SplitterId::kD : SplitterId::kA)];
    if (dual_) {
        if (dual_->IsIconized()) dual_->Iconize(false);
        dual_->Raise();
    }
    if (on) {
        // Remembered so that the chart can return to the splitter it came from.
        savedParent_ = chart->GetParent();
        // The chart becomes a sibling of the hidden splitter; left inside, it would be hidden with
        // it.
        chart->Reparent(host->GetParent());
        host->Hide();
        form->Hide();
        FitFullChart();
        chart->Show();
    } else {
        chart->Reparent(savedParent_);
        savedParent_ = nullptr;
        form->Show();
        host->Show();
        // The chart's size was set by hand and the window may have been resized meanwhile, so each
        // splitter lays out its panes again.
        for (CWinSplitter* splitter : splitters_)
            if (splitter) splitter->SizeWindows();
    }
}

// ---- Close ----

void CMainFrame::ForceClose() {
    // Makes OnClose skip the refusal during a running update.
    forcedClose_ = true;
    Close(true);
}

// The order matters: commands stop first, then edits are saved and the document is closed, and the
// settings are written while the panes can still be measured. Windows are destroyed last.
void CMainFrame::OnClose(wxCloseEvent& event) {
    // A repeated close, or one after DetachDocument, has nothing left to save and takes the
    // default handling.
    if (closed_ || !doc_) {
        event.Skip();
        return;
    }
    IUpdateEngine* engine = Engine();
    // Refused during an update only if the close can be vetoed and was not forced.
    if (!forcedClose_ && event.CanVeto() && engine && engine->IsUpdating()) {
        MessageBoxOk(kBusyClose);
        event.Veto();
        return;
    }
    closed_ = true;
    // A command still queued (a retry a completion posted, a key pressed just before) would run
    // on the closed document: from here on the commands do nothing.
    if (commands_) commands_->Detach();
    if (closingHook_) closingHook_();
    // The panes must be back in their splitters before WriteExitSettings measures them.
    SetFullChartMode(false);
    if (activated_) toolBar_->SaveState(settings_);
    StopTimers();
    engine_ = nullptr;
    // The form's memo or event text first: a memo's flag belongs in the MEMO.TXT saved next.
    if (auto* form = dynamic_cast<CWinFormButton*>(panes_[Index(Pane::kFormTabs)]))
        form->FormView()->SaveEditText();
    if (doc_->OnCloseDocument() == CQuoDoc::CloseResult::kWorkersStuck) {
        // A worker still holds the document: keep everything as it is, store what the window
        // keeps and end here.
        WriteExitSettings();
        // _exit runs no destructors and flushes no streams, so the user hive and the open files
        // are dealt with here first.
        plat::Hive::Get(plat::HiveRoot::User).Checkpoint();
        std::fflush(nullptr);
        _exit(0);
    }
    WriteExitSettings();
    DestroyExtract();
    Unregister();
    if (dual_) {
        // The second window stores its placement and form width itself before it goes.
        dual_->StoreAndDestroy();
        dual_ = nullptr;
    }
    Destroy();
}

// Separates the window from a document that is about to go while the frame itself lives on. Later
// calls find doc_ null and the pane slots empty.
void CMainFrame::DetachDocument() {
    Unregister();
    if (prop_) {
        prop_->Destroy();
        prop_ = nullptr;
    }
    if (commands_) commands_->Detach();
    DestroyExtract();
    // The panes hold the document and the bridge, which go right after this: they go first,
    // the dual window's too.
    if (panes_[Index(Pane::kChartContainer)]) SetFullChartMode(false);
    // Only the splitter's children are destroyed here. A chart still in full mode would be a child
    // of the window itself and be missed, hence the switch back just before.
    if (dual_) dual_->Splitter().DestroyChildren();
    if (centre_) centre_->DestroyChildren();
    for (wxWindow*& pane : panes_) pane = nullptr;
    doc_ = nullptr;
}

// ---- The properties window ----

bool CMainFrame::IsPropertiesVisible() const {
    return prop_ != nullptr && prop_->IsShown();
}

void CMainFrame::HideProperties() {
    if (prop_ == nullptr) return;
    // Saved before hiding; the window object is kept and reused by the next ShowProperties.
    prop_->SavePosition();
    prop_->Hide();
}

// Creates the window on first use and returns null only without a document.
CDlgProp* CMainFrame::Properties() {
    if (prop_ == nullptr && doc_ != nullptr) prop_ = new CDlgProp(*doc_, settings_, this);
    return prop_;
}

void CMainFrame::ShowProperties() {
    if (Properties() == nullptr) return;
    // The second window is brought forward first, so that the properties window raised at the end
    // lies above it.
    if (dual_ != nullptr) {
        if (dual_->IsIconized())
            dual_->Iconize(false);
        else
            dual_->Raise();
    }
    // The window shows the list's current row, also one focused before the window existed.
    if (IListView* list = doc_ ? doc_->ListView() : nullptr) prop_->SetItem(list->GetCurrentItem());
    prop_->RestorePosition();
    prop_->Show();
    prop_->Raise();
}

// May be called repeatedly: the close, DetachDocument and the destructor all use it, and bridge_
// is null after the first time.
void CMainFrame::Unregister() {
    // Cleared only if the document still points to this frame, so another frame's registration
    // survives.
    if (doc_ && doc_->Frame() == this) doc_->SetFrame(nullptr);
    if (bridge_) {
        bridge_->SetReceiver(CUiBridge::Target::kFrame, nullptr);
        bridge_->SetFrame(nullptr);
        bridge_ = nullptr;
    }
}

// Stores the placement and then the pane sizes. It needs live panes, so OnClose calls it before
// anything is destroyed.
void CMainFrame::WriteExitSettings() {
    if (!activated_) return;
    const frame::Rect r = placement_.NormalRect();
    settings_.SetWindowShow(placement_.StoredShow());
    settings_.SetWindowLeft(r.left);
    settings_.SetWindowTop(r.top);
    settings_.SetRight(r.right);
    settings_.SetBottom(r.bottom);

    // The pane sizes only with the document: without it the panes are gone.
    if (doc_ == nullptr) return;
    settings_.SetTreeViewWidth(panes_[Index(Pane::kTreeTabs)]->GetClientSize().x);
    // The layout decides which sizes are meaningful to store; the others keep their previous
    // values.
    const frame::ExitWrites writes = frame::ExitWritesOf(layout_);
    if (writes.listHeight)
        settings_.SetHeight(panes_[Index(Pane::kListContainer)]->GetClientSize().y);
    switch (writes.formWidth) {
        case frame::FormWidthSource::kKeptOfB:
            // The width the splitter keeps for the form is stored, not the pane's momentary size.
            settings_.SetFormViewWidth(splitters_[Index(SplitterId::kB)]->KeptWidth());
            break;
        case frame::FormWidthSource::kKeptOfC:
            settings_.SetFormViewWidth(splitters_[Index(SplitterId::kC)]->KeptWidth());
            break;
        case frame::FormWidthSource::kFormPaneWidth:
            settings_.SetFormViewWidth(panes_[Index(Pane::kFormTabs)]->GetClientSize().x);
            break;
        case frame::FormWidthSource::kNone:
            break;
    }
    settings_.SetStatusBarShow(frame::StatusBarShowValue(statusBar_->IsShown()));
}
