/*
 * Turns the rows of one catalogue into the typed accessors of the settings store, by including the
 * same list several times under different macro definitions. Number reads pass through ReadDword,
 * which supplies the default when the hive gives nothing; text and secret reads go straight to
 * main_ and report failure as 0. Values picked by period, pane or column are range-checked or
 * looked up here before the hive is touched. The store must be opened before its values can be
 * read or written; TheRegData does so for its own fallback store, while a registered one is used
 * as it stands.
 */
#include "data/settings/RegData.h"

#include <atomic>

#include "data/lists/ListColumn.h"
#include "platform/Cp932.h"
#include "platform/Folders.h"

namespace {

constexpr const char* kMarketKey = "Option\\Market";
constexpr const char* kSaveFolder = "SaveFolder";
constexpr const char* kWidthKey = "Window\\ListView\\Width";

struct MultiKindEntry {
    int pane;
    const char* subkey;
    const char* name;
    int def;
};

// Each REG_MULTIKIND row becomes one entry. Lookups compare the pane field, so the order of the
// rows does not matter as long as no pane occurs twice; the first match would win.
constexpr MultiKindEntry kMultiKinds[] = {
#define REG_MULTIKIND(pane, subkey, name, def) {pane, subkey, name, def},
#include "data/settings/RegCatalogue.inc"
};
constexpr int kPanes = static_cast<int>(sizeof kMultiKinds / sizeof kMultiKinds[0]);

std::atomic<CRegData*> g_registered{nullptr};

}  // namespace

// The cached folder is dropped before the null check, since it came from the root opened until
// now; even a call that returns 0 clears it.
int CRegData::Open(const char* name) {
    dataFolder_.Forget();
    if (!name) return 0;
    return main_.Open(name);
}

// GetDword leaves value untouched when it returns 0, so starting from def makes its result safe to
// ignore: a closed store or a failed read gives the default.
int CRegData::ReadDword(const char* subkey, const char* name, int def) {
    int value = def;
    main_.GetDword(subkey, name, value, def);
    return value;
}

// Limits first, then rounds down to a multiple of 20: 75 gives 75 / 20 * 20 = 60, 10 gives 20 and
// 130 gives 120. Only the result is adjusted; the stored number stays as it is.
int CRegData::ReadTerm(const char* name) {
    int bars = ReadDword("Window\\ChartView", name, 60);
    if (bars < 20) bars = 20;
    if (bars > 120) bars = 120;
    return bars / 20 * 20;
}

// The accessors of the catalogue.
#define REG_ACCESS_RW(x) x
// Drops the setter of a read-only row. The header drops its declaration the same way, and the two
// must agree or the class gets a definition it never declared.
#define REG_ACCESS_RO(x)
#define REG_DWORD(acc, subkey, name, def, access) \
    int CRegData::Get##acc() {                    \
        return ReadDword(subkey, name, def);      \
    }                                             \
    REG_ACCESS_##access(                          \
        int CRegData::Set##acc(int value) { return main_.SetDword(subkey, name, value); })
// The default of the first call that finds the value missing is stored, so later calls read that
// number even if they pass another default.
#define REG_DWORD_GIVEN(acc, subkey, name, def, access) \
    int CRegData::Get##acc(int defaultValue) {          \
        return ReadDword(subkey, name, defaultValue);   \
    }                                                   \
    REG_ACCESS_##access(                                \
        int CRegData::Set##acc(int value) { return main_.SetDword(subkey, name, value); })
// The row's def is not used: ReadTerm has its own 60. The setter stores the number unrounded, so
// after setting 75 the getter returns 60.
#define REG_TERM(acc, subkey, name, def, access) \
    int CRegData::Get##acc() {                   \
        return ReadTerm(name);                   \
    }                                            \
    REG_ACCESS_##access(                         \
        int CRegData::Set##acc(int value) { return main_.SetDword(subkey, name, value); })
#define REG_SZ(acc, subkey, name, def, access)                          \
    int CRegData::Get##acc(std::string& out, size_t size) {             \
        return main_.GetString(subkey, name, out, size, def);           \
    }                                                                   \
    REG_ACCESS_##access(int CRegData::Set##acc(std::string_view text) { \
        return main_.SetString(subkey, name, text);                     \
    })
#define REG_SZ_GIVEN(acc, subkey, name, access)                                      \
    int CRegData::Get##acc(std::string& out, size_t size, const char* defaultText) { \
        return main_.GetString(subkey, name, out, size, defaultText);                \
    }                                                                                \
    REG_ACCESS_##access(int CRegData::Set##acc(std::string_view text) {              \
        return main_.SetString(subkey, name, text);                                  \
    })
// With a null default a missing text gives 0 and no value is written.
#define REG_SZ_NODEFAULT(acc, subkey, name, access)                     \
    int CRegData::Get##acc(std::string& out, size_t size) {             \
        return main_.GetString(subkey, name, out, size, nullptr);       \
    }                                                                   \
    REG_ACCESS_##access(int CRegData::Set##acc(std::string_view text) { \
        return main_.SetString(subkey, name, text);                     \
    })
// The byte count includes the terminator, so only a count above 1 means a text with content. An
// empty text (1) and one that was not read or does not fit (0) both give 0.
#define REG_SZ_FLAG(acc, subkey, name, def, access)                       \
    int CRegData::Get##acc(std::string& out, size_t size) {               \
        return main_.GetString(subkey, name, out, size, def) > 1 ? 1 : 0; \
    }                                                                     \
    REG_ACCESS_##access(int CRegData::Set##acc(std::string_view text) {   \
        return main_.SetString(subkey, name, text);                       \
    })
