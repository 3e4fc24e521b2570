// The toolkit's message catalogues, found where its own file loader finds them and read into the
// same translations, without its charset converter for a catalogue in UTF-8. The toolkit reads
// every string of a catalogue through a converter named by the file's charset header, and for
// UTF-8 that converter is iconv, called twice a string (its own catalogue: 2,788 strings, most
// of the catalogue's load); its default converter is a plain UTF-8 decoder. A UTF-8 catalogue's
// header is therefore given to the toolkit without its charset, which makes it read the strings
// with that default; the header stays in the catalogue otherwise unchanged ("Content-type"
// for "Content-Type"). Anything else (another charset, a default converter that is not UTF-8, a
// file this loader cannot read or does not understand) goes to the toolkit's loader as before.
//
// Contract: the search repeats the toolkit's own (the prefixes added through AddLookupPrefix,
// then the standard resource folder, the install prefix's share/locale, $LC_PATH and the
// toolkit's install prefix's share/locale; under each "<lang>/LC_MESSAGES", then "<lang>"), so
// the program adds prefixes through AddLookupPrefix only, never through the toolkit's call.
#pragma once

#include <wx/translation.h>

class CCatalogueLoader : public wxFileTranslationsLoader {
public:
    // Adds a folder searched before the standard ones, to this loader and the toolkit's alike.
    static void AddLookupPrefix(const wxString& prefix);

    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& lang) override;

    // The catalogue file the toolkit's loader would read for `domain` in `lang`; empty if none.
    static wxString FindCatalogue(const wxString& domain, const wxString& lang);
};
