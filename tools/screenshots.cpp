// Renders what a user sees to PNG files, under a display (xvfb-run): each layout of the main
// window with a filled list, the dual window, the splash, the About box, the terms, the tool bar
// at each size and docked at the left, the main window during a real update, the list pane in its
// named states, every page of the options sheet, the first-start wizard's first and last pages,
// the time-series import window, the tree pane's states, the stock form and the find pane, each
// popup of the menu bar opened, the trading dialogs, the properties window, the notified-stocks
// window and the calculators; the chart copies (base size, publishing) and the chart bar's menu;
// and setup's wizard pages and uninstall dialog. The program runs on a generated universe of 4,000
// stocks. scripts/screenshots runs it.
//
//   mirel_screenshots OUTPUT_FOLDER
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/aui/aui.h>
#include <wx/evtloop.h>
#include <wx/spinbutt.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/AboutDlg.h"
#include "app/DualFrame.h"
#include "app/MainFrame.h"
#include "app/Splash.h"
#include "app/ToolBar.h"
#include "app/VelmarApp.h"
#include "chart/KitPreview.h"
#include "chart/WinChart.h"
#include "chart/WinChartBar.h"
#include "chart/WinChartBase.h"
#include "chart/WinChartButton.h"
#include "chart/WinChartView.h"
#include "data/DataFolder.h"
#include "data/lists/DocFolio.h"
#include "data/lists/DocHist.h"
#include "data/lists/Quote.h"
#include "data/stock/Alarm.h"
#include "data/stock/Stock.h"
#include "data/universe/DocCom.h"
#include "dialogs/DlgAccept.h"
#include "dialogs/DlgAddFolio.h"
#include "dialogs/DlgAddHist.h"
#include "dialogs/DlgAddSelect.h"
#include "dialogs/DlgCalc.h"
#include "dialogs/DlgChartColor.h"
#include "dialogs/DlgExtract.h"
#include "dialogs/DlgLoadChartCSV.h"
#include "dialogs/DlgMulti.h"
#include "dialogs/DlgOption.h"
#include "dialogs/DlgProp.h"
#include "dialogs/DlgSettle.h"
#include "dialogs/DlgTaxFee.h"
#include "dialogs/DlgTechLine.h"
#include "dialogs/DlgWizard.h"
#include "dialogs/OptionsPreview.h"
#include "dialogs/core/OptionsEffects.h"
#include "doc/AppFlags.h"
#include "doc/CommandIds.h"
#include "doc/QuoDoc.h"
#include "platform/Cp932.h"
#include "platform/Hive.h"
#include "platform/KeyState.h"
#include "platform/RecordLock.h"
#include "setup/SetupDriver.h"
#include "setup/SetupWizard.h"
#include "setup/UninstallDlg.h"
#include "setup/core/Setup.h"
#include "setup/core/SetupPaths.h"
#include "support/ChartFixture.h"
#include "support/CopyPicture.h"
#include "support/FakeChartOwner.h"
#include "support/TestEnv.h"
#include "support/TestSite.h"
#include "support/UniverseFixture.h"
#include "update/PageScan.h"
#include "update/SiteConfig.h"
#include "update/UpdateEngine.h"
#include "views/FindView.h"
#include "views/FormButton.h"
#include "views/ListButton.h"
#include "views/ListPreview.h"
#include "views/ListView.h"
#include "views/TreeButton.h"
#include "views/TreePreview.h"
#include "views/core/StockTextEdit.h"

