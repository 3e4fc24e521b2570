// The About box: program name, version, the maker's notice and contact, and the product's
// home-page link (kProductHome to the main window); "契約書..." opens the terms viewer.
#pragma once

#include "dialogs/DlgBase.h"

namespace dlgid {
constexpr int kAboutVersion = 1052;   // "Version 10.10"
constexpr int kAboutLink = 1053;      // the home page, a link
constexpr int kAboutName = 1054;      // "【株価ブラウザミレル】"
constexpr int kAboutNotice = 1055;    // the maker's notice
constexpr int kAboutContact = 1056;   // the maker's contact
constexpr int kAboutContract = 1151;  // "契約書..."
}  // namespace dlgid

class CAboutDlg : public CDlgMeiryo {
public:
    // dataVersion: the data version of the data folder (1010 once migrated), shown as 10.10.
    explicit CAboutDlg(wxWindow* parent, int dataVersion = 1010);

    // "Version %d.%.2d" of a data version.
    static wxString VersionText(int dataVersion);
    // The home page the link shows.
    static wxString HomePageText();

private:
    void OnLinkClick(wxMouseEvent& event);
    void OnContract(wxCommandEvent& event);
};
