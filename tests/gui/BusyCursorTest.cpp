// The busy cursor of the folder fills: none over a window not shown yet, and nested scopes each
// undo only what they began, also when the window shows between them.
#include <wx/frame.h>
#include <wx/utils.h>

#include "PicturesTestApp.h"
#include "gui/BusyCursor.h"

namespace {

class BusyCursor : public picturestest::WxSuite {
protected:
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("busy"));
        child_ = new wxWindow(frame_, wxID_ANY);
    }
    void TearDown() override {
        while (wxIsBusy()) wxEndBusyCursor();
        frame_->Destroy();
    }
    wxFrame* frame_ = nullptr;
    wxWindow* child_ = nullptr;
};

}  // namespace

TEST_F(BusyCursor, NoneBeforeTheWindowShowsAndNestedScopesEndTheirOwn) {
    BusyHook hook = BusyCursorHook(child_);
    hook(true);  // the start's first folder: the window is not shown yet
    EXPECT_FALSE(wxIsBusy());
    frame_->Show();
    hook(true);  // a fill inside it, after the window showed
    EXPECT_TRUE(wxIsBusy());
    hook(false);
    EXPECT_FALSE(wxIsBusy());
    hook(false);  // the outer end: it began no cursor, so it ends none
    EXPECT_FALSE(wxIsBusy());

    hook(true);
    hook(true);
    EXPECT_TRUE(wxIsBusy());
    hook(false);
    EXPECT_TRUE(wxIsBusy());  // the outer scope still runs
    hook(false);
    EXPECT_FALSE(wxIsBusy());
    hook(false);  // an end without a begin changes nothing
    EXPECT_FALSE(wxIsBusy());
}
