// What kind of file system holds a path, as far as the program asks: whether it is a Windows
// (SMB/CIFS) network share, where the program refuses to keep its data. Other network file
// systems (NFS home folders are common) are used like local ones.
#pragma once

#include <string>

namespace plat {

// The file-system type numbers (statfs f_type) of the SMB/CIFS clients.
constexpr unsigned long kSmbMagic = 0x517B;
constexpr unsigned long kCifsMagic = 0xFF534D42;
constexpr unsigned long kSmb2Magic = 0xFE534D42;

// True for the type numbers above.
bool IsSmbOrCifsType(unsigned long type);

// True when the path lies on an SMB/CIFS share. False when it does not, when it cannot be
// examined (missing), or on a system that cannot tell.
bool IsSmbOrCifs(const std::string& path);

}  // namespace plat
