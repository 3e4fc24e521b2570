#include "platform/FileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/FileHandle.h"

namespace plat {
namespace {

std::atomic<CopyFault> g_fault{CopyFault::None};
std::atomic<bool> g_unnamedFiles{true};
std::atomic<void (*)(const std::string&)> g_linkedHook{nullptr};

// The step is reached: true means it is to fail as an I/O error would.
bool FaultAt(CopyFault step) {
    if (g_fault.load(std::memory_order_relaxed) != step) return false;
    errno = EIO;
    return true;
}

bool Fail(std::string* error, const char* step, const std::string& path, int err) {
    if (error) *error = std::string(step) + " " + path + ": " + std::strerror(err ? err : EIO);
    return false;
}

// A temporary file that is removed unless it was renamed into place.
class TempFile {
public:
    ~TempFile() {
        if (!path_.empty()) unlink(path_.c_str());
    }
    void Set(std::string path) { path_ = std::move(path); }
    const std::string& Path() const { return path_; }
    void Release() { path_.clear(); }

private:
    std::string path_;
};

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Creates a new file beside target under a name no one else uses, never through a link.
int CreateTemp(const std::string& target, TempFile& temp, unsigned mode = 0666) {
    static std::atomic<unsigned> serial{0};
    thread_local std::mt19937 random{std::random_device{}()};
    // The target's name is kept only as a hint, bounded: with the suffix below, a long name
    // (a file system allows 255 bytes) would make the temporary name too long to create.
    constexpr size_t kNameHint = 64;
    const std::string stem = FolderOf(target) + "/." + NameOf(target).substr(0, kNameHint) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = stem + std::to_string(getpid()) + "-" +
                                 std::to_string(serial.fetch_add(1)) + "-" +
                                 std::to_string(random() % 1000000) + ".tmp";
        const int fd =
            open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            temp.Set(path);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        if (FaultAt(CopyFault::Write)) return false;
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// What stands at a path, not following a link: 0 nothing, else the lstat mode.
mode_t ModeAt(const std::string& path, struct stat* st) {
    if (lstat(path.c_str(), st) != 0) return 0;
    return st->st_mode;
}

bool Newer(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// Renames without replacing: RENAME_NOREPLACE, or where the file system has no such rename a
// hard link (which fails on an existing name) and the removal of the old name; a file system
// that has neither gets a check before the rename, the best it allows.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    if (link(from.c_str(), to.c_str()) == 0) {
        unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    struct stat st {};
    if (lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

void SyncFolder(const std::string& folder) {
    FileHandle dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir) fsync(dir.get());
}

bool SyncFile(const std::string& path) {
    FileHandle fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    return fd && fsync(fd.get()) == 0;
}

std::string CreateFileBeside(const std::string& target) {
    TempFile temp;
    FileHandle fd(CreateTemp(target, temp));
    if (!fd) return {};
    std::string path = temp.Path();
    temp.Release();
    return path;
}

bool PlaceFile(const std::string& from, const std::string& to, PlaceMode mode, FolderSync sync) {
    if (FaultAt(CopyFault::Rename)) return false;
    const bool placed = mode == PlaceMode::kKeepExisting ? RenameNoReplace(from, to)
                                                         : rename(from.c_str(), to.c_str()) == 0;
    if (!placed) return false;
    if (sync == FolderSync::kNow) SyncFolder(FolderOf(to));
    return true;
}

namespace {

#ifdef O_TMPFILE
// An unnamed file in the folder, or -1 with errno (EOPNOTSUPP where the file system has none).
int OpenUnnamed(const std::string& folder, unsigned mode) {
    if (!g_unnamedFiles.load(std::memory_order_relaxed)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(mode));
}
#endif

// The named way: a temporary file beside path, renamed to it without replacing.
NewFileResult MakeNamedNewFile(const std::string& path, const void* data, size_t size,
                               unsigned mode) {
    TempFile temp;
    FileHandle fd(CreateTemp(path, temp, mode));
    if (!fd) return errno == ENOENT ? NewFileResult::kNoFolder : NewFileResult::kFailed;
    if (!WriteAll(fd.get(), static_cast<const char*>(data), size) || !fd.Close())
        return NewFileResult::kFailed;
    if (FaultAt(CopyFault::Rename) || !RenameNoReplace(temp.Path(), path))
        return errno == EEXIST ? NewFileResult::kExists : NewFileResult::kFailed;
    temp.Release();
    return NewFileResult::kMade;
}

}  // namespace

NewFileResult MakeWholeNewFile(const std::string& path, const void* data, size_t size,
                               unsigned mode) {
#ifdef O_TMPFILE
    FileHandle fd(OpenUnnamed(FolderOf(path), mode));
    if (fd) {
        if (!WriteAll(fd.get(), static_cast<const char*>(data), size))
            return NewFileResult::kFailed;
        // Linked through its /proc name (linkat with AT_EMPTY_PATH would need a privilege), by
        // a path-only handle, the written one closed before: closing a descriptor of a file
        // drops every POSIX lock this process holds on it, and a SQLite connection may lock
        // the file as soon as its name stands. A link never replaces a name that stands.
        char self[40];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd.get());
        const FileHandle ref(open(self, O_PATH | O_CLOEXEC));
        if (ref) {
            if (!fd.Close()) return NewFileResult::kFailed;
            std::snprintf(self, sizeof self, "/proc/self/fd/%d", ref.get());
            if (FaultAt(CopyFault::Rename)) return NewFileResult::kFailed;
            if (linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                if (const auto hook = g_linkedHook.load(std::memory_order_relaxed)) hook(path);
                return NewFileResult::kMade;
            }
            if (errno == EEXIST) return NewFileResult::kExists;
        }
        // No /proc to link through: the named way below.
    } else if (errno == ENOENT) {
        return NewFileResult::kNoFolder;
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        // EISDIR and EINVAL come from kernels that do not know O_TMPFILE.
        return NewFileResult::kFailed;
    }
#endif
    return MakeNamedNewFile(path, data, size, mode);
}

void SetUnnamedFilesForTest(bool available) {
    g_unnamedFiles.store(available, std::memory_order_relaxed);
}

void SetLinkedHookForTest(void (*hook)(const std::string& path)) {
    g_linkedHook.store(hook, std::memory_order_relaxed);
}

bool CopyFileSafely(const std::string& source, const std::string& target, std::string* error,
                    PlaceMode mode, FolderSync sync) {
    // Non-blocking, so that a pipe put where a file should be cannot hold the copy up before
    // the check below refuses it.
    FileHandle in(open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!in) return Fail(error, "open", source, errno);
    struct stat from {};
    if (fstat(in.get(), &from) != 0) return Fail(error, "stat", source, errno);
    if (!S_ISREG(from.st_mode)) return Fail(error, "not a regular file:", source, EINVAL);

    struct stat to {};
    const mode_t there = ModeAt(target, &to);
    if (there != 0 && !S_ISREG(there) && !S_ISLNK(there))
        return Fail(error, "not a regular file:", target, EISDIR);

    TempFile temp;
    if (FaultAt(CopyFault::CreateTemp)) return Fail(error, "create a file beside", target, EIO);
    FileHandle out(CreateTemp(target, temp));
    if (!out) return Fail(error, "create a file beside", target, errno);

    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = read(in.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return Fail(error, "read", source, errno);
        }
        if (n == 0) break;
        if (!WriteAll(out.get(), buffer, static_cast<size_t>(n)))
            return Fail(error, "write", temp.Path(), errno);
    }
    if (FaultAt(CopyFault::Sync) || fsync(out.get()) != 0)
        return Fail(error, "sync", temp.Path(), errno);
    const struct timespec times[2] = {from.st_atim, from.st_mtim};
    if (FaultAt(CopyFault::SetTime) || futimens(out.get(), times) != 0)
        return Fail(error, "set the time of", temp.Path(), errno);
    if (FaultAt(CopyFault::Close) || !out.Close()) return Fail(error, "close", temp.Path(), errno);
    // rename replaces whatever name stands at the target, a link too, without following it.
    if (!PlaceFile(temp.Path(), target, mode, sync))
        return Fail(error, "rename over", target, errno);
    temp.Release();
    return true;
}

bool CopyIfNewer(const std::string& source, const std::string& target) {
    struct stat from {
    }, to{};
    if (!S_ISREG(ModeAt(source, &from))) return false;
    const mode_t there = ModeAt(target, &to);
    // A link at the target is no file of ours: it is replaced, never followed.
    if (S_ISREG(there) && !Newer(from.st_mtim, to.st_mtim)) return false;
    if (there != 0 && !S_ISREG(there) && !S_ISLNK(there)) return false;
    // Copied because nothing stood there: a file that appeared since is someone's newer one.
    return CopyFileSafely(source, target, nullptr,
                          there == 0 ? PlaceMode::kKeepExisting : PlaceMode::kReplace);
}

void SetCopyFaultForTest(CopyFault fault) {
    g_fault.store(fault, std::memory_order_relaxed);
}

}  // namespace plat
