/*
 * Fills the update engine's configuration with callbacks, so the engine reads the windows and acts
 * on them without owning any. Each source asks the document for its view when it is called and
 * answers with an empty, zero or false value if that view is absent. Commands and the product home
 * go through a weak reference to the frame and are dropped once it is gone. The document and the
 * bridge are held by plain reference or pointer, so both must outlive the engine.
 */
#include "app/UpdateWiring.h"

#include <wx/utils.h>
#include <wx/weakref.h>

#include <vector>

#include "app/CommandHandlers.h"
#include "app/GuiBridge.h"
#include "app/MainFrame.h"
#include "data/lists/ListColumn.h"
#include "data/lists/Quote.h"
#include "doc/FolderTree.h"
#include "doc/QuoDoc.h"
#include "doc/TreeFolderOps.h"
#include "gui/Sound.h"
#include "update/SocketFetch.h"
#include "update/UpdateEngine.h"
#include "views/ListView.h"

namespace {

// The player in use when the sound plays: tests may install theirs after the engine exists.
class CurrentSoundPlayer final : public ISoundPlayer {
public:
    void PlayBuiltIn() override { TheSoundPlayer().PlayBuiltIn(); }
};
CurrentSoundPlayer g_sound;

// Null both when no list view is attached and when the attached one is of another class, so one
// null test in the caller covers both.
CWinListView* ListOf(const CQuoDoc& doc) {
    return dynamic_cast<CWinListView*>(doc.ListView());
}

UpdateSources WindowSources(CQuoDoc& doc) {
    UpdateSources s;
    s.listStocks = [&doc] {
        CWinListView* list = ListOf(doc);
        return list ? list->Model().CollectStocks() : std::vector<CStock*>{};
    };
    s.selectedStocks = [&doc] {
        std::vector<CStock*> stocks;
        CWinListView* list = ListOf(doc);
        if (list == nullptr) return stocks;
        for (CQuote* row : list->Model().GetSelectedItems(true)) {
            // The stock is tested first, so the result holds no null pointer even when a row
            // carries none.
            if (row->stock && !row->HasFlag(RowFlag::kSummaryMask | RowFlag::kPlaceholder))
                stocks.push_back(row->stock);
        }
        return stocks;
    };
    s.watchFolderCount = [&doc] {
        auto* ops = dynamic_cast<ITreeFolderOps*>(doc.TreeView());
        return ops ? ops->FolderModel().FolderCount(0) : 0;
    };
    s.listAutoSort = [&doc] {
        CWinListView* list = ListOf(doc);
        return list && (list->Model().Masks().disp & ListDisp::kAutoSort) != 0;
    };
    s.hasChartView = [&doc] { return doc.ChartView() != nullptr; };
    s.chartView = [&doc] {
        IChartView* chart = doc.ChartView();
        return chart ? chart->Snapshot() : ChartViewSnapshot{};
    };
    s.chartShownStocks = [&doc] {
        IChartView* chart = doc.ChartView();
        return chart ? chart->GetShownStocks() : std::vector<CStock*>{};
    };
    return s;
}

}  // namespace

std::unique_ptr<CUpdateEngine> MakeProgramUpdateEngine(CQuoDoc& doc, CMainFrame& frame,
                                                       CUiBridge& bridge) {
    // The lambdas below copy this reference; it turns null when the frame is destroyed, which is
    // why each tests it before use.
    wxWeakRef<CMainFrame> window(&frame);
    CUpdateEngine::Config c;
    c.sites = CurrentPageSites();
    c.makeFetch = [] { return std::make_unique<CSocketFetch>(); };
    c.bridge = &bridge;
    c.postToUi = &CGuiBridge::PostToUi;
    // Through the frame's gate, as every posted command: a retry the rules refuse is dropped.
    c.postCommand = [window](int command) {
        // The queue takes ownership of the event and returns at once, so the command runs later
        // from the event loop, not inside the engine's call.
        if (window) wxQueueEvent(window.get(), new wxCommandEvent(wxEVT_MENU, command));
    };
    c.sources = WindowSources(doc);
    // The form's chosen day; the document, which holds it, outlives the engine.
    c.calendar = &doc.CalendarDay();
    c.sound = &g_sound;
    c.openProductHome = [window] {
        if (window && window->Commands()) window->Commands()->Link().OpenProductHome();
    };
    c.waitCursor = [](bool busy) {
        // Busy cursors nest in wx, so each true needs its matching false or the cursor stays busy.
        if (busy)
            wxBeginBusyCursor();
        else
            wxEndBusyCursor();
    };
    return std::make_unique<CUpdateEngine>(doc, std::move(c));
}
