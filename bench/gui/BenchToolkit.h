// The toolkit for a window benchmark: started once per process, whichever fixture comes first,
// and left running for the others. Throws when there is no display.
#pragma once

#include <stdexcept>

#include <wx/app.h>
#include <wx/init.h>

namespace benchgui {

inline void StartToolkitOnce() {
    if (wxTheApp != nullptr) return;
    wxApp::SetInstance(new wxApp);
    static int argc = 1;
    static char arg0[] = "mirel-bench";
    static char* argv[] = {arg0, nullptr};
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        throw std::runtime_error("no display");
}

}  // namespace benchgui
