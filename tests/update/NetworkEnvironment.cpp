// The update tests run with no proxy from the developer's environment (they reach only the
// local test site) and in Japan's time zone, whatever the machine's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "update/Socket.h"

namespace {

class NetworkEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        for (const char* name : {"http_proxy", "https_proxy", "no_proxy", "all_proxy", "HTTP_PROXY",
                                 "HTTPS_PROXY", "NO_PROXY", "ALL_PROXY"}) {
            unsetenv(name);
        }
        for (const char* name :
             {"MIREL_SITE_BASE", "MIREL_SITE_QUOTE", "MIREL_SITE_HISTORY", "MIREL_SITE_US",
              "MIREL_SITE_CHART", "MIREL_SITE_MAKER", "MIREL_SITE_STOCKINFO", "MIREL_SITE_PRODUCT",
              "MIREL_SITE_BRAND"}) {
            unsetenv(name);
        }
        setenv("TZ", "Asia/Tokyo", 1);
        tzset();
        InitHttpClient();
    }
};

[[maybe_unused]] ::testing::Environment* const kNetworkEnvironment =
    ::testing::AddGlobalTestEnvironment(new NetworkEnvironment);

}  // namespace
