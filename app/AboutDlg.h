// The About box: program name, version, the maker's notice and contact, and the product's
// home-page link (command 32891 to the main window); "契約書..." opens the terms viewer.
#pragma once

#include "dialogs/DlgBase.h"

class CAboutDlg : public CDlgMeiryo {
public:
    explicit CAboutDlg(wxWindow* parent);
};
