// Damage done to a store file as a crash, a bad disk or another program would leave it.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "support/TestEnv.h"

namespace storedamage {

// SQLite's page size for the stores' files (its default).
constexpr size_t kPage = 4096;

enum class Damage {
    CutInHeader,      // the file ends inside the database header
    CutShort,         // the second half of the pages is gone
    Garbage,          // the whole file is junk
    OverwrittenPage,  // one page in the middle is junk, the rest intact
};

struct DamageCase {
    const char* name;
    Damage damage;
};

inline const DamageCase kDamages[] = {
    {"cut in the header", Damage::CutInHeader},
    {"cut short", Damage::CutShort},
    {"garbage", Damage::Garbage},
    {"an overwritten page", Damage::OverwrittenPage},
};

// Bytes no database has: a fixed pseudo-random sequence, so a failure repeats.
inline std::string Junk(size_t n, uint32_t seed = 12345) {
    std::string s(n, '\0');
    for (char& c : s) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return s;
}

// Overwrites bytes of the file in place, as a writer that is not SQLite would.
inline void WriteAt(const std::string& path, size_t offset, const std::string& bytes) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(offset));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Damages the file and returns its bytes as left.
inline std::string DamageFile(const std::string& path, Damage damage) {
    std::string bytes = testenv::ReadFileBytes(path);
    switch (damage) {
        case Damage::CutInHeader:
            bytes.resize(50);
            break;
        case Damage::CutShort:
            bytes.resize(bytes.size() / kPage / 2 * kPage);
            break;
        case Damage::Garbage:
            bytes = Junk(bytes.size());
            break;
        case Damage::OverwrittenPage: {
            const size_t page = bytes.size() / kPage / 2;
            bytes.replace(page * kPage, kPage, Junk(kPage));
            break;
        }
    }
    testenv::WriteFileBytes(path, bytes);
    return bytes;
}

// Junk over every page but the first, with the file change counter moved on, as if another
// program wrote the file under an open connection (which then drops its cached pages).
inline std::string DamageUnderOpenConnection(const std::string& path) {
    const size_t size = testenv::ReadFileBytes(path).size();
    WriteAt(path, kPage, Junk(size - kPage));
    std::string counter = testenv::ReadFileBytes(path).substr(24, 4);
    counter[3] = static_cast<char>(counter[3] + 1);
    WriteAt(path, 24, counter);
    return testenv::ReadFileBytes(path);
}

}  // namespace storedamage
