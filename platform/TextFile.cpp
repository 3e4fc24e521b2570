#include "platform/TextFile.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/Cp932.h"

namespace fs = std::filesystem;

namespace plat {

namespace {

std::atomic<SafeWriteFault> g_fault{SafeWriteFault::None};

bool Faulty(SafeWriteFault step) {
    return g_fault.load(std::memory_order_relaxed) == step;
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

bool SyncFile(std::FILE* f) {
#ifdef _WIN32
    return _commit(_fileno(f)) == 0;
#else
    return fsync(fileno(f)) == 0;
#endif
}

// Makes the renames in a folder durable. Best effort: the data is already in place.
void SyncFolder([[maybe_unused]] const fs::path& folder) {
#ifndef _WIN32
    const std::string dir = folder.empty() ? std::string(".") : folder.string();
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
#endif
}

// A rename that a test may make fail.
bool Rename(const std::string& from, const std::string& to, SafeWriteFault step,
            std::error_code& ec) {
    if (step != SafeWriteFault::None && Faulty(step)) {
        ec = std::make_error_code(std::errc::io_error);
        return false;
    }
    fs::rename(from, to, ec);
    return !ec;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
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
    const auto finishLine = [&] {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string_view bytes = line;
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
    const auto overBound = [&] {
        size_t len = line.size();
        if (len > 0 && line.back() == '\r') --len;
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
            if (!tooLong) {
                line.append(data + start, end - start);
                if (overBound()) {
                    tooLong = true;
                    line.clear();
                }
            }
            pending = true;
            if (!nl) break;
            finishLine();
            pending = false;
            start = end + 1;
        }
    }
    const bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (readError) return TextFileContent{};
    if (pending) finishLine();
    content.opened = true;
    return content;
}

bool WriteFileSafely(const std::string& path, std::string_view bytes, std::string* error) {
    const std::string tmp = WithExtension(path, "TMP");
    const std::string bak = WithExtension(path, "BAK");
    // The previous backup waits here until the new file is in place, so that any failure
    // can put both files back as they were.
    const std::string oldBak = WithExtension(path, "OLD");

    const auto failWith = [&](const std::string& what, const std::string& reason) {
        std::error_code ec;
        fs::remove(tmp, ec);
        SetError(error, what + ": " + reason);
        return false;
    };
    const auto fail = [&](const std::string& what, int err) {
        return failWith(what, ErrnoText(err ? err : EIO));
    };

    if (std::error_code dirEc; fs::is_directory(path, dirEc)) {
        SetError(error, "cannot write " + path + ": " + ErrnoText(EISDIR));
        return false;
    }
    if (SameName(path, tmp) || SameName(path, bak) || SameName(path, oldBak)) {
        SetError(error, "cannot rewrite " + path + " safely: its work files would have its name");
        return false;
    }

    // A simulated fault fails the step as an I/O error would.
    const auto step = [](SafeWriteFault fault, bool ok) {
        if (!Faulty(fault)) return ok;
        errno = EIO;
        return false;
    };
    errno = 0;
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!step(SafeWriteFault::Open, f != nullptr)) {
        const int err = errno;
        if (f) std::fclose(f);
        return fail("cannot create " + tmp, err);
    }
    const auto closeAndFail = [&](const std::string& what) {
        const int err = errno ? errno : EIO;
        std::fclose(f);
        return fail(what, err);
    };
    if (!step(SafeWriteFault::Write,
              bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size())) {
        return closeAndFail("cannot write " + tmp);
    }
    if (!step(SafeWriteFault::Flush, std::fflush(f) == 0)) {
        return closeAndFail("cannot flush " + tmp);
    }
    if (!step(SafeWriteFault::Sync, SyncFile(f))) return closeAndFail("cannot sync " + tmp);
    if (!step(SafeWriteFault::Close, std::fclose(f) == 0)) {
        return fail("cannot close " + tmp, errno ? errno : EIO);
    }

    std::error_code ec;
    const bool hadFile = Exists(path);
    bool bakAside = false;
    if (hadFile) {
        if (std::error_code dirEc; fs::is_directory(bak, dirEc)) {
            return fail("cannot rename " + path + " to " + bak, EISDIR);
        }
        if (Exists(bak)) {
            if (!Rename(bak, oldBak, SafeWriteFault::None, ec)) {
                return failWith("cannot move " + bak + " aside", ec.message());
            }
            bakAside = true;
        }
        if (!Rename(path, bak, SafeWriteFault::RenameToBak, ec)) {
            const std::string reason = ec.message();
            if (bakAside) fs::rename(oldBak, bak, ec);
            return failWith("cannot rename " + path + " to " + bak, reason);
        }
    }
    if (!Rename(tmp, path, SafeWriteFault::RenameTmp, ec)) {
        const std::string reason = ec.message();
        if (hadFile) fs::rename(bak, path, ec);
        if (bakAside) fs::rename(oldBak, bak, ec);
        return failWith("cannot rename " + tmp + " to " + path, reason);
    }
    if (bakAside) fs::remove(oldBak, ec);
    SyncFolder(fs::path(path).parent_path());
    return true;
}

bool WriteTextFileSafely(const std::string& path, const std::vector<std::string>& linesUtf8,
                         FileEncoding enc, std::string* error) {
    std::string bytes;
    for (const auto& line : linesUtf8) {
        bytes += enc == FileEncoding::Cp932 ? Utf8ToCp932(line) : line;
        bytes += "\r\n";
    }
    return WriteFileSafely(path, bytes, error);
}

bool KeepErrorCopy(const std::string& path) {
    std::error_code ec;
    fs::copy_file(path, WithExtension(path, "ERR"), fs::copy_options::overwrite_existing, ec);
    return !ec;
}

void SetSafeWriteFaultForTest(SafeWriteFault fault) {
    g_fault.store(fault, std::memory_order_relaxed);
}

}  // namespace plat
