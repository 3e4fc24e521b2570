// mirel: the program's entry.
#include <wx/wx.h>

#include "app/VelmarApp.h"

wxIMPLEMENT_APP_NO_MAIN(CVelmarApp);

int main(int argc, char** argv) {
    const int code = wxEntry(argc, argv);
    // A start-up that ended on purpose (another instance runs, terms declined) is no error.
    return CVelmarApp::QuietEnd() ? 0 : code;
}
