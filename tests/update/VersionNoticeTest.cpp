#include "update/VersionNotice.h"

#include <gtest/gtest.h>

#include "data/DataMigration.h"

// A version is announced only when it is newer than the one announced before and than this
// program (the answer and the once-per-run are the update engine's: UpdateEngineTest).
TEST(VersionNotice, AnnouncesOnlyAVersionNewerThanTheAnnouncedOneAndThisProgram) {
    constexpr int kThis = kDataVersion;
    const struct Case {
        const char* name;
        int released;  // 0: the download failed
        int announced;
        bool announce;
    } cases[] = {
        {"newer than both", kThis + 1, kThis, true},
        {"newer than an older announcement", kThis + 1, kThis - 5, true},
        {"already announced", kThis + 2, kThis + 2, false},
        {"older than the announced one", kThis + 2, kThis + 5, false},
        {"newer than the announcement but not this program", kThis, kThis - 10, false},
        {"the download failed", 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsVersionToAnnounce(c.released, c.announced), c.announce) << c.name;
}
