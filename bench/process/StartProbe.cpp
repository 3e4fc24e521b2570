// The program as app/main.cpp starts it, ending its main loop at the first idle time after the
// list has painted: the start-up benchmark's measured process (bench/gui/StartupProcessBench).
#include <wx/wx.h>

#include "app/MainFrame.h"
#include "app/VelmarApp.h"
#include "doc/QuoDoc.h"
#include "views/ListView.h"

wxIMPLEMENT_APP_NO_MAIN(CVelmarApp);

int main(int argc, char** argv) {
    if (!wxEntryStart(argc, argv)) return 2;
    auto* app = static_cast<CVelmarApp*>(wxTheApp);
    if (!app->CallOnInit() || app->MainFrame() == nullptr) return 3;
    CQuoDoc* doc = GetActiveQuoDoc();
    auto* list = doc ? dynamic_cast<CWinListView*>(doc->ListView()) : nullptr;
    if (list == nullptr) return 4;
    bool painted = false;
    list->Body()->Bind(wxEVT_PAINT, [&painted](wxPaintEvent& e) {
        painted = true;
        e.Skip();
    });
    app->Bind(wxEVT_IDLE, [&painted, app](wxIdleEvent& e) {
        e.Skip();
        if (!painted) return;
        if (CMainFrame* frame = app->MainFrame()) frame->ForceClose();
        app->ExitMainLoop();
    });
    app->OnRun();
    app->OnExit();
    wxEntryCleanup();
    return painted ? 0 : 5;
}