namespace {

std::string outFolder;
int failures = 0;

void Pump(int ms) {
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        // Every source of the main loop, not only the display's events: GTK paints from its
        // frame clock and wx timers and signals come as sources of their own.
        loop.DispatchTimeout(5);
        while (loop.Pending()) loop.Dispatch();
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
}

// Copies the window's area of the screen: the window is shown, laid out and on top.
void Capture(wxWindow* window, const std::string& name) {
    if (!window || !window->IsShown()) {
        std::fprintf(stderr, "screenshots: %s: nothing shown\n", name.c_str());
        ++failures;
        return;
    }
    if (window->IsTopLevel()) window->Raise();
    window->Refresh();
    window->Update();
    Pump(300);
    const wxRect rect = window->GetScreenRect();
    wxBitmap bitmap(rect.width, rect.height, 24);
    {
        wxMemoryDC memory(bitmap);
        wxScreenDC screen;
        memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    const std::string path = outFolder + "/" + name + ".png";
    if (!bitmap.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) {
        std::fprintf(stderr, "screenshots: cannot write %s\n", path.c_str());
        ++failures;
        return;
    }
    std::printf("%s\n", path.c_str());
}

// Saves an image drawn offscreen.
void Save(const wxImage& image, const std::string& name) {
    const std::string path = outFolder + "/" + name + ".png";
    if (!image.IsOk() || !image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) {
        std::fprintf(stderr, "screenshots: cannot write %s\n", path.c_str());
        ++failures;
        return;
    }
    std::printf("%s\n", path.c_str());
}

// Draws a shown top-level window through the toolkit: dialogs copied off the screen come out
// empty on a display without a window manager.
void Render(wxWindow* window, const std::string& name) {
    Pump(300);
    const std::string path = outFolder + "/" + name + ".png";
    if (!RenderWindowToPng(window, path)) {
        std::fprintf(stderr, "screenshots: %s: cannot render\n", name.c_str());
        ++failures;
        return;
    }
    std::printf("%s\n", path.c_str());
}

// The universe's quotes, as after an update, so that the list has values to show.
void FillQuotes(CVelmarApp& app) {
    CDocCom& universe = app.Document()->Universe();
    plat::ExclusiveRecordLock lock(universe.RecordLock());
    testenv::FillGeneratedQuotes(universe);
}

// The main window's list pane showing a market folder.
void FillMainList(CVelmarApp& app, CMainFrame& frame) {
    FillQuotes(app);
    auto* pane = dynamic_cast<CWinListBase*>(frame.PaneWindow(frame::Pane::kListContainer));
    if (!pane || !FillListPreview(pane, *app.Document(), "list-quote")) {
        std::fprintf(stderr, "screenshots: the main window has no list pane\n");
        ++failures;
    }
    frame.UpdateStatusBar();
}

// Grows the main window so that the whole tool bar shows: at the larger sizes its row is wider
// than the stored window, docked at the left its column taller.
void FitToolBar(CMainFrame& frame) {
    Pump(200);
    const wxSize bar = frame.ToolBar()->GetBestSize();
    const wxSize client = frame.GetClientSize();
    const wxSize outer = frame.GetSize();
    constexpr int kMargin = 16;  // the dock's border and the status bar's grip
    const int width = std::max(client.x, bar.x + kMargin) + outer.x - client.x;
    int height = outer.y;
    if (bar.y > bar.x) {
        const int statusHeight = frame.GetStatusBar() ? frame.GetStatusBar()->GetSize().y : 0;
        height = std::max(client.y, bar.y + statusHeight + kMargin) + outer.y - client.y;
    }
    if (width != outer.x || height != outer.y) frame.SetSize(width, height);
    Pump(200);
}

void WithProgramHere(const std::function<void(plat::Hive&, const std::string&)>& setup,
                     const std::function<void(CVelmarApp&, CMainFrame&)>& shoot);

// Runs the program on a fresh profile with the given settings, then `shoot`, then closes it;
// each run in a process of its own, so that no window of an earlier run is left on the screen.
void WithProgram(const std::function<void(plat::Hive&, const std::string&)>& setup,
                 const std::function<void(CVelmarApp&, CMainFrame&)>& shoot) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        WithProgramHere(setup, shoot);
        std::fflush(nullptr);
        _exit(failures == 0 ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        ++failures;
}

void WithProgramHere(const std::function<void(plat::Hive&, const std::string&)>& setup,
                     const std::function<void(CVelmarApp&, CMainFrame&)>& shoot) {
    testenv::TempHome home;
    testenv::WriteGeneratedMaster(home.Path("data/vantrel soft/mirel"), 4000);
    const std::string root = "SoftWare\\vantrel soft\\MIREL";
    plat::Hive& hive = plat::Hive::Get(plat::HiveRoot::User);
    hive.SetDword(root + "\\Window", "Left", 0);
    hive.SetDword(root + "\\Window", "Top", 0);
    hive.SetDword(root + "\\Window", "Right", 1024);
    hive.SetDword(root + "\\Window", "Bottom", 720);
    if (setup) setup(hive, root);
    testenv::CaptureMessages messages(plat::kIdOk);

    auto* app = new CVelmarApp;
    wxApp::SetInstance(app);
    app->SetWizardAllowed(false);
    app->SetTermsAsker([](CRegData&) { return true; });
    app->SetUiMessageSink(&messages);
    app->SetSplashAllowed(false);
    static char arg0[] = "mirel";
    static char* argv[] = {arg0, nullptr};
    int argc = 1;
    if (!wxEntryStart(argc, argv) || !app->CallOnInit() || !app->MainFrame()) {
        std::fprintf(stderr, "screenshots: the program did not start\n");
        ++failures;
        wxEntryCleanup();
        return;
    }
    wxInitAllImageHandlers();
    Pump(300);
    shoot(*app, *app->MainFrame());
    if (CMainFrame* frame = app->MainFrame()) frame->ForceClose();
    Pump(200);
    app->OnExit();
    wxEntryCleanup();
}

// The stock form on its page for a stock of the filled list that has a memo and events.
void ShootForm(CVelmarApp& app, CMainFrame& frame, int page, const std::string& name) {
    FillMainList(app, frame);
    CQuoDoc& doc = *app.Document();
    CStock* stock = nullptr;
    for (CStock* s : doc.Universe().Stocks())
        if (s->IsEquity() && s->change > 0) {
            stock = s;
            break;
        }
    auto* pane = dynamic_cast<CWinFormButton*>(frame.PaneWindow(frame::Pane::kFormTabs));
    if (!stock || !pane || !doc.ListView()) {
        std::fprintf(stderr, "screenshots: %s: no form or stock\n", name.c_str());
        ++failures;
        return;
    }
    const std::pair<std::string, std::string> files[] = {
        {stockfile::MemoFilePath(stock->code), "決算発表後に買い増し検討\r\n目標 +15%\r\n"},
        {stockfile::EventFilePath(stock->code),
         "日付,ランク,出来事\r\n2026/02/06,2,決算発表\r\n2026/03/27,1,権利確定\r\n"}};
    for (const auto& [path, text] : files) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        testenv::WriteFileBytes(path, plat::Utf8ToCp932(text));
    }
    stock->SetHasMemo(true, false);
    pane->SetPage(page);
    doc.ListView()->SelectStock(stock);
    Pump(300);
    Capture(pane, name);
}

// ---- The menu bar's popups ----

// GTK reached through the symbols wx has loaded already (the build has no GTK headers).
template <class F>
F GtkSymbol(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// The screen rectangle of a menu's popup while it is shown. False when it is not.
bool MenuScreenRect(wxMenu* menu, wxRect& rect) {
    using Widget = GtkWidget* (*)(GtkWidget*);
    using Window = void* (*)(GtkWidget*);
    using Origin = int (*)(void*, int*, int*);
    using Extent = int (*)(void*);
    using Visible = int (*)(GtkWidget*);
    auto toplevel = GtkSymbol<Widget>("gtk_widget_get_toplevel");
    auto window = GtkSymbol<Window>("gtk_widget_get_window");
    auto visible = GtkSymbol<Visible>("gtk_widget_get_visible");
    auto origin = GtkSymbol<Origin>("gdk_window_get_origin");
    auto width = GtkSymbol<Extent>("gdk_window_get_width");
    auto height = GtkSymbol<Extent>("gdk_window_get_height");
    if (!menu || !menu->m_menu || !toplevel || !window || !visible || !origin || !width || !height)
        return false;
    GtkWidget* popup = toplevel(menu->m_menu);
    void* gdk = popup && visible(popup) ? window(popup) : nullptr;
    if (!gdk) return false;
    int x = 0, y = 0;
    origin(gdk, &x, &y);
    rect = wxRect(x, y, width(gdk), height(gdk));
    return rect.width > 0 && rect.height > 0;
}

// Opens popup `index` of the frame's menu bar as a click on its title does (the title item's
// activation, which runs the menu-open update, so the items grey and check by their rules);
// its screen rectangle in `rect`. False when the toolkit did not open it.
bool OpenMenuBarPopup(CMainFrame& frame, int index, wxRect& rect) {
    using Activate = int (*)(GtkWidget*, int);
    auto activate = GtkSymbol<Activate>("gtk_widget_mnemonic_activate");
    wxMenuBar* bar = frame.GetMenuBar();
    if (!activate || !bar || index >= static_cast<int>(bar->GetMenuCount())) return false;
    wxMenu* menu = bar->GetMenu(static_cast<size_t>(index));
    if (!menu || !menu->m_owner || !menu->m_menu) return false;
    activate(menu->m_owner, 0);
    Pump(500);
    return MenuScreenRect(menu, rect);
}

void CloseMenuBarPopup(CMainFrame& frame) {
    using Widget = GtkWidget* (*)(GtkWidget*);
    using Deactivate = void (*)(GtkWidget*);
    auto parent = GtkSymbol<Widget>("gtk_widget_get_parent");
    auto deactivate = GtkSymbol<Deactivate>("gtk_menu_shell_deactivate");
    wxMenuBar* bar = frame.GetMenuBar();
    if (!parent || !deactivate || !bar || bar->GetMenuCount() == 0) return;
    if (GtkWidget* shell = parent(bar->GetMenu(0)->m_owner)) deactivate(shell);
    Pump(100);
}

// Copies a rectangle of the screen.
void CaptureRect(const wxRect& rect, const std::string& name) {
    wxBitmap bitmap(rect.width, rect.height, 24);
    {
        wxMemoryDC memory(bitmap);
        wxScreenDC screen;
        memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    const std::string path = outFolder + "/" + name + ".png";
    if (!bitmap.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) {
        std::fprintf(stderr, "screenshots: cannot write %s\n", path.c_str());
        ++failures;
        return;
    }
    std::printf("%s\n", path.c_str());
}

// Opens a context menu with `open` (the menu opens over `owner`, which gets its menu events)
// and captures it with the top left part of `area` (at most width x height) in one picture,
// then closes it. False when the menu did not open.
bool CaptureContextMenu(wxWindow* owner, wxWindow* area, int width, int height,
                        const std::string& name, const std::function<void()>& open) {
    using Popdown = void (*)(GtkWidget*);
    auto popdown = GtkSymbol<Popdown>("gtk_menu_popdown");
    bool shot = false;
    auto capture = [&](wxMenuEvent& event) {
        wxMenu* menu = event.GetMenu();
        event.Skip();
        if (menu == nullptr || !popdown) return;
        wxTheApp->CallAfter([&, menu] {
            Pump(400);
            wxRect popup;
            if (MenuScreenRect(menu, popup)) {
                const wxRect shown = area->GetScreenRect();
                CaptureRect(popup.Union(wxRect(shown.x, shown.y, std::min(shown.width, width),
                                               std::min(shown.height, height))),
                            name);
                shot = true;
            }
            popdown(menu->m_menu);
        });
    };
    owner->Bind(wxEVT_MENU_OPEN, capture);
    open();
    Pump(100);
    owner->Unbind(wxEVT_MENU_OPEN, capture);
    if (!shot) {
        std::fprintf(stderr, "screenshots: %s: the menu did not open\n", name.c_str());
        ++failures;
    }
    return shot;
}

// The stock list's context menu opened from the keyboard on a focused row: the list and the
// menu in one picture.
void ShootListMenu() {
    WithProgram(nullptr, [](CVelmarApp& app, CMainFrame& frame) {
        FillMainList(app, frame);
        frame.Raise();
        Pump(300);
        auto* list = dynamic_cast<CWinListView*>(app.Document()->ListView());
        if (list == nullptr || list->Model().RowCount() < 3) {
            std::fprintf(stderr, "screenshots: list-menu: no list\n");
            ++failures;
            return;
        }
        list->Model().SetFocusedRow(2);
        list->SelectItem(list->GetCurrentItem());
        list->TakeFocus();
        Pump(200);
        wxWindow* body = list->Body();
        CaptureContextMenu(body, body, 700, 360, "list-menu", [body] {
            wxContextMenuEvent key(wxEVT_CONTEXT_MENU, body->GetId(), wxDefaultPosition);
            key.SetEventObject(body);
            body->GetEventHandler()->ProcessEvent(key);  // as Shift+F10: at the focused row
        });
    });
}

// Each of the ten popups opened over the main window with a filled list, the window's top left
// part and the whole popup in one picture.
void ShootMenuPopups() {
    for (int index = 0; index < 10; ++index) {
        WithProgram(nullptr, [index](CVelmarApp& app, CMainFrame& frame) {
            FillMainList(app, frame);
            frame.Raise();
            Pump(300);
            wxRect popup;
            if (!OpenMenuBarPopup(frame, index, popup)) {
                std::fprintf(stderr, "screenshots: popup %d did not open\n", index);
                ++failures;
                return;
            }
            const wxRect window = frame.GetScreenRect();
            wxRect shot = popup.Union(wxRect(window.x, window.y, 1, 1));
            shot.width = std::max(shot.width, std::min(window.width, 760));
            shot.height = std::max(shot.height, 200);
            CaptureRect(shot, "menu-" + std::to_string(index));
            CloseMenuBarPopup(frame);
        });
    }
}

// The properties window on a watched stock, a position and a history entry, and the two
// watch-list entry dialogs.
void ShootPropertiesAndWatchAdd() {
    auto firstEquity = [](CQuoDoc& doc, int skip) -> CStock* {
        for (CStock* stock : doc.Universe().Stocks())
            if (stock->IsEquity() && skip-- == 0) return stock;
        return nullptr;
    };
    for (const char* page : {"stock", "portfolio", "history"}) {
        WithProgram(nullptr, [&, page](CVelmarApp& app, CMainFrame& frame) {
            FillMainList(app, frame);
            CQuoDoc& doc = *app.Document();
            CStock* stock = firstEquity(doc, 0);
            if (stock == nullptr) {
                ++failures;
                return;
            }
            static CQuote stockRow;
            CQuote* row = nullptr;
            if (std::string(page) == "stock") {
                doc.AddWatchEntry(0, stock->code.c_str(), 900, 1200, "決算発表を確認");
                stockRow.stock = stock;
                stockRow.code = stock->code;
                stockRow.flags = RowFlag::kListOwned | RowFlag::kStockRow;
                row = &stockRow;
            } else if (std::string(page) == "portfolio") {
                CQuote trade;
                trade.code = stock->code;
                trade.kind = FolioKind::kCashBuy;
                trade.buyPrice = stock->price - 500;
                trade.shares = 300;
                trade.buyYear = 2026, trade.buyMonth = 3, trade.buyDay = 2;
                trade.SetMemo("長期保有");
                row = doc.Portfolio().AddPosition(trade);
            } else {
                row = doc.History().AddEntry(0, stock->code, 2026, 4, 1, HistKind::kDividend, 12000,
                                             0, "期末配当");
            }
            CDlgProp* prop = frame.Properties();
            frame.ShowProperties();
            prop->SetItem(row);
            Render(prop, std::string("prop-") + page);
            prop->SetItem(nullptr);
        });
    }
    WithProgram(nullptr, [&](CVelmarApp& app, CMainFrame& frame) {
        FillMainList(app, frame);
        auto* dialog = new CDlgAddSelect(app.Document(), &frame);
        dialog->Model().OnCodeChange(firstEquity(*app.Document(), 0)->code);
        dialog->CopyToControls();
        dialog->Show();
        Render(dialog, "addselect");
        dialog->Destroy();
        Pump(100);
    });
    WithProgram(nullptr, [&](CVelmarApp& app, CMainFrame& frame) {
        FillMainList(app, frame);
        auto* dialog = new CDlgAddSelect2(app.Document(), &frame);
        dialog->Show();
        Render(dialog, "addselect2");
        dialog->Destroy();
        Pump(100);
    });
}

// The trading dialogs of part A (positions, history, settlement, taxes and fees).
void TradeDialogShots() {
    WithProgram(nullptr, [](CVelmarApp&, CMainFrame& frame) {
        auto* taxFee = new CDlgTaxFee(&frame);
        taxFee->Model().buySection = true;
        taxFee->Model().sellSection = false;  // a buy without a sell price: sell rates grey
        taxFee->Model().sell.fixedFeeFlag = 1;
        taxFee->Model().sell.fixedFee = 525;
        taxFee->Prepare();
        taxFee->Show();
        Render(taxFee, "trade-taxfee");
        taxFee->Destroy();
        Pump(100);
    });
    WithProgram(nullptr, [](CVelmarApp& app, CMainFrame& frame) {
        FillQuotes(app);
        CQuoDocTrade access(*app.Document());
        CSettleModel model(access);
        CStock* stock = app.Document()->Universe().Stocks().at(10);
        model.name = stock->displayName;
        model.kind = 1;
        model.positionPrice = 25000;
        model.planIndex = 0;
        model.taxTypeIndex = 10;
        model.settlePrice = 26000;
        model.sharesHeld = 300;
        model.settleShares = 100;
        model.date = {2026, 12, 17};
        model.comment = "決算前に一部利確";
        auto* settle = new CDlgSettle(app.Document(), &frame, model);
        settle->Prepare();
        settle->Show();
        Render(settle, "trade-settle");
        settle->Destroy();
        Pump(100);
    });
    WithProgram(nullptr, [](CVelmarApp& app, CMainFrame& frame) {
        FillQuotes(app);
        CQuoDocTrade access(*app.Document());
        auto* folio = new CDlgAddFolio(app.Document(), &frame, access);
        folio->Prepare();
        folio->Show();
        // A stock typed in: its price, shares, targets and amount follow.
        auto* code = dynamic_cast<wxTextCtrl*>(folio->FindWindow(CAddFolioModel::kCode));
        code->SetValue(wxString::FromUTF8(app.Document()->Universe().Stocks().at(10)->code));
        Render(folio, "trade-addfolio");
        // One click on "+" beside the sell date's month: the month after the one shown.
        if (auto* spin =
                dynamic_cast<wxSpinButton*>(folio->FindWindow(CAddFolioModel::kSellMonthSpin))) {
            const wxRect rect = spin->GetScreenRect();
            wxUIActionSimulator mouse;
            mouse.MouseMove(rect.width > rect.height
                                ? wxPoint(rect.x + rect.width * 3 / 4, rect.y + rect.height / 2)
                                : wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 4));
            Pump(50);
            mouse.MouseClick();
            Render(folio, "trade-addfolio-plus");
        }
        folio->Destroy();
        Pump(100);
    });
    WithProgram(nullptr, [](CVelmarApp& app, CMainFrame& frame) {
        CQuoDocTrade access(*app.Document());
        auto* hist = new CDlgAddHist(app.Document(), &frame, access);
        hist->Prepare();
        hist->Show();
        Render(hist, "trade-addhist");
        hist->Destroy();
        Pump(100);
    });
}

// The main window during a real update of a market folder from the local test site (in this
// process): the page of the fifth stock does not answer, so the picture shows the rows above it
// filled, the title's count and the status bar's gauge. Esc ends it before the close.
void ShootUpdate() {
    static std::unique_ptr<testsite::TestSite> site;
    WithProgram(
        [](plat::Hive& hive, const std::string& root) {
            site = std::make_unique<testsite::TestSite>();
            if (!site->Start()) {
                std::fprintf(stderr, "screenshots: the local site did not start\n");
                ++failures;
            }
            SetSiteConfig(SiteConfig::ForBase(site->Base()));
            hive.SetDword(root + "\\Option\\Stock", "Sleep", 0);
            hive.SetDword(root + "\\Option\\Update", "Zaimu", 0);
            hive.SetDword(root + "\\Option\\Update", "VersionCheck", 0);
        },
        [](CVelmarApp& app, CMainFrame& frame) {
            CQuoDoc& doc = *app.Document();
            auto* list = dynamic_cast<CWinListView*>(doc.ListView());
            // The first market folder with a screen of rows.
            for (int folder = 0; list && folder < 64 && list->Model().RowCount() < 40; ++folder) {
                doc.TreeView()->SelectFolder(2, folder);
                Pump(50);
            }
            if (!list || list->Model().RowCount() < 8) {
                std::fprintf(stderr, "screenshots: no market folder to update\n");
                ++failures;
                return;
            }
            const CStock* hung = list->Model().Row(4).record->stock;
            testsite::Fault hang;
            hang.kind = testsite::Fault::Hang;
            site->SetFault("/quote/" + hung->code +
                               std::string(pagescan::MarketSuffix(hung->market, hung->code)),
                           hang);
            wxCommandEvent update(wxEVT_MENU, cmd::kUpdateFolder);
            frame.ProcessWindowEvent(update);
            for (int i = 0; i < 400 && site->Hanging() == 0; ++i) Pump(25);
            Capture(&frame, "update");
            doc.UpdateEngine().CancelUpdate();
            for (int i = 0; i < 200 && doc.UpdateEngine().IsUpdating(); ++i) Pump(25);
            site.reset();
        });
}

}  // namespace

// The notified-stocks window with a dozen notified stocks, and the three calculators on the
// list's first ordinary stock.
void ShootTradingWindows() {
    WithProgram(nullptr, [](CVelmarApp& app, CMainFrame& frame) {
        FillQuotes(app);
        std::vector<CStock*> notified;
        for (CStock* s : app.Document()->Universe().Stocks()) {
            if (notified.size() == 12) break;
            if (!s->IsEquity()) continue;
            s->alarm.SetSignal(AlarmBit::kHighRatio);
            notified.push_back(s);
        }
        frame.ShowExtract(notified, 1);
        // Copied off the screen: the toolkit's own render leaves the owner-drawn list blank.
        Pump(300);
        Capture(frame.Extract(), "extract");
        frame.Extract()->Hide();
    });
    for (int command : {cmd::kCalcProfit, cmd::kCalcRatios, cmd::kCalcStop}) {
        WithProgram(nullptr, [command](CVelmarApp& app, CMainFrame& frame) {
            FillQuotes(app);
            CQuote row;
            for (CStock* s : app.Document()->Universe().Stocks())
                if (s->IsEquity() && s->price != 0) {
                    row.stock = s;
                    row.code = s->code;
                    break;
                }
            row.flags = 0x3;
            const calc::Start start{row.stock ? &row : nullptr, 0};
            CDlgCalcBase* dialog = nullptr;
            if (command == cmd::kCalcProfit)
                dialog = new CDlgCalcSoneki(app.Document(), &frame, start);
            if (command == cmd::kCalcRatios)
                dialog = new CDlgCalcZaimu(app.Document(), &frame, start);
            if (command == cmd::kCalcStop)
                dialog = new CDlgCalcRange(app.Document(), &frame, start);
            dialog->Show();
            Render(dialog, "calc-" + std::to_string(command));
            dialog->Destroy();
            Pump(100);
        });
    }
}

// The three chart-setting dialogs over the chart area; the periods dialog on the daily period.
void ShootChartDialogs() {
    for (int dialog = 0; dialog < 3; ++dialog) {
        WithProgram(nullptr, [dialog](CVelmarApp& app, CMainFrame& frame) {
            IChartView* chart = app.Document()->ChartView();
            if (!chart) {
                std::fprintf(stderr, "screenshots: chart dialogs: no chart view\n");
                ++failures;
                return;
            }
            wxWindow* parent = frame.PaneWindow(frame::Pane::kChartContainer);
            CDlgMeiryo* shown = nullptr;
            std::string name;
            if (dialog == 0) {
                shown = new CDlgChartColor(parent, *chart, app.RegData());
                name = "chart-color";
            } else if (dialog == 1) {
                shown = new CDlgMulti(parent, *chart, app.RegData(), app.Document()->ListView());
                name = "chart-multi";
            } else {
                auto* techLine = new CDlgTechLine(parent, *chart, app.RegData());
                techLine->Model().OnPeriod(0);
                techLine->ShowModel();
                shown = techLine;
                name = "chart-techline";
            }
            shown->Show();
            Render(shown, name);
            shown->Destroy();
            Pump(100);
        });
    }
}

// Runs `shoot` on a setup that has read its INF in a dist folder of a fresh profile, with wx
// started for it alone; in a process of its own, as WithProgram.
void WithSetup(const std::function<void(CSetup&)>& shoot) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        testenv::TempHome home;
        const std::string dist = setup::ResolvePath(home.Path("dist"), true);
        setuptest::WriteDist(dist);
        testenv::CaptureMessages messages(plat::kIdOk);
        wxApp::SetInstance(new wxApp);
        static char arg0[] = "setup";
        static char* argv[] = {arg0, nullptr};
        int argc = 1;
        if (!wxEntryStart(argc, argv)) _exit(1);
        wxInitAllImageHandlers();
        setuptest::ScriptedShell shell;
        CSetup setup(shell);
        if (!setup.LocateSelf(dist + "setup", "") || !setup.ReadInf()) {
            std::fprintf(stderr, "screenshots: setup did not read its INF\n");
            ++failures;
        } else {
            shoot(setup);
        }
        Pump(100);
        wxEntryCleanup();
        std::fflush(nullptr);
        _exit(failures == 0 ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        ++failures;
}

// The install wizard's three pages (the copy page during the copy and at its end) and the
// uninstall dialog while it removes and when it is done.
// A bare chart pane with a fake view, loaded from generated chart files: a split and days
// without trades (7203, with its own events), the index 1001, a sector-38 and a US stock.
struct PaneShot {
    std::string name;
    int kind = 1;
    int width = 960, height = 600;
    const char* code = "7203";
    int market = 1, sector = 17;
    int backColor = 0;
    int cursorSlot = -1;  // the mouse over this slot
    bool empty = false;   // no chart: the caption
    int lineType = 1;
    int area2 = 0;
    int scheme = -1;     // the kind's colour scheme; -1 the stored one
    bool panel = false;  // the value panel (HistData)
    int shares = 0;      // a position bought on buyDate and sold on sellDate
    int buyPrice = 0, sellPrice = 0;
    const char* buyDate = nullptr;
    const char* sellDate = nullptr;
    bool finance = false;  // the finance chart (kind 0) of generated fundamentals
    int bsRiron = 1;       // its theoretical price (stored through the hive: it has no setter)
    bool table = true;     // its table of figures (FinanceDataDisp)
};

void WriteSampleCharts(const std::string& dataFolder) {
    struct Sample {
        const char* code;
        int price, splitBack, zeroVolumeEvery;
        bool index;
    } const samples[] = {{"7203", 2500, 30, 9, false},
                         {"1001", 3800000, 0, 0, true},
                         {"1002", 270000, 0, 0, true},
                         {"1200", 19000, 0, 0, false}};
    unsigned seed = 11;
    for (const Sample& s : samples) {
        for (int period = 1; period <= 3; ++period) {
            testenv::ChartSeriesShape shape;
            shape.period = period;
            shape.count = 120;
            shape.end = "2026/12/15";
            shape.startPrice = s.price * 2 / 3;
            shape.seed = seed++;
            shape.splitBack = period == 1 ? s.splitBack : 0;
            shape.zeroVolumeEvery = s.zeroVolumeEvery;
            shape.noVolume = s.index;
            if (!testenv::WriteChartFileIn(dataFolder, period, s.code,
                                           testenv::GenerateChartBars(shape)))
                ++failures;
        }
    }
    if (!testenv::WriteEventFileIn(dataFolder, "7203",
                                   {"2026/10/05,1,決算発表", "2026/11/02,2,株式分割",
                                    "2026/12/01,3,配当落ち", "2026/06/24,1,株主総会"}))
        ++failures;
}

void ShootChartPane(const PaneShot& shot) {
    const auto setup = [shot](plat::Hive& hive, const std::string& root) {
        hive.SetDword(root + "\\Window\\ChartView", "BsRiron", shot.bsRiron);
    };
    WithProgram(setup, [shot](CVelmarApp& app, CMainFrame&) {
        WriteSampleCharts(TheDataFolder().Path());
        FakeChartOwner owner;
        owner.doc = app.Document();
        owner.overlay.Set(ChartKey::kLineType, shot.lineType);
        owner.overlay.Set(ChartKey::kChartArea2, shot.area2);
        owner.overlay.Set(ChartKey::kHistData, shot.panel);
        if (shot.scheme >= 0) {
            const ChartKey schemes[] = {ChartKey::kDailyColor, ChartKey::kWeeklyColor,
                                        ChartKey::kMonthlyColor};
            owner.overlay.Set(schemes[std::clamp(shot.kind, 1, 3) - 1], shot.scheme);
        }
        owner.overlay.Set(ChartKey::kChartEvent, 2);
        owner.overlay.Set(ChartKey::kChartBackColor, shot.backColor);
        owner.overlay.Set(ChartKey::kFinanceDataDisp, shot.table);
        CStock stock;
        stock.code = shot.code;
        stock.market = shot.market;
        stock.sector = shot.sector;
        const std::string names[] = {"7203 トヨタ自動車", "1001 日経平均", "1002 ＴＯＰＩＸ",
                                     "1200 アップル"};
        for (const std::string& n : names)
            if (n.compare(0, 4, shot.code) == 0) stock.displayName = n;
        stock.price = 25000;
        stock.funda.tradingUnit = 100;
        stock.change = 150;
        stock.changeRatio = 61;
        stock.benefit = shot.code == std::string("7203");
        stock.benefitText = "2.1%";
        if (shot.finance) testenv::SetSampleFundamentals(stock);
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(shot.name), wxPoint(0, 0),
                                  wxSize(shot.width + 40, shot.height + 60));
        auto* pane = new CWinChart(owner);
        pane->CreatePane(frame, 1);
        pane->SetSize(0, 0, shot.width, shot.height);
        if (shot.empty) {
            pane->ResetPane(shot.kind);
        } else if (shot.finance) {
            if (!pane->LoadFinance(&stock)) {
                std::fprintf(stderr, "screenshots: %s: no finance chart\n", shot.name.c_str());
                ++failures;
            }
        } else if (!pane->LoadFromChartDb(shot.kind, &stock, shot.shares, shot.buyPrice,
                                          shot.sellPrice, shot.buyDate, shot.sellDate)) {
            std::fprintf(stderr, "screenshots: %s: no chart\n", shot.name.c_str());
            ++failures;
        }
        wxBitmap bitmap(shot.width, shot.height, 24);
        {
            // A first paint lays the chart out; the mouse then finds its slot.
            wxMemoryDC dc(bitmap);
            pane->PaintTo(dc);
        }
        if (shot.cursorSlot >= 0 && pane->Graph()) {
            const CGraph& g = *pane->Graph();
            pane->TrackMouse(g.plotX + shot.cursorSlot * g.barPitch + g.barPitch / 2,
                             g.headerHeight + (g.plotH - g.headerHeight) / 3);
            wxMemoryDC dc(bitmap);
            pane->PaintTo(dc);
        }
        Save(bitmap.ConvertToImage(), shot.name);
        frame->Destroy();
        Pump(50);
    });
}

