#include "app/VelmarApp.h"

namespace {
const char* const kBaseTitle = "【ミレルv10.10】";
}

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
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(kBaseTitle), wxPoint(100, 100),
                              wxSize(960, 750));
    frame->Show(true);
    SetTopWindow(frame);
    return true;
}
