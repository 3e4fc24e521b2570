// Folders the program lives in, and small path helpers. Paths are absolute and use '/'.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The one reader of HOME and the XDG base folder variables. The XDG rules call a relative
// path in these variables invalid, so an unset, empty or relative value counts as absent and
// the default applies. Paths come without a trailing '/'.

// $HOME when it is an absolute path.
std::optional<std::string> HomeFolder();
// $XDG_CONFIG_HOME, else $HOME/.config; nullopt when neither is known.
std::optional<std::string> XdgConfigHome();
// $XDG_DATA_HOME, else $HOME/.local/share; nullopt when neither is known.
std::optional<std::string> XdgDataHome();
// $XDG_CACHE_HOME, else $HOME/.cache; nullopt when neither is known.
std::optional<std::string> XdgCacheHome();
// The absolute entries of $XDG_DATA_DIRS in order; /usr/local/share and /usr/share when it
// has none.
std::vector<std::string> XdgDataDirs();
// The absolute entries of $XDG_CONFIG_DIRS in order; /etc/xdg when it has none.
std::vector<std::string> XdgConfigDirs();

// $XDG_DATA_HOME/vantrel soft/mirel (else ~/.local/share/...), created with its parents.
// Falls back to the current directory when it cannot be made.
std::string AppDataFolder();

// A folder of the user's from user-dirs.dirs in the config folder: the last XDG_<name>_DIR
// line that reads as "$HOME/..." or an absolute path, else ~/<fallback>; nullopt when HOME is
// unknown. The folder may not exist.
std::optional<std::string> UserDirFolder(std::string_view name, std::string_view fallback);
// XDG_DOCUMENTS_DIR, else ~/Documents.
std::optional<std::string> DocumentsFolder();
// XDG_DESKTOP_DIR, else ~/Desktop.
std::optional<std::string> DesktopFolder();

// The folder of the running program, or empty when unknown.
std::string ExecutableFolder();

// Where the shipped files live when the install folder is unknown: <prefix>/share/mirel next
// to the program, else the source tree's resources/ when run from a build tree.
std::string DefaultResourceFolder();
// The same for a program in exeFolder.
std::string DefaultResourceFolderFor(const std::string& exeFolder);

bool PathExists(const std::string& path);
bool IsDirectory(const std::string& path);
bool MakeDirectories(const std::string& path);

// a + "/" + b, without doubling a separator.
std::string JoinPath(std::string_view a, std::string_view b);

// A stored path pattern uses '\' as separator ("\event\e%s.csv"): turn it into '/'.
std::string FromStoredPath(std::string_view stored);

}  // namespace plat