// The whole chart: every line type with its overlays, value panel and lower pane.
void ShootChartContent() {
    std::vector<PaneShot> shots;
    for (int lineType = 0; lineType <= 6; ++lineType) {
        PaneShot shot{"chart-line" + std::to_string(lineType), 1};
        shot.lineType = lineType;
        shot.panel = true;
        shots.push_back(shot);
    }
    PaneShot weekly{"chart-line2-weekly", 2};
    weekly.lineType = 2, weekly.panel = true;
    shots.push_back(weekly);
    PaneShot monthly{"chart-line1-monthly", 3};
    monthly.panel = true;
    shots.push_back(monthly);
    PaneShot area2{"chart-area2-change", 1};
    area2.area2 = 2, area2.panel = true;
    shots.push_back(area2);
    PaneShot position{"chart-line3-position", 1};
    position.lineType = 3, position.panel = true;
    position.shares = 100, position.buyPrice = 1800, position.sellPrice = 2000;
    position.buyDate = "2026/10/13", position.sellDate = "2026/11/24";
    shots.push_back(position);
    for (int scheme : {12, 16}) {
        PaneShot dark{"chart-dark-scheme" + std::to_string(scheme), 1};
        dark.backColor = 3, dark.scheme = scheme, dark.panel = true;
        shots.push_back(dark);
    }
    PaneShot small{"chart-200x150-panel-dropped", 1};
    small.width = 200, small.height = 150, small.panel = true;
    shots.push_back(small);
    PaneShot cursor{"chart-cursor50-panel", 1};
    cursor.cursorSlot = 50, cursor.panel = true;
    shots.push_back(cursor);
    for (const PaneShot& shot : shots) ShootChartPane(shot);
}

