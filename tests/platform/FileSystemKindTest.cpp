/*
 * Checks how file systems are told apart as SMB or CIFS shares, first from bare type numbers and
 * then by asking about real paths.
 */
#include "platform/FileSystemKind.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

TEST(FileSystemKind, OnlyTheSmbAndCifsTypesAreShares) {
    struct Case {
        const char* name;
        // 0xFFFFFFFFFF534D42 holds the cifs value 0xFF534D42 in its low 32 bits, and both must
        // count as a share.
        unsigned long type;
        bool share;
    } cases[] = {
        {"smb", 0x517B, true},
        {"cifs", 0xFF534D42, true},
        {"smb2", 0xFE534D42, true},
        {"cifs as a sign-extended f_type", 0xFFFFFFFFFF534D42ul, true},
        {"nfs", 0x6969, false},
        {"ext4", 0xEF53, false},
        {"fuse (sshfs)", 0x65735546, false},
        {"tmpfs", 0x01021994, false},
        {"zero", 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::IsSmbOrCifsType(c.type), c.share) << c.name;
}

// A path that can't be looked up, the empty one included, must answer no.
TEST(FileSystemKind, ALocalOrMissingFolderIsNoShare) {
    testenv::TempHome home;
    EXPECT_FALSE(plat::IsSmbOrCifs(home.Root()));
    EXPECT_FALSE(plat::IsSmbOrCifs(home.Path("missing")));
    EXPECT_FALSE(plat::IsSmbOrCifs(""));
}
