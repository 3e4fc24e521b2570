#pragma once

#include <wx/wx.h>

#include "data/RegData.h"

// The application object. It holds the program's one settings store, opens it and shows the
// main window.
class CVelmarApp : public wxApp {
public:
    CVelmarApp();
    ~CVelmarApp() override;

    bool OnInit() override;

    // The settings store; the data layer reaches the same object through TheRegData().
    CRegData& RegData() { return m_regData; }

private:
    CRegData m_regData;
};

wxDECLARE_APP(CVelmarApp);
