// Runs the real program object in the test process: a fresh profile with a small stock master,
// the terms answered by the test, messages captured, no splash.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/MainFrame.h"
#include "app/VelmarApp.h"
#include "support/TestEnv.h"

namespace guitest {

// Dispatches the display's events and the queued calls for about `ms` milliseconds.
void Pump(int ms = 50);
// Pumps until `done` holds or `ms` have passed; the last answer of `done`.
bool PumpUntil(const std::function<bool()>& done, int ms = 3000);

class AppHarness {
public:
    // The profile exists from construction; settings may be written before Start.
    AppHarness();
    ~AppHarness();

    // Writes a value under the product's key before the program starts.
    void SetDword(const std::string& subkey, const std::string& name, uint32_t value);
    std::optional<uint32_t> Dword(const std::string& subkey, const std::string& name);

    // Starts the program (OnInit); the terms are accepted unless told otherwise.
    bool Start(bool acceptTerms = true);
    CVelmarApp& App() { return *app_; }
    CMainFrame* Frame() { return app_ ? app_->MainFrame() : nullptr; }
    // Closes the main window as the signals do and lets the program end.
    void CloseForced();

    // The first-start wizard runs at Start (off by default: it is modal); beforeInit runs once
    // the toolkit is up, before the program's start-up (a test queues its answer to a dialog).
    bool wizard = false;
    std::function<void()> beforeInit;

    testenv::TempHome home;
    testenv::CaptureMessages messages{plat::kIdOk};

private:
    CVelmarApp* app_ = nullptr;
    bool started_ = false;
};

}  // namespace guitest