void ShootChartPanes() {
    std::vector<PaneShot> shots;
    shots.push_back({"chart-pane-daily", 1});
    shots.push_back({"chart-pane-weekly", 2});
    shots.push_back({"chart-pane-monthly", 3});
    PaneShot dark{"chart-pane-dark", 1};
    dark.backColor = 3;
    shots.push_back(dark);
    PaneShot index{"chart-pane-index-1001", 1};
    index.code = "1001", index.market = 0, index.sector = 38;
    shots.push_back(index);
    PaneShot priceOnly{"chart-pane-price-only", 2};
    priceOnly.code = "1002", priceOnly.market = 0, priceOnly.sector = 38;
    shots.push_back(priceOnly);
    PaneShot us{"chart-pane-market14", 1};
    us.code = "1200", us.market = 14, us.sector = 37;
    shots.push_back(us);
    PaneShot small{"chart-pane-200x150", 1};
    small.width = 200, small.height = 150;
    shots.push_back(small);
    PaneShot cursor{"chart-pane-cursor50", 1};
    cursor.cursorSlot = 50;
    shots.push_back(cursor);
    PaneShot empty{"chart-pane-empty", 1};
    empty.empty = true;
    shots.push_back(empty);
    // The finance chart: with the theoretical price, without it, dark, and too narrow for its
    // table.
    PaneShot finance{"chart-finance", 0};
    finance.finance = true;
    shots.push_back(finance);
    PaneShot plain = finance;
    plain.name = "chart-finance-no-riron", plain.bsRiron = 0;
    shots.push_back(plain);
    PaneShot financeDark = finance;
    financeDark.name = "chart-finance-dark", financeDark.backColor = 3;
    shots.push_back(financeDark);
    PaneShot narrow = finance;
    narrow.name = "chart-finance-narrow-table-dropped", narrow.width = 220, narrow.height = 300;
    shots.push_back(narrow);
    for (const PaneShot& shot : shots) ShootChartPane(shot);
}

