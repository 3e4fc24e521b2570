#include "platform/TextFile.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/Cp932.h"
#include "platform/DeferredSave.h"
#include "platform/FileHandle.h"

namespace fs = std::filesystem;

namespace plat {

namespace {

std::atomic<SafeWriteFault> g_fault{SafeWriteFault::None};
std::atomic<void (*)(SafeWriteFault)> g_stepHook{nullptr};
std::atomic<bool> g_hardLinks{true};

// A step of the safe rewrite is reached: the test hook hears of it before the step runs, and
// true means the step is to fail as an I/O error would.
bool FaultAt(SafeWriteFault step) {
    if (auto hook = g_stepHook.load(std::memory_order_relaxed)) hook(step);
    if (g_fault.load(std::memory_order_relaxed) != step) return false;
    errno = EIO;
    return true;
}

std::string ErrnoText(int err) {
    return std::strerror(err ? err : EIO);
}

std::string ErrorText(const std::error_code& ec) {
    return ec ? ec.message() : ErrnoText(EIO);
}

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// The file at path opened for reading its bytes as they are.
int OpenForReading(const std::string& path) {
#ifdef _WIN32
    return _open(path.c_str(), _O_RDONLY | _O_BINARY);
#else
    return open(path.c_str(), O_RDONLY | O_CLOEXEC);
#endif
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Creates path as a new, empty file for writing without ever following a link: a stale file
// (or link) of that name is removed first, and the creation is exclusive, so that a link
// planted in between makes it fail rather than be written through. -1 with errno on failure.
int CreateNewFile(const std::string& path) {
#ifdef _WIN32
    _unlink(path.c_str());
    return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                 _S_IREAD | _S_IWRITE);
#else
    // unlink removes a link itself, never its target. A folder of that name stays and makes
    // the exclusive creation fail.
    unlink(path.c_str());
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
#endif
}

bool SyncFd(int fd) {
#ifdef _WIN32
    return _commit(fd) == 0;
#else
    return fsync(fd) == 0;
#endif
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
#ifdef _WIN32
        const int n = _write(fd, data, static_cast<unsigned>(std::min<size_t>(size, 1 << 30)));
#else
        const ssize_t n = write(fd, data, size);
#endif
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Copies the file at from (following a link there, as a reader does) into a new file at to,
// created as CreateNewFile does, synced and closed. A partial copy is removed. Fills reason.
bool CopyToNewFile(const std::string& from, const std::string& to, std::string& reason) {
    FileHandle in(OpenForReading(from));
    if (!in) {
        reason = "cannot read " + from + ": " + ErrnoText(errno);
        return false;
    }
    FileHandle out(CreateNewFile(to));
    if (!out) {
        reason = "cannot create " + to + ": " + ErrnoText(errno);
        return false;
    }
    std::vector<char> buf(64 * 1024);
    bool ok = true;
    for (;;) {
#ifdef _WIN32
        const int n = _read(in.get(), buf.data(), static_cast<unsigned>(buf.size()));
#else
        const ssize_t n = read(in.get(), buf.data(), buf.size());
#endif
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reason = "cannot read " + from + ": " + ErrnoText(errno);
            ok = false;
            break;
        }
        if (n == 0) break;
        if (!WriteAll(out.get(), buf.data(), static_cast<size_t>(n))) {
            reason = "cannot write " + to + ": " + ErrnoText(errno);
            ok = false;
            break;
        }
    }
    if (ok && !SyncFd(out.get())) {
        reason = "cannot sync " + to + ": " + ErrnoText(errno);
        ok = false;
    }
    if (ok && !out.Close()) {
        reason = "cannot close " + to + ": " + ErrnoText(errno);
        ok = false;
    }
    if (!ok) {
        out.Close();
        std::error_code ec;
        fs::remove(to, ec);
    }
    return ok;
}

// Gives the file at from a second name, to, which must not exist: a hard link where the file
// system has them, else a synced copy. A link at from is linked as a link (it is not followed),
// as a rename would have moved it.
bool SecondName(const std::string& from, const std::string& to, std::string& reason) {
    std::error_code ec;
    if (g_hardLinks.load(std::memory_order_relaxed)) {
        fs::create_hard_link(from, to, ec);
    } else {
        ec = std::make_error_code(std::errc::operation_not_permitted);  // as on FAT
    }
    if (!ec) return true;
    if (ec == std::errc::file_exists) {
        reason = ec.message();
        return false;
    }
    if (fs::is_symlink(fs::symlink_status(from, ec))) {
        const fs::path target = fs::read_symlink(from, ec);
        if (!ec) fs::create_symlink(target, to, ec);
        if (ec) reason = ec.message();
        return !ec;
    }
    return CopyToNewFile(from, to, reason);
}

// Makes the renames in a folder durable. Best effort: the data is already in place.
void SyncFolder([[maybe_unused]] const fs::path& folder) {
#ifndef _WIN32
    const std::string dir = folder.empty() ? std::string(".") : folder.string();
    FileHandle fd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) fsync(fd.get());
#endif
}

// File names compare without regard to case where the file system may do so.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> DecodeLine(std::string_view bytes, FileEncoding enc) {
    if (enc == FileEncoding::Cp932) return Cp932ToUtf8(bytes);
    if (!IsValidUtf8(bytes)) return std::nullopt;
    return std::string(bytes);
}

}  // namespace

