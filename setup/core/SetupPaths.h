// Paths of the installer: the folders it works in and the checks that keep its copies and
// deletions inside them.
//
// setup copies what its INF names from its own folder into the install folder, and its
// uninstall deletes the install folder with everything in it. So:
//   - both folders are resolved once (the real path of the deepest existing level plus the
//     rest) and used only in that form;
//   - an entry of the INF is a relative path ('\' is a separator) with no empty name and no
//     "..": it ends up below its folder, and no level below that folder may be a symbolic link;
//   - the install folder the user picks must be a folder of the user's own, never a system
//     folder or the home folder itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace setup {

// The absolute path with '.' and '..' resolved and the links of its existing levels
// followed, with a trailing '/' when `folder` is set. Empty for a relative path.
std::string ResolvePath(std::string_view path, bool folder);

// base (a resolved folder ending in '/') + the entry's path. nullopt when the entry is
// absolute, has an empty name or "..", or a level of it below base that exists is a link.
std::optional<std::string> GuardedPath(const std::string& base, std::string_view entry);

// The folder text the user typed, with a leading "~/" replaced by the home folder.
std::string ExpandHome(std::string_view text);

// Why a folder cannot take an install; None when it can.
enum class FolderRefusal {
    None,
    Root,      // "/" itself
    PathForm,  // relative, the home folder, a system folder, '"' or '\', or too long
};
// Checks the resolved folder (ending in '/').
FolderRefusal CheckFolderForm(const std::string& folder);
// Whether a resolved path is a system folder or lies below one that nothing may be installed
// into.
bool IsSystemFolder(std::string_view path);

// A folder that exists and holds anything, when it lacks the INF of a setup: an earlier
// install holds one, a folder of the user's does not.
bool IsForeignNonEmptyFolder(const std::string& folder, const std::string& infName);

// A tenth of the bytes free for the user on the file system of the folder (or of its deepest
// existing level); 0 when it cannot be read.
uint64_t GetFreeSpaceTenth(const std::string& folder);

// The folder part of a path, with its trailing '/' ("/a/b/setup" -> "/a/b/").
std::string FolderOf(std::string_view path);
// The file name of a path ("/a/b/setup" -> "setup").
std::string FileNameOf(std::string_view path);

}  // namespace setup