// Generated daily, weekly and monthly charts for the list's first `stocks` stock rows; those
// rows.
std::vector<CQuote*> WriteChartsOfFirstRows(CWinListView& list, int stocks) {
    std::vector<CQuote*> rows;
    unsigned seed = 21;
    for (int i = 0; i < list.Model().GetRowCount() && (int)rows.size() < stocks; ++i) {
        CQuote* row = list.Model().Row(i).record;
        if (!row || !row->stock) continue;
        for (int period = 1; period <= 3; ++period) {
            testenv::ChartSeriesShape shape;
            shape.period = period;
            shape.count = 120;
            shape.startPrice = 1500 + 700 * static_cast<int>(rows.size());
            shape.seed = seed++;
            shape.splitBack = period == 1 && rows.empty() ? 30 : 0;
            if (!testenv::WriteChartFileIn(TheDataFolder().Path(), period, row->stock->code,
                                           testenv::GenerateChartBars(shape)))
                ++failures;
        }
        rows.push_back(row);
    }
    return rows;
}

// The rows shown on the chart view as a user picks them: the first row selected, and several
// stocks sent to the multi-stock screen as a Ctrl-selection does.
void ShowRowsOnChart(CWinListView& list, CWinChartView& view, const std::vector<CQuote*>& rows) {
    list.ClearSelection();
    list.SelectItem(rows.front());
    Pump(100);
    if (rows.size() > 1) {
        plat::FixedKeyState ctrl({false, true, false});
        plat::ScopedKeyState scope(ctrl);
        view.Model().ShowStocks(0, rows);
    }
    Pump(200);
}