std::string WithExtension(const std::string& path, std::string_view ext) {
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    std::string base = path;
    // A dot that starts the name (".hidden") is not an extension.
    if (dot != std::string::npos && dot > nameStart) base.erase(dot);
    base += '.';
    base += ext;
    return base;
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
    bytes.clear();
    FileHandle in(OpenForReading(path));
    if (!in) return false;
    // Room for the size the file has now and one byte more, so that the usual file is read by
    // one call and its end found by the next; a file that grows meanwhile is read on.
    struct stat st {};
    size_t room = 4096;
    if (fstat(in.get(), &st) == 0 && st.st_size > 0) room = static_cast<size_t>(st.st_size) + 1;
    size_t used = 0;
    for (;;) {
        if (bytes.size() - used == 0) bytes.resize(std::max(room, bytes.size() * 2));
#ifdef _WIN32
        const int n = _read(in.get(), bytes.data() + used,
                            static_cast<unsigned>(std::min<size_t>(bytes.size() - used, 1u << 30)));
#else
        const ssize_t n = read(in.get(), bytes.data() + used, bytes.size() - used);
#endif
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    bytes.resize(used);
    return true;
}

ptrdiff_t ReadSmallFile(const std::string& path, char* buffer, size_t room) {
    assert(room <= kSmallFileRoom);
    FileHandle in(OpenForReading(path));
    if (!in) return -1;
    size_t got = 0;
    while (got < room) {
#ifdef _WIN32
        const int n = _read(in.get(), buffer + got, static_cast<unsigned>(room - got));
#else
        const ssize_t n = read(in.get(), buffer + got, room - got);
#endif
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ptrdiff_t>(got);
}

TextFileContent ReadTextFile(const std::string& path, FileEncoding enc, size_t maxLineBytes) {
    TextFileContent content;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return content;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return content;

    std::string line;
    bool tooLong = false;
    size_t number = 0;
    bool atStart = true;
    // The line's bytes are in line, or, for a line wholly inside the buffer, there.
    const auto finishLine = [&](std::string_view bytes) {
        ++number;
        if (!bytes.empty() && bytes.back() == '\r') bytes.remove_suffix(1);
        // A UTF-8 file written by another program may begin with a byte-order mark.
        if (atStart && enc == FileEncoding::Utf8 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
            bytes.remove_prefix(3);
        }
        atStart = false;
        std::optional<std::string> text;
        if (!tooLong) text = DecodeLine(bytes, enc);
        if (text) {
            content.lines.push_back({number, std::move(*text)});
        } else {
            content.malformed.push_back(number);
        }
        line.clear();
        tooLong = false;
    };

    // The bound is on the line's bytes: a CR at the end belongs to the line end.
    const auto overBound = [&](std::string_view bytes) {
        size_t len = bytes.size();
        if (len > 0 && bytes.back() == '\r') --len;
        return len > maxLineBytes;
    };
    std::vector<char> buf(64 * 1024);
    size_t got;
    bool pending = false;  // bytes of a line without its line end yet
    while ((got = std::fread(buf.data(), 1, buf.size(), f)) > 0) {
        const char* data = buf.data();
        size_t start = 0;
        while (start < got) {
            const void* nl = std::memchr(data + start, '\n', got - start);
            const size_t end = nl ? static_cast<size_t>(static_cast<const char*>(nl) - data) : got;
            if (nl && line.empty() && !tooLong) {
                // The whole line is in the buffer: decoded from there, without a copy.
                const std::string_view whole(data + start, end - start);
                tooLong = overBound(whole);
                finishLine(whole);
                start = end + 1;
                continue;
            }
            if (!tooLong) {
                line.append(data + start, end - start);
                if (overBound(line)) {
                    tooLong = true;
                    line.clear();
                }
            }
            pending = true;
            if (!nl) break;
            finishLine(line);
            pending = false;
            start = end + 1;
        }
    }
    const bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (readError) return TextFileContent{};
    if (pending) {
        finishLine(line);
        content.endsInLineEnd = false;
    }
    content.opened = true;
    return content;
}

bool WriteFileSafelyMove(const std::string& path, std::string&& bytes, std::string* error) {
    if (DeferredSaver* saver = CurrentDeferredSaver()) {
        saver->Submit(path, std::move(bytes));
        return true;
    }
    return WriteFileSafely(path, bytes, error);
}

bool WriteFileSafely(const std::string& path, std::string_view bytes, std::string* error) {
    if (DeferredSaver* saver = CurrentDeferredSaver()) {
        saver->Submit(path, std::string(bytes));
        return true;
    }
    const std::string tmp = WithExtension(path, "TMP");
    const std::string bak = WithExtension(path, "BAK");
    // The previous backup waits here until the new file is in place, so that any failure
    // can put both files back as they were.
    const std::string oldBak = WithExtension(path, "OLD");

    if (std::error_code dirEc; fs::is_directory(path, dirEc)) {
        SetError(error, "cannot write " + path + ": " + ErrnoText(EISDIR));
        return false;
    }
    if (SameName(path, tmp) || SameName(path, bak) || SameName(path, oldBak)) {
        SetError(error, "cannot rewrite " + path + " safely: its work files would have its name");
        return false;
    }

    // From here on NAME.TMP is ours: every failure removes it.
    const auto failWith = [&](const std::string& what, const std::string& reason) {
        std::error_code ec;
        fs::remove(tmp, ec);
        SetError(error, what + ": " + reason);
        return false;
    };

    FileHandle fd(FaultAt(SafeWriteFault::Open) ? -1 : CreateNewFile(tmp));
    if (!fd) {
        const int err = errno;
        SetError(error, "cannot create " + tmp + ": " + ErrnoText(err));
        // Whatever is left at that name (a folder, a link planted after the unlink) is not ours.
        return false;
    }
    if (FaultAt(SafeWriteFault::Write) || !WriteAll(fd.get(), bytes.data(), bytes.size())) {
        return failWith("cannot write " + tmp, ErrnoText(errno));
    }
    if (FaultAt(SafeWriteFault::Sync) || !SyncFd(fd.get())) {
        return failWith("cannot sync " + tmp, ErrnoText(errno));
    }
    if (FaultAt(SafeWriteFault::Close) || !fd.Close()) {
        return failWith("cannot close " + tmp, ErrnoText(errno));
    }

    std::error_code ec;
    const bool hadFile = Exists(path);
    bool bakAside = false;
    const auto restoreBak = [&] {
        std::error_code ignored;
        if (bakAside) fs::rename(oldBak, bak, ignored);
    };
    if (hadFile) {
        if (std::error_code dirEc; fs::is_directory(bak, dirEc)) {
            return failWith("cannot make the backup " + bak, ErrnoText(EISDIR));
        }
        if (Exists(bak)) {
            if (FaultAt(SafeWriteFault::SetBackupAside)) {
                ec = std::make_error_code(std::errc::io_error);
            } else {
                fs::rename(bak, oldBak, ec);
            }
            if (ec) return failWith("cannot move " + bak + " aside", ErrorText(ec));
            bakAside = true;
        } else {
            fs::remove(oldBak, ec);  // left by a save that stopped halfway
        }
        // The current file stays in place: the backup is a second name for it, so that there
        // is no moment without the file.
        std::string reason = ErrnoText(EIO);
        if (FaultAt(SafeWriteFault::Backup) || !SecondName(path, bak, reason)) {
            restoreBak();
            return failWith("cannot make the backup " + bak, reason);
        }
    }
    if (FaultAt(SafeWriteFault::RenameTmp)) {
        ec = std::make_error_code(std::errc::io_error);
    } else {
        fs::rename(tmp, path, ec);  // replaces the current file in one step
    }
    if (ec) {
        const std::string reason = ErrorText(ec);
        if (hadFile) fs::remove(bak, ec);
        restoreBak();
        return failWith("cannot rename " + tmp + " to " + path, reason);
    }
    if (bakAside) fs::remove(oldBak, ec);
    FaultAt(SafeWriteFault::SyncFolder);  // the data is in place: a fault here changes nothing
    SyncFolder(fs::path(path).parent_path());
    return true;
}

bool WriteTextFileSafely(const std::string& path, const std::vector<std::string>& linesUtf8,
                         FileEncoding enc, std::string* error) {
    size_t size = 0;
    for (const auto& line : linesUtf8) size += line.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (const auto& line : linesUtf8) {
        bytes += enc == FileEncoding::Cp932 ? Utf8ToCp932(line) : line;
        bytes += "\r\n";
    }
    return WriteFileSafely(path, bytes, error);
}

bool KeepErrorCopy(const std::string& path, const std::string& readFrom) {
    const std::string from = readFrom.empty() ? path : readFrom;
    const std::string err = WithExtension(path, "ERR");
    if (SameName(from, err)) return Exists(err);
    std::string reason;
    if (!CopyToNewFile(from, err, reason)) return false;
    SyncFolder(fs::path(err).parent_path());
    return true;
}

SavedFileContent ReadSavedTextFile(const std::string& path, FileEncoding enc, size_t maxLineBytes,
                                   const std::function<bool(std::string_view)>& lineOk) {
    SavedFileContent saved;
    saved.readFrom = path;
    const std::string tmp = WithExtension(path, "TMP");
    std::error_code ec;
    // The work file is only ever a plain file: anything else at its name is not a save's.
    if (Exists(path) || !fs::is_regular_file(fs::symlink_status(tmp, ec))) {
        // The file itself, or none: a NAME.BAK alone is not a crashed save (a data reset moves
        // the files there on purpose).
        saved.content = ReadTextFile(path, enc, maxLineBytes);
        return saved;
    }

    // A save stopped between its renames. Its NAME.TMP is whole when every line decodes,
    // ends in a line end and is one the caller can read.
    TextFileContent fromTmp = ReadTextFile(tmp, enc, maxLineBytes);
    bool whole = fromTmp.opened && fromTmp.malformed.empty() && fromTmp.endsInLineEnd;
    if (whole && lineOk) {
        for (const TextLine& line : fromTmp.lines) {
            if (!line.text.empty() && !lineOk(line.text)) {
                whole = false;
                break;
            }
        }
    }
    if (whole) {
        saved.content = std::move(fromTmp);
        saved.readFrom = tmp;
    } else {
        const std::string bak = WithExtension(path, "BAK");
        TextFileContent fromBak = ReadTextFile(bak, enc, maxLineBytes);
        if (fromBak.opened) {
            saved.content = std::move(fromBak);
            saved.readFrom = bak;
        } else if (fromTmp.opened) {
            // No backup to fall back on: what the work file holds is all there is.
            saved.content = std::move(fromTmp);
            saved.readFrom = tmp;
        } else {
            return saved;
        }
    }
    saved.restored = true;
    // Put the file back in place (the work file and the backup stay), so that the next start
    // finds it and the next save keeps it as the backup.
    std::string reason;
    if (SecondName(saved.readFrom, path, reason)) SyncFolder(fs::path(path).parent_path());
    return saved;
}

void SetSafeWriteFaultForTest(SafeWriteFault fault) {
    g_fault.store(fault, std::memory_order_relaxed);
}

void SetSafeWriteStepHookForTest(void (*hook)(SafeWriteFault step)) {
    g_stepHook.store(hook, std::memory_order_relaxed);
}

void SetHardLinksForTest(bool available) {
    g_hardLinks.store(available, std::memory_order_relaxed);
}

}  // namespace plat
