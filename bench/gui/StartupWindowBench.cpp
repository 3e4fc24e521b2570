// Start-up to a usable main window on a 4,000-stock data folder (no splash, terms accepted),
// beside its floor: reading the same files with the data document alone plus showing an empty
// wx frame. Both start the toolkit afresh each time. Runs under a display (xvfb-run -a).
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

#include <wx/evtloop.h>
#include <wx/wx.h>

#include "app/MainFrame.h"
#include "app/VelmarApp.h"
#include "data/DataDoc.h"
#include "data/settings/RegData.h"
#include "data/store/QuoteDB.h"
#include "platform/Hive.h"
#include "support/TestEnv.h"
#include "support/UniverseFixture.h"

namespace {

constexpr size_t kStocks = 4000;

// A profile with the generated master and a quote store for most of its stocks.
class Profile {
public:
    Profile() {
        const std::string folder = home_.Path("data/vantrel soft/mirel");
        testenv::WriteGeneratedMaster(folder, kStocks);
        {
            CDataDoc data;
            data.Universe().LoadMaster();
            testenv::WriteGeneratedQuoteStore(QuoteDbPath(folder), data.Universe());
        }
        const std::string root = "SoftWare\\vantrel soft\\MIREL";
        plat::Hive& hive = plat::Hive::Get(plat::HiveRoot::User);
        hive.SetDword(root + "\\System", "Accept", 1);
        hive.SetDword(root + "\\Window", "Splash", 0);
    }

private:
    testenv::TempHome home_;
};

bool PumpUntil(const std::function<bool()>& done) {
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        loop.DispatchTimeout(1);
        while (loop.Pending()) loop.Dispatch();
        wxTheApp->ProcessPendingEvents();
    }
    return true;
}

char arg0[] = "mirel";
char* argv[] = {arg0, nullptr};

// A window is usable once it is shown and has painted.
struct PaintWatch {
    explicit PaintWatch(wxWindow* window) {
        window->Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
            painted = true;
            e.Skip();
        });
    }
    bool painted = false;
};

void BM_StartToUsableWindow(benchmark::State& state) {
    Profile profile;
    for (auto _ : state) {
        auto* app = new CVelmarApp;
        wxApp::SetInstance(app);
        int argc = 1;
        if (!wxEntryStart(argc, argv) || !app->CallOnInit()) {
            state.SkipWithError("the program did not start");
            break;
        }
        CMainFrame* frame = app->MainFrame();
        PaintWatch watch(frame->PaneWindow(frame::Pane::kListContainer));
        PumpUntil([&] { return watch.painted; });
        state.PauseTiming();
        frame->ForceClose();
        PumpUntil([&] { return app->MainFrame() == nullptr; });
        app->OnExit();
        wxEntryCleanup();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToUsableWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReadFilesPlusEmptyFrame(benchmark::State& state) {
    Profile profile;
    for (auto _ : state) {
        auto* app = new wxApp;
        wxApp::SetInstance(app);
        int argc = 1;
        if (!wxEntryStart(argc, argv) || !app->CallOnInit()) {
            state.SkipWithError("wx did not start");
            break;
        }
        // A store of its own, as the program opens: the process-wide one may still name an
        // earlier profile's folder.
        auto settings = std::make_unique<CRegData>();
        settings->Open(kProductKey);
        auto data = std::make_unique<CDataDoc>(*settings);
        if (!data->Start()) {
            state.SkipWithError("the data did not load");
            break;
        }
        data->LoadHistoryAndPortfolio();
        auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("frame"));
        auto* panel = new wxPanel(frame);
        PaintWatch watch(panel);
        frame->Show();
        PumpUntil([&] { return watch.painted; });
        state.PauseTiming();
        frame->Destroy();
        data->Close();
        data.reset();
        settings.reset();
        app->OnExit();
        wxEntryCleanup();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadFilesPlusEmptyFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
