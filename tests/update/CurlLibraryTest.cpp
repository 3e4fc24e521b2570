#include "update/CurlLibrary.h"

#include <gtest/gtest.h>

#include "update/Socket.h"

// The program's name for libcurl loads every function the client calls; a name that is no
// library loads nothing, and neither does a library that is not libcurl.
TEST(CurlLibrary, LoadsByItsNameAndRefusesWhatIsNotLibcurl) {
    const std::optional<CurlLibrary> curl = LoadCurlLibrary(CurlLibraryName());
    ASSERT_TRUE(curl.has_value()) << CurlLibraryName();
    EXPECT_NE(curl->globalInit, nullptr);
    EXPECT_NE(curl->easyInit, nullptr);
    EXPECT_NE(curl->easySetopt, nullptr);
    EXPECT_NE(curl->easyPerform, nullptr);
    EXPECT_NE(curl->easyGetinfo, nullptr);
    EXPECT_NE(curl->easyCleanup, nullptr);

    EXPECT_FALSE(LoadCurlLibrary(nullptr).has_value());
    EXPECT_FALSE(LoadCurlLibrary("libmirel-no-such-library.so.9").has_value());
#if defined(__linux__)
    EXPECT_FALSE(LoadCurlLibrary("libsqlite3.so.0").has_value());
#endif
}

// Loaded and set up once: every caller, the client's own set-up included, gets the same table.
TEST(CurlLibrary, LoadedOncePerProcess) {
    const CurlLibrary* first = Curl();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Curl(), first);
    EXPECT_TRUE(InitHttpClient());
    EXPECT_EQ(Curl(), first);
}