// The chart view in the main window: the list's first rows with generated daily, weekly and
// monthly charts; the single chart, each multi-chart arrangement, three and four stocks side
// by side, and the dual layout's second window.
struct ViewShot {
    std::string name;
    int stocks = 1;
    int arrangement = -1;
    int multiLayout = 4;
    int layout = 0;
    int kind = 1;  // the single chart's tab: 0 the finance chart of generated fundamentals
};

void ShootChartView(const ViewShot& shot) {
    WithProgram(
        [shot](plat::Hive& hive, const std::string& root) {
            hive.SetDword(root + "\\Window", "Layout", shot.layout);
            // The tab of the kind, or the multi tab in the arrangement.
            const bool multi = shot.arrangement != -1;
            hive.SetDword(root + "\\Window\\ChartView", "Type", multi ? 4 : shot.kind);
            hive.SetDword(root + "\\Window\\ChartView", "MultiLayout",
                          multi ? shot.arrangement : shot.multiLayout);
            hive.SetDword(root + "\\Option\\Auto", "Chart", 0);
            hive.SetDword(root + "\\Window", "Right", 1280);
            hive.SetDword(root + "\\Window", "Bottom", 900);
            hive.SetDword(root + "\\Window", "Left2", 40);
            hive.SetDword(root + "\\Window", "Top2", 40);
            hive.SetDword(root + "\\Window", "Right2", 1240);
            hive.SetDword(root + "\\Window", "Bottom2", 880);
        },
        [shot](CVelmarApp& app, CMainFrame& frame) {
            FillMainList(app, frame);
            auto* list = dynamic_cast<CWinListView*>(app.Document()->ListView());
            CWinChartView* view = frame.ChartView();
            if (!list || !view) {
                std::fprintf(stderr, "screenshots: %s: no chart view\n", shot.name.c_str());
                ++failures;
                return;
            }
            const std::vector<CQuote*> rows = WriteChartsOfFirstRows(*list, shot.stocks);
            if (shot.kind == 0) {
                plat::ExclusiveRecordLock lock(app.Document()->Universe().RecordLock());
                for (CQuote* row : rows) testenv::SetSampleFundamentals(*row->stock);
            }
            ShowRowsOnChart(*list, *view, rows);
            if (shot.layout == 3)
                Capture(frame.DualFrame(), shot.name);
            else
                Capture(&frame, shot.name);
        });
}

void ShootChartViews() {
    std::vector<ViewShot> shots;
    shots.push_back({"chart-view-single"});
    const char* arrangements[] = {"stacked", "side-by-side", "rows", "columns", "2x2"};
    for (int a = 0; a < 5; ++a)
        shots.push_back({std::string("chart-view-multi-") + arrangements[a], 1, a});
    shots.push_back({"chart-view-three-stocks-multilayout4", 3, -1, 4});
    shots.push_back({"chart-view-three-stocks-multilayout1", 3, -1, 1});
    shots.push_back({"chart-view-four-stocks", 4});
    shots.push_back({"chart-view-dual", 1, -1, 4, 3});
    shots.push_back({"chart-view-finance", 1, -1, 4, 0, 0});
    for (const ViewShot& shot : shots) ShootChartView(shot);
}

