#include "app/VelmarApp.h"

#include <cstdio>
#include <string>

namespace {

// "【ミレルv10.10】" for version 10.10: the version is the project's (CMakeLists.txt).
std::string BaseTitle() {
    char title[64];
    std::snprintf(title, sizeof title, "【ミレルv%d.%.2d】", MIREL_VERSION_MAJOR,
                  MIREL_VERSION_MINOR);
    return title;
}

}  // namespace

CVelmarApp::CVelmarApp() {
    RegisterRegData(&regData_);
}

CVelmarApp::~CVelmarApp() {
    RegisterRegData(nullptr);
}

bool CVelmarApp::OnInit() {
    if (!wxApp::OnInit()) return false;
    // A store that cannot be opened leaves every setting at its default for this run.
    regData_.Open(kProductKey);
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(BaseTitle()), wxPoint(100, 100),
                              wxSize(960, 750));
    frame->Show(true);
    SetTopWindow(frame);
    return true;
}
