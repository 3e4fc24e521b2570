#include "gui/JapaneseTexts.h"

#include <memory>

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/translation.h>

#include "gui/CatalogueLoader.h"

namespace {

std::unique_ptr<wxLocale>& TheLocale() {
    static std::unique_ptr<wxLocale> locale;
    return locale;
}

// wx's own catalogue, read without the charset converter where it is in UTF-8.
void AddStdCatalogue(wxTranslations& translations) {
    translations.SetLoader(new CCatalogueLoader);
    translations.AddStdCatalog();
}

}  // namespace

bool UseJapaneseTexts() {
    if (TheLocale()) return true;
    if (wxLocale::IsAvailable(wxLANGUAGE_JAPANESE)) {
        wxLogNull quiet;  // a missing catalogue is no reason to bother the user
        auto locale = std::make_unique<wxLocale>();
        // Init adds no catalogue: wx's own comes through the loader of AddStdCatalogue.
        if (locale->Init(wxLANGUAGE_JAPANESE, 0)) {
            AddStdCatalogue(*wxTranslations::Get());
            TheLocale() = std::move(locale);
            return true;
        }
    }
    // No Japanese locale on this system: the stock texts from wx's catalogue all the same.
    wxLogNull quiet;
    if (wxTranslations::Get() == nullptr) wxTranslations::Set(new wxTranslations);
    wxTranslations::Get()->SetLanguage(wxLANGUAGE_JAPANESE);
    AddStdCatalogue(*wxTranslations::Get());
    return false;
}
