// The setup program's INF file: what it installs, the links it makes and the settings trees
// its uninstall removes. It is an initialization file read as the Windows profile functions
// read one:
//   - "[section]" lines open sections, "key=value" lines fill them; section and key names
//     compare without regard to ASCII case and the first of two equal keys wins;
//   - names and values are trimmed of blanks, one pair of enclosing double quotes is stripped
//     from a value, and lines starting with ';' are comments;
//   - the file is UTF-8 (a byte-order mark is dropped), else CP932.
// Values are cut to the byte sizes the installer keeps them in, counted in CP932 bytes and on
// whole characters (Title 99, Version 9, Folder 99, an entry or Open 259).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The parsed sections of an initialization file.
class CProfile {
public:
    // Parses the text (UTF-8).
    explicit CProfile(std::string_view text);
    // The value of the first key of that name in the first section of that name.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;

private:
    struct Entry {
        std::string section, key, value;  // section and key in folded case
    };
    std::vector<Entry> entries_;
};

struct CSetupInf {
    std::string title;    // the product's display name
    std::string version;  // digits: "1010"
    std::string folder;   // the install folder's name and the uninstall entry's key
    std::string open;     // a document or URL opened after Finish; may be empty
    // The numbered entries: Install from 1 while non-empty; Group from 1 while the value has a
    // comma; Reg from 1 while non-empty.
    std::vector<std::string> install;
    std::vector<std::string> group;
    std::vector<std::string> reg;
};

// Reads the file. nullopt when it cannot be read, or Title, Version or Folder is empty, or the
// Title cannot name a file (see IsLinkName).
std::optional<CSetupInf> ReadSetupInf(const std::string& path);
// The same from the file's bytes.
std::optional<CSetupInf> ParseSetupInf(std::string_view bytes);

// An entry split at its first comma: "source,target" or "description,target[,arguments]".
struct InfSplit {
    std::string first;
    std::string rest;
    bool hasComma = false;
};
InfSplit SplitAtComma(std::string_view entry);

// Whether a Title or a Group description can name a link file: not empty, ".", ".." and
// holding no '/'.
bool IsLinkName(std::string_view name);

// The INF's file name for a setup program in folder: its stem + ".inf" ("setup" ->
// "setup.inf"), or + ".INF" when only that file exists there.
std::string InfNameFor(const std::string& folder, std::string_view programName);