#define REG_SECRET(acc, subkey, name, access)                           \
    int CRegData::Get##acc(std::string& out, size_t size) {             \
        return main_.GetProtected(subkey, name, out, size);             \
    }                                                                   \
    REG_ACCESS_##access(int CRegData::Set##acc(std::string_view text) { \
        return main_.SetProtected(subkey, name, text);                  \
    })
#include "data/settings/RegCatalogue.inc"
#undef REG_ACCESS_RW
#undef REG_ACCESS_RO

int CRegData::GetTerm(int period) {
    switch (period) {
        case 1:
            return GetTermDaily();
        case 2:
            return GetTermWeekly();
        case 3:
            return GetTermMonthly();
        default:
            return 60;
    }
}

int CRegData::SetTerm(int period, int bars) {
    switch (period) {
        case 1:
            return SetTermDaily(bars);
        case 2:
            return SetTermWeekly(bars);
        case 3:
            return SetTermMonthly(bars);
        default:
            return 0;
    }
}

// Rounds up to whole pages: 60 bars give 79 / 20 = 3, 120 give 139 / 20 = 6. A missing chart view
// type is taken, and stored, as 1.
int CRegData::GetTermPages(int period) {
    if (period == 0) period = GetChartViewType(1);
    return (GetTerm(period) + 19) / 20;
}

int CRegData::GetMultiKind(int pane) {
    // Panes outside the table (below 0 too) read no value.
    for (const auto& e : kMultiKinds)
        if (e.pane == pane) return ReadDword(e.subkey, e.name, e.def);
    return 1;
}

int CRegData::SetMultiKind(int pane, int kind) {
    for (const auto& e : kMultiKinds)
        if (e.pane == pane) return main_.SetDword(e.subkey, e.name, kind);
    return 0;
}

int CRegData::GetListViewWidth(int column, int def) {
    if (column < 0 || column >= kListColumnCount) return def;
    return ReadDword(kWidthKey, kListColumns[column].key, def);
}

// Goes past ReadDword on purpose, since that would store a default and the caller could no longer
// tell that none was there.
std::optional<int> CRegData::FindListViewWidth(int column) {
    if (column < 0 || column >= kListColumnCount) return {};
    return main_.FindDword(kWidthKey, kListColumns[column].key);
}

int CRegData::SetListViewWidth(int column, int width) {
    if (column < 0 || column >= kListColumnCount) return 0;
    return main_.SetDword(kWidthKey, kListColumns[column].key, width);
}

// The record must be filled before the call: a missing value is stored with the field's present
// content, not with the row's def.
void CRegData::GetFindView(CScreening& record) {
#define REG_FINDVIEW(subkey, name, field, def) record.field = ReadDword(subkey, name, record.field);
#include "data/settings/RegCatalogue.inc"
}

// Goes on after a failed write, so 0 means at least one value was not stored while the others may
// have been.
int CRegData::SetFindView(const CScreening& record) {
    int ok = 1;
#define REG_FINDVIEW(subkey, name, field, def) \
    if (!main_.SetDword(subkey, name, record.field)) ok = 0;
#include "data/settings/RegCatalogue.inc"
    return ok;
}

int CRegData::GetSaveFolder(std::string& out, size_t size) {
    return dataFolder_.Get(out, size);
}

// Reads into a local text so that an empty setting does not overwrite out. A stored folder too
// long for size counts as not read and also leads to the application-data folder.
int CRegData::GetSaveFolderUnchecked(std::string& out, size_t size) {
    std::string folder;
    int bytes = main_.GetString(kMarketKey, kSaveFolder, folder, size, nullptr);
    if (bytes > 1) {
        out = folder;
        return bytes;
    }
    return main_.GetAppDataFolder(out, size);
}

int CRegData::GetSaveFolderSetting(std::string& out, size_t size) {
    return main_.GetString(kMarketKey, kSaveFolder, out, size, nullptr);
}

int CRegData::GetAppDataFolder(std::string& out, size_t size) {
    return main_.GetAppDataFolder(out, size);
}

int CRegData::SetSaveFolder(std::string_view text) {
    return main_.SetString(kMarketKey, kSaveFolder, text);
}

int CRegData::GetDocumentFolder(std::string& out, size_t size) {
    return main_.GetDocumentFolder(out, size);
}

int CRegData::GetInstallFolder(std::string& out, size_t size) {
    return main_.GetInstallFolder(out, size);
}

int CRegData::GetBrowserPath(std::string& out, size_t size) {
    if (main_.GetBrowserPath(out, size)) return 1;
    return main_.GetBrowserPathByClass(out, size);
}

// The inner store is opened inside the initializer of the reference, which C++ runs once even with
// several threads, so no caller sees it before Open has returned. A reference obtained before a
// store is registered keeps pointing to the fallback.
CRegData& TheRegData() {
    if (CRegData* store = g_registered.load()) return *store;
    static CRegData& fallback = []() -> CRegData& {
        static CRegData store;
        store.Open(kProductKey);
        return store;
    }();
    return fallback;
}

// Only the pointer is kept, so the owner has to unregister before destroying its store.
void RegisterRegData(CRegData* store) {
    g_registered.store(store);
}
