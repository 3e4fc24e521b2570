// The installer's links as freedesktop files: a desktop entry "mirel-<name>.desktop" per link
// in the applications folder ($XDG_DATA_HOME/applications), on the desktop (user-dirs.dirs'
// XDG_DESKTOP_DIR) or in the autostart folder ($XDG_CONFIG_HOME/autostart), and for a group
// of links a submenu: "mirel-<Title>.directory" in desktop-directories and
// "mirel-<Title>.menu" in $XDG_CONFIG_HOME/menus/applications-merged.
// Every file carries the install folder it belongs to (X-Mirel-Install), and the uninstall
// removes only files carrying its own folder: links of another install, or the user's own
// files of a similar name, stay.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

inline constexpr const char* kLinkMarker = "X-Mirel-Install";

enum class LinkKind { Programs = 0, Desktop = 1, Startup = 2 };

// The folder a kind of link goes into; nullopt when the home folder is unknown.
std::optional<std::string> LinkFolder(LinkKind kind);
// $XDG_DATA_HOME/desktop-directories and $XDG_CONFIG_HOME/menus/applications-merged.
std::optional<std::string> DirectoryFolder();
std::optional<std::string> MergedMenuFolder();

// "mirel-<name>.desktop" and the group's "mirel-<title>.directory" and ".menu".
std::string LinkFileName(std::string_view name);
std::string DirectoryFileName(std::string_view title);
std::string MenuFileName(std::string_view title);

// A link's arguments split at blanks; a double-quoted part is one argument (the quotes go).
std::vector<std::string> SplitArguments(std::string_view arguments);

// The Exec value: the program and each argument quoted and escaped as desktop files require
// (inside the quotes '"', '`', '$' and '\' get a '\'; '%' is doubled),
// then escaped as a string value ('\' doubled; line ends and tabs as \n, \r, \t).
std::string ExecValue(const std::string& program, const std::vector<std::string>& arguments);

struct LinkSpec {
    std::string name;       // shown name; the file is LinkFileName(name)
    std::string program;    // absolute path
    std::string arguments;  // as written in the INF
    std::string icon;       // absolute path, or empty
    std::string category;   // the group's own category, or empty
};

// The desktop entry of a link of the install in installFolder.
std::string DesktopEntryText(const LinkSpec& link, const std::string& installFolder);
// The group's directory entry, and its menu file holding the group's link files.
std::string DirectoryEntryText(std::string_view title, const std::string& installFolder);
std::string MenuText(std::string_view title, const std::vector<std::string>& linkFiles,
                     const std::string& installFolder);

// Writes a file in one step (a new file renamed over the name, never through a link) with
// the mode. False with error filled when it could not.
bool WriteLinkFile(const std::string& path, std::string_view text, unsigned mode,
                   std::string* error = nullptr);

// The install folder a link file belongs to (its X-Mirel-Install line, or for a menu file
// the comment we wrote), or nullopt when it carries none or is not a regular file.
std::optional<std::string> LinkOwner(const std::string& path);

// Removes every "mirel-*" file of the folder that belongs to installFolder; false when one of
// them could not be removed.
bool RemoveOwnedLinks(const std::string& folder, const std::string& installFolder);

}  // namespace setup
