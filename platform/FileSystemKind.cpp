#include "platform/FileSystemKind.h"

#ifdef __linux__
#include <sys/vfs.h>
#endif

namespace plat {

bool IsSmbOrCifsType(unsigned long type) {
    // f_type is signed on some targets: compare the low 32 bits only.
    const unsigned long low = type & 0xFFFFFFFFul;
    return low == kSmbMagic || low == kCifsMagic || low == kSmb2Magic;
}

bool IsSmbOrCifs(const std::string& path) {
#ifdef __linux__
    struct statfs info {};
    if (statfs(path.c_str(), &info) != 0) return false;
    return IsSmbOrCifsType(static_cast<unsigned long>(info.f_type));
#else
    (void)path;
    return false;
#endif
}

}  // namespace plat
