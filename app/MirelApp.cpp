/*
 * Runs wx's own start-up, stopping if it fails, then creates the main frame and makes it the top
 * window.
 */
#include "app/MirelApp.h"

namespace {
const char* const kBaseTitle = "【ミレルv10.10】";
}

bool CVelmarApp::OnInit() {
    if (!wxApp::OnInit()) return false;
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(kBaseTitle), wxPoint(100, 100),
                              wxSize(960, 750));
    frame->Show(true);
    SetTopWindow(frame);
    return true;
}
