#include "gui/CatalogueLoader.h"

#include <wx/arrstr.h>
#include <wx/buffer.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/strconv.h>
#include <wx/utils.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

wxArrayString& AddedPrefixes() {
    static wxArrayString prefixes;
    return prefixes;
}

void AddOnce(wxArrayString& list, const wxString& folder) {
    if (list.Index(folder) == wxNOT_FOUND) list.Add(folder);
}

// The folders the toolkit's file loader searches, in its order.
wxArrayString SearchPrefixes() {
    wxArrayString prefixes = AddedPrefixes();
    AddOnce(prefixes, wxStandardPaths::Get().GetResourcesDir());
    AddOnce(prefixes, wxStandardPaths::Get().GetInstallPrefix() + wxS("/share/locale"));
    if (const char* lcPath = wxGetenv("LC_PATH")) AddOnce(prefixes, wxString(lcPath, wxConvLibc));
    const wxString installed = wxGetInstallPrefix();
    if (!installed.empty()) AddOnce(prefixes, installed + wxS("/share/locale"));
    return prefixes;
}

// A catalogue file (GNU .mo) held in memory, read as the toolkit reads it.
class CMoFile {
public:
    explicit CMoFile(std::string_view data) : data_(data) {}

    // The offset of the header's "Content-Type" field when the header names UTF-8 as the
    // catalogue's charset, as the toolkit parses it (the first "Content-Type: text/plain;
    // charset=" in the header, the charset running to the line's end); npos otherwise.
    size_t Utf8ContentTypeField() const {
        uint32_t magic = 0;
        if (!Word(0, magic)) return std::string_view::npos;
        if (magic == kMagic)
            swapped_ = false;
        else if (magic == Swap(kMagic))
            swapped_ = true;
        else
            return std::string_view::npos;
        uint32_t count = 0, originals = 0, translations = 0;
        if (!Word(8, count) || !Word(12, originals) || !Word(16, translations) || count == 0)
            return std::string_view::npos;
        // The header is the translation of the empty original, the first in the sorted table.
        uint32_t originalLength = 1, headerLength = 0, headerOffset = 0;
        if (!Word(originals, originalLength) || originalLength != 0 ||
            !Word(translations, headerLength) || !Word(translations + 4, headerOffset))
            return std::string_view::npos;
        if (headerOffset >= data_.size() || data_.size() - headerOffset <= headerLength)
            return std::string_view::npos;
        // The toolkit reads the header as a C string: up to its terminating NUL.
        const std::string_view header(data_.data() + headerOffset,
                                      std::strlen(data_.data() + headerOffset));
        const std::string_view field = "Content-Type: text/plain; charset=";
        const size_t at = header.find(field);
        if (at == std::string_view::npos) return at;
        const size_t end = header.find('\n', at + field.size());
        if (end == std::string_view::npos) return end;  // no charset for the toolkit either
        const std::string_view charset = header.substr(at + field.size(), end - at - field.size());
        if (!IsUtf8Name(charset)) return std::string_view::npos;
        return headerOffset + at;
    }

private:
    static constexpr uint32_t kMagic = 0x950412de;

    static bool IsUtf8Name(std::string_view name) {
        const std::string_view utf8 = "utf-8";
        if (name.size() != utf8.size()) return false;
        for (size_t i = 0; i < name.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(name[i])) != utf8[i]) return false;
        return true;
    }

    static uint32_t Swap(uint32_t v) {
        return (v << 24) | ((v & 0xff00) << 8) | ((v >> 8) & 0xff00) | (v >> 24);
    }

    bool Word(size_t offset, uint32_t& value) const {
        if (offset > data_.size() || data_.size() - offset < 4) return false;
        std::memcpy(&value, data_.data() + offset, 4);
        if (swapped_) value = Swap(value);
        return true;
    }

    std::string_view data_;
    mutable bool swapped_ = false;
};

}  // namespace

void CCatalogueLoader::AddLookupPrefix(const wxString& prefix) {
    AddOnce(AddedPrefixes(), prefix);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(prefix);
}

wxString CCatalogueLoader::FindCatalogue(const wxString& domain, const wxString& lang) {
    // Spelled as the toolkit spells it, separators included: each prefix's part ends with one
    // and the parts are joined by another, so the toolkit also looks at "/<domain>.mo" between
    // them.
    wxString path;
    for (const wxString& prefix : SearchPrefixes()) {
        const wxString folder = wxFileName(prefix, lang).GetFullPath();
        if (!path.empty()) path += wxPATH_SEP;
        path << folder << wxFILE_SEP_PATH << wxS("LC_MESSAGES") << wxPATH_SEP << folder
             << wxPATH_SEP;
    }
    wxString found;
    if (!wxFindFileInPath(&found, path, wxFileName(wxString(), domain, wxS("mo")).GetFullPath()))
        return wxString();
    return found;
}

wxMsgCatalog* CCatalogueLoader::LoadCatalog(const wxString& domain, const wxString& lang) {
    const wxString path = FindCatalogue(domain, lang);
    if (path.empty()) return nullptr;
    // Only where the toolkit's default converter is the UTF-8 decoder can the charset go.
    if (wxConvCurrent != &wxConvUTF8) return wxFileTranslationsLoader::LoadCatalog(domain, lang);
    wxFile file;
    wxFileOffset length = wxInvalidOffset;
    if (!file.Open(path) || (length = file.Length()) == wxInvalidOffset || length <= 0)
        return wxFileTranslationsLoader::LoadCatalog(domain, lang);
    // The buffer ends in a NUL after the file's bytes: the header is read as a C string.
    wxCharBuffer data(static_cast<size_t>(length));
    if (file.Read(data.data(), static_cast<size_t>(length)) != length)
        return wxFileTranslationsLoader::LoadCatalog(domain, lang);
    const size_t field =
        CMoFile(std::string_view(data.data(), static_cast<size_t>(length))).Utf8ContentTypeField();
    if (field == std::string_view::npos) return wxFileTranslationsLoader::LoadCatalog(domain, lang);
    data.data()[field + std::strlen("Content-")] = 't';  // "Content-type": no charset read
    wxMsgCatalog* catalogue = wxMsgCatalog::CreateFromData(
        wxCharBuffer::CreateOwned(data.release(), static_cast<size_t>(length)), domain);
    return catalogue ? catalogue : wxFileTranslationsLoader::LoadCatalog(domain, lang);
}
