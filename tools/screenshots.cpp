// Renders what a user sees to PNG files, under a display (xvfb-run): each layout of the main
// window with a filled list, the dual window, the splash, the About box, the terms, the tool bar
// at each size and docked at the left, the main window during a real update, the list pane in its
// named states, every page of the options sheet, the first-start wizard's first and last pages,
// the time-series import window and the tree pane's states. The program runs on a generated
// universe of 4,000 stocks. scripts/screenshots runs it.
//
//   mirel_screenshots OUTPUT_FOLDER
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include <wx/aui/aui.h>
#include <wx/evtloop.h>
#include <wx/wx.h>

#include "app/AboutDlg.h"
#include "app/DualFrame.h"
#include "app/MainFrame.h"
#include "app/Splash.h"
#include "app/ToolBar.h"
#include "app/VelmarApp.h"
#include "app/core/QuoDoc.h"
#include "data/universe/DocCom.h"
#include "dialogs/DlgAccept.h"
#include "dialogs/DlgLoadChartCSV.h"
#include "dialogs/DlgOption.h"
#include "dialogs/DlgWizard.h"
#include "dialogs/OptionsPreview.h"
#include "dialogs/core/OptionsEffects.h"
#include "platform/Hive.h"
#include "platform/RecordLock.h"
#include "support/TestEnv.h"
#include "support/TestSite.h"
#include "support/UniverseFixture.h"
#include "update/PageScan.h"
#include "update/SiteConfig.h"
#include "update/UpdateEngine.h"
#include "views/ListButton.h"
#include "views/ListPreview.h"
#include "views/ListView.h"
#include "views/TreeButton.h"
#include "views/TreePreview.h"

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
            wxCommandEvent update(wxEVT_MENU, updcmd::kUpdateFolder);
            frame.ProcessWindowEvent(update);
            for (int i = 0; i < 400 && site->Hanging() == 0; ++i) Pump(25);
            Capture(&frame, "update");
            doc.UpdateEngine().CancelUpdate();
            for (int i = 0; i < 200 && doc.UpdateEngine().IsUpdating(); ++i) Pump(25);
            site.reset();
        });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mirel_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    outFolder = argv[1];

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
            wxCommandEvent command(wxEVT_MENU, 33002 + size);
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
    return failures == 0 ? 0 : 1;
}