// The chart tab view (the chart bar, the view and the tab strip) at each screen density, the
// bar with and without its labels, on the daily tab of a stock with charts.
void ShootChartTabs() {
    for (const int dpi : {96, 120, 144, 192}) {
        for (const bool labels : {true, false}) {
            const std::string name =
                "chart-tabs-dpi" + std::to_string(dpi) + (labels ? "-labels" : "-no-labels");
            WithProgram(
                [labels](plat::Hive& hive, const std::string& root) {
                    hive.SetDword(root + "\\Window\\ChartView", "Bar", labels ? 1 : 0);
                    hive.SetDword(root + "\\Window\\ChartView", "Type", 1);
                    hive.SetDword(root + "\\Option\\Auto", "Chart", 0);
                },
                [name, dpi](CVelmarApp& app, CMainFrame& frame) {
                    FillMainList(app, frame);
                    auto* list = dynamic_cast<CWinListView*>(app.Document()->ListView());
                    auto* base = dynamic_cast<CWinChartBase*>(
                        frame.PaneWindow(frame::Pane::kChartContainer));
                    if (!list || !base) {
                        std::fprintf(stderr, "screenshots: %s: no chart tabs\n", name.c_str());
                        ++failures;
                        return;
                    }
                    const std::vector<CQuote*> rows = WriteChartsOfFirstRows(*list, 1);
                    TheAppFlags().SetDpi(dpi);
                    CWinChartButton* tabs = base->Button();
                    tabs->SetChartBarText();
                    tabs->SetTabSize(1);
                    list->ClearSelection();
                    list->SelectItem(rows.front());
                    Pump(200);
                    Capture(tabs, name);
                });
        }
    }
}

// A chart copy written as the clipboard would get it.
void SaveCopy(const wxBitmap& bitmap, const std::string& name) {
    std::string error;
    if (!testenv::WriteCopyPicture(bitmap, outFolder, name, &error)) {
        std::fprintf(stderr, "screenshots: %s: %s\n", name.c_str(), error.c_str());
        ++failures;
        return;
    }
    std::printf("%s/%s.png\n", outFolder.c_str(), name.c_str());
}

// The chart copies of the daily chart of the list's first stock (or of its first four stocks
// on the multi-stock screen) as their bitmaps are composed: the base-size copies and the two
// publishing copies; and the chart bar's menu 202 opened by a right click.
void ShootChartCopies() {
    struct CopyShot {
        const char* name;
        int stocks;
        ChartCopyVariant variant;
        int backColor;  // the user's ChartBackColor
    };
    const CopyShot shots[] = {
        {"chart-copy-base-size", 1, ChartCopyVariant::kBaseSize, 2},
        {"chart-copy-base-size-four-stocks", 4, ChartCopyVariant::kBaseSize, 2},
        {"chart-copy-publish-1", 1, ChartCopyVariant::kPublishPrice, 0},
        {"chart-copy-publish-2", 1, ChartCopyVariant::kPublishTheory, 0},
    };
    for (const CopyShot& shot : shots) {
        WithProgram(
            [shot](plat::Hive& hive, const std::string& root) {
                hive.SetDword(root + "\\Window\\ChartView", "Type", 1);
                hive.SetDword(root + "\\Window\\ChartView", "ChartBackColor", shot.backColor);
                hive.SetDword(root + "\\Option\\Auto", "Chart", 0);
            },
            [shot](CVelmarApp& app, CMainFrame& frame) {
                FillMainList(app, frame);
                auto* list = dynamic_cast<CWinListView*>(app.Document()->ListView());
                CWinChartView* view = frame.ChartView();
                if (!list || !view) {
                    std::fprintf(stderr, "screenshots: %s: no chart view\n", shot.name);
                    ++failures;
                    return;
                }
                const std::vector<CQuote*> rows = WriteChartsOfFirstRows(*list, shot.stocks);
                ShowRowsOnChart(*list, *view, rows);
                SaveCopy(view->ComposeCopy(shot.variant), shot.name);
            });
    }
    WithProgram(
        [](plat::Hive& hive, const std::string& root) {
            hive.SetDword(root + "\\Window\\ChartView", "Type", 1);
            hive.SetDword(root + "\\Option\\Auto", "Chart", 0);
        },
        [](CVelmarApp& app, CMainFrame& frame) {
            FillMainList(app, frame);
            auto* list = dynamic_cast<CWinListView*>(app.Document()->ListView());
            auto* base =
                dynamic_cast<CWinChartBase*>(frame.PaneWindow(frame::Pane::kChartContainer));
            if (!list || !base) {
                std::fprintf(stderr, "screenshots: chart-bar-menu: no chart bar\n");
                ++failures;
                return;
            }
            const std::vector<CQuote*> rows = WriteChartsOfFirstRows(*list, 1);
            list->ClearSelection();
            list->SelectItem(rows.front());
            frame.Raise();
            Pump(300);
            CWinChartBar* bar = base->Button()->Bar();
            CaptureContextMenu(bar, base->Button(), 700, 420, "chart-bar-menu", [bar] {
                // A right click on the bar, right of its tools.
                wxMouseEvent click(wxEVT_RIGHT_DOWN);
                click.SetPosition(wxPoint(bar->GetClientSize().x - 40, bar->GetClientSize().y / 2));
                click.SetEventObject(bar);
                bar->GetEventHandler()->ProcessEvent(click);
            });
        });
}

