// The settings primitives: typed values under the product's root key of the user hive
// ("SoftWare\vantrel soft\<product>"), and the folders and paths the store supplies.
//
// Every value operation opens (creating when missing) its subkey, performs one read or write
// and leaves nothing open. Texts are UTF-8 in the program; a caller's buffer is modelled as
// (out, size) where size is the capacity in CP932 bytes including the terminator, so a text
// fits when its CP932 length plus one is at most size. Text results are that byte count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Hive.h"

class CRegMain {
public:
    CRegMain() = default;
    virtual ~CRegMain();
    CRegMain(const CRegMain&) = delete;
    CRegMain& operator=(const CRegMain&) = delete;

    // Opens or creates "SoftWare\vantrel soft\" + name in the user hive as the root; nonzero
    // when the root is open. A null or empty name opens nothing.
    virtual int Open(const char* name);
    virtual void Close();
    bool IsOpen() const { return !root_.empty(); }

    // Reads a number into out; four bytes of data read as the number whatever their type.
    // When the value is missing, its data is not four bytes or it is a text, the default is
    // written and put into out. 1 when out was set; 0 when the subkey could not be
    // opened (out unchanged) or the default could not be written. A value that could not be
    // read (the hive busy or failing) is not missing: 0, out unchanged, nothing written.
    int GetDword(std::string_view subkey, std::string_view name, int& out, int def);
    // The number GetDword would read without writing its default: none when the value is
    // missing, is not four bytes or is a text, could not be read, or the store is not open.
    std::optional<int> FindDword(std::string_view subkey, std::string_view name);

    // Reads a text into out: its CP932 byte count plus one (an empty text gives 1), or 0 when
    // nothing was read. A missing value is replaced by def when def is not null and read
    // again. A stored text too long for size is neither returned nor overwritten (0), nor is
    // one that could not be read (0, out unchanged).
    int GetString(std::string_view subkey, std::string_view name, std::string& out, size_t size,
                  const char* def);

    int SetDword(std::string_view subkey, std::string_view name, int value);
    int SetString(std::string_view subkey, std::string_view name, std::string_view text);

    // The one secret: stored protected as binary data, never in clear. A plain text of an
    // earlier version is still read; the next SetProtected replaces it. A missing value is
    // stored as the protected empty text and reads as empty. 0 when the value cannot be read
    // (nothing written) or read back (a foreign or altered protection) or does not fit.
    int GetProtected(std::string_view subkey, std::string_view name, std::string& out, size_t size);
    int SetProtected(std::string_view subkey, std::string_view name, std::string_view text);

    // What every value read here depends on: the hive the reads go to, the root opened and what
    // that hive has committed. Reads under equal marks give the same values (a reader may keep
    // them while the mark holds); none when nothing is open or the hive cannot tell.
    struct ValuesMark {
        const plat::Hive* hive = nullptr;
        uint64_t root = 0;  // the opening of the root, unique in the process
        plat::Hive::Mark committed;
        bool operator==(const ValuesMark&) const = default;
    };
    std::optional<ValuesMark> Mark() const;

    // The program's folder under the user's application-data folder, created; always 1.
    int GetAppDataFolder(std::string& out, size_t size);
    // The user's Documents folder; 0 when it is unknown.
    int GetDocumentFolder(std::string& out, size_t size);
    // The install folder from the machine's uninstall entry, else the folder of the shipped
    // files beside the running program; 0 when neither is known.
    int GetInstallFolder(std::string& out, size_t size);
    // The default web browser's program: from the desktop's default handler of http URLs in
    // the mimeapps.list files ...
    int GetBrowserPath(std::string& out, size_t size);
    // ... or, failing that, as xdg-settings reports the default web browser. 1 or 0.
    int GetBrowserPathByClass(std::string& out, size_t size);

private:
    bool OpenSubkey(const std::string& key);
    std::string KeyOf(std::string_view subkey) const;

    std::string root_;  // full key path of the root; empty while not open
    uint64_t rootOpening_ = 0;
};

// The uninstall entry that the setup program writes in the machine hive.
inline constexpr const char* kUninstallKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\MIREL";

// The install folder within an UninstallString: the text before the last separator of the
// setup program's path, less a leading double quote. A backslash anywhere is the separator
// (a path written the Windows way; its switches hold none); otherwise the last '/' of the
// quoted program path, or of the text before the first blank when it is not quoted, so that
// a "/r" switch is not taken for a folder. A text without a separator is returned whole, less
// a leading quote.
std::string InstallFolderFromUninstallString(std::string_view text);
