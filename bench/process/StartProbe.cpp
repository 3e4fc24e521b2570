// The program as app/main.cpp starts it, ending at the first idle time after the list has
// painted: the start-up benchmark's measured process (bench/gui/StartupProcessBench). It ends
// there at once (_exit), as the floor does: what is timed is the start, not the shutdown.
#include <unistd.h>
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
    app->Bind(wxEVT_IDLE, [&painted](wxIdleEvent& e) {
        e.Skip();
        if (painted) _exit(0);
    });
    app->OnRun();
    return 5;  // the loop ended before the list painted
}
