// The settings store: one getter for every value of the catalogue (data/settings/RegCatalogue.inc),
// with its default, and a setter for every value the program writes; plus the data folder,
// the Documents and install folders and the default browser.
//
// Number getters return the stored value as a signed int; a getter whose value is missing
// stores its default first, so after one run every value read exists; one that could not be
// read (the hive busy or failing) reads as its default and is left as stored. Text getters take
// the caller's buffer as (out, size), size in CP932 bytes with the terminator, and return the
// byte count including the terminator (1 for an empty text, 0 when nothing could be read).
// Setters return nonzero on success. The store takes no locks beyond its data folder's cache:
// every access is one self-contained operation of the hive.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "data/DataFolder.h"
#include "data/settings/RegMain.h"
#include "data/universe/Screening.h"

// The maker's web service, the host of the default user link and of the files the update
// downloads; the build passes the configured one (CMake's MIREL_MAKER_WEB).
#ifndef MIREL_MAKER_WEB
#define MIREL_MAKER_WEB "https://www.vantrel.example"
#endif

// The product key the program opens its store with.
inline constexpr const char* kProductKey = "MIREL";

class CRegData {
public:
    CRegData() = default;
    virtual ~CRegData() = default;
    CRegData(const CRegData&) = delete;
    CRegData& operator=(const CRegData&) = delete;

    // Forgets the cached data folder and opens the root of the product; 0 for a null name.
    virtual int Open(const char* name);

#define REG_ACCESS_RW(decl) decl
#define REG_ACCESS_RO(decl)
#define REG_DWORD(acc, subkey, name, def, access) \
    int Get##acc();                               \
    REG_ACCESS_##access(int Set##acc(int value);)
#define REG_DWORD_GIVEN(acc, subkey, name, def, access) \
    int Get##acc(int defaultValue);                     \
    REG_ACCESS_##access(int Set##acc(int value);)
#define REG_TERM(acc, subkey, name, def, access) \
    int Get##acc();                              \
    REG_ACCESS_##access(int Set##acc(int value);)
#define REG_SZ(acc, subkey, name, def, access)   \
    int Get##acc(std::string& out, size_t size); \
    REG_ACCESS_##access(int Set##acc(std::string_view text);)
#define REG_SZ_GIVEN(acc, subkey, name, access)                           \
    int Get##acc(std::string& out, size_t size, const char* defaultText); \
    REG_ACCESS_##access(int Set##acc(std::string_view text);)
#define REG_SZ_NODEFAULT(acc, subkey, name, access) \
    int Get##acc(std::string& out, size_t size);    \
    REG_ACCESS_##access(int Set##acc(std::string_view text);)
#define REG_SZ_FLAG(acc, subkey, name, def, access) \
    int Get##acc(std::string& out, size_t size);    \
    REG_ACCESS_##access(int Set##acc(std::string_view text);)
#define REG_SECRET(acc, subkey, name, access)    \
    int Get##acc(std::string& out, size_t size); \
    REG_ACCESS_##access(int Set##acc(std::string_view text);)
#include "data/settings/RegCatalogue.inc"
#undef REG_ACCESS_RW
#undef REG_ACCESS_RO

    // Chart terms by period 1 (daily), 2 (weekly), 3 (monthly): 20 to 120 in steps of 20.
    // Another period reads 60 without reading, and is not written (0).
    int GetTerm(int period);
    int SetTerm(int period, int bars);
    // Pages of the term of a period, 1 to 6; period 0 means the period of the chart tab shown.
    int GetTermPages(int period);

    // Chart kind of the multi-chart panes 0 to 3; another pane reads 1 without reading and is
    // not written (0).
    int GetMultiKind(int pane);
    int SetMultiKind(int pane, int kind);

    // Width of a list column by its index in the list column table, stored under the
    // column's key; an index outside the table reads the default without reading and is not
    // written (0).
    int GetListViewWidth(int column, int def);
    int SetListViewWidth(int column, int width);
    // The stored width GetListViewWidth would read, without a default: none when it is
    // missing or damaged (GetListViewWidth then writes its default), could not be read, or is
    // outside the table.
    std::optional<int> FindListViewWidth(int column);

    // The screening type and the user's preset, each read with the record's current field as
    // its default.
    void GetFindView(CScreening& record);
    int SetFindView(const CScreening& record);

    // The data folder by the rules of CDataFolder (data/DataFolder.h), with this store's own
    // cache: its byte count (1 for the application-data folder), or 0 when none exists. The
    // running document has a data folder of its own; this one serves while none runs.
    int GetSaveFolder(std::string& out, size_t size);
    CDataFolder& DataFolder() {
        return dataFolder_;
    }
    // The configured SaveFolder as stored (byte count) when it is not empty, else the
    // application-data folder (1). Checks nothing and leaves the cache alone.
    int GetSaveFolderUnchecked(std::string& out, size_t size);
    // The configured SaveFolder as stored, without a default: its byte count (1 for an empty
    // text), 0 when nothing was read.
    int GetSaveFolderSetting(std::string& out, size_t size);
    // The program's folder under the user's application-data folder, created; always 1.
    int GetAppDataFolder(std::string& out, size_t size);
    int SetSaveFolder(std::string_view text);

    int GetDocumentFolder(std::string& out, size_t size);
    int GetInstallFolder(std::string& out, size_t size);
    int GetBrowserPath(std::string& out, size_t size);

    // What the values read here depend on (CRegMain::Mark): while it holds, every getter reads
    // what it read before.
    std::optional<CRegMain::ValuesMark> ValuesMark() const {
        return main_.Mark();
    }

private:
    int ReadDword(const char* subkey, const char* name, int def);
    int ReadTerm(const char* name);

    CRegMain main_;
    CDataFolder dataFolder_{*this};
};

// The program's one settings store. The application object registers the store it holds
// while it runs; code running without one (tests, tools) gets a process-wide store opened
// with the product key on first use.
CRegData& TheRegData();
void RegisterRegData(CRegData* store);  // null unregisters
