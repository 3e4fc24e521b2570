#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/lists/ListColumn.h"
#include "data/settings/RegData.h"
#include "platform/Cp932.h"
#include "platform/Folders.h"
#include "platform/Hive.h"
#include "support/TestEnv.h"

namespace {

const std::string kRoot = "SoftWare\\vantrel soft\\MIREL";

plat::Hive& User() {
    return plat::Hive::Get(plat::HiveRoot::User);
}

std::optional<plat::HiveValue> Stored(std::string_view subkey, std::string_view name) {
    return User().QueryValue(kRoot + "\\" + std::string(subkey), name);
}

std::vector<uint8_t> DwordBytes(int v) {
    auto u = static_cast<uint32_t>(v);
    return {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
}

std::vector<uint8_t> TextBytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// How a value is read, which fixes its getter's form and what a fresh store holds after the
// first read.
enum class Kind {
    Dword,          // Get() answers the default, stored as a number
    DwordGiven,     // Get(default) answers the default, stored as a number
    Text,           // Get(out, size) gives the default, stored as text
    TextGiven,      // Get(out, size, default) gives the default, stored as text
    TextNoDefault,  // Get(out, size) reads nothing, stores nothing
    TextFlag,       // Get(out, size) answers 0 for the empty default, stored as text
    Secret,         // Get(out, size) gives the empty text, stored as empty protected data
    MultiKind,      // GetMultiKind(pane)
    FindView,       // one field of the record GetFindView fills
    SaveFolder,     // the data folder, never written by a read
    ListWidth,      // GetListViewWidth(column, default)
};

enum class Expect { Dword, Text, EmptyBinary, Missing };

Expect StoredAfterRead(Kind kind) {
    switch (kind) {
        case Kind::Text:
        case Kind::TextGiven:
        case Kind::TextFlag:
            return Expect::Text;
        case Kind::Secret:
            return Expect::EmptyBinary;
        case Kind::TextNoDefault:
        case Kind::SaveFolder:
            return Expect::Missing;
        default:
            return Expect::Dword;
    }
}

const char* const kGivenFolder = "/home/someone/Documents";

// One row per value, each naming its accessor itself (a member pointer), so that a miswired
// getter shows here. The table is constant data: no code per row for the compiler to build.
struct CatalogueEntry {
    Kind kind;
    std::string_view accessor = {};  // empty for values without an accessor of their own
    std::string_view subkey = {}, name = {};
    int number = 0;              // the default number; the list width's default
    std::string_view text = {};  // the default text
    int index = 0;               // the pane or the column
    int (CRegData::*dwordGet)() = nullptr;
    int (CRegData::*givenGet)(int) = nullptr;
    int (CRegData::*textGet)(std::string&, size_t) = nullptr;
    int (CRegData::*givenTextGet)(std::string&, size_t, const char*) = nullptr;
    int& (*fieldOf)(CScreening&) = nullptr;

    std::string_view Default() const { return kind == Kind::TextGiven ? kGivenFolder : text; }
    std::string Id() const {
        return std::string(accessor) + " " + std::string(subkey) + " " + std::string(name);
    }
};

constexpr CatalogueEntry kCatalogue[] = {
#define REG_DWORD(acc, subkey_, name_, def, access) \
    {.kind = Kind::Dword,                           \
     .accessor = #acc,                              \
     .subkey = subkey_,                             \
     .name = name_,                                 \
     .number = def,                                 \
     .dwordGet = &CRegData::Get##acc},
#define REG_DWORD_GIVEN(acc, subkey_, name_, def, access) \
    {.kind = Kind::DwordGiven,                            \
     .accessor = #acc,                                    \
     .subkey = subkey_,                                   \
     .name = name_,                                       \
     .number = def,                                       \
     .givenGet = &CRegData::Get##acc},
#define REG_TERM REG_DWORD
#define REG_SZ(acc, subkey_, name_, def, access) \
    {.kind = Kind::Text,                         \
     .accessor = #acc,                           \
     .subkey = subkey_,                          \
     .name = name_,                              \
     .text = def,                                \
     .textGet = &CRegData::Get##acc},
#define REG_SZ_GIVEN(acc, subkey_, name_, access) \
    {.kind = Kind::TextGiven,                     \
     .accessor = #acc,                            \
     .subkey = subkey_,                           \
     .name = name_,                               \
     .givenTextGet = &CRegData::Get##acc},
#define REG_SZ_NODEFAULT(acc, subkey_, name_, access) \
    {.kind = Kind::TextNoDefault,                     \
     .accessor = #acc,                                \
     .subkey = subkey_,                               \
     .name = name_,                                   \
     .textGet = &CRegData::Get##acc},
#define REG_SZ_FLAG(acc, subkey_, name_, def, access) \
    {.kind = Kind::TextFlag,                          \
     .accessor = #acc,                                \
     .subkey = subkey_,                               \
     .name = name_,                                   \
     .text = def,                                     \
     .textGet = &CRegData::Get##acc},
#define REG_SECRET(acc, subkey_, name_, access) \
    {.kind = Kind::Secret,                      \
     .accessor = #acc,                          \
     .subkey = subkey_,                         \
     .name = name_,                             \
     .textGet = &CRegData::Get##acc},
#define REG_MULTIKIND(pane, subkey_, name_, def) \
    {.kind = Kind::MultiKind, .subkey = subkey_, .name = name_, .number = def, .index = pane},
#define REG_FINDVIEW(subkey_, name_, field, def) \
    {.kind = Kind::FindView,                     \
     .subkey = subkey_,                          \
     .name = name_,                              \
     .number = def,                              \
     .fieldOf = [](CScreening& s) -> int& { return s.field; }},
#define REG_SAVEFOLDER(subkey_, name_) {.kind = Kind::SaveFolder, .subkey = subkey_, .name = name_},
#include "data/settings/RegCatalogue.inc"
#undef REG_DWORD
#undef REG_DWORD_GIVEN
#undef REG_FINDVIEW
};

std::vector<CatalogueEntry> Catalogue() {
    std::vector<CatalogueEntry> entries(std::begin(kCatalogue), std::end(kCatalogue));
    // The list-column widths, one per column key, with the default the list passes.
    for (int i = 0; i < kListColumnCount; ++i) {
        entries.push_back({.kind = Kind::ListWidth,
                           .subkey = "Window\\ListView\\Width",
                           .name = kListColumns[i].key,
                           .number = 40 + i,
                           .index = i});
    }
    return entries;
}

// Reads the value through its own getter as the program does, and checks the answer.
void ReadAndCheck(CRegData& r, const CatalogueEntry& e) {
    SCOPED_TRACE(e.Id());
    std::string out;
    switch (e.kind) {
        case Kind::Dword:
            EXPECT_EQ((r.*e.dwordGet)(), e.number);
            break;
        case Kind::DwordGiven:
            EXPECT_EQ((r.*e.givenGet)(e.number), e.number);
            break;
        case Kind::Text:
            EXPECT_EQ((r.*e.textGet)(out, 2048), int(plat::Cp932Length(e.text) + 1));
            EXPECT_EQ(out, e.text);
            break;
        case Kind::TextGiven:
            EXPECT_GT((r.*e.givenTextGet)(out, 260, kGivenFolder), 1);
            EXPECT_EQ(out, kGivenFolder);
            break;
        case Kind::TextNoDefault:
        case Kind::TextFlag:
            EXPECT_EQ((r.*e.textGet)(out, 260), 0);
            break;
        case Kind::Secret:
            out = "x";
            EXPECT_EQ((r.*e.textGet)(out, 33), 1);
            EXPECT_EQ(out, "");
            break;
        case Kind::MultiKind:
            EXPECT_EQ(r.GetMultiKind(e.index), e.number);
            break;
        case Kind::FindView: {
            CScreening record;
            r.GetFindView(record);
            EXPECT_EQ(e.fieldOf(record), e.number);
            break;
        }
        case Kind::SaveFolder:
            EXPECT_EQ(r.GetSaveFolderUnchecked(out, 260), 1);
            EXPECT_EQ(r.GetSaveFolder(out, 260), 1);
            EXPECT_EQ(out, plat::AppDataFolder());
            break;
        case Kind::ListWidth:
            EXPECT_EQ(r.GetListViewWidth(e.index, e.number), e.number);
            break;
    }
}

class RegDataTest : public testenv::TempHomeTest {
protected:
    void SetUp() override { ASSERT_EQ(reg_.Open(kProductKey), 1); }
    CRegData reg_;
};

TEST_F(RegDataTest, FreshStoreWritesEveryDefaultOnFirstReadButTheFolders) {
    auto entries = Catalogue();
    std::set<std::string> seen;
    for (const auto& e : entries) {
        // Hive names compare without case, so must the catalogue's.
        std::string id = std::string(e.subkey) + "|" + std::string(e.name);
        for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(seen.insert(id).second) << "listed twice: " << e.subkey << " " << e.name;
    }
    for (const auto& e : entries) ReadAndCheck(reg_, e);

    for (const auto& e : entries) {
        SCOPED_TRACE(e.Id());
        auto v = Stored(e.subkey, e.name);
        switch (StoredAfterRead(e.kind)) {
            case Expect::Dword:
                ASSERT_TRUE(v);
                EXPECT_EQ(v->type, plat::HiveType::Dword);
                EXPECT_EQ(v->data, DwordBytes(e.number));
                break;
            case Expect::Text:
                ASSERT_TRUE(v);
                EXPECT_EQ(v->type, plat::HiveType::Sz);
                EXPECT_EQ(v->data, TextBytes(e.Default()));
                break;
            case Expect::EmptyBinary:
                ASSERT_TRUE(v);
                EXPECT_EQ(v->type, plat::HiveType::Binary);
                EXPECT_TRUE(v->data.empty());
                break;
            case Expect::Missing:
                EXPECT_FALSE(v);
                break;
        }
    }
    // A second run reads what the first stored, and stores nothing new.
    CRegData again;
    ASSERT_EQ(again.Open(kProductKey), 1);
    for (const auto& e : entries) ReadAndCheck(again, e);
    EXPECT_FALSE(Stored("Option\\Market", "SaveFolder"));
    EXPECT_FALSE(Stored("Option\\Market", "OutsideFolder"));
}

// Get or Set, then the value's name; the subkey's last word in front where two subkeys share
// the name. The financial-data switch is named by a file pattern and so by its meaning.
TEST(RegCatalogue, AccessorsAreNamedByTheirValues) {
    auto entries = Catalogue();
    std::map<std::string_view, std::set<std::string_view>> subkeysOf;
    // The width values are named by the column table's keys, not by the catalogue.
    for (const auto& e : entries)
        if (e.subkey != "Window\\ListView\\Width") subkeysOf[e.name].insert(e.subkey);
    for (const auto& e : entries) {
        if (e.accessor.empty() || e.name == "\\z%s.csv") continue;
        std::string expected(e.name);
        if (subkeysOf[e.name].size() > 1) {
            size_t cut = e.subkey.rfind('\\');
            expected = std::string(e.subkey.substr(cut == std::string::npos ? 0 : cut + 1)) +
                       std::string(e.name);
        }
        EXPECT_EQ(e.accessor, expected) << e.subkey << " " << e.name;
    }
}

TEST_F(RegDataTest, TermsAreClampedToStepsOfTwentyOnEveryRead) {
    struct Case {
        int stored, read;
    };
    for (Case c :
         {Case{0, 20}, {19, 20}, {20, 20}, {59, 40}, {75, 60}, {121, 120}, {1000, 120}, {-5, 20}}) {
        ASSERT_EQ(reg_.SetTerm(2, c.stored), 1);
        EXPECT_EQ(reg_.GetTerm(2), c.read) << c.stored;
        EXPECT_EQ(reg_.GetTermWeekly(), c.read) << c.stored;
        // The stored value itself is left as it is.
        EXPECT_EQ(Stored("Window\\ChartView", "TermWeekly")->data, DwordBytes(c.stored));
    }
    // Periods outside 1..3 neither read nor write.
    EXPECT_EQ(reg_.GetTerm(0), 60);
    EXPECT_EQ(reg_.GetTerm(4), 60);
    EXPECT_EQ(reg_.SetTerm(4, 40), 0);
    EXPECT_FALSE(Stored("Window\\ChartView", "TermDaily"));

    ASSERT_EQ(reg_.SetTermDaily(100), 1);
    ASSERT_EQ(reg_.SetTermMonthly(20), 1);
    EXPECT_EQ(reg_.GetTermPages(1), 5);
    EXPECT_EQ(reg_.GetTermPages(3), 1);
    EXPECT_EQ(reg_.GetTermPages(0), 5);  // the period of the chart tab, 1 when unset
    ASSERT_EQ(reg_.SetChartViewType(3), 1);
    EXPECT_EQ(reg_.GetTermPages(0), 1);
}

TEST_F(RegDataTest, TextsAreCountedInCp932BytesAndNeverOverwrittenWhenTooLong) {
    std::string out = "unchanged";
    // A fresh default that does not fit is stored all the same, but not returned.
    EXPECT_EQ(reg_.GetFee(out, 8), 0);
    EXPECT_EQ(out, "unchanged");
    EXPECT_EQ(Stored("Option\\Calc", "Fee")->data, TextBytes("旧手数料"));
    EXPECT_EQ(reg_.GetFee(out, 9), 9);  // four double-byte characters and the terminator
    EXPECT_EQ(out, "旧手数料");

    ASSERT_EQ(reg_.SetProxyName("proxy.example.jp"), 1);
    out = "unchanged";
    EXPECT_EQ(reg_.GetProxyName(out, 16), 0);
    EXPECT_EQ(out, "unchanged");
    EXPECT_EQ(Stored("Option\\Internet", "ProxyName")->data, TextBytes("proxy.example.jp"));
    EXPECT_EQ(reg_.GetProxyName(out, 17), 17);
    EXPECT_EQ(out, "proxy.example.jp");

    // An empty text reads as its terminator alone.
    ASSERT_EQ(reg_.SetProxyName(""), 1);
    EXPECT_EQ(reg_.GetProxyName(out, 260), 1);
    EXPECT_EQ(out, "");

    // Only ever set by hand.
    ASSERT_TRUE(User().SetString(kRoot + "\\System", "XBRLNASFolder", "/srv/xbrl"));
    EXPECT_EQ(reg_.GetXBRLNASFolder(out, 260), 1);
    EXPECT_EQ(out, "/srv/xbrl");
    ASSERT_TRUE(User().SetString(kRoot + "\\System", "XBRLNASFolder", ""));
    EXPECT_EQ(reg_.GetXBRLNASFolder(out, 260), 0);
}

TEST_F(RegDataTest, ValuesDeletedOrDamagedByHandAreRecreatedWithTheirDefault) {
    ASSERT_EQ(reg_.SetLayout(3), 1);
    EXPECT_EQ(reg_.GetLayout(), 3);
    ASSERT_TRUE(User().DeleteValue(kRoot + "\\Window", "Layout"));
    EXPECT_EQ(reg_.GetLayout(), 0);
    EXPECT_EQ(Stored("Window", "Layout")->data, DwordBytes(0));

    // Data that does not fit a number is replaced as well; names match without case.
    ASSERT_TRUE(User().SetBinary(kRoot + "\\option\\calc", "TAXTYPE", {1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(reg_.GetTaxType(), 9);
    EXPECT_EQ(Stored("Option\\Calc", "TaxType")->type, plat::HiveType::Dword);
    // Four bytes of any other type are the number, and are left as they are.
    ASSERT_TRUE(User().SetBinary(kRoot + "\\Option\\Calc", "Eat", {20, 0, 0, 0}));
    EXPECT_EQ(reg_.GetEat(), 20);
    EXPECT_EQ(Stored("Option\\Calc", "Eat")->type, plat::HiveType::Binary);
    // A text is not a number, even one of four bytes.
    ASSERT_TRUE(User().SetString(kRoot + "\\Option\\Calc", "Cut", "1234"));
    EXPECT_EQ(reg_.GetCut(), 10);
    EXPECT_EQ(Stored("Option\\Calc", "Cut")->data, DwordBytes(10));

    // A whole subkey deleted comes back too.
    ASSERT_TRUE(User().DeleteKey(kRoot + "\\Option"));
    EXPECT_EQ(reg_.GetProxyPort(), 80);
    EXPECT_EQ(reg_.GetSelect(static_cast<int>(0x801373DFu)), static_cast<int>(0x801373DFu));
    EXPECT_EQ(Stored("Option\\Market", "Select")->data,
              (std::vector<uint8_t>{0xDF, 0x73, 0x13, 0x80}));
}

TEST_F(RegDataTest, StoreThatIsNotOpenGivesDefaultsAndWritesNothing) {
    CRegData closed;
    EXPECT_EQ(closed.Open(nullptr), 0);
    EXPECT_EQ(closed.GetLayout(), 0);
    EXPECT_EQ(closed.GetSleep(700), 700);
    std::string out = "unchanged";
    EXPECT_EQ(closed.GetFee(out, 260), 0);
    EXPECT_EQ(out, "unchanged");
    EXPECT_EQ(closed.SetLayout(2), 0);
    EXPECT_EQ(closed.SetFee("x"), 0);
    EXPECT_FALSE(Stored("Window", "Layout"));
    EXPECT_FALSE(Stored("Option\\Stock", "Sleep"));
}

bool IsNumber(Kind kind) {
    switch (kind) {
        case Kind::Dword:
        case Kind::DwordGiven:
        case Kind::MultiKind:
        case Kind::FindView:
        case Kind::ListWidth:
            return true;
        default:
            return false;
    }
}

// What the value's getter answers: the number, or the byte count with the text in out.
int Answer(CRegData& r, const CatalogueEntry& e, std::string& out) {
    switch (e.kind) {
        case Kind::Dword:
            return (r.*e.dwordGet)();
        case Kind::DwordGiven:
            return (r.*e.givenGet)(e.number);
        case Kind::Text:
        case Kind::TextNoDefault:
        case Kind::TextFlag:
        case Kind::Secret:
            return (r.*e.textGet)(out, 2048);
        case Kind::TextGiven:
            return (r.*e.givenTextGet)(out, 260, kGivenFolder);
        case Kind::MultiKind:
            return r.GetMultiKind(e.index);
        case Kind::FindView: {
            CScreening record;
            r.GetFindView(record);
            return e.fieldOf(record);
        }
        case Kind::SaveFolder:
            return r.GetSaveFolderSetting(out, 260);
        case Kind::ListWidth:
            return r.GetListViewWidth(e.index, e.number);
    }
    return 0;
}

// A value that cannot be read (the hive busy past its timeout, failing) is not a missing one:
// every getter answers as a store that is not open does, the stored value stays and nothing is
// written; the next read that succeeds gives the stored value.
TEST_F(RegDataTest, AValueThatCannotBeReadIsLeftAsStored) {
    const auto entries = Catalogue();
    const auto bytes = [](const std::optional<plat::HiveValue>& v) {
        return v ? std::optional(std::pair(v->type, v->data)) : std::nullopt;
    };
    std::vector<std::optional<std::pair<plat::HiveType, std::vector<uint8_t>>>> stored;
    for (const auto& e : entries) {
        const std::string key = kRoot + "\\" + std::string(e.subkey);
        // Numbers clear of their defaults and still steps of twenty for the terms; the password
        // as an earlier version kept it, in clear.
        ASSERT_TRUE(IsNumber(e.kind) ? User().SetDword(key, e.name, e.number + 20)
                                     : User().SetString(key, e.name, "kept"));
    }
    for (const auto& e : entries) stored.push_back(bytes(Stored(e.subkey, e.name)));
    // A commit, so that the reads below go to the file rather than to the values kept from above.
    ASSERT_TRUE(User().SetDword(kRoot, "Commit", 1));
    const std::optional<plat::Hive::Mark> before = User().CommitMark();
    ASSERT_TRUE(before);
    {
        testenv::HiveReadFaults faults(1 << 30);
        for (const auto& e : entries) {
            SCOPED_TRACE(e.Id());
            std::string out = "untouched";
            if (IsNumber(e.kind)) {
                EXPECT_EQ(Answer(reg_, e, out), e.number);  // the default
                if (e.kind == Kind::ListWidth) {
                    EXPECT_FALSE(reg_.FindListViewWidth(e.index));
                }
            } else {
                EXPECT_EQ(Answer(reg_, e, out), 0);
                EXPECT_EQ(out, "untouched");
            }
        }
    }
    const std::optional<plat::Hive::Mark> after = User().CommitMark();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->writes, before->writes) << "a write was tried";
    EXPECT_EQ(after->header, before->header) << "something was committed";
    for (size_t i = 0; i < entries.size(); ++i) {
        const CatalogueEntry& e = entries[i];
        SCOPED_TRACE(e.Id());
        EXPECT_EQ(bytes(Stored(e.subkey, e.name)), stored[i]);
        std::string out;
        if (IsNumber(e.kind)) {
            EXPECT_EQ(Answer(reg_, e, out), e.number + 20);
            if (e.kind == Kind::ListWidth) {
                EXPECT_EQ(reg_.FindListViewWidth(e.index), e.number + 20);
            }
        } else {
            EXPECT_EQ(Answer(reg_, e, out), e.kind == Kind::TextFlag ? 1 : 5);
            EXPECT_EQ(out, "kept");
        }
    }
}

TEST_F(RegDataTest, MultiKindPanesOutsideZeroToThreeReadNothing) {
    const int expected[] = {1, 3, 2, 1, 0, 1};
    for (int pane = -1; pane <= 4; ++pane) EXPECT_EQ(reg_.GetMultiKind(pane), expected[pane + 1]);
    auto names = User().ValueNames(kRoot + "\\Window\\ChartView");
    EXPECT_EQ(names,
              (std::vector<std::string>{"MultiKind1", "MultiKind2", "MultiKind3", "MultiKind4"}));

    EXPECT_EQ(reg_.SetMultiKind(-1, 2), 0);
    EXPECT_EQ(reg_.SetMultiKind(4, 2), 0);
    ASSERT_EQ(reg_.SetMultiKind(2, 4), 1);
    EXPECT_EQ(reg_.GetMultiKind(2), 4);
    EXPECT_EQ(User().ValueNames(kRoot + "\\Window\\ChartView").size(), 4u);
}

TEST_F(RegDataTest, ListColumnWidthsAreStoredUnderTheColumnKey) {
    ASSERT_EQ(reg_.SetListViewWidth(ListCol::Junsisan, 123), 1);
    EXPECT_EQ(Stored("Window\\ListView\\Width", "Junsisan")->data, DwordBytes(123));
    EXPECT_EQ(reg_.GetListViewWidth(ListCol::Junsisan, 50), 123);
    // Columns outside the table read nothing and write nothing.
    EXPECT_EQ(reg_.GetListViewWidth(-1, 50), 50);
    EXPECT_EQ(reg_.GetListViewWidth(kListColumnCount, 60), 60);
    EXPECT_EQ(reg_.SetListViewWidth(kListColumnCount, 70), 0);
    EXPECT_EQ(User().ValueNames(kRoot + "\\Window\\ListView\\Width").size(), 1u);
}

TEST_F(RegDataTest, FindViewRecordRoundTrips) {
    CScreening record;
    record.type = 7;
    for (int i = 0; i < kScreenCriteria; ++i) {
        record.user.enabled[i] = i % 2;
        record.user.lower[i] = 10 + i;
        record.user.upper[i] = 1000 + i;
        record.current.lower[i] = 555;  // not part of what is stored
    }
    ASSERT_EQ(reg_.SetFindView(record), 1);
    EXPECT_EQ(Stored("Window\\FindView", "ROEH")->data, DwordBytes(1008));

    CScreening loaded;
    reg_.GetFindView(loaded);
    EXPECT_EQ(loaded.type, 7);
    for (int i = 0; i < kScreenCriteria; ++i) {
        EXPECT_EQ(loaded.user.enabled[i], i % 2);
        EXPECT_EQ(loaded.user.lower[i], 10 + i);
        EXPECT_EQ(loaded.user.upper[i], 1000 + i);
        EXPECT_EQ(loaded.current.lower[i], 0);
    }
}

class SaveFolderTest : public RegDataTest {
protected:
    std::string MakeFolder(const std::string& rel) {
        std::string path = home_.Path(rel);
        std::filesystem::create_directories(path);
        return path;
    }
    std::string DataFolder(CRegData& reg, int* result = nullptr) {
        std::string out;
        int r = reg.GetSaveFolder(out, 260);
        if (result) *result = r;
        return out;
    }
};

TEST_F(SaveFolderTest, MissingOrVanishedFolderFallsBackToTheApplicationDataFolder) {
    int result = 0;
    std::string appData = home_.Path("data/vantrel soft/mirel");
    EXPECT_EQ(DataFolder(reg_, &result), appData);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(plat::IsDirectory(appData));
    EXPECT_FALSE(Stored("Option\\Market", "SaveFolder"));

    // A configured folder that does not exist: the application-data folder, for the whole run.
    CRegData run2;
    ASSERT_EQ(run2.Open(kProductKey), 1);
    ASSERT_EQ(run2.SetSaveFolder(home_.Path("gone")), 1);
    EXPECT_EQ(DataFolder(run2, &result), appData);
    EXPECT_EQ(result, 1);
    MakeFolder("gone");
    EXPECT_EQ(DataFolder(run2), appData);

    // The next run finds it.
    CRegData run3;
    ASSERT_EQ(run3.Open(kProductKey), 1);
    EXPECT_EQ(DataFolder(run3, &result), home_.Path("gone"));
    EXPECT_EQ(result, int(home_.Path("gone").size() + 1));

    // It disappears during the run: the application-data folder stands in while the cache
    // keeps it, and it is used again once it is back.
    std::filesystem::remove_all(home_.Path("gone"));
    EXPECT_EQ(DataFolder(run3, &result), appData);
    EXPECT_EQ(result, 1);
    MakeFolder("gone");
    EXPECT_EQ(DataFolder(run3), home_.Path("gone"));
}

TEST_F(SaveFolderTest, FolderChangedDuringTheRunTakesEffectAtTheNextStart) {
    std::string first = MakeFolder("first"), second = MakeFolder("second");
    ASSERT_EQ(reg_.SetSaveFolder(first), 1);
    EXPECT_EQ(DataFolder(reg_), first);
    ASSERT_EQ(reg_.SetSaveFolder(second), 1);
    EXPECT_EQ(DataFolder(reg_), first);
    std::string unchecked;
    EXPECT_EQ(reg_.GetSaveFolderUnchecked(unchecked, 260), int(second.size() + 1));
    EXPECT_EQ(unchecked, second);

    ASSERT_EQ(reg_.Open(kProductKey), 1);  // the next start
    EXPECT_EQ(DataFolder(reg_), second);

    // Emptied (the stock master was missing): the application-data folder next time.
    ASSERT_EQ(reg_.SetSaveFolder(""), 1);
    EXPECT_EQ(reg_.GetSaveFolderUnchecked(unchecked, 260), 1);
    EXPECT_EQ(unchecked, plat::AppDataFolder());
}

TEST(RegFolders, InstallFolderIsCutFromTheUninstallString) {
    struct Case {
        const char* text;
        const char* folder;
    };
    for (Case c : {
             Case{"\"C:\\Program Files\\vantrel soft\\mirel\\setup.exe\" /r",
                  "C:\\Program Files\\vantrel soft\\mirel"},
             {"C:\\mirel\\setup.exe /r", "C:\\mirel"},
             {"\"/opt/vantrel soft/mirel/setup\" /r", "/opt/vantrel soft/mirel"},
             {"/usr/local/share/mirel/setup /r", "/usr/local/share/mirel"},
             {"/usr/local/share/mirel/setup", "/usr/local/share/mirel"},
             // No separator at all: returned whole, less a leading quote.
             {"setup.exe", "setup.exe"},
             {"\"setup\" /r", "setup\" /r"},
         }) {
        EXPECT_EQ(InstallFolderFromUninstallString(c.text), c.folder) << c.text;
    }
}

TEST_F(RegDataTest, InstallFolderComesFromTheUninstallEntryElseBesideTheProgram) {
    std::string out;
    ASSERT_EQ(reg_.GetInstallFolder(out, 260), 1);
    EXPECT_EQ(out, plat::DefaultResourceFolder());

    ASSERT_TRUE(
        plat::Hive::Get(plat::HiveRoot::Machine)
            .SetString(kUninstallKey, "UninstallString", "\"/opt/vantrel soft/mirel/setup\" /r"));
    ASSERT_EQ(reg_.GetInstallFolder(out, 260), 1);
    EXPECT_EQ(out, "/opt/vantrel soft/mirel");
}

TEST_F(RegDataTest, BrowserIsTheDesktopDefaultHandlerOfWebPages) {
    testenv::WriteFileBytes(home_.Path("config/mimeapps.list"),
                            "[Added Associations]\n"
                            "x-scheme-handler/http=other.desktop;\n"
                            "[Default Applications]\n"
                            "text/html=other.desktop\n"
                            "x-scheme-handler/http=missing.desktop;web-browser.desktop;\n");
    testenv::WriteFileBytes(home_.Path("data/applications/web-browser.desktop"),
                            "[Desktop Entry]\n"
                            "Name=Web\n"
                            "Exec=\"/opt/web\\sbrowser/browser\" --new-window %U\n"
                            "[Desktop Action new]\n"
                            "Exec=/usr/bin/other\n");
    std::string out;
    ASSERT_EQ(reg_.GetBrowserPath(out, 260), 1);
    EXPECT_EQ(out, "/opt/web browser/browser");
}

bool AnyFileHolds(const std::string& folder, const std::string& needle) {
    for (auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        if (testenv::ReadFileBytes(entry.path().string()).find(needle) != std::string::npos)
            return true;
    }
    return false;
}

TEST_F(RegDataTest, ProxyPasswordIsNeverStoredInClear) {
    const std::string password = "Pw-秘密-7781";
    ASSERT_EQ(reg_.SetProxyUserPassword(password), 1);
    std::string out;
    EXPECT_EQ(reg_.GetProxyUserPassword(out, 33), int(plat::Cp932Length(password) + 1));
    EXPECT_EQ(out, password);
    EXPECT_EQ(Stored("Option\\Internet", "ProxyUserPassword")->type, plat::HiveType::Binary);
    EXPECT_FALSE(AnyFileHolds(home_.Root(), password));
    EXPECT_FALSE(AnyFileHolds(home_.Root(), plat::Utf8ToCp932(password)));

    // Protected data that was altered reads as nothing and is left as it is.
    auto stored = Stored("Option\\Internet", "ProxyUserPassword")->data;
    stored.back() ^= 1;
    ASSERT_TRUE(User().SetBinary(kRoot + "\\Option\\Internet", "ProxyUserPassword", stored));
    EXPECT_EQ(reg_.GetProxyUserPassword(out, 33), 0);
    EXPECT_EQ(Stored("Option\\Internet", "ProxyUserPassword")->data, stored);
}

TEST_F(RegDataTest, ProxyPasswordOfAnEarlierVersionIsReadThenProtectedOnSave) {
    ASSERT_TRUE(User().SetString(kRoot + "\\Option\\Internet", "ProxyUserPassword", "legacy-pw"));
    std::string out;
    EXPECT_EQ(reg_.GetProxyUserPassword(out, 33), 10);
    EXPECT_EQ(out, "legacy-pw");
    EXPECT_EQ(Stored("Option\\Internet", "ProxyUserPassword")->type, plat::HiveType::Sz);

    ASSERT_EQ(reg_.SetProxyUserPassword("renewed-pw"), 1);
    EXPECT_EQ(Stored("Option\\Internet", "ProxyUserPassword")->type, plat::HiveType::Binary);
    EXPECT_EQ(reg_.GetProxyUserPassword(out, 33), 11);
    EXPECT_EQ(out, "renewed-pw");
    EXPECT_FALSE(AnyFileHolds(home_.Root(), "renewed-pw"));
}

// The clear text of an earlier version leaves the hive's folder with its replacement, whether
// it was still in the log or already in the main file.
TEST_F(RegDataTest, ReplacedClearPasswordLeavesNoFileOfTheHive) {
    const std::string legacy = "legacy-Pw-90125";
    for (bool inMainFile : {false, true}) {
        SCOPED_TRACE(inMainFile ? "in the main file" : "in the log");
        testenv::TempHome home;
        CRegData reg;
        ASSERT_EQ(reg.Open(kProductKey), 1);
        for (const auto& e : Catalogue()) ReadAndCheck(reg, e);  // a hive as a user's is
        ASSERT_TRUE(User().SetString(kRoot + "\\Option\\Internet", "ProxyUserPassword", legacy));
        if (inMainFile) {
            ASSERT_TRUE(User().Checkpoint());
        }
        ASSERT_TRUE(AnyFileHolds(plat::Hive::HiveFolder(), legacy));

        ASSERT_EQ(reg.SetProxyUserPassword("renewed-pw"), 1);
        EXPECT_FALSE(AnyFileHolds(plat::Hive::HiveFolder(), legacy));
        std::string out;
        EXPECT_EQ(reg.GetProxyUserPassword(out, 33), 11);
        EXPECT_EQ(out, "renewed-pw");
    }
}

TEST_F(RegDataTest, TheProgramWideStoreIsTheRegisteredOne) {
    RegisterRegData(&reg_);
    EXPECT_EQ(&TheRegData(), &reg_);
    RegisterRegData(nullptr);
    EXPECT_NE(&TheRegData(), &reg_);
}

}  // namespace
