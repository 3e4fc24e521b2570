#include "gui/JapaneseTexts.h"

#include <optional>

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/translation.h>
#include <wx/uilocale.h>
#include <wx/version.h>

#include "gui/CatalogueLoader.h"

namespace {

// Japanese as wx's locale object would set it for wxLANGUAGE_JAPANESE (its canonical name,
// ja_JP, which the UI locale tries with the system's spellings of UTF-8), without the object:
// it builds wx's table of every language first (12 M instructions), and nothing reads it.
const wxString kJapanese = wxS("ja_JP");

// wx's own catalogue, the versioned name first as AddStdCatalog has it, read through the loader
// (without the charset converter where the catalogue is in UTF-8). No message-id language is
// given: wx would build its language table for that language's name, which only decides what
// AddCatalog answers when there is no catalogue at all.
void AddStdCatalogue(wxTranslations& translations) {
    translations.SetLoader(new CCatalogueLoader);
    const wxString versioned =
        wxString::Format(wxS("wxstd-%d.%d"), wxMAJOR_VERSION, wxMINOR_VERSION);
    if (!translations.AddCatalog(versioned, wxLANGUAGE_UNKNOWN))
        translations.AddCatalog(wxS("wxstd"), wxLANGUAGE_UNKNOWN);
}

}  // namespace

bool UseJapaneseTexts() {
    static std::optional<bool> inForce;
    if (inForce) return *inForce;
    wxLogNull quiet;  // a missing locale or catalogue is no reason to bother the user
    // Without a Japanese locale on this system the stock texts still come from wx's catalogue.
    inForce = wxUILocale::UseLocaleName(kJapanese);
    if (wxTranslations::Get() == nullptr) wxTranslations::Set(new wxTranslations);
    wxTranslations::Get()->SetLanguage(kJapanese);
    AddStdCatalogue(*wxTranslations::Get());
    return *inForce;
}
