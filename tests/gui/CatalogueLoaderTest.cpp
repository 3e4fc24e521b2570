// The catalogue loader finds the file wx's own loader finds and reads the same translations
// from it; a UTF-8 catalogue is read without wx's charset converter (its header then says
// "Content-type"), any other goes through it unchanged.
#include <gtest/gtest.h>
#include <iconv.h>

#include <wx/log.h>
#include <wx/strconv.h>
#include <wx/translation.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PicturesTestApp.h"
#include "gui/CatalogueLoader.h"
#include "support/TestEnv.h"

namespace {

struct Entry {
    std::string original;     // "context\x04" before the text for a context; "\0" before a plural
    std::string translation;  // plural forms separated by "\0"
};

uint32_t Swapped(uint32_t v) {
    return (v << 24) | ((v & 0xff00) << 8) | ((v >> 8) & 0xff00) | (v >> 24);
}

// A GNU .mo file of `entries` (the header is the translation of the empty original).
std::string MoFile(std::vector<Entry> entries, bool bigEndian = false) {
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.original < b.original; });
    const uint32_t n = static_cast<uint32_t>(entries.size());
    std::vector<uint32_t> words = {0x950412de, 0, n, 28, 28 + 8 * n, 0, 28 + 16 * n};
    std::string strings;
    const uint32_t stringsAt = 28 + 16 * n;
    std::vector<uint32_t> originals, translations;
    for (const Entry& e : entries) {
        originals.push_back(static_cast<uint32_t>(e.original.size()));
        originals.push_back(stringsAt + static_cast<uint32_t>(strings.size()));
        strings += e.original + '\0';
    }
    for (const Entry& e : entries) {
        translations.push_back(static_cast<uint32_t>(e.translation.size()));
        translations.push_back(stringsAt + static_cast<uint32_t>(strings.size()));
        strings += e.translation + '\0';
    }
    words.insert(words.end(), originals.begin(), originals.end());
    words.insert(words.end(), translations.begin(), translations.end());
    std::string out;
    for (uint32_t w : words) {
        if (bigEndian) w = Swapped(w);
        out.append(reinterpret_cast<const char*>(&w), 4);
    }
    return out + strings;
}

