/*
 * Starts and ends the program by hand, in place of wx's own main function. The constructor writes
 * the master, Start brings up the toolkit and runs the program's init, and tests then wait through
 * PumpUntil, since no main loop runs. The destructor closes a remaining frame, calls OnExit only
 * if init succeeded, and cleans up wx last.
 */
#include "AppHarness.h"

#include <chrono>
#include <thread>

#include <wx/evtloop.h>

#include "platform/Hive.h"
#include "support/UniverseFixture.h"

namespace guitest {

namespace {
const std::string kRoot = "SoftWare\\vantrel soft\\MIREL";
}

void Pump(int ms) {
    PumpUntil([] { return false; }, ms);
}

bool PumpUntil(const std::function<bool()>& done, int ms) {
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (true) {
        // Every source of the main loop, not only the display's events: GTK paints from its
        // frame clock and wx timers and signals come as sources of their own.
        loop.DispatchTimeout(5);
        while (loop.Pending()) loop.Dispatch();
        if (wxTheApp) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->ProcessIdle();  // deletes the windows destroyed meanwhile
        }
        // Asked before the clock, so done is checked at least once even with ms at 0.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
    }
}

AppHarness::AppHarness() {
    testenv::WriteGeneratedMaster(home.Path("data/vantrel soft/mirel"), 40);
}

AppHarness::~AppHarness() {
    if (!app_) return;
    if (Frame()) CloseForced();
    if (started_) app_->OnExit();
    wxEntryCleanup();
}

void AppHarness::SetDword(const std::string& subkey, const std::string& name, uint32_t value) {
    plat::Hive::Get(plat::HiveRoot::User).SetDword(kRoot + "\\" + subkey, name, value);
}

std::optional<uint32_t> AppHarness::Dword(const std::string& subkey, const std::string& name) {
    auto value = plat::Hive::Get(plat::HiveRoot::User).QueryValue(kRoot + "\\" + subkey, name);
    if (!value || value->data.size() != 4) return std::nullopt;
    // The lowest byte is stored first: 2C 01 00 00 reads as 0x12C, 300.
    return uint32_t(value->data[0]) | uint32_t(value->data[1]) << 8 |
           uint32_t(value->data[2]) << 16 | uint32_t(value->data[3]) << 24;
}

bool AppHarness::Start(bool acceptTerms) {
    app_ = new CVelmarApp;
    wxApp::SetInstance(app_);
    app_->SetWizardAllowed(wizard);
    app_->SetTermsAsker([acceptTerms](CRegData&) { return acceptTerms; });
    app_->SetUiMessageSink(&messages);
    app_->SetSplashAllowed(false);
    // Static, because wx keeps referring to the arguments after Start has returned.
    static char arg0[] = "mirel";
    static char* argv[] = {arg0, nullptr};
    int argc = 1;
    if (!wxEntryStart(argc, argv)) return false;
    if (beforeInit) beforeInit();
    started_ = app_->CallOnInit();
    Pump(100);
    return started_;
}

void AppHarness::CloseForced() {
    if (CMainFrame* frame = Frame()) frame->ForceClose();
    // The frame may go only during idle processing, so this pumps until it is gone or the default
    // wait runs out.
    PumpUntil([this] { return Frame() == nullptr; });
}

}  // namespace guitest
