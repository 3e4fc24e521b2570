/*
 * Puts picture bytes on disk so that a reader of the target name sees the old file or the whole
 * new one. The name is checked first, then the bytes go to a hidden temporary file in the same
 * folder, are synced, and the file is renamed into place. A failure after the temporary file is
 * made removes it again.
 */
#include "support/PictureFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/FileHandle.h"

namespace testenv {

namespace {

bool Fail(std::string* error, const std::string& what, const std::string& path) {
    if (error) *error = what + " " + path + ": " + std::strerror(errno);
    return false;
}

}  // namespace

bool IsPlainPictureName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

bool WritePictureFile(const std::string& folder, std::string_view name, std::string_view png,
                      std::string* error) {
    if (!IsPlainPictureName(name)) {
        if (error) *error = "not a plain picture name: " + std::string(name);
        return false;
    }
    const std::string target = folder + "/" + std::string(name) + ".png";
    // A plain name holds no dot, so this name can't be that of another picture. Sharing the folder
    // keeps the rename within one file system.
    const std::string temp = folder + "/." + std::string(name) + ".png.tmp";
    // A stale temporary file (or a link under its name) goes; the new one is made exclusively.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return Fail(error, "remove", temp);
    plat::FileHandle file(
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!file) return Fail(error, "create", temp);
    size_t done = 0;
    while (done < png.size()) {
        const ssize_t n = ::write(file.get(), png.data() + done, png.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The message is built before the unlink, which could overwrite errno.
            const bool ok = Fail(error, "write", temp);
            ::unlink(temp.c_str());
            return ok;
        }
        done += static_cast<size_t>(n);
    }
    // Data is synced and the handle closed before the rename, so a late write error leaves the
    // target untouched.
    if (::fsync(file.get()) != 0 || !file.Close()) {
        const bool ok = Fail(error, "sync", temp);
        ::unlink(temp.c_str());
        return ok;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const bool ok = Fail(error, "rename", target);
        ::unlink(temp.c_str());
        return ok;
    }
    return true;
}

}  // namespace testenv