std::string ToEucJp(const std::string& utf8) {
    iconv_t cd = iconv_open("EUC-JP", "UTF-8");
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size(), outLeft = out.size();
    char* o = out.data();
    iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

std::string Header(const std::string& contentType) {
    return "Project-Id-Version: test\nMIME-Version: 1.0\n" + contentType +
           "Plural-Forms: nplurals=2; plural=(n != 1);\n";
}

// Japanese texts, a plural and a context: what wx's catalogues hold.
std::vector<Entry> Texts(const std::string& header) {
    return {{"", header},
            {"Cancel", "キャンセル"},
            {"&OK", "OK (&O)"},
            {std::string("%d file\0%d files", 16),
             std::string("%d 個のファイル\0%d 個のファイル群", 42)},
            {"menu\x04Open", "開く"},
            {"Open", "オープン"},
            {"untranslated", ""}};
}

std::vector<Entry> InEucJp(std::vector<Entry> entries) {
    for (Entry& e : entries) e.translation = ToEucJp(e.translation);
    return entries;
}

// A translations object reading `domain` in `lang` through `loader`; null when the catalogue
// could not be added. (Catalogues are deleted only by the translations that hold them.)
std::unique_ptr<wxTranslations> Translations(wxTranslationsLoader* loader, const wxString& domain,
                                             const wxString& lang) {
    auto translations = std::make_unique<wxTranslations>();
    translations->SetLoader(loader);
    translations->SetLanguage(lang);
    if (!translations->AddCatalog(domain)) return nullptr;
    return translations;
}

// Every text of `entries` as `translations` give it: each original, each plural form, each
// context's.
std::vector<std::string> Looked(const wxTranslations& translations, const wxString& domain,
                                const std::vector<Entry>& entries) {
    std::vector<std::string> out;
    auto text = [](const wxString* s) { return s ? s->utf8_string() : std::string("(none)"); };
    for (const Entry& e : entries) {
        const std::string original = e.original.c_str();  // the singular, up to a NUL
        const size_t context = original.find('\x04');
        if (context != std::string::npos) {
            out.push_back(text(translations.GetTranslatedString(
                wxString::FromUTF8(original.substr(context + 1)), domain,
                wxString::FromUTF8(original.substr(0, context)))));
            continue;
        }
        out.push_back(text(translations.GetTranslatedString(wxString::FromUTF8(original), domain)));
        if (original.size() != e.original.size())
            for (unsigned n : {0u, 1u, 2u, 11u})
                out.push_back(text(
                    translations.GetTranslatedString(wxString::FromUTF8(original), n, domain)));
    }
    return out;
}

class CatalogueLoaderTest : public picturestest::WxSuite {
protected:
    CatalogueLoaderTest() { CCatalogueLoader::AddLookupPrefix(wxString::FromUTF8(Prefix())); }

    // As in the program: the running toolkit makes UTF-8 wx's default converter.
    void SetUp() override { ASSERT_EQ(wxConvCurrent, &wxConvUTF8); }

    std::string Prefix() const { return home_.Path("locale"); }

    void Write(const std::string& rel, const std::string& bytes) {
        const std::string path = Prefix() + "/" + rel;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        testenv::WriteFileBytes(path, bytes);
    }

    // The domain's name: unique to the test, as the lookup prefixes stay for the process.
    static wxString Domain() {
        return wxString::FromUTF8(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    testenv::TempHome home_;
    wxLogNull quiet_;  // wx warns of the invalid catalogues
};

TEST_F(CatalogueLoaderTest, ReadsTheTranslationsWxReads) {
    const std::string utf8 = "Content-Type: text/plain; charset=UTF-8\n";
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        bool bigEndian;
        bool withoutConverter;  // the header's charset is dropped
    };
    const Case cases[] = {
        {"utf8", Texts(Header(utf8)), false, true},
        {"utf8 lower case", Texts(Header("Content-Type: text/plain; charset=utf-8\n")), false,
         true},
        {"utf8 big-endian", Texts(Header(utf8)), true, true},
        {"euc-jp", InEucJp(Texts(Header("Content-Type: text/plain; charset=EUC-JP\n"))), false,
         false},
        {"no content type", Texts(Header("")), false, false},
        {"charset to the header's end",
         Texts("Plural-Forms: nplurals=2; plural=(n != 1);\nContent-Type: text/plain; "
               "charset=UTF-8"),
         false, false},
        {"no header", {Texts("")[1], Texts("")[2]}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString domain = Domain() + wxString::FromUTF8(c.name);
        Write("ja/LC_MESSAGES/" + domain.utf8_string() + ".mo", MoFile(c.entries, c.bigEndian));
        const auto expected = Translations(new wxFileTranslationsLoader, domain, wxS("ja"));
        const auto loaded = Translations(new CCatalogueLoader, domain, wxS("ja"));
        ASSERT_NE(expected, nullptr);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(Looked(*loaded, domain, c.entries), Looked(*expected, domain, c.entries));
        // The header as wx reads it, but for the charset's field where it was dropped.
        for (const wxString field : {wxS("Project-Id-Version"), wxS("Plural-Forms")})
            EXPECT_EQ(loaded->GetHeaderValue(field, domain),
                      expected->GetHeaderValue(field, domain));
        const wxString type = expected->GetHeaderValue(wxS("Content-Type"), domain);
        EXPECT_EQ(loaded->GetHeaderValue(wxS("Content-Type"), domain),
                  c.withoutConverter ? wxString() : type);
        EXPECT_EQ(loaded->GetHeaderValue(wxS("Content-type"), domain),
                  c.withoutConverter ? type : wxString());
    }
}

TEST_F(CatalogueLoaderTest, WithAnotherDefaultConverterLeavesTheCatalogueAsItIs) {
    Write("ja/LC_MESSAGES/" + Domain().utf8_string() + ".mo",
          MoFile(Texts(Header("Content-Type: text/plain; charset=UTF-8\n"))));
    wxMBConv* saved = wxConvCurrent;
    wxConvCurrent = &wxConvLibc;
    const auto loaded = Translations(new CCatalogueLoader, Domain(), wxS("ja"));
    wxConvCurrent = saved;
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetTranslatedString(wxS("Cancel"), Domain())->utf8_string(), "キャンセル");
    EXPECT_EQ(loaded->GetHeaderValue(wxS("Content-Type"), Domain()),
              wxS("text/plain; charset=UTF-8"));
}

TEST_F(CatalogueLoaderTest, FindsTheFileWxFinds) {
    const std::string file = Domain().utf8_string() + ".mo";
    // The translation of "Cancel" each loader gives for `lang`, which must agree.
    auto translated = [&](const wxString& lang) {
        const auto wx = Translations(new wxFileTranslationsLoader, Domain(), lang);
        const auto ours = Translations(new CCatalogueLoader, Domain(), lang);
        EXPECT_EQ(wx == nullptr, ours == nullptr) << lang;
        if (!wx || !ours) return std::string("(none)");
        const std::string text = ours->GetTranslatedString(wxS("Cancel"), Domain())->utf8_string();
        EXPECT_EQ(text, wx->GetTranslatedString(wxS("Cancel"), Domain())->utf8_string());
        return text;
    };
    auto catalogue = [](const std::string& cancel) {
        return MoFile(
            {{"", Header("Content-Type: text/plain; charset=UTF-8\n")}, {"Cancel", cancel}});
    };
    Write("ja/" + file, catalogue("beside"));
    EXPECT_EQ(translated(wxS("ja")), "beside");
    Write("ja/LC_MESSAGES/" + file, catalogue("messages"));
    EXPECT_EQ(translated(wxS("ja")), "messages");     // LC_MESSAGES first
    EXPECT_EQ(translated(wxS("ja_JP")), "messages");  // the language's where the region has none
    Write("ja_JP/" + file, catalogue("region"));
    EXPECT_EQ(translated(wxS("ja_JP")), "region");
    Write("ja_JP.UTF-8/LC_MESSAGES/" + file, catalogue("encoding"));  // the locale's encoding first
    EXPECT_EQ(translated(wxS("ja_JP")), "encoding");
    Write("de/LC_MESSAGES/" + file, std::string("not a catalogue"));
    EXPECT_EQ(translated(wxS("de")), "(none)");
    EXPECT_EQ(CCatalogueLoader::FindCatalogue(Domain(), wxS("ja")).utf8_string(),
              Prefix() + "/ja/LC_MESSAGES/" + file);
    EXPECT_TRUE(CCatalogueLoader::FindCatalogue(Domain(), wxS("fr")).empty());
}

// wx's own Japanese catalogue, where the system has it: every text the same.
TEST_F(CatalogueLoaderTest, WxsOwnCatalogueGivesTheSameTexts) {
    const wxString domain = wxS("wxstd-3.2");
    const wxString path = CCatalogueLoader::FindCatalogue(domain, wxS("ja"));
    if (path.empty()) GTEST_SKIP() << "no Japanese catalogue of wx here";
    const std::string bytes = testenv::ReadFileBytes(path.utf8_string());
    // Its originals, read from the file (little-endian, as the system's are).
    std::vector<Entry> entries;
    uint32_t n = 0, at = 0;
    std::memcpy(&n, bytes.data() + 8, 4);
    std::memcpy(&at, bytes.data() + 12, 4);
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t length = 0, offset = 0;
        std::memcpy(&length, bytes.data() + at + 8 * i, 4);
        std::memcpy(&offset, bytes.data() + at + 8 * i + 4, 4);
        entries.push_back({bytes.substr(offset, length), ""});
    }
    ASSERT_GT(entries.size(), 1000u);
    const auto expected = Translations(new wxFileTranslationsLoader, domain, wxS("ja"));
    const auto loaded = Translations(new CCatalogueLoader, domain, wxS("ja"));
    ASSERT_NE(expected, nullptr);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Looked(*loaded, domain, entries), Looked(*expected, domain, entries));
    EXPECT_EQ(loaded->GetTranslatedString(wxS("Cancel"), domain)->utf8_string(), "キャンセル");
}

}  // namespace
