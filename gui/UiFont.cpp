#include "gui/UiFont.h"

#include <optional>
#include <string>

#include <wx/dcscreen.h>
#include <wx/fontenum.h>
#include <wx/settings.h>

#include "app/core/UiFontChoice.h"
#include "data/settings/RegData.h"
#include "doc/AppFlags.h"

namespace {

std::optional<int>& StoredChoice() {
    static std::optional<int> choice;
    return choice;
}

wxFont& UiFont() {
    static wxFont font;
    return font;
}

}  // namespace

int UiFontChoice() {
    auto& choice = StoredChoice();
    if (!choice) choice = ReadUiFontChoice(TheAppFlags().Get(), TheRegData());
    return *choice;
}

wxString InstalledUiFace(int choice) {
    const std::string face = ResolveUiFace(choice, [](std::string_view name) {
        return wxFontEnumerator::IsValidFacename(wxString::FromUTF8(name.data(), name.size()));
    });
    return wxString::FromUTF8(face);
}

bool CreateUiFont(int choice) {
    // The desktop's message font gives the height; the choice only the face.
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    if (!font.IsOk()) font = *wxNORMAL_FONT;
    const wxString face = InstalledUiFace(choice);
    if (!face.empty() && !font.SetFaceName(face)) return false;
    font.SetWeight(wxFONTWEIGHT_NORMAL);
    font.SetStyle(wxFONTSTYLE_NORMAL);
    font.SetUnderlined(false);
    if (!font.IsOk()) return false;
    UiFont() = font;
    return true;
}

const wxFont& TheUiFont() {
    wxFont& font = UiFont();
    if (!font.IsOk()) font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    return font;
}

wxFont UiFontOfCharHeight(int pixels) {
    wxFont font =
        TheUiFont().IsOk() ? TheUiFont() : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    int ppi = wxScreenDC().GetPPI().y;
    if (ppi <= 0) ppi = 96;
    font.SetFractionalPointSize(pixels * 72.0 / ppi);
    return font;
}
