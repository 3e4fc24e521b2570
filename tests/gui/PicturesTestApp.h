// Window-test support for the pictures and dialog tests: wx started once for a test suite with
// a plain application object, and a way to act on the next modal dialog.
#pragma once

#include <gtest/gtest.h>
#include <wx/wx.h>

#include <functional>

namespace picturestest {

// Starts wx for the suite when nothing else has (the tests run under xvfb-run).
class WxSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (wxTheApp != nullptr) return;
        wxApp::SetInstance(new wxApp);
        static int argc = 1;
        static char arg0[] = "mirel-test";
        static char* argv[] = {arg0, nullptr};
        started_ = wxEntryStart(argc, argv);
        ASSERT_TRUE(started_);
        wxTheApp->CallOnInit();
    }
    static void TearDownTestSuite() {
        if (!started_) return;
        wxEntryCleanup();
        started_ = false;
    }
    static inline bool started_ = false;
};

// The modal dialog shown now, if any.
inline wxDialog* ActiveModal() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog != nullptr && dialog->IsModal()) return dialog;
    }
    return nullptr;
}

// Runs `act` on the next modal dialog once its loop runs; `act` must end the dialog.
inline void OnNextModal(std::function<void(wxDialog*)> act, int tries = 200) {
    wxTheApp->CallAfter([act = std::move(act), tries]() mutable {
        if (wxDialog* dialog = ActiveModal()) {
            act(dialog);
        } else if (tries > 0) {
            wxMilliSleep(5);
            OnNextModal(std::move(act), tries - 1);
        }
    });
}

// Presses a dialog's button as a click would.
inline void Press(wxDialog* dialog, int id) {
    auto* button = dynamic_cast<wxButton*>(dialog->FindWindow(id));
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->IsEnabled()) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

// Every window inside `window`, depth first.
inline void ForEachChild(wxWindow* window, const std::function<void(wxWindow*)>& visit) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel()) continue;
        visit(child);
        ForEachChild(child, visit);
    }
}

}  // namespace picturestest
