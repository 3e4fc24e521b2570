// Folders the program lives in, and small path helpers. Paths are absolute and use '/'.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat {

// $XDG_DATA_HOME/vantrel soft/mirel (else ~/.local/share/...), created with its parents.
// Falls back to the current directory when it cannot be made.
std::string AppDataFolder();

// The XDG documents folder (user-dirs.dirs XDG_DOCUMENTS_DIR, else ~/Documents); nullopt
// when HOME is unknown.
std::optional<std::string> DocumentsFolder();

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
