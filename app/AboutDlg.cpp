/*
 * Lays out a dialog with an optional icon beside a column of texts, and two buttons below them.
 * The constructor does all the building: texts first, then the sizers, then the link's look and
 * the event bindings, and the fit to size last. The handlers keep no state: a click on the link
 * becomes a menu command queued for the main window, and the other button runs a nested modal
 * dialog.
 */
#include "app/AboutDlg.h"

#include <wx/cursor.h>
#include <wx/statbmp.h>

#include "dialogs/DlgContract.h"
#include "doc/AppFlags.h"
#include "doc/CommandIds.h"
#include "gui/ImageCache.h"

namespace {

constexpr const char* kHomePage = "https://www.vantrel-soft.jp/mirel/";
constexpr const char* kNotice = "© 2026 vantrel soft";
constexpr const char* kContact = "ご意見・ご要望: support@vantrel-soft.jp";
constexpr int kLinkCursorResource = 434;

// The link's hand: 48 pixels on denser screens, else 32; its fingertip is the hot spot.
wxCursor LinkCursor() {
    const bool dense = TheAppFlags().Has(appflag::kDpi120 | appflag::kDpi144);
    const int size = dense ? 48 : 32;
    wxImage image = LoadIconImage(kLinkCursorResource, size);
    if (!image.IsOk()) return wxCursor(wxCURSOR_HAND);
    // Integer scaling keeps the fingertip in place at both sizes: 48 gives (20, 3), 32 gives (13,
    // 2).
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, size * 27 / 64);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, size / 16);
    return wxCursor(image);
}

}  // namespace

wxString CAboutDlg::VersionText(int dataVersion) {
    // The last two digits are the minor part, padded to two places: 1010 gives "Version 10.10",
    // 1005 gives "Version 10.05".
    return wxString::Format(wxASCII_STR("Version %d.%.2d"), dataVersion / 100, dataVersion % 100);
}

wxString CAboutDlg::HomePageText() {
    return wxString::FromUTF8(kHomePage);
}

CAboutDlg::CAboutDlg(wxWindow* parent, int dataVersion)
    : CDlgMeiryo(parent, 500, wxString::FromUTF8("【ミレル】のバージョン情報")) {
    auto* texts = new wxBoxSizer(wxVERTICAL);
    const auto addText = [&](int id, const wxString& text, int gapAbove) {
        auto* control = new wxStaticText(this, id, text);
        texts->Add(control, 0, wxTOP, Dip96(gapAbove));
        return control;
    };
    addText(dlgid::kAboutName, wxString::FromUTF8("【株価ブラウザミレル】"), 0);
    addText(dlgid::kAboutVersion, VersionText(dataVersion), 4);
    addText(dlgid::kAboutNotice, wxString::FromUTF8(kNotice), 12);
    addText(dlgid::kAboutContact, wxString::FromUTF8(kContact), 4);
    wxStaticText* link = addText(dlgid::kAboutLink, HomePageText(), 4);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    const wxBitmap icon = LoadIconResource(101, Dip96(48));
    // Without an icon the row holds the texts alone, so a failed load costs only the picture.
    if (icon.IsOk()) top->Add(new wxStaticBitmap(this, wxID_ANY, icon), 0, wxRIGHT, Dip96(16));
    top->Add(texts, 1, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* contract = new wxButton(this, dlgid::kAboutContract, wxString::FromUTF8("契約書..."));
    auto* ok = new wxButton(this, wxID_OK, wxString::FromUTF8("OK"));
    buttons->Add(contract, 0, wxRIGHT, Dip96(8));
    buttons->Add(ok, 0);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 1, wxEXPAND | wxALL, Dip96(16));
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, Dip96(12));
    SetSizer(sizer);
    InitDialog();

    // The link looks like one: underlined, pure blue, a hand over it.
    link->SetFont(DialogFont().Underlined());
    link->SetForegroundColour(wxColour(0, 0, 255));
    link->SetCursor(LinkCursor());
    link->Bind(wxEVT_LEFT_UP, &CAboutDlg::OnLinkClick, this);
    contract->Bind(wxEVT_BUTTON, &CAboutDlg::OnContract, this);
    ok->SetDefault();
    ok->SetFocus();
    // Fitted after the link's font changes, so the size is measured with the final fonts; centring
    // then uses that size.
    GetSizer()->Fit(this);
    CentreOnParent();
}

void CAboutDlg::OnLinkClick(wxMouseEvent& event) {
    // The main window opens the page, as its menu command would.
    wxWindow* main = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    // With no other top window there is nobody to run the command, and the click does nothing
    // more.
    if (main != nullptr && main != this) {
        wxCommandEvent command(wxEVT_MENU, cmd::kProductHome);
        command.SetEventObject(this);
        // Queued rather than run here, so the command is handled after this mouse handler has
        // returned.
        wxPostEvent(main, command);
    }
    event.Skip();
}

void CAboutDlg::OnContract(wxCommandEvent&) {
    CDlgContract contract(this);
    contract.ShowModal();
}
