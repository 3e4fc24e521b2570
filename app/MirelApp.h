#pragma once

#include <wx/wx.h>

// The application object. It opens the settings store and shows the main window.
class CVelmarApp : public wxApp {
public:
    bool OnInit() override;
};

wxDECLARE_APP(CVelmarApp);
