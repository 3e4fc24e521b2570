#include "gui/JapaneseTexts.h"

#include <memory>

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/translation.h>

namespace {

std::unique_ptr<wxLocale>& TheLocale() {
    static std::unique_ptr<wxLocale> locale;
    return locale;
}

}  // namespace

bool UseJapaneseTexts() {
    if (TheLocale()) return true;
    if (wxLocale::IsAvailable(wxLANGUAGE_JAPANESE)) {
        wxLogNull quiet;  // a missing catalogue is no reason to bother the user
        auto locale = std::make_unique<wxLocale>();
        if (locale->Init(wxLANGUAGE_JAPANESE, wxLOCALE_LOAD_DEFAULT)) {
            TheLocale() = std::move(locale);
            return true;
        }
    }
    // No Japanese locale on this system: the stock texts from wx's catalogue all the same.
    wxLogNull quiet;
    if (wxTranslations::Get() == nullptr) wxTranslations::Set(new wxTranslations);
    wxTranslations::Get()->SetLanguage(wxLANGUAGE_JAPANESE);
    wxTranslations::Get()->AddStdCatalog();
    return false;
}
