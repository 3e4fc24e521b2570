// Where the benchmarks that write files put them: on a disk, as the user's data folder is.
// TMPDIR is kept when it is on a disk; a tmpfs one (or none) is replaced by /var/tmp, since
// memory hides the file-system work the user pays for (opens, creates, unlinks).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#if defined(__linux__)
#include <sys/vfs.h>
#endif

namespace benchdisk {

inline bool IsMemoryFolder(const std::string& folder) {
#if defined(__linux__)
    struct statfs fs {};
    constexpr long kTmpfsMagic = 0x01021994;
    return statfs(folder.c_str(), &fs) == 0 && static_cast<long>(fs.f_type) == kTmpfsMagic;
#else
    (void)folder;
    return false;
#endif
}

inline void UseDiskFolder() {
    std::error_code ec;
    const std::string current = std::filesystem::temp_directory_path(ec).string();
    if (!ec && !IsMemoryFolder(current)) return;
    if (std::filesystem::is_directory("/var/tmp", ec)) setenv("TMPDIR", "/var/tmp", 1);
}

}  // namespace benchdisk
