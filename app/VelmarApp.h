#pragma once

#include <wx/wx.h>

#include "data/settings/RegData.h"

// The application object. It holds the program's one settings store, opens it and shows the
// main window.
class CVelmarApp : public wxApp {
public:
    CVelmarApp();
    ~CVelmarApp() override;

    bool OnInit() override;

    // The settings store; the data layer reaches the same object through TheRegData().
    CRegData& RegData() { return regData_; }

private:
    CRegData regData_;
};

wxDECLARE_APP(CVelmarApp);
