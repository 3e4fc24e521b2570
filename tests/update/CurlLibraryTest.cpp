#include "update/CurlLibrary.h"

#include <gtest/gtest.h>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <string>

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

// A library that does not load says why: the only place a user learns why no fetch works.
TEST(CurlLibrary, AFailedLoadSaysWhy) {
    struct Case {
        const char* name;
        const char* why;  // a part of the reason
    } const cases[] = {
        {"libmirel-no-such-library.so.9", "libmirel-no-such-library.so.9"},
#if defined(__linux__)
        {"libsqlite3.so.0", "libsqlite3.so.0 has no curl_global_init"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(LoadCurlLibrary(c.name, &why).has_value());
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    std::string why = "untouched";
    EXPECT_TRUE(LoadCurlLibrary(CurlLibraryName(), &why).has_value());
    EXPECT_EQ(why, "untouched");
}

#if defined(__linux__)
// The program answers GnuTLS's question at load (skip the TLS set-up nothing here uses) from its
// dynamic symbols, where the GnuTLS that libcurl brings looks; HTTPS is OpenSSL's and unaffected
// (the client's TLS tests).
TEST(CurlLibrary, TheProgramTellsGnuTlsToSkipItsSetUp) {
    using Skip = int (*)();
    const auto skip = reinterpret_cast<Skip>(dlsym(RTLD_DEFAULT, "_gnutls_global_init_skip"));
    ASSERT_NE(skip, nullptr) << "not among the program's dynamic symbols";
    EXPECT_EQ(skip(), 1);
}
#endif

// Loaded and set up once: every caller, the client's own set-up included, gets the same table.
TEST(CurlLibrary, LoadedOncePerProcess) {
    const CurlLibrary* first = Curl();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Curl(), first);
    EXPECT_TRUE(InitHttpClient());
    EXPECT_EQ(Curl(), first);
}