void ShootSetup() {
    struct Shot {
        const char* name;
        int page;
        bool finished;
    } shots[] = {{"setup-folder", 0, false},
                 {"setup-links", 1, false},
                 {"setup-copy", 2, false},
                 {"setup-done", 2, true}};
    for (const Shot& shot : shots) {
        WithSetup([&shot](CSetup& setup) {
            auto* wizard = new CSetupWizard(nullptr, setup);
            wxWizardPage* pages[] = {wizard->FolderPage(), wizard->ShortcutPage(),
                                     wizard->CopyPage()};
            wizard->ShowPreviewPage(pages[shot.page], shot.finished);
            Render(wizard, shot.name);
            wizard->Destroy();
        });
    }
    WithSetup([](CSetup& setup) {
        auto* dialog = new CUninstallDlg(nullptr, setup, false);
        dialog->Show();
        Render(dialog, "setup-uninstall");
        dialog->Destroy();
    });
    WithSetup([](CSetup& setup) {
        // Installed first, then removed by the dialog.
        setuptest::ScriptedUi ui;
        ui.RunInstallWizard(setup);
        CSetup installed(setup.Shell());
        if (!installed.LocateSelf(setup.InstallFolder() + "setup", "r") || !installed.ReadInf() ||
            !installed.MayUninstall()) {
            std::fprintf(stderr, "screenshots: setup-removed: not installed\n");
            ++failures;
            return;
        }
        auto* dialog = new CUninstallDlg(nullptr, installed);
        dialog->Show();
        for (int i = 0; i < 100 && !dialog->Done(); ++i) Pump(20);
        Render(dialog, "setup-removed");
        dialog->Destroy();
    });
}

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr,
                     "usage: mirel_screenshots OUTPUT_FOLDER "
                     "[chart-panes|chart-view|chart-kit|chart-dialogs]\n");
        return 2;
    }
    outFolder = argv[1];
    // The chart views, the chart panes or the drawing kit's picture alone, for a quick look
    // while working on the charts.
    if (argc == 3 && std::string(argv[2]) == "chart-view") {
        ShootChartViews();
        ShootChartTabs();
        ShootChartCopies();
        return failures == 0 ? 0 : 1;
    }
    if (argc == 3) {
        const std::string subset = argv[2];
        if (subset == "chart-kit") {
            WithProgram(nullptr,
                        [](CVelmarApp&, CMainFrame&) { Save(RenderChartKit(), "chart-kit"); });
            return failures == 0 ? 0 : 1;
        }
        if (subset == "chart-dialogs") {
            ShootChartDialogs();
            return failures == 0 ? 0 : 1;
        }
        if (subset != "chart-panes") return 2;
        ShootChartPanes();
        ShootChartContent();
        return failures == 0 ? 0 : 1;
    }

    // One picture per process: after its first copy of the screen, a process reads the same
    // pixels again however its windows change.
    for (int layout = 0; layout < 5; ++layout) {
        for (bool dual : {false, true}) {
            if (dual && layout != 3) continue;
            WithProgram(
                [layout](plat::Hive& hive, const std::string& root) {
                    hive.SetDword(root + "\\Window", "Layout", layout);
                    hive.SetDword(root + "\\Window", "Left2", 40);
                    hive.SetDword(root + "\\Window", "Top2", 40);
                    hive.SetDword(root + "\\Window", "Right2", 1000);
                    hive.SetDword(root + "\\Window", "Bottom2", 700);
                },
                [layout, dual](CVelmarApp& app, CMainFrame& frame) {
                    FillMainList(app, frame);
                    if (dual)
                        Capture(frame.DualFrame(), "layout3-dual");
                    else
                        Capture(&frame, "layout" + std::to_string(layout));
                });
        }
    }

    WithProgram(nullptr, [](CVelmarApp&, CMainFrame&) {
        CWinSplash splash;
        splash.Create(nullptr, 301);
        Pump(1500);  // the picture slides into view
        Capture(splash.Window(), "splash");
        splash.Close();
    });
    WithProgram(nullptr, [](CVelmarApp&, CMainFrame& frame) {
        auto* about = new CAboutDlg(&frame);
        about->Show();
        Capture(about, "about");
        about->Destroy();
    });
    WithProgram(nullptr, [](CVelmarApp& app, CMainFrame&) {
        auto* terms = new CDlgAccept(nullptr, app.RegData());
        terms->Show();
        Capture(terms, "terms");
        terms->Destroy();
    });
    for (int size = 2; size <= 5; ++size) {
        WithProgram(nullptr, [size](CVelmarApp&, CMainFrame& frame) {
            wxCommandEvent command(wxEVT_MENU, cmd::kToolBarAuto - 1 + size);
            frame.ProcessWindowEvent(command);
            FitToolBar(frame);
            Capture(frame.ToolBar(), "toolbar-size" + std::to_string(size));
        });
    }
    WithProgram(
        [](plat::Hive& hive, const std::string& root) {
            hive.SetDword(root + "\\Window\\ToolBar", "Align", 2);
        },
        [](CVelmarApp& app, CMainFrame& frame) {
            FillMainList(app, frame);
            FitToolBar(frame);
            Capture(&frame, "toolbar-left");
        });
    ShootUpdate();
    WithProgram(nullptr, [](CVelmarApp&, CMainFrame&) { Save(RenderChartKit(), "chart-kit"); });
    ShootChartPanes();
    ShootChartContent();
    ShootChartViews();
    ShootChartTabs();
    ShootChartCopies();

    for (const std::string& state : ListPreviewStates()) {
        WithProgram(nullptr, [state](CVelmarApp& app, CMainFrame&) {
            FillQuotes(app);
            auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(state),
                                      wxDefaultPosition, wxSize(1000, 560));
            CWinListBase* pane = BuildListPreview(frame, *app.Document(), state);
            frame->Show();
            frame->SendSizeEvent();
            Pump(300);
            if (pane)
                Save(RenderListPane(pane), state);
            else
                ++failures;
            frame->Destroy();
        });
    }

    for (int page = 0; page < 8; ++page) {
        WithProgram(nullptr, [page](CVelmarApp& app, CMainFrame& frame) {
            CDocOptionsEffects effects(app.Document(), &frame);
            CDlgOption* sheet = ShowOptionsSheetPreview(app.RegData(), effects, page);
            Render(sheet, "options-" + std::to_string(page));
            sheet->Destroy();
            Pump(100);
        });
    }
    for (bool endPage : {false, true}) {
        WithProgram(nullptr, [endPage](CVelmarApp& app, CMainFrame& frame) {
            CDocOptionsEffects effects(app.Document(), &frame);
            CDlgWizard* wizard = ShowWizardPreview(app.RegData(), effects, endPage);
            Render(wizard, endPage ? "wizard-last" : "wizard-first");
            wizard->Destroy();
            Pump(100);
        });
    }

    // The import window over the main window, for the list's focused stock.
    WithProgram(nullptr, [](CVelmarApp& app, CMainFrame& frame) {
        FillMainList(app, frame);
        CDlgLoadChartCSV* import = OpenChartCsvImport(&frame, *app.Document());
        Render(import, "import-csv");
        import->Destroy();
        Pump(100);
    });
    // The find pane beside the list its text search filled.
    WithProgram(nullptr, [](CVelmarApp& app, CMainFrame& frame) {
        FillQuotes(app);
        auto* pane = dynamic_cast<CWinTreeButton*>(frame.PaneWindow(frame::Pane::kTreeTabs));
        if (!pane) {
            std::fprintf(stderr, "screenshots: find: no tree pane\n");
            ++failures;
            return;
        }
        pane->ShowFind();
        pane->FindView()->TextField()->SetValue(wxString::FromUTF8("銘柄1"));
        frame.UpdateStatusBar();
        Capture(&frame, "find");
        // The whole form in a window of its own, tall enough for the preset and the ranges.
        auto* holder = new wxFrame(&frame, wxID_ANY, wxString::FromUTF8("銘柄検索"),
                                   wxDefaultPosition, wxSize(240, 1300));
        new CWinFindView(holder, *app.Document());
        holder->Show();
        Render(holder, "find-screening");
        holder->Destroy();
        Pump(100);
    });
    for (const std::string& state : TreePreviewStates()) {
        WithProgram(nullptr, [state](CVelmarApp&, CMainFrame& frame) {
            auto* pane = dynamic_cast<CWinTreeButton*>(frame.PaneWindow(frame::Pane::kTreeTabs));
            if (!pane || !ApplyTreePreview(pane, state)) {
                std::fprintf(stderr, "screenshots: %s: no tree pane\n", state.c_str());
                ++failures;
                return;
            }
            Capture(pane, state);
        });
    }
    for (int page : {0, 1}) {
        WithProgram(
            [](plat::Hive& hive, const std::string& root) {
                hive.SetDword(root + "\\Window", "Bottom", 860);
                hive.SetDword(root + "\\Window\\FormView", "Width", 260);
            },
            [page](CVelmarApp& app, CMainFrame& frame) {
                ShootForm(app, frame, page, page == 0 ? "form-info" : "form-events");
            });
    }
    ShootMenuPopups();
    ShootListMenu();
    ShootPropertiesAndWatchAdd();
    TradeDialogShots();
    ShootTradingWindows();
    ShootChartDialogs();
    ShootSetup();
    return failures == 0 ? 0 : 1;
}
