// The program as app/main.cpp starts it, for the memory benchmark (bench/gui/StartupProcessBench):
// at the first idle time after the list has painted (a usable start) it notes the resident
// memory, runs the all-stocks update (the sites come from MIREL_SITE_BASE), waits for its end,
// shows the largest market folder and scrolls through it a screen at a time, each screen
// painted, then notes the resident memory again. Prints "<start kB> <after kB> <rows>" and ends
// at once (_exit).
#include <unistd.h>
#include <wx/timer.h>
#include <wx/wx.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/MainFrame.h"
#include "app/VelmarApp.h"
#include "doc/CommandIds.h"
#include "doc/FolderQuery.h"
#include "doc/IUpdateEngine.h"
#include "doc/QuoDoc.h"
#include "views/ListView.h"

wxIMPLEMENT_APP_NO_MAIN(CVelmarApp);

namespace {

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// The market folder that lists the most stocks.
int LargestMarketFolder(CQuoDoc& doc) {
    int best = 0;
    size_t most = 0;
    for (int number = 1; number < 200; ++number) {
        StockList stocks;
        if (CollectFolderStocks(doc.Universe(), FolderKind::kMarket, number, stocks) &&
            stocks.size() > most)
            best = number, most = stocks.size();
    }
    return best;
}

}  // namespace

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
    long startKb = 0;
    int quietTicks = 0;
    wxTimer poll;
    // After the update: the largest folder, one scroll through it, the second reading.
    auto finish = [&] {
        doc->ShowFolder(FolderKind::kMarket, LargestMarketFolder(*doc));
        const int rows = list->Model().RowCount();
        const int screen =
            std::max(1, list->Body()->GetClientSize().GetHeight() / std::max(1, list->RowHeight()));
        for (int top = 0; top < rows; top += screen) {
            list->ScrollToRow(top);
            list->Body()->Refresh(false);
            list->Body()->Update();
            wxYield();  // as a user's scroll goes through the loop: the display's events read
        }
        std::printf("%ld %ld %d\n", startKb, ResidentKb(), rows);
        std::fflush(stdout);
        _exit(rows > 0 ? 0 : 6);
    };
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // Two quiet ticks in a row: the update's last messages to the window are applied.
        quietTicks = doc->UpdateEngine().IsUpdating() ? 0 : quietTicks + 1;
        if (quietTicks >= 2) {
            poll.Stop();
            finish();
        }
    });
    bool started = false;
    app->Bind(wxEVT_IDLE, [&](wxIdleEvent& e) {
        e.Skip();
        if (!painted || started) return;
        started = true;
        startKb = ResidentKb();
        if (!doc->UpdateEngine().RunCommand(cmd::kUpdateAll)) _exit(7);
        poll.Start(50);
    });
    app->OnRun();
    return 5;  // the loop ended before the list painted
}
