// A file descriptor closed when it goes out of scope, for the file writers of this layer.
#pragma once

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace plat {

class FileHandle {
public:
    explicit FileHandle(int fd = -1) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) CloseFd(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Closes it now, reporting the result.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || CloseFd(fd) == 0;
    }

private:
    static int CloseFd(int fd) {
#ifdef _WIN32
        return _close(fd);
#else
        return close(fd);
#endif
    }
    int fd_;
};

}  // namespace plat
